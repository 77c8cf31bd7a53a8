// The bio-image renderer's display parameters, permanent value changes and text overlays.
#include "display/bio_render/BioAnaDataRnd2D01Pmt.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"
#include "anatomy/bio_analysis_data/BioAnaDataFile.h"
#include "display/bio_render/DlgBioImgInfoSet.h"
#include "display/slice_renderer/PlaneDrawing.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

// Adjusts how the attached image is shown, rewrites its voxel values for good on request, and
// draws the texts laid over a plane. The grey window, level and gain live in the image itself, so
// the setters write through bioImage and give 0 without one. The two permanent changes share
// rewriteValues and finish with autoFocusView, because the old data range and window no longer fit
// the new values. The drawing methods wrap an HDC, set font and colour through a DcTextState and
// resolve plane code -1 to the current plane where they take one.
CBioAnaDataRnd2D01Pmt::CBioAnaDataRnd2D01Pmt() {
  zoomCoronal = zoomSagittal = zoomAxial = 1.0;
  infoFont = new CFont;
  infoFont->CreatePointFont(90, "Arial");
  infoFont->GetLogFont(&infoLogFont);
  orientationFont.CreatePointFont(120, "Arial");
}

CBioAnaDataRnd2D01Pmt::~CBioAnaDataRnd2D01Pmt() {
  _clean3BMhdr();
  delete infoFont;
  delete infoLayoutDlg;
}

int CBioAnaDataRnd2D01Pmt::checkDataRange() {
  if (!bioImage || !bioImage->get3DPtData() || bioImage->dimX <= 0 || bioImage->dimY <= 0 || bioImage->dimZ <= 0)
    return 0;
  return bioImage->checkDataRange();
}

// Rescans the data range, then sets the window just inside it, leaving out the lowest 1/256 of the
// range. With data from 0 to 25600 the window becomes 101 to 25599. Without voxel words the scan
// is skipped and the range already stored in the image is used.
int CBioAnaDataRnd2D01Pmt::autoFocusView() {
  if (!bioImage) return 0;
  checkDataRange();
  CBioAnaDataqv& v = *bioImage;
  v.displayMax = v.dataMax - 1;
  v.displayMin = static_cast<INT64>((v.dataMax - v.dataMin) / 256 + v.dataMin + 1);
  return 1;
}

int CBioAnaDataRnd2D01Pmt::setDefaultDisplayPmt() {
  if (!bioImage) return 0;
  autoFocusView();
  lowCutFlag = 1;
  showFocusScale = 0;
  bioImage->level = -30;
  bioImage->gain = 3.0;
  return 1;
}

// Expects an image; the callers have returned by now without one. An inverted window first
// collapses onto its upper end, then each end is held against its own side of the data range.
void CBioAnaDataRnd2D01Pmt::clampWindow() {
  CBioAnaDataqv& v = *bioImage;
  if (v.displayMax < v.displayMin) v.displayMin = v.displayMax;
  if (v.displayMin < v.dataMin) v.displayMin = v.dataMin;
  if (v.displayMax > v.dataMax) v.displayMax = v.dataMax;
}

int CBioAnaDataRnd2D01Pmt::increaseDisplayPointer(int step) {
  if (!bioImage) return 0;
  bioImage->displayMin += step;
  bioImage->displayMax += step;
  clampWindow();
  return 1;
}

// Splits the step over both ends, with the odd unit going to the upper one, so the width changes
// by exactly step before clamping: 5 lowers the minimum by 2 and raises the maximum by 3.
int CBioAnaDataRnd2D01Pmt::increaseDisplayRange(int step) {
  if (!bioImage) return 0;
  bioImage->displayMin -= step / 2;
  bioImage->displayMax += step - step / 2;
  clampWindow();
  return 1;
}

int CBioAnaDataRnd2D01Pmt::setNewDisplayPointer(int centre) {
  if (!bioImage) return 0;
  CBioAnaDataqv& v = *bioImage;
  // The inner max keeps the upper bound from falling below the lower one, a case in which
  // std::clamp is undefined.
  const INT64 c = std::clamp<INT64>(centre, v.dataMin, std::max(v.dataMin, v.dataMax));
  const INT64 r = v.displayMax - v.displayMin;
  const INT64 half = static_cast<INT64>(r * 0.5);
  v.displayMin = c - half;
  // Adding r % 2 keeps an odd width: width 101 around 500 gives 450 to 551. Without it each move
  // would narrow the window by one.
  v.displayMax = c + half + r % 2;
  clampWindow();
  return 1;
}

// Keeps the middle of the window and replaces its width, which is limited to the 24-bit value
// range. Window 100 to 201 with range 51 has its middle at 150 and becomes 125 to 176.
int CBioAnaDataRnd2D01Pmt::setNewDisplayRange(int range) {
  if (!bioImage) return 0;
  CBioAnaDataqv& v = *bioImage;
  const INT64 m = static_cast<INT64>((v.displayMax + v.displayMin) * 0.5);
  const INT64 r = std::clamp<INT64>(range, 0, 0xFFFFFF);
  const INT64 half = static_cast<INT64>(r * 0.5);
  v.displayMin = m - half;
  v.displayMax = m + half + r % 2;
  clampWindow();
  return 1;
}

// A lower limit above the upper one is pulled down to it, then both are trimmed to the data range.
int CBioAnaDataRnd2D01Pmt::setShowGrayLimits(int lo, int hi) {
  if (!bioImage) return 0;
  lo = std::min(lo, hi);
  bioImage->displayMin = std::max<INT64>(lo, bioImage->dataMin);
  bioImage->displayMax = std::min<INT64>(hi, bioImage->dataMax);
  return 1;
}

int CBioAnaDataRnd2D01Pmt::getShowGrayLimits(int& lo, int& hi) const {
  if (!bioImage) return 0;
  lo = static_cast<int>(bioImage->displayMin);
  hi = static_cast<int>(bioImage->displayMax);
  return 1;
}

int CBioAnaDataRnd2D01Pmt::increaseDisplayBrightness(int step) {
  if (!bioImage) return 0;
  bioImage->level = std::clamp<INT64>(bioImage->level + step, -2047, 2047);
  return 1;
}

int CBioAnaDataRnd2D01Pmt::increaseContrast2D_unit(int step) {
  if (!bioImage) return 0;
  // Contrast moves in whole units: a gain of 1 or more is its own unit, a gain below 1 counts as
  // minus its reciprocal. Gain 0.25 is unit -4, so a step of 6 leads to gain 2.
  const double c = bioImage->gain;
  // A gain of 0 (never focused) counts as the smallest unit rather than dividing by zero.
  const double u = c >= 1 ? c : c > 0 ? -1.0 / c : 1.0;
  const INT64 n = static_cast<INT64>(u) + step;
  // Any unit below 1 ends as gain 1, so this method never leaves a gain under 1 or over 400.
  bioImage->gain = n < 1 ? 1.0 : n > 400 ? 400.0 : static_cast<double>(n);
  return 1;
}

// Kind 2 is shown with neutral level and gain, the other kinds with the same -30 and 3.0 as the
// defaults. A kind above 4 changes nothing yet still returns 1.
int CBioAnaDataRnd2D01Pmt::setShowFocusScale(unsigned kind) {
  if (!bioImage) return 0;
  if (kind > 4) return 1;
  bioImage->level = kind == 2 ? 0 : -30;
  bioImage->gain = kind == 2 ? 1.0 : 3.0;
  lowCutFlag = 1;
  showFocusScale = static_cast<INT32>(kind);
  return 1;
}

int CBioAnaDataRnd2D01Pmt::getViewPlaneSpace(float& horizontal, float& vertical) const {
  if (!bioImage) return 0;
  const CBioAnaDataqv& v = *bioImage;
  switch (currentViewPlane) {
    case kPlaneCoronal: horizontal = float(v.spaceX), vertical = float(v.spaceY); return 1;
    case kPlaneSagittal: horizontal = float(v.spaceZ), vertical = float(v.spaceY); return 1;
    case kPlaneAxial: horizontal = float(v.spaceX), vertical = float(v.spaceZ); return 1;
    default: return 0;
  }
}

int CBioAnaDataRnd2D01Pmt::set3PlaneZoom(float zoom) {
  zoomCoronal = zoomSagittal = zoomAxial = zoom;
  return 1;
}

// Finds the lowest and highest index along one axis at which some voxel lies strictly above
// displayMin. Each line along the axis is searched from both ends and left at its first hit. When
// nothing is visible the starting values come back, with high at 0.
int CBioAnaDataRnd2D01Pmt::visibleIndex(int axis, int* lo, int* hi) const {
  if (!bioImage || !bioImage->get3DPtData() || !lo || !hi) return 0;
  const CBioAnaDataqv& v = *bioImage;
  const INT64 dims[3] = {v.dimX, v.dimY, v.dimZ};
  // Words are stored with Z running fastest, then Y, then X. In a 4 x 3 x 2 image voxel (1, 2, 1)
  // is word 1*6 + 2*2 + 1 = 11.
  const INT64 strides[3] = {v.dimY * v.dimZ, v.dimZ, 1};
  // The two axes other than the searched one: Y and Z for X, X and Z for Y, X and Y for Z.
  const int o1 = axis == 0 ? 1 : 0, o2 = axis == 2 ? 1 : 2;
  const INT64 n = dims[axis], st = strides[axis];
  // The starting values as the layout has them: Y starts one past its last index.
  INT64 low = axis == 1 ? n : n - 1, high = 0;
  const UINT32* w = v.get3DPtData();
  const INT64 minimum = v.displayMin;
  for (INT64 a = 0; a < dims[o1]; ++a)
    for (INT64 b = 0; b < dims[o2]; ++b) {
      const UINT32* line = w + a * strides[o1] + b * strides[o2];
      for (INT64 k = n - 1; k >= 0; --k)
        if (static_cast<INT64>(line[k * st] & kBioValueMask) > minimum) {
          high = std::max(high, k);
          break;
        }
      for (INT64 k = 0; k < n; ++k)
        if (static_cast<INT64>(line[k * st] & kBioValueMask) > minimum) {
          low = std::min(low, k);
          break;
        }
    }
  *lo = static_cast<int>(low);
  *hi = static_cast<int>(high);
  return 1;
}

int CBioAnaDataRnd2D01Pmt::getVisibleIndexX(int* lo, int* hi) const { return visibleIndex(0, lo, hi); }
int CBioAnaDataRnd2D01Pmt::getVisibleIndexY(int* lo, int* hi) const { return visibleIndex(1, lo, hi); }
int CBioAnaDataRnd2D01Pmt::getVisibleIndexZ(int* lo, int* hi) const { return visibleIndex(2, lo, hi); }

template <class Map>
void CBioAnaDataRnd2D01Pmt::rewriteValues(Map map) {
  CBioAnaDataqv& v = *bioImage;
  UINT32* w = v.get3DPtData();
  const INT64 n = CBioAnaData::wordCount(v.dimX, v.dimY, v.dimZ);
  for (INT64 i = 0; i < n; ++i) {
    // The clamp must come before the merge below: a negative or too large result would otherwise
    // spill into the mark byte.
    const INT64 g = std::clamp<INT64>(map(static_cast<INT64>(w[i] & kBioValueMask)), 0, 0xFFFFFF);
    w[i] = (w[i] & ~kBioValueMask) | static_cast<UINT32>(g);
  }
  // The plane bitmaps showed the old values.
  _clean3PlaneColor();
}

int CBioAnaDataRnd2D01Pmt::imageVoxelShift(int shift) {
  if (!bioImage || !bioImage->get3DPtData()) return 0;
  if (shift == 0 || shift == voxelShift) return 0;
  if (AfxMessageBox("Do you like to permanently shift?", MB_YESNO) != IDYES) return 0;
  // The shift is counted from the values as they were before any shift, so only the difference to
  // the one already applied is added: going from 100 to 150 adds 50. Values that were clamped at
  // either limit do not return with a later opposite shift.
  const INT64 delta = static_cast<INT64>(shift) - voxelShift;
  rewriteValues([delta](INT64 g) { return g + delta; });
  voxelShift = shift;
  autoFocusView();
  return 1;
}

int CBioAnaDataRnd2D01Pmt::imageVoxelZoom(double factor) {
  if (!bioImage || !bioImage->get3DPtData()) return 0;
  if (factor == 0 || factor == voxelZoom || !std::isfinite(factor)) return 0;
  if (AfxMessageBox("Do you like to permanently zoom?", MB_YESNO) != IDYES) return 0;
  // Like the shift, the factor is a total: with 2 already applied, asking for 3 multiplies by 1.5,
  // and 100 becomes 150. Fractions are cut off, so zooming down and up again loses detail.
  const double f = factor / voxelZoom;
  rewriteValues([f](INT64 g) {
    const double r = f * static_cast<double>(g);
    // The limits are compared as doubles, since casting a double beyond the INT64 range is
    // undefined.
    return r < 0 ? INT64(0) : r > 0xFFFFFF ? INT64(0xFFFFFF) : static_cast<INT64>(r);
  });
  voxelZoom = factor;
  autoFocusView();
  return 1;
}

int CBioAnaDataRnd2D01Pmt::imageVoxelFillFull() {
  if (!bioImage) return 0;
  checkDataRange();
  // An image of one single value has no range to stretch and would divide by zero below.
  if (bioImage->dataMax - bioImage->dataMin <= 0) {
    AfxMessageBox("Data range error!", MB_OK);
    return 0;
  }
  imageVoxelZoom(16777215.0 / static_cast<double>(bioImage->dataMax - bioImage->dataMin));
  return 1;
}

int CBioAnaDataRnd2D01Pmt::setShowSubjectInfo(int v) {
  showSubjectInfo = v;
  return 1;
}

// Returns 1 whatever the new state is, while the two toggles below return the new state.
int CBioAnaDataRnd2D01Pmt::toggleShowSubjectInfo() {
  showSubjectInfo = showSubjectInfo ? 0 : 1;
  return 1;
}

int CBioAnaDataRnd2D01Pmt::toggleShowImgOrnt() {
  showOrientation = !showOrientation;
  return showOrientation ? 1 : 0;
}

int CBioAnaDataRnd2D01Pmt::toggleShowImgSpin() {
  showSpinInfo = !showSpinInfo;
  return showSpinInfo ? 1 : 0;
}

bool CBioAnaDataRnd2D01Pmt::setupTextFont() {
  // The dialog edits a copy, so cancelling leaves the current font description untouched.
  LOGFONT chosen = infoLogFont;
  CFontDialog dialog(&chosen, CF_EFFECTS | CF_SCREENFONTS);
  dialog.m_cf.rgbColors = infoTextColor;
  if (dialog.DoModal() != IDOK) return false;
  dialog.GetCurrentFont(&chosen);
  auto* font = new CFont;
  // A font that cannot be made leaves the old one in place.
  if (!font->CreateFontIndirect(&chosen)) {
    delete font;
    return false;
  }
  infoTextColor = dialog.GetColor();
  infoFontSize = dialog.GetSize();
  infoLogFont = chosen;
  delete infoFont;
  infoFont = font;
  return true;
}

bool CBioAnaDataRnd2D01Pmt::setupTextImgOrntFont() {
  return afxui::chooseFontAndColour(orientationFont, orientationTextColor) != 0;
}

namespace {

// Letters (right, left, top, bottom) of a plane in the two arrangements of the 3D views.
const PlaneLetters* arrangementLetters(int plane, bool direct3D) {
  // Both arrangements share the coronal letters; Direct3D swaps left and right in the sagittal
  // plane and top and bottom in the axial one. The tables are static because pointers to them are
  // returned.
  static const PlaneLetters coronal{"L", "R", "H", "F"};
  static const PlaneLetters sagittalGL{"A", "P", "H", "F"}, sagittalD3D{"P", "A", "H", "F"};
  static const PlaneLetters axialGL{"L", "R", "A", "P"}, axialD3D{"L", "R", "P", "A"};
  switch (plane) {
    case kPlaneCoronal: return &coronal;
    case kPlaneSagittal: return direct3D ? &sagittalD3D : &sagittalGL;
    case kPlaneAxial: return direct3D ? &axialD3D : &axialGL;
    default: return nullptr;
  }
}

// Reinterprets the bits instead of converting the number: 0x3FF0000000000000 gives 1.0.
double asDouble(INT64 bits) { return std::bit_cast<double>(bits); }

}  // namespace

int CBioAnaDataRnd2D01Pmt::drawLetters(CDC& dc, int left, int top, int width, int height, int plane, bool direct3D,
                                       CFont* font, COLORREF colour) {
  DcTextState state(dc, font, colour);
  const PlaneLetters* letters = arrangementLetters(plane, direct3D);
  if (!letters) {
    dc.TextOut(left, top, CString("Wrong plane"));
    return 1;
  }
  drawEdgeLetters(dc, left, top, width, height, *letters);
  return 1;
}

int CBioAnaDataRnd2D01Pmt::drawImgOrientationOpenGL(HDC hdc, int left, int top, int width, int height, bool,
                                                    int plane) {
  CDC* dc = CDC::FromHandle(hdc);
  if (!showOrientation || !dc) return 0;
  return drawLetters(*dc, left, top, width, height, resolvePlane(plane), false, &orientationFont,
                     orientationTextColor);
}

int CBioAnaDataRnd2D01Pmt::drawImgOrientationDirect3D(HDC hdc, int left, int top, int width, int height, bool,
                                                      int plane) {
  CDC* dc = CDC::FromHandle(hdc);
  if (!showOrientation || !dc) return 0;
  return drawLetters(*dc, left, top, width, height, resolvePlane(plane), true, &orientationFont,
                     orientationTextColor);
}

int CBioAnaDataRnd2D01Pmt::drawImgSpinInfo(HDC hdc, int x, int y, int plane) {
  CDC* dc = CDC::FromHandle(hdc);
  if (!showSpinInfo || !dc) return 0;
  plane = resolvePlane(plane);
  // This text stays when there is no image or the plane code is unknown.
  CString text("Wrong plane");
  if (bioImage) {
    if (plane == kPlaneCoronal) text.Format("Slice:%d  Up->Back; Down->Frontal", static_cast<int>(bioImage->planeZ));
    else if (plane == kPlaneSagittal) text.Format("Slice:%d Up->Left; Down->Right", static_cast<int>(bioImage->planeX));
    else if (plane == kPlaneAxial) text.Format("Slice:%d Up->Top; Down->Bottom", static_cast<int>(bioImage->planeY));
  }
  DcTextState state(*dc, &orientationFont, 0xFFFFFF);
  dc->TextOut(x, y, text);
  return 1;
}

int CBioAnaDataRnd2D01Pmt::drawTextInfoX(HDC hdc, int left, int top, int width, int height) {
  CDC* dc = CDC::FromHandle(hdc);
  if (!dc || !showSubjectInfo || !infoFont) return 0;
  // The lists are filled once, on the first draw, and later calls here reuse them as they are.
  if (!infoLayoutDlg) {
    infoLayoutDlg = new CDlgBioImgInfoSet;
    infoLayoutDlg->fillItems(this);
  }
  const CDlgBioImgInfoSet& layout = *infoLayoutDlg;
  DcTextState state(*dc, infoFont, infoTextColor);
  const auto lineHeight = [&](const CString& s) { return dc->GetTextExtent(s).cy; };
  const auto column = [&](const CListBioImgParam& list, bool upwards, bool rightAligned) {
    if (list.itemTexts.GetSize() == 0) return;
    // Bottom columns start two line heights above the lower edge and grow upwards, so the first
    // item is the lowest: with top 0, height 200 and lines of 16 they start at 168, then 152.
    int y = upwards ? top + height - 2 * lineHeight(list.itemTexts[0]) : top;
    for (const CString& s : list.itemTexts) {
      dc->TextOut(rightAligned ? left + width - dc->GetTextExtent(s).cx : left, y, s);
      y += upwards ? -lineHeight(s) : lineHeight(s);
    }
  };
  column(layout.listTopLeft, false, false);
  column(layout.listBottomLeft, true, false);
  column(layout.listTopRight, false, true);
  column(layout.listBottomRight, true, true);
  return 1;
}

int CBioAnaDataRnd2D01Pmt::drawTextInfo(HDC hdc, int left, int top, int width, int height, bool fullScreen, int plane) {
  CDC* dc = CDC::FromHandle(hdc);
  if (!bioImage || !dc) return 0;
  plane = resolvePlane(plane);
  const CBioAnaDataqv& v = *bioImage;
  {
    // The enclosing block ends this text state before drawLetters sets up its own on the same
    // device context.
    DcTextState state(*dc, infoFont, infoTextColor);
    // A line is as high as the first character of its text.
    const auto lineHeight = [&](const CString& s) { return dc->GetTextExtent(s.IsEmpty() ? CString(" ") : s.Left(1)).cy; };
    int y = top;
    const auto down = [&](const CString& s, bool rightAligned) {
      dc->TextOut(rightAligned ? left + width - dc->GetTextExtent(s).cx : left, y, s);
      y += lineHeight(s);
    };
    CString value;
    for (int k : {0, 1, 4, 2, 5, 6}) down(v.texts7[k], false);
    value.Format("%0.3f", asDouble(v.value7));
    down(value, false);
    for (int k : {0, 1, 2, 3}) down(v.texts28[k], false);

    std::vector<CString> bottomLeft{v.texts14[0], v.texts14[1]};
    if (fullScreen) value.Format("Zoom: %0.3f", fullScreenZoom);
    else if (isViewPlane(plane)) value.Format("Zoom:%0.3f", planeZoom(plane));
    else value = CString("Wrong plane");
    bottomLeft.push_back(value);
    value.Format("W:%d H:%d", static_cast<int>(v.dimX), static_cast<int>(v.dimY));
    bottomLeft.push_back(value);
    if (const INT64* slice = planeSliceOf(plane)) {
      value.Format("Slice:%d", static_cast<int>(*slice));
    } else {
      value = CString("Wrong plane");
      dc->TextOut(left, top, value);
    }
    bottomLeft.push_back(value);
    value.Format("Thickness:%0.3f", asDouble(v.values13[0]));
    bottomLeft.push_back(value);
    value.Format("Space:%0.3f\\%0.3f\\%0.3f", v.spaceX, v.spaceY, v.spaceZ);
    bottomLeft.push_back(value);
    // The list is drawn from the bottom up, its first entry resting on the lower edge.
    y = top + height - lineHeight(bottomLeft.front());
    for (const CString& s : bottomLeft) {
      dc->TextOut(left, y, s);
      y -= lineHeight(s);
    }

    y = top;
    for (int k : {16, 17, 4, 5, 6, 7, 9, 10, 11, 12, 21}) down(v.texts28[k], true);
    // The first line sits one line above the bottom, each next one a line higher.
    const int rightBottom[] = {22, 23, 24};
    y = top + height - lineHeight(v.texts28[rightBottom[0]]);
    for (int k : rightBottom) {
      y -= lineHeight(v.texts28[k]);
      dc->TextOut(left + width - dc->GetTextExtent(v.texts28[k]).cx, y, v.texts28[k]);
    }
  }
  drawLetters(*dc, left, top, width, height, plane, false, infoFont, 0x0000FF);
  return 1;
}

SliceBitmapHeader** CBioAnaDataRnd2D01Pmt::planeHeaderOf(int plane) {
  switch (plane) {
    case kPlaneCoronal: return &bmiCoronal;
    case kPlaneSagittal: return &bmiSagittal;
    case kPlaneAxial: return &bmiAxial;
    default: return nullptr;
  }
}

SliceBitmapHeader* CBioAnaDataRnd2D01Pmt::planeHeader(int plane) const {
  return plane == kPlaneCoronal ? bmiCoronal : plane == kPlaneSagittal ? bmiSagittal
                                             : plane == kPlaneAxial    ? bmiAxial
                                                                       : nullptr;
}

// Resetting each pointer makes a repeated call harmless, such as the destructor's after an
// explicit one.
int CBioAnaDataRnd2D01Pmt::_clean3BMhdr() {
  for (SliceBitmapHeader** h : {&bmiAxial, &bmiCoronal, &bmiSagittal}) {
    delete *h;
    *h = nullptr;
  }
  return 1;
}
