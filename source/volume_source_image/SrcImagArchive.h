// Record layouts of the volume image libraries list their fields once for both directions.
#pragma once

#include "afx/Archive.h"

namespace srcimgarchive {

// Each field in the archive's direction (written when it stores, read when it loads), in order;
// the fields may be of different types.
template <class... T>
void transfer(CArchive& ar, T&... fields) {
  (exchange(ar, fields), ...);
}

}  // namespace srcimgarchive
