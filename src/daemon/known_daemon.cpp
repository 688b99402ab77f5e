// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include "daemon/known_daemon.h"

#include "base/text.h"
#include "daemon/daemon.h"
#include "system/clock.h"
#include "system/process.h"

namespace tervane {
namespace {

// When look_for_daemon walks /proc: once after a load, then no more, or
// until a started daemon is found.
enum class Search : uint8_t { Once, Done, UntilNamed };

struct Known {
  int32_t nPid;        // the daemon the library knows, or 0
  Search eSearch;      // whether a walk is still due
  int64_t nSearchEnd;  // UntilNamed: monotonic ms when it ends
  int32_t nLeaving;    // asked to exit by uninitialise, or 0
};

Known g_xKnown = {0, Search::Once, 0, 0};

bool search_due() {
  return g_xKnown.eSearch == Search::Once ||
         (g_xKnown.eSearch == Search::UntilNamed && sys::monotonic_ms() < g_xKnown.nSearchEnd);
}

}  // namespace

bool is_ours_alone(const sys::PathInfo& xAt) {
  return xAt.eKind == sys::PathInfo::Regular && xAt.nOwner == sys::own_user() && xAt.unLinks == 1 &&
         !xAt.bOthersWrite;
}

// Another user's pid file, a second name of someone's file, or one naming a
// process that is not ours may be a plant that wants SCHED_RR for itself.
int32_t pid_file_pid() {
  char sPid[kPidTextSize];
  sys::PathInfo xOpened = {};
  if (!sys::read_regular(kPidPath, sPid, sizeof(sPid), &xOpened) || !is_ours_alone(xOpened)) {
    return 0;
  }
  // As "%d" reads it: blanks, a sign, digits; 0 (nobody) without digits.
  return text_to_int(sPid, sizeof(sPid));
}

int32_t pid_file_daemon() {
  const int32_t nPid = pid_file_pid();
  return sys::is_own_process(nPid, kDaemonName) ? nPid : 0;
}

bool pid_file_present() { return sys::look_at(kPidPath).eKind == sys::PathInfo::Regular; }

int32_t known_daemon() {
  const int32_t nNamed = pid_file_daemon();
  if (nNamed != 0) {
    return nNamed;
  }
  return sys::is_own_process(g_xKnown.nPid, kDaemonName) ? g_xKnown.nPid : 0;
}

int32_t look_for_daemon() {
  g_xKnown.nPid = known_daemon();
  if (g_xKnown.nPid == 0 && search_due()) {
    g_xKnown.nPid = sys::find_own_process(kDaemonName);
    if (g_xKnown.eSearch == Search::Once) {
      g_xKnown.eSearch = Search::Done;
    }
  }
  if (g_xKnown.nPid != 0) {
    g_xKnown.eSearch = Search::Done;
  }
  return g_xKnown.nPid;
}

void daemon_stopped() { g_xKnown.nPid = 0; }

void daemon_started(int32_t nPid) {
  g_xKnown.nPid = nPid;
  g_xKnown.eSearch = Search::Done;
  g_xKnown.nLeaving = 0;
}

void daemon_started_unnamed(int32_t nFound) {
  daemon_started(nFound);
  if (nFound == 0) {
    g_xKnown.eSearch = Search::UntilNamed;
    g_xKnown.nSearchEnd = sys::monotonic_ms() + kUnnamedSearchMs;
  }
}

void daemon_asked_to_leave(int32_t nPid) { g_xKnown.nLeaving = nPid; }

bool is_leaving(int32_t nPid) { return nPid != 0 && nPid == g_xKnown.nLeaving; }

void forget_daemon() { g_xKnown = {0, Search::Once, 0, 0}; }

}  // namespace tervane
