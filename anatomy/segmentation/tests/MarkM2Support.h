// A point set over a copy of a small fixture volume, for the mark exchange, border and growth
// tests, and the golden table both of them read.
#pragma once

#include "anatomy/segmentation/3DPtB.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "display/slice_renderer/AtmDta2DRnd.h"

#include <algorithm>
#include <vector>

#include "anatomy/segmentation/tests/data/p17eng4/MarkM2Goldens.inc"

namespace markm2test {

// The protected axis-line borders, reachable for the tests.
class Points : public C3DPtBqv {
 public:
  using C3DPtB4MarkM2::markMka_Edge_Mkb_A2MinMax;
  using C3DPtB4MarkM2::markMka_Edge_Mkb_B2MinMax;
  using C3DPtB4MarkM2::setNewMk2;
};

struct Volume {
  Volume(INT64 nx, INT64 ny, INT64 nz, const std::vector<unsigned short>& words) {
    WORD* block = new WORD[static_cast<size_t>(nx * ny * nz)];
    std::copy(words.begin(), words.end(), block);
    ana.setVoxels(block, nx, ny, nz);
    ana.planeX = nx / 2, ana.planeY = ny / 2, ana.planeZ = nz / 2;
    points.m_pAnaData = &ana;
    points.getAnaDataRnd(true)->anaData = &ana;
  }
  // A cube of the golden volumes.
  explicit Volume(int golden)
      : Volume(markm2golden::kSizes.at(static_cast<size_t>(golden)), markm2golden::kSizes.at(static_cast<size_t>(golden)),
               markm2golden::kSizes.at(static_cast<size_t>(golden)), markm2golden::kVolumes.at(static_cast<size_t>(golden))) {}
  // nx * ny * nz words of one value.
  Volume(INT64 nx, INT64 ny, INT64 nz, WORD fill)
      : Volume(nx, ny, nz, std::vector<unsigned short>(static_cast<size_t>(nx * ny * nz), fill)) {}

  std::vector<unsigned short> words() const {
    return std::vector<unsigned short>(ana.get3DPtData(), ana.get3DPtData() + ana.dimX * ana.dimY * ana.dimZ);
  }
  WORD& at(INT64 x, INT64 y, INT64 z) { return ana.get3DPtData()[(x * ana.dimY + y) * ana.dimZ + z]; }

  CAnaDataqv ana;
  Points points;
};

// The words a golden case expects.
inline std::vector<unsigned short> expected(const markm2golden::Case& c) {
  std::vector<unsigned short> w = markm2golden::kVolumes.at(static_cast<size_t>(c.volume));
  for (size_t i = 0; i + 1 < c.changes.size(); i += 2)
    w[static_cast<size_t>(c.changes[i])] = static_cast<unsigned short>(c.changes[i + 1]);
  return w;
}

}  // namespace markm2test
