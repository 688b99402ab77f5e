// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#define TERVANE_LOG_NAME "sl_mcastSignalDaemon"

#include "daemon/identity.h"

#include <errno.h>

#include "base/text.h"
#include "log/log.h"
#include "system/files.h"

namespace tervane {
namespace {

// A link, FIFO or second name of a file at the pid path is not the
// daemon's own file: writing or trusting it would reach someone else's.
bool is_own_file(const sys::PathInfo& xAt) {
  return xAt.eKind == sys::PathInfo::Regular && xAt.unLinks == 1;
}

}  // namespace

Look look_at_daemon(const Known& xKnown) {
  return sys::look_at_process(xKnown.nPid, kDaemonProgram, xKnown.unStartTicks);
}

namespace {

// A regular file at the pid path.
bool pid_file_present() { return sys::look_at(kPidPath).eKind == sys::PathInfo::Regular; }

// The pid file's pid (0 for none), and the errno of a read that failed.
struct PidRead {
  int32_t nPid;
  int nError;
};
PidRead read_pid_file() {
  PidRead xRead = {};
  char sPid[kPidTextSize];
  sys::PathInfo xOpened = {};
  const sys::Read eRead = sys::read_regular(kPidPath, sPid, sizeof(sPid), &xOpened);
  if (eRead == sys::Read::Failed) {
    xRead.nError = errno;
  } else if (eRead == sys::Read::None) {
    xRead.nError = ENOENT;
  } else if (is_own_file(xOpened)) {
    // As "%d" reads it: blanks, a sign, digits; 0 (nobody) without digits.
    xRead.nPid = text_to_int(sPid, sizeof(sPid));
  }
  return xRead;
}

}  // namespace

int32_t pid_file_pid() { return read_pid_file().nPid; }

Look pid_file_daemon(int32_t* pnNamed) {
  const PidRead xRead = read_pid_file();
  if (pnNamed != nullptr) {
    *pnNamed = xRead.nPid;
  }
  // A file there that could not be read (no descriptor left) may well
  // name the daemon. None there needs no second look.
  const bool bPresent = xRead.nError == 0 || (xRead.nError != ENOENT && pid_file_present());
  Look xLook = xRead.nError != 0 && bPresent ? sys::unseen(xRead.nError, kPidPath)
                                             : look_at_daemon({xRead.nPid, 0});
  xLook.bPidFile = bPresent;
  return xLook;
}

Look find_daemon() { return sys::find_process(kDaemonProgram); }

Look find_daemon_born(sys::PidSpan xBorn) {
  // Pids are handed out in turn: those born meanwhile lie between the two
  // readings, unless one failed or the pids wrapped past the largest.
  if (xBorn.nAfter <= 0 || xBorn.nUpTo < xBorn.nAfter) {
    return find_daemon();
  }
  return sys::find_process_in(kDaemonProgram, xBorn);
}

void clear_pid_path() {
  const sys::PathInfo xAt = sys::look_at(kPidPath);
  if (xAt.eKind == sys::PathInfo::None || xAt.eKind == sys::PathInfo::Directory ||
      is_own_file(xAt)) {
    return;
  }
  if (sys::remove_path(kPidPath)) {
    const char* pcWhat =
        xAt.eKind == sys::PathInfo::Regular ? "file with a second name" : xAt.pcKind;
    MCAST_ERROR("MCAST >> Removed a %s at %s so that mcastd can write its pid file\n", pcWhat,
                kPidPath);
  }
}

void forget_pid_file_of(int32_t nPid) {
  if (pid_file_pid() == nPid) {
    (void)sys::remove_path(kPidPath);
  }
}

}  // namespace tervane
