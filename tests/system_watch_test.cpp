// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// What a wait sleeps on: a process's exit, told once; nothing, where the
// kernel gives no watch.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "support/daemon.h"
#include "support/framework.h"
#include "system/watch.h"

namespace {

using tervane::sys::Watch;

// A step that ends long after anything the tests do: a pause that returns
// true was woken.
constexpr long kLongNs = 999999999;
constexpr long kPlainStepNs = 250000;
constexpr long kLaterStepNs = 1000000;

class SystemWatchTest : public testfw::SandboxTest {};

// A child that waits to be killed.
pid_t paused_child() {
  const pid_t nChild = fork();
  if (nChild == 0) {
    pause();
    _exit(0);
  }
  return nChild;
}

TEST_F(SystemWatchTest, AnExitIsToldOnce) {
  const pid_t nChild = paused_child();
  ASSERT_GT(nChild, 0);
  if (!testfw::pidfd_given()) {
    kill(nChild, SIGKILL);
    waitpid(nChild, nullptr, 0);
    GTEST_SKIP() << "no pidfd here (a kernel before 5.3, or valgrind)";
  }
  Watch xExit = Watch::exit_of(nChild);
  EXPECT_EQ(xExit.step_ns(0), kLongNs) << "a wait sleeps until its bound";
  EXPECT_FALSE(xExit.pause(kPlainStepNs)) << "it runs";
  ASSERT_EQ(kill(nChild, SIGKILL), 0);
  EXPECT_TRUE(xExit.pause(kLongNs)) << "its exit, not yet reaped";
  EXPECT_EQ(xExit.step_ns(0), kPlainStepNs) << "told once, then a plain sleep";
  EXPECT_FALSE(xExit.pause(kPlainStepNs));
  waitpid(nChild, nullptr, 0);
}

TEST_F(SystemWatchTest, WithoutAWatchAPauseIsASleep) {
  const pid_t nChild = paused_child();
  ASSERT_GT(nChild, 0);
  Watch xDropped = Watch::exit_of(nChild);
  xDropped.drop();
  Watch xNoPid = Watch::exit_of(0);
  Watch xNone = Watch::none();
  const struct {
    const char* pcWhat;
    Watch* pxWatch;
  } axCases[] = {{"dropped", &xDropped}, {"no pid", &xNoPid}, {"nothing", &xNone}};
  ASSERT_EQ(kill(nChild, SIGKILL), 0);
  waitpid(nChild, nullptr, 0);
  for (const auto& xCase : axCases) {
    SCOPED_TRACE(xCase.pcWhat);
    EXPECT_EQ(xCase.pxWatch->step_ns(0), kPlainStepNs);
    EXPECT_EQ(xCase.pxWatch->step_ns(3), kPlainStepNs) << "the first few milliseconds";
    EXPECT_EQ(xCase.pxWatch->step_ns(4), kLaterStepNs) << "then a millisecond";
    timespec xBefore = {};
    timespec xAfter = {};
    clock_gettime(CLOCK_MONOTONIC, &xBefore);
    EXPECT_FALSE(xCase.pxWatch->pause(kPlainStepNs)) << "told of no exit";
    clock_gettime(CLOCK_MONOTONIC, &xAfter);
    // A sleep is never shorter than asked (no signal cuts it here).
    EXPECT_GE((xAfter.tv_sec - xBefore.tv_sec) * 1000000000L + (xAfter.tv_nsec - xBefore.tv_nsec),
              kPlainStepNs);
  }
}

}  // namespace
