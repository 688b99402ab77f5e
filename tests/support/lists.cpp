// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include "support/lists.h"

#include <string.h>

#include "platform/platform.h"

namespace testfw {

// Turns test objects into the framework's linked lists, and such lists back into vectors or text
// for comparison. Lists are circular on both levels: the head carries no data, and a walk ends
// when it meets the head again. The result of make_list() belongs to the caller, who hands it to
// free_list().
ObjList* make_list(const std::vector<Object>& axObjects) {
  ObjList* pxHead = framework::new_list();
  for (const Object& xObj : axObjects) {
    ObjList* pxObj = help_addObjList(pxHead, xObj.sName.c_str(), 0, 0, HELP_OBJ_LIST_ARG, 0);
    for (const Param& xParam : xObj.axParams) {
      help_addParamList(pxObj, xParam.sName.c_str(), xParam.nId, xParam.sValue.c_str(), 0);
    }
  }
  return pxHead;
}

void free_list(ObjList* pxList) {
  if (pxList != nullptr) {
    help_delObj(pxList, HELP_OBJ_LIST_ARG, HELP_DEL_ALL);
  }
}

namespace {
// A field as text: the framework may fill one to its end without a NUL.
template <size_t N>
std::string field_text(const char (&sField)[N]) {
  return {sField, strnlen(sField, N)};
}
}  // namespace

std::vector<Object> read_list(const ObjList* pxList) {
  std::vector<Object> axObjects;
  // A null list reads as empty, just like a head linked only to itself.
  if (pxList == nullptr) {
    return axObjects;
  }
  for (const ObjList* pxObj = pxList->pxNext; pxObj != pxList; pxObj = pxObj->pxNext) {
    Object xObj{field_text(pxObj->sObjName), {}};
    // The parameter head is embedded in the object, so its own address ends the inner walk.
    const ParamList* pxHead = &pxObj->xParamList;
    for (const ParamList* pxParam = pxHead->pxNext; pxParam != pxHead; pxParam = pxParam->pxNext) {
      xObj.axParams.push_back(
          {pxParam->nParamId, field_text(pxParam->sParamName), field_text(pxParam->sParamValue)});
    }
    axObjects.push_back(xObj);
  }
  return axObjects;
}

std::string describe(const std::vector<Object>& axObjects) {
  std::string sText;
  for (const Object& xObj : axObjects) {
    sText += xObj.sName + "{";
    // The comma goes before each parameter but the first: "Obj{9:A=1,10:B=2};".
    for (size_t i = 0; i < xObj.axParams.size(); ++i) {
      const Param& xParam = xObj.axParams[i];
      sText += (i != 0 ? "," : "") + std::to_string(xParam.nId) + ":" + xParam.sName + "=" +
               xParam.sValue;
    }
    sText += "};";
  }
  return sText;
}

}  // namespace testfw
