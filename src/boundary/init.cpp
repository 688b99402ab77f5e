// Initialise: apply the stored settings to the daemon's file and the bridge.
// No daemon is started here; a later change starts it.
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include "boundary/boundary.h"
#include "config/config.h"
#include "tervane/log.h"
#include "tervane/platform.h"

namespace {

// Writes " 1\n" or " 0\n" in one write; a switch that cannot be opened is
// left alone.
void write_switch(const char* pcPath, bool bOn) {
  char sText[256] = {};
  const int nLen = snprintf(sText, sizeof(sText), " %d\n", bOn ? 1 : 0);
  const int nFd = open(pcPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (nFd < 0) {
    return;
  }
  (void)(write(nFd, sText, static_cast<size_t>(nLen)) < 0);
  close(nFd);
}

}  // namespace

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

  if (!sl_mcastAnySwitchOn(&xCfg)) {
    *pnStatus = SL_STATUS_OK;
    return;
  }
  write_switch(tervane::kIgmpSwitchPath, xCfg.mcast_igmp_snooping_status == 1);
  write_switch(tervane::kMldSwitchPath, xCfg.mcast_mld_snooping_status == 1);
  *pnStatus = SL_STATUS_OK;
}
