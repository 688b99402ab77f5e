// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The bridge's IGMP and MLD snooping switches: both writers, side by side.
// A switch that cannot be opened (a bridge without snooping) is skipped.
#include <stdio.h>

#include "base/paths.h"
#include "config/config.h"
#include "system/files.h"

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
    (void)sys::write_switch(xSwitch.pcPath, {sText, static_cast<size_t>(nLen)});
  }
}

// " 1\n" or " 0\n", as initialise has always written them (echo's form): on
// only for a switch that is exactly 1.
void write_switch_flags(const McastConfig& xCfg) {
  (void)sys::write_switch(kIgmpSwitchPath, xCfg.mcast_igmp_snooping_status == 1 ? " 1\n" : " 0\n");
  (void)sys::write_switch(kMldSwitchPath, xCfg.mcast_mld_snooping_status == 1 ? " 1\n" : " 0\n");
}

}  // namespace tervane
