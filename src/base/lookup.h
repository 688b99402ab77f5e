// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Lookups in the library's small constant tables, by one member of a row.
// The tables are a few dozen rows: a straight walk beats any index.
#ifndef TERVANE_LOOKUP_H
#define TERVANE_LOOKUP_H

#include <stddef.h>

#include <type_traits>

namespace tervane {

// The first row whose pKey member equals xKey, or null.
template <class Table, class Row, class Key>
constexpr const Row* find_by(const Table& xTable, Key Row::*pKey, std::type_identity_t<Key> xKey) {
  for (const Row& xRow : xTable) {
    if (xRow.*pKey == xKey) {
      return &xRow;
    }
  }
  return nullptr;
}

// True when no two rows share their pKey member: a check for static_assert.
template <class Table, class Row, class Key>
constexpr bool unique_by(const Table& xTable, Key Row::*pKey) {
  for (size_t i = 0; i < xTable.size(); ++i) {
    for (size_t j = i + 1; j < xTable.size(); ++j) {
      if (xTable[i].*pKey == xTable[j].*pKey) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace tervane

#endif
