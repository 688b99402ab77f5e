// SPDX-License-Identifier: Apache-2.0
// Waiting on a state, not on the clock: poll in small steps, bounded.
#ifndef TERVANE_DAEMON_WAIT_H
#define TERVANE_DAEMON_WAIT_H

#include <stdint.h>
#include <time.h>

namespace tervane {

inline int64_t monotonic_ms() {
  timespec xNow = {};
  clock_gettime(CLOCK_MONOTONIC, &xNow);
  return int64_t{xNow.tv_sec} * 1000 + xNow.tv_nsec / 1000000;
}

// Polls fnDone until it holds or nLimitMs passed; true when it held. The
// steps start at a quarter of a millisecond, since a daemon usually exits or
// starts within one or two, and grow to four, so a long wait costs little.
template <typename Fn>
bool wait_until(Fn fnDone, int64_t nLimitMs) {
  const int64_t nEnd = monotonic_ms() + nLimitMs;
  constexpr long kFirstStepNs = 250000;
  constexpr long kLongestStepNs = 4000000;
  long nStepNs = kFirstStepNs;
  for (;;) {
    if (fnDone()) {
      return true;
    }
    if (monotonic_ms() >= nEnd) {
      return false;
    }
    const timespec xStep = {0, nStepNs};
    nanosleep(&xStep, nullptr);
    nStepNs = nStepNs < kLongestStepNs ? nStepNs * 2 : nStepNs;
  }
}

}  // namespace tervane

#endif
