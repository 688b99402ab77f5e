// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// WAN status change: restart the daemon when the connection is upstream.
#define TERVANE_LOG_NAME "sl_mcastHandleWanStatusChange"

#include <signal.h>

#include "config/db_load.h"
#include "config/list_seam.h"
#include "config/settings.h"
#include "daemon/daemon.h"
#include "events/events.h"
#include "events/params.h"
#include "log/log.h"

// Takes the connection's name from the parameters, looks for it in the upstream WAN list and, on a
// match, signals the daemon with the configuration loaded from the database. Neither the list's
// values nor the daemon's file is written here. With MCAST_USE_LIST, pxList must already hold the
// object.
extern "C" int32_t sl_mcastHandleWanStatusChange(ParamList* pxParams, ObjList* pxList,
                                                 McastObjectRead eRead) noexcept {
  MCAST_DEBUG("MCAST >> Entered the WAN status change handler\n");
  // The extra byte is for the NUL: a 64-byte buffer makes WantedParam keep 63 characters.
  tervane::MaybeText<tervane::kKeepStatusIface + 1> xIface;
  const tervane::WantedParam axWanted[] = {{"conn_ifname", xIface.sText}};
  tervane::take_params(pxParams, axWanted, tervane::logged_as(TERVANE_LOG_NAME));
  if (eRead != MCAST_USE_LIST) {
    const int32_t nRet = tervane::read_mcast_object(pxList, tervane::ObjectRead::TopOnly);
    if (nRet != 0) {
      return nRet;
    }
  }
  tervane::MaybeText<TERVANE_VALUE_SIZE> xWanList;
  tervane::read_value(pxList, tervane::kUpstreamWanId, xWanList.sText);
  MCAST_DEBUG("MCAST >> iface_name:%s db_iface_name:%s\n", xIface.sText, xWanList.sText);
  // A connection outside the list is no failure: the result is OK, and the configuration is never
  // loaded.
  if (!tervane::text_contains(xWanList.sText, xIface.sText)) {
    MCAST_ERROR("MCAST >> face_name:%s is not Found  ... IGNORING ...\n", xIface.sText);
    return SL_STATUS_OK;
  }
  // Loaded only to be handed to the signal call; if loading fails, no signal is sent.
  McastConfig xCfg = {};
  if (sl_mcastGetConfigFromDB(&xCfg) != 0) {
    return SL_STATUS_FAIL;
  }
  MCAST_DEBUG("MCAST >> Sending the signal to daemon\n");
  sl_mcastSignalDaemon(SIGINT, &xCfg);
  return SL_STATUS_OK;
}
