// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The log gate: every message of the library passes here. The level is tested
// before anything else, so a message that is off costs one comparison and
// formats nothing. C++, for the library's own code. The log calls the
// operating system only for its sinks: syslog, and standard output with its
// wall-clock time stamp; everything else goes through src/system/.
#ifndef TERVANE_LOG_H
#define TERVANE_LOG_H

#include <stdint.h>

#include "tervane/tervane.h"

extern "C" {

enum : uint16_t {
  TERVANE_LOG_CRITICAL = 2,
  TERVANE_LOG_ERROR = 3,
  TERVANE_LOG_INFO = 6,
  TERVANE_LOG_DEBUG = 7,
  // Until the framework's first log setting: errors and worse.
  TERVANE_LOG_DEFAULT_LEVEL = 5,
};

enum : uint16_t { TERVANE_SINK_SYSLOG = 1, TERVANE_SINK_STDOUT = 2 };
}

namespace tervane {
// Sends one message that passed the level test to the sinks of
// unlibtervaneLogType, as one line: "libtervane{NAME, LINE}:" and the
// message. The prefix is written here, once, not in every message.
// NOLINTNEXTLINE(cert-dcl50-cpp): printf-style, for the format attribute
void log_write(uint16_t unLevel, const char* pcName, int nLine, const char* pcFmt, ...)
    __attribute__((format(printf, 4, 5)));

// The framework's log setting: ten times the level plus the sink mask; 0
// keeps the settings as they are.
void apply_log_setting(uint32_t unSetting);
}  // namespace tervane

// The prefix names the logging function, one way: a file that logs defines
// TERVANE_LOG_NAME as the name of the operation its functions serve, once,
// before its includes, so its messages carry that name wherever they are
// logged from; a message logged for another function names it with
// TERVANE_LOG_AS. A file that logs without a name does not compile.
#ifndef TERVANE_LOG_NAME
#define TERVANE_LOG_NAME define_TERVANE_LOG_NAME_before_the_includes_of_a_file_that_logs
#endif

#define TERVANE_LOG_AS(name, level, fmt, ...)                                        \
  do {                                                                               \
    if (unlibtervaneLogLevel >= (level)) {                                           \
      tervane::log_write((level), (name), __LINE__, fmt __VA_OPT__(, ) __VA_ARGS__); \
    }                                                                                \
  } while (0)

#define TERVANE_LOG(level, fmt, ...) \
  TERVANE_LOG_AS(TERVANE_LOG_NAME, level, fmt __VA_OPT__(, ) __VA_ARGS__)

#define MCAST_CRITICAL(fmt, ...) TERVANE_LOG(TERVANE_LOG_CRITICAL, fmt __VA_OPT__(, ) __VA_ARGS__)
#define MCAST_ERROR(fmt, ...) TERVANE_LOG(TERVANE_LOG_ERROR, fmt __VA_OPT__(, ) __VA_ARGS__)
#define MCAST_INFO(fmt, ...) TERVANE_LOG(TERVANE_LOG_INFO, fmt __VA_OPT__(, ) __VA_ARGS__)
#define MCAST_DEBUG(fmt, ...) TERVANE_LOG(TERVANE_LOG_DEBUG, fmt __VA_OPT__(, ) __VA_ARGS__)

// A name or value field from the framework is printed only up to its size.
#define FMT_NAME "%.255s"
#define FMT_VALUE "%.1023s"

#endif
