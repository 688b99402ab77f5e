// Live mcastd processes and the pid file, read with buffers on the stack.
#include "daemon/processes.h"

#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string_view>

#include "config/text.h"
#include "daemon/daemon.h"

namespace tervane {
namespace {

// Reads at most N-1 bytes of a regular file into aBuf, NUL-terminated.
// O_NONBLOCK: a FIFO planted at the path must not hang the request.
template <size_t N>
bool read_regular(const char* pcPath, char (&aBuf)[N]) {
  const int nFd = open(pcPath, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (nFd < 0) {
    return false;
  }
  struct stat xStat = {};
  const bool bRegular = fstat(nFd, &xStat) == 0 && S_ISREG(xStat.st_mode);
  const ssize_t nLen = bRegular ? read(nFd, aBuf, N - 1) : -1;
  close(nFd);
  aBuf[nLen > 0 ? nLen : 0] = '\0';
  return bRegular && nLen >= 0;
}

// "%d" as sscanf reads it: blanks, a sign, at least one digit.
bool parse_pid(const char* pcText, int32_t* pnPid) {
  const char* pc = pcText;
  while (*pc == ' ' || (*pc >= '\t' && *pc <= '\r')) {
    ++pc;
  }
  const char* pcDigits = (*pc == '-' || *pc == '+') ? pc + 1 : pc;
  if (*pcDigits < '0' || *pcDigits > '9') {
    return false;
  }
  *pnPid = text_to_int(pc, 32);
  return true;
}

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

// Calls fnVisit with the pid of every live mcastd until it returns false.
// getdents64 into a stack buffer: readdir's DIR lives on the heap.
template <typename Fn>
void for_each_daemon(Fn fnVisit) {
  const int nFd = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (nFd < 0) {
    return;
  }
  alignas(8) char aBuf[1024];
  bool bGoOn = true;
  while (bGoOn) {
    const long nGot = syscall(SYS_getdents64, nFd, aBuf, sizeof(aBuf));
    if (nGot <= 0) {
      break;
    }
    // struct linux_dirent64: d_ino (8), d_off (8), d_reclen (2), d_type (1), d_name.
    for (long nAt = 0; bGoOn && nAt < nGot;) {
      uint16_t unRecLen = 0;
      memcpy(&unRecLen, aBuf + nAt + 16, sizeof(unRecLen));
      const char* pcName = aBuf + nAt + 19;
      nAt += unRecLen == 0 ? nGot : unRecLen;
      if (all_digits(pcName)) {
        const int32_t nPid = text_to_int(pcName, 16);
        if (is_live_daemon(nPid)) {
          bGoOn = fnVisit(nPid);
        }
      }
    }
  }
  close(nFd);
}

}  // namespace

bool is_live_daemon(int32_t nPid) {
  if (nPid <= 0) {
    return false;
  }
  char sPath[32];
  (void)snprintf(sPath, sizeof(sPath), "/proc/%d/stat", static_cast<int>(nPid));
  // "PID (COMM) STATE ...": COMM has at most 15 characters, so the line's
  // first 64 bytes hold it and the state, and no later field has a ')'.
  char sStat[64];
  if (!read_regular(sPath, sStat)) {
    return false;
  }
  const char* pcOpen = strchr(sStat, '(');
  const char* pcClose = strrchr(sStat, ')');
  if (pcOpen == nullptr || pcClose == nullptr || pcClose < pcOpen || pcClose[1] != ' ') {
    return false;
  }
  const std::string_view svComm(pcOpen + 1, static_cast<size_t>(pcClose - pcOpen - 1));
  const char cState = pcClose[2];
  return svComm == kDaemonName && cState != 'Z' && cState != 'X' && cState != '\0';
}

void list_daemons(DaemonSet* pxSet) {
  pxSet->unCount = 0;
  for_each_daemon([&](int32_t nPid) {
    pxSet->anPid[pxSet->unCount++] = nPid;
    return pxSet->unCount < sizeof(pxSet->anPid) / sizeof(pxSet->anPid[0]);
  });
}

bool any_daemon() {
  bool bFound = false;
  for_each_daemon([&](int32_t /*nPid*/) {
    bFound = true;
    return false;
  });
  return bFound;
}

bool read_pid_file(int32_t* pnPid) {
  char sPid[32];
  return read_regular(kPidPath, sPid) && parse_pid(sPid, pnPid);
}

bool pid_file_present() {
  char sPid[32];
  return read_regular(kPidPath, sPid);
}

}  // namespace tervane
