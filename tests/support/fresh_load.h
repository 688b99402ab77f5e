// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// A fresh load of the library, as far as a test linked with its objects
// can have one: what it learnt of its daemon is forgotten.
#ifndef TERVANE_TEST_FRESH_LOAD_H
#define TERVANE_TEST_FRESH_LOAD_H

#include "daemon/known_state.h"

namespace testfw {

inline void fresh_load() { tervane::g_xKnown = {}; }

}  // namespace testfw

#endif
