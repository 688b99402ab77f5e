// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The daemon's file and the bridge switches as sl_mcastSetParamToConf
// writes them.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <string>
#include <utility>

#include "log/log.h"
#include "sandbox/sandbox.h"
#include "support/conf_file.h"
#include "support/daemon.h"
#include "support/framework.h"
#include "support/log_capture.h"
#include "tervane/tervane.h"

namespace {

using testfw::file_text;

// Each test fills a McastConfig, passes it to the exported writer and compares the config file and
// both switches with text spelled out in full. The file for a cleared record is the base: the
// tests for wide values and for cut texts derive their expectation from it by replacing values, so
// a changed key, order or quote shows in several tests at once. The captured syslog entries are
// emptied before each test, because the tests for failing files and missing switches read them
// back by content and position.
class ConfWriterTest : public testfw::SandboxTest {
 protected:
  void SetUp() override {
    // The base goes first, so that anything logged while it prepares the sandbox is dropped by the
    // clear below.
    SandboxTest::SetUp();
    testfw::syslog_entries().clear();
  }
};

// Four texts, then 24 numbers, compared byte for byte, including the key spelled
// mcast_igmp_snooping_modee. Other tests search this text for ="" to find a text line and for ="0"
// to find a number line, so an empty record must keep these two forms.
constexpr const char* kClearedFile =
    "mcast_grp_entries=\"\"\n"
    "mcast_upstream=\"\"\n"
    "mcast_upstream_wan=\"\"\n"
    "mcast_downstream=\"\"\n"
    "mcast_igmp_query_interval=\"0\"\n"
    "mcast_igmp_query_resp_interval=\"0\"\n"
    "mcast_igmp_last_mem_query_interval=\"0\"\n"
    "mcast_igmp_last_mem_query_count=\"0\"\n"
    "mcast_igmp_query_interval_status=\"0\"\n"
    "mcast_igmp_query_resp_interval_status=\"0\"\n"
    "mcast_igmp_last_mem_query_interval_status=\"0\"\n"
    "mcast_igmp_last_mem_query_count_status=\"0\"\n"
    "mcast_igmp_fast_leave_status=\"0\"\n"
    "mcast_igmp_snooping_status=\"0\"\n"
    "mcast_igmp_proxy_status=\"0\"\n"
    "mcast_igmp_snooping_modee=\"0\"\n"
    "mcast_mld_query_interval=\"0\"\n"
    "mcast_mld_query_resp_interval=\"0\"\n"
    "mcast_mld_last_mem_query_interval=\"0\"\n"
    "mcast_mld_last_mem_query_count=\"0\"\n"
    "mcast_mld_query_interval_status=\"0\"\n"
    "mcast_mld_query_resp_interval_status=\"0\"\n"
    "mcast_mld_last_mem_query_interval_status=\"0\"\n"
    "mcast_mld_last_mem_query_count_status=\"0\"\n"
    "mcast_mld_fast_leave_status=\"0\"\n"
    "mcast_mld_snooping_status=\"0\"\n"
    "mcast_mld_proxy_status=\"0\"\n"
    "mcast_mld_snooping_mode=\"0\"\n";

TEST_F(ConfWriterTest, ClearedRecordGivesTheGoldenFile) {
  const McastConfig xCfg = {};
  ASSERT_EQ(sl_mcastSetParamToConf(&xCfg), 0);
  EXPECT_EQ(file_text(sandbox::kConfPath), kClearedFile);
  EXPECT_EQ(file_text(sandbox::kIgmpSwitch), "0");
  EXPECT_EQ(file_text(sandbox::kMldSwitch), "0");
  struct stat xStat = {};
  ASSERT_EQ(stat(sandbox::kConfPath, &xStat), 0);
  // The mask drops the file type bits: a regular file's 0100644 becomes 0644.
  EXPECT_EQ(xStat.st_mode & 0777, 0644U);
}

TEST_F(ConfWriterTest, FullRecordWritesEveryValueInItsLine) {
  McastConfig xCfg = {};
  // Walks the 24 numbers as one array. This holds as long as they are adjacent int32_t fields in
  // the order of the file's number lines, starting at mcast_igmp_query_interval.
  int32_t* pnField = &xCfg.mcast_igmp_query_interval;
  for (int32_t i = 0; i < 24; ++i) {
    // Signs alternate and sizes grow: i = 0 gives 1000, i = 1 gives -2000, i = 22 gives 23000. Two
    // swapped fields or a lost sign therefore change the text.
    pnField[i] = (i % 2 == 0 ? 1 : -1) * (i + 1) * 1000;  // each line its own number
  }
  // These four assignments must follow the loop, which has already filled the same fields. The two
  // limits check that both ends of the int32_t range are printed whole.
  xCfg.mcast_igmp_query_interval = INT32_MIN;
  xCfg.mcast_mld_snooping_mode = INT32_MAX;
  // Neither 2 nor -1 is a plain on or off, so the switch checks at the end show that the number is
  // passed on as it is.
  xCfg.mcast_igmp_snooping_status = 2;
  xCfg.mcast_mld_snooping_status = -1;
  strcpy(xCfg.mcast_grp_entries, "239.1.1.1");
  strcpy(xCfg.mcast_upstream, "eth0,ptm0");
  strcpy(xCfg.mcast_upstream_wan, "ptm0");
  // 255 characters leave the last byte at the NUL from the initializer: the longest text that is
  // still terminated.
  memset(xCfg.mcast_downstream, 'b', 255);
  ASSERT_EQ(sl_mcastSetParamToConf(&xCfg), 0);
  const std::string sExpected =
      "mcast_grp_entries=\"239.1.1.1\"\n"
      "mcast_upstream=\"eth0,ptm0\"\n"
      "mcast_upstream_wan=\"ptm0\"\n"
      "mcast_downstream=\"" +
      std::string(255, 'b') +
      "\"\n"
      "mcast_igmp_query_interval=\"-2147483648\"\n"
      "mcast_igmp_query_resp_interval=\"-2000\"\n"
      "mcast_igmp_last_mem_query_interval=\"3000\"\n"
      "mcast_igmp_last_mem_query_count=\"-4000\"\n"
      "mcast_igmp_query_interval_status=\"5000\"\n"
      "mcast_igmp_query_resp_interval_status=\"-6000\"\n"
      "mcast_igmp_last_mem_query_interval_status=\"7000\"\n"
      "mcast_igmp_last_mem_query_count_status=\"-8000\"\n"
      "mcast_igmp_fast_leave_status=\"9000\"\n"
      "mcast_igmp_snooping_status=\"2\"\n"
      "mcast_igmp_proxy_status=\"11000\"\n"
      "mcast_igmp_snooping_modee=\"-12000\"\n"
      "mcast_mld_query_interval=\"13000\"\n"
      "mcast_mld_query_resp_interval=\"-14000\"\n"
      "mcast_mld_last_mem_query_interval=\"15000\"\n"
      "mcast_mld_last_mem_query_count=\"-16000\"\n"
      "mcast_mld_query_interval_status=\"17000\"\n"
      "mcast_mld_query_resp_interval_status=\"-18000\"\n"
      "mcast_mld_last_mem_query_interval_status=\"19000\"\n"
      "mcast_mld_last_mem_query_count_status=\"-20000\"\n"
      "mcast_mld_fast_leave_status=\"21000\"\n"
      "mcast_mld_snooping_status=\"-1\"\n"
      "mcast_mld_proxy_status=\"23000\"\n"
      "mcast_mld_snooping_mode=\"2147483647\"\n";
  EXPECT_EQ(file_text(sandbox::kConfPath), sExpected);
  EXPECT_EQ(file_text(sandbox::kIgmpSwitch), "2") << "the stored number, bare";
  EXPECT_EQ(file_text(sandbox::kMldSwitch), "-1");
}

// The longest file there can be: every text at 255 characters and every
// number at its widest. It fits the writer's buffer exactly, byte for byte.
TEST_F(ConfWriterTest, TheLongestFileIsWrittenWhole) {
  McastConfig xCfg = {};
  int32_t* pnField = &xCfg.mcast_igmp_query_interval;
  for (int32_t i = 0; i < 24; ++i) {
    // INT32_MIN takes 11 characters with its sign, one more than INT32_MAX.
    pnField[i] = INT32_MIN;
  }
  for (char* pcText : {xCfg.mcast_grp_entries, xCfg.mcast_upstream, xCfg.mcast_upstream_wan,
                       xCfg.mcast_downstream}) {
    memset(pcText, 'w', TERVANE_SETTING_SIZE - 1);
  }
  ASSERT_EQ(sl_mcastSetParamToConf(&xCfg), 0);
  // The golden file with every value at its widest.
  std::string sExpected =
      std::regex_replace(kClearedFile, std::regex("=\"\""), "=\"" + std::string(255, 'w') + "\"");
  // The first replacement touched the four text lines, since a number line has a 0 between its
  // quotes. This one touches the 24 number lines, as the texts now hold only w.
  sExpected = std::regex_replace(sExpected, std::regex("=\"0\""), "=\"-2147483648\"");
  EXPECT_EQ(file_text(sandbox::kConfPath), sExpected);
}

// A text ends before the first quote, line break, carriage return, dollar sign, backquote or
// backslash, and the rest is dropped, not escaped. In the first case the value would otherwise
// close its quote and add a second snooping line; what is written is eth0.
TEST_F(ConfWriterTest, TextsStopBeforeCharactersThatBreakTheFile) {
  const struct {
    const char* pcValue;
    const char* pcWritten;
  } axCases[] = {
      {"eth0\"\nmcast_igmp_snooping_status=\"1", "eth0"},
      {"eth0\r", "eth0"},
      {"\"", ""},
      {"eth0\nx", "eth0"},
      {"eth0,ptm0", "eth0,ptm0"},
      // The file is sourced by scripts: no command, no escaped quote.
      {"eth0$(id)", "eth0"},
      {"`id`", ""},
      {"eth0\\", "eth0"},
      {"a\\\"b", "a"},
  };
  using Field = char(McastConfig::*)[TERVANE_SETTING_SIZE];
  // Member pointers let the nine values run through each of the four text fields, 36 files in all.
  const std::pair<const char*, Field> axFields[] = {
      {"mcast_grp_entries", &McastConfig::mcast_grp_entries},
      {"mcast_upstream", &McastConfig::mcast_upstream},
      {"mcast_upstream_wan", &McastConfig::mcast_upstream_wan},
      {"mcast_downstream", &McastConfig::mcast_downstream},
  };
  for (const auto& [pcKey, pField] : axFields) {
    for (const auto& xCase : axCases) {
      SCOPED_TRACE(std::string(pcKey) + " = " + xCase.pcValue);
      McastConfig xCfg = {};
      // The member pointer keeps the array type, so sizeof gives the size of the field and not of
      // a pointer.
      snprintf(xCfg.*pField, sizeof(xCfg.*pField), "%s", xCase.pcValue);
      ASSERT_EQ(sl_mcastSetParamToConf(&xCfg), 0);
      const std::string sEmpty = std::string(pcKey) + "=\"\"";
      std::string sExpected = kClearedFile;
      // The newline in front ties the match to the start of a line. The first key has no newline
      // before it: find then gives npos, and npos + 1 wraps to 0, which is where that line starts.
      sExpected.replace(sExpected.find("\n" + sEmpty) + 1, sEmpty.size(),
                        std::string(pcKey) + "=\"" + xCase.pcWritten + "\"");
      EXPECT_EQ(file_text(sandbox::kConfPath), sExpected);
    }
  }
}

TEST_F(ConfWriterTest, NoRecordWritesNothing) {
  // A content the writer does not produce, so even a file of cleared values would be noticed.
  sandbox::write_file(sandbox::kConfPath, "old");
  EXPECT_EQ(sl_mcastSetParamToConf(nullptr), -1);
  EXPECT_EQ(file_text(sandbox::kConfPath), "old");
  EXPECT_EQ(file_text(sandbox::kIgmpSwitch), "0");
  EXPECT_EQ(file_text(sandbox::kMldSwitch), "0");
}

// The writer is exported: a caller may hand it texts that fill their fields
// without a NUL, and the longest possible file must still fit its buffer.
TEST_F(ConfWriterTest, UnterminatedFullTextsAreCutAtTheFieldSize) {
  McastConfig xCfg;
  // Four bytes of 0x7F make 0x7F7F7F7F, which is the 2139062143 expected for the last line.
  memset(&xCfg, 0x7F, sizeof(xCfg));  // every text unterminated, every number large
  // Each text gets a letter of its own over its whole field, so a read that runs on into a
  // neighbour would show foreign letters.
  memset(xCfg.mcast_grp_entries, 'g', sizeof(xCfg.mcast_grp_entries));
  memset(xCfg.mcast_upstream, 'u', sizeof(xCfg.mcast_upstream));
  memset(xCfg.mcast_upstream_wan, 'w', sizeof(xCfg.mcast_upstream_wan));
  memset(xCfg.mcast_downstream, 'd', sizeof(xCfg.mcast_downstream));
  ASSERT_EQ(sl_mcastSetParamToConf(&xCfg), 0);
  const std::string sFile = file_text(sandbox::kConfPath);
  // 28 lines are the 4 texts and 24 numbers: no text has swallowed or added a line.
  EXPECT_EQ(std::count(sFile.begin(), sFile.end(), '\n'), 28);
  EXPECT_EQ(sFile.find("mcast_grp_entries=\"" + std::string(255, 'g') + "\"\n"), 0U);
  EXPECT_NE(sFile.find("\nmcast_downstream=\"" + std::string(255, 'd') + "\"\n"),
            std::string::npos);
  EXPECT_NE(sFile.find("\nmcast_mld_snooping_mode=\"2139062143\"\n"), std::string::npos);
}

// A file that cannot be replaced gives -1 with the message of the step that
// failed, leaves the switches alone and no new file behind.
TEST_F(ConfWriterTest, UnwritableFileGivesMinusOneAndLeavesSwitches) {
  struct Case {
    const char* pcName;
    // A plain function pointer, so the lambdas in the table may not capture. An ASSERT in one of
    // them returns from the lambda, not from the test.
    void (*pfnArm)();
    const char* pcMessage;
  };
  const Case axCases[] = {
      {"read-only /tmp", [] { sandbox::set_tmp(0, true); },
       "MCAST >> Failed to open file :/tmp/mcast.conf  \n"},
      // Nothing can be opened at a directory's path.
      {"a directory at the path", [] { ASSERT_EQ(mkdir(sandbox::kConfPath, 0755), 0); },
       "MCAST >> Failed to open file :/tmp/mcast.conf  \n"},
      {"/tmp full",
       [] {
         // With the space used up the file can still be opened, so the step that fails is the
         // write and the message is a different one.
         sandbox::set_tmp(size_t{64} << 10, false);
         sandbox::fill_tmp(0);
       },
       "MCAST >> Failed to write file :/tmp/mcast.conf  \n"},
  };
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.pcName);
    // Undoes the previous row, which may have left /tmp read-only or a directory at the file's
    // path.
    sandbox::reset();
    testfw::syslog_entries().clear();
    unlibtervaneLogLevel = TERVANE_LOG_DEBUG;
    McastConfig xCfg = {};
    xCfg.mcast_igmp_snooping_status = 1;
    // Must be written before the row is armed. The record asks for 1, so a switch touched after
    // the failure would no longer read keep.
    sandbox::write_file(sandbox::kIgmpSwitch, "keep");
    xCase.pfnArm();
    // Taken after arming, so that the directory or the filler a row creates counts as already
    // there.
    const std::string sTmpBefore = sandbox::tmp_listing();
    EXPECT_EQ(sl_mcastSetParamToConf(&xCfg), -1);
    EXPECT_EQ(sandbox::tmp_listing(), sTmpBefore) << "nothing left behind in /tmp";
    EXPECT_EQ(file_text(sandbox::kIgmpSwitch), "keep");
    EXPECT_NE(testfw::syslog_text().find(xCase.pcMessage), std::string::npos)
        << testfw::syslog_text();
    ASSERT_FALSE(testfw::syslog_entries().empty());
    // 3 is syslog's error priority; being the last entry, it also shows that nothing was logged
    // after the failure.
    EXPECT_EQ(testfw::syslog_entries().back().nPriority, 3);
  }
}

// A missing switch is neither created nor treated as a failure: the call still returns 0 and the
// file is complete.
TEST_F(ConfWriterTest, MissingSwitchesAreSkippedSilently) {
  unlibtervaneLogLevel = TERVANE_LOG_DEBUG;
  sandbox::remove_switches();
  const McastConfig xCfg = {};
  EXPECT_EQ(sl_mcastSetParamToConf(&xCfg), 0);
  EXPECT_EQ(file_text(sandbox::kConfPath), kClearedFile);
  EXPECT_FALSE(testfw::file_exists(sandbox::kIgmpSwitch));
  EXPECT_FALSE(testfw::file_exists(sandbox::kMldSwitch));
  // Exactly the entry and the completion line, so neither switch caused a message. It is an ASSERT
  // because the next lines index both entries.
  ASSERT_EQ(testfw::syslog_entries().size(), 2U) << testfw::syslog_text();
  EXPECT_NE(testfw::syslog_entries()[0].sText.find("}:MCAST >> Entered \n"), std::string::npos);
  EXPECT_NE(testfw::syslog_entries()[1].sText.find("}:MCAST >> mcast config update done \n"),
            std::string::npos);
}

}  // namespace
