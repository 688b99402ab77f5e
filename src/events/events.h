// Network events: the notify operation and the two WAN handlers.
#ifndef TERVANE_EVENTS_H
#define TERVANE_EVENTS_H

#include <stddef.h>
#include <stdint.h>

#include <span>

#include "tervane/records.h"

extern "C" {
int32_t sl_mcast_notify(SlRequest* pxReq) noexcept;

// Makes the default WAN the proxy upstream when the user configured none.
int32_t sl_mcastHandleWanModify(ParamList* pxParams, ObjList* pxList) noexcept;

// Restarts the daemon when the named connection is in the upstream WAN
// list; nRead non-zero reads the database into pxList first.
int32_t sl_mcastHandleWanStatusChange(ParamList* pxParams, ObjList* pxList, int32_t nRead) noexcept;

// Reads the Device.X_VENDOR_COM_Mcast object itself into pxList; 0 or the
// framework's failure.
int32_t sl_mcastReadMcastObject(ObjList* pxList) noexcept;
}

namespace tervane {

// A notification parameter a handler wants, and where its value goes.
struct WantedParam {
  const char* pcName;
  char* pcBuf;
  size_t unKeep;  // characters kept at most
};

// Copies pxParam's value when its name is one of the wanted ones; walking
// every node through it leaves the last of several equal names.
void take_param(const ParamList* pxParam, std::span<const WantedParam> xWanted);

// Whether pcName occurs anywhere in pcList: a plain substring test.
bool text_contains(const char* pcList, const char* pcName);

}  // namespace tervane

#endif
