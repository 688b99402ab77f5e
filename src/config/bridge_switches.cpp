// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include <stdio.h>

#include "base/paths.h"
#include "config/switches.h"
#include "system/files.h"

namespace tervane {

// Only an exact 1 counts as on, so a stored 2 is off. Proxy flags count too, although
// write_switches never writes them.
bool any_switch_on(const McastConfig& xCfg) {
  return xCfg.mcast_mld_snooping_status == 1 || xCfg.mcast_mld_proxy_status == 1 ||
         xCfg.mcast_igmp_snooping_status == 1 || xCfg.mcast_igmp_proxy_status == 1;
}

// A switch's text: a stored number, at most "-2147483648", or " 1\n"; and
// the NUL.
constexpr size_t kSwitchTextSize = 16;

// Writes IGMP first, then MLD; a failed write is dropped, so the second is still tried and the
// caller learns nothing.
void write_switches(const McastConfig& xCfg, SwitchForm eForm) {
  const struct {
    const char* pcPath;
    int32_t nValue;
  } axSwitches[] = {{kIgmpSwitchPath, xCfg.mcast_igmp_snooping_status},
                    {kMldSwitchPath, xCfg.mcast_mld_snooping_status}};
  for (const auto& xSwitch : axSwitches) {
    char sText[kSwitchTextSize];
    // A stored 2 becomes "2" in Stored form but " 0\n" otherwise; nLen leaves out the NUL, so it
    // isn't written.
    const int nLen = eForm == SwitchForm::Stored
                         ? snprintf(sText, sizeof(sText), "%d", static_cast<int>(xSwitch.nValue))
                         : snprintf(sText, sizeof(sText), " %d\n", xSwitch.nValue == 1 ? 1 : 0);
    (void)sys::write_switch(xSwitch.pcPath, {sText, static_cast<size_t>(nLen)});
  }
}

}  // namespace tervane
