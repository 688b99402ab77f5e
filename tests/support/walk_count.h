// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// How often the library walked /proc: the white-box tests link the search
// through a counting wrapper (the linker's --wrap), so the library itself
// carries no hook.
#ifndef TERVANE_TEST_WALK_COUNT_H
#define TERVANE_TEST_WALK_COUNT_H

namespace testfw {

// Walks of /proc since the start of the test program.
int proc_walks();

}  // namespace testfw

#endif
