// SPDX-License-Identifier: Apache-2.0
// Operations of the service boundary that the dispatch calls.
#ifndef TERVANE_BOUNDARY_H
#define TERVANE_BOUNDARY_H

#include <stddef.h>
#include <stdint.h>

#include "tervane/records.h"

// The standard-output prefix's buffer: colour, time and level name fit.
inline constexpr size_t kLogPrefixSize = 256;

extern "C" {
void sl_mcast_init(int32_t* pnStatus) noexcept;
void sl_mcast_uninit(SlRequest* pxReq) noexcept;
void sl_mcast_get(SlRequest* pxReq) noexcept;

// Formats the standard-output prefix "<colour><time> [NAME] " into pcOut;
// pxTime null leaves the time empty. Returns the prefix length.
int32_t sl_mcastLogPrefix(char (&pcOut)[kLogPrefixSize], const char* pcColour,
                          const struct tm* pxTime, const char* pcName) noexcept;
}

#endif
