// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// What may stand in the daemon's file: the policy that both its writer and
// modify's validation follow.
#ifndef TERVANE_CONFIG_FILE_SAFE_H
#define TERVANE_CONFIG_FILE_SAFE_H

#include <stddef.h>

#include <string_view>

namespace tervane {

// What a value in the daemon's file must not hold: a double quote or a line
// break ends the value or the line and gives the daemon a setting nobody
// made; the file is key="value" lines that shell scripts source, where $
// and ` run commands and a backslash escapes the closing quote.
inline constexpr std::string_view kFileBreakers = "\"\r\n$`\\";

// How much of a text can stand between the daemon file's quotes: up to its
// first character that would break the file.
inline size_t file_safe_len(const char* pcText, size_t unLen) {
  size_t i = 0;
  while (i < unLen && kFileBreakers.find(pcText[i]) == std::string_view::npos) {
    ++i;
  }
  return i;
}

}  // namespace tervane

#endif
