// SPDX-License-Identifier: Apache-2.0
// Editing of comma-separated interface lists, in place in the caller's text.
#include <string.h>

#include <string_view>

#include "config/config.h"
#include "config/text.h"
#include "log/log.h"

namespace {

// Longest list a caller hands in: a value buffer of the events.
constexpr size_t kListCap = sizeof(McastNameList::aText);
constexpr size_t kRebuiltCap = TERVANE_SETTING_SIZE;

}  // namespace

extern "C" int32_t sl_mcastReadBuffer(const char* pcList, McastNameList* pxNames) noexcept {
  MCAST_DEBUG("MCAST >> Entered \n");
  pxNames->unLen = 0;
  if (pcList == nullptr || pcList[0] == '\0') {
    return SL_STATUS_FAIL;
  }
  MCAST_DEBUG("MCAST >> Reading interface and populating to buffer array  \n");
  const size_t unLen = tervane::text_len(pcList, kListCap - 1);
  for (size_t i = 0; i < unLen; ++i) {
    pxNames->aText[i] = pcList[i] == ',' ? '\0' : pcList[i];
  }
  pxNames->aText[unLen] = '\0';
  pxNames->unLen = unLen;
  return SL_STATUS_OK;
}

extern "C" int32_t sl_mcastUpdateWanList(char* pcList, const char* pcName) noexcept {
  MCAST_DEBUG("MCAST >> Entered the function to update the wan list \n");
  McastNameList xNames;
  if (sl_mcastReadBuffer(pcList, &xNames) == SL_STATUS_OK) {
    const std::string_view svRemove =
        pcName != nullptr ? std::string_view(pcName, tervane::text_len(pcName, kListCap))
                          : std::string_view();
    char aRebuilt[kListCap] = {};
    size_t unOut = 0;
    size_t unStart = 0;
    while (unStart < xNames.unLen) {
      const std::string_view svName(
          &xNames.aText[unStart],
          tervane::text_len(&xNames.aText[unStart], xNames.unLen - unStart));
      unStart += svName.size() + 1;
      if (svName.empty() || (pcName != nullptr && svName == svRemove)) {
        continue;
      }
      if (unOut != 0) {
        aRebuilt[unOut++] = ',';
      }
      // Both fit: the rebuilt list is never longer than the list it came from.
      memcpy(&aRebuilt[unOut], svName.data(), svName.size());
      unOut += svName.size();
    }
    tervane::copy_text(pcList, kRebuiltCap, aRebuilt, sizeof(aRebuilt));
  }
  MCAST_DEBUG("MCAST >> wan list updation done \n");
  return SL_STATUS_OK;
}
