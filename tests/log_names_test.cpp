// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Operations split into helpers still log under the operation's own name:
// an integrator filters the log by it.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/framework.h"
#include "support/lists.h"
#include "support/log_capture.h"
#include "tervane/tervane.h"

namespace {

// Sends modify and notify requests to the handler and checks which function name stands in the
// prefix of the syslog lines they cause. The modify and notify helpers each build and send one
// request; name_of then finds the first captured line holding a given text and cuts the name out
// of it. Captured lines pile up across requests, so the tests clear them before a request whose
// messages could be mistaken for earlier ones.
constexpr const char* kIgmp = "Device.X_VENDOR_COM_Mcast.IGMPParameters";

class LogNamesTest : public testfw::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    testfw::db().unLogSetting = 71;  // everything, to syslog
    // Cleared last, after the base set-up, because name_of takes the first match and must not find
    // a line older than the test's own requests.
    testfw::syslog_entries().clear();
  }
  // The function name in the prefix of the first message holding pcText.
  static std::string name_of(const char* pcText) {
    for (const testfw::SyslogEntry& xEntry : testfw::syslog_entries()) {
      if (xEntry.sText.find(pcText) != std::string::npos) {
        // The name lies between the first brace and the first comma: in "libtervane{log_test,
        // 12}:" they are at 10 and 19, so 19 - 10 - 1 = 8 characters are taken from position 11.
        const size_t unOpen = xEntry.sText.find('{');
        return xEntry.sText.substr(unOpen + 1, xEntry.sText.find(',') - unOpen - 1);
      }
    }
    return "(no such message)";
  }
  void modify(int16_t nId, const char* pcValue) {
    ObjList* pxList = testfw::make_list({{kIgmp, {{nId, "Param", pcValue}}}});
    SlRequest xReq = {};
    xReq.unOps = SL_OP_MODIFY;
    xReq.pxObjList = pxList;
    handle(&xReq);
    // Freed through the request rather than pxList, because a refused modify changes the list and
    // the request holds the head that is current after the call.
    testfw::free_list(xReq.pxObjList);
  }
  void notify(uint32_t unId, const char* pcName, const char* pcValue) {
    // Must outlive the handle call: the request carries just the pointer that head() returns.
    testfw::NotifyParams xParams({std::pair<std::string, std::string>(pcName, pcValue)});
    SlRequest xReq = {};
    xReq.unOps = SL_OP_NOTIFY;
    xReq.unNotifyId = unId;
    xReq.pxParamList = xParams.head();
    handle(&xReq);
    testfw::free_list(xReq.pxObjList);
  }
};

TEST_F(LogNamesTest, ModifyAndItsErrorResponse) {
  modify(17, "1");
  EXPECT_EQ(name_of("MCAST >> MODIFY function :17"), "sl_mcast_modify");
  testfw::syslog_entries().clear();
  // 500 is above the upper limit of 125 for identifier 10, which forces the error response and so
  // the log line of its helper.
  modify(10, "500");
  EXPECT_EQ(name_of("MCAST >> MODIFY function :10"), "sl_mcast_modify");
  EXPECT_EQ(name_of("Specific Parameter Error == Param"), "sl_mcastSetErrorResp");
}

TEST_F(LogNamesTest, NotifyBranches) {
  notify(58, "conn_ifname", "ppp7");
  EXPECT_EQ(name_of("Received Notifcation NOTIFY_WAN_DEL/NOTIFY_WAN_DOWN- id:58"),
            "sl_mcast_notify");
  EXPECT_EQ(name_of("iface_name:ppp7 is not Found"), "sl_mcast_notify");
  testfw::syslog_entries().clear();
  notify(134, "bridge_connname", "br9");
  EXPECT_EQ(name_of("br_iface_name:br9 is not Found"), "sl_mcast_notify");
  testfw::syslog_entries().clear();
  notify(89, "new_conn_ifname", "ppp1");
  EXPECT_EQ(name_of("Received Notifcation NOTIFY_DEFAULT_WAN_CHANGE"), "sl_mcast_notify");
  EXPECT_EQ(name_of("MCAST >> Handle WAN modify event"), "sl_mcastHandleWanModify");
  // The handlers' helpers: the shared parameter walk and the WAN modify's steps.
  EXPECT_EQ(name_of("param name:value [new_conn_ifname:ppp1]"), "sl_mcastHandleWanModify");
  EXPECT_EQ(name_of("No wan is configure by user"), "sl_mcastHandleWanModify");
  EXPECT_EQ(name_of("Configuring the default WAN as proxy WAN"), "sl_mcastHandleWanModify");
  testfw::syslog_entries().clear();
  notify(73, "conn_ifname", "ppp2");
  EXPECT_EQ(name_of("param name:value [conn_ifname:ppp2]"), "sl_mcastHandleWanStatusChange");
}

}  // namespace
