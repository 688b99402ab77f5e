// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The fuzzers' main: enter a fresh sandbox first, then hand over to
// libFuzzer, whose workers in fork mode each get a sandbox of their own.
#include <fcntl.h>
#include <stddef.h>
#include <stdint.h>
#include <unistd.h>

#include "sandbox/sandbox.h"

extern "C" int LLVMFuzzerRunDriver(int* pnArgc, char*** pppcArgv,
                                   int (*pfnTest)(const uint8_t*, size_t));
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t unSize);

namespace {

struct Args {
  int nArgc;
  char** ppcArgv;
};

int run_fuzzer(void* pvArgs) {
  auto* pxArgs = static_cast<Args*>(pvArgs);
  // The library's standard-output sink would drown the fuzzer's own output.
  const int nNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  dup2(nNull, STDOUT_FILENO);
  return LLVMFuzzerRunDriver(&pxArgs->nArgc, &pxArgs->ppcArgv, LLVMFuzzerTestOneInput);
}

}  // namespace

int main(int argc, char** argv) {
  Args xArgs = {argc, argv};
  sandbox::run(TERVANE_DAEMON_PATH, run_fuzzer, &xArgs);
}
