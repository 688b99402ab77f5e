// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// What the configuration subsystem offers the others.
#ifndef TERVANE_CONFIG_H
#define TERVANE_CONFIG_H

#include <stddef.h>
#include <stdint.h>

#include "tervane/mcast_config.h"
#include "tervane/objlist.h"

namespace tervane {
// The bridge's snooping switches from xCfg: the bare stored numbers (the
// file writer), or " 1\n"/" 0\n" (initialise).
void write_switch_numbers(const McastConfig& xCfg);
void write_switch_flags(const McastConfig& xCfg);

// Copies a request or database value into the field of its identifier.
// Returns false when the identifier fills no field.
bool store_param(McastConfig* pxCfg, int16_t nId, const char* pcValue);

// True when a daemon is wanted: some snooping or proxy switch is exactly 1.
bool daemon_wanted(const McastConfig& xCfg);
}  // namespace tervane

extern "C" {
// Fills the fields of pxCfg whose identifiers the database answers with.
int32_t sl_mcastGetConfigFromDB(McastConfig* pxCfg) noexcept;
}

namespace tervane {
// Working storage of the list editor: a copy of the list cut at its commas.
struct McastNameList {
  char aText[TERVANE_VALUE_SIZE];
  size_t unLen;  // bytes of aText in use, the cut commas included
};

// Splits the list in pcList (a buffer of unCap bytes, at most 1,024 read)
// into names in pxNames; false for a null or empty list.
[[nodiscard]] bool split_list(const char* pcList, size_t unCap, McastNameList* pxNames);

// Rebuilds the comma-separated list in pcList (a buffer of unCap bytes)
// without its empty entries and without every entry equal to pcName (none
// when null), keeping at most 255 characters.
void edit_list(char* pcList, size_t unCap, const char* pcName);

// Takes every entry equal to pcName out of the list in sList.
template <size_t N>
void remove_from_list(char (&sList)[N], const char* pcName) {
  edit_list(sList, N, pcName);
}

// Drops the empty entries of the list in sList (",," typed by a user).
template <size_t N>
void drop_empty_entries(char (&sList)[N]) {
  edit_list(sList, N, nullptr);
}
}  // namespace tervane

#endif
