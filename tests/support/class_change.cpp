// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Every syscall() of the test program comes here (linked with
// --wrap=syscall).
#include "support/class_change.h"

#include <stdarg.h>
#include <sys/syscall.h>

#include <utility>

namespace {
std::function<void()> g_fnBefore;
std::function<void()> g_fnAfterListing;
std::function<void()> g_fnAfterWatch;
int g_nListings = 0;
}  // namespace

// The linker's names for the wrapped function and its wrapper. A system
// call takes at most six arguments, each a register wide.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
extern "C" long __real_syscall(long nNumber, ...);
extern "C" long __wrap_syscall(long nNumber, ...) {
  va_list xArgs;
  va_start(xArgs, nNumber);
  long anArg[6] = {};
  for (long& nArg : anArg) {
    nArg = va_arg(xArgs, long);
  }
  va_end(xArgs);
  if (nNumber == SYS_sched_setscheduler && g_fnBefore) {
    std::function<void()> fnBefore = std::exchange(g_fnBefore, nullptr);

    fnBefore();
  }
  const long nRet =
      __real_syscall(nNumber, anArg[0], anArg[1], anArg[2], anArg[3], anArg[4], anArg[5]);
  g_nListings += nNumber == SYS_getdents64 && nRet == 0 ? 1 : 0;
  if (nNumber == SYS_getdents64 && nRet == 0 && g_fnAfterListing) {
    std::function<void()> fnAfter = std::exchange(g_fnAfterListing, nullptr);
    fnAfter();
  }
  if (nNumber == SYS_pidfd_open && g_fnAfterWatch) {
    std::function<void()> fnAfter = std::exchange(g_fnAfterWatch, nullptr);
    fnAfter();
  }
  return nRet;
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)

namespace testfw {

void before_next_class_change(std::function<void()> fnBefore) { g_fnBefore = std::move(fnBefore); }

void after_next_listing(std::function<void()> fnAfter) { g_fnAfterListing = std::move(fnAfter); }

int listings() { return g_nListings; }

void after_next_exit_watch(std::function<void()> fnAfter) { g_fnAfterWatch = std::move(fnAfter); }

}  // namespace testfw
