// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Daemon control: how the other subsystems act on mcastd. The verbs below
// each keep one promise when they return: at most one daemon of the
// library's own runs, it was started on the current file or has re-read it,
// and only it holds SCHED_RR (what it forks runs under the normal policy).
//
// "Of the library's own" means a process named mcastd that leads its thread
// group and runs with the library's user as its real, effective and saved
// user, which the library started or which its pid file (a regular file of
// that user with one name, which no one else may write) names, or which it
// found at the first request after a load. An mcastd started beside the library by someone else
// hears every signal the library sends by name, and is left to exit in its own time: it is never
// waited for, rescheduled or taken for the library's own.
#ifndef TERVANE_DAEMON_H
#define TERVANE_DAEMON_H

#include <stddef.h>
#include <stdint.h>

#include "base/paths.h"
#include "tervane/mcast_config.h"

namespace tervane {
inline constexpr const char* kDaemonName = "mcastd";
// A pid as text, with room to spare: longer pid files are cut.
inline constexpr size_t kPidTextSize = 32;

// How long the kernel may take to end a daemon after SIGKILL: it frees the
// daemon's memory first, which took 0.28 s here for 2 GB and takes a slow
// gateway CPU as long for far less. One stuck in the kernel beyond it is
// left, with an ERROR line, and no second daemon starts beside it.
inline constexpr int64_t kKillBoundMs = 2000;

// SIGINT to every mcastd; waits (at most 1 s) for the running one to exit,
// ends it with SIGKILL when it does not and waits until it is gone (at
// most kKillBoundMs); then, only when it is gone and pxCfg wants a daemon,
// starts one and waits (at most 1 s) for its pid file to put it under
// SCHED_RR priority 1. A null pxCfg only stops.
void restart_daemon(const McastConfig* pxCfg);

// SIGHUP to the running daemon, which re-reads its file; starts one, as
// restart does, only when none runs and pxCfg wants one. When pxCfg wants
// none, or the running one is still leaving after uninitialise, restarts.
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
