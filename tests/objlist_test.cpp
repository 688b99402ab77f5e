// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The library's two helpers on the object-list library: the list it
// creates and the parameter it adds. The stand-in itself is tested in
// tests/standins/.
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

// Calls the library's own list helpers directly, without a request, and checks the links, log
// lines and parameters they leave behind.
class ObjListTest : public testfw::SandboxTest {};

TEST_F(ObjListTest, CreatedListIsAnEmptyCircleWithZeroFlags) {
  ObjList* pxList = HELP_CREATE_OBJ();
  ASSERT_NE(pxList, nullptr);
  EXPECT_EQ(pxList->pxNext, pxList);
  EXPECT_EQ(pxList->pxPrev, pxList);
  // The parameter ring of the head points to itself too, so a walk that stops at its starting
  // point ends at once.
  EXPECT_EQ(pxList->xParamList.pxNext, &pxList->xParamList);
  EXPECT_EQ(pxList->unFlags, 0U);
  EXPECT_EQ(pxList->nErrCode, 0);
  EXPECT_TRUE(read_list(pxList).empty());
  help_delObj(pxList, HELP_OBJ_LIST_ARG, HELP_DEL_ALL);
}

// The failing allocation is the next one made. The log is cleared first, so the one entry is the
// helper's own, and syslog priority 2 is critical.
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

TEST_F(ObjListTest, AddParamAppendsWithIdentifierZero) {
  ObjList* pxList = testfw::make_list({{"A", {{3, "up", "ppp0"}}}});
  // The list's head holds no object of its own; pxNext is the first object, A. The new parameter
  // lands behind the existing one.
  ASSERT_NE(tervane::add_param(pxList->pxNext, "UpStreamIntrf", "eth0"), nullptr);
  EXPECT_EQ(describe(read_list(pxList)), "A{3:up=ppp0,0:UpStreamIntrf=eth0};");
  testfw::free_list(pxList);
}

}  // namespace
