// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The multicast settings, one row each: the database's identifier, the key in
// the daemon's file and the field of McastConfig that holds it. The database
// load and modify store through this table; the file writer writes its rows
// in order. Adding a setting means adding one row (and its field).
#ifndef TERVANE_SETTINGS_H
#define TERVANE_SETTINGS_H

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "base/inline_text.h"
#include "base/lookup.h"
#include "tervane/mcast_config.h"

namespace tervane {

// Every identifier of the settings, and the general query, by name.
enum SettingId : int16_t {
  kGrpEntriesId = 2,
  kUpstreamId = 3,
  kUpstreamWanId = 4,
  kDownstreamId = 5,
  kIgmpQueryIntervalId = 9,
  kIgmpQueryRespIntervalId = 10,
  kIgmpLastMemQueryIntervalId = 11,
  kIgmpLastMemQueryCountId = 12,
  kIgmpQueryIntervalStatusId = 13,
  kIgmpQueryRespIntervalStatusId = 14,
  kIgmpLastMemQueryIntervalStatusId = 15,
  kIgmpLastMemQueryCountStatusId = 16,
  kIgmpFastLeaveStatusId = 17,
  kIgmpSnoopingStatusId = 18,
  kIgmpProxyStatusId = 19,
  kIgmpSnoopingModeId = 20,
  kMldQueryIntervalId = 22,
  kMldQueryRespIntervalId = 23,
  kMldLastMemQueryIntervalId = 24,
  kMldLastMemQueryCountId = 25,
  kMldQueryIntervalStatusId = 26,
  kMldQueryRespIntervalStatusId = 27,
  kMldLastMemQueryIntervalStatusId = 28,
  kMldLastMemQueryCountStatusId = 29,
  kMldFastLeaveStatusId = 30,
  kMldSnoopingStatusId = 31,
  kMldProxyStatusId = 32,
  kMldSnoopingModeId = 33,
  // DEVICE_X_VENDOR_COM_MCAST_FORCE_GENERAL_QUERY_GENERATE: no setting,
  // a request for the daemon.
  kGeneralQueryId = 34,
};

struct Setting {
  // The longest key: mcast_igmp_last_mem_query_interval_status.
  using Key = InlineText<41>;
  using Text = char (McastConfig::*)[TERVANE_SETTING_SIZE];
  using Number = int32_t McastConfig::*;

  int16_t nId;
  Key xKey;
  Text pText;      // a text field, or null
  Text pAlso;      // a second text field the identifier also fills, or null
  Number pNumber;  // an integer field, or null
};

namespace settings_rows {
using C = McastConfig;
constexpr Setting text(int16_t nId, Setting::Key xKey, Setting::Text pField,
                       Setting::Text pAlso = nullptr) {
  return {nId, xKey, pField, pAlso, nullptr};
}
constexpr Setting number(int16_t nId, Setting::Key xKey, Setting::Number pField) {
  return {nId, xKey, nullptr, nullptr, pField};
}
}  // namespace settings_rows

// In the order of the daemon's file.
inline constexpr std::array kSettings = [] {
  using namespace settings_rows;
  return std::array{
      text(kGrpEntriesId, "mcast_grp_entries", &C::mcast_grp_entries),
      text(kUpstreamId, "mcast_upstream", &C::mcast_upstream),
      // The upstream WAN list is the upstream list too: the later of the two
      // identifiers in a request wins mcast_upstream.
      text(kUpstreamWanId, "mcast_upstream_wan", &C::mcast_upstream_wan, &C::mcast_upstream),
      text(kDownstreamId, "mcast_downstream", &C::mcast_downstream),
      number(kIgmpQueryIntervalId, "mcast_igmp_query_interval", &C::mcast_igmp_query_interval),
      number(kIgmpQueryRespIntervalId, "mcast_igmp_query_resp_interval",
             &C::mcast_igmp_query_resp_interval),
      number(kIgmpLastMemQueryIntervalId, "mcast_igmp_last_mem_query_interval",
             &C::mcast_igmp_last_mem_query_interval),
      number(kIgmpLastMemQueryCountId, "mcast_igmp_last_mem_query_count",
             &C::mcast_igmp_last_mem_query_count),
      number(kIgmpQueryIntervalStatusId, "mcast_igmp_query_interval_status",
             &C::mcast_igmp_query_interval_status),
      number(kIgmpQueryRespIntervalStatusId, "mcast_igmp_query_resp_interval_status",
             &C::mcast_igmp_query_resp_interval_status),
      number(kIgmpLastMemQueryIntervalStatusId, "mcast_igmp_last_mem_query_interval_status",
             &C::mcast_igmp_last_mem_query_interval_status),
      number(kIgmpLastMemQueryCountStatusId, "mcast_igmp_last_mem_query_count_status",
             &C::mcast_igmp_last_mem_query_count_status),
      number(kIgmpFastLeaveStatusId, "mcast_igmp_fast_leave_status",
             &C::mcast_igmp_fast_leave_status),
      number(kIgmpSnoopingStatusId, "mcast_igmp_snooping_status", &C::mcast_igmp_snooping_status),
      number(kIgmpProxyStatusId, "mcast_igmp_proxy_status", &C::mcast_igmp_proxy_status),
      // Misspellings that leave the library stay as they are: the daemon reads
      // this key with the doubled e, and the framework's clients may match
      // modify's "Query Responce interval" message word for word.
      number(kIgmpSnoopingModeId, "mcast_igmp_snooping_modee", &C::mcast_igmp_snooping_mode),
      number(kMldQueryIntervalId, "mcast_mld_query_interval", &C::mcast_mld_query_interval),
      number(kMldQueryRespIntervalId, "mcast_mld_query_resp_interval",
             &C::mcast_mld_query_resp_interval),
      number(kMldLastMemQueryIntervalId, "mcast_mld_last_mem_query_interval",
             &C::mcast_mld_last_mem_query_interval),
      number(kMldLastMemQueryCountId, "mcast_mld_last_mem_query_count",
             &C::mcast_mld_last_mem_query_count),
      number(kMldQueryIntervalStatusId, "mcast_mld_query_interval_status",
             &C::mcast_mld_query_interval_status),
      number(kMldQueryRespIntervalStatusId, "mcast_mld_query_resp_interval_status",
             &C::mcast_mld_query_resp_interval_status),
      number(kMldLastMemQueryIntervalStatusId, "mcast_mld_last_mem_query_interval_status",
             &C::mcast_mld_last_mem_query_interval_status),
      number(kMldLastMemQueryCountStatusId, "mcast_mld_last_mem_query_count_status",
             &C::mcast_mld_last_mem_query_count_status),
      number(kMldFastLeaveStatusId, "mcast_mld_fast_leave_status", &C::mcast_mld_fast_leave_status),
      number(kMldSnoopingStatusId, "mcast_mld_snooping_status", &C::mcast_mld_snooping_status),
      number(kMldProxyStatusId, "mcast_mld_proxy_status", &C::mcast_mld_proxy_status),
      number(kMldSnoopingModeId, "mcast_mld_snooping_mode", &C::mcast_mld_snooping_mode),
  };
}();

namespace settings_checks {
constexpr bool one_field_each() {
  return std::ranges::all_of(kSettings, [](const Setting& xRow) {
    return (xRow.pText != nullptr) != (xRow.pNumber != nullptr);
  });
}
constexpr size_t field_bytes() {
  size_t unBytes = 0;
  for (const Setting& xRow : kSettings) {
    unBytes += xRow.pText != nullptr ? size_t{TERVANE_SETTING_SIZE} : sizeof(int32_t);
  }
  return unBytes;
}
constexpr bool fields_distinct() {
  for (size_t i = 0; i < kSettings.size(); ++i) {
    for (size_t j = i + 1; j < kSettings.size(); ++j) {
      const Setting& xA = kSettings[i];
      const Setting& xB = kSettings[j];
      if ((xA.pText != nullptr && xA.pText == xB.pText) ||
          (xA.pNumber != nullptr && xA.pNumber == xB.pNumber)) {
        return false;
      }
    }
  }
  return true;
}
}  // namespace settings_checks

static_assert(kSettings.size() == 28, "the daemon expects 28 lines");
static_assert(unique_by(kSettings, &Setting::nId), "one row per identifier");
static_assert(unique_by(kSettings, &Setting::xKey), "one row per key");
static_assert(settings_checks::one_field_each(), "a row holds a text or a number");
static_assert(settings_checks::fields_distinct(), "each field has one row");
static_assert(settings_checks::field_bytes() == sizeof(McastConfig), "every field has a row");

}  // namespace tervane

#endif
