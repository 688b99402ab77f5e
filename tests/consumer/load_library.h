/* SPDX-License-Identifier: Apache-2.0 */
/* SPDX-FileCopyrightText: 2026 The libtervane developers */
/* What every small framework does first: loads the library by its name
 * with dlopen and finds its descriptor and handler. */
#ifndef TERVANE_TEST_LOAD_LIBRARY_H
#define TERVANE_TEST_LOAD_LIBRARY_H

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "tervane/tervane.h"

typedef int32_t (*TervaneHandler)(SlToCall*, SlRequest*);

/* The handler, with the library into *ppvLib; NULL, said on stderr under
 * pcWho, when the library, its descriptor "sl_mcast" or its handler is
 * missing. */
static TervaneHandler load_library(const char* pcName, const char* pcWho, void** ppvLib) {
  *ppvLib = dlopen(pcName, RTLD_NOW | RTLD_LOCAL);
  if (*ppvLib == NULL) {
    fprintf(stderr, "%s: %s\n", pcWho, dlerror());
    return NULL;
  }
  const SlDescriptor* pxId = (const SlDescriptor*)dlsym(*ppvLib, "_sl_id");
  TervaneHandler pfnHandler = NULL;
  void* pvHandler = dlsym(*ppvLib, "sl_mcast_handler");
  memcpy(&pfnHandler, &pvHandler, sizeof(pfnHandler));
  if (pxId == NULL || pfnHandler == NULL || strcmp(pxId->pcSlId, "sl_mcast") != 0) {
    fprintf(stderr, "%s: no descriptor or handler\n", pcWho);
    return NULL;
  }
  return pfnHandler;
}

#endif
