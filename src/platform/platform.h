/* SPDX-License-Identifier: Apache-2.0 */
/* SPDX-FileCopyrightText: 2026 The libtervane developers */
/* What the library expects of the platform it plugs into: the object-list
 * library, process control and the multicast functional library. */
#ifndef TERVANE_PLATFORM_H
#define TERVANE_PLATFORM_H

#include <stddef.h>
#include <stdint.h>

#include "tervane/objlist.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Object-list library. The fixed numbers the callers pass select modes of
 * the library's own. */
void* help_calloc(size_t unCount, size_t unSize, const char* pcFile, int32_t nLine);
ObjList* help_addObjList(ObjList* pxList, const char* pcName, uint16_t unId, uint32_t unArgA,
                         uint32_t unArgB, uint32_t unArgC);
ParamList* help_addParamList(ObjList* pxObj, const char* pcName, int16_t nId, const char* pcValue,
                             uint32_t unFlags);
int32_t help_getValue(ObjList* pxList, uint32_t unArgA, uint32_t unArgB, int16_t nId, char* pcBuf);
int32_t help_setValue(ObjList* pxList, uint32_t unArgA, uint32_t unArgB, int16_t nId,
                      const char* pcText);
int32_t help_delObj(ObjList* pxList, uint32_t unArgA, uint32_t unMode);
int32_t help_copyCompleteObjList(ObjList* pxTarget, uint32_t unArgA, ObjList* pxSource);

/* The fixed numbers the library passes, named by the call and the place
 * they take; what they select is the list library's own. */
enum {
  HELP_OBJ_LIST_ARG = 4, /* help_addObjList's fifth, help_delObj's and
                            help_copyCompleteObjList's second argument */
  HELP_VALUE_ARG_A = 1,  /* help_getValue's and help_setValue's second */
  HELP_VALUE_ARG_B = 0,  /* and third argument */
  HELP_DEL_MEMBERS = 2,  /* help_delObj's mode: free the members */
  HELP_DEL_ALL = 3       /* help_delObj's mode: free the head too */
};

/* Process control. */
int32_t scapi_killAll(const char* pcName, int32_t nSignal);
int32_t scapi_spawn(const char* pcCommand, int32_t nArg, int32_t* pnOut);

/* Multicast functional library. */
int32_t fapi_mch_init(void);
int32_t fapi_mch_uninit(void);

#ifdef __cplusplus
}
#endif

#endif
