// SPDX-License-Identifier: Apache-2.0
// Runs a call on a small stack of its own, painted beforehand, with an
// unmapped guard page below it, and reports how deep the call went.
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

// The deepest stack use of fnCall in bytes. Going past unSize faults on the
// guard page instead of overwriting memory.
size_t run_on_small_stack(const std::function<void()>& fnCall, size_t unSize = kSmallStack);

}  // namespace testfw

#endif
