// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Restart, reload and signal: the daemon's verbs. Every wait is on the
// daemon's own state, bounded: process control returns as soon as its shell
// does, and a daemon may be slow, stubborn or gone. Every verb that may
// start a daemon looks for one first, and one that cannot look starts none.
#define TERVANE_LOG_NAME "sl_mcastSignalDaemon"

#include <signal.h>

#include "base/paths.h"
#include "config/switches.h"
#include "daemon/daemon.h"
#include "daemon/identity.h"
#include "daemon/known_daemon.h"
#include "daemon/wait.h"
#include "log/log.h"
#include "platform/platform.h"
#include "system/process.h"
#include "system/watch.h"

namespace {

using tervane::Look;

using tervane::kDaemonWaitMs;
constexpr int64_t kKillWaitMs = tervane::kKillBoundMs;
// The daemon's command line, put together from the two paths by the
// compiler: no buffer to outgrow.
constexpr char kCommandLine[] = TERVANE_DAEMON_COMMAND " -b -c " TERVANE_CONF_PATH " &\n";

// By name, through process control: every mcastd hears it.
int32_t signal_all(int32_t nSignal) { return scapi_killAll(tervane::kDaemonName, nSignal); }

void deliver(int32_t nSignal) {
  MCAST_DEBUG("MCAST >> Sending signal :%d ###\n", nSignal);
  (void)signal_all(nSignal);
}

void reload_by_name() {
  tervane::daemon_reloaded();
  deliver(SIGHUP);
}

// A daemon is there to hear a signal: one runs, or its pid file says so.
bool daemon_there(const Look& xRunning) { return xRunning.eKind == Look::Yes || xRunning.bPidFile; }

// The one line for a look that could not be made; the caller acts on
// nothing it could not see.
void report_unseen(const Look& xUnseen) {
  if (xUnseen.nError == 0) {
    MCAST_ERROR("MCAST >> %s is not the process file system: no mcastd started or stopped\n",
                xUnseen.pcWhere);
  } else {
    MCAST_ERROR("MCAST >> cannot look at %s (errno %d): no mcastd started or stopped\n",
                xUnseen.pcWhere, xUnseen.nError);
  }
}

// Waits (at most nLimitMs) until xRunning is seen gone, woken by its exit;
// what the last look saw. A look that fails meanwhile says nothing: the wait
// goes on.
Look wait_gone(const Look& xRunning, int64_t nLimitMs) {
  tervane::sys::Watch xExit = tervane::sys::Watch::exit_of(xRunning.nPid);
  Look xLeft = xRunning;
  (void)tervane::wait_until(
      [&] {
        xLeft = tervane::look_at_daemon({xRunning.nPid, xRunning.unStartTicks});
        if (xLeft.eKind == Look::Unknown) {
          xExit.drop();  // the look may have lacked the watch's descriptor
        }
        return xLeft.eKind == Look::No;
      },
      nLimitMs, xExit);
  return xLeft;
}

// The daemon seen gone after SIGKILL: its pid file goes with it.
Look forget_killed(int32_t nKilled, const Look& xLeft) {
  if (xLeft.eKind == Look::No) {
    tervane::daemon_stopped();
    tervane::forget_pid_file_of(nKilled);
  }
  return xLeft;
}

// Stops xRunning, as supervisors stop a service: SIGINT, then SIGKILL, and
// waits until the kernel has ended it. What it left: No when the daemon is
// gone, Yes for one still there after SIGKILL's bound (stuck in the kernel:
// it stays known, and later requests do not wait on it again), Unknown when
// a look could not be made.
Look stop_one(Look xRunning) {
  if (!daemon_there(xRunning)) {
    return tervane::sys::look_of(Look::No);
  }
  if (xRunning.eKind == Look::No) {
    // A pid file that names no daemon, and the signal goes to every mcastd:
    // a daemon it reaches (an unnamed start whose search has ended, one
    // whose pid file was replaced) is looked for, so that it is waited on
    // too.
    xRunning = tervane::find_daemon();
  }
  deliver(SIGINT);
  if (xRunning.eKind == Look::Unknown) {
    report_unseen(xRunning);
  }
  if (xRunning.eKind != Look::Yes) {
    return xRunning;  // none found is gone; one unseen is left as it is
  }
  if (tervane::is_stuck(xRunning)) {
    // Killed and reported already: looked at, not waited on.
    return forget_killed(xRunning.nPid,
                         tervane::look_at_daemon({xRunning.nPid, xRunning.unStartTicks}));
  }
  Look xLeft = wait_gone(xRunning, kDaemonWaitMs);
  if (xLeft.eKind == Look::No) {
    tervane::daemon_stopped();
  }
  if (xLeft.eKind != Look::Yes) {
    return xLeft;  // gone, or not to be killed unseen
  }
  MCAST_ERROR("MCAST >> mcastd did not stop on signal %d: killed\n", SIGINT);
  tervane::sys::kill_now(xRunning.nPid);
  xLeft = wait_gone(xRunning, kKillWaitMs);
  if (xLeft.eKind == Look::Yes) {
    MCAST_ERROR("MCAST >> mcastd %d is still there after SIGKILL: none started\n",
                static_cast<int>(xRunning.nPid));
    tervane::daemon_stuck();
  }
  return forget_killed(xRunning.nPid, xLeft);
}

// Stops the daemon and a copy it forked that the SIGINT by name missed:
// the signal stays pending in the daemon, a copy forked after it serves on,
// and the pid file names no copy. Such a copy is born between the signal
// and the daemon's exit, so the pids handed out meanwhile are looked at.
// A daemon reloaded since its start may also have forked its copy just
// before the signal, which may still be leaving: /proc is walked for it.
Look stop(const Look& xRunning) {
  const int32_t nBornBefore = tervane::sys::last_pid();
  const Look xLeft = stop_one(xRunning);
  if (xLeft.eKind != Look::No) {
    return xLeft;
  }
  Look xCopy = {};
  if (tervane::may_have_copy()) {
    tervane::copies_looked_for();
    xCopy = tervane::find_daemon();
  } else {
    xCopy = tervane::find_daemon_born({nBornBefore, tervane::sys::last_pid()});
  }
  return xCopy.eKind == Look::Yes ? stop_one(xCopy) : xCopy;
}

// Waits (at most kDaemonWaitMs) until the pid file names the new daemon;
// what the last look saw goes to *pxNew. A look that fails meanwhile says
// nothing: the wait goes on. (inotify on its folder would wake it at the
// write, but closing an inotify descriptor waits out a kernel grace period:
// 13 ms, six times a whole restart.)
bool wait_named(int32_t nNamedBefore, Look* pxNew) {
  int32_t nWalkedFor = nNamedBefore;
  return tervane::wait_until(
      [&] {
        int32_t nNamed = 0;
        *pxNew = tervane::pid_file_daemon(&nNamed);
        // A new pid already gone: the daemon forked after naming itself,
        // and its copy serves. Looked for once for each pid so named.
        if (pxNew->eKind == Look::No && nNamed != nWalkedFor) {
          nWalkedFor = nNamed;
          *pxNew = tervane::find_daemon();
        }
        return pxNew->eKind == Look::Yes;
      },
      kDaemonWaitMs);
}

// Starts a daemon on the file and, once its pid file names it, puts it
// under SCHED_RR. A start follows a stop that saw the known daemon gone, or
// a look that found none: the first daemon its pid file names is the new
// one.
void start() {
  tervane::clear_pid_path();
  MCAST_DEBUG("MCAST >> Re-Configuring the process #### \n");
  const int32_t nNamedBefore = tervane::pid_file_pid();
  int32_t nSpawnOut = 0;
  if (scapi_spawn(kCommandLine, 1, &nSpawnOut) != 0) {
    return;
  }
  Look xNew = {};
  if (!wait_named(nNamedBefore, &xNew)) {
    // It runs all the same, or soon will, and must not be started a second
    // time: look for it now and, for a while, at every request.
    MCAST_ERROR("MCAST >> mcastd did not write its pid file in time\n");
    xNew = tervane::find_daemon();
  }
  if (xNew.eKind != Look::Yes) {
    tervane::daemon_started_unseen();
    return;
  }
  tervane::daemon_started(xNew);
  tervane::sys::set_daemon_scheduling(xNew.nPid);
}

bool wanted(const McastConfig* pxCfg) { return pxCfg != nullptr && tervane::any_switch_on(*pxCfg); }

// Restart from what a look found.
void restart_from(const Look& xRunning, const McastConfig* pxCfg) {
  if (xRunning.eKind == Look::Unknown) {
    report_unseen(xRunning);
    // Switched off: SIGINT to every mcastd by name, which needs no look,
    // where the pid file says one runs; nothing else.
    if (!wanted(pxCfg) && xRunning.bPidFile) {
      deliver(SIGINT);
    }
    return;
  }
  // Never a second daemon beside one that still lives, or that a look
  // could not see go.
  if (stop(xRunning).eKind == Look::No && wanted(pxCfg)) {
    start();
  }
}

}  // namespace

namespace tervane {

void restart_daemon(const McastConfig* pxCfg) { restart_from(look_for_daemon(), pxCfg); }

void reload_daemon(const McastConfig* pxCfg) {
  const Look xRunning = look_for_daemon();
  // A daemon that switches everything off, or one still leaving after
  // uninitialise, would not re-read its file: it is restarted.
  if ((pxCfg != nullptr && !wanted(pxCfg)) || is_leaving(xRunning)) {
    restart_from(xRunning, pxCfg);
    return;
  }
  if (xRunning.eKind == Look::Unknown) {
    // Re-reading its file stops nothing: the signal goes by name.
    report_unseen(xRunning);
    if (xRunning.bPidFile) {
      reload_by_name();
    }
    return;
  }
  if (daemon_there(xRunning)) {
    reload_by_name();
  }
  if (xRunning.eKind != Look::Yes) {
    if (wanted(pxCfg)) {
      start();
    }
  } else {
    // Its class again, for a daemon whose pid file came too late at its
    // start, a copy it forked, or a class someone else changed.
    sys::set_daemon_scheduling(xRunning.nPid);
  }
}

void signal_daemon(int32_t nSignal) {
  const Look xRunning = look_for_daemon();
  // A signal by name needs no look: one that failed still lets it go where
  // the pid file says a daemon is.
  if (daemon_there(xRunning)) {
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
