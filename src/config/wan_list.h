// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Comma-separated interface lists, edited in place in their buffers.
#ifndef TERVANE_CONFIG_WAN_LIST_H
#define TERVANE_CONFIG_WAN_LIST_H

#include <stddef.h>

namespace tervane {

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
