// The read of the Device.X_VENDOR_COM_Mcast object that notifications use,
// and the taking of notification parameters.
#include <string.h>

#include "config/config.h"
#include "config/text.h"
#include "events/events.h"
#include "tervane/tervane.h"

extern "C" int32_t sl_mcastReadMcastObject(ObjList* pxList) noexcept {
  pxList->unFlags |= TERVANE_OBJ_FLAG_READ_SELF;
  char aScratch[260];  // the framework's; neither set nor read here
  return pxSlToCall->pfnDbGet(pxList, aScratch, tervane::kMcastObject, tervane::kListArg, 0);
}

namespace tervane {

void take_param(const ParamList* pxParam, std::span<const WantedParam> xWanted) {
  for (const WantedParam& xWant : xWanted) {
    if (strncmp(pxParam->sParamName, xWant.pcName, sizeof(pxParam->sParamName)) == 0) {
      copy_text(xWant.pcBuf, xWant.unKeep + 1, pxParam->sParamValue, sizeof(pxParam->sParamValue));
    }
  }
}

bool text_contains(const char* pcList, const char* pcName) {
  return strstr(pcList, pcName) != nullptr;
}

}  // namespace tervane
