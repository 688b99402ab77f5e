// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The library's monotonic clock as a test drives it: moved on at will, or
// held still, so that a bound is met in its own millisecond and no sleep
// waits it out.
#ifndef TERVANE_TEST_CLOCK_H
#define TERVANE_TEST_CLOCK_H

#include <stdint.h>

#include <functional>
#include <vector>

namespace testfw {

// The library's clock runs nMs ahead of the real one from now on.
void advance_clock(int64_t nMs);
// The library's clock reads nMs until let go (only where nothing waits).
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
// The real clock again, nothing added.
void reset_clock();

}  // namespace testfw

#endif
