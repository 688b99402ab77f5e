// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Restart, reload and signal: the daemon's verbs. Every wait is on the
// daemon's own state, bounded: process control returns as soon as its shell
// does, and a daemon may be slow, stubborn or gone.
#define TERVANE_LOG_NAME "sl_mcastSignalDaemon"

#include <signal.h>
#include <stdio.h>

#include "base/paths.h"
#include "config/switches.h"
#include "daemon/daemon.h"
#include "daemon/known_daemon.h"
#include "daemon/wait.h"
#include "log/log.h"
#include "platform/platform.h"
#include "system/files.h"
#include "system/process.h"

namespace {

using tervane::sys::PathInfo;

// How long a daemon has to exit after SIGINT, and a new one to write its
// pid file; how long the kernel may take to end it after SIGKILL (see
// daemon.h).
constexpr int64_t kDaemonWaitMs = 1000;
constexpr int64_t kKillWaitMs = tervane::kKillBoundMs;
// The command line, with room for the two paths.
constexpr size_t kCommandSize = 256;

bool is_gone(int32_t nPid) { return !tervane::sys::is_own_process(nPid, tervane::kDaemonName); }

// By name, through process control: every mcastd hears it.
int32_t signal_all(int32_t nSignal) { return scapi_killAll(tervane::kDaemonName, nSignal); }

void deliver(int32_t nSignal) {
  MCAST_DEBUG("MCAST >> Sending signal :%d ###\n", nSignal);
  (void)signal_all(nSignal);
}

// A daemon is there to hear a signal: one runs, or its pid file says so.
bool daemon_there(int32_t nRunning) { return nRunning != 0 || tervane::pid_file_present(); }

// A killed daemon never removes its pid file: it goes, while it names that
// daemon, so that nobody who takes the pid is trusted.
void forget_killed(int32_t nKilled) {
  if (tervane::pid_file_pid() == nKilled) {
    (void)tervane::sys::remove_path(tervane::kPidPath);
  }
}

// Stops nRunning, as supervisors stop a service: SIGINT, then SIGKILL, and
// waits until the kernel has ended it. What it left: 0 when the daemon is
// gone, or the pid of one still there after SIGKILL's bound (stuck in the
// kernel: it stays known, and the next request tries again).
int32_t stop(int32_t nRunning) {
  if (!daemon_there(nRunning)) {
    return 0;
  }
  // A pid file that names no daemon of ours, and the signal goes to every
  // mcastd: one it reaches (an unnamed start whose search has ended, whose
  // pid file was replaced) is looked for, so that it is waited on too.
  if (nRunning == 0) {
    nRunning = tervane::sys::find_own_process(tervane::kDaemonName);
  }
  deliver(SIGINT);
  // None found (0) is gone at the first look.
  if (tervane::wait_until([&] { return is_gone(nRunning); }, kDaemonWaitMs)) {
    tervane::daemon_stopped();
    return 0;
  }
  MCAST_ERROR("MCAST >> mcastd did not stop on signal %d: killed\n", SIGINT);
  tervane::sys::kill_now(nRunning);
  if (!tervane::wait_until([&] { return is_gone(nRunning); }, kKillWaitMs)) {
    return nRunning;
  }
  tervane::daemon_stopped();
  forget_killed(nRunning);
  return 0;
}

// The new daemon must be able to write its pid file, and no one else's file
// may be written through it: a FIFO, socket, link, another user's file, a
// second name of a file or a file others can write there goes; a directory stays (it is not ours to
// remove), and the start then goes without a pid file.
void clear_pid_path() {
  const PathInfo xAt = tervane::sys::look_at(tervane::kPidPath);
  if (xAt.eKind == PathInfo::None || xAt.eKind == PathInfo::Directory ||
      tervane::is_ours_alone(xAt)) {
    return;
  }
  if (tervane::sys::remove_path(tervane::kPidPath)) {
    const char* pcWhat = xAt.pcKind;
    if (xAt.eKind == PathInfo::Regular) {
      pcWhat = xAt.nOwner != tervane::sys::own_user() ? "file of another user"
               : xAt.unLinks != 1                     ? "file with a second name"
                                                      : "file others can write";
    }
    MCAST_ERROR("MCAST >> Removed a %s at %s so that mcastd can write its pid file\n", pcWhat,
                tervane::kPidPath);
  }
}

// Starts a daemon on the file and, once its pid file names it, puts it
// under SCHED_RR. A start follows a stop that saw the known daemon gone, or
// a look that found none: the first daemon its pid file names is the new
// one.
void start() {
  clear_pid_path();
  char sCommand[kCommandSize] = {};
  (void)snprintf(sCommand, sizeof(sCommand), "%s -b -c %s &\n", tervane::kDaemonPath,
                 tervane::kConfPath);
  MCAST_DEBUG("MCAST >> Re-Configuring the process #### \n");
  int32_t nSpawnOut = 0;
  if (scapi_spawn(sCommand, 1, &nSpawnOut) != 0) {
    return;
  }
  int32_t nNew = 0;
  const bool bStarted = tervane::wait_until(
      [&] {
        nNew = tervane::pid_file_daemon();
        return nNew != 0;
      },
      kDaemonWaitMs);
  if (!bStarted) {
    // It runs all the same, or soon will, and must not be started a second
    // time: look for it now and, for a while, at every request (no SCHED_RR
    // for it, unnamed).
    MCAST_ERROR("MCAST >> mcastd did not write its pid file in time\n");
    tervane::daemon_started_unnamed(tervane::sys::find_own_process(tervane::kDaemonName));
    return;
  }
  tervane::daemon_started(nNew);
  tervane::sys::set_daemon_scheduling(nNew);
}

bool wanted(const McastConfig* pxCfg) { return pxCfg != nullptr && tervane::any_switch_on(*pxCfg); }

}  // namespace

namespace tervane {

void restart_daemon(const McastConfig* pxCfg) {
  // Never a second daemon beside one that still lives.
  const int32_t nLeft = stop(look_for_daemon());
  if (nLeft != 0) {
    MCAST_ERROR("MCAST >> mcastd %d is still there after SIGKILL: none started\n",
                static_cast<int>(nLeft));
    return;
  }
  if (wanted(pxCfg)) {
    start();
  }
}

void reload_daemon(const McastConfig* pxCfg) {
  const int32_t nRunning = look_for_daemon();
  // A daemon that switches everything off, or one still leaving after
  // uninitialise, would not re-read its file: it is restarted.
  if ((pxCfg != nullptr && !wanted(pxCfg)) || is_leaving(nRunning)) {
    restart_daemon(pxCfg);
    return;
  }
  if (daemon_there(nRunning)) {
    deliver(SIGHUP);
  }
  if (nRunning == 0) {
    if (wanted(pxCfg)) {
      start();
    }
  } else if (!sys::has_daemon_scheduling(nRunning)) {
    // Its pid file came too late at its start: it gets its class now.
    sys::set_daemon_scheduling(nRunning);
  }
}

void signal_daemon(int32_t nSignal) {
  if (daemon_there(look_for_daemon())) {
    deliver(nSignal);
  }
}

int32_t signal_every_daemon(int32_t nSignal) {
  // Still known while it leaves: a daemon that ignores the signal is stopped
  // by the next restart, even when its pid file is gone by then.
  daemon_asked_to_leave(look_for_daemon());
  return signal_all(nSignal);
}

}  // namespace tervane
