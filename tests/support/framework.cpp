// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include "framework.h"

#include "platform/platform.h"

namespace testfw {
namespace {

uint32_t get_log_setting(uint16_t /*unId*/) { return db().unLogSetting; }

int32_t db_get(ObjList* pxList, void* /*pvScratch*/, const char* pcObjName, int32_t nArgA,
               int32_t nArgB) {
  Database& xDb = db();
  ++xDb.nReads;
  xDb.aunFlagsSeen.push_back(pxList->unFlags);
  EXPECT_STREQ(pcObjName, "Device.X_VENDOR_COM_Mcast");
  EXPECT_EQ(nArgA, 4);
  EXPECT_EQ(nArgB, 0);
  if (framework::answer_read(xDb.axObjects, pxList) != 0) {
    return -1;
  }
  if (xDb.nFailRead == xDb.nReads) {
    return -1;
  }
  return xDb.nFailWith;
}

SlToCall g_xToCall = {{}, get_log_setting, db_get};

}  // namespace

Database& db() {
  static Database xDb;
  return xDb;
}

SlToCall* to_call() { return &g_xToCall; }

void set_stored(int16_t nId, const std::string& sValue) {
  for (Object& xObj : db().axObjects) {
    for (Param& xParam : xObj.axParams) {
      if (xParam.nId == nId) {
        xParam.sValue = sValue;
        return;
      }
    }
  }
  ADD_FAILURE() << "no stored parameter " << nId;
}

}  // namespace testfw
