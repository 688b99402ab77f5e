// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include "daemon/known_daemon.h"

#include "daemon/known_state.h"
#include "system/clock.h"

namespace tervane {

KnownState g_xKnown = {};

namespace {

bool search_due() {
  return g_xKnown.eSearch == Search::Due ||
         (g_xKnown.eSearch == Search::UntilNamed && sys::monotonic_ms() < g_xKnown.nSearchEnd);
}

// A process is the one known only for a look that saw it (pid 0 is none).
bool is_same(const Known& xKnown, const Look& xLook) {
  return xLook.eKind == Look::Yes && xKnown.nPid == xLook.nPid &&
         xKnown.unStartTicks == xLook.unStartTicks;
}

void remember(const Look& xFound) {
  g_xKnown.xDaemon = {xFound.nPid, xFound.unStartTicks};
  g_xKnown.eSearch = Search::Done;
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
  if (g_xKnown.xDaemon.nPid != 0) {
    const Look xKnown = look_at_daemon(g_xKnown.xDaemon);
    if (xKnown.eKind != Look::No) {
      return xKnown;
    }
    // Gone by itself, or forked anew under another pid: looked for.
    g_xKnown.xDaemon = {};
    g_xKnown.eSearch = Search::Due;
  }
  if (!search_due()) {
    return xNamed;
  }
  const Look xFound = find_daemon();
  if (xFound.eKind == Look::Yes) {
    remember(xFound);
  } else if (xFound.eKind == Look::No && g_xKnown.eSearch == Search::Due) {
    g_xKnown.eSearch = Search::Done;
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

void daemon_stopped() { g_xKnown.xDaemon = {}; }

void daemon_reloaded() { g_xKnown.bReloaded = true; }

bool may_have_copy() { return g_xKnown.bReloaded; }

void copies_looked_for() { g_xKnown.bReloaded = false; }

void daemon_stuck() { g_xKnown.xStuck = g_xKnown.xDaemon; }

bool is_stuck(const Look& xDaemon) { return is_same(g_xKnown.xStuck, xDaemon); }

void daemon_started(const Look& xNew) {
  remember(xNew);
  g_xKnown.bReloaded = false;
  // What was asked to leave is gone by now: forgotten, so that a process
  // that took its pid within the same clock tick is not taken for it.
  g_xKnown.xLeaving = {};
}

void daemon_started_unseen() {
  // A start follows a stop or a look that left no daemon known.
  g_xKnown.eSearch = Search::UntilNamed;
  g_xKnown.nSearchEnd = sys::monotonic_ms() + kUnnamedSearchMs;
}

void daemon_asked_to_leave(const Look& xDaemon) {
  if (xDaemon.eKind == Look::Yes) {
    g_xKnown.xLeaving = {xDaemon.nPid, xDaemon.unStartTicks};
  }
}

bool is_leaving(const Look& xDaemon) { return is_same(g_xKnown.xLeaving, xDaemon); }

}  // namespace tervane
