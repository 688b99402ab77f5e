// Signals mcastd, and starts it afresh on the configuration file when some
// snooping or proxy switch is on.
#include <fcntl.h>
#include <sched.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "config/config.h"
#include "config/text.h"
#include "daemon/daemon.h"
#include "tervane/log.h"
#include "tervane/platform.h"

namespace {

// Reads a whole small file into aBuf; returns the bytes read, or -1 when the
// file does not open.
template <size_t N>
ssize_t read_small_file(const char* pcPath, char (&aBuf)[N]) {
  const int nFd = open(pcPath, O_RDONLY | O_CLOEXEC);
  if (nFd < 0) {
    return -1;
  }
  const ssize_t nLen = read(nFd, aBuf, N - 1);
  close(nFd);
  aBuf[nLen > 0 ? nLen : 0] = '\0';
  return nLen > 0 ? nLen : 0;
}

// The pid file's number, as "%d" reads it; false when there is none.
bool parse_pid(const char* pcText, int32_t* pnPid) {
  const char* pc = pcText;
  while (*pc == ' ' || (*pc >= '\t' && *pc <= '\r')) {
    ++pc;
  }
  const char* pcDigits = (*pc == '-' || *pc == '+') ? pc + 1 : pc;
  if (*pcDigits < '0' || *pcDigits > '9') {
    return false;
  }
  *pnPid = tervane::text_to_int(pc, 32);
  return true;
}

// Only a running mcastd is given a real-time policy: a stale pid file may
// name any process, and 0 would name the framework's own thread.
bool is_daemon(int32_t nPid) {
  if (nPid <= 0) {
    return false;
  }
  char sPath[32];
  (void)snprintf(sPath, sizeof(sPath), "/proc/%d/comm", static_cast<int>(nPid));
  char sComm[32];
  if (read_small_file(sPath, sComm) <= 0) {
    return false;
  }
  return strcmp(sComm, "mcastd\n") == 0;
}

void raise_scheduling(int32_t nPid) {
  struct sched_param xParam = {};
  sched_getparam(nPid, &xParam);
  xParam.sched_priority = 1;
  sched_setscheduler(nPid, SCHED_RR, &xParam);
}

}  // namespace

extern "C" void sl_mcastSignalDaemon(int32_t nSignal, const McastConfig* pxCfg) noexcept {
  MCAST_DEBUG("MCAST >> Received the signal :%d #### \n", nSignal);
  const int nPidFd = open(tervane::kPidPath, O_RDONLY | O_CLOEXEC);
  if (nPidFd >= 0) {
    MCAST_DEBUG("MCAST >> Sending signal :%d ###\n", nSignal);
    scapi_killAll(tervane::kDaemonName, nSignal);
    close(nPidFd);
    sleep(1);  // NOLINT(concurrency-mt-unsafe): the framework calls us on one thread
  }
  if (pxCfg == nullptr || !sl_mcastAnySwitchOn(pxCfg)) {
    return;
  }
  char sCommand[256] = {};
  (void)snprintf(sCommand, sizeof(sCommand), "/opt/zandor/usr/sbin/mcastd -b -c %s &\n",
                 tervane::kConfPath);
  MCAST_DEBUG("MCAST >> Re-Configuring the process #### \n");
  int32_t nSpawnOut = 0;
  if (scapi_spawn(sCommand, 1, &nSpawnOut) != 0) {
    return;
  }
  char sPid[32];
  if (read_small_file(tervane::kPidPath, sPid) < 0) {
    return;
  }
  int32_t nPid = 0;
  if (parse_pid(sPid, &nPid) && is_daemon(nPid)) {
    raise_scheduling(nPid);
  }
}
