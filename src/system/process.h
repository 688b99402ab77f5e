// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// What the library asks of the operating system about processes: whether a
// process runs a given program, a search for one, an end to one, and the
// daemon's scheduling. Each look at one process costs the same whatever else
// runs; only the search walks the process table.
//
// A look that cannot be made is Unknown, never "no such process": a
// framework at its descriptor limit, a /proc covered by another file system
// or a status the kernel refuses to give says nothing about the daemon.
#ifndef TERVANE_SYSTEM_PROCESS_H
#define TERVANE_SYSTEM_PROCESS_H

#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>

#include <string_view>

namespace tervane::sys {

// A program's path as the kernel names it (a link's target included), with
// room for " (deleted)" after it and its NUL.
inline constexpr size_t kExePathSize = 288;

// A program by its process name and the file it runs.
struct Program {
  const char* pcName;
  const char* pcPath;
};

// What a look found. Yes: nPid runs the program, since unStartTicks (clock
// ticks since boot, as /proc/PID/stat counts them: no wall clock, which
// NTP steps). Unknown: the look could not be made; nError is the errno of
// the step that failed (0 when /proc is no process file system), pcWhere
// the path it failed on. bPidFile: a look that began at the daemon's pid
// file found a regular file there, so that one request looks at it once.
struct Look {
  enum Kind : uint8_t { No, Yes, Unknown } eKind;
  int32_t nPid;
  uint64_t unStartTicks;
  int nError;
  const char* pcWhere;
  bool bPidFile;
};

// A look of that kind, the rest of it empty; one that could not be made.
inline Look look_of(Look::Kind eKind) {
  Look xLook = {};
  xLook.eKind = eKind;
  return xLook;
}
inline Look unseen(int nError, const char* pcWhere) {
  Look xLook = look_of(Look::Unknown);
  xLook.nError = nError;
  xLook.pcWhere = pcWhere;
  return xLook;
}

// Yes when nPid is alive (some thread of its group lives, even with its
// leader a zombie), is named xProgram.pcName, leads its thread group and
// runs xProgram.pcPath: the file the path names (through a link), or that
// file as it was when the process started, if it has been replaced since.
// Its user is its own business. A handful of reads under /proc/PID.
//
// With unSince (a start an earlier look saw), Yes only for the process that
// started then, and for as long as it exits: the kernel lets go of its
// program before its sockets and files, so one seen without a program is
// still there.
[[nodiscard]] Look look_at_process(int32_t nPid, const Program& xProgram, uint64_t unSince = 0);

// A process that look_at_process answers Yes for, by walking /proc: No when
// every entry was seen and none is one, Unknown when /proc or an entry
// before the daemon's could not be looked at.
[[nodiscard]] Look find_process(const Program& xProgram);

// The pid the kernel handed out last in the caller's pid namespace (the
// last field of /proc/loadavg); 0 when it cannot be read.
[[nodiscard]] int32_t last_pid();

// The pids handed out after nAfter, up to nUpTo.
struct PidSpan {
  int32_t nAfter;
  int32_t nUpTo;
};

// A process that look_at_process answers Yes for among xPids, each looked
// at in turn: No when none is, Unknown when one could not be looked at.
[[nodiscard]] Look find_process_in(const Program& xProgram, PidSpan xPids);

// What /proc/PID/status says of a process, as far as a bounded read got.
struct StatusSeen {
  bool bCandidate;     // named, leading its group, some thread alive
  bool bLeaderExited;  // its leader is a zombie while other threads serve
};
[[nodiscard]] StatusSeen read_status(std::string_view svStatus, int32_t nPid,
                                     std::string_view svName);

// The start time of /proc/PID/stat's text (its 22nd field), or 0 when the
// text is cut or malformed.
[[nodiscard]] uint64_t read_start_ticks(std::string_view svStat);

// Whether a failed open or read under /proc/PID says the process is gone
// (no such file, no such process); any other failure says nothing.
[[nodiscard]] bool says_gone(int nError);

// Sends SIGKILL to nPid.
void kill_now(int32_t nPid);

// Gives the daemon its scheduling, SCHED_RR priority 1, on every thread of
// its group (a worker may serve while its leader is a zombie); what it
// forks inherits it. Asked of the kernel itself: some C libraries (musl)
// answer ENOSYS for these calls.
void set_daemon_scheduling(int32_t nPid);

}  // namespace tervane::sys

#endif
