// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include "support/small_stack.h"

#include <stdint.h>
#include <string.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdlib>

namespace testfw {
namespace {

// Measures stack depth by painting the stack and counting the paint left after the call. Caller
// context and function are shared globals, so runs must not nest or overlap.
constexpr unsigned char kPaint = 0xA5;

ucontext_t g_xCaller;
const std::function<void()>* g_pfnCall = nullptr;

void trampoline() { (*g_pfnCall)(); }

}  // namespace

size_t run_on_small_stack(const std::function<void()>& fnCall, size_t unSize) {
  const auto unPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t unMapped = unPage + ((unSize + unPage - 1) / unPage) * unPage;
  void* pvMap = mmap(nullptr, unMapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pvMap == MAP_FAILED) {
    abort();
  }
  auto* pucBase = static_cast<unsigned char*>(pvMap);
  mprotect(pucBase, unPage, PROT_NONE);  // the guard page
  // The stack ends with the mapping: for 5000 bytes and 4096-byte pages it starts at 7288, leaving
  // a gap above the guard.
  unsigned char* pucStack = pucBase + unMapped - unSize;
  memset(pucStack, kPaint, unSize);

  ucontext_t xCallee;
  getcontext(&xCallee);
  xCallee.uc_stack.ss_sp = pucStack;
  xCallee.uc_stack.ss_size = unSize;
  // When trampoline() returns, execution resumes where swapcontext() saved the caller.
  xCallee.uc_link = &g_xCaller;
  g_pfnCall = &fnCall;
  makecontext(&xCallee, trampoline, 0);
  swapcontext(&g_xCaller, &xCallee);
  g_pfnCall = nullptr;

  size_t unUntouched = 0;
  // The stack grows downwards, so untouched paint is at the low end.
  while (unUntouched < unSize && pucStack[unUntouched] == kPaint) {
    ++unUntouched;
  }
  munmap(pvMap, unMapped);
  return unSize - unUntouched;
}

}  // namespace testfw
