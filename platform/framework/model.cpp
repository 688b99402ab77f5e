// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include "framework/model.h"

#include <string.h>
#include <strings.h>

namespace framework {

// The identifier alone is not enough: it must belong to the named object, so 18 is found under
// kIgmp and gives null under kMld.
const ModelParam* find_param(const char* pcObject, int16_t nId) {
  for (const ModelParam& xModel : kModel) {
    if (xModel.nId == nId && strcmp(xModel.pcObject, pcObject) == 0) {
      return &xModel;
    }
  }
  return nullptr;
}

// QueryInterval and eleven other names occur under both IGMP and MLD, so the object decides which
// entry is meant.
const ModelParam* find_param(const char* pcObject, const char* pcName) {
  for (const ModelParam& xModel : kModel) {
    if (strcmp(xModel.pcName, pcName) == 0 && strcmp(xModel.pcObject, pcObject) == 0) {
      return &xModel;
    }
  }
  return nullptr;
}

const char* object_path(const char* pcShort) {
  if (strcasecmp(pcShort, "Mcast") == 0) {
    return kTop;
  }
  if (strcasecmp(pcShort, "IGMP") == 0) {
    return kIgmp;
  }
  if (strcasecmp(pcShort, "MLD") == 0) {
    return kMld;
  }
  // A full path or an unknown name comes back as the same pointer, so the result may live no
  // longer than the argument.
  return pcShort;
}

}  // namespace framework
