// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The log gate's standard-output sink, beside the gate's own code.
#ifndef TERVANE_LOG_STDOUT_H
#define TERVANE_LOG_STDOUT_H

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <time.h>

// How a level shows on standard output.
struct LevelStyle {
  uint16_t unLevel;
  const char* pcName;
  const char* pcColour;
};

// The standard-output prefix's buffer: colour, time and level name fit.
inline constexpr size_t kLogPrefixSize = 256;

extern "C" {
// Formats the standard-output prefix "<colour><time> [NAME] " into pcOut;
// pxTime null leaves the time empty. Returns the prefix length.
int32_t sl_mcastLogPrefix(char (&pcOut)[kLogPrefixSize], const char* pcColour,
                          const struct tm* pxTime, const char* pcName) noexcept;

// Colour, "<time> [NAME] ", the message, the reset sequence.
void sl_mcastLogStdout(const LevelStyle& xStyle, const char* pcFmt, va_list xArgs) noexcept
    __attribute__((format(printf, 2, 0)));
}

#endif
