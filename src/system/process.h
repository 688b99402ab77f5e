// SPDX-License-Identifier: Apache-2.0
// What the library asks of the operating system about processes: look at
// one process, look for one by name, end one, set its scheduling. Each look
// at one process costs the same whatever else runs; only the search walks
// the whole process table.
#ifndef TERVANE_SYSTEM_PROCESS_H
#define TERVANE_SYSTEM_PROCESS_H

#include <stdint.h>
#include <sys/types.h>

namespace tervane::sys {

// True when nPid is a live process (not a zombie) called pcName, whose
// owner then goes into *pnOwner.
[[nodiscard]] bool is_live(int32_t nPid, const char* pcName, uid_t* pnOwner);

// A live process called pcName owned by nOwner, other than nExcept, or 0.
// Walks /proc.
[[nodiscard]] int32_t find_live(const char* pcName, uid_t nOwner, int32_t nExcept = 0);

// Sends SIGKILL to nPid.
void kill_now(int32_t nPid);

// The daemon's scheduling: SCHED_RR, priority 1.
[[nodiscard]] bool has_daemon_scheduling(int32_t nPid);
void set_daemon_scheduling(int32_t nPid);

}  // namespace tervane::sys

#endif
