// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// A kernel slow to end a killed process: the library's SIGKILL lands late,
// or never, as it does for a big daemon on a slow CPU or one stuck in the
// kernel.
#ifndef TERVANE_TEST_SLOW_KILL_H
#define TERVANE_TEST_SLOW_KILL_H

#include <stdint.h>

namespace testfw {

// How the library's SIGKILL lands from now on: at once; late, at the first
// look at the library's clock nLateMs after the kill (so only while the
// library waits, never behind its back); or never.
enum class KillLands { AtOnce, Late, Never };
void land_kills(KillLands eLands, int64_t nLateMs = 0);

}  // namespace testfw

#endif
