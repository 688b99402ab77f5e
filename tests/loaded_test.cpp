// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The shipped library as the framework meets it: opened with dlopen, found
// by its unmangled names, and driven through its one entry point.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "help_control.h"
#include "sandbox/sandbox.h"
#include "support/daemon.h"
#include "support/framework.h"
#include "support/lists.h"
#include "support/loaded_library.h"
#include "tervane/records.h"

namespace {

class LoadedLibrary : public testfw::LoadedLibraryTest {
 protected:
  // Folds three outcomes into one number: the request's status when the handler returned the same
  // value, 1 when the handler was not found, and 2 when the two values differ. A caller expecting
  // 0 therefore catches a mismatch too. EXPECT is used with an explicit return because gtest's
  // ASSERT macros need a function returning void.
  int32_t handle(uint32_t unOps, ObjList* pxList = nullptr) {
    const testfw::HandlerFn pfnHandler = handler();
    EXPECT_NE(pfnHandler, nullptr);
    if (pfnHandler == nullptr) {
      return 1;
    }
    SlRequest xReq = {};
    xReq.unId = 3;
    xReq.unOps = unOps;
    xReq.pxObjList = pxList;
    return pfnHandler(testfw::to_call(), &xReq) == xReq.nStatus ? xReq.nStatus : 2;
  }
};

TEST_F(LoadedLibrary, DescriptorAndListsAreFoundByTheirNames) {
  // For an exported array the symbol's address is that of its first element, hence the element
  // types here. The ASSERTs below guard the dereferences that follow.
  const auto* pxId = symbol<const SlDescriptor>("_sl_id");
  const auto* ppcSupported = symbol<const char* const>("supported");
  const auto* ppcDepends = symbol<const char* const>("depends");
  const auto* punNotify = symbol<const uint32_t>("notify");
  ASSERT_NE(pxId, nullptr);
  ASSERT_NE(ppcSupported, nullptr);
  ASSERT_NE(ppcDepends, nullptr);
  ASSERT_NE(punNotify, nullptr);

  EXPECT_STREQ(pxId->pcSlId, "sl_mcast");
  EXPECT_EQ(pxId->unWord4, 12U);
  EXPECT_EQ(pxId->unWord8, 0U);
  // Compares addresses, not texts: the descriptor has to point at the exported array itself, and a
  // copy with equal names would fail.
  EXPECT_EQ(pxId->ppcSupported, ppcSupported);
  EXPECT_EQ(pxId->unSupportedCount, 3U);
  EXPECT_EQ(pxId->ppcDepends, ppcDepends);
  EXPECT_EQ(pxId->unDependsCount, 4U);
  for (uint32_t unWord : pxId->aunWord28) {
    EXPECT_EQ(unWord, 0U);
  }
  EXPECT_EQ(pxId->punNotify, punNotify);
  EXPECT_EQ(pxId->unNotifyCount, 9U);
  EXPECT_EQ(pxId->unWord52, 0U);

  // These names end in a dot, while the object names in the request lists of this file have none.
  const char* apcSupported[] = {"Device.X_VENDOR_COM_Mcast.",
                                "Device.X_VENDOR_COM_Mcast.IGMPParameters.",
                                "Device.X_VENDOR_COM_Mcast.MLDParameters."};
  for (int i = 0; i < 3; ++i) {
    EXPECT_STREQ(ppcSupported[i], apcSupported[i]);
  }
  const char* apcDepends[] = {"Device.Ethernet.", "Device.PTM.", "Device.PPP.", "Device.IP."};
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(ppcDepends[i], apcDepends[i]);
  }
  // Compared entry by entry, so the order counts as well as the values. The nine entries match the
  // unNotifyCount checked above.
  const uint32_t aunNotify[] = {73, 74, 58, 2, 3, 89, 100, 103, 134};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(punNotify[i], aunNotify[i]) << "entry " << i;
  }
}

TEST_F(LoadedLibrary, GlobalsStartAsTheFrameworkExpects) {
  const auto* punLevel = symbol<const uint16_t>("unlibtervaneLogLevel");
  const auto* punType = symbol<const uint16_t>("unlibtervaneLogType");
  auto* const* ppxToCall = symbol<SlToCall* const>("pxSlToCall");
  ASSERT_NE(punLevel, nullptr);
  ASSERT_NE(punType, nullptr);
  ASSERT_NE(ppxToCall, nullptr);
  // This test sends no request before reading, so these are the values the globals hold ahead of
  // any handler call made here.
  EXPECT_EQ(*punLevel, 5);
  EXPECT_EQ(*punType, 1);
  EXPECT_EQ(*ppxToCall, nullptr);
}

TEST_F(LoadedLibrary, InitialiseThenSnoopingModifyStartsTheDaemon) {
  EXPECT_EQ(handle(SL_OP_INIT), 0);
  EXPECT_TRUE(testfw::file_exists(sandbox::kConfPath));
  // No daemon may run yet, so that the one found further down must come from the modify request.
  EXPECT_EQ(testfw::daemon_pids(), "");

  // Taken before the list is built, so that after free_list() the count must be back at this
  // value, the object added by the handler included.
  const int32_t nLive = help_test_live();
  ObjList* pxList = testfw::make_list(
      {{"Device.X_VENDOR_COM_Mcast.IGMPParameters", {{18, "SnoopingStatus", "1"}}}});
  EXPECT_EQ(handle(SL_OP_MODIFY, pxList), 0);
  // The handler extends the caller's own list: only IGMP snooping was sent, and an MLD object with
  // the same value, under parameter id 0, is expected behind it.
  EXPECT_EQ(testfw::describe(testfw::read_list(pxList)),
            "Device.X_VENDOR_COM_Mcast.IGMPParameters{18:SnoopingStatus=1};"
            "Device.X_VENDOR_COM_Mcast.MLDParameters{0:SnoopingStatus=1};");
  testfw::free_list(pxList);
  EXPECT_EQ(help_test_live(), nLive);

  // Modify leaves a bare "1", unlike the " 1\n" that initialise writes, and the MLD switch follows
  // although the request named only IGMP.
  EXPECT_EQ(testfw::file_text(sandbox::kIgmpSwitch), "1");
  EXPECT_EQ(testfw::file_text(sandbox::kMldSwitch), "1");
  // The daemon may take a moment to show up by name. This must be an ASSERT, since std::stoi
  // throws on an empty pid list.
  ASSERT_TRUE(testfw::wait_for([] { return !testfw::daemon_pids().empty(); }));
  const pid_t nPid = static_cast<pid_t>(std::stoi(testfw::daemon_pids()));
  int nPriority = 0;
  EXPECT_EQ(testfw::policy_of(nPid, &nPriority), SCHED_RR);
  EXPECT_EQ(nPriority, 1);

  EXPECT_EQ(handle(SL_OP_UNINIT), 0);
  // Polls because the process may still be on its way out when uninitialise returns.
  EXPECT_TRUE(testfw::wait_for([] { return testfw::daemon_pids().empty(); }));
}

}  // namespace
