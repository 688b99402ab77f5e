// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The settings as the framework's database holds them.
#ifndef TERVANE_CONFIG_DB_LOAD_H
#define TERVANE_CONFIG_DB_LOAD_H

#include <stdint.h>

#include "tervane/mcast_config.h"

extern "C" {
// Fills the fields of pxCfg whose identifiers the database answers with: 0,
// or -1 when no list could be made or the read failed.
int32_t sl_mcastGetConfigFromDB(McastConfig* pxCfg) noexcept;
}

#endif
