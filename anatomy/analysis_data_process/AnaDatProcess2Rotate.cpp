// The volume processor's neighbour smoothing and border extension.
#include "anatomy/analysis_data_process/AnaDatProcess2Rotate.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcessGeometry.h"
#include "ui/Progress.h"

#include <algorithm>
#include <new>

namespace {

constexpr WORD kGrey = 0x0FFF;

// The frame the three smoothing operations share: allocates the output, runs `voxel` for
// every (x, y, z) with the inclusive neighbour bounds of half width n, installs the result.
template <class F>
int smooth(CAnaDataqv* volume, INT64 n, const char* text, const char* memoryText, F&& voxel) {
  const INT64 nx = volume->dimX, ny = volume->dimY, nz = volume->dimZ;
  n = std::max<INT64>(n, 0);
  WORD* out = new (std::nothrow) WORD[static_cast<size_t>(nx * ny * nz)];
  if (!out) {
    AfxMessageBox(memoryText);
    return 0;
  }
  CProgressqv progress;
  progress.showProgress(CString(text));
  progress.setRange(0, static_cast<int>(nx));
  for (INT64 x = 0; x < nx; ++x) {
    const INT64 x0 = std::max<INT64>(x - n, 0), x1 = std::min(x + n, nx - 1);
    for (INT64 y = 0; y < ny; ++y) {
      const INT64 y0 = std::max<INT64>(y - n, 0), y1 = std::min(y + n, ny - 1);
      for (INT64 z = 0; z < nz; ++z) {
        const INT64 z0 = std::max<INT64>(z - n, 0), z1 = std::min(z + n, nz - 1);
        out[(x * ny + y) * nz + z] = voxel(x, y, z, x0, x1, y0, y1, z0, z1);
      }
    }
    progress.setPosition(static_cast<int>(x));
  }
  volume->setVoxels(out, nx, ny, nz);
  volume->invalidateVlmRndParam(true);
  return 1;
}

double cubeSum(const WORD* in, INT64 ny, INT64 nz, INT64 x0, INT64 x1, INT64 y0, INT64 y1, INT64 z0, INT64 z1) {
  double sum = 0;
  for (INT64 i = x0; i <= x1; ++i)
    for (INT64 j = y0; j <= y1; ++j)
      for (INT64 k = z0; k <= z1; ++k) sum += in[(i * ny + j) * nz + k] & kGrey;
  return sum;
}

}  // namespace

int CAnaDatProcess2Rotate::lowpassNeighborAverage(INT64 n) {
  if (!anaData || !anaData->hasAnaData()) return 0;
  const WORD* in = anaData->voxels;
  const INT64 ny = anaData->dimY, nz = anaData->dimZ;
  const int done = smooth(anaData, n, "Miniming artifacts...", "Not enough memory",
                          [&](INT64 x, INT64 y, INT64 z, INT64 x0, INT64 x1, INT64 y0, INT64 y1, INT64 z0, INT64 z1) {
                            // The voxel once and three symmetric lines through it, each
                            // holding the voxel again.
                            double sum = in[(x * ny + y) * nz + z] & kGrey;
                            for (INT64 i = x0; i <= x1; ++i) sum += in[(i * ny + y) * nz + z] & kGrey;
                            for (INT64 j = y0; j <= y1; ++j) sum += in[(x * ny + j) * nz + z] & kGrey;
                            for (INT64 k = z0; k <= z1; ++k) sum += in[(x * ny + y) * nz + k] & kGrey;
                            const INT64 count = 1 + (x1 - x0 + 1) + (y1 - y0 + 1) + (z1 - z0 + 1);
                            return static_cast<WORD>(sum / static_cast<double>(count));
                          });
  if (done) updateAnaData2DShow();
  return done;
}

int CAnaDatProcess2Rotate::lowpassNeighborAverageS(INT64 n, unsigned short threshold) {
  if (!anaData || !anaData->hasAnaData()) return 0;
  const WORD* in = anaData->voxels;
  const INT64 ny = anaData->dimY, nz = anaData->dimZ;
  const int done = smooth(anaData, n, "Minimzing noise...", "Not enough memory",
                          [&](INT64 x, INT64 y, INT64 z, INT64 x0, INT64 x1, INT64 y0, INT64 y1, INT64 z0, INT64 z1) {
                            const WORD word = in[(x * ny + y) * nz + z];
                            if ((word & kGrey) >= threshold) return word;
                            const INT64 count = (x1 - x0 + 1) * (y1 - y0 + 1) * (z1 - z0 + 1);
                            return static_cast<WORD>(cubeSum(in, ny, nz, x0, x1, y0, y1, z0, z1) /
                                                     static_cast<double>(count));
                          });
  if (done) updateAnaData2DShow();
  return done;
}

int CAnaDatProcess2Rotate::lowpassNeighborAverageX(INT64 n) {
  if (!anaData || !anaData->hasAnaData()) return 0;
  const WORD* in = anaData->voxels;
  const INT64 ny = anaData->dimY, nz = anaData->dimZ;
  const int done = smooth(anaData, n, "Minimizing noise...", "Not enough memory?",
                          [&](INT64 x, INT64 y, INT64 z, INT64 x0, INT64 x1, INT64 y0, INT64 y1, INT64 z0, INT64 z1) {
                            const double sum = (in[(x * ny + y) * nz + z] & kGrey) +
                                               cubeSum(in, ny, nz, x0, x1, y0, y1, z0, z1);
                            const INT64 count = 1 + (x1 - x0 + 1) * (y1 - y0 + 1) * (z1 - z0 + 1);
                            return static_cast<WORD>(sum / static_cast<double>(count));
                          });
  if (done) updateAnaData2DShow();
  return done;
}

int CAnaDatProcess2Rotate::pad3DMarkedData() {
  if (!anaData || !anaData->hasAnaData()) return 0;
  CAnaDataqv& v = *anaData;
  const INT64 nx = v.dimX, ny = v.dimY, nz = v.dimZ;
  const INT64 px = nx + 4, py = ny + 4, pz = nz + 4;
  WORD* out = new (std::nothrow) WORD[static_cast<size_t>(px * py * pz)]();
  if (!out) {
    AfxMessageBox("Not enough memory!");
    return 0;
  }
  for (INT64 x = 0; x < nx; ++x)
    for (INT64 y = 0; y < ny; ++y)
      std::copy_n(v.voxels + (x * ny + y) * nz, nz, out + ((x + 2) * py + y + 2) * pz + 2);
  v.setVoxels(out, px, py, pz);
  // The anatomy stays where it was: landmarks, origin, current slices and box move with it.
  const INT64 shift[3] = {2, 2, 2};
  anadatprocess::shiftGridOfFields(v, shift);
  v.invalidateVlmRndParam(true);
  // The renderer's cached images belong to the old grid.
  updateAnaData2DShow();
  return 1;
}

int CAnaDatProcess2Rotate::pad3DRawData() { return pad3DMarkedData(); }
