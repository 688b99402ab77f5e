// SPDX-License-Identifier: Apache-2.0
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
  for (const Object& xObj : xDb.axObjects) {
    ObjList* pxObj = help_addObjList(pxList, xObj.sName.c_str(), 0, 0, HELP_OBJ_LIST_ARG, 0);
    if (pxObj == nullptr) {
      return -1;
    }
    for (const Param& xParam : xObj.axParams) {
      if (help_addParamList(pxObj, xParam.sName.c_str(), xParam.nId, xParam.sValue.c_str(), 0) ==
          nullptr) {
        return -1;
      }
    }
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

std::vector<Object> default_objects() {
  return {
      {"Device.X_VENDOR_COM_Mcast",
       {{2, "GrpEntries", ""},
        {3, "UpStreamIntrf", ""},
        {4, "UpStreamWanIntrf", "eth0"},
        {5, "DownStreamIntrf", "br0"}}},
      {"Device.X_VENDOR_COM_Mcast.IGMPParameters",
       {{9, "QueryInterval", "125"},
        {10, "QueryResponseInterval", "10"},
        {11, "LastMemberQueryInterval", "1"},
        {12, "LastMemberQueryCount", "2"},
        {13, "QueryIntervalStatus", "1"},
        {14, "QueryResponseIntervalStatus", "1"},
        {15, "LastMemberQueryIntervalStatus", "1"},
        {16, "LastMemberQueryCountStatus", "1"},
        {17, "FastLeaveStatus", "0"},
        {18, "SnoopingStatus", "0"},
        {19, "ProxyStatus", "0"},
        {20, "SnoopingMode", "1"}}},
      {"Device.X_VENDOR_COM_Mcast.MLDParameters",
       {{22, "QueryInterval", "125"},
        {23, "QueryResponseInterval", "10"},
        {24, "LastMemberQueryInterval", "1"},
        {25, "LastMemberQueryCount", "2"},
        {26, "QueryIntervalStatus", "1"},
        {27, "QueryResponseIntervalStatus", "1"},
        {28, "LastMemberQueryIntervalStatus", "1"},
        {29, "LastMemberQueryCountStatus", "1"},
        {30, "FastLeaveStatus", "0"},
        {31, "SnoopingStatus", "0"},
        {32, "ProxyStatus", "0"},
        {33, "SnoopingMode", "1"}}},
  };
}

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
