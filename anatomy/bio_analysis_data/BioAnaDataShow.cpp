// The 2D and 3D display state of a bio-image.
#include "anatomy/bio_analysis_data/BioAnaData.h"

#include "afxui/CommonDialogs.h"
#include "core/geometry/VoxelGridSteps.h"
#include "ui/3DSelect.h"

#include <algorithm>
#include <cmath>

// Turns the voxel words and their geometry into what the views need: grey windows, plane
// positions, orientation letters, 3D brightness and cut positions. checkDataRange scans the words
// for dataMin and dataMax, the 2D window is derived from these, and autfit3DVisibleRange builds
// the 3D window on both, so after the words change the scan has to run first. Positions for planes
// and grey lookups pass through axisIndex, which clamps them to the grid. Pick and selector are
// linked by pointer, and the cut setters write straight into the linked selector.
CString CBioAnaData02Show2D::orientationLetters(double u0, double u1, double u2) {
  double a[3] = {std::fabs(u0), std::fabs(u1), std::fabs(u2)};
  CString text;
  for (int pass = 0; pass < 3; ++pass) {
    // The comparisons are strict, so two equal leading components match no branch and end the
    // text: (0.7, 0.7, 0) gives an empty string.
    if (a[0] > 0.0001 && a[0] > a[1] && a[0] > a[2]) {
      text += u0 < 0 ? "R" : "L";
      // Zeroing the component just named lets the next pass find the next largest: (0.8, -0.6, 0)
      // gives "L", then "F", then stops as nothing exceeds 0.0001.
      a[0] = 0;
    } else if (a[2] > 0.0001 && a[2] > a[0] && a[2] > a[1]) {
      text += u2 < 0 ? "A" : "P";
      a[2] = 0;
    } else if (a[1] > 0.0001 && a[1] > a[0] && a[1] > a[2]) {
      text += u1 < 0 ? "F" : "H";
      a[1] = 0;
    } else {
      break;
    }
  }
  return text;
}

// The index is written in every case and the result only tells whether the position lay on the
// grid. With origin 0, spacing 0.5 and dim 100, position 10.2 gives 20 and true, position 60 gives
// 99 and false. A quotient between -1 and 0 truncates to 0 and still counts as inside.
bool CBioAnaData02Show2D::axisIndex(double position, double origin, double spacing, INT64 dim, INT64& index) {
  const double v = (position - origin) / spacing;
  const INT64 hi = std::max<INT64>(dim - 1, 0);
  // Out-of-range and undefined quotients (a zero spacing) are clamped before the conversion.
  if (!(v > -1.0)) {
    index = 0;
    return false;
  }
  if (!(v < static_cast<double>(dim))) {
    index = hi;
    return false;
  }
  index = std::clamp<INT64>(static_cast<INT64>(v), 0, hi);
  return true;
}

int CBioAnaData02Show2D::getVisibleRange(int* min, int* max) const {
  if (min) *min = static_cast<int>(displayMin);
  if (max) *max = static_cast<int>(displayMax);
  return 1;
}

// The results of axisIndex are ignored, so a point outside the grid reads the nearest edge voxel
// instead of failing.
UINT32 CBioAnaData02Show2D::getGrayScaleFidCntMm(double x, double y, double z, int windowed) const {
  if (!hasAnaData()) return 0;
  INT64 ix = 0, iy = 0, iz = 0;
  axisIndex(x, originMm.centreX, spaceX, dimX, ix);
  axisIndex(y, originMm.centreY, spaceY, dimY, iy);
  axisIndex(z, originMm.centreZ, spaceZ, dimZ, iz);
  // X runs slowest and Z fastest: in a 4 x 5 x 6 grid, voxel (1, 2, 3) is word (1 * 5 + 2) * 6 + 3
  // = 45. The mask strips the mark bits above the grey value.
  const UINT32 v = words[static_cast<size_t>((ix * dimY + iy) * dimZ + iz)] & kBioValueMask;
  if (windowed && (static_cast<INT64>(v) > displayMax || static_cast<INT64>(v) < displayMin)) return 0;
  return v;
}

// The window stays one grey step inside the data at both ends: data 0..1000 gives 1..999.
int CBioAnaData02Show2D::setDisplayFullRange() {
  displayMax = dataMax - 1;
  displayMin = dataMin + 1;
  return 1;
}

namespace {
// Values beyond the data move one step inside it. With lo 0 and hi 1000, -5 becomes 1 and 1000
// becomes 999, while 0 equals lo and is kept.
INT64 windowEnd(INT64 v, INT64 lo, INT64 hi) {
  if (v < lo) return lo + 1;
  if (v >= hi) return hi - 1;
  return v;
}
}  // namespace

// Each end is held to the data range only, not to the other end, so both setters work in either
// order; grayScale treats a reversed window as one of width 1.
int CBioAnaData02Show2D::setDisplayMaximum(int v) {
  displayMax = windowEnd(v, dataMin, dataMax);
  return 1;
}

int CBioAnaData02Show2D::setDisplayMinimum(int v) {
  displayMin = windowEnd(v, dataMin, dataMax);
  return 1;
}

CString CBioAnaData02Show2D::getRowOrientation4qv() const {
  return orientationLetters(orientation[0], orientation[1], orientation[2]);
}

CString CBioAnaData02Show2D::getColumnOrientation() const {
  if (!words) return CString();
  return orientationLetters(orientation[3], orientation[4], orientation[5]);
}

// v is the caller's own array, so it comes back with its second and third components exchanged.
CString CBioAnaData02Show2D::getOrientation(double v[3]) const {
  if (!words) return CString();
  std::swap(v[1], v[2]);
  return orientationLetters(v[0], v[1], v[2]);
}

int CBioAnaData02Show2D::checkDataRange() {
  const INT64 n = currentCount();
  if (!words || n < 1) return 0;
  // The start values are the opposite extremes, so the first voxel replaces both.
  UINT32 lo = kBioValueMask, hi = 0;
  const UINT32* p = words.get();
  for (INT64 i = 0; i < n; ++i) {
    const UINT32 v = p[i] & kBioValueMask;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  dataMin = lo;
  dataMax = hi;
  displayMax = dataMax - 1;
  // The lower end skips the darkest 1/256 of the range: data 0..2560 gives 10 + 1 = 11, and the
  // upper end is 2559.
  displayMin = static_cast<INT64>(static_cast<double>(dataMax - dataMin) * (1.0 / 256) + static_cast<double>(dataMin + 1));
  return 1;
}

// Without words the scan changes nothing, and the window is then rebuilt from the dataMin and
// dataMax already held. level and gain are what grayScale combines with that window.
int CBioAnaData02Show2D::autoFocusView() {
  checkDataRange();
  level = -30;
  displayMax = dataMax - 1;
  displayMin = (dataMax - dataMin) / 256 + dataMin + 1;
  gain = 3;
  return 1;
}

int CBioAnaData02Show2D::getDrawSize(double a[3], double b[3]) const {
  for (int i = 0; i < 3; ++i) a[i] = b[i] = 0;
  return words ? 1 : 0;
}

int CBioAnaData02Show2D::setDisplayPlanes4centerPt(float x, float y, float z) {
  axisIndex(x, originMm.centreX, spaceX, dimX, planeX);
  axisIndex(y, originMm.centreY, spaceY, dimY, planeY);
  axisIndex(z, originMm.centreZ, spaceZ, dimZ, planeZ);
  return 1;
}

int CBioAnaData02Show2D::set2DPlanes4voxel(int x, int y, int z) {
  // The inner max keeps the upper bound at 0 for an empty axis, since std::clamp needs its bounds
  // in order.
  planeX = std::clamp<INT64>(x, 0, std::max<INT64>(dimX - 1, 0));
  planeY = std::clamp<INT64>(y, 0, std::max<INT64>(dimY - 1, 0));
  planeZ = std::clamp<INT64>(z, 0, std::max<INT64>(dimZ - 1, 0));
  return 1;
}

// The counter wraps to 0 on reaching 0x3FFFFFFF, so it stays non-negative and the increment cannot
// overflow.
int CBioAnaData02Show2D::change2DShowDataID() {
  if (++change2D >= 0x3FFFFFFF) change2D = 0;
  return change2D;
}

int CBioAnaData02Show2D::grayScale(int n, double& scale, double& offset) const {
  // A window of no width maps as one of width 1, so the lookup stays finite.
  const double width = std::max<double>(static_cast<double>(displayMax - displayMin), 1.0);
  // With window 0..512, n 256, gain 3 and level -30, scale is 3 / (512 / 256) = 1.5 and offset is
  // -30 * 1.5 = -45.
  scale = gain / (width / n);
  offset = static_cast<double>(level - displayMin) * scale;
  return 1;
}

int CBioAnaData02Show2D::setDefaultMarkColor() {
  voxelgrid::setDefaultMarkColours(colorBasic, colorMark1, colorMark2, colorMark3, colorMarks);
  return 1;
}

// Only the pointer is kept, so the pick must outlive its link to this image.
int CBioAnaData03Show3D::set3DPick(C3DPickqv* p) {
  pick = p;
  synchronizePickSlic();
  return 1;
}

int CBioAnaData03Show3D::synchronizePickSlic() {
  return voxelgrid::syncPick(pick, dimX, dimY, dimZ, spaceX, spaceY, spaceZ);
}

// A null box removes the link; get3DSelectRect and the cut setters then return 0.
int CBioAnaData03Show3D::synchronize3DSelect(C3DSelectqv* box) {
  selector = box;
  if (!box) return 0;
  voxelgrid::syncSelector(*box, dimX, dimY, dimZ, spaceX, spaceY, spaceZ, planeX, planeY, planeZ);
  return 1;
}

int CBioAnaData03Show3D::get3DSelectRect(INT64& x0, INT64& x1, INT64& y0, INT64& y1, INT64& z0, INT64& z1,
                                         bool) const {
  if (!selector) return 0;
  // Converts a scaled selector edge to a voxel bound that may equal dim, one past the last index.
  // Centre 10, half 5, scale 0.5, origin 0 and spacing 0.5 give 15, or 12 when dim is 12. NaN
  // falls to 0 through the negated test.
  auto bound = [](INT64 centre, INT64 half, double scale, double origin, double spacing, INT64 dim) {
    const double v = (static_cast<double>(centre + half) * scale - origin) / spacing;
    if (!(v > 0)) return INT64(0);
    if (!(v < static_cast<double>(dim))) return dim;
    return std::clamp<INT64>(static_cast<INT64>(v), 0, dim);
  };
  voxelgrid::selectorRect(*selector, originMm, spaceX, spaceY, spaceZ, dimX, dimY, dimZ, bound, x0, x1, y0, y1, z0,
                          z1);
  return 1;
}

int CBioAnaData03Show3D::getVisibleRange3D(INT64* low, INT64* high) const {
  if (low) *low = visibleLow;
  if (high) *high = visibleHigh;
  return static_cast<int>(visibleHigh - visibleLow);
}

int CBioAnaData03Show3D::setVisibleRange3D(INT64 low, INT64 high) {
  voxelgrid::setWindow(visibleLow, visibleHigh, low, high, dataMin, dataMax);
  return 1;
}

int CBioAnaData03Show3D::autfit3DVisibleRange() {
  visibleHigh = displayMax;
  // The lower end lies a tenth of the data range above the 2D window's: data 0..2560 with window
  // 11..2559 gives 256 + 11 = 267.
  visibleLow = (dataMax - dataMin) / 10 + displayMin;
  // Flat data would leave a zero or negative width. Data 5..5 has window 6..4, so low is 6 and
  // high becomes 7, which keeps the division below finite.
  if (visibleHigh - visibleLow < 1) visibleHigh = visibleLow + 1;
  brightness3D = 0;
  contrast3D = 255.0 / static_cast<double>(visibleHigh - visibleLow);
  return 1;
}

void CBioAnaData03Show3D::correctRange3D() { voxelgrid::keepWindow(visibleLow, visibleHigh, dataMin, dataMax); }

int CBioAnaData03Show3D::increaseDisplayPointer3D(int step) {
  return static_cast<int>(voxelgrid::moveWindow(visibleLow, visibleHigh, step, dataMin, dataMax));
}

int CBioAnaData03Show3D::increaseDisplayRange3D(int step) {
  return static_cast<int>(voxelgrid::widenWindow(visibleLow, visibleHigh, step, dataMin, dataMax));
}

int CBioAnaData03Show3D::set3DRendBrightnessContrast(int b, double c, bool relative) {
  return voxelgrid::setBrightnessContrast(brightness3D, contrast3D, b, c, relative);
}

int CBioAnaData03Show3D::autoFit3DrendBrightContrst() {
  return voxelgrid::fitBrightnessContrast(visibleLow, visibleHigh, brightness3D, contrast3D);
}

int CBioAnaData03Show3D::set3DRenderStep(int mode, int step) {
  stepMode = mode;
  voxelgrid::setRenderSteps(stepX, stepY, stepZ, step, dimX, dimY, dimZ);
  return 1;
}

// The five outputs share one type, so arguments passed in the wrong order still compile; basic
// comes last.
int CBioAnaData03Show3D::getMkColors(DWORD& mark1, DWORD& mark2, DWORD& mark3, DWORD& marks, DWORD& basic) const {
  mark1 = static_cast<DWORD>(colorMark1);
  mark2 = static_cast<DWORD>(colorMark2);
  mark3 = static_cast<DWORD>(colorMark3);
  marks = static_cast<DWORD>(colorMarks);
  basic = static_cast<DWORD>(colorBasic);
  return 1;
}

int CBioAnaData03Show3D::set3DRendMkCompnents(unsigned v) {
  if (v < 100 || v > 111) return 0;
  markComponents = static_cast<INT32>(v);
  return static_cast<int>(v);
}

// Splits a component code into a mark in the top four bits and a flag. 103 to 106 give marks 1 to
// 4 with single 1, 107 to 109 give marks 1 to 3 with single 0: both 104 and 108 yield 0x20000000.
// Other codes clear both outputs.
int CBioAnaData03Show3D::getMks4MergeMkComponent(unsigned component, unsigned& mark, unsigned& single) const {
  if (component >= 103 && component <= 106) {
    mark = (component - 102) << 28;
    single = 1;
    return 1;
  }
  if (component >= 107 && component <= 109) {
    mark = (component - 106) << 28;
    single = 0;
    return 1;
  }
  mark = 0;
  single = 0;
  return 0;
}

// An accepted 0 also returns 0, so the result alone does not tell it from a refusal.
int CBioAnaData03Show3D::set3DRendMergeModality(unsigned v) {
  if (v > 2) return 0;
  mergeModality = static_cast<INT32>(v);
  return static_cast<int>(v);
}

int CBioAnaData03Show3D::set3DPtCutShow(double x, double y, double z) {
  if (!selector) return 0;
  if (!(spaceX > 0 && spaceY > 0 && spaceZ > 0)) return 0;  // no voxel to place the cut at
  C3DSelectqv& b = *selector;
  b.m_dResX = spaceX;
  b.m_dResY = spaceY;
  b.m_dResZ = spaceZ;
  // The offset counts from half the selector size and truncates toward zero: size 200, x 12.6 and
  // spacing 0.5 give 100 + 25 = 125, and x -12.6 gives 75.
  b.m_nLocX = b.m_nSizeX / 2 + static_cast<INT64>(x / spaceX);
  b.m_nLocY = b.m_nSizeY / 2 + static_cast<INT64>(y / spaceY);
  b.m_nLocZ = b.m_nSizeZ / 2 + static_cast<INT64>(z / spaceZ);
  return 1;
}

// Takes voxel offsets, so unlike set3DPtCutShow it needs no spacing and leaves the selector's
// resolution alone.
int CBioAnaData03Show3D::setVoxelCut3DShow(INT64 x, INT64 y, INT64 z) {
  if (!selector) return 0;
  selector->m_nLocX = x + selector->m_nSizeX / 2;
  selector->m_nLocY = y + selector->m_nSizeY / 2;
  selector->m_nLocZ = z + selector->m_nSizeZ / 2;
  return 1;
}

int CBioAnaData03Show3D::setFiducialDrawSize(double s) {
  voxelgrid::setFiducialSize(fiducialsMm, fiducialsVoxel, fiducialDrawSize, s);
  return 1;
}

int CBioAnaData03Show3D::change3DShowDataID() {
  if (++change3D >= 0x3FFFFFFF) change3D = 0;
  return change3D;
}

// Cancelling the dialog leaves colour as it was.
int CBioAnaData03Show3D::chooseColor(INT32& colour) {
  CColorDialog dialog(0, 0, nullptr);
  if (dialog.DoModal() != IDOK) return 0;
  colour = static_cast<INT32>(dialog.GetColor());
  return 1;
}
