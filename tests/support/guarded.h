// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Bytes that end where a page ends, with an unmapped page behind them: a
// read or write one byte past their end faults at once, also without a
// sanitizer.
#ifndef TERVANE_TEST_GUARDED_H
#define TERVANE_TEST_GUARDED_H

#include <stddef.h>

#include <string>

namespace testfw {

class Guarded {
 public:
  // sBytes, copied without a NUL, as the last bytes before the guard.
  explicit Guarded(const std::string& sBytes);
  ~Guarded();
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;
  char* data() { return pcData_; }
  size_t size() const { return unSize_; }

 private:
  void* pvMap_ = nullptr;
  size_t unMapped_ = 0;
  char* pcData_ = nullptr;
  size_t unSize_ = 0;
};

}  // namespace testfw

#endif
