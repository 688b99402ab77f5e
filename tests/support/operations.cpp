// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include "support/operations.h"

#include <functional>

#include "support/lists.h"

namespace testfw {
namespace {

// Keeps a table of sample requests and plays one of them to a handler. send() builds the
// framework's request from an Operation, leaves it to fnRun how the handler gets called, and
// returns the status for comparison with nStatus. The lists are freed before send() returns, so
// paxAfter is the way to see what the handler left in them.
constexpr const char* kTop = "Device.X_VENDOR_COM_Mcast";
constexpr const char* kIgmp = "Device.X_VENDOR_COM_Mcast.IGMPParameters";
constexpr const char* kMld = "Device.X_VENDOR_COM_Mcast.MLDParameters";

}  // namespace

const std::vector<Operation>& operations() {
  // The number after the parameters is the expected status, such as -217 for the rejected
  // interval; a row may add the objects it expects to be appended.
  static const std::vector<Operation> axOps = {
      {"init", SL_OP_INIT, {}, 0, {}, 0},
      {"get", SL_OP_GET, {{kTop, {}}, {kIgmp, {}}, {kMld, {}}}, 0, {}, 0},
      {"modify", SL_OP_MODIFY, {{kIgmp, {{9, "QueryInterval", "60"}}}}, 0, {}, 0},
      {"modify rejected",
       SL_OP_MODIFY,
       {{kIgmp, {{10, "QueryResponseInterval", "500"}}}},
       0,
       {},
       -217},
      {"modify general query", SL_OP_MODIFY, {{kMld, {{34, "GeneralQuery", "1"}}}}, 0, {}, 0},
      {"notify wan removal", SL_OP_NOTIFY, {}, 58, {{"conn_ifname", "eth0"}}, 0},
      {"notify bridge removal", SL_OP_NOTIFY, {}, 134, {{"bridge_connname", "br0"}}, 0},
      {"notify default wan up", SL_OP_NOTIFY, {}, 2, {{"conn_ifname", "ppp0"}}, 0},
      {"notify wan status", SL_OP_NOTIFY, {}, 3, {{"conn_ifname", "eth0"}}, 0},
      {"uninit", SL_OP_UNINIT, {}, 0, {}, -1},
      {"modify snooping on",
       SL_OP_MODIFY,
       {{kIgmp, {{18, "SnoopingStatus", "1"}}}},
       0,
       {},
       0,
       {{kMld, {{0, "SnoopingStatus", "1"}}}}},
      {"notify default wan change",
       SL_OP_NOTIFY,
       {},
       89,
       {{"new_conn_ifname", "ppp1"}, {"new_wanstatus", "Up"}},
       0},
  };
  return axOps;
}

int32_t send(HandlerFn pfnHandler, const Operation& xOp,
             const std::function<void(const std::function<void()>&)>& fnRun,
             std::vector<Object>* paxAfter) {
  // A notification starts with a null list; other requests get a list head even without objects.
  ObjList* pxList = xOp.unOps == SL_OP_NOTIFY ? nullptr : make_list(xOp.axObjects);
  NotifyParams xParams(xOp.axParams);
  SlRequest xReq = {};
  xReq.unId = 9;
  xReq.unOps = xOp.unOps;
  xReq.pxObjList = pxList;
  xReq.unNotifyId = xOp.unNotifyId;
  xReq.pxParamList = xParams.head();
  fnRun([&] { pfnHandler(to_call(), &xReq); });
  // Has to come before the frees, as it walks the list.
  if (paxAfter != nullptr) {
    *paxAfter = read_list(xReq.pxObjList);
  }
  // Compared with the list sent, so that one the handler left in place is freed once, not twice.
  if (xReq.pxObjList != pxList) {
    free_list(xReq.pxObjList);  // a notification's handed-back list
  }
  free_list(pxList);
  return xReq.nStatus;
}

}  // namespace testfw
