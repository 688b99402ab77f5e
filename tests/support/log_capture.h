// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// What reached syslog and standard output during a test.
#ifndef TERVANE_TEST_LOG_CAPTURE_H
#define TERVANE_TEST_LOG_CAPTURE_H

#include <string>
#include <vector>

namespace testfw {

struct SyslogEntry {
  int nPriority;
  std::string sText;
};

// Messages sent to syslog since the last clear.
std::vector<SyslogEntry>& syslog_entries();
// All syslog texts joined, one per line.
std::string syslog_text();
// The same without each line's "libtervane{FUNCTION, LINE}:" prefix.
std::string syslog_messages();

// Runs fn with standard output redirected, and returns what it printed.
template <class F>
std::string capture_stdout(F fn);

class StdoutCapture {
 public:
  StdoutCapture();
  ~StdoutCapture();
  StdoutCapture(const StdoutCapture&) = delete;
  StdoutCapture& operator=(const StdoutCapture&) = delete;
  std::string finish();

 private:
  int nSaved_ = -1;
  int nFile_ = -1;
};

template <class F>
std::string capture_stdout(F fn) {
  StdoutCapture xCapture;
  fn();
  return xCapture.finish();
}

}  // namespace testfw

#endif
