// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include "support/loaded_library.h"

#include "help_control.h"
#include "journal.h"
#include "sandbox/sandbox.h"
#include "scapi_control.h"
#include "support/framework.h"

namespace testfw {

// Each test starts from an empty journal, the default objects and a sandbox with nothing left
// running, and only then is the library opened.
void LoadedLibraryTest::SetUp() {
  ASSERT_TRUE(sandbox::inside()) << "tests run only inside the sandbox";
  ASSERT_EQ(sandbox::reset_between_tests(), "") << "left by an earlier test, and not ended";
  help_test_fail_allocation(0);
  scapi_test_reset();
  db() = TestDatabase{};
  db().axObjects = default_objects();
  platform_journal_clear();
  // RTLD_NOW makes an unresolved function fail here, not in the middle of a test.
  pvLib_ = dlopen(TERVANE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(pvLib_, nullptr) << dlerror();
}

void LoadedLibraryTest::TearDown() {
  // GoogleTest calls TearDown even when an assertion stopped SetUp, before the library was opened.
  if (pvLib_ != nullptr) {
    dlclose(pvLib_);
  }
}

HandlerFn LoadedLibraryTest::handler() const {
  return reinterpret_cast<HandlerFn>(dlsym(pvLib_, "sl_mcast_handler"));
}

}  // namespace testfw
