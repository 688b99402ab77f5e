// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Configuration changes: the modify operation and its error answer.
#ifndef TERVANE_MODIFY_H
#define TERVANE_MODIFY_H

#include <stdint.h>

#include "tervane/objlist.h"
#include "tervane/records.h"

// What a failed modify hands to the error response. A message makes the
// error specific to the named parameter; without one it is generic.
struct McastErrInfo {
  int32_t nErrCode;
  char sErrMsg[TERVANE_VALUE_SIZE];
  char sParamName[TERVANE_NAME_SIZE];
};

extern "C" {
int32_t sl_mcast_modify(SlRequest* pxReq) noexcept;

// Replaces the request's objects by one error object each. 0, or -212 when
// the error list could not be built (the request is then left as it came).
int32_t sl_mcastSetErrorResp(SlRequest* pxReq, const McastErrInfo* pxErr) noexcept;
}

#endif
