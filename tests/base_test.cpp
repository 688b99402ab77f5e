// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The helpers every layer uses: bounded texts and the table lookups. Texts
// sit at the end of a page with a guard behind, so a read past a bound
// faults instead of passing by luck.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/lookup.h"
#include "base/text.h"
#include "support/guarded.h"

namespace {

TEST(BaseText, NumbersAreReadAsAtoiReadsThemWithinTheirBound) {
  struct Case {
    std::string sText;  // without a NUL: the bound is its length
    int32_t nWant;
  };
  const Case axCases[] = {
      {"12", 12},
      {" 7", 7},
      {"\t5", 5},
      {"\r5", 5},
      {"\n\v\f9", 9},
      {"\x01"
       "5",
       0},
      {"\x0e"
       "5",
       0},
      {"+8", 8},
      {"-8", -8},
      {"--8", 0},
      {"8x9", 8},
      {"", 0},
      {"   ", 0},
      {"+", 0},
      {"99999999999", INT32_MAX},
      {"-99999999999", INT32_MIN},
      {"2147483648", INT32_MAX},
      {"-2147483648", INT32_MIN},
  };
  for (const Case& xCase : axCases) {
    SCOPED_TRACE("[" + xCase.sText + "]");
    testfw::Guarded xText(xCase.sText);
    EXPECT_EQ(tervane::text_to_int(xText.data(), xText.size()), xCase.nWant);
  }
}

TEST(BaseText, TheBoundCutsTheNumber) {
  testfw::Guarded xText("1234");
  EXPECT_EQ(tervane::text_to_int(xText.data(), 2), 12);
  EXPECT_EQ(tervane::text_to_int(xText.data(), 0), 0);
  EXPECT_EQ(tervane::text_to_int(nullptr, 4), 0);
}

TEST(BaseText, CopiesEndWithANulInsideTheirField) {
  struct Case {
    const char* pcSource;
    size_t unFieldSize;
    const char* pcWant;
  };
  const Case axCases[] = {
      {"a", 4, "a"}, {"abc", 4, "abc"}, {"abcd", 4, "abc"}, {"abcdef", 4, "abc"},
      {"", 4, ""},   {"ab", 1, ""},     {nullptr, 4, ""},
  };
  for (const Case& xCase : axCases) {
    SCOPED_TRACE(xCase.pcSource != nullptr ? xCase.pcSource : "(null)");
    // The field is the last bytes before the guard, filled with junk.
    testfw::Guarded xField(std::string(xCase.unFieldSize, 'x'));
    tervane::copy_text(xField.data(), xField.size(), xCase.pcSource, 16);
    EXPECT_STREQ(xField.data(), xCase.pcWant);
  }
  // A source field of its own size is never read past its end.
  testfw::Guarded xSource("abcdef");
  char sOut[16];
  tervane::copy_text(sOut, sizeof(sOut), xSource.data(), xSource.size());
  EXPECT_STREQ(sOut, "abcdef");
  EXPECT_EQ(tervane::text_len(xSource.data(), xSource.size()), 6U);
  EXPECT_EQ(tervane::text_len(nullptr, 6), 0U);
}

struct Row {
  int nKey;
  const char* pcName;
};

TEST(BaseLookup, FindsTheFirstRowOfAKey) {
  constexpr std::array kRows = {Row{1, "one"}, Row{2, "two"}, Row{2, "again"}, Row{3, "three"}};
  const auto name_of = [&](int nKey) {
    const Row* pxRow = tervane::find_by(kRows, &Row::nKey, nKey);
    return std::string(pxRow != nullptr ? pxRow->pcName : "(none)");
  };
  EXPECT_EQ(name_of(1), "one");
  EXPECT_EQ(name_of(2), "two");
  EXPECT_EQ(name_of(3), "three");
  EXPECT_EQ(name_of(4), "(none)");
}

TEST(BaseLookup, UniquenessSeesEveryPair) {
  struct Case {
    std::array<Row, 4> axRows;
    bool bUnique;
  };
  const Case axCases[] = {
      {{Row{1, ""}, Row{2, ""}, Row{3, ""}, Row{4, ""}}, true},
      {{Row{1, ""}, Row{1, ""}, Row{3, ""}, Row{4, ""}}, false},  // neighbours
      {{Row{1, ""}, Row{2, ""}, Row{1, ""}, Row{4, ""}}, false},  // the first and a later one
      {{Row{1, ""}, Row{2, ""}, Row{3, ""}, Row{3, ""}}, false},  // the last two
  };
  for (const Case& xCase : axCases) {
    // At run time: a check that only a static_assert ran would never fail here.
    const std::array<Row, 4>& axRows = xCase.axRows;
    EXPECT_EQ(tervane::unique_by(axRows, &Row::nKey), xCase.bUnique);
  }
}

}  // namespace
