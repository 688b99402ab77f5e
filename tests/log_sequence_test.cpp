// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// What each operation logs at level 7, in order: the function, the level and
// the message of every line, as the interface quotes them. A line dropped,
// added or moved fails here.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "log/log.h"
#include "sandbox/sandbox.h"
#include "support/daemon.h"
#include "support/framework.h"
#include "support/fresh_load.h"
#include "support/log_capture.h"
#include "support/operations.h"
#include "tervane/tervane.h"

namespace {

// "function level: message" of a captured line, the line number left out.
std::string entry_of(const testfw::SyslogEntry& xEntry) {
  // The three searches run left to right, each from where the last one ended. A search that starts
  // at npos finds nothing and gives npos again, so a missing piece carries through and one test
  // after all three is enough.
  const std::string& sText = xEntry.sText;
  const size_t unOpen = sText.find('{');
  const size_t unComma = sText.find(',', unOpen);
  const size_t unClose = sText.find("}:", unComma);
  if (unOpen == std::string::npos || unComma == std::string::npos || unClose == std::string::npos) {
    // A line without the prefix is kept with a marker, not dropped, so it still takes its place in
    // the list and shows up in the comparison.
    return "(no prefix) " + sText;
  }
  // The low three bits of a syslog priority are the severity, and the facility sits above them: 15
  // gives 15 & 7 = 7. So "{sl_mcast_init,42}:MCAST" at priority 15 becomes "sl_mcast_init 7:
  // MCAST". The number after the comma is left out so that moving code in a source file doesn't
  // break the test. Blanks after "}:" stay, which is why some expected lines have two after the
  // level.
  return sText.substr(unOpen + 1, unComma - unOpen - 1) + " " +
         std::to_string(xEntry.nPriority & 7) + ": " + sText.substr(unClose + 2);
}

// The lines of each operation of the list, as the interface quotes them.
std::map<std::string, std::vector<std::string>> expected_lines() {
  // The number of SIGUSR1 differs between architectures, so the expected text takes it from the
  // header. SIGINT is 2 and SIGHUP is 1 on all of them, and those stand as digits below.
  const std::string kUsr1 = std::to_string(SIGUSR1);
  // These blocks are shared by several operations and are compared to the byte: double blanks,
  // blanks before the newline and odd spellings are part of the expected text.
  const std::vector<std::string> kLoad = {
      "sl_mcastGetConfigFromDB 7: MCAST >>  Entered the function to read the config from db \n",
      "sl_mcastGetConfigFromDB 7: MCAST >>  Got the config from DB \n",
  };
  const std::vector<std::string> kWrite = {
      "sl_mcastSetParamToConf 7: MCAST >> Entered \n",
      "sl_mcastSetParamToConf 7: MCAST >> mcast config update done \n",
  };
  // The lines of two functions interleave here: those of the buffer read fall between the first
  // and last line of the list update.
  const std::vector<std::string> kEdit = {
      "sl_mcastUpdateWanList 7: MCAST >> Entered the function to update the wan list \n",
      "sl_mcastReadBuffer 7: MCAST >> Entered \n",
      "sl_mcastReadBuffer 7: MCAST >> Reading interface and populating to buffer array  \n",
      "sl_mcastUpdateWanList 7: MCAST >> wan list updation done \n",
  };
  // The number is the request's operation bits, so handler(16) ends in "ops = 16". Each operation
  // below starts with this line.
  const auto handler = [](int nOps) {
    return "sl_mcast_handler 6: MCAST SERV >>>> HANDLER function: ops = " + std::to_string(nOps) +
           "\n";
  };
  const std::string kModifyStart = "sl_mcast_modify 6: MCAST >> MODIFY function\n";
  const std::string kNotifyStart = "sl_mcast_notify 6: MCAST >> NOTIFY function\n";
  // This is the whole output of a signal when no daemon runs and snooping is off. A running daemon
  // adds a "Sending signal" line, and snooping switched on adds a "Re-Configuring" line.
  const std::string kRestart = "sl_mcastSignalDaemon 7: MCAST >> Received the signal :2 #### \n";
  using Lines = std::vector<std::string>;
  // Puts the parts end to end in argument order, so named blocks and single lines in braces can be
  // mixed and each entry below reads in the order of the log.
  const auto join = [](std::initializer_list<Lines> axParts) {
    Lines asOut;
    for (const Lines& asPart : axParts) {
      asOut.insert(asOut.end(), asPart.begin(), asPart.end());
    }
    return asOut;
  };
  const Lines kWanModifyStart = {
      "sl_mcastHandleWanModify 7: MCAST >> Handle WAN modify event \n",
  };
  // eth0 is the WAN that fresh() stores, and len:0 expects an empty user WAN. The last two
  // literals have no comma between them and form one line; a comma there would make two entries.
  const Lines kNoUserWan = {
      "sl_mcastHandleWanModify 7: MCAST >> db_iface_name:eth0 ,sWanIface : len:0  \n",
      "sl_mcastHandleWanModify 7: MCAST >> No wan is configure by user, use new default wan as "
      "proxy wan\n",
  };
  // Kept apart from the two blocks above because the default WAN up and default WAN change
  // notifications log different lines before it.
  const Lines kWanModifyApply =
      join({kLoad,
            {"sl_mcastHandleWanModify 7: MCAST >> Got the config --Configuring the default WAN as "
             "proxy WAN \n"},
            kWrite});
  // The keys must equal the pcName of the operations in the support code, since the test looks
  // them up by it. The entries also fix what doesn't happen: a rejected modify loads the settings
  // but logs neither a write nor a signal, and a general query signals without a write. Default
  // WAN up loads twice, once to apply the new WAN and once in the status change handler.
  return {
      {"init", join({{handler(4), "sl_mcast_init 6: MCAST >> INIT function: \n"},
                     kLoad,
                     kWrite,
                     {"sl_mcast_init 7: MCAST >>  Calling Init fapi \n"}})},
      {"get",
       {handler(1), "sl_mcast_get 6: MCAST >> GET function\n",
        "sl_mcast_get 6: Invalid Object Received at tervane SL",
        "sl_mcast_get 6: Invalid Object Received at tervane SL",
        "sl_mcast_get 6: Invalid Object Received at tervane SL"}},
      {"modify", join({{handler(2), kModifyStart},
                       kLoad,
                       {"sl_mcast_modify 6: MCAST >> MODIFY function :9\n",
                        "sl_mcast_modify 7: MCAST >> Updating the /tmp/mcast.conf \n"},
                       kWrite,
                       {kRestart}})},
      {"modify rejected",
       join({{handler(2), kModifyStart},
             kLoad,
             {"sl_mcast_modify 6: MCAST >> MODIFY function :10\n",
              "sl_mcastSetErrorResp 7: Specific Parameter Error == QueryResponseInterval\n",
              "sl_mcastSetErrorResp 7: Return with 0\n"}})},
      {"modify general query",
       join({{handler(2), kModifyStart},
             kLoad,
             {"sl_mcast_modify 6: MCAST >> MODIFY function :34\n",
              "sl_mcast_modify 7: MCAST >> DEVICE_X_VENDOR_COM_MCAST_FORCE_GENERAL_QUERY_GENERATE "
              "received \n",
              "sl_mcastSignalDaemon 7: MCAST >> Received the signal :" + kUsr1 + " #### \n"}})},
      {"notify wan removal",
       join({{handler(16), kNotifyStart,
              std::string("sl_mcast_notify 7: MCAST >> Received Notifcation ") +
                  "NOTIFY_WAN_DEL/NOTIFY_WAN_DOWN- id:58 \n",
              "sl_mcast_notify 7: MCAST >>iface_name:eth0 db_iface_name:eth0\n",
              "sl_mcast_notify 7:  MCAST >> iface_name:eth0 is \n"},
             kEdit,
             kLoad,
             kWrite,
             {"sl_mcast_notify 7: MCAST >> Sending the Notification to daemon \n", kRestart}})},
      {"notify bridge removal",
       join({{handler(16), kNotifyStart,
              "sl_mcast_notify 7: MCAST >> Received Notifcation NOTIFY_BRIDGE_DEL- id:134 \n",
              "sl_mcast_notify 7: MCAST >>iface_name:br0 db_iface_name:br0\n",
              "sl_mcast_notify 7:  MCAST >> br_iface_name:br0 is \n"},
             kEdit,
             kLoad,
             kWrite,
             {"sl_mcast_notify 7: MCAST >> Sending the Notification to daemon \n", kRestart}})},
      {"notify default wan up",
       join({{handler(16), kNotifyStart,
              "sl_mcast_notify 7: MCAST >> Received Notifcation NOTIFY_DEFAULT_WAN_UP \n"},
             kWanModifyStart,
             {"sl_mcastHandleWanModify 6: param name:value [conn_ifname:ppp0]\n"},
             kNoUserWan,
             {"sl_mcastHandleWanModify 7: MCAST >> No wan is configured as Proxy WAN ,Use default "
              "wan as proxy wan at bootup\n"},
             kWanModifyApply,
             {"sl_mcastHandleWanStatusChange 7: MCAST >> Entered the WAN status change handler\n",
              "sl_mcastHandleWanStatusChange 6: param name:value [conn_ifname:ppp0]\n",
              "sl_mcastHandleWanStatusChange 7: MCAST >> iface_name:ppp0 db_iface_name:ppp0\n"},
             kLoad,
             {"sl_mcastHandleWanStatusChange 7: MCAST >> Sending the signal to daemon\n",
              kRestart}})},
      {"notify wan status",
       join({{handler(16), kNotifyStart,
              std::string("sl_mcast_notify 7: MCAST >> Received Notifcation ") +
                  "NOTIFY_DEFAULT_WAN_DOWN/NOTIFY_WAN_UP id:3\n",
              "sl_mcastHandleWanStatusChange 7: MCAST >> Entered the WAN status change handler\n",
              "sl_mcastHandleWanStatusChange 6: param name:value [conn_ifname:eth0]\n",
              "sl_mcastHandleWanStatusChange 7: MCAST >> iface_name:eth0 db_iface_name:eth0\n"},
             kLoad,
             {"sl_mcastHandleWanStatusChange 7: MCAST >> Sending the signal to daemon\n",
              kRestart}})},
      {"uninit",
       {handler(8), "sl_mcast_uninit 6: MCAST >> UNINIT function\n",
        "sl_mcast_uninit 7: MCAST >> calling FAPI UNINIT \n"}},
      {"modify snooping on",
       join({{handler(2), kModifyStart},
             kLoad,
             {"sl_mcast_modify 6: MCAST >> MODIFY function :18\n",
              "sl_mcast_modify 6: MCAST >> MODIFY function :0\n",
              "sl_mcast_modify 6: Invalid Object Received at tervane "
              "SL:Device.X_VENDOR_COM_Mcast.MLDParameters",
              "sl_mcast_modify 7: MCAST >> Updating the /tmp/mcast.conf \n"},
             kWrite,
             {kRestart, "sl_mcastSignalDaemon 7: MCAST >> Re-Configuring the process #### \n"}})},
      {"notify default wan change",
       join({{handler(16), kNotifyStart,
              "sl_mcast_notify 7: MCAST >> Received Notifcation NOTIFY_DEFAULT_WAN_CHANGE \n"},
             kWanModifyStart,
             {"sl_mcastHandleWanModify 6: param name:value [new_conn_ifname:ppp1]\n",
              "sl_mcastHandleWanModify 6: param name:value [new_wanstatus:Up]\n"},
             kNoUserWan,
             kWanModifyApply,
             {"sl_mcastHandleWanModify 7: MCAST >> Sending the signal to daemon\n",
              "sl_mcastSignalDaemon 7: MCAST >> Received the signal :1 #### \n"}})},
  };
}

// The tests call fresh() themselves because one of them needs a new start for each operation, not
// just one for the whole test.
class LogSequenceTest : public testfw::SandboxTest {
 protected:
  // Each operation from the same start: no daemon, the default database
  // with eth0 as the upstream WAN, a fresh load.
  static void fresh() {
    sandbox::reset();
    // Replaces the whole database, so a log setting made for the previous operation doesn't carry
    // over. The stored WAN is set after the default objects are in place, or they would replace
    // it.
    testfw::db() = testfw::TestDatabase{};
    testfw::db().axObjects = testfw::default_objects();
    testfw::set_stored(4, "eth0");
    testfw::fresh_load();
  }
};

// Runs all operations in one test. A missing entry or a wrong list is recorded without ending the
// loop, and the trace names the operation it belongs to.
TEST_F(LogSequenceTest, EveryOperationLogsItsLinesInOrder) {
  const std::map<std::string, std::vector<std::string>> xExpected = expected_lines();
  for (const testfw::Operation& xOp : testfw::operations()) {
    SCOPED_TRACE(xOp.pcName);
    const auto xWant = xExpected.find(xOp.pcName);
    if (xWant == xExpected.end()) {
      ADD_FAILURE() << "no lines expected for the operation " << xOp.pcName;
      continue;
    }
    fresh();
    // Has to follow fresh(), which puts a new database in place.
    testfw::db().unLogSetting = 71;  // everything, to syslog
    unlibtervaneLogLevel = TERVANE_LOG_DEBUG;
    // Cleared last before the request, so lines logged by the reset and the load don't count as
    // the operation's own.
    testfw::syslog_entries().clear();
    // The lambda receives the call as a function and runs it at once, with nothing around it.
    testfw::send(sl_mcast_handler, xOp, [](const std::function<void()>& fn) { fn(); });
    std::vector<std::string> asGot;
    for (const testfw::SyslogEntry& xEntry : testfw::syslog_entries()) {
      asGot.push_back(entry_of(xEntry));
    }
    // Compares whole vectors, so the count, the order and each text must match; the three equal
    // lines of "get" must come exactly three times.
    EXPECT_EQ(asGot, xWant->second);
  }
}

// With a daemon there to hear it, the daemon control says what it sends.
TEST_F(LogSequenceTest, ARestartOfARunningDaemonLogsItsSignal) {
  fresh();
  // Without a daemon the "Sending signal" line would not be logged, so the test stops here if none
  // starts.
  ASSERT_GT(testfw::start_daemon(), 0);
  unlibtervaneLogLevel = TERVANE_LOG_DEBUG;
  testfw::syslog_entries().clear();
  McastConfig xCfg = {};
  // Snooping on is what brings the "Re-Configuring" line, as in "modify snooping on" above.
  xCfg.mcast_igmp_snooping_status = 1;
  // Calls the daemon control directly, not through the handler, so no handler, load or write lines
  // come first. SIGINT is the 2 in the expected lines.
  signal_daemon(SIGINT, &xCfg);
  std::vector<std::string> asGot;
  for (const testfw::SyslogEntry& xEntry : testfw::syslog_entries()) {
    asGot.push_back(entry_of(xEntry));
  }
  const std::vector<std::string> asWant = {
      "sl_mcastSignalDaemon 7: MCAST >> Received the signal :2 #### \n",
      "sl_mcastSignalDaemon 7: MCAST >> Sending signal :2 ###\n",
      "sl_mcastSignalDaemon 7: MCAST >> Re-Configuring the process #### \n",
  };
  EXPECT_EQ(asGot, asWant);
}

}  // namespace
