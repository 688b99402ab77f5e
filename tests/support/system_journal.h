// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The library's reads at its fixed paths, journaled for a test that asks.
#ifndef TERVANE_TEST_SYSTEM_JOURNAL_H
#define TERVANE_TEST_SYSTEM_JOURNAL_H

#include <sys/stat.h>

#include "system/process.h"

namespace testfw {

// From now on (until false) every look at the pid file and at a process
// is a journal line: "file look PATH: none|file|other", "file read PATH:
// opened|none|failed", "proc status: opened|gone" (of the process a pid
// file just read names), "proc walk: yes|no|unknown" (every process looked at),
// "proc born since the signal: yes|no|unknown", "proc last pid:
// opened|none|failed".
void journal_reads(bool bOn);
bool reads_journaled();
// A look's outcome as the journal words it: "yes", "no" or "unknown".
const char* look_word(const tervane::sys::Look& xLook);
// An lstat() and an open() by the library, journaled as above when they
// are of those paths.
void journal_look(const char* pcPath, const struct stat* pxStat);
void journal_open(const char* pcPath, int nFd, int nError);

// For its scope (or until end()), no read is journaled: a walk shows as
// one line, not one for each process it looks at.
class ReadsUnjournaled {
 public:
  ReadsUnjournaled();
  ReadsUnjournaled(const ReadsUnjournaled&) = delete;
  ReadsUnjournaled& operator=(const ReadsUnjournaled&) = delete;
  ~ReadsUnjournaled();
  void end() const;

 private:
  bool bWas_;
};

}  // namespace testfw

#endif
