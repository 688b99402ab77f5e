// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include "support/descriptors.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace testfw {

void with_descriptors_left(int nFree, const std::function<void()>& fnBody) {
  rlimit xOld = {};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &xOld), 0);
  // open() takes the lowest free descriptor, 0 too when standard input is
  // closed.
  const int nLowestFree = open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(nLowestFree, 0);
  close(nLowestFree);
  const rlimit xNone = {static_cast<rlim_t>(nLowestFree + nFree), xOld.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &xNone), 0);
  fnBody();
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &xOld), 0);
}

void with_no_descriptor_left(const std::function<void()>& fnBody) {
  with_descriptors_left(0, [&] {
    const int nRefused = open("/dev/null", O_RDONLY | O_CLOEXEC);
    EXPECT_LT(nRefused, 0) << "the limit refused no descriptor";
    fnBody();
  });
}

}  // namespace testfw
