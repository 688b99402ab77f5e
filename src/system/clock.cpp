// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include "system/clock.h"

#include <time.h>

namespace tervane::sys {

int64_t monotonic_ms() {
  timespec xNow = {};
  clock_gettime(CLOCK_MONOTONIC, &xNow);
  return int64_t{xNow.tv_sec} * 1000 + xNow.tv_nsec / 1000000;
}

void pause_ns(long nNs) {
  const timespec xStep = {0, nNs};
  nanosleep(&xStep, nullptr);
}

}  // namespace tervane::sys
