// The volume processor's neighbour smoothing.
#include "anatomy/analysis_data_process/AnaDatProcess.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "ui/Progress.h"

#include <algorithm>
#include <new>

int CAnaDatProcess2Rotate::lowpassNeighborAverageX(INT64 n) {
  if (!anaData || !anaData->voxels || !anaData->hasAnaData()) return 0;
  const INT64 nx = anaData->dimX, ny = anaData->dimY, nz = anaData->dimZ;
  // A negative half width counts as 0. The window is then the voxel alone, and (g + g) / 2 gives
  // back its grey g.
  n = std::max<INT64>(n, 0);
  WORD* out = new (std::nothrow) WORD[static_cast<size_t>(nx * ny * nz)];
  if (!out) {
    AfxMessageBox("Not enough memory?");
    return 0;
  }
  const WORD* in = anaData->voxels;
  CProgressqv progress;
  progress.showProgress(CString("Minimizing noise..."));
  progress.setRange(0, static_cast<int>(nx));
  for (INT64 x = 0; x < nx; ++x) {
    const INT64 x0 = std::max<INT64>(x - n, 0), x1 = std::min(x + n, nx - 1);
    for (INT64 y = 0; y < ny; ++y) {
      const INT64 y0 = std::max<INT64>(y - n, 0), y1 = std::min(y + n, ny - 1);
      for (INT64 z = 0; z < nz; ++z) {
        const INT64 z0 = std::max<INT64>(z - n, 0), z1 = std::min(z + n, nz - 1);
        // Only the low 12 bits are grey; the bits above are masked off and do not reach the
        // output. The centre is added here and once more by the cube below, hence the count
        // starting at 1.
        double sum = in[(x * ny + y) * nz + z] & 0x0FFF;
        INT64 count = 1;
        for (INT64 i = x0; i <= x1; ++i)
          for (INT64 j = y0; j <= y1; ++j)
            for (INT64 k = z0; k <= z1; ++k) sum += in[(i * ny + j) * nz + k] & 0x0FFF;
        // With n = 1 an inner voxel divides by 1 + 27 = 28, a corner voxel by 1 + 8 = 9.
        count += (x1 - x0 + 1) * (y1 - y0 + 1) * (z1 - z0 + 1);
        out[(x * ny + y) * nz + z] = static_cast<WORD>(sum / static_cast<double>(count));
      }
    }
    progress.setPosition(static_cast<int>(x));
  }
  // Done last, because the loops read the unsmoothed voxels throughout.
  anaData->setVoxels(out, nx, ny, nz);
  return 1;
}
