// SPDX-License-Identifier: Apache-2.0
// The two list helpers built on the framework's object-list library.
#include "config/config.h"
#include "log/log.h"
#include "platform/platform.h"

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

extern "C" ParamList* sl_mcastAddParam(ObjList* pxObj, const char* pcName,
                                       const char* pcValue) noexcept {
  return help_addParamList(pxObj, pcName, 0, pcValue, 0);
}
