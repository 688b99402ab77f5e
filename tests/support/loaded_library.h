// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The fixture of the tests that meet the shipped library as the framework
// does: a fresh sandbox and database, and libtervane.so opened with dlopen.
#ifndef TERVANE_TEST_LOADED_LIBRARY_H
#define TERVANE_TEST_LOADED_LIBRARY_H

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "support/operations.h"

namespace testfw {

class LoadedLibraryTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  template <class T>
  T* symbol(const char* pcName) const {
    return static_cast<T*>(dlsym(pvLib_, pcName));
  }
  HandlerFn handler() const;
  void* pvLib_ = nullptr;
};

}  // namespace testfw

#endif
