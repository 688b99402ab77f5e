// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Initialise: apply the stored settings to the daemon's file and the bridge.
// No daemon is started here; a later change starts it.
#define TERVANE_LOG_NAME "sl_mcast_init"

#include "boundary/boundary.h"
#include "config/db_load.h"
#include "config/switches.h"
#include "log/log.h"
#include "platform/platform.h"

extern "C" void sl_mcast_init(int32_t* pnStatus) noexcept {
  MCAST_INFO("MCAST >> INIT function: \n");
  McastConfig xCfg = {};
  int32_t nRet = sl_mcastGetConfigFromDB(&xCfg);
  if (nRet != 0) {
    *pnStatus = nRet;
    return;
  }
  nRet = sl_mcastSetParamToConf(&xCfg);
  if (nRet != 0) {
    *pnStatus = nRet;
    return;
  }
  MCAST_DEBUG("MCAST >>  Calling Init fapi \n");
  fapi_mch_init();

  if (!tervane::any_switch_on(xCfg)) {
    *pnStatus = SL_STATUS_OK;
    return;
  }
  tervane::write_switches(xCfg, tervane::SwitchForm::Flag);
  *pnStatus = SL_STATUS_OK;
}
