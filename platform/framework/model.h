// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The data model the stand-in framework keeps for the library: every
// parameter of Device.X_VENDOR_COM_Mcast and its two children, with its
// identifier, a default, and the line of /tmp/mcast.conf it ends up in.
// tervane-host and the tests share it.
#ifndef TERVANE_FRAMEWORK_MODEL_H
#define TERVANE_FRAMEWORK_MODEL_H

#include <stdint.h>

#include <array>

namespace framework {

inline constexpr const char* kTop = "Device.X_VENDOR_COM_Mcast";
inline constexpr const char* kIgmp = "Device.X_VENDOR_COM_Mcast.IGMPParameters";
inline constexpr const char* kMld = "Device.X_VENDOR_COM_Mcast.MLDParameters";

struct ModelParam {
  const char* pcObject;
  int16_t nId;
  const char* pcName;
  const char* pcDefault;
  const char* pcConfKey;
  const char* pcAlsoKey;  // a second line loaded from the same value, or null
  bool bNumber;
};

inline constexpr std::array<ModelParam, 28> kModel = {{
    {kTop, 2, "GrpEntries", "", "mcast_grp_entries", nullptr, false},
    {kTop, 3, "UpStreamIntrf", "", "mcast_upstream", nullptr, false},
    // The library loads the upstream WAN list into the upstream line too.
    {kTop, 4, "UpStreamWanIntrf", "", "mcast_upstream_wan", "mcast_upstream", false},
    {kTop, 5, "DownStreamIntrf", "br0", "mcast_downstream", nullptr, false},
    {kIgmp, 9, "QueryInterval", "125", "mcast_igmp_query_interval", nullptr, true},
    {kIgmp, 10, "QueryResponseInterval", "10", "mcast_igmp_query_resp_interval", nullptr, true},
    {kIgmp, 11, "LastMemberQueryInterval", "1", "mcast_igmp_last_mem_query_interval", nullptr,
     true},
    {kIgmp, 12, "LastMemberQueryCount", "2", "mcast_igmp_last_mem_query_count", nullptr, true},
    {kIgmp, 13, "QueryIntervalStatus", "1", "mcast_igmp_query_interval_status", nullptr, true},
    {kIgmp, 14, "QueryResponseIntervalStatus", "1", "mcast_igmp_query_resp_interval_status",
     nullptr, true},
    {kIgmp, 15, "LastMemberQueryIntervalStatus", "1", "mcast_igmp_last_mem_query_interval_status",
     nullptr, true},
    {kIgmp, 16, "LastMemberQueryCountStatus", "1", "mcast_igmp_last_mem_query_count_status",
     nullptr, true},
    {kIgmp, 17, "FastLeaveStatus", "0", "mcast_igmp_fast_leave_status", nullptr, true},
    {kIgmp, 18, "SnoopingStatus", "0", "mcast_igmp_snooping_status", nullptr, true},
    {kIgmp, 19, "ProxyStatus", "0", "mcast_igmp_proxy_status", nullptr, true},
    {kIgmp, 20, "SnoopingMode", "1", "mcast_igmp_snooping_modee", nullptr, true},
    {kMld, 22, "QueryInterval", "125", "mcast_mld_query_interval", nullptr, true},
    {kMld, 23, "QueryResponseInterval", "10", "mcast_mld_query_resp_interval", nullptr, true},
    {kMld, 24, "LastMemberQueryInterval", "1", "mcast_mld_last_mem_query_interval", nullptr, true},
    {kMld, 25, "LastMemberQueryCount", "2", "mcast_mld_last_mem_query_count", nullptr, true},
    {kMld, 26, "QueryIntervalStatus", "1", "mcast_mld_query_interval_status", nullptr, true},
    {kMld, 27, "QueryResponseIntervalStatus", "1", "mcast_mld_query_resp_interval_status", nullptr,
     true},
    {kMld, 28, "LastMemberQueryIntervalStatus", "1", "mcast_mld_last_mem_query_interval_status",
     nullptr, true},
    {kMld, 29, "LastMemberQueryCountStatus", "1", "mcast_mld_last_mem_query_count_status", nullptr,
     true},
    {kMld, 30, "FastLeaveStatus", "0", "mcast_mld_fast_leave_status", nullptr, true},
    {kMld, 31, "SnoopingStatus", "0", "mcast_mld_snooping_status", nullptr, true},
    {kMld, 32, "ProxyStatus", "0", "mcast_mld_proxy_status", nullptr, true},
    {kMld, 33, "SnoopingMode", "1", "mcast_mld_snooping_mode", nullptr, true},
}};

// The parameter of an object by identifier, or by name.
const ModelParam* find_param(const char* pcObject, int16_t nId);
const ModelParam* find_param(const char* pcObject, const char* pcName);
// Expands a short object name ("Mcast", "IGMP", "MLD") to its path.
const char* object_path(const char* pcShort);

}  // namespace framework

#endif
