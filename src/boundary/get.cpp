// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Get: this library fills in no values; every object is answered as invalid.
#define TERVANE_LOG_NAME "sl_mcast_get"

#include "boundary/boundary.h"
#include "config/objlist_walk.h"
#include "log/log.h"

extern "C" void sl_mcast_get(SlRequest* pxReq) noexcept {
  MCAST_INFO("MCAST >> GET function\n");
  for (ObjList* pxObj : tervane::objects(pxReq->pxObjList)) {
    (void)pxObj;
    MCAST_INFO("Invalid Object Received at tervane SL");
  }
  pxReq->nStatus = SL_STATUS_OK;
}
