// The 2D display layer: window ends, grey lookups, slice planes and orientation letters.
#include "anatomy/analysis_data/AnaData.h"

#include "core/geometry/VoxelGridSteps.h"

#include <algorithm>
#include <cmath>

namespace {

// The upper bound is applied first, so an axis of size 0 gives index 0 rather than -1.
INT64 clampAxis(INT64 v, INT64 size) { return std::max<INT64>(std::min(v, size - 1), 0); }

// Each pass takes the largest remaining component, adds its letter and zeroes it: (0.8, -0.6, 0)
// gives "LF". A component has to exceed both others strictly, so an exact tie for the largest ends
// the text.
CString letters(double a, double b, double c) {
  double v[3] = {a, b, c};
  const char* names[3] = {a < 0 ? "R" : "L", b < 0 ? "F" : "H", c < 0 ? "A" : "P"};
  CString out;
  for (int pass = 0; pass < 3; ++pass) {
    int best = -1;
    for (int i = 0; i < 3; ++i) {
      const double m = std::fabs(v[i]);
      // Components of 0.0001 or less count as zero and get no letter.
      if (m > 0.0001 && m > std::fabs(v[(i + 1) % 3]) && m > std::fabs(v[(i + 2) % 3])) best = i;
    }
    if (best < 0) break;
    out += names[best];
    v[best] = 0;
  }
  return out;
}

}  // namespace

// Both ends lie one level inside the grey range: 0 to 4095 gives a window of 1 to 4094.
int CAnaData2DShow::setDisplayFullRange() {
  showMax2D = grayMax - 1;
  showMin2D = grayMin + 1;
  return 1;
}

int CAnaData2DShow::setDisplayMinimum(int v) {
  showMin2D = v < grayMin ? grayMin + 1 : v >= grayMax ? grayMax - 1 : v;
  return 1;
}

int CAnaData2DShow::setDisplayMaximum(int v) {
  showMax2D = v < grayMin ? grayMin + 1 : v >= grayMax ? grayMax - 1 : v;
  return 1;
}

int CAnaData2DShow::getVisibleRange(int* lo, int* hi) const {
  if (lo) *lo = static_cast<int>(showMin2D);
  if (hi) *hi = static_cast<int>(showMax2D);
  return 1;
}

int CAnaData2DShow::grayScale(int levels, double& scale, double& offset) const {
  // A window of no width would divide by zero; it is taken as one grey level wide.
  const double window = showMax2D != showMin2D ? static_cast<double>(showMax2D - showMin2D) : 1.0;
  // With contrast 3, brightness -30, a window of 1 to 4094 and 256 levels, scale is 3 / (4093 /
  // 256), about 0.188, and offset is -31 * 0.188, about -5.8. Brightness is thus counted in grey
  // values, not display levels.
  scale = contrast2D / (window / levels);
  offset = static_cast<double>(brightness2D - showMin2D) * scale;
  return 1;
}

WORD CAnaData2DShow::getGrayScaleXyzIDCutLowHigh(INT64 x, INT64 y, INT64 z, int cutLow, int cutHigh) const {
  if (!hasAnaData()) return 0;
  x = clampAxis(x, dimX);
  y = clampAxis(y, dimY);
  z = clampAxis(z, dimZ);
  // The mask drops the mark bits, so the cuts below compare grey alone; a value equal to a window
  // end is kept.
  const WORD g = voxels[x * dimY * dimZ + y * dimZ + z] & 0x0FFF;
  if (cutLow && g < showMin2D) return 0;
  if (cutHigh && g > showMax2D) return 0;
  return g;
}

WORD CAnaData2DShow::getGrayScaleXyzID(INT64 x, INT64 y, INT64 z, int cut) const {
  return getGrayScaleXyzIDCutLowHigh(x, y, z, cut, cut);
}

INT64 CAnaData2DShow::mmToIndex(double mm, double corner, double space, INT64 size) {
  const double i = space != 0 ? (mm - corner) / space : 0.0;
  // Far points end at the nearer face; a NaN at the first voxel.
  if (!(i > -1e18)) return 0;
  // Converting a double beyond the INT64 range is undefined, so far points are settled before the
  // cast.
  if (i > 1e18) return size - 1;
  return clampAxis(static_cast<INT64>(i), size);
}

WORD CAnaData2DShow::getGrayScaleFidCntMmCutLowHigh(double x, double y, double z, int cutLow, int cutHigh) const {
  return getGrayScaleXyzIDCutLowHigh(mmToIndex(x, lftPstBtmMm.centreX, spaceX, dimX),
                                     mmToIndex(y, lftPstBtmMm.centreY, spaceY, dimY),
                                     mmToIndex(z, lftPstBtmMm.centreZ, spaceZ, dimZ), cutLow, cutHigh);
}

WORD CAnaData2DShow::getGrayScaleFidCntMm(double x, double y, double z, int cut) const {
  return getGrayScaleFidCntMmCutLowHigh(x, y, z, cut, cut);
}

int CAnaData2DShow::set2DPlanes4voxel(int x, int y, int z) {
  planeX = clampAxis(x, dimX);
  planeY = clampAxis(y, dimY);
  planeZ = clampAxis(z, dimZ);
  return 1;
}

int CAnaData2DShow::setDisplayPlanes4centerPt(float x, float y, float z) {
  auto index = [](float mm, double corner, double space, INT64 size) {
    const double i = space != 0 ? (mm - corner) / space : 0.0;
    // The value is held to the INT32 limits before the cast; a NaN fails the first comparison,
    // takes the lowest value and ends at plane 0.
    const INT32 v = !(i > -2147483648.0) ? INT32(-2147483647 - 1) : i >= 2147483647.0 ? INT32(2147483647) : INT32(i);
    return clampAxis(v, size);
  };
  planeX = index(x, lftPstBtmMm.centreX, spaceX, dimX);
  planeY = index(y, lftPstBtmMm.centreY, spaceY, dimY);
  planeZ = index(z, lftPstBtmMm.centreZ, spaceZ, dimZ);
  return 1;
}

int CAnaData2DShow::change2DShowDataID() {
  ++show2DDataID;
  // The highest number returned is 0x3FFFFFFE; the next call gives 0.
  if (show2DDataID >= 0x3FFFFFFF || show2DDataID < 0) show2DDataID = 0;
  return show2DDataID;
}

int CAnaData2DShow::setDefaultMarkColor() {
  voxelgrid::setDefaultMarkColours(colorBasic, colorMark1, colorMark2, colorMark3, colorMark4);
  return 1;
}

// Unlike the column letters, these do not depend on voxels being present.
CString CAnaData2DShow::getRowOrientation4qv() const { return letters(orientation[0], orientation[1], orientation[2]); }

CString CAnaData2DShow::getColumnOrientation() const {
  if (!voxels) return CString();
  return letters(orientation[3], orientation[4], orientation[5]);
}

CString CAnaData2DShow::getOrientation(double* v) const {
  if (!voxels || !v) return CString();
  // The letters are taken before the swap, so a second call with the same array reads its last two
  // components exchanged.
  const CString out = letters(v[0], v[1], v[2]);
  std::swap(v[1], v[2]);
  return out;
}

// Each non-null pointer must have room for three doubles, which are set to 0; the result only
// tells whether there is a voxel block.
int CAnaData2DShow::getDrawSize(double* a, double* b) const {
  for (int i = 0; i < 3; ++i) {
    if (a) a[i] = 0;
    if (b) b[i] = 0;
  }
  return voxels ? 1 : 0;
}
