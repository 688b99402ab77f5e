// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Who is a daemon of the library's own, read from a process's status text:
// its name, that it lives, that it leads its thread group, and its real,
// effective and saved user ids. Each text is what /proc/PID/status gives,
// or a part of it, as a bounded read may cut it.
#include <gtest/gtest.h>

#include <string>

#include "system/process.h"

namespace {

constexpr int32_t kPid = 4242;
constexpr uid_t kUser = 1000;

// A status text with its fields in the kernel's order.
std::string status(const std::string& sName, const std::string& sState, const std::string& sTgid,
                   const std::string& sUid) {
  return "Name:\t" + sName + "\nUmask:\t0022\nState:\t" + sState + "\nTgid:\t" + sTgid +
         "\nNgid:\t0\nPid:\t4242\nPPid:\t1\nTracerPid:\t0\nUid:\t" + sUid + "\nGid:\t0\t0\t0\t0\n";
}

TEST(ProcessStatus, OnlyALiveLeaderOfOurUsersIsOurs) {
  struct Case {
    const char* pcWhat;
    std::string sText;
    bool bOurs;
  };
  const Case axCases[] = {
      {"ours", status("mcastd", "S (sleeping)", "4242", "1000\t1000\t1000\t1000"), true},
      {"running", status("mcastd", "R (running)", "4242", "1000\t1000\t1000\t1000"), true},
      // The kernel writes a name's blanks as they are (and a tab escaped, as
      // "\t"): a process that named itself so is another.
      {"named \" mcastd\"", status(" mcastd", "S", "4242", "1000\t1000\t1000\t1000"), false},
      {"named \"mcastd \"", status("mcastd ", "S", "4242", "1000\t1000\t1000\t1000"), false},
      {"named \"\\tmcastd\"", status("\\tmcastd", "S", "4242", "1000\t1000\t1000\t1000"), false},
      {"no name line", "State:\tS\nTgid:\t4242\nUid:\t1000\t1000\t1000\t1000\n", false},
      {"an empty name", status("", "S", "4242", "1000\t1000\t1000\t1000"), false},
      {"no tab after the name's colon",
       "Name:mcastd\nState:\tS\nTgid:\t4242\nUid:\t1000\t1000\t1000\t1\n", false},
      {"a letter after the real user", status("mcastd", "S", "4242", "1000a\t1000\t1000\t1000"),
       false},
      {"a zombie", status("mcastd", "Z (zombie)", "4242", "1000\t1000\t1000\t1000"), false},
      {"dead", status("mcastd", "X (dead)", "4242", "1000\t1000\t1000\t1000"), false},
      {"no state", "Name:\tmcastd\nState:\t\nTgid:\t4242\nUid:\t1000\t1000\t1000\t1000\n", false},
      {"another name", status("mcastdx", "S", "4242", "1000\t1000\t1000\t1000"), false},
      {"a shorter name", status("mcast", "S", "4242", "1000\t1000\t1000\t1000"), false},
      {"a thread", status("mcastd", "S", "4241", "1000\t1000\t1000\t1000"), false},
      {"a leader of another number", status("mcastd", "S", "42420", "1000\t1000\t1000\t1000"),
       false},
      {"setuid: another real user", status("mcastd", "S", "4242", "1001\t1000\t1000\t1000"), false},
      {"another effective user", status("mcastd", "S", "4242", "1000\t1001\t1000\t1000"), false},
      {"another saved user", status("mcastd", "S", "4242", "1000\t1000\t1001\t1000"), false},
      {"only the file system user differs", status("mcastd", "S", "4242", "1000\t1000\t1000\t7"),
       true},
      {"a user of one more digit", status("mcastd", "S", "4242", "10000\t1000\t1000\t1000"), false},
      {"no numbers", status("mcastd", "S", "", ""), false},
      {"two user ids only", status("mcastd", "S", "4242", "1000\t1000"), false},
      {"cut before the user ids", status("mcastd", "S", "4242", "").substr(0, 40), false},
      {"the Uid line cut", "Name:\tmcastd\nState:\tS\nTgid:\t4242\nUid:\t1000\t1000\t10", false},
      {"a key that only begins the same",
       "Name:\tmcastd\nState:\tS\nTgidx:\t4242\nUid:\t1000\t1000\t1000\t1000\n", false},
      {"no line ends", "Name:\tmcastd", false},
      {"nothing", "", false},
  };
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.pcWhat);
    EXPECT_EQ(tervane::sys::status_is_own(xCase.sText, kPid, "mcastd", kUser), xCase.bOurs);
  }
}

}  // namespace
