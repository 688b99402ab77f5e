// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// What a wait can sleep on instead of the clock: a process's exit (a pidfd,
// Linux 5.3 and later) or a change in a folder (inotify). Where the kernel
// gives neither, or no descriptor is left, a watch is empty and its pause is
// a plain sleep: the waits then poll, as on older kernels.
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
  // Files created, written, moved or removed in pcPath's folder.
  static Watch folder_of(const char* pcPath);
  // Nothing: a plain sleep.
  static Watch none() { return {-1, None}; }

  Watch(Watch&& xOther) noexcept;
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;
  Watch& operator=(Watch&&) = delete;
  ~Watch();

  // Sleeps at most nNs nanoseconds (less than a second), or until what is
  // watched happens; true when it did. An exit is told once: the watch is
  // empty afterwards.
  bool pause(long nNs);
  // Closes the watch, for a wait whose looks ran out of descriptors.
  void drop();
  // How long a wait sleeps on this watch after a step of nLastNs (0 for
  // its first). On an exit, which alone can end such a wait, until the
  // bound; on a folder, steps that grow to a while, since what a wait
  // checks may change without a file changing; on nothing, short steps.
  [[nodiscard]] long next_step_ns(long nLastNs) const;

 private:
  enum Kind : uint8_t { None, Exit, Folder };
  Watch(int nFd, Kind eKind) : nFd_(nFd), eKind_(nFd >= 0 ? eKind : None) {}
  int nFd_;
  Kind eKind_;
};

}  // namespace tervane::sys

#endif
