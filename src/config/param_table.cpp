// Which field of McastConfig each parameter identifier fills. The database
// load and modify both store values through this one table.
#include <array>

#include "config/config.h"
#include "config/text.h"

namespace {

using Text = char (McastConfig::*)[TERVANE_SETTING_SIZE];
using Number = int32_t McastConfig::*;

// Each row sets either pText or pNumber, never both; pText2 is used only beside pText.
// sl_mcastStoreParam relies on this when it takes a row without pNumber to be a text row.
struct ParamField {
  int16_t nId;
  Text pText;      // a text field, or null
  Text pText2;     // a second text field that gets the same value, or null
  Number pNumber;  // an integer field, or null
};

constexpr ParamField text(int16_t nId, Text pField, Text pSecond = nullptr) {
  return {nId, pField, pSecond, nullptr};
}
constexpr ParamField number(int16_t nId, Number pField) { return {nId, nullptr, nullptr, pField}; }

using C = McastConfig;
// Identifiers without a row, such as 21, fill no field and make sl_mcastStoreParam return false.
constexpr std::array kFields = {
    text(2, &C::mcast_grp_entries),
    text(3, &C::mcast_upstream),
    // The upstream WAN list is the upstream list too, written second.
    text(4, &C::mcast_upstream_wan, &C::mcast_upstream),
    text(5, &C::mcast_downstream),
    number(9, &C::mcast_igmp_query_interval),
    number(10, &C::mcast_igmp_query_resp_interval),
    number(11, &C::mcast_igmp_last_mem_query_interval),
    number(12, &C::mcast_igmp_last_mem_query_count),
    number(13, &C::mcast_igmp_query_interval_status),
    number(14, &C::mcast_igmp_query_resp_interval_status),
    number(15, &C::mcast_igmp_last_mem_query_interval_status),
    number(16, &C::mcast_igmp_last_mem_query_count_status),
    number(17, &C::mcast_igmp_fast_leave_status),
    number(18, &C::mcast_igmp_snooping_status),
    number(19, &C::mcast_igmp_proxy_status),
    number(20, &C::mcast_igmp_snooping_mode),
    number(22, &C::mcast_mld_query_interval),
    number(23, &C::mcast_mld_query_resp_interval),
    number(24, &C::mcast_mld_last_mem_query_interval),
    number(25, &C::mcast_mld_last_mem_query_count),
    number(26, &C::mcast_mld_query_interval_status),
    number(27, &C::mcast_mld_query_resp_interval_status),
    number(28, &C::mcast_mld_last_mem_query_interval_status),
    number(29, &C::mcast_mld_last_mem_query_count_status),
    number(30, &C::mcast_mld_fast_leave_status),
    number(31, &C::mcast_mld_snooping_status),
    number(32, &C::mcast_mld_proxy_status),
    number(33, &C::mcast_mld_snooping_mode),
};

// Compares each pair of rows once, since j starts after i; it is evaluated at compile time by the
// assertion below.
constexpr bool ids_unique() {
  for (size_t i = 0; i < kFields.size(); ++i) {
    for (size_t j = i + 1; j < kFields.size(); ++j) {
      if (kFields[i].nId == kFields[j].nId) {
        return false;
      }
    }
  }
  return true;
}
// find_field stops at the first match, so a second row with the same identifier would never be
// reached. A value meant for two fields needs pText2 instead.
static_assert(ids_unique(), "each identifier fills its fields once");
static_assert(sizeof(McastConfig::mcast_upstream) == TERVANE_SETTING_SIZE);

const ParamField* find_field(int16_t nId) {
  for (const ParamField& xField : kFields) {
    if (xField.nId == nId) {
      return &xField;
    }
  }
  return nullptr;
}

}  // namespace

// pxCfg must not be null. An unknown identifier returns false before anything is written.
extern "C" bool sl_mcastStoreParam(McastConfig* pxCfg, int16_t nId, const char* pcValue) noexcept {
  const ParamField* pxField = find_field(nId);
  if (pxField == nullptr) {
    return false;
  }
  if (pxField->pNumber != nullptr) {
    // Conversion does not fail: "12x" stores 12, "abc" stores 0 and "99999999999" stores
    // 2147483647. No range is checked here, so a switch field can hold numbers other than 0 and 1.
    pxCfg->*(pxField->pNumber) = tervane::text_to_int(pcValue, TERVANE_VALUE_SIZE);
    return true;
  }
  // A value too long for the field is cut to leave room for the NUL, and the function still
  // returns true.
  tervane::copy_text(pxCfg->*(pxField->pText), pcValue, TERVANE_VALUE_SIZE);
  // For identifier 4 both upstream fields end up with the same text. A later store of identifier 3
  // replaces mcast_upstream alone, so the order of calls decides what that field holds.
  if (pxField->pText2 != nullptr) {
    tervane::copy_text(pxCfg->*(pxField->pText2), pcValue, TERVANE_VALUE_SIZE);
  }
  return true;
}

// Reads the record without a null check.
extern "C" bool sl_mcastAnySwitchOn(const McastConfig* pxCfg) noexcept {
  return pxCfg->mcast_mld_snooping_status == 1 || pxCfg->mcast_mld_proxy_status == 1 ||
         pxCfg->mcast_igmp_snooping_status == 1 || pxCfg->mcast_igmp_proxy_status == 1;
}
