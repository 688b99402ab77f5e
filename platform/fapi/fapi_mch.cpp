// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Stand-in multicast functional library: records that it was called.
#include "journal.h"
#include "platform/platform.h"

extern "C" int32_t fapi_mch_init(void) {
  PLATFORM_JOURNAL("fapi_mch_init");
  return 0;
}

extern "C" int32_t fapi_mch_uninit(void) {
  PLATFORM_JOURNAL("fapi_mch_uninit");
  return 0;
}
