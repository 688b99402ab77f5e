// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The handler: one operation per request, chosen by the first set bit of
// 4, 8, 1, 2 and 16; the framework's log setting; get and uninitialise.
#include <gtest/gtest.h>

#include "journal.h"
#include "support/daemon.h"
#include "support/framework.h"
#include "support/lists.h"
#include "support/log_capture.h"
#include "tervane/tervane.h"

namespace {

using testfw::syslog_entries;
using testfw::syslog_text;

class DispatchTest : public testfw::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    syslog_entries().clear();
  }
  int32_t handle(uint32_t unOps, ObjList* pxList = nullptr, uint32_t unNotifyId = 0) {
    SlRequest xReq = {};
    xReq.unId = 7;
    xReq.unOps = unOps;
    xReq.pxObjList = pxList;
    xReq.unNotifyId = unNotifyId;
    xReq.nStatus = 12345;
    const int32_t nRet = SandboxTest::handle(&xReq);
    EXPECT_EQ(nRet, xReq.nStatus);
    EXPECT_EQ(pxSlToCall, testfw::to_call());
    if (xReq.pxObjList != pxList) {
      testfw::free_list(xReq.pxObjList);  // a notification's handed-back list
    }
    return xReq.nStatus;
  }
};

struct OpsCase {
  uint32_t unOps;
  const char* pcRan;  // the operation's entry line, or null
  int32_t nStatus;
};

TEST_F(DispatchTest, FirstSetBitSelectsTheOneOperation) {
  const char* kInit = "MCAST >> INIT function";
  const char* kUninit = "MCAST >> UNINIT function";
  const char* kGet = "MCAST >> GET function";
  const char* kModify = "MCAST >> MODIFY function";
  const char* kNotify = "MCAST >> NOTIFY function";
  // The framework's own numbers, bits and statuses, written out: this table
  // pins them as the framework sends and reads them.
  const OpsCase axCases[] = {
      {0, nullptr, -10}, {32, nullptr, -10}, {64 | 128, nullptr, -10},
      {4, kInit, 0},     {5, kInit, 0},      {4 | 8 | 1 | 2 | 16, kInit, 0},
      {8, kUninit, -1},  {24, kUninit, -1},  {1, kGet, 0},
      {3, kGet, 0},      {2, kModify, 0},    {18, kModify, 0},
      {16, kNotify, 0},  {48, kNotify, 0},
  };
  const char* apcAll[] = {kInit, kUninit, kGet, kModify, kNotify};
  testfw::db().unLogSetting = 61;  // INFO to syslog
  for (const OpsCase& xCase : axCases) {
    SCOPED_TRACE(testing::Message() << "unOps " << xCase.unOps);
    syslog_entries().clear();
    EXPECT_EQ(handle(xCase.unOps), xCase.nStatus);
    const std::string sLog = syslog_text();
    for (const char* pcEntry : apcAll) {
      const bool bRan = xCase.pcRan != nullptr && std::string(pcEntry) == xCase.pcRan;
      EXPECT_EQ(sLog.find(std::string(pcEntry) + "\n") != std::string::npos ||
                    sLog.find(std::string(pcEntry) + ": \n") != std::string::npos,
                bRan)
          << pcEntry << " in:\n"
          << sLog;
    }
  }
}

TEST_F(DispatchTest, GetAndModifyBitsTogetherLeaveTheObjectsAlone) {
  ObjList* pxList = testfw::make_list(
      {{"Device.X_VENDOR_COM_Mcast.IGMPParameters", {{18, "SnoopingStatus", "1"}}}});
  const std::string sBefore = testfw::describe(testfw::read_list(pxList));
  EXPECT_EQ(handle(3, pxList), 0);
  EXPECT_EQ(testfw::describe(testfw::read_list(pxList)), sBefore);
  EXPECT_FALSE(testfw::file_exists("/tmp/mcast.conf"));
  testfw::free_list(pxList);
}

TEST_F(DispatchTest, LogSettingAppliesAfterTheEntryLine) {
  // Defaults (level 5): the entry line is gated before the answer 73 lands.
  testfw::db().unLogSetting = 73;
  handle(32);
  EXPECT_EQ(unlibtervaneLogLevel, 7);
  EXPECT_EQ(unlibtervaneLogType, 3);
  EXPECT_TRUE(syslog_entries().empty()) << syslog_text();

  // Now the entry line passes, and the answer 0 keeps level 7 and both sinks.
  testfw::db().unLogSetting = 0;
  const std::string sOut = testfw::capture_stdout([&] { handle(32); });
  EXPECT_EQ(unlibtervaneLogLevel, 7);
  EXPECT_EQ(unlibtervaneLogType, 3);
  ASSERT_EQ(syslog_entries().size(), 1U);
  EXPECT_EQ(syslog_entries()[0].nPriority, 6);
  EXPECT_NE(syslog_entries()[0].sText.find("libtervane{sl_mcast_handler, "), std::string::npos);
  EXPECT_NE(syslog_entries()[0].sText.find("}:MCAST SERV >>>> HANDLER function: ops = 32\n"),
            std::string::npos);
  EXPECT_NE(sOut.find("HANDLER function: ops = 32"), std::string::npos);

  // 60: level 6 with no sink; nothing at all reaches either sink.
  syslog_entries().clear();
  testfw::db().unLogSetting = 60;
  const std::string sSilent = testfw::capture_stdout([&] { handle(1); });
  EXPECT_EQ(unlibtervaneLogLevel, 6);
  EXPECT_EQ(unlibtervaneLogType, 0);
  ASSERT_EQ(syslog_entries().size(), 1U);  // the entry line, under level 7 and both sinks
  EXPECT_EQ(sSilent.find("GET function"), std::string::npos);
}

TEST_F(DispatchTest, GetAnswersEveryObjectAsInvalid) {
  testfw::db().unLogSetting = 61;
  for (size_t unObjects : {0U, 1U, 3U}) {
    SCOPED_TRACE(unObjects);
    std::vector<testfw::Object> axObjects;
    for (size_t i = 0; i < unObjects; ++i) {
      axObjects.push_back({"Device.X_VENDOR_COM_Mcast", {{3, "UpStreamIntrf", "eth0"}}});
    }
    ObjList* pxList = testfw::make_list(axObjects);
    syslog_entries().clear();
    EXPECT_EQ(handle(1, pxList), 0);
    size_t unInvalid = 0;
    for (const testfw::SyslogEntry& xEntry : syslog_entries()) {
      const std::string_view svTail = "}:Invalid Object Received at tervane SL";
      if (xEntry.sText.size() >= svTail.size() &&
          xEntry.sText.compare(xEntry.sText.size() - svTail.size(), svTail.size(), svTail) == 0) {
        ++unInvalid;
      }
    }
    EXPECT_EQ(unInvalid, unObjects) << syslog_text();
    EXPECT_EQ(testfw::read_list(pxList).size(), unObjects);
    EXPECT_EQ(testfw::db().nReads, 0);
    testfw::free_list(pxList);
  }
  syslog_entries().clear();
  EXPECT_EQ(handle(1, nullptr), 0);  // no list at all counts as an empty one
}

TEST_F(DispatchTest, UninitStopsTheDaemonsAndAlwaysUninitialisesFapi) {
  // No daemon: the status is what the platform answered, fapi is still told.
  EXPECT_EQ(handle(8), -1);
  EXPECT_NE(std::string(platform_journal_text()).find("scapi_killAll mcastd 2 -> -1"),
            std::string::npos);
  EXPECT_NE(std::string(platform_journal_text()).find("fapi_mch_uninit"), std::string::npos);

  platform_journal_clear();
  const pid_t nDaemon = testfw::start_daemon();
  ASSERT_GT(nDaemon, 0);
  EXPECT_EQ(handle(8), 0);
  EXPECT_TRUE(testfw::wait_for([] { return testfw::daemon_pids().empty(); }));
  EXPECT_NE(testfw::daemon_journal().find(std::to_string(nDaemon) + " signal 2 SIGINT"),
            std::string::npos);
  EXPECT_NE(std::string(platform_journal_text()).find("fapi_mch_uninit"), std::string::npos);
  // The daemon's files are the daemon's: uninitialise leaves the conf alone.
  EXPECT_FALSE(testfw::file_exists("/tmp/mcast.conf"));
}

}  // namespace
