// The popup magnifier, the spectrum and row-profile pictures, the display resets and the cut.
#include "display/slice_renderer/AtmDta2DRnd4Special.h"

#include "display/slice_renderer/DlgMIHistogram.h"

#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "anatomy/analysis_data/AnaData9File.h"

#include <algorithm>

namespace {

constexpr COLORREF kSpectrumBar = 0x00FF00;
constexpr COLORREF kWindowLine = 0x0000FF;
constexpr COLORREF kProfileFirstPen = 0x020202;

bool hasVoxels(const CAnaDataqv* v) {
  return v && v->dimX > 0 && v->dimY > 0 && v->dimZ > 0 && v->get3DPtData();
}

// The grey values of one slice of a plane as an image: columns across, rows upwards (coronal:
// x by y at planeZ; sagittal: z by y at planeX; axial: x by z at planeY).
struct SliceView {
  SliceView(const CAnaDataqv& v, int plane) : v(v), plane(plane) {
    if (plane == kPlaneSagittal) columns = v.dimZ, rows = v.dimY, slice = v.planeX;
    else if (plane == kPlaneAxial) columns = v.dimX, rows = v.dimZ, slice = v.planeY;
    else columns = v.dimX, rows = v.dimY, slice = v.planeZ;
  }
  // A plane code other than 10, 11 or 12, or a current slice outside the volume, has no slice.
  bool valid() const {
    if (!isViewPlane(plane)) return false;
    const INT64 depth = plane == kPlaneSagittal ? v.dimX : plane == kPlaneAxial ? v.dimY : v.dimZ;
    return slice >= 0 && slice < depth;
  }
  int grey(INT64 column, INT64 row) const {
    INT64 x = column, y = row, z = slice;
    if (plane == kPlaneSagittal) x = slice, y = row, z = column;
    else if (plane == kPlaneAxial) x = column, y = slice, z = row;
    return v.get3DPtData()[(x * v.dimY + y) * v.dimZ + z] & 0x0FFF;
  }
  const CAnaDataqv& v;
  int plane;
  INT64 columns = 0, rows = 0, slice = 0;
};

}  // namespace

CAtmDta2DRnd4Special::CAtmDta2DRnd4Special() = default;

CAtmDta2DRnd4Special::~CAtmDta2DRnd4Special() {
  releaseSpectrum();
  m_popup.reset();
}

void CAtmDta2DRnd4Special::releaseSpectrum() {
  m_spectrum.reset();
  m_spectrumBins = 0;
  m_spectrumMax = 0;
}

int CAtmDta2DRnd4Special::showPopupZoomWnd(CWnd* window, CDC* dc, CPoint pt, float zoom) {
  CDlgPopupZoominWnd* popup = m_popup.get();
  if (!CDlgPopupZoominWnd::showFor(popup, window, dc, pt, zoom)) return 0;
  if (!m_popup) m_popup.reset(popup);
  return 1;
}

int CAtmDta2DRnd4Special::hidePopupZoomWnd(CWnd*) { return CDlgPopupZoominWnd::hide(m_popup.get()); }

int CAtmDta2DRnd4Special::_prepareSlcSptm(CRect rect) {
  const INT64 n = std::max<INT64>(0, static_cast<INT64>(rect.right) - rect.left);
  m_spectrumBins = static_cast<INT32>(n);
  m_spectrumMax = 0;
  m_spectrum.reset();
  m_spectrumWidth = 1.0;
  if (n == 0) return 1;
  m_spectrum = std::make_unique<INT32[]>(static_cast<size_t>(n));
  const CAnaDataqv& v = *anaData;
  // A whole-number division, as the grey values are whole numbers.
  m_spectrumWidth = std::max(1.0, static_cast<double>((v.grayMax - v.grayMin) / n));
  const SliceView view(v, getCurrentViewPlane());
  if (!view.valid()) return 1;
  for (INT64 row = 0; row < view.rows; ++row)
    for (INT64 column = 0; column < view.columns; ++column) {
      const INT64 bin = std::clamp<INT64>(static_cast<INT64>(view.grey(column, row) / m_spectrumWidth), 0, n - 1);
      m_spectrumMax = std::max(m_spectrumMax, ++m_spectrum[bin]);
    }
  return 1;
}

int CAtmDta2DRnd4Special::drawSpctmWnd(CDC* dc, CRect rect) {
  if (!hasVoxels(anaData) || !dc) return 0;
  releaseSpectrum();
  _prepareSlcSptm(rect);
  dc->FillSolidRect(&rect, 0);
  CPen bar(PS_SOLID, 1, kSpectrumBar);
  CPen* old = dc->SelectObject(&bar);
  for (INT32 i = 0; i < m_spectrumBins; ++i) {
    const int top = static_cast<int>(std::max<INT64>(rect.top, static_cast<INT64>(rect.bottom) - m_spectrum[i]));
    dc->MoveTo(rect.left + i, rect.bottom);
    dc->LineTo(rect.left + i, top);
  }
  CPen line(PS_SOLID, 1, kWindowLine);
  dc->SelectObject(&line);
  const double w = m_spectrumWidth;
  int lo = std::max(0, static_cast<int>(anaData->showMin2D / w));
  int hi = static_cast<int>(anaData->showMax2D / w);
  if (rect.right < hi + rect.left) hi = rect.Width();
  if (hi < lo) lo = hi;
  for (int x : {rect.left + lo, rect.left + hi}) {
    dc->MoveTo(x, rect.bottom);
    dc->LineTo(x, rect.top);
  }
  const CRect band(rect.left + lo + 1, rect.top, rect.left + hi - 1, rect.bottom);
  if (band.left < band.right) dc->InvertRect(&band);
  dc->SelectObject(old);
  return 1;
}

int CAtmDta2DRnd4Special::drawHistogramWnd(CDC* dc, CRect rect) {
  if (!hasVoxels(anaData) || !dc) return 0;
  const CAnaDataqv& v = *anaData;
  dc->FillSolidRect(&rect, 0xFFFFFF);
  CPen first(PS_SOLID, 1, kProfileFirstPen);
  CPen* old = dc->SelectObject(&first);
  // A volume of one grey value has no range to scale by; it is drawn as a range of 1. The red
  // of a segment's pen rises with its grey value over the range (255 at the top).
  const double range = static_cast<double>(std::max<INT64>(1, v.grayMax - v.grayMin));
  const double f = rect.Height() * 0.5 / range;
  const SliceView view(v, getCurrentViewPlane());
  if (view.valid()) {
    for (INT64 i = view.rows - 1; i >= 0; --i) {
      const int y0 = static_cast<int>(rect.bottom - i);
      dc->MoveTo(rect.left, y0);
      for (INT64 j = 0; j < view.columns; ++j) {
        const int g = view.grey(j, i);
        CPen pen(PS_SOLID, 1, RGB(static_cast<int>(g * 255.0 / range) & 0xFF, 0, 0x7D));
        dc->SelectObject(&pen);
        dc->LineTo(static_cast<int>(rect.left + j), static_cast<int>(y0 - g * f));
        dc->SelectObject(&first);
      }
    }
  }
  dc->SelectObject(old);
  return 1;
}

int CAtmDta2DRnd4Special::cutDisplayLimits() {
  if (!hasVoxels(anaData)) return 0;
  if (AfxMessageBox("Do you like to permanently cut the out-range data?", MB_YESNO) != IDYES) return 0;
  CAnaDataqv& v = *anaData;
  // The cut can be taken back with the volume's undo, like the shift and the gain.
  if (!v._11keepUdAnaData()) return 0;
  WORD* w = v.get3DPtData();
  const INT64 n = v.dimX * v.dimY * v.dimZ;
  for (INT64 i = 0; i < n; ++i) {
    const INT64 g = w[i] & 0x0FFF;
    if (g < v.showMin2D || g > v.showMax2D) w[i] &= 0xF000;
  }
  autoFocusView();
  return 1;
}

int CAtmDta2DRnd4Special::initPrepare2DShow() {
  if (!anaData) return 0;
  CAnaDataqv& v = *anaData;
  v.planeX = v.dimX / 2;
  v.planeY = v.dimY / 2;
  v.planeZ = v.dimZ / 2;
  gridLayout[0].start = static_cast<INT32>(v.planeY);  // axial
  gridLayout[1].start = static_cast<INT32>(v.planeZ);  // coronal
  gridLayout[2].start = static_cast<INT32>(v.planeX);  // sagittal
  checkDataRange();
  v.setDisplayFullRange();
  v.setXYZoMm2Best();
  return 1;
}

int CAtmDta2DRnd4Special::_cleanAllDisplayData() {
  _clean3BMhdr();
  _clean3PlaneColor();
  _cleanFullScreenColor();
  return 1;
}

int CAtmDta2DRnd4Special::updateAllDisplayDefault() {
  _cleanAllDisplayData();
  checkDataRange();
  const int plane = getCurrentViewPlane();
  if (!warnUnlessViewPlane(plane)) return 0;
  prepare2DisplayPlane(plane, static_cast<int>(planeSlice(plane)));
  prepare2DisplayFS(plane);
  return 0;
}

int CAtmDta2DRnd4Special::updateVisibleDisplay() {
  updateVisiblePlaneDisplay();
  updateVisibleFullScreenDisplay();
  return 1;
}
