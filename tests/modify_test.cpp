// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Modify: values laid over the stored settings, range tests, the extra
// effects of 4, 18, 31 and 34, and what reaches the file and the daemon.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>

#include "help_control.h"
#include "journal.h"
#include "log/log.h"
#include "sandbox/sandbox.h"
#include "support/conf_file.h"
#include "support/daemon.h"
#include "support/framework.h"
#include "support/lists.h"
#include "support/log_capture.h"
#include "tervane/tervane.h"

namespace {

using testfw::describe;
using testfw::file_text;
using testfw::Object;
using testfw::read_list;

// Sends modify requests against a sandboxed database, file system and daemon, and checks four
// results: the status, the request's object list afterwards, the written configuration file and
// the signals sent. The fixture's modify helper builds the list, runs the handler and copies the
// answer before freeing the list; tests that need the raw list, or an allocation failure, build
// the request themselves. Loops over cases reset the sandbox each time, since a file left by an
// earlier case would spoil the "nothing written" checks.
constexpr const char* kTop = "Device.X_VENDOR_COM_Mcast";
constexpr const char* kIgmp = "Device.X_VENDOR_COM_Mcast.IGMPParameters";
constexpr const char* kMld = "Device.X_VENDOR_COM_Mcast.MLDParameters";

struct Answer {
  int32_t nStatus;
  std::vector<Object> axObjects;  // the request's list afterwards
};

class ModifyTest : public testfw::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    testfw::syslog_entries().clear();
  }
  Answer modify(const std::vector<Object>& axObjects, uint16_t unId = 9) {
    SlRequest xReq = {};
    xReq.unId = unId;
    xReq.unOps = SL_OP_MODIFY;
    xReq.pxObjList = testfw::make_list(axObjects);
    handle(&xReq);
    // The list is read before it is freed, and through the request, because the handler may have
    // added or replaced objects in it.
    Answer xAnswer{xReq.nStatus, read_list(xReq.pxObjList)};
    testfw::free_list(xReq.pxObjList);
    return xAnswer;
  }
  static std::string journal() { return platform_journal_text(); }
};

// On success pcKey is set and pcMessage is null; on failure it is the other way round. A null
// pcWritten together with status 0 stands for the shortened long text, 255 times 'g'.
struct ValueCase {
  int16_t nId;
  std::string sValue;
  int32_t nStatus;
  const char* pcKey;      // file line to check after success
  const char* pcWritten;  // its value
  const char* pcMessage;  // error message after failure
};

constexpr const char* kResp = "Query Responce interval is out of range !!";
constexpr const char* kInterval = "Last Membership Query Interval is out of range !!";
constexpr const char* kCount = "Last Membership Query Count is out of range !!";
constexpr const char* kBadChar = "Invalid character in value !!";

// A value taken: the file written whole with it, in its line.
void expect_applied(const Answer& xAnswer, const char* pcKey, const std::string& sWritten) {
  EXPECT_EQ(xAnswer.nStatus, 0);
  EXPECT_EQ(testfw::conf_value(pcKey), sWritten);
  const std::string sConf = file_text(sandbox::kConfPath);
  // Counting the lines catches a file cut short as well as a value that brought a line of its own.
  EXPECT_EQ(std::count(sConf.begin(), sConf.end(), '\n'), 28);
}

// A value refused: nothing written, no daemon signalled, one error object.
void expect_refused(const Answer& xAnswer, const char* pcObject, const char* pcMessage) {
  EXPECT_EQ(xAnswer.nStatus, -217);
  EXPECT_FALSE(testfw::file_exists(sandbox::kConfPath)) << "nothing written";
  // Both the kill and the spawn calls are journalled with this prefix, so its absence rules out
  // either. That holds only if the journal was cleared before the request.
  EXPECT_EQ(std::string(platform_journal_text()).find("scapi_"), std::string::npos) << "no signal";
  // The error object keeps the parameter's name, but its identifier becomes the error code and its
  // value the message.
  EXPECT_EQ(describe(xAnswer.axObjects), std::string(pcObject) + "{-217:Param=" + pcMessage + "};");
}

// Values as texts: how each is read and where it goes. The ends of every
// range are the next test's.
TEST_F(ModifyTest, ValuesAreRangeTestedAndStored) {
  // Numbers are read up to the first character that is not a digit, after leading blanks: "12abc"
  // gives 12 and " 7" gives 7. 4294967297 is 2^32 + 1 and would wrap to a valid 1 in 32 bits, so
  // it must be refused. Identifiers 9 and 22 have no range, hence -5 and 99999 pass. A line break
  // in a text could start a second setting in the file, as the snooping example tries.
  const ValueCase axCases[] = {
      {10, "", -217, nullptr, nullptr, kResp},
      {10, "abc", -217, nullptr, nullptr, kResp},
      {10, "12abc", 0, "mcast_igmp_query_resp_interval", "12", nullptr},
      {10, " 7", 0, "mcast_igmp_query_resp_interval", "7", nullptr},
      {10, "4294967297", -217, nullptr, nullptr, kResp},
      {24, "-1", -217, nullptr, nullptr, kInterval},
      {9, "-5", 0, "mcast_igmp_query_interval", "-5", nullptr},
      {22, "99999", 0, "mcast_mld_query_interval", "99999", nullptr},
      {20, "3", 0, "mcast_igmp_snooping_modee", "3", nullptr},
      {30, "1", 0, "mcast_mld_fast_leave_status", "1", nullptr},
      {2, std::string(300, 'g'), 0, "mcast_grp_entries", nullptr, nullptr},
      {3, "ppp0", 0, "mcast_upstream", "ppp0", nullptr},
      {5, "br0,br1", 0, "mcast_downstream", "br0,br1", nullptr},
      {2, "a\"b", -217, nullptr, nullptr, kBadChar},
      {3, "eth0\nmcast_igmp_snooping_status=\"1", -217, nullptr, nullptr, kBadChar},
      {4, "eth0\r", -217, nullptr, nullptr, kBadChar},
      {5, "br0\n", -217, nullptr, nullptr, kBadChar},
  };
  for (const ValueCase& xCase : axCases) {
    SCOPED_TRACE(testing::Message() << "id " << xCase.nId << " value [" << xCase.sValue << "]");
    sandbox::reset();
    platform_journal_clear();
    const Answer xAnswer = modify({{kIgmp, {{xCase.nId, "Param", xCase.sValue}}}});
    if (xCase.nStatus == 0) {
      expect_applied(xAnswer, xCase.pcKey,
                     xCase.pcWritten != nullptr ? xCase.pcWritten : std::string(255, 'g'));
    } else {
      expect_refused(xAnswer, kIgmp, xCase.pcMessage);
    }
  }
}

// Each ranged identifier at both ends of its range and one past each.
TEST_F(ModifyTest, EveryRangeHoldsAtBothEnds) {
  // Both limits are inclusive.
  struct Range {
    int16_t nId;
    const char* pcKey;
    int32_t nMin;
    int32_t nMax;
    const char* pcMessage;
  };
  const Range axRanges[] = {
      {10, "mcast_igmp_query_resp_interval", 1, 125, kResp},
      {23, "mcast_mld_query_resp_interval", 1, 125, kResp},
      {11, "mcast_igmp_last_mem_query_interval", 1, 3600, kInterval},
      {24, "mcast_mld_last_mem_query_interval", 1, 3600, kInterval},
      {12, "mcast_igmp_last_mem_query_count", 1, 10, kCount},
      {25, "mcast_mld_last_mem_query_count", 1, 10, kCount},
  };
  for (const Range& xRange : axRanges) {
    // For identifier 10 this gives 0, 1, 125 and 126: the outer two must be refused and the inner
    // two stored.
    for (const int32_t nValue : {xRange.nMin - 1, xRange.nMin, xRange.nMax, xRange.nMax + 1}) {
      SCOPED_TRACE(testing::Message() << "id " << xRange.nId << " value " << nValue);
      sandbox::reset();
      platform_journal_clear();
      const std::string sValue = std::to_string(nValue);
      // The IGMP identifiers are sent under the MLD object too and still reach their IGMP keys:
      // the identifier selects the setting, not the name of the object.
      const Answer xAnswer = modify({{kMld, {{xRange.nId, "Param", sValue}}}});
      if (nValue >= xRange.nMin && nValue <= xRange.nMax) {
        expect_applied(xAnswer, xRange.pcKey, sValue);
      } else {
        expect_refused(xAnswer, kMld, xRange.pcMessage);
      }
    }
  }
}

// The daemon's file is sourced by scripts: no text setting may carry a
// command or an escape into it.
TEST_F(ModifyTest, TextsWithShellCharactersAreRefused) {
  for (const int16_t nId : std::initializer_list<int16_t>{2, 3, 4, 5}) {
    // The dollar sign and the backtick start an expansion even inside double quotes. The value
    // ending in a single backslash would escape the quote that closes it.
    for (const char* pcValue : {"eth0$(id)", "$HOME", "`id`", "eth0\\", "a\\b"}) {
      SCOPED_TRACE(testing::Message() << "id " << nId << " value [" << pcValue << "]");
      sandbox::reset();
      const Answer xAnswer = modify({{kIgmp, {{nId, "Param", pcValue}}}});
      EXPECT_EQ(xAnswer.nStatus, -217);
      EXPECT_FALSE(testfw::file_exists(sandbox::kConfPath));
      EXPECT_EQ(describe(xAnswer.axObjects), std::string(kIgmp) + "{-217:Param=" + kBadChar + "};");
    }
  }
}

TEST_F(ModifyTest, RejectedValueAfterAValidOneReplacesEveryObject) {
  // Identifier 11 is out of range as well, yet the answer names 10, because the first refusal ends
  // the walk. The object with the valid ppp0 gets the same error, and ppp0 is not written: a
  // request is applied whole or not at all.
  const Answer xAnswer = modify({{kTop, {{3, "UpStreamIntrf", "ppp0"}}},
                                 {kIgmp,
                                  {{9, "QueryInterval", "60"},
                                   {10, "QueryResponseInterval", "200"},
                                   {11, "LastMemberQueryInterval", "5000"}}}});
  EXPECT_EQ(xAnswer.nStatus, -217);
  EXPECT_EQ(describe(xAnswer.axObjects), std::string(kTop) +
                                             "{-217:QueryResponseInterval=" + kResp + "};" + kIgmp +
                                             "{-217:QueryResponseInterval=" + kResp + "};");
  EXPECT_FALSE(testfw::file_exists(sandbox::kConfPath));
}

TEST_F(ModifyTest, FailedLoadAnswersWithGenericErrorObjects) {
  testfw::db().nFailWith = 1;
  // The failure is logged as an error, so the level has to admit errors for the message checked
  // below to appear.
  unlibtervaneLogLevel = TERVANE_LOG_ERROR;
  SlRequest xReq = {};
  xReq.unOps = SL_OP_MODIFY;
  xReq.pxObjList = testfw::make_list({{kIgmp, {{9, "QueryInterval", "60"}}}, {kMld, {}}});
  handle(&xReq);
  EXPECT_EQ(xReq.nStatus, -251);
  // Here the code stands on the list's head, unlike a refused value, where it is in the
  // parameters. The objects keep their names but lose their parameters.
  EXPECT_EQ(xReq.pxObjList->nErrCode, -251);
  EXPECT_EQ(describe(read_list(xReq.pxObjList)), std::string(kIgmp) + "{};" + kMld + "{};");
  EXPECT_NE(testfw::syslog_text().find(
                "}:GET Objlist from DB failed for Obj: Device.X_VENDOR_COM_Mcast\n"),
            std::string::npos);
  EXPECT_FALSE(testfw::file_exists(sandbox::kConfPath));
  testfw::free_list(xReq.pxObjList);
}

TEST_F(ModifyTest, SnoopingSwitchesBothProtocolsAndEchoesTheOther) {
  struct Case {
    int16_t nId;
    const char* pcObject;
    const char* pcOther;
  };
  // Either identifier must set both protocols, so the pair is run in both directions: 18 echoes
  // the MLD object and 31 the IGMP one.
  for (const Case& xCase : {Case{18, kIgmp, kMld}, Case{31, kMld, kIgmp}}) {
    SCOPED_TRACE(xCase.nId);
    sandbox::reset();
    SlRequest xReq = {};
    xReq.unOps = SL_OP_MODIFY;
    xReq.pxObjList = testfw::make_list({{xCase.pcObject, {{xCase.nId, "SnoopingStatus", "1"}}}});
    handle(&xReq);
    const Answer xAnswer{xReq.nStatus, read_list(xReq.pxObjList)};
    // The list is circular, so the element before the head is the last one, which is the object
    // added as the echo. It has to be read before the list is freed.
    EXPECT_EQ(help_test_obj_id(xReq.pxObjList->pxPrev), 0) << "the echo's identifier";
    testfw::free_list(xReq.pxObjList);
    EXPECT_EQ(xAnswer.nStatus, 0);
    EXPECT_EQ(describe(xAnswer.axObjects), std::string(xCase.pcObject) + "{" +
                                               std::to_string(xCase.nId) + ":SnoopingStatus=1};" +
                                               xCase.pcOther + "{0:SnoopingStatus=1};");
    EXPECT_EQ(testfw::conf_value("mcast_igmp_snooping_status"), "1");
    EXPECT_EQ(testfw::conf_value("mcast_mld_snooping_status"), "1");
    EXPECT_EQ(file_text(sandbox::kIgmpSwitch), "1");
    EXPECT_EQ(file_text(sandbox::kMldSwitch), "1");
    const std::string sPids = testfw::daemon_pids();
    // The process number is parsed from this text next, so an empty one must end the test.
    ASSERT_FALSE(sPids.empty()) << "snooping on starts the daemon";
    // The started daemon must run under the real-time round-robin policy, not the ordinary one.
    EXPECT_EQ(testfw::policy_of(atoi(sPids.c_str())), SCHED_RR);
  }
}

TEST_F(ModifyTest, FailedSnoopingEchoStopsWithoutErrorObjects) {
  // Allocations of the request: DB list, three objects with 28 parameters,
  // then the echo object.
  std::vector<Object> axAsked = {{kTop, {{4, "UpStreamWanIntrf", "ppp0"}}},
                                 {kIgmp, {{18, "SnoopingStatus", "1"}}}};
  SlRequest xReq = {};
  xReq.unOps = SL_OP_MODIFY;
  xReq.pxObjList = testfw::make_list(axAsked);
  // Database answer: head + 3 objects + 28 parameters; then "UpStreamIntrf".
  help_test_fail_allocation(1 + 3 + 28 + 1 + 1);
  handle(&xReq);
  // Switched off before the checks, which walk and free the list.
  help_test_fail_allocation(0);
  EXPECT_EQ(xReq.nStatus, -212);
  // The echo made before the failure stays in the list, and the asked values are unchanged: this
  // error leaves the objects as they are instead of replacing them.
  EXPECT_EQ(describe(read_list(xReq.pxObjList)),
            std::string(kTop) + "{4:UpStreamWanIntrf=ppp0,0:UpStreamIntrf=ppp0};" + kIgmp +
                "{18:SnoopingStatus=1};");
  EXPECT_FALSE(testfw::file_exists(sandbox::kConfPath));
  EXPECT_EQ(journal().find("scapi_"), std::string::npos);
  testfw::free_list(xReq.pxObjList);
}

TEST_F(ModifyTest, UpstreamWanIsRebuiltAndEchoed) {
  // Empty names are dropped from the stored value, so ",ppp0,,eth0," becomes "ppp0,eth0". The
  // empty text checks that the setting can be cleared.
  for (const char* pcValue : {",ppp0,,eth0,", ""}) {
    SCOPED_TRACE(pcValue);
    sandbox::reset();
    const Answer xAnswer = modify({{kTop, {{4, "UpStreamWanIntrf", pcValue}}}});
    EXPECT_EQ(xAnswer.nStatus, 0);
    const std::string sRebuilt = *pcValue != '\0' ? "ppp0,eth0" : "";
    EXPECT_EQ(testfw::conf_value("mcast_upstream_wan"), sRebuilt);
    // Identifier 4 writes its rebuilt value to the plain upstream key as well.
    EXPECT_EQ(testfw::conf_value("mcast_upstream"), sRebuilt);
    // The echo carries the value as it was sent, stray commas included, and not the rebuilt one.
    EXPECT_EQ(describe(xAnswer.axObjects), std::string(kTop) + "{4:UpStreamWanIntrf=" + pcValue +
                                               ",0:UpStreamIntrf=" + pcValue + "};");
  }
}

TEST_F(ModifyTest, GeneralQueryEndsTheRequestWithASignalOnly) {
  const pid_t nDaemon = testfw::start_daemon();
  // Identifier 34 sits in the middle on purpose. The 60 before it must not be written, the 999
  // after it would be refused if it were read, and the 31 in the last object would add an echo and
  // start a daemon.
  const Answer xAnswer = modify({{kIgmp, {{9, "QueryInterval", "60"}}},
                                 {kTop, {{34, "ForceGeneralQuery", "1"}, {10, "Q", "999"}}},
                                 {kMld, {{31, "SnoopingStatus", "1"}}}});
  EXPECT_EQ(xAnswer.nStatus, 0);
  EXPECT_FALSE(testfw::file_exists(sandbox::kConfPath)) << "no file written";
  EXPECT_EQ(xAnswer.axObjects.size(), 3U) << "nothing echoed: 31 was never reached";
  EXPECT_NE(journal().find("scapi_killAll mcastd " + std::to_string(SIGUSR1) + " -> 0"),
            std::string::npos);
  EXPECT_EQ(journal().find("scapi_spawn"), std::string::npos);
  // The daemon is a separate process and handles the signal in its own time, so its journal is
  // polled.
  EXPECT_TRUE(testfw::wait_for([&] {
    return testfw::daemon_journal().find(std::to_string(nDaemon) + " general query") !=
           std::string::npos;
  }));
  // The same process number proves the daemon was neither stopped nor replaced.
  EXPECT_EQ(testfw::daemon_pids(), std::to_string(nDaemon));
  EXPECT_EQ(testfw::daemon_journal().find(" signal 2 "), std::string::npos);
}

TEST_F(ModifyTest, UnknownIdentifiersAreSkippedAndTheRestApplied) {
  // The lines counted below are logged at level 6, so the level must be at least INFO.
  unlibtervaneLogLevel = TERVANE_LOG_INFO;
  const Answer xAnswer =
      modify({{kIgmp, {{21, "X", "1"}, {6, "Y", "1"}, {9, "QueryInterval", "33"}}}});
  EXPECT_EQ(xAnswer.nStatus, 0);
  EXPECT_EQ(testfw::conf_value("mcast_igmp_query_interval"), "33");
  size_t unInvalid = 0;
  for (const testfw::SyslogEntry& xEntry : testfw::syslog_entries()) {
    // The match is tied to the end of the line, so the object's name must be the last thing in it.
    // Identifiers 21 and 6 give one such line each, and 9 gives none.
    unInvalid +=
        xEntry.sText.ends_with(std::string("}:Invalid Object Received at tervane SL:") + kIgmp)
            ? 1U
            : 0U;
  }
  EXPECT_EQ(unInvalid, 2U);
  EXPECT_NE(testfw::syslog_text().find("}:MCAST >> MODIFY function :21\n"), std::string::npos);
}

TEST_F(ModifyTest, EmptyRequestWritesTheStoredSettingsAndSignals) {
  // Stored before the request, so the eth0 found in the file can only have come from the database.
  testfw::set_stored(4, "eth0");
  const pid_t nDaemon = testfw::start_daemon();
  const Answer xAnswer = modify({});
  EXPECT_EQ(xAnswer.nStatus, 0);
  EXPECT_EQ(testfw::conf_value("mcast_upstream_wan"), "eth0");
  EXPECT_EQ(testfw::conf_value("mcast_downstream"), "br0");
  EXPECT_NE(journal().find("scapi_killAll mcastd 2 -> 0"), std::string::npos);
  // Stopping takes time, so the process list is polled until it is empty. With snooping off for
  // both protocols no new daemon takes the old one's place.
  EXPECT_TRUE(testfw::wait_for([] { return testfw::daemon_pids().empty(); }))
      << "all switches off: stopped, not started again";
  // The daemon's own journal shows that it ended on signal 2 and not for some other reason.
  EXPECT_NE(testfw::daemon_journal().find(std::to_string(nDaemon) + " signal 2 SIGINT"),
            std::string::npos);
}

}  // namespace
