// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Daemon control: how the other subsystems act on mcastd. The verbs below
// each keep one promise when they return: at most one daemon runs, it was
// started on the current file or has re-read it, and no process of another
// program holds SCHED_RR from the library.
//
// The daemon is the process that runs the daemon's program (identity.h),
// whoever started it and whatever user it runs as. The framework's user
// must be able to read the daemon's /proc/PID/exe and /proc/PID/stat: root
// can, and so can the daemon's own user while the daemon stays dumpable.
// A look that cannot be made starts and stops nothing. One ERROR line says
// why, and the next request looks again.
//
// A daemon on its way out is still there: the kernel lets go of its
// program before its sockets. The wait for its exit sleeps on a pidfd
// (Linux 5.3 on). Other waits look every quarter millisecond for 4 ms,
// then every millisecond.
#ifndef TERVANE_DAEMON_H
#define TERVANE_DAEMON_H

#include <stddef.h>
#include <stdint.h>

#include "base/paths.h"
#include "tervane/mcast_config.h"

namespace tervane {
// How long the kernel may take to end a daemon after SIGKILL: it frees the
// daemon's memory first, which took 0.28 s here for 2 GB and takes a slow
// gateway CPU as long for far less. One stuck in the kernel beyond it is
// left, with one ERROR line, no second daemon starts beside it, and later
// requests do not wait on it again.
inline constexpr int64_t kKillBoundMs = 2000;
// How long a daemon has to exit after SIGINT, and a new one to write its
// pid file.
inline constexpr int64_t kDaemonWaitMs = 1000;

// The class goes to every thread of the daemon, twice over when the first
// pass changed one. A thread the daemon is creating at that very moment (a
// worker started right after its pid file) may still keep the old class:
// the next reload gives it.
//
// SIGINT to every mcastd; waits (at most 1 s) for the running one to exit,
// ends it with SIGKILL when it does not and waits until it is gone (at
// most kKillBoundMs); then, only when it is gone and pxCfg wants a daemon,
// starts one and waits (at most 1 s) for its pid file to put it under
// SCHED_RR priority 1 (what it forks inherits the class). A null pxCfg
// only stops.
void restart_daemon(const McastConfig* pxCfg);

// SIGHUP to the running daemon, which re-reads its file; starts one, as
// restart does, only when a look finds none running and pxCfg wants one.
// When pxCfg wants none, or the running one is still leaving after
// uninitialise, restarts.
void reload_daemon(const McastConfig* pxCfg);

// nSignal to every mcastd when one is there to hear it; nothing else.
void signal_daemon(int32_t nSignal);

// nSignal to every mcastd, whatever the library knows: uninitialise's
// SIGINT. The daemon the library knew is then leaving, and stays known until
// it is gone. Process control's result.
int32_t signal_every_daemon(int32_t nSignal);
}  // namespace tervane

extern "C" {
// The verbs by signal number: 2 (SIGINT) restarts, 1 (SIGHUP) reloads, any
// other number is only delivered. Reports nothing.
void sl_mcastSignalDaemon(int32_t nSignal, const McastConfig* pxCfg) noexcept;
}

#endif
