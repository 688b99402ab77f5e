// SPDX-License-Identifier: Apache-2.0
// Loads the stored multicast settings from the framework's database.
#include "config/config.h"
#include "config/objlist_walk.h"
#include "log/log.h"
#include "platform/platform.h"
#include "tervane/tervane.h"

int32_t tervane::read_mcast_object(ObjList* pxList) {
  char aScratch[260];  // the framework's; neither set nor read here
  return pxSlToCall->pfnDbGet(pxList, aScratch, kMcastObject, kDbGetArgA, kDbGetArgB);
}

extern "C" int32_t sl_mcastGetConfigFromDB(McastConfig* pxCfg) noexcept {
  MCAST_DEBUG("MCAST >>  Entered the function to read the config from db \n");
  ObjList* pxList = HELP_CREATE_OBJ();
  if (pxList == nullptr) {
    MCAST_DEBUG("MCAST >>  Not able to create object list \n");
    return SL_STATUS_FAIL;
  }
  if (tervane::read_mcast_object(pxList) != 0) {
    MCAST_DEBUG("MCAST >>  Not able to get the config from DB \n");
    help_delObj(pxList, HELP_OBJ_LIST_ARG, HELP_DEL_ALL);
    return SL_STATUS_FAIL;
  }
  for (ObjList* pxObj : tervane::objects(pxList)) {
    for (ParamList* pxParam : tervane::params(pxObj)) {
      sl_mcastStoreParam(pxCfg, pxParam->nParamId, pxParam->sParamValue);
    }
  }
  MCAST_DEBUG("MCAST >>  Got the config from DB \n");
  help_delObj(pxList, HELP_OBJ_LIST_ARG, HELP_DEL_ALL);
  return SL_STATUS_OK;
}
