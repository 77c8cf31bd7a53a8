// Positions of the layer's list walks (documents, views, templates, chosen paths): a position is
// the index of the next item plus one, so that null ends the walk.
#pragma once

#include "afx/Collections.h"

#include <cstddef>

namespace afxui::detail {

template <class List>
POSITION firstIndexPosition(const List& list) {
  return list.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<size_t>(1));
}

// The item at `position` (null past the end or at null) and the position after it.
template <class List>
const typename List::value_type* nextIndexItem(const List& list, POSITION& position) {
  const size_t i = reinterpret_cast<size_t>(position);
  if (i == 0 || i > list.size()) {
    position = nullptr;
    return nullptr;
  }
  position = i < list.size() ? reinterpret_cast<POSITION>(i + 1) : nullptr;
  return &list[i - 1];
}

}  // namespace afxui::detail
