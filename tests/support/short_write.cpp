// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Every write() of the test program comes here (linked with --wrap=write).
#include "support/short_write.h"

#include <stddef.h>
#include <sys/types.h>

namespace {
int g_nNothing = 0;
}  // namespace

// The linker's names for the wrapped function and its wrapper.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
extern "C" ssize_t __real_write(int nFd, const void* pvData, size_t unSize);
extern "C" ssize_t __wrap_write(int nFd, const void* pvData, size_t unSize) {
  if (g_nNothing > 0) {
    --g_nNothing;
    return 0;
  }
  return __real_write(nFd, pvData, unSize);
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)

namespace testfw {

void next_writes_move_nothing(int nTimes) { g_nNothing = nTimes; }

}  // namespace testfw
