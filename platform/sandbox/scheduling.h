// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// A process's scheduling as the kernel answers it, through the system calls
// as the library makes them: musl's wrappers answer ENOSYS.
#ifndef TERVANE_SANDBOX_SCHEDULING_H
#define TERVANE_SANDBOX_SCHEDULING_H

#include <sched.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace sandbox {

// The policy of nPid without its reset-on-fork flag, or -1; its priority
// into *pnPriority, and the flag into *pbResetOnFork, where given.
inline int scheduling_of(pid_t nPid, int* pnPriority = nullptr, bool* pbResetOnFork = nullptr) {
  struct sched_param xParam = {};
  const long nPolicy = syscall(SYS_sched_getscheduler, nPid);
  if (nPolicy < 0 || syscall(SYS_sched_getparam, nPid, &xParam) != 0) {
    return -1;
  }
  if (pnPriority != nullptr) {
    *pnPriority = xParam.sched_priority;
  }
  if (pbResetOnFork != nullptr) {
    *pbResetOnFork = (nPolicy & SCHED_RESET_ON_FORK) != 0;
  }
  return static_cast<int>(nPolicy & ~static_cast<long>(SCHED_RESET_ON_FORK));
}

}  // namespace sandbox

#endif
