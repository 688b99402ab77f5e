// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 The libtervane developers
// Walks over the framework's circular lists. The next node is taken only
// after the body has run, so nodes appended meanwhile are walked too.
#ifndef TERVANE_OBJLIST_WALK_H
#define TERVANE_OBJLIST_WALK_H

#include "tervane/objlist.h"

namespace tervane {

template <class Node>
class ListRange {
 public:
  class Iterator {
   public:
    Iterator(Node* pxNode, const Node* pxHead) : pxNode_(pxNode), pxHead_(pxHead) {}
    Node* operator*() const { return pxNode_; }
    Iterator& operator++() {
      pxNode_ = pxNode_->pxNext;
      return *this;
    }
    // A null link ends the walk as the head does.
    bool operator!=(const Iterator& /*end*/) const {
      return pxNode_ != nullptr && pxNode_ != pxHead_;
    }

   private:
    Node* pxNode_;
    const Node* pxHead_;
  };

  explicit ListRange(Node* pxHead) : pxHead_(pxHead) {}
  Iterator begin() const { return {pxHead_ != nullptr ? pxHead_->pxNext : nullptr, pxHead_}; }
  Iterator end() const { return {nullptr, pxHead_}; }

 private:
  Node* pxHead_;
};

inline ListRange<ObjList> objects(ObjList* pxHead) { return ListRange<ObjList>(pxHead); }
inline ListRange<ParamList> params(ParamList* pxHead) { return ListRange<ParamList>(pxHead); }
inline ListRange<ParamList> params(ObjList* pxObj) {
  return ListRange<ParamList>(pxObj != nullptr ? &pxObj->xParamList : nullptr);
}

}  // namespace tervane

#endif
