// The spectrogram window: its template, the view's painting and the controls.
#include "stimulus/sound/sound_process/DlgSndDataFFTspectrum.h"

#include "afx/MessageBox.h"
#include "stimulus/sound/sound_process/FftSndDataSpectrumqv.h"

#include <algorithm>

namespace {

// Shows a sound as a spectrogram, one pixel column per analysed segment and one row per frequency
// bin, with the two channels in stacked panes, and lets the user change how it is calculated and
// viewed. The dialog owns the spectrum object, and the view only borrows a pointer to it, so that
// pointer is cleared before the object is deleted. Loading a sound or pressing Calculate runs the
// analysis, then reloads the fields and spins from the result and queues a repaint. The baseline
// and time range spins and the draw fit box change only view state and repaint from the colours
// already computed. Size and step changes wait for the next calculation.
const afxui::DialogTemplateRegistration registerSpectrum({
    .id = IDD_DLG_SND_DATA_FFT_SPECTRUM,
    .caption = "Sound spectrum",
    .cx = 420,
    .cy = 300,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {IDC_STATIC_SPECTRUM_VIEW, afxui::Control::Text, "", 7, 7, 406, 220, SS_SUNKEN},
        {0, afxui::Control::Text, "Sample size", 7, 236, 45, 8},
        {IDC_EDIT_SPECTRUM_SAMPLE_SIZE, afxui::Control::Edit, "", 55, 233, 45, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_SPIN_SPECTRUM_SAMPLE_SIZE, afxui::Control::Spin, "", 100, 233, 10, 14},
        {0, afxui::Control::Text, "Step size", 7, 254, 45, 8},
        {IDC_EDIT_SPECTRUM_STEP_SIZE, afxui::Control::Edit, "", 55, 251, 45, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_SPIN_SPECTRUM_STEP_SIZE, afxui::Control::Spin, "", 100, 251, 10, 14},
        {0, afxui::Control::Text, "Color range", 120, 236, 45, 8},
        {IDC_COMBO_SPECTRUM_COLOUR_RANGE, afxui::Control::DropDownList, "", 168, 233, 50, 60, WS_TABSTOP},
        {IDC_CHECK_SPECTRUM_DRAW_FIT, afxui::Control::CheckBox, "Draw fit", 120, 254, 45, 10, WS_TABSTOP},
        {IDC_CHECK_SPECTRUM_STEP_FIT, afxui::Control::CheckBox, "Step fit", 168, 254, 45, 10, WS_TABSTOP},
        {0, afxui::Control::Text, "View time range", 228, 236, 60, 8},
        {IDC_SPIN_SPECTRUM_TIME_RANGE, afxui::Control::Spin, "", 290, 233, 20, 14, UDS_HORZ},
        {IDC_SPIN_SPECTRUM_LEFT_BASELINE, afxui::Control::Spin, "", 400, 60, 10, 20},
        {IDC_SPIN_SPECTRUM_RIGHT_BASELINE, afxui::Control::Spin, "", 400, 170, 10, 20},
        {IDC_BUTTON_SPECTRUM_CALCULATE, afxui::Control::PushButton, "Calculate", 300, 278, 50, 14, WS_TABSTOP},
        {IDCANCEL, afxui::Control::PushButton, "Exit", 360, 278, 50, 14, WS_TABSTOP},
    }});

// Heights and widths in pixels: the time axis takes the bottom kAxisBand rows, and each frequency
// axis takes the rightmost kAxisStrip columns of its pane.
constexpr int kAxisBand = 30;
constexpr int kAxisStrip = 40;

// The axes' red ticks and small white labels on a clear background: selected into the
// context for the object's life, the previous font and pen put back at its end.
class AxisPens {
 public:
  // The previous pen and font are remembered because a context must not keep a selected object
  // that is about to be destroyed. The text colour and background mode are set here but not put
  // back by the destructor.
  explicit AxisPens(CDC& dc) : m_dc(dc), m_pen(PS_SOLID, 1, RGB(255, 0, 0)) {
    m_oldPen = dc.SelectObject(&m_pen);
    m_font.CreatePointFont(70, "Arial", &dc);
    m_oldFont = dc.SelectObject(&m_font);
    dc.SetTextColor(RGB(255, 255, 255));
    dc.SetBkMode(TRANSPARENT);
  }
  // Runs before the members are destroyed, so the pen and font are already out of the context when
  // their GDI objects are deleted.
  ~AxisPens() {
    m_dc.SelectObject(m_oldFont);
    m_dc.SelectObject(m_oldPen);
  }
  // A copy would select the old objects back a second time, so copying is disabled.
  AxisPens(const AxisPens&) = delete;
  AxisPens& operator=(const AxisPens&) = delete;

 private:
  CDC& m_dc;
  CPen m_pen;
  CPen* m_oldPen = nullptr;
  CFont m_font;
  CFont* m_oldFont = nullptr;
};

// `v` in thousands of its unit from `from` on (`thousands`), else in the unit (`units`).
CString scaledLabel(int v, int from, const char* thousands, const char* units) {
  // The division drops the remainder: with `from` at 10000, 9999 keeps its unit, while 10999 is
  // shown as 10 thousands.
  CString t;
  if (v >= from)
    t.Format(thousands, v / 1000);
  else
    t.Format(units, v);
  return t;
}

}  // namespace

// ---- CStaticFFTspectrumqv

IMPLEMENT_DYNAMIC(CStaticFFTspectrumqv, CStatic)
CStaticFFTspectrumqv::CStaticFFTspectrumqv() = default;
CStaticFFTspectrumqv::~CStaticFFTspectrumqv() = default;

IMPLEMENT_DYNAMIC(CStaticFFTspectrumqvx, CStaticFFTspectrumqv)

BEGIN_MESSAGE_MAP(CStaticFFTspectrumqvx, CStaticFFTspectrumqv)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CStaticFFTspectrumqvx::~CStaticFFTspectrumqvx() = default;

CString CStaticFFTspectrumqvx::timeLabel(int ms) { return scaledLabel(ms, 100000, "%d s", "%d ms"); }

CString CStaticFFTspectrumqvx::frequencyLabel(int hz) { return scaledLabel(hz, 10000, "%dkHz", "%dHz"); }

// Paints from back to front. The panes may run under the axis areas, and the axes, painted later,
// cover that overlap. Without a spectrum the axes still appear, with every label at zero.
void CStaticFFTspectrumqvx::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  const int w = rc.Width(), h = rc.Height();
  dc.FillSolidRect(&rc, RGB(255, 255, 255));
  if (m_drawFit) {
    if (!m_axisLaidOut) {
      m_timeAxisRect = CRect(0, h - kAxisBand, w, h);
      m_leftAxisRect = CRect(w - kAxisStrip, 0, w, (h - kAxisBand) / 2);
      m_rightAxisRect = CRect(w - kAxisStrip, (h - kAxisBand) / 2, w, h - kAxisBand);
      m_axisLaidOut = 1;
    }
    // While draw fit is on, each paint resets these three values, so positions set by the spins
    // last only when it is off. With h = 330 the panes are 150 rows high and the baselines are 150
    // and 300.
    m_leftBaseline = (h - kAxisBand) / 2;
    m_rightBaseline = h - kAxisBand;
    m_firstSegment = 0;
  }
  if (m_pSpectrum) {
    drawPane(dc, m_leftBaseline, false, w, h);
    if (m_pSpectrum->isStereo()) drawPane(dc, m_rightBaseline, true, w, h);
  }
  drawTimeAxis(dc, w, h);
  drawFrequencyAxes(dc, w, h);
  // The two-row divider between the panes is inverted last, so it stays visible over both the
  // white background and the black strips.
  CRect line(0, (h - kAxisBand) / 2, w, (h - kAxisBand) / 2 + 2);
  dc.InvertRect(&line);
}

// Draws one channel: x advances by one per segment from m_leftMargin, and bin i lies i rows above
// the baseline. With baseline 150, bin 20 lands on row 130.
void CStaticFFTspectrumqvx::drawPane(CDC& dc, int baseline, bool right, int width, int height) {
  const int count = m_pSpectrum->getSegmentCount();
  if (count < 1) return;
  // The time range spin can go below zero or past the last segment, so the start is clamped before
  // it is used as an index.
  const int first = std::clamp(m_firstSegment, 0, count - 1);
  int x = m_leftMargin;
  for (int s = first; s < count && x <= width; ++s, ++x) {
    const CFFTqvx& seg = m_pSpectrum->getSegments()[s];
    const uint32_t* colours = right ? seg.getRightColours() : seg.getLeftColours();
    // A segment without colours for this channel leaves its column unpainted, but x still
    // advances, so later segments keep their place in time.
    if (!colours) continue;
    // Only the first half of the bins is drawn, because the upper half of a real signal's spectrum
    // mirrors it.
    const int half = static_cast<int>(seg.getMagnitudeCount() / 2);
    for (int i = 0; i < half; ++i) {
      const int y = baseline - i;
      if (y < 0 || y > height) break;
      dc.SetPixel(x, y, colours[i]);
    }
  }
}

void CStaticFFTspectrumqvx::drawTimeAxis(CDC& dc, int width, int height) {
  dc.FillSolidRect(0, height - kAxisBand, width, kAxisBand, RGB(0, 0, 0));
  const AxisPens axisPens(dc);
  // Integer division sets the spacing: a width of 600 gives a long tick every 60 pixels.
  const int major = width / 10, top = height - kAxisBand;
  for (int k = 0; k < 10; ++k) {
    const int x = k * major;
    dc.MoveTo(x, top);
    dc.LineTo(x, top + 8);
    for (int m = 1; m < 5; ++m) {
      // Multiplying before dividing keeps the short ticks evenly spread: with major = 58 the
      // fourth falls at 46, while 4 * (58 / 5) would give 44.
      dc.MoveTo(x + m * major / 5, top);
      dc.LineTo(x + m * major / 5, top + 4);
    }
    const int ms = m_pSpectrum ? m_pSpectrum->getSegmentTime(x) : 0;
    dc.TextOut(x + 1, top + 10, timeLabel(ms));
  }
}

// Draws the same scale beside both panes. A label row is turned back into a distance above the
// baseline, the inverse of the mapping in drawPane: with baseline 150 and major = 15, k = 0 asks
// for row 150 and k = 9 for row 15.
void CStaticFFTspectrumqvx::drawFrequencyAxes(CDC& dc, int width, int height) {
  const AxisPens axisPens(dc);
  const int paneHeight = (height - kAxisBand) / 2, left = width - kAxisStrip;
  for (int strip = 0; strip < 2; ++strip) {
    const int top = strip * paneHeight;
    dc.FillSolidRect(left, top, kAxisStrip, paneHeight, RGB(0, 0, 0));
    const int major = paneHeight / 10;
    for (int k = 0; k < 10; ++k) {
      const int y = top + k * major;
      dc.MoveTo(left, y);
      dc.LineTo(left + 8, y);
      for (int m = 1; m < 5; ++m) {
        dc.MoveTo(left, y + m * major / 5);
        dc.LineTo(left + 4, y + m * major / 5);
      }
      // The lower strip shows the labels of the upper one.
      const int hz = m_pSpectrum ? m_pSpectrum->getRowFrequency(m_leftBaseline - k * major) : 0;
      dc.TextOut(left + 9, y, frequencyLabel(hz));
    }
  }
}

// ---- CDlgSndDataFFTspectrum

IMPLEMENT_DYNAMIC(CDlgSndDataFFTspectrum, CDialog)

BEGIN_MESSAGE_MAP(CDlgSndDataFFTspectrum, CDialog)
  ON_BN_CLICKED(IDC_BUTTON_SPECTRUM_CALCULATE, &CDlgSndDataFFTspectrum::OnCalculate)
  ON_BN_CLICKED(IDC_CHECK_SPECTRUM_DRAW_FIT, &CDlgSndDataFFTspectrum::OnDrawFit)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SPIN_SPECTRUM_SAMPLE_SIZE, &CDlgSndDataFFTspectrum::OnSpinSampleSize)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SPIN_SPECTRUM_STEP_SIZE, &CDlgSndDataFFTspectrum::OnSpinStepSize)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SPIN_SPECTRUM_LEFT_BASELINE, &CDlgSndDataFFTspectrum::OnSpinLeftBaseline)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SPIN_SPECTRUM_RIGHT_BASELINE, &CDlgSndDataFFTspectrum::OnSpinRightBaseline)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SPIN_SPECTRUM_TIME_RANGE, &CDlgSndDataFFTspectrum::OnSpinTimeRange)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgSndDataFFTspectrum::CDlgSndDataFFTspectrum(CWnd* parent) : CDialog(IDD, parent) {}

// Covers a dialog whose window was never created. After OnDestroy the pointer is already null and
// the delete does nothing.
CDlgSndDataFFTspectrum::~CDlgSndDataFFTspectrum() {
  m_view.m_pSpectrum = nullptr;
  delete m_pSpectrum;
}

void CDlgSndDataFFTspectrum::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_STATIC_SPECTRUM_VIEW, m_view);
  DDX_Text(pDX, IDC_EDIT_SPECTRUM_SAMPLE_SIZE, m_sampleSize);
  DDX_Text(pDX, IDC_EDIT_SPECTRUM_STEP_SIZE, m_stepSize);
}

// The base call comes first because its data exchange attaches m_view to the control.
BOOL CDlgSndDataFFTspectrum::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO_SPECTRUM_COLOUR_RANGE));
  combo->AddString("1020");
  combo->AddString("765");
  combo->AddString("255");
  combo->SetCurSel(1);
  CheckDlgButton(IDC_CHECK_SPECTRUM_DRAW_FIT, BST_CHECKED);
  m_view.m_drawFit = 1;
  CheckDlgButton(IDC_CHECK_SPECTRUM_STEP_FIT, BST_UNCHECKED);
  m_stepFit = 0;
  return TRUE;
}

// Text other than 765 or 255, an empty selection included, gives 1020.
int CDlgSndDataFFTspectrum::colourRangeOfCombo() {
  CString text;
  GetDlgItemText(IDC_COMBO_SPECTRUM_COLOUR_RANGE, text);
  if (text == CString("765")) return 765;
  if (text == CString("255")) return 255;
  return 1020;
}

// Needs both m_pSound and m_pSpectrum to be set; setSound and OnCalculate ensure this before
// calling.
void CDlgSndDataFFTspectrum::compute() {
  m_pSpectrum->setColourRange(colourRangeOfCombo());
  const char* data = m_pSound->getDataPointer();
  const uint32_t size = m_pSound->getDataSize();
  const WAVEFORMATEX fmt = m_pSound->getAudioWaveDataWfx();
  // The size is passed as a signed int, so larger values are capped: 3000000000 becomes 2147483647
  // instead of turning negative.
  const int sample = static_cast<int>(std::min<uint32_t>(m_sampleSize, 0x7FFFFFFF));
  if (m_stepFit)
    m_pSpectrum->computeSpectrumFit(size, data, fmt, sample, m_stepSize);
  else
    m_pSpectrum->computeSpectrum(size, data, fmt, sample, m_stepSize);
}

// Returns 1 after computing a spectrum, and 0 for a null sound, which clears the display, or for
// one without wave data.
int CDlgSndDataFFTspectrum::setSound(CSoundBankx* sound) {
  m_pSound = sound;
  if (!sound) {
    m_view.m_pSpectrum = nullptr;
    delete m_pSpectrum;
    m_pSpectrum = nullptr;
    if (m_view.GetSafeHwnd()) m_view.Invalidate();
    return 0;
  }
  if (!sound->hasAudioWaveData()) return 0;
  const WAVEFORMATEX fmt = sound->getAudioWaveDataWfx();
  // The starting size is derived from a thirtieth of a second of samples: 44100 Hz passes 1470 to
  // the search. The starting step is half the size found.
  m_sampleSize = CFFTqv1Double::findBestFftSampleNumber(fmt.nSamplesPerSec / 30);
  m_stepSize = m_sampleSize / 2;
  // The view gets its pointer back only after compute() has finished, so it never holds a deleted
  // or half-filled spectrum.
  m_view.m_pSpectrum = nullptr;
  delete m_pSpectrum;
  m_pSpectrum = new CFftSndDataSpectrumqvx;
  // Controls exist only while there is a window; without one, m_stepFit keeps its value.
  if (GetSafeHwnd()) m_stepFit = IsDlgButtonChecked(IDC_CHECK_SPECTRUM_STEP_FIT) ? 1 : 0;
  compute();
  m_view.m_pSpectrum = m_pSpectrum;
  if (GetSafeHwnd()) {
    updateSpins();
    m_view.Invalidate();
  }
  return 1;
}

void CDlgSndDataFFTspectrum::OnCalculate() {
  CWaitCursor wait;
  m_stepFit = IsDlgButtonChecked(IDC_CHECK_SPECTRUM_STEP_FIT) ? 1 : 0;
  // Fails when a field does not hold a valid number, and the old spectrum then stays.
  if (!UpdateData(TRUE)) return;
  // Typed values bypass the spin ranges, so they are checked here. Sizes 0 and 1 are refused.
  if (m_sampleSize < 2) {
    AfxMessageBox("Sample size must larger than 2");
    return;
  }
  // The step spin can itself reach zero, since its lower limit is m_stepSize / 20 and a step of 19
  // gives 0.
  if (m_stepSize == 0) {
    AfxMessageBox("Step size must larger than 1");
    return;
  }
  if (!m_pSound || !m_pSpectrum) return;
  compute();
  m_view.Invalidate();
  updateSpins();
}

// Gives both baseline spins 600 rows of travel either way from the current position: baseline 150
// runs from 750 to -450.
void CDlgSndDataFFTspectrum::centreBaselineSpins() {
  auto* left = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_SPIN_SPECTRUM_LEFT_BASELINE));
  auto* right = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_SPIN_SPECTRUM_RIGHT_BASELINE));
  // The up arrow moves the baseline towards smaller rows.
  left->SetRange32(m_view.m_leftBaseline + 600, m_view.m_leftBaseline - 600);
  left->SetPos(m_view.m_leftBaseline);
  right->SetRange32(m_view.m_rightBaseline + 600, m_view.m_rightBaseline - 600);
  right->SetPos(m_view.m_rightBaseline);
}

// Takes size and step from the spectrum, not from the fields, so the dialog shows the values it
// reports. The ranges span a twentieth to twenty times the current value: 1470 allows 73 to 29400.
// The final UpdateData(FALSE) writes both numbers to the edit fields.
void CDlgSndDataFFTspectrum::updateSpins() {
  if (!m_pSpectrum) return;
  m_sampleSize = static_cast<uint32_t>(m_pSpectrum->getSampleSize());
  m_stepSize = static_cast<uint32_t>(m_pSpectrum->getStep());
  auto* sample = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_SPIN_SPECTRUM_SAMPLE_SIZE));
  sample->SetRange32(static_cast<int>(m_sampleSize / 20), static_cast<int>(m_sampleSize * 20));
  sample->SetPos(static_cast<int>(m_sampleSize));
  auto* step = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_SPIN_SPECTRUM_STEP_SIZE));
  step->SetRange32(static_cast<int>(m_stepSize / 20), static_cast<int>(m_stepSize * 20));
  step->SetPos(static_cast<int>(m_stepSize));
  centreBaselineSpins();
  auto* time = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_SPIN_SPECTRUM_TIME_RANGE));
  time->SetRange32(m_view.m_firstSegment - 600, m_view.m_firstSegment + 600);
  time->SetPos(m_view.m_firstSegment);
  UpdateData(FALSE);
}

namespace {
// The position an arrow moves a spin to, kept inside its range.
int spunTo(CWnd* dlg, UINT id, const NMUPDOWN* ud) {
  // UDN_DELTAPOS arrives before the spin moves, so the new position is iPos plus iDelta. The
  // baseline spins have reversed ranges, and std::clamp needs its lower bound first, hence the min
  // and max.
  auto* spin = static_cast<CSpinButtonCtrl*>(dlg->GetDlgItem(id));
  int lo = 0, hi = 0;
  spin->GetRange32(lo, hi);
  return std::clamp(ud->iPos + ud->iDelta, std::min(lo, hi), std::max(lo, hi));
}
}  // namespace

void CDlgSndDataFFTspectrum::OnSpinSampleSize(NMHDR* hdr, LRESULT* result) {
  // A negative position would wrap to a huge unsigned size, so it is raised to zero first.
  m_sampleSize = static_cast<uint32_t>(std::max(0, spunTo(this, IDC_SPIN_SPECTRUM_SAMPLE_SIZE, reinterpret_cast<NMUPDOWN*>(hdr))));
  // Writes just this field, leaving unfinished typing in the step field alone.
  SetDlgItemInt(IDC_EDIT_SPECTRUM_SAMPLE_SIZE, m_sampleSize, FALSE);
  *result = 0;
}

void CDlgSndDataFFTspectrum::OnSpinStepSize(NMHDR* hdr, LRESULT* result) {
  m_stepSize = static_cast<uint32_t>(std::max(0, spunTo(this, IDC_SPIN_SPECTRUM_STEP_SIZE, reinterpret_cast<NMUPDOWN*>(hdr))));
  SetDlgItemInt(IDC_EDIT_SPECTRUM_STEP_SIZE, m_stepSize, FALSE);
  *result = 0;
}

void CDlgSndDataFFTspectrum::OnSpinLeftBaseline(NMHDR* hdr, LRESULT* result) {
  m_view.m_leftBaseline = spunTo(this, IDC_SPIN_SPECTRUM_LEFT_BASELINE, reinterpret_cast<NMUPDOWN*>(hdr));
  m_view.Invalidate();
  *result = 0;
}

void CDlgSndDataFFTspectrum::OnSpinRightBaseline(NMHDR* hdr, LRESULT* result) {
  m_view.m_rightBaseline = spunTo(this, IDC_SPIN_SPECTRUM_RIGHT_BASELINE, reinterpret_cast<NMUPDOWN*>(hdr));
  m_view.Invalidate();
  *result = 0;
}

void CDlgSndDataFFTspectrum::OnSpinTimeRange(NMHDR* hdr, LRESULT* result) {
  m_view.m_firstSegment = spunTo(this, IDC_SPIN_SPECTRUM_TIME_RANGE, reinterpret_cast<NMUPDOWN*>(hdr));
  m_view.Invalidate();
  *result = 0;
}

// Switching the fit off leaves the last fitted baselines and first segment in place as the
// starting point for the spins.
void CDlgSndDataFFTspectrum::OnDrawFit() {
  m_view.m_drawFit = IsDlgButtonChecked(IDC_CHECK_SPECTRUM_DRAW_FIT) ? 1 : 0;
  m_view.Invalidate();
  centreBaselineSpins();
}

// A modeless dialog is closed with DestroyWindow, as EndDialog only suits modal ones; this leads
// to OnDestroy.
void CDlgSndDataFFTspectrum::OnCancel() { DestroyWindow(); }

// Frees the spectrum with the window. The null pointer left behind makes OnCalculate return early
// and lets setSound build a new one.
void CDlgSndDataFFTspectrum::OnDestroy() {
  m_view.m_pSpectrum = nullptr;
  delete m_pSpectrum;
  m_pSpectrum = nullptr;
  CDialog::OnDestroy();
}
