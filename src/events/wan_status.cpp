// WAN status change: restart the daemon when the connection is upstream.
#include <signal.h>

#include "config/config.h"
#include "config/objlist_walk.h"
#include "daemon/daemon.h"
#include "events/events.h"
#include "tervane/log.h"
#include "tervane/platform.h"

extern "C" int32_t sl_mcastHandleWanStatusChange(ParamList* pxParams, ObjList* pxList,
                                                 int32_t nRead) noexcept {
  MCAST_DEBUG("MCAST >> Entered the WAN status change handler\n");
  char sIface[64] = "0";
  const tervane::WantedParam axWanted[] = {{"conn_ifname", sIface, sizeof(sIface) - 1}};
  for (ParamList* pxParam : tervane::params(pxParams)) {
    MCAST_INFO("param name:value [" FMT_NAME ":" FMT_VALUE "]\n", pxParam->sParamName,
               pxParam->sParamValue);
    tervane::take_param(pxParam, axWanted);
  }
  if (nRead != 0) {
    const int32_t nRet = sl_mcastReadMcastObject(pxList);
    if (nRet != 0) {
      return nRet;
    }
  }
  char sWanList[TERVANE_VALUE_SIZE] = "0";
  help_getValue(pxList, 1, 0, 4, sWanList);
  sWanList[sizeof(sWanList) - 1] = '\0';
  MCAST_DEBUG("MCAST >> iface_name:%s db_iface_name:%s\n", sIface, sWanList);
  if (!tervane::text_contains(sWanList, sIface)) {
    MCAST_ERROR("MCAST >> face_name:%s is not Found  ... IGNORING ...\n", sIface);
    return SL_STATUS_OK;
  }
  McastConfig xCfg = {};
  if (sl_mcastGetConfigFromDB(&xCfg) != 0) {
    return SL_STATUS_FAIL;
  }
  MCAST_DEBUG("MCAST >> Sending the signal to daemon\n");
  sl_mcastSignalDaemon(SIGINT, &xCfg);
  return SL_STATUS_OK;
}
