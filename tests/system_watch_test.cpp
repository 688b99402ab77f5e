// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// What a wait sleeps on: a process's exit, told once; a folder's changes,
// told each time; nothing, where the kernel gives no watch. In the
// sandbox's private /run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "sandbox/sandbox.h"
#include "support/framework.h"
#include "system/watch.h"

namespace {

using tervane::sys::Watch;

// A step that ends long after anything the tests do: a pause that returns
// true was woken.
constexpr long kLongNs = 999999999;
constexpr long kPlainStepNs = 1000000;

class SystemWatchTest : public testfw::SandboxTest {};

TEST_F(SystemWatchTest, AnExitIsToldOnce) {
  const pid_t nChild = fork();
  if (nChild == 0) {
    pause();
    _exit(0);
  }
  ASSERT_GT(nChild, 0);
  Watch xExit = Watch::exit_of(nChild);
  if (xExit.next_step_ns(0) != kLongNs) {
    kill(nChild, SIGKILL);
    waitpid(nChild, nullptr, 0);
    GTEST_SKIP() << "no pidfd here (a kernel before 5.3, or an emulator)";
  }
  EXPECT_FALSE(xExit.pause(kPlainStepNs)) << "it runs";
  ASSERT_EQ(kill(nChild, SIGKILL), 0);
  EXPECT_TRUE(xExit.pause(kLongNs)) << "its exit, not yet reaped";
  EXPECT_EQ(xExit.next_step_ns(kPlainStepNs), kPlainStepNs) << "told once, then a plain sleep";
  EXPECT_FALSE(xExit.pause(kPlainStepNs));
  waitpid(nChild, nullptr, 0);
}

TEST_F(SystemWatchTest, AFolderTellsEachChange) {
  ASSERT_EQ(mkdir("/run/watched", 0755), 0);
  Watch xFolder = Watch::folder_of("/run/watched/x.pid");
  ASSERT_GT(xFolder.next_step_ns(kPlainStepNs), kPlainStepNs) << "longer steps";
  EXPECT_FALSE(xFolder.pause(kPlainStepNs)) << "nothing changed";
  sandbox::write_file("/run/watched/x.pid", "42\n");
  EXPECT_TRUE(xFolder.pause(kLongNs));
  EXPECT_FALSE(xFolder.pause(kPlainStepNs)) << "each change told once";
  ASSERT_EQ(rename("/run/watched/x.pid", "/run/watched/y.pid"), 0);
  EXPECT_TRUE(xFolder.pause(kLongNs));
  sandbox::write_file("/run/elsewhere", "");
  EXPECT_FALSE(xFolder.pause(kPlainStepNs)) << "another folder";
}

TEST_F(SystemWatchTest, WithoutAWatchAPauseIsASleep) {
  const struct {
    const char* pcWhat;
    Watch xWatch;
  } axCases[] = {
      {"no pid", Watch::exit_of(0)},
      {"a folder that is not there", Watch::folder_of("/run/nowhere/x.pid")},
      {"a path with no folder", Watch::folder_of("x.pid")},
      {"nothing", Watch::none()},
  };
  for (const auto& xCase : axCases) {
    SCOPED_TRACE(xCase.pcWhat);
    EXPECT_EQ(xCase.xWatch.next_step_ns(kPlainStepNs), kPlainStepNs);
  }
  Watch xDropped = Watch::folder_of("/run/x.pid");
  xDropped.drop();
  EXPECT_EQ(xDropped.next_step_ns(kPlainStepNs), kPlainStepNs) << "dropped";
  sandbox::write_file("/run/x.pid", "1\n");
  EXPECT_FALSE(xDropped.pause(kPlainStepNs));
}

}  // namespace
