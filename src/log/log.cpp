// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The two log sinks: syslog and a coloured, time-stamped standard output.
#include "log/log.h"

#include <stdarg.h>
#include <stdio.h>
#include <syslog.h>
#include <time.h>

#include "base/lookup.h"
#include "log/log_stdout.h"

extern "C" {
constinit uint16_t unlibtervaneLogLevel = TERVANE_LOG_DEFAULT_LEVEL;
constinit uint16_t unlibtervaneLogType = TERVANE_SINK_SYSLOG;
}

namespace {

constexpr LevelStyle kStyles[] = {
    {TERVANE_LOG_CRITICAL, "CRITICAL", "\033[31m"},
    {TERVANE_LOG_ERROR, "ERROR", "\033[38;5;214m"},
    {TERVANE_LOG_INFO, "INFO", "\033[0m"},
    {TERVANE_LOG_DEBUG, "DEBUG", "\033[0m"},
};

constexpr const char* kReset = "\033[0m";

}  // namespace

namespace tervane {

int32_t log_prefix(std::span<char, kLogPrefixSize> xOut, std::string_view svColour,
                   const struct tm* pxTime, std::string_view svName) {
  // "DD-MM-YYYY HH:MM:SS" is 19 characters; a year of more digits still fits.
  constexpr size_t kTimeSize = 32;
  char sTime[kTimeSize] = {};
  if (pxTime != nullptr) {
    (void)strftime(sTime, sizeof(sTime), "%d-%m-%Y %T", pxTime);
  }
  // The table's texts are short: their lengths fit an int.
  return snprintf(xOut.data(), xOut.size(), "%.*s<%s> [%.*s] ", static_cast<int>(svColour.size()),
                  svColour.data(), sTime, static_cast<int>(svName.size()), svName.data());
}

void log_stdout(const LevelStyle& xStyle, const char* pcLine) {
  char sPrefix[kLogPrefixSize] = {};
  time_t xNow = time(nullptr);
  struct tm xLocal = {};
  const struct tm* pxLocal = localtime_r(&xNow, &xLocal);
  (void)log_prefix(sPrefix, xStyle.xColour.view(), pxLocal, xStyle.xName.view());
  // Nothing to be done when standard output fails.
  (void)fputs(sPrefix, stdout);
  (void)fputs(pcLine, stdout);
  (void)fputs(kReset, stdout);
  (void)fflush(stdout);
}

void apply_log_setting(uint32_t unSetting) {
  if (unSetting == 0) {
    return;
  }
  unlibtervaneLogLevel = static_cast<uint16_t>(unSetting / 10U);
  unlibtervaneLogType = static_cast<uint16_t>(unSetting % 10U);
}

// printf-style, its formats checked by the format attribute. The line is
// formatted once for both sinks; syslog gets it as text, never as a format.
// NOLINTNEXTLINE(cert-dcl50-cpp): printf-style, for the format attribute
void log_write(uint16_t unLevel, const char* pcName, int nLine, const char* pcFmt, ...) {
  const LevelStyle* pxStyle = find_by(kStyles, &LevelStyle::unLevel, unLevel);
  if (pxStyle == nullptr) {
    return;
  }
  // The names are the library's own, under 32 characters; the precision
  // keeps the prefix within kWhereMax whatever a name is, so the message
  // has room.
  constexpr size_t kWhereMax = sizeof("libtervane{, -2147483648}:") - 1 + 64;
  static_assert(kLogLineSize > kWhereMax);
  char sLine[kLogLineSize];
  const auto unPrefix =
      static_cast<size_t>(snprintf(sLine, sizeof(sLine), "libtervane{%.64s, %d}:", pcName, nLine));
  va_list xArgs;
  va_start(xArgs, pcFmt);
  (void)vsnprintf(sLine + unPrefix, sizeof(sLine) - unPrefix, pcFmt, xArgs);
  va_end(xArgs);
  if ((unlibtervaneLogType & TERVANE_SINK_SYSLOG) != 0) {
    syslog(unLevel, "%s", sLine);
  }
  if ((unlibtervaneLogType & TERVANE_SINK_STDOUT) != 0) {
    log_stdout(*pxStyle, sLine);
  }
}

}  // namespace tervane
