// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// McastConfig as text for assertions.
#ifndef TERVANE_TEST_CONFIG_TEXT_H
#define TERVANE_TEST_CONFIG_TEXT_H

#include <string>

#include "tervane/mcast_config.h"

namespace testfw {
// "field=value" for every integer that is not 0 and text that is not
// empty, in record order (integers first), separated by blanks.
std::string set_fields(const McastConfig& xCfg);
}  // namespace testfw

#endif
