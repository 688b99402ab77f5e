// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include "report.h"

#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <climits>
#include <map>
#include <sstream>
#include <vector>

#include "journal.h"
#include "sandbox/sandbox.h"
#include "sandbox/scheduling.h"

namespace host {
namespace {

// Splits at newlines through getline, so a final newline adds no empty last line, a last line
// without one is still kept, and an empty text gives no lines.
std::vector<std::string> lines_of(const std::string& sText) {
  std::vector<std::string> asLines;
  std::istringstream xIn(sText);
  for (std::string sLine; std::getline(xIn, sLine);) {
    asLines.push_back(sLine);
  }
  return asLines;
}

// "key" -> "value" of each key="value" line of the daemon's file.
std::map<std::string, std::string> conf_values(const std::string& sConf) {
  std::map<std::string, std::string> xValues;
  for (const std::string& sLine : lines_of(sConf)) {
    const size_t unEq = sLine.find("=\"");
    // Requiring three characters from the equals sign on makes the closing quote a different
    // character from the opening one: a="" passes with an empty value, while a=" is skipped.
    if (unEq != std::string::npos && sLine.size() >= unEq + 3 && sLine.back() == '"') {
      // The three characters left out are the equals sign and both quotes. For k="br0" unEq is 1
      // and the size 7, so the value starts at 3 and is 7 - 1 - 3 = 3 long. A repeated key keeps
      // its last value.
      xValues[sLine.substr(0, unEq)] = sLine.substr(unEq + 2, sLine.size() - unEq - 3);
    }
  }
  return xValues;
}

// A stored number as the library converts it: leading digits, saturated.
std::string as_number(const std::string& sText) {
  // Text without leading digits gives 0, and "12abc" gives 12. The wider type lets the next line
  // clamp to the int range, so "3000000000" becomes 2147483647.
  long long nValue = strtoll(sText.c_str(), nullptr, 10);
  nValue = nValue > INT_MAX ? INT_MAX : nValue < INT_MIN ? INT_MIN : nValue;
  return std::to_string(nValue);
}

// What the daemon's file should hold for the stored settings.
std::map<std::string, std::string> expected_conf(const HostDatabase& xDb) {
  std::map<std::string, std::string> xValues;
  for (const Stored& xStored : xDb.values()) {
    const std::string sValue =
        xStored.pxModel->bNumber ? as_number(xStored.sValue) : xStored.sValue.substr(0, 255);
    xValues[xStored.pxModel->pcConfKey] = sValue;
    if (xStored.pxModel->pcAlsoKey != nullptr) {
      // This overwrites whatever an earlier entry put under the second key. With the values in
      // model order, the upstream WAN list replaces the upstream interface in mcast_upstream, even
      // when the WAN list is empty.
      xValues[xStored.pxModel->pcAlsoKey] = sValue;
    }
  }
  return xValues;
}

// Other policies, such as SCHED_BATCH, come out as "unknown".
const char* policy_name(int nPolicy) {
  switch (nPolicy) {
    case SCHED_OTHER:
      return "SCHED_OTHER";
    case SCHED_FIFO:
      return "SCHED_FIFO";
    case SCHED_RR:
      return "SCHED_RR";
    default:
      return "unknown";
  }
}

std::string daemon_line(const std::string& sPid) {
  const pid_t nPid = static_cast<pid_t>(atoi(sPid.c_str()));
  int nPriority = 0;
  const int nPolicy = sandbox::scheduling_of(nPid, &nPriority);
  std::string sConf = "?";
  std::string sJournal;
  sandbox::read_file(sandbox::kDaemonJournal, sJournal);
  // The space after the pid keeps pid 12 from matching the records of pid 123.
  const std::string sStart = sPid + " start conf=";
  for (const std::string& sLine : lines_of(sJournal)) {
    if (sLine.rfind(sStart, 0) == 0) {
      // The value ends at the next space, or at the end of the line if there is none. The loop
      // runs on after a match, so the latest start record wins when a pid was used again; without
      // a record the "?" stays.
      sConf = sLine.substr(sStart.size(), sLine.find(' ', sStart.size()) - sStart.size());
    }
  }
  char sOut[256];
  snprintf(sOut, sizeof(sOut), "pid %s, %s priority %d, started on %s", sPid.c_str(),
           policy_name(nPolicy), nPriority, sConf.c_str());
  return sOut;
}

void show_switch(const char* pcName, bool bBefore, const std::string& sBefore, bool bAfter,
                 const std::string& sAfter) {
  // Presence is compared as well as text, so a switch that appears with empty content still counts
  // as a change.
  if (bBefore != bAfter || sBefore != sAfter) {
    printf("  %s switch: %s -> %s\n", pcName, bBefore ? sBefore.c_str() : "(none)",
           bAfter ? sAfter.c_str() : "(none)");
  }
}

}  // namespace

// Daemons react to their signals on their own time: wait until the daemon
// journal has been quiet for 20 ms and no daemon that journaled its exit is
// still listed, at most a second.
void settle_daemons() {
  std::string sLast;
  int nQuiet = 0;
  for (int nTry = 0; nTry < 200 && nQuiet < 4; ++nTry) {
    std::string sJournal;
    sandbox::read_file(sandbox::kDaemonJournal, sJournal);
    bool bExiting = false;
    std::istringstream xPids(sandbox::pids_named("mcastd"));
    for (std::string sPid; xPids >> sPid;) {
      bExiting = bExiting || sJournal.find(sPid + " exit\n") != std::string::npos;
    }
    // The count starts again whenever the journal changed or an exiting daemon is still listed.
    // Four quiet polls in a row, 5 ms apart, make the 20 ms; 200 polls make the second.
    nQuiet = (sJournal == sLast && !bExiting) ? nQuiet + 1 : 0;
    sLast = sJournal;
    usleep(5000);
  }
}

// The flags keep a file that could not be read apart from an empty one. The journal position is
// only carried along: the caller supplies it, and show_changes uses the one in the earlier
// snapshot.
Applied snapshot(size_t unJournalSeen) {
  Applied xNow;
  xNow.bConf = sandbox::read_file(sandbox::kConfPath, xNow.sConf);
  xNow.bIgmp = sandbox::read_file(sandbox::kIgmpSwitch, xNow.sIgmp);
  xNow.bMld = sandbox::read_file(sandbox::kMldSwitch, xNow.sMld);
  xNow.sPids = sandbox::pids_named("mcastd");
  xNow.unJournalSeen = unJournalSeen;
  return xNow;
}

void show_changes(const Applied& xBefore, const Applied& xAfter) {
  // Process control and the functional library; the list calls would
  // drown them.
  for (const std::string& sCall : lines_of(platform_journal_text())) {
    if (sCall.rfind("scapi_", 0) == 0 || sCall.rfind("fapi_", 0) == 0) {
      printf("  platform: %s\n", sCall.c_str());
    }
  }
  // Clearing drops the calls filtered out above too, so the next report starts with calls made
  // after this one.
  platform_journal_clear();

  if (xAfter.bConf && (!xBefore.bConf || xBefore.sConf != xAfter.sConf)) {
    const std::vector<std::string> asOld = lines_of(xBefore.sConf);
    const std::vector<std::string> asNew = lines_of(xAfter.sConf);
    printf("  %s %s (%zu lines)%s\n", sandbox::kConfPath, xBefore.bConf ? "rewritten" : "written",
           asNew.size(), xBefore.bConf ? ", changed lines:" : ":");
    // Lines are compared by position: one line inserted near the top makes the shifted lines after
    // it show as changed too.
    for (size_t i = 0; i < asNew.size(); ++i) {
      if (i >= asOld.size() || asOld[i] != asNew[i]) {
        printf("    %2zu %s\n", i + 1, asNew[i].c_str());
      }
    }
  } else if (xAfter.bConf && xBefore.bConf) {
    printf("  %s unchanged\n", sandbox::kConfPath);
  }
  show_switch("igmp", xBefore.bIgmp, xBefore.sIgmp, xAfter.bIgmp, xAfter.sIgmp);
  show_switch("mld", xBefore.bMld, xBefore.sMld, xAfter.bMld, xAfter.sMld);

  std::string sJournal;
  sandbox::read_file(sandbox::kDaemonJournal, sJournal);
  // The size test also protects substr, which throws when its start lies beyond the end of the
  // text.
  if (sJournal.size() > xBefore.unJournalSeen) {
    for (const std::string& sLine : lines_of(sJournal.substr(xBefore.unJournalSeen))) {
      printf("  mcastd %s\n", sLine.c_str());
    }
  }
  if (xAfter.sPids.empty()) {
    printf("  daemon: none running\n");
  } else {
    std::istringstream xPids(xAfter.sPids);
    for (std::string sPid; xPids >> sPid;) {
      printf("  daemon: %s\n", daemon_line(sPid).c_str());
    }
  }
}

void show_list(const char* pcTitle, const ObjList* pxHead) {
  if (pxHead == nullptr || pxHead->pxNext == pxHead) {
    printf("  %s: empty\n", pcTitle);
    return;
  }
  printf("  %s:", pcTitle);
  if (pxHead->nErrCode != 0) {
    printf(" error code %d", pxHead->nErrCode);
  }
  printf("\n");
  for (const ObjList* pxObj = pxHead->pxNext; pxObj != pxHead; pxObj = pxObj->pxNext) {
    printf("    %s", pxObj->sObjName);
    if (pxObj->nErrCode != 0) {
      printf(" (error %d)", pxObj->nErrCode);
    }
    printf("\n");
    // The parameter head is embedded in the object and holds no parameter, so reaching its address
    // again ends the walk.
    const ParamList* pxParams = &pxObj->xParamList;
    for (const ParamList* pxParam = pxParams->pxNext; pxParam != pxParams;
         pxParam = pxParam->pxNext) {
      printf("      [%d] %s = \"%s\"\n", pxParam->nParamId, pxParam->sParamName,
             pxParam->sParamValue);
    }
  }
}

int show_status(const HostDatabase& xDb) {
  int nDiffs = 0;
  const Applied xNow = snapshot(0);
  const std::map<std::string, std::string> xWant = expected_conf(xDb);
  const std::map<std::string, std::string> xHave = conf_values(xNow.sConf);
  printf("  %-42s %-16s %-16s\n", "setting", "stored", "applied");
  if (!xNow.bConf) {
    printf("  %s is missing: nothing applied\n", sandbox::kConfPath);
    ++nDiffs;
  }
  for (const ModelParam& xModel : framework::kModel) {
    const char* pcKey = xModel.pcConfKey;
    // at() throws on an absent key, so the database must hold a value for every parameter of the
    // model.
    const std::string& sWant = xWant.at(pcKey);
    const auto itHave = xHave.find(pcKey);
    // With the file missing, every setting passes as the same, because the missing file was
    // already counted once above.
    const bool bSame = !xNow.bConf || (itHave != xHave.end() && itHave->second == sWant);
    printf("  %-42s %-16s %-16s%s\n", pcKey, ("\"" + sWant + "\"").c_str(),
           itHave == xHave.end() ? "(absent)" : ("\"" + itHave->second + "\"").c_str(),
           bSame ? "" : "  <- differs");
    nDiffs += bSame ? 0 : 1;
  }
  // The entries refer to strings inside xNow, which must outlive the table.
  const struct {
    const char* pcName;
    const char* pcKey;
    bool bHave;
    const std::string& sHave;
  } axSwitches[] = {
      {"igmp switch", "mcast_igmp_snooping_status", xNow.bIgmp, xNow.sIgmp},
      {"mld switch", "mcast_mld_snooping_status", xNow.bMld, xNow.sMld},
  };
  for (const auto& xSwitch : axSwitches) {
    const std::string& sWant = xWant.at(xSwitch.pcKey);
    // Unlike a setting, a missing switch is itself a difference.
    const bool bSame = xSwitch.bHave && xSwitch.sHave == sWant;
    printf("  %-42s %-16s %-16s%s\n", xSwitch.pcName, sWant.c_str(),
           xSwitch.bHave ? xSwitch.sHave.c_str() : "(none)", bSame ? "" : "  <- differs");
    nDiffs += bSame ? 0 : 1;
  }
  // Any one of the four statuses asks for a daemon, but only with the value 1. The numbers are
  // already converted, so a stored "01" counts and a "2" does not.
  const bool bWantDaemon =
      xWant.at("mcast_igmp_snooping_status") == "1" || xWant.at("mcast_igmp_proxy_status") == "1" ||
      xWant.at("mcast_mld_snooping_status") == "1" || xWant.at("mcast_mld_proxy_status") == "1";
  std::vector<std::string> asPids;
  std::istringstream xPids(xNow.sPids);
  for (std::string sPid; xPids >> sPid;) {
    asPids.push_back(sPid);
  }
  const char* pcHave = asPids.empty() ? "not running" : asPids.size() == 1 ? "running" : "several";
  // Exactly one daemon is right when one is wanted, and none otherwise; two or more add a single
  // difference here.
  const bool bSame = bWantDaemon ? asPids.size() == 1 : asPids.empty();
  printf("  %-42s %-16s %-16s%s\n", "daemon", bWantDaemon ? "running" : "not needed", pcHave,
         bSame               ? ""
         : asPids.size() > 1 ? "  <- more than one mcastd"
                             : "  <- differs");
  nDiffs += bSame ? 0 : 1;
  for (const std::string& sPid : asPids) {
    const pid_t nPid = static_cast<pid_t>(atoi(sPid.c_str()));
    int nPriority = 0;
    // scheduling_of has to run first, as it fills in the priority that the right-hand side tests.
    // Each daemon with another policy or priority adds its own difference.
    const bool bRoundRobin = sandbox::scheduling_of(nPid, &nPriority) == SCHED_RR && nPriority == 1;
    printf("    %s%s\n", daemon_line(sPid).c_str(), bRoundRobin ? "" : "  <- not SCHED_RR 1");
    nDiffs += bRoundRobin ? 0 : 1;
  }
  printf("  %d difference%s\n", nDiffs, nDiffs == 1 ? "" : "s");
  return nDiffs;
}

}  // namespace host
