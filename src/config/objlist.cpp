// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#define TERVANE_LOG_NAME "HELP_CREATE_OBJ"

#include "config/list_seam.h"
#include "log/log.h"
#include "platform/platform.h"
#include "tervane/tervane.h"

namespace {

// pfnDbGet's fourth and fifth arguments, as the framework expects them;
// what they select is the framework's own.
constexpr int32_t kDbGetArgA = 4;
constexpr int32_t kDbGetArgB = 0;
// The framework's scratch area of a read; neither set nor read here.
constexpr size_t kDbScratchSize = 260;

}  // namespace

extern "C" ObjList* HELP_CREATE_OBJ(void) noexcept {
  auto* pxHead = static_cast<ObjList*>(help_calloc(1, sizeof(ObjList), __FILE__, __LINE__));
  if (pxHead == nullptr) {
    MCAST_CRITICAL(" malloc failed\n");
    return nullptr;
  }
  pxHead->pxNext = pxHead;
  pxHead->pxPrev = pxHead;
  pxHead->xParamList.pxNext = &pxHead->xParamList;
  return pxHead;
}

namespace tervane {

void free_list(ObjList* pxList) { help_delObj(pxList, HELP_OBJ_LIST_ARG, HELP_DEL_ALL); }

int32_t read_mcast_object(ObjList* pxList, ObjectRead eRead) {
  if (eRead == ObjectRead::TopOnly) {
    pxList->unFlags |= TERVANE_OBJ_FLAG_READ_SELF;
  }
  char aScratch[kDbScratchSize];
  return pxSlToCall->pfnDbGet(pxList, aScratch, kMcastObject, kDbGetArgA, kDbGetArgB);
}

void read_value(ObjList* pxList, int16_t nId, char (&sBuf)[TERVANE_VALUE_SIZE]) {
  help_getValue(pxList, HELP_VALUE_ARG_A, HELP_VALUE_ARG_B, nId, sBuf);
  sBuf[sizeof(sBuf) - 1] = '\0';
}

void set_value(ObjList* pxList, int16_t nId, const char* pcText) {
  help_setValue(pxList, HELP_VALUE_ARG_A, HELP_VALUE_ARG_B, nId, pcText);
}

ParamList* add_param(ObjList* pxObj, const char* pcName, const char* pcValue) {
  return help_addParamList(pxObj, pcName, 0, pcValue, 0);
}

ObjList* add_object(ObjList* pxList, const char* pcName, uint16_t unId) {
  return help_addObjList(pxList, pcName, unId, 0, HELP_OBJ_LIST_ARG, 0);
}

void replace_objects(ObjList* pxList, ObjList* pxFrom) {
  help_delObj(pxList, HELP_OBJ_LIST_ARG, HELP_DEL_MEMBERS);
  help_copyCompleteObjList(pxList, HELP_OBJ_LIST_ARG, pxFrom);
}

}  // namespace tervane
