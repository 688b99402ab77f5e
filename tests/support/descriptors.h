// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// A process out of file descriptors, as a busy framework may be.
#ifndef TERVANE_TEST_DESCRIPTORS_H
#define TERVANE_TEST_DESCRIPTORS_H

#include <functional>

namespace testfw {

// Runs fnBody while every further descriptor is refused (EMFILE), then
// puts the limit back.
void with_no_descriptor_left(const std::function<void()>& fnBody);
// The same with nFree descriptors still to be had.
void with_descriptors_left(int nFree, const std::function<void()>& fnBody);

}  // namespace testfw

#endif
