// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The stand-in daemon as tests see it.
#ifndef TERVANE_TEST_DAEMON_H
#define TERVANE_TEST_DAEMON_H

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace testfw {

// Starts mcastd on /tmp/mcast.conf as the library would, and returns its
// pid once its pid file names it (0 when it did not within nTimeoutMs).
// The bounds here only end a test that failed: a wait returns at its event,
// and a loaded machine must never reach them.
pid_t start_daemon(int nTimeoutMs = 20000);
// Daemons started from now on take sValue for the knob of that word (see
// mcastd/knobs.h); the sandbox's reset takes every knob back.
void set_daemon_knob(const char* pcWord, const std::string& sValue);
// Pids of running daemons, separated by blanks.
std::string daemon_pids();
// The pids of such a text.
std::vector<pid_t> pids_of(const std::string& sPids);
// The daemon journal: "PID event" lines.
std::string daemon_journal();
bool wait_for(const std::function<bool()>& fnReady, int nTimeoutMs = 20000);
// Lets a daemon held at the FIFO pcFifo (a knob's hold) go on, once one is
// held there; whether one was.
bool release_hold(const char* pcFifo);
// Whether the kernel here gives pidfds (Linux 5.3 on; valgrind does not),
// asked of it directly.
bool pidfd_given();
// The scheduling policy and priority of pid, or -1; whether what it forks
// starts under the normal policy.
int policy_of(pid_t nPid, int* pnPriority = nullptr, bool* pbResetOnFork = nullptr);
std::string file_text(const char* pcPath);
bool file_exists(const char* pcPath);
// True when nPid leads its thread group and runs the daemon's program (the
// file at its path, or that file as it was before it was replaced).
bool is_ours(pid_t nPid);
// The mcastd processes that are the daemon and no other mcastd's child.
std::vector<pid_t> our_daemons();
// What breaks the daemon's promises now, or "": more than one daemon, or a
// process under SCHED_RR that is neither the daemon nor forked by it.
std::string daemon_promise_fault();
// Makes /var/run/mcastd.pid hold sText, owned by nOwner, and refuse every
// writer.
void plant_fixed_pid_file(const std::string& sText, uid_t nOwner = 0);

}  // namespace testfw

#endif
