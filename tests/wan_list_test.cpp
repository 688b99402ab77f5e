// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Removing names from comma-separated interface lists, in place.
#include "config/wan_list.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>

#include <string>

#include "log/log.h"
#include "support/framework.h"
#include "support/log_capture.h"
#include "tervane/tervane.h"

namespace {

class WanListTest : public testfw::SandboxTest {};

// The lists are std::string because some cases are joined at run time. pcName stays a plain
// pointer so that null and the empty name can be told apart; it owns nothing, so its text must
// outlive the case.
struct EditCase {
  std::string sList;
  const char* pcName;  // null removes nothing
  std::string sExpected;
};

// Names match whole and by case: removing eth0 keeps eth0.5 and ETH0. Empty entries go whatever
// the name, even with null. The result is cut at 255 characters though the buffer holds 1024: 200
// a's, a comma and 54 b's remain.
TEST_F(WanListTest, RemovesEveryEqualNameAndRebuildsTheList) {
  const std::string s30(30, 'w');
  const std::string s200a(200, 'a');
  const std::string s200b(200, 'b');
  const EditCase axCases[] = {
      {"eth0,eth1,eth2", "eth1", "eth0,eth2"},
      {"eth0,eth1,eth2", "eth2", "eth0,eth1"},
      {"eth0,eth1,eth2", "eth0", "eth1,eth2"},
      {"eth0", "eth0", ""},
      {"a", "a", ""},
      {"a", nullptr, "a"},
      {"eth0,eth1", "ppp0", "eth0,eth1"},
      {"eth1,eth0,eth1", "eth1", "eth0"},
      {"eth0,,eth1,", nullptr, "eth0,eth1"},
      {",eth0", nullptr, "eth0"},
      {",,,", nullptr, ""},
      {",,,", "eth0", ""},
      {"eth0.5,eth0", "eth0", "eth0.5"},
      {"eth0.5", "eth0", "eth0.5"},
      {"ETH0,eth0", "eth0", "ETH0"},
      {"eth0,eth1", "", "eth0,eth1"},
      {s30 + ",eth0," + s30 + "x", s30.c_str(), "eth0," + s30 + "x"},
      {s30 + ",eth0", "eth0", s30},
      {s200a + "," + s200b, nullptr, (s200a + "," + s200b).substr(0, 255)},
      {s200a + ",eth0," + s200b, "eth0", (s200a + "," + s200b).substr(0, 255)},
  };
  for (const EditCase& xCase : axCases) {
    SCOPED_TRACE(xCase.sList + " minus " + (xCase.pcName ? xCase.pcName : "(null)"));
    char sBuf[1024] = {};
    // std::string::copy adds no NUL; the zeroed buffer and the byte held back supply it.
    xCase.sList.copy(sBuf, sizeof(sBuf) - 1);
    tervane::edit_list(sBuf, sizeof(sBuf), xCase.pcName);
    EXPECT_EQ(std::string(sBuf), xCase.sExpected);
  }
}

TEST_F(WanListTest, FieldSizedListStaysInItsField) {
  McastConfig xCfg = {};
  // 100 + 2 + 153 makes 255 characters; dropping one comma leaves 254.
  std::string sList = std::string(100, 'a') + ",," + std::string(153, 'b');  // 255 characters
  sList.copy(xCfg.mcast_upstream, sizeof(xCfg.mcast_upstream) - 1);
  // The last byte keeps its zero from the initialiser, so the neighbour reads as exactly 255 Z's
  // unless something is written into it.
  memset(xCfg.mcast_upstream_wan, 'Z', sizeof(xCfg.mcast_upstream_wan) - 1);
  tervane::drop_empty_entries(xCfg.mcast_upstream);
  EXPECT_EQ(std::string(xCfg.mcast_upstream), std::string(100, 'a') + "," + std::string(153, 'b'));
  EXPECT_EQ(std::string(xCfg.mcast_upstream_wan), std::string(255, 'Z')) << "neighbour untouched";
}

// The sized verb reads no further than its field, even when the field has
// no NUL: the neighbour's characters never join the list.
TEST_F(WanListTest, SizedVerbStopsAtItsField) {
  McastConfig xCfg = {};
  // Fills the field to its last byte, leaving no NUL inside it.
  memset(xCfg.mcast_upstream, 'a', sizeof(xCfg.mcast_upstream));
  xCfg.mcast_upstream[10] = ',';
  xCfg.mcast_upstream[11] = ',';
  // The leading comma would make zz an entry of its own if the read ran on into this field.
  snprintf(xCfg.mcast_upstream_wan, sizeof(xCfg.mcast_upstream_wan), ",zz");
  tervane::drop_empty_entries(xCfg.mcast_upstream);
  // 255 characters are taken from the field: 10 a's, two commas and 243 a's. One comma is then
  // dropped.
  EXPECT_EQ(std::string(xCfg.mcast_upstream), std::string(10, 'a') + "," + std::string(243, 'a'));
  EXPECT_EQ(std::string(xCfg.mcast_upstream_wan), ",zz") << "neighbour untouched";
}

// Left alone means not written at all: the empty list lies in a read-only
// page, so any write to it ends the test program.
TEST_F(WanListTest, NullOrEmptyListIsLeftAloneWithoutTheSplitMessage) {
  // Debug level comes first, as the checks below look for the function's trace messages.
  unlibtervaneLogLevel = TERVANE_LOG_DEBUG;
  // A fresh anonymous page reads as zeros, so its first byte is already the NUL of an empty list.
  void* pvPage = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(pvPage, MAP_FAILED);
  for (const bool bNull : {true, false}) {
    // Emptied on each pass, or the second could find the messages of the first.
    testfw::syslog_entries().clear();
    // The size is 4096 in both passes, so only the null pointer or the first byte can show that
    // there is no list.
    tervane::edit_list(bNull ? nullptr : static_cast<char*>(pvPage), 4096, "eth0");
    const std::string sLog = testfw::syslog_text();
    EXPECT_NE(sLog.find("Entered the function to update the wan list"), std::string::npos);
    EXPECT_NE(sLog.find("sl_mcastReadBuffer"), std::string::npos);
    // The split message must be absent while the entry and closing messages are there: the
    // function skips the splitting but still runs to its end.
    EXPECT_EQ(sLog.find("Reading interface and populating"), std::string::npos);
    EXPECT_NE(sLog.find("wan list updation done"), std::string::npos);
  }
  munmap(pvPage, 4096);
}

}  // namespace
