// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Every operation of the shipped library fits a 16 KiB stack, with a margin:
// the framework may serve requests on small threads.
#include "support/small_stack.h"

#include <alloca.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "help_control.h"
#include "sandbox/sandbox.h"
#include "support/framework.h"
#include "support/loaded_library.h"
#include "support/operations.h"

namespace {

using SmallStack = testfw::LoadedLibraryTest;

TEST_F(SmallStack, EveryOperationRunsInSixteenKilobytes) {
  testfw::set_stored(4, "eth0");
  const testfw::HandlerFn pfnHandler = handler();
  ASSERT_NE(pfnHandler, nullptr);
  const int32_t nLive = help_test_live();
  for (const testfw::Operation& xOp : testfw::operations()) {
    SCOPED_TRACE(xOp.pcName);
    size_t unPeak = 0;
    const int32_t nStatus = testfw::send(pfnHandler, xOp, [&](const std::function<void()>& fn) {
      unPeak = testfw::run_on_small_stack(fn);
    });
    EXPECT_EQ(nStatus, xOp.nStatus);
    EXPECT_GT(unPeak, 0U);
    EXPECT_LE(unPeak + testfw::kStackMargin, testfw::kSmallStack) << "bytes used: " << unPeak;
  }
  EXPECT_EQ(help_test_live(), nLive);
}

// The measure sees a call deeper than the budget, and reports it rather than
// faulting.
TEST(SmallStackMeasure, SeesACallDeeperThanTheBudget) {
  constexpr size_t kDeep = testfw::kSmallStack + 1024;
  const size_t unPeak = testfw::run_on_small_stack([] {
    // Every byte written through a volatile pointer: no optimiser drops it.
    auto* pcFrame = static_cast<volatile char*>(alloca(kDeep));
    for (size_t i = 0; i < kDeep; ++i) {
      pcFrame[i] = 1;
    }
  });
  EXPECT_GE(unPeak, kDeep);
  EXPECT_LT(unPeak, testfw::kMeasuringStack);
}

}  // namespace
