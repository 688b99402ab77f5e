// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Stand-in process control: signal processes by name, run a command line
// through /bin/sh and return when the shell returns, as a gateway's does.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "journal.h"
#include "platform/platform.h"
#include "scapi_control.h"

namespace {

// The kernel keeps at most 15 characters of a process name.
constexpr size_t kCommLen = 15;

bool has_name(const char* pcPid, const char* pcName) {
  char sPath[300];  // a directory entry name is at most 255 bytes
  snprintf(sPath, sizeof(sPath), "/proc/%s/comm", pcPid);
  const int nFd = open(sPath, O_RDONLY | O_CLOEXEC);
  if (nFd < 0) {
    return false;
  }
  char sComm[32] = {};
  const ssize_t nLen = read(nFd, sComm, sizeof(sComm) - 1);
  close(nFd);
  if (nLen <= 0) {
    return false;
  }
  sComm[strcspn(sComm, "\n")] = '\0';
  return strncmp(sComm, pcName, kCommLen) == 0 && strlen(pcName) == strlen(sComm);
}

bool all_digits(const char* pc) {
  if (*pc == '\0') {
    return false;
  }
  for (; *pc != '\0'; ++pc) {
    if (*pc < '0' || *pc > '9') {
      return false;
    }
  }
  return true;
}

bool g_bFailNextSpawn = false;
bool g_bRefuseSpawns = false;

}  // namespace

extern "C" void scapi_test_fail_next_spawn(void) { g_bFailNextSpawn = true; }

extern "C" void scapi_test_reset(void) {
  g_bFailNextSpawn = false;
  g_bRefuseSpawns = false;
}

extern "C" void scapi_test_refuse_spawns(bool bRefuse) { g_bRefuseSpawns = bRefuse; }

extern "C" int32_t scapi_killAll(const char* pcName, int32_t nSignal) {
  PLATFORM_JOURNAL("scapi_killAll call \"%s\" %d", pcName, nSignal);
  int nSignalled = 0;
  DIR* pxProc = opendir("/proc");
  if (pxProc != nullptr) {
    const pid_t nSelf = getpid();
    while (const dirent* pxEntry = readdir(pxProc)) {
      if (!all_digits(pxEntry->d_name) || !has_name(pxEntry->d_name, pcName)) {
        continue;
      }
      const pid_t nPid = static_cast<pid_t>(atoi(pxEntry->d_name));
      if (nPid != nSelf && kill(nPid, nSignal) == 0) {
        ++nSignalled;
      }
    }
    closedir(pxProc);
  }
  const int32_t nRet = nSignalled > 0 ? 0 : -1;
  PLATFORM_JOURNAL("scapi_killAll %s %d -> %d (%d signalled)", pcName, nSignal, nRet, nSignalled);
  return nRet;
}

extern "C" int32_t scapi_spawn(const char* pcCommand, int32_t nArg, int32_t* pnOut) {
  // The line as it came (its line end shown as \n) and the out-integer's
  // value at the call.
  // Longer lines are cut: the journal is for reading, the shell gets all.
  char sLine[512] = "";
  size_t unAt = 0;
  for (const char* pc = pcCommand; *pc != '\0' && unAt + 3 < sizeof(sLine); ++pc) {
    if (*pc == '\n') {
      sLine[unAt++] = '\\';
      sLine[unAt++] = 'n';
    } else {
      sLine[unAt++] = *pc;
    }
  }
  sLine[unAt] = '\0';
  char sOut[16] = "none";
  if (pnOut != nullptr) {
    (void)snprintf(sOut, sizeof(sOut), "%d", *pnOut);
  }
  PLATFORM_JOURNAL("scapi_spawn call \"%s\" %d out=%s", sLine, nArg, sOut);
  if (g_bFailNextSpawn || g_bRefuseSpawns) {
    g_bFailNextSpawn = false;
    PLATFORM_JOURNAL("scapi_spawn %d [refused] -> -1", nArg);
    return -1;
  }
  // As system() does: the shell runs the line and what it puts in the
  // background is on its own; nothing waits for it.
  const pid_t nChild = fork();
  if (nChild < 0) {
    return -1;
  }
  if (nChild == 0) {
    sigset_t xNone;
    sigemptyset(&xNone);
    sigprocmask(SIG_SETMASK, &xNone, nullptr);
    execl("/bin/sh", "sh", "-c", pcCommand, static_cast<char*>(nullptr));
    _exit(127);
  }
  int nStatus = 0;
  while (waitpid(nChild, &nStatus, 0) < 0 && errno == EINTR) {
  }
  const int nExit = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 128;
  if (pnOut != nullptr) {
    *pnOut = nExit;
  }
  const int32_t nRet = nExit == 0 ? 0 : -1;
  PLATFORM_JOURNAL("scapi_spawn %d [%.*s] -> %d", nArg, static_cast<int>(strcspn(pcCommand, "\n")),
                   pcCommand, nRet);
  return nRet;
}
