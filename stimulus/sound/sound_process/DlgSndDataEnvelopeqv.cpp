// The envelope dialog: clipping, the start and end ramps, the envelope view and undo on Cancel.
#include "stimulus/sound/sound_process/DlgSndDataEnvelopeqv.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Shapes the samples of a CSoundBankx in place and previews the shape in a small view. The edits
// feed the dialog's members; "Update" copies them to the view alone, while "Process" first clips
// the whole sound, then narrows its start and end, and then refreshes the view. Before the first
// change the samples and their format are copied, and OnCancel hands that copy back to the sound.
// Positions and steps count single sample values in the sound and pixels in the view.
const afxui::DialogTemplateRegistration registerEnvelope({
    .id = IDD_DLG_SND_DATA_ENVELOPE,
    .caption = "Sound envelope",
    .cx = 300,
    .cy = 170,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC_ENVELOPE_VIEW, afxui::Control::Text, "", 7, 7, 286, 70, SS_SUNKEN},
        {0, afxui::Control::Text, "Start point", 7, 87, 50, 8},
        {IDC_EDIT_ENVELOPE_START_POINT, afxui::Control::Edit, "", 60, 84, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Start step", 120, 87, 50, 8},
        {IDC_EDIT_ENVELOPE_START_STEP, afxui::Control::Edit, "", 170, 84, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "End point", 7, 105, 50, 8},
        {IDC_EDIT_ENVELOPE_END_POINT, afxui::Control::Edit, "", 60, 102, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "End step", 120, 105, 50, 8},
        {IDC_EDIT_ENVELOPE_END_STEP, afxui::Control::Edit, "", 170, 102, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Minumum", 7, 123, 50, 8},
        {IDC_EDIT_ENVELOPE_MINIMUM, afxui::Control::Edit, "", 60, 120, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Maximum", 120, 123, 50, 8},
        {IDC_EDIT_ENVELOPE_MAXIMUM, afxui::Control::Edit, "", 170, 120, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_BUTTON_ENVELOPE_PROCESS, afxui::Control::PushButton, "Process", 236, 84, 57, 14, WS_TABSTOP},
        {IDC_BUTTON_ENVELOPE_UPDATE, afxui::Control::PushButton, "Update", 236, 102, 57, 14, WS_TABSTOP},
        {IDC_BUTTON_ENVELOPE_BACKGROUND, afxui::Control::PushButton, "Background", 236, 120, 57, 14, WS_TABSTOP},
        {IDC_BUTTON_ENVELOPE_PEN, afxui::Control::PushButton, "Pen", 236, 138, 57, 14, WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 60, 149, 50, 14, WS_TABSTOP},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 150, 149, 50, 14, WS_TABSTOP},
    }});

}  // namespace

// ---- CStaticEnvelopqv

IMPLEMENT_DYNAMIC(CStaticEnvelopqv, CStatic)

BEGIN_MESSAGE_MAP(CStaticEnvelopqv, CStatic)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CStaticEnvelopqv::CStaticEnvelopqv() = default;
CStaticEnvelopqv::~CStaticEnvelopqv() = default;

// Draws the upper half of the envelope: flat on the middle line up to the start point, up over the
// start step, across to the end segment and back down to the middle.
void CStaticEnvelopqv::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, m_backgroundColour);
  // The mask drops the top byte of the default 0xFFFFFFFF, which leaves plain white.
  CPen pen(PS_SOLID, 1, m_penColour & 0xFFFFFF);
  CPen* old = dc.SelectObject(&pen);
  const int height = rc.bottom - rc.top, mid = height / 2, width = rc.Width();
  dc.MoveTo(0, mid);
  dc.LineTo(width, mid);
  // Pixels stand for samples; steps that run past the view are drawn only as far as it goes.
  dc.MoveTo(0, mid);
  dc.LineTo(m_startPoint, mid);
  // Rises from the middle towards the top. With a height of 100 and a step of 50, i = 25 gives 50
  // - 25 * 100 / 100 = 25. It divides by m_startStep, so both uses below run only when the step is
  // above 0.
  const auto rampY = [&](int i) { return mid - static_cast<int>(static_cast<float>(i) * height / (2.0f * m_startStep)); };
  int i = 0;
  for (; i < m_startStep && m_startPoint + i <= width + 1; ++i) dc.LineTo(m_startPoint + i, rampY(i));
  // The line to the end segment leaves from the ramp's last step, also when that lies past the view.
  if (m_startStep > 0 && i < m_startStep) dc.MoveTo(m_startPoint + m_startStep - 1, rampY(m_startStep - 1));
  dc.LineTo(m_endSegmentStart, 1);
  // Skips the steps left of the view when the segment starts at a negative x: a start of -30
  // begins at i = 30.
  const int firstEnd = std::max(0, -m_endSegmentStart);
  for (int i = firstEnd; i < m_endStep && m_endSegmentStart + i <= width + 1; ++i)
    dc.LineTo(m_endSegmentStart + i, static_cast<int>(static_cast<float>(i) * height / (2.0f * m_endStep)));
  // The pen is destroyed before the device context, so it must no longer be selected by then.
  dc.SelectObject(old);
}

// Returns 1 after a new colour was taken and the view marked for repainting, 0 when the colour
// dialog was cancelled.
int CStaticEnvelopqv::chooseBackground() {
  CColorDialog dlg(m_backgroundColour, CC_FULLOPEN | CC_RGBINIT, this);
  if (dlg.DoModal() != IDOK) return 0;
  m_backgroundColour = dlg.GetColor();
  Invalidate();
  return 1;
}

int CStaticEnvelopqv::choosePen() {
  CColorDialog dlg(m_penColour, CC_FULLOPEN | CC_RGBINIT, this);
  if (dlg.DoModal() != IDOK) return 0;
  m_penColour = dlg.GetColor();
  Invalidate();
  return 1;
}

// ---- CDlgSndDataEnvelopeqv

IMPLEMENT_DYNAMIC(CDlgSndDataEnvelopeqv, CDialog)

BEGIN_MESSAGE_MAP(CDlgSndDataEnvelopeqv, CDialog)
  ON_BN_CLICKED(IDC_BUTTON_ENVELOPE_PROCESS, &CDlgSndDataEnvelopeqv::OnProcess)
  ON_BN_CLICKED(IDC_BUTTON_ENVELOPE_UPDATE, &CDlgSndDataEnvelopeqv::OnUpdate)
  ON_BN_CLICKED(IDC_BUTTON_ENVELOPE_BACKGROUND, &CDlgSndDataEnvelopeqv::OnBackground)
  ON_BN_CLICKED(IDC_BUTTON_ENVELOPE_PEN, &CDlgSndDataEnvelopeqv::OnPen)
END_MESSAGE_MAP()

CDlgSndDataEnvelopeqv::CDlgSndDataEnvelopeqv(CWnd* parent) : CDialog(IDD, parent) {}
CDlgSndDataEnvelopeqv::~CDlgSndDataEnvelopeqv() = default;

void CDlgSndDataEnvelopeqv::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Binds the view during the first exchange; OnInitDialog relies on this when it measures the
  // view.
  DDX_Control(pDX, IDC_STATIC_ENVELOPE_VIEW, m_view);
  DDX_Text(pDX, IDC_EDIT_ENVELOPE_END_POINT, m_endPoint);
  DDX_Text(pDX, IDC_EDIT_ENVELOPE_END_STEP, m_endStep);
  DDX_Text(pDX, IDC_EDIT_ENVELOPE_MAXIMUM, m_maximum);
  DDX_Text(pDX, IDC_EDIT_ENVELOPE_MINIMUM, m_minimum);
  DDX_Text(pDX, IDC_EDIT_ENVELOPE_START_POINT, m_startPoint);
  DDX_Text(pDX, IDC_EDIT_ENVELOPE_START_STEP, m_startStep);
}

BOOL CDlgSndDataEnvelopeqv::OnInitDialog() {
  m_endStep = m_startPoint = m_startStep = 0;
  // The sound's own range becomes the initial bounds. Without wave data the members keep their
  // earlier values.
  if (m_pSound && m_pSound->hasAudioWaveData()) m_pSound->getSndDataRange(&m_minimum, &m_maximum);
  m_changed = false;
  CDialog::OnInitDialog();  // binds the view
  CRect rc;
  m_view.GetClientRect(&rc);
  // The end point starts at the view's right edge, in pixels, although smoothSound takes the same
  // number as a sample index. It can be set only after the base call has bound the view, hence the
  // second UpdateData.
  m_endPoint = rc.Width();
  UpdateData(FALSE);
  return TRUE;
}

void CDlgSndDataEnvelopeqv::updateView() {
  // The view wants the beginning of the closing segment, not its end: an end point of 286 with a
  // step of 50 starts at 236.
  m_view.m_endSegmentStart = m_endPoint - m_endStep;
  m_view.m_endStep = m_endStep;
  m_view.m_startPoint = m_startPoint;
  m_view.m_startStep = m_startStep;
  UpdateData(FALSE);
  m_view.Invalidate();
}

// Previews the typed envelope without touching the samples.
void CDlgSndDataEnvelopeqv::OnUpdate() {
  if (!UpdateData(TRUE)) return;
  updateView();
}

void CDlgSndDataEnvelopeqv::OnProcess() {
  if (!UpdateData(TRUE)) return;
  if (m_pSound) {
    // The first change keeps the samples as they were, for Cancel.
    if (!m_changed && m_pSound->hasAudioWaveData()) {
      const char* p = m_pSound->getDataPointer();
      m_original.assign(p, p + m_pSound->getDataSize());
      m_originalFormat = m_pSound->getAudioWaveDataWfx();
    }
    // From here on the copy is not taken again, so a second "Process" works on samples already
    // changed while Cancel still goes back to the first state.
    m_changed = true;
    // Clipping and smoothing both write into the sound's own block, so the copy above has to be
    // complete before this call.
    clipSound(m_minimum, m_maximum);
    smoothSound(m_startPoint, m_startStep, m_endPoint, m_endStep);
  }
  updateView();
}

void CDlgSndDataEnvelopeqv::OnBackground() { m_view.chooseBackground(); }
void CDlgSndDataEnvelopeqv::OnPen() { m_view.choosePen(); }

void CDlgSndDataEnvelopeqv::OnCancel() {
  if (m_changed && m_pSound && !m_original.empty()) {
    // The sound gets a fresh malloc block together with the saved format. The block is not freed
    // here, since it passes to the sound. If the allocation fails, the restore is skipped and the
    // dialog still closes.
    char* p = static_cast<char*>(std::malloc(m_original.size()));
    if (p) {
      std::memcpy(p, m_original.data(), m_original.size());
      m_pSound->setNewSndData(p, static_cast<uint32_t>(m_original.size()), m_originalFormat);
    }
  }
  CDialog::OnCancel();
}

// Changes the samples in place and returns 1, or returns 0 when there is no wave data or the width
// is neither 8 nor 16 bits; the latter also shows a message.
int CDlgSndDataEnvelopeqv::clipSound(int16_t minimum, int16_t maximum) {
  if (!m_pSound || !m_pSound->hasAudioWaveData()) return 0;
  char* p = m_pSound->getDataPointer();
  const uint32_t size = m_pSound->getDataSize();
  const WORD bits = m_pSound->getAudioWaveDataWfx().wBitsPerSample;
  if (bits == 16) {
    // The test on i + 1 leaves an odd last byte alone: with 5 bytes the loop handles offsets 0 and
    // 2. The memcpy calls avoid assuming that the block is aligned for int16_t.
    for (uint32_t i = 0; i + 1 < size; i += 2) {
      int16_t v;
      std::memcpy(&v, p + i, 2);
      if (v > maximum)
        v = maximum;
      else if (v < minimum)
        v = minimum;
      std::memcpy(p + i, &v, 2);
    }
    return 1;
  }
  if (bits == 8) {
    // A minimum of -300 becomes 0 and a maximum of 32767 becomes 255, so the casts below do not
    // wrap for such bounds.
    const int lo = std::max<int>(minimum, 0), hi = std::min<int>(maximum, 255);
    auto* b = reinterpret_cast<unsigned char*>(p);
    for (uint32_t i = 0; i < size; ++i) {
      if (b[i] > hi)
        b[i] = static_cast<unsigned char>(hi);
      else if (b[i] < lo)
        b[i] = static_cast<unsigned char>(lo);
    }
    return 1;
  }
  AfxMessageBox("Unsupported sound data format");
  return 0;
}

// Narrows the permitted band rather than scaling the samples: a value already inside the band
// stays as it is. The band's full width comes from m_minimum and m_maximum, not from parameters.
// Returns 0 without changing anything when data, format or points are refused.
int CDlgSndDataEnvelopeqv::smoothSound(int startPoint, int startStep, int endPoint, int endStep) {
  if (!m_pSound || !m_pSound->hasAudioWaveData()) return 0;
  const WORD bits = m_pSound->getAudioWaveDataWfx().wBitsPerSample;
  if (bits != 8 && bits != 16) {
    AfxMessageBox("Unsupported sound data format");
    return 0;
  }
  char* p = m_pSound->getDataPointer();
  // Counts single values, not frames. In stereo the two channels alternate, so a segment meant to
  // start at frame 10 starts at value 20.
  const int64_t count = bits == 16 ? m_pSound->getDataSize() / 2 : m_pSound->getDataSize();
  // Negative points count as 0. A point equal to the count is accepted and simply leaves nothing
  // after it.
  const int64_t s1 = std::max(startPoint, 0), s2 = std::max(endPoint, 0);
  if (s1 > count || s2 > count) {
    AfxMessageBox("Smooth parameter error");
    return 0;
  }
  // 8-bit samples are limited about their zero line 128, the bounds likewise.
  const int zero = bits == 8 ? 128 : 0;
  const double lo = static_cast<double>(m_minimum) - zero, hi = static_cast<double>(m_maximum) - zero;
  // Holds value j to the band scaled by r. With a maximum of 20000 and r = 0.25 a 16-bit value of
  // 9000 becomes 5000. With an 8-bit maximum of 228 the bound is 100 * 0.25 = 25 above the zero
  // line, so a byte of 200 becomes 153. At r = 0 both bounds are 0 and the value lands on the zero
  // line.
  auto limit = [&](int64_t j, double r) {
    const int bl = static_cast<int>(lo * r), bh = static_cast<int>(hi * r);
    if (bits == 16) {
      int16_t v;
      std::memcpy(&v, p + 2 * j, 2);
      if (v > bh)
        v = static_cast<int16_t>(bh);
      else if (v < bl)
        v = static_cast<int16_t>(bl);
      std::memcpy(p + 2 * j, &v, 2);
    } else {
      int v = static_cast<unsigned char>(p[j]) - zero;
      if (v > bh)
        v = bh;
      else if (v < bl)
        v = bl;
      p[j] = static_cast<char>(static_cast<unsigned char>(std::clamp(v + zero, 0, 255)));
    }
  };
  // Opening: fraction (j - s1) / startStep, the step shortened to end with the data.
  if (startStep > 0) {
    const int64_t end = std::min<int64_t>(s1 + startStep, count);
    for (int64_t j = s1; j < end; ++j) limit(j, static_cast<double>(j - s1) / startStep);
  }
  // Closing: fraction (s2 - j) / endStep, reaching zero at the end point.
  if (endStep > 0) {
    // The value at the end point and those after it are not touched; the last one handled gets 1 /
    // endStep. When the step is longer than the part before the end point, the loop starts at 0
    // with a smaller fraction: an end point of 30 and a step of 50 begin at 0.6. Where the two
    // segments overlap, both limits apply.
    for (int64_t j = std::max<int64_t>(0, s2 - endStep); j < s2; ++j) limit(j, static_cast<double>(s2 - j) / endStep);
  }
  return 1;
}
