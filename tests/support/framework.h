// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The stand-in framework as the tests drive it: the shared database (see
// framework/database.h) that pfnDbGet answers from, its faults, and a log
// setting.
#ifndef TERVANE_TEST_FRAMEWORK_H
#define TERVANE_TEST_FRAMEWORK_H

#include <gtest/gtest.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "framework/stored_objects.h"
#include "tervane/mcast_config.h"
#include "tervane/records.h"

namespace testfw {

using framework::Object;
using framework::Param;

struct TestDatabase {
  std::vector<Object> axObjects;
  int32_t nFailWith = 0;      // pfnDbGet answers this when non-zero
  int nFailRead = 0;          // only this read (1 = the first) fails, with -1
  uint32_t unLogSetting = 0;  // pfnGetLogSetting's answer
  int nReads = 0;
  std::vector<uint32_t> aunFlagsSeen;  // the head's flags at each read
  // Values of 1,024 characters or more fill their field, without a NUL.
  bool bWholeFields = true;
};

// The scratch area a read may use, as the interface gives it.
inline constexpr size_t kScratchSize = 260;

TestDatabase& db();
SlToCall* to_call();

using framework::default_objects;
// Sets one stored value by identifier.
void set_stored(int16_t nId, const std::string& sValue);

// Resets the sandbox, the log globals, the journal, the database and what
// the library knows of its daemon. Requests sent through handle() and
// signal_daemon() are followed by a check of the daemon's promises, and so
// is the end of every test.
class SandboxTest : public testing::Test {
 public:
  static int32_t handle(SlRequest* pxReq);
  static void signal_daemon(int32_t nSignal, const McastConfig* pxCfg);
  // At most one mcastd of this user runs; no other process holds SCHED_RR.
  static void expect_daemon_promises();

 protected:
  void SetUp() override;
  void TearDown() override;
  int32_t nLiveAtStart_ = 0;
  int32_t nMisusesAtStart_ = 0;
  int nDescriptorsAtStart_ = 0;
  int nThreadsAtStart_ = 0;
  bool bCheckLeaks_ = true;
};

// The daemon's tests: no syslog entry yet, and a daemon's file in place
// for a daemon to start from.
class DaemonSandboxTest : public SandboxTest {
 protected:
  void SetUp() override;
};

// This process's threads now; "" when as many run as nAtStart (within a
// second, for one on its way out), else what differs: a test leaves no
// thread, timer or scheduled start behind.
int threads_now();
std::string threads_left(int nAtStart);

}  // namespace testfw

#endif
