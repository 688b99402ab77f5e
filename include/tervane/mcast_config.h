/* SPDX-License-Identifier: Apache-2.0 */
/* SPDX-FileCopyrightText: 2026 The libtervane developers */
/* One complete set of multicast settings, each field named by its key in the
 * daemon's configuration file. Lives on the stack of one request. */
#ifndef TERVANE_MCAST_CONFIG_H
#define TERVANE_MCAST_CONFIG_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { TERVANE_SETTING_SIZE = 256 };

typedef struct McastConfig {
  int32_t mcast_igmp_query_interval;
  int32_t mcast_igmp_query_resp_interval;
  int32_t mcast_igmp_last_mem_query_interval;
  int32_t mcast_igmp_last_mem_query_count;
  int32_t mcast_igmp_query_interval_status;
  int32_t mcast_igmp_query_resp_interval_status;
  int32_t mcast_igmp_last_mem_query_interval_status;
  int32_t mcast_igmp_last_mem_query_count_status;
  int32_t mcast_igmp_fast_leave_status;
  int32_t mcast_igmp_snooping_status;
  int32_t mcast_igmp_proxy_status;
  int32_t mcast_igmp_snooping_mode;
  int32_t mcast_mld_query_interval;
  int32_t mcast_mld_query_resp_interval;
  int32_t mcast_mld_last_mem_query_interval;
  int32_t mcast_mld_last_mem_query_count;
  int32_t mcast_mld_query_interval_status;
  int32_t mcast_mld_query_resp_interval_status;
  int32_t mcast_mld_last_mem_query_interval_status;
  int32_t mcast_mld_last_mem_query_count_status;
  int32_t mcast_mld_fast_leave_status;
  int32_t mcast_mld_snooping_status;
  int32_t mcast_mld_proxy_status;
  int32_t mcast_mld_snooping_mode;
  char mcast_grp_entries[TERVANE_SETTING_SIZE];
  char mcast_upstream[TERVANE_SETTING_SIZE];
  char mcast_upstream_wan[TERVANE_SETTING_SIZE];
  char mcast_downstream[TERVANE_SETTING_SIZE];
} McastConfig;

#ifdef __cplusplus
}
#endif

#endif
