// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The log gate's standard-output sink, beside the gate's own code.
#ifndef TERVANE_LOG_STDOUT_H
#define TERVANE_LOG_STDOUT_H

#include <stddef.h>
#include <stdint.h>
#include <time.h>

#include <span>
#include <string_view>

#include "base/inline_text.h"

// How a level shows on standard output: its name and colour sequence.
struct LevelStyle {
  uint16_t unLevel;
  tervane::InlineText<8> xName;
  tervane::InlineText<16> xColour;
};

// The standard-output prefix's buffer: colour, time and level name fit.
inline constexpr size_t kLogPrefixSize = 256;

// One line of the log, prefix included. Every value a message shows is
// bounded; the longest message, the WAN modify's, holds two lists of at
// most 1,023 characters and a number in 40 more, under a prefix of less
// than 50: about 2,150 in all, so no line is cut.
inline constexpr size_t kLogLineSize = 2304;

namespace tervane {
// Formats the standard-output prefix "<colour><time> [NAME] " into xOut;
// pxTime null leaves the time empty. Returns the prefix length.
int32_t log_prefix(std::span<char, kLogPrefixSize> xOut, std::string_view svColour,
                   const struct tm* pxTime, std::string_view svName);

// Colour, "<time> [NAME] ", the line, the reset sequence.
void log_stdout(const LevelStyle& xStyle, const char* pcLine);
}  // namespace tervane

#endif
