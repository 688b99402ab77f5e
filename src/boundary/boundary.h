// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Operations of the service boundary that the dispatch calls.
#ifndef TERVANE_BOUNDARY_H
#define TERVANE_BOUNDARY_H

#include <stdint.h>

#include "tervane/records.h"

extern "C" {
void sl_mcast_init(int32_t* pnStatus) noexcept;
void sl_mcast_uninit(SlRequest* pxReq) noexcept;
void sl_mcast_get(SlRequest* pxReq) noexcept;
}

#endif
