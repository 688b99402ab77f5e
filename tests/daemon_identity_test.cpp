// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Which daemon is the library's own: processes that wear the name mcastd
// without being its daemon (a setuid program, a thread, a helper the daemon
// forks), files planted at the pid path, a daemon still leaving after
// uninitialise, and how often the library walks /proc to find one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "daemon/daemon.h"
#include "daemon/known_daemon.h"
#include "journal.h"
#include "log/log.h"
#include "sandbox/sandbox.h"
#include "support/class_change.h"
#include "support/daemon.h"
#include "support/descriptors.h"
#include "support/framework.h"
#include "support/fresh_load.h"
#include "support/log_capture.h"
#include "support/short_write.h"
#include "support/test_clock.h"
#include "support/walk_count.h"
#include "system/process.h"
#include "tervane/tervane.h"

namespace {

using testfw::daemon_journal;
using testfw::daemon_pids;

constexpr uid_t kOtherUser = 4321;

// Forks children that end at once, until the pids that the next daemon start
// takes (its shell's and its own) begin with cFirst.
void advance_pids_to(char cFirst) {
  for (int i = 0; i < 20000; ++i) {
    const pid_t nChild = fork();
    if (nChild == 0) {
      _exit(0);
    }
    waitpid(nChild, nullptr, 0);
    if (std::to_string(nChild + 1)[0] == cFirst && std::to_string(nChild + 4)[0] == cFirst) {
      return;
    }
  }
}

// Start times count clock ticks since boot: waits until the tick after
// unTicks, so that a process started now has a later start.
void wait_past_tick(uint64_t unTicks) {
  const auto unTickNs = static_cast<uint64_t>(1000000000 / sysconf(_SC_CLK_TCK));
  timespec xNow = {};
  while (clock_gettime(CLOCK_BOOTTIME, &xNow) == 0 &&
         (static_cast<uint64_t>(xNow.tv_sec) * 1000000000 + static_cast<uint64_t>(xNow.tv_nsec)) /
                 unTickNs <=
             unTicks) {
    const timespec xTick = {0, static_cast<long>(unTickNs)};
    nanosleep(&xTick, nullptr);
  }
}

// Fills the stack below the caller with non-zero bytes, so that the next
// call's buffers start out as garbage, never as the zeros of a fresh page.
__attribute__((noinline)) void paint_stack() {
  volatile char acPaint[16384];
  for (volatile char& c : acPaint) {
    c = static_cast<char>(0xa5);
  }
}

McastConfig snooping_on() {
  McastConfig xCfg = {};
  xCfg.mcast_igmp_snooping_status = 1;
  return xCfg;
}

class DaemonIdentityTest : public testfw::DaemonSandboxTest {
 protected:
  void TearDown() override {
    for (pid_t nChild : anChildren_) {
      kill(nChild, SIGKILL);
      waitpid(nChild, nullptr, 0);
    }
    DaemonSandboxTest::TearDown();
  }
  // Forks a child that runs fnBody; it is killed at the end of the test.
  template <typename Fn>
  pid_t child(Fn fnBody) {
    const pid_t nChild = fork();
    if (nChild == 0) {
      fnBody();
      _exit(0);
    }
    anChildren_.push_back(nChild);
    return nChild;
  }
  // The same, under the pid nPid once it is free. Another process of the
  // sandbox (a shell a test spawned, say) may fork between the write to
  // ns_last_pid and ours: then ours is ended and the pid asked for again.
  template <typename Fn>
  pid_t child_at(pid_t nPid, Fn fnBody) {
    const std::string sProc = "/proc/" + std::to_string(nPid);
    const std::string sLast = std::to_string(nPid - 1);
    pid_t nChild = 0;
    for (int nTry = 0; nTry < 10 && nChild != nPid; ++nTry) {
      if (nChild != 0) {
        kill(nChild, SIGKILL);
        waitpid(nChild, nullptr, 0);
        anChildren_.pop_back();
      }
      EXPECT_TRUE(testfw::wait_for([&] { return !testfw::file_exists(sProc.c_str()); }));
      const int nLast = open("/proc/sys/kernel/ns_last_pid", O_WRONLY | O_CLOEXEC);
      EXPECT_GE(nLast, 0);
      EXPECT_EQ(write(nLast, sLast.data(), sLast.size()), static_cast<ssize_t>(sLast.size()));
      close(nLast);
      nChild = child(fnBody);
    }
    return nChild;
  }
  // A daemon whose main thread has ended while its worker serves, once its
  // leader is a zombie; 0 when none came to be.
  static pid_t zombie_leader() {
    testfw::set_daemon_knob("leader-exits", "1");
    const pid_t nDaemon = testfw::start_daemon();
    const std::string sStat = "/proc/" + std::to_string(nDaemon) + "/stat";
    const bool bZombie =
        nDaemon > 0 && testfw::wait_for([&] {
          return testfw::file_text(sStat.c_str()).find(") Z ") != std::string::npos;
        });
    return bZombie ? nDaemon : 0;
  }
  // The stand-in daemon, started beside the library under the pid nPid.
  pid_t daemon_at(pid_t nPid) {
    return child_at(nPid, [] {
      execl(sandbox::kDaemonPath, "mcastd", "-b", "-c", sandbox::kConfPath,
            static_cast<char*>(nullptr));
    });
  }
  static bool pid_file_names(pid_t nPid) {
    return testfw::wait_for(
        [&] { return testfw::file_text(sandbox::kPidPath) == std::to_string(nPid) + "\n"; });
  }
  // A request of one operation that carries nothing: initialise, uninitialise.
  static void send(uint32_t unOps) {
    SlRequest xReq = {};
    xReq.unOps = unOps;
    handle(&xReq);
  }
  // The one daemon that runs, under SCHED_RR priority 1 that what it forks
  // inherits, or 0.
  static pid_t our_daemon_in_round_robin() {
    const std::vector<pid_t> anOurs = testfw::our_daemons();
    int nPriority = 0;
    bool bResetOnFork = false;
    if (anOurs.size() != 1 || testfw::policy_of(anOurs[0], &nPriority, &bResetOnFork) != SCHED_RR ||
        nPriority != 1 || bResetOnFork) {
      return 0;
    }
    return anOurs[0];
  }

 private:
  std::vector<pid_t> anChildren_;
};

// A setuid program run by another user through a link named mcastd: its
// effective user is ours, its real one is not.
TEST_F(DaemonIdentityTest, ASetuidProgramNamedMcastdIsNotOurs) {
  int anReady[2];
  ASSERT_EQ(pipe(anReady), 0);
  const pid_t nFake = child([&] {
    if (setresuid(kOtherUser, geteuid(), geteuid()) != 0) {
      _exit(1);
    }
    prctl(PR_SET_NAME, "mcastd");
    signal(SIGINT, SIG_IGN);
    signal(SIGHUP, SIG_IGN);
    (void)(write(anReady[1], "r", 1) < 0);
    for (;;) {
      pause();
    }
  });
  char cReady = 0;
  close(anReady[1]);
  const bool bReady = read(anReady[0], &cReady, 1) == 1;
  close(anReady[0]);
  if (!bReady) {
    GTEST_SKIP() << "no other user to be here";
  }
  ASSERT_TRUE(testfw::wait_for(
      [&] { return daemon_pids().find(std::to_string(nFake)) != std::string::npos; }));
  sandbox::write_file(sandbox::kPidPath, std::to_string(nFake) + "\n");
  const McastConfig xCfg = snooping_on();
  signal_daemon(SIGHUP, &xCfg);  // a new default WAN that is up
  EXPECT_EQ(testfw::policy_of(nFake), SCHED_OTHER);
  const pid_t nOurs = our_daemon_in_round_robin();
  EXPECT_NE(nOurs, 0) << "our daemon was started: " << daemon_pids();
  EXPECT_NE(nOurs, nFake);
}

// A thread named mcastd inside a process named worker, named by our pid
// file: neither rescheduled nor signalled nor killed.
TEST_F(DaemonIdentityTest, APidFileNamingAThreadIsNotOurs) {
  int anTid[2];
  ASSERT_EQ(pipe(anTid), 0);
  const pid_t nWorker = child([&] {
    prctl(PR_SET_NAME, "worker");
    signal(SIGINT, SIG_IGN);
    pthread_t xThread;
    pthread_create(
        &xThread, nullptr,
        [](void* pvFd) -> void* {
          prctl(PR_SET_NAME, "mcastd");
          const auto nTid = static_cast<pid_t>(syscall(SYS_gettid));
          (void)(write(*static_cast<int*>(pvFd), &nTid, sizeof(nTid)) < 0);
          for (;;) {
            pause();
          }
        },
        &anTid[1]);
    for (;;) {
      pause();
    }
  });
  pid_t nTid = 0;
  close(anTid[1]);
  const ssize_t nGot = read(anTid[0], &nTid, sizeof(nTid));
  close(anTid[0]);
  ASSERT_EQ(nGot, static_cast<ssize_t>(sizeof(nTid)));
  ASSERT_NE(nTid, nWorker);
  sandbox::write_file(sandbox::kPidPath, std::to_string(nTid) + "\n");
  const McastConfig xCfg = snooping_on();
  signal_daemon(SIGINT, &xCfg);
  signal_daemon(SIGINT, &xCfg);  // a second restart: what the first took for ours is stopped
  EXPECT_EQ(testfw::policy_of(nTid), SCHED_OTHER);
  EXPECT_EQ(waitpid(nWorker, nullptr, WNOHANG), 0) << "the worker was killed";
  EXPECT_NE(our_daemon_in_round_robin(), 0) << daemon_pids();
}

// A hard link at the pid path to a file of ours: the daemon would write
// through it. The link goes, the file stays as it was.
TEST_F(DaemonIdentityTest, AHardLinkAtThePidPathIsRemovedNotWritten) {
  sandbox::write_file("/run/victim", "keep me\n");
  ASSERT_EQ(link("/run/victim", sandbox::kPidPath), 0);
  unlibtervaneLogLevel = TERVANE_LOG_ERROR;
  const McastConfig xCfg = snooping_on();
  signal_daemon(SIGINT, &xCfg);
  EXPECT_EQ(testfw::file_text("/run/victim"), "keep me\n");
  EXPECT_NE(our_daemon_in_round_robin(), 0) << daemon_pids();
  EXPECT_NE(testfw::syslog_text().find("MCAST >> Removed a file with a second name at "
                                       "/var/run/mcastd.pid so that mcastd can write its pid "
                                       "file\n"),
            std::string::npos)
      << testfw::syslog_text();
}

// What the daemon forks inherits its class, as the kernel hands it down.
TEST_F(DaemonIdentityTest, TheDaemonsHelpersInheritItsClass) {
  testfw::set_daemon_knob("fork-on-sighup", "1");
  const McastConfig xCfg = snooping_on();
  signal_daemon(SIGINT, &xCfg);
  const pid_t nDaemon = our_daemon_in_round_robin();
  ASSERT_NE(nDaemon, 0) << daemon_pids();
  signal_daemon(SIGHUP, &xCfg);
  // The helper journals once it has its own name: "PID helper of DAEMON".
  const std::string sHelper = " helper of " + std::to_string(nDaemon);
  ASSERT_TRUE(testfw::wait_for([&] { return daemon_journal().find(sHelper) != std::string::npos; }))
      << daemon_journal();
  const std::string sJournal = daemon_journal();
  const size_t unLine = sJournal.rfind('\n', sJournal.find(sHelper));
  const pid_t nHelper = atoi(sJournal.c_str() + (unLine == std::string::npos ? 0 : unLine + 1));
  ASSERT_GT(nHelper, 0);
  int nPriority = 0;
  EXPECT_EQ(testfw::policy_of(nHelper, &nPriority), SCHED_RR);
  EXPECT_EQ(nPriority, 1);
  EXPECT_EQ(our_daemon_in_round_robin(), nDaemon);
}

// A daemon slow to exit after uninitialise's SIGINT is leaving, not
// running: the reload after the next initialise waits for it and starts one.
TEST_F(DaemonIdentityTest, ADaemonLeavingAfterUninitialiseIsReplaced) {
  testfw::set_daemon_knob("exit-delay", "300");
  testfw::set_stored(18, "1");
  const McastConfig xCfg = snooping_on();
  signal_daemon(SIGINT, &xCfg);
  const pid_t nOld = our_daemon_in_round_robin();
  ASSERT_NE(nOld, 0);
  send(SL_OP_UNINIT);
  send(SL_OP_INIT);
  {
    const testfw::ClockHeld xHeld;  // the 300 ms fit in the bound
    signal_daemon(SIGHUP, &xCfg);
  }
  const pid_t nNew = our_daemon_in_round_robin();
  EXPECT_NE(nNew, 0) << daemon_pids();
  EXPECT_NE(nNew, nOld);
}

// A daemon that ignores uninitialise's SIGINT stays known: the next restart
// stops it, even when its pid file is gone meanwhile, and starts only one.
TEST_F(DaemonIdentityTest, ADaemonThatIgnoresUninitialiseIsStoppedByTheNextRestart) {
  testfw::set_daemon_knob("ignore-sigint", "1");
  unlibtervaneLogLevel = TERVANE_LOG_ERROR;
  const McastConfig xCfg = snooping_on();
  signal_daemon(SIGINT, &xCfg);
  const pid_t nOld = our_daemon_in_round_robin();
  ASSERT_NE(nOld, 0);
  send(SL_OP_UNINIT);
  sandbox::remove_path(sandbox::kPidPath);
  ASSERT_EQ(mkdir(sandbox::kPidPath, 0755), 0);  // and nothing can name a daemon now
  signal_daemon(SIGINT, &xCfg);
  const std::vector<pid_t> anOurs = testfw::our_daemons();
  ASSERT_EQ(anOurs.size(), 1U) << daemon_pids();
  EXPECT_NE(anOurs[0], nOld);
}

// A daemon killed for ignoring SIGINT leaves no pid file naming it, for
// whoever takes its pid next.
TEST_F(DaemonIdentityTest, AKilledDaemonsPidFileGoes) {
  testfw::set_daemon_knob("ignore-sigint", "1");
  testfw::set_daemon_knob("pid-file-at-exit", "keep");
  unlibtervaneLogLevel = TERVANE_LOG_ERROR;
  const McastConfig xCfg = snooping_on();
  signal_daemon(SIGINT, &xCfg);
  ASSERT_NE(our_daemon_in_round_robin(), 0);
  const McastConfig xOff = {};
  signal_daemon(SIGINT, &xOff);
  EXPECT_EQ(daemon_pids(), "");
  EXPECT_FALSE(testfw::file_exists(sandbox::kPidPath));

  // Another user's file naming the killed daemon goes too: a daemon that
  // dropped its user writes its pid file as that user.
  signal_daemon(SIGINT, &xCfg);
  const pid_t nDaemon = our_daemon_in_round_robin();
  ASSERT_NE(nDaemon, 0);
  sandbox::remove_path(sandbox::kPidPath);
  sandbox::write_file(sandbox::kPidPath, std::to_string(nDaemon) + "\n");
  ASSERT_EQ(chown(sandbox::kPidPath, kOtherUser, kOtherUser), 0);
  signal_daemon(SIGINT, &xOff);
  EXPECT_EQ(daemon_pids(), "") << "killed";
  EXPECT_FALSE(testfw::file_exists(sandbox::kPidPath));
}

// What the pid file says, read as "%d" reads it, decides alone whether a
// daemon started beside the library after its one walk is known: known, it
// hears SIGHUP; not known, a second one is started. Who owns the file is
// the daemon's business.
// The longest pid file read whole is 63 bytes (identity.h): blanks before
// the pid up to that; one byte more, and the pid is cut.
// What follows the white space is read up to 63 characters: a pid with
// zeros before it is cut past them, however much white space came first.
TEST_F(DaemonIdentityTest, APidFileIsReadWholeUpToItsSize) {
  struct Case {
    size_t unLength;  // of the text after the white space
    int32_t nRead;
  };
  const Case axCases[] = {{63, 12345}, {64, 1234}};
  for (const Case& xCase : axCases) {
    for (const size_t unBlanks : {size_t{0}, size_t{100}}) {
      SCOPED_TRACE(testing::Message() << xCase.unLength << " after " << unBlanks << " blanks");
      sandbox::write_file(sandbox::kPidPath, std::string(unBlanks, ' ') +
                                                 std::string(xCase.unLength - 5, '0') + "12345");
      EXPECT_EQ(tervane::pid_file_pid(), xCase.nRead);
    }
  }
}

TEST_F(DaemonIdentityTest, ThePidFileIsReadAsPercentDReadsIt) {
  struct Case {
    const char* pcBefore;  // text before the pid
    const char* pcAfter;   // text after it
    bool bForeignOwner;
    bool bKnown;
    char cFirstDigit = 0;  // the daemon's pid starts with it, when set
  };
  const Case axCases[] = {
      {"", "\n", false, true, '9'}, {"", "\n", false, true},       {" ", "", false, true},
      {"\t", "", false, true},      {"\n\v\f\r", "", false, true}, {"+", "", false, true},
      {"0", "", false, true},       {"", "x", false, true},        {"-", "", false, false},
      {"x", "", false, false},      {"+-", "", false, false},      {"\x01", "", false, false},
      {"", "\n", true, true},
  };
  const McastConfig xCfg = snooping_on();
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(testing::Message() << "[" << xCase.pcBefore << "PID" << xCase.pcAfter << "]"
                                    << (xCase.bForeignOwner ? " of another user" : ""));
    sandbox::reset();
    testfw::fresh_load();
    signal_daemon(SIGUSR1, nullptr);  // the load's one walk: nothing runs
    if (xCase.cFirstDigit != 0) {
      advance_pids_to(xCase.cFirstDigit);
    }
    const pid_t nDaemon = testfw::start_daemon();
    if (xCase.cFirstDigit != 0) {
      ASSERT_EQ(std::to_string(nDaemon)[0], xCase.cFirstDigit);
    }
    ASSERT_GT(nDaemon, 0);
    sandbox::remove_path(sandbox::kPidPath);
    sandbox::write_file(sandbox::kPidPath,
                        xCase.pcBefore + std::to_string(nDaemon) + xCase.pcAfter);
    if (xCase.bForeignOwner) {
      ASSERT_EQ(chown(sandbox::kPidPath, kOtherUser, kOtherUser), 0);
    }
    platform_journal_clear();
    // Not through the fixture: an unknown daemon is left running beside the new one.
    sl_mcastSignalDaemon(SIGHUP, &xCfg);
    EXPECT_EQ(std::string(platform_journal_text()).find("scapi_spawn") == std::string::npos,
              xCase.bKnown)
        << platform_journal_text();
    sandbox::reset();  // the daemon left beside the new one, when it was not known
  }
}

// How often a request walks /proc: once after a load when nothing names a
// daemon, and once after the known daemon went by itself; after a start
// whose daemon never named itself, at each request until its bound; never
// once a daemon is named or found, or the bound has passed. Each row sets the scene; the next two
// requests are counted.
TEST_F(DaemonIdentityTest, ProcIsWalkedOnlyWhileNoDaemonIsKnown) {
  const McastConfig xOn = snooping_on();
  const McastConfig xOff = {};
  // A start whose daemon never comes up (a missing program: the shell still
  // answers 0); the program is back afterwards.
  const auto unnamed_start = [&] {
    sandbox::remove_path(sandbox::kDaemonPath);
    signal_daemon(SIGINT, &xOn);
    sandbox::reset();
  };
  // Our daemon, named, then killed beside the library with its pid file.
  const auto kill_ours = [] {
    const std::vector<pid_t> anOurs = testfw::our_daemons();
    ASSERT_EQ(anOurs.size(), 1U) << daemon_pids();
    ASSERT_EQ(kill(anOurs[0], SIGKILL), 0);
    ASSERT_TRUE(testfw::wait_for([] { return daemon_pids().empty(); }));  // and out of its exit
    sandbox::remove_path(sandbox::kPidPath);
  };
  struct Case {
    const char* pcWhat;
    std::function<void()> fnScene;
    int nWalks;
  };
  const Case axCases[] = {
      {"a load, nothing there: one walk", [] {}, 1},
      {"a load, the pid file names a daemon", [] { ASSERT_GT(testfw::start_daemon(), 0); }, 0},
      {"a load, the pid file names a daemon, which the library stops",
       [&] {
         ASSERT_GT(testfw::start_daemon(), 0);
         signal_daemon(SIGINT, &xOff);
       },
       0},
      {"a load, a daemon that no pid file names: found by the walk, then known",
       [] {
         ASSERT_GT(testfw::start_daemon(), 0);
         sandbox::remove_path(sandbox::kPidPath);
       },
       1},
      {"an unnamed start: looked for at each request", unnamed_start, 2},
      {"an unnamed start, its bound passed",
       [&] {
         unnamed_start();
         testfw::advance_clock(tervane::kUnnamedSearchMs);
       },
       0},
      {"an unnamed start, then a named one the library stopped",
       [&] {
         unnamed_start();
         signal_daemon(SIGINT, &xOn);
         ASSERT_NE(our_daemon_in_round_robin(), 0);
         signal_daemon(SIGINT, &xOff);
       },
       0},
      {"a daemon deaf to SIGINT, killed by the library's stop",
       [&] {
         testfw::set_daemon_knob("ignore-sigint", "1");
         signal_daemon(SIGINT, &xOn);
         testfw::set_daemon_knob("ignore-sigint", "0");
         signal_daemon(SIGINT, &xOff);
         ASSERT_EQ(daemon_pids(), "");
       },
       0},
      // A daemon that went by itself may have forked anew: looked for once.
      {"an unnamed start, then a named one killed beside the library",
       [&] {
         unnamed_start();
         signal_daemon(SIGINT, &xOn);
         ASSERT_NE(our_daemon_in_round_robin(), 0);
         kill_ours();
       },
       1},
      {"a start found by its own look, then killed",
       [&] {
         testfw::set_daemon_knob("pid-delay", "60000");
         signal_daemon(SIGINT, &xOn);
         kill_ours();
       },
       1},
      {"an unnamed start named later by its pid file, then killed",
       [&] {
         unnamed_start();
         ASSERT_GT(testfw::start_daemon(), 0);
         signal_daemon(SIGUSR1, nullptr);
         kill_ours();
       },
       1},
  };
  unlibtervaneLogLevel = TERVANE_LOG_ERROR;
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.pcWhat);
    sandbox::reset();
    testfw::fresh_load();
    testfw::reset_clock();
    xCase.fnScene();
    const int nBefore = testfw::proc_walks();
    signal_daemon(SIGUSR1, nullptr);
    signal_daemon(SIGUSR1, nullptr);
    EXPECT_EQ(testfw::proc_walks() - nBefore, xCase.nWalks);
  }
}

// A restart walks /proc for a copy that the daemon it stopped may have
// forked only when that daemon was reloaded since it started (one walk,
// once), or when it cannot tell which pids were handed out during the stop;
// otherwise it looks at those pids alone.
TEST_F(DaemonIdentityTest, ARestartLooksForACopyOnlyAfterAReload) {
  const McastConfig xOn = snooping_on();
  const McastConfig xOff = {};
  struct Case {
    const char* pcWhat;
    std::function<void()> fnScene;
    int nWalks;
    int nLastPidUnreadAt = -1;  // 0: the reading before the signal, 1: after the exit
  };
  const Case axCases[] = {
      {"started", [] {}, 0},
      {"started, reloaded", [&] { signal_daemon(SIGHUP, &xOn); }, 1},
      {"reloaded, restarted",
       [&] {
         signal_daemon(SIGHUP, &xOn);
         signal_daemon(SIGINT, &xOn);
       },
       0},
      {"reloaded, stopped",
       [&] {
         signal_daemon(SIGHUP, &xOn);
         signal_daemon(SIGINT, &xOff);
       },
       0},
      {"reloaded, killed beside the library, started by a reload",
       [&] {
         signal_daemon(SIGHUP, &xOn);
         const std::vector<pid_t> anOurs = testfw::our_daemons();
         ASSERT_EQ(anOurs.size(), 1U) << daemon_pids();
         ASSERT_EQ(kill(anOurs[0], SIGKILL), 0);
         ASSERT_TRUE(testfw::wait_for([] { return daemon_pids().empty(); }));
         sandbox::remove_path(sandbox::kPidPath);
         signal_daemon(SIGHUP, &xOn);
         ASSERT_EQ(testfw::our_daemons().size(), 1U) << daemon_pids();
       },
       0},
      {"started, the last pid unread before the signal", [] {}, 1, 0},
      {"started, the last pid unread after the exit", [] {}, 1, 1},
  };
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.pcWhat);
    sandbox::reset();
    testfw::fresh_load();
    signal_daemon(SIGINT, &xOn);
    xCase.fnScene();
    const int nBefore = testfw::proc_walks();
    if (xCase.nLastPidUnreadAt >= 0) {
      testfw::fail_opens_of("/proc/loadavg", xCase.nLastPidUnreadAt, 1);
    }
    signal_daemon(SIGINT, &xOn);
    testfw::fail_opens_of("", 0, 0);
    EXPECT_EQ(testfw::proc_walks() - nBefore, xCase.nWalks);
    EXPECT_EQ(testfw::our_daemons().size(), 1U) << daemon_pids();
  }
}

// The search's bound (5 s) in its own millisecond, on a clock held still:
// due one millisecond before it, over at it.
TEST_F(DaemonIdentityTest, TheSearchEndsAtItsBound) {
  struct Case {
    int64_t nAfterMs;
    bool bWalks;
  };
  // The 5 s that docs/design.md states, as shipped.
  const Case axCases[] = {{0, true}, {4999, true}, {5000, false}, {5001, false}};
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.nAfterMs);
    testfw::fresh_load();
    (void)tervane::look_for_daemon();  // the walk after a load
    testfw::hold_clock(100000);
    tervane::daemon_started_unseen();
    testfw::hold_clock(100000 + xCase.nAfterMs);
    const int nBefore = testfw::proc_walks();
    (void)tervane::look_for_daemon();
    EXPECT_EQ(testfw::proc_walks(), nBefore + (xCase.bWalks ? 1 : 0));
    testfw::reset_clock();
  }
}

// A reload puts a daemon of ours that runs under another class back under
// SCHED_RR priority 1, which what it forks inherits.
TEST_F(DaemonIdentityTest, AReloadPutsItsDaemonBackUnderItsClass) {
  struct Case {
    const char* pcWhat;
    int nPolicy;
    int nPriority;
  };
  const Case axCases[] = {
      {"the normal policy", SCHED_OTHER, 0},
      {"FIFO at priority 1", SCHED_FIFO, 1},
      {"round robin at priority 2", SCHED_RR | SCHED_RESET_ON_FORK, 2},
      {"round robin at priority 1, reset on fork", SCHED_RR | SCHED_RESET_ON_FORK, 1},
  };
  const McastConfig xCfg = snooping_on();
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.pcWhat);
    sandbox::reset();
    testfw::fresh_load();
    signal_daemon(SIGINT, &xCfg);
    const pid_t nDaemon = our_daemon_in_round_robin();
    ASSERT_NE(nDaemon, 0) << daemon_pids();
    sched_param xParam = {};
    xParam.sched_priority = xCase.nPriority;
    ASSERT_EQ(sched_setscheduler(nDaemon, xCase.nPolicy, &xParam), 0);
    ASSERT_EQ(our_daemon_in_round_robin(), 0);
    signal_daemon(SIGHUP, &xCfg);
    EXPECT_EQ(our_daemon_in_round_robin(), nDaemon);
  }
}

// A pid is its daemon only while its start time holds: the daemon that
// uninitialise asked to leave is gone, and a new daemon started beside the
// library at its pid, at once, is not taken for the one leaving: a reload
// signals it and starts none.
TEST_F(DaemonIdentityTest, APidReusedAtOnceIsAnotherProcess) {
  const McastConfig xCfg = snooping_on();
  signal_daemon(SIGINT, &xCfg);
  const pid_t nOld = our_daemon_in_round_robin();
  ASSERT_NE(nOld, 0);
  const uint64_t unOldStart = tervane::sys::read_start_ticks(
      testfw::file_text(("/proc/" + std::to_string(nOld) + "/stat").c_str()));
  ASSERT_NE(unOldStart, 0U);
  send(SL_OP_UNINIT);
  ASSERT_TRUE(testfw::wait_for([] { return daemon_pids().empty(); }));  // and out of its exit
  wait_past_tick(unOldStart);
  const pid_t nHolder = daemon_at(nOld);
  ASSERT_EQ(nHolder, nOld);
  ASSERT_TRUE(pid_file_names(nOld)) << testfw::file_text(sandbox::kPidPath);
  platform_journal_clear();
  signal_daemon(SIGHUP, &xCfg);
  EXPECT_EQ(std::string(platform_journal_text()).find("scapi_spawn"), std::string::npos)
      << platform_journal_text();
  EXPECT_EQ(daemon_pids(), std::to_string(nOld));
  EXPECT_NE(daemon_journal().find(std::to_string(nOld) + " signal 1 SIGHUP"), std::string::npos)
      << daemon_journal();
}

// The daemon the library knows by memory alone (nothing can name it: a
// directory sits at the pid path) is killed beside the library, and a new
// daemon takes its pid in a later tick: that is another process, so the
// library looks for the daemon anew (one walk) and knows the new one.
TEST_F(DaemonIdentityTest, AKnownPidTakenByANewDaemonIsLookedForAnew) {
  ASSERT_EQ(mkdir(sandbox::kPidPath, 0755), 0);
  unlibtervaneLogLevel = TERVANE_LOG_ERROR;  // its start waits for no pid file
  const McastConfig xCfg = snooping_on();
  signal_daemon(SIGINT, &xCfg);
  const pid_t nOld = our_daemon_in_round_robin();
  ASSERT_NE(nOld, 0);
  const uint64_t unOldStart = tervane::sys::read_start_ticks(
      testfw::file_text(("/proc/" + std::to_string(nOld) + "/stat").c_str()));
  ASSERT_EQ(kill(nOld, SIGKILL), 0);
  ASSERT_TRUE(testfw::wait_for([] { return daemon_pids().empty(); }));  // and out of its exit
  wait_past_tick(unOldStart);
  sandbox::remove_path(sandbox::kDaemonJournal);  // the old one journaled its start too
  const pid_t nHolder = daemon_at(nOld);
  ASSERT_EQ(nHolder, nOld);
  // It has taken its signals in hand once it journals its start (nothing
  // can name it: its pid file cannot be written).
  ASSERT_TRUE(testfw::wait_for([&] {
    return testfw::daemon_journal().find(std::to_string(nHolder) + " start ") != std::string::npos;
  }));
  // Looked for anew; a pid taken for its old holder would need no walk.
  const int nBefore = testfw::proc_walks();
  signal_daemon(SIGUSR1, nullptr);
  signal_daemon(SIGUSR1, nullptr);
  EXPECT_EQ(testfw::proc_walks() - nBefore, 1);
  platform_journal_clear();
  signal_daemon(SIGHUP, &xCfg);
  EXPECT_EQ(std::string(platform_journal_text()).find("scapi_spawn"), std::string::npos)
      << "the new daemon is known: " << platform_journal_text();
}

// The transitions alone: a start forgets what uninitialise asked to leave,
// so that no later look is taken for it, whatever its start time.
TEST_F(DaemonIdentityTest, AStartForgetsTheLeavingDaemonsRecord) {
  tervane::Look xLeaving = tervane::sys::look_of(tervane::Look::Yes);
  xLeaving.nPid = 4242;
  xLeaving.unStartTicks = 777;
  tervane::daemon_asked_to_leave(xLeaving);
  EXPECT_TRUE(tervane::is_leaving(xLeaving));
  tervane::Look xNew = xLeaving;
  xNew.nPid = 4343;
  tervane::daemon_started(xNew);
  EXPECT_FALSE(tervane::is_leaving(xLeaving));
  testfw::fresh_load();
}

// What uninitialise asked to leave is forgotten once a new daemon has
// started: a process that later takes the old pid is not taken for the one
// leaving, even when it starts within the clock tick the old one started
// in (start times cannot tell them apart then). Tried until the ticks meet.
TEST_F(DaemonIdentityTest, ANewStartForgetsWhatWasLeaving) {
  const McastConfig xCfg = snooping_on();
  const McastConfig xOff = {};
  for (int nTry = 0; nTry < 40; ++nTry) {
    sandbox::reset();
    testfw::fresh_load();
    signal_daemon(SIGINT, &xCfg);
    const pid_t nOld = our_daemon_in_round_robin();
    ASSERT_NE(nOld, 0);
    const uint64_t unOldStart = tervane::sys::read_start_ticks(
        testfw::file_text(("/proc/" + std::to_string(nOld) + "/stat").c_str()));
    send(SL_OP_UNINIT);
    ASSERT_TRUE(testfw::wait_for([] { return daemon_pids().empty(); }));  // and out of its exit
    signal_daemon(SIGINT, &xCfg);                                         // a new daemon
    signal_daemon(SIGINT, &xOff);                                         // and it is stopped
    const pid_t nHolder = daemon_at(nOld);
    ASSERT_EQ(nHolder, nOld);
    ASSERT_TRUE(pid_file_names(nOld));
    const uint64_t unHolderStart = tervane::sys::read_start_ticks(
        testfw::file_text(("/proc/" + std::to_string(nHolder) + "/stat").c_str()));
    if (unHolderStart != unOldStart) {
      continue;  // another tick: start times tell them apart anyway
    }
    platform_journal_clear();
    signal_daemon(SIGHUP, &xCfg);
    EXPECT_EQ(std::string(platform_journal_text()).find("scapi_spawn"), std::string::npos)
        << platform_journal_text();
    return;
  }
  GTEST_SKIP() << "the holder never started within the old daemon's clock tick";
}

// Uninitialise asks its daemon to leave; once that one is gone, whoever
// takes its pid later is a daemon like any other: a reload signals it.
TEST_F(DaemonIdentityTest, APidOnceAskedToLeaveIsNotHeldAgainstItsNextHolder) {
  const McastConfig xCfg = snooping_on();
  signal_daemon(SIGINT, &xCfg);
  const pid_t nOld = our_daemon_in_round_robin();
  ASSERT_NE(nOld, 0);
  send(SL_OP_UNINIT);
  ASSERT_TRUE(testfw::wait_for([] { return daemon_pids().empty(); }));  // and out of its exit
  signal_daemon(SIGINT, &xCfg);                                         // a new daemon
  const McastConfig xOff = {};
  signal_daemon(SIGINT, &xOff);  // and it is stopped
  ASSERT_EQ(daemon_pids(), "");

  // The old pid, given to a daemon started beside the library.
  const pid_t nHolder = daemon_at(nOld);
  ASSERT_EQ(nHolder, nOld);
  ASSERT_TRUE(pid_file_names(nOld)) << testfw::file_text(sandbox::kPidPath);
  platform_journal_clear();
  signal_daemon(SIGHUP, &xCfg);
  EXPECT_EQ(std::string(platform_journal_text()).find("scapi_spawn"), std::string::npos)
      << platform_journal_text();
  EXPECT_EQ(daemon_pids(), std::to_string(nOld));
}

// A daemon keeps running the file it started from when a firmware takes
// its program away or puts another in its place, directly or behind the
// link that the daemon's path is: it stays the daemon.
TEST_F(DaemonIdentityTest, TheDaemonIsTheProgramItStartedFrom) {
  const char* pcReal = "/opt/zandor/usr/sbin/mcastd.bin";
  const auto replace = [](const char* pcAt) {
    std::string sProgram;
    ASSERT_TRUE(sandbox::read_file(pcAt, sProgram));
    const std::string sNew = std::string(pcAt) + ".new";
    sandbox::write_file(sNew.c_str(), sProgram);
    ASSERT_EQ(chmod(sNew.c_str(), 0755), 0);
    ASSERT_EQ(rename(sNew.c_str(), pcAt), 0);
  };
  struct Case {
    const char* pcWhat;
    bool bLink;
    std::function<void()> fnAfterStart;
  };
  const Case axCases[] = {
      {"the program removed", false, [] { ASSERT_EQ(unlink(sandbox::kDaemonPath), 0); }},
      {"the program replaced", false, [&] { replace(sandbox::kDaemonPath); }},
      {"the program replaced behind the path's link", true, [&] { replace(pcReal); }},
  };
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.pcWhat);
    sandbox::reset();
    sandbox::remove_path(pcReal);
    if (xCase.bLink) {
      ASSERT_EQ(rename(sandbox::kDaemonPath, pcReal), 0);
      ASSERT_EQ(symlink("mcastd.bin", sandbox::kDaemonPath), 0);
    }
    const pid_t nDaemon = testfw::start_daemon();
    ASSERT_GT(nDaemon, 0);
    xCase.fnAfterStart();
    paint_stack();  // a text left unterminated would run into the paint
    const tervane::Look xLook = tervane::look_at_daemon({nDaemon, 0});
    EXPECT_EQ(xLook.eKind, tervane::Look::Yes);
  }
}

// A known daemon that has since run another program (exec) keeps its pid
// and its start, and is the daemon no more. Here the daemon's program is a
// shell that execs a program of another path under the same name.
TEST_F(DaemonIdentityTest, AKnownDaemonThatExecsAnotherProgramIsNotTheDaemon) {
  const auto copy = [](const char* pcFrom, const char* pcTo) {
    std::string sProgram;
    ASSERT_TRUE(sandbox::read_file(std::filesystem::canonical(pcFrom).c_str(), sProgram));
    sandbox::write_file(pcTo, sProgram);
    ASSERT_EQ(chmod(pcTo, 0755), 0);
  };
  copy("/bin/sh", sandbox::kDaemonPath);
  ASSERT_EQ(mkdir("/run/other", 0755), 0);
  copy("/bin/sleep", "/run/other/mcastd");
  int aGo[2] = {};
  ASSERT_EQ(pipe2(aGo, O_CLOEXEC), 0);
  const pid_t nDaemon = child([&] {
    dup2(aGo[0], 0);
    execl(sandbox::kDaemonPath, "mcastd", "-c", "read x; exec /run/other/mcastd 30",
          static_cast<char*>(nullptr));
  });
  close(aGo[0]);
  tervane::Look xSeen = {};
  ASSERT_TRUE(testfw::wait_for([&] {
    xSeen = tervane::look_at_daemon({nDaemon, 0});
    return xSeen.eKind == tervane::Look::Yes;
  }));
  ASSERT_EQ(write(aGo[1], "x\n", 2), 2);
  close(aGo[1]);
  const std::string sExe = "/proc/" + std::to_string(nDaemon) + "/exe";
  ASSERT_TRUE(testfw::wait_for([&] {
    char sTarget[64] = {};
    return readlink(sExe.c_str(), sTarget, sizeof(sTarget) - 1) > 0 &&
           std::string(sTarget) == "/run/other/mcastd";
  }));
  EXPECT_EQ(tervane::look_at_daemon({nDaemon, xSeen.unStartTicks}).eKind, tervane::Look::No);
}

// A program of the daemon's own file system, named mcastd, is another
// program: the same device, another file.
TEST_F(DaemonIdentityTest, AProgramBesideTheDaemonsIsAnotherProgram) {
  std::string sProgram;
  ASSERT_TRUE(sandbox::read_file(std::filesystem::canonical("/bin/sleep").c_str(), sProgram));
  ASSERT_EQ(mkdir("/opt/zandor/usr/sbin/other", 0755), 0);
  const char* pcOther = "/opt/zandor/usr/sbin/other/mcastd";
  sandbox::write_file(pcOther, sProgram);
  ASSERT_EQ(chmod(pcOther, 0755), 0);
  const pid_t nOther = child([&] { execl(pcOther, "mcastd", "30", static_cast<char*>(nullptr)); });
  const std::string sExe = "/proc/" + std::to_string(nOther) + "/exe";
  ASSERT_TRUE(testfw::wait_for([&] {
    char sTarget[64] = {};
    return readlink(sExe.c_str(), sTarget, sizeof(sTarget) - 1) > 0 &&
           std::string(sTarget) == pcOther;
  }));
  struct stat xOther = {};
  struct stat xDaemon = {};
  ASSERT_EQ(stat(pcOther, &xOther), 0);
  ASSERT_EQ(stat(sandbox::kDaemonPath, &xDaemon), 0);
  ASSERT_EQ(xOther.st_dev, xDaemon.st_dev) << "the same file system";
  EXPECT_EQ(tervane::look_at_daemon({nOther, 0}).eKind, tervane::Look::No);
}

// The kernel lets go of an exiting process's program before its files and
// sockets: the daemon known by its start is still there until it has left,
// and a new one would find its sockets taken. Here it is held in its exit as
// the init of a pid namespace, which stays until a process of its
// namespace, forked from outside, has been reaped.
TEST_F(DaemonIdentityTest, ADaemonOnItsWayOutIsStillThere) {
  int aToTest[2] = {};
  int aRelease[2] = {};
  ASSERT_EQ(pipe2(aToTest, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(aRelease, O_CLOEXEC), 0);
  child([&] {
    if (unshare(CLONE_NEWPID) != 0) {
      _exit(1);
    }
    const pid_t nInit = fork();
    if (nInit == 0) {
      execl(sandbox::kDaemonPath, "mcastd", "-c", sandbox::kConfPath, static_cast<char*>(nullptr));
      _exit(127);
    }
    const pid_t nHolder = fork();
    if (nHolder == 0) {
      pause();
      _exit(0);
    }
    (void)(write(aToTest[1], &nInit, sizeof(nInit)) < 0);
    char c = 0;
    (void)(read(aRelease[0], &c, 1) < 0);
    waitpid(nHolder, nullptr, 0);
    waitpid(nInit, nullptr, 0);
  });
  close(aToTest[1]);
  close(aRelease[0]);
  pid_t nDaemon = 0;
  ASSERT_EQ(read(aToTest[0], &nDaemon, sizeof(nDaemon)), static_cast<ssize_t>(sizeof(nDaemon)));
  tervane::Look xSeen = {};
  ASSERT_TRUE(testfw::wait_for([&] {
    xSeen = tervane::look_at_daemon({nDaemon, 0});
    return xSeen.eKind == tervane::Look::Yes;
  }));
  ASSERT_EQ(kill(nDaemon, SIGKILL), 0);
  const std::string sExe = "/proc/" + std::to_string(nDaemon) + "/exe";
  ASSERT_TRUE(testfw::wait_for([&] {
    char c = 0;
    return readlink(sExe.c_str(), &c, 1) < 0 && errno == ENOENT;
  }));
  const struct {
    const char* pcWhat;
    tervane::Known xKnown;
    tervane::Look::Kind eKind;
  } axCases[] = {
      {"known by its start", {nDaemon, xSeen.unStartTicks}, tervane::Look::Yes},
      {"by its pid alone: no program, no daemon", {nDaemon, 0}, tervane::Look::No},
      {"another start", {nDaemon, xSeen.unStartTicks + 1}, tervane::Look::No},
  };
  for (const auto& xCase : axCases) {
    SCOPED_TRACE(xCase.pcWhat);
    const tervane::Look xLook = tervane::look_at_daemon(xCase.xKnown);
    EXPECT_EQ(xLook.eKind, xCase.eKind);
    EXPECT_EQ(xLook.nPid, xCase.eKind == tervane::Look::Yes ? nDaemon : 0);
  }
  EXPECT_NE(testfw::file_text(("/proc/" + std::to_string(nDaemon) + "/stat").c_str()), "")
      << "still in its exit";
  ASSERT_EQ(write(aRelease[1], "x", 1), 1);
  EXPECT_TRUE(testfw::wait_for([&] {
    return tervane::look_at_daemon({nDaemon, xSeen.unStartTicks}).eKind == tervane::Look::No;
  }));
  close(aToTest[0]);
  close(aRelease[1]);
}

// A daemon that names itself and dies at once (it fails at its start) is
// looked for once when its pid is seen gone, and once when the wait has
// ended (none when the library saw it before it died): not at every step
// of the wait.
TEST_F(DaemonIdentityTest, ADaemonThatDiesAfterNamingItselfIsLookedForTwice) {
  testfw::set_daemon_knob("exit-after-pid-file", "1");
  unlibtervaneLogLevel = TERVANE_LOG_ERROR;
  const McastConfig xCfg = snooping_on();
  signal_daemon(SIGUSR1, nullptr);  // the load's one walk
  const int nBefore = testfw::proc_walks();
  signal_daemon(SIGINT, &xCfg);
  EXPECT_LE(testfw::proc_walks() - nBefore, 2);
  EXPECT_TRUE(testfw::wait_for([] { return daemon_pids().empty(); }));
}

// A pid file that names no daemon while no walk is due: the restart looks
// for the daemon its SIGINT may reach, and says so when it cannot.
TEST_F(DaemonIdentityTest, AStopThatCannotLookSaysWhy) {
  const McastConfig xCfg = snooping_on();
  const McastConfig xOff = {};
  signal_daemon(SIGINT, &xCfg);
  signal_daemon(SIGINT, &xOff);  // stopped: none known, no walk due
  ASSERT_EQ(daemon_pids(), "");
  sandbox::write_file(sandbox::kPidPath, "999999\n");
  unlibtervaneLogLevel = TERVANE_LOG_ERROR;
  testfw::syslog_entries().clear();
  testfw::with_descriptors_left(1, [&] { sl_mcastSignalDaemon(SIGINT, &xOff); });
  EXPECT_EQ(testfw::syslog_messages(),
            "MCAST >> cannot look at /proc/PID/status (errno 24): no mcastd started or stopped\n");
}

// A framework whose user may not read the daemon's program (another user,
// without the right to trace it) cannot tell: the look and the walk answer
// unknown, never "gone".
TEST_F(DaemonIdentityTest, AProgramThatCannotBeReadIsUnknown) {
  const pid_t nDaemon = testfw::start_daemon();
  ASSERT_GT(nDaemon, 0);
  const pid_t nChild = fork();
  if (nChild == 0) {
    if (setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
        setresuid(kOtherUser, kOtherUser, kOtherUser) != 0) {
      _exit(99);
    }
    const tervane::Look xLook = tervane::look_at_daemon({nDaemon, 0});
    const tervane::Look xWalk = tervane::find_daemon();
    _exit(xLook.eKind * 10 + xWalk.eKind);
  }
  int nStatus = 0;
  ASSERT_EQ(waitpid(nChild, &nStatus, 0), nChild);
  ASSERT_TRUE(WIFEXITED(nStatus));
  if (WEXITSTATUS(nStatus) == 99) {
    GTEST_SKIP() << "no other user to be here";
  }
  EXPECT_EQ(WEXITSTATUS(nStatus), tervane::Look::Unknown * 10 + tervane::Look::Unknown);
}

// With standard input closed the next descriptor is 0, as good as any: the
// program behind the path's link is resolved through it, a zombie leader's
// threads are listed through it, and the class is set through it.
TEST_F(DaemonIdentityTest, DescriptorZeroServesTheDaemonsLooks) {
  const char* pcReal = "/opt/zandor/usr/sbin/mcastd.bin";
  ASSERT_EQ(rename(sandbox::kDaemonPath, pcReal), 0);
  ASSERT_EQ(symlink("mcastd.bin", sandbox::kDaemonPath), 0);
  const pid_t nDaemon = zombie_leader();
  ASSERT_GT(nDaemon, 0) << "no daemon, or its leader did not exit";
  std::string sProgram;
  ASSERT_TRUE(sandbox::read_file(pcReal, sProgram));
  sandbox::write_file("/opt/zandor/usr/sbin/mcastd.new", sProgram);
  ASSERT_EQ(rename("/opt/zandor/usr/sbin/mcastd.new", pcReal), 0);
  const int nSaved = fcntl(0, F_DUPFD_CLOEXEC, 10);
  close(0);
  const tervane::Look xLook = tervane::look_at_daemon({nDaemon, 0});
  tervane::sys::set_daemon_scheduling(nDaemon);
  if (nSaved >= 0) {
    dup2(nSaved, 0);
    close(nSaved);
  }
  EXPECT_EQ(xLook.eKind, tervane::Look::Yes);
  // The worker that serves, under the class.
  const std::string sTasks = "/proc/" + std::to_string(nDaemon) + "/task";
  int nServing = 0;
  for (const auto& xTask : std::filesystem::directory_iterator(sTasks)) {
    const auto nTid = static_cast<pid_t>(std::stoi(xTask.path().filename().string()));
    if (nTid != nDaemon) {
      ++nServing;
      EXPECT_EQ(testfw::policy_of(nTid), SCHED_RR);
    }
  }
  EXPECT_EQ(nServing, 1);
}

// A zombie leader whose threads cannot be listed (no descriptor left) may
// well have a worker serving: it is unknown, never gone.
TEST_F(DaemonIdentityTest, AZombieLeaderWhoseThreadsCannotBeListedIsUnknown) {
  const pid_t nDaemon = zombie_leader();
  ASSERT_GT(nDaemon, 0) << "no daemon, or its leader did not exit";
  const std::string sTasks = "/proc/" + std::to_string(nDaemon) + "/task";
  testfw::fail_opens_of(sTasks.c_str(), 0, 1);
  const tervane::Look xLook = tervane::look_at_daemon({nDaemon, 0});
  testfw::fail_opens_of("", 0, 0);
  EXPECT_EQ(xLook.eKind, tervane::Look::Unknown);
  EXPECT_EQ(tervane::look_at_daemon({nDaemon, 0}).eKind, tervane::Look::Yes);
}

// A daemon that starts a worker while its class is being set: the worker,
// born under another class, serves under the daemon's. The kernel lists a
// group's threads as it goes, so one born before its creator got the class
// is in the listing; one that joins under another class after the listing
// ended (still being created when its creator got the class, or here one
// that set its own) gets it from the second pass, which follows a pass
// that changed a thread.
TEST_F(DaemonIdentityTest, AWorkerBornWhileTheClassIsSetGetsIt) {
  struct Case {
    const char* pcWhat;
    bool bAfterListing;  // the worker comes after the listing's end, else before the first change
    bool bOwnClass;      // the worker sets SCHED_OTHER itself
    bool bLeaderEnds;    // the leader ends once the worker runs
  };
  const Case axCases[] = {
      {"born before the leader's change, the leader ending", false, false, true},
      {"under its own class after the listing", true, true, false},
  };
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.pcWhat);
    int aAsk[2] = {};
    int aBorn[2] = {};
    ASSERT_EQ(pipe2(aAsk, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(aBorn, O_CLOEXEC), 0);
    const pid_t nProcess = child([&] {
      static int s_nBorn = 0;
      static bool s_bOwnClass = false;
      s_nBorn = aBorn[1];
      s_bOwnClass = xCase.bOwnClass;
      char c = 0;
      (void)(read(aAsk[0], &c, 1) < 0);
      pthread_t xWorker = {};
      pthread_create(
          &xWorker, nullptr,
          [](void*) -> void* {
            const sched_param xOther = {};
            if (s_bOwnClass) {
              (void)syscall(SYS_sched_setscheduler, 0, SCHED_OTHER, &xOther);
            }
            (void)(write(s_nBorn, "b", 1) < 0);
            pause();
            return nullptr;
          },
          nullptr);
      if (xCase.bLeaderEnds) {
        // This thread alone ends (pthread_exit's unwinding would meet the
        // test framework's handlers above it).
        syscall(SYS_exit, 0);
      }
      pause();
    });
    close(aBorn[1]);  // the child's end alone: its end reads as an end here
    close(aAsk[0]);
    const std::string sStat = "/proc/" + std::to_string(nProcess) + "/stat";
    const auto start_worker = [&] {
      char c = 0;
      EXPECT_EQ(write(aAsk[1], "a", 1), 1);
      EXPECT_EQ(read(aBorn[0], &c, 1), 1);
      EXPECT_TRUE(!xCase.bLeaderEnds || testfw::wait_for([&] {
        return testfw::file_text(sStat.c_str()).find(") Z ") != std::string::npos;
      })) << "the leader did not end";
    };
    if (xCase.bAfterListing) {
      testfw::after_next_listing(start_worker);
    } else {
      testfw::before_next_class_change(start_worker);
    }
    tervane::sys::set_daemon_scheduling(nProcess);
    close(aAsk[1]);
    close(aBorn[0]);
    const std::string sTasks = "/proc/" + std::to_string(nProcess) + "/task";
    int nServing = 0;
    for (const auto& xTask : std::filesystem::directory_iterator(sTasks)) {
      const auto nTid = static_cast<pid_t>(std::stoi(xTask.path().filename().string()));
      if (nTid != nProcess || !xCase.bLeaderEnds) {
        ++nServing;
        EXPECT_EQ(testfw::policy_of(nTid), SCHED_RR) << "thread " << nTid;
      }
    }
    EXPECT_GE(nServing, 1) << "the worker (an emulator adds threads of its own)";
  }
}

// Each thread ends under SCHED_RR priority 1, whatever it held; a second
// pass over the threads comes only after one that changed a thread.
TEST_F(DaemonIdentityTest, TheClassIsGivenToWhatLacksIt) {
  struct Case {
    const char* pcWhat;
    int nPolicy;
    int nPriority;
    int nListings;
  };
  const Case axCases[] = {
      {"another class", SCHED_OTHER, 0, 2},
      {"SCHED_RR at another priority", SCHED_RR, 2, 2},
      {"the daemon's class already", SCHED_RR, 1, 1},
  };
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.pcWhat);
    const pid_t nProcess = child([] { pause(); });
    // Every thread of it (an emulator adds its own).
    const sched_param xParam = {xCase.nPriority};
    for (const auto& xTask :
         std::filesystem::directory_iterator("/proc/" + std::to_string(nProcess) + "/task")) {
      const auto nTid = static_cast<pid_t>(std::stoi(xTask.path().filename().string()));
      ASSERT_EQ(sched_setscheduler(nTid, xCase.nPolicy, &xParam), 0);
    }
    const int nBefore = testfw::listings();
    tervane::sys::set_daemon_scheduling(nProcess);
    EXPECT_EQ(testfw::listings() - nBefore, xCase.nListings);
    int nPriority = 0;
    EXPECT_EQ(testfw::policy_of(nProcess, &nPriority), SCHED_RR);
    EXPECT_EQ(nPriority, 1);
  }
}

// Out of descriptors, a look says nothing: neither the walk nor a look at
// the running daemon answers "gone".
TEST_F(DaemonIdentityTest, NoDescriptorLeftIsUnknownNotGone) {
  const pid_t nDaemon = testfw::start_daemon();
  ASSERT_GT(nDaemon, 0);
  ASSERT_EQ(tervane::find_daemon().nPid, nDaemon);
  testfw::with_no_descriptor_left([&] {
    const tervane::Look xWalk = tervane::find_daemon();
    EXPECT_EQ(xWalk.eKind, tervane::Look::Unknown);
    EXPECT_EQ(xWalk.nError, EMFILE);
    EXPECT_EQ(tervane::look_at_daemon({nDaemon, 0}).eKind, tervane::Look::Unknown);
    EXPECT_EQ(tervane::pid_file_daemon().eKind, tervane::Look::Unknown);
  });
}

}  // namespace

namespace {

// Names as the kernel writes them: a process named " mcastd" or "\tmcastd"
// is another process, found through the pid file or the walk of /proc.
// Process control's signals by name never reach it, so taking it for the
// daemon would end in SIGKILL or SCHED_RR for a stranger.
TEST_F(DaemonIdentityTest, ANameWithLeadingBlanksIsAnotherName) {
  struct Case {
    const char* pcWhat;
    const char* pcName;
    bool bPidFile;
  };
  const Case axCases[] = {
      {"\" mcastd\" named by the pid file", " mcastd", true},
      {"\"\\tmcastd\" named by the pid file", "\tmcastd", true},
      {"\" mcastd\" found by the walk", " mcastd", false},
      {"\"\\tmcastd\" found by the walk", "\tmcastd", false},
  };
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.pcWhat);
    sandbox::reset();
    testfw::fresh_load();
    const pid_t nOther = child([&] {
      prctl(PR_SET_NAME, xCase.pcName);
      for (;;) {
        pause();
      }
    });
    ASSERT_TRUE(testfw::wait_for([&] {
      return testfw::file_text(("/proc/" + std::to_string(nOther) + "/comm").c_str()) ==
             std::string(xCase.pcName) + "\n";
    }));
    if (xCase.bPidFile) {
      sandbox::write_file(sandbox::kPidPath, std::to_string(nOther) + "\n");
    }
    const McastConfig xCfg = snooping_on();
    signal_daemon(SIGINT, &xCfg);
    signal_daemon(SIGHUP, &xCfg);
    EXPECT_EQ(waitpid(nOther, nullptr, WNOHANG), 0) << "killed";
    EXPECT_EQ(testfw::policy_of(nOther), SCHED_OTHER);
    EXPECT_NE(our_daemon_in_round_robin(), 0) << "our daemon started";
    EXPECT_EQ(testfw::syslog_text().find("killed"), std::string::npos) << testfw::syslog_text();
  }
}

}  // namespace

namespace {

// A pid file that group or others may write (a daemon under umask 0 leaves
// one so) is the daemon's own business; what it names counts only when it
// runs the program: a root mcastd of another program that it names here,
// started beside the library, is neither rescheduled nor killed, and the
// file stays where the daemon put it.
TEST_F(DaemonIdentityTest, APidFileOthersCanWriteNamesOnlyTheProgram) {
  const McastConfig xCfg = snooping_on();
  signal_daemon(SIGINT, &xCfg);
  ASSERT_NE(our_daemon_in_round_robin(), 0);
  const pid_t nOutside = child([] {
    signal(SIGINT, SIG_IGN);  // it hears every signal sent by name
    signal(SIGHUP, SIG_IGN);
    prctl(PR_SET_NAME, "mcastd");
    for (;;) {
      pause();
    }
  });
  ASSERT_TRUE(testfw::wait_for([&] {
    return testfw::file_text(("/proc/" + std::to_string(nOutside) + "/comm").c_str()) == "mcastd\n";
  }));
  sandbox::write_file(sandbox::kPidPath, std::to_string(nOutside) + "\n");
  ASSERT_EQ(chmod(sandbox::kPidPath, 0666), 0);
  signal_daemon(SIGHUP, &xCfg);
  EXPECT_EQ(testfw::policy_of(nOutside), SCHED_OTHER);
  signal_daemon(SIGINT, &xCfg);
  EXPECT_EQ(waitpid(nOutside, nullptr, WNOHANG), 0) << "killed";
  EXPECT_EQ(testfw::policy_of(nOutside), SCHED_OTHER);
  EXPECT_EQ(testfw::syslog_text().find("Removed"), std::string::npos) << testfw::syslog_text();
  EXPECT_NE(our_daemon_in_round_robin(), 0) << daemon_pids();
}

}  // namespace

namespace {

// A stopped daemon is forgotten: a process of this user named mcastd that
// later holds its pid, started beside the library and never named by a pid
// file, is not taken for it, whether the daemon left on SIGINT or was
// killed.
TEST_F(DaemonIdentityTest, AStoppedDaemonsPidIsNotHeldForItsNextHolder) {
  for (const bool bKilled : {false, true}) {
    SCOPED_TRACE(bKilled ? "killed" : "left on SIGINT");
    sandbox::reset();
    testfw::fresh_load();
    testfw::set_daemon_knob("ignore-sigint", bKilled ? "1" : "0");
    const McastConfig xCfg = snooping_on();
    signal_daemon(SIGINT, &xCfg);
    const pid_t nOld = our_daemon_in_round_robin();
    ASSERT_NE(nOld, 0);
    testfw::set_daemon_knob("ignore-sigint", "0");
    const McastConfig xOff = {};
    signal_daemon(SIGINT, &xOff);
    ASSERT_EQ(daemon_pids(), "");
    // Its pid, once the sandbox's init has reaped it.
    const pid_t nHolder = child_at(nOld, [] {
      signal(SIGHUP, SIG_IGN);
      signal(SIGINT, SIG_IGN);
      prctl(PR_SET_NAME, "mcastd");
      for (;;) {
        pause();
      }
    });
    ASSERT_EQ(nHolder, nOld);
    ASSERT_TRUE(testfw::wait_for([&] {
      return testfw::file_text(("/proc/" + std::to_string(nHolder) + "/comm").c_str()) ==
             "mcastd\n";
    }));
    signal_daemon(SIGHUP, &xCfg);
    EXPECT_EQ(testfw::policy_of(nHolder), SCHED_OTHER) << "taken for the stopped daemon";
    kill(nHolder, SIGKILL);
    waitpid(nHolder, nullptr, 0);
    signal_daemon(SIGINT, &xOff);
  }
}

}  // namespace
