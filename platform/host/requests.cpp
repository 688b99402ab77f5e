// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include "requests.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <utility>
#include <vector>

#include "framework/lists.h"
#include "help_control.h"
#include "mcastd/knobs.h"
#include "platform/platform.h"
#include "report.h"
#include "sandbox/sandbox.h"

namespace host {
namespace {

// Splits a text line into a verb and its arguments, finds the verb in kVerbs and runs the matching
// Session step. Steps that call the library build an SlRequest and pass it to Session::request,
// which compares the applied state before and after the handler call. The handler calls back
// through g_xToCall, whose plain functions receive no session, so the database and the log setting
// are kept in globals. Constructing a Session sets the database pointer, and the latest one
// constructed supplies it.
HostDatabase* g_pxDb = nullptr;
uint32_t g_unLogSetting = 0;

// The identifier is ignored: whatever is asked for, the answer is the number last given to the log
// step, or 0 before that.
uint32_t get_log_setting(uint16_t /*unId*/) { return g_unLogSetting; }

// Answers only for the object named by framework::kTop. Another object, or a call before a Session
// exists, gets -1 and leaves the list untouched.
int32_t db_get(ObjList* pxHead, void* /*pvScratch*/, const char* pcObject, int32_t /*nA*/,
               int32_t /*nB*/) {
  if (g_pxDb == nullptr || strcmp(pcObject, framework::kTop) != 0) {
    return -1;
  }
  return g_pxDb->fill(pxHead);
}

SlToCall g_xToCall = {{}, get_log_setting, db_get};

const char* status_name(int32_t nStatus) {
  switch (nStatus) {
    case 0:
      return "success";
    case -1:
      return "database, file or list failed";
    case -10:
      return "no known operation";
    case -212:
      return "adding an object failed";
    case -217:
      return "value out of range";
    case -251:
      return "loading the settings failed";
    default:
      return "platform result";
  }
}

// Splits at runs of whitespace, so an argument cannot contain a blank. Blank text gives an empty
// vector.
std::vector<std::string> words(const std::string& sText) {
  std::vector<std::string> asWords;
  std::istringstream xIn(sText);
  for (std::string sWord; xIn >> sWord;) {
    asWords.push_back(sWord);
  }
  return asWords;
}

// How the daemons started from now on behave: the stand-in daemon reads
// these from the environment it inherits through the command line.
bool daemon_knobs(const std::string& sRest) {
  for (const std::string& sWord : words(sRest)) {
    const size_t unEq = sWord.find('=');
    // The part before '=' must equal a knob word in full: "pid-delay=50" has unEq 9 and matches,
    // "pid=50" does not. A word without '=' matches nothing.
    const auto* pxKnob = std::ranges::find_if(mcastd::kKnobs, [&](const mcastd::Knob& x) {
      return unEq != std::string::npos && sWord.compare(0, unEq, x.pcWord) == 0 &&
             strlen(x.pcWord) == unEq;
    });
    if (pxKnob == mcastd::kKnobs.end()) {
      printf("  knobs are");
      for (const mcastd::Knob& xKnob : mcastd::kKnobs) {
        printf(" %s=%s", xKnob.pcWord, xKnob.pcValues);
      }
      printf("\n");
      // Knobs set from earlier words on the same line stay set.
      return false;
    }
    // The final 1 replaces an earlier value, so the last setting of a knob wins. Daemons already
    // running keep the environment they started with.
    setenv(pxKnob->pcVariable, sWord.substr(unEq + 1).c_str(), 1);
    printf("  new daemons get %s=%s\n", pxKnob->pcVariable, sWord.substr(unEq + 1).c_str());
  }
  return true;
}

// A size limit for the private /tmp in bytes (0 for none), "ro" to make it
// read-only.
bool tmp_limit(const std::string& sRest) {
  const std::vector<std::string> asWords = words(sRest);
  // Checked before anything is changed: "4096" and "4096 ro" pass, "4096 rw" and an empty line are
  // refused.
  if (asWords.empty() || asWords.size() > 2 || (asWords.size() == 2 && asWords[1] != "ro")) {
    printf("  tmp needs a size in bytes (0 for none) and optionally ro\n");
    return false;
  }
  const auto unBytes = static_cast<size_t>(strtoull(asWords[0].c_str(), nullptr, 10));
  const bool bReadOnly = asWords.size() == 2;
  sandbox::set_tmp(unBytes, bReadOnly);
  if (unBytes == 0) {
    printf("  /tmp has no size limit%s\n", bReadOnly ? " and is read-only" : "");
  } else {
    printf("  /tmp now holds at most %zu bytes%s\n", unBytes, bReadOnly ? ", read-only" : "");
  }
  return true;
}

}  // namespace

// The database is held by reference and also through g_pxDb, so it must outlive the session and
// every handler call.
Session::Session(HostDatabase& xDb, void* pvLibrary) : xDb_(xDb), pvLibrary_(pvLibrary) {
  g_pxDb = &xDb_;
  // A missing symbol leaves this null and ready() false. request() calls it unchecked, so ready()
  // has to be tested first.
  pfnHandler_ = reinterpret_cast<HandlerFn>(dlsym(pvLibrary_, "sl_mcast_handler"));
  unJournalSeen_ = snapshot(0).unJournalSeen;
}

// Each of the three lists is walked by its own count field, not up to a terminator.
void Session::show_descriptor() const {
  const auto* pxId = static_cast<const SlDescriptor*>(dlsym(pvLibrary_, "_sl_id"));
  if (pxId == nullptr) {
    printf("no _sl_id in the library\n");
    return;
  }
  printf("_sl_id: \"%s\", word 4 = %u, word 8 = %u, words 28-40 = %u %u %u %u, word 52 = %u\n",
         pxId->pcSlId, pxId->unWord4, pxId->unWord8, pxId->aunWord28[0], pxId->aunWord28[1],
         pxId->aunWord28[2], pxId->aunWord28[3], pxId->unWord52);
  printf("  supported (%u):", pxId->unSupportedCount);
  for (uint32_t i = 0; i < pxId->unSupportedCount; ++i) {
    printf(" %s", pxId->ppcSupported[i]);
  }
  printf("\n  depends (%u):", pxId->unDependsCount);
  for (uint32_t i = 0; i < pxId->unDependsCount; ++i) {
    printf(" %s", pxId->ppcDepends[i]);
  }
  printf("\n  notify (%u):", pxId->unNotifyCount);
  for (uint32_t i = 0; i < pxId->unNotifyCount; ++i) {
    printf(" %u", pxId->punNotify[i]);
  }
  printf("\n");
}

// Every call into the library goes through here, so numbering, reporting and failure counting stay
// the same for all steps.
int32_t Session::request(SlRequest& xReq) {
  xReq.unId = unNextId_++;
  const Applied xBefore = snapshot(unJournalSeen_);
  // stdio output is flushed so that text written directly by the handler or its children lands
  // after it, and a forked child does not inherit and repeat it.
  fflush(stdout);
  const int32_t nReturned = pfnHandler_(&g_xToCall, &xReq);
  fflush(stdout);
  // Must come between the handler and the second snapshot, or a daemon on its way out would be
  // listed as still running.
  settle_daemons();
  const Applied xAfter = snapshot(unJournalSeen_);
  printf("  status %d (%s)%s\n", xReq.nStatus, status_name(xReq.nStatus),
         nReturned == xReq.nStatus ? "" : ", handler returned another value");
  show_changes(xBefore, xAfter);
  // The mark moves to the journal's end only after show_changes, so the next request starts from
  // what this one has already reported.
  std::string sJournal;
  sandbox::read_file(sandbox::kDaemonJournal, sJournal);
  unJournalSeen_ = sJournal.size();
  nFailures_ += xReq.nStatus != 0 ? 1 : 0;
  return xReq.nStatus;
}

bool Session::run(const std::string& sLine) {
  const size_t unStart = sLine.find_first_not_of(" \t");
  if (unStart == std::string::npos) {
    return true;
  }
  // Tested before the single '#', because a caption would otherwise be dropped as an ordinary
  // comment.
  if (sLine.compare(unStart, 2, "##") == 0) {
    printf("\n%s\n", sLine.c_str() + unStart);  // a caption of the story
    return true;
  }
  if (sLine[unStart] == '#') {
    return true;
  }
  std::istringstream xIn(sLine.substr(unStart));
  std::string sVerb;
  xIn >> sVerb;
  std::string sRest;
  // The rest keeps its leading blank: "ops 5 IGMP" gives the verb "ops" and the rest " 5 IGMP".
  // The steps' parsers skip it.
  std::getline(xIn, sRest);
  printf("\n> %s\n", sLine.c_str() + unStart);
  const Verb* pxVerb =
      std::ranges::find_if(kVerbs, [&](const Verb& x) { return sVerb == x.pcName; });
  if (pxVerb == kVerbs.end()) {
    printf("  not understood; requests are:\n%s", verb_usage("  ").c_str());
    return false;
  }
  // False means the arguments were refused. A request that ran and failed still gives true and is
  // counted in nFailures_.
  return (this->*(pxVerb->pfnRun))(sRest);
}

// The steps of the verb table, called through their member pointers: their
// form is the table's, whether or not they use the session.
// NOLINTBEGIN(readability-convert-member-functions-to-static,readability-make-member-function-const)
bool Session::step_descriptor(const std::string& /*sRest*/) {
  show_descriptor();
  return true;
}

bool Session::step_log(const std::string& sRest) {
  g_unLogSetting = static_cast<uint32_t>(strtoul(sRest.c_str(), nullptr, 10));
  printf("  the framework now answers %u for the log setting\n", g_unLogSetting);
  return true;
}

bool Session::step_status(const std::string& /*sRest*/) {
  // The number of differences is only printed by the report, never turned into a failed step.
  show_status(xDb_);
  return true;
}

bool Session::step_init(const std::string& /*sRest*/) {
  // Zeroed, so the handler sees no object list and no parameters, only the operation bit and the
  // number given by request().
  SlRequest xReq = {};
  xReq.unOps = SL_OP_INIT;
  request(xReq);
  return true;
}

bool Session::step_uninit(const std::string& /*sRest*/) {
  SlRequest xReq = {};
  xReq.unOps = SL_OP_UNINIT;
  request(xReq);
  return true;
}

bool Session::step_get(const std::string& sRest) { return modify_or_get(SL_OP_GET, sRest); }

bool Session::step_modify(const std::string& sRest) { return modify_or_get(SL_OP_MODIFY, sRest); }

bool Session::step_ops(const std::string& sRest) {
  std::istringstream xOps(sRest);
  uint32_t unOps = 0;
  // Reads the number and leaves the stream just after it, so the remainder is the object text for
  // modify_or_get.
  if (!(xOps >> unOps)) {
    printf("  ops needs a number\n");
    return false;
  }
  std::string sObjects;
  std::getline(xOps, sObjects);
  return modify_or_get(unOps, sObjects);
}

bool Session::step_daemon(const std::string& sRest) { return daemon_knobs(sRest); }

bool Session::step_tmp(const std::string& sRest) { return tmp_limit(sRest); }

bool Session::step_sh(const std::string& sRest) {
  // Runs inside the sandbox, between requests: fill /tmp, plant a FIFO.
  fflush(stdout);
  const int nStatus = system(sRest.c_str());  // NOLINT(cert-env33-c): running it is the step
  // A command ended by a signal shows as -1. The step succeeds whatever the exit code.
  printf("  sh exited with %d\n", WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1);
  return true;
}

// NOLINTEND(readability-convert-member-functions-to-static,readability-make-member-function-const)

std::string verb_usage(const char* pcIndent) {
  std::string sOut;
  for (const Verb& xVerb : kVerbs) {
    sOut += std::string(pcIndent) + xVerb.pcUsage + "\n";
  }
  return sOut;
}

// Objects are named in full or as Mcast, IGMP, MLD; each ID=VALUE belongs
// to the object named before it.
bool Session::modify_or_get(uint32_t unOps, const std::string& sRest) {
  ObjList* pxList = framework::new_list();
  ObjList* pxObj = nullptr;
  const char* pcObject = nullptr;
  for (const std::string& sWord : words(sRest)) {
    const size_t unEq = sWord.find('=');
    if (unEq == std::string::npos) {
      pcObject = framework::object_path(sWord.c_str());
      pxObj = help_addObjList(pxList, pcObject, 0, 0, HELP_OBJ_LIST_ARG, 0);
      continue;
    }
    if (pxObj == nullptr) {
      printf("  %s comes before any object\n", sWord.c_str());
      // No request takes over the list on this path, so it is released here.
      help_delObj(pxList, 4, 3);
      return false;
    }
    const auto nId = static_cast<int16_t>(atoi(sWord.substr(0, unEq).c_str()));
    // The model supplies only the name. An identifier it lacks is still sent, as "Param".
    const ModelParam* pxModel = framework::find_param(pcObject, nId);
    help_addParamList(pxObj, pxModel != nullptr ? pxModel->pcName : "Param", nId,
                      sWord.substr(unEq + 1).c_str(), 0);
  }
  SlRequest xReq = {};
  xReq.unOps = unOps;
  xReq.pxObjList = pxList;
  const int32_t nStatus = request(xReq);
  // From here on the list is read from the request, not pxList, so whatever the handler left there
  // is what gets shown, stored and freed.
  show_list("request list after the call", xReq.pxObjList);
  // A modify bit combined with init, uninit or get, as the ops step can send, is not stored even
  // on success.
  if ((unOps & SL_OP_MODIFY) != 0 && (unOps & (SL_OP_INIT | SL_OP_UNINIT | SL_OP_GET)) == 0 &&
      nStatus == 0) {
    xDb_.take(xReq.pxObjList);  // the framework stores a modify that succeeded
  }
  help_delObj(xReq.pxObjList, 4, 3);
  return true;
}

bool Session::notify(const std::string& sRest) {
  const std::vector<std::string> asWords = words(sRest);
  if (asWords.empty()) {
    printf("  notify needs an identifier\n");
    return false;
  }
  std::vector<std::pair<std::string, std::string>> axPairs;
  // Word 0 is the identifier, so pairs start at 1. Only the first '=' splits: "A=b=c" gives the
  // name A and the value "b=c".
  for (size_t i = 1; i < asWords.size(); ++i) {
    const size_t unEq = asWords[i].find('=');
    if (unEq == std::string::npos) {
      printf("  %s is not NAME=VALUE\n", asWords[i].c_str());
      return false;
    }
    axPairs.emplace_back(asWords[i].substr(0, unEq), asWords[i].substr(unEq + 1));
  }
  // The request only points at this object's list, so it must stay alive until request() returns.
  framework::NotifyParams xParams(axPairs);
  SlRequest xReq = {};
  xReq.unOps = SL_OP_NOTIFY;
  xReq.unNotifyId = static_cast<uint32_t>(strtoul(asWords[0].c_str(), nullptr, 10));
  xReq.pxParamList = xParams.head();
  request(xReq);
  // The request went in without an object list, so a non-null one was put there by the handler. It
  // is shown and stored before being freed.
  if (xReq.pxObjList != nullptr) {
    show_list("handed-back list", xReq.pxObjList);
    xDb_.take(xReq.pxObjList);
    help_delObj(xReq.pxObjList, 4, 3);
  }
  return true;
}

}  // namespace host
