// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include "support/conf_file.h"

#include "sandbox/sandbox.h"
#include "support/daemon.h"

namespace testfw {

std::optional<ConfLines> parse_conf(const std::string& sText) {
  ConfLines axLines;
  // Empty text never enters the loop and gives an empty list, not nullopt.
  for (size_t unAt = 0; unAt < sText.size();) {
    const size_t unEnd = sText.find('\n', unAt);
    if (unEnd == std::string::npos) {
      return std::nullopt;
    }
    const size_t unEq = sText.find("=\"", unAt);
    // The first test catches both npos and a match on a later line. The length test keeps one
    // quote from serving as both opener and closer: A=" has unEnd - unEq = 2 and is refused, as
    // its value length would wrap below zero, while A="" has 3 and gives an empty value.
    if (unEq >= unEnd || unEnd - unEq < 3 || sText[unEnd - 1] != '"') {
      return std::nullopt;
    }
    axLines.emplace_back(sText.substr(unAt, unEq - unAt),
                         sText.substr(unEq + 2, unEnd - 1 - (unEq + 2)));
    unAt = unEnd + 1;
  }
  return axLines;
}

bool whole_conf(const std::string& sText) {
  const std::optional<ConfLines> axLines = parse_conf(sText);
  return axLines.has_value() && axLines->size() == 28;
}

std::string conf_value(const std::string& sKey) {
  const std::optional<ConfLines> axLines = parse_conf(file_text(sandbox::kConfPath));
  if (axLines.has_value()) {
    for (const auto& [sLineKey, sValue] : *axLines) {
      if (sLineKey == sKey) {
        return sValue;
      }
    }
  }
  return "(none)";
}

}  // namespace testfw
