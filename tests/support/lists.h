// Building the framework's lists for a request, and reading them back.
#ifndef TERVANE_TEST_LISTS_H
#define TERVANE_TEST_LISTS_H

#include <string>
#include <utility>
#include <vector>

#include "support/framework.h"
#include "tervane/objlist.h"

namespace testfw {

// A list head as the framework makes one, filled with copies of axObjects.
ObjList* make_list(const std::vector<Object>& axObjects);
void free_list(ObjList* pxList);
std::vector<Object> read_list(const ObjList* pxList);

// A notification's name=value parameters, owned by the caller.
class NotifyParams {
 public:
  explicit NotifyParams(const std::vector<std::pair<std::string, std::string>>& axPairs);
  ~NotifyParams();
  NotifyParams(const NotifyParams&) = delete;
  NotifyParams& operator=(const NotifyParams&) = delete;
  ParamList* head() { return &xHead_; }

 private:
  ParamList xHead_{};
};

// Compact text of a list for assertions: "Obj{id:name=value,...};..."
std::string describe(const std::vector<Object>& axObjects);

}  // namespace testfw

#endif
