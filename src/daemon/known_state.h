// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// What the library learnt of its daemon between requests, the only state
// it keeps across them. known_daemon.cpp alone changes it; a fresh load of
// the library finds it zero.
#ifndef TERVANE_DAEMON_KNOWN_STATE_H
#define TERVANE_DAEMON_KNOWN_STATE_H

#include <stdint.h>

#include "daemon/identity.h"

namespace tervane {

// When look_for_daemon walks /proc: due (after a load, or when the known
// daemon went by itself), done, or until a started daemon is found.
enum class Search : uint8_t { Due, Done, UntilNamed };

struct KnownState {
  Known xDaemon;       // the daemon the library knows
  Search eSearch;      // whether a walk is due
  int64_t nSearchEnd;  // UntilNamed: monotonic ms when it ends
  Known xLeaving;      // asked to exit by uninitialise
  Known xStuck;        // outlived SIGKILL's bound, and was reported
  bool bReloaded;      // sent SIGHUP since the last start or copy walk
};

// A fresh load knows nothing, and a walk is due (Search::Due is 0).
extern KnownState g_xKnown;

}  // namespace tervane

#endif
