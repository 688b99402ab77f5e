// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Stand-in object-list library: circular lists around a head, every node
// from help_calloc so that tests can fail any allocation.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "help_control.h"
#include "journal.h"
#include "platform/platform.h"

namespace {

uint32_t g_unAllocations = 0;
int32_t g_nLive = 0;
uint32_t g_unFailIn = 0;
// The call being served ("help_addObjList NAME #2": the second such call
// since the test armed a failure), and the one whose allocation failed.
constexpr size_t kCallSize = 320;
char g_sCall[kCallSize] = "";
char g_sFailedCall[kCallSize] = "";
struct CallCount {
  char sCall[kCallSize];
  uint32_t unCount;
};
CallCount g_axCounts[64];
size_t g_unCounted = 0;

uint32_t count_call(const char* pcCall) {
  for (size_t i = 0; i < g_unCounted; ++i) {
    if (strcmp(g_axCounts[i].sCall, pcCall) == 0) {
      return ++g_axCounts[i].unCount;
    }
  }
  if (g_unCounted == sizeof(g_axCounts) / sizeof(g_axCounts[0])) {
    return 0;
  }
  CallCount& xNew = g_axCounts[g_unCounted++];
  snprintf(xNew.sCall, sizeof(xNew.sCall), "%s", pcCall);
  xNew.unCount = 1;
  return 1;
}

void begin_call(const char* pcCall) {
  const uint32_t unNth = count_call(pcCall);
  snprintf(g_sCall, sizeof(g_sCall), "%.300s #%u", pcCall, unNth);
}

// Names the call being served, until served(); a call made inside another
// (the adds of a copy, or of the framework's read) keeps the outer name.
// Plain calls rather than a guard object: the musl build links this
// library without the C++ runtime that unwinding a guard needs.
bool serve(const char* pcCall, const char* pcName) {
  if (g_sCall[0] != '\0') {
    return false;
  }
  char sCall[kCallSize];
  snprintf(sCall, sizeof(sCall), "%s%s%.255s", pcCall, pcName != nullptr ? " " : "",
           pcName != nullptr ? pcName : "");
  begin_call(sCall);
  return true;
}
void served(bool bOuter) {
  if (bOuter) {
    g_sCall[0] = '\0';
  }
}

// An object as this library makes it: the shared record, then what only
// the library keeps.
struct StoredObj {
  ObjList xObj;
  uint16_t unId;
};

void release(void* pv) {
  if (pv != nullptr) {
    --g_nLive;
    free(pv);
  }
}

void copy_bounded(char* pcDst, size_t unCap, const char* pcSrc) {
  const size_t unLen = pcSrc != nullptr ? strnlen(pcSrc, unCap - 1) : 0;
  memcpy(pcDst, pcSrc != nullptr ? pcSrc : "", unLen);
  pcDst[unLen] = '\0';
}

void free_params(ObjList* pxObj) {
  ParamList* pxHead = &pxObj->xParamList;
  ParamList* pxParam = pxHead->pxNext;
  while (pxParam != nullptr && pxParam != pxHead) {
    ParamList* pxNext = pxParam->pxNext;
    release(pxParam);
    pxParam = pxNext;
  }
  pxHead->pxNext = pxHead;
}

// Every node the stand-in makes, counted, and failing when a test says so.
void* allocate(size_t unCount, size_t unSize) {
  ++g_unAllocations;
  if (g_unFailIn != 0 && --g_unFailIn == 0) {
    memcpy(g_sFailedCall, g_sCall, sizeof(g_sFailedCall));
    return nullptr;
  }
  void* pv = calloc(unCount, unSize);
  if (pv != nullptr) {
    ++g_nLive;
  }
  return pv;
}

// A head as the journal names it, with its flags when any are set.
struct ListRef {
  char sText[48];
};
ListRef ref(const ObjList* pxList) {
  ListRef xRef = {};
  if (platform_journal_label == nullptr) {
    return xRef;
  }
  const char* pcLabel = platform_journal_label(pxList);
  if (pxList != nullptr && pxList->unFlags != 0) {
    snprintf(xRef.sText, sizeof(xRef.sText), "%s[0x%x]", pcLabel, pxList->unFlags);
  } else {
    snprintf(xRef.sText, sizeof(xRef.sText), "%s", pcLabel);
  }
  return xRef;
}

ParamList* find_param(ObjList* pxList, int16_t nId) {
  for (ObjList* pxObj = pxList->pxNext; pxObj != pxList; pxObj = pxObj->pxNext) {
    ParamList* pxHead = &pxObj->xParamList;
    for (ParamList* pxParam = pxHead->pxNext; pxParam != pxHead; pxParam = pxParam->pxNext) {
      if (pxParam->nParamId == nId) {
        return pxParam;
      }
    }
  }
  return nullptr;
}

}  // namespace

// The list library's own numbers for its modes, as its interface documents
// them: spelt here, not taken from the library's header, so that a library
// passing other numbers is seen to.
constexpr uint32_t kListArg = 4;    // help_addObjList's fifth, help_delObj's second, ...
constexpr uint32_t kValueArgA = 1;  // help_getValue's and help_setValue's second
constexpr uint32_t kValueArgB = 0;  // and third
constexpr uint32_t kDelMembers = 2;
constexpr uint32_t kDelAll = 3;

// A call with other fixed arguments than the interface's would select some
// other mode of the gateway's library: it is refused and counted.
int32_t g_nMisuses = 0;
bool fixed(bool bAsDocumented) {
  g_nMisuses += bAsDocumented ? 0 : 1;
  return bAsDocumented;
}

extern "C" int32_t help_test_misuses(void) { return g_nMisuses; }
extern "C" void help_test_fail_allocation(uint32_t unNth) {
  g_unFailIn = unNth;
  if (unNth != 0) {  // disarming keeps what failed for the test to read
    g_sFailedCall[0] = '\0';
    g_unCounted = 0;
  }
}
extern "C" void help_test_serve(const char* pcCall) {
  if (pcCall == nullptr) {
    g_sCall[0] = '\0';
  } else {
    begin_call(pcCall);
  }
}
extern "C" const char* help_test_failed_call(void) { return g_sFailedCall; }
extern "C" uint32_t help_test_allocations(void) { return g_unAllocations; }
extern "C" int32_t help_test_live(void) { return g_nLive; }
extern "C" uint16_t help_test_obj_id(const ObjList* pxObj) {
  return reinterpret_cast<const StoredObj*>(pxObj)->unId;
}

extern "C" void* help_calloc(size_t unCount, size_t unSize, const char* /*pcFile*/,
                             int32_t /*nLine*/) {
  PLATFORM_JOURNAL("help_calloc %zu %zu", unCount, unSize);
  const bool bOuter = serve("help_calloc", nullptr);
  void* pv = allocate(unCount, unSize);
  served(bOuter);
  return pv;
}

namespace {

ObjList* add_obj(ObjList* pxList, const char* pcName, uint16_t unId) {
  auto* pxStored = static_cast<StoredObj*>(allocate(1, sizeof(StoredObj)));
  if (pxStored == nullptr) {
    return nullptr;
  }
  ObjList* pxObj = &pxStored->xObj;
  pxStored->unId = unId;
  copy_bounded(pxObj->sObjName, sizeof(pxObj->sObjName), pcName);
  pxObj->xParamList.pxNext = &pxObj->xParamList;
  pxObj->pxNext = pxList;
  pxObj->pxPrev = pxList->pxPrev;
  pxList->pxPrev->pxNext = pxObj;
  pxList->pxPrev = pxObj;
  return pxObj;
}

ParamList* add_param(ObjList* pxObj, const char* pcName, int16_t nId, const char* pcValue) {
  auto* pxParam = static_cast<ParamList*>(allocate(1, sizeof(ParamList)));
  if (pxParam == nullptr) {
    return nullptr;
  }
  copy_bounded(pxParam->sParamName, sizeof(pxParam->sParamName), pcName);
  copy_bounded(pxParam->sParamValue, sizeof(pxParam->sParamValue), pcValue);
  pxParam->nParamId = nId;
  ParamList* pxTail = &pxObj->xParamList;
  while (pxTail->pxNext != &pxObj->xParamList) {
    pxTail = pxTail->pxNext;
  }
  pxParam->pxNext = &pxObj->xParamList;
  pxTail->pxNext = pxParam;
  return pxParam;
}

}  // namespace

extern "C" ObjList* help_addObjList(ObjList* pxList, const char* pcName, uint16_t unId,
                                    uint32_t unArgA, uint32_t unArgB, uint32_t unArgC) {
  PLATFORM_JOURNAL("help_addObjList %s \"%.255s\" %u %u %u %u", ref(pxList).sText,
                   pcName != nullptr ? pcName : "(null)", unId, unArgA, unArgB, unArgC);
  if (pxList == nullptr || !fixed(unArgA == 0 && unArgB == kListArg && unArgC == 0)) {
    return nullptr;
  }
  const bool bOuter = serve("help_addObjList", pcName);
  ObjList* pxObj = add_obj(pxList, pcName, unId);
  served(bOuter);
  return pxObj;
}

extern "C" ParamList* help_addParamList(ObjList* pxObj, const char* pcName, int16_t nId,
                                        const char* pcValue, uint32_t unFlags) {
  PLATFORM_JOURNAL("help_addParamList \"%.255s\" \"%.255s\" %d \"%.1100s\" %u",
                   pxObj != nullptr ? pxObj->sObjName : "(null)",
                   pcName != nullptr ? pcName : "(null)", nId,
                   pcValue != nullptr ? pcValue : "(null)", unFlags);
  if (pxObj == nullptr || !fixed(unFlags == 0)) {
    return nullptr;
  }
  const bool bOuter = serve("help_addParamList", pcName);
  ParamList* pxParam = add_param(pxObj, pcName, nId, pcValue);
  served(bOuter);
  return pxParam;
}

// A value goes out as the whole field is: a value that fills it arrives
// without a NUL, as a list library that copies its field hands it over.
extern "C" int32_t help_getValue(ObjList* pxList, uint32_t unArgA, uint32_t unArgB, int16_t nId,
                                 char* pcBuf) {
  PLATFORM_JOURNAL("help_getValue %s %u %u %d", ref(pxList).sText, unArgA, unArgB, nId);
  if (pxList == nullptr || pcBuf == nullptr ||
      !fixed(unArgA == kValueArgA && unArgB == kValueArgB)) {
    return -1;
  }
  const ParamList* pxParam = find_param(pxList, nId);
  if (pxParam == nullptr) {
    return -1;
  }
  memcpy(pcBuf, pxParam->sParamValue, TERVANE_VALUE_SIZE);
  return 0;
}

extern "C" int32_t help_setValue(ObjList* pxList, uint32_t unArgA, uint32_t unArgB, int16_t nId,
                                 const char* pcText) {
  PLATFORM_JOURNAL("help_setValue %s %u %u %d \"%.1100s\"", ref(pxList).sText, unArgA, unArgB, nId,
                   pcText != nullptr ? pcText : "(null)");
  if (pxList == nullptr || !fixed(unArgA == kValueArgA && unArgB == kValueArgB)) {
    return -1;
  }
  ParamList* pxParam = find_param(pxList, nId);
  if (pxParam == nullptr) {
    return -1;
  }
  copy_bounded(pxParam->sParamValue, sizeof(pxParam->sParamValue), pcText);
  return 0;
}

extern "C" int32_t help_delObj(ObjList* pxList, uint32_t unArgA, uint32_t unMode) {
  PLATFORM_JOURNAL("help_delObj %s %u %u", ref(pxList).sText, unArgA, unMode);
  if (pxList == nullptr ||
      !fixed(unArgA == kListArg && (unMode == kDelMembers || unMode == kDelAll))) {
    return -1;
  }
  ObjList* pxObj = pxList->pxNext;
  while (pxObj != nullptr && pxObj != pxList) {
    ObjList* pxNext = pxObj->pxNext;
    free_params(pxObj);
    release(pxObj);
    pxObj = pxNext;
  }
  pxList->pxNext = pxList;
  pxList->pxPrev = pxList;
  if (unMode == kDelAll) {
    if (platform_journal_forget != nullptr) {
      platform_journal_forget(pxList);
    }
    free_params(pxList);
    release(pxList);
  }
  return 0;
}

namespace {

int32_t copy_objects(ObjList* pxTarget, ObjList* pxSource) {
  for (ObjList* pxObj = pxSource->pxNext; pxObj != pxSource; pxObj = pxObj->pxNext) {
    const uint16_t unId = reinterpret_cast<const StoredObj*>(pxObj)->unId;
    ObjList* pxCopy = add_obj(pxTarget, pxObj->sObjName, unId);
    if (pxCopy == nullptr) {
      return -1;
    }
    ParamList* pxHead = &pxObj->xParamList;
    for (ParamList* pxParam = pxHead->pxNext; pxParam != pxHead; pxParam = pxParam->pxNext) {
      if (add_param(pxCopy, pxParam->sParamName, pxParam->nParamId, pxParam->sParamValue) ==
          nullptr) {
        return -1;
      }
    }
  }
  return 0;
}

}  // namespace

extern "C" int32_t help_copyCompleteObjList(ObjList* pxTarget, uint32_t unArgA, ObjList* pxSource) {
  PLATFORM_JOURNAL("help_copyCompleteObjList %s %u %s", ref(pxTarget).sText, unArgA,
                   ref(pxSource).sText);
  if (pxTarget == nullptr || pxSource == nullptr || !fixed(unArgA == kListArg)) {
    return -1;
  }
  if (pxSource->nErrCode != 0) {
    pxTarget->nErrCode = pxSource->nErrCode;
  }
  const bool bOuter = serve("help_copyCompleteObjList", nullptr);
  const int32_t nResult = copy_objects(pxTarget, pxSource);
  served(bOuter);
  return nResult;
}
