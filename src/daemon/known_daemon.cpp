// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include "daemon/known_daemon.h"

#include "system/clock.h"

namespace tervane {
namespace {

// When look_for_daemon walks /proc: due (after a load, or when the known
// daemon went by itself), done, or until a started daemon is found.
enum class Search : uint8_t { Due, Done, UntilNamed };

struct State {
  Known xDaemon;       // the daemon the library knows
  Search eSearch;      // whether a walk is due
  int64_t nSearchEnd;  // UntilNamed: monotonic ms when it ends
  Known xLeaving;      // asked to exit by uninitialise
  Known xStuck;        // outlived SIGKILL's bound, and was reported
  bool bReloaded;      // sent SIGHUP since the last start or copy walk
};

// A fresh load knows nothing, and a walk is due (Search::Due is 0).
State g_xState = {};

bool search_due() {
  return g_xState.eSearch == Search::Due ||
         (g_xState.eSearch == Search::UntilNamed && sys::monotonic_ms() < g_xState.nSearchEnd);
}

// A process is the one known only for a look that saw it (pid 0 is none).
bool is_same(const Known& xKnown, const Look& xLook) {
  return xLook.eKind == Look::Yes && xKnown.nPid == xLook.nPid &&
         xKnown.unStartTicks == xLook.unStartTicks;
}

void remember(const Look& xFound) {
  g_xState.xDaemon = {xFound.nPid, xFound.unStartTicks};
  g_xState.eSearch = Search::Done;
}

// The daemon now, from what its pid file named.
Look look_for(const Look& xNamed) {
  if (xNamed.eKind == Look::Yes) {
    remember(xNamed);
    return xNamed;
  }
  if (xNamed.eKind == Look::Unknown) {
    return xNamed;
  }
  if (g_xState.xDaemon.nPid != 0) {
    const Look xKnown = look_at_daemon(g_xState.xDaemon);
    if (xKnown.eKind != Look::No) {
      return xKnown;
    }
    // Gone by itself, or forked anew under another pid: looked for.
    g_xState.xDaemon = {};
    g_xState.eSearch = Search::Due;
  }
  if (!search_due()) {
    return xNamed;
  }
  const Look xFound = find_daemon();
  if (xFound.eKind == Look::Yes) {
    remember(xFound);
  } else if (xFound.eKind == Look::No && g_xState.eSearch == Search::Due) {
    g_xState.eSearch = Search::Done;
  }
  return xFound;
}

// What the pid file showed goes with every look of the request.
Look with_pid_file(Look xLook, const Look& xNamed) {
  xLook.bPidFile = xNamed.bPidFile;
  return xLook;
}

}  // namespace

Look look_for_daemon() {
  const Look xNamed = pid_file_daemon();
  return with_pid_file(look_for(xNamed), xNamed);
}

void daemon_stopped() { g_xState.xDaemon = {}; }

void daemon_reloaded() { g_xState.bReloaded = true; }

bool may_have_copy() { return g_xState.bReloaded; }

void copies_looked_for() { g_xState.bReloaded = false; }

void daemon_stuck() { g_xState.xStuck = g_xState.xDaemon; }

bool is_stuck(const Look& xDaemon) { return is_same(g_xState.xStuck, xDaemon); }

void daemon_started(const Look& xNew) {
  remember(xNew);
  g_xState.bReloaded = false;
  // What was asked to leave is gone by now: forgotten, so that a process
  // that took its pid within the same clock tick is not taken for it.
  g_xState.xLeaving = {};
}

void daemon_started_unseen() {
  // A start follows a stop or a look that left no daemon known.
  g_xState.eSearch = Search::UntilNamed;
  g_xState.nSearchEnd = sys::monotonic_ms() + kUnnamedSearchMs;
}

void daemon_asked_to_leave(const Look& xDaemon) {
  if (xDaemon.eKind == Look::Yes) {
    g_xState.xLeaving = {xDaemon.nPid, xDaemon.unStartTicks};
  }
}

bool is_leaving(const Look& xDaemon) { return is_same(g_xState.xLeaving, xDaemon); }

void forget_daemon() { g_xState = {}; }

}  // namespace tervane
