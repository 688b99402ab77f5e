// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The daemon's configuration file, read back: one parser for every test.
#ifndef TERVANE_TEST_CONF_FILE_H
#define TERVANE_TEST_CONF_FILE_H

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testfw {

using ConfLines = std::vector<std::pair<std::string, std::string>>;

// The key and value of every KEY="VALUE" line, in order; nothing when a line
// is of another form or the last one is not ended.
std::optional<ConfLines> parse_conf(const std::string& sText);

// True for a file of all 28 lines, each one whole.
bool whole_conf(const std::string& sText);

// The value of sKey in the daemon's file in the sandbox, or "(none)".
std::string conf_value(const std::string& sKey);

}  // namespace testfw

#endif
