// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The conversation with the platform, call by call: what the library asks
// of the framework, the list library, process control and the functional
// library, what it logs, what it writes at its fixed paths and how it looks
// at its daemon there (the pid file, /proc), in order and with every
// argument. Each row is written from the interface's description
// of its request; where the library deliberately differs from it (the
// README's "What differs on purpose"), the row says so in a word. It is
// also the suite's one table of log lines: each with its level, the
// function it is logged under (a helper's lines under its operation's
// name), its text and its place among the calls.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "help_control.h"
#include "journal.h"
#include "platform/platform.h"
#include "sandbox/sandbox.h"
#include "support/daemon.h"
#include "support/framework.h"
#include "support/lists.h"
#include "support/system_journal.h"
#include "tervane/tervane.h"

namespace {

using testfw::Object;
using Seq = std::vector<std::string>;

// The names and paths from here on are literals, so the expected lines do not follow the library's
// or the sandbox's own constants: a path changed there shows up as a differing line.
constexpr const char* kTop = "Device.X_VENDOR_COM_Mcast";
constexpr const char* kIgmp = "Device.X_VENDOR_COM_Mcast.IGMPParameters";
constexpr const char* kMld = "Device.X_VENDOR_COM_Mcast.MLDParameters";
constexpr const char* kIgmpSwitch = "/proc/sys/net/bridge/bridge-igmp-snooping";
constexpr const char* kMldSwitch = "/proc/sys/net/bridge/bridge-mld-snooping";
constexpr const char* kPidFile = "/var/run/mcastd.pid";
// The request's unId. It comes back in "pfnGetLogSetting 7" and in the request id of each error
// object. Some rows below write that 7 out as text, so a new value has to be changed there too.
constexpr uint16_t kRequestId = 7;
// A list that the framework has read into: its head carries the read flag.
constexpr const char* kRead = "L1[0x4000000]";

// The journal's form of a text: its line ends as \n.
std::string shown(const std::string& sText) {
  // A newline is the one character escaped; quotes and tabs pass as they stand. With it a logged
  // text stays on one journal line, which journal_lines depends on when it splits at newlines.
  std::string sOut;
  for (char c : sText) {
    sOut += c == '\n' ? std::string("\\n") : std::string(1, c);
  }
  return sOut;
}

// With priority 7, name "f" and a text "x" that ends its line, this gives: syslog 7 f "x\n", where
// the last two characters are a backslash and an n.
std::string line(int nPriority, const char* pcName, const std::string& sText) {
  return "syslog " + std::to_string(nPriority) + " " + pcName + " \"" + shown(sText) + "\"";
}
// The numbers are syslog's own priorities: 2 critical, 3 error, 6 informational, 7 debug. A lower
// number is more urgent, so a level of 5 drops the info and debug lines and keeps the other two.
std::string crit(const char* pcName, const std::string& s) { return line(2, pcName, s); }
std::string err(const char* pcName, const std::string& s) { return line(3, pcName, s); }
std::string info(const char* pcName, const std::string& s) { return line(6, pcName, s); }
std::string debug(const char* pcName, const std::string& s) { return line(7, pcName, s); }

// Joins the parts in the order given. A braced list of strings in a call becomes a part of its
// own, so single lines and whole helper sequences mix freely in one row.
Seq cat(std::initializer_list<Seq> axParts) {
  Seq asAll;
  for (const Seq& asPart : axParts) {
    asAll.insert(asAll.end(), asPart.begin(), asPart.end());
  }
  return asAll;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// A head from HELP_CREATE_OBJ: one zeroed ObjList.
std::string create_obj() { return "help_calloc 1 " + std::to_string(sizeof(ObjList)); }

// The line with the operation comes before the framework is asked for its log setting, so it is
// filtered by the level in force before the request. The setting's answer governs what follows, as
// the rows with a setting of 60 and of 21 show.
Seq entry(uint32_t unOps) {
  return {info("sl_mcast_handler",
               "MCAST SERV >>>> HANDLER function: ops = " + std::to_string(unOps) + "\n"),
          "pfnGetLogSetting " + std::to_string(kRequestId)};
}

// sl_mcastGetConfigFromDB with its list as sList: answered, or failing.
enum class Db : uint8_t { Answers, Fails };
// The list is freed after a failed read as well as after a good one. sList is L1 where the request
// has no other list of the library's at that point, and L2 where a notification has already made
// its own L1. The head's flags are 0 here, unlike in object_read.
Seq load(const std::string& sList, Db eDb = Db::Answers) {
  const char* pcName = "sl_mcastGetConfigFromDB";
  return {debug(pcName, "MCAST >>  Entered the function to read the config from db \n"),
          create_obj(), "pfnDbGet " + sList + " flags=0x0 \"" + kTop + "\" 4 0",
          eDb == Db::Answers ? debug(pcName, "MCAST >>  Got the config from DB \n")
                             : debug(pcName, "MCAST >>  Not able to get the config from DB \n"),
          "help_delObj " + sList + " 4 3"};
}

// The object read of the notifications and the WAN handlers, into L1.
std::string object_read() {
  // The flag is on the head before the call, which tells this read from the one in load. Later
  // calls on the same list show it too, which is why they are written with kRead.
  return std::string("pfnDbGet L1 flags=0x4000000 \"") + kTop + "\" 4 0";
}

// sl_mcastSetParamToConf: the file, then the two switches as stored. The
// file is replaced whole (a new file renamed over the old), where the
// interface opens and truncates it: a listed change, which the "file
// replace" line shows. It is the library's own step, no platform call.
Seq write_conf(const char* pcIgmp = "0", const char* pcMld = "0") {
  // The file comes first, then the IGMP switch, then the MLD one. Both texts are the bare stored
  // status, with neither blank nor newline: a stored 2 is written as "2". The extra writes of an
  // init have another form, " 1\n".
  const char* pcName = "sl_mcastSetParamToConf";
  return {debug(pcName, "MCAST >> Entered \n"), "file replace /tmp/mcast.conf: done",
          debug(pcName, "MCAST >> mcast config update done \n"),
          std::string("file write ") + kIgmpSwitch + " " + quoted(pcIgmp) + ": done",
          std::string("file write ") + kMldSwitch + " " + quoted(pcMld) + ": done"};
}
// Nothing follows the error line: when the file cannot be made, the two switches are left
// untouched. Rows bring this about with a directory at the file's path.
Seq write_conf_fails() {
  const char* pcName = "sl_mcastSetParamToConf";
  return {debug(pcName, "MCAST >> Entered \n"), "file replace /tmp/mcast.conf: not created",
          err(pcName, "MCAST >> Failed to open file :/tmp/mcast.conf  \n")};
}

// The library's own looks at its daemon, beyond the interface (the
// README's "What differs on purpose"; a wait's looks show as their last).
// Before it signals it looks for its daemon: the pid file and, once after
// a load, /proc. A stop looks at the pids handed out between its signal
// and the daemon's exit, for a copy the signal missed.
Seq finds_no_daemon() { return {std::string("file look ") + kPidFile + ": none", "proc walk: no"}; }
// These two lines belong to signals that stop or reload the daemon, and they stand even where no
// daemon was found to signal.
Seq finds_no_copy() { return {"proc last pid: opened", "proc born since the signal: no"}; }

// sl_mcastSignalDaemon with no pid file and no daemon wanted: the one line
// of the interface, after the library's looks.
Seq signal_only(int nSignal) {
  // With SIGINT or SIGHUP this is five lines: the signal, two looks for the daemon and two for a
  // copy. With SIGUSR1 it is the first three. No "Sending signal" line and no scapi_killAll
  // appear, because the looks found no daemon to send it to.
  Seq asOut = cat({{debug("sl_mcastSignalDaemon",
                          "MCAST >> Received the signal :" + std::to_string(nSignal) + " #### \n")},
                   finds_no_daemon()});
  if (nSignal == SIGINT || nSignal == SIGHUP) {
    asOut = cat({asOut, finds_no_copy()});
  }
  return asOut;
}
// A start: the command line run, and the pid file read once it is there
// (the interface reads it at once: the library waits for it), with the
// process it names. Before the command, the library looks that nothing
// but a file sits at the pid path, and which pid the file named before.
Seq start_daemon() {
  // The same look is expected twice. The log line between the two keeps them apart: journal_lines
  // merges neighbouring looks, so without that line they would show as one. After the spawn, the
  // looks of the wait do merge, and the last of them, which finds the file, is the one that stays.
  const std::string sNone = std::string("file look ") + kPidFile + ": none";
  return {sNone,
          debug("sl_mcastSignalDaemon", "MCAST >> Re-Configuring the process #### \n"),
          sNone,
          "scapi_spawn call \"/opt/zandor/usr/sbin/mcastd -b -c /tmp/mcast.conf &\\n\" 1 out=0",
          "scapi_spawn 1 [/opt/zandor/usr/sbin/mcastd -b -c /tmp/mcast.conf &] -> 0",
          std::string("file look ") + kPidFile + ": file",
          std::string("file read ") + kPidFile + ": opened",
          "proc status: opened"};
}
// ... and with one wanted: the command line run at once.
Seq signal_and_start() { return cat({signal_only(SIGINT), start_daemon()}); }

// sl_mcastUpdateWanList on an empty list, or on one with names.
Seq update_list(bool bNames) {
  // The reading line depends on whether the list holds a name: "eth0,,ppp0" has it, an empty text
  // goes straight from "Entered" to "updation done".
  Seq asOut = {
      debug("sl_mcastUpdateWanList", "MCAST >> Entered the function to update the wan list \n"),
      debug("sl_mcastReadBuffer", "MCAST >> Entered \n")};
  if (bNames) {
    asOut.push_back(debug("sl_mcastReadBuffer",
                          "MCAST >> Reading interface and populating to buffer array  \n"));
  }
  asOut.push_back(debug("sl_mcastUpdateWanList", "MCAST >> wan list updation done \n"));
  return asOut;
}

// --- modify -----------------------------------------------------------
constexpr const char* kModify = "sl_mcast_modify";
// The error response logs under its own name, not under the modify that calls it.
constexpr const char* kErrorResp = "sl_mcastSetErrorResp";

// The stored configuration is read before the first object is walked, so these lines open a modify
// even when its first parameter is then rejected. With Db::Fails the walk does not begin.
Seq modify_start(Db eDb = Db::Answers) {
  return cat({entry(2), {info(kModify, "MCAST >> MODIFY function\n")}, load("L1", eDb)});
}
// An id of 0 is an echo: a parameter the library itself added to the request's list. As it is
// added while the walk runs, the walk comes to it as well, and then reports its object as
// unhandled.
std::string walked(int nId) {
  return info(kModify, "MCAST >> MODIFY function :" + std::to_string(nId) + "\n");
}
// The text ends with the object's name, without a newline, unlike its neighbours.
std::string unhandled(const char* pcObject) {
  return info(kModify, std::string("Invalid Object Received at tervane SL:") + pcObject);
}
// The file is written before the signal goes out, since a daemon restarted by it is given that
// file on its command line. The defaults stand for the plain case: both switches 0 and no daemon
// running or wanted.
Seq modify_end(const Seq& asWrite = write_conf(), const Seq& asSignal = signal_only(SIGINT)) {
  return cat({{debug(kModify, "MCAST >> Updating the /tmp/mcast.conf \n")}, asWrite, asSignal});
}

// The error objects replace the request's: one per object named in
// apcObjects, with the failing parameter's name and message, or none.
Seq error_objects(const std::vector<const char*>& apcObjects, const char* pcParam,
                  const char* pcMessage) {
  // Builds one new list, L1, with an object for each name. A null pcMessage gives the generic
  // form: a line with code -251 and no parameter. Otherwise each object gets the same parameter
  // and message, also those that did not hold the failing one. For IGMP and MLD with a message
  // that is one create_obj, then twice an object, a log line and a parameter: seven lines.
  Seq asOut = {create_obj()};
  for (const char* pcObject : apcObjects) {
    asOut.push_back(std::string("help_addObjList L1 ") + quoted(pcObject) + " " +
                    std::to_string(kRequestId) + " 0 4 0");
    if (pcMessage == nullptr) {
      asOut.push_back(debug(kErrorResp, "Generic Error Code == -251\n"));
    } else {
      asOut.push_back(
          debug(kErrorResp, std::string("Specific Parameter Error == ") + pcParam + "\n"));
      asOut.push_back("help_addParamList " + quoted(pcObject) + " " + quoted(pcParam) + " 0 " +
                      quoted(pcMessage) + " 0");
    }
  }
  // The order matters: the request's old objects go first, the new ones are copied in, and L1 is
  // freed after that. The 0 logged last is this helper's own result; the request still ends with
  // the status that caused the errors, such as -217.
  return cat({asOut,
              {"help_delObj req 4 2", "help_copyCompleteObjList req 4 L1", "help_delObj L1 4 3",
               debug(kErrorResp, "Return with 0\n")}});
}

// --- notify -----------------------------------------------------------
constexpr const char* kNotify = "sl_mcast_notify";
constexpr const char* kStatus = "sl_mcastHandleWanStatusChange";
constexpr const char* kWanModify = "sl_mcastHandleWanModify";

// The list is made before the notification's id is looked at, so even an id the library does not
// handle costs one list, made and freed.
Seq notify_start() {
  return cat({entry(16), {info(kNotify, "MCAST >> NOTIFY function\n"), create_obj()}});
}
// The free of a list after object_read, with the flag still on its head. A list that was not read
// into is freed as plain L1.
std::string freed_read_list() { return std::string("help_delObj ") + kRead + " 4 3"; }
// Logged under the handler that walks the parameters, one line for each, in the order of the
// request's list.
std::string param_logged(const char* pcHandler, const std::string& sName,
                         const std::string& sValue) {
  return info(pcHandler, "param name:value [" + sName + ":" + sValue + "]\n");
}
// The id picks the parameter: 3 is the upstream the user chose, 4 the list of upstream interfaces,
// 5 the list of bridges.
std::string get_value(int nId) {
  return std::string("help_getValue ") + kRead + " 1 0 " + std::to_string(nId);
}
// Changes the notification's own list L1, not the one that load makes, so it carries the read flag
// as get_value does.
std::string set_value(int nId, const std::string& sText) {
  return std::string("help_setValue ") + kRead + " 1 0 " + std::to_string(nId) + " " +
         quoted(sText);
}

// The WAN removal of ppp0 from "ppp0,eth0" up to the user's upstream.
Seq wan_removal_found(uint32_t unId) {
  // The upstream list, parameter 4, is read and searched first. Parameter 3 is read once the name
  // has been found, so a name that is not in the list ends the conversation before the last two
  // lines.
  return {debug(kNotify, "MCAST >> Received Notifcation NOTIFY_WAN_DEL/NOTIFY_WAN_DOWN- id:" +
                             std::to_string(unId) + " \n"),
          object_read(),
          get_value(4),
          debug(kNotify, "MCAST >>iface_name:ppp0 db_iface_name:ppp0,eth0\n"),
          debug(kNotify, " MCAST >> iface_name:ppp0 is \n"),
          get_value(3)};
}
// The shortened list is set before the configuration is loaded again into L2. From "ppp0,eth0" the
// removal of ppp0 leaves "eth0". The signal follows whatever asWrite holds: a file that could not
// be written does not hold it back.
Seq wan_removal_applied(const Seq& asWrite = write_conf()) {
  return cat({update_list(true),
              {set_value(4, "eth0")},
              load("L2"),
              asWrite,
              {debug(kNotify, "MCAST >> Sending the Notification to daemon \n")},
              signal_only(SIGINT)});
}

// Used on its own where a second handler runs on a list that is already read, so object_read is
// not part of it.
Seq status_handler_start(const std::string& sIface) {
  return {debug(kStatus, "MCAST >> Entered the WAN status change handler\n"),
          param_logged(kStatus, "conn_ifname", sIface)};
}

// The WAN modify handler up to its choice, for a list whose parameters 3
// and 4 read as given.
Seq wan_modify_start(const std::vector<std::pair<std::string, std::string>>& axParams,
                     const std::string& sUser, const std::string& sWanList) {
  // Parameter 3 is read before 4 here, the other way round from a removal. The logged length is
  // that of the user's upstream, and the choice hangs on it: "ppp9", length 4, is a choice, while
  // an empty text or "0", length 1, is none.
  Seq asOut = {debug(kWanModify, "MCAST >> Handle WAN modify event \n")};
  for (const auto& [sName, sValue] : axParams) {
    asOut.push_back(param_logged(kWanModify, sName, sValue));
  }
  asOut.push_back(object_read());
  asOut.push_back(get_value(3));
  asOut.push_back(get_value(4));
  asOut.push_back(debug(kWanModify, "MCAST >> db_iface_name:" + sWanList + " ,sWanIface :" + sUser +
                                        " len:" + std::to_string(sUser.size()) + "  \n"));
  return asOut;
}
// The new upstream is set in the list after the file is written, where a removal sets its list
// before the load. bBootUp adds one log line. bSignal ends the sequence with SIGHUP, not with the
// SIGINT of the other paths.
Seq wan_modify_applies(const std::string& sUpstream, bool bBootUp, bool bSignal,
                       const Seq& asWrite = write_conf()) {
  Seq asOut = {debug(kWanModify,
                     "MCAST >> No wan is configure by user, use new default wan as proxy wan\n")};
  if (bBootUp) {
    asOut.push_back(debug(kWanModify,
                          "MCAST >> No wan is configured as Proxy WAN ,Use default wan as proxy "
                          "wan at bootup\n"));
  }
  asOut = cat(
      {asOut,
       load("L2"),
       {debug(kWanModify, "MCAST >> Got the config --Configuring the default WAN as proxy WAN \n")},
       asWrite,
       {set_value(4, sUpstream)}});
  if (bSignal) {
    asOut = cat({asOut,
                 {debug(kWanModify, "MCAST >> Sending the signal to daemon\n")},
                 signal_only(SIGHUP)});
  }
  return asOut;
}

// --- the rows ---------------------------------------------------------
using Params = std::vector<std::pair<std::string, std::string>>;

// A row is data alone: it is built when the tests are registered, before the sandbox of its test
// is ready. What needs the sandbox goes into fnArm, and asCalls cannot depend on anything known
// only at run time, such as a pid.
struct Row {
  std::string sName;
  uint32_t unOps;
  // Not used for a notification (unOps 16), whose request goes out with no list.
  std::vector<Object> axObjects;  // the request's list
  uint32_t unNotifyId;
  Params axParams;
  // Runs inside the test, after the defaults are set and the request's list is made, and before
  // the journal is cleared. It may therefore override the log settings, and what it does itself
  // leaves no line to expect.
  std::function<void()> fnArm;  // the database and the surroundings
  // Checked twice: against the handler's return value and against nStatus in the request.
  int32_t nStatus;
  // As journal_lines gives them, so a run of looks at one path counts as one line here.
  Seq asCalls;
  // Put into the failure message when a line differs; it has no say in whether the row passes. The
  // test replaces it with a word of its own for file replaces and for looks.
  const char* pcDeviates = "";  // where the library differs on purpose
};

// A row as gtest shows it: by its name.
void PrintTo(const Row& xRow, std::ostream* pxOut) { *pxOut << xRow.sName; }

// Sets one parameter of the test database by its id. Rows call it from fnArm, since the database
// is set up anew for each test.
void stored(int16_t nId, const std::string& sValue) { testfw::set_stored(nId, sValue); }
void nothing() {}

// A request list of one object with one parameter, the usual shape of a modify here.
std::vector<Object> one(const char* pcObject, int16_t nId, const char* pcName,
                        const std::string& sValue) {
  return {{pcObject, {{nId, pcName, sValue}}}};
}

// Both bounds are inside the range. pcMessage is compared letter for letter, its spelling
// included.
struct Range {
  int16_t nId;
  const char* pcObject;
  const char* pcParam;
  int nLow;
  int nHigh;
  const char* pcMessage;
};
// The three IGMP ids and the three MLD ids have the same bounds and messages in pairs: 10 and 23,
// 11 and 24, 12 and 25. What tells their errors apart is the object's name.
constexpr Range kRanges[] = {
    {10, kIgmp, "QueryResponseInterval", 1, 125, "Query Responce interval is out of range !!"},
    {11, kIgmp, "LastMemberQueryInterval", 1, 3600,
     "Last Membership Query Interval is out of range !!"},
    {12, kIgmp, "LastMemberQueryCount", 1, 10, "Last Membership Query Count is out of range !!"},
    {23, kMld, "QueryResponseInterval", 1, 125, "Query Responce interval is out of range !!"},
    {24, kMld, "LastMemberQueryInterval", 1, 3600,
     "Last Membership Query Interval is out of range !!"},
    {25, kMld, "LastMemberQueryCount", 1, 10, "Last Membership Query Count is out of range !!"},
};

void range_rows(std::vector<Row>& axRows) {
  for (const Range& xRange : kRanges) {
    // The two bounds and their outer neighbours: for 1 to 125 these are 0, 1, 125 and 126. The
    // middle two are accepted with status 0 and written; 0 and 126 end in -217 with an error
    // object, no file and no signal. Six ranges make 24 rows.
    for (int nValue : {xRange.nLow - 1, xRange.nLow, xRange.nHigh, xRange.nHigh + 1}) {
      const bool bIn = nValue >= xRange.nLow && nValue <= xRange.nHigh;
      const Seq asTail =
          bIn ? modify_end() : error_objects({xRange.pcObject}, xRange.pcParam, xRange.pcMessage);
      axRows.push_back(
          {"modify_" + std::to_string(xRange.nId) + "_" +
               (nValue < 0 ? "minus" + std::to_string(-nValue) : std::to_string(nValue)),
           2,
           one(xRange.pcObject, xRange.nId, xRange.pcParam, std::to_string(nValue)),
           0,
           {},
           nothing,
           bIn ? 0 : -217,
           cat({modify_start(), {walked(xRange.nId)}, asTail})});
    }
  }
}

void dispatch_and_init_rows(std::vector<Row>& axRows) {
  // The row lowers the level to 5 after the test has set 7, so the opening line, at priority 6, is
  // dropped. The framework is still asked for its setting, although there is no operation to run.
  axRows.push_back({"no_operation_at_the_default_level",
                    0,
                    {},
                    0,
                    {},
                    [] { unlibtervaneLogLevel = 5; },
                    -10,
                    {"pfnGetLogSetting 7"}});
  // A bit that stands for no operation gets through the opening and then ends in the same status
  // as no bit at all.
  axRows.push_back({"unknown_operation_bit", 32, {}, 0, {}, nothing, -10, entry(32)});
  // A setting has the level in its tens and the place to log to in its units. 60 is level 6, which
  // would let the lines of a get through, but with 0 as the place they go nowhere. The usual 71 is
  // level 7 to syslog.
  axRows.push_back({"a_setting_of_60_silences_the_rest",
                    1,
                    {{kIgmp, {}}},
                    0,
                    {},
                    [] { testfw::db().unLogSetting = 60; },
                    0,
                    entry(1)});
  // 21 is level 2 to syslog: the INIT line at priority 6 is gone and the critical one stays.
  // create_obj still shows, because it is a journaled call and not a log line.
  axRows.push_back({"level_2_lets_only_critical_through",
                    4,
                    {},
                    0,
                    {},
                    [] {
                      testfw::db().unLogSetting = 21;
                      help_test_fail_allocation(1);
                    },
                    -1,
                    cat({entry(4), {create_obj(), crit("HELP_CREATE_OBJ", " malloc failed\n")}})});
  // Each object is reported as invalid and the get still succeeds with 0. The modify, by contrast,
  // names the object in that line.
  axRows.push_back({"get_walks_its_objects",
                    1,
                    {{kIgmp, {}}, {kMld, {}}},
                    0,
                    {},
                    nothing,
                    0,
                    cat({entry(1),
                         {info("sl_mcast_get", "MCAST >> GET function\n"),
                          info("sl_mcast_get", "Invalid Object Received at tervane SL"),
                          info("sl_mcast_get", "Invalid Object Received at tervane SL")}})});
  // 3 is get (1) and modify (2) together. Get is taken and the modify does not run: there is no
  // read of the database and no file.
  axRows.push_back({"get_and_modify_bits_run_get",
                    3,
                    {},
                    0,
                    {},
                    nothing,
                    0,
                    cat({entry(3), {info("sl_mcast_get", "MCAST >> GET function\n")}})});
  // The kill finds no process and gives -1, which is also the status of the request. The
  // functional library is shut down all the same: the failure does not end the uninit early.
  axRows.push_back(
      {"uninit_without_a_daemon",
       8,
       {},
       0,
       {},
       nothing,
       -1,
       cat({entry(8),
            {info("sl_mcast_uninit", "MCAST >> UNINIT function\n")},
            // It looks for its daemon, to know it for one leaving.
            finds_no_daemon(),
            {"scapi_killAll call \"mcastd\" 2", "scapi_killAll mcastd 2 -> -1 (0 signalled)",
             debug("sl_mcast_uninit", "MCAST >> calling FAPI UNINIT \n"), "fapi_mch_uninit"}})});
  // The lines common to the init rows whose log level lets them through.
  const Seq asInitHead = cat({entry(4), {info("sl_mcast_init", "MCAST >> INIT function: \n")}});
  const std::string sFapi = debug("sl_mcast_init", "MCAST >>  Calling Init fapi \n");
  // The second write of the switches, after fapi_mch_init. Its text has a leading blank and a
  // newline; the arguments come in the journal's form, with the newline already escaped.
  auto flags = [](const char* pcIgmp, const char* pcMld) {
    return Seq{std::string("file write ") + kIgmpSwitch + " \"" + pcIgmp + "\": done",
               std::string("file write ") + kMldSwitch + " \"" + pcMld + "\": done"};
  };
  // With nothing switched on, init ends at fapi_mch_init: the switches are written once, by
  // write_conf.
  axRows.push_back({"init_all_off",
                    4,
                    {},
                    0,
                    {},
                    nothing,
                    0,
                    cat({asInitHead, load("L1"), write_conf(), {sFapi, "fapi_mch_init"}})});
  // One snooping status is enough for the second write, and it covers both switches: the IGMP one
  // gets 1 again, the MLD one 0.
  axRows.push_back({"init_igmp_snooping",
                    4,
                    {},
                    0,
                    {},
                    [] { stored(18, "1"); },
                    0,
                    cat({asInitHead,
                         load("L1"),
                         write_conf("1", "0"),
                         {sFapi, "fapi_mch_init"},
                         flags(" 1\\n", " 0\\n")})});
  axRows.push_back({"init_mld_snooping",
                    4,
                    {},
                    0,
                    {},
                    [] { stored(31, "1"); },
                    0,
                    cat({asInitHead,
                         load("L1"),
                         write_conf("0", "1"),
                         {sFapi, "fapi_mch_init"},
                         flags(" 0\\n", " 1\\n")})});
  // A proxy alone also brings the second write, though both snooping values in it are 0.
  axRows.push_back({"init_only_mld_proxy",
                    4,
                    {},
                    0,
                    {},
                    [] { stored(32, "1"); },
                    0,
                    cat({asInitHead,
                         load("L1"),
                         write_conf(),
                         {sFapi, "fapi_mch_init"},
                         flags(" 0\\n", " 0\\n")})});
  // A stored 2 is written as it is the first time and as 0 the second time: the later write shows
  // 1 for a status of 1, and 2 does not count as that.
  axRows.push_back({"init_snooping_2_with_igmp_proxy",
                    4,
                    {},
                    0,
                    {},
                    [] {
                      stored(18, "2");
                      stored(19, "1");
                    },
                    0,
                    cat({asInitHead,
                         load("L1"),
                         write_conf("2", "0"),
                         {sFapi, "fapi_mch_init"},
                         flags(" 0\\n", " 0\\n")})});
  // No file, no switches and no fapi_mch_init after a failed read: init stops with -1.
  axRows.push_back({"init_database_fails",
                    4,
                    {},
                    0,
                    {},
                    [] { testfw::db().nFailWith = -1; },
                    -1,
                    cat({asInitHead, load("L1", Db::Fails)})});
  // The first allocation is the head of the list for the read, so the database is not asked and
  // there is no list to free.
  axRows.push_back(
      {"init_no_list",
       4,
       {},
       0,
       {},
       [] { help_test_fail_allocation(1); },
       -1,
       cat({asInitHead,
            {debug("sl_mcastGetConfigFromDB",
                   "MCAST >>  Entered the function to read the config from db \n"),
             create_obj(), crit("HELP_CREATE_OBJ", " malloc failed\n"),
             debug("sl_mcastGetConfigFromDB", "MCAST >>  Not able to create object list \n")}})});
  // A directory at the file's path makes the replace fail. The ASSERT leaves just this lambda when
  // it fails, not the test, so the request would still be sent and the row would then fail on its
  // lines.
  axRows.push_back({"init_file_cannot_be_opened",
                    4,
                    {},
                    0,
                    {},
                    [] { ASSERT_EQ(mkdir(sandbox::kConfPath, 0755), 0); },
                    -1,
                    cat({asInitHead, load("L1"), write_conf_fails()})});
}

void modify_rows(std::vector<Row>& axRows) {
  range_rows(axRows);
  // An id without a row in kRanges takes any number: -5 is accepted and written.
  axRows.push_back({"modify_9_has_no_range",
                    2,
                    one(kIgmp, 9, "QueryInterval", "-5"),
                    0,
                    {},
                    nothing,
                    0,
                    cat({modify_start(), {walked(9)}, modify_end()})});
  // Snooping for IGMP is mirrored to MLD. The library adds an MLD object with the same value to
  // the request, so both switches become 1, and the walk then reaches the added parameter as id 0.
  // As snooping is now wanted and no daemon runs, the stop is followed by a start.
  axRows.push_back(
      {"modify_18_echoes_mld",
       2,
       one(kIgmp, 18, "SnoopingStatus", "1"),
       0,
       {},
       nothing,
       0,
       cat({modify_start(),
            {walked(18), std::string("help_addObjList req \"") + kMld + "\" 0 0 4 0",
             std::string("help_addParamList \"") + kMld + "\" \"SnoopingStatus\" 0 \"1\" 0",
             walked(0), unhandled(kMld)},
            modify_end(write_conf("1", "1"), signal_and_start())})});
  // The echo repeats the text "01" as it came, while the switches get "1": what is stored is the
  // number, not the text.
  axRows.push_back(
      {"modify_31_echoes_igmp_as_it_came",
       2,
       one(kMld, 31, "SnoopingStatus", "01"),
       0,
       {},
       nothing,
       0,
       cat({modify_start(),
            {walked(31), std::string("help_addObjList req \"") + kIgmp + "\" 0 0 4 0",
             std::string("help_addParamList \"") + kIgmp + "\" \"SnoopingStatus\" 0 \"01\" 0",
             walked(0), unhandled(kIgmp)},
            modify_end(write_conf("1", "1"), signal_and_start())})});
  // The count starts when the row is armed, after the request's list exists. Allocation 1 is the
  // head for the read, 2 is the echoed object. The database is emptied because its answer would
  // otherwise take allocations from the count. The request ends with -212, without error objects
  // and without a file.
  axRows.push_back(
      {"modify_18_echo_fails",
       2,
       one(kIgmp, 18, "SnoopingStatus", "1"),
       0,
       {},
       [] {
         testfw::db().axObjects = {};  // the read allocates nothing
         help_test_fail_allocation(2);
       },
       -212,
       cat({modify_start(),
            {walked(18), std::string("help_addObjList req \"") + kMld + "\" 0 0 4 0",
             crit(kModify, std::string("HELP_OBJECT_SET failed for ") + kIgmp + "\n")}})});
  // The echo adds an MLD object before parameter 10 fails with 200, above its limit of 125. The
  // error response goes through the list as it is then, so it answers for two objects where the
  // request had one. The echoed parameter is not walked, because the rejection ends the walk
  // first.
  axRows.push_back(
      {"modify_echo_before_a_rejection_gets_its_error_object",
       2,
       {{kIgmp, {{18, "SnoopingStatus", "1"}, {10, "QueryResponseInterval", "200"}}}},
       0,
       {},
       nothing,
       -217,
       cat({modify_start(),
            {walked(18), std::string("help_addObjList req \"") + kMld + "\" 0 0 4 0",
             std::string("help_addParamList \"") + kMld + "\" \"SnoopingStatus\" 0 \"1\" 0",
             walked(10)},
            error_objects({kIgmp, kMld}, "QueryResponseInterval",
                          "Query Responce interval is out of range !!")})});
  // Parameter 34 ends the walk: the 0 for parameter 10 after it is out of range, yet it is neither
  // logged nor rejected. The 5 for parameter 9 is walked but not written to the file. What remains
  // is SIGUSR1, which needs no look for a copy.
  axRows.push_back({"modify_34_asks_for_a_general_query",
                    2,
                    {{kIgmp, {{9, "QueryInterval", "5"}, {34, "ForceQuery", "1"}, {10, "x", "0"}}}},
                    0,
                    {},
                    nothing,
                    0,
                    cat({modify_start(),
                         {walked(9), walked(34),
                          debug(kModify,
                                "MCAST >> DEVICE_X_VENDOR_COM_MCAST_FORCE_GENERAL_QUERY_"
                                "GENERATE received \n")},
                         signal_only(SIGUSR1)})});
  // An id that is not handled is logged and passed over; the modify goes on to the file and the
  // signal with status 0.
  axRows.push_back({"modify_21_is_skipped",
                    2,
                    one(kIgmp, 21, "Other", "1"),
                    0,
                    {},
                    nothing,
                    0,
                    cat({modify_start(), {walked(21), unhandled(kIgmp)}, modify_end()})});
  // The lists are updated twice, once for each of the two. The echo goes into the same object
  // under another parameter name and keeps the text whole, the empty entry between the commas
  // included.
  axRows.push_back(
      {"modify_4_rebuilds_both_lists",
       2,
       one(kTop, 4, "UpStreamWanIntrf", "eth0,,ppp0"),
       0,
       {},
       nothing,
       0,
       cat({modify_start(),
            {walked(4)},
            update_list(true),
            update_list(true),
            {std::string("help_addParamList \"") + kTop + "\" \"UpStreamIntrf\" 0 \"eth0,,ppp0\" 0",
             walked(0), unhandled(kTop)},
            modify_end()})});
  // An empty text is a valid value: both lists are emptied, the echo is empty too, and the file is
  // written.
  axRows.push_back(
      {"modify_4_empty",
       2,
       one(kTop, 4, "UpStreamWanIntrf", ""),
       0,
       {},
       nothing,
       0,
       cat({modify_start(),
            {walked(4)},
            update_list(false),
            update_list(false),
            {std::string("help_addParamList \"") + kTop + "\" \"UpStreamIntrf\" 0 \"\" 0",
             walked(0), unhandled(kTop)},
            modify_end()})});
  // Without a stored configuration nothing is walked, and each object of the request gets the
  // generic error. That holds for objects without parameters as well.
  axRows.push_back(
      {"modify_database_fails",
       2,
       {{kIgmp, {}}, {kMld, {}}},
       0,
       {},
       [] { testfw::db().nFailWith = -1; },
       -251,
       cat({modify_start(Db::Fails),
            {err(kModify, std::string("GET Objlist from DB failed for Obj: ") + kTop + "\n")},
            error_objects({kIgmp, kMld}, nullptr, nullptr)})});
  // Allocation 1 is the head for the read, 2 the head of the error list, 3 its first object. The
  // half-built list is freed and the request keeps its own objects. The helper logs -212, but the
  // request still ends with -217 from the range check.
  axRows.push_back(
      {"modify_error_object_fails",
       2,
       {{kIgmp, {{10, "QueryResponseInterval", "200"}}}, {kMld, {}}},
       0,
       {},
       [] {
         testfw::db().axObjects = {};
         help_test_fail_allocation(3);  // the first error object
       },
       -217,
       cat({modify_start(),
            {walked(10), create_obj(), std::string("help_addObjList L1 \"") + kIgmp + "\" 7 0 4 0",
             crit(kErrorResp, std::string("HELP_OBJECT_SET failed for ErrObj - ") + kIgmp + "\n"),
             "help_delObj L1 4 3", debug(kErrorResp, "Return with -212\n")}})});
  // The modify stops with -1 at the file and sends no signal, so a running daemon keeps its old
  // configuration. The WAN handlers below go on to the signal in the same case.
  axRows.push_back({"modify_file_cannot_be_opened",
                    2,
                    one(kIgmp, 9, "QueryInterval", "5"),
                    0,
                    {},
                    [] { ASSERT_EQ(mkdir(sandbox::kConfPath, 0755), 0); },
                    -1,
                    cat({modify_start(),
                         {walked(9), debug(kModify, "MCAST >> Updating the /tmp/mcast.conf \n")},
                         write_conf_fails()}),
                    "fails"});
  // The daemon is started in fnArm, so its start is not in the journal. The pid file names it, and
  // therefore no walk of /proc is expected. The last pid is read before the signal so that later
  // ones can be told apart, and start_daemon begins with the pid file already gone.
  axRows.push_back(
      {"modify_restarts_a_running_daemon",
       2,
       one(kIgmp, 18, "SnoopingStatus", "1"),
       0,
       {},
       [] { ASSERT_GT(testfw::start_daemon(), 0); },
       0,
       cat({modify_start(),
            {walked(18), std::string("help_addObjList req \"") + kMld + "\" 0 0 4 0",
             std::string("help_addParamList \"") + kMld + "\" \"SnoopingStatus\" 0 \"1\" 0",
             walked(0), unhandled(kMld),
             debug(kModify, "MCAST >> Updating the /tmp/mcast.conf \n")},
            write_conf("1", "1"),
            {debug("sl_mcastSignalDaemon", "MCAST >> Received the signal :2 #### \n"),
             // The daemon its pid file names, and the last pid handed out.
             std::string("file look ") + kPidFile + ": file",
             std::string("file read ") + kPidFile + ": opened", "proc status: opened",
             "proc last pid: opened",
             debug("sl_mcastSignalDaemon", "MCAST >> Sending signal :2 ###\n"),
             "scapi_killAll call \"mcastd\" 2", "scapi_killAll mcastd 2 -> 0 (1 signalled)"},
            finds_no_copy(),
            start_daemon()}),
       "waits"});
}

void removal_rows(std::vector<Row>& axRows) {
  // The usual stored state of the removals: no upstream chosen by the user, and two interfaces in
  // the list.
  const auto wan = [] {
    stored(3, "");
    stored(4, "ppp0,eth0");
  };
  for (uint32_t unId : {58U, 74U, 103U}) {
    axRows.push_back({"notify_" + std::to_string(unId) + "_removes",
                      16,
                      {},
                      unId,
                      {{"conn_ifname", "ppp0"}},
                      wan,
                      0,
                      cat({notify_start(), wan_removal_found(unId), wan_removal_applied()})});
    // The ids differ when the user has chosen an upstream: 74 leaves the list alone and frees it,
    // while 58 and 103 remove the interface as if nothing had been chosen.
    const bool bKept = unId == 74;
    axRows.push_back({"notify_" + std::to_string(unId) + "_with_a_user_upstream",
                      16,
                      {},
                      unId,
                      {{"conn_ifname", "ppp0"}},
                      [] {
                        stored(3, "ppp0");
                        stored(4, "ppp0,eth0");
                      },
                      0,
                      bKept
                          ? cat({notify_start(), wan_removal_found(unId), {freed_read_list()}})
                          : cat({notify_start(), wan_removal_found(unId), wan_removal_applied()})});
  }
  // The head of the rows for 58 that end before or differ from wan_removal_found.
  const Seq asReceived58 = {
      debug(kNotify, "MCAST >> Received Notifcation NOTIFY_WAN_DEL/NOTIFY_WAN_DOWN- id:58 \n")};
  // nFailRead picks the read that fails. The first is the object read, and its failure ends the
  // notification quietly: the list is freed and the status is 0.
  axRows.push_back({"notify_58_read_fails",
                    16,
                    {},
                    58,
                    {{"conn_ifname", "ppp0"}},
                    [] { testfw::db().nFailRead = 1; },
                    0,
                    cat({notify_start(), asReceived58, {object_read(), freed_read_list()}})});
  // An interface that is not in the list is logged as an error, but it is no failure of the
  // request: status 0, no file, no signal.
  axRows.push_back({"notify_58_not_in_the_list",
                    16,
                    {},
                    58,
                    {{"conn_ifname", "ppp9"}},
                    wan,
                    0,
                    cat({notify_start(),
                         asReceived58,
                         {object_read(), get_value(4),
                          debug(kNotify, "MCAST >>iface_name:ppp9 db_iface_name:ppp0,eth0\n"),
                          err(kNotify, "iface_name:ppp9 is not Found  ... IGNORING ...\n"),
                          freed_read_list()}})});
  // The search and the removal compare differently. eth0 is found inside eth0.5, so the removal
  // goes ahead; the removal itself drops whole names, so eth0.5 is set back unchanged. The file is
  // written and the signal sent all the same.
  axRows.push_back({"notify_58_eth0_in_eth0.5",
                    16,
                    {},
                    58,
                    {{"conn_ifname", "eth0"}},
                    [] { stored(4, "eth0.5"); },
                    0,
                    cat({notify_start(),
                         asReceived58,
                         {object_read(), get_value(4),
                          debug(kNotify, "MCAST >>iface_name:eth0 db_iface_name:eth0.5\n"),
                          debug(kNotify, " MCAST >> iface_name:eth0 is \n"), get_value(3)},
                         update_list(true),
                         {set_value(4, "eth0.5")},
                         load("L2"),
                         write_conf(),
                         {debug(kNotify, "MCAST >> Sending the Notification to daemon \n")},
                         signal_only(SIGINT)})});
  // The second read is the one in load, after the list has been changed. Here the failure does
  // reach the status, which is -1, and neither file nor signal follows.
  axRows.push_back({"notify_58_database_fails_after_the_edit",
                    16,
                    {},
                    58,
                    {{"conn_ifname", "ppp0"}},
                    [] {
                      stored(4, "ppp0,eth0");
                      testfw::db().nFailRead = 2;
                    },
                    -1,
                    cat({notify_start(),
                         wan_removal_found(58),
                         update_list(true),
                         {set_value(4, "eth0")},
                         load("L2", Db::Fails)})});
  // The failed write is logged and the signal still goes out, with status 0.
  axRows.push_back(
      {"notify_58_file_cannot_be_opened",
       16,
       {},
       58,
       {{"conn_ifname", "ppp0"}},
       [] {
         stored(4, "ppp0,eth0");
         ASSERT_EQ(mkdir(sandbox::kConfPath, 0755), 0);
       },
       0,
       cat({notify_start(), wan_removal_found(58), wan_removal_applied(write_conf_fails())})});
  // A bridge is looked for in parameter 5. The user's upstream plays no part, so parameter 3 is
  // not read on this path.
  const Seq asBridge = {
      debug(kNotify, "MCAST >> Received Notifcation NOTIFY_BRIDGE_DEL- id:134 \n"), object_read(),
      get_value(5)};
  // "br0,br1" without br1 is "br0". From the update of the list on, the steps are those of a WAN
  // removal, but with parameter 5.
  axRows.push_back({"notify_134_removes_the_bridge",
                    16,
                    {},
                    134,
                    {{"bridge_connname", "br1"}},
                    [] { stored(5, "br0,br1"); },
                    0,
                    cat({notify_start(),
                         asBridge,
                         {debug(kNotify, "MCAST >>iface_name:br1 db_iface_name:br0,br1\n"),
                          debug(kNotify, " MCAST >> br_iface_name:br1 is \n")},
                         update_list(true),
                         {set_value(5, "br0")},
                         load("L2"),
                         write_conf(),
                         {debug(kNotify, "MCAST >> Sending the Notification to daemon \n")},
                         signal_only(SIGINT)})});
  axRows.push_back({"notify_134_not_in_the_list",
                    16,
                    {},
                    134,
                    {{"bridge_connname", "br9"}},
                    [] { stored(5, "br0,br1"); },
                    0,
                    cat({notify_start(),
                         asBridge,
                         {debug(kNotify, "MCAST >>iface_name:br9 db_iface_name:br0,br1\n"),
                          err(kNotify, "br_iface_name:br9 is not Found  ... IGNORING ...\n"),
                          freed_read_list()}})});
  axRows.push_back(
      {"notify_134_read_fails",
       16,
       {},
       134,
       {{"bridge_connname", "br1"}},
       [] { testfw::db().nFailRead = 1; },
       0,
       cat({notify_start(),
            {debug(kNotify, "MCAST >> Received Notifcation NOTIFY_BRIDGE_DEL- id:134 \n"),
             object_read(), freed_read_list()}})});
}

// Two handlers are covered here: the one for a WAN's status, which restarts the daemon for an
// interface already in the list, and the one for a new default WAN, which puts its name into the
// list. Notification 2 runs both.
void wan_rows(std::vector<Row>& axRows) {
  const auto upstream = [] {
    stored(3, "");
    stored(4, "ppp0,eth0");
  };
  // The three ids take the same path and log the same text with their own number. The rows after
  // the first are added for id 3 alone.
  for (uint32_t unId : {3U, 73U, 100U}) {
    const Seq asHead = cat({notify_start(),
                            {debug(kNotify,
                                   "MCAST >> Received Notifcation "
                                   "NOTIFY_DEFAULT_WAN_DOWN/NOTIFY_WAN_UP id:" +
                                       std::to_string(unId) + "\n")}});
    // The configuration is loaded but the file is not written: the list has not changed, and the
    // daemon is just to start over. The notification's own list is freed after the signal.
    axRows.push_back({"notify_" + std::to_string(unId) + "_restarts_for_an_upstream_wan",
                      16,
                      {},
                      unId,
                      {{"conn_ifname", "ppp0"}},
                      upstream,
                      0,
                      cat({asHead,
                           status_handler_start("ppp0"),
                           {object_read(), get_value(4),
                            debug(kStatus, "MCAST >> iface_name:ppp0 db_iface_name:ppp0,eth0\n")},
                           load("L2"),
                           {debug(kStatus, "MCAST >> Sending the signal to daemon\n")},
                           signal_only(SIGINT),
                           {freed_read_list()}})});
    if (unId != 3) {
      continue;
    }
    axRows.push_back(
        {"notify_3_other_wan",
         16,
         {},
         3,
         {{"conn_ifname", "ppp9"}},
         upstream,
         0,
         cat({asHead,
              status_handler_start("ppp9"),
              {object_read(), get_value(4),
               debug(kStatus, "MCAST >> iface_name:ppp9 db_iface_name:ppp0,eth0\n"),
               err(kStatus, "MCAST >> face_name:ppp9 is not Found  ... IGNORING ...\n"),
               freed_read_list()}})});
    axRows.push_back(
        {"notify_3_read_fails",
         16,
         {},
         3,
         {{"conn_ifname", "ppp0"}},
         [] { testfw::db().nFailRead = 1; },
         0,
         cat({asHead, status_handler_start("ppp0"), {object_read(), freed_read_list()}})});
    // The second read, in load, fails: no signal is sent, the list is still freed and the status
    // stays 0, unlike the -1 of a removal.
    axRows.push_back({"notify_3_database_fails",
                      16,
                      {},
                      3,
                      {{"conn_ifname", "ppp0"}},
                      [] {
                        stored(4, "ppp0");
                        testfw::db().nFailRead = 2;
                      },
                      0,
                      cat({asHead,
                           status_handler_start("ppp0"),
                           {object_read(), get_value(4),
                            debug(kStatus, "MCAST >> iface_name:ppp0 db_iface_name:ppp0\n")},
                           load("L2", Db::Fails),
                           {freed_read_list()}})});
  }
  const std::string sChange =
      debug(kNotify, "MCAST >> Received Notifcation NOTIFY_DEFAULT_WAN_CHANGE \n");
  const Params axUp = {{"new_conn_ifname", "ppp1"}, {"new_wanstatus", "Up"}};
  // "Up" brings the signal after the file and the set. No start follows, because the stored
  // configuration wants no daemon.
  axRows.push_back({"notify_89_new_wan_up",
                    16,
                    {},
                    89,
                    axUp,
                    [] { stored(4, "ppp0"); },
                    0,
                    cat({notify_start(),
                         {sChange},
                         wan_modify_start(axUp, "", "ppp0"),
                         wan_modify_applies("ppp1", false, true)})});
  // The status is compared with its capital letter: "up" still makes ppp1 the upstream and writes
  // the file, but sends no signal.
  const Params axLower = {{"new_conn_ifname", "ppp1"}, {"new_wanstatus", "up"}};
  axRows.push_back({"notify_89_new_wan_not_Up",
                    16,
                    {},
                    89,
                    axLower,
                    [] { stored(4, "ppp0"); },
                    0,
                    cat({notify_start(),
                         {sChange},
                         wan_modify_start(axLower, "", "ppp0"),
                         wan_modify_applies("ppp1", false, false)})});
  // A name under conn_ifname instead of new_conn_ifname is the case at boot: it adds its log line,
  // becomes the upstream and sends no signal.
  const Params axBoot = {{"conn_ifname", "ppp2"}};
  axRows.push_back({"notify_89_at_boot_up",
                    16,
                    {},
                    89,
                    axBoot,
                    [] { stored(4, "ppp0"); },
                    0,
                    cat({notify_start(),
                         {sChange},
                         wan_modify_start(axBoot, "", "ppp0"),
                         wan_modify_applies("ppp2", true, false)})});
  // The user's ppp9 outweighs the new default WAN, so nothing is loaded, written or set.
  axRows.push_back({"notify_89_user_chose",
                    16,
                    {},
                    89,
                    axUp,
                    [] {
                      stored(3, "ppp9");
                      stored(4, "ppp0");
                    },
                    0,
                    cat({notify_start(), {sChange}, wan_modify_start(axUp, "ppp9", "ppp0")})});
  // A stored "0" has length 1 and counts as no choice, so ppp1 is taken just as with an empty
  // text.
  axRows.push_back({"notify_89_one_character_is_no_choice",
                    16,
                    {},
                    89,
                    axUp,
                    [] {
                      stored(3, "0");
                      stored(4, "ppp0");
                    },
                    0,
                    cat({notify_start(),
                         {sChange},
                         wan_modify_start(axUp, "0", "ppp0"),
                         wan_modify_applies("ppp1", false, true)})});
  axRows.push_back({"notify_89_read_fails",
                    16,
                    {},
                    89,
                    axUp,
                    [] { testfw::db().nFailRead = 1; },
                    0,
                    cat({notify_start(),
                         {sChange, debug(kWanModify, "MCAST >> Handle WAN modify event \n"),
                          param_logged(kWanModify, "new_conn_ifname", "ppp1"),
                          param_logged(kWanModify, "new_wanstatus", "Up"), object_read()}})});
  // The stored values come from the first read, so the choice is already made and logged when the
  // second read fails. The file, the set and the signal are left out and the status is 0.
  axRows.push_back(
      {"notify_89_database_fails",
       16,
       {},
       89,
       axUp,
       [] {
         stored(4, "ppp0");
         testfw::db().nFailRead = 2;
       },
       0,
       cat({notify_start(),
            {sChange},
            wan_modify_start(axUp, "", "ppp0"),
            {debug(kWanModify,
                   "MCAST >> No wan is configure by user, use new default wan as proxy wan\n")},
            load("L2", Db::Fails)})});
  // The failed write stops neither the new upstream nor the signal.
  axRows.push_back({"notify_89_file_cannot_be_opened",
                    16,
                    {},
                    89,
                    axUp,
                    [] {
                      stored(4, "ppp0");
                      ASSERT_EQ(mkdir(sandbox::kConfPath, 0755), 0);
                    },
                    0,
                    cat({notify_start(),
                         {sChange},
                         wan_modify_start(axUp, "", "ppp0"),
                         wan_modify_applies("ppp1", false, true, write_conf_fails())})});
  // Values that fill their 1,024-byte fields, without a NUL: 1,023
  // characters are kept.
  const std::string sLong(1100, 'w');
  // 1,023 characters and the closing NUL fill a field of 1,024 bytes. The rest of the 1,100 given
  // is cut off in the log line and in the value that is set.
  const std::string sKept(1023, 'w');
  axRows.push_back(
      {"notify_89_a_new_wan_of_1024_characters",
       16,
       {},
       89,
       {{"new_conn_ifname", sLong}, {"new_wanstatus", "Up"}},
       [] { stored(4, "ppp0"); },
       0,
       cat({notify_start(),
            {sChange},
            wan_modify_start({{"new_conn_ifname", sKept}, {"new_wanstatus", "Up"}}, "", "ppp0"),
            wan_modify_applies(sKept, false, true)})});
  // The same limit for the name under conn_ifname, which takes the path of the boot.
  axRows.push_back({"notify_89_a_boot_up_wan_of_1024_characters",
                    16,
                    {},
                    89,
                    {{"conn_ifname", sLong}},
                    [] { stored(4, "ppp0"); },
                    0,
                    cat({notify_start(),
                         {sChange},
                         wan_modify_start({{"conn_ifname", sKept}}, "", "ppp0"),
                         wan_modify_applies(sKept, true, false)})});
  // Here it is the stored list that is cut on reading. ppp0 is not in it, so the log shows the
  // 1,023 characters that were kept.
  axRows.push_back({"notify_3_an_upstream_list_of_1024_characters",
                    16,
                    {},
                    3,
                    {{"conn_ifname", "ppp0"}},
                    [] { stored(4, std::string(1100, 'a')); },
                    0,
                    cat({notify_start(),
                         {debug(kNotify,
                                "MCAST >> Received Notifcation "
                                "NOTIFY_DEFAULT_WAN_DOWN/NOTIFY_WAN_UP id:3\n")},
                         status_handler_start("ppp0"),
                         {object_read(), get_value(4),
                          debug(kStatus, "MCAST >> iface_name:ppp0 db_iface_name:" +
                                             std::string(1023, 'a') + "\n"),
                          err(kStatus, "MCAST >> face_name:ppp0 is not Found  ... IGNORING ...\n"),
                          freed_read_list()}})});
  const std::string sUp = debug(kNotify, "MCAST >> Received Notifcation NOTIFY_DEFAULT_WAN_UP \n");
  // The first handler sets parameter 4 to ppp2. The second works on the same list without reading
  // it anew, finds ppp2 there and sends the signal that the boot case alone would not. L2 appears
  // twice, since the first of that name has been freed by then.
  axRows.push_back(
      {"notify_2_at_start_up",
       16,
       {},
       2,
       axBoot,
       nothing,
       0,
       cat({notify_start(),
            {sUp},
            wan_modify_start(axBoot, "", ""),
            wan_modify_applies("ppp2", true, false),
            status_handler_start("ppp2"),
            {get_value(4), debug(kStatus, "MCAST >> iface_name:ppp2 db_iface_name:ppp2\n")},
            load("L2"),
            {debug(kStatus, "MCAST >> Sending the signal to daemon\n")},
            signal_only(SIGINT)})});
  // With no parameter in the request and no object in the list, both names read as "0". They
  // match, so the status handler goes on to the load and the signal. The database has to be
  // emptied for this, as its objects would otherwise reach the list.
  axRows.push_back(
      {"notify_2_on_an_empty_list_with_the_name_0",
       16,
       {},
       2,
       {},
       [] {
         testfw::db().axObjects = {};  // the failed read leaves the list empty
         testfw::db().nFailRead = 1;
       },
       0,
       cat({notify_start(),
            {sUp, debug(kWanModify, "MCAST >> Handle WAN modify event \n"), object_read(),
             debug(kStatus, "MCAST >> Entered the WAN status change handler\n"), get_value(4),
             debug(kStatus, "MCAST >> iface_name:0 db_iface_name:0\n")},
            load("L2"),
            {debug(kStatus, "MCAST >> Sending the signal to daemon\n")},
            signal_only(SIGINT)})});
  // The parameter is there but is not logged or looked at: the id alone decides. The list is freed
  // as plain L1 because it was not read into.
  for (uint32_t unId : {1U, 4U, 75U, 135U}) {
    axRows.push_back({"notify_" + std::to_string(unId) + "_is_not_ours",
                      16,
                      {},
                      unId,
                      {{"conn_ifname", "ppp0"}},
                      nothing,
                      0,
                      cat({notify_start(), {"help_delObj L1 4 3"}})});
  }
  // The list's head is the first allocation, so the notification fails with -1 before its id is
  // logged.
  axRows.push_back({"notify_without_a_list",
                    16,
                    {},
                    58,
                    {{"conn_ifname", "ppp0"}},
                    [] { help_test_fail_allocation(1); },
                    -1,
                    cat({notify_start(), {crit("HELP_CREATE_OBJ", " malloc failed\n")}})});
}

std::vector<Row> rows() {
  std::vector<Row> axRows;
  dispatch_and_init_rows(axRows);
  modify_rows(axRows);
  removal_rows(axRows);
  wan_rows(axRows);
  return axRows;
}

// A look or read at a fixed path: its words before the outcome.
std::string look_of(const std::string& sLine) {
  // Cuts at the last ": ", so that "file look /var/run/mcastd.pid: none" and the same look ending
  // in ": file" give one text. A line of another kind, a file write among them, gives an empty
  // text, which journal_lines takes as not to be merged.
  const bool bLook = sLine.starts_with("file look ") || sLine.starts_with("file read ") ||
                     sLine.starts_with("proc ");
  return bLook ? sLine.substr(0, sLine.rfind(": ")) : "";
}

// The journal's lines; a wait's looks at one path, one after another, as
// their last (how many there are is the machine's pace).
Seq journal_lines() {
  // From looks that say none, none and file at one path, the last line alone stays. A look at
  // another path or a log line in between ends the run, so order across kinds is kept.
  Seq asOut;
  std::string sText = platform_journal_text();
  size_t unAt = 0;
  while (unAt < sText.size()) {
    // The last line has to end with a newline too, since the next start is taken from it.
    const size_t unEnd = sText.find('\n', unAt);
    std::string sLine = sText.substr(unAt, unEnd - unAt);
    unAt = unEnd + 1;
    // The test for an empty text comes first in effect: without it, two neighbouring log lines
    // would count as the same look and the first would be lost.
    if (!asOut.empty() && !look_of(sLine).empty() && look_of(sLine) == look_of(asOut.back())) {
      asOut.back() = std::move(sLine);
    } else {
      asOut.push_back(std::move(sLine));
    }
  }
  return asOut;
}

class ConversationTest : public testfw::SandboxTest, public testing::WithParamInterface<Row> {};

TEST_P(ConversationTest, IsAsTheInterfaceGivesIt) {
  const Row& xRow = GetParam();
  // Level 7 and syslog have to be set before the request, because the handler logs its first line
  // before it asks for the setting. 71 below says the same as the two together, so nothing changes
  // at that point unless a row asks for it.
  unlibtervaneLogLevel = 7;
  unlibtervaneLogType = 1;
  testfw::db().unLogSetting = 71;
  ObjList* pxList = xRow.unOps == 16 ? nullptr : testfw::make_list(xRow.axObjects);
  // Owns the parameters that pxParamList points to, so it has to live until the handler has
  // returned.
  testfw::NotifyParams xParams(xRow.axParams);
  // Armed after the lists are made: an allocation set to fail is then counted from the library's
  // own first one.
  xRow.fnArm();
  SlRequest xReq = {};
  xReq.unId = kRequestId;
  xReq.unOps = xRow.unOps;
  xReq.pxObjList = pxList;
  xReq.unNotifyId = xRow.unNotifyId;
  xReq.pxParamList = xParams.head();
  // Drops what the preparation has journaled, such as the request's list and a daemon started by
  // the row.
  platform_journal_clear();
  if (pxList != nullptr) {
    // Gives the request's list its fixed name, so that the lists the library makes count from L1.
    platform_journal_name(pxList, "req");
  }
  // Looks and reads are recorded for the length of the call alone; the test's own reads of those
  // paths stay out.
  testfw::journal_reads(true);
  EXPECT_EQ(handle(&xReq), xRow.nStatus);
  testfw::journal_reads(false);
  EXPECT_EQ(xReq.nStatus, xRow.nStatus);
  // Taken before the clean-up, whose calls would otherwise join the conversation.
  const Seq asSeen = journal_lines();
  // Ends the failing of allocations, which may still be pending if the request made fewer than
  // expected.
  help_test_fail_allocation(0);
  // Freed through the request and not through pxList, since the handler may have changed what the
  // request holds. For a notification it was null to begin with.
  testfw::free_list(xReq.pxObjList);

  std::string sSeen;
  for (const std::string& s : asSeen) {
    sSeen += "  " + s + "\n";
  }
  // Goes to the longer of the two, so a line too many and a line too few both fail, each against
  // "(nothing more)".
  for (size_t i = 0; i < std::max(asSeen.size(), xRow.asCalls.size()); ++i) {
    const std::string sWant = i < xRow.asCalls.size() ? xRow.asCalls[i] : "(nothing more)";
    const std::string sGot = i < asSeen.size() ? asSeen[i] : "(nothing more)";
    if (sWant != sGot) {
      // The file's replace and the looks at the daemon are the library's
      // own changes from the interface.
      const char* pcDeviates = xRow.pcDeviates;
      // The wanted line decides the word, not the one seen. These two kinds of difference can turn
      // up in any row, so their word takes the place of the row's own.
      if (sWant.starts_with("file replace ")) {
        pcDeviates = "replaces the file whole";
      } else if (sWant.starts_with("file look ") || sWant.starts_with("proc ")) {
        pcDeviates = "looks at its daemon";
      }
      ADD_FAILURE() << "call " << i + 1 << " differs" << (*pcDeviates != '\0' ? " (" : "")
                    << pcDeviates << (*pcDeviates != '\0' ? ")" : "") << "\n  want: " << sWant
                    << "\n  seen: " << sGot << "\nthe whole conversation:\n"
                    << sSeen;
      // One report is enough: after a missing or an extra line, those behind it are shifted and
      // would differ as well. The message holds the whole conversation.
      break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryRequest, ConversationTest, testing::ValuesIn(rows()),
                         [](const testing::TestParamInfo<Row>& xInfo) {
                           // gtest takes letters, digits and underscores in a test's name, so
                           // "eth0.5" becomes "eth0_5". Two rows must still differ after this
                           // change, since gtest refuses a name used twice.
                           std::string sName;
                           for (char c : xInfo.param.sName) {
                             sName += isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
                           }
                           return sName;
                         });

}  // namespace
