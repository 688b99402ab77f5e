// WAN modify: the default WAN becomes the proxy upstream when the user has
// configured none.
#include <signal.h>
#include <string.h>

#include "config/config.h"
#include "config/objlist_walk.h"
#include "config/text.h"
#include "daemon/daemon.h"
#include "events/events.h"
#include "tervane/log.h"
#include "tervane/platform.h"

extern "C" int32_t sl_mcastHandleWanModify(ParamList* pxParams, ObjList* pxList) noexcept {
  MCAST_DEBUG("MCAST >> Handle WAN modify event \n");
  char sConnIface[TERVANE_VALUE_SIZE] = "";
  char sNewIface[TERVANE_VALUE_SIZE] = "";
  char sNewStatus[256] = "0";
  const tervane::WantedParam axWanted[] = {
      {"conn_ifname", sConnIface, sizeof(sConnIface) - 1},
      {"new_conn_ifname", sNewIface, sizeof(sNewIface) - 1},
      {"new_wanstatus", sNewStatus, sizeof(sNewStatus) - 1},
  };
  for (ParamList* pxParam : tervane::params(pxParams)) {
    MCAST_INFO("param name:value [" FMT_NAME ":" FMT_VALUE "]\n", pxParam->sParamName,
               pxParam->sParamValue);
    tervane::take_param(pxParam, axWanted);
  }
  const int32_t nRead = sl_mcastReadMcastObject(pxList);
  if (nRead != 0) {
    return nRead;
  }
  char sUserUpstream[TERVANE_VALUE_SIZE] = "0";
  char sWanList[TERVANE_VALUE_SIZE] = "0";
  help_getValue(pxList, 1, 0, 3, sUserUpstream);
  help_getValue(pxList, 1, 0, 4, sWanList);
  sUserUpstream[sizeof(sUserUpstream) - 1] = '\0';
  sWanList[sizeof(sWanList) - 1] = '\0';
  const size_t unUserLen = strlen(sUserUpstream);
  MCAST_DEBUG("MCAST >> db_iface_name:%s ,sWanIface :%s len:%d  \n", sWanList, sUserUpstream,
              static_cast<int>(unUserLen));
  if (unUserLen >= 2) {
    return SL_STATUS_OK;
  }
  MCAST_DEBUG("MCAST >> No wan is configure by user, use new default wan as proxy wan\n");
  const bool bFromNew = sNewIface[0] != '\0';
  const char* pcUpstream = bFromNew ? sNewIface : sConnIface;
  if (!bFromNew) {
    MCAST_DEBUG(
        "MCAST >> No wan is configured as Proxy WAN ,Use default wan as proxy wan at bootup\n");
  }
  McastConfig xCfg = {};
  if (sl_mcastGetConfigFromDB(&xCfg) != 0) {
    return SL_STATUS_FAIL;
  }
  MCAST_DEBUG("MCAST >> Got the config --Configuring the default WAN as proxy WAN \n");
  tervane::copy_text(xCfg.mcast_upstream, pcUpstream, TERVANE_VALUE_SIZE);
  tervane::copy_text(xCfg.mcast_upstream_wan, pcUpstream, TERVANE_VALUE_SIZE);
  if (sl_mcastSetParamToConf(&xCfg) != SL_STATUS_OK) {
    return SL_STATUS_FAIL;
  }
  help_setValue(pxList, 1, 0, 4, pcUpstream);
  if (!bFromNew || strcmp(sNewStatus, "Up") != 0) {
    return SL_STATUS_OK;
  }
  MCAST_DEBUG("MCAST >> Sending the signal to daemon\n");
  sl_mcastSignalDaemon(SIGHUP, &xCfg);
  return SL_STATUS_OK;
}
