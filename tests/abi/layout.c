/* SPDX-License-Identifier: Apache-2.0 */
/* SPDX-FileCopyrightText: 2026 The libtervane developers */
/* The layout a framework compiles against: every record's size and every
 * field's offset, the lengths of the three exported arrays, and the value of
 * every named constant (anonymous enums are the type of nothing, so no ABI
 * tool sees them). What an ABI tool cannot see is printed here, one fact a
 * line, for abi/layout-*.txt to hold. The version macros are no part of the
 * ABI: a minor release moves them. */
#include <stddef.h>
#include <stdio.h>

#include "tervane/tervane.h"

#define SIZE(type) printf("%s size %u\n", #type, (unsigned)sizeof(type))
#define FIELD(type, field) \
  printf("%s.%s offset %u\n", #type, #field, (unsigned)offsetof(type, field))
#define VALUE(name) printf("%s value %ld\n", #name, (long)(name))
#define LENGTH(array) \
  printf("%s length %u\n", #array, (unsigned)(sizeof(array) / sizeof((array)[0])))

int main(void) {
  SIZE(McastConfig);
  FIELD(McastConfig, mcast_igmp_query_interval);
  FIELD(McastConfig, mcast_igmp_snooping_status);
  FIELD(McastConfig, mcast_igmp_proxy_status);
  FIELD(McastConfig, mcast_mld_query_interval);
  FIELD(McastConfig, mcast_mld_snooping_status);
  FIELD(McastConfig, mcast_mld_proxy_status);
  FIELD(McastConfig, mcast_mld_snooping_mode);
  FIELD(McastConfig, mcast_grp_entries);
  FIELD(McastConfig, mcast_upstream);
  FIELD(McastConfig, mcast_upstream_wan);
  FIELD(McastConfig, mcast_downstream);
  SIZE(SlToCall);
  FIELD(SlToCall, pfnGetLogSetting);
  FIELD(SlToCall, pfnDbGet);
  SIZE(SlRequest);
  FIELD(SlRequest, unId);
  FIELD(SlRequest, unOps);
  FIELD(SlRequest, pxObjList);
  FIELD(SlRequest, unNotifyId);
  FIELD(SlRequest, pxParamList);
  FIELD(SlRequest, nStatus);
  SIZE(SlDescriptor);
  FIELD(SlDescriptor, ppcSupported);
  FIELD(SlDescriptor, unSupportedCount);
  FIELD(SlDescriptor, ppcDepends);
  FIELD(SlDescriptor, unDependsCount);
  FIELD(SlDescriptor, punNotify);
  FIELD(SlDescriptor, unNotifyCount);
  SIZE(ObjList);
  FIELD(ObjList, sObjName);
  FIELD(ObjList, nErrCode);
  FIELD(ObjList, unFlags);
  FIELD(ObjList, xParamList);
  FIELD(ObjList, pxNext);
  FIELD(ObjList, pxPrev);
  SIZE(ParamList);
  FIELD(ParamList, sParamName);
  FIELD(ParamList, sParamValue);
  FIELD(ParamList, nParamId);
  FIELD(ParamList, pxNext);
  VALUE(SL_OP_GET);
  VALUE(SL_OP_MODIFY);
  VALUE(SL_OP_INIT);
  VALUE(SL_OP_UNINIT);
  VALUE(SL_OP_NOTIFY);
  VALUE(SL_STATUS_OK);
  VALUE(SL_STATUS_FAIL);
  VALUE(SL_STATUS_NO_OPERATION);
  VALUE(SL_STATUS_ADD_OBJ_FAILED);
  VALUE(SL_STATUS_OUT_OF_RANGE);
  VALUE(SL_STATUS_DB_LOAD_FAILED);
  VALUE(TERVANE_SETTING_SIZE);
  VALUE(TERVANE_NAME_SIZE);
  VALUE(TERVANE_VALUE_SIZE);
  VALUE(TERVANE_OBJ_FLAG_READ_SELF);
  LENGTH(supported);
  LENGTH(depends);
  LENGTH(notify);
  return 0;
}
