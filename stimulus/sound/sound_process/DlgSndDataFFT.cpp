// The spectrum window: the canvas's curves, axes and marker drag, and the dialog's fields.
#include "stimulus/sound/sound_process/DlgSndDataFFT.h"

#include "afxui/MouseInput.h"
#include "stimulus/sound/sound_process/FFTqv.h"

#include <algorithm>
#include <cmath>

namespace {

// Shows the magnitude spectrum of a sound as left and right curves with axes, a draggable position
// marker and edit fields. The canvas owns the analysis that setSound creates, and the dialog reads
// its results into the fields on each of its own paints. Canvas painting also updates state: the
// curve step stores the first and last bin shown, and the axis and marker steps use them
// afterwards. In fit mode zoom, scales and first bin are recomputed while painting, so values from
// the fields or spins take effect only with fit off. Mouse messages reach the dialog, which
// converts the points and passes them to the canvas.
const afxui::DialogTemplateRegistration registerSndDataFFT({
    .id = IDD_DLG_SND_DATA_FFT,
    .caption = "Sound spectrum (FFT)",
    .cx = 440,
    .cy = 300,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {IDC_STATIC_FFT_CANVAS, afxui::Control::Text, "", 7, 7, 426, 200, SS_SUNKEN},
        {0, afxui::Control::Text, "Zoom X", 7, 216, 40, 8},
        {IDC_EDIT_FFT_ZOOM_X, afxui::Control::Edit, "", 50, 213, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Zoom Y", 7, 234, 40, 8},
        {IDC_EDIT_FFT_ZOOM_Y, afxui::Control::Edit, "", 50, 231, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_CHECK_FFT_DRAW_FIT, afxui::Control::CheckBox, "Draw fit", 7, 252, 50, 10, WS_TABSTOP},
        {0, afxui::Control::Text, "Maximum frequency", 100, 216, 65, 8},
        {IDC_EDIT_FFT_MAX_FREQUENCY, afxui::Control::Edit, "", 168, 213, 45, 14, ES_AUTOHSCROLL | ES_READONLY},
        {0, afxui::Control::Text, "Minimum  frequency", 100, 234, 65, 8},
        {IDC_EDIT_FFT_MIN_FREQUENCY, afxui::Control::Edit, "", 168, 231, 45, 14, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_SPIN_FFT_FREQUENCY, afxui::Control::Spin, "", 215, 213, 10, 32},
        {0, afxui::Control::Text, "Total scale", 100, 252, 65, 8},
        {IDC_EDIT_FFT_TOTAL_SCALE, afxui::Control::Edit, "", 168, 249, 45, 14, ES_AUTOHSCROLL | ES_READONLY},
        {0, afxui::Control::Text, "Go to scale", 100, 270, 65, 8},
        {IDC_EDIT_FFT_GO_TO_SCALE, afxui::Control::Edit, "", 168, 267, 45, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Maximum magnitude", 235, 216, 65, 8},
        {IDC_EDIT_FFT_LEFT_MAX, afxui::Control::Edit, "", 303, 213, 50, 14, ES_AUTOHSCROLL | ES_READONLY},
        {0, afxui::Control::Text, "Minimum magnitude", 235, 234, 65, 8},
        {IDC_EDIT_FFT_LEFT_MIN, afxui::Control::Edit, "", 303, 231, 50, 14, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_SPIN_FFT_LEFT, afxui::Control::Spin, "", 355, 213, 10, 32},
        {0, afxui::Control::Text, "Maximum magnitude", 235, 252, 65, 8},
        {IDC_EDIT_FFT_RIGHT_MAX, afxui::Control::Edit, "", 303, 249, 50, 14, ES_AUTOHSCROLL | ES_READONLY},
        {0, afxui::Control::Text, "Minimum magnitude", 235, 270, 65, 8},
        {IDC_EDIT_FFT_RIGHT_MIN, afxui::Control::Edit, "", 303, 267, 50, 14, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_SPIN_FFT_RIGHT, afxui::Control::Spin, "", 355, 249, 10, 32},
        {IDC_BUTTON_FFT_UPDATE, afxui::Control::PushButton, "Update", 378, 249, 55, 14, WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 378, 267, 55, 14, WS_TABSTOP},
    }});

// Rows at the top of the canvas kept for the marker; the fit heights subtract them so that drawing
// and dragging agree on the same strip.
constexpr int kMarkerHeight = 10;

}  // namespace

// ---- CStaticqv

IMPLEMENT_DYNAMIC(CStaticqv, CStatic)

CStaticqv::CStaticqv() {
  // Both pens are made once and reused by the painting code. COLORREF holds blue in the high byte,
  // so 0xFFFF00 is cyan.
  m_axisPen.CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  m_curvePen.CreatePen(PS_SOLID, 1, 0xFFFF00);
}

// The analysis belongs to the canvas; the sound it was made from is not deleted here.
CStaticqv::~CStaticqv() { delete m_pFFT; }

// ---- CStaticFFTcanvas

IMPLEMENT_DYNAMIC(CStaticFFTcanvas, CStaticqv)

BEGIN_MESSAGE_MAP(CStaticFFTcanvas, CStaticqv)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CStaticFFTcanvas::CStaticFFTcanvas() = default;
CStaticFFTcanvas::~CStaticFFTcanvas() = default;

// Replaces the analysis and returns 1 when it succeeded. With no sound or no wave data the canvas
// ends up without one. A failed analysis still leaves m_pFFT set, so a non-null pointer alone does
// not prove that there are magnitudes.
int CStaticFFTcanvas::setSound(CSoundBankx* sound) {
  delete m_pFFT;
  m_pFFT = nullptr;
  m_pSound = sound;
  if (!sound || !sound->hasAudioWaveData()) return 0;
  m_pFFT = new CFFTqvx;
  return m_pFFT->doSndDataMagnitude(sound->getDataSize(), sound->getDataPointer(), sound->getAudioWaveDataWfx()) ? 1 : 0;
}

// The spectrum of real samples mirrors itself about the middle, so the first half carries all of
// the information.
uint32_t CStaticFFTcanvas::halfCount() const { return m_pFFT ? m_pFFT->getMagnitudeCount() / 2 : 0; }

int CStaticFFTcanvas::stripWidth() const {
  CRect rc;
  GetClientRect(&rc);
  // The width left of the magnitude axis, at least 1 because callers divide by it.
  return std::max(1, rc.Width() - m_rightMargin);
}

// In fit mode this also stores the result in m_binsPerPixel; otherwise it just reports the current
// zoom. The integer division drops the remainder: 4096 bins over 386 pixels give 10.
double CStaticFFTcanvas::fitBinsPerPixel() {
  const uint32_t half = halfCount();
  if (m_fit && half >= 3 && static_cast<uint32_t>(std::max(m_firstBin, 0)) < half)
    m_binsPerPixel = std::max<uint32_t>(1, half / static_cast<uint32_t>(stripWidth()));
  return std::trunc(m_binsPerPixel);
}

// Magnitude units per pixel row for the channel with the smaller span. Spans of 8000 and 4000 over
// 100 rows give 4000 * 0.5 / 100 = 20. Without left magnitudes the answer is 1.
double CStaticFFTcanvas::fitScale() {
  if (!m_pFFT || !m_pFFT->getLeftMagnitude()) return 1.0;
  CRect rc;
  GetClientRect(&rc);
  const int h = std::max(1, rc.Height() - m_bottomMargin - kMarkerHeight);
  double lo = 0, hi = 0, span = 0;
  m_pFFT->getLeftMagnitudeRange(&lo, &hi, nullptr);
  span = hi - lo;
  // A mono sound has no right channel to narrow the span.
  if (m_pFFT->getRightMagnitudeRange(&lo, &hi, nullptr)) span = std::min(span, hi - lo);
  return span * 0.5 / h;
}

// The order matters: the curves run over the full width and the axes then cover their margins, and
// the curve step sets the bins that the frequency axis and the marker read.
void CStaticFFTcanvas::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  const int w = rc.Width(), h = rc.Height();
  dc.FillSolidRect(&rc, RGB(255, 255, 255));
  if (m_pFFT) {
    drawCurve(dc, m_pFFT->getLeftMagnitude(), m_leftScale, m_leftBaselineY, false, w, h);
    drawCurve(dc, m_pFFT->getRightMagnitude(), m_rightScale, m_rightBaselineY, true, w, h);
  }
  drawFrequencyAxis(dc, w, h);
  drawMagnitudeAxes(dc, w, h);
  drawMarker(dc, w);
}

// Scale and baseline are references to the canvas's members, so the values computed for a fit stay
// in force after fit is switched off. Nothing is drawn without magnitudes, with fewer than 3 half
// bins or with a first bin outside the half spectrum.
void CStaticFFTcanvas::drawCurve(CDC& dc, const double* mag, double& scale, int32_t& baseline, bool right, int w,
                                 int h) {
  const uint32_t half = halfCount();
  if (!mag || half <= 2 || m_firstBin < 0 || static_cast<uint32_t>(m_firstBin) >= half) return;
  if (m_fit) {
    const int fitH = std::max(1, h - m_bottomMargin - kMarkerHeight);
    m_binsPerPixel = std::max<uint32_t>(1, half / static_cast<uint32_t>(std::max(1, w - m_rightMargin)));
    double lo = 0, hi = 0;
    if (right)
      m_pFFT->getRightMagnitudeRange(&lo, &hi, nullptr);
    else
      m_pFFT->getLeftMagnitudeRange(&lo, &hi, nullptr);
    scale = (hi - lo) / fitH * 0.5;
    m_firstBin = 1;
    // With a height of 240 and a bottom margin of 30 the fit height is 200, so the left baseline
    // lies at 110 and the right one at 210.
    baseline = right ? h - m_bottomMargin : fitH / 2 + kMarkerHeight;
  }
  // A flat spectrum gives a fit scale of 0, and 0 can also be typed as zoom; both are drawn at one
  // unit per pixel.
  const double s = scale > 0 ? scale : 1.0;
  auto y = [&](uint32_t bin) {
    const double v = baseline - mag[bin] / s;
    // The clamp comes before the conversion because a tiny scale can produce a value that does not
    // fit an int.
    return static_cast<int>(std::clamp(v, 0.0, 1e6));
  };
  CPen* old = dc.SelectObject(&m_curvePen);
  dc.MoveTo(0, baseline);
  dc.LineTo(w, baseline);
  // A zoom of 0 counts as 1, so the bin advances on every pixel.
  const uint32_t step = std::max<uint32_t>(1, static_cast<uint32_t>(m_binsPerPixel));
  int x = std::max(m_curveStartX, 0);
  uint32_t bin = static_cast<uint32_t>(m_firstBin);
  dc.MoveTo(x, y(bin));
  uint32_t last = bin;
  // The curve covers the half spectrum, bins 1..N/2.
  for (bin += step; bin <= half && x < w; bin += step) {
    dc.LineTo(x + 1, y(bin));
    ++x;
    last = bin;
  }
  // Records the last bin really drawn, which may lie before N/2 when the canvas is too narrow for
  // the rest.
  m_lastBin = static_cast<int32_t>(last);
  dc.SelectObject(old);
}

void CStaticFFTcanvas::drawFrequencyAxis(CDC& dc, int w, int h) {
  const int top = h - m_bottomMargin;
  dc.FillSolidRect(0, top, w, m_bottomMargin, RGB(0, 0, 0));
  double start = 0, end = 0;
  if (m_pFFT) {
    const uint32_t n = m_pFFT->getMagnitudeCount();
    if (m_fit) {
      uint32_t halfBins = 0;
      // In fit mode the axis takes the range of the whole analysis instead of the bins just drawn.
      m_pFFT->getFrequencyRange(&start, &end, &halfBins);
      m_firstBin = 1;
    } else {
      // Bin hertz only for bins that exist, so that painting never shows a message.
      auto hz = [&](int32_t bin) { return bin >= 1 && static_cast<uint32_t>(bin) < n ? m_pFFT->getBinFrequency(bin) : 0.0; };
      start = hz(m_firstBin);
      end = hz(m_lastBin);
    }
  }
  CPen* oldPen = dc.SelectObject(&m_axisPen);
  CFont font;
  font.CreatePointFont(70, "Arial", &dc);
  CFont* oldFont = dc.SelectObject(&font);
  dc.SetTextColor(RGB(255, 255, 255));
  dc.SetBkMode(TRANSPARENT);
  const int major = w / 10;
  for (int k = 0; k < 10; ++k) {
    const int x = k * major;
    dc.MoveTo(x, top);
    dc.LineTo(x, top + 8);
    for (int m = 1; m < 5; ++m) {
      dc.MoveTo(x + m * major / 5, top);
      dc.LineTo(x + m * major / 5, top + 4);
    }
    CString t;
    // Labels are spaced linearly from the start; the end value itself gets none. From 0 to 22050
    // the label at k = 3 reads 6615 Hz.
    t.Format("%d Hz", static_cast<int>(start + k * (end - start) / 10));
    dc.TextOut(x + 1, top + 10, t);
  }
  // The device context outlives this method but the font does not, so the old font has to go back
  // in before returning.
  dc.SelectObject(oldFont);
  dc.SelectObject(oldPen);
}

void CStaticFFTcanvas::drawMagnitudeAxes(CDC& dc, int w, int h) {
  // A two-pixel line separates the upper half, for the left channel, from the lower half, for the
  // right one.
  dc.FillSolidRect(0, h / 2 - m_bottomMargin / 2 - 1, w, 2, RGB(0, 0, 0));
  CPen* oldPen = dc.SelectObject(&m_axisPen);
  CFont font;
  font.CreatePointFont(70, "Arial", &dc);
  CFont* oldFont = dc.SelectObject(&font);
  dc.SetTextColor(RGB(255, 255, 255));
  dc.SetBkMode(TRANSPARENT);
  const int left = w - m_rightMargin, paneH = (h - m_bottomMargin) / 2;
  for (int strip = 0; strip < 2; ++strip) {
    const int top = strip * paneH;
    dc.FillSolidRect(left, top, m_rightMargin, paneH, RGB(0, 0, 0));
    // Starting from 0 makes the labels read 0 when there is no analysis.
    double lo = 0, hi = 0;
    if (m_pFFT) {
      if (strip == 0)
        m_pFFT->getLeftMagnitudeRange(&lo, &hi, nullptr);
      else
        m_pFFT->getRightMagnitudeRange(&lo, &hi, nullptr);
    }
    const int major = paneH / 10;
    for (int k = 0; k < 10; ++k) {
      const int y = top + k * major;
      dc.MoveTo(left, y);
      dc.LineTo(left + 8, y);
      for (int m = 1; m < 5; ++m) {
        dc.MoveTo(left, y + m * major / 5);
        dc.LineTo(left + 4, y + m * major / 5);
      }
      CString t;
      t.Format("%d", static_cast<int>(lo + k * (hi - lo) / 10));
      dc.TextOut(left + 9, y, t);
    }
  }
  dc.SelectObject(oldFont);
  dc.SelectObject(oldPen);
}

void CStaticFFTcanvas::drawMarker(CDC& dc, int w) {
  const int strip = std::max(1, w - m_rightMargin);
  dc.FillSolidRect(0, 0, strip, kMarkerHeight, RGB(0, 0, 0));
  const uint32_t half = halfCount();
  // During a drag the mouse handlers own the marker's position; recomputing it here would pull it
  // back to the old first bin.
  if (!m_dragging && half > 0) {
    const uint32_t perPixel = std::max<uint32_t>(1, half / static_cast<uint32_t>(strip));
    const int left = static_cast<int>(std::max(m_firstBin, 0) / perPixel);
    // The width is the visible share of the half spectrum. With 4000 bins on 400 pixels, bins 1000
    // to 3000 give a left edge of 1000 / 10 = 100 and a width of 200. The lower limit of 6 pixels
    // keeps the marker large enough to grab.
    int width = static_cast<int>(static_cast<double>(m_lastBin - m_firstBin) / half * strip);
    width = std::clamp(width, 6, strip);
    m_marker = CRect(left, 0, left + width, kMarkerHeight);
    if (m_marker.right > strip) m_marker.OffsetRect(strip - m_marker.right, 0);
    if (m_marker.left < 0) m_marker.OffsetRect(-m_marker.left, 0);
  }
  // In COLORREF order this value is yellow.
  dc.FillSolidRect(&m_marker, 0x00FFFF);
}

// Moves the marker by dx, keeping it inside the strip: on a strip of 400 a marker 200 wide stops
// at left = 200.
void CStaticFFTcanvas::shiftMarker(int dx) {
  const int strip = stripWidth();
  const int width = std::clamp(static_cast<int>(m_marker.Width()), 6, strip);
  const int left = std::clamp(static_cast<int>(m_marker.left) + dx, 0, strip - width);
  m_marker = CRect(left, 0, left + width, kMarkerHeight);
}

// A drag begins only on the marker itself. The point must be in canvas coordinates.
void CStaticFFTcanvas::mouseDown(CPoint point) {
  if (!m_marker.PtInRect(point)) return;
  m_dragging = 1;
  m_dragStartX = point.x;
}

void CStaticFFTcanvas::mouseMove(CPoint point) {
  if (!m_dragging) return;
  CRect before = m_marker;
  shiftMarker(point.x - m_dragStartX);
  // The start moves along with the mouse, so each call shifts the marker by the distance since the
  // previous one.
  m_dragStartX = point.x;
  // Repaints the old and the new position together; the old one alone would leave the moved marker
  // undrawn.
  before.UnionRect(before, m_marker);
  InvalidateRect(&before, FALSE);
}

void CStaticFFTcanvas::mouseUp(CPoint point) {
  if (!m_dragging) return;
  shiftMarker(point.x - m_dragStartX);
  const uint32_t perPixel = std::max<uint32_t>(1, halfCount() / static_cast<uint32_t>(stripWidth()));
  // Reverses the placement in drawMarker: at 10 bins per pixel a left edge of 100 becomes bin
  // 1000. In fit mode the next paint sets the first bin back to 1 and the marker returns.
  m_firstBin = static_cast<int32_t>(perPixel * static_cast<uint32_t>(m_marker.left));
  // Must be cleared before the repaint, so that drawMarker derives the marker from the new first
  // bin.
  m_dragging = 0;
  Invalidate();
}

// ---- CDlgSndDataFFT

IMPLEMENT_DYNAMIC(CDlgSndDataFFT, CDialog)

BEGIN_MESSAGE_MAP(CDlgSndDataFFT, CDialog)
  ON_WM_PAINT()
  ON_BN_CLICKED(IDC_BUTTON_FFT_UPDATE, &CDlgSndDataFFT::OnUpdateFields)
  ON_BN_CLICKED(IDC_CHECK_FFT_DRAW_FIT, &CDlgSndDataFFT::OnDrawFit)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SPIN_FFT_FREQUENCY, &CDlgSndDataFFT::OnSpinFrequency)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SPIN_FFT_LEFT, &CDlgSndDataFFT::OnSpinLeft)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SPIN_FFT_RIGHT, &CDlgSndDataFFT::OnSpinRight)
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CDlgSndDataFFT::CDlgSndDataFFT(CWnd* parent) : CDialog(IDD, parent) {}
CDlgSndDataFFT::~CDlgSndDataFFT() = default;

void CDlgSndDataFFT::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_STATIC_FFT_CANVAS, m_canvas);
  DDX_Text(pDX, IDC_EDIT_FFT_ZOOM_X, m_zoomX);
  DDX_Text(pDX, IDC_EDIT_FFT_MAX_FREQUENCY, m_maxFrequency);
  DDX_Text(pDX, IDC_EDIT_FFT_MIN_FREQUENCY, m_minFrequency);
  DDX_Text(pDX, IDC_EDIT_FFT_TOTAL_SCALE, m_totalScale);
  DDX_Text(pDX, IDC_EDIT_FFT_GO_TO_SCALE, m_goToScale);
  DDX_Text(pDX, IDC_EDIT_FFT_LEFT_MAX, m_leftMax);
  DDX_Text(pDX, IDC_EDIT_FFT_LEFT_MIN, m_leftMin);
  DDX_Text(pDX, IDC_EDIT_FFT_RIGHT_MAX, m_rightMax);
  DDX_Text(pDX, IDC_EDIT_FFT_RIGHT_MIN, m_rightMin);
  DDX_Text(pDX, IDC_EDIT_FFT_ZOOM_Y, m_zoomY);
  // Validates the zoom read just above. The first bin has no check here; drawCurve simply draws
  // nothing for one out of range.
  DDV_MinMaxDouble(pDX, m_zoomY, 0, 60);
}

BOOL CDlgSndDataFFT::OnInitDialog() {
  CDialog::OnInitDialog();
  afxui::routeMouseMessages(this, false);
  // Setting the check by code sends no click notification, so the mode is applied explicitly on
  // the next line.
  CheckDlgButton(IDC_CHECK_FFT_DRAW_FIT, BST_CHECKED);
  applyDrawFit(true);
  for (UINT id : {IDC_SPIN_FFT_LEFT, IDC_SPIN_FFT_RIGHT}) {
    auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(id));
    spin->SetRange32(1, 100);
    // Position 50 stands for twice the fit scale, by the formula in OnSpinLeft.
    spin->SetPos(50);
  }
  auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_SPIN_FFT_FREQUENCY));
  // A provisional range; refreshFields replaces it once there is an analysis.
  spin->SetRange32(1, 765);
  spin->SetPos(1);
  return TRUE;
}

// Can be called before the window exists. The analysis is then made at once and the fields follow
// with the first paint.
int CDlgSndDataFFT::setSound(CSoundBankx* sound) {
  const int r = m_canvas.setSound(sound);
  if (GetSafeHwnd()) {
    refreshFields();
    m_canvas.Invalidate();
  }
  return r;
}

// Overwrites the dialog's edits with the canvas's state and the analysis results, so typed values
// that were not yet applied are lost. Without an analysis the fields stay as they are.
void CDlgSndDataFFT::refreshFields() {
  if (!m_canvas.m_pFFT) return;
  m_zoomX = static_cast<uint32_t>(m_canvas.fitBinsPerPixel());
  m_zoomY = m_canvas.fitScale();
  uint32_t half = 0;
  m_canvas.m_pFFT->getFrequencyRange(&m_minFrequency, &m_maxFrequency, &half);
  m_totalScale = static_cast<int32_t>(half);
  auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_SPIN_FFT_FREQUENCY));
  // The top is half - 1 because drawCurve refuses a first bin equal to half: 4096 half bins give
  // 1..4095.
  spin->SetRange32(1, std::max<int>(1, static_cast<int>(half) - 1));
  m_goToScale = m_canvas.m_firstBin;
  m_canvas.m_pFFT->getLeftMagnitudeRange(&m_leftMin, &m_leftMax, nullptr);
  m_canvas.m_pFFT->getRightMagnitudeRange(&m_rightMin, &m_rightMax, nullptr);
  UpdateData(FALSE);
}

void CDlgSndDataFFT::OnPaint() {
  refreshFields();
  CDialog::OnPaint();
}

void CDlgSndDataFFT::OnUpdateFields() {
  if (!UpdateData(TRUE)) return;
  // "Zoom Y" sets the left curve's scale alone; the right one is changed by its own spin control.
  m_canvas.m_leftScale = m_zoomY;
  m_canvas.m_firstBin = m_goToScale;
  m_canvas.m_binsPerPixel = m_zoomX;
  m_canvas.Invalidate();
}

// Switches between automatic fit and manual zoom, and locks or frees the two edits that matter
// only in manual mode.
void CDlgSndDataFFT::applyDrawFit(bool on) {
  auto* zoomX = static_cast<CEdit*>(GetDlgItem(IDC_EDIT_FFT_ZOOM_X));
  auto* goTo = static_cast<CEdit*>(GetDlgItem(IDC_EDIT_FFT_GO_TO_SCALE));
  if (on) {
    // The flag and the first bin have to be set before fitBinsPerPixel, which recomputes the zoom
    // only in fit mode and for a valid first bin.
    m_canvas.m_fit = 1;
    m_canvas.m_firstBin = 1;
    m_canvas.Invalidate();
    m_zoomX = static_cast<uint32_t>(m_canvas.fitBinsPerPixel());
    m_goToScale = m_canvas.m_firstBin;
    SetDlgItemInt(IDC_EDIT_FFT_ZOOM_X, m_zoomX, FALSE);
    SetDlgItemInt(IDC_EDIT_FFT_GO_TO_SCALE, static_cast<UINT>(m_goToScale), TRUE);
    zoomX->SetReadOnly(TRUE);
    goTo->SetReadOnly(TRUE);
  } else {
    // Manual mode starts at one bin per pixel and keeps the first bin and the scales of the last
    // fit.
    m_canvas.m_binsPerPixel = 1;
    m_zoomX = 1;
    m_canvas.m_fit = 0;
    m_totalScale = static_cast<int32_t>(m_canvas.m_pFFT ? m_canvas.m_pFFT->getSampleCount() / 2 : 0);
    SetDlgItemInt(IDC_EDIT_FFT_ZOOM_X, 1, FALSE);
    SetDlgItemInt(IDC_EDIT_FFT_TOTAL_SCALE, static_cast<UINT>(m_totalScale), TRUE);
    m_canvas.Invalidate();
    zoomX->SetReadOnly(FALSE);
    goTo->SetReadOnly(FALSE);
  }
}

void CDlgSndDataFFT::OnDrawFit() { applyDrawFit(IsDlgButtonChecked(IDC_CHECK_FFT_DRAW_FIT) != 0); }

void CDlgSndDataFFT::OnSpinFrequency(NMHDR* hdr, LRESULT* result) {
  const auto* ud = reinterpret_cast<NMUPDOWN*>(hdr);
  auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_SPIN_FFT_FREQUENCY));
  int lo = 0, hi = 0;
  spin->GetRange32(lo, hi);
  // The notification arrives before the control moves, so the new position is the current one plus
  // the step. The bounds are sorted because a spin control may have a reversed range, which
  // std::clamp does not accept.
  const int pos = std::clamp(ud->iPos + ud->iDelta, std::min(lo, hi), std::max(lo, hi));
  if (m_canvas.m_pFFT && !m_canvas.m_fit) {
    m_canvas.m_firstBin = pos;
    m_goToScale = pos;
    SetDlgItemInt(IDC_EDIT_FFT_GO_TO_SCALE, static_cast<UINT>(pos), TRUE);
    m_canvas.Invalidate();
  }
  // The square at the top left shows the position on the 765-step scale.
  if (pos < 256)
    m_spinColour = RGB(pos & 0xFF, 0, 0);
  else if (pos < 511)
    m_spinColour = RGB(255, (pos + 1) & 0xFF, 0);
  else
    m_spinColour = RGB(255, 255, (pos + 2) & 0xFF);
  // Red, green and blue fill up in turn: position 300 gives (255, 45, 0) and 600 gives (255, 255,
  // 90). Past 765 the mask makes the blue part start over. The colour changes in fit mode too,
  // although the curve stays put.
  CClientDC dc(this);
  dc.FillSolidRect(0, 0, 300, 300, m_spinColour);
  *result = 0;
}

void CDlgSndDataFFT::OnSpinLeft(NMHDR* hdr, LRESULT* result) {
  const auto* ud = reinterpret_cast<NMUPDOWN*>(hdr);
  const int pos = std::clamp(ud->iPos + ud->iDelta, 1, 100);
  if (m_canvas.m_pFFT && !m_canvas.m_fit) {
    // Higher positions draw taller curves: 100 gives the fit scale, 50 twice as many units per
    // pixel and 1 a hundred times as many.
    m_canvas.m_leftScale = m_canvas.fitScale() * 100 / pos;
    m_canvas.Invalidate();
  }
  *result = 0;
}

void CDlgSndDataFFT::OnSpinRight(NMHDR* hdr, LRESULT* result) {
  const auto* ud = reinterpret_cast<NMUPDOWN*>(hdr);
  const int pos = std::clamp(ud->iPos + ud->iDelta, 1, 100);
  if (m_canvas.m_pFFT && !m_canvas.m_fit) {
    // Starts from the same fitScale as the left spin, so equal positions give both channels the
    // same scale.
    m_canvas.m_rightScale = m_canvas.fitScale() * 100 / pos;
    m_canvas.Invalidate();
  }
  *result = 0;
}

// The two windows have different origins, so the point goes through screen coordinates.
CPoint CDlgSndDataFFT::toCanvas(CPoint point) const {
  ClientToScreen(&point);
  m_canvas.ScreenToClient(&point);
  return point;
}

void CDlgSndDataFFT::OnLButtonDown(UINT, CPoint point) {
  // Mouse messages can come while the canvas is not bound to a window, and converting the point
  // needs its handle.
  if (m_canvas.GetSafeHwnd()) m_canvas.mouseDown(toCanvas(point));
}

void CDlgSndDataFFT::OnMouseMove(UINT, CPoint point) {
  if (m_canvas.GetSafeHwnd()) m_canvas.mouseMove(toCanvas(point));
}

void CDlgSndDataFFT::OnLButtonUp(UINT, CPoint point) {
  if (m_canvas.GetSafeHwnd()) m_canvas.mouseUp(toCanvas(point));
}

// Destroys the window instead of calling EndDialog, which is meant for modal dialogs and would
// merely hide a modeless one. The object and its analysis remain until their owner deletes the
// dialog.
void CDlgSndDataFFT::OnOK() { DestroyWindow(); }
void CDlgSndDataFFT::OnCancel() { DestroyWindow(); }
