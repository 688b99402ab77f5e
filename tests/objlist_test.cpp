// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The stand-in object-list library as the library relies on it, and the two
// helpers built on it.
#include <gtest/gtest.h>

#include "config/list_seam.h"
#include "help_control.h"
#include "platform/platform.h"
#include "support/framework.h"
#include "support/lists.h"
#include "support/log_capture.h"

namespace {

using testfw::describe;
using testfw::read_list;

class ObjListTest : public testfw::SandboxTest {};

TEST_F(ObjListTest, CreatedListIsAnEmptyCircleWithZeroFlags) {
  ObjList* pxList = HELP_CREATE_OBJ();
  ASSERT_NE(pxList, nullptr);
  EXPECT_EQ(pxList->pxNext, pxList);
  EXPECT_EQ(pxList->pxPrev, pxList);
  EXPECT_EQ(pxList->xParamList.pxNext, &pxList->xParamList);
  EXPECT_EQ(pxList->unFlags, 0U);
  EXPECT_EQ(pxList->nErrCode, 0);
  EXPECT_TRUE(read_list(pxList).empty());
  help_delObj(pxList, HELP_OBJ_LIST_ARG, HELP_DEL_ALL);
}

TEST_F(ObjListTest, FailedCreateLogsCriticalAndReturnsNull) {
  testfw::syslog_entries().clear();
  help_test_fail_allocation(1);
  EXPECT_EQ(HELP_CREATE_OBJ(), nullptr);
  ASSERT_EQ(testfw::syslog_entries().size(), 1U);
  EXPECT_EQ(testfw::syslog_entries()[0].nPriority, 2);
  EXPECT_NE(testfw::syslog_entries()[0].sText.find("libtervane{HELP_CREATE_OBJ, "),
            std::string::npos);
  EXPECT_NE(testfw::syslog_entries()[0].sText.find("}: malloc failed\n"), std::string::npos);
}

TEST_F(ObjListTest, WalkCopyAndBothDeleteModes) {
  ObjList* pxSource = testfw::make_list({{"A", {{1, "a1", "x"}, {2, "a2", "y"}}}, {"B", {}}});
  pxSource->nErrCode = -251;
  ObjList* pxTarget = testfw::make_list({{"T", {{9, "t", "z"}}}});
  ASSERT_EQ(help_copyCompleteObjList(pxTarget, 4, pxSource), 0);
  EXPECT_EQ(describe(read_list(pxTarget)), "T{9:t=z};A{1:a1=x,2:a2=y};B{};");
  EXPECT_EQ(describe(read_list(pxSource)), "A{1:a1=x,2:a2=y};B{};");
  // Objects are linked both ways.
  EXPECT_EQ(pxTarget->pxPrev->pxPrev->pxNext, pxTarget->pxPrev);
  EXPECT_STREQ(pxTarget->pxPrev->sObjName, "B");

  // Mode 2 empties the list and keeps its head; mode 3 frees it all.
  const int32_t nLive = help_test_live();
  ASSERT_EQ(help_delObj(pxTarget, HELP_OBJ_LIST_ARG, HELP_DEL_MEMBERS), 0);
  EXPECT_TRUE(read_list(pxTarget).empty());
  EXPECT_EQ(pxTarget->pxPrev, pxTarget);
  EXPECT_EQ(help_test_live(), nLive - 6);  // T, t, A, a1, a2, B
  ASSERT_EQ(help_delObj(pxTarget, HELP_OBJ_LIST_ARG, HELP_DEL_ALL), 0);
  EXPECT_EQ(help_test_live(), nLive - 7);
  testfw::free_list(pxSource);
}

TEST_F(ObjListTest, GetAndSetValueByIdentifier) {
  ObjList* pxList = testfw::make_list({{"A", {{3, "up", "ppp0"}}}, {"B", {{4, "wan", "eth0"}}}});
  char sBuf[1024] = "0";
  EXPECT_EQ(help_getValue(pxList, 1, 0, 4, sBuf), 0);
  EXPECT_STREQ(sBuf, "eth0");
  strcpy(sBuf, "0");
  EXPECT_NE(help_getValue(pxList, 1, 0, 5, sBuf), 0);
  EXPECT_STREQ(sBuf, "0") << "an absent parameter leaves the buffer alone";
  EXPECT_EQ(help_setValue(pxList, 1, 0, 4, "eth1,eth2"), 0);
  EXPECT_EQ(describe(read_list(pxList)), "A{3:up=ppp0};B{4:wan=eth1,eth2};");
  testfw::free_list(pxList);
}

TEST_F(ObjListTest, AddParamAppendsWithIdentifierZero) {
  ObjList* pxList = testfw::make_list({{"A", {{3, "up", "ppp0"}}}});
  ASSERT_NE(tervane::add_param(pxList->pxNext, "UpStreamIntrf", "eth0"), nullptr);
  EXPECT_EQ(describe(read_list(pxList)), "A{3:up=ppp0,0:UpStreamIntrf=eth0};");
  testfw::free_list(pxList);
}

}  // namespace
