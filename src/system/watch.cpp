// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include "system/watch.h"

#include <poll.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <utility>

#include "system/clock.h"

namespace tervane::sys {
namespace {

constexpr long kNsPerSecond = 1000000000;
// With nothing to wake a wait: a quarter of a millisecond for its first
// few, since a daemon usually exits or writes its pid file within one or
// two and a longer step overshoots by as much (a restart beside 1,000 idle
// processes cost 1.13 times its floor with 1 ms steps, 0.98 to 1.00 with
// these); then a millisecond, so that a slow daemon costs a slow gateway
// CPU a look a millisecond, not four.
constexpr long kFirstStepsNs = 250000;
constexpr int64_t kFirstStepsForMs = 4;
constexpr long kLaterStepsNs = 1000000;

}  // namespace

// The kernel refuses a pid of 0 or less; headers older than Linux 5.3 name
// no pidfd, and the waits poll.
Watch Watch::exit_of([[maybe_unused]] int32_t nPid) {
#ifdef SYS_pidfd_open
  return Watch(static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(nPid), 0)));
#else
  return none();
#endif
}

Watch::~Watch() { drop(); }

void Watch::drop() {
  if (armed()) {
    close(std::exchange(nFd_, -1));
  }
}

bool Watch::pause(long nNs) {
  if (!armed()) {
    pause_ns(nNs);
    return false;
  }
  pollfd xPoll = {};
  xPoll.fd = nFd_;
  xPoll.events = POLLIN;
  const timespec xStep = {nNs / kNsPerSecond, nNs % kNsPerSecond};
  (void)ppoll(&xPoll, 1, &xStep, nullptr);
  if ((xPoll.revents & POLLIN) == 0) {
    return false;  // the step ended, or a signal cut it short
  }
  drop();  // readable from now on: told once
  return true;
}

long Watch::step_ns(int64_t nWaitedMs) const {
  if (armed()) {
    return kNsPerSecond - 1;
  }
  return nWaitedMs < kFirstStepsForMs ? kFirstStepsNs : kLaterStepsNs;
}

}  // namespace tervane::sys
