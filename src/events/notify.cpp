// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Notify: WAN and bridge events move interfaces in and out of the proxy's
// lists. Each call makes one object list and either hands it back to the
// framework in pxObjList or frees it.
#define TERVANE_LOG_NAME "sl_mcast_notify"

#include <signal.h>
#include <string.h>

#include "base/text.h"
#include "config/db_load.h"
#include "config/list_seam.h"
#include "config/settings.h"
#include "config/wan_list.h"
#include "daemon/daemon.h"
#include "events/events.h"
#include "events/params.h"
#include "log/log.h"
#include "platform/platform.h"

namespace {

using tervane::Setting;

enum Notification : uint32_t {
  NOTIFY_DEFAULT_WAN_UP = 2,
  NOTIFY_DEFAULT_WAN_DOWN = 3,
  NOTIFY_WAN_DEL = 58,
  NOTIFY_WAN_UP = 73,
  NOTIFY_WAN_DOWN = 74,
  NOTIFY_DEFAULT_WAN_CHANGE = 89,
  NOTIFY_WAN_UP_OTHER = 100,
  NOTIFY_WAN_DEL_OTHER = 103,
  NOTIFY_BRIDGE_DEL = 134,
};

// What becomes of the notification's list: handed back to the framework in
// pxObjList, or freed.
enum class ListFate : uint8_t { HandBack, Free };

struct Outcome {
  ListFate eList;
  int32_t nResult;
};

// The WAN and the bridge removal differ only in these, and in the texts of
// their messages (log_received, log_membership).
struct Removal {
  bool bBridge;
  const char* pcParam;        // the parameter that names the interface
  int16_t nListId;            // the list it leaves
  Setting::Text apFields[2];  // the record's fields that hold that list, or null
  uint32_t unKeptWhenChosen;  // a notification that leaves a user's chosen upstream alone, or 0
};

using C = McastConfig;
constexpr Removal kWanRemoval = {
    .bBridge = false,
    .pcParam = "conn_ifname",
    .nListId = tervane::kUpstreamWanId,
    .apFields = {&C::mcast_upstream_wan, &C::mcast_upstream},
    .unKeptWhenChosen = NOTIFY_WAN_DOWN,  // a WAN that only went down
};
constexpr Removal kBridgeRemoval = {
    .bBridge = true,
    .pcParam = "bridge_connname",
    .nListId = tervane::kDownstreamId,
    .apFields = {&C::mcast_downstream, nullptr},
    .unKeptWhenChosen = 0,
};

void log_received(const Removal& xRemoval, uint32_t unId) {
  const int nId = static_cast<int>(unId);
  if (xRemoval.bBridge) {
    MCAST_DEBUG("MCAST >> Received Notifcation NOTIFY_BRIDGE_DEL- id:%d \n", nId);
  } else {
    MCAST_DEBUG("MCAST >> Received Notifcation NOTIFY_WAN_DEL/NOTIFY_WAN_DOWN- id:%d \n", nId);
  }
}

// Whether the interface is in the list, in the words of its branch.
void log_membership(const Removal& xRemoval, const char* pcName, bool bFound) {
  if (xRemoval.bBridge && bFound) {
    MCAST_DEBUG(" MCAST >> br_iface_name:%s is \n", pcName);
  } else if (xRemoval.bBridge) {
    MCAST_ERROR("br_iface_name:%s is not Found  ... IGNORING ...\n", pcName);
  } else if (bFound) {
    MCAST_DEBUG(" MCAST >> iface_name:%s is \n", pcName);
  } else {
    MCAST_ERROR("iface_name:%s is not Found  ... IGNORING ...\n", pcName);
  }
}

// True when this notification leaves the interface where it is because the
// user chose an upstream (parameter 3). Every WAN removal reads that choice;
// the bridge's list has none.
bool kept_for_the_user(const Removal& xRemoval, const SlRequest* pxReq, ObjList* pxList) {
  if (xRemoval.bBridge) {
    return false;
  }
  tervane::MaybeText<TERVANE_VALUE_SIZE> xUserUpstream;
  tervane::read_value(pxList, tervane::kUpstreamId, xUserUpstream.sText);
  return pxReq->unNotifyId == xRemoval.unKeptWhenChosen &&
         tervane::user_chose_upstream(xUserUpstream.sText);
}

// Takes pcName out of xList, in the handed-back list and in the daemon's
// file, and restarts the daemon on the new file.
Outcome apply_removal(const Removal& xRemoval, tervane::MaybeText<TERVANE_VALUE_SIZE>& xList,
                      const char* pcName, ObjList* pxList) {
  tervane::remove_from_list(xList.sText, pcName);
  tervane::set_value(pxList, xRemoval.nListId, xList.sText);
  McastConfig xCfg = {};
  const int32_t nRet = sl_mcastGetConfigFromDB(&xCfg);
  if (nRet != 0) {
    return {ListFate::HandBack, nRet};
  }
  // The database still holds the old list; the new one reaches it only
  // through the handed-back list.
  for (Setting::Text pField : xRemoval.apFields) {
    if (pField != nullptr) {
      tervane::copy_text(xCfg.*pField, xList.sText, sizeof(xList.sText));
    }
  }
  // A failed write is logged by the writer; the notification goes on (see
  // sl_mcastSetParamToConf).
  (void)sl_mcastSetParamToConf(&xCfg);
  MCAST_DEBUG("MCAST >> Sending the Notification to daemon \n");
  sl_mcastSignalDaemon(SIGINT, &xCfg);
  return {ListFate::HandBack, SL_STATUS_OK};
}

Outcome remove(const Removal& xRemoval, const SlRequest* pxReq, ObjList* pxList) {
  log_received(xRemoval, pxReq->unNotifyId);
  tervane::MaybeText<tervane::kKeepName + 1> xName;
  const tervane::WantedParam axWanted[] = {{xRemoval.pcParam, xName.sText}};
  tervane::take_params(pxReq->pxParamList, axWanted, tervane::kQuietWalk);
  if (tervane::read_mcast_object(pxList, tervane::ObjectRead::TopOnly) != 0) {
    return {ListFate::Free, SL_STATUS_OK};
  }
  tervane::MaybeText<TERVANE_VALUE_SIZE> xList;
  tervane::read_value(pxList, xRemoval.nListId, xList.sText);
  MCAST_DEBUG("MCAST >>iface_name:%s db_iface_name:%s\n", xName.sText, xList.sText);
  const bool bFound = tervane::text_contains(xList.sText, xName.sText);
  log_membership(xRemoval, xName.sText, bFound);
  if (!bFound) {
    return {ListFate::Free, SL_STATUS_OK};
  }
  if (kept_for_the_user(xRemoval, pxReq, pxList)) {
    return {ListFate::Free, SL_STATUS_OK};
  }
  return apply_removal(xRemoval, xList, xName.sText, pxList);
}

Outcome dispatch(const SlRequest* pxReq, ObjList* pxList) {
  switch (pxReq->unNotifyId) {
    case NOTIFY_DEFAULT_WAN_UP:
      MCAST_DEBUG("MCAST >> Received Notifcation NOTIFY_DEFAULT_WAN_UP \n");
      // The object is read once, by the modify handler; the status handler
      // takes the list as that handler left it (parameter 4 just set, or
      // nothing when the read failed). The handlers' results do not change
      // the notification's: it hands the list back and answers 0.
      sl_mcastHandleWanModify(pxReq->pxParamList, pxList);
      sl_mcastHandleWanStatusChange(pxReq->pxParamList, pxList, MCAST_USE_LIST);
      return {ListFate::HandBack, SL_STATUS_OK};
    case NOTIFY_DEFAULT_WAN_DOWN:
    case NOTIFY_WAN_UP:
    case NOTIFY_WAN_UP_OTHER:
      MCAST_DEBUG("MCAST >> Received Notifcation NOTIFY_DEFAULT_WAN_DOWN/NOTIFY_WAN_UP id:%d\n",
                  static_cast<int>(pxReq->unNotifyId));
      sl_mcastHandleWanStatusChange(pxReq->pxParamList, pxList, MCAST_READ_OBJECT);
      return {ListFate::Free, SL_STATUS_OK};
    case NOTIFY_DEFAULT_WAN_CHANGE:
      MCAST_DEBUG("MCAST >> Received Notifcation NOTIFY_DEFAULT_WAN_CHANGE \n");
      sl_mcastHandleWanModify(pxReq->pxParamList, pxList);
      return {ListFate::HandBack, SL_STATUS_OK};
    case NOTIFY_WAN_DEL:
    case NOTIFY_WAN_DOWN:
    case NOTIFY_WAN_DEL_OTHER:
      return remove(kWanRemoval, pxReq, pxList);
    case NOTIFY_BRIDGE_DEL:
      return remove(kBridgeRemoval, pxReq, pxList);
    default:
      return {ListFate::Free, SL_STATUS_OK};
  }
}

}  // namespace

extern "C" int32_t sl_mcast_notify(SlRequest* pxReq) noexcept {
  MCAST_INFO("MCAST >> NOTIFY function\n");
  ObjList* pxList = HELP_CREATE_OBJ();
  if (pxList == nullptr) {
    pxReq->nStatus = SL_STATUS_FAIL;
    return SL_STATUS_FAIL;
  }
  const Outcome xOutcome = dispatch(pxReq, pxList);
  if (xOutcome.eList == ListFate::HandBack) {
    pxReq->pxObjList = pxList;
  } else {
    tervane::free_list(pxList);
  }
  pxReq->nStatus = xOutcome.nResult;
  return xOutcome.nResult;
}
