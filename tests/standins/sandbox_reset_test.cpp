// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Between tests nothing of an earlier test survives, whatever its name: a
// child of the test program, an orphan its child left, a daemon.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <thread>

#include "sandbox/sandbox.h"
#include "support/daemon.h"
#include "support/framework.h"

namespace {

TEST(SandboxReset, EveryProcessButTheTestEnds) {
  ASSERT_TRUE(sandbox::inside());
  // Not a fixture's test: whatever an earlier test left goes first.
  ASSERT_EQ(sandbox::reset_between_tests(), "");
  int anReady[2];
  ASSERT_EQ(pipe(anReady), 0);
  // A child under another name, and an orphan that a second child left
  // (reparented to the sandbox's init), each ignoring the polite signals.
  const pid_t nChild = fork();
  if (nChild == 0) {
    prctl(PR_SET_NAME, "sampler");
    signal(SIGINT, SIG_IGN);
    signal(SIGTERM, SIG_IGN);
    (void)(write(anReady[1], "c", 1) < 0);
    for (;;) {
      pause();
    }
  }
  const pid_t nParent = fork();
  if (nParent == 0) {
    if (fork() == 0) {
      prctl(PR_SET_NAME, "later-start");
      (void)(write(anReady[1], "o", 1) < 0);
      for (;;) {
        pause();
      }
    }
    _exit(0);
  }
  char cGot = 0;
  ASSERT_EQ(read(anReady[0], &cGot, 1), 1);
  ASSERT_EQ(read(anReady[0], &cGot, 1), 1);
  close(anReady[0]);
  close(anReady[1]);
  ASSERT_GT(testfw::start_daemon(), 0);
  ASSERT_NE(sandbox::pids_besides(getpid()), "");
  EXPECT_EQ(sandbox::reset_between_tests(), "");
  EXPECT_EQ(sandbox::pids_besides(getpid()), "") << "left running";
  EXPECT_EQ(kill(nChild, 0), -1) << "the child was not reaped";
}

// A thread a test left running fails it: the fixture's end says so.
TEST(SandboxReset, AThreadLeftRunningIsSeen) {
  const int nAtStart = testfw::threads_now();
  ASSERT_EQ(testfw::threads_left(nAtStart), "");
  int anGo[2];
  ASSERT_EQ(pipe(anGo), 0);
  std::thread xLeft([&] {
    char c = 0;
    (void)(read(anGo[0], &c, 1) < 0);
  });
  EXPECT_NE(testfw::threads_left(nAtStart), "");
  ASSERT_EQ(write(anGo[1], "x", 1), 1);
  xLeft.join();
  EXPECT_EQ(testfw::threads_left(nAtStart), "");
  close(anGo[0]);
  close(anGo[1]);
}

}  // namespace
