// SPDX-License-Identifier: Apache-2.0
// Stores a value in the field of its identifier, through the settings table.
// The database load and modify both store this way.
#include "config/config.h"
#include "config/lookup.h"
#include "config/settings.h"
#include "config/text.h"

extern "C" bool sl_mcastStoreParam(McastConfig* pxCfg, int16_t nId, const char* pcValue) noexcept {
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

extern "C" bool sl_mcastAnySwitchOn(const McastConfig* pxCfg) noexcept {
  return pxCfg->mcast_mld_snooping_status == 1 || pxCfg->mcast_mld_proxy_status == 1 ||
         pxCfg->mcast_igmp_snooping_status == 1 || pxCfg->mcast_igmp_proxy_status == 1;
}
