/* SPDX-License-Identifier: Apache-2.0 */
/* SPDX-FileCopyrightText: 2026 The libtervane developers */
/* The library's exported face, as the framework finds it. */
#ifndef TERVANE_TERVANE_H
#define TERVANE_TERVANE_H

#include <stdint.h>

#include "tervane/mcast_config.h"
#include "tervane/records.h"

/* The library's version, as its build names it (checked at configure). */
#define TERVANE_VERSION_MAJOR 1
#define TERVANE_VERSION_MINOR 0
#define TERVANE_VERSION_PATCH 0
#define TERVANE_VERSION_STRING "1.0.0"

#ifdef __cplusplus
extern "C" {
#endif
#if defined(__cplusplus) && __cplusplus >= 201103L
#define TERVANE_NOEXCEPT noexcept
#elif defined(__cplusplus)
#define TERVANE_NOEXCEPT throw()
#else
#define TERVANE_NOEXCEPT
#endif

#define TERVANE_EXPORT __attribute__((visibility("default")))

TERVANE_EXPORT extern SlDescriptor _sl_id;
TERVANE_EXPORT extern const char* supported[3];
TERVANE_EXPORT extern const char* depends[4];
TERVANE_EXPORT extern const uint32_t notify[9];
TERVANE_EXPORT extern SlToCall* pxSlToCall;

TERVANE_EXPORT extern uint16_t unlibtervaneLogLevel;
TERVANE_EXPORT extern uint16_t unlibtervaneLogType;

/* Serves one request; the outcome is in pxReq->nStatus, also returned. */
TERVANE_EXPORT int32_t sl_mcast_handler(SlToCall* pxToCall, SlRequest* pxReq) TERVANE_NOEXCEPT;

/* Writes /tmp/mcast.conf and the bridge's snooping switches from pxCfg: 0, or
 * -1 when pxCfg is null or the file could not be replaced (switches then
 * untouched). */
TERVANE_EXPORT int32_t sl_mcastSetParamToConf(const McastConfig* pxCfg) TERVANE_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif
