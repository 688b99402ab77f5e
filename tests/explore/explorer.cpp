// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Every sequence of up to DEPTH requests (3 in the test command), from every
// starting state, each under every daemon habit and every environment, with
// the daemon's promises checked after every step. Real stand-in daemons,
// in sandboxes of their own, one per worker; the library's clock is
// virtual (world.h), so every run gives the same result.
//
// Grouping: requests that ask the same of the daemon and the files are
// explored through one member of their group. The WAN notifications that
// restart the daemon on a new upstream (73, 100) are one group, the
// removals (58, 74, 103, 134) another. Before the space is explored, every
// member of a group is sent from every starting state under every habit and
// environment, and must give what its group's first member gives: the
// status, the daemon verbs it asked for, the daemons left and whether the
// file was written. The space before and after grouping is printed.
//
// States: two sequences that leave the same state (state_of) are followed
// on as one, breadth first, from the first that reached it. Each sequence
// that left a state already followed is continued by one request, each
// request in turn, and must give what the first gave: so a state that left
// out something a request acts on is a broken promise, not a hole.
//
// A broken promise prints the starting state, the habit, the environment
// and the requests, as a tervane-host scenario and as a table row.
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "config/switches.h"
#include "explore/world.h"
#include "help_control.h"
#include "journal.h"
#include "sandbox/sandbox.h"
#include "scapi_control.h"
#include "support/daemon.h"
#include "support/framework.h"
#include "support/fresh_load.h"
#include "support/operations.h"
#include "tervane/tervane.h"

// What the daemon control was asked, seen by wrapping its entry point
// (the linker's --wrap, whose reserved names it gives): each verb with
// whether a daemon was wanted.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
namespace {
std::string g_sVerbs;
int g_nWanted = -1;
}  // namespace
extern "C" void __real_sl_mcastSignalDaemon(int32_t nSignal, const McastConfig* pxCfg) noexcept;
extern "C" void __wrap_sl_mcastSignalDaemon(int32_t nSignal, const McastConfig* pxCfg) noexcept {
  const bool bWanted = pxCfg != nullptr && tervane::any_switch_on(*pxCfg);
  g_sVerbs += std::to_string(nSignal) + (bWanted ? "+ " : "- ");
  if (nSignal == SIGINT || nSignal == SIGHUP) {
    g_nWanted = bWanted ? 1 : 0;
  }
  __real_sl_mcastSignalDaemon(nSignal, pxCfg);
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)

namespace {

using testfw::Operation;

constexpr const char* kIgmp = "Device.X_VENDOR_COM_Mcast.IGMPParameters";
constexpr const char* kMld = "Device.X_VENDOR_COM_Mcast.MLDParameters";

// The longest a request may take on the library's clock: two daemon verbs,
// each waiting at most 1 s for an exit, 2 s after SIGKILL and 1 s for a pid
// file.
constexpr int64_t kRequestBoundMs = int64_t{2} * (1000 + 2000 + 1000);

// What a request's status is: as its operation answers, -1 where the
// daemon's file cannot be written and it writes one, and for uninitialise 0
// exactly when some mcastd heard its signal.
enum class Answer : uint8_t { Fixed, Writes, SignalsByName };

struct Request {
  const char* pcName;
  int nGroup;  // requests of one group ask the same of the daemon and files
  Operation xOp;
  Answer eAnswer;
  const char* pcHost;  // as tervane-host takes it; null: a notification, from its operation
  // A modify that the framework stores once it succeeds: snooping, 0 or 1.
  const char* pcStores = nullptr;
};

const std::vector<Request>& requests() {
  static const std::vector<Request> axRequests = {
      {"init", 0, {"init", SL_OP_INIT, {}, 0, {}, 0}, Answer::Writes, "init"},
      {"uninit", 1, {"uninit", SL_OP_UNINIT, {}, 0, {}, -1}, Answer::SignalsByName, "uninit"},
      {"modify on",
       2,
       {"modify on",
        SL_OP_MODIFY,
        {{kIgmp, {{18, "SnoopingStatus", "1"}}}, {kMld, {{31, "SnoopingStatus", "1"}}}},
        0,
        {},
        0},
       Answer::Writes,
       "modify IGMP 18=1 MLD 31=1",
       "1"},
      {"modify off",
       3,
       {"modify off",
        SL_OP_MODIFY,
        {{kIgmp, {{18, "SnoopingStatus", "0"}}}, {kMld, {{31, "SnoopingStatus", "0"}}}},
        0,
        {},
        0},
       Answer::Writes,
       "modify IGMP 18=0 MLD 31=0",
       "0"},
      {"ranged modify",
       4,
       {"ranged", SL_OP_MODIFY, {{kIgmp, {{10, "QueryResponseInterval", "500"}}}}, 0, {}, -217},
       Answer::Fixed,
       "modify IGMP 10=500"},
      {"general query",
       5,
       {"query", SL_OP_MODIFY, {{kMld, {{34, "GeneralQuery", "1"}}}}, 0, {}, 0},
       Answer::Fixed,
       "modify MLD 34=1"},
      {"notify 73",
       6,
       {"73", SL_OP_NOTIFY, {}, 73, {{"conn_ifname", "ppp0"}}, 0},
       Answer::Fixed,
       nullptr},
      {"notify 100",
       6,
       {"100", SL_OP_NOTIFY, {}, 100, {{"conn_ifname", "ppp0"}}, 0},
       Answer::Fixed,
       nullptr},
      {"notify 89 up",
       7,
       {"89", SL_OP_NOTIFY, {}, 89, {{"new_conn_ifname", "ppp0"}, {"new_wanstatus", "Up"}}, 0},
       Answer::Fixed,
       nullptr},
      {"notify 58",
       8,
       {"58", SL_OP_NOTIFY, {}, 58, {{"conn_ifname", "eth0"}}, 0},
       Answer::Fixed,
       nullptr},
      {"notify 74",
       8,
       {"74", SL_OP_NOTIFY, {}, 74, {{"conn_ifname", "eth0"}}, 0},
       Answer::Fixed,
       nullptr},
      {"notify 103",
       8,
       {"103", SL_OP_NOTIFY, {}, 103, {{"conn_ifname", "eth0"}}, 0},
       Answer::Fixed,
       nullptr},
      {"notify 134",
       8,
       {"134", SL_OP_NOTIFY, {}, 134, {{"bridge_connname", "br0"}}, 0},
       Answer::Fixed,
       nullptr},
      {"notify 2",
       9,
       {"2", SL_OP_NOTIFY, {}, 2, {{"conn_ifname", "ppp0"}}, 0},
       Answer::Fixed,
       nullptr},
  };
  return axRequests;
}

// The first member of each group.
std::vector<const Request*> explored_requests() {
  std::vector<const Request*> apOut;
  for (const Request& xReq : requests()) {
    if (apOut.empty() || apOut.back()->nGroup != xReq.nGroup) {
      apOut.push_back(&xReq);
    }
  }
  return apOut;
}

struct Habit {
  const char* pcName;
  std::vector<std::pair<const char*, const char*>> axKnobs = {};
  explore::KillLands eKill = explore::KillLands::AtOnce;
  bool bDiesBetween = false;  // killed beside the library after each request
  bool bRoot = false;         // drops to another user: only as root
  // Forks a copy that serves on while it exits: for a moment, the two are
  // seen as two daemons (one counted before its exit, the other once its
  // parent has gone).
  bool bCopies = false;
  // A copy or worker it makes right after naming itself may still be in
  // the making when the library gives it the class, and then gets the class
  // only at the next reload: whether it holds it is not part of the state.
  bool bClassLate = false;
};

// FIFOs a held daemon waits at: one no one writes, one written after each
// request (the daemon acts once the library has stopped waiting for it).
constexpr const char* kHold = "/run/explore-hold";
constexpr const char* kLater = "/run/explore-later";

const std::vector<Habit>& habits() {
  static const std::vector<Habit> axHabits = {
      {"prompt", {}},
      {"slow to write its pid file", {{"pid-hold", kLater}}},
      {"never writes its pid file", {{"pid-hold", kHold}}},
      {"ignores SIGINT", {{"ignore-sigint", "1"}}},
      {"slow to exit", {{"exit-hold", kLater}}},
      {"slow to die after SIGKILL", {{"ignore-sigint", "1"}}, explore::KillLands::AfterRequest},
      {"stuck after SIGKILL", {{"ignore-sigint", "1"}}, explore::KillLands::Never},
      {"forks helpers on SIGHUP", {{"fork-on-sighup", "1"}}},
      {.pcName = "dies by itself between requests", .bDiesBetween = true},
      {"pid file 0666", {{"pid-mode", "0666"}}},
      {.pcName = "drops to another user", .axKnobs = {{"drop-user", "65534"}}, .bRoot = true},
      {.pcName = "re-forks on SIGHUP", .axKnobs = {{"refork-on-sighup", "1"}}, .bCopies = true},
      // Its copy is forked once the request has returned: a fork while the
      // library looks is DaemonHabitsTest's.
      {.pcName = "pid file, then a fork",
       .axKnobs = {{"pid-then-fork", "1"}, {"fork-hold", kLater}},
       .bCopies = true},
      {.pcName = "the main thread ends, a worker serves",
       .axKnobs = {{"leader-exits", "1"}},
       .bClassLate = true},
  };
  return axHabits;
}

struct Env {
  const char* pcName;
  std::function<void()> fnArm;
  std::function<void()> fnDisarm;
  bool bUnwritable;    // the daemon's file cannot be written
  bool bUnseen;        // /proc cannot be read, by the library or by process control
  const char* pcHost;  // as tervane-host takes it, or null where it cannot
};

rlimit g_xLimit = {};

// Lets this process open only nFree more descriptors.
void limit_descriptors(int nFree) {
  getrlimit(RLIMIT_NOFILE, &g_xLimit);
  const int nLowest = open("/dev/null", O_RDONLY | O_CLOEXEC);
  close(nLowest);
  const rlimit xFew = {static_cast<rlim_t>(nLowest + nFree), g_xLimit.rlim_max};
  setrlimit(RLIMIT_NOFILE, &xFew);
}

const std::vector<Env>& environments() {
  static const std::vector<Env> axEnvs = {
      {"normal", [] {}, [] {}, false, false, ""},
      {"the file unwritable", [] { sandbox::set_tmp(0, true); }, [] { sandbox::set_tmp(0, false); },
       true, false, "tmp 0 ro"},
      {"spawns refused", [] { scapi_test_refuse_spawns(true); },
       [] { scapi_test_refuse_spawns(false); }, false, false, nullptr},
      {"descriptors exhausted", [] { limit_descriptors(0); },
       [] { setrlimit(RLIMIT_NOFILE, &g_xLimit); }, true, true, nullptr},
      // Enough to write the file one descriptor at a time, not to look at
      // a process from a walk of /proc.
      {"one descriptor left", [] { limit_descriptors(1); },
       [] { setrlimit(RLIMIT_NOFILE, &g_xLimit); }, false, true, nullptr},
      {"/proc unreadable",
       [] { mount("explore", "/proc", "tmpfs", MS_NOSUID | MS_NODEV, "size=64k"); },
       [] { umount2("/proc", MNT_DETACH); }, false, true, nullptr},
  };
  return axEnvs;
}

// Snooping as the framework stores it.
const char* g_pcStored = "1";

// Sends a request as the framework does; the framework keeps what a
// successful modify set.
int32_t send(const Request& xReq) {
  const int32_t nStatus =
      testfw::send(sl_mcast_handler, xReq.xOp, [](const std::function<void()>& fn) { fn(); });
  if (nStatus == 0 && xReq.pcStores != nullptr) {
    testfw::set_stored(18, xReq.pcStores);
    testfw::set_stored(31, xReq.pcStores);
    g_pcStored = xReq.pcStores;
  }
  return nStatus;
}

double seconds_since(const timespec& xStart) {
  timespec xNow = {};
  clock_gettime(CLOCK_MONOTONIC, &xNow);
  return static_cast<double>(xNow.tv_sec - xStart.tv_sec) +
         static_cast<double>(xNow.tv_nsec - xStart.tv_nsec) / 1e9;
}

// Another program's process named mcastd: a copy of cat, reading a pipe
// that stays open.
int g_nOtherInput = -1;
pid_t start_other_program() {
  mkdir("/run/other", 0755);
  std::string sCat;
  sandbox::read_file("/bin/cat", sCat);
  sandbox::write_file("/run/other/mcastd", sCat);
  chmod("/run/other/mcastd", 0755);
  int anPipe[2];
  if (pipe2(anPipe, O_CLOEXEC) != 0) {
    return 0;
  }
  const pid_t nPid = fork();
  if (nPid == 0) {
    dup2(anPipe[0], 0);
    execl("/run/other/mcastd", "mcastd", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(anPipe[0]);
  g_nOtherInput = anPipe[1];
  return nPid;
}

struct Start {
  const char* pcName;
  std::function<void(const Habit&)> fnMake;
  const char* pcHost;  // the scenario's first lines
};

void set_knobs(const Habit& xHabit) {
  for (const auto& [pcWord, pcValue] : xHabit.axKnobs) {
    testfw::set_daemon_knob(pcWord, pcValue);
  }
}

const std::vector<Start>& starts() {
  static const std::vector<Start> axStarts = {
      {"no daemon", [](const Habit&) {}, ""},
      {"our daemon, known", [](const Habit&) { (void)send(requests()[2]); },
       "modify IGMP 18=1 MLD 31=1\n"},
      {"our daemon, unknown to a fresh load",
       [](const Habit&) {
         (void)send(requests()[2]);
         testfw::fresh_load();
       },
       "sh /opt/zandor/usr/sbin/mcastd -b -c /tmp/mcast.conf &\n"},
      {"a stale pid file",
       [](const Habit&) { sandbox::write_file(sandbox::kPidPath, "4194000\n"); },
       "sh echo 4194000 > /var/run/mcastd.pid\n"},
      {"a pid file naming another program's mcastd",
       [](const Habit&) {
         const pid_t nOther = start_other_program();
         sandbox::write_file(sandbox::kPidPath, std::to_string(nOther) + "\n");
       },
       "sh cp /bin/cat /run/mcastd && (sleep 1000 | /run/mcastd &) && pidof mcastd > "
       "/var/run/mcastd.pid\n"},
      {"a daemon still leaving after uninitialise",
       [](const Habit& xHabit) {
         testfw::set_daemon_knob("ignore-sigint", "1");
         (void)send(requests()[2]);
         testfw::set_daemon_knob("ignore-sigint", "0");
         set_knobs(xHabit);
         (void)send(requests()[1]);
       },
       "daemon ignore-sigint=1\nmodify IGMP 18=1 MLD 31=1\nuninit\n"},
  };
  return axStarts;
}

struct Sequence {
  const Start* pxStart;
  const Habit* pxHabit;
  const Env* pxEnv;
  std::vector<const Request*> apRequests;
};

// What the library learnt of its daemon, its processes named as the census
// names them.
std::string library_state(const explore::Census& xCensus) {
  const tervane::KnownState& xKnown = tervane::g_xKnown;
  std::string sOut =
      "knows " + xCensus.name(xKnown.xDaemon.nPid, xKnown.xDaemon.unStartTicks) + " leaving " +
      xCensus.name(xKnown.xLeaving.nPid, xKnown.xLeaving.unStartTicks) + " stuck " +
      xCensus.name(xKnown.xStuck.nPid, xKnown.xStuck.unStartTicks) + " search " +
      std::to_string(static_cast<int>(xKnown.eSearch)) + (xKnown.bReloaded ? " reloaded" : "");
  if (xKnown.eSearch == tervane::Search::UntilNamed) {
    sOut +=
        " for " + std::to_string(std::max<int64_t>(0, xKnown.nSearchEnd - explore::virtual_ms()));
  }
  return sOut;
}

// The state after a step, as text: all that a later request can act on or
// be judged by. The processes (world.h), what the library knows of them,
// the pid file, /tmp, the switches and the stored settings; no pid and no
// time, only ranks and what is left of the library's search. Two
// sequences that leave the same state are followed on as one.
std::string state_of(const Habit& xHabit) {
  const explore::Census xCensus = explore::census(!xHabit.bClassLate);
  std::string sOut = xCensus.sText;
  sOut += library_state(xCensus);
  struct stat xPid = {};
  std::string sText;
  if (lstat(sandbox::kPidPath, &xPid) == 0 && sandbox::read_file(sandbox::kPidPath, sText)) {
    char* pcEnd = nullptr;
    const long nNamed = strtol(sText.c_str(), &pcEnd, 10);
    sOut += "\npid file " + std::to_string(xPid.st_mode) + " " + std::to_string(xPid.st_uid) + " " +
            (pcEnd != sText.c_str() && nNamed > 0 && nNamed < INT32_MAX
                 ? xCensus.name(static_cast<int32_t>(nNamed)) + pcEnd
                 : sText);
  }
  sOut += "\n" + sandbox::tmp_listing();
  for (const char* pcSwitch : {sandbox::kIgmpSwitch, sandbox::kMldSwitch}) {
    sandbox::read_file(pcSwitch, sText);
    sOut += "switch " + sText + "\n";
  }
  for (const testfw::Object& xObject : testfw::db().axObjects) {
    sOut += xObject.sName;
    for (const testfw::Param& xParam : xObject.axParams) {
      sOut += " " + std::to_string(xParam.nId) + "=" + xParam.sValue;
    }
    sOut += "\n";
  }
  return sOut;
}

// A request as tervane-host takes it: a notification is its identifier and
// its parameters.
std::string host_words(const Request& xReq) {
  if (xReq.pcHost != nullptr) {
    return xReq.pcHost;
  }
  std::string sOut = "notify " + std::to_string(xReq.xOp.unNotifyId);
  for (const auto& [sName, sValue] : xReq.xOp.axParams) {
    sOut += " ";
    sOut += sName;
    sOut += "=";
    sOut += sValue;
  }
  return sOut;
}

std::string scenario(const Sequence& xSeq) {
  std::string sOut = "# " + std::string(xSeq.pxStart->pcName) + "; " + xSeq.pxHabit->pcName + "; " +
                     xSeq.pxEnv->pcName + "\nmodify IGMP 18=1 MLD 31=1\n";
  std::string sKnobs;
  for (const auto& [pcWord, pcValue] : xSeq.pxHabit->axKnobs) {
    sKnobs += std::string(" ") + pcWord + "=" + pcValue;
  }
  if (!sKnobs.empty()) {
    sOut += "daemon" + sKnobs + "\n";
  }
  sOut += xSeq.pxStart->pcHost;
  if (xSeq.pxEnv->pcHost == nullptr) {
    sOut += std::string("# every request below in this environment: ") + xSeq.pxEnv->pcName + "\n";
  } else if (*xSeq.pxEnv->pcHost != '\0') {
    sOut += std::string(xSeq.pxEnv->pcHost) + "\n";
  }
  for (const Request* pxReq : xSeq.apRequests) {
    sOut += host_words(*pxReq) + "\nstatus\n";
  }
  return sOut;
}

std::string table_row(const Sequence& xSeq) {
  std::string sOut = std::string("{\"") + xSeq.pxStart->pcName + "\", \"" + xSeq.pxHabit->pcName +
                     "\", \"" + xSeq.pxEnv->pcName + "\", {";
  const char* pcBefore = "\"";
  for (const Request* pxReq : xSeq.apRequests) {
    sOut += pcBefore;
    sOut += pxReq->pcName;
    sOut += "\"";
    pcBefore = ", \"";
  }
  return sOut + "}},";
}

// What one request left, to compare the members of a group.
std::string signature(int32_t nStatus) {
  std::string sText;
  return std::to_string(nStatus) + " [" + g_sVerbs + "] " +
         std::to_string(testfw::our_daemons().size()) +
         (sandbox::read_file(sandbox::kConfPath, sText) ? " file" : " none");
}

// Whether a process named mcastd is there to hear a signal by name, a
// zombie not yet reaped too.
bool any_named_mcastd() {
  for (const pid_t nPid : testfw::pids_of(sandbox::pids_besides(getpid()))) {
    std::string sName;
    sandbox::read_file(("/proc/" + std::to_string(nPid) + "/comm").c_str(), sName);
    if (sName == "mcastd\n") {
      return true;
    }
  }
  return false;
}

// Runs xSeq; what it broke ("" for nothing), with the signature of each
// step into *pasSteps and the state it left into *psState.
std::string run(const Sequence& xSeq, std::vector<std::string>* pasSteps, std::string* psState) {
  const std::string sLeft = explore::end_all();
  if (!sLeft.empty()) {
    return "processes that would not end: " + sLeft;
  }
  if (g_nOtherInput >= 0) {
    close(g_nOtherInput);
    g_nOtherInput = -1;
  }
  sandbox::reset();
  testfw::fresh_load();
  testfw::db() = testfw::TestDatabase{};
  testfw::db().axObjects = testfw::default_objects();
  testfw::db().bWholeFields = false;
  testfw::set_stored(18, "1");
  testfw::set_stored(31, "1");
  g_pcStored = "1";
  testfw::set_stored(4, "eth0,ppp0");
  unlibtervaneLogLevel = 0;
  set_knobs(*xSeq.pxHabit);
  explore::set_kill_landing(xSeq.pxHabit->eKill);
  xSeq.pxStart->fnMake(*xSeq.pxHabit);
  explore::land_held_kills(false);
  if (!explore::wait_quiet()) {
    return "the start never settled: " + explore::unsettled();
  }
  int nStep = 0;
  for (const Request* pxReq : xSeq.apRequests) {
    const std::string sStep =
        "after request " + std::to_string(++nStep) + " (" + pxReq->pcName + "): ";
    const int32_t nLive = help_test_live();
    const int nFds = explore::descriptors_open();
    const bool bAnyNamed = any_named_mcastd();
    const int64_t nBegan = explore::virtual_ms();
    g_sVerbs.clear();
    g_nWanted = -1;
    xSeq.pxEnv->fnArm();
    const int32_t nStatus = send(*pxReq);
    xSeq.pxEnv->fnDisarm();
    // The request's own status, from its operation and the environment.
    int32_t nWant = pxReq->xOp.nStatus;
    if (pxReq->eAnswer == Answer::Writes && xSeq.pxEnv->bUnwritable) {
      nWant = -1;
    } else if (pxReq->eAnswer == Answer::SignalsByName) {
      nWant = bAnyNamed && !xSeq.pxEnv->bUnseen ? 0 : -1;
    }
    if (nStatus != nWant) {
      return sStep + "status " + std::to_string(nStatus) + ", not " + std::to_string(nWant);
    }
    if (explore::virtual_ms() - nBegan > kRequestBoundMs) {
      return sStep + "took " + std::to_string(explore::virtual_ms() - nBegan) + " ms";
    }
    if (help_test_live() != nLive || explore::descriptors_open() != nFds) {
      return sStep + "a list object or a descriptor leaked";
    }
    // The moment it returns: one daemon at most (for a daemon that forks
    // its copy, once that has settled), none where none is wanted (unless
    // it outlived SIGKILL, or the library could not see it).
    size_t unOurs = testfw::our_daemons().size();
    if (unOurs > 1 && xSeq.pxHabit->bCopies && explore::wait_quiet()) {
      unOurs = testfw::our_daemons().size();
    }
    if (unOurs > 1) {
      return sStep + std::to_string(unOurs) + " daemons: " + testfw::daemon_pids();
    }
    if (g_nWanted == 0 && unOurs != 0 && !xSeq.pxEnv->bUnseen &&
        xSeq.pxHabit->eKill == explore::KillLands::AtOnce) {
      return sStep + "a daemon runs when none is wanted: " + testfw::daemon_pids();
    }
    const std::string sVerbs = g_sVerbs;
    explore::land_held_kills(false);
    // A daemon on its way to its hold reaches it before the hold is let
    // go: a FIFO opened before its reader comes lets no one go.
    if (!explore::wait_quiet()) {
      return sStep + "never settled: " + explore::unsettled();
    }
    explore::release(kLater);
    if (xSeq.pxHabit->bDiesBetween) {
      for (const pid_t nPid : testfw::our_daemons()) {
        kill(nPid, SIGKILL);
      }
    }
    if (!explore::wait_quiet()) {
      return sStep + "never settled: " + explore::unsettled();
    }
    // What it left, once its daemons have settled: a daemon that forks is
    // two for a moment.
    g_sVerbs = sVerbs;
    pasSteps->push_back(signature(nStatus));
    const std::string sFault = testfw::daemon_promise_fault();
    if (!sFault.empty()) {
      return sStep + sFault;
    }
    // The file and the switch say what is stored, once written.
    std::string sFile;
    std::string sSwitch;
    if (nStatus == 0 && pxReq->eAnswer == Answer::Writes) {
      sandbox::read_file(sandbox::kConfPath, sFile);
      sandbox::read_file(sandbox::kIgmpSwitch, sSwitch);
      const std::string sStored = g_pcStored;
      if (sFile.find("mcast_igmp_snooping_status=\"" + sStored + "\"") == std::string::npos ||
          (!xSeq.pxEnv->bUnseen && atoi(sSwitch.c_str()) != atoi(sStored.c_str()))) {
        std::string sWhy = sStep;
        sWhy += "the file or the switch is not what is stored (";
        sWhy += sStored;
        sWhy += "): switch \"";
        sWhy += sSwitch;
        sWhy += sFile.empty() ? "\", file missing" : "\", file without it";
        return sWhy;
      }
    }
  }
  *psState = state_of(*xSeq.pxHabit);
  explore::land_held_kills(true);
  return "";
}

struct Options {
  int nDepth = 3;
  int nWorkers = 1;
  int nWorker = 0;  // this worker's share: the sequences of its index
  // Only the starts, habits and environments whose names hold these.
  std::string sStart;
  std::string sHabit;
  std::string sEnv;
};

// Every sequence of the space, by number.
struct Space {
  std::vector<const Request*> apRequests;
  size_t unSequences = 0;
  int nDepth = 0;
  Sequence at(size_t unIndex) const {
    Sequence xSeq;
    for (int n = 0; n < nDepth; ++n) {
      xSeq.apRequests.push_back(apRequests[unIndex % apRequests.size()]);
      unIndex /= apRequests.size();
    }
    xSeq.pxEnv = &environments()[unIndex % environments().size()];
    unIndex /= environments().size();
    xSeq.pxHabit = &habits()[unIndex % habits().size()];
    unIndex /= habits().size();
    xSeq.pxStart = &starts()[unIndex];
    return xSeq;
  }
};

Space space(const std::vector<const Request*>& apRequests, int nDepth) {
  Space xSpace{apRequests, starts().size() * habits().size() * environments().size(), nDepth};
  for (int n = 0; n < nDepth; ++n) {
    xSpace.unSequences *= apRequests.size();
  }
  return xSpace;
}

Options g_xOptions;

bool chosen(const Sequence& xSeq) {
  return (xSeq.pxHabit->bRoot ? geteuid() == 0 : true) &&
         std::string(xSeq.pxStart->pcName).find(g_xOptions.sStart) != std::string::npos &&
         std::string(xSeq.pxHabit->pcName).find(g_xOptions.sHabit) != std::string::npos &&
         std::string(xSeq.pxEnv->pcName).find(g_xOptions.sEnv) != std::string::npos;
}
int g_nReport = -1;  // where a worker writes its counts
// The next start, habit and environment a worker takes, shared by all: the
// slow ones do not pile up on one worker.
std::atomic<size_t>* g_punNextTriple = nullptr;

// One write, so that the workers' findings do not interleave.
void report_finding(const Sequence& xSeq, const std::string& sWhat) {
  std::string sOut = "explore: a broken promise: " + sWhat + "\n  start: " + xSeq.pxStart->pcName +
                     "\n  habit: " + xSeq.pxHabit->pcName +
                     "\n  environment: " + xSeq.pxEnv->pcName + "\n  requests:";
  for (const Request* pxReq : xSeq.apRequests) {
    sOut += std::string(" [") + pxReq->pcName + "]";
  }
  sOut += "\n  as a tervane-host scenario:\n" + scenario(xSeq) + "  as a table row:\n    " +
          table_row(xSeq) + "\n";
  (void)(write(STDERR_FILENO, sOut.data(), sOut.size()) < 0);
}

struct Counts {
  size_t unRun = 0;
  size_t unFindings = 0;
  size_t unMerged = 0;       // sequences that left a state already followed
  size_t unChecked = 0;      // of them, continued to check the state is the whole state
  std::set<size_t> xStates;  // of every start, habit and environment
};

// One start, habit and environment: every sequence of up to the depth's
// requests, breadth first, each state followed on once, from the first
// sequence that reached it. A sequence that leaves a state already
// followed is continued by one request (each in turn) and must then give
// what the first did: the same step and the same state. So a state that
// left out something a request acts on shows as a broken promise.
void explore_from(const Sequence& xBase, Counts* pxCounts) {
  const std::vector<const Request*> apRequests = explored_requests();
  struct Followed {
    std::vector<const Request*> apPrefix;
    std::vector<std::string> asNext;  // by request: step and state, "" where it broke
  };
  std::vector<Followed> axFollowed;
  std::map<std::string, size_t> xSeen;  // state: its index in axFollowed
  std::vector<std::pair<std::vector<const Request*>, size_t>> axMerged;  // and the state's index
  std::vector<size_t> aunLevel;  // states first reached at the last depth
  const auto follow = [&](const std::vector<const Request*>& apPrefix, int nDepth) -> std::string {
    Sequence xSeq = xBase;
    xSeq.apRequests = apPrefix;
    std::vector<std::string> asSteps;
    std::string sState;
    const std::string sBroken = run(xSeq, &asSteps, &sState);
    ++pxCounts->unRun;
    if (!sBroken.empty()) {
      report_finding(xSeq, sBroken);
      ++pxCounts->unFindings;
      return "";
    }
    pxCounts->xStates.insert(std::hash<std::string>{}(std::string(xBase.pxHabit->pcName) + "\n" +
                                                      xBase.pxEnv->pcName + "\n" + sState));
    const auto [itAt, bNew] = xSeen.emplace(sState, axFollowed.size());
    if (bNew) {
      axFollowed.push_back({apPrefix, std::vector<std::string>(apRequests.size())});
      aunLevel.push_back(itAt->second);
    } else if (nDepth < g_xOptions.nDepth) {
      axMerged.emplace_back(apPrefix, itAt->second);
    }
    return (asSteps.empty() ? std::string() : asSteps.back()) + "\n" + sState;
  };
  (void)follow({}, 0);
  for (int nDepth = 1; nDepth <= g_xOptions.nDepth; ++nDepth) {
    const std::vector<size_t> aunFrom = std::exchange(aunLevel, {});
    for (const size_t unFrom : aunFrom) {
      for (size_t unReq = 0; unReq < apRequests.size(); ++unReq) {
        std::vector<const Request*> apSeq = axFollowed[unFrom].apPrefix;
        apSeq.push_back(apRequests[unReq]);
        const std::string sNext = follow(apSeq, nDepth);
        axFollowed[unFrom].asNext[unReq] = sNext;
      }
    }
  }
  pxCounts->unMerged += axMerged.size();
  size_t unTurn = 0;
  for (const auto& [apPrefix, unState] : axMerged) {
    const size_t unReq = unTurn++ % apRequests.size();
    const std::string& sFirst = axFollowed[unState].asNext[unReq];
    if (sFirst.empty()) {
      continue;  // it broke a promise, reported already
    }
    Sequence xSeq = xBase;
    xSeq.apRequests = apPrefix;
    xSeq.apRequests.push_back(apRequests[unReq]);
    std::vector<std::string> asSteps;
    std::string sState;
    const std::string sBroken = run(xSeq, &asSteps, &sState);
    ++pxCounts->unRun;
    ++pxCounts->unChecked;
    const std::string sGot = asSteps.back() + "\n" + sState;
    if (!sBroken.empty() || sGot != sFirst) {
      Sequence xFirst = xBase;
      xFirst.apRequests = axFollowed[unState].apPrefix;
      xFirst.apRequests.push_back(apRequests[unReq]);
      report_finding(xSeq, "left the state that " + table_row(xFirst) +
                               " left, yet went on otherwise: " +
                               (sBroken.empty() ? sGot : sBroken) + "\nagainst\n" + sFirst);
      ++pxCounts->unFindings;
    }
  }
}

// A worker: its share of the group check, then of the space.
int work(void* /*pvArg*/) {
  prctl(PR_SET_TIMERSLACK, 1UL);
  explore::keep_proc();
  sandbox::reset();
  mkfifo(kHold, 0600);
  mkfifo(kLater, 0600);
  Counts xCounts;
  size_t& unRun = xCounts.unRun;
  size_t& unFindings = xCounts.unFindings;
  std::string sState;
  // Each member of a group against the group's first member, one request
  // from every start, habit and environment.
  const Space xOne = space({requests().data()}, 1);
  for (auto unAt = static_cast<size_t>(g_xOptions.nWorker); unAt < xOne.unSequences;
       unAt += static_cast<size_t>(g_xOptions.nWorkers)) {
    Sequence xSeq = xOne.at(unAt);
    if (!chosen(xSeq)) {
      continue;
    }
    std::string sFirst;
    for (const Request& xReq : requests()) {
      xSeq.apRequests = {&xReq};
      std::vector<std::string> asSteps;
      const std::string sBroken = run(xSeq, &asSteps, &sState);
      ++unRun;
      if (!sBroken.empty()) {
        report_finding(xSeq, sBroken);
        ++unFindings;
        continue;
      }
      if (&xReq == requests().data() || xReq.nGroup != (&xReq - 1)->nGroup) {
        sFirst = asSteps.empty() ? "" : asSteps[0];
      } else if (asSteps.empty() || asSteps[0] != sFirst) {
        report_finding(xSeq, std::string("not alike its group's first member: ") +
                                 (asSteps.empty() ? "" : asSteps[0]) + " against " + sFirst);
        ++unFindings;
      }
    }
  }
  const Space xTriples = space({}, 0);
  for (size_t unAt = 0; (unAt = g_punNextTriple->fetch_add(1)) < xTriples.unSequences;) {
    const Sequence xBase = xTriples.at(unAt);
    if (chosen(xBase)) {
      explore_from(xBase, &xCounts);
    }
  }
  (void)explore::end_all();
  std::string sOut = std::to_string(unRun) + " " + std::to_string(unFindings) + " " +
                     std::to_string(xCounts.unMerged) + " " + std::to_string(xCounts.unChecked);
  for (const size_t unState : xCounts.xStates) {
    sOut += " " + std::to_string(unState);
  }
  sOut += "\n";
  (void)(write(g_nReport, sOut.data(), sOut.size()) < 0);
  return unFindings == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; i += 2) {
    if (strcmp(argv[i], "--depth") == 0) {
      g_xOptions.nDepth = atoi(argv[i + 1]);
    } else if (strcmp(argv[i], "--workers") == 0) {
      g_xOptions.nWorkers = atoi(argv[i + 1]);
    } else if (strcmp(argv[i], "--start") == 0) {
      g_xOptions.sStart = argv[i + 1];
    } else if (strcmp(argv[i], "--habit") == 0) {
      g_xOptions.sHabit = argv[i + 1];
    } else if (strcmp(argv[i], "--env") == 0) {
      g_xOptions.sEnv = argv[i + 1];
    } else {
      g_xOptions.nDepth = 0;
    }
  }
  if (g_xOptions.nDepth < 1 || g_xOptions.nWorkers < 1) {
    fprintf(stderr,
            "usage: tervane-explore [--depth N] [--workers N] [--start TEXT] [--habit TEXT] "
            "[--env TEXT]\n");
    return 2;
  }
  size_t unUngrouped = starts().size() * habits().size() * environments().size();
  for (int n = 0; n < g_xOptions.nDepth; ++n) {
    unUngrouped *= requests().size();
  }
  printf(
      "explore: %zu sequences of %d requests before grouping, %zu after, and %zu single "
      "requests for the group check, over %d workers\n",
      unUngrouped, g_xOptions.nDepth, space(explored_requests(), g_xOptions.nDepth).unSequences,
      space({requests().data()}, 1).unSequences * requests().size(), g_xOptions.nWorkers);
  fflush(stdout);
  timespec xStart = {};
  clock_gettime(CLOCK_MONOTONIC, &xStart);
  int anReport[2];
  void* pvShared = mmap(nullptr, sizeof(std::atomic<size_t>), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (pipe(anReport) != 0 || pvShared == MAP_FAILED) {
    return 2;
  }
  g_punNextTriple = new (pvShared) std::atomic<size_t>(0);
  std::vector<pid_t> anWorkers;
  for (int n = 0; n < g_xOptions.nWorkers; ++n) {
    const pid_t nPid = fork();
    if (nPid == 0) {
      close(anReport[0]);
      g_nReport = anReport[1];
      g_xOptions.nWorker = n;
      sandbox::run(TERVANE_DAEMON_PATH, work, nullptr);
    }
    anWorkers.push_back(nPid);
  }
  close(anReport[1]);
  std::string sReports;
  char aBuf[4096];
  ssize_t nLen = 0;
  while ((nLen = read(anReport[0], aBuf, sizeof(aBuf))) > 0) {
    sReports.append(aBuf, static_cast<size_t>(nLen));
  }
  bool bFailed = false;
  for (const pid_t nPid : anWorkers) {
    int nStatus = 0;
    waitpid(nPid, &nStatus, 0);
    bFailed |= !WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0;
  }
  // Each worker's line: runs, findings, merged, checked, then its states.
  std::array<size_t, 4> aunCounts = {};
  std::set<std::string> xStates;
  size_t unLines = 0;
  for (size_t unAt = 0; unAt < sReports.size();) {
    const size_t unEnd = sReports.find('\n', unAt);
    const std::string sLine = sReports.substr(unAt, unEnd - unAt);
    unAt = unEnd + 1;
    ++unLines;
    size_t unWord = 0;
    size_t unFrom = 0;
    for (size_t unTo = 0; unTo <= sLine.size(); ++unTo) {
      if (unTo == sLine.size() || sLine[unTo] == ' ') {
        const std::string sWord = sLine.substr(unFrom, unTo - unFrom);
        if (unWord < aunCounts.size()) {
          aunCounts.at(unWord) += std::stoul(sWord);
        } else {
          xStates.insert(sWord);
        }
        ++unWord;
        unFrom = unTo + 1;
      }
    }
  }
  bFailed |= unLines != anWorkers.size();
  printf(
      "explore: %zu sequences run, %zu states reached; %zu sequences left a state already "
      "followed, %zu of them continued to check it; %zu broken promises, %.1f s\n",
      aunCounts[0], xStates.size(), aunCounts[2], aunCounts[3], aunCounts[1],
      seconds_since(xStart));
  return bFailed ? 1 : 0;
}
