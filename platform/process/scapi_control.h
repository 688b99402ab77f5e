// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Test controls of the stand-in process control.
#ifndef TERVANE_SCAPI_CONTROL_H
#define TERVANE_SCAPI_CONTROL_H

extern "C" {
// The next scapi_spawn fails without running anything.
void scapi_test_fail_next_spawn(void);
// Every scapi_spawn fails until called with false.
void scapi_test_refuse_spawns(bool bRefuse);
// Both knobs off: spawns run again.
void scapi_test_reset(void);
}

#endif
