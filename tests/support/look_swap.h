// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// A path that changes hands between the library's look at it and its open,
// as another process may change it: no thread, no race. And the looks at a
// path, counted.
#ifndef TERVANE_TEST_LOOK_SWAP_H
#define TERVANE_TEST_LOOK_SWAP_H

#include <functional>

namespace testfw {

// The next lstat() of pcPath is answered as the path stands; fnSwap then
// runs before lstat() returns. Once.
void swap_after_next_look(const char* pcPath, std::function<void()> fnSwap);

// The lstat() calls of pcPath from now on, counted; how many so far.
void count_looks_at(const char* pcPath);
[[nodiscard]] int looks_counted();

}  // namespace testfw

#endif
