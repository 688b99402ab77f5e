// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include "support/log_capture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "journal.h"
#include "support/log_names.h"

namespace testfw {

std::vector<SyslogEntry>& syslog_entries() {
  static std::vector<SyslogEntry> axEntries;
  return axEntries;
}

std::string syslog_text() {
  std::string sText;
  for (const SyslogEntry& xEntry : syslog_entries()) {
    sText += xEntry.sText;
    if (sText.empty() || sText.back() != '\n') {
      sText += '\n';
    }
  }
  return sText;
}

std::string syslog_messages() {
  std::string sText;
  for (const SyslogEntry& xEntry : syslog_entries()) {
    const size_t unPrefix = xEntry.sText.find("}:");
    sText += unPrefix == std::string::npos ? xEntry.sText : xEntry.sText.substr(unPrefix + 2);
    if (sText.empty() || sText.back() != '\n') {
      sText += '\n';
    }
  }
  return sText;
}

StdoutCapture::StdoutCapture() {
  fflush(stdout);
  char sPath[] = "/run/stdout-XXXXXX";
  nFile_ = mkstemp(sPath);
  unlink(sPath);
  nSaved_ = dup(1);
  dup2(nFile_, 1);
}

std::string StdoutCapture::finish() {
  if (nSaved_ < 0) {
    return {};
  }
  fflush(stdout);
  dup2(nSaved_, 1);
  close(nSaved_);
  nSaved_ = -1;
  std::string sText;
  lseek(nFile_, 0, SEEK_SET);
  char aBuf[4096];
  ssize_t nLen = 0;
  while ((nLen = read(nFile_, aBuf, sizeof(aBuf))) > 0) {
    sText.append(aBuf, static_cast<size_t>(nLen));
  }
  close(nFile_);
  return sText;
}

StdoutCapture::~StdoutCapture() { finish(); }

}  // namespace testfw

namespace {

// Every line the library logs names the function that logs its text: a
// helper logging under its own name fails whichever test reaches it.
void check_name(const char* pcText) {
  const std::string sFault = testfw::log_name_fault(pcText);
  if (sFault.empty()) {
    return;
  }
  if (testing::UnitTest::GetInstance()->current_test_info() != nullptr) {
    ADD_FAILURE() << "log name: " << sFault;
  } else {
    fprintf(stderr, "log name: %s\n", sFault.c_str());
    abort();
  }
}

// The line in the conversation's journal: priority, the logging function's
// name, then the text after the prefix, its line ends shown as \n. The
// source line is left out: it moves with every edit.
void journal_line(int nPriority, const char* pcText) {
  const char* pcName = strchr(pcText, '{');
  const char* pcComma = pcName != nullptr ? strchr(pcName, ',') : nullptr;
  const char* pcRest = pcComma != nullptr ? strstr(pcComma, "}:") : nullptr;
  if (pcRest == nullptr) {
    PLATFORM_JOURNAL("syslog %d ? \"%s\"", nPriority, pcText);
    return;
  }
  std::string sRest;
  for (const char* pc = pcRest + 2; *pc != '\0'; ++pc) {
    sRest += *pc == '\n' ? std::string("\\n") : std::string(1, *pc);
  }
  PLATFORM_JOURNAL("syslog %d %.*s \"%s\"", nPriority, static_cast<int>(pcComma - pcName - 1),
                   pcName + 1, sRest.c_str());
}

}  // namespace

// The test programs take syslog's place, so that what the library sends
// there can be read back.
extern "C" __attribute__((format(printf, 2, 3))) void syslog(int nPriority, const char* pcFormat,
                                                             ...) {
  va_list xArgs;
  va_start(xArgs, pcFormat);
  char* pcText = nullptr;
  const int nLen = vasprintf(&pcText, pcFormat, xArgs);
  va_end(xArgs);
  if (nLen >= 0) {
    check_name(pcText);
    testfw::syslog_entries().push_back({nPriority, pcText});
    journal_line(nPriority, pcText);
    free(pcText);
  }
}
