/* SPDX-License-Identifier: Apache-2.0 */
/* SPDX-FileCopyrightText: 2026 The libtervane developers */
/* The framework on a musl gateway, as small as it can be: loads the library
 * built against musl and sends a request of each operation: init, a modify
 * that switches snooping on, get, a modify that switches it off, a request
 * of no known operation, and uninitialise. It checks what a gateway would:
 * each status, the daemon's file, both bridge switches, the new daemon under
 * SCHED_RR priority 1, and no daemon once snooping is off. It touches the
 * fixed paths, so it runs only inside the sandbox (tervane-host's sh). */
#define _GNU_SOURCE
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "../consumer/load_library.h"
#include "platform/platform.h"
#include "tervane/tervane.h"

static const char* const kTop = "Device.X_VENDOR_COM_Mcast";
static const char* const kIgmp = "Device.X_VENDOR_COM_Mcast.IGMPParameters";

static uint32_t log_setting(uint16_t unId) {
  (void)unId;
  return 32; /* level 3, standard output only */
}

/* The stored settings: snooping off, everything else at its default. */
static int32_t db_get(ObjList* pxList, void* pvScratch, const char* pcObject, int32_t nA,
                      int32_t nB) {
  (void)pvScratch, (void)pcObject, (void)nA, (void)nB;
  ObjList* pxTop = help_addObjList(pxList, kTop, 0, 0, HELP_OBJ_LIST_ARG, 0);
  ObjList* pxIgmp = help_addObjList(pxList, kIgmp, 0, 0, HELP_OBJ_LIST_ARG, 0);
  if (pxTop == NULL || pxIgmp == NULL) {
    return -1;
  }
  help_addParamList(pxTop, "DownStreamIntrf", 5, "br0", 0);
  help_addParamList(pxIgmp, "QueryInterval", 9, "125", 0);
  help_addParamList(pxIgmp, "SnoopingStatus", 18, "0", 0);
  return 0;
}

static ObjList* new_list(void) {
  ObjList* pxHead = (ObjList*)help_calloc(1, sizeof(ObjList), __FILE__, __LINE__);
  if (pxHead != NULL) {
    pxHead->pxNext = pxHead;
    pxHead->pxPrev = pxHead;
    pxHead->xParamList.pxNext = &pxHead->xParamList;
  }
  return pxHead;
}

static int fails = 0;
static void check(int bOk, const char* pcWhat) {
  printf("musl framework: %s: %s\n", pcWhat, bOk ? "yes" : "NO");
  fails += bOk ? 0 : 1;
}

/* The text of a small file into pcBuf, NUL-terminated; 0 when it cannot be
 * opened. */
static int read_text(const char* pcPath, char* pcBuf, size_t unSize) {
  FILE* pxFile = fopen(pcPath, "r");
  if (pxFile == NULL) {
    return 0;
  }
  const size_t unLen = fread(pcBuf, 1, unSize - 1, pxFile);
  fclose(pxFile);
  pcBuf[unLen] = '\0';
  return 1;
}

/* Whether process nPid has ended: no such process, or a zombie. */
static int ended(long nPid) {
  char sPath[64];
  snprintf(sPath, sizeof(sPath), "/proc/%ld/stat", nPid);
  char sStat[512];
  if (!read_text(sPath, sStat, sizeof(sStat))) {
    return 1;
  }
  const char* pcClose = strrchr(sStat, ')');
  return pcClose != NULL && pcClose[1] == ' ' && pcClose[2] == 'Z';
}

/* A modify whose IGMP parameters object carries SnoopingStatus (18). */
static int32_t modify_snooping(TervaneHandler pfnHandler, SlToCall* pxToCall, const char* pcValue) {
  SlRequest xModify;
  memset(&xModify, 0, sizeof(xModify));
  xModify.unOps = SL_OP_MODIFY;
  xModify.pxObjList = new_list();
  help_addParamList(help_addObjList(xModify.pxObjList, kIgmp, 0, 0, HELP_OBJ_LIST_ARG, 0),
                    "SnoopingStatus", 18, pcValue, 0);
  pfnHandler(pxToCall, &xModify);
  help_delObj(xModify.pxObjList, HELP_OBJ_LIST_ARG, HELP_DEL_ALL);
  return xModify.nStatus;
}

/* A request of these operation bits and nothing else: its status. */
static int32_t send_ops(TervaneHandler pfnHandler, SlToCall* pxToCall, uint32_t unOps) {
  SlRequest xReq;
  memset(&xReq, 0, sizeof(xReq));
  xReq.unOps = unOps;
  pfnHandler(pxToCall, &xReq);
  return xReq.nStatus;
}

static int file_holds(const char* pcPath, const char* pcText) {
  char sBuf[4096];
  return read_text(pcPath, sBuf, sizeof(sBuf)) && strstr(sBuf, pcText) != NULL;
}

int main(int argc, char** argv) {
  void* pvLib = NULL;
  const TervaneHandler pfnHandler =
      load_library(argc > 1 ? argv[1] : "libtervane.so.1", "musl framework", &pvLib);
  if (pfnHandler == NULL) {
    return 1;
  }
  SlToCall xToCall = {{NULL, NULL, NULL, NULL}, log_setting, db_get};

  check(send_ops(pfnHandler, &xToCall, SL_OP_INIT) == 0, "init answers 0");
  check(modify_snooping(pfnHandler, &xToCall, "1") == 0, "snooping on answers 0");
  check(file_holds("/tmp/mcast.conf", "mcast_igmp_snooping_status=\"1\""),
        "the file switches IGMP snooping on");
  check(file_holds("/tmp/mcast.conf", "mcast_mld_snooping_status=\"1\""),
        "the file switches MLD snooping on");
  check(file_holds("/proc/sys/net/bridge/bridge-igmp-snooping", "1"), "the IGMP switch is 1");
  check(file_holds("/proc/sys/net/bridge/bridge-mld-snooping", "1"), "the MLD switch is 1");

  /* musl's sched_* wrappers answer ENOSYS: ask the kernel itself. */
  char sPid[32];
  const long nPid =
      read_text("/var/run/mcastd.pid", sPid, sizeof(sPid)) ? strtol(sPid, NULL, 10) : 0;
  struct sched_param xParam;
  memset(&xParam, 0, sizeof(xParam));
  const long nPolicy = nPid > 0 ? syscall(SYS_sched_getscheduler, (pid_t)nPid) : -1;
  const long nGot = nPid > 0 ? syscall(SYS_sched_getparam, (pid_t)nPid, &xParam) : -1;
  printf("musl framework: daemon %ld, policy %ld, priority %d\n", nPid, nPolicy & 0xff,
         xParam.sched_priority);
  check(nPid > 0 && (nPolicy & 0xff) == SCHED_RR && nGot == 0 && xParam.sched_priority == 1,
        "the daemon runs under SCHED_RR priority 1");

  check(send_ops(pfnHandler, &xToCall, SL_OP_GET) == 0, "get answers 0");
  check(modify_snooping(pfnHandler, &xToCall, "0") == 0, "snooping off answers 0");
  check(file_holds("/tmp/mcast.conf", "mcast_igmp_snooping_status=\"0\""),
        "the file switches IGMP snooping off");
  check(file_holds("/proc/sys/net/bridge/bridge-igmp-snooping", "0"), "the IGMP switch is 0");
  check(file_holds("/proc/sys/net/bridge/bridge-mld-snooping", "0"), "the MLD switch is 0");
  check(nPid > 0 && ended(nPid), "the daemon has ended");
  check(send_ops(pfnHandler, &xToCall, 32) == -10, "no known operation answers -10");
  /* Process control signals a zombie too: the sandbox's init reaps the
   * stopped daemon first (at most 2 s). */
  char sProc[64];
  snprintf(sProc, sizeof(sProc), "/proc/%ld", nPid);
  for (int nTry = 0; nTry < 2000 && access(sProc, F_OK) == 0; ++nTry) {
    usleep(1000);
  }
  /* Process control's answer: no mcastd to signal (the stand-in's -1). */
  check(send_ops(pfnHandler, &xToCall, SL_OP_UNINIT) == -1, "uninit with no daemon answers -1");
  dlclose(pvLib);
  return fails == 0 ? 0 : 1;
}
