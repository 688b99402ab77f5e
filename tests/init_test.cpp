// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Initialise: the stored settings reach the file and the switches; no daemon
// is started.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "boundary/boundary.h"
#include "journal.h"
#include "sandbox/sandbox.h"
#include "support/daemon.h"
#include "support/framework.h"
#include "tervane/tervane.h"

namespace {

using testfw::file_text;

class InitTest : public testfw::SandboxTest {
 protected:
  // Returns the status written into the request, not what handle() returns. A handler that left
  // the 99 in place would fail the tests expecting 0 as well as those expecting -1.
  int32_t init() {
    SlRequest xReq = {};
    xReq.unOps = SL_OP_INIT;
    xReq.nStatus = 99;  // what the framework left there: initialise writes its own
    handle(&xReq);
    return xReq.nStatus;
  }
  // Searches the whole journal, so a call made by an earlier init() still counts until
  // platform_journal_clear() runs.
  static bool fapi_initialised() {
    return std::string(platform_journal_text()).find("fapi_mch_init") != std::string::npos;
  }
};

// One row of stored settings and the exact switch texts expected after initialise. The space and
// newline matter: " 0\n" and a bare "0" tell apart two different writes of the same number.
struct SwitchCase {
  const char* pcName;
  const char* pcIgmpSnooping;
  const char* pcIgmpProxy;
  const char* pcMldSnooping;
  const char* pcMldProxy;
  const char* pcIgmpSwitch;
  const char* pcMldSwitch;
};

TEST_F(InitTest, SwitchesFollowTheSnoopingSettings) {
  // As soon as one of the four settings is "1", both switches hold the spaced form, " 1\n" for
  // snooping "1" and " 0\n" otherwise. With no "1" among them the bare snooping number stays, so a
  // lone "2" reads "2", but "2" beside an IGMP proxy of "1" reads " 0\n".
  const SwitchCase axCases[] = {
      {"IGMP snooping only", "1", "0", "0", "0", " 1\n", " 0\n"},
      {"both snooping", "1", "0", "1", "0", " 1\n", " 1\n"},
      {"IGMP proxy only", "0", "1", "0", "0", " 0\n", " 0\n"},
      {"MLD proxy only", "0", "0", "0", "1", " 0\n", " 0\n"},
      {"everything off: the writer's bare numbers stay", "0", "0", "0", "0", "0", "0"},
      {"snooping 2 counts as off", "2", "1", "0", "0", " 0\n", " 0\n"},
      {"snooping 2 alone: bare 2 stays", "2", "0", "0", "0", "2", "0"},
  };
  for (const SwitchCase& xCase : axCases) {
    SCOPED_TRACE(xCase.pcName);
    sandbox::reset();
    platform_journal_clear();
    // Ids 18 and 19 are IGMP snooping and proxy, 31 and 32 the MLD pair. Each case sets all four,
    // so no value carries over from the case before.
    testfw::set_stored(18, xCase.pcIgmpSnooping);
    testfw::set_stored(19, xCase.pcIgmpProxy);
    testfw::set_stored(31, xCase.pcMldSnooping);
    testfw::set_stored(32, xCase.pcMldProxy);
    EXPECT_EQ(init(), 0);
    EXPECT_EQ(file_text(sandbox::kIgmpSwitch), xCase.pcIgmpSwitch);
    EXPECT_EQ(file_text(sandbox::kMldSwitch), xCase.pcMldSwitch);
    // The file keeps the stored text as it is: a snooping of "2" is written as "2" even where the
    // switch shows it as off.
    EXPECT_NE(
        file_text(sandbox::kConfPath)
            .find(std::string("mcast_igmp_snooping_status=\"") + xCase.pcIgmpSnooping + "\"\n"),
        std::string::npos);
    EXPECT_TRUE(fapi_initialised());
    EXPECT_EQ(testfw::daemon_pids(), "") << "initialise starts no daemon";
    // The empty pid list alone would miss a daemon that came and went; the journal would still
    // show the call.
    EXPECT_EQ(std::string(platform_journal_text()).find("scapi_"), std::string::npos);
  }
}

TEST_F(InitTest, MissingParametersCountAsOff) {
  // The one stored parameter is a proxy that is on, which forces the spaced form. The " 0\n" in
  // both switches therefore shows that the absent snooping values, and the absent MLD object, were
  // taken as off.
  testfw::db().axObjects = {
      {"Device.X_VENDOR_COM_Mcast.IGMPParameters", {{19, "ProxyStatus", "1"}}}};
  EXPECT_EQ(init(), 0);
  EXPECT_EQ(file_text(sandbox::kIgmpSwitch), " 0\n");
  EXPECT_EQ(file_text(sandbox::kMldSwitch), " 0\n");
}

TEST_F(InitTest, FailuresStopBeforeTheNextStep) {
  testfw::set_stored(18, "1");
  // The database's own code -3 is expected to surface as -1. Snooping is stored as on, so a switch
  // still at "0" shows that the switch step was not reached.
  testfw::db().nFailWith = -3;
  EXPECT_EQ(init(), -1) << "database load failed";
  EXPECT_FALSE(testfw::file_exists(sandbox::kConfPath));
  EXPECT_EQ(file_text(sandbox::kIgmpSwitch), "0");
  EXPECT_FALSE(fapi_initialised());

  testfw::db().nFailWith = 0;
  // A directory at this path cannot be opened for writing. The database answers again by now, so
  // the second failure comes from the file step.
  ASSERT_EQ(mkdir(sandbox::kConfPath, 0755), 0);
  EXPECT_EQ(init(), -1) << "configuration file could not be opened";
  EXPECT_EQ(file_text(sandbox::kIgmpSwitch), "0");
  EXPECT_FALSE(fapi_initialised());
}

TEST_F(InitTest, MissingSwitchFilesDoNotFailInitialise) {
  testfw::set_stored(18, "1");
  sandbox::remove_switches();
  EXPECT_EQ(init(), 0);
  EXPECT_TRUE(fapi_initialised());
  EXPECT_FALSE(testfw::file_exists(sandbox::kIgmpSwitch));
}

// Where a firmware points the switch paths at a folder that others can
// write, a planted FIFO or link is skipped like a missing switch: initialise
// returns, nothing is written through the link, and the other switch is
// written, for either switch.
TEST_F(InitTest, APlantAtASwitchIsSkipped) {
  constexpr const char* kDecoy = "/run/init-test-decoy";
  struct Case {
    const char* pcWhat;
    const char* pcPlanted;
    const char* pcOther;
    bool bFifo;
  };
  const Case axCases[] = {
      {"a FIFO at the IGMP switch", sandbox::kIgmpSwitch, sandbox::kMldSwitch, true},
      {"a FIFO at the MLD switch", sandbox::kMldSwitch, sandbox::kIgmpSwitch, true},
      {"a link at the IGMP switch", sandbox::kIgmpSwitch, sandbox::kMldSwitch, false},
      {"a link at the MLD switch", sandbox::kMldSwitch, sandbox::kIgmpSwitch, false},
  };
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.pcWhat);
    sandbox::reset();
    testfw::set_stored(18, "1");
    testfw::set_stored(31, "1");
    sandbox::write_file(kDecoy, "decoy");
    // mkfifo and symlink both fail on a path that already exists, so the regular switch has to go
    // first.
    sandbox::remove_path(xCase.pcPlanted);
    ASSERT_EQ(xCase.bFifo ? mkfifo(xCase.pcPlanted, 0644) : symlink(kDecoy, xCase.pcPlanted), 0);
    // Opening a FIFO for writing can block until a reader comes, and this test opens none. The
    // alarm(0) afterwards keeps the timer from ending a later case.
    alarm(10);  // an initialise that hangs ends the test program, loudly
    EXPECT_EQ(init(), 0);
    alarm(0);
    EXPECT_EQ(file_text(kDecoy), "decoy");
    // Both snooping settings are on, so " 1\n" here shows that the skipped switch did not stop the
    // other, whichever of the two was planted.
    EXPECT_EQ(file_text(xCase.pcOther), " 1\n");
    sandbox::remove_path(xCase.pcPlanted);
  }
  sandbox::remove_path(kDecoy);
}

}  // namespace
