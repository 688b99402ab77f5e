// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// A file system whose write() moves nothing and says so, as a FUSE file
// system in direct-I/O mode may answer; and the opens of a path, counted or
// failed.
#ifndef TERVANE_TEST_SHORT_WRITE_H
#define TERVANE_TEST_SHORT_WRITE_H

namespace testfw {

// The next nTimes write() calls of the test program return 0 and write
// nothing.
void next_writes_move_nothing(int nTimes);

// The open() calls of pcPath from now on, counted (failed ones too); how
// many so far.
void count_opens_of(const char* pcPath);
[[nodiscard]] int opens_counted();

// After the next nSkip opens of pcPath, the nTimes after them fail with
// EMFILE, as at the descriptor limit; 0 times: none fails.
void fail_opens_of(const char* pcPath, int nSkip, int nTimes);

}  // namespace testfw

#endif
