// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Odd things at the fixed paths and a /tmp that fills or turns read-only,
// met by a modify that restarts a running daemon. Each request returns; the
// daemon's file is the old one byte for byte or the new one whole; nothing
// else in /tmp changes; a failure restarts nothing.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "sandbox/sandbox.h"
#include "support/conf_file.h"
#include "support/daemon.h"
#include "support/framework.h"
#include "support/lists.h"
#include "support/log_capture.h"
#include "tervane/tervane.h"

namespace {

using testfw::file_text;

// Puts the daemon's file, its pid file or /tmp into a bad state and then sends a modify that would
// normally rewrite the file and restart the daemon. For each entry of kCases the test first makes
// a good file and a running daemon, arms the fault, sends the second modify under a time limit,
// and compares file, neighbours and daemon with what the entry expects. The order matters: the old
// file, the old pid and the listing of /tmp have to be recorded before that second modify.
constexpr const char* kIgmp = "Device.X_VENDOR_COM_Mcast.IGMPParameters";
constexpr const char* kOther = "/tmp/other";

// Changes one setting and returns the request's status. The name is "Param" for whatever
// identifier is passed, so the setting is picked by nId alone. The list stays the caller's and is
// freed here.
int32_t modify(int16_t nId, const char* pcValue) {
  SlRequest xReq = {};
  xReq.unOps = SL_OP_MODIFY;
  xReq.pxObjList = testfw::make_list({{kIgmp, {{nId, "Param", pcValue}}}});
  testfw::SandboxTest::handle(&xReq);
  testfw::free_list(xReq.pxObjList);
  return xReq.nStatus;
}

// Only the soft limit is lowered. The hard one stays unlimited, so the test can raise the soft
// limit again afterwards.
void limit_file_size(rlim_t unBytes) {
  const rlimit xLimit = {unBytes, RLIM_INFINITY};
  setrlimit(RLIMIT_FSIZE, &xLimit);
}

// /tmp without the daemon's file: what must not change.
std::string others_in_tmp() {
  std::string sListing = sandbox::tmp_listing();
  // The name counts only at the start of a line; a file whose name merely ends in mcast.conf stays
  // in the listing.
  const size_t unAt = sListing.find("mcast.conf ");
  if (unAt == 0 || (unAt != std::string::npos && sListing[unAt - 1] == '\n')) {
    sListing.erase(unAt, sListing.find('\n', unAt) + 1 - unAt);
  }
  return sListing;
}

// What must stand at the daemon's path after the request: the old bytes, a complete new file, or
// the directory planted there.
enum class File : uint8_t { Old, New, Directory };

struct Case {
  const char* pcName;
  void (*pfnArm)();
  int32_t nStatus;
  File eFile;
  bool bRestart;
  bool bPaysTheBound;  // the new daemon cannot name itself: the pid wait runs out
};

// Shrinks /tmp to 64 KiB and fills it until unFree bytes are left.
void fill_tmp_leaving(size_t unFree) {
  sandbox::set_tmp(size_t{64} << 10, false);
  sandbox::fill_tmp(unFree);
}

// The old file has to go first, since mkfifo, mkdir, symlink and link all fail on a path that
// exists.
void replace_conf(int (*pfnPlant)(const char*)) {
  unlink(sandbox::kConfPath);
  ASSERT_EQ(pfnPlant(sandbox::kConfPath), 0);
}

const Case kCases[] = {
    {"/tmp full", [] { fill_tmp_leaving(0); }, -1, File::Old, false, false},
    {"/tmp with one page left", [] { fill_tmp_leaving(4096); }, 0, File::New, true, false},
    {"room for 500 bytes", [] { limit_file_size(500); }, -1, File::Old, false, false},
    {"room for no byte", [] { limit_file_size(0); }, -1, File::Old, false, false},
    {"read-only /tmp", [] { sandbox::set_tmp(0, true); }, -1, File::Old, false, false},
    {"a FIFO at the file", [] { replace_conf([](const char* pc) { return mkfifo(pc, 0644); }); }, 0,
     File::New, true, false},
    {"a directory at the file",
     [] { replace_conf([](const char* pc) { return mkdir(pc, 0755); }); }, -1, File::Directory,
     false, false},
    {"a symlink at the file",
     [] { replace_conf([](const char* pc) { return symlink(kOther, pc); }); }, 0, File::New, true,
     false},
    {"a hard link at the file",
     [] { replace_conf([](const char* pc) { return link(kOther, pc); }); }, 0, File::New, true,
     false},
    // Removed before the start: the new daemon names itself.
    {"a FIFO at the pid file",
     [] {
       unlink(sandbox::kPidPath);
       ASSERT_EQ(mkfifo(sandbox::kPidPath, 0644), 0);
     },
     0, File::New, true, false},
    // Never removed: the new daemon cannot name itself, and the request
    // pays the bound.
    {"a directory at the pid file",
     [] {
       unlink(sandbox::kPidPath);
       ASSERT_EQ(mkdir(sandbox::kPidPath, 0755), 0);
     },
     0, File::New, true, true},
};

class PathFaultTest : public testfw::SandboxTest {};

TEST_F(PathFaultTest, EveryFaultReturnsAndKeepsTheFileWhole) {
  signal(SIGXFSZ, SIG_IGN);  // a file-size limit makes write() fail instead
  for (const Case& xCase : kCases) {
    SCOPED_TRACE(xCase.pcName);
    sandbox::reset();
    testfw::db().axObjects = testfw::default_objects();
    testfw::set_stored(18, "1");
    testfw::set_stored(31, "1");
    ASSERT_EQ(modify(9, "100"), 0);
    const std::string sOld = file_text(sandbox::kConfPath);
    const pid_t nOld = atoi(testfw::daemon_pids().c_str());
    ASSERT_GT(nOld, 0);
    sandbox::write_file(kOther, sOld);

    xCase.pfnArm();
    const std::string sOthers = others_in_tmp();
    testfw::syslog_entries().clear();
    alarm(10);  // a request that hangs ends the test program, loudly
    const int32_t nStatus = modify(10, "20");
    alarm(0);
    limit_file_size(RLIM_INFINITY);

    EXPECT_EQ(nStatus, xCase.nStatus);
    // A bound met is an ERROR line; every other wait ended on its event.
    EXPECT_EQ(testfw::syslog_text().find("MCAST >> mcastd did not") != std::string::npos,
              xCase.bPaysTheBound)
        << testfw::syslog_text();
    EXPECT_EQ(others_in_tmp(), sOthers) << "only the daemon's file may change in /tmp";
    struct stat xStat = {};
    ASSERT_EQ(lstat(sandbox::kConfPath, &xStat), 0);
    const std::string sNow = file_text(sandbox::kConfPath);
    switch (xCase.eFile) {
      case File::Old:
        EXPECT_EQ(sNow, sOld);
        break;
      case File::Directory:
        EXPECT_TRUE(S_ISDIR(xStat.st_mode));
        break;
      case File::New:
        EXPECT_TRUE(S_ISREG(xStat.st_mode));
        EXPECT_EQ(xStat.st_mode & 0777, 0644U);
        EXPECT_TRUE(testfw::whole_conf(sNow)) << sNow;
        EXPECT_NE(sNow.find("\nmcast_igmp_query_resp_interval=\"20\"\n"), std::string::npos);
        break;
    }
    const bool bSignalled =
        testfw::daemon_journal().find(std::to_string(nOld) + " signal") != std::string::npos;
    EXPECT_EQ(bSignalled, xCase.bRestart);
    EXPECT_EQ(testfw::daemon_pids() == std::to_string(nOld), !xCase.bRestart)
        << testfw::daemon_pids();
  }
}

}  // namespace
