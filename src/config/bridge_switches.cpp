// SPDX-License-Identifier: Apache-2.0
// The bridge's IGMP and MLD snooping switches: both writers, side by side.
// A switch that cannot be opened (a bridge without snooping) is skipped.
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include "config/config.h"

namespace {

void write_text(const char* pcPath, const char* pcText, size_t unLen) {
  const int nFd = open(pcPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (nFd < 0) {
    return;
  }
  (void)(write(nFd, pcText, unLen) < 0);
  close(nFd);
}

}  // namespace

namespace tervane {

// The stored number as it is, no line end: what the daemon's settings say,
// unreduced, as the kernel reads it.
void write_switch_numbers(const McastConfig& xCfg) {
  const struct {
    const char* pcPath;
    int32_t nValue;
  } axSwitches[] = {{kIgmpSwitchPath, xCfg.mcast_igmp_snooping_status},
                    {kMldSwitchPath, xCfg.mcast_mld_snooping_status}};
  for (const auto& xSwitch : axSwitches) {
    char sText[16];
    const int nLen = snprintf(sText, sizeof(sText), "%d", static_cast<int>(xSwitch.nValue));
    write_text(xSwitch.pcPath, sText, static_cast<size_t>(nLen));
  }
}

// " 1\n" or " 0\n", as initialise has always written them (echo's form): on
// only for a switch that is exactly 1.
void write_switch_flags(const McastConfig& xCfg) {
  write_text(kIgmpSwitchPath, xCfg.mcast_igmp_snooping_status == 1 ? " 1\n" : " 0\n", 3);
  write_text(kMldSwitchPath, xCfg.mcast_mld_snooping_status == 1 ? " 1\n" : " 0\n", 3);
}

}  // namespace tervane
