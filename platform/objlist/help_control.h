// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Test controls of the stand-in object-list library.
#ifndef TERVANE_HELP_CONTROL_H
#define TERVANE_HELP_CONTROL_H

#include <stdint.h>

#include "tervane/objlist.h"

extern "C" {
// Makes the unNth allocation from now fail once (1 = the next); 0 disarms.
void help_test_fail_allocation(uint32_t unNth);
// The call whose allocation failed since the last arming, with the name it
// was given and which such call it was since then
// ("help_addObjList Device.X_VENDOR_COM_Mcast #1"), or "". Disarming keeps
// it for the test to read.
const char* help_test_failed_call(void);
// Names what the caller does, for the allocations of the calls it makes
// until help_test_serve(NULL): the framework's read names itself so.
void help_test_serve(const char* pcCall);
// Allocations made so far, and those not yet freed.
uint32_t help_test_allocations(void);
int32_t help_test_live(void);
// Calls refused for fixed arguments other than the interface's.
int32_t help_test_misuses(void);
// The identifier help_addObjList was given for pxObj.
uint16_t help_test_obj_id(const ObjList* pxObj);
}

#endif
