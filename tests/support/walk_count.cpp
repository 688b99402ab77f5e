// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include "support/walk_count.h"

#include <type_traits>

#include "journal.h"
#include "support/system_journal.h"
#include "system/process.h"

namespace {
int g_nWalks = 0;
}  // namespace

using tervane::sys::Look;
using tervane::sys::Program;

// The wrap below is by linker name: a changed signature would change that
// name, and the linker would quietly stop wrapping. It fails here instead.
static_assert(std::is_same_v<decltype(&tervane::sys::find_process), Look (*)(const Program&)>,
              "find_process changed: update its linker name here and in tests/CMakeLists.txt");

// tervane::sys::find_process(const Program&), by its linker name; the
// linker's --wrap gives these two reserved names.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" Look __real__ZN7tervane3sys12find_processERKNS0_7ProgramE(const Program& xProgram);
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" Look __wrap__ZN7tervane3sys12find_processERKNS0_7ProgramE(const Program& xProgram) {
  ++g_nWalks;
  testfw::ReadsUnjournaled xQuiet;
  const Look xFound = __real__ZN7tervane3sys12find_processERKNS0_7ProgramE(xProgram);
  xQuiet.end();
  if (testfw::reads_journaled()) {
    PLATFORM_JOURNAL("proc walk: %s", testfw::look_word(xFound));
  }
  return xFound;
}

namespace testfw {
int proc_walks() { return g_nWalks; }
}  // namespace testfw
