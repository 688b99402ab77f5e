// SPDX-License-Identifier: Apache-2.0
// Network events: the notify operation and the two WAN handlers.
#ifndef TERVANE_EVENTS_H
#define TERVANE_EVENTS_H

#include <stddef.h>
#include <stdint.h>

#include <span>

#include "tervane/objlist.h"
#include "tervane/records.h"

extern "C" {
int32_t sl_mcast_notify(SlRequest* pxReq) noexcept;

// Makes the default WAN the proxy upstream when the user configured none.
int32_t sl_mcastHandleWanModify(ParamList* pxParams, ObjList* pxList) noexcept;

// Where the status handler finds the upstream WAN list: in pxList as its
// caller passes it, or by reading the object into pxList itself.
enum McastObjectRead : int32_t { MCAST_USE_LIST = 0, MCAST_READ_OBJECT = 1 };

// Restarts the daemon when the named connection is in the upstream WAN list.
int32_t sl_mcastHandleWanStatusChange(ParamList* pxParams, ObjList* pxList,
                                      McastObjectRead eRead) noexcept;

// Reads the Device.X_VENDOR_COM_Mcast object itself into pxList; 0 or the
// framework's failure.
int32_t sl_mcastReadMcastObject(ObjList* pxList) noexcept;
}

namespace tervane {

// How many characters of a notification value a handler keeps.
inline constexpr size_t kKeepStatusIface = 63;  // the status change's connection
inline constexpr size_t kKeepName = 255;        // a removed name; the new WAN status
inline constexpr size_t kKeepWanIface = 1023;   // the WAN modify's interface names

// A notification parameter a handler wants, and the buffer its value goes
// to, which keeps as many characters as it has room for.
struct WantedParam {
  template <size_t N>
  constexpr WantedParam(const char* pcWanted, char (&sBuf)[N])
      : pcName(pcWanted), pcBuf(sBuf), unKeep(N - 1) {}

  const char* pcName;
  char* pcBuf;
  size_t unKeep;
};

// Walks every notification parameter and copies the values of the wanted
// names, so the last of several equal names wins. With a pcCaller, each
// parameter is logged first, under that name.
void take_params(ParamList* pxParams, std::span<const WantedParam> xWanted, const char* pcCaller);

// Parameter nId of the object read into pxList, or what sBuf held before.
void read_value(ObjList* pxList, int16_t nId, char (&sBuf)[TERVANE_VALUE_SIZE]);
void set_value(ObjList* pxList, int16_t nId, const char* pcText);

// Whether pcName occurs anywhere in pcList: a plain substring test.
bool text_contains(const char* pcList, const char* pcName);

}  // namespace tervane

#endif
