// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Every write() and open() of the test program comes here (linked with
// --wrap=write and --wrap=open).
#include "support/short_write.h"

#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stddef.h>
#include <sys/types.h>

#include <string>

#include "support/system_journal.h"

namespace {
int g_nNothing = 0;
std::string g_sCounted;
int g_nOpens = 0;
std::string g_sFailed;
int g_nFailSkip = 0;
int g_nFailTimes = 0;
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
extern "C" int __real_open(const char* pcPath, int nFlags, ...);
extern "C" int __wrap_open(const char* pcPath, int nFlags, ...) {
  mode_t nMode = 0;
  if ((nFlags & O_CREAT) != 0 || (nFlags & O_TMPFILE) == O_TMPFILE) {
    va_list xArgs;
    va_start(xArgs, nFlags);
    nMode = static_cast<mode_t>(va_arg(xArgs, int));
    va_end(xArgs);
  }
  g_nOpens += g_sCounted == pcPath ? 1 : 0;
  if (g_nFailTimes > 0 && g_sFailed == pcPath && g_nFailSkip-- <= 0) {
    --g_nFailTimes;
    errno = EMFILE;
    return -1;
  }
  const int nFd = __real_open(pcPath, nFlags, nMode);
  const int nError = errno;
  testfw::journal_open(pcPath, nFd, nError);
  errno = nError;  // as the open left it, for the library to read
  return nFd;
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)

namespace testfw {

void next_writes_move_nothing(int nTimes) { g_nNothing = nTimes; }

void count_opens_of(const char* pcPath) {
  g_sCounted = pcPath;
  g_nOpens = 0;
}

int opens_counted() { return g_nOpens; }

void fail_opens_of(const char* pcPath, int nSkip, int nTimes) {
  g_sFailed = pcPath;
  g_nFailSkip = nSkip;
  g_nFailTimes = nTimes;
}

}  // namespace testfw
