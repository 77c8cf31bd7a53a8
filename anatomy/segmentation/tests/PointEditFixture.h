// The goldens of scripts/make_segmentation_edit_goldens.py and a point set over a small volume,
// shared by the tests of the point operators and the edit layer.
#pragma once

#include <algorithm>
#include <vector>

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/3DPtB.h"
#include "display/slice_renderer/AtmDta2DRnd.h"

namespace editgoldens {
struct WatershedCase {
  int volume, distance, gradient, threshold, lowReduce;
  std::vector<int> changes;  // index, new word pairs
};
struct InteriorCase {
  int volume, minimum;
  std::vector<int> changes;
};
struct SkinCase {
  int volume, side, whole, plane, posA, posB;  // side 0 back .. 5 right, 6 all six
  std::vector<int> changes;
};
}  // namespace editgoldens

#include "anatomy/segmentation/tests/data/p17eng1/EditGoldens.inc"

namespace pointedit {

// A point set (of class P) over its own copy of the words; display slices mid-axis.
template <class P>
struct Volume {
  Volume(int nx, int ny, int nz, const std::vector<WORD>& words) {
    WORD* block = new WORD[words.size()];
    std::copy(words.begin(), words.end(), block);
    ana.setVoxels(block, nx, ny, nz);
    ana.planeX = nx / 2, ana.planeY = ny / 2, ana.planeZ = nz / 2;
    points.m_pAnaData = &ana;
    points.getAnaDataRnd(true)->anaData = &ana;
  }
  explicit Volume(int golden)
      : Volume(editgoldens::kSizes.at(golden), editgoldens::kSizes.at(golden), editgoldens::kSizes.at(golden),
               editgoldens::kVolumes.at(golden)) {}
  std::vector<WORD> words() const {
    return std::vector<WORD>(ana.get3DPtData(), ana.get3DPtData() + ana.dimX * ana.dimY * ana.dimZ);
  }
  INT64 index(INT64 x, INT64 y, INT64 z) const { return (x * ana.dimY + y) * ana.dimZ + z; }
  WORD at(INT64 x, INT64 y, INT64 z) const { return ana.get3DPtData()[index(x, y, z)]; }
  CAnaDataqv ana;
  P points;
};

// The words with the golden's (index, word) changes applied.
inline std::vector<WORD> applied(const std::vector<WORD>& before, const std::vector<int>& changes) {
  std::vector<WORD> w = before;
  for (size_t i = 0; i + 1 < changes.size(); i += 2)
    w.at(static_cast<size_t>(changes[i])) = static_cast<WORD>(changes[i + 1]);
  return w;
}

}  // namespace pointedit
