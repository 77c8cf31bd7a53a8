// The volume processor's two-volume operation.
#include "anatomy/analysis_data_process/AnaDatProcess0Operate.h"

#include "anatomy/analysis_data/AnaData9File.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Index of B's voxel nearest to a millimetre coordinate along one axis, kept in the grid.
INT64 nearestIndex(double mm, double corner, double space, INT64 size) {
  // Rounds to the nearest voxel: with corner 10 and spacing 2, 13.2 mm gives floor(1.6 + 0.5) = 2.
  // A zero spacing selects index 0 instead of dividing.
  const double i = space != 0 ? std::floor((mm - corner) / space + 0.5) : 0.0;
  if (!(i > 0)) return 0;  // NaN included
  // Limited while still a double, since converting a value outside the INT64 range is undefined.
  // Positions beyond B's grid take its border voxel.
  if (i >= static_cast<double>(size - 1)) return size - 1;
  return static_cast<INT64>(i);
}

}  // namespace

CAnaDataqv* CAnaDatProcess0Operate::operateTwovlm2New(CAnaDataqv* a, CAnaDataqv* b, double weightA, double,
                                                      CString name, int cutLow, int cutHigh) {
  if (!a || !b || !a->hasAnaData() || !b->hasAnaData()) return nullptr;
  weightA = std::clamp(weightA, 1.0, 200.0);
  // The weights add up to 1: 50 gives 0.25 for A and 0.75 for B.
  const double wA = weightA / 200.0, wB = (200.0 - weightA) / 200.0;
  CAnaDataqv* out = new (std::nothrow) CAnaDataqv;
  if (!out) return nullptr;
  *out = *a;
  // The copy can end up without voxels even though A has them, so it is checked before its block
  // is written.
  if (!out->hasAnaData()) {
    delete out;
    return nullptr;
  }
  const INT64 nx = out->dimX, ny = out->dimY, nz = out->dimZ;
  WORD* v = out->voxels;
  for (INT64 x = 0; x < nx; ++x)
    for (INT64 y = 0; y < ny; ++y)
      for (INT64 z = 0; z < nz; ++z) {
        const double ga = a->getGrayScaleXyzIDCutLowHigh(x, y, z, cutLow, cutHigh);
        double mx = 0, my = 0, mz = 0;
        // The copy shares A's geometry, so this is the millimetre position of A's voxel, which is
        // then looked up in B.
        out->mriVxl2FidCntMm(static_cast<int>(x), static_cast<int>(y), static_cast<int>(z), &mx, &my, &mz, false);
        const double gb = b->getGrayScaleXyzIDCutLowHigh(
            nearestIndex(mx, b->lftPstBtmMm.centreX, b->spaceX, b->dimX),
            nearestIndex(my, b->lftPstBtmMm.centreY, b->spaceY, b->dimY),
            nearestIndex(mz, b->lftPstBtmMm.centreZ, b->spaceZ, b->dimZ), cutLow, cutHigh);
        double r;
        // For greys 1000 and 400 at weight 100, code 0 gives 500 - 200 = 300, code 2 gives
        // sqrt(500 * 200), cut to 316, and other codes give 700.
        if (operationCode == 0)
          r = ga * wA - gb * wB;
        else if (operationCode == 2)
          r = std::sqrt(ga * wA * gb * wB);
        else
          r = ga * wA + gb * wB;
        r = std::trunc(r);
        // Limited before the cast, as a negative difference does not fit a WORD; it becomes 0.
        v[(x * ny + y) * nz + z] = static_cast<WORD>(r < 0 ? 0 : r > 4094 ? 4094 : r);
      }
  out->setNewName(name);
  out->text(2) = name;  // the second name, stored beside the first
  out->_00bkupAnaData(true);
  return out;
}
