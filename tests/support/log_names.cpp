// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include "support/log_names.h"

#include <ctype.h>
#include <string.h>

#include <algorithm>
#include <string_view>

namespace testfw {
namespace {

// Checks a logged line against tables that pair each function name with the printf formats it may
// log. log_name_fault cuts the line into name and text and hands both to logs_under, which looks
// for one entry where the name is equal and format_matches accepts the text. format_matches works
// backwards from finished text to format, by recursion over what is left of both. Nothing is kept
// between calls, so they may come in any order.
struct Message {
  const char* pcName;
  std::string_view svText;
};

// The messages as the library's interface quotes them, with their function.
// The last three of sl_mcastSetParamToConf and five of sl_mcastSignalDaemon are the
// library's own, for faults that its interface does not foresee.
constexpr Message kMessages[] = {
    {"sl_mcast_handler", "MCAST SERV >>>> HANDLER function: ops = %u\n"},
    {"sl_mcast_uninit", "MCAST >> UNINIT function\n"},
    {"sl_mcast_uninit", "MCAST >> calling FAPI UNINIT \n"},
    {"sl_mcast_get", "MCAST >> GET function\n"},
    {"sl_mcast_get", "Invalid Object Received at tervane SL"},
    {"sl_mcast_init", "MCAST >> INIT function: \n"},
    {"sl_mcast_init", "MCAST >>  Calling Init fapi \n"},
    {"HELP_CREATE_OBJ", " malloc failed\n"},
    {"sl_mcastGetConfigFromDB", "MCAST >>  Entered the function to read the config from db \n"},
    {"sl_mcastGetConfigFromDB", "MCAST >>  Not able to create object list \n"},
    {"sl_mcastGetConfigFromDB", "MCAST >>  Not able to get the config from DB \n"},
    {"sl_mcastGetConfigFromDB", "MCAST >>  Got the config from DB \n"},
    {"sl_mcastSetParamToConf", "MCAST >> Entered \n"},
    {"sl_mcastSetParamToConf", "MCAST >> Failed to open file :%s  \n"},
    {"sl_mcastSetParamToConf", "MCAST >> mcast config update done \n"},
    {"sl_mcastSetParamToConf", "MCAST >> Failed to write file :%s  \n"},
    {"sl_mcastUpdateWanList", "MCAST >> Entered the function to update the wan list \n"},
    {"sl_mcastUpdateWanList", "MCAST >> wan list updation done \n"},
    {"sl_mcastReadBuffer", "MCAST >> Entered \n"},
    {"sl_mcastReadBuffer", "MCAST >> Reading interface and populating to buffer array  \n"},
    {"sl_mcastSignalDaemon", "MCAST >> Received the signal :%d #### \n"},
    {"sl_mcastSignalDaemon", "MCAST >> Sending signal :%d ###\n"},
    {"sl_mcastSignalDaemon", "MCAST >> Re-Configuring the process #### \n"},
    {"sl_mcastSignalDaemon", "MCAST >> mcastd did not write its pid file in time\n"},
    {"sl_mcastSignalDaemon", "MCAST >> mcastd did not stop on signal %d: killed\n"},
    {"sl_mcastSignalDaemon", "MCAST >> mcastd %d is still there after SIGKILL: none started\n"},
    {"sl_mcastSignalDaemon", "MCAST >> Removed a %s at %s so that mcastd can write its pid file\n"},
    {"sl_mcastSignalDaemon",
     "MCAST >> cannot look at %s (errno %d): no mcastd started or stopped\n"},
    {"sl_mcastSignalDaemon",
     "MCAST >> %s is not the process file system: no mcastd started or stopped\n"},
    {"sl_mcast_modify", "MCAST >> MODIFY function\n"},
    {"sl_mcast_modify", "GET Objlist from DB failed for Obj: %s\n"},
    {"sl_mcast_modify", "MCAST >> MODIFY function :%d\n"},
    {"sl_mcast_modify", "HELP_OBJECT_SET failed for %s\n"},
    {"sl_mcast_modify",
     "MCAST >> DEVICE_X_VENDOR_COM_MCAST_FORCE_GENERAL_QUERY_GENERATE received \n"},
    {"sl_mcast_modify", "Invalid Object Received at tervane SL:%s"},
    {"sl_mcast_modify", "MCAST >> Updating the /tmp/mcast.conf \n"},
    {"sl_mcastSetErrorResp", "HELP_CREATE_OBJ failed for ErrObj\n"},
    {"sl_mcastSetErrorResp", "HELP_OBJECT_SET failed for ErrObj - %s\n"},
    {"sl_mcastSetErrorResp", "Specific Parameter Error == %s\n"},
    {"sl_mcastSetErrorResp", "Generic Error Code == %d\n"},
    {"sl_mcastSetErrorResp", "Return with %d\n"},
    {"sl_mcast_notify", "MCAST >> NOTIFY function\n"},
    {"sl_mcast_notify", "MCAST >> Received Notifcation NOTIFY_DEFAULT_WAN_UP \n"},
    {"sl_mcast_notify",
     "MCAST >> Received Notifcation NOTIFY_DEFAULT_WAN_DOWN/NOTIFY_WAN_UP id:%d\n"},
    {"sl_mcast_notify", "MCAST >> Received Notifcation NOTIFY_DEFAULT_WAN_CHANGE \n"},
    {"sl_mcast_notify", "MCAST >> Received Notifcation NOTIFY_WAN_DEL/NOTIFY_WAN_DOWN- id:%d \n"},
    {"sl_mcast_notify", "MCAST >> Received Notifcation NOTIFY_BRIDGE_DEL- id:%d \n"},
    {"sl_mcast_notify", "MCAST >>iface_name:%s db_iface_name:%s\n"},
    {"sl_mcast_notify", "iface_name:%s is not Found  ... IGNORING ...\n"},
    {"sl_mcast_notify", " MCAST >> iface_name:%s is \n"},
    {"sl_mcast_notify", "br_iface_name:%s is not Found  ... IGNORING ...\n"},
    {"sl_mcast_notify", " MCAST >> br_iface_name:%s is \n"},
    {"sl_mcast_notify", "MCAST >> Sending the Notification to daemon \n"},
    {"sl_mcastHandleWanStatusChange", "param name:value [%s:%s]\n"},
    {"sl_mcastHandleWanStatusChange", "MCAST >> Entered the WAN status change handler\n"},
    {"sl_mcastHandleWanStatusChange", "MCAST >> iface_name:%s db_iface_name:%s\n"},
    {"sl_mcastHandleWanStatusChange", "MCAST >> face_name:%s is not Found  ... IGNORING ...\n"},
    {"sl_mcastHandleWanStatusChange", "MCAST >> Sending the signal to daemon\n"},
    {"sl_mcastHandleWanModify", "param name:value [%s:%s]\n"},
    {"sl_mcastHandleWanModify", "MCAST >> Handle WAN modify event \n"},
    {"sl_mcastHandleWanModify", "MCAST >> db_iface_name:%s ,sWanIface :%s len:%d  \n"},
    {"sl_mcastHandleWanModify",
     "MCAST >> No wan is configure by user, use new default wan as proxy wan\n"},
    {"sl_mcastHandleWanModify",
     "MCAST >> No wan is configured as Proxy WAN ,Use default wan as proxy wan at bootup\n"},
    {"sl_mcastHandleWanModify",
     "MCAST >> Got the config --Configuring the default WAN as proxy WAN \n"},
    {"sl_mcastHandleWanModify", "MCAST >> Sending the signal to daemon\n"},
};

// The log tests' own message under a name of their own, which the library
// never logs: the gate is tested apart from what the library says.
constexpr Message kTestMessages[] = {{"log_test", "LOG TEST >> %s\n"}};

// Whether svText is what printf makes of svFormat: "%s" and "%.255s" any
// text, "%d" a signed number, "%u" an unsigned one, "%%" a percent sign.
bool format_matches(std::string_view svFormat, std::string_view svText) {
  // The match must cover the whole text: a missing line end or anything left over fails it.
  if (svFormat.empty()) {
    return svText.empty();
  }
  // A literal character uses up one character on each side, while "%%" uses two of the format and
  // one of the text, as printf prints a single percent sign.
  if (svFormat[0] != '%' || svFormat.starts_with("%%")) {
    const size_t unLen = svFormat[0] == '%' ? 2 : 1;
    return !svText.empty() && svText[0] == svFormat[0] &&
           format_matches(svFormat.substr(unLen), svText.substr(1));
  }
  // Steps over width and precision to the conversion letter: in "%.255s" unAt goes from 1 to 5.
  // The number itself is not enforced, so a longer text matches too.
  size_t unAt = 1;
  while (unAt < svFormat.size() &&
         (svFormat[unAt] == '.' || isdigit(static_cast<unsigned char>(svFormat[unAt])) != 0)) {
    ++unAt;
  }
  // A format that ends inside a conversion matches nothing.
  if (unAt >= svFormat.size()) {
    return false;
  }
  const char cConversion = svFormat[unAt];
  const std::string_view svRest = svFormat.substr(unAt + 1);
  if (cConversion == 's') {
    // The text does not show where the argument ended, so every length is tried, from none up to
    // all that is left. For "%s\n" and "a\nb\n", lengths 0 to 2 fail on the rest and length 3
    // leaves the "\n" that matches.
    for (size_t unLen = 0; unLen <= svText.size(); ++unLen) {
      if (format_matches(svRest, svText.substr(unLen))) {
        return true;
      }
    }
    return false;
  }
  // Other conversions, also those with a length modifier such as "%ld", match nothing. A message
  // that uses one needs a branch here before its table entry can match.
  if (cConversion != 'd' && cConversion != 'u') {
    return false;
  }
  // Only "%d" may take a minus sign. unFirst marks where the digits begin, so a sign with no digit
  // after it never enters the loop below and fails.
  size_t unDigits = cConversion == 'd' && svText.starts_with('-') ? 1 : 0;
  const size_t unFirst = unDigits;
  // The cast keeps bytes above 127 from reaching isdigit as negative values, for which it is
  // undefined.
  while (unDigits < svText.size() && isdigit(static_cast<unsigned char>(svText[unDigits])) != 0) {
    ++unDigits;
  }
  // Takes all digits first, then gives them back one by one, since a digit may belong to the
  // format's own text: "%d0" against "120" fails with 120 and matches with 12.
  for (size_t unLen = unDigits; unLen > unFirst; --unLen) {
    if (format_matches(svRest, svText.substr(unLen))) {
      return true;
    }
  }
  return false;
}

constexpr std::string_view kPrefix = "libtervane{";

}  // namespace

// Name and text must match in the same entry: "MCAST >> Entered \n" is listed for two functions
// and is accepted under either, but under no third.
bool logs_under(const char* pcText, const char* pcName) {
  const auto matches = [&](const Message& xMessage) {
    return strcmp(xMessage.pcName, pcName) == 0 && format_matches(xMessage.svText, pcText);
  };
  return std::ranges::any_of(kMessages, matches) || std::ranges::any_of(kTestMessages, matches);
}

std::string log_name_fault(const char* pcLine) {
  const std::string_view svLine(pcLine);
  const size_t unComma = svLine.find(", ");
  const size_t unEnd = svLine.find("}:");
  // The first ", " must come before the first "}:". Otherwise the comma belongs to the message, as
  // in "libtervane{f}: a, b", and there is no name to cut out. What stands between the two is not
  // checked.
  if (!svLine.starts_with(kPrefix) || unComma == std::string_view::npos ||
      unEnd == std::string_view::npos || unComma > unEnd) {
    return "no prefix: " + std::string(svLine);
  }
  // The prefix holds no comma, so unComma is at least its length, 11, and the subtraction cannot
  // wrap. In "libtervane{sl_mcast_get, 42}:" the comma is at 23, which gives the 12 characters of
  // the name.
  const std::string sName(svLine.substr(kPrefix.size(), unComma - kPrefix.size()));
  // The text starts right after "}:", and a space there would count as part of it. Both pieces are
  // copied because logs_under needs strings that end in a NUL.
  const std::string sText(svLine.substr(unEnd + 2));
  if (logs_under(sText.c_str(), sName.c_str())) {
    return {};
  }
  return "\"" + sText + "\" logged under " + sName;
}

}  // namespace testfw
