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
// A program's path as the kernel names it: the daemon's path (under 256
// bytes) or its link's target, with room for " (deleted)".
constexpr size_t kExePathSize = 288;
constexpr std::string_view kDeleted = " (deleted)";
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
// that is no number, such as "self"). getdents64 into a stack buffer:
// readdir's DIR lives on the heap.
class Entries {
 public:
  explicit Entries(int nFd) : nFd_(nFd) {}
  // The next entry's number into *pnNumber; false at the end, or when the
  // directory could not be read (failed() then, with errno set).
  bool next(int32_t* pnNumber) {
    // Whole records, each at least 24 bytes and a multiple of 8 long.
    while (svRecords_.size() <= offsetof(DirEntry, sName)) {
      const long nGot = syscall(SYS_getdents64, nFd_, aBuf_, sizeof(aBuf_));
      if (nGot <= 0) {
        bFailed_ = nGot < 0;
        return false;
      }
      svRecords_ = {aBuf_, static_cast<size_t>(nGot)};
    }
    uint16_t unRecLen = 0;
    memcpy(&unRecLen, svRecords_.data() + offsetof(DirEntry, unRecLen), sizeof(unRecLen));
    *pnNumber = text_to_int(svRecords_.data() + offsetof(DirEntry, sName), kEntryNameSize);
    svRecords_.remove_prefix(unRecLen != 0 && unRecLen < svRecords_.size() ? unRecLen
                                                                           : svRecords_.size());
    return true;
  }
  [[nodiscard]] bool failed() const { return bFailed_; }

 private:
  int nFd_;
  bool bFailed_ = false;
  std::string_view svRecords_;
  alignas(8) char aBuf_[kDirBufferSize] = {};
};

// /proc/PID/task opened, or -1 with errno set.
int open_tasks(int32_t nPid) {
  char sPath[kProcPathSize];
  (void)snprintf(sPath, sizeof(sPath), "/proc/%d/task", static_cast<int>(nPid));
  return open(sPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

Look no() { return {Look::No, 0, 0, 0, nullptr}; }
Look unknown(int nError, const char* pcWhere) { return {Look::Unknown, 0, 0, nError, pcWhere}; }

// What a failed open or read under /proc/PID means: the process is gone, or
// nothing can be said.
bool is_gone_error(int nError) { return nError == ENOENT || nError == ESRCH; }

bool is_proc(int nFd) {
  struct statfs xFs = {};
  return fstatfs(nFd, &xFs) == 0 && static_cast<long>(xFs.f_type) == kProcSuperMagic;
}

// A missing /proc/PID says the process is gone only where /proc is the
// process file system: an empty one laid over it says nothing.
Look gone_or_unknown(int nError, const char* pcWhere) {
  if (!is_gone_error(nError)) {
    return unknown(nError, pcWhere);
  }
  struct statfs xFs = {};
  if (statfs("/proc", &xFs) != 0) {
    return unknown(errno, "/proc");
  }
  return static_cast<long>(xFs.f_type) == kProcSuperMagic ? no() : unknown(0, "/proc");
}

// Reads a small file under /proc into pcBuf (NUL-terminated); its length,
// or a Look that says why not.
struct Read {
  size_t unLen;
  Look xFailed;  // No when the read went well
};
Read read_proc(const char* pcPath, char* pcBuf, size_t unCap, const char* pcWhere) {
  const int nFd = open(pcPath, O_RDONLY | O_CLOEXEC);
  if (nFd < 0) {
    return {0, gone_or_unknown(errno, pcWhere)};
  }
  if (!is_proc(nFd)) {
    close(nFd);
    return {0, unknown(0, "/proc")};
  }
  const ssize_t nLen = read(nFd, pcBuf, unCap - 1);
  const int nError = errno;
  close(nFd);
  if (nLen < 0) {
    return {0, gone_or_unknown(nError, pcWhere)};
  }
  pcBuf[nLen] = '\0';
  return {static_cast<size_t>(nLen), no()};
}

// A status text as far as it was read.
struct Status {
  std::string_view svText;

  // The text after "KEY:" on its own line, up to the line end; empty when
  // the line is missing or cut off. (No substr or starts_with: their range
  // check would bring in the C++ runtime.)
  [[nodiscard]] std::string_view after(std::string_view svKey) const;
  // A whole-line number field equal to unWant.
  [[nodiscard]] bool field_is(std::string_view svKey, uint64_t unWant) const;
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

std::string_view skip_blanks(std::string_view sv) {
  while (!sv.empty() && (sv.front() == '\t' || sv.front() == ' ')) {
    sv.remove_prefix(1);
  }
  return sv;
}

// The leading decimal digits of sv as a number; false without any, or
// past 64 bits.
bool leading_number(std::string_view sv, uint64_t* punValue) {
  uint64_t unValue = 0;
  size_t unDigits = 0;
  for (; unDigits < sv.size() && sv[unDigits] >= '0' && sv[unDigits] <= '9'; ++unDigits) {
    // No division: a 32-bit target would call its C library's for it.
    if (__builtin_mul_overflow(unValue, 10U, &unValue) ||
        __builtin_add_overflow(unValue, static_cast<uint64_t>(sv[unDigits] - '0'), &unValue)) {
      return false;
    }
  }
  *punValue = unValue;
  return unDigits != 0;
}

bool Status::field_is(std::string_view svKey, uint64_t unWant) const {
  const std::string_view svField = skip_blanks(after(svKey));
  uint64_t unValue = 0;
  size_t unDigits = 0;
  while (unDigits < svField.size() && svField[unDigits] >= '0' && svField[unDigits] <= '9') {
    ++unDigits;
  }
  return unDigits == svField.size() && leading_number(svField, &unValue) && unValue == unWant;
}

// The canonical path of the program at pcPath, through any link, as the
// kernel would name it in /proc/PID/exe; pcPath itself when it cannot be
// opened (a firmware that took it away). Empty when no descriptor is left.
bool program_path(const char* pcPath, char* pcOut, size_t unCap) {
  const int nFd = open(pcPath, O_PATH | O_CLOEXEC);
  if (nFd < 0) {
    if (errno == EMFILE || errno == ENFILE) {
      return false;
    }
    copy_text(pcOut, unCap, pcPath, unCap);
    return true;
  }
  char sSelf[kProcPathSize];
  (void)snprintf(sSelf, sizeof(sSelf), "/proc/self/fd/%d", nFd);
  const ssize_t nLen = readlink(sSelf, pcOut, unCap - 1);
  close(nFd);
  if (nLen < 0) {
    return false;
  }
  pcOut[nLen] = '\0';
  return true;
}

// Whether the executable at pcExe (/proc/PID/exe) is the program: the same
// file as the one its path names now, or that path's file deleted since
// (the kernel then names it "PATH (deleted)").
Look runs_program(const char* pcExe, const char* pcProgram) {
  struct stat xExe = {};
  if (stat(pcExe, &xExe) != 0) {
    // A live process without an executable is a kernel thread or one
    // leaving: not a daemon.
    return errno == EACCES || errno == EPERM || errno == EMFILE || errno == ENFILE
               ? unknown(errno, "/proc/PID/exe")
               : no();
  }
  struct stat xProgram = {};
  if (stat(pcProgram, &xProgram) == 0 && xProgram.st_dev == xExe.st_dev &&
      xProgram.st_ino == xExe.st_ino) {
    return {Look::Yes, 0, 0, 0, nullptr};
  }
  char sExe[kExePathSize];
  const ssize_t nLen = readlink(pcExe, sExe, sizeof(sExe) - 1);
  if (nLen < 0) {
    return is_gone_error(errno) ? no() : unknown(errno, "/proc/PID/exe");
  }
  const std::string_view svExe(sExe, static_cast<size_t>(nLen));
  char sProgram[kExePathSize];
  if (!program_path(pcProgram, sProgram, sizeof(sProgram) - kDeleted.size())) {
    return unknown(errno, pcProgram);
  }
  const std::string_view svProgram(sProgram);
  const bool bReplaced = svExe.size() == svProgram.size() + kDeleted.size() &&
                         std::string_view(sExe, svProgram.size()) == svProgram &&
                         std::string_view(sExe + svProgram.size(), kDeleted.size()) == kDeleted;
  return bReplaced ? Look{Look::Yes, 0, 0, 0, nullptr} : no();
}

// A thread of nPid's group other than its leader, or 0: its leader is a
// zombie, so any other listed thread still lives.
int32_t live_thread(int32_t nPid, Look* pxFailed) {
  const int nFd = open_tasks(nPid);
  if (nFd < 0) {
    *pxFailed = gone_or_unknown(errno, "/proc/PID/task");
    return 0;
  }
  Entries xTasks(nFd);
  int32_t nTid = 0;
  while (xTasks.next(&nTid) && (nTid <= 0 || nTid == nPid)) {
  }
  close(nFd);
  return nTid > 0 && nTid != nPid ? nTid : 0;
}

}  // namespace

StatusSeen read_status(std::string_view svStatus, int32_t nPid, std::string_view svName) {
  const Status xStatus{svStatus};
  // The name as the kernel writes it: one tab after the colon, then every
  // byte up to the line end, blanks included (" mcastd" is another name).
  std::string_view svSeen = xStatus.after("Name");
  if (svSeen.empty() || svSeen.front() != '\t') {
    return {false, false};
  }
  svSeen.remove_prefix(1);
  const std::string_view svState = skip_blanks(xStatus.after("State"));
  if (svSeen != svName || svState.empty() || svState.front() == 'X' || nPid <= 0 ||
      !xStatus.field_is("Tgid", static_cast<uint64_t>(nPid))) {
    return {false, false};
  }
  if (svState.front() != 'Z') {
    return {true, false};
  }
  // A zombie leader still counts its threads: more than itself, and a
  // worker serves on.
  const std::string_view svThreads = skip_blanks(xStatus.after("Threads"));
  uint64_t unThreads = 0;
  const bool bServes = leading_number(svThreads, &unThreads) && unThreads > 1;
  return {bServes, bServes};
}

uint64_t read_start_ticks(std::string_view svStat) {
  // The name may hold blanks and parentheses: the fields start after the
  // last ")".
  const size_t unClose = svStat.rfind(')');
  if (unClose == std::string_view::npos) {
    return 0;
  }
  svStat.remove_prefix(unClose + 1);
  // The state is field 3, the start time field 22.
  constexpr int kFieldsBefore = 22 - 3;
  for (int nField = 0; nField <= kFieldsBefore; ++nField) {
    const size_t unBlank = svStat.find(' ');
    if (unBlank == std::string_view::npos || svStat.size() == unBlank + 1) {
      return 0;
    }
    svStat.remove_prefix(unBlank + 1);
  }
  const std::string_view svField(svStat.data(),
                                 std::min(svStat.find_first_of(" \n"), svStat.size()));
  uint64_t unTicks = 0;
  const bool bDigits = svField.find_first_not_of("0123456789") == std::string_view::npos;
  return bDigits && leading_number(svField, &unTicks) ? unTicks : 0;
}

namespace {

// The rest of a look at a candidate: its program, then its start.
Look runs_since(int32_t nPid, int32_t nThread, const char* pcProgram) {
  char sPath[kProcPathSize];
  (void)snprintf(sPath, sizeof(sPath), "/proc/%d/task/%d/exe", static_cast<int>(nPid),
                 static_cast<int>(nThread));
  const Look xProgramSeen = runs_program(sPath, pcProgram);
  if (xProgramSeen.eKind != Look::Yes) {
    return xProgramSeen;
  }
  (void)snprintf(sPath, sizeof(sPath), "/proc/%d/stat", static_cast<int>(nPid));
  char sStat[kStatSize];
  const Read xStat = read_proc(sPath, sStat, sizeof(sStat), "/proc/PID/stat");
  if (xStat.xFailed.eKind != Look::No) {
    return xStat.xFailed;
  }
  const uint64_t unStart = read_start_ticks({sStat, xStat.unLen});
  if (unStart == 0) {
    return unknown(EIO, "/proc/PID/stat");
  }
  return {Look::Yes, nPid, unStart, 0, nullptr};
}

}  // namespace

Look look_at_process(int32_t nPid, const Program& xProgram) {
  if (nPid <= 0) {
    return no();
  }
  char sPath[kProcPathSize];
  (void)snprintf(sPath, sizeof(sPath), "/proc/%d/status", static_cast<int>(nPid));
  char sStatus[kStatusSize];
  const Read xStatus = read_proc(sPath, sStatus, sizeof(sStatus), "/proc/PID/status");
  if (xStatus.xFailed.eKind != Look::No) {
    return xStatus.xFailed;
  }
  const StatusSeen xSeen = read_status({sStatus, xStatus.unLen}, nPid, xProgram.pcName);
  if (!xSeen.bCandidate) {
    return no();
  }
  // A zombie leader has no executable of its own: a live thread's is the
  // group's.
  int32_t nThread = nPid;
  if (xSeen.bLeaderExited) {
    Look xFailed = no();
    nThread = live_thread(nPid, &xFailed);
    if (nThread == 0) {
      return xFailed;
    }
  }
  return runs_since(nPid, nThread, xProgram.pcPath);
}

Look find_process(const Program& xProgram) {
  const int nFd = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (nFd < 0) {
    return unknown(errno, "/proc");
  }
  if (!is_proc(nFd)) {
    close(nFd);
    return unknown(0, "/proc");
  }
  Entries xProcs(nFd);
  Look xUnseen = no();
  int32_t nPid = 0;
  while (xProcs.next(&nPid)) {
    const Look xLook = look_at_process(nPid, xProgram);
    if (xLook.eKind == Look::Yes) {
      close(nFd);
      return xLook;
    }
    if (xLook.eKind == Look::Unknown) {
      xUnseen = xLook;
    }
  }
  const int nError = errno;
  close(nFd);
  return xProcs.failed() ? unknown(nError, "/proc") : xUnseen;
}

void kill_now(int32_t nPid) {
  if (nPid > 0) {
    (void)kill(nPid, SIGKILL);
  }
}

namespace {

bool thread_has_class(int32_t nTid) {
  struct sched_param xParam = {};
  return syscall(SYS_sched_getscheduler, static_cast<pid_t>(nTid)) == SCHED_RR &&
         syscall(SYS_sched_getparam, static_cast<pid_t>(nTid), &xParam) == 0 &&
         xParam.sched_priority == kDaemonPriority;
}

// True when every thread of nPid's group has the class; with bSet, gives
// it to each that lacks it first.
bool threads_have_class(int32_t nPid, bool bSet) {
  const int nFd = open_tasks(nPid);
  if (nFd < 0) {
    return false;
  }
  Entries xTasks(nFd);
  bool bAll = true;
  int32_t nTid = 0;
  while (xTasks.next(&nTid)) {
    if (nTid <= 0 || thread_has_class(nTid)) {
      continue;
    }
    if (bSet) {
      struct sched_param xParam = {};
      (void)syscall(SYS_sched_getparam, static_cast<pid_t>(nTid), &xParam);
      xParam.sched_priority = kDaemonPriority;
      (void)syscall(SYS_sched_setscheduler, static_cast<pid_t>(nTid), SCHED_RR, &xParam);
    }
    bAll = false;
  }
  close(nFd);
  return bAll && !xTasks.failed();
}

}  // namespace

bool has_daemon_scheduling(int32_t nPid) { return threads_have_class(nPid, false); }

void set_daemon_scheduling(int32_t nPid) {
  // Each thread has a class of its own; a thread that one not yet set
  // starts meanwhile is caught by the second pass.
  for (int nPass = 0; nPass < 2 && !threads_have_class(nPid, true); ++nPass) {
  }
}

}  // namespace tervane::sys
