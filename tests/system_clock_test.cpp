// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The library's clock is the kernel's monotonic clock in whole
// milliseconds: read between two reads of the kernel's, it lies between
// them, however long the machine has been up.
#include <gtest/gtest.h>
#include <stdint.h>
#include <time.h>

// The clock itself, past the tests' wrap of it (tests/CMakeLists.txt).
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
extern "C" int64_t __real__ZN7tervane3sys12monotonic_msEv();

namespace {

int64_t kernel_ms() {
  timespec xNow = {};
  clock_gettime(CLOCK_MONOTONIC, &xNow);
  return (int64_t{xNow.tv_sec} * 1000000000 + xNow.tv_nsec) / 1000000;
}

TEST(SystemClock, IsTheMonotonicClockInMilliseconds) {
  ASSERT_GT(kernel_ms(), 1000) << "a machine up for less than a second tells a drift from nothing";
  // A clock whose milliseconds are a millionth too long or too short reads
  // one off only within k nanoseconds of the k-th millisecond's edge in
  // each second: so it is read without a pause over 20 ms of the second
  // half of a second, where each edge gives it 500 ns and more.
  timespec xNow = {};
  clock_gettime(CLOCK_MONOTONIC, &xNow);
  if (xNow.tv_nsec < 500000000 || xNow.tv_nsec > 900000000) {
    const timespec xStep = {0, (1500000000 - xNow.tv_nsec) % 1000000000};
    nanosleep(&xStep, nullptr);
  }
  const int64_t nEnd = kernel_ms() + 20;
  for (int64_t nBefore = kernel_ms(); nBefore < nEnd; nBefore = kernel_ms()) {
    const int64_t nMs = __real__ZN7tervane3sys12monotonic_msEv();
    const int64_t nAfter = kernel_ms();
    ASSERT_LE(nBefore, nMs);
    ASSERT_LE(nMs, nAfter);
  }
}

}  // namespace
