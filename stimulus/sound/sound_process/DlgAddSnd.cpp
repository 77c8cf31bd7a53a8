// Templates and data exchange of the noise, added-sound and added-tone dialogs.
#include "stimulus/sound/sound_process/DlgAddSnd.h"

namespace {

constexpr DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kShown = ES_AUTOHSCROLL | ES_READONLY;
constexpr DWORD kDigits = ES_AUTOHSCROLL | ES_NUMBER | WS_TABSTOP;

const afxui::DialogTemplateRegistration registerAddNoise({
    .id = IDD_DLG_ADD_NOISE,
    .caption = "Add sound data",
    .cx = 190,
    .cy = 86,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = kDialogStyle,
    .controls = {
        {0, afxui::Control::Text, "Channel", 7, 9, 60, 8},
        {IDC_EDIT_ADD_NOISE_CHANNEL, afxui::Control::Edit, "", 70, 7, 55, 14, kShown},
        {0, afxui::Control::Text, "Sampling rate", 7, 27, 60, 8},
        {IDC_EDIT_ADD_NOISE_RATE, afxui::Control::Edit, "", 70, 25, 55, 14, kShown},
        {0, afxui::Control::Text, "Bits per sample", 7, 45, 60, 8},
        {IDC_EDIT_ADD_NOISE_BITS, afxui::Control::Edit, "", 70, 43, 55, 14, kShown},
        {0, afxui::Control::Text, "Level", 7, 65, 60, 8},
        {IDC_EDIT_ADD_NOISE_LEVEL, afxui::Control::Edit, "", 70, 63, 55, 14, kDigits},
        {IDOK, afxui::Control::DefPushButton, "OK", 133, 7, 50, 14},
        {IDC_BUTTON_ADD_SND_CANCEL, afxui::Control::PushButton, "Cancel", 133, 25, 50, 14},
    }});

const afxui::DialogTemplateRegistration registerAddSndSetting({
    .id = IDD_DLG_ADD_SND_SETTING,
    .caption = "Add sound data level",
    .cx = 190,
    .cy = 86,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = kDialogStyle,
    .controls = {
        {0, afxui::Control::Text, "Attenuating factor", 7, 9, 60, 8},
        {IDC_EDIT_ADD_SND_FACTOR, afxui::Control::Edit, "", 70, 7, 55, 14, kDigits},
        {0, afxui::Control::Text, "Bits per sample", 7, 29, 60, 8},
        {IDC_EDIT_ADD_SND_BITS, afxui::Control::Edit, "", 70, 27, 55, 14, kShown},
        {0, afxui::Control::Text, "Channel", 7, 47, 60, 8},
        {IDC_EDIT_ADD_SND_CHANNEL, afxui::Control::Edit, "", 70, 45, 55, 14, kShown},
        {0, afxui::Control::Text, "Sampling rate", 7, 65, 60, 8},
        {IDC_EDIT_ADD_SND_RATE, afxui::Control::Edit, "", 70, 63, 55, 14, kShown},
        {IDOK, afxui::Control::DefPushButton, "OK", 133, 7, 50, 14},
        {IDC_BUTTON_ADD_SND_CANCEL, afxui::Control::PushButton, "Cancel", 133, 25, 50, 14},
    }});

const afxui::DialogTemplateRegistration registerAddSnd({
    .id = IDD_DLG_ADD_SND,
    .caption = "Add sound",
    .cx = 190,
    .cy = 122,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = kDialogStyle,
    .controls = {
        {0, afxui::Control::Text, "Wave type", 7, 9, 60, 8},
        {IDC_COMBO_ADD_WAVE_TYPE, afxui::Control::DropDown, "", 70, 7, 55, 60, CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Frequency", 7, 27, 60, 8},
        {IDC_EDIT_ADD_WAVE_FREQUENCY, afxui::Control::Edit, "", 70, 25, 55, 14, kDigits},
        {0, afxui::Control::Text, "Level", 7, 45, 60, 8},
        {IDC_EDIT_ADD_WAVE_LEVEL, afxui::Control::Edit, "", 70, 43, 55, 14, kDigits},
        {0, afxui::Control::Text, "Sampling rate", 7, 63, 60, 8},
        {IDC_EDIT_ADD_WAVE_RATE, afxui::Control::Edit, "", 70, 61, 55, 14, kShown},
        {0, afxui::Control::Text, "Bits per sample", 7, 81, 60, 8},
        {IDC_EDIT_ADD_WAVE_BITS, afxui::Control::Edit, "", 70, 79, 55, 14, kShown},
        {0, afxui::Control::Text, "Channel", 7, 99, 60, 8},
        {IDC_EDIT_ADD_WAVE_CHANNEL, afxui::Control::Edit, "", 70, 97, 55, 14, kShown},
        {IDOK, afxui::Control::DefPushButton, "OK", 133, 7, 50, 14},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 133, 25, 50, 14},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgAddNoiseqv, CDialog)

// The template's Cancel button is not IDCANCEL; it cancels all the same, like Esc and the close box.
BEGIN_MESSAGE_MAP(CDlgAddNoiseqv, CDialog)
  ON_BN_CLICKED(IDC_BUTTON_ADD_SND_CANCEL, &CDlgAddNoiseqv::OnCancelButton)
END_MESSAGE_MAP()

CDlgAddNoiseqv::CDlgAddNoiseqv(CWnd* parent) : CDialog(IDD, parent) {}
CDlgAddNoiseqv::~CDlgAddNoiseqv() = default;

void CDlgAddNoiseqv::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EDIT_ADD_NOISE_CHANNEL, m_nChannel);
  DDV_MinMaxInt(pDX, m_nChannel, 0, 3);
  DDX_Text(pDX, IDC_EDIT_ADD_NOISE_RATE, m_nSampleRate);
  DDX_Text(pDX, IDC_EDIT_ADD_NOISE_BITS, m_nBitsPerSample);
  DDX_Text(pDX, IDC_EDIT_ADD_NOISE_LEVEL, m_nLevel);
}

void CDlgAddNoiseqv::OnCancelButton() { OnCancel(); }

IMPLEMENT_DYNAMIC(CDlgAddSndSettingqv, CDialog)

BEGIN_MESSAGE_MAP(CDlgAddSndSettingqv, CDialog)
  ON_BN_CLICKED(IDC_BUTTON_ADD_SND_CANCEL, &CDlgAddSndSettingqv::OnCancelButton)
END_MESSAGE_MAP()

CDlgAddSndSettingqv::CDlgAddSndSettingqv(CWnd* parent) : CDialog(IDD, parent) {}
CDlgAddSndSettingqv::~CDlgAddSndSettingqv() = default;

void CDlgAddSndSettingqv::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EDIT_ADD_SND_FACTOR, m_nAttenuatingFactor);
  DDX_Text(pDX, IDC_EDIT_ADD_SND_BITS, m_nBitsPerSample);
  DDX_Text(pDX, IDC_EDIT_ADD_SND_CHANNEL, m_nChannel);
  DDX_Text(pDX, IDC_EDIT_ADD_SND_RATE, m_nSampleRate);
}

BOOL CDlgAddSndSettingqv::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

void CDlgAddSndSettingqv::OnOK() { CDialog::OnOK(); }

void CDlgAddSndSettingqv::OnCancelButton() { OnCancel(); }

IMPLEMENT_DYNAMIC(CDlgAddSndqv, CDialog)

BEGIN_MESSAGE_MAP(CDlgAddSndqv, CDialog)
  ON_CBN_SELCHANGE(IDC_COMBO_ADD_WAVE_TYPE, &CDlgAddSndqv::OnSelchangeWaveType)
END_MESSAGE_MAP()

CDlgAddSndqv::CDlgAddSndqv(CWnd* parent) : CDialog(IDD, parent) {}
CDlgAddSndqv::~CDlgAddSndqv() = default;

void CDlgAddSndqv::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EDIT_ADD_WAVE_RATE, m_nSampleRate);
  DDX_Text(pDX, IDC_EDIT_ADD_WAVE_BITS, m_nBitsPerSample);
  DDX_Text(pDX, IDC_EDIT_ADD_WAVE_CHANNEL, m_nChannel);
  DDX_Text(pDX, IDC_EDIT_ADD_WAVE_LEVEL, m_nLevel);
  DDX_Text(pDX, IDC_EDIT_ADD_WAVE_FREQUENCY, m_nFrequency);
}

BOOL CDlgAddSndqv::OnInitDialog() {
  CDialog::OnInitDialog();
  if (auto* box = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO_ADD_WAVE_TYPE))) {
    box->InsertString(0, CString("Sine"));
    box->InsertString(1, CString("Cosine"));
    box->InsertString(2, CString("Square"));
    box->SetCurSel(0);
  }
  return TRUE;
}

void CDlgAddSndqv::takeWaveType(const CString& text) {
  static const char* const kNames[] = {"Sine", "Cosine", "Square", "Triangle", "Sawtooth"};
  for (int i = 0; i < 5; ++i)
    if (text.CompareNoCase(CString(kNames[i])) == 0) m_nWaveType = i;
}

void CDlgAddSndqv::OnSelchangeWaveType() {
  const auto* box = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO_ADD_WAVE_TYPE));
  if (!box || box->GetCurSel() < 0) return;
  CString text;
  box->GetLBText(box->GetCurSel(), text);
  takeWaveType(text);
}

void CDlgAddSndqv::OnOK() {
  takeWaveType(GetDlgItemText(IDC_COMBO_ADD_WAVE_TYPE));
  CDialog::OnOK();
}
