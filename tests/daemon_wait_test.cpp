// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// A bounded wait on a state: it looks until the state holds or its bound's
// millisecond has come, and not once more.
#include <gtest/gtest.h>

#include <vector>

#include "daemon/wait.h"
#include "support/test_clock.h"

namespace {

TEST(DaemonWait, LooksUntilItsBoundsMillisecond) {
  struct Case {
    const char* pcWhat;
    int64_t nLimitMs;
    std::vector<int64_t> anClock;  // the clock at the start, then after each look
    int nLooks;
  };
  const Case axCases[] = {
      {"the bound's millisecond after the first look", 10, {100, 110}, 1},
      {"a millisecond before it, then at it", 10, {100, 109, 110}, 2},
      {"no time at all", 0, {100, 100}, 1},
  };
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.pcWhat);
    testfw::script_clock(xCase.anClock);
    int nLooks = 0;
    EXPECT_FALSE(tervane::wait_until(
        [&] {
          ++nLooks;
          return false;
        },
        xCase.nLimitMs));
    testfw::reset_clock();
    EXPECT_EQ(nLooks, xCase.nLooks);
  }
}

}  // namespace
