// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#define TERVANE_JOURNAL_DEFINE
#include "journal.h"

#include <stdarg.h>
#include <stdio.h>

#include <string>

namespace {
std::string& journal() {
  static std::string sText;
  return sText;
}
}  // namespace

extern "C" void platform_journal_add(const char* pcFormat, ...) {
  char sLine[1400];
  va_list xArgs;
  va_start(xArgs, pcFormat);
  vsnprintf(sLine, sizeof(sLine), pcFormat, xArgs);
  va_end(xArgs);
  journal() += sLine;
  journal() += '\n';
}

extern "C" const char* platform_journal_text(void) { return journal().c_str(); }

extern "C" void platform_journal_clear(void) { journal().clear(); }
