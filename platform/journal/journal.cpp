// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#define TERVANE_JOURNAL_DEFINE
#include "journal.h"

#include <stdarg.h>
#include <stdio.h>

#include <map>
#include <string>

namespace {
// Keeps one process-wide text log and a table of short labels for list heads, both created on
// first use through journal(). Entries are appended unless the mute count is above zero. Labels
// are assigned on first sight and dropped by platform_journal_forget, which frees their numbers
// for reuse. Clearing empties text and labels but keeps the mute count.
struct Journal {
  std::string sText;
  std::map<const void*, std::string> xLabels;
  int nMuted = 0;
};

Journal& journal() {
  static Journal xJournal;
  return xJournal;
}
}  // namespace

extern "C" void platform_journal_add(const char* pcFormat, ...) {
  if (journal().nMuted > 0) {
    return;
  }
  char sLine[2400];
  va_list xArgs;
  va_start(xArgs, pcFormat);
  // An entry over 2399 characters is cut to fit.
  vsnprintf(sLine, sizeof(sLine), pcFormat, xArgs);
  va_end(xArgs);
  journal().sText += sLine;
  journal().sText += '\n';
}

extern "C" const char* platform_journal_label(const void* pvHead) {
  if (pvHead == nullptr) {
    return "null";
  }
  Journal& xJournal = journal();
  // A new head enters with an empty name, which matches no label in the scan: with L1 and L3 held,
  // it gets L2.
  auto [xAt, bNew] = xJournal.xLabels.try_emplace(pvHead);
  if (bNew) {
    // The lowest number no live head holds: a list made and freed in turn
    // is L1 each time.
    for (int n = 1;; ++n) {
      std::string sLabel = "L";  // no operator+: GCC 12 warns falsely in it at -O3
      sLabel += std::to_string(n);
      bool bTaken = false;
      for (const auto& [pv, sName] : xJournal.xLabels) {
        bTaken = bTaken || sName == sLabel;
      }
      if (!bTaken) {
        xAt->second = sLabel;
        break;
      }
    }
  }
  return xAt->second.c_str();
}

extern "C" void platform_journal_name(const void* pvHead, const char* pcName) {
  journal().xLabels[pvHead] = pcName;
}

extern "C" void platform_journal_forget(const void* pvHead) { journal().xLabels.erase(pvHead); }

extern "C" void platform_journal_mute(int nDelta) { journal().nMuted += nDelta; }

// The pointer holds only until the next entry or clear changes the text.
extern "C" const char* platform_journal_text(void) { return journal().sText.c_str(); }

extern "C" void platform_journal_clear(void) {
  Journal& xJournal = journal();
  xJournal.sText.clear();
  xJournal.xLabels.clear();
}
