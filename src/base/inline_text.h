// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// A short constant text held inside its table's row. A table of such rows
// holds no pointer: it needs no relocation when the library is loaded and
// stays in the read-only pages that every process shares.
#ifndef TERVANE_INLINE_TEXT_H
#define TERVANE_INLINE_TEXT_H

#include <stddef.h>
#include <stdint.h>

#include <string_view>

namespace tervane {

template <size_t N>
struct InlineText {
  static_assert(N <= UINT8_MAX, "the length is kept in a byte");

  // From a string literal (the rows are written with them): one that does
  // not fit does not compile.
  template <size_t M>
  consteval InlineText(const char (&acLiteral)[M]) : unLen(static_cast<uint8_t>(M - 1)) {
    static_assert(M >= 1 && M - 1 <= N, "the text fits its row");
    for (size_t i = 0; i + 1 < M; ++i) {
      acText[i] = acLiteral[i];
    }
  }

  [[nodiscard]] constexpr std::string_view view() const { return {acText, unLen}; }
  constexpr bool operator==(const InlineText& xOther) const { return view() == xOther.view(); }

  char acText[N] = {};
  uint8_t unLen;
};

}  // namespace tervane

#endif
