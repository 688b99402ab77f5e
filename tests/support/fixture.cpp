// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The fixture of the white-box tests: a fresh sandbox, default log settings
// and database, and a check that no object list leaked.
#include <dirent.h>
#include <unistd.h>

#include <string>

#include "daemon/daemon.h"
#include "help_control.h"
#include "journal.h"
#include "log/log.h"
#include "sandbox/sandbox.h"
#include "scapi_control.h"
#include "support/daemon.h"
#include "support/framework.h"
#include "support/fresh_load.h"
#include "support/log_capture.h"
#include "support/slow_kill.h"
#include "support/test_clock.h"
#include "tervane/tervane.h"

namespace testfw {
namespace {

// The descriptors this process holds: a framework runs for months.
int open_descriptors() {
  int nCount = 0;
  DIR* pxDir = opendir("/proc/self/fd");
  if (pxDir == nullptr) {
    return -1;
  }
  while (readdir(pxDir) != nullptr) {
    ++nCount;
  }
  closedir(pxDir);
  return nCount;
}

// The threads of this process.
int own_threads() {
  int nCount = 0;
  DIR* pxDir = opendir("/proc/self/task");
  if (pxDir == nullptr) {
    return -1;
  }
  while (const dirent* pxEntry = readdir(pxDir)) {
    nCount += pxEntry->d_name[0] != '.' ? 1 : 0;
  }
  closedir(pxDir);
  return nCount;
}

}  // namespace

std::string threads_left(int nAtStart) {
  // A thread just joined may still be listed on its way out (an emulator's
  // own thread for it a while longer): a thread left running stays.
  int nNow = own_threads();
  for (int nTry = 0; nTry < 1000 && nNow != nAtStart; ++nTry) {
    usleep(1000);
    nNow = own_threads();
  }
  return nNow == nAtStart ? ""
                          : std::to_string(nNow) + " threads run, " + std::to_string(nAtStart) +
                                " ran when the test began";
}

int threads_now() { return own_threads(); }

void SandboxTest::SetUp() {
  ASSERT_TRUE(sandbox::inside()) << "tests run only inside the sandbox";
  land_kills(KillLands::AtOnce);
  ASSERT_EQ(sandbox::reset_between_tests(), "") << "left by an earlier test, and not ended";
  unlibtervaneLogLevel = TERVANE_LOG_DEFAULT_LEVEL;
  unlibtervaneLogType = TERVANE_SINK_SYSLOG;
  pxSlToCall = nullptr;
  db() = TestDatabase{};
  db().axObjects = default_objects();
  platform_journal_clear();
  // Every knob of the stand-in platform back to normal.
  help_test_fail_allocation(0);
  scapi_test_reset();
  nLiveAtStart_ = help_test_live();
  nMisusesAtStart_ = help_test_misuses();
  nDescriptorsAtStart_ = open_descriptors();
  nThreadsAtStart_ = own_threads();
  testfw::fresh_load();
  reset_clock();
}

int32_t SandboxTest::handle(SlRequest* pxReq) {
  const int32_t nRet = sl_mcast_handler(to_call(), pxReq);
  expect_daemon_promises();
  return nRet;
}

void SandboxTest::signal_daemon(int32_t nSignal, const McastConfig* pxCfg) {
  sl_mcastSignalDaemon(nSignal, pxCfg);
  expect_daemon_promises();
}

void SandboxTest::expect_daemon_promises() {
  const std::string sFault = daemon_promise_fault();
  EXPECT_EQ(sFault, "") << "the daemon's promises";
}

void DaemonSandboxTest::SetUp() {
  SandboxTest::SetUp();
  syslog_entries().clear();
  sandbox::write_file(sandbox::kConfPath, "mcast_grp_entries=\"\"\n");
}

void SandboxTest::TearDown() {
  land_kills(KillLands::AtOnce);
  reset_clock();
  expect_daemon_promises();
  help_test_fail_allocation(0);
  if (bCheckLeaks_) {
    EXPECT_EQ(help_test_live(), nLiveAtStart_) << "object lists leaked";
  }
  EXPECT_EQ(help_test_misuses(), nMisusesAtStart_) << "the list library called with other modes";
  EXPECT_EQ(open_descriptors(), nDescriptorsAtStart_) << "descriptors left open";
  EXPECT_EQ(threads_left(nThreadsAtStart_), "") << "work left running";
}

}  // namespace testfw
