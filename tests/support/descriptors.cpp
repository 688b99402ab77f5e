// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include "support/descriptors.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace testfw {

void with_no_descriptor_left(const std::function<void()>& fnBody) {
  rlimit xOld = {};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &xOld), 0);
  const int nLowestFree = dup(0);
  ASSERT_GE(nLowestFree, 0);
  close(nLowestFree);
  const rlimit xNone = {static_cast<rlim_t>(nLowestFree), xOld.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &xNone), 0);
  const int nRefused = dup(0);
  fnBody();
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &xOld), 0);
  ASSERT_LT(nRefused, 0) << "the limit refused no descriptor";
}

}  // namespace testfw
