// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Bounded texts: every copy into a fixed field ends with a NUL, and a field
// that came from the framework is never read past its size.
#ifndef TERVANE_TEXT_H
#define TERVANE_TEXT_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

namespace tervane {

inline size_t text_len(const char* pcText, size_t unCap) {
  return pcText != nullptr ? strnlen(pcText, unCap) : 0;
}

// Copies at most unDstCap-1 characters of pcSrc (a field of unSrcCap bytes)
// and ends the copy with a NUL: each size follows its buffer.
inline void copy_text(char* pcDst, size_t unDstCap, const char* pcSrc, size_t unSrcCap) {
  const size_t unLen = text_len(pcSrc, unSrcCap);
  const size_t unCopy = unLen < unDstCap ? unLen : unDstCap - 1;
  if (unCopy != 0) {
    memcpy(pcDst, pcSrc, unCopy);
  }
  pcDst[unCopy] = '\0';
}

template <size_t N>
void copy_text(char (&pcDst)[N], const char* pcSrc, size_t unSrcCap) {
  copy_text(pcDst, N, pcSrc, unSrcCap);
}

// Converts as atoi does (blanks, a sign, digits up to the first other
// character, 0 without digits) but saturates at the 32-bit range instead of
// overflowing.
inline int32_t text_to_int(const char* pcText, size_t unCap) {
  const size_t unLen = text_len(pcText, unCap);
  size_t i = 0;
  while (i < unLen && (pcText[i] == ' ' || (pcText[i] >= '\t' && pcText[i] <= '\r'))) {
    ++i;
  }
  bool bNegative = false;
  if (i < unLen && (pcText[i] == '+' || pcText[i] == '-')) {
    bNegative = pcText[i] == '-';
    ++i;
  }
  constexpr int64_t kLimit = int64_t{INT32_MAX} + 1;
  int64_t nValue = 0;
  while (i < unLen && pcText[i] >= '0' && pcText[i] <= '9') {
    nValue = nValue * 10 + (pcText[i] - '0');
    if (nValue > kLimit) {
      nValue = kLimit;
    }
    ++i;
  }
  if (bNegative) {
    return static_cast<int32_t>(-nValue);
  }
  return static_cast<int32_t>(nValue > INT32_MAX ? INT32_MAX : nValue);
}

}  // namespace tervane

#endif
