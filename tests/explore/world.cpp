// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Through the linker's --wrap of tervane::sys::Watch::pause and
// tervane::sys::kill_now (tests/explore/CMakeLists.txt), whose reserved
// names --wrap gives.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
#include "explore/world.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <type_traits>

#include "sandbox/scheduling.h"
#include "support/test_clock.h"
#include "system/process.h"
#include "system/watch.h"

namespace explore {
namespace {

int64_t g_nVirtualMs = 1000000;
int g_nProcFd = -1;
KillLands g_eKillLands = KillLands::AtOnce;
std::vector<int32_t> g_anHeld;   // killed, to land after the request
std::vector<int32_t> g_anNever;  // killed, never to land
// Bumped by whatever may wake a process of the sandbox: the world seen
// settled at an epoch stays so while the epoch lasts.
uint64_t g_nEpoch = 1;
uint64_t g_nSettledEpoch = 0;

constexpr long kNsPerMs = 1000000;
// PF_EXITING in a task's flags.
constexpr unsigned long kExiting = 0x4;
// A real step while the world is busy; the library's clock stands still.
constexpr long kBusyStepNs = 100000;
// Far beyond anything a process of the sandbox takes to settle, even on a
// loaded machine: past it the world is reported as never settling.
constexpr int64_t kSettleBoundMs = 30000;

int64_t real_ms() {
  timespec xNow = {};
  clock_gettime(CLOCK_MONOTONIC, &xNow);
  return static_cast<int64_t>(xNow.tv_sec) * 1000 + xNow.tv_nsec / kNsPerMs;
}

// Reads a file under the kept /proc; "" when it cannot be read.
std::string proc_text(const std::string& sPath) {
  std::string sText;
  const int nFd = openat(g_nProcFd, sPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (nFd < 0) {
    return sText;
  }
  char aBuf[2048];
  ssize_t nLen = 0;
  while ((nLen = read(nFd, aBuf, sizeof(aBuf))) > 0) {
    sText.append(aBuf, static_cast<size_t>(nLen));
  }
  close(nFd);
  return sText;
}

// The numbers that name the entries of a folder under the kept /proc.
std::vector<int> numbered(const std::string& sPath) {
  std::vector<int> anOut;
  const int nFd = openat(g_nProcFd, sPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (nFd < 0) {
    return anOut;
  }
  DIR* pxDir = fdopendir(nFd);
  if (pxDir == nullptr) {
    close(nFd);
    return anOut;
  }
  while (const dirent* pxEntry = readdir(pxDir)) {
    const int nNumber = atoi(pxEntry->d_name);
    if (nNumber > 0) {
      anOut.push_back(nNumber);
    }
  }
  closedir(pxDir);
  return anOut;
}

// The sandbox's processes but this one and its init.
std::vector<int> others() {
  std::vector<int> anPids = numbered(".");
  const int nSelf = getpid();
  std::erase_if(anPids, [&](int nPid) { return nPid == 1 || nPid == nSelf; });
  return anPids;
}

uint64_t status_mask(const std::string& sStatus, const char* pcKey) {
  const size_t unAt = sStatus.find(std::string("\n") + pcKey + ":\t");
  return unAt == std::string::npos
             ? 0
             : strtoull(sStatus.c_str() + unAt + strlen(pcKey) + 3, nullptr, 16);
}

// Why the process nPid keeps the world from settling, or "".
std::string busy(int nPid) {
  const std::string sProc = std::to_string(nPid);
  std::string sName = proc_text(sProc + "/comm");
  sName.erase(sName.find_last_not_of('\n') + 1);
  const bool bKnown = sName == "mcastd" || sName == "mcastd-helper";
  const std::string sStatus = proc_text(sProc + "/status");
  if (sStatus.empty()) {
    return "";  // gone meanwhile
  }
  // A zombie is about to be reaped, and a signal by name still reaches it
  // until then.
  const bool bZombie = sStatus.find("\nState:\tZ") != std::string::npos;
  if (bZombie && sStatus.find("\nThreads:\t1\n") != std::string::npos) {
    return sProc + " " + sName + " is a zombie";
  }
  const uint64_t unShared = status_mask(sStatus, "ShdPnd");
  const uint64_t unIgnored = status_mask(sStatus, "SigIgn");
  for (const int nTid : numbered(sProc + "/task")) {
    const std::string sTask = sProc + "/task/" + std::to_string(nTid);
    const std::string sStat = proc_text(sTask + "/stat");
    const size_t unClose = sStat.rfind(')');
    if (unClose == std::string::npos || unClose + 2 >= sStat.size()) {
      continue;  // gone meanwhile
    }
    const char cState = sStat[unClose + 2];
    // A leader ended while its workers serve is at rest; one that ends
    // between the reads above and this one is not.
    if (cState == 'Z' || cState == 'X') {
      if (!bZombie) {
        return sProc + " is ending";
      }
      continue;
    }
    std::string sWhat = sProc;
    sWhat += " ";
    sWhat += sName;
    sWhat += " thread ";
    sWhat += std::to_string(nTid);
    // The kernel's flags (the ninth field): one on its way out may sleep
    // in its exit, with the last system call still showing.
    unsigned long unFlags = 0;
    if (sscanf(sStat.c_str() + unClose + 2, "%*c %*d %*d %*d %*d %*d %lu", &unFlags) != 1 ||
        (unFlags & kExiting) != 0) {
      return sWhat + " is exiting";
    }
    if (!bKnown || (cState != 'S' && cState != 'T' && cState != 't')) {
      return sWhat + " state " + cState;
    }
    const long nCall = atol(proc_text(sTask + "/syscall").c_str());
    const std::string sTaskStatus = proc_text(sTask + "/status");
    const uint64_t unPending = (status_mask(sTaskStatus, "SigPnd") | unShared) & ~unIgnored;
    const uint64_t unBlocked = status_mask(sTaskStatus, "SigBlk");
    const bool bSigwait = nCall == SYS_rt_sigtimedwait;
    const bool bWaits = bSigwait || nCall == SYS_pause || nCall == SYS_rt_sigsuspend ||
                        nCall == SYS_openat || nCall == SYS_read;
    if (cState == 'S' && !bWaits) {
      return sWhat + " in system call " + std::to_string(nCall);
    }
    if ((unPending & (bSigwait ? ~uint64_t{0} : ~unBlocked)) != 0) {
      return sWhat + " has a signal to take";
    }
  }
  return "";
}

// Runs fn with the descriptor limit lifted, for a request that runs out of
// them.
template <typename Fn>
auto with_descriptors(Fn fn) {
  rlimit xOld = {};
  getrlimit(RLIMIT_NOFILE, &xOld);
  rlimit xFull = {xOld.rlim_max, xOld.rlim_max};
  setrlimit(RLIMIT_NOFILE, &xFull);
  auto xResult = fn();
  setrlimit(RLIMIT_NOFILE, &xOld);
  return xResult;
}

}  // namespace

int64_t virtual_ms() { return g_nVirtualMs; }

void move_virtual_clock(int64_t nMs) {
  g_nVirtualMs += nMs;
  testfw::hold_clock(g_nVirtualMs);
}

void set_kill_landing(KillLands eLands) { g_eKillLands = eLands; }

void land_held_kills(bool bNeverToo) {
  ++g_nEpoch;
  for (const int32_t nPid : g_anHeld) {
    kill(nPid, SIGKILL);
  }
  g_anHeld.clear();
  if (bNeverToo) {
    for (const int32_t nPid : g_anNever) {
      kill(nPid, SIGKILL);
    }
    g_anNever.clear();
  }
}

void keep_proc() {
  g_nProcFd = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (g_nProcFd < 0) {
    perror("explore: /proc");
    exit(2);
  }
  testfw::hold_clock(g_nVirtualMs);
}

namespace {
std::string unsettled_why() {
  return with_descriptors([&] {
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    for (const int nPid : others()) {
      std::string sWhy = busy(nPid);
      if (!sWhy.empty()) {
        return sWhy;
      }
    }
    return std::string();
  });
}
}  // namespace

bool settled() {
  // Settled stays settled until the library or the explorer acts.
  if (g_nSettledEpoch == g_nEpoch) {
    return true;
  }
  if (!unsettled_why().empty()) {
    return false;
  }
  g_nSettledEpoch = g_nEpoch;
  return true;
}

std::string unsettled() { return unsettled_why(); }

void release(const char* pcFifo) {
  ++g_nEpoch;
  // Every reader blocked at its open goes on; none there: ENXIO.
  const int nFd = open(pcFifo, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (nFd >= 0) {
    (void)(write(nFd, "go", 2) < 0);
    close(nFd);
  }
}

int descriptors_open() {
  return with_descriptors([] { return static_cast<int>(numbered("self/fd").size()); });
}

bool wait_quiet() {
  const int64_t nEnd = real_ms() + kSettleBoundMs;
  ++g_nEpoch;
  while (!settled()) {
    if (real_ms() > nEnd) {
      return false;
    }
    const timespec xStep = {0, kBusyStepNs};
    nanosleep(&xStep, nullptr);
  }
  return true;
}

namespace {
std::string field(const std::string& sStatus, const char* pcKey) {
  const size_t unAt = sStatus.find(std::string("\n") + pcKey + ":\t");
  if (unAt == std::string::npos) {
    return "?";
  }
  const size_t unFrom = unAt + strlen(pcKey) + 3;
  return sStatus.substr(unFrom, sStatus.find('\n', unFrom) - unFrom);
}

// The stat line's fields after the name, which may hold blanks.
std::vector<std::string> stat_fields(const std::string& sStat) {
  std::vector<std::string> asOut;
  const size_t unClose = sStat.rfind(')');
  if (unClose == std::string::npos) {
    return asOut;
  }
  for (size_t unAt = unClose + 2; unAt < sStat.size();) {
    const size_t unEnd = std::min(sStat.find(' ', unAt), sStat.size());
    asOut.push_back(sStat.substr(unAt, unEnd - unAt));
    unAt = unEnd + 1;
  }
  return asOut;
}
}  // namespace

std::string Census::name(int32_t nPid, uint64_t unStartTicks) const {
  if (nPid == 0) {
    return "-";
  }
  for (size_t unAt = 0; unAt < anPids.size(); ++unAt) {
    if (anPids[unAt] == nPid && aunStartTicks[unAt] == unStartTicks) {
      return "#" + std::to_string(unAt);
    }
  }
  return "gone";
}

std::string Census::name(int32_t nPid) const {
  const auto itAt = std::find(anPids.begin(), anPids.end(), nPid);
  return itAt == anPids.end() ? "gone" : "#" + std::to_string(itAt - anPids.begin());
}

Census census(bool bClass) {
  return with_descriptors([&] {
    Census xOut;
    xOut.anPids = others();
    std::sort(xOut.anPids.begin(), xOut.anPids.end());
    for (const int nPid : xOut.anPids) {
      const std::vector<std::string> asStat =
          stat_fields(proc_text(std::to_string(nPid) + "/stat"));
      xOut.aunStartTicks.push_back(asStat.size() > 19 ? strtoull(asStat[19].c_str(), nullptr, 10)
                                                      : 0);
    }
    for (const int nPid : xOut.anPids) {
      const std::string sProc = std::to_string(nPid);
      // Led by a line end, as every field but the first is.
      const std::string sStatus = "\n" + proc_text(sProc + "/status");
      char aExe[512] = {};
      (void)(readlinkat(g_nProcFd, (sProc + "/exe").c_str(), aExe, sizeof(aExe) - 1) < 0);
      const int nParent = atoi(field(sStatus, "PPid").c_str());
      std::string& sText = xOut.sText;
      sText += field(sStatus, "Name") + " " + aExe + " uid " + field(sStatus, "Uid") + " under " +
               (nParent == getpid() ? std::string("us") : xOut.name(nParent)) + " env " +
               std::to_string(std::hash<std::string>{}(proc_text(sProc + "/environ"))) +
               " ignores " + field(sStatus, "SigIgn") + " shared " + field(sStatus, "ShdPnd");
      if (std::find(g_anNever.begin(), g_anNever.end(), nPid) != g_anNever.end()) {
        sText += " killed";
      }
      for (const int nTid : numbered(sProc + "/task")) {
        const std::string sTask = sProc + "/task/" + std::to_string(nTid);
        const std::vector<std::string> asStat = stat_fields(proc_text(sTask + "/stat"));
        const std::string sTaskStatus = proc_text(sTask + "/status");
        sText += " | " + (asStat.empty() ? std::string("?") : asStat[0]) + " call " +
                 std::to_string(atol(proc_text(sTask + "/syscall").c_str())) + " pending " +
                 field(sTaskStatus, "SigPnd") + " blocked " + field(sTaskStatus, "SigBlk");
        if (bClass) {
          int nPriority = 0;
          bool bReset = false;
          sText += " class " +
                   std::to_string(
                       sandbox::scheduling_of(static_cast<pid_t>(nTid), &nPriority, &bReset)) +
                   "/" + std::to_string(nPriority) + (bReset ? "r" : "");
        }
      }
      sText += "\n";
    }
    return xOut;
  });
}

std::string end_all() {
  return with_descriptors([] {
    const int64_t nEnd = real_ms() + kSettleBoundMs;
    std::vector<int> anLeft;
    for (;;) {
      while (waitpid(-1, nullptr, WNOHANG) > 0) {
      }
      anLeft = others();
      if (anLeft.empty() || real_ms() > nEnd) {
        break;
      }
      for (const int nPid : anLeft) {
        kill(nPid, SIGKILL);
      }
      const timespec xStep = {0, kBusyStepNs};
      nanosleep(&xStep, nullptr);
    }
    std::string sLeft;
    for (const int nPid : anLeft) {
      sLeft += std::to_string(nPid) + " " + proc_text(std::to_string(nPid) + "/comm");
    }
    g_anHeld.clear();
    g_anNever.clear();
    return sLeft;
  });
}

}  // namespace explore

// The wraps below are by linker name, which holds no return type: a changed
// signature would be wrapped with the wrong one. It fails here instead.
static_assert(
    std::is_same_v<decltype(&tervane::sys::Watch::pause), bool (tervane::sys::Watch::*)(long)>,
    "Watch::pause changed: update its linker name here and in its CMakeLists.txt");
static_assert(std::is_same_v<decltype(&tervane::sys::kill_now), void (*)(int32_t)>,
              "kill_now changed: update its linker name here and in its CMakeLists.txt");

extern "C" bool __real__ZN7tervane3sys5Watch5pauseEl(tervane::sys::Watch* pxWatch, long nNs);
extern "C" bool __wrap__ZN7tervane3sys5Watch5pauseEl(tervane::sys::Watch* pxWatch, long nNs) {
  const int64_t nEnd = explore::real_ms() + explore::kSettleBoundMs;
  for (;;) {
    if (__real__ZN7tervane3sys5Watch5pauseEl(pxWatch, 0)) {
      return true;
    }
    if (explore::settled()) {
      // Nothing can happen meanwhile: the whole step passes at once.
      explore::move_virtual_clock((nNs + explore::kNsPerMs - 1) / explore::kNsPerMs);
      return false;
    }
    if (explore::real_ms() > nEnd) {
      fprintf(stderr, "explore: the world never settled: %s\n", explore::unsettled().c_str());
      abort();
    }
    if (__real__ZN7tervane3sys5Watch5pauseEl(pxWatch, explore::kBusyStepNs)) {
      return true;
    }
  }
}

extern "C" int32_t __real_scapi_killAll(const char* pcName, int32_t nSignal);
extern "C" int32_t __wrap_scapi_killAll(const char* pcName, int32_t nSignal) {
  ++explore::g_nEpoch;
  return __real_scapi_killAll(pcName, nSignal);
}

extern "C" int32_t __real_scapi_spawn(const char* pcCommand, int32_t nArg, int32_t* pnOut);
extern "C" int32_t __wrap_scapi_spawn(const char* pcCommand, int32_t nArg, int32_t* pnOut) {
  ++explore::g_nEpoch;
  return __real_scapi_spawn(pcCommand, nArg, pnOut);
}

extern "C" void __real__ZN7tervane3sys8kill_nowEi(int32_t nPid);
extern "C" void __wrap__ZN7tervane3sys8kill_nowEi(int32_t nPid) {
  ++explore::g_nEpoch;
  switch (explore::g_eKillLands) {
    case explore::KillLands::AtOnce:
      __real__ZN7tervane3sys8kill_nowEi(nPid);
      break;
    case explore::KillLands::AfterRequest:
      explore::g_anHeld.push_back(nPid);
      break;
    case explore::KillLands::Never:
      explore::g_anNever.push_back(nPid);
      break;
  }
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
