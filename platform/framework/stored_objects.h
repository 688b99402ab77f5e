// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The stand-in framework's configuration database as the library meets it:
// objects with numbered parameters, and the framework's answer to a read of
// the multicast object. tervane-host and the tests share it.
#ifndef TERVANE_FRAMEWORK_STORED_OBJECTS_H
#define TERVANE_FRAMEWORK_STORED_OBJECTS_H

#include <stdint.h>

#include <string>
#include <vector>

#include "tervane/objlist.h"

namespace framework {

struct Param {
  int16_t nId;
  std::string sName;
  std::string sValue;
};

struct Object {
  std::string sName;
  std::vector<Param> axParams;
};

// The database a gateway starts with: every parameter of the model at its
// default, snooping off, no upstream chosen.
std::vector<Object> default_objects();

// Fills a read's list as the framework does: with the head's read-self flag,
// the multicast object alone; without it, every object stored. -1 when the
// object-list library failed, which may leave the list part filled.
int32_t answer_read(const std::vector<Object>& axObjects, ObjList* pxHead);

}  // namespace framework

#endif
