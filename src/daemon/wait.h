// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Waiting on a state, not on the clock: woken by a process's exit where the
// kernel tells of it, else polled in small steps; bounded either way.
#ifndef TERVANE_DAEMON_WAIT_H
#define TERVANE_DAEMON_WAIT_H

#include <stdint.h>

#include <algorithm>

#include "system/clock.h"
#include "system/watch.h"

namespace tervane {

// Checks fnDone until it holds or nLimitMs passed; true when it held. It
// sleeps on xWatch between checks, in the watch's steps.
template <typename Fn>
bool wait_until(Fn fnDone, int64_t nLimitMs, sys::Watch& xWatch) {
  const int64_t nStart = sys::monotonic_ms();
  const int64_t nEnd = nStart + nLimitMs;
  constexpr int64_t kNsPerMs = 1000000;
  for (;;) {
    if (fnDone()) {
      return true;
    }
    const int64_t nNow = sys::monotonic_ms();
    if (nNow >= nEnd) {
      return false;
    }
    // A step may end at the bound's millisecond, never later.
    (void)xWatch.pause(static_cast<long>(
        std::min<int64_t>(xWatch.step_ns(nNow - nStart), (nEnd - nNow) * kNsPerMs)));
  }
}

template <typename Fn>
bool wait_until(Fn fnDone, int64_t nLimitMs) {
  sys::Watch xNone = sys::Watch::none();
  return wait_until(fnDone, nLimitMs, xNone);
}

}  // namespace tervane

#endif
