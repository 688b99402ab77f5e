// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
#include "host_database.h"

#include <stdio.h>
#include <string.h>

#include "platform/platform.h"

namespace host {

// One entry per model parameter, in kModel's order, which fill() needs for its grouping. Each
// entry points into the constant table, so the pointers stay valid.
HostDatabase::HostDatabase() {
  for (const ModelParam& xModel : framework::kModel) {
    axValues_.push_back({&xModel, xModel.pcDefault});
  }
}

// One line per parameter: "OBJECT ID NAME=VALUE".
bool HostDatabase::load(const char* pcPath) {
  FILE* pxFile = fopen(pcPath, "r");
  if (pxFile == nullptr) {
    return true;  // a first run starts from the defaults
  }
  bool bGood = true;
  char sLine[2048];
  while (fgets(sLine, sizeof(sLine), pxFile) != nullptr) {
    sLine[strcspn(sLine, "\n")] = '\0';
    if (sLine[0] == '#' || sLine[0] == '\0') {
      continue;
    }
    char sObject[256] = {};
    int nId = 0;
    int nUsed = 0;
    // %n is not counted in the result, so 2 means both object and identifier were read. nUsed is
    // then the offset of the name.
    if (sscanf(sLine, "%255s %d %n", sObject, &nId, &nUsed) != 2) {
      bGood = false;
      continue;
    }
    // The first '=' after the identifier ends the name, so a value may itself contain '='. The
    // name is not compared: "Device.X_VENDOR_COM_Mcast 5 DownStreamIntrf=br0" sets parameter 5 to
    // "br0" by its identifier. Identifier 0 finds nothing here, because no name is passed.
    const char* pcEq = strchr(sLine + nUsed, '=');
    Stored* pxStored = find(sObject, static_cast<int16_t>(nId), nullptr);
    if (pcEq == nullptr || pxStored == nullptr) {
      fprintf(stderr, "database: line not understood: %s\n", sLine);
      bGood = false;
      continue;
    }
    pxStored->sValue = pcEq + 1;
  }
  fclose(pxFile);
  return bGood;
}

bool HostDatabase::save(const char* pcPath) const {
  FILE* pxFile = fopen(pcPath, "w");
  if (pxFile == nullptr) {
    return false;
  }
  fprintf(pxFile, "# tervane-host database: object, identifier, name=value\n");
  for (const Stored& xStored : axValues_) {
    fprintf(pxFile, "%s %d %s=%s\n", xStored.pxModel->pcObject, xStored.pxModel->nId,
            xStored.pxModel->pcName, xStored.sValue.c_str());
  }
  // Output is buffered, so a write error such as a full disk may only show when the file is
  // closed.
  return fclose(pxFile) == 0;
}

// Regroups the flat values into objects. Neighbours with the same path share one object, as in
// framework::default_objects.
int HostDatabase::fill(ObjList* pxHead) const {
  std::vector<framework::Object> axObjects;
  for (const Stored& xStored : axValues_) {
    if (axObjects.empty() || axObjects.back().sName != xStored.pxModel->pcObject) {
      axObjects.push_back({xStored.pxModel->pcObject, {}});
    }
    axObjects.back().axParams.push_back(
        {xStored.pxModel->nId, xStored.pxModel->pcName, xStored.sValue});
  }
  return framework::answer_read(axObjects, pxHead);
}

void HostDatabase::take(const ObjList* pxHead) {
  for (const ObjList* pxObj = pxHead->pxNext; pxObj != pxHead; pxObj = pxObj->pxNext) {
    const ParamList* pxParams = &pxObj->xParamList;
    for (const ParamList* pxParam = pxParams->pxNext; pxParam != pxParams;
         pxParam = pxParam->pxNext) {
      Stored* pxStored = find(pxObj->sObjName, pxParam->nParamId, pxParam->sParamName);
      if (pxStored == nullptr) {
        printf("  database: no parameter %s %s (id %d), not stored\n", pxObj->sObjName,
               pxParam->sParamName, pxParam->nParamId);
        continue;
      }
      // Equal values are neither printed nor stored again, so the output lists real changes only.
      if (pxStored->sValue != pxParam->sParamValue) {
        printf("  database: %s.%s (id %d) \"%s\" -> \"%s\"\n", pxStored->pxModel->pcObject,
               pxStored->pxModel->pcName, pxStored->pxModel->nId, pxStored->sValue.c_str(),
               pxParam->sParamValue);
        pxStored->sValue = pxParam->sParamValue;
      }
    }
  }
}

const std::string& HostDatabase::value(int16_t nId) const {
  // Static, so that a reference can be returned for an unknown identifier. Identifiers are unique
  // across the three objects, which is why the search needs no object path.
  static const std::string sNone;
  for (const Stored& xStored : axValues_) {
    if (xStored.pxModel->nId == nId) {
      return xStored.sValue;
    }
  }
  return sNone;
}

// By identifier; a parameter the library added without one goes by name.
Stored* HostDatabase::find(const char* pcObject, int16_t nId, const char* pcName) {
  for (Stored& xStored : axValues_) {
    if (strcmp(xStored.pxModel->pcObject, pcObject) != 0) {
      continue;
    }
    // A nonzero identifier decides alone and the name is ignored; with 0 the name must be given
    // and match exactly.
    if (nId != 0 ? xStored.pxModel->nId == nId
                 : pcName != nullptr && strcmp(xStored.pxModel->pcName, pcName) == 0) {
      return &xStored;
    }
  }
  return nullptr;
}

}  // namespace host
