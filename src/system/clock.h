// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// What the library asks of the operating system about time: a clock that
// never steps, and a short pause.
#ifndef TERVANE_SYSTEM_CLOCK_H
#define TERVANE_SYSTEM_CLOCK_H

#include <stdint.h>

namespace tervane::sys {

// Milliseconds of the monotonic clock.
[[nodiscard]] int64_t monotonic_ms();

// Sleeps nNs nanoseconds (less than a second).
void pause_ns(long nNs);

}  // namespace tervane::sys

#endif
