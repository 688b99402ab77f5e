// What the daemon control knows of running processes, read from /proc
// without the heap (opendir would allocate).
#ifndef TERVANE_DAEMON_PROCESSES_H
#define TERVANE_DAEMON_PROCESSES_H

#include <stddef.h>
#include <stdint.h>

namespace tervane {

// The daemons running at one moment; beyond the first 16 they are left out.
struct DaemonSet {
  int32_t anPid[16];
  size_t unCount;
};

// True when nPid is a live process named mcastd; a zombie is gone.
bool is_live_daemon(int32_t nPid);

// Fills pxSet with the live mcastd processes.
void list_daemons(DaemonSet* pxSet);

// True when any live mcastd runs.
bool any_daemon();

// The pid named by the pid file, when that is a regular file holding a
// number. Opening it never blocks, whatever sits at the path.
bool read_pid_file(int32_t* pnPid);

// True when the pid file is a regular file.
bool pid_file_present();

}  // namespace tervane

#endif
