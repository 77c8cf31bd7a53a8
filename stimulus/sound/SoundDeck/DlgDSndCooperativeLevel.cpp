// The cooperative-level dialog: its template, the three levels, Apply.
#include "stimulus/sound/SoundDeck/DlgDSndCooperativeLevel.h"

#include "stimulus/sound/SoundDeck/DirectSndDevice.h"

namespace {

using afxui::Control;

// Shows the cooperative level as three radio buttons and translates between the buttons and the
// DSSCL values. OnInitDialog goes from m_dwCoopLevel to a button, and chosenLevel goes back from
// the button to a value. Apply sends that value to the device at once, while OK stores it in
// m_dwCoopLevel for the caller.
const afxui::DialogTemplateRegistration registerCoopLevel({
    .id = IDD_DLG_DSND_COOPERATIVE_LEVEL,
    .caption = "Cooperative level",
    .cx = 180,
    .cy = 100,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {0, Control::GroupBox, "Cooperative level", 7, 4, 100, 66},
        {IDC_RADIO_DSND_LEVEL_NORMAL, Control::RadioButton, "Normal", 16, 18, 80, 10, WS_GROUP | WS_TABSTOP},
        {IDC_RADIO_DSND_LEVEL_PRIORITY, Control::RadioButton, "Priority", 16, 34, 80, 10},
        {IDC_RADIO_DSND_LEVEL_PRIMARY, Control::RadioButton, "Primary", 16, 50, 80, 10},
        {IDC_BUTTON_DSND_LEVEL_APPLY, Control::PushButton, "Apply", 118, 14, 50, 14, WS_GROUP | WS_TABSTOP},
        {IDC_BUTTON_DSND_LEVEL_PLAY, Control::PushButton, "Play", 118, 36, 50, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 30, 78, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 100, 78, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgDSndCooperativeLevel, CDialog)

BEGIN_MESSAGE_MAP(CDlgDSndCooperativeLevel, CDialog)
  ON_BN_CLICKED(IDC_BUTTON_DSND_LEVEL_APPLY, &CDlgDSndCooperativeLevel::OnApply)
END_MESSAGE_MAP()

CDlgDSndCooperativeLevel::CDlgDSndCooperativeLevel(CWnd* parent) : CDialog(IDD, parent) {}

CDlgDSndCooperativeLevel::~CDlgDSndCooperativeLevel() = default;

BOOL CDlgDSndCooperativeLevel::OnInitDialog() {
  CDialog::OnInitDialog();
  // Normal is the fallback, so a level without a button, such as DSSCL_EXCLUSIVE (3), is shown as
  // Normal and comes back as 1 after OK.
  int button = IDC_RADIO_DSND_LEVEL_NORMAL;
  if (m_dwCoopLevel == DSSCL_PRIORITY) button = IDC_RADIO_DSND_LEVEL_PRIORITY;
  else if (m_dwCoopLevel == DSSCL_WRITEPRIMARY) button = IDC_RADIO_DSND_LEVEL_PRIMARY;
  // Takes the first and last id of the group, so the three radio ids must stay consecutive (10000
  // to 10002) with Normal first and Primary last.
  CheckRadioButton(IDC_RADIO_DSND_LEVEL_NORMAL, IDC_RADIO_DSND_LEVEL_PRIMARY, button);
  GetDlgItem(IDC_BUTTON_DSND_LEVEL_APPLY)->EnableWindow(m_pDSndDevice ? TRUE : FALSE);
  GetDlgItem(IDC_BUTTON_DSND_LEVEL_PLAY)->EnableWindow(m_pPlayer ? TRUE : FALSE);
  return TRUE;
}

// Reads the controls, so it needs an open dialog. The default case covers both the Normal button
// and a group with nothing checked.
DWORD CDlgDSndCooperativeLevel::chosenLevel() const {
  switch (GetCheckedRadioButton(IDC_RADIO_DSND_LEVEL_NORMAL, IDC_RADIO_DSND_LEVEL_PRIMARY)) {
    case IDC_RADIO_DSND_LEVEL_PRIORITY: return DSSCL_PRIORITY;
    case IDC_RADIO_DSND_LEVEL_PRIMARY: return DSSCL_WRITEPRIMARY;
    default: return DSSCL_NORMAL;
  }
}

// Leaves m_dwCoopLevel alone, so a Cancel after Apply returns the old value in the member while
// the device call has already been made.
void CDlgDSndCooperativeLevel::OnApply() {
  if (m_pDSndDevice) m_pDSndDevice->setDSndCooperatLevelStd(GetSafeHwnd(), chosenLevel());
}

void CDlgDSndCooperativeLevel::OnOK() {
  // The choice is taken before the base call ends the dialog.
  m_dwCoopLevel = chosenLevel();
  CDialog::OnOK();
}
