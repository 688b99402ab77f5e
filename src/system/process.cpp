// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include "system/process.h"

#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "base/text.h"

namespace tervane::sys {
namespace {

constexpr int kDaemonPriority = 1;
// The process file system's magic number, as statfs reports it.
constexpr long kProcSuperMagic = 0x9fa0;

// "/proc/", two pids of at most ten digits, "/task/", "/status" and the NUL.
constexpr size_t kProcPathSize = 48;
// A /proc entry's name: a pid of at most ten digits, or a word such as
// "self", which reads as no pid.
constexpr size_t kEntryNameSize = 256;
// /proc/PID/status holds its Name, State and Tgid lines in its first few
// hundred bytes, and a zombie's Threads line too (it has no memory lines);
// the rest is never read.
constexpr size_t kStatusSize = 1024;
// /proc/PID/stat: the name (at most 15 bytes, in parentheses) and 21
// numbers before the start time, each at most 20 digits.
constexpr size_t kStatSize = 512;
constexpr std::string_view kDeleted = " (deleted)";
// /proc/loadavg: three loads, "RUNNING/TOTAL" and the last pid, each short.
constexpr size_t kLoadavgSize = 128;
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

// The entries of a directory, each as the number it names (0 for a name
// that is no number, such as "self" or ".."). getdents64 into a stack
// buffer: readdir's DIR lives on the heap.
class Entries {
 public:
  explicit Entries(int nFd) : nFd_(nFd) {}
  // The next entry's number into *pnNumber; false at the end.
  bool next(int32_t* pnNumber) {
    // Whole records, each at least 24 bytes and a multiple of 8 long.
    while (svRecords_.size() <= offsetof(DirEntry, sName)) {
      const long nGot = syscall(SYS_getdents64, nFd_, aBuf_, sizeof(aBuf_));
      if (nGot <= 0) {
        return false;
      }
      svRecords_ = {aBuf_, static_cast<size_t>(nGot)};
    }
    uint16_t unRecLen = 0;
    memcpy(&unRecLen, svRecords_.data() + offsetof(DirEntry, unRecLen), sizeof(unRecLen));
    *pnNumber = text_to_int(svRecords_.data() + offsetof(DirEntry, sName), kEntryNameSize);
    svRecords_.remove_prefix(std::min<size_t>(unRecLen, svRecords_.size()));
    return true;
  }

 private:
  int nFd_;
  std::string_view svRecords_;
  alignas(8) char aBuf_[kDirBufferSize] = {};
};

bool is_proc(int nFd) {
  struct statfs xFs = {};
  return fstatfs(nFd, &xFs) == 0 && static_cast<long>(xFs.f_type) == kProcSuperMagic;
}

// A failed open or read under /proc/PID: gone, where /proc is the process
// file system and the kernel says there is no such process (an empty file
// system laid over /proc says nothing); else nothing can be said.
Look gone_or_unseen(int nError, const char* pcWhere) {
  if (!says_gone(nError)) {
    return unseen(nError, pcWhere);
  }
  struct statfs xFs = {};
  return statfs("/proc", &xFs) == 0 && static_cast<long>(xFs.f_type) == kProcSuperMagic
             ? look_of(Look::No)
             : unseen(0, "/proc");
}

// Reads a small file under /proc into pcBuf, NUL-terminated, its length
// into *punLen: No when that went well, else what the failure says of the
// file named pcWhere (a text that outlives the call).
Look read_proc(const char* pcPath, char* pcBuf, size_t unCap, const char* pcWhere, size_t* punLen) {
  const int nFd = open(pcPath, O_RDONLY | O_CLOEXEC);
  if (nFd < 0) {
    return gone_or_unseen(errno, pcWhere);
  }
  if (!is_proc(nFd)) {
    close(nFd);
    return unseen(0, "/proc");
  }
  const ssize_t nLen = read(nFd, pcBuf, unCap - 1);
  const int nError = errno;
  close(nFd);
  if (nLen < 0) {
    return gone_or_unseen(nError, pcWhere);
  }
  pcBuf[nLen] = '\0';
  *punLen = static_cast<size_t>(nLen);
  return look_of(Look::No);
}

// A status text as far as it was read.
struct Status {
  std::string_view svText;

  // The text after "KEY:" on its own line, up to the line end; empty when
  // the line is missing or cut off. (No substr or starts_with: their range
  // check would bring in the C++ runtime.)
  [[nodiscard]] std::string_view after(std::string_view svKey) const;
  // The number after the tabs of KEY's colon, when the rest of its line is
  // one.
  [[nodiscard]] bool number(std::string_view svKey, uint64_t* punValue) const;
};

std::string_view Status::after(std::string_view svKey) const {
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

// The kernel puts tabs between a status key's colon and its value.
std::string_view skip_tabs(std::string_view sv) {
  while (!sv.empty() && sv.front() == '\t') {
    sv.remove_prefix(1);
  }
  return sv;
}

// sv as a decimal number, when it is one: digits only, at least one, and
// within 64 bits.
bool whole_number(std::string_view sv, uint64_t* punValue) {
  uint64_t unValue = 0;
  for (const char c : sv) {
    // No division: a 32-bit target would call its C library's for it.
    if (c < '0' || c > '9' || __builtin_mul_overflow(unValue, 10U, &unValue) ||
        __builtin_add_overflow(unValue, static_cast<uint64_t>(c - '0'), &unValue)) {
      return false;
    }
  }
  *punValue = unValue;
  return !sv.empty();
}

bool Status::number(std::string_view svKey, uint64_t* punValue) const {
  return whole_number(skip_tabs(after(svKey)), punValue);
}

// The canonical path of the program at pcPath, through any link, as the
// kernel would name it in /proc/PID/exe, read into pcBuf; pcPath itself
// when it cannot be opened (a firmware took it away) or its link read.
std::string_view program_path(const char* pcPath, char* pcBuf, size_t unCap) {
  const int nFd = open(pcPath, O_PATH | O_CLOEXEC);
  if (nFd < 0) {
    return pcPath;
  }
  char sSelf[kProcPathSize];
  (void)snprintf(sSelf, sizeof(sSelf), "/proc/self/fd/%d", nFd);
  const ssize_t nLen = readlink(sSelf, pcBuf, unCap);
  close(nFd);
  return nLen > 0 ? std::string_view(pcBuf, static_cast<size_t>(nLen)) : pcPath;
}

// Whether the executable at pcExe (/proc/PID/task/TID/exe) is the program:
// the same file as the one its path names now, or that path's file deleted
// since (the kernel then names it "PATH (deleted)"). *pbNone for a process
// without one: a kernel thread, or one on its way out.
Look runs_program(const char* pcExe, const char* pcProgram, bool* pbNone) {
  struct stat xExe = {};
  struct stat xProgram = {};
  if (stat(pcExe, &xExe) == 0 && stat(pcProgram, &xProgram) == 0 &&
      xProgram.st_dev == xExe.st_dev && xProgram.st_ino == xExe.st_ino) {
    return look_of(Look::Yes);
  }
  char sExe[kExePathSize];
  const ssize_t nLen = readlink(pcExe, sExe, sizeof(sExe));
  if (nLen < 0) {
    *pbNone = says_gone(errno);
    return *pbNone ? look_of(Look::No) : unseen(errno, "/proc/PID/exe");
  }
  char sProgram[kExePathSize];
  const std::string_view svProgram = program_path(pcProgram, sProgram, sizeof(sProgram));
  const bool bReplaced = static_cast<size_t>(nLen) == svProgram.size() + kDeleted.size() &&
                         std::string_view(sExe, svProgram.size()) == svProgram &&
                         std::string_view(sExe + svProgram.size(), kDeleted.size()) == kDeleted;
  return look_of(bReplaced ? Look::Yes : Look::No);
}

// /proc/PID/task opened, or -1 with errno set.
int open_tasks(int32_t nPid) {
  char sPath[kProcPathSize];
  (void)snprintf(sPath, sizeof(sPath), "/proc/%d/task", static_cast<int>(nPid));
  return open(sPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// A thread of nPid's group other than its leader, or 0: its leader is a
// zombie, so any other listed thread still lives.
int32_t live_thread(int32_t nPid, Look* pxFailed) {
  const int nFd = open_tasks(nPid);
  if (nFd < 0) {
    *pxFailed = gone_or_unseen(errno, "/proc/PID/task");
    return 0;
  }
  Entries xTasks(nFd);
  int32_t nTid = 0;
  int32_t nFound = 0;
  while (nFound == 0 && xTasks.next(&nTid)) {
    nFound = nTid != nPid ? nTid : 0;
  }
  close(nFd);
  return nFound;
}

// The rest of a look at a candidate: its program, then its start. One
// without a program is the one started at unSince, leaving, or none.
Look runs_since(int32_t nPid, int32_t nThread, const char* pcProgram, uint64_t unSince) {
  char sPath[kProcPathSize];
  (void)snprintf(sPath, sizeof(sPath), "/proc/%d/task/%d/exe", static_cast<int>(nPid),
                 static_cast<int>(nThread));
  bool bNone = false;
  const Look xProgramSeen = runs_program(sPath, pcProgram, &bNone);
  if (xProgramSeen.eKind != Look::Yes && !(bNone && unSince != 0)) {
    return xProgramSeen;
  }
  (void)snprintf(sPath, sizeof(sPath), "/proc/%d/stat", static_cast<int>(nPid));
  char sStat[kStatSize];
  size_t unLen = 0;
  const Look xFailed = read_proc(sPath, sStat, sizeof(sStat), "/proc/PID/stat", &unLen);
  if (xFailed.eKind != Look::No) {
    return xFailed;
  }
  // A live process's stat always carries its start; one caught in its
  // exit may not, and is leaving.
  const uint64_t unStart = read_start_ticks({sStat, unLen});
  if (unStart == 0 || (unSince != 0 && unStart != unSince)) {
    return look_of(Look::No);  // or its pid, now another process's
  }
  Look xYes = look_of(Look::Yes);
  xYes.nPid = nPid;
  xYes.unStartTicks = unStart;
  return xYes;
}

// Puts every listed thread of nPid's group that is not under the daemon's
// class under it; whether any was.
bool set_every_thread(int32_t nPid) {
  const int nFd = open_tasks(nPid);
  if (nFd < 0) {
    return false;
  }
  Entries xTasks(nFd);
  int32_t nTid = 0;
  bool bChanged = false;
  // "." and ".." read as 0, which would be the caller's own thread.
  while (xTasks.next(&nTid)) {
    if (nTid <= 0) {
      continue;
    }
    struct sched_param xParam = {};
    const long nPolicy = syscall(SYS_sched_getscheduler, static_cast<pid_t>(nTid));
    if (syscall(SYS_sched_getparam, static_cast<pid_t>(nTid), &xParam) != 0 ||
        (nPolicy == SCHED_RR && xParam.sched_priority == kDaemonPriority)) {
      continue;  // gone, or under the class already
    }
    xParam.sched_priority = kDaemonPriority;
    bChanged |= syscall(SYS_sched_setscheduler, static_cast<pid_t>(nTid), SCHED_RR, &xParam) == 0;
  }
  close(nFd);
  return bChanged;
}

}  // namespace

bool says_gone(int nError) { return nError == ENOENT || nError == ESRCH; }

StatusSeen read_status(std::string_view svStatus, int32_t nPid, std::string_view svName) {
  // The name as the kernel writes it: one tab after the colon, then every
  // byte up to the line end, blanks included (" mcastd" is another name).
  const Status xStatus{svStatus};
  std::string_view svSeen = xStatus.after("Name");
  const bool bTab = !svSeen.empty() && svSeen.front() == '\t';
  svSeen.remove_prefix(bTab ? 1 : 0);
  const std::string_view svState = skip_tabs(xStatus.after("State"));
  uint64_t unTgid = 0;
  if (!bTab || svSeen != svName || svState.empty() || svState.front() == 'X' ||
      !xStatus.number("Tgid", &unTgid) || unTgid != static_cast<uint64_t>(nPid)) {
    return {};
  }
  if (svState.front() != 'Z') {
    return {true, false};
  }
  // A zombie leader still counts its threads: more than itself, and a
  // worker serves on.
  uint64_t unThreads = 0;
  const bool bServes = xStatus.number("Threads", &unThreads) && unThreads > 1;
  return {bServes, bServes};
}

uint64_t read_start_ticks(std::string_view svStat) {
  // The name may hold blanks and parentheses: the fields start after the
  // last ")", the state (field 3) first.
  const size_t unClose = svStat.rfind(')');
  if (unClose == std::string_view::npos) {
    return 0;
  }
  svStat.remove_prefix(unClose + 1);
  for (int nField = 3; nField <= 22; ++nField) {
    const size_t unBlank = svStat.find(' ');
    if (unBlank == std::string_view::npos) {
      return 0;
    }
    svStat.remove_prefix(unBlank + 1);
  }
  uint64_t unTicks = 0;
  const std::string_view svField(svStat.data(),
                                 std::min(svStat.find_first_of(" \n"), svStat.size()));
  return whole_number(svField, &unTicks) ? unTicks : 0;
}

Look look_at_process(int32_t nPid, const Program& xProgram, uint64_t unSince) {
  if (nPid <= 0) {
    return look_of(Look::No);
  }
  char sPath[kProcPathSize];
  (void)snprintf(sPath, sizeof(sPath), "/proc/%d/status", static_cast<int>(nPid));
  char sStatus[kStatusSize];
  size_t unLen = 0;
  const Look xFailed = read_proc(sPath, sStatus, sizeof(sStatus), "/proc/PID/status", &unLen);
  if (xFailed.eKind != Look::No) {
    return xFailed;
  }
  const StatusSeen xSeen = read_status({sStatus, unLen}, nPid, xProgram.pcName);
  if (!xSeen.bCandidate) {
    return look_of(Look::No);
  }
  // A zombie leader has no executable of its own: a live thread's is the
  // group's.
  int32_t nThread = nPid;
  if (xSeen.bLeaderExited) {
    Look xNoThread = look_of(Look::No);
    nThread = live_thread(nPid, &xNoThread);
    if (nThread == 0) {
      return xNoThread;
    }
  }
  return runs_since(nPid, nThread, xProgram.pcPath, unSince);
}

Look find_process(const Program& xProgram) {
  const int nFd = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (nFd < 0) {
    return unseen(errno, "/proc");
  }
  // Until the daemon is found, or a process cannot be looked at: then no
  // walk can say that none runs.
  Look xFound = is_proc(nFd) ? look_of(Look::No) : unseen(0, "/proc");
  Entries xProcs(nFd);
  int32_t nPid = 0;
  while (xFound.eKind == Look::No && xProcs.next(&nPid)) {
    xFound = look_at_process(nPid, xProgram);
  }
  close(nFd);
  return xFound;
}

int32_t last_pid() {
  char sLoad[kLoadavgSize];
  size_t unLen = 0;
  if (read_proc("/proc/loadavg", sLoad, sizeof(sLoad), "/proc/loadavg", &unLen).eKind != Look::No) {
    return 0;
  }
  std::string_view svLoad(sLoad, unLen);
  if (!svLoad.empty() && svLoad.back() == '\n') {
    svLoad.remove_suffix(1);
  }
  const size_t unBlank = svLoad.rfind(' ');
  uint64_t unPid = 0;
  return unBlank != std::string_view::npos &&
                 whole_number({svLoad.data() + unBlank + 1, svLoad.size() - unBlank - 1}, &unPid) &&
                 unPid <= INT32_MAX
             ? static_cast<int32_t>(unPid)
             : 0;
}

Look find_process_in(const Program& xProgram, PidSpan xPids) {
  Look xFound = look_of(Look::No);
  for (int32_t nPid = xPids.nAfter; xFound.eKind == Look::No && nPid < xPids.nUpTo;) {
    ++nPid;
    xFound = look_at_process(nPid, xProgram);
  }
  return xFound;
}

void kill_now(int32_t nPid) {
  if (nPid > 0) {
    (void)kill(nPid, SIGKILL);
  }
}

void set_daemon_scheduling(int32_t nPid) {
  // A thread still being created when its creator gets the class keeps the
  // old one, and may join the group after the listing's end: a pass that
  // changed a thread is followed by a second. Threads created later
  // inherit the class.
  if (set_every_thread(nPid)) {
    (void)set_every_thread(nPid);
  }
}

}  // namespace tervane::sys
