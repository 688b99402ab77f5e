// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include "system/process.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string_view>

#include "base/text.h"

namespace tervane::sys {
namespace {

constexpr int kDaemonPriority = 1;
// The kernel's flag beside a policy: children start under SCHED_OTHER.
constexpr int kResetOnFork = 0x40000000;

// "/proc/", the ten digits of the largest pid, "/status" and the NUL.
constexpr size_t kStatusPathSize = 24;
// A /proc entry's name: a pid of at most ten digits, or a word such as
// "self", which reads as no pid.
constexpr size_t kEntryNameSize = 256;
// /proc/PID/status holds its Name, State, Tgid, Pid and Uid lines in its
// first few hundred bytes; what comes after them is never read.
constexpr size_t kStatusSize = 512;
// Directory entries of /proc read at a time.
constexpr size_t kDirBufferSize = 1024;

// struct linux_dirent64, as getdents64 writes it.
struct DirEntry {
  uint64_t unIno;
  int64_t nOff;
  uint16_t unRecLen;
  uint8_t unType;
  char sName[1];
};
static_assert(offsetof(DirEntry, unRecLen) == 16, "linux_dirent64: d_reclen");
static_assert(offsetof(DirEntry, sName) == 19, "linux_dirent64: d_name");

// A process's /proc/PID/status, as far as it was read.
struct Status {
  std::string_view svText;

  // The text after "KEY:" on its own line, up to the line end; empty when
  // the line is missing or cut off. (No substr or starts_with: their range
  // check would bring in the C++ runtime.)
  [[nodiscard]] std::string_view after(std::string_view svKey) const {
    std::string_view svRest = svText;
    for (size_t unEnd = svRest.find('\n'); unEnd != std::string_view::npos;
         unEnd = svRest.find('\n')) {
      std::string_view svLine(svRest.data(), unEnd);
      svRest.remove_prefix(unEnd + 1);
      if (svLine.size() > svKey.size() && std::string_view(svLine.data(), svKey.size()) == svKey &&
          svLine[svKey.size()] == ':') {
        svLine.remove_prefix(svKey.size() + 1);
        return svLine;
      }
    }
    return {};
  }

  // A number field, after the blanks that follow its colon.
  [[nodiscard]] std::string_view field(std::string_view svKey) const {
    std::string_view svField = after(svKey);
    while (!svField.empty() && (svField.front() == '\t' || svField.front() == ' ')) {
      svField.remove_prefix(1);
    }
    return svField;
  }

  // The name as the kernel writes it: one tab after the colon, then every
  // byte up to the line end, blanks included (" mcastd" is another name).
  [[nodiscard]] std::string_view name() const {
    std::string_view svName = after("Name");
    if (svName.empty() || svName.front() != '\t') {
      return {};
    }
    svName.remove_prefix(1);
    return svName;
  }
};

// The first N numbers of a field, separated by tabs, all equal nWant.
template <size_t N>
bool first_numbers_are(std::string_view svField, int64_t nWant) {
  for (size_t i = 0; i < N; ++i) {
    size_t unDigits = 0;
    while (unDigits < svField.size() && svField[unDigits] >= '0' && svField[unDigits] <= '9') {
      ++unDigits;
    }
    if (unDigits == 0 || text_to_int(svField.data(), unDigits) != nWant) {
      return false;
    }
    svField.remove_prefix(unDigits);
    while (!svField.empty() && svField.front() == '\t') {
      svField.remove_prefix(1);
    }
  }
  return true;
}

}  // namespace

bool status_is_own(std::string_view svStatus, int32_t nPid, std::string_view svName, uid_t nUser) {
  const Status xStatus{svStatus};
  const std::string_view svState = xStatus.field("State");
  const bool bLive = !svState.empty() && svState.front() != 'Z' && svState.front() != 'X';
  return bLive && xStatus.name() == svName && first_numbers_are<1>(xStatus.field("Tgid"), nPid) &&
         first_numbers_are<3>(xStatus.field("Uid"), static_cast<int64_t>(nUser));
}

uid_t own_user() { return geteuid(); }

bool is_own_process(int32_t nPid, const char* pcName) {
  if (nPid <= 0) {
    return false;
  }
  char sPath[kStatusPathSize];
  (void)snprintf(sPath, sizeof(sPath), "/proc/%d/status", static_cast<int>(nPid));
  const int nFd = open(sPath, O_RDONLY | O_CLOEXEC);
  if (nFd < 0) {
    return false;
  }
  char sStatus[kStatusSize];
  const ssize_t nLen = read(nFd, sStatus, sizeof(sStatus));
  close(nFd);
  // A failed read is an empty text, which is nobody's.
  const size_t unLen = nLen > 0 ? static_cast<size_t>(nLen) : 0;
  return status_is_own({sStatus, unLen}, nPid, pcName, own_user());
}

// getdents64 into a stack buffer: readdir's DIR lives on the heap.
int32_t find_own_process(const char* pcName) {
  const int nFd = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (nFd < 0) {
    return 0;
  }
  alignas(8) char aBuf[kDirBufferSize];
  int32_t nFound = 0;
  long nGot = 0;
  while (nFound == 0 && (nGot = syscall(SYS_getdents64, nFd, aBuf, sizeof(aBuf))) > 0) {
    // Whole records, each at least 24 bytes and a multiple of 8 long.
    std::string_view svRecords(aBuf, static_cast<size_t>(nGot));
    while (nFound == 0 && svRecords.size() > offsetof(DirEntry, sName)) {
      uint16_t unRecLen = 0;
      memcpy(&unRecLen, svRecords.data() + offsetof(DirEntry, unRecLen), sizeof(unRecLen));
      const char* pcEntry = svRecords.data() + offsetof(DirEntry, sName);
      svRecords.remove_prefix(unRecLen != 0 && unRecLen < svRecords.size() ? unRecLen
                                                                           : svRecords.size());
      // Entries that are not pids (self, sys, ...) read as 0: no process.
      const int32_t nPid = text_to_int(pcEntry, kEntryNameSize);
      if (is_own_process(nPid, pcName)) {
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
  const long nPolicy = syscall(SYS_sched_getscheduler, static_cast<pid_t>(nPid));
  return nPolicy == (SCHED_RR | kResetOnFork) &&
         syscall(SYS_sched_getparam, static_cast<pid_t>(nPid), &xParam) == 0 &&
         xParam.sched_priority == kDaemonPriority;
}

void set_daemon_scheduling(int32_t nPid) {
  struct sched_param xParam = {};
  (void)syscall(SYS_sched_getparam, static_cast<pid_t>(nPid), &xParam);
  xParam.sched_priority = kDaemonPriority;
  (void)syscall(SYS_sched_setscheduler, static_cast<pid_t>(nPid), SCHED_RR | kResetOnFork, &xParam);
}

}  // namespace tervane::sys
