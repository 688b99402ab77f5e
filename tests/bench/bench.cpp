// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Time per request of each operation, beside the floor that a sound
// implementation cannot go below: the framework building its database
// answer, the 28 lines written to a new file that replaces the old one
// (exclusive create, write, close, rename), the two switches (each looked
// at before it is opened, and checked once open), and a look at the pid
// file. Runs in the sandbox; only the restart rows have a daemon,
// beside a floor of their own that restarts it by hand. The rows ending in
// /1000 run with a thousand idle processes beside the library, as a
// gateway's process table holds a few hundred.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "daemon/daemon.h"
#include "daemon/known_daemon.h"
#include "log/log.h"
#include "platform/platform.h"
#include "sandbox/sandbox.h"
#include "support/daemon.h"
#include "support/framework.h"
#include "support/fresh_load.h"
#include "support/lists.h"
#include "support/operations.h"
#include "tervane/tervane.h"

namespace {

void fresh_state() {
  sandbox::reset();
  testfw::db() = testfw::TestDatabase{};
  testfw::db().axObjects = testfw::default_objects();
  testfw::set_stored(4, "eth0");
}

// A switch as a sound implementation must write it: looked at before it is
// opened (an opened device acts, an opened FIFO releases its reader), and
// checked once open (what is there may have changed meanwhile).
void write_switch(const char* pcPath, const char* pcText, size_t unLen) {
  struct stat xAt = {};
  if (lstat(pcPath, &xAt) != 0 || !S_ISREG(xAt.st_mode)) {
    return;
  }
  const int nFd = open(pcPath, O_WRONLY | O_TRUNC | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (nFd >= 0) {
    struct stat xOpened = {};
    if (fstat(nFd, &xOpened) == 0 && S_ISREG(xOpened.st_mode)) {
      benchmark::DoNotOptimize(write(nFd, pcText, unLen));
    }
    close(nFd);
  }
}

// Idle processes for as long as it lives: they only wait to be killed.
class IdleCrowd {
 public:
  explicit IdleCrowd(int64_t nCount) {
    for (int64_t i = 0; i < nCount; ++i) {
      const pid_t nPid = fork();
      if (nPid == 0) {
        for (;;) {
          pause();
        }
      }
      anPids_.push_back(nPid);
    }
  }
  ~IdleCrowd() {
    for (pid_t nPid : anPids_) {
      kill(nPid, SIGKILL);
      waitpid(nPid, nullptr, 0);
    }
  }
  IdleCrowd(const IdleCrowd&) = delete;
  IdleCrowd& operator=(const IdleCrowd&) = delete;

 private:
  std::vector<pid_t> anPids_;
};

// What every change must do: the same database answer, the file replaced
// whole, the switches, and the pid file looked at.
void floor_work(const char* pcSwitch) {
  ObjList* pxList = testfw::make_list({});
  char aScratch[testfw::kScratchSize];  // the framework's to use, as the library gives it
  testfw::to_call()->pfnDbGet(pxList, aScratch, "Device.X_VENDOR_COM_Mcast", 4, 0);
  testfw::free_list(pxList);
  char sFile[4096];
  size_t unLen = 0;
  for (int i = 0; i < 28; ++i) {
    unLen += static_cast<size_t>(snprintf(sFile + unLen, sizeof(sFile) - unLen,
                                          "mcast_setting_number_%02d=\"%d\"\n", i, 125));
  }
  char sTemp[] = "/tmp/mcast.conf.XXXXXX";
  const int nFd = mkostemp(sTemp, O_CLOEXEC);
  if (nFd >= 0) {
    benchmark::DoNotOptimize(write(nFd, sFile, unLen));
    close(nFd);
    rename(sTemp, sandbox::kConfPath);
  }
  write_switch(sandbox::kIgmpSwitch, pcSwitch, 1);
  write_switch(sandbox::kMldSwitch, pcSwitch, 1);
  struct stat xStat = {};
  benchmark::DoNotOptimize(lstat(sandbox::kPidPath, &xStat));
}

void BM_Floor(benchmark::State& xState) {
  fresh_state();
  const IdleCrowd xCrowd(xState.range(0));
  for (auto _ : xState) {
    floor_work("0");
  }
}
BENCHMARK(BM_Floor)->Arg(0)->Arg(1000);

// The daemon's pid as its pid file names it, or 0.
pid_t pid_in_file() {
  std::string sPid;
  return sandbox::read_file(sandbox::kPidPath, sPid) ? static_cast<pid_t>(atoi(sPid.c_str())) : 0;
}

bool gone(pid_t nPid) {
  char sPath[32];
  snprintf(sPath, sizeof(sPath), "/proc/%d/stat", static_cast<int>(nPid));
  std::string sStat;
  return !sandbox::read_file(sPath, sStat) || sStat.find(") Z") != std::string::npos;
}

void spin_until(const std::function<bool()>& fnDone) {
  while (!fnDone()) {
    usleep(100);
  }
}

const testfw::Operation& modify_op() {
  for (const testfw::Operation& xOp : testfw::operations()) {
    if (std::string(xOp.pcName) == "modify") {
      return xOp;
    }
  }
  abort();
}

void restart_state() {
  fresh_state();
  testfw::set_stored(18, "1");
  testfw::set_stored(31, "1");
  testfw::send(sl_mcast_handler, modify_op(), [](const std::function<void()>& fn) { fn(); });
}

// The floor of a restart: the floor above, then what any restart must do,
// done as directly as the benchmark can: the same signal, a tight wait for
// the daemon's exit, the same command line, a tight wait for the new pid
// file.
void BM_RestartFloor(benchmark::State& xState) {
  restart_state();
  const IdleCrowd xCrowd(xState.range(0));
  for (auto _ : xState) {
    floor_work("1");
    const pid_t nOld = pid_in_file();
    scapi_killAll("mcastd", SIGINT);
    spin_until([&] { return gone(nOld); });
    int32_t nOut = 0;
    scapi_spawn("/opt/zandor/usr/sbin/mcastd -b -c /tmp/mcast.conf &\n", 1, &nOut);
    spin_until([&] {
      const pid_t nNew = pid_in_file();
      return nNew > 0 && nNew != nOld && !gone(nNew);
    });
  }
}
BENCHMARK(BM_RestartFloor)->Arg(0)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

// A modify that restarts the running daemon.
void BM_RestartRequest(benchmark::State& xState) {
  restart_state();
  const IdleCrowd xCrowd(xState.range(0));
  const testfw::Operation& xModify = modify_op();
  for (auto _ : xState) {
    benchmark::DoNotOptimize(
        testfw::send(sl_mcast_handler, xModify, [](const std::function<void()>& fn) { fn(); }));
  }
}
BENCHMARK(BM_RestartRequest)->Arg(0)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

void BM_Request(benchmark::State& xState, const testfw::Operation* pxOp) {
  fresh_state();
  const IdleCrowd xCrowd(xState.range(0));
  for (auto _ : xState) {
    benchmark::DoNotOptimize(
        testfw::send(sl_mcast_handler, *pxOp, [](const std::function<void()>& fn) { fn(); }));
  }
}

// The general query with a daemon its pid file names, and after a start
// whose daemon never came up (no program: the shell still answers 0) once
// the search for it has ended: both cost the same, however many processes
// run.
void BM_GeneralQuery(benchmark::State& xState, bool bNamed) {
  fresh_state();
  const IdleCrowd xCrowd(xState.range(0));
  testfw::fresh_load();
  if (bNamed) {
    benchmark::DoNotOptimize(testfw::start_daemon());
  } else {
    sandbox::remove_path(sandbox::kDaemonPath);
    McastConfig xOn = {};
    xOn.mcast_igmp_snooping_status = 1;
    sl_mcastSignalDaemon(SIGINT, &xOn);
    usleep(static_cast<useconds_t>(tervane::kUnnamedSearchMs + 100) * 1000);
  }
  const testfw::Operation* pxQuery = nullptr;
  for (const testfw::Operation& xOp : testfw::operations()) {
    pxQuery = std::string(xOp.pcName) == "modify general query" ? &xOp : pxQuery;
  }
  for (auto _ : xState) {
    benchmark::DoNotOptimize(
        testfw::send(sl_mcast_handler, *pxQuery, [](const std::function<void()>& fn) { fn(); }));
  }
}
BENCHMARK_CAPTURE(BM_GeneralQuery, named, true)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GeneralQuery, unnamed, false)->Arg(3000)->Unit(benchmark::kMicrosecond);

void register_requests() {
  for (const testfw::Operation& xOp : testfw::operations()) {
    const std::string sName = xOp.pcName;
    // Requests that start a daemon have the restart rows.
    if (sName == "modify snooping on" || sName == "notify default wan change") {
      continue;
    }
    benchmark::RegisterBenchmark(("BM_Request/" + sName).c_str(), BM_Request, &xOp)->Arg(0);
    if (sName == "modify") {
      benchmark::RegisterBenchmark(("BM_Request/" + sName).c_str(), BM_Request, &xOp)->Arg(1000);
    }
  }
}

// Keeps every result, then prints each as a ratio to the floor.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& axRuns) override {
    ConsoleReporter::ReportRuns(axRuns);
    // The median of repeated runs where there are repetitions.
    for (const Run& xRun : axRuns) {
      if (xRun.aggregate_name.empty() || xRun.aggregate_name == "median") {
        xTimes_[xRun.run_name.str()] = xRun.GetAdjustedRealTime();
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    printf("\n%-40s %12s %8s\n", "request", "ns", "x floor");
    // (BM_GeneralQuery/unnamed is shown beside BM_GeneralQuery/named.)
    for (const auto& [sName, dTime] : xTimes_) {
      // "NAME/IDLE": beside the floor with as many idle processes; the
      // restart rows, timed in microseconds, beside their own floor.
      // The general query rows go beside each other: unnamed over named.
      const std::string sIdle = sName.substr(sName.rfind('/'));
      const bool bMicro = sName.rfind("BM_Restart", 0) == 0 || sName.rfind("BM_General", 0) == 0;
      const std::string sFloor = sName.rfind("BM_General", 0) == 0 ? "BM_GeneralQuery/named" + sIdle
                                 : sName.rfind("BM_Restart", 0) == 0 ? "BM_RestartFloor" + sIdle
                                                                     : "BM_Floor" + sIdle;
      const auto xFloor = xTimes_.find(sFloor);
      printf("%-40s %12.0f %8.2f\n", sName.c_str(), bMicro ? dTime * 1000 : dTime,
             xFloor == xTimes_.end() ? 0.0 : dTime / xFloor->second);
    }
  }

 private:
  std::map<std::string, double> xTimes_;
};

struct Args {
  int argc;
  char** argv;
};

int run_benchmarks(void* pvArgs) {
  auto* pxArgs = static_cast<Args*>(pvArgs);
  unlibtervaneLogLevel = TERVANE_LOG_DEFAULT_LEVEL;
  unlibtervaneLogType = TERVANE_SINK_SYSLOG;
  register_requests();
  benchmark::Initialize(&pxArgs->argc, pxArgs->argv);
  RatioReporter xReporter;
  benchmark::RunSpecifiedBenchmarks(&xReporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Args xArgs = {argc, argv};
  sandbox::run(TERVANE_DAEMON_PATH, run_benchmarks, &xArgs);
}
