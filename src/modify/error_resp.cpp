// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Builds the error objects of a failed modify and puts them in place of the
// request's objects. The request is emptied only once every error object
// exists, so a failed build leaves it as it came.
#define TERVANE_LOG_NAME "sl_mcastSetErrorResp"

#include "config/list_seam.h"
#include "config/objlist_walk.h"
#include "log/log.h"
#include "modify/modify.h"

namespace {

// Fills pxErrList with one error object per request object; 0 or -212.
int32_t build_error_list(const SlRequest* pxReq, const McastErrInfo* pxErr, ObjList* pxErrList) {
  const bool bSpecific = pxErr->sErrMsg[0] != '\0';
  for (ObjList* pxObj : tervane::objects(pxReq->pxObjList)) {
    ObjList* pxErrObj = tervane::add_object(pxErrList, pxObj->sObjName, pxReq->unId);
    if (pxErrObj == nullptr) {
      MCAST_CRITICAL("HELP_OBJECT_SET failed for ErrObj - " FMT_NAME "\n", pxObj->sObjName);
      return SL_STATUS_ADD_OBJ_FAILED;
    }
    if (bSpecific) {
      MCAST_DEBUG("Specific Parameter Error == " FMT_NAME "\n", pxErr->sParamName);
      ParamList* pxParam = tervane::add_param(pxErrObj, pxErr->sParamName, pxErr->sErrMsg);
      if (pxParam != nullptr) {
        pxParam->nParamId = static_cast<int16_t>(pxErr->nErrCode);
      }
    } else {
      MCAST_DEBUG("Generic Error Code == %d\n", pxErr->nErrCode);
      pxErrList->nErrCode = static_cast<int16_t>(pxErr->nErrCode);
    }
  }
  return SL_STATUS_OK;
}

}  // namespace

extern "C" int32_t sl_mcastSetErrorResp(SlRequest* pxReq, const McastErrInfo* pxErr) noexcept {
  int32_t nRet = SL_STATUS_ADD_OBJ_FAILED;
  ObjList* pxErrList = HELP_CREATE_OBJ();
  if (pxErrList == nullptr) {
    MCAST_CRITICAL("HELP_CREATE_OBJ failed for ErrObj\n");
  } else {
    nRet = build_error_list(pxReq, pxErr, pxErrList);
    if (nRet == SL_STATUS_OK) {
      tervane::replace_objects(pxReq->pxObjList, pxErrList);
    }
    tervane::free_list(pxErrList);
  }
  MCAST_DEBUG("Return with %d\n", nRet);
  return nRet;
}
