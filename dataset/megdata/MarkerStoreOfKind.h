// A data set's marker store by the kind number that the marker lists and combo boxes use.
#pragma once

#include "dataset/megdata/MEGData6Classify.h"

namespace markerkind {

// 0 triggers, 1 markers, 2 segments, 3 classes, 4 threshold marks, 5 pattern marks; null for
// another number (each list gives its own meaning to the numbers past these).
inline CMarkerManagerqv* commonStore(CMEGData6Classify& data, int kind) {
  switch (kind) {
    case 0: return data.getTrigManager();
    case 1: return data.getMarkerManager();
    case 2: return data.getSegmentManager();
    case 3: return data.getClassManager();
    case 4: return data.getThreshodMkManager();
    case 5: return data.getPatternMkManager();
    default: return nullptr;
  }
}

}  // namespace markerkind
