// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Uninitialise: stop every daemon by name, then the functional library.
#define TERVANE_LOG_NAME "sl_mcast_uninit"

#include <signal.h>

#include "boundary/boundary.h"
#include "daemon/daemon.h"
#include "log/log.h"
#include "platform/platform.h"

extern "C" void sl_mcast_uninit(SlRequest* pxReq) noexcept {
  MCAST_INFO("MCAST >> UNINIT function\n");
  const int32_t nKilled = tervane::signal_every_daemon(SIGINT);
  MCAST_DEBUG("MCAST >> calling FAPI UNINIT \n");
  fapi_mch_uninit();
  pxReq->nStatus = nKilled;
}
