// SPDX-License-Identifier: Apache-2.0
// Restart, reload and signal: the daemon's verbs. Every wait is on the
// daemon's own state, bounded: process control returns as soon as its shell
// does, and a daemon may be slow, stubborn or gone.
#define TERVANE_LOG_NAME "sl_mcastSignalDaemon"

#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include "config/config.h"
#include "daemon/daemon.h"
#include "daemon/known_daemon.h"
#include "daemon/wait.h"
#include "log/log.h"
#include "platform/platform.h"
#include "system/files.h"
#include "system/process.h"

namespace {

// How long a daemon has to exit after SIGINT, and a new one to write its
// pid file; how long SIGKILL takes at most.
constexpr int64_t kDaemonWaitMs = 1000;
constexpr int64_t kKillWaitMs = 100;

bool is_gone(int32_t nPid) {
  uid_t nOwner = 0;
  return !tervane::sys::is_live(nPid, tervane::kDaemonName, &nOwner);
}

// By name, through process control: every mcastd hears it.
void deliver(int32_t nSignal) {
  MCAST_DEBUG("MCAST >> Sending signal :%d ###\n", nSignal);
  scapi_killAll(tervane::kDaemonName, nSignal);
}

// A daemon is there to hear a signal: one runs, or its pid file says so.
bool daemon_there(int32_t nRunning) { return nRunning != 0 || tervane::pid_file_present(); }

// Stops nRunning, as supervisors stop a service: SIGINT, then SIGKILL.
void stop(int32_t nRunning) {
  if (!daemon_there(nRunning)) {
    return;
  }
  deliver(SIGINT);
  if (nRunning == 0 || tervane::wait_until([&] { return is_gone(nRunning); }, kDaemonWaitMs)) {
    tervane::know_daemon(0);
    return;
  }
  MCAST_ERROR("MCAST >> mcastd did not stop on signal %d: killed\n", SIGINT);
  tervane::sys::kill_now(nRunning);
  if (tervane::wait_until([&] { return is_gone(nRunning); }, kKillWaitMs)) {
    tervane::know_daemon(0);
  }
}

// The new daemon must be able to write its pid file: a FIFO, socket, link
// or another user's file there goes; a directory stays (it is not ours to
// remove), and the start then goes without a pid file.
void clear_pid_path() {
  const tervane::sys::PathInfo xAt = tervane::sys::look_at(tervane::kPidPath);
  const bool bOurFile = xAt.eKind == tervane::sys::PathInfo::Regular && xAt.nOwner == geteuid();
  if (xAt.eKind == tervane::sys::PathInfo::None || xAt.eKind == tervane::sys::PathInfo::Directory ||
      bOurFile) {
    return;
  }
  if (tervane::sys::remove_path(tervane::kPidPath)) {
    const char* pcWhat =
        xAt.eKind == tervane::sys::PathInfo::Regular ? "file of another user" : xAt.pcKind;
    MCAST_ERROR("MCAST >> Removed a %s at %s so that mcastd can write its pid file\n", pcWhat,
                tervane::kPidPath);
  }
}

// Starts a daemon on the file and, once its pid file names it, puts it
// under SCHED_RR. A daemon that was running before the start is never taken
// for the new one.
void start() {
  clear_pid_path();
  char sCommand[256] = {};
  (void)snprintf(sCommand, sizeof(sCommand), "%s -b -c %s &\n", tervane::kDaemonPath,
                 tervane::kConfPath);
  MCAST_DEBUG("MCAST >> Re-Configuring the process #### \n");
  const int32_t nBefore = tervane::running_daemon();
  int32_t nSpawnOut = 0;
  if (scapi_spawn(sCommand, 1, &nSpawnOut) != 0) {
    return;
  }
  int32_t nNew = 0;
  const bool bStarted = tervane::wait_until(
      [&] {
        nNew = tervane::pid_file_daemon();
        return nNew != 0 && nNew != nBefore;
      },
      kDaemonWaitMs);
  if (!bStarted) {
    // It runs all the same, or soon will, and must not be started a second
    // time: look for it now and, until it is found, at every request (no
    // SCHED_RR for it, unnamed).
    MCAST_ERROR("MCAST >> mcastd did not write its pid file in time\n");
    tervane::expect_unnamed_daemon();
    const int32_t nFound = tervane::sys::find_live(tervane::kDaemonName, geteuid(), nBefore);
    if (nFound != 0) {
      tervane::know_daemon(nFound);
    }
    return;
  }
  tervane::know_daemon(nNew);
  tervane::sys::set_daemon_scheduling(nNew);
}

bool wanted(const McastConfig* pxCfg) { return pxCfg != nullptr && sl_mcastAnySwitchOn(pxCfg); }

}  // namespace

namespace tervane {

void restart_daemon(const McastConfig* pxCfg) {
  stop(running_daemon());
  if (wanted(pxCfg)) {
    start();
  }
}

void reload_daemon(const McastConfig* pxCfg) {
  const int32_t nRunning = running_daemon();
  if (pxCfg != nullptr && !wanted(pxCfg)) {
    stop(nRunning);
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
  if (daemon_there(running_daemon())) {
    deliver(nSignal);
  }
}

}  // namespace tervane
