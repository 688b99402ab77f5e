// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// What the notification and the WAN handlers share inside: the texts they
// read from a notification or the list, and the walk of a notification's
// parameters.
#ifndef TERVANE_EVENTS_PARAMS_H
#define TERVANE_EVENTS_PARAMS_H

#include <stddef.h>
#include <string.h>

#include <span>

#include "tervane/objlist.h"

namespace tervane {

// How many characters of a notification value a handler keeps.
inline constexpr size_t kKeepStatusIface = 63;  // the status change's connection
inline constexpr size_t kKeepName = 255;        // a removed name
inline constexpr size_t kKeepWanStatus = 255;   // the new default WAN's status
inline constexpr size_t kKeepWanIface = 1023;   // the WAN modify's interface names

// What a text reads as when the notification or the list does not hold it:
// the one character 0 (the list library leaves an absent value's buffer as
// it was).
inline constexpr char kAbsent = '0';

// A text that reads as absent until a value is put in it: every text a
// handler takes from a notification or reads from the list. Only the two
// bytes are set: the rest is never read before a value ends with its NUL.
template <size_t N>
struct MaybeText {
  static_assert(N >= 2, "room for the absent text");
  MaybeText() {
    sText[0] = kAbsent;
    sText[1] = '\0';
  }
  char sText[N];
};

// The user configured an upstream of their own, which then stands: two
// characters or more. An empty text, or one character such as the absent
// "0", is none.
inline bool user_chose_upstream(const char* pcUserUpstream) { return strlen(pcUserUpstream) >= 2; }

// A notification parameter a handler wants, and the buffer its value goes
// to, which keeps as many characters as it has room for.
struct WantedParam {
  template <size_t N>
  constexpr WantedParam(const char* pcWanted, char (&sBuf)[N])
      : pcName(pcWanted), pcBuf(sBuf), unKeep(N - 1) {}

  const char* pcName;
  char* pcBuf;
  size_t unKeep;
};

// Whether the parameter walk logs each parameter, and under whose name.
struct ParamLog {
  bool bLogged;
  const char* pcCaller;  // the handler that walks, when logged
};
inline constexpr ParamLog kQuietWalk = {false, ""};
constexpr ParamLog logged_as(const char* pcCaller) { return {true, pcCaller}; }

// Walks every notification parameter and copies the values of the wanted
// names, so the last of several equal names wins. A logged walk logs each
// parameter first, under the caller's name.
void take_params(ParamList* pxParams, std::span<const WantedParam> xWanted, ParamLog xLog);

// Whether pcName occurs anywhere in pcList: a plain substring test.
bool text_contains(const char* pcList, const char* pcName);

}  // namespace tervane

#endif
