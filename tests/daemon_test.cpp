// Daemon control, run for real against the stand-in daemon in the sandbox.
#include "daemon/daemon.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <vector>

#include "journal.h"
#include "sandbox/sandbox.h"
#include "scapi_control.h"
#include "support/daemon.h"
#include "support/framework.h"
#include "support/log_capture.h"
#include "tervane/log.h"
#include "tervane/tervane.h"

namespace {

using testfw::daemon_journal;
using testfw::daemon_pids;

double seconds_of(const std::function<void()>& fnRun) {
  timespec xStart = {};
  timespec xEnd = {};
  clock_gettime(CLOCK_MONOTONIC, &xStart);
  fnRun();
  clock_gettime(CLOCK_MONOTONIC, &xEnd);
  return static_cast<double>(xEnd.tv_sec - xStart.tv_sec) +
         static_cast<double>(xEnd.tv_nsec - xStart.tv_nsec) / 1e9;
}

McastConfig with_switch(int32_t McastConfig::*pSwitch, int32_t nValue) {
  McastConfig xCfg = {};
  xCfg.*pSwitch = nValue;
  return xCfg;
}

class DaemonTest : public testfw::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    testfw::syslog_entries().clear();
    sandbox::write_file(sandbox::kConfPath, "mcast_grp_entries=\"\"\n");
  }
  static std::string journal() { return platform_journal_text(); }
};

TEST_F(DaemonTest, NoPidFileAndNothingOnDoesNothing) {
  unlibtervaneLogLevel = TERVANE_LOG_DEBUG;
  const McastConfig xCfg = {};
  EXPECT_LT(seconds_of([&] { sl_mcastSignalDaemon(SIGINT, &xCfg); }), 0.5);
  EXPECT_EQ(journal(), "");
  ASSERT_EQ(testfw::syslog_entries().size(), 1U);
  EXPECT_NE(testfw::syslog_entries()[0].sText.find("}:MCAST >> Received the signal :2 #### \n"),
            std::string::npos);
}

TEST_F(DaemonTest, StartsADaemonUnderRoundRobinForEachSwitch) {
  for (int32_t McastConfig::*pSwitch :
       {&McastConfig::mcast_igmp_snooping_status, &McastConfig::mcast_igmp_proxy_status,
        &McastConfig::mcast_mld_snooping_status, &McastConfig::mcast_mld_proxy_status}) {
    sandbox::reset();
    platform_journal_clear();
    const McastConfig xCfg = with_switch(pSwitch, 1);
    EXPECT_LT(seconds_of([&] { sl_mcastSignalDaemon(SIGINT, &xCfg); }), 0.9)
        << "no pid file: no signal and no pause";
    EXPECT_EQ(journal().find("scapi_killAll"), std::string::npos);
    EXPECT_NE(journal().find("scapi_spawn 1 [/opt/zandor/usr/sbin/mcastd -b -c /tmp/mcast.conf &]"),
              std::string::npos)
        << journal();
    const std::string sPids = daemon_pids();
    ASSERT_FALSE(sPids.empty());
    const pid_t nPid = atoi(sPids.c_str());
    int nPriority = 0;
    EXPECT_EQ(testfw::policy_of(nPid, &nPriority), SCHED_RR);
    EXPECT_EQ(nPriority, 1);
    EXPECT_NE(daemon_journal().find(std::to_string(nPid) + " start conf=/tmp/mcast.conf"),
              std::string::npos);
  }
}

TEST_F(DaemonTest, SwitchValueTwoIsNotOn) {
  const McastConfig xCfg = with_switch(&McastConfig::mcast_igmp_snooping_status, 2);
  sl_mcastSignalDaemon(SIGINT, &xCfg);
  EXPECT_EQ(journal(), "");
  EXPECT_EQ(daemon_pids(), "");
}

TEST_F(DaemonTest, RunningDaemonIsStoppedAndNotStartedWhenAllIsOff) {
  const pid_t nOld = testfw::start_daemon();
  const McastConfig xCfg = {};
  EXPECT_LT(seconds_of([&] { sl_mcastSignalDaemon(SIGINT, &xCfg); }), 0.5)
      << "nothing to start, nothing to wait for";
  EXPECT_NE(journal().find("scapi_killAll mcastd 2 -> 0"), std::string::npos);
  EXPECT_EQ(journal().find("scapi_spawn"), std::string::npos);
  EXPECT_TRUE(testfw::wait_for([] { return daemon_pids().empty(); }));
  EXPECT_NE(daemon_journal().find(std::to_string(nOld) + " signal 2 SIGINT"), std::string::npos);
}

// How a restart goes with daemons that are slow to write their pid file, slow
// to exit, keep or lose their pid file, or ignore SIGINT. Process control
// returns as soon as its shell does, so all of it is the library's waiting.
TEST_F(DaemonTest, RestartWaitsOnTheDaemonNotTheClock) {
  enum class Rr : uint8_t { New, Nobody };
  struct Case {
    const char* pcName;
    int nPidDelayMs;
    int nExitDelayMs;
    const char* pcPidFileAtExit;
    bool bIgnoreSigint;
    Rr eRr;            // which process ends under SCHED_RR
    size_t unDaemons;  // running when the call returns
    double dMinSeconds;
    double dMaxSeconds;
  };
  const Case axCases[] = {
      {"plain", 0, 0, "own", false, Rr::New, 1, 0, 0.5},
      {"pid file after 50 ms", 50, 0, "own", false, Rr::New, 1, 0.05, 0.55},
      {"pid file after 300 ms", 300, 0, "own", false, Rr::New, 1, 0.3, 0.8},
      {"exit after 300 ms", 0, 300, "own", false, Rr::New, 1, 0.3, 0.8},
      {"exit after 1500 ms", 0, 1500, "own", false, Rr::New, 2, 1.0, 1.5},
      {"stale pid file kept at exit", 0, 0, "keep", false, Rr::New, 1, 0, 0.5},
      {"pid file always removed", 0, 0, "always", false, Rr::New, 1, 0, 0.5},
      {"SIGINT ignored", 0, 0, "own", true, Rr::New, 2, 1.0, 1.5},
      {"pid file after 1200 ms", 1200, 0, "own", false, Rr::Nobody, 1, 1.0, 1.5},
  };
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.pcName);
    sandbox::reset();
    testfw::syslog_entries().clear();
    unlibtervaneLogLevel = TERVANE_LOG_ERROR;
    setenv("MCASTD_PID_DELAY_MS", std::to_string(xCase.nPidDelayMs).c_str(), 1);
    setenv("MCASTD_EXIT_DELAY_MS", std::to_string(xCase.nExitDelayMs).c_str(), 1);
    setenv("MCASTD_PID_FILE_AT_EXIT", xCase.pcPidFileAtExit, 1);
    setenv("MCASTD_IGNORE_SIGINT", xCase.bIgnoreSigint ? "1" : "0", 1);
    const pid_t nOld = testfw::start_daemon(xCase.nPidDelayMs + 3000);
    ASSERT_GT(nOld, 0);
    const McastConfig xCfg = with_switch(&McastConfig::mcast_igmp_snooping_status, 1);
    const double dSeconds = seconds_of([&] { sl_mcastSignalDaemon(SIGINT, &xCfg); });
    EXPECT_GE(dSeconds, xCase.dMinSeconds);
    EXPECT_LT(dSeconds, xCase.dMaxSeconds);
    const std::vector<pid_t> anPids = testfw::pids_of(daemon_pids());
    EXPECT_EQ(anPids.size(), xCase.unDaemons) << daemon_pids();
    std::vector<pid_t> anNew = anPids;
    std::erase(anNew, nOld);
    ASSERT_EQ(anNew.size(), 1U) << "one daemon started";
    EXPECT_NE(testfw::policy_of(nOld), SCHED_RR) << "the old daemon";
    EXPECT_EQ(testfw::policy_of(anNew[0]) == SCHED_RR, xCase.eRr == Rr::New) << "the new daemon";
    const bool bLate =
        testfw::syslog_text().find("MCAST >> mcastd did not write its pid file in time\n") !=
        std::string::npos;
    EXPECT_EQ(bLate, xCase.eRr == Rr::Nobody) << testfw::syslog_text();
  }
}

// Restart after restart, with daemons that take up to 300 ms to write their
// pid file: each new daemon is rescheduled, and none is left over.
TEST_F(DaemonTest, EveryRestartReschedulesTheNewDaemonAndLeavesOne) {
  const McastConfig xCfg = with_switch(&McastConfig::mcast_mld_proxy_status, 1);
  const int anDelays[] = {0, 50, 300, 10};
  pid_t nLast = 0;
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE("restart " + std::to_string(i));
    setenv("MCASTD_PID_DELAY_MS", std::to_string(anDelays[i % 4]).c_str(), 1);
    sl_mcastSignalDaemon(SIGINT, &xCfg);
    const std::vector<pid_t> anPids = testfw::pids_of(daemon_pids());
    ASSERT_EQ(anPids.size(), 1U) << daemon_pids();
    EXPECT_NE(anPids[0], nLast);
    EXPECT_EQ(testfw::policy_of(anPids[0]), SCHED_RR);
    nLast = anPids[0];
  }
}

TEST_F(DaemonTest, LostPidFileStillStopsTheRunningDaemon) {
  const pid_t nOld = testfw::start_daemon();
  unlink(sandbox::kPidPath);
  const McastConfig xCfg = with_switch(&McastConfig::mcast_igmp_proxy_status, 1);
  sl_mcastSignalDaemon(SIGINT, &xCfg);
  const std::vector<pid_t> anPids = testfw::pids_of(daemon_pids());
  ASSERT_EQ(anPids.size(), 1U) << daemon_pids();
  EXPECT_NE(anPids[0], nOld);
  EXPECT_NE(daemon_journal().find(std::to_string(nOld) + " signal 2 SIGINT"), std::string::npos);
}

TEST_F(DaemonTest, GeneralQueryWithoutSettingsOnlySignals) {
  const pid_t nPid = testfw::start_daemon();
  EXPECT_LT(seconds_of([] { sl_mcastSignalDaemon(SIGUSR1, nullptr); }), 0.1);
  EXPECT_NE(journal().find("scapi_killAll mcastd " + std::to_string(SIGUSR1) + " -> 0"),
            std::string::npos);
  EXPECT_EQ(journal().find("scapi_spawn"), std::string::npos);
  EXPECT_TRUE(testfw::wait_for([&] {
    return daemon_journal().find(std::to_string(nPid) + " general query") != std::string::npos;
  }));
  EXPECT_EQ(daemon_pids(), std::to_string(nPid)) << "the daemon goes on running";
  EXPECT_EQ(testfw::policy_of(nPid), SCHED_OTHER);
}

TEST_F(DaemonTest, FailedSpawnReadsNoPidFile) {
  const pid_t nPid = testfw::start_daemon();
  const McastConfig xCfg = with_switch(&McastConfig::mcast_mld_snooping_status, 1);
  scapi_test_fail_next_spawn();
  sl_mcastSignalDaemon(SIGHUP, &xCfg);  // keeps the daemon running
  EXPECT_NE(journal().find("scapi_spawn 1 [refused] -> -1"), std::string::npos);
  EXPECT_EQ(daemon_pids(), std::to_string(nPid));
  EXPECT_EQ(testfw::policy_of(nPid), SCHED_OTHER) << "the pid file was read after all";
}

// A pid file that no daemon can overwrite: what it names is all the library
// sees after the start.
TEST_F(DaemonTest, ForeignPidFilesScheduleNothing) {
  const pid_t nOther = fork();
  if (nOther == 0) {
    execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(nOther, 0);
  const pid_t nGone = fork();
  if (nGone == 0) {
    _exit(0);
  }
  waitpid(nGone, nullptr, 0);
  const std::string axContents[] = {"",
                                    "   ",
                                    "garbage\n",
                                    "0\n",
                                    "-1\n",
                                    std::to_string(getpid()) + "\n",
                                    std::to_string(nOther) + "\n",
                                    std::to_string(nGone) + "\n",
                                    "99999999999\n"};
  for (const std::string& sContent : axContents) {
    SCOPED_TRACE("pid file: " + sContent);
    sandbox::reset();
    testfw::plant_fixed_pid_file(sContent);
    const McastConfig xCfg = with_switch(&McastConfig::mcast_igmp_snooping_status, 1);
    sl_mcastSignalDaemon(SIGINT, &xCfg);
    // The new daemon cannot write it: the wait ends at its bound.
    EXPECT_EQ(testfw::policy_of(nOther), SCHED_OTHER);
    EXPECT_EQ(testfw::policy_of(0), SCHED_OTHER) << "the calling thread";
    EXPECT_EQ(testfw::policy_of(getpid()), SCHED_OTHER);
    for (const std::string& sPid : {daemon_pids()}) {
      if (!sPid.empty()) {
        EXPECT_EQ(testfw::policy_of(atoi(sPid.c_str())), SCHED_OTHER)
            << "not named in the pid file";
      }
    }
  }
  kill(nOther, SIGKILL);
  waitpid(nOther, nullptr, 0);
}

}  // namespace
