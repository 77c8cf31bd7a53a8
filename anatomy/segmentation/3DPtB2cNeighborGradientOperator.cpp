// The neighbour-gradient darkening pass.
#include "anatomy/segmentation/3DPtB2cNeighborGradientOperator.h"

#include <algorithm>
#include <new>
#include <vector>

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/SegmentGrid.h"
#include "ui/Progress.h"

namespace {

struct Offset {
  int dx, dy, dz;
  INT64 step;  // word offset of (dx, dy, dz)
};

}  // namespace

int C3DPtB2cNeighborGradientOperator::gradntNeighbWaterShed(int distance, int gradient, int threshold, int lowReduce,
                                                            int /*highRaise*/) {
  if (distance <= 0 || gradient <= 0 || threshold <= 0 || lowReduce <= 0) return 0;
  if (m_pAnaData == nullptr || !m_pAnaData->hasAnaData()) return 0;
  const seggrid::Grid g = seggrid::gridOf(m_pAnaData);
  if (!g.valid()) return 0;

  // The window is -d..d on each axis: a -d..d-1 window counts only the lower-index side at the
  // far edge, which shifts every darkened valley by one voxel.
  // The ball of offsets, each axis cut to what the volume can hold: trunc(sqrt(s)) <= d is
  // s < (d + 1)^2, so no square root is needed.
  const INT64 d = distance;
  const INT64 rx = std::min<INT64>(d, g.nx - 1), ry = std::min<INT64>(d, g.ny - 1), rz = std::min<INT64>(d, g.nz - 1);
  const INT64 limit = (d + 1) * (d + 1);
  std::vector<Offset> ball;
  WORD* out = nullptr;
  try {
    ball.reserve(static_cast<size_t>((2 * rx + 1) * (2 * ry + 1) * (2 * rz + 1)));
    out = new WORD[static_cast<size_t>(g.size())];
  } catch (const std::bad_alloc&) {
    AfxMessageBox("Not enough memory");
    return 0;
  }
  for (INT64 dx = -rx; dx <= rx; ++dx)
    for (INT64 dy = -ry; dy <= ry; ++dy)
      for (INT64 dz = -rz; dz <= rz; ++dz) {
        if (dx * dx + dy * dy + dz * dz >= limit || (dx == 0 && dy == 0 && dz == 0)) continue;
        ball.push_back(
            Offset{static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(dz), (dx * g.ny + dy) * g.nz + dz});
      }

  CProgressqv progress;
  progress.showProgress("Deleting non-visible (low voxel value) 3D points ...");
  progress.setRange(0, static_cast<int>(std::min<INT64>(g.nx, 0x7FFFFFFF)));
  const WORD* in = g.words;
  for (INT64 x = 0; x < g.nx; ++x) {
    progress.setPosition(static_cast<int>(std::min<INT64>(x, 0x7FFFFFFF)));
    for (INT64 y = 0; y < g.ny; ++y)
      for (INT64 z = 0; z < g.nz; ++z) {
        const INT64 i = g.index(x, y, z);
        const WORD w = in[i];
        const int g0 = segword::grey(w);
        if (w == 0 || g0 >= threshold) {
          out[i] = w;
          continue;
        }
        const int bright = g0 + gradient;
        INT64 k = 0;
        for (const Offset& o : ball) {
          const INT64 xn = x + o.dx, yn = y + o.dy, zn = z + o.dz;
          if (xn < 0 || yn < 0 || zn < 0 || xn >= g.nx || yn >= g.ny || zn >= g.nz) continue;
          if (segword::grey(in[i + o.step]) >= bright) ++k;
        }
        const INT64 grey = std::max<INT64>(0, g0 - k * lowReduce);
        out[i] = static_cast<WORD>(segword::mark(w) | static_cast<WORD>(grey));
      }
  }
  m_pAnaData->setVoxels(out, g.nx, g.ny, g.nz);
  return 1;
}
