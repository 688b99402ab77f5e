/*
 * Looks up parameters in the kModel table by object path plus identifier or name, and turns short
 * object names into paths. Lookups match exactly and give null when nothing fits; short names
 * ignore case, and an unknown one is returned unchanged.
 */
#include "model.h"

#include <string.h>
#include <strings.h>

namespace host {

const ParamSpec* find_param(const char* pcObject, int16_t nId) {
  for (const ParamSpec& xSpec : kModel) {
    if (xSpec.nId == nId && strcmp(xSpec.pcObject, pcObject) == 0) {
      return &xSpec;
    }
  }
  return nullptr;
}

const ParamSpec* find_param(const char* pcObject, const char* pcName) {
  for (const ParamSpec& xSpec : kModel) {
    if (strcmp(xSpec.pcName, pcName) == 0 && strcmp(xSpec.pcObject, pcObject) == 0) {
      return &xSpec;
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
  return pcShort;
}

}  // namespace host
