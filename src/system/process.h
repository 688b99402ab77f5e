// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// What the library asks of the operating system about processes: who it
// runs as, whether a process is one of its own daemons, a search for one,
// an end to one, and the daemon's scheduling. Each look at one process costs
// the same whatever else runs; only the search walks the process table.
#ifndef TERVANE_SYSTEM_PROCESS_H
#define TERVANE_SYSTEM_PROCESS_H

#include <stdint.h>
#include <sys/types.h>

#include <string_view>

namespace tervane::sys {

// The library's own user: the effective user of the process it runs in.
[[nodiscard]] uid_t own_user();

// True when nPid is a live process (not a zombie) called pcName that leads
// its thread group and whose real, effective and saved user ids are all the
// library's own user: a thread, a setuid program or another user's process
// of that name is none of ours. One bounded read of /proc/PID/status.
[[nodiscard]] bool is_own_process(int32_t nPid, const char* pcName);

// The same test on a status text as /proc/PID/status gives it: nUser is the
// library's user.
[[nodiscard]] bool status_is_own(std::string_view svStatus, int32_t nPid, std::string_view svName,
                                 uid_t nUser);

// A process that is_own_process accepts, or 0. Walks /proc.
[[nodiscard]] int32_t find_own_process(const char* pcName);

// Sends SIGKILL to nPid.
void kill_now(int32_t nPid);

// The daemon's scheduling: SCHED_RR priority 1, and whatever it forks runs
// under the normal policy (reset on fork). Asked of the kernel itself: some
// C libraries (musl) answer ENOSYS for these calls.
[[nodiscard]] bool has_daemon_scheduling(int32_t nPid);
void set_daemon_scheduling(int32_t nPid);

}  // namespace tervane::sys

#endif
