// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The library's writes at its fixed paths, in the journal beside the
// platform's calls: every replace, switch write and removal, through the
// linker's --wrap of the system door (tests/CMakeLists.txt). The wrapped
// names are the linker's, which --wrap gives reserved forms.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
#include <string.h>

#include <string>
#include <string_view>
#include <type_traits>

#include "journal.h"
#include "system/files.h"

namespace {

// A text as one journal word: its line ends shown as \n.
std::string shown(std::string_view svText) {
  std::string sOut;
  for (char c : svText) {
    sOut += c == '\n' ? std::string("\\n") : std::string(1, c);
  }
  return sOut;
}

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
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming)
