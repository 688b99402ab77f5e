// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Runs a call on a stack of its own, painted beforehand, with an unmapped
// guard page below it, and reports how deep the call went. The budget is
// checked on a stack four times its size, so that a call that outgrows it
// fails the check instead of faulting on the guard page.
#ifndef TERVANE_TEST_SMALL_STACK_H
#define TERVANE_TEST_SMALL_STACK_H

#include <stddef.h>

#include <functional>

namespace testfw {

#ifdef TERVANE_SANITIZED
// Sanitizers widen every frame with their red zones.
inline constexpr size_t kSmallStack = size_t{64} * 1024;
#else
inline constexpr size_t kSmallStack = size_t{16} * 1024;
#endif

// What a thread of kSmallStack must keep free beyond the deepest call: the
// frames of a signal handler and of the thread's own start.
inline constexpr size_t kStackMargin = size_t{2} * 1024;
inline constexpr size_t kMeasuringStack = 4 * kSmallStack;

// The deepest stack use of fnCall in bytes. Going past unSize faults on the
// guard page instead of overwriting memory.
size_t run_on_small_stack(const std::function<void()>& fnCall, size_t unSize = kMeasuringStack);

}  // namespace testfw

#endif
