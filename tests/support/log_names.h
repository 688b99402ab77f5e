// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Which function logs which message: every line the library logs must carry
// the name that goes with its text, whichever helper logged it.
#ifndef TERVANE_TEST_LOG_NAMES_H
#define TERVANE_TEST_LOG_NAMES_H

#include <string>

namespace testfw {

// True when pcName is a function that logs a message of which pcText, the
// line after its "libtervane{NAME, LINE}:" prefix, is what printf made.
bool logs_under(const char* pcText, const char* pcName);

// Checks one line as the library hands it to syslog; returns what is wrong,
// empty when nothing is.
std::string log_name_fault(const char* pcLine);

}  // namespace testfw

#endif
