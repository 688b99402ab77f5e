#include "support/config_text.h"

namespace testfw {

std::string set_fields(const McastConfig& xCfg) {
  std::string sOut;
  auto add = [&](const char* pcName, const std::string& sValue) {
    sOut += (sOut.empty() ? "" : " ") + std::string(pcName) + "=" + sValue;
  };
#define NUM(f)                     \
  if (xCfg.f != 0) {               \
    add(#f, std::to_string(xCfg.f)); \
  }
#define TXT(f)          \
  if (xCfg.f[0] != 0) { \
    add(#f, xCfg.f);    \
  }
  NUM(mcast_igmp_query_interval) NUM(mcast_igmp_query_resp_interval)
  NUM(mcast_igmp_last_mem_query_interval) NUM(mcast_igmp_last_mem_query_count)
  NUM(mcast_igmp_query_interval_status) NUM(mcast_igmp_query_resp_interval_status)
  NUM(mcast_igmp_last_mem_query_interval_status) NUM(mcast_igmp_last_mem_query_count_status)
  NUM(mcast_igmp_fast_leave_status) NUM(mcast_igmp_snooping_status)
  NUM(mcast_igmp_proxy_status) NUM(mcast_igmp_snooping_mode)
  NUM(mcast_mld_query_interval) NUM(mcast_mld_query_resp_interval)
  NUM(mcast_mld_last_mem_query_interval) NUM(mcast_mld_last_mem_query_count)
  NUM(mcast_mld_query_interval_status) NUM(mcast_mld_query_resp_interval_status)
  NUM(mcast_mld_last_mem_query_interval_status) NUM(mcast_mld_last_mem_query_count_status)
  NUM(mcast_mld_fast_leave_status) NUM(mcast_mld_snooping_status)
  NUM(mcast_mld_proxy_status) NUM(mcast_mld_snooping_mode)
  TXT(mcast_grp_entries) TXT(mcast_upstream) TXT(mcast_upstream_wan) TXT(mcast_downstream)
#undef NUM
#undef TXT
  return sOut;
}

}  // namespace testfw
