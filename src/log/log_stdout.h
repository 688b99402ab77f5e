// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The log gate's standard-output sink, beside the gate's own code.
#ifndef TERVANE_LOG_STDOUT_H
#define TERVANE_LOG_STDOUT_H

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <time.h>

#include <span>

// How a level shows on standard output.
struct LevelStyle {
  uint16_t unLevel;
  const char* pcName;
  const char* pcColour;
};

// The standard-output prefix's buffer: colour, time and level name fit.
inline constexpr size_t kLogPrefixSize = 256;

namespace tervane {
// Formats the standard-output prefix "<colour><time> [NAME] " into xOut;
// pxTime null leaves the time empty. Returns the prefix length.
int32_t log_prefix(std::span<char, kLogPrefixSize> xOut, const char* pcColour,
                   const struct tm* pxTime, const char* pcName);

// Colour, "<time> [NAME] ", the message, the reset sequence.
void log_stdout(const LevelStyle& xStyle, const char* pcFmt, va_list xArgs)
    __attribute__((format(printf, 2, 0)));
}  // namespace tervane

#endif
