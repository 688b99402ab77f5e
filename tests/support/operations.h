// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// One request of each operation and branch, as the framework sends them:
// the stack test and the footprint report run the same table.
#ifndef TERVANE_TEST_OPERATIONS_H
#define TERVANE_TEST_OPERATIONS_H

#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

#include "support/framework.h"
#include "tervane/records.h"

namespace testfw {

struct Operation {
  const char* pcName;
  uint32_t unOps;
  std::vector<Object> axObjects;
  uint32_t unNotifyId;
  std::vector<std::pair<std::string, std::string>> axParams;
  int32_t nStatus;  // what the request must answer
  // Objects a successful request appends to its list.
  std::vector<Object> axEchoed = {};
};

// Every operation; the last ones start a daemon.
const std::vector<Operation>& operations();

using HandlerFn = int32_t (*)(SlToCall*, SlRequest*);

// Sends xOp to pfnHandler, calling it through fnRun (which must call the
// function it is given once); frees what comes back, after reading the
// request's list into paxAfter when one is given. Returns the status.
int32_t send(HandlerFn pfnHandler, const Operation& xOp,
             const std::function<void(const std::function<void()>&)>& fnRun,
             std::vector<Object>* paxAfter = nullptr);

}  // namespace testfw

#endif
