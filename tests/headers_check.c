/* SPDX-License-Identifier: Apache-2.0 */
/* SPDX-FileCopyrightText: 2026 The libtervane developers */
/* The installed headers compile as C89 and C99, and the version macros are
 * there to test. */
#include "tervane/mcast_config.h"
#include "tervane/objlist.h"
#include "tervane/records.h"
#include "tervane/tervane.h"

#if !defined(TERVANE_VERSION_MAJOR) || TERVANE_VERSION_MAJOR < 1
#error "no version"
#endif

int tervane_headers_check(void);
int tervane_headers_check(void) {
  return (int)sizeof(SlRequest) + (int)sizeof(McastConfig) + (int)sizeof(TERVANE_VERSION_STRING);
}
