// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// A journal of what the stand-ins were asked to do, for tests and the host
// to read back. The stand-in libraries reach it through weak references: a
// program that links the journal (and exports it) fills it in, any other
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
// A short name for a list head, the same at each call: "L" and the lowest
// number no other live head holds when it is first seen, or the name given
// with platform_journal_name. A head freed whole loses its name.
TERVANE_JOURNAL_LINKAGE const char* platform_journal_label(const void* pvHead);
TERVANE_JOURNAL_LINKAGE void platform_journal_forget(const void* pvHead);
// While muted (calls nest), nothing is added: the framework's own use of
// the stand-ins is not the library's conversation.
TERVANE_JOURNAL_LINKAGE void platform_journal_mute(int nDelta);
// Strong references: a program that reads the journal links it.
void platform_journal_name(const void* pvHead, const char* pcName);
// Every entry since the last clear, one line each.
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
