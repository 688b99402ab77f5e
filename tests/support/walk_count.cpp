// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include "support/walk_count.h"

#include <stdint.h>

namespace {
int g_nWalks = 0;
}  // namespace

// tervane::sys::find_own_process(const char*, int32_t), by its linker name;
// the linker's --wrap gives these two reserved names.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" int32_t __real__ZN7tervane3sys16find_own_processEPKci(const char* pcName,
                                                                 int32_t nExcept);
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" int32_t __wrap__ZN7tervane3sys16find_own_processEPKci(const char* pcName,
                                                                 int32_t nExcept) {
  ++g_nWalks;
  return __real__ZN7tervane3sys16find_own_processEPKci(pcName, nExcept);
}

namespace testfw {
int proc_walks() { return g_nWalks; }
}  // namespace testfw
