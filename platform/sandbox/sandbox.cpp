// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include "sandbox.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <vector>

#include "mcastd/knobs.h"
#include "sandbox/scheduling.h"

namespace sandbox {
namespace {

// build() writes this file after all its other steps, on the private /run, and inside() takes its
// existence as the sign of the sandbox.
constexpr const char* kMark = "/run/tervane-sandbox";
// The switch files really live here; a bind mount shows this folder at kBridgeDir, which
// remove_switches() can then turn read-only by itself.
constexpr const char* kBridgeScratch = "/run/tervane-bridge";
constexpr const char* kBridgeDir = "/proc/sys/net/bridge";

// The stand-in daemon's program, installed at the daemon's path by run()
// and again by every reset (a test may take it away).
std::string g_sDaemon;

// The message reads errno, so a check has to follow its failing call directly. _exit skips exit
// handlers and leaves inherited stdio buffers unflushed.
[[noreturn]] void fail(const char* pcWhat) {
  fprintf(stderr, "tervane sandbox: %s failed (%s); no private namespaces, nothing run\n", pcWhat,
          strerror(errno));
  _exit(125);
}

void must(bool bOk, const char* pcWhat) {
  if (!bOk) {
    fail(pcWhat);
  }
}

// Unlinking first gives the program a new inode: a file still being executed cannot be opened for
// writing, and mode 0755 takes effect only when open creates the file.
void install_daemon() {
  unlink(kDaemonPath);
  const int nFd = open(kDaemonPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0755);
  must(nFd >= 0, kDaemonPath);
  must(write(nFd, g_sDaemon.data(), g_sDaemon.size()) == static_cast<ssize_t>(g_sDaemon.size()),
       kDaemonPath);
  close(nFd);
}

// The kernel wants an id map in a single write, so a short write counts as a failure and is not
// continued.
void write_id_map(const char* pcPath, const char* pcText) {
  const int nFd = open(pcPath, O_WRONLY | O_CLOEXEC);
  must(nFd >= 0, pcPath);
  must(write(nFd, pcText, strlen(pcText)) == static_cast<ssize_t>(strlen(pcText)), pcPath);
  close(nFd);
}

void enter_namespaces() {
  // Both ids are read before unshare: in a new user namespace without a map, the calls would
  // return the overflow id.
  const uid_t nUid = geteuid();
  const gid_t nGid = getegid();
  // CLONE_NEWPID moves only later children, so the first fork in run() becomes PID 1. A caller
  // that is not root also needs a user namespace, which gives it the capabilities to mount.
  int nFlags = CLONE_NEWNS | CLONE_NEWPID;
  if (nUid != 0) {
    nFlags |= CLONE_NEWUSER;
  }
  must(unshare(nFlags) == 0, "unshare");
  if (nUid != 0) {
    char sMap[64];
    // Without privileges, the kernel accepts a gid_map only after setgroups has been denied.
    write_id_map("/proc/self/setgroups", "deny");
    // For uid 1000 the map is "0 1000 1": id 0 inside stands for 1000 outside, for a range of one
    // id.
    snprintf(sMap, sizeof(sMap), "0 %u 1", static_cast<unsigned>(nUid));
    write_id_map("/proc/self/uid_map", sMap);
    snprintf(sMap, sizeof(sMap), "0 %u 1", static_cast<unsigned>(nGid));
    write_id_map("/proc/self/gid_map", sMap);
  }
  // On a shared root, the mounts made later would otherwise propagate back to the host's
  // namespace.
  must(mount("none", "/", "none", MS_REC | MS_PRIVATE, nullptr) == 0, "making / private");
}

// tmpfs can lower a limit later but never add one to an unlimited mount.
constexpr size_t kTmpDefaultBytes = size_t{256} << 20;

void mount_tmpfs(const char* pcPath) {
  char sOptions[64];
  snprintf(sOptions, sizeof(sOptions), "mode=0755,size=%zu", kTmpDefaultBytes);
  must(mount("tervane", pcPath, "tmpfs", MS_NOSUID | MS_NODEV, sOptions) == 0, pcPath);
}

void write_switches() {
  write_file("/run/tervane-bridge/bridge-igmp-snooping", "0");
  write_file("/run/tervane-bridge/bridge-mld-snooping", "0");
}

// The folders covered by a private tmpfs.
constexpr std::array<const char*, 4> kCovered = {"/tmp", "/run", "/opt", "/var/run"};

// The project's source and build folders stay visible even when they lie in
// a covered folder (a clone in /tmp): bound back in place.
std::vector<std::string> kept_paths() {
  std::vector<std::string> asPaths;
  std::string sAll = TERVANE_KEEP_VISIBLE;
  // Splits at colons: "/a::/b" yields "/a" at 0, an empty piece at 3 that is dropped, and "/b" at
  // 4. The last piece ends at the string's size, so unAt becomes 7 and the loop stops.
  for (size_t unAt = 0; unAt <= sAll.size();) {
    const size_t unEnd = std::min(sAll.find(':', unAt), sAll.size());
    std::string sPath = sAll.substr(unAt, unEnd - unAt);
    // A kept "/" would contain every path, and hides() could then never answer true.
    if (!sPath.empty() && sPath != "/") {
      asPaths.push_back(std::filesystem::path(sPath).lexically_normal().string());
    }
    unAt = unEnd + 1;
  }
  return asPaths;
}

// Compares text by whole components: "/tmp/a" and "/tmp" lie within "/tmp", "/tmpfoo" does not.
// Symbolic links are not resolved, so callers pass normalized absolute paths.
bool is_within(const std::string& sPath, const std::string& sDir) {
  return sPath == sDir || (sPath.size() > sDir.size() && sPath.compare(0, sDir.size(), sDir) == 0 &&
                           sPath[sDir.size()] == '/');
}

struct Kept {
  std::string sPath;
  int nFd;
};

// Must run before the tmpfs mounts: each O_PATH descriptor keeps hold of the original folder,
// which its path no longer reaches once covered. bind_kept_paths() uses and closes the
// descriptors.
std::vector<Kept> hold_kept_paths() {
  std::vector<Kept> axKept;
  for (const std::string& sPath : kept_paths()) {
    const bool bCovered =
        std::ranges::any_of(kCovered, [&](const char* pcDir) { return is_within(sPath, pcDir); });
    if (bCovered && access(sPath.c_str(), F_OK) == 0) {
      const int nFd = open(sPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      must(nFd >= 0, sPath.c_str());
      axKept.push_back({sPath, nFd});
    }
  }
  return axKept;
}

void bind_kept_paths(const std::vector<Kept>& axKept) {
  for (const Kept& xKept : axKept) {
    std::error_code xError;
    // The fresh tmpfs is empty, so the mount point has to be made first. An error here is left for
    // the mount below to report.
    std::filesystem::create_directories(xKept.sPath, xError);
    // The /proc/self/fd link leads to the held folder itself, past the tmpfs that now covers its
    // path.
    const std::string sSource = "/proc/self/fd/" + std::to_string(xKept.nFd);
    if (mount(sSource.c_str(), xKept.sPath.c_str(), "none", MS_BIND | MS_REC, nullptr) != 0) {
      fprintf(stderr,
              "tervane sandbox: cannot keep %s visible over the private /tmp, /run and /opt (%s); "
              "build the project in another folder\n",
              xKept.sPath.c_str(), strerror(errno));
      _exit(125);
    }
    close(xKept.nFd);
  }
}

// Builds the private paths; runs as PID 1 of the new namespace.
void build(const char* pcDaemon) {
  // A new proc mount shows the new PID namespace, so the pids read from it are the ones kill()
  // takes here.
  must(mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) == 0, "/proc");
  // The daemon binary may live under a path about to be covered.
  std::string sDaemon;
  must(read_file(pcDaemon, sDaemon), pcDaemon);
  const std::vector<Kept> axKept = hold_kept_paths();
  mount_tmpfs("/tmp");
  mount_tmpfs("/run");
  mount_tmpfs("/opt");
  struct stat xStat = {};
  // Where /var/run is a link to /run it is covered already, and mounting through the link would
  // put a second, empty tmpfs over /run.
  if (lstat("/var/run", &xStat) == 0 && !S_ISLNK(xStat.st_mode)) {
    mount_tmpfs("/var/run");
  }
  must(mkdir(kBridgeScratch, 0755) == 0, kBridgeScratch);
  write_switches();
  if (access(kBridgeDir, F_OK) == 0) {
    must(mount(kBridgeScratch, kBridgeDir, "none", MS_BIND, nullptr) == 0, kBridgeDir);
  } else {
    // No bridge sysctls on this kernel: a private /proc/sys/net holds them.
    mount_tmpfs("/proc/sys/net");
    must(mkdir(kBridgeDir, 0755) == 0, kBridgeDir);
    must(mount(kBridgeScratch, kBridgeDir, "none", MS_BIND, nullptr) == 0, kBridgeDir);
  }
  must(mkdir("/opt/zandor", 0755) == 0 && mkdir("/opt/zandor/usr", 0755) == 0 &&
           mkdir("/opt/zandor/usr/sbin", 0755) == 0,
       "/opt/zandor/usr/sbin");
  g_sDaemon = sDaemon;
  install_daemon();
  // Comes after every tmpfs mount, since a later one would cover the bound folders again.
  bind_kept_paths(axKept);
  write_file(kMark, "1\n");
}

// PID 1: reaps every orphan (old daemons among them) until the body ends.
[[noreturn]] void init_loop(pid_t nBody) {
  for (;;) {
    int nStatus = 0;
    const pid_t nDone = wait(&nStatus);
    if (nDone == nBody) {
      // A body killed by a signal gives 128 plus its number, as a shell does: SIGKILL (9) becomes
      // 137. When PID 1 exits, the kernel kills what is left in the namespace, so no daemon
      // outlives the run.
      _exit(WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 128 + WTERMSIG(nStatus));
    }
    if (nDone < 0 && errno == ECHILD) {
      _exit(125);
    }
  }
}

// The name, and the state: 'Z' only for a zombie whose threads have all
// ended (a zombie leader whose worker serves counts as its worker's state).
std::string proc_name(const char* pcPid, char* pcState) {
  char sPath[300];  // a directory entry name is at most 255 bytes
  snprintf(sPath, sizeof(sPath), "/proc/%s/stat", pcPid);
  std::string sStat;
  if (!read_file(sPath, sStat)) {
    return {};
  }
  const size_t unOpen = sStat.find('(');
  const size_t unClose = sStat.rfind(')');
  if (unOpen == std::string::npos || unClose == std::string::npos || unClose + 2 >= sStat.size()) {
    return {};
  }
  *pcState = sStat[unClose + 2];
  // Field 20, the number of threads, counted from the state (field 3).
  size_t unAt = unClose + 2;
  for (int nField = 3; nField < 20 && unAt != std::string::npos; ++nField) {
    unAt = sStat.find(' ', unAt);
    unAt = unAt == std::string::npos ? unAt : unAt + 1;
  }
  if (*pcState == 'Z' && unAt != std::string::npos && atoi(sStat.c_str() + unAt) > 1) {
    *pcState = 'S';
  }
  return sStat.substr(unOpen + 1, unClose - unOpen - 1);
}

// The pids of a "PID PID ..." text.
std::vector<int> pid_list(const std::string& sPids) {
  std::vector<int> anPids;
  for (size_t unPos = 0; unPos < sPids.size();) {
    const size_t unEnd = std::min(sPids.find(' ', unPos), sPids.size());
    anPids.push_back(atoi(sPids.substr(unPos, unEnd - unPos).c_str()));
    unPos = unEnd + 1;
  }
  return anPids;
}

}  // namespace

// Three processes take part: the caller, which only waits and passes the status on; PID 1, which
// builds the paths and reaps; and the body. The call never returns, and the body's result becomes
// the exit status.
[[noreturn]] void run(const char* pcDaemon, int (*pfnBody)(void*), void* pvArg) {
  // Text still buffered at the forks would be copied and printed again when the body's exit()
  // flushes.
  fflush(nullptr);
  enter_namespaces();
  const pid_t nInit = fork();
  must(nInit >= 0, "fork");
  if (nInit == 0) {
    // If the caller dies, PID 1 is killed, and the whole namespace goes with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    build(pcDaemon);
    const pid_t nBody = fork();
    must(nBody >= 0, "fork");
    if (nBody == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      exit(pfnBody(pvArg));
    }
    init_loop(nBody);
  }
  int nStatus = 0;
  while (waitpid(nInit, &nStatus, 0) < 0 && errno == EINTR) {
  }
  // This process now belongs to a PID namespace whose init is gone: it can
  // start nothing more, not even an exit handler's helper thread (the leak
  // checker's), so it ends here.
  fflush(nullptr);
  _exit(WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 128 + WTERMSIG(nStatus));
}

bool inside() { return access(kMark, F_OK) == 0; }

// Tells whether a path of the outside is out of sight in the sandbox: in a covered folder and not
// within a kept one. A relative path is taken from the current directory.
bool hides(const std::string& sPath) {
  const std::string sFull = std::filesystem::absolute(sPath).lexically_normal().string();
  const std::vector<std::string> asKept = kept_paths();
  return std::ranges::any_of(kCovered,
                             [&](const char* pcDir) { return is_within(sFull, pcDir); }) &&
         std::ranges::none_of(asKept, [&](const std::string& s) { return is_within(sFull, s); });
}

void reset() {
  // Every daemon goes, and every shell of a start: a shell's child that has
  // not yet turned into mcastd would be the next test's daemon.
  for (int nTry = 0; nTry < 200; ++nTry) {
    std::string sPids = pids_named("mcastd");
    const std::string sShells = pids_named("sh");
    sPids += !sPids.empty() && !sShells.empty() ? " " + sShells : sShells;
    if (sPids.empty()) {
      break;
    }
    for (const int nPid : pid_list(sPids)) {
      kill(nPid, SIGKILL);
    }
    usleep(10000);
  }
  mount(kBridgeScratch, kBridgeDir, "none", MS_REMOUNT | MS_BIND, nullptr);
  umount2(kPidPath, MNT_DETACH);  // a pid file a test fixed in place
  set_tmp(0, false);
  std::error_code xIgnored;
  const std::vector<std::string> asKept = kept_paths();
  for (const auto& xEntry : std::filesystem::directory_iterator("/tmp", xIgnored)) {
    // Never into the project's own folders, bound in from outside.
    const std::string sEntry = xEntry.path().string();
    if (std::ranges::none_of(asKept, [&](const std::string& s) { return is_within(s, sEntry); })) {
      std::filesystem::remove_all(xEntry.path(), xIgnored);
    }
  }
  for (const char* pcPath : {kDaemonJournal, kDaemonLastRead}) {
    unlink(pcPath);
  }
  std::filesystem::remove_all(kPidPath, xIgnored);
  write_switches();
  install_daemon();
  // Daemons started from now on behave as the default one does.
  for (const mcastd::Knob& xKnob : mcastd::kKnobs) {
    unsetenv(xKnob.pcVariable);
  }
}

namespace {

// The caller's children that have ended, reaped; the others are the
// sandbox init's to reap.
void reap_children() {
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
}

std::string describe(int nPid) {
  const std::string sProc = "/proc/" + std::to_string(nPid);
  std::string sName;
  std::string sCommand;
  read_file((sProc + "/comm").c_str(), sName);
  read_file((sProc + "/cmdline").c_str(), sCommand);
  std::replace(sCommand.begin(), sCommand.end(), '\0', ' ');
  sName.erase(sName.find_last_not_of('\n') + 1);
  return std::to_string(nPid) + " " + sName + ": " + sCommand;
}

}  // namespace

std::string reset_between_tests() {
  const int nSelf = getpid();
  std::string sLeft;
  // SIGKILL ends a process at once unless the kernel holds it: 2 s bound.
  for (int nTry = 0; nTry < 200; ++nTry) {
    reap_children();
    sLeft = pids_besides(nSelf);
    if (sLeft.empty()) {
      break;
    }
    for (const int nPid : pid_list(sLeft)) {
      kill(nPid, SIGKILL);
    }
    usleep(10000);
  }
  std::string sSurvivors;
  for (const int nPid : pid_list(sLeft)) {
    sSurvivors += describe(nPid) + "\n";
  }
  reset();
  return sSurvivors;
}

void set_tmp(size_t unBytes, bool bReadOnly) {
  char sOptions[64];
  snprintf(sOptions, sizeof(sOptions), "size=%zu", unBytes != 0 ? unBytes : kTmpDefaultBytes);
  // A remount replaces the mount's flags, so nosuid and nodev have to be given again.
  const unsigned long unFlags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (bReadOnly ? MS_RDONLY : 0);
  if (mount("tervane", "/tmp", "tmpfs", unFlags, sOptions) != 0) {
    fail("remounting /tmp");
  }
}

// Writes until tmpfs refuses more, then cuts the file back: a filler of 1048576 bytes with unFree
// 4096 shrinks to 1044480. If unFree exceeds the filler's size, the file ends up empty.
void fill_tmp(size_t unFree) {
  const int nFd = open("/tmp/filler", O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  must(nFd >= 0, "/tmp/filler");
  static const char aChunk[4096] = {};
  while (write(nFd, aChunk, sizeof(aChunk)) > 0) {
  }
  struct stat xStat = {};
  must(fstat(nFd, &xStat) == 0, "/tmp/filler");
  const auto unSize = static_cast<size_t>(xStat.st_size);
  must(ftruncate(nFd, static_cast<off_t>(unSize > unFree ? unSize - unFree : 0)) == 0,
       "/tmp/filler");
  close(nFd);
}

// Makes a text snapshot of the top level of /tmp, for comparing before and after. std::hash
// promises equal results only within one run of the program, so a listing should not be stored.
std::string tmp_listing() {
  std::vector<std::string> asLines;
  std::error_code xIgnored;
  for (const auto& xEntry : std::filesystem::directory_iterator("/tmp", xIgnored)) {
    struct stat xStat = {};
    const std::string sPath = xEntry.path().string();
    if (lstat(sPath.c_str(), &xStat) != 0) {
      continue;
    }
    std::string sLine = xEntry.path().filename().string();
    // The mode is decimal and includes the file type: a regular file with 0644 shows 33188.
    sLine += " mode=" + std::to_string(xStat.st_mode) + " size=" + std::to_string(xStat.st_size);
    std::string sText;
    if (S_ISREG(xStat.st_mode) && read_file(sPath.c_str(), sText)) {
      sLine += " hash=" + std::to_string(std::hash<std::string>{}(sText));
    }
    asLines.push_back(sLine);
  }
  // Directory order is unspecified; sorting makes equal contents give equal text.
  std::sort(asLines.begin(), asLines.end());
  std::string sOut;
  for (const std::string& sLine : asLines) {
    sOut += sLine + "\n";
  }
  return sOut;
}

void remove_switches() {
  unlink(kIgmpSwitch);
  unlink(kMldSwitch);
  mount(kBridgeScratch, kBridgeDir, "none", MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
}

// On false, sOut is empty. Symbolic links are refused too, since lstat looks at the link itself.
bool read_file(const char* pcPath, std::string& sOut) {
  sOut.clear();
  // Tests plant FIFOs at the fixed paths: never open one, so that a writer
  // blocked on it stays blocked.
  struct stat xAt = {};
  if (lstat(pcPath, &xAt) != 0 || !S_ISREG(xAt.st_mode)) {
    return false;
  }
  // The path may change after lstat: O_NONBLOCK keeps the open of a FIFO from waiting, and the
  // fstat below checks what was really opened.
  const int nFd = open(pcPath, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (nFd < 0) {
    return false;
  }
  struct stat xStat = {};
  if (fstat(nFd, &xStat) != 0 || !S_ISREG(xStat.st_mode)) {
    close(nFd);
    return false;
  }
  char aBuf[8192];
  ssize_t nLen = 0;
  // Reads to the end without relying on st_size, which is 0 for files in /proc. A read error ends
  // the loop too, and what was read so far is returned with true.
  while ((nLen = read(nFd, aBuf, sizeof(aBuf))) > 0) {
    sOut.append(aBuf, static_cast<size_t>(nLen));
  }
  close(nFd);
  return true;
}

// Best effort: a failed open or write is not reported, so a caller that depends on the file must
// check for it.
void write_file(const char* pcPath, const std::string& sText) {
  const int nFd = open(pcPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (nFd >= 0) {
    (void)(write(nFd, sText.data(), sText.size()) < 0);
    close(nFd);
  }
}

void remove_path(const char* pcPath) {
  std::error_code xIgnored;
  std::filesystem::remove_all(pcPath, xIgnored);
}

namespace {

// The live processes (zombies aside, unless bZombies) for which
// fnWanted(pid, name) holds, as "PID PID ...".
std::string live_pids(const std::function<bool(int, const std::string&)>& fnWanted,
                      bool bZombies = false) {
  std::string sPids;
  DIR* pxProc = opendir("/proc");
  if (pxProc == nullptr) {
    return sPids;
  }
  while (const dirent* pxEntry = readdir(pxProc)) {
    if (pxEntry->d_name[0] < '1' || pxEntry->d_name[0] > '9') {
      continue;
    }
    char cState = 0;
    const std::string sName = proc_name(pxEntry->d_name, &cState);
    if (!sName.empty() && (bZombies || cState != 'Z') && fnWanted(atoi(pxEntry->d_name), sName)) {
      sPids += sPids.empty() ? "" : " ";
      sPids += pxEntry->d_name;
    }
  }
  closedir(pxProc);
  return sPids;
}

}  // namespace

// The match is exact, and the kernel cuts names to 15 characters, so a longer pcName finds
// nothing.
std::string pids_named(const char* pcName) {
  return live_pids([&](int /*nPid*/, const std::string& sName) { return sName == pcName; });
}

std::string pids_besides(int nSelf) {
  return live_pids(
      [&](int nPid, const std::string& /*sName*/) { return nPid > 1 && nPid != nSelf; }, true);
}

std::string pids_in_round_robin() {
  return live_pids([](int nPid, const std::string& /*sName*/) {
    return scheduling_of(static_cast<pid_t>(nPid)) == SCHED_RR;
  });
}

// Returns the uid as seen from this user namespace, or the highest uid_t value when the process is
// gone.
uid_t owner_of(int nPid) {
  struct stat xStat = {};
  const std::string sPath = "/proc/" + std::to_string(nPid);
  return stat(sPath.c_str(), &xStat) == 0 ? xStat.st_uid : static_cast<uid_t>(-1);
}

}  // namespace sandbox
