// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// What a process's status and stat texts say of it: its name, that some
// thread of it lives, that it leads its thread group, and when it started.
// Each text is what the kernel gives, or a part of it, as a bounded read may
// cut it.
#include <errno.h>
#include <gtest/gtest.h>

#include <string>

#include "system/process.h"

namespace {

constexpr int32_t kPid = 4242;

// A status text with its fields in the kernel's order; a zombie's has no
// memory lines, so its Threads line comes early.
std::string status(const std::string& sName, const std::string& sState, const std::string& sTgid,
                   const std::string& sThreads = "1") {
  return "Name:\t" + sName + "\nUmask:\t0022\nState:\t" + sState + "\nTgid:\t" + sTgid +
         "\nNgid:\t0\nPid:\t4242\nPPid:\t1\nTracerPid:\t0\nUid:\t0\t0\t0\t0\nGid:\t0\t0\t0\t0\n"
         "Threads:\t" +
         sThreads + "\n";
}

TEST(ProcessStatus, OnlyALiveLeaderOfTheNameIsACandidate) {
  struct Case {
    const char* pcWhat;
    std::string sText;
    bool bCandidate;
    bool bLeaderExited;
  };
  const Case axCases[] = {
      {"sleeping", status("mcastd", "S (sleeping)", "4242"), true, false},
      {"running", status("mcastd", "R (running)", "4242"), true, false},
      {"in the kernel", status("mcastd", "D (disk sleep)", "4242"), true, false},
      // Its leader ended with pthread_exit while a worker serves.
      {"a zombie leader, a worker alive", status("mcastd", "Z (zombie)", "4242", "2"), true, true},
      {"a zombie leader, many workers", status("mcastd", "Z (zombie)", "4242", "12"), true, true},
      {"a zombie, its threads all ended", status("mcastd", "Z (zombie)", "4242", "1"), false,
       false},
      {"a zombie without a Threads line", "Name:\tmcastd\nState:\tZ (zombie)\nTgid:\t4242\n", false,
       false},
      {"dead", status("mcastd", "X (dead)", "4242", "2"), false, false},
      {"no state", "Name:\tmcastd\nState:\t\nTgid:\t4242\n", false, false},
      // The kernel writes a name's blanks as they are (and a tab escaped, as
      // "\t"): a process that named itself so is another.
      {"named \" mcastd\"", status(" mcastd", "S", "4242"), false, false},
      {"named \"mcastd \"", status("mcastd ", "S", "4242"), false, false},
      {"named \"\\tmcastd\"", status("\\tmcastd", "S", "4242"), false, false},
      {"no name line", "State:\tS\nTgid:\t4242\n", false, false},
      {"an empty name", status("", "S", "4242"), false, false},
      {"no tab after the name's colon", "Name:mcastd\nState:\tS\nTgid:\t4242\n", false, false},
      {"another name", status("mcastdx", "S", "4242"), false, false},
      {"a shorter name", status("mcast", "S", "4242"), false, false},
      {"a thread", status("mcastd", "S", "4241"), false, false},
      {"a leader of another number", status("mcastd", "S", "42420"), false, false},
      {"a leader of a shorter number", status("mcastd", "S", "424"), false, false},
      {"a letter after the group", status("mcastd", "S", "4242a"), false, false},
      {"no group", status("mcastd", "S", ""), false, false},
      {"cut before the group", status("mcastd", "S", "4242").substr(0, 30), false, false},
      {"the group line cut", "Name:\tmcastd\nState:\tS\nTgid:\t42", false, false},
      {"a key that only begins the same", "Name:\tmcastd\nState:\tS\nTgidx:\t4242\n", false, false},
      {"no line ends", "Name:\tmcastd", false, false},
      {"a group after two tabs", status("mcastd", "S", "\t4242"), true, false},
      {"a group after a blank", status("mcastd", "S", " 4242"), false, false},
      {"a group past 64 bits", status("mcastd", "S", "18446744073709551616"), false, false},
      {"a zombie leader, threads after two tabs", status("mcastd", "Z", "4242", "\t2"), true, true},
      {"a zombie leader, a letter after its threads", status("mcastd", "Z", "4242", "2x"), false,
       false},
      {"a zombie leader, no thread count", status("mcastd", "Z", "4242", ""), false, false},
      {"a zombie leader, a sign for its threads", status("mcastd", "Z", "4242", "+"), false, false},
      {"a letter in place of the name's tab", "Name:xmcastd\nState:\tS\nTgid:\t4242\n", false,
       false},
      {"nothing", "", false, false},
  };
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.pcWhat);
    const tervane::sys::StatusSeen xSeen = tervane::sys::read_status(xCase.sText, kPid, "mcastd");
    EXPECT_EQ(xSeen.bCandidate, xCase.bCandidate);
    EXPECT_EQ(xSeen.bLeaderExited, xCase.bLeaderExited);
  }
}

// A failed look under /proc/PID says "gone" only for no such file or
// process; any other failure says nothing about the process.
TEST(ProcessStatus, OnlyNoSuchProcessIsGone) {
  struct Case {
    int nError;
    bool bGone;
  };
  const Case axCases[] = {{ENOENT, true},  {ESRCH, true},    {EMFILE, false}, {ENFILE, false},
                          {EACCES, false}, {EPERM, false},   {EIO, false},    {ENOMEM, false},
                          {EINTR, false},  {ENOTDIR, false}, {0, false}};
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.nError);
    EXPECT_EQ(tervane::sys::says_gone(xCase.nError), xCase.bGone);
  }
}

// The start time is the 22nd field of /proc/PID/stat, counted after the
// name's closing parenthesis: a name may hold blanks and parentheses.
TEST(ProcessStatus, TheStartTimeIsTheTwentySecondField) {
  // Fields 3 to 21, then the start time and what follows it.
  const std::string sMiddle = "S 1 4242 4242 0 -1 4194560 120 0 0 0 3 5 0 0 20 0 1 0 ";
  const std::string sAfter = " 8675328 395 18446744073709551615 1 1 0 0 0 0\n";
  struct Case {
    const char* pcWhat;
    std::string sText;
    uint64_t unTicks;
  };
  const Case axCases[] = {
      {"a plain name", "4242 (mcastd) " + sMiddle + "12345" + sAfter, 12345},
      {"a name with blanks", "4242 (m c a s t d) " + sMiddle + "12345" + sAfter, 12345},
      {"a name with a parenthesis", "4242 (mc) 9 (d) " + sMiddle + "777" + sAfter, 777},
      {"the largest count", "4242 (mcastd) " + sMiddle + "18446744073709551615" + sAfter,
       UINT64_MAX},
      {"past 64 bits", "4242 (mcastd) " + sMiddle + "18446744073709551616" + sAfter, 0},
      {"past 64 bits, wrapping to 4", "4242 (mcastd) " + sMiddle + "18446744073709551620" + sAfter,
       0},
      {"the last field", "4242 (mcastd) " + sMiddle + "99\n", 99},
      {"at the end of a cut text", "4242 (mcastd) " + sMiddle + "99", 99},
      {"cut before it", "4242 (mcastd) " + sMiddle, 0},
      {"a letter in it", "4242 (mcastd) " + sMiddle + "12a45" + sAfter, 0},
      {"one field short", "4242 (mcastd) S 1 4242 " + sAfter, 0},
      {"no name", "4242 mcastd " + sMiddle + "12345" + sAfter, 0},
      {"nothing", "", 0},
  };
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.pcWhat);
    EXPECT_EQ(tervane::sys::read_start_ticks(xCase.sText), xCase.unTicks);
  }
}

}  // namespace
