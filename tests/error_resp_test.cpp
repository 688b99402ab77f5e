// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The error answer of a failed modify: one error object per request object,
// and the request left untouched when the answer cannot be built.
#include <gtest/gtest.h>

#include "help_control.h"
#include "log/log.h"
#include "modify/modify.h"
#include "support/framework.h"
#include "support/lists.h"
#include "support/log_capture.h"
#include "tervane/tervane.h"

namespace {

using testfw::describe;
using testfw::read_list;

// Fixture for calling sl_mcastSetErrorResp directly on hand-built requests. The tests read the
// result from two places: the list left in the request and the log lines captured on the way.
class ErrorRespTest : public testfw::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    // Messages above the current level are dropped before they reach the capture, so the level is
    // raised to debug; otherwise the line counts below could come out as zero.
    unlibtervaneLogLevel = TERVANE_LOG_DEBUG;
    testfw::syslog_entries().clear();
  }
  // unCount may be at most 3, the size of apcNames; a larger count would read past the array.
  // Parameter identifiers run from 10, so three objects carry 10, 11 and 12. Equal counts give
  // equal lists, which lets a test call this again to get what it asked for.
  static std::vector<testfw::Object> request_objects(size_t unCount) {
    const char* apcNames[] = {"Device.X_VENDOR_COM_Mcast",
                              "Device.X_VENDOR_COM_Mcast.IGMPParameters",
                              "Device.X_VENDOR_COM_Mcast.MLDParameters"};
    std::vector<testfw::Object> axObjects;
    for (size_t i = 0; i < unCount; ++i) {
      axObjects.push_back({apcNames[i], {{static_cast<int16_t>(10 + i), "P", "200"}}});
    }
    return axObjects;
  }
  // Counts log entries that contain sNeedle, not occurrences within one entry. Needles that begin
  // with "}:" and end in a newline pin the whole message after the prefix, so a longer number or
  // name does not match.
  static size_t count_lines(const std::string& sNeedle) {
    size_t unCount = 0;
    for (const testfw::SyslogEntry& xEntry : testfw::syslog_entries()) {
      unCount += xEntry.sText.find(sNeedle) != std::string::npos ? 1U : 0U;
    }
    return unCount;
  }
};

// The filled-in parameter name is what sets this apart from generic_error. The message is compared
// verbatim later, so its spelling has to match there.
McastErrInfo specific_error() {
  McastErrInfo xErr = {};
  xErr.nErrCode = -217;
  strcpy(xErr.sErrMsg, "Query Responce interval is out of range !!");
  strcpy(xErr.sParamName, "QueryResponseInterval");
  return xErr;
}

// Name and message stay empty from the zero initialisation; the code is all this error carries.
McastErrInfo generic_error() {
  McastErrInfo xErr = {};
  xErr.nErrCode = -251;
  return xErr;
}

TEST_F(ErrorRespTest, OneErrorObjectPerRequestObject) {
  const McastErrInfo xSpecific = specific_error();
  const McastErrInfo xGeneric = generic_error();
  for (size_t unObjects : {0U, 1U, 3U}) {
    for (const McastErrInfo* pxErr : {&xSpecific, &xGeneric}) {
      const bool bSpecific = pxErr == &xSpecific;
      SCOPED_TRACE(testing::Message() << unObjects << (bSpecific ? " specific" : " generic"));
      testfw::syslog_entries().clear();
      SlRequest xReq = {};
      xReq.unId = 4242;
      xReq.pxObjList = testfw::make_list(request_objects(unObjects));
      ObjList* pxHead = xReq.pxObjList;
      EXPECT_EQ(sl_mcastSetErrorResp(&xReq, pxErr), 0);
      EXPECT_EQ(xReq.pxObjList, pxHead) << "the framework's head stays";
      const std::vector<testfw::Object> axAnswer = read_list(xReq.pxObjList);
      // Stops here on a wrong size, because the loop below indexes axAnswer up to unObjects.
      ASSERT_EQ(axAnswer.size(), unObjects);
      const std::vector<testfw::Object> axAsked = request_objects(unObjects);
      for (size_t i = 0; i < unObjects; ++i) {
        EXPECT_EQ(axAnswer[i].sName, axAsked[i].sName);
        if (bSpecific) {
          ASSERT_EQ(axAnswer[i].axParams.size(), 1U);
          // A specific error travels inside the parameter: the code as its identifier, the message
          // as its value.
          EXPECT_EQ(axAnswer[i].axParams[0].nId, -217);
          EXPECT_EQ(axAnswer[i].axParams[0].sName, "QueryResponseInterval");
          EXPECT_EQ(axAnswer[i].axParams[0].sValue, "Query Responce interval is out of range !!");
        } else {
          EXPECT_TRUE(axAnswer[i].axParams.empty());
        }
      }
      // A generic error has no parameter to hold its code, so the code sits once on the list's
      // head. With an empty request the head keeps 0 even for a generic error.
      if (!bSpecific && unObjects != 0) {
        EXPECT_EQ(xReq.pxObjList->nErrCode, -251);
      } else {
        EXPECT_EQ(xReq.pxObjList->nErrCode, 0);
      }
      EXPECT_EQ(count_lines("}:Specific Parameter Error == QueryResponseInterval\n"),
                bSpecific ? unObjects : 0);
      EXPECT_EQ(count_lines("}:Generic Error Code == -251\n"), bSpecific ? 0 : unObjects);
      EXPECT_EQ(count_lines("}:Return with 0\n"), 1U);
      testfw::free_list(xReq.pxObjList);
    }
  }
}

TEST_F(ErrorRespTest, ErrorObjectsCarryTheRequestIdentifier) {
  SlRequest xReq = {};
  xReq.unId = 4242;
  xReq.pxObjList = testfw::make_list(request_objects(2));
  const McastErrInfo xErr = generic_error();
  ASSERT_EQ(sl_mcastSetErrorResp(&xReq, &xErr), 0);
  // The list is circular: the walk starts after the head and ends on coming back to it, so the
  // head's own identifier is not checked.
  for (const ObjList* pxObj = xReq.pxObjList->pxNext; pxObj != xReq.pxObjList;
       pxObj = pxObj->pxNext) {
    EXPECT_EQ(help_test_obj_id(pxObj), 4242);
  }
  testfw::free_list(xReq.pxObjList);
}

// Every allocation of the build failing in turn: until the copy, a failure
// leaves the request exactly as it came.
TEST_F(ErrorRespTest, FailedBuildLeavesTheRequestUntouched) {
  const McastErrInfo xErr = specific_error();
  const std::string sAsked = describe(request_objects(3));
  // The armed numbers are 1, 2, 4 and 6: the head, then the three objects. Parameter allocations
  // 3, 5 and 7 are left out because losing a parameter does not fail the build. The error must be
  // specific for this numbering, since a generic one adds no parameters.
  for (uint32_t unNth = 1; unNth <= 4; ++unNth) {
    SCOPED_TRACE(testing::Message() << "allocation " << unNth << " fails");
    testfw::syslog_entries().clear();
    SlRequest xReq = {};
    xReq.pxObjList = testfw::make_list(request_objects(3));
    // Taken after the request's list is built, so an equal count later means the error list is
    // gone while the request's own list is still allocated.
    const int32_t nLive = help_test_live();
    // Allocations: head, then object and parameter for each request object.
    help_test_fail_allocation(unNth == 1 ? 1 : 2 * unNth - 2);
    const int32_t nRet = sl_mcastSetErrorResp(&xReq, &xErr);
    help_test_fail_allocation(0);
    EXPECT_EQ(nRet, -212);
    EXPECT_EQ(describe(read_list(xReq.pxObjList)), sAsked);
    EXPECT_EQ(help_test_live(), nLive) << "the partial error list is freed";
    EXPECT_EQ(count_lines("}:Return with -212\n"), 1U);
    EXPECT_EQ(count_lines(unNth == 1 ? "}:HELP_CREATE_OBJ failed for ErrObj\n"
                                     : "}:HELP_OBJECT_SET failed for ErrObj - Device"),
              1U);
    testfw::free_list(xReq.pxObjList);
  }
}

// Losing a parameter, unlike losing an object, does not abort the answer: the call returns 0 and
// the first object stays in the list, bare. The second object's parameter is allocation 5, which
// succeeds.
TEST_F(ErrorRespTest, FailedParameterAddKeepsBuilding) {
  const McastErrInfo xErr = specific_error();
  SlRequest xReq = {};
  xReq.pxObjList = testfw::make_list(request_objects(2));
  help_test_fail_allocation(3);  // head, first object, its parameter
  EXPECT_EQ(sl_mcastSetErrorResp(&xReq, &xErr), 0);
  help_test_fail_allocation(0);
  const std::vector<testfw::Object> axAnswer = read_list(xReq.pxObjList);
  ASSERT_EQ(axAnswer.size(), 2U);
  EXPECT_TRUE(axAnswer[0].axParams.empty());
  EXPECT_EQ(axAnswer[1].axParams.size(), 1U);
  testfw::free_list(xReq.pxObjList);
}

}  // namespace
