// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Turns request lines into requests to the loaded library and reports what
// each did.
#ifndef TERVANE_HOST_REQUESTS_H
#define TERVANE_HOST_REQUESTS_H

#include <stdint.h>

#include <array>
#include <string>

#include "host_database.h"
#include "tervane/records.h"

namespace host {

using HandlerFn = int32_t (*)(SlToCall*, SlRequest*);

class Session;

// One step of a scenario: its word, its usage, and the member that runs it.
struct Verb {
  const char* pcName;
  const char* pcUsage;
  bool (Session::*pfnRun)(const std::string& sRest);
};

class Session {
 public:
  Session(HostDatabase& xDb, void* pvLibrary);
  bool ready() const { return pfnHandler_ != nullptr; }
  // One line of a scenario or of the command line; false when it is not
  // understood.
  bool run(const std::string& sLine);
  void show_descriptor() const;
  // Statuses that were not 0.
  int failures() const { return nFailures_; }

 private:
  friend struct VerbTable;
  bool step_descriptor(const std::string& sRest);
  bool step_log(const std::string& sRest);
  bool step_status(const std::string& sRest);
  bool step_init(const std::string& sRest);
  bool step_uninit(const std::string& sRest);
  bool step_get(const std::string& sRest);
  bool step_modify(const std::string& sRest);
  bool step_ops(const std::string& sRest);
  bool step_notify(const std::string& sRest) { return notify(sRest); }
  bool step_daemon(const std::string& sRest);
  bool step_tmp(const std::string& sRest);
  bool step_sh(const std::string& sRest);
  int32_t request(SlRequest& xReq);
  bool modify_or_get(uint32_t unOps, const std::string& sRest);
  bool notify(const std::string& sRest);

  HostDatabase& xDb_;
  void* pvLibrary_;
  HandlerFn pfnHandler_ = nullptr;
  size_t unJournalSeen_ = 0;
  uint16_t unNextId_ = 1;
  int nFailures_ = 0;
};

// Every step, in the order the usage text and the README list them.
struct VerbTable {
  static constexpr std::array kVerbs = {
      Verb{"descriptor", "descriptor: the descriptor and the three lists",
           &Session::step_descriptor},
      Verb{"log", "log N: the framework's log setting from now on (e.g. 72)", &Session::step_log},
      Verb{"status", "status: the stored settings beside the file, switches and daemon",
           &Session::step_status},
      Verb{"init", "init: initialise", &Session::step_init},
      Verb{"uninit", "uninit: uninitialise", &Session::step_uninit},
      Verb{"get", "get [OBJ...]: a get request", &Session::step_get},
      Verb{"modify", "modify OBJ ID=VALUE... [OBJ ID=VALUE...]: a modify request",
           &Session::step_modify},
      Verb{"ops", "ops N [OBJ...]: a request with raw operation bits", &Session::step_ops},
      Verb{"notify", "notify ID [NAME=VALUE...]: a notification", &Session::step_notify},
      Verb{"daemon", "daemon KNOB=VALUE...: how daemons started from now on behave",
           &Session::step_daemon},
      Verb{"tmp", "tmp BYTES [ro]: a size limit for the private /tmp (0: none); ro: read-only",
           &Session::step_tmp},
      Verb{"sh", "sh CMD: a command inside the sandbox", &Session::step_sh},
  };
};
inline constexpr const auto& kVerbs = VerbTable::kVerbs;

// The usage of every step, one a line, each after pcIndent.
std::string verb_usage(const char* pcIndent);

}  // namespace host

#endif
