// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include "framework.h"

#include <string.h>

#include "journal.h"
#include "platform/platform.h"

namespace testfw {
namespace {

uint32_t get_log_setting(uint16_t unId) {
  PLATFORM_JOURNAL("pfnGetLogSetting %u", unId);
  return db().unLogSetting;
}

// A value of the database that fills its field reaches the library as a
// framework copies it: all 1,024 bytes, no NUL.
void fill_whole_fields(const std::vector<Object>& axObjects, ObjList* pxList) {
  const ObjList* pxObj = pxList->pxNext;
  for (const Object& xObj : axObjects) {
    if (pxObj == pxList) {
      return;
    }
    if (xObj.sName != pxObj->sObjName) {
      continue;  // an object this read did not answer with
    }
    const ParamList* pxHead = &pxObj->xParamList;
    ParamList* pxParam = pxHead->pxNext;
    for (const Param& xParam : xObj.axParams) {
      if (xParam.sValue.size() >= sizeof(pxParam->sParamValue)) {
        memcpy(pxParam->sParamValue, xParam.sValue.data(), sizeof(pxParam->sParamValue));
      }
      pxParam = pxParam->pxNext;
    }
    pxObj = pxObj->pxNext;
  }
}

int32_t db_get(ObjList* pxList, void* pvScratch, const char* pcObjName, int32_t nArgA,
               int32_t nArgB) {
  PLATFORM_JOURNAL("pfnDbGet %s flags=0x%x \"%s\" %d %d", platform_journal_label(pxList),
                   pxList->unFlags, pcObjName, nArgA, nArgB);
  TestDatabase& xDb = db();
  ++xDb.nReads;
  xDb.aunFlagsSeen.push_back(pxList->unFlags);
  // The scratch area is the framework's to use, all of it.
  memset(pvScratch, 0xa5, kScratchSize);
  EXPECT_STREQ(pcObjName, "Device.X_VENDOR_COM_Mcast");
  EXPECT_EQ(nArgA, 4);
  EXPECT_EQ(nArgB, 0);
  // A program without the journal (the benchmark) has none to mute.
  const bool bJournal = platform_journal_mute != nullptr;
  if (bJournal) {
    platform_journal_mute(1);
  }
  const int32_t nAnswered = framework::answer_read(xDb.axObjects, pxList);
  if (nAnswered == 0 && xDb.bWholeFields) {
    fill_whole_fields(xDb.axObjects, pxList);
  }
  if (bJournal) {
    platform_journal_mute(-1);
  }
  if (nAnswered != 0) {
    return -1;
  }
  if (xDb.nFailRead == xDb.nReads) {
    return -1;
  }
  return xDb.nFailWith;
}

SlToCall g_xToCall = {{}, get_log_setting, db_get};

}  // namespace

TestDatabase& db() {
  static TestDatabase xDb;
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
