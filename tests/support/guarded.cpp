// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include "support/guarded.h"

#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

namespace testfw {

// Maps whole pages, closes the last one to access and copies the bytes flush against it; the
// destructor unmaps the lot.
Guarded::Guarded(const std::string& sBytes) : unSize_(sBytes.size()) {
  const auto unPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  // Rounds up and adds a page: with 4096-byte pages, 5 bytes give 8192 and start at offset 8187;
  // none give 4096, so data() points at the guard itself.
  const size_t unData = ((unSize_ + unPage - 1) / unPage + 1) * unPage;
  unMapped_ = unData + unPage;
  pvMap_ = mmap(nullptr, unMapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pvMap_ == MAP_FAILED) {
    abort();
  }
  auto* pcBase = static_cast<char*>(pvMap_);
  mprotect(pcBase + unData, unPage, PROT_NONE);
  pcData_ = pcBase + unData - unSize_;
  memcpy(pcData_, sBytes.data(), unSize_);
}

Guarded::~Guarded() { munmap(pvMap_, unMapped_); }

}  // namespace testfw
