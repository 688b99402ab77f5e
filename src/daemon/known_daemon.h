// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The daemon the library knows: the one its pid file names, or the one it
// started. A daemon counts only when it is one of the library's own
// processes (sys::is_own_process) and its pid file is ours alone: a regular
// file of the library's user with one name, which no one else may write.
// Every look costs the same however many processes run; /proc is walked once
// per load of the library, to find a daemon that runs without a pid file, and
// after a start whose daemon did not write its pid file in time, until that
// daemon is found, the next start, or kUnnamedSearchMs.
#ifndef TERVANE_DAEMON_KNOWN_DAEMON_H
#define TERVANE_DAEMON_KNOWN_DAEMON_H

#include <stdint.h>

#include "system/files.h"

namespace tervane {

// How long a started daemon that never named itself is looked for.
inline constexpr int64_t kUnnamedSearchMs = 5000;

// True when xAt is a pid file the library's own daemon may have written.
[[nodiscard]] bool is_ours_alone(const sys::PathInfo& xAt);

// The pid a pid file that is ours alone names, live or not; else 0.
[[nodiscard]] int32_t pid_file_pid();

// pid_file_pid() when it names one of our daemons; else 0.
[[nodiscard]] int32_t pid_file_daemon();

// True when a regular file sits at the pid path, whoever wrote it.
[[nodiscard]] bool pid_file_present();

// The daemon the library knows and that still runs: the pid file's, else the
// one it knew before; 0 when none. Walks nothing, changes nothing.
[[nodiscard]] int32_t known_daemon();

// known_daemon(), else one found by walking /proc when a search is due (once
// per load, or for a start's unnamed daemon); remembers what it finds.
[[nodiscard]] int32_t look_for_daemon();

// What happened to the daemon, each as one transition.
// A stop saw it gone: none is known, and a later holder of its pid is not
// taken for it. (A stop is given a daemon that a look found: its search is
// over.)
void daemon_stopped();
// A start's daemon named itself in its pid file; whatever was asked to
// leave before it is gone.
void daemon_started(int32_t nPid);
// A start's daemon did not name itself in time: nFound if a walk found it;
// else look_for_daemon walks /proc until it is found, the next start, or
// kUnnamedSearchMs have passed. Whatever was asked to leave is gone.
void daemon_started_unnamed(int32_t nFound);
// Uninitialise asked it to exit: if it still runs at the next request, it
// is leaving, not running.
void daemon_asked_to_leave(int32_t nPid);

[[nodiscard]] bool is_leaving(int32_t nPid);

// Forgets everything, as a fresh load of the library would.
void forget_daemon();

}  // namespace tervane

#endif
