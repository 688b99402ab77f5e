// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include "support/config_text.h"

#include <array>
#include <utility>

namespace testfw {
namespace {

using C = McastConfig;
using Number = int32_t C::*;

// Takes the printed name and the member pointer from one token, so a label can't drift from the
// field it reads.
#define TERVANE_NUMBER(f) std::pair<const char*, Number>(#f, &C::f)
// The order here is the order of the output. An integer field without a row is never printed, so
// an assertion on the text would not notice it changing.
constexpr std::array kNumbers = {
    TERVANE_NUMBER(mcast_igmp_query_interval),
    TERVANE_NUMBER(mcast_igmp_query_resp_interval),
    TERVANE_NUMBER(mcast_igmp_last_mem_query_interval),
    TERVANE_NUMBER(mcast_igmp_last_mem_query_count),
    TERVANE_NUMBER(mcast_igmp_query_interval_status),
    TERVANE_NUMBER(mcast_igmp_query_resp_interval_status),
    TERVANE_NUMBER(mcast_igmp_last_mem_query_interval_status),
    TERVANE_NUMBER(mcast_igmp_last_mem_query_count_status),
    TERVANE_NUMBER(mcast_igmp_fast_leave_status),
    TERVANE_NUMBER(mcast_igmp_snooping_status),
    TERVANE_NUMBER(mcast_igmp_proxy_status),
    TERVANE_NUMBER(mcast_igmp_snooping_mode),
    TERVANE_NUMBER(mcast_mld_query_interval),
    TERVANE_NUMBER(mcast_mld_query_resp_interval),
    TERVANE_NUMBER(mcast_mld_last_mem_query_interval),
    TERVANE_NUMBER(mcast_mld_last_mem_query_count),
    TERVANE_NUMBER(mcast_mld_query_interval_status),
    TERVANE_NUMBER(mcast_mld_query_resp_interval_status),
    TERVANE_NUMBER(mcast_mld_last_mem_query_interval_status),
    TERVANE_NUMBER(mcast_mld_last_mem_query_count_status),
    TERVANE_NUMBER(mcast_mld_fast_leave_status),
    TERVANE_NUMBER(mcast_mld_snooping_status),
    TERVANE_NUMBER(mcast_mld_proxy_status),
    TERVANE_NUMBER(mcast_mld_snooping_mode),
};
#undef TERVANE_NUMBER

}  // namespace

// Walks the integer table first, then the four texts, and joins what is set. With only
// mcast_igmp_proxy_status at 1 and mcast_upstream at "eth0" the result is
// "mcast_igmp_proxy_status=1 mcast_upstream=eth0"; a record with nothing set gives "".
std::string set_fields(const McastConfig& xCfg) {
  std::string sOut;
  auto add = [&](const char* pcName, const std::string& sValue) {
    // The blank goes before every entry but the first, so none trails. Values are not quoted or
    // escaped.
    sOut += (sOut.empty() ? "" : " ") + std::string(pcName) + "=" + sValue;
  };
  for (const auto& [pcName, pField] : kNumbers) {
    if (xCfg.*pField != 0) {
      add(pcName, std::to_string(xCfg.*pField));
    }
  }
  // These pairs hold pointers into the caller's record, not copies, and each text must end in a
  // NUL because add() receives it as a std::string.
  const std::pair<const char*, const char*> axTexts[] = {
      {"mcast_grp_entries", xCfg.mcast_grp_entries},
      {"mcast_upstream", xCfg.mcast_upstream},
      {"mcast_upstream_wan", xCfg.mcast_upstream_wan},
      {"mcast_downstream", xCfg.mcast_downstream},
  };
  for (const auto& [pcName, pcText] : axTexts) {
    if (pcText[0] != '\0') {
      add(pcName, pcText);
    }
  }
  return sOut;
}

}  // namespace testfw
