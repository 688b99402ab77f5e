// Notify: WAN and bridge events move interfaces in and out of the proxy's
// lists. Each call makes one object list and either hands it back to the
// framework in pxObjList or frees it.
#define TERVANE_LOG_NAME "sl_mcast_notify"

#include <signal.h>
#include <string.h>

#include "config/config.h"
#include "config/objlist_walk.h"
#include "config/text.h"
#include "daemon/daemon.h"
#include "events/events.h"
#include "tervane/log.h"
#include "tervane/platform.h"

namespace {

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

enum class Keep : uint8_t { HandBack, Free };

struct Outcome {
  Keep eList;
  int32_t nResult;
};

constexpr int16_t kUpstreamId = 3;
constexpr int16_t kWanListId = 4;
constexpr int16_t kDownstreamId = 5;
constexpr size_t kNameKeep = 255;

// The interface a removal event names, as read from its parameters; "0"
// when the parameter is absent.
void take_name(ParamList* pxParams, const char* pcWanted, char (&sName)[TERVANE_VALUE_SIZE]) {
  const tervane::WantedParam axWanted[] = {{pcWanted, sName, kNameKeep}};
  for (ParamList* pxParam : tervane::params(pxParams)) {
    tervane::take_param(pxParam, axWanted);
  }
}

void read_value(ObjList* pxList, int16_t nId, char (&sBuf)[TERVANE_VALUE_SIZE]) {
  help_getValue(pxList, 1, 0, nId, sBuf);
  sBuf[sizeof(sBuf) - 1] = '\0';
}

Outcome remove_wan(const SlRequest* pxReq, ObjList* pxList) {
  MCAST_DEBUG("MCAST >> Received Notifcation NOTIFY_WAN_DEL/NOTIFY_WAN_DOWN- id:%d \n",
              static_cast<int>(pxReq->unNotifyId));
  char sIface[TERVANE_VALUE_SIZE] = "0";
  take_name(pxReq->pxParamList, "conn_ifname", sIface);
  if (sl_mcastReadMcastObject(pxList) != 0) {
    return {Keep::Free, SL_STATUS_OK};
  }
  char sWanList[TERVANE_VALUE_SIZE] = "0";
  read_value(pxList, kWanListId, sWanList);
  MCAST_DEBUG("MCAST >>iface_name:%s db_iface_name:%s\n", sIface, sWanList);
  if (!tervane::text_contains(sWanList, sIface)) {
    MCAST_ERROR("iface_name:%s is not Found  ... IGNORING ...\n", sIface);
    return {Keep::Free, SL_STATUS_OK};
  }
  MCAST_DEBUG(" MCAST >> iface_name:%s is \n", sIface);
  char sUserUpstream[TERVANE_VALUE_SIZE] = "0";
  read_value(pxList, kUpstreamId, sUserUpstream);
  // A WAN that only went down stays upstream when the user chose it.
  if (pxReq->unNotifyId == NOTIFY_WAN_DOWN && strlen(sUserUpstream) >= 2) {
    return {Keep::Free, SL_STATUS_OK};
  }
  int32_t nRet = sl_mcastUpdateWanList(sWanList, sIface);
  if (nRet != 0) {
    return {Keep::HandBack, nRet};
  }
  help_setValue(pxList, 1, 0, kWanListId, sWanList);
  McastConfig xCfg = {};
  nRet = sl_mcastGetConfigFromDB(&xCfg);
  if (nRet != 0) {
    return {Keep::HandBack, nRet};
  }
  // The database still holds the old list; the new one reaches it only
  // through the handed-back list.
  tervane::copy_text(xCfg.mcast_upstream_wan, sWanList, sizeof(sWanList));
  tervane::copy_text(xCfg.mcast_upstream, sWanList, sizeof(sWanList));
  if (sl_mcastSetParamToConf(&xCfg) != SL_STATUS_OK) {
    return {Keep::HandBack, SL_STATUS_FAIL};
  }
  MCAST_DEBUG("MCAST >> Sending the Notification to daemon \n");
  sl_mcastSignalDaemon(SIGINT, &xCfg);
  return {Keep::HandBack, SL_STATUS_OK};
}

Outcome remove_bridge(const SlRequest* pxReq, ObjList* pxList) {
  MCAST_DEBUG("MCAST >> Received Notifcation NOTIFY_BRIDGE_DEL- id:%d \n",
              static_cast<int>(pxReq->unNotifyId));
  char sBridge[TERVANE_VALUE_SIZE] = "0";
  take_name(pxReq->pxParamList, "bridge_connname", sBridge);
  if (sl_mcastReadMcastObject(pxList) != 0) {
    return {Keep::Free, SL_STATUS_OK};
  }
  char sDownstream[TERVANE_VALUE_SIZE] = "0";
  read_value(pxList, kDownstreamId, sDownstream);
  MCAST_DEBUG("MCAST >>iface_name:%s db_iface_name:%s\n", sBridge, sDownstream);
  if (!tervane::text_contains(sDownstream, sBridge)) {
    MCAST_ERROR("br_iface_name:%s is not Found  ... IGNORING ...\n", sBridge);
    return {Keep::Free, SL_STATUS_OK};
  }
  MCAST_DEBUG(" MCAST >> br_iface_name:%s is \n", sBridge);
  int32_t nRet = sl_mcastUpdateWanList(sDownstream, sBridge);
  if (nRet != 0) {
    return {Keep::HandBack, nRet};
  }
  help_setValue(pxList, 1, 0, kDownstreamId, sDownstream);
  McastConfig xCfg = {};
  nRet = sl_mcastGetConfigFromDB(&xCfg);
  if (nRet != 0) {
    return {Keep::HandBack, nRet};
  }
  tervane::copy_text(xCfg.mcast_downstream, sDownstream, sizeof(sDownstream));
  if (sl_mcastSetParamToConf(&xCfg) != SL_STATUS_OK) {
    return {Keep::HandBack, SL_STATUS_FAIL};
  }
  MCAST_DEBUG("MCAST >> Sending the Notification to daemon \n");
  sl_mcastSignalDaemon(SIGINT, &xCfg);
  return {Keep::HandBack, SL_STATUS_OK};
}

Outcome dispatch(const SlRequest* pxReq, ObjList* pxList) {
  switch (pxReq->unNotifyId) {
    case NOTIFY_DEFAULT_WAN_UP:
      MCAST_DEBUG("MCAST >> Received Notifcation NOTIFY_DEFAULT_WAN_UP \n");
      sl_mcastHandleWanModify(pxReq->pxParamList, pxList);
      sl_mcastHandleWanStatusChange(pxReq->pxParamList, pxList, 0);
      return {Keep::HandBack, SL_STATUS_OK};
    case NOTIFY_DEFAULT_WAN_DOWN:
    case NOTIFY_WAN_UP:
    case NOTIFY_WAN_UP_OTHER:
      MCAST_DEBUG("MCAST >> Received Notifcation NOTIFY_DEFAULT_WAN_DOWN/NOTIFY_WAN_UP id:%d\n",
                  static_cast<int>(pxReq->unNotifyId));
      sl_mcastHandleWanStatusChange(pxReq->pxParamList, pxList, 1);
      return {Keep::Free, SL_STATUS_OK};
    case NOTIFY_DEFAULT_WAN_CHANGE:
      MCAST_DEBUG("MCAST >> Received Notifcation NOTIFY_DEFAULT_WAN_CHANGE \n");
      sl_mcastHandleWanModify(pxReq->pxParamList, pxList);
      return {Keep::HandBack, SL_STATUS_OK};
    case NOTIFY_WAN_DEL:
    case NOTIFY_WAN_DOWN:
    case NOTIFY_WAN_DEL_OTHER:
      return remove_wan(pxReq, pxList);
    case NOTIFY_BRIDGE_DEL:
      return remove_bridge(pxReq, pxList);
    default:
      return {Keep::Free, SL_STATUS_OK};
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
  if (xOutcome.eList == Keep::HandBack) {
    pxReq->pxObjList = pxList;
  } else {
    help_delObj(pxList, tervane::kListArg, HELP_DEL_ALL);
  }
  pxReq->nStatus = xOutcome.nResult;
  return xOutcome.nResult;
}
