// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// A request's or the database's value into the field of its identifier,
// through the settings table: the database load and modify both store so.
#ifndef TERVANE_CONFIG_STORE_PARAM_H
#define TERVANE_CONFIG_STORE_PARAM_H

#include <stdint.h>

#include "tervane/mcast_config.h"

namespace tervane {
// Returns false when the identifier fills no field.
bool store_param(McastConfig* pxCfg, int16_t nId, const char* pcValue);
}  // namespace tervane

#endif
