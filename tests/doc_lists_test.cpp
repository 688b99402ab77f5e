// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The stand-ins page's lists come from the tables the code uses: a knob
// added to the table and not to the page, or the other way round, fails
// here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <regex>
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

namespace {

std::string file_text(const std::filesystem::path& xPath) {
  std::ifstream xIn(xPath);
  std::ostringstream xText;
  xText << xIn.rdbuf();
  return xText.str();
}

}  // namespace

// Every test the pages cite as SUITE.NAME is a test of the suite: a test
// renamed or gone would leave a claim without its proof.
TEST(DocLists, EveryCitedTestIsThere) {
  std::string sTests;
  for (const auto& xEntry :
       std::filesystem::recursive_directory_iterator(TERVANE_SOURCE_DIR "/tests")) {
    if (xEntry.path().extension() == ".cpp") {
      sTests += file_text(xEntry.path());
    }
  }
  const std::regex xCited(R"(\b([A-Z][A-Za-z]*Test)\.([A-Z][A-Za-z0-9]*)\b)");
  int nCited = 0;
  for (const char* pcPage :
       {"README.md", "docs/design.md", "docs/testing.md", "docs/kit.md", "docs/stand-ins.md"}) {
    const std::string sPage = file_text(std::filesystem::path(TERVANE_SOURCE_DIR) / pcPage);
    for (std::sregex_iterator it(sPage.begin(), sPage.end(), xCited), end; it != end; ++it) {
      ++nCited;
      const std::string sSuite = (*it)[1];
      const std::string sName = (*it)[2];
      std::string sTest = sSuite;
      sTest += ", ";
      sTest += sName;
      sTest += ")";
      const bool bThere = std::ranges::any_of(
          std::array{"TEST_F(", "TEST(", "TEST_P("},
          [&](const char* pcMacro) { return sTests.find(pcMacro + sTest) != std::string::npos; });
      EXPECT_TRUE(bThere) << pcPage << " cites " << sSuite << "." << sName;
    }
  }
  EXPECT_GT(nCited, 0) << "the pages cite no test at all: the pattern no longer reads them";
}
