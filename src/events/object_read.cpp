// SPDX-License-Identifier: Apache-2.0
// The read of the Device.X_VENDOR_COM_Mcast object that notifications use,
// and the taking of notification parameters and object values.
//
// A parameter is logged under the name of the handler that takes it.
#define TERVANE_LOG_NAME xLog.pcCaller

#include <string.h>

#include "config/config.h"
#include "config/objlist_walk.h"
#include "config/text.h"
#include "events/events.h"
#include "log/log.h"
#include "platform/platform.h"

extern "C" int32_t sl_mcastReadMcastObject(ObjList* pxList) noexcept {
  pxList->unFlags |= TERVANE_OBJ_FLAG_READ_SELF;
  return tervane::read_mcast_object(pxList);
}

namespace tervane {

void take_params(ParamList* pxParams, std::span<const WantedParam> xWanted, ParamLog xLog) {
  for (const ParamList* pxParam : params(pxParams)) {
    if (xLog.bLogged) {
      MCAST_INFO("param name:value [" FMT_NAME ":" FMT_VALUE "]\n", pxParam->sParamName,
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

void read_value(ObjList* pxList, int16_t nId, char (&sBuf)[TERVANE_VALUE_SIZE]) {
  help_getValue(pxList, HELP_VALUE_ARG_A, HELP_VALUE_ARG_B, nId, sBuf);
  sBuf[sizeof(sBuf) - 1] = '\0';
}

void set_value(ObjList* pxList, int16_t nId, const char* pcText) {
  help_setValue(pxList, HELP_VALUE_ARG_A, HELP_VALUE_ARG_B, nId, pcText);
}

bool text_contains(const char* pcList, const char* pcName) {
  return strstr(pcList, pcName) != nullptr;
}

}  // namespace tervane
