// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// WAN modify: the default WAN becomes the proxy upstream when the user has
// configured none.
#define TERVANE_LOG_NAME "sl_mcastHandleWanModify"

#include <signal.h>
#include <string.h>

#include "base/text.h"
#include "config/db_load.h"
#include "config/list_seam.h"
#include "config/settings.h"
#include "daemon/daemon.h"
#include "events/events.h"
#include "events/params.h"
#include "log/log.h"

namespace {

// True when the user has configured an upstream of their own: it stands.
bool user_upstream_stands(ObjList* pxList) {
  tervane::MaybeText<TERVANE_VALUE_SIZE> xUserUpstream;
  tervane::MaybeText<TERVANE_VALUE_SIZE> xWanList;
  tervane::read_value(pxList, tervane::kUpstreamId, xUserUpstream.sText);
  tervane::read_value(pxList, tervane::kUpstreamWanId, xWanList.sText);
  // In this order: the upstream WAN list as db_iface_name, the user's
  // upstream as sWanIface, then its length.
  MCAST_DEBUG("MCAST >> db_iface_name:%s ,sWanIface :%s len:%d  \n", xWanList.sText,
              xUserUpstream.sText, static_cast<int>(strlen(xUserUpstream.sText)));
  return tervane::user_chose_upstream(xUserUpstream.sText);
}

// The new default WAN's interface, or at boot-up the current default WAN's.
const char* choose_upstream(const char* pcNewIface, const char* pcConnIface) {
  MCAST_DEBUG("MCAST >> No wan is configure by user, use new default wan as proxy wan\n");
  if (pcNewIface[0] != '\0') {
    return pcNewIface;
  }
  MCAST_DEBUG(
      "MCAST >> No wan is configured as Proxy WAN ,Use default wan as proxy wan at bootup\n");
  return pcConnIface;
}

// Makes pcUpstream both upstream lists of the file and parameter 4 of the
// list, and signals the daemon when bSignal says so.
int32_t apply_upstream(const char* pcUpstream, bool bSignal, ObjList* pxList) {
  McastConfig xCfg = {};
  if (sl_mcastGetConfigFromDB(&xCfg) != 0) {
    return SL_STATUS_FAIL;
  }
  MCAST_DEBUG("MCAST >> Got the config --Configuring the default WAN as proxy WAN \n");
  tervane::copy_text(xCfg.mcast_upstream, pcUpstream, TERVANE_VALUE_SIZE);
  tervane::copy_text(xCfg.mcast_upstream_wan, pcUpstream, TERVANE_VALUE_SIZE);
  // A failed write is logged by the writer; the new default WAN still
  // reaches the database and the daemon (see sl_mcastSetParamToConf).
  (void)sl_mcastSetParamToConf(&xCfg);
  tervane::set_value(pxList, tervane::kUpstreamWanId, pcUpstream);
  if (!bSignal) {
    return SL_STATUS_OK;
  }
  MCAST_DEBUG("MCAST >> Sending the signal to daemon\n");
  sl_mcastSignalDaemon(SIGHUP, &xCfg);
  return SL_STATUS_OK;
}

}  // namespace

extern "C" int32_t sl_mcastHandleWanModify(ParamList* pxParams, ObjList* pxList) noexcept {
  MCAST_DEBUG("MCAST >> Handle WAN modify event \n");
  char sConnIface[tervane::kKeepWanIface + 1] = "";
  char sNewIface[tervane::kKeepWanIface + 1] = "";
  tervane::MaybeText<tervane::kKeepWanStatus + 1> xNewStatus;
  const tervane::WantedParam axWanted[] = {
      {"conn_ifname", sConnIface},
      {"new_conn_ifname", sNewIface},
      {"new_wanstatus", xNewStatus.sText},
  };
  tervane::take_params(pxParams, axWanted, tervane::logged_as(TERVANE_LOG_NAME));
  const int32_t nRead = tervane::read_mcast_object(pxList, tervane::ObjectRead::TopOnly);
  if (nRead != 0) {
    return nRead;
  }
  if (user_upstream_stands(pxList)) {
    return SL_STATUS_OK;
  }
  const char* pcUpstream = choose_upstream(sNewIface, sConnIface);
  // Only a new default WAN that is up restarts the daemon.
  const bool bSignal = pcUpstream == sNewIface && strcmp(xNewStatus.sText, "Up") == 0;
  return apply_upstream(pcUpstream, bSignal, pxList);
}
