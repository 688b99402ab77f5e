// Writes the daemon's configuration file, then the bridge's snooping switches.
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <string_view>

#include "config/config.h"
#include "config/text.h"
#include "tervane/log.h"
#include "tervane/tervane.h"

namespace {

using Text = const char (McastConfig::*)[TERVANE_SETTING_SIZE];
using Number = const int32_t McastConfig::*;

struct ConfLine {
  std::string_view svKey;
  Text pText;
  Number pNumber;
};

constexpr ConfLine text(std::string_view svKey, Text pField) { return {svKey, pField, nullptr}; }
constexpr ConfLine number(std::string_view svKey, Number pField) {
  return {svKey, nullptr, pField};
}

using C = McastConfig;
constexpr std::array kLines = {
    text("mcast_grp_entries", &C::mcast_grp_entries),
    text("mcast_upstream", &C::mcast_upstream),
    text("mcast_upstream_wan", &C::mcast_upstream_wan),
    text("mcast_downstream", &C::mcast_downstream),
    number("mcast_igmp_query_interval", &C::mcast_igmp_query_interval),
    number("mcast_igmp_query_resp_interval", &C::mcast_igmp_query_resp_interval),
    number("mcast_igmp_last_mem_query_interval", &C::mcast_igmp_last_mem_query_interval),
    number("mcast_igmp_last_mem_query_count", &C::mcast_igmp_last_mem_query_count),
    number("mcast_igmp_query_interval_status", &C::mcast_igmp_query_interval_status),
    number("mcast_igmp_query_resp_interval_status", &C::mcast_igmp_query_resp_interval_status),
    number("mcast_igmp_last_mem_query_interval_status",
           &C::mcast_igmp_last_mem_query_interval_status),
    number("mcast_igmp_last_mem_query_count_status", &C::mcast_igmp_last_mem_query_count_status),
    number("mcast_igmp_fast_leave_status", &C::mcast_igmp_fast_leave_status),
    number("mcast_igmp_snooping_status", &C::mcast_igmp_snooping_status),
    number("mcast_igmp_proxy_status", &C::mcast_igmp_proxy_status),
    // The daemon reads this key with the doubled e.
    number("mcast_igmp_snooping_modee", &C::mcast_igmp_snooping_mode),
    number("mcast_mld_query_interval", &C::mcast_mld_query_interval),
    number("mcast_mld_query_resp_interval", &C::mcast_mld_query_resp_interval),
    number("mcast_mld_last_mem_query_interval", &C::mcast_mld_last_mem_query_interval),
    number("mcast_mld_last_mem_query_count", &C::mcast_mld_last_mem_query_count),
    number("mcast_mld_query_interval_status", &C::mcast_mld_query_interval_status),
    number("mcast_mld_query_resp_interval_status", &C::mcast_mld_query_resp_interval_status),
    number("mcast_mld_last_mem_query_interval_status",
           &C::mcast_mld_last_mem_query_interval_status),
    number("mcast_mld_last_mem_query_count_status", &C::mcast_mld_last_mem_query_count_status),
    number("mcast_mld_fast_leave_status", &C::mcast_mld_fast_leave_status),
    number("mcast_mld_snooping_status", &C::mcast_mld_snooping_status),
    number("mcast_mld_proxy_status", &C::mcast_mld_proxy_status),
    number("mcast_mld_snooping_mode", &C::mcast_mld_snooping_mode),
};
static_assert(kLines.size() == 28, "the daemon expects 28 lines");

constexpr size_t kIntDigits = 11;  // "-2147483648"

constexpr size_t longest_file() {
  size_t unSize = 0;
  for (const ConfLine& xLine : kLines) {
    unSize += xLine.svKey.size() + 4;  // ="", line end
    unSize += xLine.pText != nullptr ? TERVANE_SETTING_SIZE - 1 : kIntDigits;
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

// A text goes into the file only up to its first double quote or line break:
// such a character would end the value or the line and give the daemon a
// setting nobody made.
std::string_view file_safe(const char (&sField)[TERVANE_SETTING_SIZE]) {
  // A field holds at most 255 characters before its NUL, even when a caller
  // of the exported writer left it unterminated.
  const size_t unLen = tervane::text_len(sField, sizeof(sField) - 1);
  size_t i = 0;
  while (i < unLen && sField[i] != '"' && sField[i] != '\r' && sField[i] != '\n') {
    ++i;
  }
  return {sField, i};
}

void format_file(const McastConfig& xCfg, Writer<kFileBuffer>& xOut) {
  for (const ConfLine& xLine : kLines) {
    xOut.put(xLine.svKey);
    xOut.put("=\"");
    if (xLine.pText != nullptr) {
      xOut.put(file_safe(xCfg.*(xLine.pText)));
    } else {
      xOut.put_int(xCfg.*(xLine.pNumber));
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
  if (replace_conf_file(*pxCfg) != SL_STATUS_OK) {
    return SL_STATUS_FAIL;
  }
  MCAST_DEBUG("MCAST >> mcast config update done \n");

  tervane::write_switch_numbers(*pxCfg);
  return SL_STATUS_OK;
}
