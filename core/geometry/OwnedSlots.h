// A fixed array of owned object slots (null for an empty slot) with a count and a current slot,
// as the lists of dipoles and of volumes keep them.
#pragma once

#include <cstddef>

namespace ownedslots {

// Deletes every object and empties its slot.
template <class T, std::size_t N>
void deleteAll(T* (&slots)[N]) {
  for (T*& slot : slots) {
    delete slot;
    slot = nullptr;
  }
}

// Deletes every object and leaves the list empty with no current slot; 1.
template <class T, std::size_t N, class Count>
int clear(T* (&slots)[N], Count& total, int& current) {
  deleteAll(slots);
  total = 0;
  current = -1;
  return 1;
}

}  // namespace ownedslots
