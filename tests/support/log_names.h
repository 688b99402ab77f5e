// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Which function logs which message: every line the library logs must carry
// the name that goes with its text, whichever helper logged it.
#ifndef TERVANE_TEST_LOG_NAMES_H
#define TERVANE_TEST_LOG_NAMES_H

#include <string>

namespace testfw {

// True when pcName is a function that logs the message whose format, after
// the "libtervane{%s, %d}:" prefix, is pcText. A bounded "%.255s" counts
// as "%s".
bool logs_under(const char* pcText, const char* pcName);

// Checks one format as the library passes it to syslog, with the function
// name it carries; returns what is wrong, empty when nothing is.
std::string log_name_fault(const char* pcFormat, const char* pcName);

}  // namespace testfw

#endif
