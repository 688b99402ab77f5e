// SPDX-License-Identifier: Apache-2.0
#include "system/process.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string_view>

#include "config/text.h"

namespace tervane::sys {
namespace {

constexpr int kDaemonPriority = 1;

bool all_digits(const char* pc) {
  if (*pc == '\0') {
    return false;
  }
  for (; *pc != '\0'; ++pc) {
    if (*pc < '0' || *pc > '9') {
      return false;
    }
  }
  return true;
}

// "PID (COMM) STATE ...": COMM has at most 15 characters, so the first 64
// bytes hold it and the state, and no later field has a ')'.
bool is_live_stat(const char* pcStat, std::string_view svName) {
  const char* pcOpen = strchr(pcStat, '(');
  const char* pcClose = strrchr(pcStat, ')');
  if (pcOpen == nullptr || pcClose == nullptr || pcClose < pcOpen || pcClose[1] != ' ') {
    return false;
  }
  const std::string_view svComm(pcOpen + 1, static_cast<size_t>(pcClose - pcOpen - 1));
  const char cState = pcClose[2];
  return svComm == svName && cState != 'Z' && cState != 'X' && cState != '\0';
}

}  // namespace

bool is_live(int32_t nPid, const char* pcName, uid_t* pnOwner) {
  if (nPid <= 0) {
    return false;
  }
  char sPath[24];
  (void)snprintf(sPath, sizeof(sPath), "/proc/%d", static_cast<int>(nPid));
  const int nDir = open(sPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (nDir < 0) {
    return false;
  }
  struct stat xStat = {};
  const bool bOwner = fstat(nDir, &xStat) == 0;
  const int nFd = openat(nDir, "stat", O_RDONLY | O_CLOEXEC);
  close(nDir);
  if (nFd < 0) {
    return false;
  }
  char sStat[64];
  const ssize_t nLen = read(nFd, sStat, sizeof(sStat) - 1);
  close(nFd);
  sStat[nLen > 0 ? nLen : 0] = '\0';
  *pnOwner = xStat.st_uid;
  return bOwner && nLen > 0 && is_live_stat(sStat, pcName);
}

// getdents64 into a stack buffer: readdir's DIR lives on the heap.
int32_t find_live(const char* pcName, uid_t nOwner, int32_t nExcept) {
  const int nFd = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (nFd < 0) {
    return 0;
  }
  alignas(8) char aBuf[1024];
  int32_t nFound = 0;
  for (long nGot = 0;
       nFound == 0 && (nGot = syscall(SYS_getdents64, nFd, aBuf, sizeof(aBuf))) > 0;) {
    // struct linux_dirent64: d_ino (8), d_off (8), d_reclen (2), d_type (1), d_name.
    for (long nAt = 0; nFound == 0 && nAt < nGot;) {
      uint16_t unRecLen = 0;
      memcpy(&unRecLen, aBuf + nAt + 16, sizeof(unRecLen));
      const char* pcEntry = aBuf + nAt + 19;
      nAt += unRecLen == 0 ? nGot : unRecLen;
      const int32_t nPid = all_digits(pcEntry) ? text_to_int(pcEntry, 16) : 0;
      uid_t nSeen = 0;
      if (nPid != nExcept && is_live(nPid, pcName, &nSeen) && nSeen == nOwner) {
        nFound = nPid;
      }
    }
  }
  close(nFd);
  return nFound;
}

void kill_now(int32_t nPid) {
  if (nPid > 0) {
    (void)kill(nPid, SIGKILL);
  }
}

bool has_daemon_scheduling(int32_t nPid) {
  struct sched_param xParam = {};
  return sched_getscheduler(nPid) == SCHED_RR && sched_getparam(nPid, &xParam) == 0 &&
         xParam.sched_priority == kDaemonPriority;
}

void set_daemon_scheduling(int32_t nPid) {
  struct sched_param xParam = {};
  (void)sched_getparam(nPid, &xParam);
  xParam.sched_priority = kDaemonPriority;
  (void)sched_setscheduler(nPid, SCHED_RR, &xParam);
}

}  // namespace tervane::sys
