// Moving one element of an array to another place.
#pragma once

#include <algorithm>
#include <utility>

namespace afx {

// Swaps v[from] and v[to], or with `move` takes v[from] out and puts it in at `to`, the elements
// between closing up. Both indices must lie in the array.
template <class T>
void moveOrSwap(T* v, int from, int to, bool move) {
  if (!move)
    std::swap(v[from], v[to]);
  else if (from < to)
    std::rotate(v + from, v + from + 1, v + to + 1);
  else
    std::rotate(v + to, v + from, v + from + 1);
}

}  // namespace afx
