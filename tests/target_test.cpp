// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// What only the gateway's target can show: the records' bytes as the
// framework reads them (32-bit, big-endian) and the signal numbers of its
// Linux. Elsewhere the layout tests skip; the signal test runs everywhere.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <signal.h>
#include <string.h>

#include <array>
#include <cstdint>
#include <string>

#include "journal.h"
#include "sandbox/sandbox.h"
#include "support/daemon.h"
#include "support/framework.h"
#include "support/lists.h"
#include "support/loaded_library.h"
#include "tervane/records.h"

namespace {

// Both conditions must hold, so a 64-bit big-endian host skips the layout tests too. The tests
// check this at run time, so their bodies still have to compile on every host.
constexpr bool kOnTarget = sizeof(void*) == 4 && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;

// Builds the word from single bytes, so neither the host's byte order nor the alignment of
// pucBytes matters: hex 10 11 12 13 gives 0x10111213. Each byte is widened to unsigned 32 bits
// before its shift, as a shift by 24 could overflow a signed int. Four bytes must be readable from
// unOffset on.
uint32_t word_at(const unsigned char* pucBytes, size_t unOffset) {
  return (uint32_t{pucBytes[unOffset]} << 24) | (uint32_t{pucBytes[unOffset + 1]} << 16) |
         (uint32_t{pucBytes[unOffset + 2]} << 8) | uint32_t{pucBytes[unOffset + 3]};
}

// Keeps the low 32 bits, the whole address only where pointers have four bytes; the tests that
// compare addresses skip elsewhere.
uint32_t address_of(const void* pvAny) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pvAny));
}

using TargetTest = testfw::LoadedLibraryTest;

TEST_F(TargetTest, DescriptorIsFiftySixBytesOfBigEndianWords) {
  if (!kOnTarget) {
    GTEST_SKIP() << "only on the 32-bit big-endian target";
  }
  const auto* pucId = static_cast<const unsigned char*>(dlsym(pvLib_, "_sl_id"));
  ASSERT_NE(pucId, nullptr);
  Dl_info xInfo = {};
  ElfW(Sym)* pxSym = nullptr;
  // dlsym gives an address but no size; RTLD_DL_SYMENT also fetches the ELF symbol entry, whose
  // st_size holds it. The 56 bytes are 14 words: the name at offset 0 and the 13 listed below.
  ASSERT_NE(dladdr1(pucId, &xInfo, reinterpret_cast<void**>(&pxSym), RTLD_DL_SYMENT), 0);
  ASSERT_NE(pxSym, nullptr);
  EXPECT_EQ(pxSym->st_size, 56U);

  // Offset 0 is left out because that word is followed to its text further down. The 9 at offset
  // 48 matches the nine entries read from notify.
  const struct {
    size_t unOffset;
    uint32_t unValue;
  } axWords[] = {
      {4, 12},
      {8, 0},
      {12, address_of(dlsym(pvLib_, "supported"))},
      {16, 3},
      {20, address_of(dlsym(pvLib_, "depends"))},
      {24, 4},
      {28, 0},
      {32, 0},
      {36, 0},
      {40, 0},
      {44, address_of(dlsym(pvLib_, "notify"))},
      {48, 9},
      {52, 0},
  };
  for (const auto& xWord : axWords) {
    EXPECT_EQ(word_at(pucId, xWord.unOffset), xWord.unValue) << "offset " << xWord.unOffset;
  }
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the word is the name's address
  const auto* pcName = reinterpret_cast<const char*>(static_cast<uintptr_t>(word_at(pucId, 0)));
  EXPECT_STREQ(pcName, "sl_mcast");
  const auto* pucNotify = static_cast<const unsigned char*>(dlsym(pvLib_, "notify"));
  const std::array<uint32_t, 9> aunNotify = {73, 74, 58, 2, 3, 89, 100, 103, 134};
  for (size_t i = 0; i < aunNotify.size(); ++i) {
    EXPECT_EQ(word_at(pucNotify, 4 * i), aunNotify[i]) << "entry " << i;
  }
}

TEST_F(TargetTest, FrameworkRecordsHaveTheirFieldsAtTheirOffsets) {
  if (!kOnTarget) {
    GTEST_SKIP() << "only on the 32-bit big-endian target";
  }
  // Every byte distinct, so a field read from the wrong place or in the
  // wrong order shows.
  std::array<unsigned char, 36> aucBytes = {};
  // The bytes run from 0x10 to 0x33, so the word at offset 12, for one, must read 0x1c1d1e1f.
  for (size_t i = 0; i < aucBytes.size(); ++i) {
    aucBytes[i] = static_cast<unsigned char>(0x10 + i);
  }
  SlRequest xReq;
  // Checked before the memcpy, which would read past the 36 bytes if the record were larger.
  ASSERT_EQ(sizeof(xReq), aucBytes.size());
  memcpy(&xReq, aucBytes.data(), sizeof(xReq));
  EXPECT_EQ(xReq.unId, 0x1011U);
  EXPECT_EQ(xReq.unOps, word_at(aucBytes.data(), 4));
  // Pointers filled from the pattern lead nowhere: they are compared as numbers and must not be
  // followed.
  EXPECT_EQ(address_of(xReq.pxObjList), word_at(aucBytes.data(), 12));
  EXPECT_EQ(xReq.unNotifyId, word_at(aucBytes.data(), 20));
  EXPECT_EQ(address_of(xReq.pxParamList), word_at(aucBytes.data(), 28));
  EXPECT_EQ(static_cast<uint32_t>(xReq.nStatus), word_at(aucBytes.data(), 32));

  SlToCall xToCall;
  ASSERT_EQ(sizeof(xToCall), 24U);
  memcpy(&xToCall, aucBytes.data(), sizeof(xToCall));
  EXPECT_EQ(address_of(reinterpret_cast<void*>(xToCall.pfnGetLogSetting)),
            word_at(aucBytes.data(), 16));
  EXPECT_EQ(address_of(reinterpret_cast<void*>(xToCall.pfnDbGet)), word_at(aucBytes.data(), 20));
}

// A general query reaches the daemon as SIGUSR1, which the gateway's Linux
// numbers 16.
TEST_F(TargetTest, GeneralQueryIsSigusr1) {
#if defined(__mips__)
  static_assert(SIGUSR1 == 16, "MIPS Linux numbers SIGUSR1 16");
#endif
  const pid_t nDaemon = testfw::start_daemon();
  ASSERT_GT(nDaemon, 0);
  ObjList* pxList = testfw::make_list(
      {{"Device.X_VENDOR_COM_Mcast.IGMPParameters", {{34, "GeneralQuery", "1"}}}});
  const testfw::HandlerFn pfnHandler = handler();
  ASSERT_NE(pfnHandler, nullptr);
  SlRequest xReq = {};
  xReq.unOps = SL_OP_MODIFY;
  xReq.pxObjList = pxList;
  EXPECT_EQ(pfnHandler(testfw::to_call(), &xReq), 0);
  // Freed through the request rather than pxList, since the handler had the request by address and
  // could have changed the pointer.
  testfw::free_list(xReq.pxObjList);

  // The space after the number keeps a longer number with the same first digits from matching.
  EXPECT_NE(std::string(platform_journal_text())
                .find("scapi_killAll mcastd " + std::to_string(SIGUSR1) + " "),
            std::string::npos)
      << platform_journal_text();
  // The daemon handles the signal in its own time, so its journal is polled; the pid ties the line
  // to the daemon started above.
  EXPECT_TRUE(testfw::wait_for([&] {
    return testfw::daemon_journal().find(std::to_string(nDaemon) + " general query") !=
           std::string::npos;
  })) << testfw::daemon_journal();
}

}  // namespace
