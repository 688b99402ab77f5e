// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Notifications end to end: which list goes back, what the file holds and
// what the daemon saw.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>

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

using testfw::daemon_journal;
using testfw::NotifyParams;

// Sends notification requests through the library's handler in the sandbox and compares what goes
// back in the request with the daemon's file, the log and the daemon's own journal. A test stores
// settings first, starts a daemon where a restart or signal matters, and then calls notify(),
// which boils the returned object list down to an Outcome and frees it. Stored settings, the read
// counter, the captured log and both journals are shared state, so loops reset or clear what their
// checks depend on. The journals are cleared after the daemon starts and before the request, so
// that only the request's effects are left.
struct Outcome {
  int32_t nStatus;
  bool bHandedBack;
  std::string sWanList;     // parameter 4 of the handed-back list
  std::string sDownstream;  // parameter 5 of it
};

// Fixture for the tests below: one call to send a notification, and one check that tells a real
// restart from a daemon that merely kept running.
class NotifyTest : public testfw::SandboxTest {
 protected:
  // The base set-up goes first, so anything it logs is dropped as well and a test sees only the
  // lines of its own requests.
  void SetUp() override {
    SandboxTest::SetUp();
    testfw::syslog_entries().clear();
  }
  // Sends one notification with the parameters in the given order; a name may appear twice, which
  // some cases rely on. xParams owns the list behind xReq.pxParamList, so it has to outlive the
  // call to handle().
  Outcome notify(uint32_t unId, const std::vector<std::pair<std::string, std::string>>& axParams) {
    NotifyParams xParams(axParams);
    SlRequest xReq = {};
    xReq.unOps = SL_OP_NOTIFY;
    xReq.unNotifyId = unId;
    xReq.pxParamList = xParams.head();
    const int32_t nRet = handle(&xReq);
    // The handler reports its result twice, as return value and in the request, and the two must
    // agree in every test that comes through here.
    EXPECT_EQ(nRet, xReq.nStatus);
    // "(none)" means the parameter was not in the list, which keeps it apart from a parameter that
    // is there with an empty value.
    Outcome xOut{xReq.nStatus, xReq.pxObjList != nullptr, "(none)", "(none)"};
    if (xReq.pxObjList != nullptr) {
      for (const testfw::Object& xObj : testfw::read_list(xReq.pxObjList)) {
        for (const testfw::Param& xParam : xObj.axParams) {
          // Parameters are picked by identifier, in whichever object they stand: 4 is the WAN list
          // and 5 the downstream list.
          if (xParam.nId == 4) {
            xOut.sWanList = xParam.sValue;
          } else if (xParam.nId == 5) {
            xOut.sDownstream = xParam.sValue;
          }
        }
      }
      // A list left in the request belongs to the caller. The values were copied into strings
      // above, so it can go now.
      testfw::free_list(xReq.pxObjList);
    }
    return xOut;
  }
  // What the library asked of process control (the scapi_ lines), as opposed to daemon_journal(),
  // which holds what the daemon itself received.
  static std::string journal() { return platform_journal_text(); }
  // A running daemon and snooping on, so that a restart can be seen.
  static pid_t running_daemon() {
    testfw::set_stored(18, "1");
    return testfw::start_daemon();
  }
  // True only if three things hold: the old process logged the signal, the first pid now running
  // is another one, and that one has the SCHED_RR policy. pcSignal is number and name together, so
  // for pid 41 and "2 SIGINT" the text looked for is "41 signal 2 SIGINT".
  static bool restarted_after(pid_t nOld, const char* pcSignal) {
    const std::string sPids = testfw::daemon_pids();
    return daemon_journal().find(std::to_string(nOld) + " signal " + pcSignal) !=
               std::string::npos &&
           !sPids.empty() && atoi(sPids.c_str()) != nOld &&
           testfw::policy_of(atoi(sPids.c_str())) == SCHED_RR;
  }
};

// An identifier the library does not handle is answered with 0 before any setting is read or file
// written.
TEST_F(NotifyTest, IdentifiersOutsideTheTableTouchNothing) {
  // The two entry lines counted below are looked for at debug level.
  unlibtervaneLogLevel = TERVANE_LOG_DEBUG;
  for (uint32_t unId : {0U, 1U, 4U, 75U, 135U, 0xFFFFFFFFU}) {
    SCOPED_TRACE(unId);
    // The count of two is per request, so the lines of the previous identifier have to go first.
    testfw::syslog_entries().clear();
    const Outcome xOut = notify(unId, {{"conn_ifname", "eth0"}});
    EXPECT_EQ(xOut.nStatus, 0);
    EXPECT_FALSE(xOut.bHandedBack);
    EXPECT_EQ(testfw::db().nReads, 0);
    EXPECT_FALSE(testfw::file_exists(sandbox::kConfPath));
    // The handler's entry line, then the operation's, and nothing else.
    ASSERT_EQ(testfw::syslog_entries().size(), 2U) << testfw::syslog_text();
    EXPECT_NE(testfw::syslog_entries()[1].sText.find("}:MCAST >> NOTIFY function\n"),
              std::string::npos);
  }
}

// When the allocation fails the request ends in -1 before the database is read, and no half-made
// list is left in it.
TEST_F(NotifyTest, NoObjectListIsMinusOne) {
  help_test_fail_allocation(1);
  const Outcome xOut = notify(58, {{"conn_ifname", "eth0"}});
  EXPECT_EQ(xOut.nStatus, -1);
  EXPECT_FALSE(xOut.bHandedBack);
  EXPECT_EQ(testfw::db().nReads, 0);
}

// Removing ppp0 from "eth0,ppp0,ptm0" leaves "eth0,ptm0" in the returned list and in both upstream
// settings of the file, although parameter 3 is stored as ppp0. The stored list is not changed by
// the first round, so the second identifier finds ppp0 there again.
TEST_F(NotifyTest, WanRemovalTakesTheInterfaceOutEverywhere) {
  testfw::set_stored(4, "eth0,ppp0,ptm0");
  testfw::set_stored(3, "ppp0");
  const pid_t nOld = running_daemon();
  for (uint32_t unId : {58U, 103U}) {
    SCOPED_TRACE(unId);
    const Outcome xOut = notify(unId, {{"other", "x"}, {"conn_ifname", "ppp0"}});
    EXPECT_EQ(xOut.nStatus, 0);
    EXPECT_TRUE(xOut.bHandedBack);
    EXPECT_EQ(xOut.sWanList, "eth0,ptm0");
    EXPECT_EQ(testfw::conf_value("mcast_upstream_wan"), "eth0,ptm0");
    EXPECT_EQ(testfw::conf_value("mcast_upstream"), "eth0,ptm0");
    EXPECT_EQ(testfw::conf_value("mcast_downstream"), "br0");
  }
  // Checked once for both rounds: the journal still holds the first daemon's signal, and the pid
  // running now differs from it.
  EXPECT_TRUE(restarted_after(nOld, "2 SIGINT")) << daemon_journal();
  EXPECT_EQ(testfw::db().aunFlagsSeen.at(0), TERVANE_OBJ_FLAG_READ_SELF)
      << "the object read sets the bit";
  EXPECT_EQ(testfw::db().aunFlagsSeen.at(1), 0U) << "the settings load does not";
}

// Notification 74 leaves the list alone if parameter 3 names an upstream, and a value of at most
// one character, such as "" or "0", does not count as a name. Notifications 58 and 103 remove the
// interface whatever parameter 3 says.
TEST_F(NotifyTest, WanDownKeepsAUserChosenUpstream) {
  struct Case {
    uint32_t unId;
    const char* pcUserUpstream;
    bool bRemoved;
  };
  const Case axCases[] = {
      {74, "ppp0", false}, {74, "", true}, {74, "0", true}, {58, "ppp0", true}, {103, "a1", true}};
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(testing::Message() << xCase.unId << " upstream [" << xCase.pcUserUpstream << "]");
    // A file written for the previous case would otherwise satisfy, or spoil, the check for the
    // file below.
    sandbox::reset();
    testfw::set_stored(4, "eth0,ppp0");
    testfw::set_stored(3, xCase.pcUserUpstream);
    const Outcome xOut = notify(xCase.unId, {{"conn_ifname", "eth0"}});
    EXPECT_EQ(xOut.nStatus, 0);
    EXPECT_EQ(xOut.bHandedBack, xCase.bRemoved);
    // The file is written exactly when the interface is removed; a kept upstream leaves no trace.
    EXPECT_EQ(testfw::file_exists(sandbox::kConfPath), xCase.bRemoved);
    if (xCase.bRemoved) {
      EXPECT_EQ(xOut.sWanList, "ppp0");
    }
  }
}

// Finding the name and removing it follow different rules. The search accepts any substring, so
// eth0 is found in "eth0.5", but only a whole entry is taken out, so that list goes back and into
// the file unchanged. An empty name is found in the same way and removes nothing.
TEST_F(NotifyTest, MembershipIsASubstringTest) {
  // pcAfter is null where the name is not found, because then no list goes back to compare with.
  struct Case {
    const char* pcWanList;
    std::vector<std::pair<std::string, std::string>> axParams;
    bool bFound;
    const char* pcAfter;
  };
  const Case axCases[] = {
      {"eth0.5", {{"conn_ifname", "eth0"}}, true, "eth0.5"},
      {"eth1", {{"conn_ifname", "eth0"}}, false, nullptr},
      {"eth0", {}, true, "eth0"},  // absent name reads "0"
      {"eth1", {}, false, nullptr},
      {"eth0", {{"conn_ifname", "eth0"}, {"conn_ifname", "eth9"}}, false, nullptr},  // last wins
      {"eth0", {{"conn_ifname", ""}}, true, "eth0"},
  };
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.pcWanList);
    sandbox::reset();
    testfw::syslog_entries().clear();
    testfw::set_stored(4, xCase.pcWanList);
    const Outcome xOut = notify(58, xCase.axParams);
    EXPECT_EQ(xOut.nStatus, 0);
    EXPECT_EQ(xOut.bHandedBack, xCase.bFound);
    if (xCase.bFound) {
      EXPECT_EQ(xOut.sWanList, xCase.pcAfter);
      EXPECT_EQ(testfw::conf_value("mcast_upstream_wan"), xCase.pcAfter);
    } else {
      // A name that is not found shows only in the log: the status stays 0 and no file appears.
      EXPECT_FALSE(testfw::file_exists(sandbox::kConfPath));
      EXPECT_NE(testfw::syslog_text().find("is not Found  ... IGNORING ..."), std::string::npos);
    }
  }
}

// A removal reads the database twice, first the objects to edit and then the full settings. If the
// first read fails the request is dropped with status 0 and no list; if the second fails the
// status is -1, yet the list already edited still goes back.
TEST_F(NotifyTest, FailedReadsDropOrHandBackAsTheyCome) {
  testfw::set_stored(4, "eth0,ppp0");
  testfw::set_stored(5, "br0,br1");
  const pid_t nDaemon = running_daemon();
  // nFailRead is the number of the read that fails, counted from the start of the request.
  struct Case {
    uint32_t unId;
    const char* pcParam;
    const char* pcName;
    int nFailRead;
    int32_t nStatus;
    bool bHandedBack;
  };
  const Case axCases[] = {
      {58, "conn_ifname", "ppp0", 1, 0, false},  // the object read
      {58, "conn_ifname", "ppp0", 2, -1, true},  // the settings load, after the edit
      {134, "bridge_connname", "br1", 1, 0, false},
      {134, "bridge_connname", "br1", 2, -1, true},
  };
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(testing::Message() << xCase.unId << " read " << xCase.nFailRead);
    // Counting restarts for each case, after the daemon's start and the earlier requests, so that
    // 1 and 2 mean this request's own reads.
    testfw::db().nReads = 0;
    testfw::db().nFailRead = xCase.nFailRead;
    const Outcome xOut = notify(xCase.unId, {{xCase.pcParam, xCase.pcName}});
    EXPECT_EQ(xOut.nStatus, xCase.nStatus);
    EXPECT_EQ(xOut.bHandedBack, xCase.bHandedBack);
    if (xCase.bHandedBack) {
      // Taking ppp0 from "eth0,ppp0" leaves eth0, and taking br1 from "br0,br1" leaves br0.
      EXPECT_EQ(xCase.unId == 58 ? xOut.sWanList : xOut.sDownstream,
                xCase.unId == 58 ? "eth0" : "br0")
          << "the edit is handed back";
    }
  }
  // Holds for all four cases together, as nothing is reset between them: without loaded settings
  // no file is written and the daemon is left alone.
  EXPECT_FALSE(testfw::file_exists(sandbox::kConfPath));
  EXPECT_EQ(testfw::daemon_pids(), std::to_string(nDaemon)) << "no signal";
  EXPECT_EQ(journal().find("scapi_"), std::string::npos);
}

// Every entry equal to the name goes, not just the first: "br0,br1,br0" without br0 is "br1". The
// WAN list goes back as stored.
TEST_F(NotifyTest, BridgeRemovalChangesOnlyTheDownstream) {
  testfw::set_stored(5, "br0,br1,br0");
  testfw::set_stored(4, "eth0");
  testfw::set_stored(3, "ppp0");
  const pid_t nOld = running_daemon();
  const Outcome xOut = notify(134, {{"bridge_connname", "br0"}});
  EXPECT_EQ(xOut.nStatus, 0);
  EXPECT_TRUE(xOut.bHandedBack);
  EXPECT_EQ(xOut.sDownstream, "br1");
  EXPECT_EQ(xOut.sWanList, "eth0");
  EXPECT_EQ(testfw::conf_value("mcast_downstream"), "br1");
  EXPECT_EQ(testfw::conf_value("mcast_upstream_wan"), "eth0");
  // Parameter 3 is stored as ppp0, but the file's upstream follows the WAN list in parameter 4.
  EXPECT_EQ(testfw::conf_value("mcast_upstream"), "eth0") << "loaded as the database has it";
  EXPECT_TRUE(restarted_after(nOld, "2 SIGINT"));

  testfw::syslog_entries().clear();
  // The line about a missing bridge has to come out even when only errors are logged.
  unlibtervaneLogLevel = TERVANE_LOG_ERROR;
  const Outcome xMissing = notify(134, {{"bridge_connname", "br7"}});
  EXPECT_FALSE(xMissing.bHandedBack);
  EXPECT_NE(testfw::syslog_text().find("}:br_iface_name:br7 is not Found  ... IGNORING ...\n"),
            std::string::npos);
}

// Notification 2 runs two handlers in turn on one list. Parameter 4 is stored empty, so the status
// handler can find ptm0 only because the modify handler has put it there first; swapping them
// would lose the restart.
TEST_F(NotifyTest, DefaultWanUpAtStartUpBecomesUpstreamAndRestarts) {
  testfw::set_stored(3, "");
  testfw::set_stored(4, "");
  const pid_t nOld = running_daemon();
  const Outcome xOut = notify(2, {{"conn_ifname", "ptm0"}});
  EXPECT_EQ(xOut.nStatus, 0);
  EXPECT_TRUE(xOut.bHandedBack);
  EXPECT_EQ(xOut.sWanList, "ptm0");
  EXPECT_EQ(testfw::conf_value("mcast_upstream"), "ptm0");
  EXPECT_EQ(testfw::conf_value("mcast_upstream_wan"), "ptm0");
  // The modify handler sends nothing (the name came from conn_ifname); the
  // status handler finds ptm0 in parameter 4 and restarts with SIGINT.
  EXPECT_EQ(daemon_journal().find(" signal 1 SIGHUP"), std::string::npos);
  EXPECT_TRUE(restarted_after(nOld, "2 SIGINT")) << daemon_journal();
  EXPECT_EQ(testfw::db().nReads, 3) << "object read, modify's load, status handler's load";
}

// Notification 89 takes the name from new_conn_ifname, or from conn_ifname if that is absent, and
// makes it the upstream and the whole WAN list. A user's upstream of two or more characters, such
// as "a1", blocks this. The daemon is signalled only if the name came from new_conn_ifname and
// new_wanstatus is exactly "Up".
TEST_F(NotifyTest, DefaultWanChangeMakesTheNewWanUpstream) {
  // pcUserUpstream is what parameter 3 holds before the request, and bSighup tells whether the
  // running daemon must be told to read its file again.
  struct Case {
    const char* pcName;
    std::vector<std::pair<std::string, std::string>> axParams;
    const char* pcUserUpstream;
    const char* pcUpstream;  // null: nothing changes
    bool bSighup;
  };
  const std::string s300(300, 'n');
  const Case axCases[] = {
      {"up", {{"new_conn_ifname", "nas0"}, {"new_wanstatus", "Up"}}, "", "nas0", true},
      {"up with a one-character user upstream",
       {{"new_conn_ifname", "nas0"}, {"new_wanstatus", "Up"}},
       "0",
       "nas0",
       true},
      {"status up in lower case",
       {{"new_conn_ifname", "nas0"}, {"new_wanstatus", "up"}},
       "",
       "nas0",
       false},
      {"status Up and more",
       {{"new_conn_ifname", "nas0"}, {"new_wanstatus", "Upx"}},
       "",
       "nas0",
       false},
      {"status U", {{"new_conn_ifname", "nas0"}, {"new_wanstatus", "U"}}, "", "nas0", false},
      {"a one-letter new name",
       {{"new_conn_ifname", "a"}, {"conn_ifname", "eth4"}},
       "",
       "a",
       false},
      {"no names at all: an empty upstream", {{"new_wanstatus", "Up"}}, "", "", false},
      {"status absent", {{"new_conn_ifname", "nas0"}}, "", "nas0", false},
      {"no new name: conn_ifname at boot-up",
       {{"conn_ifname", "eth4"}, {"new_wanstatus", "Up"}},
       "",
       "eth4",
       false},
      {"user chose an upstream",
       {{"new_conn_ifname", "nas0"}, {"new_wanstatus", "Up"}},
       "a1",
       nullptr,
       false},
  };
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.pcName);
    sandbox::reset();
    testfw::set_stored(3, xCase.pcUserUpstream);
    // A value none of the cases brings along, so a replaced list can be told from one handed back
    // untouched.
    testfw::set_stored(4, "old0");
    const pid_t nDaemon = running_daemon();
    // Done after the daemon is up, so that the journal checks below see the request alone.
    platform_journal_clear();
    testfw::syslog_entries().clear();
    unlibtervaneLogLevel = TERVANE_LOG_DEBUG;
    const Outcome xOut = notify(89, xCase.axParams);
    // Set back at once: the level is a global of the library and would stay raised for whatever
    // runs next.
    unlibtervaneLogLevel = TERVANE_LOG_DEFAULT_LEVEL;
    EXPECT_EQ(xOut.nStatus, 0);
    EXPECT_TRUE(xOut.bHandedBack);
    if (xCase.pcUpstream == nullptr) {
      // Even with the edit blocked the list goes back, just as it was read, and the file is not
      // written.
      EXPECT_EQ(xOut.sWanList, "old0");
      EXPECT_FALSE(testfw::file_exists(sandbox::kConfPath));
    } else {
      EXPECT_EQ(xOut.sWanList, xCase.pcUpstream);
      EXPECT_EQ(testfw::conf_value("mcast_upstream"), xCase.pcUpstream);
      EXPECT_EQ(testfw::conf_value("mcast_upstream_wan"), xCase.pcUpstream);
    }
    // Only an upstream taken from conn_ifname, or from no name at all, is
    // the boot-up case.
    const bool bBootUp = std::none_of(xCase.axParams.begin(), xCase.axParams.end(),
                                      [](const auto& x) { return x.first == "new_conn_ifname"; });
    EXPECT_EQ(testfw::syslog_text().find("MCAST >> No wan is configured as Proxy WAN ,Use default "
                                         "wan as proxy wan at bootup\n") != std::string::npos,
              bBootUp && xCase.pcUpstream != nullptr)
        << testfw::syslog_text();
    // The library's own signals, as process control saw them: the running
    // daemon re-reads its file, and stays the only one.
    EXPECT_EQ(journal().find("scapi_killAll mcastd 1 -> 0") != std::string::npos, xCase.bSighup)
        << journal();
    EXPECT_EQ(journal().find("scapi_spawn"), std::string::npos) << journal();
    EXPECT_EQ(testfw::daemon_pids(), std::to_string(nDaemon));
    if (xCase.bSighup) {
      // The daemon notes a signal in its own time, after the request has returned, so the check
      // has to wait for the entry.
      EXPECT_TRUE(testfw::wait_for([&] {
        return daemon_journal().find(std::to_string(nDaemon) + " signal 1 SIGHUP") !=
               std::string::npos;
      }));
      EXPECT_EQ(testfw::policy_of(nDaemon), SCHED_RR) << "the daemon that stays";
    }
  }

  // No daemon running: the new default WAN that is up starts one.
  sandbox::reset();
  testfw::set_stored(3, "");
  // running_daemon() is not called here, so snooping has to be switched on by hand for a daemon to
  // be started.
  testfw::set_stored(18, "1");
  notify(89, {{"new_conn_ifname", "nas0"}, {"new_wanstatus", "Up"}});
  const std::vector<pid_t> anStarted = testfw::pids_of(testfw::daemon_pids());
  // Exactly one: the request must start a daemon, and must not start a second.
  ASSERT_EQ(anStarted.size(), 1U);
  EXPECT_EQ(testfw::policy_of(anStarted[0]), SCHED_RR);

  sandbox::reset();
  testfw::set_stored(3, "");
  // The list and the file have different limits: all 300 characters go back, while the file gets
  // the first 255. Without new_wanstatus no signal is due.
  const Outcome xLong = notify(89, {{"new_conn_ifname", s300}});
  EXPECT_EQ(xLong.sWanList, s300) << "the whole name goes back";
  EXPECT_EQ(testfw::conf_value("mcast_upstream"), std::string(255, 'n'));
  EXPECT_EQ(testfw::conf_value("mcast_upstream_wan"), std::string(255, 'n'));
}

// The status handler looks for the connection's name as a substring of the
// upstream WAN list; an empty name is in every list, and an absent one reads
// as "0".
TEST_F(NotifyTest, WanStatusRestartsOnlyForAnUpstreamWan) {
  // As long as a value the list library holds can be: every character read.
  const std::string kLongList = std::string(TERVANE_VALUE_SIZE - 5, 'x') + "ptm9";
  // bRestart is the only thing that differs between outcomes: status, returned list and file are
  // the same for every case. The long list is 1,019 times x and then ptm9, so a search that
  // stopped short of the end would miss the name.
  struct Case {
    const char* pcName;
    std::vector<std::pair<std::string, std::string>> axParams;
    const char* pcWanList;
    bool bRestart;
  };
  const Case axCases[] = {
      {"upstream WAN", {{"conn_ifname", "ptm0"}}, "eth0,ptm0", true},
      {"another WAN", {{"conn_ifname", "nas9"}}, "eth0,ptm0", false},
      {"empty name", {{"conn_ifname", ""}}, "ethx", true},
      {"no name, a 0 in the list", {}, "eth0", true},
      {"no name, no 0 in the list", {}, "ethx,ptm1", false},
      {"the last of two names", {{"conn_ifname", "ptm0"}, {"conn_ifname", "nas9"}}, "ptm0", false},
      {"the name ends a list of 1,023 characters",
       {{"conn_ifname", "ptm9"}},
       kLongList.c_str(),
       true},
  };
  // The three identifiers are held to the same table, so a change to one that leaves the others
  // behind shows up here.
  for (const uint32_t unId : {3U, 73U, 100U}) {
    for (const Case& xCase : axCases) {
      SCOPED_TRACE(testing::Message() << unId << ", " << xCase.pcName);
      sandbox::reset();
      testfw::set_stored(4, xCase.pcWanList);
      const pid_t nOld = running_daemon();
      // From here on a scapi_ line can only come from the request, which the cases without a
      // restart depend on.
      platform_journal_clear();
      const Outcome xOut = notify(unId, xCase.axParams);
      EXPECT_EQ(xOut.nStatus, 0);
      EXPECT_FALSE(xOut.bHandedBack);
      EXPECT_FALSE(testfw::file_exists(sandbox::kConfPath)) << "the status handler writes no file";
      if (xCase.bRestart) {
        EXPECT_TRUE(restarted_after(nOld, "2 SIGINT")) << daemon_journal();
      } else {
        // No restart means no call to process control at all, not merely a signal without effect.
        EXPECT_EQ(journal().find("scapi_"), std::string::npos) << journal();
        EXPECT_EQ(testfw::daemon_pids(), std::to_string(nOld));
        EXPECT_NE(testfw::syslog_text().find(" is not Found  ... IGNORING ...\n"),
                  std::string::npos)
            << testfw::syslog_text();
      }
    }
  }
}

// Notification 2 runs the status handler on the list the modify handler
// left, also when that handler's read failed: an empty name is in any list.
TEST_F(NotifyTest, DefaultWanUpRunsTheStatusHandlerAfterAFailedRead) {
  // The name alone decides: "" is a substring of whatever list is left, nas9 is not.
  struct Case {
    const char* pcName;
    bool bRestart;
  };
  for (const Case& xCase : {Case{"", true}, Case{"nas9", false}}) {
    SCOPED_TRACE(testing::Message() << "conn_ifname [" << xCase.pcName << "]");
    sandbox::reset();
    testfw::set_stored(3, "");
    testfw::set_stored(4, "ptm0");
    const pid_t nOld = running_daemon();
    platform_journal_clear();
    // Zeroed after the daemon's start, so that the failing read is the modify handler's first one.
    testfw::db().nReads = 0;
    testfw::db().nFailRead = 1;
    const Outcome xOut = notify(2, {{"conn_ifname", xCase.pcName}});
    EXPECT_EQ(xOut.nStatus, 0);
    EXPECT_FALSE(testfw::file_exists(sandbox::kConfPath)) << "the modify handler stopped";
    if (xCase.bRestart) {
      EXPECT_TRUE(restarted_after(nOld, "2 SIGINT")) << daemon_journal();
      EXPECT_EQ(testfw::db().nReads, 2) << "the failed read, the status handler's load";
    } else {
      EXPECT_EQ(journal().find("scapi_"), std::string::npos) << journal();
      // The status handler loads the settings only after a match, so without one the failed read
      // stays the only read.
      EXPECT_EQ(testfw::db().nReads, 1);
    }
  }
}

// Each handler keeps a value up to its own length (63 characters for the
// status change's connection, 255 for a removed name, 1,023 for the WAN
// modify's names) and cuts the rest.
TEST_F(NotifyTest, EachHandlerKeepsItsLongestValue) {
  // The longest name the status handler keeps whole.
  const std::string s63(63, 'x');
  struct StatusCase {
    std::string sWanList;
    bool bRestart;
  };
  // A 64-character name, kept as its first 63: in the list only when they are.
  for (const StatusCase& xCase :
       {StatusCase{s63 + "z", true}, StatusCase{s63.substr(1) + "z", false}}) {
    SCOPED_TRACE("status change, list of " + std::to_string(xCase.sWanList.size()));
    sandbox::reset();
    testfw::set_stored(4, xCase.sWanList);
    const pid_t nOld = running_daemon();
    platform_journal_clear();
    // The name is 63 times x and a y, cut to the 63 x. The first list has such a run before its z
    // and matches. The second has only 62 x, so nothing restarts.
    notify(3, {{"conn_ifname", s63 + "y"}});
    EXPECT_EQ(journal().find("scapi_killAll mcastd 2 ") != std::string::npos, xCase.bRestart)
        << journal();
    // A restart shows in a changed pid, and no restart in the very same one.
    EXPECT_EQ(xCase.bRestart, testfw::daemon_pids() != std::to_string(nOld));
  }

  // A 256-character name, kept as its first 255, which is the list's one entry.
  sandbox::reset();
  const std::string s255(255, 'r');
  testfw::set_stored(4, s255);
  // Uncut, the 256 characters would not be found in a list of 255. Cut, they equal its one entry,
  // and the list ends up empty.
  const Outcome xRemoved = notify(58, {{"conn_ifname", s255 + "s"}});
  EXPECT_EQ(xRemoved.sWanList, "") << "the entry equal to the kept name went";

  // A 1,024-character new name, or at boot-up the current one, kept as its
  // first 1,023, goes back whole.
  for (const char* pcName : {"new_conn_ifname", "conn_ifname"}) {
    SCOPED_TRACE(pcName);
    sandbox::reset();
    // An upstream chosen by the user would block the change and hide the length being tested.
    testfw::set_stored(3, "");
    const std::string s1023(1023, 'n');
    // Of 1,024 characters only the closing m is lost, whichever of the two parameters the name
    // comes from.
    const Outcome xNew = notify(89, {{pcName, s1023 + "m"}});
    EXPECT_EQ(xNew.sWanList, s1023);
  }
}

}  // namespace
