// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include "framework/stored_objects.h"

#include "framework/model.h"
#include "objlist/help_control.h"
#include "platform/platform.h"

namespace framework {

// Starts a new object whenever the path changes from one entry to the next. This relies on kModel
// keeping each object's parameters together; its 28 entries give three objects of 4, 12 and 12
// parameters.
std::vector<Object> default_objects() {
  std::vector<Object> axObjects;
  for (const ModelParam& xModel : kModel) {
    if (axObjects.empty() || axObjects.back().sName != xModel.pcObject) {
      axObjects.push_back({xModel.pcObject, {}});
    }
    axObjects.back().axParams.push_back({xModel.nId, xModel.pcName, xModel.pcDefault});
  }
  return axObjects;
}

namespace {

// Gives up with -1 at the first failed addition and leaves what was already added in the list.
int32_t fill(const std::vector<Object>& axObjects, ObjList* pxHead) {
  const bool bSelf = (pxHead->unFlags & TERVANE_OBJ_FLAG_READ_SELF) != 0;
  for (const Object& xObj : axObjects) {
    if (bSelf && xObj.sName != kTop) {
      continue;
    }
    ObjList* pxObj = help_addObjList(pxHead, xObj.sName.c_str(), 0, 0, HELP_OBJ_LIST_ARG, 0);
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
  return 0;
}

}  // namespace

// A test that fails an allocation of the read learns that it was the read's.
int32_t answer_read(const std::vector<Object>& axObjects, ObjList* pxHead) {
  help_test_serve("the database read");
  const int32_t nResult = fill(axObjects, pxHead);
  // fill reports failure through its result, so this call is reached after a failed read as well.
  help_test_serve(nullptr);
  return nResult;
}

}  // namespace framework
