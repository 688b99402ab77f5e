// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Stores a value in the field of its identifier, through the settings table.
// The database load and modify both store this way.
#include "config/store_param.h"

#include "base/lookup.h"
#include "base/text.h"
#include "config/settings.h"
#include "tervane/objlist.h"

bool tervane::store_param(McastConfig* pxCfg, int16_t nId, const char* pcValue) {
  const tervane::Setting* pxRow = tervane::find_by(tervane::kSettings, &tervane::Setting::nId, nId);
  if (pxRow == nullptr) {
    return false;
  }
  if (pxRow->pNumber != nullptr) {
    pxCfg->*(pxRow->pNumber) = tervane::text_to_int(pcValue, TERVANE_VALUE_SIZE);
    return true;
  }
  tervane::copy_text(pxCfg->*(pxRow->pText), pcValue, TERVANE_VALUE_SIZE);
  if (pxRow->pAlso != nullptr) {
    tervane::copy_text(pxCfg->*(pxRow->pAlso), pcValue, TERVANE_VALUE_SIZE);
  }
  return true;
}
