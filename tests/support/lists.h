// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Building the framework's lists for a request, and reading them back.
#ifndef TERVANE_TEST_LISTS_H
#define TERVANE_TEST_LISTS_H

#include <string>
#include <utility>
#include <vector>

#include "framework/lists.h"
#include "support/framework.h"
#include "tervane/objlist.h"

namespace testfw {

// A list head as the framework makes one, filled with copies of axObjects.
ObjList* make_list(const std::vector<Object>& axObjects);
void free_list(ObjList* pxList);
std::vector<Object> read_list(const ObjList* pxList);

// A notification's name=value parameters, owned by the caller.
using NotifyParams = framework::NotifyParams;

// Compact text of a list for assertions: "Obj{id:name=value,...};..."
std::string describe(const std::vector<Object>& axObjects);

}  // namespace testfw

#endif
