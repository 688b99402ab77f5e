// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The exported writer with any bytes as its record: texts unterminated or
// holding any character. The file must always be 28 key="value" lines whose
// values hold none of the characters the writer cuts at.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "log/log.h"
#include "sandbox/sandbox.h"
#include "support/log_capture.h"
#include "tervane/tervane.h"

namespace {

// Besides naming the broken rule it prints the whole file text, then aborts so that libFuzzer
// treats the input as a crash and saves it.
[[noreturn]] void fail(const char* pcWhat, const std::string& sFile) {
  fprintf(stderr, "invariant broken: %s\n%s\n", pcWhat, sFile.c_str());
  abort();
}

bool is_key_char(char c) { return (c >= 'a' && c <= 'z') || c == '_'; }

void check_file(const std::string& sFile) {
  size_t unLines = 0;
  for (size_t unAt = 0; unAt < sFile.size(); ++unLines) {
    const size_t unEnd = sFile.find('\n', unAt);
    if (unEnd == std::string::npos) {
      fail("a line without its end", sFile);
    }
    const std::string_view svLine(sFile.data() + unAt, unEnd - unAt);
    const size_t unEq = svLine.find("=\"");
    // The order matters: an empty line has no =" and stops at the first test, before back() could
    // read an empty view. The size test rejects a=", where one quote would serve as both opening
    // and closing: size 3 is below 1 + 3, while a="" with size 4 passes.
    if (unEq == std::string_view::npos || unEq == 0 || svLine.back() != '"' ||
        svLine.size() < unEq + 3) {
      fail("a line not of the form key=\"value\"", sFile);
    }
    for (char c : svLine.substr(0, unEq)) {
      if (!is_key_char(c)) {
        fail("a key of other characters", sFile);
      }
    }
    // For ab="1" the size is 6 and unEq is 2, so the value starts at 4 and is 6 - 2 - 3 = 1
    // character long.
    const std::string_view svValue = svLine.substr(unEq + 2, svLine.size() - unEq - 3);
    // The explicit length 7 keeps the NUL in the set; without it the literal would end there and
    // NULs in values would go unnoticed.
    if (svValue.find_first_of(std::string_view("\"\r\n$`\\\0", 7)) != std::string_view::npos) {
      fail("a value holds a character the writer cuts at", sFile);
    }
    unAt = unEnd + 1;
  }
  if (unLines != 28) {
    fail("the daemon file is not 28 lines", sFile);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t unSize) {
  unlibtervaneLogLevel = 0;
  McastConfig xCfg;
  // Zeroing first makes a short input give the same record on each run; bytes beyond the record's
  // size are ignored.
  memset(&xCfg, 0, sizeof(xCfg));
  memcpy(&xCfg, pucData, unSize < sizeof(xCfg) ? unSize : sizeof(xCfg));
  if (sl_mcastSetParamToConf(&xCfg) != 0) {
    fail("the writer failed", "");
  }
  std::string sFile;
  if (!sandbox::read_file(sandbox::kConfPath, sFile)) {
    fail("no daemon file", "");
  }
  check_file(sFile);
  return 0;
}
