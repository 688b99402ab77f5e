// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Stand-in multicast daemon. Started as the library starts it
// ("mcastd -b -c FILE"), it writes its pid file, reads its file and records
// what it read and every signal it gets in a journal that tests and the host
// read. It runs only inside the sandbox, whose paths it shares.
//
// Tests and tervane-host make it behave as slower or odder daemons do, with
// the knobs of knobs.h: slow to name itself or to exit, deaf to SIGINT, a
// pid file at another mode or of another user, a user dropped after the
// start, a copy forked on SIGHUP or after the pid file (as daemons that
// daemonize late do), a main thread that ends while a worker serves,
// helpers. What it leaves out: it speaks no IGMP or MLD and opens no
// socket, "-b" puts it in the background only through the shell's "&" (the
// command line's own), and it ends every helper with itself.
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "knobs.h"
#include "sandbox/scheduling.h"

namespace {

constexpr const char* kPidPath = "/var/run/mcastd.pid";
constexpr const char* kJournalPath = "/run/mcastd.journal";
constexpr const char* kLastReadPath = "/run/mcastd.last-read";
constexpr const char* kSandboxMark = "/run/tervane-sandbox";

void journal(const char* pcFormat, ...) __attribute__((format(printf, 1, 2)));
// NOLINTNEXTLINE(cert-dcl50-cpp): printf-style, checked by the format attribute
void journal(const char* pcFormat, ...) {
  char sLine[512];
  int nLen = snprintf(sLine, sizeof(sLine), "%d ", static_cast<int>(getpid()));
  va_list xArgs;
  va_start(xArgs, pcFormat);
  nLen += vsnprintf(sLine + nLen, sizeof(sLine) - static_cast<size_t>(nLen), pcFormat, xArgs);
  va_end(xArgs);
  if (nLen >= static_cast<int>(sizeof(sLine)) - 1) {
    nLen = sizeof(sLine) - 2;
  }
  sLine[nLen++] = '\n';
  const int nFd = open(kJournalPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (nFd >= 0) {
    (void)(write(nFd, sLine, static_cast<size_t>(nLen)) < 0);
    close(nFd);
  }
}

void read_config(const char* pcPath) {
  std::string sText;
  const int nFd = open(pcPath, O_RDONLY | O_CLOEXEC);
  if (nFd < 0) {
    journal("read %s failed", pcPath);
    return;
  }
  char aBuf[4096];
  ssize_t nLen = 0;
  while ((nLen = read(nFd, aBuf, sizeof(aBuf))) > 0) {
    sText.append(aBuf, static_cast<size_t>(nLen));
  }
  close(nFd);
  size_t unLines = 0;
  for (char c : sText) {
    unLines += c == '\n' ? 1 : 0;
  }
  journal("read %s lines=%zu", pcPath, unLines);
  const int nOut = open(kLastReadPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (nOut >= 0) {
    (void)(write(nOut, sText.data(), sText.size()) < 0);
    close(nOut);
  }
}

// As a real daemon should: never through a link planted at the path. At
// nMode under umask 0 when asked, as a daemon that fopen()s it there does.
void write_pid_file(mode_t nMode, pid_t nPid) {
  if (nMode != 0) {
    umask(0);
  }
  const int nFd = open(kPidPath, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                       nMode != 0 ? nMode : 0644);
  if (nFd < 0) {
    return;
  }
  char sPid[32];
  const int nLen = snprintf(sPid, sizeof(sPid), "%d\n", static_cast<int>(nPid));
  (void)(write(nFd, sPid, static_cast<size_t>(nLen)) < 0);
  close(nFd);
}

// The value of the knob of that word, or null.
const char* knob(const char* pcWord) {
  for (const mcastd::Knob& xKnob : mcastd::kKnobs) {
    if (strcmp(xKnob.pcWord, pcWord) == 0) {
      return getenv(xKnob.pcVariable);
    }
  }
  return nullptr;
}

int knob_number(const char* pcWord) {
  const char* pcValue = knob(pcWord);
  return pcValue != nullptr ? atoi(pcValue) : 0;
}

// A user id, up to the largest the kernel gives (4,294,967,294).
uid_t knob_user(const char* pcWord) {
  const char* pcValue = knob(pcWord);
  return pcValue != nullptr ? static_cast<uid_t>(strtoul(pcValue, nullptr, 10)) : 0;
}

void sleep_ms(int nMs) {
  if (nMs > 0) {
    const timespec xWait = {nMs / 1000, static_cast<long>(nMs % 1000) * 1000000L};
    nanosleep(&xWait, nullptr);
  }
}

// Removes the pid file only while it still names this daemon.
void remove_own_pid_file() {
  char sPid[32] = {};
  const int nFd = open(kPidPath, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (nFd < 0) {
    return;
  }
  (void)(read(nFd, sPid, sizeof(sPid) - 1) < 0);
  close(nFd);
  if (atoi(sPid) == getpid()) {
    unlink(kPidPath);
  }
}

// Detach as a daemon does: let go of every descriptor it inherited.
void detach() {
  const int nNull = open("/dev/null", O_RDWR);
  if (nNull >= 0) {
    dup2(nNull, 0);
    dup2(nNull, 1);
    dup2(nNull, 2);
  }
  for (int nFd = 3; nFd < 1024; ++nFd) {
    close(nFd);
  }
}

// A helper such as a daemon forks for a job: it ends with the daemon. It
// journals the class it inherited.
void fork_helper() {
  const pid_t nParent = getpid();
  const pid_t nHelper = fork();
  if (nHelper == 0) {
    prctl(PR_SET_NAME, "mcastd-helper");
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != nParent) {
      _exit(0);
    }
    int nPriority = 0;
    const int nPolicy = sandbox::scheduling_of(0, &nPriority);
    journal("helper of %d policy=%d priority=%d", static_cast<int>(nParent), nPolicy, nPriority);
    for (;;) {
      pause();
    }
  }
  (void)nHelper;
}

const char* signal_name(int nSignal) {
  switch (nSignal) {
    case SIGHUP:
      return "SIGHUP";
    case SIGINT:
      return "SIGINT";
    case SIGUSR1:
      return "SIGUSR1";
    case SIGTERM:
      return "SIGTERM";
    default:
      return "other";
  }
}

// Blocks until a byte comes through the FIFO at pcFifo (none: no wait).
void hold_at(const char* pcFifo) {
  if (pcFifo == nullptr) {
    return;
  }
  const int nFd = open(pcFifo, O_RDONLY | O_CLOEXEC);
  if (nFd >= 0) {
    char c = 0;
    (void)(read(nFd, &c, 1) < 0);
    close(nFd);
  }
}

// What the daemon does with each signal, until one ends it.
struct Serving {
  const char* pcConf;
  sigset_t xSet;
};
Serving g_xServing = {};

[[noreturn]] void serve() {
  const char* pcConf = g_xServing.pcConf;
  sigset_t xSet = g_xServing.xSet;
  const int nExitDelayMs = knob_number("exit-delay");
  const bool bIgnoreSigint = knob_number("ignore-sigint") != 0;
  const bool bForkOnSighup = knob_number("fork-on-sighup") != 0;
  const char* pcAtExit = knob("pid-file-at-exit");
  const std::string sAtExit = pcAtExit != nullptr ? pcAtExit : "own";

  const bool bReforkOnSighup = knob_number("refork-on-sighup") != 0;
  for (;;) {
    int nSignal = 0;
    if (sigwait(&xSet, &nSignal) != 0) {
      continue;
    }
    journal("signal %d %s", nSignal, signal_name(nSignal));
    if (nSignal == SIGHUP) {
      if (bReforkOnSighup) {
        hold_at(knob("fork-hold"));
      }
      if (bReforkOnSighup && fork() != 0) {
        _exit(0);  // the copy serves on; the pid file names this one still
      }
      if (bReforkOnSighup) {
        journal("reforked");
      }
      read_config(pcConf);
      if (bForkOnSighup) {
        fork_helper();
      }
    } else if (nSignal == SIGUSR1) {
      journal("general query");
    } else if (nSignal == SIGINT && bIgnoreSigint) {
      journal("ignored");
    } else {
      sleep_ms(nExitDelayMs);
      hold_at(knob("exit-hold"));
      if (sAtExit == "always") {
        unlink(kPidPath);
      } else if (sAtExit != "keep") {
        remove_own_pid_file();
      }
      journal("exit");
      exit(0);
    }
  }
}

void* serve_thread(void* /*pvArg*/) { serve(); }

// Serves from this thread, or from a worker while this one ends.
void serve_as_asked() {
  if (knob_number("leader-exits") == 0) {
    serve();
  }
  pthread_t xWorker;
  if (pthread_create(&xWorker, nullptr, serve_thread, nullptr) != 0) {
    serve();
  }
  journal("leader exits");
  pthread_exit(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (access(kSandboxMark, F_OK) != 0) {
    fprintf(stderr, "mcastd: this stand-in runs only inside the tervane sandbox\n");
    return 2;
  }
  const char* pcConf = nullptr;
  bool bBackground = false;
  int nOpt = 0;
  while ((nOpt = getopt(argc, argv, "bc:")) != -1) {
    if (nOpt == 'b') {
      bBackground = true;
    } else if (nOpt == 'c') {
      pcConf = optarg;
    } else {
      return 2;
    }
  }
  if (pcConf == nullptr) {
    fprintf(stderr, "usage: mcastd [-b] -c FILE\n");
    return 2;
  }
  // A shell starts background jobs with SIGINT ignored; this daemon must
  // hear it, so take every signal it acts on synchronously.
  sigset_t xSet;
  sigemptyset(&xSet);
  for (int nSignal : {SIGHUP, SIGINT, SIGUSR1, SIGTERM}) {
    signal(nSignal, SIG_DFL);
    sigaddset(&xSet, nSignal);
  }
  sigprocmask(SIG_BLOCK, &xSet, nullptr);

  journal("start conf=%s background=%d", pcConf, bBackground ? 1 : 0);
  read_config(pcConf);
  sleep_ms(knob_number("pid-delay"));
  hold_at(knob("pid-hold"));
  const char* pcMode = knob("pid-mode");
  pid_t nNamed = getpid();
  if (knob_number("pid-then-fork") == 2) {
    // The copy names its parent once the parent has gone: the file never
    // names a live process.
    if (fork() != 0) {
      _exit(0);
    }
    while (getppid() == nNamed) {
      sleep_ms(1);
    }
  }
  write_pid_file(pcMode != nullptr ? static_cast<mode_t>(strtol(pcMode, nullptr, 8)) : 0, nNamed);
  if (knob("pid-owner") != nullptr) {
    const auto nOwner = knob_user("pid-owner");
    (void)(chown(kPidPath, nOwner, nOwner) < 0);
  }
  journal("pid file written");
  if (knob_number("exit-after-pid-file") != 0) {
    journal("exit");
    return 1;
  }
  if (knob_number("pid-then-fork") == 1) {
    hold_at(knob("fork-hold"));
    if (fork() != 0) {
      _exit(0);  // the copy serves; the pid file names this one
    }
  }
  if (knob("drop-user") != nullptr) {
    const auto nUser = knob_user("drop-user");
    if (setresgid(nUser, nUser, nUser) != 0 || setresuid(nUser, nUser, nUser) != 0) {
      journal("drop-user failed");
    }
  }
  detach();
  g_xServing.pcConf = pcConf;
  g_xServing.xSet = xSet;
  serve_as_asked();
  return 0;
}
