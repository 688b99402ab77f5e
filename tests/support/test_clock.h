// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The library's monotonic clock as a test drives it: moved on at will, or
// held still, so that a bound is met in its own millisecond and no sleep
// waits it out.
#ifndef TERVANE_TEST_CLOCK_H
#define TERVANE_TEST_CLOCK_H

#include <stdint.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace testfw {

// For its scope, the library's clock stands at its reading when it began:
// the library's waits end only at their events, however slow a loaded
// machine makes a daemon. Let go after nGiveUpMs of real time, so that a
// wait whose event never comes ends at its bound and fails its test
// instead of hanging it.
class ClockHeld {
 public:
  explicit ClockHeld(int nGiveUpMs = 20000);
  ~ClockHeld();
  ClockHeld(const ClockHeld&) = delete;
  ClockHeld& operator=(const ClockHeld&) = delete;

 private:
  std::mutex xMutex_;
  std::condition_variable xDone_;
  bool bDone_ = false;
  std::thread xGiveUp_;
};

// The library's clock runs nMs ahead of the real one from now on.
void advance_clock(int64_t nMs);
// The library's clock reads nMs until let go: a wait then ends only at its
// event.
void hold_clock(int64_t nMs);
// The library's next clock reads give these values, in order; then the
// clock runs as before.
void script_clock(std::vector<int64_t> anReads);
// The same, and fnAtLast runs at the last of them, before it is read.
void script_clock(std::vector<int64_t> anReads, std::function<void()> fnAtLast);
// fnAtRead runs at the first read of the library's clock that gives nAtMs
// or later, before the library sees it.
void at_clock_reading(int64_t nAtMs, std::function<void()> fnAtRead);
// How often the library has read its clock: a wait reads it at each step.
int64_t clock_reads();
// The held clock runs again; safe from another thread than the library's.
void let_go_clock();
// The real clock again, nothing added.
void reset_clock();

}  // namespace testfw

#endif
