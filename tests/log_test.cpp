// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The log gate: levels and sinks, and the exact form of a standard-output
// line. The message is the tests' own, under a name of their own.
#define TERVANE_LOG_NAME "log_test"

#include "log/log.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <regex>

#include "log/log_stdout.h"
#include "support/framework.h"
#include "support/log_capture.h"

namespace {

using testfw::capture_stdout;
using testfw::syslog_entries;

// Checks when a message is let through, where it goes and what it looks like. The tests set the
// global level and the sink mask, log a message and then look at the captured syslog entries and
// at captured standard output. Most go through the macros, which decide whether to log at all;
// some call log_write or log_prefix directly to test those on their own. The syslog entries are
// shared state, so they are emptied before each test.
class LogTest : public testfw::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    syslog_entries().clear();
  }
};

// The first two fields are the global settings, the third is the level of the message, and the
// flags say which sinks must receive it. In the mask, 1 is syslog, 2 is standard output and 3 is
// both.
struct GateCase {
  uint16_t unLevel;
  uint16_t unMask;
  uint16_t unMessage;
  bool bSyslog;
  bool bStdout;
};

TEST_F(LogTest, GatePassesByLevelAndSink) {
  // A message passes when its level is not above the global one. CRITICAL is 2, so level 2 admits
  // it and level 1 does not; INFO is 6, so level 5 stops it. A mask of 4 holds neither sink bit
  // and yields nothing even at level 7.
  const GateCase axCases[] = {
      {5, 1, TERVANE_LOG_ERROR, true, false},     {5, 1, TERVANE_LOG_INFO, false, false},
      {5, 1, TERVANE_LOG_CRITICAL, true, false},  {7, 3, TERVANE_LOG_DEBUG, true, true},
      {7, 2, TERVANE_LOG_INFO, false, true},      {1, 3, TERVANE_LOG_CRITICAL, false, false},
      {0, 3, TERVANE_LOG_CRITICAL, false, false}, {7, 0, TERVANE_LOG_CRITICAL, false, false},
      {7, 4, TERVANE_LOG_CRITICAL, false, false}, {2, 3, TERVANE_LOG_CRITICAL, true, true},
      {2, 3, TERVANE_LOG_ERROR, false, false},    {6, 1, TERVANE_LOG_INFO, true, false},
      {6, 1, TERVANE_LOG_DEBUG, false, false},
  };
  for (const GateCase& xCase : axCases) {
    SCOPED_TRACE(testing::Message() << "level " << xCase.unLevel << " mask " << xCase.unMask
                                    << " message " << xCase.unMessage);
    unlibtervaneLogLevel = xCase.unLevel;
    unlibtervaneLogType = xCase.unMask;
    syslog_entries().clear();
    const std::string sOut =
        capture_stdout([&] { TERVANE_LOG(xCase.unMessage, "LOG TEST >> %s\n", "gate"); });
    // An assertion rather than an expectation, because the checks below read entry 0.
    ASSERT_EQ(syslog_entries().size(), xCase.bSyslog ? 1U : 0U);
    if (xCase.bSyslog) {
      EXPECT_EQ(syslog_entries()[0].nPriority, xCase.unMessage);
      EXPECT_NE(syslog_entries()[0].sText.find("}:LOG TEST >> gate\n"), std::string::npos);
    }
    EXPECT_EQ(sOut.find(">> gate\n") != std::string::npos, xCase.bStdout) << sOut;
  }
}

// The counter shows whether a macro's argument was evaluated at all, which the output alone could
// not tell.
const char* count_calls(int* pnCalls) {
  ++*pnCalls;
  return "counted";
}

TEST_F(LogTest, DisabledMessageEvaluatesNothing) {
  int nCalls = 0;
  // The starting level admits no debug message. The macro has to test the level before it touches
  // its arguments; a plain function would have called count_calls first.
  MCAST_DEBUG("LOG TEST >> %s\n", count_calls(&nCalls));
  EXPECT_EQ(nCalls, 0);
  unlibtervaneLogLevel = TERVANE_LOG_DEBUG;
  MCAST_DEBUG("LOG TEST >> %s\n", count_calls(&nCalls));
  EXPECT_EQ(nCalls, 1);
}

TEST_F(LogTest, StdoutLineHasColourTimeLevelPrefixAndReset) {
  unlibtervaneLogLevel = TERVANE_LOG_DEBUG;
  unlibtervaneLogType = TERVANE_SINK_STDOUT;
  struct Case {
    uint16_t unLevel;
    const char* pcColour;
    const char* pcName;
  };
  const Case axCases[] = {
      {TERVANE_LOG_CRITICAL, "\\x1b\\[31m", "CRITICAL"},
      {TERVANE_LOG_ERROR, "\\x1b\\[38;5;214m", "ERROR"},
      {TERVANE_LOG_INFO, "\\x1b\\[0m", "INFO"},
      {TERVANE_LOG_DEBUG, "\\x1b\\[0m", "DEBUG"},
  };
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.pcName);
    int nLine = 0;
    const std::string sOut = capture_stdout([&] {
      // The prefix quotes the line of the log call, so that call must stay directly below this
      // one; a line put between them breaks the expected number.
      nLine = __LINE__ + 1;
      TERVANE_LOG(xCase.unLevel, "LOG TEST >> %s\n", "x");
    });
    // The pattern has to match the entire output, from the colour code to the reset after the
    // newline. Seconds may go beyond 59, which leaves room for a leap second.
    const std::string sPattern =
        std::string("^") + xCase.pcColour +
        "<[0-3][0-9]-[01][0-9]-[0-9]{4} [0-2][0-9]:[0-5][0-9]:[0-6][0-9]> \\[" + xCase.pcName +
        "\\] libtervane\\{log_test, " + std::to_string(nLine) + "\\}:LOG TEST >> x\n\\x1b\\[0m$";
    EXPECT_TRUE(std::regex_match(sOut, std::regex(sPattern))) << sOut;
  }
}

TEST_F(LogTest, PrefixWithoutLocalTimeLeavesBracketsEmpty) {
  char sPrefix[256];
  tervane::log_prefix(sPrefix, "\033[31m", nullptr, "CRITICAL");
  EXPECT_STREQ(sPrefix, "\033[31m<> [CRITICAL] ");

  // In struct tm months count from 0 and years from 1900, so month 2 and year 126 come out as 03
  // and 2026. The single digits also show the padding with zeros.
  struct tm xTime = {};
  xTime.tm_mday = 5;
  xTime.tm_mon = 2;
  xTime.tm_year = 126;
  xTime.tm_hour = 7;
  xTime.tm_min = 8;
  xTime.tm_sec = 9;
  tervane::log_prefix(sPrefix, "\033[0m", &xTime, "INFO");
  EXPECT_STREQ(sPrefix, "\033[0m<05-03-2026 07:08:09> [INFO] ");
}

// The prefix still reads log_test when the message comes from this function, since the name is
// taken from TERVANE_LOG_NAME and not from the function.
void report_open_failure() { MCAST_ERROR("LOG TEST >> %s\n", "/tmp/mcast.conf"); }

TEST_F(LogTest, BothSinksGetTheMessageSyslogFirst) {
  unlibtervaneLogLevel = TERVANE_LOG_DEBUG;
  unlibtervaneLogType = TERVANE_SINK_SYSLOG | TERVANE_SINK_STDOUT;
  size_t unSyslogBefore = 0;
  const std::string sOut = capture_stdout([&] {
    report_open_failure();
    // Counted inside the captured call, right after the message, so the syslog entry has to exist
    // by then.
    unSyslogBefore = syslog_entries().size();
  });
  ASSERT_EQ(unSyslogBefore, 1U);
  EXPECT_EQ(syslog_entries()[0].nPriority, 3);
  EXPECT_NE(syslog_entries()[0].sText.find("libtervane{log_test, "), std::string::npos);
  EXPECT_NE(sOut.find("[ERROR] libtervane{log_test, "), std::string::npos);
  EXPECT_NE(sOut.find("}:LOG TEST >> /tmp/mcast.conf\n"), std::string::npos);
}

// Each standard-output line reaches the descriptor at once: a framework that
// logs to a file or a pipe sees it before the next request.
TEST_F(LogTest, StandardOutputIsFlushedAfterEveryLine) {
  (void)fflush(stdout);
  char sPath[] = "/run/flush-XXXXXX";
  const int nFile = mkstemp(sPath);
  ASSERT_GE(nFile, 0);
  // The open descriptor keeps the file usable without its name, and nothing is left behind
  // whichever way the test ends.
  unlink(sPath);
  const int nSaved = dup(1);
  dup2(nFile, 1);
  unlibtervaneLogLevel = TERVANE_LOG_DEBUG;
  unlibtervaneLogType = TERVANE_SINK_STDOUT;
  tervane::log_write(TERVANE_LOG_ERROR, "log_test", 1, "LOG TEST >> %s\n", "flushed");
  struct stat xStat = {};
  fstat(nFile, &xStat);  // what reached the file, before anyone else flushes
  // Standard output is restored before the expectation, so that a failure report goes to the real
  // output and not into the file.
  dup2(nSaved, 1);
  close(nSaved);
  close(nFile);
  EXPECT_GT(xStat.st_size, 0);
}

// A level the log does not know writes nothing, to either sink.
TEST_F(LogTest, AnUnknownLevelWritesNothing) {
  // With level 7 and both sinks on, levels 0, 1, 4 and 5 are low enough to pass, so the silence
  // must come from their being unknown. 8 is the case above the highest level.
  unlibtervaneLogLevel = TERVANE_LOG_DEBUG;
  unlibtervaneLogType = TERVANE_SINK_SYSLOG | TERVANE_SINK_STDOUT;
  testfw::syslog_entries().clear();
  const std::string sOut = testfw::capture_stdout([] {
    for (const uint16_t unLevel : std::initializer_list<uint16_t>{0, 1, 4, 5, 8}) {
      tervane::log_write(unLevel, "log_test", 1, "LOG TEST >> %s\n", "odd");
    }
  });
  EXPECT_EQ(sOut, "");
  EXPECT_TRUE(testfw::syslog_entries().empty());
}

}  // namespace
