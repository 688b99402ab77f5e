// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include "support/daemon.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "mcastd/knobs.h"
#include "sandbox/sandbox.h"
#include "sandbox/scheduling.h"

namespace testfw {

std::string file_text(const char* pcPath) {
  std::string sText;
  sandbox::read_file(pcPath, sText);
  return sText;
}

bool file_exists(const char* pcPath) { return access(pcPath, F_OK) == 0; }

bool wait_for(const std::function<bool()>& fnReady, int nTimeoutMs) {
  for (int nWaited = 0; nWaited < nTimeoutMs; nWaited += 5) {
    if (fnReady()) {
      return true;
    }
    usleep(5000);
  }
  return fnReady();
}

bool release_hold(const char* pcFifo) {
  // A writer opens without blocking only while a reader holds the FIFO.
  int nFd = -1;
  if (!wait_for([&] { return (nFd = open(pcFifo, O_WRONLY | O_NONBLOCK | O_CLOEXEC)) >= 0; })) {
    return false;
  }
  const bool bWritten = write(nFd, "x", 1) == 1;
  close(nFd);
  return bWritten;
}

bool pidfd_given() {
  const long nFd = syscall(SYS_pidfd_open, getpid(), 0);
  if (nFd >= 0) {
    close(static_cast<int>(nFd));
  }
  return nFd >= 0;
}

// Started as the library's command line starts it, orphaned: the sandbox's
// init reaps it, so a stopped daemon never lingers as a zombie that a later
// test could still "signal".
pid_t start_daemon(int nTimeoutMs) {
  // The pid file may still name an earlier daemon: only a new pid counts.
  const std::string sBefore = file_text(sandbox::kPidPath);
  const pid_t nChild = fork();
  if (nChild == 0) {
    if (fork() == 0) {
      execl(sandbox::kDaemonPath, "mcastd", "-b", "-c", sandbox::kConfPath,
            static_cast<char*>(nullptr));
      _exit(127);
    }
    _exit(0);
  }
  waitpid(nChild, nullptr, 0);
  pid_t nDaemon = 0;
  wait_for(
      [&] {
        const std::string sNow = file_text(sandbox::kPidPath);
        nDaemon = static_cast<pid_t>(atoi(sNow.c_str()));
        return nDaemon > 0 && sNow != sBefore && !daemon_pids().empty();
      },
      nTimeoutMs);
  return daemon_pids().empty() ? 0 : nDaemon;
}

void set_daemon_knob(const char* pcWord, const std::string& sValue) {
  for (const mcastd::Knob& xKnob : mcastd::kKnobs) {
    if (strcmp(xKnob.pcWord, pcWord) == 0) {
      setenv(xKnob.pcVariable, sValue.c_str(), 1);
      return;
    }
  }
  ADD_FAILURE() << "no daemon knob " << pcWord;
}

std::string daemon_pids() { return sandbox::pids_named("mcastd"); }

// The test's own reading of "the daemon": it leads its thread group and
// runs the daemon's program, whatever its user.
namespace {

// The parent of nPid, from its status, or -1.
pid_t parent_of(pid_t nPid) {
  std::istringstream xIn(file_text(("/proc/" + std::to_string(nPid) + "/status").c_str()));
  for (std::string sLine; std::getline(xIn, sLine);) {
    if (sLine.starts_with("PPid:")) {
      return static_cast<pid_t>(atoi(sLine.c_str() + 5));
    }
  }
  return -1;
}

}  // namespace

std::vector<pid_t> our_daemons() {
  std::vector<pid_t> anOurs;
  const std::vector<pid_t> anNamed = pids_of(daemon_pids());
  for (pid_t nPid : anNamed) {
    // A daemon's child that has not taken its own name yet is a helper.
    if (is_ours(nPid) &&
        std::find(anNamed.begin(), anNamed.end(), parent_of(nPid)) == anNamed.end()) {
      anOurs.push_back(nPid);
    }
  }
  return anOurs;
}

bool is_ours(pid_t nPid) {
  const std::string sProc = "/proc/" + std::to_string(nPid);
  const std::string sStatus = file_text((sProc + "/status").c_str());
  std::istringstream xIn(sStatus);
  pid_t nTgid = -1;
  for (std::string sLine; std::getline(xIn, sLine);) {
    if (sLine.starts_with("Tgid:")) {
      nTgid = static_cast<pid_t>(atoi(sLine.c_str() + 5));
    }
  }
  if (nTgid != nPid) {
    return false;
  }
  // The daemon's program: the file at its path now, or that path's file
  // replaced since the process started. A zombie leader's threads carry it.
  std::error_code xError;
  for (const auto& xTask : std::filesystem::directory_iterator(sProc + "/task", xError)) {
    const std::filesystem::path xExe = xTask.path() / "exe";
    if (std::filesystem::equivalent(xExe, sandbox::kDaemonPath, xError)) {
      return true;
    }
    const std::string sTarget = std::filesystem::read_symlink(xExe, xError).string();
    const std::string sProgram =
        std::filesystem::weakly_canonical(sandbox::kDaemonPath, xError).string();
    if (!sTarget.empty() && sTarget == sProgram + " (deleted)") {
      return true;
    }
  }
  return false;
}

std::string daemon_promise_fault() {
  const std::vector<pid_t> anOurs = our_daemons();
  const std::string sRoundRobin = sandbox::pids_in_round_robin();
  if (anOurs.size() > 1) {
    return std::to_string(anOurs.size()) + " mcastd running: " + daemon_pids();
  }
  // The daemon and what it forks, which inherits its class.
  const auto fnAllowed = [&](pid_t nPid) {
    for (int nDepth = 0; nPid > 1 && nDepth < 64; ++nDepth) {
      if (!anOurs.empty() && nPid == anOurs[0]) {
        return true;
      }
      nPid = parent_of(nPid);
    }
    return false;
  };
  for (pid_t nPid : pids_of(sRoundRobin)) {
    // One on its way out has let go of its program already: a daemon's
    // parent that handed over to its copy.
    std::error_code xError;
    const bool bLeaving =
        std::filesystem::read_symlink("/proc/" + std::to_string(nPid) + "/exe", xError).empty();
    if (!bLeaving && !fnAllowed(nPid)) {
      return "under SCHED_RR but not the daemon: " + std::to_string(nPid) +
             " (mcastd: " + daemon_pids() + ")";
    }
  }
  return "";
}

std::vector<pid_t> pids_of(const std::string& sPids) {
  std::vector<pid_t> anPids;
  std::istringstream xIn(sPids);
  for (pid_t nPid = 0; xIn >> nPid;) {
    anPids.push_back(nPid);
  }
  return anPids;
}

std::string daemon_journal() { return file_text(sandbox::kDaemonJournal); }

int policy_of(pid_t nPid, int* pnPriority, bool* pbResetOnFork) {
  return sandbox::scheduling_of(nPid, pnPriority, pbResetOnFork);
}

void plant_fixed_pid_file(const std::string& sText, uid_t nOwner) {
  sandbox::write_file("/run/fixed-pid", sText);
  (void)(chown("/run/fixed-pid", nOwner, nOwner) < 0);
  sandbox::write_file(sandbox::kPidPath, "");
  mount("/run/fixed-pid", sandbox::kPidPath, "none", MS_BIND, nullptr);
  mount("none", sandbox::kPidPath, "none", MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
}

}  // namespace testfw
