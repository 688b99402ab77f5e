// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// The stand-in framework's configuration database: one value per parameter
// of the model, kept in a small text file between runs.
#ifndef TERVANE_HOST_DATABASE_H
#define TERVANE_HOST_DATABASE_H

#include <string>
#include <vector>

#include "framework/model.h"
#include "framework/stored_objects.h"
#include "tervane/objlist.h"

namespace host {

using framework::ModelParam;

struct Stored {
  const ModelParam* pxModel;
  std::string sValue;
};

class HostDatabase {
 public:
  HostDatabase();
  // Takes the values of pcPath, when it exists; false when a line is bad.
  bool load(const char* pcPath);
  bool save(const char* pcPath) const;

  // Fills a list as the framework's read does (framework::answer_read).
  int fill(ObjList* pxHead) const;
  // Writes the parameters of a list the library gave back into the
  // database, printing each change; unknown parameters are reported.
  void take(const ObjList* pxHead);

  const std::vector<Stored>& values() const { return axValues_; }
  const std::string& value(int16_t nId) const;

 private:
  Stored* find(const char* pcObject, int16_t nId, const char* pcName);
  std::vector<Stored> axValues_;
};

}  // namespace host

#endif
