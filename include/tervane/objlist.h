/* SPDX-License-Identifier: Apache-2.0 */
/* SPDX-FileCopyrightText: 2026 The libtervane developers */
/* Object and parameter lists shared with the framework's object-list library.
 * Both are circular around a head node that is no member; a walk follows next
 * links from the head's next until it reaches the head again. */
#ifndef TERVANE_OBJLIST_H
#define TERVANE_OBJLIST_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { TERVANE_NAME_SIZE = 256, TERVANE_VALUE_SIZE = 1024 };

typedef struct ParamList {
  char sParamName[TERVANE_NAME_SIZE];
  char sParamValue[TERVANE_VALUE_SIZE];
  int16_t nParamId;
  struct ParamList* pxNext;
} ParamList;

typedef struct ObjList {
  char sObjName[TERVANE_NAME_SIZE];
  int16_t nErrCode; /* written on a list head only */
  uint32_t unFlags;
  ParamList xParamList; /* head of this object's parameters */
  struct ObjList* pxNext;
  struct ObjList* pxPrev;
} ObjList;

/* Set on a list head before a read that wants the top object itself. */
#define TERVANE_OBJ_FLAG_READ_SELF 0x04000000u

#ifdef __cplusplus
}
#endif

#endif
