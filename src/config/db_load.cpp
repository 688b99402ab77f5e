// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Loads the stored multicast settings from the framework's database.
#define TERVANE_LOG_NAME "sl_mcastGetConfigFromDB"

#include "config/db_load.h"

#include "config/list_seam.h"
#include "config/objlist_walk.h"
#include "config/store_param.h"
#include "log/log.h"
#include "platform/platform.h"
#include "tervane/tervane.h"

// pxCfg is not cleared first: a field whose identifier does not come back keeps what the caller
// put there, and both failure returns leave the whole record as it was. Callers that want zeros
// for absent values must pass a zeroed record.
extern "C" int32_t sl_mcastGetConfigFromDB(McastConfig* pxCfg) noexcept {
  MCAST_DEBUG("MCAST >>  Entered the function to read the config from db \n");
  ObjList* pxList = HELP_CREATE_OBJ();
  if (pxList == nullptr) {
    MCAST_DEBUG("MCAST >>  Not able to create object list \n");
    return SL_STATUS_FAIL;
  }
  if (tervane::read_mcast_object(pxList, tervane::ObjectRead::All) != 0) {
    MCAST_DEBUG("MCAST >>  Not able to get the config from DB \n");
    tervane::free_list(pxList);
    return SL_STATUS_FAIL;
  }
  // Values are stored in list order, so when an identifier comes twice the later value stays.
  for (ObjList* pxObj : tervane::objects(pxList)) {
    for (ParamList* pxParam : tervane::params(pxObj)) {
      // The result is dropped on purpose of the walk: an identifier without a field is passed over
      // and the load still succeeds.
      tervane::store_param(pxCfg, pxParam->nParamId, pxParam->sParamValue);
    }
  }
  MCAST_DEBUG("MCAST >>  Got the config from DB \n");
  tervane::free_list(pxList);
  return SL_STATUS_OK;
}
