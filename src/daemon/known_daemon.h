// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The daemon the library knows, and what happened to it, each as one
// transition. Who is the daemon is identity.h's to say; this file keeps
// what the library learnt between requests. /proc is walked once per load
// of the library, when the daemon it knew went by itself (it may have forked
// anew), after a start whose daemon did not name itself in time, until
// it is found, the next start, or kUnnamedSearchMs, and once by a stop of a
// daemon reloaded since its start, for a copy it may have forked.
#ifndef TERVANE_DAEMON_KNOWN_DAEMON_H
#define TERVANE_DAEMON_KNOWN_DAEMON_H

#include <stdint.h>

#include "daemon/identity.h"

namespace tervane {

// How long a started daemon that never named itself is looked for.
inline constexpr int64_t kUnnamedSearchMs = 5000;

// The daemon now: the one its pid file names, else the one the library
// knew (of the same start), else one a walk found when a walk is due.
// Remembers what it finds. Unknown when a look could not be made: the
// known daemon stays known and a due walk stays due.
[[nodiscard]] Look look_for_daemon();

// A stop saw the known daemon gone.
void daemon_stopped();
// It was sent SIGHUP: a daemon may fork a copy that serves on while it
// exits (some do at every reload), so until a start, or a stop that walked
// /proc for such a copy, one may run beside it.
void daemon_reloaded();
[[nodiscard]] bool may_have_copy();
void copies_looked_for();
// The known daemon outlived SIGKILL's bound: reported once, then only
// looked at, while it is that process.
void daemon_stuck();
[[nodiscard]] bool is_stuck(const Look& xDaemon);
// A start's daemon named itself, or a walk found it.
void daemon_started(const Look& xNew);
// A start's daemon neither named itself in time nor was found: look_for_daemon
// walks /proc until it is found, the next start, or kUnnamedSearchMs have
// passed.
void daemon_started_unseen();
// Uninitialise asked it to exit: if it still runs at the next request, it
// is leaving, not running.
void daemon_asked_to_leave(const Look& xDaemon);
[[nodiscard]] bool is_leaving(const Look& xDaemon);

}  // namespace tervane

#endif
