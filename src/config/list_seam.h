// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The library's one seam to the framework's object-list library and its
// read of the multicast object: make and free a list, read the object into
// it, read and set a parameter's value, add a parameter or an object, put
// one list's objects in place of another's.
#ifndef TERVANE_CONFIG_LIST_SEAM_H
#define TERVANE_CONFIG_LIST_SEAM_H

#include <stdint.h>

#include "tervane/objlist.h"

extern "C" {
// An empty object list from the list library, or null.
ObjList* HELP_CREATE_OBJ(void) noexcept;
}

namespace tervane {

inline constexpr const char* kMcastObject = "Device.X_VENDOR_COM_Mcast";
inline constexpr const char* kIgmpObject = "Device.X_VENDOR_COM_Mcast.IGMPParameters";
inline constexpr const char* kMldObject = "Device.X_VENDOR_COM_Mcast.MLDParameters";

// HELP_CREATE_OBJ's partner: frees a list, its head included.
void free_list(ObjList* pxList);

// What a read of Device.X_VENDOR_COM_Mcast fills in: the object and its two
// children, or (the head's read-self flag set) the object alone.
enum class ObjectRead : uint8_t { All, TopOnly };

// Reads the object from the framework's database into pxList; 0 or the
// framework's failure.
int32_t read_mcast_object(ObjList* pxList, ObjectRead eRead);

// Parameter nId of the object read into pxList, or what sBuf held before
// (the list library leaves an absent value's buffer as it was).
void read_value(ObjList* pxList, int16_t nId, char (&sBuf)[TERVANE_VALUE_SIZE]);
void set_value(ObjList* pxList, int16_t nId, const char* pcText);

// Adds a parameter with identifier 0 to pxObj.
ParamList* add_param(ObjList* pxObj, const char* pcName, const char* pcValue);

// Adds an object named pcName, of request unId, to pxList; null when the list
// library could not.
ObjList* add_object(ObjList* pxList, const char* pcName, uint16_t unId);

// Puts a copy of pxFrom's objects in place of pxList's.
void replace_objects(ObjList* pxList, ObjList* pxFrom);

}  // namespace tervane

#endif
