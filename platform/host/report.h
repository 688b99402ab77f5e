// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// What the library left behind after a request, and the stored settings
// beside the applied ones.
#ifndef TERVANE_HOST_REPORT_H
#define TERVANE_HOST_REPORT_H

#include <string>

#include "host_database.h"
#include "tervane/objlist.h"

namespace host {

// The applied state: the daemon's file, the bridge switches, the daemon.
struct Applied {
  bool bConf = false;
  std::string sConf;
  bool bIgmp = false;
  std::string sIgmp;
  bool bMld = false;
  std::string sMld;
  std::string sPids;         // running mcastd processes
  size_t unJournalSeen = 0;  // daemon journal bytes already shown
};

Applied snapshot(size_t unJournalSeen);
// Waits a moment for daemons that recorded their exit to be gone.
void settle_daemons();
// Prints what differs between two snapshots, the platform calls made in
// between and what the daemon recorded.
void show_changes(const Applied& xBefore, const Applied& xAfter);
void show_list(const char* pcTitle, const ObjList* pxHead);
// Stored settings beside /tmp/mcast.conf, the switches and the daemon, with
// every difference named. Returns the number of differences.
int show_status(const HostDatabase& xDb);

}  // namespace host

#endif
