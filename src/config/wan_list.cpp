// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Editing of comma-separated interface lists, in place in the caller's text.
#include "config/wan_list.h"

#include <string.h>

#include <string_view>

#include "base/text.h"
#include "log/log.h"
#include "tervane/mcast_config.h"
#include "tervane/objlist.h"

namespace {

using tervane::text_len;

// Working storage of the list editor: a copy of the list cut at its commas.
struct McastNameList {
  char aText[TERVANE_VALUE_SIZE];
  size_t unLen;  // bytes of aText in use, the cut commas included
};

// Longest list the editor reads: a value buffer of the events. What it
// writes back is at most a setting's 255 characters.
constexpr size_t kListCap = sizeof(McastNameList::aText);
constexpr size_t kRebuiltCap = TERVANE_SETTING_SIZE;

constexpr size_t smaller(size_t unA, size_t unB) { return unA < unB ? unA : unB; }

// Each verb logs under the name of the interface function it serves.
constexpr const char* kSplitName = "sl_mcastReadBuffer";
constexpr const char* kEditName = "sl_mcastUpdateWanList";

// Splits the list in pcList (a buffer of unCap bytes, at most 1,024 read)
// into names in pxNames; false for a null or empty list.
bool split_list(const char* pcList, size_t unCap, McastNameList* pxNames) {
  TERVANE_LOG_AS(kSplitName, TERVANE_LOG_DEBUG, "MCAST >> Entered \n");
  pxNames->unLen = 0;
  if (pcList == nullptr || unCap == 0 || pcList[0] == '\0') {
    return false;
  }
  TERVANE_LOG_AS(kSplitName, TERVANE_LOG_DEBUG,
                 "MCAST >> Reading interface and populating to buffer array  \n");
  const size_t unLen = text_len(pcList, smaller(unCap, kListCap) - 1);
  for (size_t i = 0; i < unLen; ++i) {
    pxNames->aText[i] = pcList[i] == ',' ? '\0' : pcList[i];
  }
  pxNames->aText[unLen] = '\0';
  pxNames->unLen = unLen;
  return true;
}

}  // namespace

namespace tervane {

void edit_list(char* pcList, size_t unCap, const char* pcName) {
  TERVANE_LOG_AS(kEditName, TERVANE_LOG_DEBUG,
                 "MCAST >> Entered the function to update the wan list \n");
  McastNameList xNames;
  if (split_list(pcList, unCap, &xNames)) {
    const std::string_view svRemove = pcName != nullptr
                                          ? std::string_view(pcName, text_len(pcName, kListCap))
                                          : std::string_view();
    char aRebuilt[kListCap] = {};
    size_t unOut = 0;
    size_t unStart = 0;
    while (unStart < xNames.unLen) {
      const std::string_view svName(&xNames.aText[unStart],
                                    text_len(&xNames.aText[unStart], xNames.unLen - unStart));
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
    copy_text(pcList, smaller(unCap, kRebuiltCap), aRebuilt, sizeof(aRebuilt));
  }
  TERVANE_LOG_AS(kEditName, TERVANE_LOG_DEBUG, "MCAST >> wan list updation done \n");
}

}  // namespace tervane
