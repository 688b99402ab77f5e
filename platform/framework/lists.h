// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Lists as the framework builds them for a request: an empty object list
// head, and a notification's name=value parameters circular around a head.
// Shared by tervane-host and the tests.
#ifndef TERVANE_FRAMEWORK_LISTS_H
#define TERVANE_FRAMEWORK_LISTS_H

#include <stdio.h>
#include <string.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace framework {

inline ObjList* new_list() {
  auto* pxHead = static_cast<ObjList*>(help_calloc(1, sizeof(ObjList), __FILE__, __LINE__));
  pxHead->pxNext = pxHead;
  pxHead->pxPrev = pxHead;
  pxHead->xParamList.pxNext = &pxHead->xParamList;
  return pxHead;
}

class NotifyParams {
 public:
  explicit NotifyParams(const std::vector<std::pair<std::string, std::string>>& axPairs)
      : axNodes_(axPairs.size()) {
    ParamList* pxTail = &xHead_;
    for (size_t i = 0; i < axPairs.size(); ++i) {
      ParamList& xNode = axNodes_[i];
      fill(xNode.sParamName, axPairs[i].first);
      fill(xNode.sParamValue, axPairs[i].second);
      pxTail->pxNext = &xNode;
      pxTail = &xNode;
    }
    pxTail->pxNext = &xHead_;
  }
  NotifyParams(const NotifyParams&) = delete;
  NotifyParams& operator=(const NotifyParams&) = delete;
  ParamList* head() { return &xHead_; }

 private:
  // As a framework fills its fields: a text as long as the field fills it
  // whole, with no NUL.
  template <size_t N>
  static void fill(char (&sField)[N], const std::string& sText) {
    const size_t unLen = sText.size() < N ? sText.size() : N;
    memcpy(sField, sText.data(), unLen);
    if (unLen < N) {
      sField[unLen] = '\0';
    }
  }

  ParamList xHead_ = {};
  std::vector<ParamList> axNodes_;
};

}  // namespace framework

#endif
