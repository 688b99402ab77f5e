// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The request entry point: remembers the framework's record, takes the log
// setting and runs the one operation that the first set bit selects.
#define TERVANE_LOG_NAME "sl_mcast_handler"

#include "boundary/boundary.h"
#include "events/events.h"
#include "log/log.h"
#include "modify/modify.h"

extern "C" int32_t sl_mcast_handler(SlToCall* pxToCall, SlRequest* pxReq) noexcept {
  MCAST_INFO("MCAST SERV >>>> HANDLER function: ops = %u\n", pxReq->unOps);
  pxSlToCall = pxToCall;
  tervane::apply_log_setting(pxToCall->pfnGetLogSetting(pxReq->unId));

  const uint32_t unOps = pxReq->unOps;
  if ((unOps & SL_OP_INIT) != 0) {
    sl_mcast_init(&pxReq->nStatus);
  } else if ((unOps & SL_OP_UNINIT) != 0) {
    sl_mcast_uninit(pxReq);
  } else if ((unOps & SL_OP_GET) != 0) {
    sl_mcast_get(pxReq);
  } else if ((unOps & SL_OP_MODIFY) != 0) {
    sl_mcast_modify(pxReq);
  } else if ((unOps & SL_OP_NOTIFY) != 0) {
    return sl_mcast_notify(pxReq);
  } else {
    pxReq->nStatus = SL_STATUS_NO_OPERATION;
  }
  return pxReq->nStatus;
}
