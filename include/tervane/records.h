/* SPDX-License-Identifier: Apache-2.0 */
/* SPDX-FileCopyrightText: 2026 The libtervane developers */
/* The framework's records, shared by layout. Offsets in the comments are those
 * of the 32-bit gateway. */
#ifndef TERVANE_RECORDS_H
#define TERVANE_RECORDS_H

#include <stddef.h>
#include <stdint.h>

#include "tervane/objlist.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t (*SlGetLogSettingFn)(uint16_t unId);
typedef int32_t (*SlDbGetFn)(ObjList* pxObjList, void* pvScratch, const char* pcObjName,
                             int32_t nArgA, int32_t nArgB);

typedef struct SlToCall {
  void* apvFramework[4];              /* 0: not read here */
  SlGetLogSettingFn pfnGetLogSetting; /* 16 */
  SlDbGetFn pfnDbGet;                 /* 20 */
} SlToCall;

typedef struct SlRequest {
  uint16_t unId;          /* 0 */
  uint16_t unFramework2;  /* 2: not read here */
  uint32_t unOps;         /* 4 */
  uint32_t unFramework8;  /* 8: not read here */
  ObjList* pxObjList;     /* 12 */
  uint32_t unFramework16; /* 16: not read here */
  uint32_t unNotifyId;    /* 20 */
  uint32_t unFramework24; /* 24: not read here */
  ParamList* pxParamList; /* 28 */
  int32_t nStatus;        /* 32 */
} SlRequest;

/* The descriptor the framework reads as _sl_id: fourteen words. The words
 * without a name of ours carry values whose meaning is the framework's. */
typedef struct SlDescriptor {
  const char* pcSlId;        /* 0 */
  uint32_t unWord4;          /* 4 */
  uint32_t unWord8;          /* 8 */
  const char** ppcSupported; /* 12 */
  uint32_t unSupportedCount; /* 16 */
  const char** ppcDepends;   /* 20 */
  uint32_t unDependsCount;   /* 24 */
  uint32_t aunWord28[4];     /* 28 to 43 */
  const uint32_t* punNotify; /* 44 */
  uint32_t unNotifyCount;    /* 48 */
  uint32_t unWord52;         /* 52 */
} SlDescriptor;

/* Operation bits of unOps. */
enum { SL_OP_GET = 1, SL_OP_MODIFY = 2, SL_OP_INIT = 4, SL_OP_UNINIT = 8, SL_OP_NOTIFY = 16 };

/* Request statuses. */
enum {
  SL_STATUS_OK = 0,
  SL_STATUS_FAIL = -1,
  SL_STATUS_NO_OPERATION = -10,
  SL_STATUS_ADD_OBJ_FAILED = -212,
  SL_STATUS_OUT_OF_RANGE = -217,
  SL_STATUS_DB_LOAD_FAILED = -251
};

/* The layouts, checked for both pointer widths: the gateway's 32 bits (the
 * offsets in the comments above) and 64 bits. A compiler with neither C11
 * nor C++11 gets an array whose size turns negative. */
#if defined(__cplusplus) && __cplusplus >= 201103L
#define TERVANE_CHECK(c, m) static_assert(c, m)
#elif !defined(__cplusplus) && defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define TERVANE_CHECK(c, m) _Static_assert(c, m)
#else
#define TERVANE_CHECK_NAME2(line) tervane_layout_check_##line
#define TERVANE_CHECK_NAME(line) TERVANE_CHECK_NAME2(line)
#define TERVANE_CHECK(c, m) typedef char TERVANE_CHECK_NAME(__LINE__)[(c) ? 1 : -1]
#endif
#if defined(__SIZEOF_POINTER__) && __SIZEOF_POINTER__ == 4
#define TERVANE_AT(at32, at64) (at32)
#elif defined(__SIZEOF_POINTER__) && __SIZEOF_POINTER__ == 8
#define TERVANE_AT(at32, at64) (at64)
#endif
#ifdef TERVANE_AT
TERVANE_CHECK(offsetof(SlToCall, pfnGetLogSetting) == TERVANE_AT(16, 32), "SlToCall layout");
TERVANE_CHECK(offsetof(SlToCall, pfnDbGet) == TERVANE_AT(20, 40), "SlToCall layout");
TERVANE_CHECK(offsetof(SlRequest, unOps) == 4, "SlRequest layout");
TERVANE_CHECK(offsetof(SlRequest, pxObjList) == TERVANE_AT(12, 16), "SlRequest layout");
TERVANE_CHECK(offsetof(SlRequest, unNotifyId) == TERVANE_AT(20, 28), "SlRequest layout");
TERVANE_CHECK(offsetof(SlRequest, pxParamList) == TERVANE_AT(28, 40), "SlRequest layout");
TERVANE_CHECK(offsetof(SlRequest, nStatus) == TERVANE_AT(32, 48), "SlRequest layout");
TERVANE_CHECK(offsetof(SlDescriptor, ppcSupported) == TERVANE_AT(12, 16), "_sl_id layout");
TERVANE_CHECK(offsetof(SlDescriptor, ppcDepends) == TERVANE_AT(20, 32), "_sl_id layout");
TERVANE_CHECK(offsetof(SlDescriptor, aunWord28) == TERVANE_AT(28, 44), "_sl_id layout");
TERVANE_CHECK(offsetof(SlDescriptor, punNotify) == TERVANE_AT(44, 64), "_sl_id layout");
TERVANE_CHECK(offsetof(SlDescriptor, unWord52) == TERVANE_AT(52, 76), "_sl_id layout");
TERVANE_CHECK(sizeof(SlDescriptor) == TERVANE_AT(56, 80), "_sl_id is fourteen fields");
TERVANE_CHECK(offsetof(ParamList, nParamId) == 1280, "ParamList layout");
TERVANE_CHECK(offsetof(ObjList, unFlags) == 260, "ObjList layout");
TERVANE_CHECK(offsetof(ObjList, xParamList) == 264, "ObjList layout");
#undef TERVANE_AT
#endif
#undef TERVANE_CHECK
#undef TERVANE_CHECK_NAME
#undef TERVANE_CHECK_NAME2

#ifdef __cplusplus
}
#endif

#endif
