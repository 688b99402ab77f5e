// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include "daemon/known_daemon.h"

#include "system/clock.h"

namespace tervane {
namespace {

// When look_for_daemon walks /proc: due (after a load, or when the known
// daemon went by itself), done, or until a started daemon is found.
enum class Search : uint8_t { Due, Done, UntilNamed };

// A process as the library knows it: its pid and start, or 0.
struct Known {
  int32_t nPid;
  uint64_t unStartTicks;
};

struct State {
  Known xDaemon;       // the daemon the library knows
  Search eSearch;      // whether a walk is due
  int64_t nSearchEnd;  // UntilNamed: monotonic ms when it ends
  Known xLeaving;      // asked to exit by uninitialise
  bool bStuck;         // the known daemon outlived SIGKILL's bound
};

constexpr State kFresh = {{0, 0}, Search::Due, 0, {0, 0}, false};
State g_xState = kFresh;

bool search_due() {
  return g_xState.eSearch == Search::Due ||
         (g_xState.eSearch == Search::UntilNamed && sys::monotonic_ms() < g_xState.nSearchEnd);
}

bool is_same(const Known& xKnown, const Look& xLook) {
  return xLook.eKind == Look::Yes && xKnown.nPid == xLook.nPid &&
         xKnown.unStartTicks == xLook.unStartTicks;
}

void remember(const Look& xFound) {
  if (!is_same(g_xState.xDaemon, xFound)) {
    g_xState.xDaemon = {xFound.nPid, xFound.unStartTicks};
    g_xState.bStuck = false;
  }
  g_xState.eSearch = Search::Done;
}

}  // namespace

Look look_for_daemon() {
  const Look xNamed = pid_file_daemon();
  if (xNamed.eKind == Look::Yes) {
    remember(xNamed);
    return xNamed;
  }
  if (xNamed.eKind == Look::Unknown) {
    return xNamed;
  }
  if (g_xState.xDaemon.nPid != 0) {
    const Look xKnown = look_at_daemon(
        {Look::Yes, g_xState.xDaemon.nPid, g_xState.xDaemon.unStartTicks, 0, nullptr});
    if (xKnown.eKind != Look::No) {
      return xKnown;
    }
    // Gone by itself, or forked anew under another pid: looked for.
    g_xState.xDaemon = {0, 0};
    g_xState.bStuck = false;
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

void daemon_stopped() {
  g_xState.xDaemon = {0, 0};
  g_xState.bStuck = false;
}

void daemon_stuck() { g_xState.bStuck = true; }

bool is_stuck(const Look& xDaemon) { return g_xState.bStuck && is_same(g_xState.xDaemon, xDaemon); }

void daemon_started(const Look& xNew) {
  g_xState.xDaemon = {xNew.nPid, xNew.unStartTicks};
  g_xState.bStuck = false;
  g_xState.eSearch = Search::Done;
  g_xState.xLeaving = {0, 0};
}

void daemon_started_unseen() {
  daemon_started({Look::No, 0, 0, 0, nullptr});
  g_xState.eSearch = Search::UntilNamed;
  g_xState.nSearchEnd = sys::monotonic_ms() + kUnnamedSearchMs;
}

void daemon_asked_to_leave(const Look& xDaemon) {
  g_xState.xLeaving =
      xDaemon.eKind == Look::Yes ? Known{xDaemon.nPid, xDaemon.unStartTicks} : Known{0, 0};
}

bool is_leaving(const Look& xDaemon) { return is_same(g_xState.xLeaving, xDaemon); }

void forget_daemon() { g_xState = kFresh; }

}  // namespace tervane
