// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// What a wait can sleep on instead of the clock: a process's exit, through
// a pidfd (Linux 5.3 and later). Where the kernel gives none, or no
// descriptor is left, a watch is empty and its pause is a plain sleep: the
// waits then poll, as on older kernels.
#ifndef TERVANE_SYSTEM_WATCH_H
#define TERVANE_SYSTEM_WATCH_H

#include <stdint.h>

namespace tervane::sys {

class Watch {
 public:
  // The exit of process nPid; empty for a pid of 0 or less. Open it before
  // the look that confirms nPid is the process meant: a pid reused before
  // the open would otherwise be watched.
  static Watch exit_of(int32_t nPid);
  // Nothing: a plain sleep.
  static Watch none() { return Watch(-1); }

  // Never copied nor moved: the factories return it in place.
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;
  ~Watch();

  // Sleeps at most nNs nanoseconds (less than a second), or until the
  // process exits; true when it did. An exit is told once: the watch is
  // empty afterwards.
  bool pause(long nNs);
  // Closes the watch, for a wait whose looks ran out of descriptors.
  void drop();
  // How long a wait that has waited nWaitedMs sleeps in its next step: on
  // an exit, which alone can end a wait on it, until the wait's bound; on
  // nothing, short steps, at first shorter still.
  [[nodiscard]] long step_ns(int64_t nWaitedMs) const;

 private:
  explicit Watch(int nFd) : nFd_(nFd) {}
  // A descriptor to sleep on (0 is one too).
  [[nodiscard]] bool armed() const { return nFd_ >= 0; }
  int nFd_;
};

}  // namespace tervane::sys

#endif
