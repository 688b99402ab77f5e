// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The daemon control's entry point: the signal number chooses the verb.
#define TERVANE_LOG_NAME "sl_mcastSignalDaemon"

#include <signal.h>

#include "daemon/daemon.h"
#include "log/log.h"

extern "C" void sl_mcastSignalDaemon(int32_t nSignal, const McastConfig* pxCfg) noexcept {
  MCAST_DEBUG("MCAST >> Received the signal :%d #### \n", nSignal);
  switch (nSignal) {
    case SIGINT:
      tervane::restart_daemon(pxCfg);
      break;
    case SIGHUP:
      tervane::reload_daemon(pxCfg);
      break;
    default:
      tervane::signal_daemon(nSignal);
      break;
  }
}
