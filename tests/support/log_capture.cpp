#include "support/log_capture.h"

#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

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

// The test programs take syslog's place, so that what the library sends
// there can be read back.
extern "C" __attribute__((format(printf, 2, 0))) void vsyslog(int nPriority, const char* pcFormat,
                                                              va_list xArgs) {
  char* pcText = nullptr;
  if (vasprintf(&pcText, pcFormat, xArgs) >= 0) {
    testfw::syslog_entries().push_back({nPriority, pcText});
    free(pcText);
  }
}
