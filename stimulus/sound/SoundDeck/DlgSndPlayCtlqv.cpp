// The play controller dialog: its template, the three sliders and the pan buttons.
#include "stimulus/sound/SoundDeck/DlgSndPlayCtlqv.h"

#include "afx/MessageBox.h"
#include "afxui/Slider.h"

namespace {

using afxui::Control;

// The dialog reads pan, volume and frequency from a DirectSound buffer once, when it opens, and
// from then on works only with its sliders. The table kSliders drives both the set-up in
// OnInitDialog and the refresh in showNewValues, tying each slider to its range, its capability
// flag and its two number fields. Scrolling copies the slider positions to the "New" fields, and
// the pan buttons move the pan slider.
constexpr DWORD kField = ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP;

// The three pan buttons form one radio group: Left opens it and the "Sound volume" label, with its
// own WS_GROUP, closes it.
const afxui::DialogTemplateRegistration registerPlayCtl({
    .id = IDD_DLG_SND_PLAY_CTL,
    .caption = "Sound play controller",
    .cx = 300,
    .cy = 170,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {0, Control::Text, "Sound pan", 7, 10, 60, 8},
        {IDC_SLIDER_SND_PAN, Control::Slider, "", 70, 6, 130, 16, WS_TABSTOP},
        {0, Control::Text, "Original", 206, 4, 40, 8},
        {IDC_EDIT_SND_PAN_ORIGINAL, Control::Edit, "", 206, 13, 40, 12, kField},
        {0, Control::Text, "New", 252, 4, 40, 8},
        {IDC_EDIT_SND_PAN_NEW, Control::Edit, "", 252, 13, 40, 12, kField},
        {IDC_RADIO_SND_PAN_LEFT, Control::RadioButton, "Left", 70, 28, 40, 10, WS_GROUP | WS_TABSTOP},
        {IDC_RADIO_SND_PAN_CENTRE, Control::RadioButton, "Centre", 115, 28, 40, 10},
        {IDC_RADIO_SND_PAN_RIGHT, Control::RadioButton, "Right", 160, 28, 40, 10},
        {0, Control::Text, "Sound volume", 7, 54, 60, 8, WS_GROUP},
        {IDC_SLIDER_SND_VOLUME, Control::Slider, "", 70, 50, 130, 16, WS_TABSTOP},
        {0, Control::Text, "Original", 206, 48, 40, 8},
        {IDC_EDIT_SND_VOLUME_ORIGINAL, Control::Edit, "", 206, 57, 40, 12, kField},
        {0, Control::Text, "New", 252, 48, 40, 8},
        {IDC_EDIT_SND_VOLUME_NEW, Control::Edit, "", 252, 57, 40, 12, kField},
        {0, Control::Text, "Sound frequency", 7, 90, 60, 8},
        {IDC_SLIDER_SND_FREQUENCY, Control::Slider, "", 70, 86, 130, 16, WS_TABSTOP},
        {0, Control::Text, "Original", 206, 84, 40, 8},
        {IDC_EDIT_SND_FREQUENCY_ORIGINAL, Control::Edit, "", 206, 93, 40, 12, kField},
        {0, Control::Text, "New", 252, 84, 40, 8},
        {IDC_EDIT_SND_FREQUENCY_NEW, Control::Edit, "", 252, 93, 40, 12, kField},
        {IDOK, Control::DefPushButton, "OK", 90, 146, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 160, 146, 50, 14, WS_TABSTOP},
    }});

// One row per slider, in the units DirectSound uses: pan and volume in hundredths of a decibel
// (-10000 is -100 dB, volume 0 is full level), frequency in hertz. control is the DSBCAPS flag the
// buffer must have for the slider to be usable; original and fresh are the ids of the fields
// beside it.
const struct Slider {
  int id;
  int minimum, maximum, page;
  DWORD control;
  int original, fresh;
} kSliders[] = {
    {IDC_SLIDER_SND_PAN, -10000, 10000, 1000, DSBCAPS_CTRLPAN, IDC_EDIT_SND_PAN_ORIGINAL, IDC_EDIT_SND_PAN_NEW},
    {IDC_SLIDER_SND_VOLUME, -10000, 0, 500, DSBCAPS_CTRLVOLUME, IDC_EDIT_SND_VOLUME_ORIGINAL, IDC_EDIT_SND_VOLUME_NEW},
    {IDC_SLIDER_SND_FREQUENCY, 100, 100000, 10000, DSBCAPS_CTRLFREQUENCY, IDC_EDIT_SND_FREQUENCY_ORIGINAL,
     IDC_EDIT_SND_FREQUENCY_NEW},
};

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSndPlayCtlqv, CDialog)

BEGIN_MESSAGE_MAP(CDlgSndPlayCtlqv, CDialog)
  ON_WM_HSCROLL()
  ON_BN_CLICKED(IDC_RADIO_SND_PAN_LEFT, &CDlgSndPlayCtlqv::OnLeft)
  ON_BN_CLICKED(IDC_RADIO_SND_PAN_CENTRE, &CDlgSndPlayCtlqv::OnCentre)
  ON_BN_CLICKED(IDC_RADIO_SND_PAN_RIGHT, &CDlgSndPlayCtlqv::OnRight)
END_MESSAGE_MAP()

CDlgSndPlayCtlqv::CDlgSndPlayCtlqv(CWnd* parent) : CDialog(IDD, parent) {}

CDlgSndPlayCtlqv::~CDlgSndPlayCtlqv() = default;

BOOL CDlgSndPlayCtlqv::OnInitDialog() {
  CDialog::OnInitDialog();
  DSBCAPS caps{};
  // GetCaps fails unless the structure states its own size.
  caps.dwSize = sizeof(caps);
  if (!m_pDSBuffer8 || FAILED(m_pDSBuffer8->GetCaps(&caps))) {
    AfxMessageBox("Failed to get sound buffer capability");
    // With no flags, every slider is disabled and the loop goes on before it reaches m_pDSBuffer8,
    // so a null buffer is never called.
    caps.dwFlags = 0;
  }
  for (const Slider& s : kSliders) {
    auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(s.id));
    // The range must be set before the position, since a slider clamps its position to the range:
    // 44100 would not survive a range that ends at 100.
    slider->SetRange(s.minimum, s.maximum);
    slider->SetPageSize(s.page);
    const bool enabled = (caps.dwFlags & s.control) != 0;
    slider->EnableWindow(enabled ? TRUE : FALSE);
    if (!enabled) continue;
    LONG value = 0;
    DWORD frequency = 0;
    if (s.id == IDC_SLIDER_SND_PAN) m_pDSBuffer8->GetPan(&value);
    else if (s.id == IDC_SLIDER_SND_VOLUME) m_pDSBuffer8->GetVolume(&value);
    else if (SUCCEEDED(m_pDSBuffer8->GetFrequency(&frequency))) value = static_cast<LONG>(frequency);
    slider->SetPos(static_cast<int>(value));
    // The value travels as unsigned, but TRUE has it shown as signed: a pan of -1000 appears as
    // -1000, not as 4294966296.
    SetDlgItemInt(s.original, static_cast<UINT>(value), TRUE);
    // Only an exact 0 checks a button; with any other pan none of the three is checked.
    if (s.id == IDC_SLIDER_SND_PAN && value == 0) CheckDlgButton(IDC_RADIO_SND_PAN_CENTRE, BST_CHECKED);
  }
  return TRUE;
}

// Rereads all the sliders, disabled ones too, so the caller need not know which one moved.
void CDlgSndPlayCtlqv::showNewValues() {
  for (const Slider& s : kSliders)
    SetDlgItemInt(s.fresh, static_cast<UINT>(static_cast<CSliderCtrl*>(GetDlgItem(s.id))->GetPos()), TRUE);
}

void CDlgSndPlayCtlqv::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  CDialog::OnHScroll(code, pos, bar);
  showNewValues();
}

void CDlgSndPlayCtlqv::movePan(int pan) { static_cast<CSliderCtrl*>(GetDlgItem(IDC_SLIDER_SND_PAN))->SetPos(pan); }

// The three DSBPAN constants are -10000, 0 and 10000, the two ends and the middle of the pan
// slider's range.
void CDlgSndPlayCtlqv::OnLeft() { movePan(DSBPAN_LEFT); }
void CDlgSndPlayCtlqv::OnCentre() { movePan(DSBPAN_CENTER); }
void CDlgSndPlayCtlqv::OnRight() { movePan(DSBPAN_RIGHT); }
