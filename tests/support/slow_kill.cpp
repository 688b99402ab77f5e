// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Through the linker's --wrap of tervane::sys::kill_now (tests/CMakeLists.txt),
// whose reserved names --wrap gives.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
#include "support/slow_kill.h"

#include <stdint.h>

#include <type_traits>

#include "support/test_clock.h"
#include "system/clock.h"
#include "system/process.h"

namespace {
testfw::KillLands g_eLands = testfw::KillLands::AtOnce;
int64_t g_nLateMs = 0;
}  // namespace

// The wrap below is by linker name, which holds no return type: a changed
// signature would be wrapped with the wrong one. It fails here instead.
static_assert(std::is_same_v<decltype(&tervane::sys::kill_now), void (*)(int32_t)>,
              "kill_now changed: update its linker name here and in tests/CMakeLists.txt");

extern "C" void __real__ZN7tervane3sys8kill_nowEi(int32_t nPid);
extern "C" void __wrap__ZN7tervane3sys8kill_nowEi(int32_t nPid) {
  switch (g_eLands) {
    case testfw::KillLands::AtOnce:
      __real__ZN7tervane3sys8kill_nowEi(nPid);
      break;
    case testfw::KillLands::Late:
      // No thread and no sleep: it lands on the library's own step.
      testfw::at_clock_reading(tervane::sys::monotonic_ms() + g_nLateMs,
                               [nPid] { __real__ZN7tervane3sys8kill_nowEi(nPid); });
      break;
    case testfw::KillLands::Never:
      break;
  }
}

namespace testfw {
void land_kills(KillLands eLands, int64_t nLateMs) {
  g_eLands = eLands;
  g_nLateMs = nLateMs;
}
}  // namespace testfw
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
