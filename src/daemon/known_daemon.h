// SPDX-License-Identifier: Apache-2.0
// The daemon the library knows: the one its pid file names, or the one it
// started. Every look costs the same however many processes run; /proc is
// walked once per load of the library, to find a daemon that runs without a
// pid file, and after a start whose daemon did not write its pid file in
// time, until that daemon is found.
#ifndef TERVANE_DAEMON_KNOWN_DAEMON_H
#define TERVANE_DAEMON_KNOWN_DAEMON_H

#include <stdint.h>

namespace tervane {

// True when nPid is a live mcastd of the library's own user.
[[nodiscard]] bool is_our_daemon(int32_t nPid);

// The pid the pid file names when it is a regular file of the library's own
// user naming a live mcastd of that user; else 0.
[[nodiscard]] int32_t pid_file_daemon();

// True when a regular file sits at the pid path, whoever wrote it.
[[nodiscard]] bool pid_file_present();

// The running daemon: the pid file's, else the one known before, else (once
// per load) one found in /proc; 0 when none runs.
[[nodiscard]] int32_t running_daemon();

// Remembers nPid (0: none) as the daemon that runs.
void know_daemon(int32_t nPid);

// A start whose daemon never named itself: until one is known again, each
// look for the running daemon walks /proc, so that a daemon the machine
// made slower than its second is found, not started a second time.
void expect_unnamed_daemon();

}  // namespace tervane

#endif
