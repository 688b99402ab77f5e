// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include "support/walk_count.h"

#include <stdint.h>

namespace {
int g_nWalks = 0;
}  // namespace

// tervane::sys::find_own_process(const char*), by its linker name;
// the linker's --wrap gives these two reserved names.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" int32_t __real__ZN7tervane3sys16find_own_processEPKc(const char* pcName);
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" int32_t __wrap__ZN7tervane3sys16find_own_processEPKc(const char* pcName) {
  ++g_nWalks;
  return __real__ZN7tervane3sys16find_own_processEPKc(pcName);
}

namespace testfw {
int proc_walks() { return g_nWalks; }
}  // namespace testfw
