// Templates, format lists and OK handlers of the tone, white-noise and square-wave generators.
#include "stimulus/sound/sound_process/DlgGenerateSnd.h"

#include "afx/MessageBox.h"
#include "stimulus/sound/sound_process/SndGenerateWave.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kDigits = ES_AUTOHSCROLL | ES_NUMBER | WS_TABSTOP;
constexpr DWORD kFormatList = CBS_SORT | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kWaveList = CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;

// The three format lists in the left column, the signal's controls to their right.
std::vector<afxui::DialogControl> withFormatLists(std::vector<afxui::DialogControl> controls) {
  const std::vector<afxui::DialogControl> lists = {
      {0, afxui::Control::Text, "Channel", 7, 9, 55, 8},
      {IDC_COMBO_GEN_CHANNEL, afxui::Control::DropDown, "", 64, 7, 50, 60, kFormatList},
      {0, afxui::Control::Text, "Sampling rate", 7, 27, 55, 8},
      {IDC_COMBO_GEN_RATE, afxui::Control::DropDown, "", 64, 25, 50, 60, kFormatList},
      {0, afxui::Control::Text, "Bits per sample", 7, 45, 55, 8},
      {IDC_COMBO_GEN_BITS, afxui::Control::DropDown, "", 64, 43, 50, 60, kFormatList},
  };
  controls.insert(controls.begin(), lists.begin(), lists.end());
  return controls;
}

const afxui::DialogTemplateRegistration registerSine({
    .id = IDD_DLG_GENERATE_SINE,
    .caption = "Generating sine wave form sound data",
    .cx = 250,
    .cy = 100,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = kDialogStyle,
    .controls = withFormatLists({
        {0, afxui::Control::Text, "Wave type", 124, 9, 55, 8},
        {IDC_COMBO_GEN_WAVE_TYPE, afxui::Control::DropDown, "", 184, 7, 58, 60, kWaveList},
        {0, afxui::Control::Text, "Frequency", 124, 27, 55, 8},
        {IDC_EDIT_GEN_FREQUENCY, afxui::Control::Edit, "", 184, 25, 58, 14, kDigits},
        {0, afxui::Control::Text, "Amplitude", 124, 45, 55, 8},
        {IDC_EDIT_GEN_AMPLITUDE, afxui::Control::Edit, "", 184, 43, 58, 14, kDigits},
        {0, afxui::Control::Text, "Time (ms)", 124, 63, 55, 8},
        {IDC_EDIT_GEN_TIME, afxui::Control::Edit, "", 184, 61, 58, 14, kDigits},
        {IDOK, afxui::Control::DefPushButton, "OK", 64, 81, 50, 14},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 136, 81, 50, 14},
    })});

const afxui::DialogTemplateRegistration registerWhiteNoise({
    .id = IDD_DLG_GENERATE_WNOISE,
    .caption = "Generating white noise",
    .cx = 250,
    .cy = 82,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = kDialogStyle,
    .controls = withFormatLists({
        {0, afxui::Control::Text, "Time (ms)", 124, 9, 55, 8},
        {IDC_EDIT_GEN_TIME, afxui::Control::Edit, "", 184, 7, 58, 14, kDigits},
        {IDOK, afxui::Control::DefPushButton, "OK", 64, 63, 50, 14},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 136, 63, 50, 14},
    })});

const afxui::DialogTemplateRegistration registerSquare({
    .id = IDD_DLG_GENERATE_SQUARE,
    .caption = "Generating squre form sound data",
    .cx = 250,
    .cy = 100,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = kDialogStyle,
    .controls = withFormatLists({
        {0, afxui::Control::Text, "Wave type", 124, 9, 55, 8},
        {IDC_COMBO_GEN_SQUARE_WAVE_TYPE, afxui::Control::DropDown, "", 184, 7, 58, 60, kWaveList},
        {0, afxui::Control::Text, "Frequency", 124, 27, 55, 8},
        {IDC_EDIT_GEN_SQUARE_FREQUENCY, afxui::Control::Edit, "", 184, 25, 58, 14, kDigits},
        {0, afxui::Control::Text, "Amplitude", 124, 45, 55, 8},
        {IDC_EDIT_GEN_SQUARE_AMPLITUDE, afxui::Control::Edit, "", 184, 43, 58, 14, kDigits},
        {0, afxui::Control::Text, "Time (ms)", 124, 63, 55, 8},
        {IDC_EDIT_GEN_SQUARE_TIME, afxui::Control::Edit, "", 184, 61, 58, 14, kDigits},
        {IDOK, afxui::Control::DefPushButton, "OK", 64, 81, 50, 14},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 136, 81, 50, 14},
    })});

CComboBox* combo(const CWnd& dialog, int id) { return static_cast<CComboBox*>(dialog.GetDlgItem(id)); }

// The decimal number a list's text starts with, as atoi reads it; -1 when it starts with none.
long leadingNumber(const CString& text) {
  const std::string s = text.toUtf8();
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  return end == s.c_str() ? -1 : v;
}

CString listText(const CWnd& dialog, int id, bool selected) {
  CString text;
  const CComboBox* box = combo(dialog, id);
  if (selected && box && box->GetCurSel() >= 0)
    box->GetLBText(box->GetCurSel(), text);
  else
    text = dialog.GetDlgItemText(id);
  return text;
}

}  // namespace

CGeneratedSndData::~CGeneratedSndData() { release(); }

bool CGeneratedSndData::allocate(uint32_t size) {
  release();
  if (size == 0) return false;
  m_pData = static_cast<char*>(std::calloc(size, 1));
  m_dataSize = m_pData ? size : 0;
  return m_pData != nullptr;
}

void CGeneratedSndData::release() {
  std::free(m_pData);
  m_pData = nullptr;
  m_dataSize = 0;
}

namespace sndgendlg {

void fillFormatLists(CWnd& dialog, bool withEightBits) {
  if (CComboBox* box = combo(dialog, IDC_COMBO_GEN_CHANNEL)) {
    box->AddString(CString("1"));
    box->AddString(CString("2"));
    box->SelectString(-1, CString("2"));
  }
  if (CComboBox* box = combo(dialog, IDC_COMBO_GEN_RATE)) {
    box->AddString(CString("11025"));
    box->AddString(CString("22050"));
    box->AddString(CString("44100"));
    box->SelectString(-1, CString("44100"));
  }
  if (CComboBox* box = combo(dialog, IDC_COMBO_GEN_BITS)) {
    box->AddString(CString("16"));
    if (withEightBits) box->AddString(CString("8"));
    box->SelectString(-1, CString("16"));
  }
}

bool formatFromLists(const CWnd& dialog, bool withEightBits, WAVEFORMATEX& wfx, bool selected) {
  const long channels = leadingNumber(listText(dialog, IDC_COMBO_GEN_CHANNEL, selected));
  const long rate = leadingNumber(listText(dialog, IDC_COMBO_GEN_RATE, selected));
  const long bits = leadingNumber(listText(dialog, IDC_COMBO_GEN_BITS, selected));
  if (channels != 1 && channels != 2) return false;
  if (rate != 11025 && rate != 22050 && rate != 44100) return false;
  if (bits != 16 && !(withEightBits && bits == 8)) return false;
  wfx = sndgen::pcmFormat(static_cast<WORD>(channels), static_cast<DWORD>(rate), static_cast<WORD>(bits));
  return true;
}

void fillWaveList(CWnd& dialog, int id, std::initializer_list<const char*> names) {
  CComboBox* box = combo(dialog, id);
  if (!box) return;
  int i = 0;
  for (const char* n : names) box->InsertString(i++, CString(n));
  box->SetCurSel(0);
}

void refuseFormat() { AfxMessageBox("Unsupported sound data format"); }

int namedIndex(const CString& text, std::initializer_list<const char*> names) {
  int i = 0;
  for (const char* n : names) {
    if (text.CompareNoCase(CString(n)) == 0) return i;
    ++i;
  }
  return -1;
}

}  // namespace sndgendlg

IMPLEMENT_DYNAMIC(CDlgGenerateSineSndx, CDialog)

CDlgGenerateSineSndx::CDlgGenerateSineSndx(CWnd* parent) : CDialog(IDD, parent) {}
CDlgGenerateSineSndx::~CDlgGenerateSineSndx() = default;

void CDlgGenerateSineSndx::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EDIT_GEN_FREQUENCY, m_uFrequency);
  DDX_Text(pDX, IDC_EDIT_GEN_AMPLITUDE, m_uAmplitude);
  DDX_Text(pDX, IDC_EDIT_GEN_TIME, m_uTime);
}

BOOL CDlgGenerateSineSndx::OnInitDialog() {
  CDialog::OnInitDialog();
  sndgendlg::fillFormatLists(*this, false);
  sndgendlg::fillWaveList(*this, IDC_COMBO_GEN_WAVE_TYPE, {"Sine", "Cosine"});
  return TRUE;
}

void CDlgGenerateSineSndx::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (!sndgendlg::formatFromLists(*this, false, m_wfx)) return sndgendlg::refuseFormat();
  release();
  const int type = sndgendlg::namedIndex(GetDlgItemText(IDC_COMBO_GEN_WAVE_TYPE), {"Sine", "Cosine"});
  if ((m_uFrequency != 0 || m_uTime != 0) && type >= 0 && allocate(sndgen::byteCount(m_uTime, m_wfx)))
    sndgen::writeTone(m_pData, m_dataSize / m_wfx.nBlockAlign, m_wfx.nChannels,
                      type == 0 ? sndgen::Trig::Sine : sndgen::Trig::Cosine, m_uFrequency, m_uAmplitude,
                      m_wfx.nSamplesPerSec);
  EndDialog(IDOK);
}

IMPLEMENT_DYNAMIC(CDlgGenerateWNoisex, CDialog)

CDlgGenerateWNoisex::CDlgGenerateWNoisex(CWnd* parent) : CDialog(IDD, parent) {}
CDlgGenerateWNoisex::~CDlgGenerateWNoisex() = default;

void CDlgGenerateWNoisex::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EDIT_GEN_TIME, m_uTime);
}

BOOL CDlgGenerateWNoisex::OnInitDialog() {
  CDialog::OnInitDialog();
  sndgendlg::fillFormatLists(*this, true);
  return TRUE;
}

void CDlgGenerateWNoisex::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (!sndgendlg::formatFromLists(*this, true, m_wfx)) return sndgendlg::refuseFormat();
  release();
  if (m_uTime != 0 && allocate(sndgen::byteCount(m_uTime, m_wfx))) {
    if (m_wfx.wBitsPerSample == 8) {
      auto* p = reinterpret_cast<unsigned char*>(m_pData);
      for (DWORD i = 0; i < m_dataSize; ++i) p[i] = sndgen::noise8();
    } else {
      for (DWORD i = 0; i + 1 < m_dataSize; i += 2) {
        const int16_t v = sndgen::noise16();
        std::memcpy(m_pData + i, &v, 2);
      }
    }
  }
  EndDialog(IDOK);
}

IMPLEMENT_DYNAMIC(CDlgSndGeneratorSquare, CDialog)

CDlgSndGeneratorSquare::CDlgSndGeneratorSquare(CWnd* parent) : CDialog(IDD, parent) {}
CDlgSndGeneratorSquare::~CDlgSndGeneratorSquare() = default;

void CDlgSndGeneratorSquare::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EDIT_GEN_SQUARE_FREQUENCY, m_fFrequency);
  DDX_Text(pDX, IDC_EDIT_GEN_SQUARE_AMPLITUDE, m_fAmplitude);
  DDX_Text(pDX, IDC_EDIT_GEN_SQUARE_TIME, m_fTime);
}

BOOL CDlgSndGeneratorSquare::OnInitDialog() {
  CDialog::OnInitDialog();
  sndgendlg::fillFormatLists(*this, false);
  sndgendlg::fillWaveList(*this, IDC_COMBO_GEN_SQUARE_WAVE_TYPE, {"Square", "Triangle", "Sawtooth"});
  return TRUE;
}

void CDlgSndGeneratorSquare::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (!sndgendlg::formatFromLists(*this, false, m_wfx)) return sndgendlg::refuseFormat();
  release();
  const int type =
      sndgendlg::namedIndex(GetDlgItemText(IDC_COMBO_GEN_SQUARE_WAVE_TYPE), {"Square", "Triangle", "Sawtooth"});
  // Only whole frames are generated, so only whole frames are handed on.
  const uint32_t bytes = sndgen::byteCountSingle(m_fTime, m_wfx);
  if (m_fTime > 0 && type >= 0 && allocate(bytes - bytes % m_wfx.nBlockAlign)) {
    static constexpr sndgen::Ramp kRamps[] = {sndgen::Ramp::Square, sndgen::Ramp::Triangle, sndgen::Ramp::Sawtooth};
    sndgen::writeRamp(m_pData, m_dataSize / m_wfx.nBlockAlign, m_wfx.nChannels, kRamps[type], m_fFrequency,
                      m_fAmplitude, m_wfx.nSamplesPerSec);
  }
  EndDialog(IDOK);
}
