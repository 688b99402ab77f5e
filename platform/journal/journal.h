// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// A journal of what the stand-ins were asked to do, for tests and the host
// to read back. The stand-in libraries reach it through a weak reference:
// a program that links the journal (and exports it) fills it in, any other
// program runs them without one.
#ifndef TERVANE_PLATFORM_JOURNAL_H
#define TERVANE_PLATFORM_JOURNAL_H

#ifdef TERVANE_JOURNAL_DEFINE
#define TERVANE_JOURNAL_LINKAGE
#else
#define TERVANE_JOURNAL_LINKAGE __attribute__((weak))
#endif

extern "C" {
TERVANE_JOURNAL_LINKAGE void platform_journal_add(const char* pcFormat, ...)
    __attribute__((format(printf, 1, 2)));
// Every entry since the last clear, one line each. Strong references: a
// program that reads the journal links it.
const char* platform_journal_text(void);
void platform_journal_clear(void);
}

// What a stand-in calls: nothing when no journal is linked.
#define PLATFORM_JOURNAL(...)              \
  do {                                     \
    if (platform_journal_add != nullptr) { \
      platform_journal_add(__VA_ARGS__);   \
    }                                      \
  } while (0)

#endif
