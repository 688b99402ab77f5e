// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Through the linker's --wrap of tervane::sys::monotonic_ms
// (tests/CMakeLists.txt), whose reserved names --wrap gives.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
#include "support/test_clock.h"

#include <atomic>
#include <chrono>
#include <type_traits>
#include <utility>
#include <vector>

#include "system/clock.h"

namespace {
int64_t g_nAheadMs = 0;
// Let go by a test's helper thread too, while the library reads it.
std::atomic<bool> g_bHeld = false;
int64_t g_nHeldMs = 0;
int64_t g_nReads = 0;
std::vector<int64_t> g_anScript;  // the next reads, last first
std::function<void()> g_fnAtLast;
std::function<void()> g_fnAtReading;
int64_t g_nAtReadingMs = 0;
}  // namespace

// The wrap below is by linker name, which holds no return type: a changed
// signature would be wrapped with the wrong one. It fails here instead.
static_assert(std::is_same_v<decltype(&tervane::sys::monotonic_ms), int64_t (*)()>,
              "monotonic_ms changed: update its linker name here and in tests/CMakeLists.txt");

extern "C" int64_t __real__ZN7tervane3sys12monotonic_msEv();

namespace {
// What the library's clock reads now: the script, the held time, or the
// real clock moved on.
int64_t read_clock() {
  if (!g_anScript.empty()) {
    const int64_t nMs = g_anScript.back();
    g_anScript.pop_back();
    if (g_anScript.empty() && g_fnAtLast) {
      std::exchange(g_fnAtLast, nullptr)();
    }
    return nMs;
  }
  return g_bHeld ? g_nHeldMs : __real__ZN7tervane3sys12monotonic_msEv() + g_nAheadMs;
}
}  // namespace

extern "C" int64_t __wrap__ZN7tervane3sys12monotonic_msEv() {
  ++g_nReads;
  const int64_t nMs = read_clock();
  if (g_fnAtReading && nMs >= g_nAtReadingMs) {
    std::exchange(g_fnAtReading, nullptr)();
  }
  return nMs;
}

namespace testfw {
void advance_clock(int64_t nMs) { g_nAheadMs += nMs; }
void hold_clock(int64_t nMs) {
  g_bHeld = true;
  g_nHeldMs = nMs;
}
void let_go_clock() { g_bHeld = false; }

ClockHeld::ClockHeld(int nGiveUpMs) {
  hold_clock(read_clock());
  xGiveUp_ = std::thread([this, nGiveUpMs] {
    std::unique_lock<std::mutex> xLock(xMutex_);
    if (!xDone_.wait_for(xLock, std::chrono::milliseconds(nGiveUpMs), [this] { return bDone_; })) {
      let_go_clock();
    }
  });
}

ClockHeld::~ClockHeld() {
  {
    const std::lock_guard<std::mutex> xLock(xMutex_);
    bDone_ = true;
  }
  xDone_.notify_one();
  xGiveUp_.join();
  let_go_clock();
}
int64_t clock_reads() { return g_nReads; }
void at_clock_reading(int64_t nAtMs, std::function<void()> fnAtRead) {
  g_nAtReadingMs = nAtMs;
  g_fnAtReading = std::move(fnAtRead);
}
void script_clock(std::vector<int64_t> anReads) {
  g_anScript.assign(anReads.rbegin(), anReads.rend());
  g_fnAtLast = nullptr;
}
void script_clock(std::vector<int64_t> anReads, std::function<void()> fnAtLast) {
  script_clock(std::move(anReads));
  g_fnAtLast = std::move(fnAtLast);
}
void reset_clock() {
  g_nAheadMs = 0;
  g_bHeld = false;
  g_anScript.clear();
  g_fnAtLast = nullptr;
  g_fnAtReading = nullptr;
}
}  // namespace testfw
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
