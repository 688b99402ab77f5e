// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Loading the stored settings: identifiers to fields, conversions, order,
// failures.
#include "config/db_load.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help_control.h"
#include "log/log.h"
#include "support/config_text.h"
#include "support/framework.h"
#include "support/log_capture.h"
#include "tervane/tervane.h"

namespace {

// Every test starts from an emptied log capture, so a line found later was logged by that test and
// not by its set-up.
class DbLoadTest : public testfw::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    pxSlToCall = testfw::to_call();
    testfw::syslog_entries().clear();
  }
};

// One row: the objects the database answers with, and the text set_fields must give after the
// load. The whole text is compared, so a field filled by mistake fails the row just as a missing
// one does.
struct LoadCase {
  const char* pcName;
  std::vector<testfw::Object> axAnswer;
  std::string sFields;  // the fields that are not zero or empty afterwards
};

// Order matters because identifier 4 fills both upstream fields and identifier 3 only
// mcast_upstream: 3 then 4 leaves ptm0 in both, 4 then 3 leaves eth0 beside ptm0. Numbers are read
// up to the first character that does not fit, so "12abc" gives 12, while values beyond 32 bits
// end at the nearest limit. "abc" and "" leave zero, which the text does not show.
TEST_F(DbLoadTest, IdentifiersFillTheirFields) {
  // 45 characters more than the 255 that the load keeps.
  const std::string s300(300, 'x');
  const LoadCase axCases[] = {
      {"empty answer", {}, ""},
      {"upstream before WAN list",
       {{"Device.X_VENDOR_COM_Mcast", {{3, "u", "eth0"}, {4, "w", "ptm0"}}}},
       "mcast_upstream=ptm0 mcast_upstream_wan=ptm0"},
      {"WAN list before upstream",
       {{"Device.X_VENDOR_COM_Mcast", {{4, "w", "ptm0"}, {3, "u", "eth0"}}}},
       "mcast_upstream=eth0 mcast_upstream_wan=ptm0"},
      {"same identifier in two objects, last wins",
       {{"A", {{5, "d", "br0"}}}, {"B", {{5, "d", "br1"}}}},
       "mcast_downstream=br1"},
      {"text cut to 255", {{"A", {{2, "g", s300}}}}, "mcast_grp_entries=" + std::string(255, 'x')},
      {"integer conversions",
       {{"A",
         {{9, "a", "12abc"},
          {10, "b", "abc"},
          {11, "c", " -7"},
          {12, "d", ""},
          {22, "e", "+8"},
          {33, "f", "99999999999"},
          {32, "g", "-99999999999"}}}},
       "mcast_igmp_query_interval=12 mcast_igmp_last_mem_query_interval=-7 "
       "mcast_mld_query_interval=8 mcast_mld_proxy_status=-2147483648 "
       "mcast_mld_snooping_mode=2147483647"},
      {"skipped identifiers",
       {{"A",
         {{0, "z", "1"},
          {1, "o", "1"},
          {6, "s", "1"},
          {7, "s", "1"},
          {8, "s", "1"},
          {21, "s", "1"},
          {34, "q", "1"},
          {35, "q", "1"},
          {-3, "n", "1"}}}},
       ""},
      {"snooping loads only its own switch",
       {{"Device.X_VENDOR_COM_Mcast.IGMPParameters", {{18, "SnoopingStatus", "1"}}}},
       "mcast_igmp_snooping_status=1"},
  };
  for (const LoadCase& xCase : axCases) {
    SCOPED_TRACE(xCase.pcName);
    // Replaces the whole answer, so no object of the row before is left in it.
    testfw::db().axObjects = xCase.axAnswer;
    // A zeroed record for each row: whatever set_fields reports was put there by this load.
    McastConfig xCfg = {};
    EXPECT_EQ(sl_mcastGetConfigFromDB(&xCfg), 0);
    EXPECT_EQ(testfw::set_fields(xCfg), xCase.sFields);
  }
}

TEST_F(DbLoadTest, EveryIdentifierOfTheDefaultDatabaseArrives) {
  testfw::set_stored(4, "eth0");  // the default chooses no upstream
  McastConfig xCfg = {};
  ASSERT_EQ(sl_mcastGetConfigFromDB(&xCfg), 0);
  // A field absent from this text, such as mcast_igmp_snooping_status, must be zero after the
  // load. The single value stored above shows up twice, as both upstream fields.
  EXPECT_EQ(testfw::set_fields(xCfg),
            "mcast_igmp_query_interval=125 mcast_igmp_query_resp_interval=10 "
            "mcast_igmp_last_mem_query_interval=1 mcast_igmp_last_mem_query_count=2 "
            "mcast_igmp_query_interval_status=1 mcast_igmp_query_resp_interval_status=1 "
            "mcast_igmp_last_mem_query_interval_status=1 "
            "mcast_igmp_last_mem_query_count_status=1 mcast_igmp_snooping_mode=1 "
            "mcast_mld_query_interval=125 mcast_mld_query_resp_interval=10 "
            "mcast_mld_last_mem_query_interval=1 mcast_mld_last_mem_query_count=2 "
            "mcast_mld_query_interval_status=1 mcast_mld_query_resp_interval_status=1 "
            "mcast_mld_last_mem_query_interval_status=1 mcast_mld_last_mem_query_count_status=1 "
            "mcast_mld_snooping_mode=1 mcast_upstream=eth0 mcast_upstream_wan=eth0 "
            "mcast_downstream=br0");
  // One read has to bring all the objects; a read for each object would raise the count.
  EXPECT_EQ(testfw::db().nReads, 1);
  EXPECT_EQ(testfw::db().aunFlagsSeen.at(0), 0U) << "the load leaves the head's flags 0";
}

// Both ways to fail return -1, whatever code the framework gave: the 5 below does not reach the
// caller.
TEST_F(DbLoadTest, FailuresLeaveTheRecordAsItCame) {
  unlibtervaneLogLevel = TERVANE_LOG_DEBUG;
  McastConfig xCfg = {};
  // A value other than zero, so that clearing the record would show as well as overwriting it.
  xCfg.mcast_igmp_query_interval = 77;

  testfw::db().nFailWith = 5;  // the framework fills the list, then fails
  EXPECT_EQ(sl_mcastGetConfigFromDB(&xCfg), -1);
  EXPECT_EQ(testfw::set_fields(xCfg), "mcast_igmp_query_interval=77");
  const std::string sLog = testfw::syslog_text();
  EXPECT_NE(sLog.find("Entered the function to read the config from db"), std::string::npos);
  EXPECT_NE(sLog.find("MCAST >>  Not able to get the config from DB \n"), std::string::npos);
  // The success line must be missing even at debug level, where the entry line is seen.
  EXPECT_EQ(sLog.find("Got the config"), std::string::npos);

  testfw::syslog_entries().clear();
  // With the read working again, the second -1 can come only from the failed allocation.
  testfw::db().nFailWith = 0;
  help_test_fail_allocation(1);
  EXPECT_EQ(sl_mcastGetConfigFromDB(&xCfg), -1);
  // The one read counted is that of the first failure above.
  EXPECT_EQ(testfw::db().nReads, 1) << "no list, no database read";
  EXPECT_NE(testfw::syslog_text().find("MCAST >>  Not able to create object list \n"),
            std::string::npos);
}

}  // namespace
