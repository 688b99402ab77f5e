// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// How the stand-in daemon can be made to behave as slower or odder daemons
// do: each knob is an environment variable that it inherits from whoever ran
// its command line. The daemon, tervane-host's "daemon" step, the sandbox's
// reset, the tests, the fuzzer and the README's list all come from this table.
#ifndef TERVANE_MCASTD_KNOBS_H
#define TERVANE_MCASTD_KNOBS_H

#include <array>

namespace mcastd {

struct Knob {
  const char* pcWord;      // tervane-host's word: "daemon WORD=VALUE"
  const char* pcVariable;  // the environment variable the daemon reads
  const char* pcValues;    // what it takes
  const char* pcMeaning;
};

inline constexpr std::array kKnobs = {
    Knob{"pid-delay", "MCASTD_PID_DELAY_MS", "MS", "wait this long before writing the pid file"},
    Knob{"pid-hold", "MCASTD_PID_HOLD", "FIFO",
         "before writing the pid file, wait for a byte at this FIFO (none coming: never)"},
    Knob{"exit-delay", "MCASTD_EXIT_DELAY_MS", "MS", "take this long to exit after SIGINT"},
    Knob{"exit-hold", "MCASTD_EXIT_HOLD", "FIFO",
         "after SIGINT, wait for a byte at this FIFO before exiting"},
    Knob{"ignore-sigint", "MCASTD_IGNORE_SIGINT", "0|1", "1: do not exit on SIGINT"},
    Knob{"pid-file-at-exit", "MCASTD_PID_FILE_AT_EXIT", "own|always|keep",
         "own (default): remove the pid file while it names this daemon; always: remove it; "
         "keep: leave it"},
    Knob{"fork-on-sighup", "MCASTD_FORK_ON_SIGHUP", "0|1",
         "1: fork a helper (mcastd-helper) at each SIGHUP, which lives as long as the daemon "
         "and journals the class it inherited"},
    Knob{"pid-mode", "MCASTD_PID_MODE", "OCTAL",
         "write the pid file under umask 0 at this mode (0666 as fopen leaves it)"},
    Knob{"drop-user", "MCASTD_DROP_USER", "UID",
         "after writing the pid file, run as this user (real, effective and saved)"},
    Knob{"pid-owner", "MCASTD_PID_OWNER", "UID",
         "give the pid file to this user, as a daemon that writes it after dropping to it"},
    Knob{"refork-on-sighup", "MCASTD_REFORK_ON_SIGHUP", "0|1",
         "1: at SIGHUP fork a copy that serves on and exit, leaving the pid file as it is"},
    Knob{"fork-hold", "MCASTD_FORK_HOLD", "FIFO",
         "with refork-on-sighup or pid-then-fork 1: before the fork, wait for a byte at this "
         "FIFO, so that a test chooses what comes between the signal or pid file and the copy"},
    Knob{"pid-then-fork", "MCASTD_PID_THEN_FORK", "0|1|2",
         "1: write the pid file, then fork a copy that serves, and exit; 2: fork first, and the "
         "copy names its parent once the parent has exited"},
    Knob{"exit-after-pid-file", "MCASTD_EXIT_AFTER_PID_FILE", "0|1",
         "1: exit right after writing the pid file, as a daemon that fails at its start"},
    Knob{"leader-exits", "MCASTD_LEADER_EXITS", "0|1",
         "1: serve from a worker thread and end the main thread (pthread_exit)"},
};

}  // namespace mcastd

#endif
