// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Writes the daemon's configuration file, then the bridge's snooping switches.
#define TERVANE_LOG_NAME "sl_mcastSetParamToConf"

#include <stdio.h>
#include <stdlib.h>

#include <array>
#include <string_view>

#include "base/paths.h"
#include "base/text.h"
#include "config/file_safe.h"
#include "config/settings.h"
#include "config/switches.h"
#include "log/log.h"
#include "system/files.h"
#include "tervane/tervane.h"

namespace {

using tervane::kSettings;
using tervane::Setting;

constexpr size_t kIntDigits = 11;  // "-2147483648"

constexpr size_t longest_file() {
  size_t unSize = 0;
  for (const Setting& xRow : kSettings) {
    unSize += xRow.xKey.view().size() + 4;  // ="", line end
    unSize += xRow.pText != nullptr ? TERVANE_SETTING_SIZE - 1 : kIntDigits;
  }
  return unSize;
}

// A configured path too long for the file's temporary name fails the build.
static_assert(sizeof(TERVANE_CONF_PATH ".XXXXXX") <= tervane::sys::kTempNameSize,
              "TERVANE_CONF_PATH is too long for the file's temporary name");

// The whole file fits one write, in a buffer no larger than the longest file.
constexpr size_t kFileBuffer = longest_file();

// Appends to a fixed buffer that its users prove large enough.
template <size_t N>
class Writer {
 public:
  void put(std::string_view svText) {
    for (char c : svText) {
      aBuf_[unLen_++] = c;
    }
  }
  void put_int(int32_t nValue) {
    char aDigits[kIntDigits];
    size_t unCount = 0;
    // The magnitude in 32 bits (INT32_MIN included): a 64-bit division
    // would pull the C runtime's helpers into the target's library.
    const auto unValue = static_cast<uint32_t>(nValue);
    uint32_t unRest = nValue < 0 ? 0U - unValue : unValue;
    do {
      aDigits[unCount++] = static_cast<char>('0' + unRest % 10U);
      unRest /= 10U;
    } while (unRest != 0);
    if (nValue < 0) {
      aBuf_[unLen_++] = '-';
    }
    while (unCount != 0) {
      aBuf_[unLen_++] = aDigits[--unCount];
    }
  }
  const char* data() const { return aBuf_.data(); }
  size_t size() const { return unLen_; }

 private:
  std::array<char, N> aBuf_;
  size_t unLen_ = 0;
};

// The part of a text field that goes between the quotes: up to the first
// character that would end the value or make a shell that sources the file
// run something. Modify refuses such values; they still come from the
// database (initialise, modify's other fields, the notifications and the
// WAN handlers load it), from a notification's interface names, and from
// any caller of the exported writer: all of those are cut here.
std::string_view file_value(const char (&sField)[TERVANE_SETTING_SIZE]) {
  // At most 255 characters before the NUL, even when a caller of the
  // exported writer left the field unterminated.
  const size_t unLen = tervane::text_len(sField, sizeof(sField) - 1);
  return {sField, tervane::file_safe_len(sField, unLen)};
}

void format_file(const McastConfig& xCfg, Writer<kFileBuffer>& xOut) {
  for (const Setting& xRow : kSettings) {
    xOut.put(xRow.xKey.view());
    xOut.put("=\"");
    if (xRow.pText != nullptr) {
      xOut.put(file_value(xCfg.*(xRow.pText)));
    } else {
      xOut.put_int(xCfg.*(xRow.pNumber));
    }
    xOut.put("\"\n");
  }
}

// A reader of the file sees the old one or the new one, never a part, and a
// full /tmp keeps the old one.
int32_t replace_conf_file(const McastConfig& xCfg) {
  Writer<kFileBuffer> xOut;
  format_file(xCfg, xOut);
  switch (tervane::sys::replace_file(tervane::kConfPath, {xOut.data(), xOut.size()})) {
    case tervane::sys::Replaced::Done:
      return SL_STATUS_OK;
    case tervane::sys::Replaced::NotCreated:
      MCAST_ERROR("MCAST >> Failed to open file :%s  \n", tervane::kConfPath);
      return SL_STATUS_FAIL;
    case tervane::sys::Replaced::NotWritten:
      break;
  }
  MCAST_ERROR("MCAST >> Failed to write file :%s  \n", tervane::kConfPath);
  return SL_STATUS_FAIL;
}

}  // namespace

// A failed write is -1, logged here with the path. What each caller does
// with it: initialise and modify fail the request with -1 and change
// nothing more (no switch, no daemon restart on a file that was not
// written); notifications and the WAN handlers go on as if it had been
// written, so that what the database must learn is not lost.
extern "C" int32_t sl_mcastSetParamToConf(const McastConfig* pxCfg) noexcept {
  MCAST_DEBUG("MCAST >> Entered \n");
  // Exported: a caller may pass no record at all.
  if (pxCfg == nullptr || replace_conf_file(*pxCfg) != SL_STATUS_OK) {
    return SL_STATUS_FAIL;
  }
  MCAST_DEBUG("MCAST >> mcast config update done \n");

  tervane::write_switches(*pxCfg, tervane::SwitchForm::Stored);
  return SL_STATUS_OK;
}
