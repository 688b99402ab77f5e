// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// A kernel slow to end a killed process: the library's SIGKILL lands late,
// or never, as it does for a big daemon on a slow CPU or one stuck in the
// kernel.
#ifndef TERVANE_TEST_SLOW_KILL_H
#define TERVANE_TEST_SLOW_KILL_H

namespace testfw {

// From now on the library's SIGKILL lands nDelayMs later (-1: never; 0:
// at once). Each call first waits for kills still on their way.
void delay_kills(int nDelayMs);

}  // namespace testfw

#endif
