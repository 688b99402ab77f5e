// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Turns any input into a few requests for the handler, sharing one run of
// real stand-in daemons that behave as the input chooses, with a database
// answer and an object-list library that may fail, and with FIFOs,
// directories and links planted at the pid path between requests. After
// each request it checks what must always hold: a status among the known
// ones, well-formed lists, nothing leaked, a daemon file of exactly 28
// lines whenever one is written, at most one mcastd, only it under
// SCHED_RR (priority 1 whenever its pid file could be written), none when
// the daemon control was last told that nothing wants one, and a request
// no longer than its daemon's waits allow.
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "config/switches.h"
#include "daemon/daemon.h"
#include "help_control.h"
#include "journal.h"
#include "mcastd/knobs.h"
#include "sandbox/sandbox.h"
#include "scapi_control.h"
#include "support/daemon.h"
#include "support/framework.h"
#include "support/fresh_load.h"
#include "support/lists.h"
#include "support/log_capture.h"
#include "tervane/tervane.h"

// What the daemon control was last told, seen by wrapping its entry point
// (linked with --wrap): -1 nothing this request, else whether a daemon is
// wanted.
namespace {
int g_nWanted = -1;
}  // namespace
extern "C" void __real_sl_mcastSignalDaemon(int32_t nSignal, const McastConfig* pxCfg) noexcept;
extern "C" void __wrap_sl_mcastSignalDaemon(int32_t nSignal, const McastConfig* pxCfg) noexcept {
  if (nSignal == SIGINT || nSignal == SIGHUP) {
    g_nWanted = pxCfg != nullptr && tervane::any_switch_on(*pxCfg) ? 1 : 0;
  }
  __real_sl_mcastSignalDaemon(nSignal, pxCfg);
}

namespace {

constexpr const char* kObjects[] = {"Device.X_VENDOR_COM_Mcast",
                                    "Device.X_VENDOR_COM_Mcast.IGMPParameters",
                                    "Device.X_VENDOR_COM_Mcast.MLDParameters"};
constexpr const char* kNotifyNames[] = {"conn_ifname", "new_conn_ifname", "new_wanstatus",
                                        "bridge_connname"};
constexpr const char* kNotifyValues[] = {"Up", "ppp0", "eth0", "br0", ""};
constexpr uint32_t kNotifyIds[] = {2, 3, 58, 73, 74, 89, 100, 103, 134};

// How the daemons started during one input behave: prompt, slow to write
// their pid file, slow to exit, ignoring SIGINT, keeping or losing their
// pid file. Slow means well inside the library's waits.
struct Behaviour {
  const char* pcPidDelayMs;
  const char* pcExitDelayMs;
  const char* pcIgnoreSigint;
  const char* pcPidFileAtExit;
};
constexpr Behaviour kBehaviours[] = {
    {"0", "0", "0", "own"},    {"0", "0", "0", "own"},    {"0", "0", "0", "own"},
    {"0", "0", "0", "own"},    {"5", "0", "0", "own"},    {"20", "0", "0", "own"},
    {"0", "5", "0", "own"},    {"0", "20", "0", "own"},   {"0", "0", "0", "keep"},
    {"0", "0", "0", "always"}, {"5", "5", "0", "keep"},   {"0", "0", "0", "own"},
    {"0", "0", "0", "own"},    {"0", "0", "0", "always"}, {"0", "0", "0", "own"},
    {"0", "0", "1", "own"},  // each restart waits its full second: rare
};

// How the daemon lives, as real daemons do: each with its knob; whether
// another mcastd may be seen beside it for a moment (a copy it forks and
// the parent that exits after it, a helper not yet renamed); whether its class may come only at the
// next reload (a worker it creates right after naming itself may still be
// in the making when the library gives its creator the class, and keep
// the old one). A copy journaled no start of its own, so the checks of a
// daemon's class and of its stop judge the named one.
struct Habit {
  const char* pcKnob;  // null: none
  const char* pcValue;
  bool bCopies;
  bool bClassLate;
};
constexpr Habit kHabits[] = {
    {nullptr, nullptr, false, false},       {nullptr, nullptr, false, false},
    {"pid-mode", "0666", false, false},     {"drop-user", "65534", false, false},
    {"refork-on-sighup", "1", true, false}, {"pid-then-fork", "1", true, false},
    {"leader-exits", "1", false, true},     {"fork-on-sighup", "1", true, false},
};

// The longest a request may take: each of its at most two daemon verbs
// waits at most 1 s for an exit, the kill bound after SIGKILL and 1 s for a
// pid file; the rest is slack for a loaded machine.
constexpr double kLongestRequestSeconds = 2 * (2.0 + tervane::kKillBoundMs / 1000.0) + 0.8;
// A request this long may have reached one of those bounds.
constexpr double kShortestBound = 0.95;

[[noreturn]] void fail(const char* pcWhat) {
  std::string sDaemonJournal;
  sandbox::read_file(sandbox::kDaemonJournal, sDaemonJournal);
  fprintf(stderr, "invariant broken: %s\nprocess control:\n%s\nmcastd:\n%s\n", pcWhat,
          platform_journal_text(), sDaemonJournal.c_str());
  abort();
}

std::string text(FuzzedDataProvider& xIn, size_t unMax) {
  return xIn.ConsumeRandomLengthString(unMax);
}

std::string name(FuzzedDataProvider& xIn, const char* const* ppcKnown, size_t unKnown,
                 size_t unMax = 300) {
  if (xIn.ConsumeBool()) {
    return ppcKnown[xIn.ConsumeIntegralInRange<size_t>(0, unKnown - 1)];
  }
  return text(xIn, unMax);
}

std::vector<testfw::Object> objects(FuzzedDataProvider& xIn) {
  std::vector<testfw::Object> axObjects(xIn.ConsumeIntegralInRange<size_t>(0, 4));
  for (testfw::Object& xObj : axObjects) {
    xObj.sName = name(xIn, kObjects, std::size(kObjects));
    xObj.axParams.resize(xIn.ConsumeIntegralInRange<size_t>(0, 5));
    for (testfw::Param& xParam : xObj.axParams) {
      xParam.nId = xIn.ConsumeBool() ? xIn.ConsumeIntegralInRange<int16_t>(0, 40)
                                     : xIn.ConsumeIntegral<int16_t>();
      xParam.sName = text(xIn, 300);
      xParam.sValue = text(xIn, 1100);
    }
  }
  return axObjects;
}

void database(FuzzedDataProvider& xIn) {
  testfw::TestDatabase& xDb = testfw::db();
  xDb = testfw::TestDatabase{};
  // Lists keep their texts within their fields when the framework's own
  // texts end there: this database ends its values, so that the list check
  // judges the library alone.
  xDb.bWholeFields = false;
  switch (xIn.ConsumeIntegralInRange<int>(0, 5)) {
    case 0:
      xDb.axObjects = testfw::default_objects();
      break;
    case 4:
    case 5:  // snooping on: the requests start and restart daemons
      xDb.axObjects = testfw::default_objects();
      testfw::set_stored(18, "1");
      testfw::set_stored(31, "1");
      break;
    case 1:
      break;  // an empty answer
    case 2:
      xDb.axObjects = objects(xIn);
      break;
    default:
      xDb.axObjects = testfw::default_objects();
      xDb.nFailWith = xIn.ConsumeIntegral<int32_t>();
      xDb.nFailRead = xIn.ConsumeIntegralInRange<int>(0, 3);
      break;
  }
  xDb.unLogSetting = xIn.ConsumeIntegral<uint32_t>();
}

// A circular list around its head, every node linked both ways, every text
// ending inside its field.
void check_list(const ObjList* pxHead) {
  if (pxHead == nullptr) {
    return;
  }
  size_t unNodes = 0;
  for (const ObjList* pxObj = pxHead->pxNext; pxObj != pxHead; pxObj = pxObj->pxNext) {
    if (++unNodes > 10000 || pxObj->pxPrev->pxNext != pxObj || pxObj->pxNext->pxPrev != pxObj) {
      fail("object list links");
    }
    if (memchr(pxObj->sObjName, '\0', sizeof(pxObj->sObjName)) == nullptr) {
      fail("object name not terminated");
    }
    const ParamList* pxParams = &pxObj->xParamList;
    size_t unParams = 0;
    for (const ParamList* pxParam = pxParams->pxNext; pxParam != pxParams;
         pxParam = pxParam->pxNext) {
      if (++unParams > 10000 ||
          memchr(pxParam->sParamName, '\0', sizeof(pxParam->sParamName)) == nullptr ||
          memchr(pxParam->sParamValue, '\0', sizeof(pxParam->sParamValue)) == nullptr) {
        fail("parameter list");
      }
    }
  }
}

void check_file() {
  std::string sFile;
  if (!sandbox::read_file(sandbox::kConfPath, sFile)) {
    return;
  }
  if (std::count(sFile.begin(), sFile.end(), '\n') != 28 || sFile.back() != '\n') {
    fail("the daemon file is not 28 lines");
  }
}

double seconds_since(const timespec& xStart) {
  timespec xNow = {};
  clock_gettime(CLOCK_MONOTONIC, &xNow);
  return static_cast<double>(xNow.tv_sec - xStart.tv_sec) +
         static_cast<double>(xNow.tv_nsec - xStart.tv_nsec) / 1e9;
}

// Whether the daemon nPid has journaled pcEvent ("exit", "pid file written").
bool journaled(pid_t nPid, const char* pcEvent) {
  std::string sJournal;
  sandbox::read_file(sandbox::kDaemonJournal, sJournal);
  return sJournal.find(std::to_string(nPid) + " " + pcEvent + "\n") != std::string::npos;
}

// The parent of nPid, as its status says; 0 when it cannot be read.
pid_t parent_of(pid_t nPid) {
  const std::string sStatus =
      testfw::file_text(("/proc/" + std::to_string(nPid) + "/status").c_str());
  const size_t unAt = sStatus.find("\nPPid:\t");
  return unAt == std::string::npos ? 0 : static_cast<pid_t>(atoi(sStatus.c_str() + unAt + 7));
}

// Whether every live thread of nPid's group runs under SCHED_RR priority 1
// (a leader that ended while a worker serves is a zombie, and aside).
bool serves_in_round_robin(pid_t nPid) {
  const std::string sTasks = "/proc/" + std::to_string(nPid) + "/task";
  std::error_code xError;
  for (const auto& xTask : std::filesystem::directory_iterator(sTasks, xError)) {
    const std::string sStat = testfw::file_text((xTask.path() / "stat").string().c_str());
    const size_t unClose = sStat.rfind(')');
    if (unClose == std::string::npos || unClose + 2 >= sStat.size() || sStat[unClose + 2] == 'Z') {
      continue;
    }
    const auto nTid = static_cast<pid_t>(std::stoi(xTask.path().filename().string()));
    int nPriority = 0;
    const int nPolicy = testfw::policy_of(nTid, &nPriority);
    // A thread gone since it was listed (its daemon leaving) is no fault.
    if (nPolicy >= 0 && (nPolicy != SCHED_RR || nPriority != 1)) {
      return false;
    }
  }
  return true;
}

// The daemon's promises, judged the moment a request returns, except where
// a check says otherwise. bRoundRobinDue: nothing planted at the pid path
// kept a daemon from writing its pid file there, and no wait of this input
// reached its bound (a daemon that the loaded machine made later than a
// second gets SCHED_RR only at its next reload). bCopies: the daemon forks
// copies of itself that take over.
// What is wrong with the mcastd processes and the holders of SCHED_RR
// now, or "": one daemon at most, and only it and what it forked (its
// helpers inherit its class) under SCHED_RR. *pnDaemon: the daemon or 0.
std::string daemons_fault(pid_t* pnDaemon) {
  const std::string sDaemons = sandbox::pids_named("mcastd");
  if (sDaemons.find(' ') != std::string::npos) {
    return "more than one mcastd: [" + sDaemons + "]";
  }
  *pnDaemon = static_cast<pid_t>(atoi(sDaemons.c_str()));
  std::string sOthers;
  for (const pid_t nRr : testfw::pids_of(sandbox::pids_in_round_robin())) {
    if (nRr != *pnDaemon && parent_of(nRr) != *pnDaemon) {
      sOthers += std::to_string(nRr) + " ";
    }
  }
  return sOthers.empty() ? ""
                         : "a process other than the daemon holds SCHED_RR: mcastd [" + sDaemons +
                               "], SCHED_RR [" + sOthers + "]";
}

void check_daemons(bool bRoundRobinDue, bool bCopies) {
  pid_t nDaemon = 0;
  std::string sFault = daemons_fault(&nDaemon);
  // A daemon that forks a copy of itself and exits, or a helper not yet
  // renamed, is two for a moment: a second daemon stays.
  for (int nTry = 0; bCopies && nTry < 2000 && !sFault.empty(); ++nTry) {
    usleep(1000);
    sFault = daemons_fault(&nDaemon);
  }
  if (!sFault.empty()) {
    fail(sFault.c_str());
  }
  const pid_t nPid = nDaemon;
  const std::string sDaemons = nDaemon != 0 ? std::to_string(nDaemon) : "";
  // A daemon still starting, or on its way out after uninitialise, is not
  // the one the library knows.
  if (!sDaemons.empty() && bRoundRobinDue && journaled(nPid, "pid file written") &&
      !journaled(nPid, "exit")) {
    if (!serves_in_round_robin(nPid)) {
      fail("the daemon does not hold SCHED_RR priority 1");
    }
  }
  // Judged the moment the request returns: a restart or reload that wants
  // no daemon returns only once every daemon it signalled has gone, the
  // one it knew and one no pid file named alike (zombies aside). A process
  // still turning into the daemon (not yet started, by its own journal) is
  // not one the library could have seen.
  if (g_nWanted == 0 && !sDaemons.empty() &&
      journaled(nPid, "start conf=/tmp/mcast.conf background=1")) {
    fail("a daemon runs when nothing wants one");
  }
}

// Between requests: a FIFO, a directory or a link at the pid path, or
// nothing there. A directory is rare: every start then waits its full
// second for a pid file that cannot come.
bool plant(FuzzedDataProvider& xIn, bool bRoundRobinDue) {
  sandbox::remove_path(sandbox::kPidPath);
  switch (xIn.ConsumeIntegralInRange<int>(0, 7)) {
    case 0:
    case 1:
      mkfifo(sandbox::kPidPath, 0644);
      return bRoundRobinDue;
    case 2:
    case 3:
      (void)(symlink("/run/elsewhere", sandbox::kPidPath) < 0);
      return bRoundRobinDue;
    case 7:
      mkdir(sandbox::kPidPath, 0755);
      return false;
    default:
      return bRoundRobinDue;
  }
}

void one_request(FuzzedDataProvider& xIn, bool& bRoundRobinDue, const Habit& xHabit) {
  unlibtervaneLogLevel = xIn.ConsumeIntegral<uint16_t>();
  unlibtervaneLogType = xIn.ConsumeIntegral<uint16_t>();
  const int32_t nLive = help_test_live();
  SlRequest xReq = {};
  xReq.unId = xIn.ConsumeIntegral<uint16_t>();
  // Mostly one operation, modify and notify most often; now and then any
  // bits at all.
  constexpr uint32_t kOps[] = {SL_OP_INIT,   SL_OP_UNINIT, SL_OP_GET,    SL_OP_MODIFY,
                               SL_OP_MODIFY, SL_OP_NOTIFY, SL_OP_NOTIFY, SL_OP_NOTIFY};
  const size_t unOp = xIn.ConsumeIntegralInRange<size_t>(0, std::size(kOps));
  xReq.unOps = unOp < std::size(kOps) ? kOps[unOp] : xIn.ConsumeIntegral<uint32_t>();
  const size_t unNotify = xIn.ConsumeIntegralInRange<size_t>(0, std::size(kNotifyIds));
  xReq.unNotifyId =
      unNotify < std::size(kNotifyIds) ? kNotifyIds[unNotify] : xIn.ConsumeIntegral<uint32_t>();
  std::vector<std::pair<std::string, std::string>> axPairs;
  if (xIn.ConsumeBool()) {
    // An event as the gateway sends it: some of the known names, once each.
    for (const char* pcName : kNotifyNames) {
      if (xIn.ConsumeBool()) {
        axPairs.emplace_back(pcName, name(xIn, kNotifyValues, std::size(kNotifyValues), 1100));
      }
    }
  } else {
    axPairs.resize(xIn.ConsumeIntegralInRange<size_t>(0, 5));
    for (auto& [sName, sValue] : axPairs) {
      sName = name(xIn, kNotifyNames, std::size(kNotifyNames));
      sValue = name(xIn, kNotifyValues, std::size(kNotifyValues), 1100);
    }
  }
  testfw::NotifyParams xParams(axPairs);
  xReq.pxParamList = xParams.head();
  ObjList* pxList = xIn.ConsumeBool() ? testfw::make_list(objects(xIn)) : nullptr;
  xReq.pxObjList = pxList;
  // Now and then one allocation of the request fails.
  help_test_fail_allocation(
      xIn.ConsumeIntegralInRange<int>(0, 3) == 0 ? xIn.ConsumeIntegralInRange<uint32_t>(1, 64) : 0);

  g_nWanted = -1;
  platform_journal_clear();
  timespec xStart = {};
  clock_gettime(CLOCK_MONOTONIC, &xStart);
  const int32_t nReturned = sl_mcast_handler(testfw::to_call(), &xReq);
  const double dSeconds = seconds_since(xStart);
  if (dSeconds > kLongestRequestSeconds) {
    fail("a request took longer than its daemon's waits allow");
  }
  bRoundRobinDue = bRoundRobinDue && dSeconds < kShortestBound;
  help_test_fail_allocation(0);

  const int32_t anKnown[] = {0, -1, -10, -212, -217, -251};
  if (std::find(std::begin(anKnown), std::end(anKnown), xReq.nStatus) == std::end(anKnown) &&
      (xReq.unOps & SL_OP_UNINIT) == 0) {
    fail("unknown status");
  }
  if (nReturned != xReq.nStatus) {
    fail("the handler returned another value than nStatus");
  }
  check_list(pxList);
  if (xReq.pxObjList != pxList) {
    check_list(xReq.pxObjList);
    testfw::free_list(xReq.pxObjList);
  }
  testfw::free_list(pxList);
  if (help_test_live() != nLive) {
    fail("an object list leaked");
  }
  check_file();
  // Where copies come and go, the one the class was given to may be leaving.
  check_daemons(bRoundRobinDue && !xHabit.bClassLate && !xHabit.bCopies, xHabit.bCopies);
}

// The state every input starts from: no daemon, no files, a fresh load of
// the library as far as its daemon goes.
void start_afresh() {
  // Every process of an earlier input goes, a shell's child not yet turned
  // into mcastd included.
  for (std::string sPids; !(sPids = sandbox::pids_besides(getpid())).empty();) {
    for (pid_t nPid : testfw::pids_of(sPids)) {
      kill(nPid, SIGKILL);
    }
    usleep(200);
  }
  unlink(sandbox::kConfPath);
  unlink(sandbox::kDaemonJournal);
  sandbox::remove_path(sandbox::kPidPath);
  testfw::fresh_load();
  for (const mcastd::Knob& xKnob : mcastd::kKnobs) {
    unsetenv(xKnob.pcVariable);  // an earlier input's habit
  }
  platform_journal_clear();
  testfw::syslog_entries().clear();  // the captured log would grow without end
}

int one_input(const uint8_t* pucData, size_t unSize) {
  FuzzedDataProvider xIn(pucData, unSize);
  start_afresh();
  const Behaviour& xHow =
      kBehaviours[xIn.ConsumeIntegralInRange<size_t>(0, std::size(kBehaviours) - 1)];
  testfw::set_daemon_knob("pid-delay", xHow.pcPidDelayMs);
  testfw::set_daemon_knob("exit-delay", xHow.pcExitDelayMs);
  testfw::set_daemon_knob("ignore-sigint", xHow.pcIgnoreSigint);
  testfw::set_daemon_knob("pid-file-at-exit", xHow.pcPidFileAtExit);
  const Habit& xHabit = kHabits[xIn.ConsumeIntegralInRange<size_t>(0, std::size(kHabits) - 1)];
  if (xHabit.pcKnob != nullptr && (std::string(xHabit.pcKnob) != "drop-user" || geteuid() == 0)) {
    testfw::set_daemon_knob(xHabit.pcKnob, xHabit.pcValue);
  }
  database(xIn);
  bool bRoundRobinDue = true;
  for (size_t unSteps = xIn.ConsumeIntegralInRange<size_t>(1, 4); unSteps != 0; --unSteps) {
    if (xIn.ConsumeIntegralInRange<int>(0, 3) == 0) {
      bRoundRobinDue = plant(xIn, bRoundRobinDue);
    }
    one_request(xIn, bRoundRobinDue, xHabit);
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t unSize) {
  return one_input(pucData, unSize);
}
