// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Waiting on a state, not on the clock: poll in small steps, bounded.
#ifndef TERVANE_DAEMON_WAIT_H
#define TERVANE_DAEMON_WAIT_H

#include <stdint.h>

#include "system/clock.h"

namespace tervane {

// Polls fnDone until it holds or nLimitMs passed; true when it held. The
// steps start at a quarter of a millisecond, since a daemon usually exits or
// starts within one or two, and grow to one: a look costs some
// microseconds, and a longer step would overshoot a daemon that a busy
// process table makes slower (a restart beside 1,000 idle processes cost
// 1.03 to 1.16 times its floor with 4 ms steps, 0.91 to 1.03 with 1 ms).
template <typename Fn>
bool wait_until(Fn fnDone, int64_t nLimitMs) {
  const int64_t nEnd = sys::monotonic_ms() + nLimitMs;
  constexpr long kFirstStepNs = 250000;
  constexpr long kLongestStepNs = 1000000;
  long nStepNs = kFirstStepNs;
  for (;;) {
    if (fnDone()) {
      return true;
    }
    if (sys::monotonic_ms() >= nEnd) {
      return false;
    }
    sys::pause_ns(nStepNs);
    nStepNs = nStepNs < kLongestStepNs ? nStepNs * 2 : nStepNs;
  }
}

}  // namespace tervane

#endif
