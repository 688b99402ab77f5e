// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Every lstat() of the test program comes here (linked with --wrap=lstat).
#include "support/look_swap.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>

#include <string>
#include <utility>

#include "support/system_journal.h"

namespace {
std::string g_sPath;
std::function<void()> g_fnSwap;
std::string g_sCounted;
int g_nLooks = 0;
}  // namespace

// The linker's names for the wrapped function and its wrapper.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
extern "C" int __real_lstat(const char* pcPath, struct stat* pxStat);
extern "C" int __wrap_lstat(const char* pcPath, struct stat* pxStat) {
  const int nRet = __real_lstat(pcPath, pxStat);
  const int nError = errno;
  testfw::journal_look(pcPath, nRet == 0 ? pxStat : nullptr);
  errno = nError;
  g_nLooks += g_sCounted == pcPath ? 1 : 0;
  if (g_fnSwap && g_sPath == pcPath) {
    std::function<void()> fnSwap = std::exchange(g_fnSwap, nullptr);
    fnSwap();
  }
  return nRet;
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)

namespace testfw {

void swap_after_next_look(const char* pcPath, std::function<void()> fnSwap) {
  g_sPath = pcPath;
  g_fnSwap = std::move(fnSwap);
}

void count_looks_at(const char* pcPath) {
  g_sCounted = pcPath;
  g_nLooks = 0;
}

int looks_counted() { return g_nLooks; }

}  // namespace testfw
