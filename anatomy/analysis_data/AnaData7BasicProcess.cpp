// Box edits, mark removal, grey rescaling and cube replacement.
#include "anatomy/analysis_data/AnaData7BasicProcess.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/3Dxyz2li.h"
#include "ui/3DSelect.h"

#include <algorithm>

namespace {

INT64 clampTo(INT64 v, INT64 size) { return std::min(std::max<INT64>(v, 0), size - 1); }

}  // namespace

int CAnaData7BasicProcess::clearCube(INT64 x0, INT64 x1, INT64 y0, INT64 y1, INT64 z0, INT64 z1) {
  if (!hasAnaData()) {
    AfxMessageBox("Clean empty cube");
    return 0;
  }
  x0 = clampTo(x0, dimX);
  x1 = clampTo(x1, dimX);
  y0 = clampTo(y0, dimY);
  y1 = clampTo(y1, dimY);
  z0 = clampTo(z0, dimZ);
  z1 = clampTo(z1, dimZ);
  if (z0 > z1) return 1;
  for (INT64 x = x0; x <= x1; ++x)
    for (INT64 y = y0; y <= y1; ++y) std::fill_n(voxels + x * dimY * dimZ + y * dimZ + z0, z1 - z0 + 1, WORD(0));
  return 1;
}

int CAnaData7BasicProcess::delete3DRect(INT64 cx, INT64 cy, INT64 cz, INT64 wx, INT64 wy, INT64 wz) {
  return clearCube(cx - wx / 2, cx + wx / 2, cy - wy / 2, cy + wy / 2, cz - wz / 2, cz + wz / 2);
}

int CAnaData7BasicProcess::isolateCube(INT64 x0, INT64 x1, INT64 y0, INT64 y1, INT64 z0, INT64 z1) {
  if (!hasAnaData()) {
    AfxMessageBox("Clean empty cube");
    return 0;
  }
  const INT64 lx = clampTo(x0, dimX), ly = clampTo(y0, dimY), lz = clampTo(z0, dimZ);
  const INT64 hx = x1 == -1 ? dimX - 1 : clampTo(x1, dimX);
  const INT64 hy = y1 == -1 ? dimY - 1 : clampTo(y1, dimY);
  const INT64 hz = z1 == -1 ? dimZ - 1 : clampTo(z1, dimZ);
  for (INT64 x = 0; x < dimX; ++x) {
    const bool xOut = x < lx || x > hx;
    for (INT64 y = 0; y < dimY; ++y) {
      WORD* line = voxels + x * dimY * dimZ + y * dimZ;
      const bool out = xOut || y < ly || y > hy;
      for (INT64 z = 0; z < dimZ; ++z)
        if (out || z < lz || z > hz) line[z] = 0;
    }
  }
  return 1;
}

int CAnaData7BasicProcess::cropCube(INT64 cx, INT64 cy, INT64 cz, INT64 wx, INT64 wy, INT64 wz) {
  return isolateCube(cx - wx / 2, cx + wx / 2, cy - wy / 2, cy + wy / 2, cz - wz / 2, cz + wz / 2);
}

int CAnaData7BasicProcess::cleanMarkers() {
  if (!hasAnaData()) return 0;
  const INT64 n = dimX * dimY * dimZ;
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
  setVoxels(block, x, y, z);
  spaceX = sx;
  spaceY = sy;
  spaceZ = sz;
  if (selector) {
    selector->m_nSizeX = x;
    selector->m_nSizeY = y;
    selector->m_nSizeZ = z;
  }
  invalidateVlmRndParam(true);
  return 1;
}

INT64 CAnaData7BasicProcess::getWinCW4Show(INT64 pos, INT64 centre, INT64 width) const {
  if (width < 2) return 0;
  const double c = static_cast<double>(centre) - 0.5;
  const INT64 h = (width - 1) / 2;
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
