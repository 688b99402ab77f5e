// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Who the daemon is. The daemon is the process that runs the daemon's
// program (sys::look_at_process); a pid the library knows stays that daemon
// only while its start time is the one it had when first known. The pid
// file is the daemon's own way of naming itself: it is read when it is a
// regular file with one name, whoever wrote it, and trusted only for a pid
// that runs the program. Start times count clock ticks (10 ms at the usual
// 100 Hz): a process that started and ended within one tick, and whose pid
// went to a new one in that same tick, cannot be told from it; pids are
// handed out in turn, so that takes the whole pid range to pass in 10 ms.
#ifndef TERVANE_DAEMON_IDENTITY_H
#define TERVANE_DAEMON_IDENTITY_H

#include <stdint.h>

#include "base/paths.h"
#include "system/process.h"

namespace tervane {

inline constexpr const char* kDaemonName = "mcastd";
inline constexpr sys::Program kDaemonProgram = {kDaemonName, kDaemonPath};
static_assert(sizeof(TERVANE_DAEMON_COMMAND " (deleted)") <= sys::kExePathSize,
              "TERVANE_DAEMON_COMMAND is too long for the kernel's name of a replaced program");
// A pid as "%d" reads it: any white space (read past), a sign and the
// digits; the room for what follows the white space.
inline constexpr size_t kPidTextSize = 64;

using sys::Look;

// A process as the library knows it: its pid and its start (0: any).
struct Known {
  int32_t nPid;
  uint64_t unStartTicks;
};

// Yes when xKnown.nPid is the daemon, and still the process of that start,
// even on its way out.
[[nodiscard]] Look look_at_daemon(const Known& xKnown);

// The daemon the pid file names: Yes, No (no file, no daemon at its pid),
// or Unknown (it or its process could not be read); bPidFile says whether
// a regular file was there. The pid it read goes to *pnNamed: a second read
// could find another daemon's.
[[nodiscard]] Look pid_file_daemon(int32_t* pnNamed = nullptr);

// The pid the pid file names, live or not; 0 when none is read.
[[nodiscard]] int32_t pid_file_pid();

// A daemon by walking /proc.
[[nodiscard]] Look find_daemon();

// A daemon among the processes born between two sys::last_pid() readings.
[[nodiscard]] Look find_daemon_born(sys::PidSpan xBorn);

// Makes the pid path writable for a new daemon, and no one else's file
// writable through it: a FIFO, socket, device, link or second name of a
// file goes, with an ERROR line; a directory stays (not ours to remove).
void clear_pid_path();

// A killed daemon never removes its pid file: it goes while it names nPid,
// so that whoever takes the pid next is not named by it.
void forget_pid_file_of(int32_t nPid);

}  // namespace tervane

#endif
