// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The taking of notification parameters, and the membership test of a list.

#include "events/params.h"

#include <string.h>

#include "base/text.h"
#include "config/objlist_walk.h"
#include "events/events.h"
#include "log/log.h"
#include "platform/platform.h"

namespace tervane {

void take_params(ParamList* pxParams, std::span<const WantedParam> xWanted, ParamLog xLog) {
  for (const ParamList* pxParam : params(pxParams)) {
    if (xLog.bLogged) {
      // Under the name of the handler that takes it.
      TERVANE_LOG_AS(xLog.pcCaller, TERVANE_LOG_INFO,
                     "param name:value [" FMT_NAME ":" FMT_VALUE "]\n", pxParam->sParamName,
                     pxParam->sParamValue);
    }
    for (const WantedParam& xWant : xWanted) {
      if (strncmp(pxParam->sParamName, xWant.pcName, sizeof(pxParam->sParamName)) == 0) {
        copy_text(xWant.pcBuf, xWant.unKeep + 1, pxParam->sParamValue,
                  sizeof(pxParam->sParamValue));
      }
    }
  }
}

bool text_contains(const char* pcList, const char* pcName) {
  return strstr(pcList, pcName) != nullptr;
}

}  // namespace tervane
