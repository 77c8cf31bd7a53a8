// The renderer's display parameters, grey rewriting and text overlays.
#include "display/slice_renderer/AtmDta2DRnd01Pmt.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "core/geometry/VoxelGridSteps.h"
#include "display/contourmap/MapPixels.h"
#include "display/slice_renderer/DlgImgInfoShowCntrl.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

// Keeps how one attached volume is shown and paints the texts over its slices. The grey window,
// brightness and contrast are stored in the volume itself, while zooms, fonts, colours and the
// remembered shift and gain stay in the renderer. Moving or resizing the window ends in
// clampWindow, which holds it inside the data range. A permanent shift or gain asks the user, runs
// through rewriteGrey, which keeps the undo copy before touching a voxel, and then sets a fresh
// window with autoFocusView. The drawing methods turn a plane code into a slice number, a zoom and
// edge letters.
SliceBitmapHeader* newSliceHeader(INT64 w, INT64 h) {
  auto* header = new (std::nothrow) SliceBitmapHeader{};
  if (!header) return nullptr;
  header->bmiHeader.biSize = 40;
  header->bmiHeader.biWidth = static_cast<LONG>(w);
  header->bmiHeader.biHeight = static_cast<LONG>(h);
  header->bmiHeader.biPlanes = 1;
  header->bmiHeader.biBitCount = 32;
  header->bmiHeader.biCompression = BI_RGB;
  return header;
}

// The letters of each table follow the axes: the direction in which the horizontal axis runs, its
// opposite, the upward direction, its opposite. The tables are static, so the returned pointer
// stays valid and must not be freed.
const PlaneLetters* planeLetters(int plane) {
  // Coronal: x (left) to the right, y (superior) up. Sagittal: z (posterior) to the right,
  // y up. Axial: x to the right, z (posterior) up.
  static const PlaneLetters coronal{"L", "R", "H", "F"};
  static const PlaneLetters sagittal{"P", "A", "H", "F"};
  static const PlaneLetters axial{"L", "R", "P", "A"};
  switch (plane) {
    case kPlaneCoronal: return &coronal;
    case kPlaneSagittal: return &sagittal;
    case kPlaneAxial: return &axial;
    default: return nullptr;
  }
}

CAtmDta2DRnd01Pmt::CAtmDta2DRnd01Pmt() {
  zoomCoronal = zoomSagittal = zoomAxial = 1.0;
  textFont = std::make_unique<CFont>();
  // CreatePointFont counts in tenths of a point, so 90 is 9 point. Reading the font back into
  // textLogFont gives setupTextFont its first suggestion.
  textFont->CreatePointFont(90, "Arial");
  textFont->GetLogFont(&textLogFont);
  orientationFont.CreatePointFont(120, "Arial");
}

CAtmDta2DRnd01Pmt::~CAtmDta2DRnd01Pmt() { _clean3BMhdr(); }

int CAtmDta2DRnd01Pmt::attachAnaData(CAnaDataqv* volume) {
  anaData = volume;
  forgetOtherVolume();
  return 1;
}

// Shift and gain are totals for one volume and mean nothing for another. The rewriting operations
// call this as well, which covers a change of anaData that did not go through attachAnaData.
void CAtmDta2DRnd01Pmt::forgetOtherVolume() {
  if (m_rewrittenVolume != anaData) {
    voxelShift = 0;
    voxelGain = 1.0;
    m_rewrittenVolume = anaData;
  }
}

int CAtmDta2DRnd01Pmt::checkDataRange() {
  if (!anaData || !anaData->get3DPtData() || anaData->dimX <= 0 || anaData->dimY <= 0 || anaData->dimZ <= 0)
    return 0;
  return anaData->checkDataRange();
}

// The range is measured first because both limits come from it. With greys from 0 to 4094 the
// window becomes 16 to 4093: the lower limit lies a 256th of the span plus 1 above the minimum,
// the upper one 1 below the maximum.
int CAtmDta2DRnd01Pmt::autoFocusView() {
  if (!anaData) return 0;
  checkDataRange();
  anaData->showMax2D = anaData->grayMax - 1;
  anaData->showMin2D = static_cast<INT64>((anaData->grayMax - anaData->grayMin) / 256 + anaData->grayMin + 1);
  return 1;
}

// Brightness and contrast equal those of mode 0 in setShowFocusScale, but the grey window is reset
// too, which setShowFocusScale leaves alone.
int CAtmDta2DRnd01Pmt::setDefaultDisplayPmt() {
  if (!anaData) return 0;
  autoFocusView();
  focusShown = 1;
  focusScale = 0;
  anaData->brightness2D = -30;
  anaData->contrast2D = 3.0;
  return 1;
}

// Modes 0 to 4 are accepted; a higher one changes nothing and still returns 1. Only mode 2 uses
// brightness 0 and contrast 1.
int CAtmDta2DRnd01Pmt::setShowFocusScale(unsigned mode) {
  if (!anaData) return 0;
  if (mode > 4) return 1;
  anaData->brightness2D = mode == 2 ? 0 : -30;
  anaData->contrast2D = mode == 2 ? 1.0 : 3.0;
  focusShown = 1;
  focusScale = mode;
  return 1;
}

void CAtmDta2DRnd01Pmt::clampWindow() {
  // Kept in order inside the data range; a window pushed past either end closes at that end.
  voxelgrid::keepWindow(anaData->showMin2D, anaData->showMax2D, anaData->grayMin, anaData->grayMax);
}

// Both limits move by the same step, so the width stays until clampWindow cuts the window at an
// end of the range; stepping back does not restore the lost width.
int CAtmDta2DRnd01Pmt::increaseDisplayPointer(int step) {
  if (!anaData) return 0;
  anaData->showMin2D += step;
  anaData->showMax2D += step;
  clampWindow();
  return 1;
}

int CAtmDta2DRnd01Pmt::increaseDisplayRange(int step) {
  if (!anaData) return 0;
  anaData->showMin2D -= step / 2;
  // The odd unit goes to the upper limit, so the width changes by exactly step: 5 moves the limits
  // by -2 and +3, and -5 by +2 and -3.
  anaData->showMax2D += step / 2 + step % 2;
  clampWindow();
  return 1;
}

int CAtmDta2DRnd01Pmt::setNewDisplayPointer(int centre) {
  if (!anaData) return 0;
  CAnaDataqv& v = *anaData;
  // std::clamp needs its bounds in order, hence the inner max for a volume whose grayMax lies
  // below grayMin.
  const INT64 c = std::clamp<INT64>(centre, v.grayMin, std::max(v.grayMin, v.grayMax));
  const INT64 w = v.showMax2D - v.showMin2D;
  const INT64 half = static_cast<INT64>(w * 0.5);
  v.showMin2D = c - half;
  // Adding w % 2 keeps an odd width: a width of 101 around 1000 gives 950 to 1051.
  v.showMax2D = c + half + w % 2;
  clampWindow();
  return 1;
}

int CAtmDta2DRnd01Pmt::setNewDisplayRange(int width) {
  if (!anaData) return 0;
  CAnaDataqv& v = *anaData;
  // The centre is cut to a whole grey, and the odd unit of the width goes above it. Limits 145 and
  // 156 give centre 150 again, so repeating the same width leaves the window where it is.
  const INT64 c = static_cast<INT64>((v.showMax2D + v.showMin2D) * 0.5);
  const int w = std::clamp(width, 0, 4094);
  const int half = static_cast<int>(w * 0.5);
  v.showMin2D = c - half;
  v.showMax2D = c + half + w % 2;
  clampWindow();
  return 1;
}

int CAtmDta2DRnd01Pmt::setShowGrayLimits(int low, int high) {
  if (!anaData) return 0;
  // Limits in the wrong order collapse onto the upper one: 500 and 300 become 300 and 300.
  low = std::min(low, high);
  anaData->showMin2D = std::max<INT64>(low, anaData->grayMin);
  anaData->showMax2D = std::min<INT64>(std::max(high, low), anaData->grayMax);
  return 1;
}

int CAtmDta2DRnd01Pmt::getShowGrayLimits(int& low, int& high) const {
  if (!anaData) return 0;
  low = static_cast<int>(anaData->showMin2D);
  high = static_cast<int>(anaData->showMax2D);
  return 1;
}

int CAtmDta2DRnd01Pmt::increaseDisplayBrightness(int step) {
  if (!anaData) return 0;
  anaData->brightness2D = std::clamp<INT64>(anaData->brightness2D + step, -2047, 2047);
  return 1;
}

int CAtmDta2DRnd01Pmt::increaseContrast2D_unit(int step) {
  if (!anaData) return 0;
  const double c = anaData->contrast2D;
  // A contrast of 0 gives no unit of its own (-1/0) and one that is no number none at all (a
  // volume file may hold either): the unit is clamped, a missing one counts as 0.
  const double u = c >= 1 ? c : -1.0 / c;
  // The sum is taken in 64 bits so that a large step cannot overflow. The result is a whole
  // contrast from 1 to 400: 3.0 with step 1 gives 4.0, while 0.5 counts as -2, so step 1 gives -1
  // and ends at 1.0.
  const INT64 a = static_cast<INT64>(step) + contourmap::truncInt(u);
  anaData->contrast2D = a <= 0 ? 1.0 : static_cast<double>(std::min<INT64>(a, 400));
  return 1;
}

// Spacing of the current plane's two axes. For another plane code the outputs are left untouched
// and 0 is returned, so the caller must check the result.
int CAtmDta2DRnd01Pmt::getViewPlaneSpace(float& horizontal, float& vertical) const {
  if (!anaData) return 0;
  const CAnaDataqv& v = *anaData;
  switch (currentViewPlane) {
    case kPlaneCoronal: horizontal = float(v.spaceX), vertical = float(v.spaceY); return 1;
    case kPlaneSagittal: horizontal = float(v.spaceZ), vertical = float(v.spaceY); return 1;
    case kPlaneAxial: horizontal = float(v.spaceX), vertical = float(v.spaceZ); return 1;
    default: return 0;
  }
}

// Finds the first and last index along an axis that hold a grey above the window's lower limit, so
// the answer changes with the window. Each voxel line along the axis is scanned from both ends and
// left at its first hit.
int CAtmDta2DRnd01Pmt::visibleIndex(int axis, int* low, int* high) const {
  if (!anaData || !anaData->get3DPtData() || !low || !high) return 0;
  const CAnaDataqv& v = *anaData;
  const INT64 dims[3] = {v.dimX, v.dimY, v.dimZ};
  // Voxels lie with z running fastest, then y, then x: voxel (x, y, z) is at x * dimY * dimZ + y *
  // dimZ + z.
  const INT64 strides[3] = {v.dimY * v.dimZ, v.dimZ, 1};
  const int o1 = axis == 0 ? 1 : 0, o2 = axis == 2 ? 1 : 2;
  const INT64 n = dims[axis], st = strides[axis];
  // The start values are crossed on purpose. When nothing is visible they remain, so an axis of
  // 100 reports low 99 and high 0.
  INT64 lo = n - 1, hi = 0;
  const WORD* w = v.get3DPtData();
  const INT64 minimum = v.showMin2D;
  for (INT64 a = 0; a < dims[o1]; ++a)
    for (INT64 b = 0; b < dims[o2]; ++b) {
      const WORD* line = w + a * strides[o1] + b * strides[o2];
      for (INT64 k = n - 1; k >= 0; --k)
        if ((line[k * st] & 0x0FFF) > minimum) {
          hi = std::max(hi, k);
          break;
        }
      for (INT64 k = 0; k < n; ++k)
        if ((line[k * st] & 0x0FFF) > minimum) {
          lo = std::min(lo, k);
          break;
        }
    }
  *low = static_cast<int>(lo);
  *high = static_cast<int>(hi);
  return 1;
}

int CAtmDta2DRnd01Pmt::getVisibleIndexX(int* low, int* high) const { return visibleIndex(0, low, high); }
int CAtmDta2DRnd01Pmt::getVisibleIndexY(int* low, int* high) const { return visibleIndex(1, low, high); }
int CAtmDta2DRnd01Pmt::getVisibleIndexZ(int* low, int* high) const { return visibleIndex(2, low, high); }

// Only the low 12 bits of a voxel are its grey; the upper four are carried over. Adding 50 turns
// 0x3064 into 0x3096. Results are clamped to 0 to 4094, so distinct greys can merge at the ends,
// and applying the opposite map does not bring them back.
template <class Map>
bool CAtmDta2DRnd01Pmt::rewriteGrey(Map map) {
  CAnaDataqv& v = *anaData;
  if (!v._11keepUdAnaData()) return false;
  WORD* w = v.get3DPtData();
  const INT64 n = v.dimX * v.dimY * v.dimZ;
  for (INT64 i = 0; i < n; ++i) {
    const INT64 g = std::clamp<INT64>(map(static_cast<INT64>(w[i] & 0x0FFF)), 0, 4094);
    w[i] = static_cast<WORD>((w[i] & 0xF000) | g);
  }
  return true;
}

int CAtmDta2DRnd01Pmt::imageVoxelShift(int shift) {
  if (!anaData || !anaData->get3DPtData()) return 0;
  forgetOtherVolume();
  if (shift == 0 || shift == voxelShift) return 0;
  if (AfxMessageBox("Do you like to permanently shift?", MB_YESNO) != IDYES) return 0;
  // The shift is a total, not a step, so only the difference is added: with 100 already applied,
  // asking for 150 adds 50. The total is remembered only after the rewrite has succeeded.
  const INT64 delta = static_cast<INT64>(shift) - voxelShift;
  if (!rewriteGrey([delta](INT64 g) { return g + delta; })) return 0;
  voxelShift = shift;
  autoFocusView();
  return 1;
}

int CAtmDta2DRnd01Pmt::imageVoxelZoom(double gain) {
  if (!anaData || !anaData->get3DPtData()) return 0;
  forgetOtherVolume();
  // Refusing 0 also keeps it from becoming the divisor of a later call.
  if (gain == 0 || gain == voxelGain || !std::isfinite(gain)) return 0;
  if (AfxMessageBox("Do you like to permanently zoom?", MB_YESNO) != IDYES) return 0;
  // Like the shift, the gain is a total: with 2 applied, asking for 3 multiplies the present greys
  // by 1.5.
  const double factor = gain / voxelGain;
  if (!rewriteGrey([factor](INT64 g) {
        const double r = factor * static_cast<double>(g);
        // Limits are tested while the value is still a double, because converting one beyond the
        // INT64 range is undefined.
        return r < 0 ? INT64(0) : r > 4094 ? INT64(4094) : static_cast<INT64>(r);
      }))
    return 0;
  voxelGain = gain;
  autoFocusView();
  return 1;
}

int CAtmDta2DRnd01Pmt::imageVoxelFillFull() {
  if (!anaData) return 0;
  checkDataRange();
  // A volume of a single grey has no span to stretch, and the division below would be by zero.
  if (anaData->grayMax - anaData->grayMin <= 0) {
    AfxMessageBox("Data range error!", MB_OK);
    return 0;
  }
  imageVoxelZoom(4094.0 / static_cast<double>(anaData->grayMax - anaData->grayMin));
  return 1;
}

int CAtmDta2DRnd01Pmt::set3PlaneZoom(float zoom) {
  zoomCoronal = zoomSagittal = zoomAxial = zoom;
  return 1;
}


int CAtmDta2DRnd01Pmt::drawLetters(CDC& dc, int x0, int y0, int width, int height, int plane, CFont* font,
                                   COLORREF colour) {
  DcTextState state(dc, font, colour);
  const PlaneLetters* letters = planeLetters(plane);
  if (!letters) {
    dc.TextOut(x0, y0, CString("Wrong plane"));
    return 1;
  }
  drawEdgeLetters(dc, x0, y0, width, height, *letters);
  return 1;
}

int CAtmDta2DRnd01Pmt::drawTextInfo(HDC hdc, int x0, int y0, int width, int height, bool useOverlayZoom, int plane) {
  CDC* dc = CDC::FromHandle(hdc);
  if (!anaData || !dc) return 0;
  plane = resolvePlane(plane);
  const CAnaDataqv& v = *anaData;
  {
    DcTextState state(*dc, textFont.get(), textColour);
    // An empty text has no height of its own, so it is measured as a space and still takes up a
    // line.
    const auto lineHeight = [&](const CString& s) { return dc->GetTextExtent(s.IsEmpty() ? CString(" ") : s).cy; };
    int y = y0;
    const auto down = [&](const CString& s, bool rightAligned) {
      dc->TextOut(rightAligned ? x0 + width - dc->GetTextExtent(s).cx : x0, y, s);
      y += lineHeight(s);
    };
    const auto up = [&](const CString& s, bool rightAligned) {
      dc->TextOut(rightAligned ? x0 + width - dc->GetTextExtent(s).cx : x0, y, s);
      y -= lineHeight(s);
    };
    CString value;
    for (int k : {4, 5, 8, 6, 9, 10}) down(v.text(k), false);
    value.Format("%0.3f", v.infoValue1);
    down(value, false);
    for (int k : {11, 12, 13, 14, 50}) down(v.text(k), false);

    std::vector<CString> bottomLeft;
    for (int k : {79, 80, 75}) bottomLeft.push_back(v.text(k));
    if (useOverlayZoom) value.Format("Zoom: %0.3f", overlayZoom);
    else if (isViewPlane(plane)) value.Format("Zoom:%0.3f", planeZoom(plane));
    else value = CString("Wrong plane");
    bottomLeft.push_back(value);
    value.Format("W:%d H:%d", static_cast<int>(v.dimX), static_cast<int>(v.dimY));
    bottomLeft.push_back(value);
    const INT64 slice = plane == kPlaneCoronal ? v.planeZ : plane == kPlaneSagittal ? v.planeX : v.planeY;
    // The 64-bit values are cast because %d reads an int.
    value.Format("Slice:%d", static_cast<int>(slice));
    bottomLeft.push_back(value);
    value.Format("Thickness:%0.3f", v.sliceThickness);
    bottomLeft.push_back(value);
    value.Format("Space:%0.3f\\%0.3f\\%0.3f", v.spaceX, v.spaceY, v.spaceZ);
    bottomLeft.push_back(value);
    bottomLeft.push_back(v.text(38));
    // The list is drawn from the bottom edge upwards, so its first entry ends up lowest.
    y = y0 + height - lineHeight(bottomLeft.front());
    for (const CString& s : bottomLeft) up(s, false);

    y = y0;
    for (int k : {27, 28, 15, 16, 17, 18, 20, 21, 22, 23, 61, 64, 65, 66, 32}) down(v.text(k), true);
    const int rightBottom[] = {39, 40, 41, 42, 43, 44, 46, 47, 40, 66, 70, 33, 34, 35};
    y = y0 + height - 2 * lineHeight(v.text(rightBottom[0]));
    for (int k : rightBottom) up(v.text(k), true);
  }
  drawLetters(*dc, x0, y0, width, height, plane, textFont.get(), 0x0000FF);
  return 1;
}

// The layout's renderer is set on each call. Without a volume the layout comes back as it stands
// and m_layoutVolume is kept, so returning to the same volume does not refill its texts.
CDlgImgInfoShowCntrl* CAtmDta2DRnd01Pmt::imageInfoLayout() {
  if (!infoControl) infoControl = std::make_unique<CDlgImgInfoShowCntrl>();
  CDlgImgInfoShowCntrl& layout = *infoControl;
  layout.renderer = this;
  if (!anaData || anaData == m_layoutVolume) return &layout;
  // The corner texts are copies of one volume's information. A layout that holds texts but
  // was made from no volume (it was loaded) belongs to the first volume it is shown with; any
  // other volume gets its own default texts, so that no view shows one patient's texts over
  // another's images.
  const bool corners = !layout.topLeftList.texts.IsEmpty() || !layout.bottomLeftList.texts.IsEmpty() ||
                       !layout.topRightList.texts.IsEmpty() || !layout.bottomRightList.texts.IsEmpty();
  if (m_layoutVolume || !corners) {
    layout.fillDefaultItems(this);
    layout.refreshLists();
  }
  m_layoutVolume = anaData;
  return &layout;
}

// Needs no volume: the layout's texts are then drawn as they are.
int CAtmDta2DRnd01Pmt::drawTextInfoX(HDC hdc, int x0, int y0, int width, int height, bool, int) {
  CDC* dc = CDC::FromHandle(hdc);
  if (!dc || !showSubjectInfo || !textFont) return 0;
  const CDlgImgInfoShowCntrl& layout = *imageInfoLayout();
  DcTextState state(*dc, textFont.get(), textColour);
  // A line is as high as its first character.
  const auto lineHeight = [&](const CString& s) { return dc->GetTextExtent(s.IsEmpty() ? CString(" ") : s.Left(1)).cy; };
  const auto column = [&](const CListbImgParm& list, bool upwards, bool rightAligned) {
    if (list.texts.GetSize() == 0) return;
    // An upward column starts two line heights above the edge: with height 500 and lines of 15,
    // the first text is at 470 and the next at 455. The start is measured on the first text, hence
    // the return for an empty list.
    int y = upwards ? y0 + height - 2 * lineHeight(list.texts[0]) : y0;
    for (const CString& s : list.texts) {
      dc->TextOut(rightAligned ? x0 + width - dc->GetTextExtent(s).cx : x0, y, s);
      y += upwards ? -lineHeight(s) : lineHeight(s);
    }
  };
  column(layout.topLeftList, false, false);
  column(layout.bottomLeftList, true, false);
  column(layout.topRightList, false, true);
  column(layout.bottomRightList, true, true);
  return 1;
}

int CAtmDta2DRnd01Pmt::drawImgOrientationOpenGL(HDC hdc, int x0, int y0, int width, int height, bool, int plane) {
  CDC* dc = CDC::FromHandle(hdc);
  if (!showOrientation || !dc) return 0;
  return drawLetters(*dc, x0, y0, width, height, resolvePlane(plane), &orientationFont, orientationColour);
}

// The 3D views show the same volume frame, so their letters are the same.
int CAtmDta2DRnd01Pmt::drawImgOrientationDirect3D(HDC hdc, int x0, int y0, int width, int height, bool b,
                                                  int plane) {
  return drawImgOrientationOpenGL(hdc, x0, y0, width, height, b, plane);
}

// A plane that is none of the three still draws "Wrong plane" and returns 1; 0 means that nothing
// was drawn.
int CAtmDta2DRnd01Pmt::drawImgSpinInfo(HDC hdc, int x, int y, int plane) {
  CDC* dc = CDC::FromHandle(hdc);
  if (!showSpinInfo || !dc || !anaData) return 0;
  plane = resolvePlane(plane);
  CString text("Wrong plane");
  {
    if (plane == kPlaneCoronal) text.Format("Slice:%d  Up->Back; Down->Frontal", static_cast<int>(anaData->planeZ));
    else if (plane == kPlaneSagittal) text.Format("Slice:%d Up->Left; Down->Right", static_cast<int>(anaData->planeX));
    else if (plane == kPlaneAxial) text.Format("Slice:%d Up->Top; Down->Bottom", static_cast<int>(anaData->planeY));
  }
  DcTextState state(*dc, &orientationFont, 0xFFFFFF);
  dc->TextOut(x, y, text);
  return 1;
}

int CAtmDta2DRnd01Pmt::toggleShowImgOrnt() {
  showOrientation = !showOrientation;
  return showOrientation ? 1 : 0;
}

int CAtmDta2DRnd01Pmt::toggleShowImgSpin() {
  showSpinInfo = !showSpinInfo;
  return showSpinInfo ? 1 : 0;
}

// Unlike the two toggles above, the result is not the new state but a constant 1.
int CAtmDta2DRnd01Pmt::toggleShowSubjectInfo() {
  showSubjectInfo = showSubjectInfo ? 0 : 1;
  return 1;
}

int CAtmDta2DRnd01Pmt::setShowSubjectInfo(int v) {
  showSubjectInfo = static_cast<UINT32>(v);
  return 1;
}

// The dialog works on a copy, and the members change only once the new font exists, so cancelling
// or a failed creation leaves font, colour and size as they were. GetSize counts in tenths of a
// point, like textPointSize.
bool CAtmDta2DRnd01Pmt::setupTextFont() {
  LOGFONT chosen = textLogFont;
  CFontDialog dialog(&chosen, CF_EFFECTS | CF_SCREENFONTS);
  dialog.m_cf.rgbColors = textColour;
  if (dialog.DoModal() != IDOK) return false;
  auto font = std::make_unique<CFont>();
  dialog.GetCurrentFont(&chosen);
  if (!font->CreateFontIndirect(&chosen)) return false;
  textColour = dialog.GetColor();
  textPointSize = static_cast<UINT32>(dialog.GetSize());
  textLogFont = chosen;
  textFont = std::move(font);
  return true;
}

bool CAtmDta2DRnd01Pmt::setupTextImgOrntFont() {
  // A failed creation leaves the font as it was.
  return afxui::chooseFontAndColour(orientationFont, orientationColour) != 0;
}

// Setting the pointers to null makes a second call harmless, such as the destructor's after an
// earlier clean-up.
int CAtmDta2DRnd01Pmt::_clean3BMhdr() {
  for (SliceBitmapHeader** h : {&axialBitmap, &coronalBitmap, &sagittalBitmap}) {
    delete *h;
    *h = nullptr;
  }
  return 1;
}
