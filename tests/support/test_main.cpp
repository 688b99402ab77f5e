// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Every test program runs inside its own sandbox, so tests may run in
// parallel and never touch the machine's real paths.
#include <gtest/gtest.h>

#include "sandbox/sandbox.h"

namespace {
int run_tests(void* /*unused*/) { return RUN_ALL_TESTS(); }
}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) {
    return RUN_ALL_TESTS();
  }
  sandbox::run(TERVANE_DAEMON_PATH, run_tests, nullptr);
}
