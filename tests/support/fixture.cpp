// The fixture of the white-box tests: a fresh sandbox, default log settings
// and database, and a check that no object list leaked.
#include "help_control.h"
#include "journal.h"
#include "sandbox/sandbox.h"
#include "support/framework.h"
#include "tervane/log.h"
#include "tervane/tervane.h"

namespace testfw {

void SandboxTest::SetUp() {
  ASSERT_TRUE(sandbox::inside()) << "tests run only inside the sandbox";
  sandbox::reset();
  unlibtervaneLogLevel = TERVANE_LOG_DEFAULT_LEVEL;
  unlibtervaneLogType = TERVANE_SINK_SYSLOG;
  pxSlToCall = nullptr;
  db() = Database{};
  db().axObjects = default_objects();
  platform_journal_clear();
  help_test_fail_allocation(0);
  nLiveAtStart_ = help_test_live();
}

void SandboxTest::TearDown() {
  help_test_fail_allocation(0);
  if (bCheckLeaks_) {
    EXPECT_EQ(help_test_live(), nLiveAtStart_) << "object lists leaked";
  }
}

}  // namespace testfw
