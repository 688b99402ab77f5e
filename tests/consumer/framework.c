/* SPDX-License-Identifier: Apache-2.0 */
/* SPDX-FileCopyrightText: 2026 The libtervane developers */
/* A framework as small as one can be, built against an installed libtervane:
 * loads it by its soname with dlopen, checks its descriptor and sends one
 * get request. A get touches no fixed path, so this runs anywhere. */
#include <stdio.h>
#include <string.h>

#include "load_library.h"
#include "tervane/tervane.h"

static uint32_t log_setting(uint16_t unId) {
  (void)unId;
  return 72; /* level 7, standard output only */
}

static int32_t db_get(ObjList* pxList, void* pvScratch, const char* pcObject, int32_t nA,
                      int32_t nB) {
  (void)pxList, (void)pvScratch, (void)pcObject, (void)nA, (void)nB;
  return -1;
}

int main(void) {
  void* pvLib = NULL;
  const TervaneHandler pfnHandler = load_library("libtervane.so.1", "consumer", &pvLib);
  if (pfnHandler == NULL) {
    return 1;
  }
  SlToCall xToCall = {{NULL, NULL, NULL, NULL}, log_setting, db_get};
  SlRequest xReq;
  memset(&xReq, 0, sizeof(xReq));
  xReq.unOps = SL_OP_GET;
  xReq.nStatus = 99;
  const int32_t nReturned = pfnHandler(&xToCall, &xReq);
  fflush(stdout);
  printf("consumer: sl_mcast get -> status %d\n", (int)xReq.nStatus);
  dlclose(pvLib);
  return nReturned == 0 && xReq.nStatus == 0 ? 0 : 1;
}
