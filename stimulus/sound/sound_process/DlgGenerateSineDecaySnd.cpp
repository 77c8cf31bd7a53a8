// Templates, live size display and OK handlers of the decaying and the shaped tone generators.
#include "stimulus/sound/sound_process/DlgGenerateSineDecaySnd.h"

#include "afx/MessageBox.h"
#include "stimulus/sound/sound_process/SndGenerateWave.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kNumber = ES_AUTOHSCROLL | WS_TABSTOP;
constexpr DWORD kDigits = ES_AUTOHSCROLL | ES_NUMBER | WS_TABSTOP;
constexpr DWORD kFormatList = CBS_SORT | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kWaveList = CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;

struct Row {
  int id;
  const char* label;
  DWORD style;
};

// Format and wave lists in the left column; one labelled edit per row in the right one, then
// the buttons under both.
afxui::DialogTemplate shapedTemplate(UINT id, const char* caption, const std::vector<Row>& rows) {
  afxui::DialogTemplate t{
      .id = id,
      .caption = caption,
      .cx = 330,
      .cy = 0,
      .fontName = "MS Shell Dlg",
      .fontSize = 8,
      .style = kDialogStyle,
      .controls = {
          {0, afxui::Control::Text, "Channel", 7, 9, 55, 8},
          {IDC_COMBO_GEN_CHANNEL, afxui::Control::DropDown, "", 64, 7, 50, 60, kFormatList},
          {0, afxui::Control::Text, "Sampling rate", 7, 27, 55, 8},
          {IDC_COMBO_GEN_RATE, afxui::Control::DropDown, "", 64, 25, 50, 60, kFormatList},
          {0, afxui::Control::Text, "Bits per sample", 7, 45, 55, 8},
          {IDC_COMBO_GEN_BITS, afxui::Control::DropDown, "", 64, 43, 50, 60, kFormatList},
          {0, afxui::Control::Text, "Wave type", 7, 63, 55, 8},
          {IDC_COMBO_GEN_WAVE_TYPE, afxui::Control::DropDown, "", 64, 61, 50, 60, kWaveList},
      }};
  int y = 7;
  for (const Row& r : rows) {
    t.controls.push_back({0, afxui::Control::Text, r.label, 124, y + 2, 140, 8});
    t.controls.push_back({r.id, afxui::Control::Edit, "", 268, y, 55, 14, r.style});
    y += 18;
  }
  t.controls.push_back({IDOK, afxui::Control::DefPushButton, "OK", 108, y + 4, 50, 14});
  t.controls.push_back({IDCANCEL, afxui::Control::PushButton, "Cancel", 172, y + 4, 50, 14});
  t.cy = y + 25;
  return t;
}

const afxui::DialogTemplateRegistration registerDecay(shapedTemplate(
    IDD_DLG_GENERATE_SINE_DECAY, "Generate a decaying sine waveform",
    {
        {IDC_EDIT_GEN_FREQUENCY, "Frequency", kNumber},
        {IDC_EDIT_GEN_AMPLITUDE, "Amplitude", kDigits},
        {IDC_EDIT_GEN_TIME, "Time (ms)", kNumber},
        {IDC_EDIT_GEN_TIME_STEP, "Time Step (1/sr)", kNumber},
        {IDC_EDIT_GEN_DECAY_COEFFICIENT, "Decay (Damp) Coefficient", kNumber},
        {IDC_EDIT_GEN_ESTIMATE_SIZE, "Estimate Size", kDigits},
        {IDC_EDIT_GEN_DATA_SAMPLE, "Data Sample", kDigits},
    }));

const afxui::DialogTemplateRegistration registerIncreaseDecay(shapedTemplate(
    IDD_DLG_GENERATE_SINE_INCREASE_DECAY, "Generate a increasing-max-decreaseing sine waveform",
    {
        {IDC_EDIT_GEN_AMPLITUDE, "Amplitude(0-10 A, \u00b115 V)", kDigits},
        {IDC_EDIT_GEN_FREQUENCY, "Frequency", kNumber},
        {IDC_EDIT_GEN_TIME, "Total Time (100000-300000 ms)", kNumber},
        {IDC_EDIT_GEN_INCREASING_TIME, "Increasing Time (ms, IT/TT=0.1-0.2)", kNumber},
        {IDC_EDIT_GEN_PLATEAU_TIME, "Plateau Time (ms, PT/TT~0.05)", kNumber},
        {IDC_EDIT_GEN_DECREASING_TIME, "Decreasing Time (ms, DT/TT=0.75-0.9)", kNumber},
        {IDC_EDIT_GEN_TIME_STEP, "Time Step (1/sr)", kNumber},
        {IDC_EDIT_GEN_DECAY_COEFFICIENT, "Decay (Damp) Coefficient", kNumber},
        {IDC_EDIT_GEN_ESTIMATE_SIZE, "Estimate Size", kDigits},
        {IDC_EDIT_GEN_DATA_SAMPLE, "Data Sample", kDigits},
    }));

// The number an edit shows; false when its text is not one.
bool numberOf(const CWnd& dialog, int id, double& value) {
  const std::string s = dialog.GetDlgItemText(id).toUtf8();
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end == s.c_str()) return false;
  value = v;
  return true;
}

// A double as the data exchange shows it.
void showNumber(CWnd& dialog, int id, double value) {
  CString text;
  text.Format(CString("%.15g"), value);
  dialog.SetDlgItemText(id, text);
}

void showCounts(CWnd& dialog, const WAVEFORMATEX& wfx, double ms) {
  const uint32_t bytes = sndgen::byteCount(ms, wfx);
  dialog.SetDlgItemInt(IDC_EDIT_GEN_DATA_SAMPLE, bytes, FALSE);
  dialog.SetDlgItemInt(IDC_EDIT_GEN_ESTIMATE_SIZE, wfx.nBlockAlign ? bytes / wfx.nBlockAlign : 0, FALSE);
}

sndgen::Trig trigOf(int index) { return index == 0 ? sndgen::Trig::Sine : sndgen::Trig::Cosine; }

}  // namespace

IMPLEMENT_DYNAMIC(CDlgGenerateShapedSnd, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgGenerateShapedSnd, CDialogEx)
  ON_CBN_SELCHANGE(IDC_COMBO_GEN_CHANNEL, &CDlgGenerateShapedSnd::OnSelchangeChannel)
  ON_CBN_SELCHANGE(IDC_COMBO_GEN_RATE, &CDlgGenerateShapedSnd::OnSelchangeRate)
  ON_CBN_SELCHANGE(IDC_COMBO_GEN_BITS, &CDlgGenerateShapedSnd::OnSelchangeBits)
  ON_EN_CHANGE(IDC_EDIT_GEN_TIME, &CDlgGenerateShapedSnd::OnChangeTime)
END_MESSAGE_MAP()

CDlgGenerateShapedSnd::CDlgGenerateShapedSnd(UINT idd, CWnd* parent, double secondsPerUnit)
    : CDialogEx(idd, parent), m_secondsPerUnit(secondsPerUnit) {
  m_wfx = sndgen::pcmFormat(2, 44100, 16);
}

BOOL CDlgGenerateShapedSnd::OnInitDialog() {
  CDialogEx::OnInitDialog();
  sndgendlg::fillFormatLists(*this, false);
  sndgendlg::fillWaveList(*this, IDC_COMBO_GEN_WAVE_TYPE, {"Sine", "Cosine"});
  m_initialised = true;
  return TRUE;
}

void CDlgGenerateShapedSnd::showSize(bool selected) {
  if (!m_initialised || !sndgendlg::formatFromLists(*this, false, m_wfx, selected)) return;
  double ms = 0;
  if (numberOf(*this, IDC_EDIT_GEN_TIME, ms)) showCounts(*this, m_wfx, ms);
}

void CDlgGenerateShapedSnd::OnSelchangeChannel() { showSize(true); }
void CDlgGenerateShapedSnd::OnSelchangeBits() { showSize(true); }
void CDlgGenerateShapedSnd::OnChangeTime() { showSize(false); }

void CDlgGenerateShapedSnd::OnSelchangeRate() {
  showSize(true);
  if (m_initialised && m_wfx.nSamplesPerSec)
    showNumber(*this, IDC_EDIT_GEN_DECAY_COEFFICIENT, m_secondsPerUnit / m_wfx.nSamplesPerSec);
}

bool CDlgGenerateShapedSnd::takeFormat(int& type) {
  if (!sndgendlg::formatFromLists(*this, false, m_wfx)) {
    sndgendlg::refuseFormat();
    return false;
  }
  release();
  type = sndgendlg::namedIndex(GetDlgItemText(IDC_COMBO_GEN_WAVE_TYPE), {"Sine", "Cosine"});
  return true;
}

IMPLEMENT_DYNAMIC(CDlgGenerateSineDecaySnd, CDlgGenerateShapedSnd)

CDlgGenerateSineDecaySnd::CDlgGenerateSineDecaySnd(CWnd* parent) : CDlgGenerateShapedSnd(IDD, parent, 1000.0) {}
CDlgGenerateSineDecaySnd::~CDlgGenerateSineDecaySnd() = default;

void CDlgGenerateSineDecaySnd::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EDIT_GEN_FREQUENCY, m_dFrequency);
  DDX_Text(pDX, IDC_EDIT_GEN_AMPLITUDE, m_dAmplitude);
  DDX_Text(pDX, IDC_EDIT_GEN_TIME, m_dTime);
  DDX_Text(pDX, IDC_EDIT_GEN_TIME_STEP, m_dTimeStep);
  DDX_Text(pDX, IDC_EDIT_GEN_DECAY_COEFFICIENT, m_dDecayCoefficient);
  DDX_Text(pDX, IDC_EDIT_GEN_ESTIMATE_SIZE, m_uEstimateSize);
  DDX_Text(pDX, IDC_EDIT_GEN_DATA_SAMPLE, m_uDataSample);
}

void CDlgGenerateSineDecaySnd::OnOK() {
  int type = -1;
  if (!UpdateData(TRUE) || !takeFormat(type)) return;
  if ((m_dFrequency > 0 || m_dTime > 0) && type >= 0 && allocate(sndgen::byteCount(m_dTime, m_wfx)))
    sndgen::writeDecayTone(m_pData, m_dataSize / m_wfx.nBlockAlign, m_wfx.nChannels, trigOf(type), m_dFrequency,
                           m_dAmplitude, m_wfx.nSamplesPerSec, m_dTimeStep, m_dDecayCoefficient);
  EndDialog(IDOK);
}

IMPLEMENT_DYNAMIC(CDlgGenerateSineIncreaseDecaySnd, CDlgGenerateShapedSnd)

BEGIN_MESSAGE_MAP(CDlgGenerateSineIncreaseDecaySnd, CDlgGenerateShapedSnd)
  ON_EN_CHANGE(IDC_EDIT_GEN_INCREASING_TIME, &CDlgGenerateSineIncreaseDecaySnd::OnChangeIncreasingTime)
  ON_EN_CHANGE(IDC_EDIT_GEN_DECREASING_TIME, &CDlgGenerateSineIncreaseDecaySnd::OnChangeDecreasingTime)
END_MESSAGE_MAP()

CDlgGenerateSineIncreaseDecaySnd::CDlgGenerateSineIncreaseDecaySnd(CWnd* parent)
    : CDlgGenerateShapedSnd(IDD, parent, 1.0) {}
CDlgGenerateSineIncreaseDecaySnd::~CDlgGenerateSineIncreaseDecaySnd() = default;

void CDlgGenerateSineIncreaseDecaySnd::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EDIT_GEN_AMPLITUDE, m_dAmplitude);
  DDX_Text(pDX, IDC_EDIT_GEN_FREQUENCY, m_dFrequency);
  DDX_Text(pDX, IDC_EDIT_GEN_TIME, m_dTotalTime);
  DDX_Text(pDX, IDC_EDIT_GEN_INCREASING_TIME, m_dIncreasingTime);
  DDX_Text(pDX, IDC_EDIT_GEN_PLATEAU_TIME, m_dPlateauTime);
  DDX_Text(pDX, IDC_EDIT_GEN_DECREASING_TIME, m_dDecreasingTime);
  DDX_Text(pDX, IDC_EDIT_GEN_TIME_STEP, m_dTimeStep);
  DDX_Text(pDX, IDC_EDIT_GEN_DECAY_COEFFICIENT, m_dDecayCoefficient);
  DDX_Text(pDX, IDC_EDIT_GEN_ESTIMATE_SIZE, m_uEstimateSize);
  DDX_Text(pDX, IDC_EDIT_GEN_DATA_SAMPLE, m_uDataSample);
}

// The other length follows as total less this one; the guard stops the two edits answering
// each other's change without end.
void CDlgGenerateSineIncreaseDecaySnd::OnChangeIncreasingTime() {
  double total = 0, increasing = 0;
  if (!m_initialised || m_coupling || !numberOf(*this, IDC_EDIT_GEN_TIME, total) ||
      !numberOf(*this, IDC_EDIT_GEN_INCREASING_TIME, increasing))
    return;
  m_coupling = true;
  showNumber(*this, IDC_EDIT_GEN_DECREASING_TIME, total - increasing);
  m_coupling = false;
}

void CDlgGenerateSineIncreaseDecaySnd::OnChangeDecreasingTime() {
  double total = 0, decreasing = 0;
  if (!m_initialised || m_coupling || !numberOf(*this, IDC_EDIT_GEN_TIME, total) ||
      !numberOf(*this, IDC_EDIT_GEN_DECREASING_TIME, decreasing))
    return;
  m_coupling = true;
  showNumber(*this, IDC_EDIT_GEN_INCREASING_TIME, total - decreasing);
  m_coupling = false;
}

void CDlgGenerateSineIncreaseDecaySnd::OnOK() {
  int type = -1;
  if (!UpdateData(TRUE) || !takeFormat(type)) return;
  if ((m_dFrequency > 0 || m_dTotalTime > 0) && type >= 0 && allocate(sndgen::byteCount(m_dTotalTime, m_wfx))) {
    const uint32_t frames = m_dataSize / m_wfx.nBlockAlign;
    sndgen::writeShapedTone(m_pData, frames, m_wfx.nChannels, trigOf(type), m_dFrequency, m_dAmplitude,
                            m_wfx.nSamplesPerSec,
                            sndgen::shapePhases(frames, m_wfx.nSamplesPerSec, m_dIncreasingTime, m_dPlateauTime));
  }
  EndDialog(IDOK);
}
