// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// tervane-footprint: for each operation of the shipped library, the deepest
// stack it uses and the heap allocations it makes, at the default log
// settings and with every message logged to both sinks. Fails when an
// operation allocates from the heap itself or outgrows the small stack.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <functional>

#include "help_control.h"
#include "sandbox/sandbox.h"
#include "support/framework.h"
#include "support/operations.h"
#include "support/small_stack.h"

// glibc's own allocator entry points, under the counting wrappers below.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" {
void* __libc_malloc(size_t unSize);
void* __libc_calloc(size_t unCount, size_t unSize);
void* __libc_realloc(void* pvOld, size_t unSize);
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)

namespace {

bool g_bCounting = false;
bool g_bInHook = false;
const void* g_pvLibraryBase = nullptr;
int g_nLibrary = 0;  // allocations called from libtervane's own code
int g_nAll = 0;      // every allocation during the request, libc's included

void count(const void* pvCaller) {
  if (!g_bCounting || g_bInHook) {
    return;
  }
  g_bInHook = true;
  ++g_nAll;
  Dl_info xInfo = {};
  if (dladdr(pvCaller, &xInfo) != 0 && xInfo.dli_fbase == g_pvLibraryBase) {
    ++g_nLibrary;
  }
  g_bInHook = false;
}

struct Measure {
  size_t unStack = 0;
  int nLibrary = 0;
  int nAll = 0;
  int nLists = 0;
  int32_t nStatus = 0;
};

Measure measure(testfw::HandlerFn pfnHandler, const testfw::Operation& xOp) {
  Measure xOut;
  fflush(stdout);
  const int nSaved = dup(STDOUT_FILENO);
  const int nNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  dup2(nNull, STDOUT_FILENO);
  xOut.nStatus = testfw::send(pfnHandler, xOp, [&](const std::function<void()>& fnCall) {
    g_nLibrary = 0;
    g_nAll = 0;
    const uint32_t unListsBefore = help_test_allocations();
    xOut.unStack = testfw::run_on_small_stack([&] {
      g_bCounting = true;
      fnCall();
      g_bCounting = false;
    });
    xOut.nLibrary = g_nLibrary;
    xOut.nAll = g_nAll;
    xOut.nLists = static_cast<int>(help_test_allocations() - unListsBefore);
  });
  fflush(stdout);
  dup2(nSaved, STDOUT_FILENO);
  close(nSaved);
  close(nNull);
  return xOut;
}

int report(void* pvLibraryPath) {
  const char* pcLibrary = static_cast<const char*>(pvLibraryPath);
  void* pvLib = dlopen(pcLibrary, RTLD_NOW | RTLD_LOCAL);
  if (pvLib == nullptr) {
    fprintf(stderr, "tervane-footprint: %s\n", dlerror());
    return 2;
  }
  auto pfnHandler = reinterpret_cast<testfw::HandlerFn>(dlsym(pvLib, "sl_mcast_handler"));
  Dl_info xInfo = {};
  if (pfnHandler == nullptr || dladdr(reinterpret_cast<void*>(pfnHandler), &xInfo) == 0) {
    fprintf(stderr, "tervane-footprint: no sl_mcast_handler in %s\n", pcLibrary);
    return 2;
  }
  g_pvLibraryBase = xInfo.dli_fbase;

  // Heap: allocations made by the library's own code, by the object-list
  // library, and by everything else the request reached (libc, the
  // stand-ins); the last two at log 51, where the test harness logs nothing.
  printf("%-26s %13s %13s %10s %10s %10s\n", "operation", "stack log 51", "stack log 73",
         "heap ours", "heap lists", "heap other");
  bool bGood = true;
  for (const testfw::Operation& xOp : testfw::operations()) {
    Measure axRuns[2];
    const uint32_t aunSettings[2] = {51, 73};
    for (int i = 0; i < 2; ++i) {
      sandbox::reset();
      testfw::db() = testfw::TestDatabase{};
      testfw::db().axObjects = testfw::default_objects();
      testfw::set_stored(4, "eth0");
      testfw::db().unLogSetting = aunSettings[i];
      axRuns[i] = measure(pfnHandler, xOp);
    }
    const int nOurs = axRuns[0].nLibrary + axRuns[1].nLibrary;
    const bool bFits =
        axRuns[1].unStack < testfw::kSmallStack && axRuns[0].unStack < testfw::kSmallStack;
    const bool bStatus = axRuns[0].nStatus == xOp.nStatus && axRuns[1].nStatus == xOp.nStatus;
    const char* pcVerdict = !bFits ? "  <- stack" : nOurs != 0 ? "  <- heap" : "";
    printf("%-26s %13zu %13zu %10d %10d %10d%s%s\n", xOp.pcName, axRuns[0].unStack,
           axRuns[1].unStack, nOurs, axRuns[0].nLists, axRuns[0].nAll - axRuns[0].nLists, pcVerdict,
           bStatus ? "" : "  <- status");
    bGood = bGood && bFits && nOurs == 0 && bStatus;
  }
  dlclose(pvLib);
  return bGood ? 0 : 1;
}

}  // namespace

// NOLINTBEGIN(readability-inconsistent-declaration-parameter-name)
extern "C" void* malloc(size_t unSize) {
  count(__builtin_return_address(0));
  return __libc_malloc(unSize);
}

extern "C" void* calloc(size_t unCount, size_t unSize) {
  count(__builtin_return_address(0));
  return __libc_calloc(unCount, unSize);
}

extern "C" void* realloc(void* pvOld, size_t unSize) {
  count(__builtin_return_address(0));
  return __libc_realloc(pvOld, unSize);
}
// NOLINTEND(readability-inconsistent-declaration-parameter-name)

int main(int argc, char** argv) {
  const char* pcLibrary = argc > 1 ? argv[1] : TERVANE_LIBRARY_PATH;
  sandbox::run(TERVANE_DAEMON_PATH, report, const_cast<char*>(pcLibrary));
}
