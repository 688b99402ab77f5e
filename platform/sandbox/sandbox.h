// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// A private world for the library's fixed paths: its own /tmp, /run, /opt
// and bridge switches, and a PID namespace in which only its own processes
// can be seen or signalled. Nothing outside it is read or written.
#ifndef TERVANE_SANDBOX_H
#define TERVANE_SANDBOX_H

#include <stddef.h>
#include <sys/types.h>

#include <string>

namespace sandbox {

inline constexpr const char* kConfPath = "/tmp/mcast.conf";
inline constexpr const char* kPidPath = "/var/run/mcastd.pid";
inline constexpr const char* kIgmpSwitch = "/proc/sys/net/bridge/bridge-igmp-snooping";
inline constexpr const char* kMldSwitch = "/proc/sys/net/bridge/bridge-mld-snooping";
inline constexpr const char* kDaemonPath = "/opt/zandor/usr/sbin/mcastd";
inline constexpr const char* kDaemonJournal = "/run/mcastd.journal";
inline constexpr const char* kDaemonLastRead = "/run/mcastd.last-read";

// Runs pfnBody inside a fresh sandbox with pcDaemon installed as mcastd and
// ends the process with its exit code. When the namespaces cannot be had it
// says so in one line on stderr and exits with 125; it never falls back to
// the real paths.
[[noreturn]] void run(const char* pcDaemon, int (*pfnBody)(void*), void* pvArg);

// True inside a sandbox made by run().
bool inside();

// True when run() would hide sPath behind a private folder.
bool hides(const std::string& sPath);

// Back to the state run() made: no daemon, no files, both switches "0".
void reset();

// Between tests: every process of the sandbox but the caller and its init
// is ended and reaped, whatever its name, then reset(). Returns "" or, for
// each process still there after the kernel's bound, "PID NAME: CMDLINE".
std::string reset_between_tests();

// The bridge offers no snooping switches: files gone, none can be made.
void remove_switches();

// The private /tmp: a size limit in bytes (0 for none), read-only or not.
void set_tmp(size_t unBytes, bool bReadOnly);
// Fills /tmp with the file /tmp/filler until about unFree bytes are left
// (tmpfs counts whole pages).
void fill_tmp(size_t unFree);
// What /tmp holds: "NAME SIZE" lines, sorted, each file's content hashed
// into the line so that a changed byte shows.
std::string tmp_listing();

// Small helpers for reading what the library left behind.
bool read_file(const char* pcPath, std::string& sOut);
void write_file(const char* pcPath, const std::string& sText);
// Removes whatever sits at pcPath: a file, a FIFO, a link, a directory.
void remove_path(const char* pcPath);
// Pids of the running processes named pcName (zombies excluded).
std::string pids_named(const char* pcName);
// Pids of every process but the sandbox's init and nSelf, zombies too: one
// not yet reaped still hears a signal by name.
std::string pids_besides(int nSelf);
// Pids of the live processes under SCHED_RR (zombies aside).
std::string pids_in_round_robin();
// The owner of /proc/PID, or (uid_t)-1 when there is no such process.
uid_t owner_of(int nPid);

}  // namespace sandbox

#endif
