// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The four switches of a record (IGMP and MLD snooping and proxy), and the
// bridge's two snooping switches written from them.
#ifndef TERVANE_CONFIG_SWITCHES_H
#define TERVANE_CONFIG_SWITCHES_H

#include <stdint.h>

#include "tervane/mcast_config.h"

namespace tervane {

// True when some snooping or proxy switch of xCfg is on: exactly 1.
[[nodiscard]] bool any_switch_on(const McastConfig& xCfg);

// How the bridge's switches are written: the stored numbers as they are,
// no line end (the file writer), or " 1\n" for a switch that is exactly 1
// and " 0\n" for any other (initialise, as echo writes them).
enum class SwitchForm : uint8_t { Stored, Flag };

// The IGMP and MLD snooping switches from xCfg. A switch that cannot be
// opened (a bridge without snooping) is skipped.
void write_switches(const McastConfig& xCfg, SwitchForm eForm);

}  // namespace tervane

#endif
