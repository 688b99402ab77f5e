// A journal of what the stand-ins were asked to do, for tests and the host
// to read back.
#ifndef TERVANE_PLATFORM_JOURNAL_H
#define TERVANE_PLATFORM_JOURNAL_H

extern "C" {
void platform_journal_add(const char* pcFormat, ...) __attribute__((format(printf, 1, 2)));
// Every entry since the last clear, one line each.
const char* platform_journal_text(void);
void platform_journal_clear(void);
}

#endif
