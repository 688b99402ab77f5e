// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The two log sinks: syslog and a coloured, time-stamped standard output.
#include "log/log.h"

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

int32_t log_prefix(std::span<char, kLogPrefixSize> xOut, const char* pcColour,
                   const struct tm* pxTime, const char* pcName) {
  char sTime[50] = {};
  if (pxTime != nullptr) {
    (void)strftime(sTime, sizeof(sTime), "%d-%m-%Y %T", pxTime);
  }
  return snprintf(xOut.data(), xOut.size(), "%s<%s> [%s] ", pcColour, sTime, pcName);
}

void log_stdout(const LevelStyle& xStyle, const char* pcFmt, va_list xArgs) {
  char sPrefix[kLogPrefixSize] = {};
  time_t xNow = time(nullptr);
  struct tm xLocal = {};
  const struct tm* pxLocal = localtime_r(&xNow, &xLocal);
  (void)log_prefix(sPrefix, xStyle.pcColour, pxLocal, xStyle.pcName);
  // Nothing to be done when standard output fails.
  (void)fputs(sPrefix, stdout);
  (void)vfprintf(stdout, pcFmt, xArgs);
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

// printf-style, its formats checked by the format attribute: the arguments
// go on to vsyslog and vfprintf as they came.
void log_write(uint16_t unLevel, const char* pcFmt, ...) {  // NOLINT(cert-dcl50-cpp)
  const LevelStyle* pxStyle = find_by(kStyles, &LevelStyle::unLevel, unLevel);
  if (pxStyle == nullptr) {
    return;
  }
  va_list xArgs;
  if ((unlibtervaneLogType & TERVANE_SINK_SYSLOG) != 0) {
    va_start(xArgs, pcFmt);
    vsyslog(unLevel, pcFmt, xArgs);
    va_end(xArgs);
  }
  if ((unlibtervaneLogType & TERVANE_SINK_STDOUT) != 0) {
    va_start(xArgs, pcFmt);
    log_stdout(*pxStyle, pcFmt, xArgs);
    va_end(xArgs);
  }
}

}  // namespace tervane
