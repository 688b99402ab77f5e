// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Faults, end to end: every allocation of the object-list library failing in
// turn, and a failing database, an unwritable daemon file, missing bridge
// switches and a failing spawn, each for every operation. After each: the
// status, the request's list, nothing leaked, and no process but the
// stand-in daemon signalled or rescheduled.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "help_control.h"
#include "sandbox/sandbox.h"
#include "scapi_control.h"
#include "support/daemon.h"
#include "support/framework.h"
#include "support/lists.h"
#include "support/operations.h"
#include "tervane/tervane.h"

namespace {

using testfw::Operation;

const Operation& op(const std::string& sName) {
  for (const Operation& xOp : testfw::operations()) {
    if (sName == xOp.pcName) {
      return xOp;
    }
  }
  ADD_FAILURE() << "no operation " << sName;
  return testfw::operations().front();
}

// What a request's list may look like afterwards: as sent, or replaced by
// error objects, one per object sent, carrying the failed status.
// Partial errors: the object-list library failed while copying them in.
enum class ListAfter { AsSent, AsSentOrErrors, AsSentOrPartialErrors, Unchecked };

// Error objects for the objects sent, in their order, each with at most the
// one failed parameter carrying the status as its identifier. A copy that
// the object-list library could not finish leaves fewer of them.
bool are_errors(const std::vector<testfw::Object>& axAfter, const Operation& xOp, int32_t nStatus,
                bool bPartial) {
  if (nStatus == 0 || axAfter.size() > xOp.axObjects.size() ||
      (!bPartial && axAfter.size() != xOp.axObjects.size())) {
    return false;
  }
  for (size_t i = 0; i < axAfter.size(); ++i) {
    if (axAfter[i].sName != xOp.axObjects[i].sName || axAfter[i].axParams.size() > 1) {
      return false;
    }
    for (const testfw::Param& xParam : axAfter[i].axParams) {
      if (xParam.nId != nStatus) {
        return false;
      }
    }
  }
  return true;
}

// The request's list as sent: alone, with what the request echoes, or with
// the echoed objects only, when the object-list library failed to add their
// parameters (whose results the Parts leave unread).
std::vector<std::string> as_sent(const Operation& xOp) {
  std::vector<std::string> asForms = {testfw::describe(xOp.axObjects)};
  if (!xOp.axEchoed.empty()) {
    std::vector<testfw::Object> axEchoed = xOp.axObjects;
    axEchoed.insert(axEchoed.end(), xOp.axEchoed.begin(), xOp.axEchoed.end());
    asForms.push_back(testfw::describe(axEchoed));
    for (size_t i = xOp.axObjects.size(); i < axEchoed.size(); ++i) {
      axEchoed[i].axParams.clear();
    }
    asForms.push_back(testfw::describe(axEchoed));
  }
  return asForms;
}

class FaultTest : public testfw::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    nBystander_ = fork();
    if (nBystander_ == 0) {
      execl("/bin/sleep", "sleep", "60", static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_GT(nBystander_, 0);
  }
  void TearDown() override {
    kill(nBystander_, SIGKILL);
    waitpid(nBystander_, nullptr, 0);
    scapi_test_refuse_spawns(false);
    SandboxTest::TearDown();
  }
  static void fresh() {
    sandbox::reset();
    testfw::db() = testfw::TestDatabase{};
    testfw::db().axObjects = testfw::default_objects();
    testfw::set_stored(4, "eth0");
  }
  // Sends xOp with pfnFault armed just around the handler; checks the list
  // and the bystanders, and returns the status.
  int32_t send(const Operation& xOp, ListAfter eList, const std::function<void()>& fnFault,
               std::vector<testfw::Object>* paxAfter = nullptr) const {
    std::vector<testfw::Object> axAfter;
    const int32_t nStatus = testfw::send(
        sl_mcast_handler, xOp,
        [&](const std::function<void()>& fnCall) {
          fnFault();
          fnCall();
          help_test_fail_allocation(0);
        },
        &axAfter);
    if (xOp.unOps != SL_OP_NOTIFY && eList != ListAfter::Unchecked) {
      const std::string sAfter = testfw::describe(axAfter);
      const bool bAsSent = std::ranges::count(as_sent(xOp), sAfter) == 1;
      EXPECT_TRUE(bAsSent ||
                  (eList != ListAfter::AsSent &&
                   are_errors(axAfter, xOp, nStatus, eList == ListAfter::AsSentOrPartialErrors)))
          << "sent " << testfw::describe(xOp.axObjects) << "\nafter " << sAfter;
    }
    if (paxAfter != nullptr) {
      *paxAfter = axAfter;
    }
    EXPECT_EQ(waitpid(nBystander_, nullptr, WNOHANG), 0) << "the bystander was signalled";
    EXPECT_EQ(testfw::policy_of(nBystander_), SCHED_OTHER);
    EXPECT_EQ(testfw::policy_of(0), SCHED_OTHER) << "the calling thread";
    return nStatus;
  }

 private:
  pid_t nBystander_ = -1;
};

// What a request answers when one call's allocation fails, by that call
// (as the stand-in names it: the call, the name it was given, which such
// call of the request it was): its status, and what its list then holds.
enum class ListHolds {
  Sent,          // the objects as sent
  EchoedBare,    // as sent, and the echoed objects without parameters
  Errors,        // one error object per object sent, each with the error's parameter
  ErrorsBare,    // one error object per object sent, none with a parameter
  ErrorsCopied,  // as many error objects as the copy into the request finished
};
struct AllocationFate {
  int32_t nStatus;
  ListHolds eList = ListHolds::Sent;
};
using FatesByCall = std::map<std::string, AllocationFate>;

bool holds(const std::vector<testfw::Object>& axAfter, const Operation& xOp, int32_t nStatus,
           ListHolds eList) {
  auto params_each = [&](size_t unCount) {
    return are_errors(axAfter, xOp, nStatus, false) &&
           std::ranges::all_of(axAfter, [&](const testfw::Object& xObj) {
             return xObj.axParams.size() == unCount;
           });
  };
  std::vector<testfw::Object> axWant = xOp.axObjects;
  switch (eList) {
    case ListHolds::Sent:
      break;
    case ListHolds::EchoedBare:
      for (testfw::Object xEcho : xOp.axEchoed) {
        xEcho.axParams.clear();
        axWant.push_back(xEcho);
      }
      break;
    case ListHolds::Errors:
      return params_each(1);
    case ListHolds::ErrorsBare:
      return params_each(0);
    case ListHolds::ErrorsCopied:
      return are_errors(axAfter, xOp, nStatus, true);
  }
  return testfw::describe(axAfter) == testfw::describe(axWant);
}

// The expectation of each operation, by its name: an operation added to the
// list without one fails here.
template <typename T>
const T* expectation(const std::map<std::string, T>& xByName, const Operation& xOp) {
  const auto xAt = xByName.find(xOp.pcName);
  if (xAt == xByName.end()) {
    ADD_FAILURE() << "no expectation for the operation " << xOp.pcName;
    return nullptr;
  }
  return &xAt->second;
}

// Every allocation of a request failing in turn: the status and the list
// that the failing call leads to, and nothing leaked. Every call that
// allocates has its row, and every row is met.
TEST_F(FaultTest, EveryAllocationFailingInTurn) {
  // The head of a list (HELP_CREATE_OBJ) and the framework's read into it.
  const std::string sHead = "help_calloc #";
  const std::string sRead = "the database read #";
  // A failed database load ends a modify with generic error objects.
  const FatesByCall xModifyLoad = {{sHead + "1", {-251, ListHolds::ErrorsBare}},
                                   {sRead + "1", {-251, ListHolds::ErrorsBare}}};
  auto with = [](FatesByCall xFates, const FatesByCall& xMore) {
    xFates.insert(xMore.begin(), xMore.end());
    return xFates;
  };
  // A notification without its own list fails; the WAN handlers' failures
  // are theirs, and the notification still succeeds.
  const FatesByCall xWanHandlers = {
      {sHead + "1", {-1}}, {sRead + "1", {0}}, {sHead + "2", {0}}, {sRead + "2", {0}}};
  // A removal whose object read fails is dropped; one whose load fails
  // answers the load's -1.
  const FatesByCall xRemoval = {
      {sHead + "1", {-1}}, {sRead + "1", {0}}, {sHead + "2", {-1}}, {sRead + "2", {-1}}};
  const std::map<std::string, FatesByCall> xFates = {
      {"init", {{sHead + "1", {-1}}, {sRead + "1", {-1}}}},
      {"get", {}},
      {"modify", xModifyLoad},
      // The error response's own failures leave the status the range
      // test's; its list is the request's until the copy.
      {"modify rejected",
       with(xModifyLoad,
            {{sHead + "2", {-217, ListHolds::Sent}},
             {"help_addObjList Device.X_VENDOR_COM_Mcast.IGMPParameters #1", {-217}},
             {"help_addParamList QueryResponseInterval #1", {-217, ListHolds::ErrorsBare}},
             {"help_copyCompleteObjList #1", {-217, ListHolds::ErrorsCopied}}})},
      {"modify general query", xModifyLoad},
      {"notify wan removal", xRemoval},
      {"notify bridge removal", xRemoval},
      // The modify handler loads the settings, then the status handler.
      {"notify default wan up", with(xWanHandlers, {{sHead + "3", {0}}, {sRead + "3", {0}}})},
      {"notify wan status", xWanHandlers},
      {"uninit", {}},
      // The echo of the other protocol's switch: an object that cannot be
      // added ends the request; a parameter that cannot be added is not
      // looked at.
      {"modify snooping on",
       with(xModifyLoad, {{"help_addObjList Device.X_VENDOR_COM_Mcast.MLDParameters #1", {-212}},
                          {"help_addParamList SnoopingStatus #1", {0, ListHolds::EchoedBare}}})},
      {"notify default wan change", xWanHandlers},
  };
  for (const Operation& xOp : testfw::operations()) {
    const FatesByCall* pxFates = expectation(xFates, xOp);
    if (pxFates == nullptr) {
      continue;
    }
    fresh();
    uint32_t unAllocations = 0;
    send(xOp, ListAfter::AsSentOrErrors, [&] { unAllocations = help_test_allocations(); });
    unAllocations = help_test_allocations() - unAllocations;
    std::set<std::string> asMet;
    for (uint32_t unNth = 1; unNth <= unAllocations; ++unNth) {
      SCOPED_TRACE(testing::Message() << xOp.pcName << ", allocation " << unNth << " of "
                                      << unAllocations << " fails");
      fresh();
      const int32_t nLive = help_test_live();
      std::vector<testfw::Object> axAfter;
      const int32_t nStatus = send(
          xOp, ListAfter::Unchecked, [&] { help_test_fail_allocation(unNth); }, &axAfter);
      const std::string sCall = help_test_failed_call();
      EXPECT_EQ(help_test_live(), nLive) << "leaked";
      const auto xAt = pxFates->find(sCall);
      if (xAt == pxFates->end()) {
        ADD_FAILURE() << "no fate for a failed allocation of \"" << sCall << "\"";
        continue;
      }
      asMet.insert(sCall);
      EXPECT_EQ(nStatus, xAt->second.nStatus) << sCall;
      if (xOp.unOps != SL_OP_NOTIFY) {
        EXPECT_TRUE(holds(axAfter, xOp, nStatus, xAt->second.eList))
            << sCall << ": sent " << testfw::describe(xOp.axObjects) << "\nafter "
            << testfw::describe(axAfter);
      }
    }
    for (const auto& [sCall, xFate] : *pxFates) {
      EXPECT_EQ(asMet.count(sCall), 1U) << xOp.pcName << ": no allocation of " << sCall;
    }
  }
}

struct EnvironmentFault {
  const char* pcName;
  std::function<void()> fnArm;
  // Status per operation under this fault.
  std::map<std::string, int32_t> xStatus;
};

TEST_F(FaultTest, EnvironmentFaultsForEveryOperation) {
  // Without a fault, each answers as the operations' table says.
  std::map<std::string, int32_t> xNormal;
  for (const Operation& xOp : testfw::operations()) {
    xNormal[xOp.pcName] = xOp.nStatus;
  }
  auto with = [&](const std::map<std::string, int32_t>& xChanges) {
    std::map<std::string, int32_t> xOut = xNormal;
    for (const auto& [sOp, nStatus] : xChanges) {
      xOut[sOp] = nStatus;
    }
    return xOut;
  };
  // Initialise and modify fail with the daemon's file; notifications go on
  // without it, so that the database still learns the edited list.
  const std::map<std::string, int32_t> kUnwritable =
      with({{"init", -1}, {"modify", -1}, {"modify snooping on", -1}});
  const EnvironmentFault axFaults[] = {
      {"database read fails", [] { testfw::db().nFailWith = -1; },
       with({{"init", -1},
             {"modify", -251},
             {"modify rejected", -251},
             {"modify general query", -251},
             {"modify snooping on", -251}})},
      {"/tmp is read-only", [] { sandbox::set_tmp(0, true); }, kUnwritable},
      {"/tmp is full",
       [] {
         sandbox::set_tmp(size_t{64} << 10, false);
         sandbox::fill_tmp(0);
       },
       kUnwritable},
      {"the daemon file is a planted link",
       [] { symlink("/run/planted-target", sandbox::kConfPath); }, xNormal},
      {"the bridge has no snooping switches", [] { sandbox::remove_switches(); }, xNormal},
      {"the daemon cannot be started", [] { scapi_test_refuse_spawns(true); }, xNormal},
  };
  for (const EnvironmentFault& xFault : axFaults) {
    for (const Operation& xOp : testfw::operations()) {
      SCOPED_TRACE(std::string(xFault.pcName) + ", " + xOp.pcName);
      const int32_t* pnWant = expectation(xFault.xStatus, xOp);
      if (pnWant == nullptr) {
        continue;
      }
      fresh();
      const int32_t nLive = help_test_live();
      EXPECT_EQ(send(xOp, ListAfter::AsSentOrErrors, xFault.fnArm), *pnWant);
      EXPECT_EQ(help_test_live(), nLive) << "leaked";
      EXPECT_FALSE(testfw::file_exists("/run/planted-target")) << "followed the planted link";
      scapi_test_refuse_spawns(false);
    }
  }
}

// A daemon that cannot be started leaves nothing scheduled and nothing
// half-done: the file is written, the old daemon stopped.
TEST_F(FaultTest, FailedSpawnAfterSnoopingOn) {
  fresh();
  const pid_t nOld = testfw::start_daemon();
  ASSERT_GT(nOld, 0);
  EXPECT_EQ(
      send(op("modify snooping on"), ListAfter::Unchecked, [] { scapi_test_refuse_spawns(true); }),
      0);
  EXPECT_TRUE(testfw::wait_for([] { return testfw::daemon_pids().empty(); }));
  EXPECT_NE(testfw::file_text(sandbox::kConfPath).find("mcast_igmp_snooping_status=\"1\""),
            std::string::npos);
}

}  // namespace
