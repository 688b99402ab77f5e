// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Through the linker's --wrap of tervane::sys::kill_now (tests/CMakeLists.txt),
// whose reserved names --wrap gives.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
#include "support/slow_kill.h"

#include <stdint.h>
#include <time.h>

#include <thread>
#include <type_traits>
#include <vector>

#include "system/process.h"

namespace {
int g_nDelayMs = 0;
std::vector<std::thread>& late_kills() {
  static std::vector<std::thread> axThreads;
  return axThreads;
}
}  // namespace

// The wrap below is by linker name, which holds no return type: a changed
// signature would be wrapped with the wrong one. It fails here instead.
static_assert(std::is_same_v<decltype(&tervane::sys::kill_now), void (*)(int32_t)>,
              "kill_now changed: update its linker name here and in tests/CMakeLists.txt");

extern "C" void __real__ZN7tervane3sys8kill_nowEi(int32_t nPid);
extern "C" void __wrap__ZN7tervane3sys8kill_nowEi(int32_t nPid) {
  if (g_nDelayMs == 0) {
    __real__ZN7tervane3sys8kill_nowEi(nPid);
  } else if (g_nDelayMs > 0) {
    late_kills().emplace_back([nPid, nDelayMs = g_nDelayMs] {
      const timespec xDelay = {nDelayMs / 1000, (nDelayMs % 1000) * 1000000L};
      nanosleep(&xDelay, nullptr);
      __real__ZN7tervane3sys8kill_nowEi(nPid);
    });
  }
}

namespace testfw {
void delay_kills(int nDelayMs) {
  for (std::thread& xThread : late_kills()) {
    xThread.join();
  }
  late_kills().clear();
  g_nDelayMs = nDelayMs;
}
}  // namespace testfw
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
