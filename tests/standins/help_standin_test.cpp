// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The stand-in object-list library (platform/objlist/help.cpp) as the
// library expects the gateway's to behave: a test of the harness, not of
// the library. The library's own tests lean on what these show.
#include <gtest/gtest.h>
#include <string.h>

#include "help_control.h"
#include "platform/platform.h"
#include "support/framework.h"
#include "support/lists.h"

namespace {

using testfw::describe;
using testfw::read_list;

class HelpStandIn : public testfw::SandboxTest {};

TEST_F(HelpStandIn, WalkCopyAndBothDeleteModes) {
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

TEST_F(HelpStandIn, GetAndSetValueByIdentifier) {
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

}  // namespace
