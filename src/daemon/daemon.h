// SPDX-License-Identifier: Apache-2.0
// Daemon control: how the other subsystems act on mcastd. The verbs below
// each keep one promise when they return: at most one mcastd of the
// library's user runs, it was started on the current file or has re-read
// it, and only it holds SCHED_RR.
#ifndef TERVANE_DAEMON_H
#define TERVANE_DAEMON_H

#include <stdint.h>

#include "tervane/mcast_config.h"

namespace tervane {
inline constexpr const char* kPidPath = "/var/run/mcastd.pid";
inline constexpr const char* kDaemonName = "mcastd";
inline constexpr const char* kDaemonPath = "/opt/zandor/usr/sbin/mcastd";

// SIGINT to every mcastd; waits (at most 1 s) for the running one to exit,
// ends it with SIGKILL when it does not (at most 0.1 s more); then, when
// pxCfg wants a daemon, starts one and waits (at most 1 s) for its pid file
// to put it under SCHED_RR priority 1. A null pxCfg only stops.
void restart_daemon(const McastConfig* pxCfg);

// SIGHUP to the running daemon, which re-reads its file; starts one, as
// restart does, only when none runs and pxCfg wants one. When pxCfg wants
// none, stops the running one as restart does.
void reload_daemon(const McastConfig* pxCfg);

// nSignal to every mcastd when one runs; nothing else.
void signal_daemon(int32_t nSignal);

// Forgets the daemon the library knew, as a fresh load of the library
// would: the next verb looks for it again.
void forget_daemon();
}  // namespace tervane

extern "C" {
// The verbs by signal number: 2 (SIGINT) restarts, 1 (SIGHUP) reloads, any
// other number is only delivered. Reports nothing.
void sl_mcastSignalDaemon(int32_t nSignal, const McastConfig* pxCfg) noexcept;
}

#endif
