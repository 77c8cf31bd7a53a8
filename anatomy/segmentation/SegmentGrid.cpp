// The voxel grid of a volume.
#include "anatomy/segmentation/SegmentGrid.h"

#include "anatomy/analysis_data/AnaData9File.h"

namespace seggrid {

// The grid borrows the volume's own words, so writes through it change the volume. A null volume,
// missing voxels or a dimension below 1 gives the invalid default grid, which snapshot answers
// with an empty vector.
Grid gridOf(CAnaDataqv* volume) {
  Grid g;
  if (volume == nullptr || volume->get3DPtData() == nullptr || volume->dimX < 1 || volume->dimY < 1 ||
      volume->dimZ < 1)
    return g;
  g.words = volume->get3DPtData();
  g.nx = volume->dimX;
  g.ny = volume->dimY;
  g.nz = volume->dimZ;
  return g;
}

std::vector<WORD> snapshot(CAnaDataqv* volume) {
  const Grid g = gridOf(volume);
  if (!g.valid()) return {};
  return std::vector<WORD>(g.words, g.words + g.size());
}

}  // namespace seggrid
