// SPDX-License-Identifier: Apache-2.0
// The log gate's standard-output sink, beside the gate's own code.
#ifndef TERVANE_LOG_STDOUT_H
#define TERVANE_LOG_STDOUT_H

#include <stdarg.h>

extern "C" {
// Colour, "<time> [NAME] ", the message, the reset sequence.
void sl_mcastLogStdout(const char* pcColour, const char* pcName, const char* pcFmt,
                       va_list xArgs) noexcept __attribute__((format(printf, 3, 0)));
}

#endif
