// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Network events: the notify operation and the two WAN handlers, as the
// dispatch and the notification call them.
#ifndef TERVANE_EVENTS_H
#define TERVANE_EVENTS_H

#include <stdint.h>

#include "tervane/objlist.h"
#include "tervane/records.h"

extern "C" {
int32_t sl_mcast_notify(SlRequest* pxReq) noexcept;

// Makes the default WAN the proxy upstream when the user configured none.
int32_t sl_mcastHandleWanModify(ParamList* pxParams, ObjList* pxList) noexcept;

// Where the status handler finds the upstream WAN list: in pxList as its
// caller passes it, or by reading the object into pxList itself.
enum McastObjectRead : int32_t { MCAST_USE_LIST = 0, MCAST_READ_OBJECT = 1 };

// Restarts the daemon when the named connection is in the upstream WAN list.
int32_t sl_mcastHandleWanStatusChange(ParamList* pxParams, ObjList* pxList,
                                      McastObjectRead eRead) noexcept;
}

#endif
