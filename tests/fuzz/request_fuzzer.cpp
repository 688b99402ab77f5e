// SPDX-License-Identifier: Apache-2.0
// Turns any input into a request for the handler, with a database answer
// and an object-list library that may fail, and checks after each what must
// always hold: a status among the known ones, well-formed lists, nothing
// leaked, and a daemon file of exactly 28 lines whenever one is written.
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "help_control.h"
#include "journal.h"
#include "sandbox/sandbox.h"
#include "scapi_control.h"
#include "support/framework.h"
#include "support/lists.h"
#include "support/log_capture.h"
#include "tervane/tervane.h"

extern "C" int LLVMFuzzerRunDriver(int* pnArgc, char*** pppcArgv,
                                   int (*pfnTest)(const uint8_t*, size_t));

namespace {

constexpr const char* kObjects[] = {"Device.X_VENDOR_COM_Mcast",
                                    "Device.X_VENDOR_COM_Mcast.IGMPParameters",
                                    "Device.X_VENDOR_COM_Mcast.MLDParameters"};
constexpr const char* kNotifyNames[] = {"conn_ifname", "new_conn_ifname", "new_wanstatus",
                                        "bridge_connname"};
constexpr uint32_t kNotifyIds[] = {2, 3, 58, 73, 74, 89, 100, 103, 134};

[[noreturn]] void fail(const char* pcWhat) {
  fprintf(stderr, "invariant broken: %s\n", pcWhat);
  abort();
}

std::string text(FuzzedDataProvider& xIn, size_t unMax) {
  return xIn.ConsumeRandomLengthString(unMax);
}

std::string name(FuzzedDataProvider& xIn, const char* const* ppcKnown, size_t unKnown) {
  if (xIn.ConsumeBool()) {
    return ppcKnown[xIn.ConsumeIntegralInRange<size_t>(0, unKnown - 1)];
  }
  return text(xIn, 300);
}

std::vector<testfw::Object> objects(FuzzedDataProvider& xIn) {
  std::vector<testfw::Object> axObjects(xIn.ConsumeIntegralInRange<size_t>(0, 4));
  for (testfw::Object& xObj : axObjects) {
    xObj.sName = name(xIn, kObjects, std::size(kObjects));
    xObj.axParams.resize(xIn.ConsumeIntegralInRange<size_t>(0, 5));
    for (testfw::Param& xParam : xObj.axParams) {
      xParam.nId = xIn.ConsumeBool() ? xIn.ConsumeIntegralInRange<int16_t>(0, 40)
                                     : xIn.ConsumeIntegral<int16_t>();
      xParam.sName = text(xIn, 300);
      xParam.sValue = text(xIn, 1100);
    }
  }
  return axObjects;
}

void database(FuzzedDataProvider& xIn) {
  testfw::Database& xDb = testfw::db();
  xDb = testfw::Database{};
  switch (xIn.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      xDb.axObjects = testfw::default_objects();
      break;
    case 1:
      break;  // an empty answer
    case 2:
      xDb.axObjects = objects(xIn);
      break;
    default:
      xDb.axObjects = testfw::default_objects();
      xDb.nFailWith = xIn.ConsumeIntegral<int32_t>();
      xDb.nFailRead = xIn.ConsumeIntegralInRange<int>(0, 3);
      break;
  }
  xDb.unLogSetting = xIn.ConsumeIntegral<uint32_t>();
}

// A circular list around its head, every node linked both ways, every text
// ending inside its field.
void check_list(const ObjList* pxHead) {
  if (pxHead == nullptr) {
    return;
  }
  size_t unNodes = 0;
  for (const ObjList* pxObj = pxHead->pxNext; pxObj != pxHead; pxObj = pxObj->pxNext) {
    if (++unNodes > 10000 || pxObj->pxPrev->pxNext != pxObj || pxObj->pxNext->pxPrev != pxObj) {
      fail("object list links");
    }
    if (memchr(pxObj->sObjName, '\0', sizeof(pxObj->sObjName)) == nullptr) {
      fail("object name not terminated");
    }
    const ParamList* pxParams = &pxObj->xParamList;
    size_t unParams = 0;
    for (const ParamList* pxParam = pxParams->pxNext; pxParam != pxParams;
         pxParam = pxParam->pxNext) {
      if (++unParams > 10000 ||
          memchr(pxParam->sParamName, '\0', sizeof(pxParam->sParamName)) == nullptr ||
          memchr(pxParam->sParamValue, '\0', sizeof(pxParam->sParamValue)) == nullptr) {
        fail("parameter list");
      }
    }
  }
}

void check_file() {
  std::string sFile;
  if (!sandbox::read_file(sandbox::kConfPath, sFile)) {
    return;
  }
  if (std::count(sFile.begin(), sFile.end(), '\n') != 28 || sFile.back() != '\n') {
    fail("the daemon file is not 28 lines");
  }
}

int one_input(const uint8_t* pucData, size_t unSize) {
  FuzzedDataProvider xIn(pucData, unSize);
  unlink(sandbox::kConfPath);
  unlink(sandbox::kPidPath);
  platform_journal_clear();
  testfw::syslog_entries().clear();  // the captured log would grow without end
  unlibtervaneLogLevel = xIn.ConsumeIntegral<uint16_t>();
  unlibtervaneLogType = xIn.ConsumeIntegral<uint16_t>();
  database(xIn);

  const int32_t nLive = help_test_live();
  SlRequest xReq = {};
  xReq.unId = xIn.ConsumeIntegral<uint16_t>();
  xReq.unOps = xIn.ConsumeBool() ? 1U << xIn.ConsumeIntegralInRange<int>(0, 5)
                                 : xIn.ConsumeIntegral<uint32_t>();
  xReq.unNotifyId =
      xIn.ConsumeBool()
          ? kNotifyIds[xIn.ConsumeIntegralInRange<size_t>(0, std::size(kNotifyIds) - 1)]
          : xIn.ConsumeIntegral<uint32_t>();
  std::vector<std::pair<std::string, std::string>> axPairs(
      xIn.ConsumeIntegralInRange<size_t>(0, 5));
  for (auto& [sName, sValue] : axPairs) {
    sName = name(xIn, kNotifyNames, std::size(kNotifyNames));
    sValue = text(xIn, 1100);
  }
  testfw::NotifyParams xParams(axPairs);
  xReq.pxParamList = xParams.head();
  ObjList* pxList = xIn.ConsumeBool() ? testfw::make_list(objects(xIn)) : nullptr;
  xReq.pxObjList = pxList;
  help_test_fail_allocation(xIn.ConsumeIntegralInRange<uint32_t>(0, 64));

  const int32_t nReturned = sl_mcast_handler(testfw::to_call(), &xReq);
  help_test_fail_allocation(0);

  const int32_t anKnown[] = {0, -1, -10, -212, -217, -251};
  if (std::find(std::begin(anKnown), std::end(anKnown), xReq.nStatus) == std::end(anKnown)) {
    fail("unknown status");
  }
  if (nReturned != xReq.nStatus) {
    fail("the handler returned another value than nStatus");
  }
  check_list(pxList);
  if (xReq.pxObjList != pxList) {
    check_list(xReq.pxObjList);
    testfw::free_list(xReq.pxObjList);
  }
  testfw::free_list(pxList);
  if (help_test_live() != nLive) {
    fail("an object list leaked");
  }
  check_file();
  return 0;
}

struct Args {
  int nArgc;
  char** ppcArgv;
};

int run_fuzzer(void* pvArgs) {
  auto* pxArgs = static_cast<Args*>(pvArgs);
  // The library's standard-output sink would drown the fuzzer's own output.
  const int nNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  dup2(nNull, STDOUT_FILENO);
  // No daemon is ever started, so no request waits for one.
  scapi_test_refuse_spawns(true);
  return LLVMFuzzerRunDriver(&pxArgs->nArgc, &pxArgs->ppcArgv, one_input);
}

}  // namespace

int main(int argc, char** argv) {
  Args xArgs = {argc, argv};
  sandbox::run(TERVANE_DAEMON_PATH, run_fuzzer, &xArgs);
}
