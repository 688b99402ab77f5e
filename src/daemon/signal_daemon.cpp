// Signals mcastd, and starts it afresh on the configuration file when some
// snooping or proxy switch is on. Every wait is on the daemon's own state,
// bounded by a second: process control returns as soon as its shell does.
#define TERVANE_LOG_NAME "sl_mcastSignalDaemon"

#include <sched.h>
#include <signal.h>
#include <stdio.h>

#include "config/config.h"
#include "daemon/daemon.h"
#include "daemon/processes.h"
#include "daemon/wait.h"
#include "tervane/log.h"
#include "tervane/platform.h"

namespace {

// How long a daemon has to exit after SIGINT, and a new one to write its
// pid file.
constexpr int64_t kDaemonWaitMs = 1000;

bool contains(const tervane::DaemonSet& xSet, int32_t nPid) {
  for (size_t i = 0; i < xSet.unCount; ++i) {
    if (xSet.anPid[i] == nPid) {
      return true;
    }
  }
  return false;
}

// The pid file names a live daemon that did not run before the start.
bool new_daemon(const tervane::DaemonSet& xBefore, int32_t* pnPid) {
  return tervane::read_pid_file(pnPid) && tervane::is_live_daemon(*pnPid) &&
         !contains(xBefore, *pnPid);
}

void raise_scheduling(int32_t nPid) {
  struct sched_param xParam = {};
  sched_getparam(nPid, &xParam);
  xParam.sched_priority = 1;
  sched_setscheduler(nPid, SCHED_RR, &xParam);
}

void start_daemon() {
  char sCommand[256] = {};
  (void)snprintf(sCommand, sizeof(sCommand), "%s -b -c %s &\n", tervane::kDaemonPath,
                 tervane::kConfPath);
  MCAST_DEBUG("MCAST >> Re-Configuring the process #### \n");
  tervane::DaemonSet xBefore = {};
  tervane::list_daemons(&xBefore);
  int32_t nSpawnOut = 0;
  if (scapi_spawn(sCommand, 1, &nSpawnOut) != 0) {
    return;
  }
  int32_t nPid = 0;
  if (!tervane::wait_until([&] { return new_daemon(xBefore, &nPid); }, kDaemonWaitMs)) {
    MCAST_ERROR("MCAST >> mcastd did not write its pid file in time\n");
    return;
  }
  raise_scheduling(nPid);
}

}  // namespace

extern "C" void sl_mcastSignalDaemon(int32_t nSignal, const McastConfig* pxCfg) noexcept {
  MCAST_DEBUG("MCAST >> Received the signal :%d #### \n", nSignal);
  const bool bStart = pxCfg != nullptr && sl_mcastAnySwitchOn(pxCfg);
  // A lost pid file must not lead to a second daemon: a running mcastd
  // counts as well.
  if (tervane::pid_file_present() || tervane::any_daemon()) {
    MCAST_DEBUG("MCAST >> Sending signal :%d ###\n", nSignal);
    scapi_killAll(tervane::kDaemonName, nSignal);
    // Only SIGINT ends the daemon; after another signal there is no exit to
    // wait for.
    if (bStart && nSignal == SIGINT) {
      (void)tervane::wait_until([] { return !tervane::any_daemon(); }, kDaemonWaitMs);
    }
  }
  if (bStart) {
    start_daemon();
  }
}
