// SPDX-License-Identifier: Apache-2.0
#include "daemon/known_daemon.h"

#include <unistd.h>

#include "config/text.h"
#include "daemon/daemon.h"
#include "system/files.h"
#include "system/process.h"

namespace tervane {
namespace {

int32_t g_nKnownPid = 0;
bool g_bSearched = false;
bool g_bUnnamed = false;

// "%d" as sscanf reads it: blanks, a sign, at least one digit.
int32_t parse_pid(const char* pcText) {
  const char* pc = pcText;
  while (*pc == ' ' || (*pc >= '\t' && *pc <= '\r')) {
    ++pc;
  }
  const char* pcDigits = (*pc == '-' || *pc == '+') ? pc + 1 : pc;
  if (*pcDigits < '0' || *pcDigits > '9') {
    return 0;
  }
  return text_to_int(pc, 32);
}

}  // namespace

bool is_our_daemon(int32_t nPid) {
  uid_t nOwner = 0;
  return sys::is_live(nPid, kDaemonName, &nOwner) && nOwner == geteuid();
}

// Another user's pid file, or one naming another user's process, may be a
// fake that wants SCHED_RR for itself: only the library's own user counts.
int32_t pid_file_daemon() {
  char sPid[32];
  uid_t nOwner = 0;
  if (!sys::read_regular(kPidPath, sPid, sizeof(sPid), &nOwner) || nOwner != geteuid()) {
    return 0;
  }
  const int32_t nPid = parse_pid(sPid);
  return is_our_daemon(nPid) ? nPid : 0;
}

bool pid_file_present() { return sys::look_at(kPidPath).eKind == sys::PathInfo::Regular; }

int32_t running_daemon() {
  const int32_t nNamed = pid_file_daemon();
  if (nNamed != 0) {
    g_nKnownPid = nNamed;
  } else if (!is_our_daemon(g_nKnownPid)) {
    g_nKnownPid = 0;
    if (!g_bSearched || g_bUnnamed) {
      g_bSearched = true;
      g_nKnownPid = sys::find_live(kDaemonName, geteuid());
    }
  }
  g_bUnnamed = g_bUnnamed && g_nKnownPid == 0;
  return g_nKnownPid;
}

void know_daemon(int32_t nPid) {
  g_nKnownPid = nPid;
  g_bUnnamed = false;
}

void expect_unnamed_daemon() { g_bUnnamed = true; }

void forget_daemon() {
  g_nKnownPid = 0;
  g_bSearched = false;
  g_bUnnamed = false;
}

}  // namespace tervane
