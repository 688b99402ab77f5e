// SPDX-License-Identifier: Apache-2.0
// The request entry point: remembers the framework's record, takes the log
// setting and runs the one operation that the first set bit selects.
#include "boundary/boundary.h"
#include "events/events.h"
#include "modify/modify.h"
#include "tervane/log.h"

namespace {

void apply_log_setting(uint32_t unSetting) {
  if (unSetting == 0) {
    return;
  }
  unlibtervaneLogLevel = static_cast<uint16_t>(unSetting / 10U);
  unlibtervaneLogType = static_cast<uint16_t>(unSetting % 10U);
}

}  // namespace

extern "C" int32_t sl_mcast_handler(SlToCall* pxToCall, SlRequest* pxReq) noexcept {
  MCAST_INFO("MCAST SERV >>>> HANDLER function: ops = %u\n", pxReq->unOps);
  pxSlToCall = pxToCall;
  apply_log_setting(pxToCall->pfnGetLogSetting(pxReq->unId));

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
