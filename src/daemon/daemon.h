// Daemon control: how the other subsystems act on mcastd.
#ifndef TERVANE_DAEMON_H
#define TERVANE_DAEMON_H

#include <stdint.h>

#include "tervane/mcast_config.h"

namespace tervane {
inline constexpr const char* kPidPath = "/var/run/mcastd.pid";
inline constexpr const char* kDaemonName = "mcastd";
inline constexpr const char* kDaemonPath = "/opt/zandor/usr/sbin/mcastd";
}  // namespace tervane

extern "C" {
// Signals every mcastd (when its pid file or a running mcastd says one
// runs) and, when pxCfg wants a daemon, starts a fresh one under SCHED_RR
// once the old one is gone. Reports nothing.
void sl_mcastSignalDaemon(int32_t nSignal, const McastConfig* pxCfg) noexcept;
}

#endif
