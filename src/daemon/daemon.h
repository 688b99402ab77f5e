// Daemon control: how the other subsystems act on mcastd.
#ifndef TERVANE_DAEMON_H
#define TERVANE_DAEMON_H

#include <stdint.h>

#include "tervane/mcast_config.h"

namespace tervane {
inline constexpr const char* kPidPath = "/var/run/mcastd.pid";
inline constexpr const char* kDaemonName = "mcastd";
}  // namespace tervane

extern "C" {
// Signals every mcastd (when its pid file says one runs) and, when pxCfg
// wants a daemon, starts a fresh one under SCHED_RR. Reports nothing.
void sl_mcastSignalDaemon(int32_t nSignal, const McastConfig* pxCfg) noexcept;
}

#endif
