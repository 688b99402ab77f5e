// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The library's writes at its fixed paths, in the journal beside the
// platform's calls: every replace, switch write and removal, and, for a
// test that asks, its reads there: the pid file and the processes it
// looks at (no pid shown: they differ from run to run). Through the
// linker's --wrap of the system door (tests/CMakeLists.txt). The wrapped
// names are the linker's, which --wrap gives reserved forms.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
#include "support/system_journal.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>

#include <string>
#include <string_view>
#include <type_traits>

#include "journal.h"
#include "system/files.h"
#include "system/process.h"

namespace {

// A text as one journal word: its line ends shown as \n.
std::string shown(std::string_view svText) {
  std::string sOut;
  for (char c : svText) {
    sOut += c == '\n' ? std::string("\\n") : std::string(1, c);
  }
  return sOut;
}

bool g_bReads = false;
// The pid file was just read: the next status read is of the process it
// names (those of a wait for an exit are the machine's pace, not shown).
bool g_bNamed = false;

const char* replaced_name(tervane::sys::Replaced eHow) {
  switch (eHow) {
    case tervane::sys::Replaced::Done:
      return "done";
    case tervane::sys::Replaced::NotCreated:
      return "not created";
    case tervane::sys::Replaced::NotWritten:
      return "not written";
  }
  return "?";
}

}  // namespace

namespace testfw {
void journal_reads(bool bOn) { g_bReads = bOn; }
bool reads_journaled() { return g_bReads; }
const char* look_word(const tervane::sys::Look& xLook) {
  switch (xLook.eKind) {
    case tervane::sys::Look::Yes:
      return "yes";
    case tervane::sys::Look::No:
      return "no";
    case tervane::sys::Look::Unknown:
      break;
  }
  return "unknown";
}

ReadsUnjournaled::ReadsUnjournaled() : bWas_(g_bReads) { g_bReads = false; }
void ReadsUnjournaled::end() const { g_bReads = bWas_; }
ReadsUnjournaled::~ReadsUnjournaled() { end(); }

void journal_look(const char* pcPath, const struct stat* pxStat) {
  if (g_bReads && std::string_view(pcPath) == TERVANE_PID_PATH) {
    PLATFORM_JOURNAL("file look %s: %s", pcPath,
                     pxStat == nullptr ? "none" : (S_ISREG(pxStat->st_mode) ? "file" : "other"));
  }
}

void journal_open(const char* pcPath, int nFd, int nError) {
  if (!g_bReads) {
    return;
  }
  const char* pcHow = nFd >= 0 ? "opened" : (nError == ENOENT ? "none" : "failed");
  const std::string_view svPath = pcPath;
  if (svPath == TERVANE_PID_PATH) {
    PLATFORM_JOURNAL("file read %s: %s", pcPath, pcHow);
    g_bNamed = nFd >= 0;
  } else if (svPath == "/proc/loadavg") {
    PLATFORM_JOURNAL("proc last pid: %s", pcHow);
  } else if (g_bNamed && svPath.starts_with("/proc/") && svPath.ends_with("/status") &&
             svPath.find_first_not_of("0123456789", 6) == svPath.size() - 7) {
    PLATFORM_JOURNAL("proc status: %s", nFd >= 0 ? "opened" : "gone");
    g_bNamed = false;
  }
}
}  // namespace testfw

// The wraps below are by linker name, which holds no return type: a changed
// signature would be wrapped with the wrong one. It fails here instead.
static_assert(std::is_same_v<decltype(&tervane::sys::replace_file),
                             tervane::sys::Replaced (*)(const char*, std::string_view)>,
              "replace_file changed: update its linker name here and in tests/CMakeLists.txt");
static_assert(
    std::is_same_v<decltype(&tervane::sys::write_switch), bool (*)(const char*, std::string_view)>,
    "write_switch changed: update its linker name here and in tests/CMakeLists.txt");
static_assert(std::is_same_v<decltype(&tervane::sys::remove_path), bool (*)(const char*)>,
              "remove_path changed: update its linker name here and in tests/CMakeLists.txt");

extern "C" tervane::sys::Replaced
__real__ZN7tervane3sys12replace_fileEPKcSt17basic_string_viewIcSt11char_traitsIcEE(
    const char* pcPath, std::string_view svData);
extern "C" tervane::sys::Replaced
__wrap__ZN7tervane3sys12replace_fileEPKcSt17basic_string_viewIcSt11char_traitsIcEE(
    const char* pcPath, std::string_view svData) {
  const tervane::sys::Replaced eHow =
      __real__ZN7tervane3sys12replace_fileEPKcSt17basic_string_viewIcSt11char_traitsIcEE(pcPath,
                                                                                         svData);
  PLATFORM_JOURNAL("file replace %s: %s", pcPath, replaced_name(eHow));
  return eHow;
}

extern "C" bool __real__ZN7tervane3sys12write_switchEPKcSt17basic_string_viewIcSt11char_traitsIcEE(
    const char* pcPath, std::string_view svText);
extern "C" bool __wrap__ZN7tervane3sys12write_switchEPKcSt17basic_string_viewIcSt11char_traitsIcEE(
    const char* pcPath, std::string_view svText) {
  const bool bDone =
      __real__ZN7tervane3sys12write_switchEPKcSt17basic_string_viewIcSt11char_traitsIcEE(pcPath,
                                                                                         svText);
  PLATFORM_JOURNAL("file write %s \"%s\": %s", pcPath, shown(svText).c_str(),
                   bDone ? "done" : "skipped");
  return bDone;
}

extern "C" bool __real__ZN7tervane3sys11remove_pathEPKc(const char* pcPath);
extern "C" bool __wrap__ZN7tervane3sys11remove_pathEPKc(const char* pcPath) {
  const bool bDone = __real__ZN7tervane3sys11remove_pathEPKc(pcPath);
  PLATFORM_JOURNAL("file remove %s: %s", pcPath, bDone ? "done" : "failed");
  return bDone;
}
using tervane::sys::Look;
using tervane::sys::PidSpan;
using tervane::sys::Program;
static_assert(
    std::is_same_v<decltype(&tervane::sys::find_process_in), Look (*)(const Program&, PidSpan)>,
    "find_process_in changed: update its linker name here and in tests/CMakeLists.txt");

extern "C" Look __real__ZN7tervane3sys15find_process_inERKNS0_7ProgramENS0_7PidSpanE(
    const Program& xProgram, PidSpan xPids);
extern "C" Look __wrap__ZN7tervane3sys15find_process_inERKNS0_7ProgramENS0_7PidSpanE(
    const Program& xProgram, PidSpan xPids) {
  testfw::ReadsUnjournaled xQuiet;
  const Look xLook =
      __real__ZN7tervane3sys15find_process_inERKNS0_7ProgramENS0_7PidSpanE(xProgram, xPids);
  xQuiet.end();
  if (g_bReads) {
    PLATFORM_JOURNAL("proc born since the signal: %s", testfw::look_word(xLook));
  }
  return xLook;
}

// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
