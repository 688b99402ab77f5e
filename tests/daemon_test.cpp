// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Daemon control, run for real against the stand-in daemon in the sandbox.
#include "daemon/daemon.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "daemon/identity.h"
#include "journal.h"
#include "log/log.h"
#include "sandbox/sandbox.h"
#include "scapi_control.h"
#include "support/class_change.h"
#include "support/daemon.h"
#include "support/descriptors.h"
#include "support/framework.h"
#include "support/fresh_load.h"
#include "support/log_capture.h"
#include "support/look_swap.h"
#include "support/short_write.h"
#include "support/slow_kill.h"
#include "support/test_clock.h"
#include "support/walk_count.h"
#include "system/clock.h"
#include "system/process.h"
#include "system/watch.h"
#include "tervane/tervane.h"

namespace {

using testfw::daemon_journal;
using testfw::daemon_pids;

// How often fnRun read the library's clock: every wait reads it at its
// start and at each of its steps, and nothing else does where no start is
// being looked for.
int64_t clock_reads_of(const std::function<void()>& fnRun) {
  const int64_t nBefore = testfw::clock_reads();
  fnRun();
  return testfw::clock_reads() - nBefore;
}

McastConfig with_switch(int32_t McastConfig::*pSwitch, int32_t nValue) {
  McastConfig xCfg = {};
  xCfg.*pSwitch = nValue;
  return xCfg;
}

class DaemonTest : public testfw::DaemonSandboxTest {
 protected:
  static std::string journal() { return platform_journal_text(); }
};

TEST_F(DaemonTest, NoPidFileAndNothingOnDoesNothing) {
  unlibtervaneLogLevel = TERVANE_LOG_DEBUG;
  const McastConfig xCfg = {};
  EXPECT_EQ(clock_reads_of([&] { signal_daemon(SIGINT, &xCfg); }), 0) << "a wait";
  // No platform call, no file: only the line that reports the signal.
  EXPECT_EQ(journal(),
            "syslog 7 sl_mcastSignalDaemon \"MCAST >> Received the signal :2 #### \\n\"\n");
}

TEST_F(DaemonTest, StartsADaemonUnderRoundRobinForEachSwitch) {
  for (int32_t McastConfig::*pSwitch :
       {&McastConfig::mcast_igmp_snooping_status, &McastConfig::mcast_igmp_proxy_status,
        &McastConfig::mcast_mld_snooping_status, &McastConfig::mcast_mld_proxy_status}) {
    sandbox::reset();
    platform_journal_clear();
    const McastConfig xCfg = with_switch(pSwitch, 1);
    signal_daemon(SIGINT, &xCfg);
    // No pid file: no signal, so no wait for an exit.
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

// The class is read as the library reads it, where libc's readers answer
// ENOSYS, as musl's do: by the tests, the sandbox and the host alike.
TEST_F(DaemonTest, TheClassIsReadWhereLibcsReadersAnswerENOSYS) {
  struct sched_param xParam = {};
  errno = 0;
  ASSERT_EQ(sched_getscheduler(0), -1);
  ASSERT_EQ(errno, ENOSYS);
  ASSERT_EQ(sched_getparam(0, &xParam), -1);
  const McastConfig xOn = with_switch(&McastConfig::mcast_igmp_snooping_status, 1);
  signal_daemon(SIGINT, &xOn);
  const std::vector<pid_t> anOurs = testfw::our_daemons();
  ASSERT_EQ(anOurs.size(), 1U) << daemon_pids();
  int nPriority = 0;
  bool bResetOnFork = true;
  EXPECT_EQ(testfw::policy_of(anOurs[0], &nPriority, &bResetOnFork), SCHED_RR);
  EXPECT_EQ(nPriority, 1);
  EXPECT_FALSE(bResetOnFork);
  EXPECT_EQ(sandbox::pids_in_round_robin(), std::to_string(anOurs[0]));
  EXPECT_EQ(testfw::policy_of(getpid(), &nPriority), SCHED_OTHER);
  EXPECT_EQ(nPriority, 0);
}

// A request that starts no daemon looks at the pid file once, whatever it
// finds there.
TEST_F(DaemonTest, ARequestThatStartsNoDaemonLooksAtThePidFileOnce) {
  const McastConfig xOff = {};
  const McastConfig xOn = with_switch(&McastConfig::mcast_igmp_snooping_status, 1);
  struct Case {
    const char* pcWhat;
    bool bDaemon;
    std::function<void()> fnRequest;
  };
  const Case axCases[] = {
      {"restart, nothing wanted, none runs", false, [&] { signal_daemon(SIGINT, &xOff); }},
      {"restart, nothing wanted, one runs", true, [&] { signal_daemon(SIGINT, &xOff); }},
      {"reload, one runs", true, [&] { signal_daemon(SIGHUP, &xOn); }},
      {"reload, nothing wanted, none runs", false, [&] { signal_daemon(SIGHUP, &xOff); }},
      {"the general query, one runs", true, [&] { signal_daemon(16, &xOn); }},
      {"the general query, none runs", false, [&] { signal_daemon(16, &xOn); }},
      {"uninitialise, one runs", true, [] { (void)tervane::signal_every_daemon(SIGINT); }},
  };
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.pcWhat);
    sandbox::reset();
    testfw::fresh_load();
    if (xCase.bDaemon) {
      ASSERT_GT(testfw::start_daemon(), 0);
    }
    platform_journal_clear();
    testfw::count_looks_at(sandbox::kPidPath);
    xCase.fnRequest();
    EXPECT_EQ(testfw::looks_counted(), 1);
    EXPECT_EQ(journal().find("scapi_spawn"), std::string::npos) << journal();
  }
}

// A daemon is wanted when one of the four switches holds exactly 1: each
// switch at 0, 1, 2 and -1, the others at 0, through a restart.
TEST_F(DaemonTest, WhichSettingsWantADaemon) {
  using Switch = int32_t McastConfig::*;
  struct Case {
    const char* pcSwitch;
    Switch pSwitch;
    int32_t nValue;
    bool bWanted;
  };
  constexpr Switch kIgmpSnooping = &McastConfig::mcast_igmp_snooping_status;  // 18
  constexpr Switch kIgmpProxy = &McastConfig::mcast_igmp_proxy_status;        // 19
  constexpr Switch kMldSnooping = &McastConfig::mcast_mld_snooping_status;    // 31
  constexpr Switch kMldProxy = &McastConfig::mcast_mld_proxy_status;          // 32
  const Case axCases[] = {
      {"18", kIgmpSnooping, 0, false}, {"18", kIgmpSnooping, 1, true},
      {"18", kIgmpSnooping, 2, false}, {"18", kIgmpSnooping, -1, false},
      {"19", kIgmpProxy, 0, false},    {"19", kIgmpProxy, 1, true},
      {"19", kIgmpProxy, 2, false},    {"19", kIgmpProxy, -1, false},
      {"31", kMldSnooping, 0, false},  {"31", kMldSnooping, 1, true},
      {"31", kMldSnooping, 2, false},  {"31", kMldSnooping, -1, false},
      {"32", kMldProxy, 0, false},     {"32", kMldProxy, 1, true},
      {"32", kMldProxy, 2, false},     {"32", kMldProxy, -1, false},
  };
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(testing::Message() << xCase.pcSwitch << " = " << xCase.nValue);
    sandbox::reset();
    platform_journal_clear();
    const McastConfig xCfg = with_switch(xCase.pSwitch, xCase.nValue);
    signal_daemon(SIGINT, &xCfg);
    EXPECT_EQ(journal().find("scapi_spawn") != std::string::npos, xCase.bWanted) << journal();
    EXPECT_EQ(testfw::our_daemons().size(), xCase.bWanted ? 1U : 0U) << daemon_pids();
  }
}

TEST_F(DaemonTest, SwitchValueTwoIsNotOn) {
  const McastConfig xCfg = with_switch(&McastConfig::mcast_igmp_snooping_status, 2);
  signal_daemon(SIGINT, &xCfg);
  EXPECT_EQ(journal(), "");
  EXPECT_EQ(daemon_pids(), "");
}

// A restart or a reload whose settings want no daemon stops the running one
// before it returns and starts none: a reload does not have it re-read a
// file that switches all off.
TEST_F(DaemonTest, ARunningDaemonIsStoppedWhenAllIsOff) {
  for (const int32_t nSignal : {SIGINT, SIGHUP}) {
    SCOPED_TRACE(nSignal == SIGINT ? "restart" : "reload");
    sandbox::reset();
    platform_journal_clear();
    const pid_t nOld = testfw::start_daemon();
    ASSERT_GT(nOld, 0);
    const McastConfig xOff = {};
    signal_daemon(nSignal, &xOff);
    EXPECT_NE(journal().find("scapi_killAll mcastd 2 -> 0"), std::string::npos) << journal();
    EXPECT_EQ(journal().find("scapi_killAll mcastd 1 "), std::string::npos) << journal();
    EXPECT_EQ(journal().find("scapi_spawn"), std::string::npos) << journal();
    EXPECT_EQ(daemon_pids(), "") << "stopped before the request returned";
    EXPECT_NE(daemon_journal().find(std::to_string(nOld) + " signal 2 SIGINT"), std::string::npos);
    EXPECT_EQ(daemon_journal().find(std::to_string(nOld) + " signal 1 SIGHUP"), std::string::npos);
  }
}

// A daemon slow to exit is not polled through its slowness: the wait sleeps
// until the kernel tells of its exit, on any descriptor, 0 too, which it
// closes. A wait reads the clock once a step: polled, it would read it some
// 500 times.
TEST_F(DaemonTest, AStopSleepsUntilTheDaemonExits) {
  if (!testfw::pidfd_given()) {
    GTEST_SKIP() << "no pidfd here (a kernel before 5.3, or valgrind): the waits poll";
  }
  for (const bool bZeroFree : {false, true}) {
    SCOPED_TRACE(bZeroFree ? "descriptor 0 free" : "the descriptors as they are");
    sandbox::reset();
    testfw::set_daemon_knob("exit-delay", "500");
    ASSERT_GT(testfw::start_daemon(), 0);
    signal_daemon(SIGUSR1, nullptr);  // known, without the load's walk below
    const McastConfig xOff = {};
    const int nSaved = bZeroFree ? fcntl(0, F_DUPFD_CLOEXEC, 10) : -1;
    if (bZeroFree) {
      close(0);
    }
    const int64_t nBefore = testfw::clock_reads();
    {
      const testfw::ClockHeld xHeld;  // its 500 ms never meet the bound
      signal_daemon(SIGINT, &xOff);
    }
    const int64_t nReads = testfw::clock_reads() - nBefore;
    const bool bZeroClosed = fcntl(0, F_GETFD) < 0;
    if (bZeroFree) {
      dup2(nSaved, 0);
      close(nSaved);
      EXPECT_TRUE(bZeroClosed) << "the watch's descriptor was left open";
    }
    EXPECT_LE(nReads, 6);
    EXPECT_EQ(daemon_pids(), "");
    EXPECT_EQ(testfw::syslog_messages(), "") << "the wait ran out";
  }
}

// With one descriptor left, a start goes as it goes with many, and a stop
// still ends its daemon: process control cannot read /proc to signal it by
// name, so it is killed, and the wait for its exit gives its watch's
// descriptor to the looks.
TEST_F(DaemonTest, OneDescriptorLeftServesTheLooks) {
  struct Case {
    const char* pcWhat;
    bool bRunning;
    bool bWanted;
    const char* pcMessages;
  };
  const Case axCases[] = {
      {"a start", false, true, ""},
      {"a stop", true, false, "MCAST >> mcastd did not stop on signal 2: killed\n"},
  };
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.pcWhat);
    sandbox::reset();
    testfw::fresh_load();
    testfw::syslog_entries().clear();
    if (xCase.bRunning) {
      ASSERT_GT(testfw::start_daemon(), 0);
    }
    signal_daemon(SIGUSR1, nullptr);  // the load's walk of /proc takes two
    const McastConfig xCfg =
        with_switch(&McastConfig::mcast_igmp_snooping_status, xCase.bWanted ? 1 : 0);
    testfw::with_descriptors_left(1, [&] { signal_daemon(SIGINT, &xCfg); });
    const std::vector<pid_t> anOurs = testfw::our_daemons();
    ASSERT_EQ(anOurs.size(), xCase.bWanted ? 1U : 0U) << daemon_pids();
    if (xCase.bWanted) {
      EXPECT_EQ(testfw::policy_of(anOurs[0]), SCHED_RR);
    }
    EXPECT_EQ(testfw::syslog_messages(), xCase.pcMessages);
  }
}

// How a restart goes with daemons that are slow to write their pid file, slow
// to exit, keep or lose their pid file, or ignore SIGINT. Process control
// returns as soon as its shell does, so all of it is the library's waiting.
// A slow daemon is held at a FIFO. One let go within the wait is let go
// while the library's clock stands still, so no load can make its wait run
// out first; the bounds themselves, each in its own millisecond, are
// DaemonWaitTest's.
TEST_F(DaemonTest, RestartWaitsOnTheDaemonNotTheClock) {
  enum class Hold : uint8_t { None, PidFile, Exit };
  struct Case {
    const char* pcName;
    Hold eHold;
    bool bLetGo;  // within the wait; else only after the request
    const char* pcPidFileAtExit;
    bool bIgnoreSigint;
    bool bLate;    // the pid file comes after the wait: the daemon is found by its program
    bool bKilled;  // the old daemon outlived SIGINT's wait
  };
  const Case axCases[] = {
      {"plain", Hold::None, false, "own", false, false, false},
      {"pid file late within the wait", Hold::PidFile, true, "own", false, false, false},
      {"pid file after the wait", Hold::PidFile, false, "own", false, true, false},
      {"exit late within the wait", Hold::Exit, true, "own", false, false, false},
      {"exit after the wait", Hold::Exit, false, "own", false, false, true},
      {"stale pid file kept at exit", Hold::None, false, "keep", false, false, false},
      {"pid file always removed", Hold::None, false, "always", false, false, false},
      {"SIGINT ignored", Hold::None, false, "own", true, false, true},
  };
  const char* pcHold = "/tmp/mcastd.hold";
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.pcName);
    sandbox::reset();
    testfw::syslog_entries().clear();
    unlibtervaneLogLevel = TERVANE_LOG_ERROR;
    ASSERT_EQ(mkfifo(pcHold, 0600), 0);
    testfw::set_daemon_knob("pid-file-at-exit", xCase.pcPidFileAtExit);
    testfw::set_daemon_knob("ignore-sigint", xCase.bIgnoreSigint ? "1" : "0");
    if (xCase.eHold == Hold::Exit) {
      testfw::set_daemon_knob("exit-hold", pcHold);
    }
    const pid_t nOld = testfw::start_daemon();
    ASSERT_GT(nOld, 0);
    if (xCase.eHold == Hold::PidFile) {
      testfw::set_daemon_knob("pid-hold", pcHold);  // the new daemon's
    }
    const McastConfig xCfg = with_switch(&McastConfig::mcast_igmp_snooping_status, 1);
    if (xCase.bLetGo) {
      const testfw::ClockHeld xHeld;
      std::thread xLetGo([&] { EXPECT_TRUE(testfw::release_hold(pcHold)); });
      signal_daemon(SIGINT, &xCfg);
      xLetGo.join();
    } else {
      signal_daemon(SIGINT, &xCfg);
    }
    const std::vector<pid_t> anPids = testfw::pids_of(daemon_pids());
    ASSERT_EQ(anPids.size(), 1U) << daemon_pids();
    EXPECT_NE(anPids[0], nOld) << "a new daemon";
    EXPECT_EQ(testfw::policy_of(anPids[0]), SCHED_RR);
    const std::string sLog = testfw::syslog_text();
    EXPECT_EQ(
        sLog.find("MCAST >> mcastd did not write its pid file in time\n") != std::string::npos,
        xCase.bLate)
        << sLog;
    EXPECT_EQ(sLog.find("MCAST >> mcastd did not stop on signal 2: killed\n") != std::string::npos,
              xCase.bKilled)
        << sLog;
  }
}

// Waiting costs the machine little: the library sleeps between its looks at
// a daemon slow to exit, instead of spinning. Each step of a wait reads the
// clock once and sleeps at least a quarter millisecond where no exit wakes
// it (its shortest step, which a held clock keeps it at): whatever the
// machine's load, at most four looks a millisecond of real time (a spin
// would look thousands of times).
TEST_F(DaemonTest, AWaitSleepsBetweenItsLooks) {
  testfw::set_daemon_knob("exit-delay", "400");
  ASSERT_GT(testfw::start_daemon(), 0);
  const McastConfig xOff = {};
  timespec xStart = {};
  clock_gettime(CLOCK_MONOTONIC, &xStart);
  const int64_t nReads = clock_reads_of([&] {
    const testfw::ClockHeld xHeld;  // its 400 ms never meet the bound
    signal_daemon(SIGINT, &xOff);
  });
  timespec xEnd = {};
  clock_gettime(CLOCK_MONOTONIC, &xEnd);
  const int64_t nRealMs =
      (xEnd.tv_sec - xStart.tv_sec) * 1000 + (xEnd.tv_nsec - xStart.tv_nsec) / 1000000;
  EXPECT_LE(nReads, 4 * nRealMs + 20);
  EXPECT_NE(daemon_journal().find(" exit\n"), std::string::npos) << "it left by itself";
  EXPECT_EQ(daemon_pids(), "");
}

// Restart after restart, with daemons that take up to 300 ms to write their
// pid file (never past the bound: the clock is held): each new daemon is
// rescheduled, and none is left over.
TEST_F(DaemonTest, EveryRestartReschedulesTheNewDaemonAndLeavesOne) {
  const testfw::ClockHeld xHeld;
  const McastConfig xCfg = with_switch(&McastConfig::mcast_mld_proxy_status, 1);
  const int anDelays[] = {0, 50, 300, 10};
  pid_t nLast = 0;
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE("restart " + std::to_string(i));
    testfw::set_daemon_knob("pid-delay", std::to_string(anDelays[i % 4]));
    signal_daemon(SIGINT, &xCfg);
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
  signal_daemon(SIGINT, &xCfg);
  const std::vector<pid_t> anPids = testfw::pids_of(daemon_pids());
  ASSERT_EQ(anPids.size(), 1U) << daemon_pids();
  EXPECT_NE(anPids[0], nOld);
  EXPECT_NE(daemon_journal().find(std::to_string(nOld) + " signal 2 SIGINT"), std::string::npos);
}

TEST_F(DaemonTest, GeneralQueryWithoutSettingsOnlySignals) {
  const pid_t nPid = testfw::start_daemon();
  EXPECT_EQ(clock_reads_of([] { signal_daemon(SIGUSR1, nullptr); }), 0) << "a wait";
  EXPECT_NE(journal().find("scapi_killAll mcastd " + std::to_string(SIGUSR1) + " -> 0"),
            std::string::npos);
  EXPECT_EQ(journal().find("scapi_spawn"), std::string::npos);
  EXPECT_TRUE(testfw::wait_for([&] {
    return daemon_journal().find(std::to_string(nPid) + " general query") != std::string::npos;
  }));
  EXPECT_EQ(daemon_pids(), std::to_string(nPid)) << "the daemon goes on running";
  EXPECT_EQ(testfw::policy_of(nPid), SCHED_OTHER);
}

// The pid file alone says that a daemon is there to hear a signal: with a
// stale one and no daemon, every verb still signals; without one, none does.
TEST_F(DaemonTest, APidFileIsTheSignOfADaemon) {
  const McastConfig xOff = {};
  const McastConfig xOn = with_switch(&McastConfig::mcast_igmp_snooping_status, 1);
  struct Case {
    int32_t nSignal;
    const McastConfig* pxCfg;
  };
  const Case axCases[] = {
      {SIGINT, &xOff}, {SIGINT, nullptr}, {SIGHUP, &xOn}, {SIGHUP, nullptr}, {SIGUSR1, nullptr},
  };
  for (const Case& xCase : axCases) {
    for (const bool bPidFile : {true, false}) {
      SCOPED_TRACE(testing::Message() << "signal " << xCase.nSignal << ", settings "
                                      << (xCase.pxCfg == nullptr ? "none" : "given")
                                      << (bPidFile ? ", stale pid file" : ", no pid file"));
      sandbox::reset();
      platform_journal_clear();
      if (bPidFile) {
        sandbox::write_file(sandbox::kPidPath, "999999\n");
      }
      signal_daemon(xCase.nSignal, xCase.pxCfg);
      const std::string sSent = "scapi_killAll mcastd " + std::to_string(xCase.nSignal) + " ";
      EXPECT_EQ(journal().find(sSent) != std::string::npos, bPidFile) << journal();
      EXPECT_EQ(testfw::syslog_text().find("MCAST >> Removed a"), std::string::npos)
          << "a pid file of ours is never taken for a plant";
    }
  }
}

TEST_F(DaemonTest, FailedSpawnWaitsForNoPidFile) {
  testfw::start_daemon();
  const McastConfig xCfg = with_switch(&McastConfig::mcast_mld_snooping_status, 1);
  unlibtervaneLogLevel = TERVANE_LOG_ERROR;
  scapi_test_fail_next_spawn();
  signal_daemon(SIGINT, &xCfg);
  EXPECT_NE(journal().find("scapi_spawn 1 [refused] -> -1"), std::string::npos);
  EXPECT_EQ(daemon_pids(), "");
  EXPECT_EQ(testfw::syslog_text(), "") << "no pid file was waited for";
}

// A pid file that no daemon can overwrite, naming nothing or processes of
// other programs: none of them is rescheduled, and the new daemon, found by
// its program once its wait has ended, is.
TEST_F(DaemonTest, ForeignPidFilesScheduleOnlyTheDaemon) {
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
    signal_daemon(SIGINT, &xCfg);
    // The new daemon cannot write it: the wait ends at its bound.
    EXPECT_EQ(testfw::policy_of(nOther), SCHED_OTHER);
    EXPECT_EQ(testfw::policy_of(0), SCHED_OTHER) << "the calling thread";
    EXPECT_EQ(testfw::policy_of(getpid()), SCHED_OTHER);
    const std::vector<pid_t> anDaemons = testfw::pids_of(daemon_pids());
    EXPECT_EQ(anDaemons.size(), 1U) << daemon_pids();
    for (pid_t nPid : anDaemons) {
      EXPECT_EQ(testfw::policy_of(nPid), SCHED_RR) << "found by its program";
    }
  }
  kill(nOther, SIGKILL);
  waitpid(nOther, nullptr, 0);
}

// More daemons than any fixed set could hold, each slow to exit and keeping
// its pid file, and a new one slow to write its own: none of the old ones is
// taken for the new one.
TEST_F(DaemonTest, ACrowdOfOldDaemonsIsNeverTakenForTheNewOne) {
  testfw::set_daemon_knob("exit-delay", "1500");
  testfw::set_daemon_knob("pid-file-at-exit", "keep");
  std::vector<pid_t> anOld;
  for (int i = 0; i < 20; ++i) {
    anOld.push_back(testfw::start_daemon());
    ASSERT_GT(anOld.back(), 0);
  }
  testfw::set_daemon_knob("exit-delay", "0");
  testfw::set_daemon_knob("pid-delay", "100");  // the old pid file stays a while
  const McastConfig xCfg = with_switch(&McastConfig::mcast_igmp_snooping_status, 1);
  // Not through the fixture: the crowd was never the library's to wait for.
  {
    const testfw::ClockHeld xHeld;  // the new one names itself within the bound
    sl_mcastSignalDaemon(SIGINT, &xCfg);
  }
  const pid_t nNew = atoi(testfw::file_text(sandbox::kPidPath).c_str());
  EXPECT_EQ(std::count(anOld.begin(), anOld.end(), nNew), 0) << "pid file names an old daemon";
  EXPECT_EQ(testfw::policy_of(nNew), SCHED_RR);
  for (pid_t nPid : anOld) {
    EXPECT_NE(testfw::policy_of(nPid), SCHED_RR) << nPid;
  }
  EXPECT_TRUE(testfw::wait_for([] { return testfw::pids_of(daemon_pids()).size() == 1; }))
      << daemon_pids();
}

// A daemon that opens its pid file in place blocks on a FIFO there until
// someone opens it for reading: the library never does, ends that daemon,
// removes the FIFO and starts one that can write its pid file.
TEST_F(DaemonTest, FifoAtThePidPathIsRemovedNeverOpened) {
  unlibtervaneLogLevel = TERVANE_LOG_ERROR;
  ASSERT_EQ(mkfifo(sandbox::kPidPath, 0644), 0);
  testfw::start_daemon(0);
  ASSERT_TRUE(testfw::wait_for([] { return !daemon_pids().empty(); }));
  const pid_t nBlocked = atoi(daemon_pids().c_str());
  const McastConfig xCfg = with_switch(&McastConfig::mcast_mld_snooping_status, 1);
  signal_daemon(SIGINT, &xCfg);
  const std::vector<pid_t> anPids = testfw::pids_of(daemon_pids());
  ASSERT_EQ(anPids.size(), 1U) << daemon_pids();
  EXPECT_NE(anPids[0], nBlocked);
  EXPECT_EQ(testfw::policy_of(anPids[0]), SCHED_RR);
  EXPECT_EQ(testfw::file_text(sandbox::kPidPath), std::to_string(anPids[0]) + "\n");
  EXPECT_EQ(daemon_journal().find(std::to_string(nBlocked) + " pid file written"),
            std::string::npos)
      << "the blocked daemon was let go";
  EXPECT_NE(testfw::syslog_text().find(
                "}:MCAST >> Removed a FIFO at /var/run/mcastd.pid so that mcastd can write its "
                "pid file\n"),
            std::string::npos)
      << testfw::syslog_text();
}

// A link or a socket at the pid path goes before a start, each named in its
// ERROR line, and the new daemon writes its own pid file.
TEST_F(DaemonTest, LinksAndSocketsAtThePidPathAreRemoved) {
  unlibtervaneLogLevel = TERVANE_LOG_ERROR;
  struct Case {
    const char* pcKind;
    std::function<void()> fnPlant;
  };
  const Case axCases[] = {
      {"link", [] { ASSERT_EQ(symlink("/run/elsewhere", sandbox::kPidPath), 0); }},
      {"socket",
       [] {
         const int nSocket = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un xAddr = {};
         xAddr.sun_family = AF_UNIX;
         snprintf(xAddr.sun_path, sizeof(xAddr.sun_path), "%s", sandbox::kPidPath);
         ASSERT_EQ(bind(nSocket, reinterpret_cast<const sockaddr*>(&xAddr), sizeof(xAddr)), 0);
         close(nSocket);
       }},
  };
  const McastConfig xCfg = with_switch(&McastConfig::mcast_igmp_snooping_status, 1);
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.pcKind);
    sandbox::reset();
    testfw::syslog_entries().clear();
    xCase.fnPlant();
    signal_daemon(SIGINT, &xCfg);
    const std::vector<pid_t> anPids = testfw::pids_of(daemon_pids());
    ASSERT_EQ(anPids.size(), 1U) << daemon_pids();
    EXPECT_EQ(testfw::policy_of(anPids[0]), SCHED_RR);
    EXPECT_NE(testfw::syslog_text().find(std::string("}:MCAST >> Removed a ") + xCase.pcKind +
                                         " at /var/run/mcastd.pid so that mcastd can write its "
                                         "pid file\n"),
              std::string::npos)
        << testfw::syslog_text();
    EXPECT_FALSE(testfw::file_exists("/run/elsewhere")) << "never written through";
  }
}

// A process of another user that takes the name mcastd while the library
// waits for its new daemon, named by a pid file of that user or of the
// library's own: it runs another program and never gets SCHED_RR. The new
// daemon does, named by its own file or found by its program.
TEST_F(DaemonTest, AnotherUsersProcessOfAnotherProgramIsNeverTrusted) {
  constexpr uid_t kOtherUser = 4321;
  struct Case {
    const char* pcName;
    uid_t nFileOwner;
    bool bFixed;  // the pid file cannot be replaced
  };
  const Case axCases[] = {
      {"other user's pid file", kOtherUser, false},
      {"other user's pid file, fixed", kOtherUser, true},
      {"own pid file naming the other user's process, fixed", geteuid(), true},
  };
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.pcName);
    sandbox::reset();
    int anGo[2];
    ASSERT_EQ(pipe(anGo), 0);
    const pid_t nFake = fork();
    if (nFake == 0) {
      signal(SIGINT, SIG_IGN);
      char cGo = 0;
      if (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0 || read(anGo[0], &cGo, 1) != 1) {
        _exit(1);
      }
      // The library waits for its new daemon, slow to write its pid file,
      // once that daemon has started.
      while (daemon_journal().find(" start ") == std::string::npos) {
        usleep(1000);
      }
      prctl(PR_SET_NAME, "mcastd");
      for (;;) {
        pause();
      }
    }
    close(anGo[0]);
    if (!testfw::wait_for([&] { return sandbox::owner_of(nFake) == kOtherUser; }, 1000)) {
      kill(nFake, SIGKILL);
      waitpid(nFake, nullptr, 0);
      GTEST_SKIP() << "no other user to be here";
    }
    const std::string sPid = std::to_string(nFake) + "\n";
    if (xCase.bFixed) {
      testfw::plant_fixed_pid_file(sPid, xCase.nFileOwner);
    } else {
      sandbox::write_file(sandbox::kPidPath, sPid);
      ASSERT_EQ(chown(sandbox::kPidPath, xCase.nFileOwner, xCase.nFileOwner), 0);
    }
    ASSERT_EQ(write(anGo[1], "g", 1), 1);
    close(anGo[1]);
    testfw::set_daemon_knob("pid-delay", "300");
    const McastConfig xCfg = with_switch(&McastConfig::mcast_igmp_proxy_status, 1);
    {
      const testfw::ClockHeld xHeld;  // the 300 ms fit in the bound
      signal_daemon(SIGINT, &xCfg);
    }
    EXPECT_NE(daemon_journal().find(" pid file written"), std::string::npos)
        << "the library waited for its daemon";
    EXPECT_EQ(testfw::policy_of(nFake), SCHED_OTHER);
    const std::vector<pid_t> anOurs = testfw::pids_of(daemon_pids());
    std::vector<pid_t> anNew = anOurs;
    std::erase(anNew, nFake);
    ASSERT_EQ(anNew.size(), 1U) << daemon_pids();
    EXPECT_EQ(testfw::policy_of(anNew[0]), SCHED_RR) << "the daemon, by its program";
    kill(nFake, SIGKILL);
    waitpid(nFake, nullptr, 0);
  }
}

// A directory at the pid path keeps the daemon from writing its pid file;
// the library still knows the daemon it started, and the next restart ends
// it rather than starting a second one beside it.
TEST_F(DaemonTest, ADaemonWithoutItsPidFileIsStillKnown) {
  ASSERT_EQ(mkdir(sandbox::kPidPath, 0755), 0);
  const McastConfig xCfg = with_switch(&McastConfig::mcast_igmp_snooping_status, 1);
  signal_daemon(SIGINT, &xCfg);
  const std::string sFirst = daemon_pids();
  ASSERT_EQ(testfw::pids_of(sFirst).size(), 1U);
  signal_daemon(SIGINT, &xCfg);
  const std::vector<pid_t> anPids = testfw::pids_of(daemon_pids());
  ASSERT_EQ(anPids.size(), 1U) << daemon_pids();
  EXPECT_NE(std::to_string(anPids[0]), sFirst);
  EXPECT_NE(daemon_journal().find(sFirst + " signal 2 SIGINT"), std::string::npos);
  // Found by the start's own look, it is known: no request walks /proc for it.
  const int nWalks = testfw::proc_walks();
  signal_daemon(SIGUSR1, nullptr);
  signal_daemon(SIGUSR1, nullptr);
  EXPECT_EQ(testfw::proc_walks(), nWalks);
}

// A daemon the library never knew (it came after the load's one look) and a
// pid file that names no daemon of ours: the signal to every mcastd reaches
// it, so a restart that wants none returns only once it has gone.
TEST_F(DaemonTest, ADaemonNoPidFileNamesIsGoneBeforeARestartReturns) {
  signal_daemon(SIGUSR1, nullptr);  // the load's look: nothing there
  testfw::set_daemon_knob("exit-delay", "300");
  const pid_t nUnknown = testfw::start_daemon();
  ASSERT_GT(nUnknown, 0);
  sandbox::write_file(sandbox::kPidPath, "1\n");
  const McastConfig xOff = {};
  {
    const testfw::ClockHeld xHeld;  // the 300 ms fit in the bound
    signal_daemon(SIGINT, &xOff);
  }
  EXPECT_EQ(daemon_pids(), "") << "returned while the daemon it signalled was leaving";
  EXPECT_NE(daemon_journal().find(std::to_string(nUnknown) + " signal 2 SIGINT"),
            std::string::npos);
}

// A daemon whose death the kernel takes its time over (its SIGKILL lands
// 400 ms late on the library's clock, as freeing a big daemon's memory on a
// slow CPU makes it): the request never has two daemons alive
// at once, sampled every few milliseconds, and exactly one of ours runs
// when it is done.
TEST_F(DaemonTest, ASlowDeathNeverLeavesTwoDaemons) {
  testfw::set_daemon_knob("ignore-sigint", "1");
  const pid_t nOld = testfw::start_daemon();
  ASSERT_GT(nOld, 0);
  testfw::set_daemon_knob("ignore-sigint", "0");
  testfw::land_kills(testfw::KillLands::Late, 400);
  std::atomic<bool> bDone = false;
  std::atomic<size_t> unMost = 0;
  std::thread xSampler([&] {
    while (!bDone) {
      unMost = std::max(unMost.load(), testfw::our_daemons().size());
      usleep(2000);
    }
  });
  const McastConfig xCfg = with_switch(&McastConfig::mcast_igmp_snooping_status, 1);
  signal_daemon(SIGINT, &xCfg);
  bDone = true;
  xSampler.join();
  testfw::land_kills(testfw::KillLands::AtOnce);
  EXPECT_EQ(unMost.load(), 1U) << "two daemons alive at once";
  const std::vector<pid_t> anOurs = testfw::our_daemons();
  ASSERT_EQ(anOurs.size(), 1U) << daemon_pids();
  EXPECT_NE(anOurs[0], nOld);
  EXPECT_EQ(testfw::policy_of(anOurs[0]), SCHED_RR);
}

// A pass over the daemon's threads that changed one is followed by a
// second; one that changed none, or could not list them, is not.
TEST_F(DaemonTest, APassThatChangedNoThreadIsNotRepeated) {
  struct Case {
    const char* pcWhat;
    bool bOtherClass;  // the daemon moved out of its class beforehand
    bool bNoDescriptor;
    int nListings;
  };
  const Case axCases[] = {
      {"under its class already", false, false, 1},
      {"under another class", true, false, 2},
      {"its threads cannot be listed", true, true, 1},
  };
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.pcWhat);
    sandbox::reset();
    testfw::fresh_load();
    const pid_t nDaemon = testfw::start_daemon();
    ASSERT_GT(nDaemon, 0);
    tervane::sys::set_daemon_scheduling(nDaemon);
    ASSERT_EQ(testfw::policy_of(nDaemon), SCHED_RR);
    if (xCase.bOtherClass) {
      const sched_param xOther = {};
      ASSERT_EQ(sched_setscheduler(nDaemon, SCHED_OTHER, &xOther), 0);
    }
    const std::string sTasks = "/proc/" + std::to_string(nDaemon) + "/task";
    testfw::count_opens_of(sTasks.c_str());
    if (xCase.bNoDescriptor) {
      testfw::with_no_descriptor_left([&] { tervane::sys::set_daemon_scheduling(nDaemon); });
    } else {
      tervane::sys::set_daemon_scheduling(nDaemon);
    }
    EXPECT_EQ(testfw::opens_counted(), xCase.nListings);
  }
}

// A pid file is read as "%d" reads it: white space of any length and kind
// before the pid is passed over, and the daemon it names is found.
TEST_F(DaemonTest, APidAfterAnyWhiteSpaceIsRead) {
  const pid_t nDaemon = testfw::start_daemon();
  ASSERT_GT(nDaemon, 0);
  const std::string sPid = std::to_string(nDaemon) + "\n";
  for (const size_t unBlanks : {size_t{0}, size_t{1}, size_t{62}, size_t{63}, size_t{64},
                                size_t{65}, size_t{200}, size_t{5000}}) {
    SCOPED_TRACE(testing::Message() << unBlanks << " blanks");
    std::string sBlanks;
    for (size_t i = 0; i < unBlanks; ++i) {
      sBlanks += " \t\n\v\f\r"[i % 6];
    }
    sandbox::write_file(sandbox::kPidPath, sBlanks + sPid);
    const tervane::Look xLook = tervane::pid_file_daemon();
    EXPECT_EQ(xLook.eKind, tervane::Look::Yes);
    EXPECT_EQ(xLook.nPid, nDaemon);
  }
}

// A daemon whose pid file names only its parent, gone by the time the file
// is there, is found by its program at the first read: no wait to the
// bound, no ERROR line, and it gets its class.
TEST_F(DaemonTest, APidFileNamingAGoneParentIsLookedPast) {
  testfw::set_daemon_knob("pid-then-fork", "2");
  unlibtervaneLogLevel = TERVANE_LOG_ERROR;
  const McastConfig xOn = with_switch(&McastConfig::mcast_igmp_snooping_status, 1);
  signal_daemon(SIGINT, &xOn);
  testfw::set_daemon_knob("pid-then-fork", "0");
  EXPECT_EQ(testfw::syslog_messages(), "");
  const std::vector<pid_t> anOurs = testfw::our_daemons();
  ASSERT_EQ(anOurs.size(), 1U) << daemon_pids();
  EXPECT_NE(std::to_string(anOurs[0]) + "\n", testfw::file_text(sandbox::kPidPath));
  EXPECT_EQ(testfw::policy_of(anOurs[0]), SCHED_RR);
}

// Each wait on the daemon ends at its bound's millisecond, on the held
// clock: a daemon that leaves within the bound is not killed (or not taken
// for stuck), one still there at it is. The daemon ignores SIGINT, the
// library's SIGKILL never lands, and the test ends the daemon itself at the
// clock read the case names, counted from its wait's start.
TEST_F(DaemonTest, EachWaitEndsAtItsBoundsMillisecond) {
  if (!testfw::pidfd_given()) {
    GTEST_SKIP() << "no pidfd here: the waits' steps are not the same";
  }
  struct Case {
    const char* pcWhat;
    bool bKillWait;     // the wait after SIGKILL, else the one after SIGINT
    int64_t nLeavesMs;  // when the daemon leaves, from its wait's start
    bool bKilled;
    bool bStuck;
  };
  const Case axCases[] = {
      {"gone in the SIGINT wait's last millisecond", false, 999, false, false},
      {"there when the SIGINT wait's second ends", false, 1000, true, false},
      {"gone in the kill wait's last millisecond", true, 1999, true, false},
      {"there when the kill wait's two seconds end", true, 2000, true, true},
  };
  constexpr int64_t kStart = 1000000;
  const McastConfig xOff = {};
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.pcWhat);
    sandbox::reset();
    testfw::fresh_load();
    testfw::set_daemon_knob("ignore-sigint", "1");
    const pid_t nDaemon = testfw::start_daemon();
    ASSERT_GT(nDaemon, 0);
    testfw::land_kills(testfw::KillLands::Never);
    // Gone as the library sees it: a zombie, or reaped. (On its way out it
    // lets go of its program first, and still counts as leaving.)
    const auto fnLeave = [nDaemon] {
      (void)kill(nDaemon, SIGKILL);
      EXPECT_TRUE(testfw::wait_for([&] {
        const std::string sStat =
            testfw::file_text(("/proc/" + std::to_string(nDaemon) + "/stat").c_str());
        return sStat.empty() || sStat.find(") Z ") != std::string::npos;
      }));
    };
    // The wait's first read is its start, the next follows its first look.
    const auto fnScript = [fnLeave](int64_t nLeavesMs) {
      testfw::script_clock({kStart, kStart + nLeavesMs}, fnLeave);
    };
    if (xCase.bKillWait) {
      testfw::after_next_exit_watch([&] {
        testfw::script_clock({kStart, kStart + 1000});
        testfw::after_next_exit_watch([&] { fnScript(xCase.nLeavesMs); });
      });
    } else {
      testfw::after_next_exit_watch([&] { fnScript(xCase.nLeavesMs); });
    }
    testfw::syslog_entries().clear();
    unlibtervaneLogLevel = TERVANE_LOG_ERROR;
    signal_daemon(SIGINT, &xOff);
    testfw::reset_clock();
    testfw::land_kills(testfw::KillLands::AtOnce);
    testfw::set_daemon_knob("ignore-sigint", "0");
    const std::string sKilled = "MCAST >> mcastd did not stop on signal 2: killed\n";
    const std::string sStuck = "MCAST >> mcastd " + std::to_string(nDaemon) +
                               " is still there after SIGKILL: none started\n";
    EXPECT_EQ(testfw::syslog_messages(),
              (xCase.bKilled ? sKilled : "") + (xCase.bStuck ? sStuck : ""));
  }
}

// One the kernel never ends within the bound (stuck in it): one ERROR line
// and no second daemon. While it stays stuck, later requests neither wait on
// it nor log again, and start none; once the kernel has ended it, the next
// request starts one.
TEST_F(DaemonTest, ADaemonStuckInTheKernelIsNotJoinedByASecond) {
  testfw::set_daemon_knob("ignore-sigint", "1");
  const pid_t nOld = testfw::start_daemon();
  ASSERT_GT(nOld, 0);
  testfw::set_daemon_knob("ignore-sigint", "0");
  testfw::land_kills(testfw::KillLands::Never);
  unlibtervaneLogLevel = TERVANE_LOG_ERROR;
  const McastConfig xCfg = with_switch(&McastConfig::mcast_igmp_snooping_status, 1);
  signal_daemon(SIGINT, &xCfg);
  EXPECT_EQ(daemon_pids(), std::to_string(nOld));
  const std::string sStuck =
      "MCAST >> mcastd " + std::to_string(nOld) + " is still there after SIGKILL: none started\n";
  EXPECT_EQ(testfw::syslog_messages(),
            "MCAST >> mcastd did not stop on signal 2: killed\n" + sStuck);
  for (int nRequest = 0; nRequest < 2; ++nRequest) {
    testfw::syslog_entries().clear();
    platform_journal_clear();
    const int64_t nBefore = testfw::clock_reads();
    signal_daemon(SIGINT, &xCfg);
    EXPECT_EQ(testfw::syslog_messages(), "") << "reported again";
    EXPECT_EQ(daemon_pids(), std::to_string(nOld)) << "a second one started";
    EXPECT_LE(testfw::clock_reads() - nBefore, 2) << "waited on again";
  }
  testfw::land_kills(testfw::KillLands::AtOnce);
  ASSERT_EQ(kill(nOld, SIGKILL), 0);  // the kernel ends it at last
  ASSERT_TRUE(testfw::wait_for([&] { return daemon_pids().empty(); }));
  testfw::syslog_entries().clear();
  signal_daemon(SIGINT, &xCfg);
  EXPECT_EQ(testfw::syslog_text(), "");
  const std::vector<pid_t> anOurs = testfw::our_daemons();
  ASSERT_EQ(anOurs.size(), 1U) << daemon_pids();
  EXPECT_NE(anOurs[0], nOld);
}

}  // namespace
