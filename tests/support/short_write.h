// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// A file system whose write() moves nothing and says so, as a FUSE file
// system in direct-I/O mode may answer.
#ifndef TERVANE_TEST_SHORT_WRITE_H
#define TERVANE_TEST_SHORT_WRITE_H

namespace testfw {

// The next nTimes write() calls of the test program return 0 and write
// nothing.
void next_writes_move_nothing(int nTimes);

}  // namespace testfw

#endif
