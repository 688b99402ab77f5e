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

// Polls fnDone every two milliseconds until it holds or nLimitMs passed;
// true when it held.
template <typename Fn>
bool wait_until(Fn fnDone, int64_t nLimitMs) {
  const int64_t nEnd = monotonic_ms() + nLimitMs;
  for (;;) {
    if (fnDone()) {
      return true;
    }
    if (monotonic_ms() >= nEnd) {
      return false;
    }
    const timespec xStep = {0, 2 * 1000 * 1000};
    nanosleep(&xStep, nullptr);
  }
}

}  // namespace tervane

#endif
