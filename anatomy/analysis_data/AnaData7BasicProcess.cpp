// Box edits, mark removal, grey rescaling and cube replacement.
#include "anatomy/analysis_data/AnaData7BasicProcess.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/3Dxyz2li.h"
#include "core/geometry/VoxelGridSteps.h"
#include "ui/3DSelect.h"

#include <algorithm>

// Edits the voxel block in place or replaces it. The centred forms delete3DRect and cropCube turn
// a centre and sizes into box ends and pass them to clearCube and isolateCube, which leave the
// work to voxelgrid. The mark and scaling methods run over all dimX * dimY * dimZ words, and
// setProcessedData installs a new block with its sizes and spacing.
int CAnaData7BasicProcess::clearCube(INT64 x0, INT64 x1, INT64 y0, INT64 y1, INT64 z0, INT64 z1) {
  return voxelgrid::clearBox(hasAnaData() != 0, voxels, dimX, dimY, dimZ, x0, x1, y0, y1, z0, z1);
}

int CAnaData7BasicProcess::delete3DRect(INT64 cx, INT64 cy, INT64 cz, INT64 wx, INT64 wy, INT64 wz) {
  // Halves are integers and both ends belong to the box, so widths 4 and 5 around centre 10 both
  // clear 8 to 12.
  return clearCube(cx - wx / 2, cx + wx / 2, cy - wy / 2, cy + wy / 2, cz - wz / 2, cz + wz / 2);
}

int CAnaData7BasicProcess::isolateCube(INT64 x0, INT64 x1, INT64 y0, INT64 y1, INT64 z0, INT64 z1) {
  return voxelgrid::isolateBox(hasAnaData() != 0, voxels, dimX, dimY, dimZ, x0, x1, y0, y1, z0, z1);
}

int CAnaData7BasicProcess::cropCube(INT64 cx, INT64 cy, INT64 cz, INT64 wx, INT64 wy, INT64 wz) {
  return isolateCube(cx - wx / 2, cx + wx / 2, cy - wy / 2, cy + wy / 2, cz - wz / 2, cz + wz / 2);
}

int CAnaData7BasicProcess::cleanMarkers() {
  if (!hasAnaData()) return 0;
  const INT64 n = dimX * dimY * dimZ;
  // The low 12 bits are the grey value and the upper four the mark: 0x3064 becomes 0x0064.
  for (INT64 i = 0; i < n; ++i) voxels[i] &= 0x0FFF;
  return 1;
}

int CAnaData7BasicProcess::scaleUnmarkGray0x0FFF() {
  if (!hasAnaData()) return 0;
  const INT64 n = dimX * dimY * dimZ;
  const auto [lo, hi] = std::minmax_element(voxels, voxels + n);
  const INT32 range = static_cast<INT32>(*hi) - static_cast<INT32>(*lo);
  if (range < 1) {
    // Every word is the same: there is no factor to scale by, and the cube stays as it was.
    CString text;
    text.Format("Data range (%d) is too small!", range);
    AfxMessageBox(text);
    return 0;
  }
  grayFactor = 4094.0 / range;
  for (INT64 i = 0; i < n; ++i) {
    const double v = static_cast<double>(voxels[i]) * grayFactor;
    // The upper limit is needed because the lowest word is not subtracted: words from 1000 to 3000
    // give the factor 2.047, and 3000 would become 6141.
    voxels[i] = static_cast<WORD>(std::min(std::max(static_cast<INT64>(v), INT64(0)), INT64(4094)));
  }
  return 1;
}

int CAnaData7BasicProcess::setProcessedData(INT64 x, INT64 y, INT64 z, double sx, double sy, double sz,
                                            WORD* block) {
  if (!block || voxelCount(x, y, z) < 1) {
    // An empty or impossible cube would leave sizes that describe no block.
    delete[] block;
    return 0;
  }
  // From here the volume holds the block, so the caller must not release it.
  setVoxels(block, x, y, z);
  voxelgrid::takeSpacing(spaceX, spaceY, spaceZ, sx, sy, sz, selector, x, y, z);
  invalidateVlmRndParam(true);
  return 1;
}

INT64 CAnaData7BasicProcess::getWinCW4Show(INT64 pos, INT64 centre, INT64 width) const {
  // This also keeps width - 1 from being 0 in the division below.
  if (width < 2) return 0;
  const double c = static_cast<double>(centre) - 0.5;
  const INT64 h = (width - 1) / 2;
  // Centre 100 and width 11 give c = 99.5 and h = 5: positions up to 94 return showMin2D and those
  // from 105 showMax2D. Between them the value rises linearly: with greys 0 to 1000 and showMin2D
  // = 0, position 100 gives 1000 * (0.05 + 0.5) = 550.
  if (c - static_cast<double>(h) >= static_cast<double>(pos)) return showMin2D;
  if (static_cast<double>(pos) > c + static_cast<double>(h)) return showMax2D;
  return static_cast<INT32>(static_cast<double>(grayMax - grayMin) *
                                ((static_cast<double>(pos) - c) / static_cast<double>(width - 1) + 0.5) +
                            static_cast<double>(showMin2D));
}

int CAnaData7BasicProcess::selectCenterDimension2VoxelRange(INT64, INT64, INT64, INT64, INT64, INT64, INT64&,
                                                            INT64&, INT64&, INT64&, INT64&, INT64&) const {
  return 1;
}
