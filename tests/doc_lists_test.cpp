// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The stand-ins page's lists come from the tables the code uses: a knob
// added to the table and not to the page, or the other way round, fails
// here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mcastd/knobs.h"

namespace {

// The table rows between "<!-- NAME -->" and "<!-- end of NAME -->", the
// header and its rule left out.
std::vector<std::string> page_rows(const std::string& sName) {
  std::ifstream xIn(TERVANE_SOURCE_DIR "/docs/stand-ins.md");
  std::vector<std::string> asRows;
  bool bInside = false;
  for (std::string sLine; std::getline(xIn, sLine);) {
    if (sLine == "<!-- " + sName + " -->") {
      bInside = true;
    } else if (sLine == "<!-- end of " + sName + " -->") {
      break;
    } else if (bInside && sLine.starts_with("| ") && !sLine.starts_with("|---")) {
      asRows.push_back(sLine);
    }
  }
  if (!asRows.empty()) {
    asRows.erase(asRows.begin());
  }
  return asRows;
}

// A table cell's text: "|" written as "\|".
std::string cell(const char* pcText) {
  std::string sOut;
  for (const char* pc = pcText; *pc != '\0'; ++pc) {
    sOut += *pc == '|' ? std::string("\\|") : std::string(1, *pc);
  }
  return sOut;
}

TEST(DocLists, DaemonKnobsAreTheTable) {
  std::vector<std::string> asWant;
  asWant.reserve(mcastd::kKnobs.size());
  for (const mcastd::Knob& xKnob : mcastd::kKnobs) {
    asWant.push_back("| `" + std::string(xKnob.pcWord) + "` | `" + xKnob.pcVariable + "` | " +
                     cell(xKnob.pcValues) + " | " + cell(xKnob.pcMeaning) + " |");
  }
  EXPECT_EQ(page_rows("daemon knobs"), asWant);
}

}  // namespace
