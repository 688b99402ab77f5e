// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Turns request lines into requests to the loaded library and reports what
// each did.
#ifndef TERVANE_HOST_REQUESTS_H
#define TERVANE_HOST_REQUESTS_H

#include <stdint.h>

#include <string>

#include "database.h"
#include "tervane/records.h"

namespace host {

using HandlerFn = int32_t (*)(SlToCall*, SlRequest*);

class Session {
 public:
  Session(Database& xDb, void* pvLibrary);
  bool ready() const { return pfnHandler_ != nullptr; }
  // One line of a scenario or of the command line; false when it is not
  // understood.
  bool run(const std::string& sLine);
  void show_descriptor() const;
  // Statuses that were not 0.
  int failures() const { return nFailures_; }

 private:
  int32_t request(SlRequest& xReq);
  bool modify_or_get(uint32_t unOps, const std::string& sRest);
  bool notify(const std::string& sRest);

  Database& xDb_;
  void* pvLibrary_;
  HandlerFn pfnHandler_ = nullptr;
  size_t unJournalSeen_ = 0;
  uint16_t unNextId_ = 1;
  int nFailures_ = 0;
};

}  // namespace host

#endif
