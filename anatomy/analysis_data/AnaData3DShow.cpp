// The 3D display layer: window, brightness and contrast, mark components, colours, fiducial
// sizes and the selector box.
#include "anatomy/analysis_data/AnaData.h"

#include "afxui/CommonDialogs.h"
#include "core/geometry/VoxelGridSteps.h"
#include "ui/3DSelect.h"

#include <algorithm>
#include <cmath>

// Keeps what the 3D view of a volume shows and hands it out to callers. The window from
// visibleMin3D to visibleMax3D is shared state: the range methods pass it to the voxelgrid
// functions together with grayMin and grayMax, and getGrayScaleFidCntMm3D cuts grey values by it.
// The selector methods translate between selector steps, millimetres and voxels, and return 0
// until synchronize3DSelect has been given a selector.
int CAnaData3DShow::autoFit3DrendBrightContrst() {
  return voxelgrid::fitBrightnessContrast(visibleMin3D, visibleMax3D, brightness3D, contrast3D);
}

int CAnaData3DShow::set3DRendBrightnessContrast(int b, double c, bool relative) {
  return voxelgrid::setBrightnessContrast(brightness3D, contrast3D, b, c, relative);
}

int CAnaData3DShow::get3DGrayScaleCtl(double& contrast, double& brightness) const {
  contrast = contrast3D;
  brightness = static_cast<double>(brightness3D);
  return 1;
}

int CAnaData3DShow::get3DGrayLevelRule(double& slope, double& offset) const {
  // Both values are expressed as fractions of 255: a contrast of 510 gives a slope of 2.0, a
  // brightness of 51 an offset of 0.2.
  slope = contrast3D / 255.0;
  offset = static_cast<double>(brightness3D) / 255.0;
  return 1;
}

int CAnaData3DShow::setVisibleRange3D(INT64 lo, INT64 hi) {
  voxelgrid::setWindow(visibleMin3D, visibleMax3D, lo, hi, grayMin, grayMax);
  return 1;
}

int CAnaData3DShow::getVisibleRange3D(INT64* lo, INT64* hi) const {
  if (lo) *lo = visibleMin3D;
  if (hi) *hi = visibleMax3D;
  // The difference of the ends, not the count of grey values: a window of 100 to 300 returns 200.
  // Either pointer may be null when only this width is wanted.
  return static_cast<INT32>(visibleMax3D) - static_cast<INT32>(visibleMin3D);
}

void CAnaData3DShow::keepWindowInRange() { voxelgrid::keepWindow(visibleMin3D, visibleMax3D, grayMin, grayMax); }

INT64 CAnaData3DShow::increaseDisplayPointer3D(int d) {
  return voxelgrid::moveWindow(visibleMin3D, visibleMax3D, d, grayMin, grayMax);
}

INT64 CAnaData3DShow::increaseDisplayRange3D(int d) {
  return voxelgrid::widenWindow(visibleMin3D, visibleMax3D, d, grayMin, grayMax);
}

WORD CAnaData3DShow::getGrayScaleFidCntMm3D(double x, double y, double z, int cut) const {
  const WORD g = getGrayScaleFidCntMm(x, y, z, 0);
  // Both ends of the window still pass: with 100 to 300, the value 300 is returned and 301 becomes
  // 0.
  if (cut && (g < visibleMin3D || g > visibleMax3D)) return 0;
  return g;
}

int CAnaData3DShow::get3DRendSteps(INT64& x, INT64& y, INT64& z) const {
  x = rendStepX;
  y = rendStepY;
  z = rendStepZ;
  return 1;
}

int CAnaData3DShow::set3DRendCntMoveA3(double x, double y, double z) {
  rendCntMove[0] = x;
  rendCntMove[1] = y;
  rendCntMove[2] = z;
  return 1;
}

int CAnaData3DShow::get3DRendCntMoveA3(double& x, double& y, double& z) const {
  x = rendCntMove[0];
  y = rendCntMove[1];
  z = rendCntMove[2];
  return 1;
}

unsigned CAnaData3DShow::set3DRendMergeModality(unsigned m) {
  // A refused value leaves mergeModality as it was. The result 0 stands for a refusal and also for
  // an accepted 0.
  if (m > 2) return 0;
  mergeModality = static_cast<INT32>(m);
  return m;
}

unsigned CAnaData3DShow::set3DRendMkCompnents(unsigned c) {
  if (c < 100 || c > 111) return 0;
  mkComponents = static_cast<INT32>(c);
  return c;
}

int CAnaData3DShow::getMks4MergeMkComponent(unsigned short c, unsigned short& mark, unsigned short& include) {
  mark = 0;
  include = 0;
  if (c >= 103 && c <= 106) {
    // The mark number goes into the bits above the 12-bit grey value: 103 gives 1 << 12 = 0x1000
    // and 106 gives 0x4000. Codes 107 to 109 give 0x1000 to 0x3000 with include left at 0, and
    // other codes leave both outputs 0.
    mark = static_cast<unsigned short>((c - 102) << 12);
    include = 1;
  } else if (c >= 107 && c <= 109) {
    mark = static_cast<unsigned short>((c - 106) << 12);
  }
  return 1;
}

int CAnaData3DShow::setSurfaceRender(int v) {
  surfaceRender = v != 0 ? 1 : 0;
  return 1;
}

int CAnaData3DShow::getMkColors(unsigned long& mark1, unsigned long& mark2, unsigned long& mark3,
                                unsigned long& mark4, unsigned long& basic) const {
  mark1 = colorMark1;
  mark2 = colorMark2;
  mark3 = colorMark3;
  mark4 = colorMark4;
  basic = colorBasic;
  return 1;
}

int CAnaData3DShow::chooseColor(COLORREF& colour) {
  CColorDialog dialog;
  // Cancelling keeps the caller's colour, and the result is 1 in both cases.
  if (dialog.DoModal() == IDOK) colour = dialog.GetColor();
  return 1;
}

int CAnaData3DShow::setFiducialDrawSize(double s) {
  voxelgrid::setFiducialSize(fiducialsMm, fiducialsVoxel, fiducialDrawSize, s);
  return 1;
}

double CAnaData3DShow::getFiducialDrawSize() const { return fiducialsMm.size3D; }

int CAnaData3DShow::synchronize3DSelect(C3DSelectqv* s) {
  if (!s) return 0;
  // Only the pointer is kept, so the selector must stay alive for as long as the methods that use
  // it can be called.
  selector = s;
  voxelgrid::syncSelector(*s, dimX, dimY, dimZ, spaceX, spaceY, spaceZ, planeX, planeY, planeZ);
  return 1;
}

namespace {

// The voxel index along one axis of a selector position given in its own resolution units.
INT64 selectorIndex(INT64 c, double res, double corner, double space, INT64 dim) {
  // Steps times resolution gives millimetres, which are then measured from the volume's corner in
  // voxels: c = 100, res = 2, corner = 20 and space = 1.5 give 180 / 1.5 = 120.
  const double v = space != 0 ? (static_cast<double>(c) * res - corner) / space : 0.0;
  // The limits are tested before the cast, which is undefined for a double that INT64 cannot hold.
  // The negated comparison also catches NaN. Other results are not clamped to the axis here.
  return !(v > -9e18) ? 0 : v > 9e18 ? dim : static_cast<INT64>(v);
}

}  // namespace

int CAnaData3DShow::get3DSelectCentre(INT64& x, INT64& y, INT64& z) const {
  if (!selector) return 0;
  const C3DSelectqv& s = *selector;
  x = selectorIndex(s.m_nLocX, s.m_dResX, lftPstBtmMm.centreX, spaceX, dimX);
  y = selectorIndex(s.m_nLocY, s.m_dResY, lftPstBtmMm.centreY, spaceY, dimY);
  z = selectorIndex(s.m_nLocZ, s.m_dResZ, lftPstBtmMm.centreZ, spaceZ, dimZ);
  return 1;
}

int CAnaData3DShow::get3DSelectRect(INT64& x0, INT64& x1, INT64& y0, INT64& y1, INT64& z0, INT64& z1, bool) const {
  if (!selector) return 0;
  const C3DSelectqv& s = *selector;
  auto end = [](INT64 c, INT64 half, double res, double corner, double space, INT64 dim) {
    // An end may equal dim, one past the last index. The inner max keeps the upper limit from
    // falling below 0, which std::clamp requires.
    return std::clamp<INT64>(selectorIndex(c + half, res, corner, space, dim), 0, std::max<INT64>(dim, 0));
  };
  voxelgrid::selectorRect(s, lftPstBtmMm, spaceX, spaceY, spaceZ, dimX, dimY, dimZ, end, x0, x1, y0, y1, z0, z1);
  return 1;
}

int CAnaData3DShow::set3DPtCutShow(double x, double y, double z) {
  if (!selector) return 0;
  C3DSelectqv& s = *selector;
  // With the resolution set to the voxel spacing, one selector step is one voxel, so the positions
  // below can be computed as voxel counts.
  s.m_dResX = spaceX;
  s.m_dResY = spaceY;
  s.m_dResZ = spaceZ;
  auto centre = [](INT64 size, double mm, double space) {
    // The millimetres count from the middle of the selector: size 256, 10 mm and spacing 2 give
    // 128 + 5 = 133.
    const double v = static_cast<double>(size / 2) + (space != 0 ? mm / space : 0.0);
    return !(v > -9e18) ? INT64(0) : v > 9e18 ? INT64(9e18) : static_cast<INT64>(v);
  };
  s.m_nLocX = centre(s.m_nSizeX, x, spaceX);
  s.m_nLocY = centre(s.m_nSizeY, y, spaceY);
  s.m_nLocZ = centre(s.m_nSizeZ, z, spaceZ);
  return 1;
}

int CAnaData3DShow::setVoxelCut3DShow(INT64 x, INT64 y, INT64 z) {
  if (!selector) return 0;
  // The offsets are added as whole selector steps and the resolution stays as it is, unlike in
  // set3DPtCutShow: size 256 and x = -8 give 120.
  selector->m_nLocX = selector->m_nSizeX / 2 + x;
  selector->m_nLocY = selector->m_nSizeY / 2 + y;
  selector->m_nLocZ = selector->m_nSizeZ / 2 + z;
  return 1;
}

int CAnaData3DShow::change3DShowDataID() {
  ++show3DDataID;
  // The number wraps to 0, so the highest one returned is 0x3FFFFFFE. A negative number, which an
  // archive could have loaded, also ends at 0.
  if (show3DDataID >= 0x3FFFFFFF || show3DDataID < 0) show3DDataID = 0;
  return show3DDataID;
}
