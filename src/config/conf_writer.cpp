// SPDX-License-Identifier: Apache-2.0
// Writes the daemon's configuration file, then the bridge's snooping switches.
#define TERVANE_LOG_NAME "sl_mcastSetParamToConf"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <string_view>

#include "config/config.h"
#include "config/settings.h"
#include "config/text.h"
#include "log/log.h"
#include "tervane/tervane.h"

namespace {

using tervane::kSettings;
using tervane::Setting;

constexpr size_t kIntDigits = 11;  // "-2147483648"

constexpr size_t longest_file() {
  size_t unSize = 0;
  for (const Setting& xRow : kSettings) {
    unSize += xRow.svKey.size() + 4;  // ="", line end
    unSize += xRow.pText != nullptr ? TERVANE_SETTING_SIZE - 1 : kIntDigits;
  }
  return unSize;
}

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

// The part of a text field that goes between the quotes.
std::string_view file_value(const char (&sField)[TERVANE_SETTING_SIZE]) {
  // At most 255 characters before the NUL, even when a caller of the
  // exported writer left the field unterminated.
  const size_t unLen = tervane::text_len(sField, sizeof(sField) - 1);
  return {sField, tervane::file_safe_len(sField, unLen)};
}

void format_file(const McastConfig& xCfg, Writer<kFileBuffer>& xOut) {
  for (const Setting& xRow : kSettings) {
    xOut.put(xRow.svKey);
    xOut.put("=\"");
    if (xRow.pText != nullptr) {
      xOut.put(file_value(xCfg.*(xRow.pText)));
    } else {
      xOut.put_int(xCfg.*(xRow.pNumber));
    }
    xOut.put("\"\n");
  }
}

// False unless every byte went out.
bool write_all(int nFd, const char* pcData, size_t unLen) {
  while (unLen != 0) {
    const ssize_t nDone = write(nFd, pcData, unLen);
    if (nDone <= 0) {
      return false;
    }
    pcData += nDone;
    unLen -= static_cast<size_t>(nDone);
  }
  return true;
}

// The new file's name: the daemon's file with a random suffix, in the same
// folder so that rename() can replace the old one at once.
constexpr char kTempSuffix[] = ".XXXXXX";
constexpr size_t kTempSize = std::string_view(tervane::kConfPath).size() + sizeof(kTempSuffix);

// Writes the file under a fresh name and renames it into place, so a reader
// sees the old file or the new one, never a part, and a full /tmp keeps the
// old one. mkostemp creates exclusively and follows no link; rename replaces
// whatever sits at the path (a link, a FIFO) without opening it.
int32_t replace_conf_file(const McastConfig& xCfg) {
  char sTemp[kTempSize];
  (void)snprintf(sTemp, sizeof(sTemp), "%s%s", tervane::kConfPath, kTempSuffix);
  const int nFd = mkostemp(sTemp, O_CLOEXEC);
  if (nFd < 0) {
    MCAST_ERROR("MCAST >> Failed to open file :%s  \n", tervane::kConfPath);
    return SL_STATUS_FAIL;
  }
  Writer<kFileBuffer> xOut;
  format_file(xCfg, xOut);
  bool bOk = write_all(nFd, xOut.data(), xOut.size());
  bOk = fchmod(nFd, 0644) == 0 && bOk;
  bOk = close(nFd) == 0 && bOk;
  bOk = bOk && rename(sTemp, tervane::kConfPath) == 0;
  if (!bOk) {
    unlink(sTemp);
    MCAST_ERROR("MCAST >> Failed to write file :%s  \n", tervane::kConfPath);
    return SL_STATUS_FAIL;
  }
  return SL_STATUS_OK;
}

}  // namespace

extern "C" int32_t sl_mcastSetParamToConf(const McastConfig* pxCfg) noexcept {
  MCAST_DEBUG("MCAST >> Entered \n");
  // Exported: a caller may pass no record at all.
  if (pxCfg == nullptr || replace_conf_file(*pxCfg) != SL_STATUS_OK) {
    return SL_STATUS_FAIL;
  }
  MCAST_DEBUG("MCAST >> mcast config update done \n");

  tervane::write_switch_numbers(*pxCfg);
  return SL_STATUS_OK;
}
