// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The daemon as real daemons behave: a pid file at another mode or of
// another user, a user dropped after the start, a copy forked on SIGHUP or
// after the pid file, a main thread that ends while a worker serves,
// helpers, a program replaced on disk, a path that is a link. Through each
// verb, exactly one daemon runs, its serving thread under SCHED_RR priority
// 1, with no ERROR line (so no wait ran out), and the looks that cannot be
// made start nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "daemon/daemon.h"
#include "journal.h"
#include "log/log.h"
#include "sandbox/sandbox.h"
#include "support/daemon.h"
#include "support/descriptors.h"
#include "support/framework.h"
#include "support/fresh_load.h"
#include "support/log_capture.h"
#include "support/walk_count.h"
#include "tervane/tervane.h"

namespace {

using testfw::daemon_pids;

McastConfig snooping_on() {
  McastConfig xCfg = {};
  xCfg.mcast_igmp_snooping_status = 1;
  return xCfg;
}

// The policy and priority of the live threads of nPid's group that serve:
// each must be SCHED_RR priority 1. "" when they are, else what differs.
std::string serving_class_fault(pid_t nPid) {
  const std::string sTasks = "/proc/" + std::to_string(nPid) + "/task";
  std::error_code xError;
  std::string sFault;
  int nLive = 0;
  for (const auto& xTask : std::filesystem::directory_iterator(sTasks, xError)) {
    const std::string sStat = testfw::file_text((xTask.path() / "stat").string().c_str());
    const size_t unClose = sStat.rfind(')');
    if (unClose == std::string::npos || sStat[unClose + 2] == 'Z') {
      continue;
    }
    ++nLive;
    const auto nTid = static_cast<pid_t>(std::stoi(xTask.path().filename().string()));
    int nPriority = 0;
    const int nPolicy = testfw::policy_of(nTid, &nPriority);
    if (nPolicy != SCHED_RR || nPriority != 1) {
      sFault += "thread " + std::to_string(nTid) + ": policy " + std::to_string(nPolicy) +
                " priority " + std::to_string(nPriority) + "; ";
    }
  }
  return nLive == 0 ? "no live thread" : sFault;
}

class DaemonHabitsTest : public testfw::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    testfw::syslog_entries().clear();
    unlibtervaneLogLevel = TERVANE_LOG_ERROR;
    sandbox::write_file(sandbox::kConfPath, "mcast_grp_entries=\"\"\n");
  }
};

// The stand-in daemon's program, copied beside it.
void copy_program(const char* pcTo, const char* pcFrom = sandbox::kDaemonPath) {
  std::string sProgram;
  ASSERT_TRUE(sandbox::read_file(pcFrom, sProgram));
  sandbox::write_file(pcTo, sProgram);
  ASSERT_EQ(chmod(pcTo, 0755), 0);
}

TEST_F(DaemonHabitsTest, EveryHabitKeepsOneDaemonUnderItsClass) {
  struct Case {
    const char* pcWhat;
    std::vector<std::pair<const char*, const char*>> axKnobs;
    std::function<void()> fnBefore;      // before the first start
    std::function<void()> fnAfterStart;  // after the first start
    bool bRoot;                          // needs another user to drop to
    // It forks or starts a thread after naming itself: when the library's
    // look comes between the two, the copy or the thread gets its class at
    // the next reload.
    bool bClassAtNextReload = false;
  };
  const char* pcReal = "/opt/zandor/usr/sbin/mcastd.bin";
  // The longest program path that the kernel's name of it, once replaced,
  // still fits the library's 288 bytes in: 278 characters, and " (deleted)".
  const std::string sLongDir = "/opt/zandor/usr/sbin/" + std::string(246, 'd');
  const std::string sLongReal = sLongDir + "/mcastd.bin";
  const Case axCases[] = {
      {"pid file 0666 under umask 0", {{"pid-mode", "0666"}}, {}, {}, false},
      {"pid file 0664", {{"pid-mode", "0664"}}, {}, {}, false},
      {"user dropped after the pid file", {{"drop-user", "65534"}}, {}, {}, true},
      // No user is read: one past what a signed number holds is as good.
      {"user dropped to the largest id the kernel gives",
       {{"drop-user", "4294967294"}},
       {},
       {},
       true},
      {"pid file of the dropped user",
       {{"drop-user", "65534"}, {"pid-owner", "65534"}},
       {},
       {},
       true},
      {"a copy forked on SIGHUP", {{"refork-on-sighup", "1"}}, {}, {}, false},
      {"pid file, then a fork", {{"pid-then-fork", "1"}}, {}, {}, false, true},
      // Its worker comes right after its pid file, and may still be in the
      // making when its leader gets the class: then it gets it at the next
      // reload.
      {"the main thread ends, a worker serves", {{"leader-exits", "1"}}, {}, {}, false, true},
      {"helpers forked after the start", {{"fork-on-sighup", "1"}}, {}, {}, false},
      {"the program replaced on disk while it runs",
       {},
       {},
       [] {
         copy_program("/opt/zandor/usr/sbin/mcastd.new");
         ASSERT_EQ(rename("/opt/zandor/usr/sbin/mcastd.new", sandbox::kDaemonPath), 0);
       },
       false},
      {"the daemon's path a link to the program",
       {},
       [&] {
         ASSERT_EQ(rename(sandbox::kDaemonPath, pcReal), 0);
         ASSERT_EQ(symlink("mcastd.bin", sandbox::kDaemonPath), 0);
       },
       {},
       false},
      {"a link to a program at the longest path, replaced while it runs",
       {},
       [&] {
         ASSERT_EQ(sLongReal.size(), 278U);
         ASSERT_EQ(mkdir(sLongDir.c_str(), 0755), 0);
         ASSERT_EQ(rename(sandbox::kDaemonPath, sLongReal.c_str()), 0);
         ASSERT_EQ(symlink(sLongReal.c_str(), sandbox::kDaemonPath), 0);
       },
       [&] {
         copy_program((sLongReal + ".new").c_str(), sLongReal.c_str());
         ASSERT_EQ(rename((sLongReal + ".new").c_str(), sLongReal.c_str()), 0);
       },
       false},
  };
  const McastConfig xOn = snooping_on();
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.pcWhat);
    sandbox::reset();
    sandbox::remove_path(pcReal);
    sandbox::remove_path(sLongDir.c_str());
    sandbox::write_file(sandbox::kConfPath, "mcast_grp_entries=\"\"\n");
    testfw::syslog_entries().clear();
    if (xCase.bRoot && geteuid() != 0) {
      continue;  // no other user in a sandbox of one user
    }
    for (const auto& [pcWord, pcValue] : xCase.axKnobs) {
      testfw::set_daemon_knob(pcWord, pcValue);
    }
    if (xCase.fnBefore) {
      xCase.fnBefore();
    }
    struct Step {
      const char* pcVerb;
      int32_t nSignal;
    };
    const Step axSteps[] = {{"restart", SIGINT},
                            {"reload", SIGHUP},
                            {"a second reload", SIGHUP},
                            {"restart again", SIGINT},
                            {"reload after it", SIGHUP}};
    bool bFirst = true;
    for (const Step& xStep : axSteps) {
      SCOPED_TRACE(xStep.pcVerb);
      // Straight, not through the fixture: a copy forked on a signal takes
      // over from its parent in its own time, after the request.
      sl_mcastSignalDaemon(xStep.nSignal, &xOn);
      if (bFirst && xCase.fnAfterStart) {
        xCase.fnAfterStart();
      }
      bFirst = false;
      const bool bClass = xStep.nSignal == SIGHUP || !xCase.bClassAtNextReload;
      std::string sFault;
      EXPECT_TRUE(testfw::wait_for([&] {
        const std::vector<pid_t> anOurs = testfw::our_daemons();
        sFault = anOurs.size() != 1 ? "daemons: " + daemon_pids()
                 : bClass           ? serving_class_fault(anOurs[0])
                                    : "";
        sFault += testfw::daemon_promise_fault();
        return sFault.empty();
      })) << sFault;
      EXPECT_EQ(testfw::syslog_messages(), "") << "an ERROR line";
    }
    // A daemon that drops to a user runs as that one alone.
    for (const auto& [pcWord, pcValue] : xCase.axKnobs) {
      if (std::string(pcWord) == "drop-user") {
        const std::vector<pid_t> anOurs = testfw::our_daemons();
        ASSERT_EQ(anOurs.size(), 1U) << daemon_pids();
        const std::string sUid = std::string("\nUid:\t") + pcValue + "\t" + pcValue + "\t" +
                                 pcValue + "\t" + pcValue + "\n";
        EXPECT_NE(testfw::file_text(("/proc/" + std::to_string(anOurs[0]) + "/status").c_str())
                      .find(sUid),
                  std::string::npos);
      }
    }
    // Its helpers inherit its class.
    std::istringstream xJournal(testfw::daemon_journal());
    for (std::string sLine; std::getline(xJournal, sLine);) {
      if (sLine.find(" helper of ") != std::string::npos) {
        EXPECT_NE(sLine.find(" policy=2 priority=1"), std::string::npos) << sLine;
      }
    }
  }
}

// Whether nPid's group has SIGINT pending, as a daemon that blocks it for
// sigwait holds it while it is busy.
bool sigint_pending(pid_t nPid) {
  std::istringstream xStatus(
      testfw::file_text(("/proc/" + std::to_string(nPid) + "/status").c_str()));
  for (std::string sLine; std::getline(xStatus, sLine);) {
    if (sLine.starts_with("ShdPnd:")) {
      return (std::stoull(sLine.substr(7), nullptr, 16) & (1ULL << (SIGINT - 1))) != 0;
    }
  }
  return false;
}

// The last pid handed out in this pid namespace.
int last_pid() {
  const std::string sLoad = testfw::file_text("/proc/loadavg");
  return std::stoi(sLoad.substr(sLoad.rfind(' ') + 1));
}

// The pid other than those of anSeen that journaled SIGINT, or 0.
pid_t copy_stopped(const std::string& sJournal, const std::vector<pid_t>& anSeen) {
  std::istringstream xLines(sJournal);
  for (std::string sLine; std::getline(xLines, sLine);) {
    const pid_t nPid = std::stoi(sLine);
    if (sLine.ends_with(" signal 2 SIGINT") && std::ranges::find(anSeen, nPid) == anSeen.end()) {
      return nPid;
    }
  }
  return 0;
}

// A restart that comes while the daemon is still forking a copy that will
// serve on: the SIGINT stays pending in the daemon, the copy forked after it
// never hears it, and serves on once the daemon has gone. It is stopped too
// before a daemon is started, also when the pids wrap past the largest one
// in between.
TEST_F(DaemonHabitsTest, ARestartWhileTheDaemonForksItsCopy) {
  struct Case {
    const char* pcWhat;
    const char* pcKnob;  // the habit, "1"
    bool bReloaded;      // the fork comes at SIGHUP, else after the pid file
    bool bPidsWrap;
  };
  const Case axCases[] = {
      {"a refork at SIGHUP", "refork-on-sighup", true, false},
      {"a fork after the pid file", "pid-then-fork", false, false},
      {"a fork after the pid file, the pids wrapping", "pid-then-fork", false, true},
  };
  const char* pcHold = "/tmp/mcastd.hold";
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.pcWhat);
    sandbox::reset();
    testfw::fresh_load();
    testfw::syslog_entries().clear();
    ASSERT_EQ(mkfifo(pcHold, 0600), 0);
    testfw::set_daemon_knob(xCase.pcKnob, "1");
    testfw::set_daemon_knob("fork-hold", pcHold);
    const McastConfig xOn = snooping_on();
    sl_mcastSignalDaemon(SIGINT, &xOn);
    const std::vector<pid_t> anFirst = testfw::our_daemons();
    ASSERT_EQ(anFirst.size(), 1U) << daemon_pids();
    const pid_t nFirst = anFirst[0];
    if (xCase.bReloaded) {
      sl_mcastSignalDaemon(SIGHUP, &xOn);
    }
    // Held before the fork.
    const std::string sHeld =
        std::to_string(nFirst) + (xCase.bReloaded ? " signal 1 SIGHUP" : " pid file written");
    ASSERT_TRUE(testfw::wait_for(
        [&] { return testfw::daemon_journal().find(sHeld) != std::string::npos; }));
    // Let go once the restart's SIGINT waits in the daemon.
    std::thread xRelease([&] {
      (void)testfw::wait_for([&] { return sigint_pending(nFirst); });
      EXPECT_TRUE(testfw::release_hold(pcHold));
    });
    if (xCase.bPidsWrap) {
      // The next pid is past the largest: the copy's is smaller than any
      // handed out before the signal.
      const int nMax = std::stoi(testfw::file_text("/proc/sys/kernel/pid_max"));
      sandbox::write_file("/proc/sys/kernel/ns_last_pid", std::to_string(nMax - 1));
    }
    const int nLastBefore = last_pid();
    sl_mcastSignalDaemon(SIGINT, &xOn);
    xRelease.join();
    const std::string sJournal = testfw::daemon_journal();
    // At once: the request waited for both to go.
    const std::vector<pid_t> anOurs = testfw::our_daemons();
    ASSERT_EQ(anOurs.size(), 1U) << daemon_pids() << "\n" << sJournal;
    // A new daemon, started by the restart, not the copy.
    EXPECT_NE(anOurs[0], nFirst);
    EXPECT_NE(sJournal.find(std::to_string(anOurs[0]) + " start conf="), std::string::npos)
        << sJournal;
    // The copy heard the SIGINT of a stop of its own.
    const pid_t nCopy = copy_stopped(sJournal, {nFirst, anOurs[0]});
    ASSERT_NE(nCopy, 0) << sJournal;
    EXPECT_EQ(nCopy < nLastBefore, xCase.bPidsWrap) << nCopy << " " << nLastBefore;
    EXPECT_EQ(testfw::daemon_promise_fault(), "");
    EXPECT_EQ(testfw::syslog_messages(), "");
  }
}

// Looks that cannot be made, on a fresh load of the library that knows no
// daemon while one runs: no request starts a second one or stops the one
// that runs, and each says why in one ERROR line.
using DaemonLooksTest = DaemonHabitsTest;

TEST_F(DaemonLooksTest, ALookThatFailsStartsAndStopsNothing) {
  struct Case {
    const char* pcWhat;
    std::function<void(const std::function<void()>&)> fnWithin;
    const char* pcCause;
    int nWalks;               // of /proc, over the five requests
    bool bNoPidFile = false;  // only a walk could find the daemon
  };
  const Case axCases[] = {
      {"no descriptor left", testfw::with_no_descriptor_left,
       "MCAST >> cannot look at /var/run/mcastd.pid (errno 24): no mcastd started or stopped\n", 0},
      {"no descriptor left, no pid file", testfw::with_no_descriptor_left,
       "MCAST >> cannot look at /proc (errno 24): no mcastd started or stopped\n", 5, true},
      {"one descriptor left",
       [](const std::function<void()>& fnBody) { testfw::with_descriptors_left(1, fnBody); },
       "MCAST >> cannot look at /proc/PID/status (errno 24): no mcastd started or stopped\n", 5,
       true},
      {"/proc covered by an empty file system",
       [](const std::function<void()>& fnBody) {
         ASSERT_EQ(mount("tervane", "/proc", "tmpfs", MS_NOSUID | MS_NODEV, "size=64k"), 0);
         fnBody();
         ASSERT_EQ(umount2("/proc", MNT_DETACH), 0);
       },
       "MCAST >> /proc is not the process file system: no mcastd started or stopped\n", 0},
      {"/proc covered, no pid file",
       [](const std::function<void()>& fnBody) {
         ASSERT_EQ(mount("tervane", "/proc", "tmpfs", MS_NOSUID | MS_NODEV, "size=64k"), 0);
         fnBody();
         ASSERT_EQ(umount2("/proc", MNT_DETACH), 0);
       },
       "MCAST >> /proc is not the process file system: no mcastd started or stopped\n", 5, true},
      // One that holds a status naming the daemon, as a plant would.
      {"/proc covered by a file system with a status of its own",
       [](const std::function<void()>& fnBody) {
         const std::string sPid =
             std::to_string(atoi(testfw::file_text(sandbox::kPidPath).c_str()));
         const std::string sStatus =
             "Name:\tmcastd\nState:\tS (sleeping)\nTgid:\t" + sPid + "\nThreads:\t1\n";
         ASSERT_EQ(mount("tervane", "/proc", "tmpfs", MS_NOSUID | MS_NODEV, "size=64k"), 0);
         const std::string sDir = "/proc/" + sPid;
         ASSERT_EQ(mkdir(sDir.c_str(), 0755), 0);
         sandbox::write_file((sDir + "/status").c_str(), sStatus);
         fnBody();
         ASSERT_EQ(umount2("/proc", MNT_DETACH), 0);
       },
       "MCAST >> /proc is not the process file system: no mcastd started or stopped\n", 0},
  };
  const McastConfig xOn = snooping_on();
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.pcWhat);
    sandbox::reset();
    sandbox::write_file(sandbox::kConfPath, "mcast_grp_entries=\"\"\n");
    signal_daemon(SIGINT, &xOn);
    const std::vector<pid_t> anBefore = testfw::our_daemons();
    ASSERT_EQ(anBefore.size(), 1U) << daemon_pids();
    if (xCase.bNoPidFile) {
      sandbox::remove_path(sandbox::kPidPath);
    }
    testfw::fresh_load();
    testfw::syslog_entries().clear();
    std::string sExpected;
    const int nWalksBefore = testfw::proc_walks();
    platform_journal_clear();
    const McastConfig xOff = {};
    // Signals by name need no look: a reload's SIGHUP, and the SIGINT of a
    // restart or reload that wants no daemon, where a pid file is there.
    struct Step {
      int32_t nSignal;
      const McastConfig* pxCfg;
      const char* pcByName;
    };
    const Step axSteps[] = {{SIGHUP, &xOn, "scapi_killAll call \"mcastd\" 1\n"},
                            {SIGINT, &xOn, ""},
                            {SIGHUP, &xOn, "scapi_killAll call \"mcastd\" 1\n"},
                            {SIGINT, &xOff, "scapi_killAll call \"mcastd\" 2\n"},
                            {SIGHUP, &xOff, "scapi_killAll call \"mcastd\" 2\n"}};
    std::string sByName;
    xCase.fnWithin([&] {
      // Straight: the fixture's own checks read /proc.
      for (const Step& xStep : axSteps) {
        sl_mcastSignalDaemon(xStep.nSignal, xStep.pxCfg);
        sExpected += xCase.pcCause;
        sByName += xCase.bNoPidFile ? "" : xStep.pcByName;
      }
    });
    EXPECT_EQ(testfw::syslog_messages(), sExpected);
    std::istringstream xJournal(platform_journal_text());
    std::string sCalls;
    for (std::string sLine; std::getline(xJournal, sLine);) {
      sCalls += sLine.find(" call ") != std::string::npos ? sLine + "\n" : "";
    }
    EXPECT_EQ(sCalls, sByName) << "no spawn, and signals by name only";
    // A look that failed at the pid file, or at the daemon it names, walks
    // nothing: no walk would see more.
    EXPECT_EQ(testfw::proc_walks() - nWalksBefore, xCase.nWalks);
    EXPECT_EQ(testfw::our_daemons(), anBefore) << "started or stopped: " << daemon_pids();
  }
}

}  // namespace
