// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The installed headers compile as C++98 and C++11.
#include "tervane/mcast_config.h"
#include "tervane/objlist.h"
#include "tervane/records.h"
#include "tervane/tervane.h"

#if !defined(TERVANE_VERSION_MAJOR) || TERVANE_VERSION_MAJOR < 1
#error "no version"
#endif

int tervane_headers_check();
int tervane_headers_check() {
  return static_cast<int>(sizeof(SlRequest) + sizeof(McastConfig) + sizeof(TERVANE_VERSION_STRING));
}
