// The "Keyboard Pressing Settings" dialog's template, showing and applying a motor item's values
// and setting up the package of each key set.
#include "stimulus/items/stimulus_motor/DlgStimMotorKeypadSettings.h"

#include "stimulus/items/stimulus_motor/StimParaMotor.h"

#include <new>
#include <vector>

namespace {

const char* const kSetButtons[10] = {"Trigger One", "Trigger Two",   "Trigger Three", "Trigger Four",
                                     "Trigger Five", "Trigger Six",  "Trigger Seven", "Trigger Eight",
                                     "Trigger Nine", "Trigger Ten"};

afxui::DialogTemplate keypadTemplate() {
  using afxui::Control;
  afxui::DialogTemplate t{
      .id = IDD_DLG_STIM_MOTOR_KEYPAD,
      .caption = "Keyboard Pressing Settings",
      .cx = 330,
      .cy = 262,
      .controls = {
          {IDC_RADIO_MOTOR_ANY, Control::RadioButton, "Any Movement", 7, 7, 70, 10, WS_GROUP | WS_TABSTOP},
          {IDC_RADIO_MOTOR_ONE, Control::RadioButton, "One Movement", 85, 7, 70, 10},
          {IDC_RADIO_MOTOR_TWO, Control::RadioButton, "Two Movements", 163, 7, 75, 10},
          {IDC_RADIO_MOTOR_TEN, Control::RadioButton, "Ten Movements", 246, 7, 75, 10},
          {IDC_BUTTON_MOTOR_SETUP_TRIGGER, Control::PushButton, "Setup Trigger ", 7, 22, 80, 14,
           WS_GROUP | WS_TABSTOP},
          {0, Control::Text, "Motor Input", 7, 42, 80, 8},
          {0, Control::Text, "Trigger Output", 95, 42, 80, 8},
          {IDC_EDIT_MOTOR_ONE_KEYS, Control::Edit, "", 7, 52, 80, 14, ES_AUTOHSCROLL | WS_TABSTOP},
          {IDC_BUTTON_MOTOR_ONE_TRIGGER, Control::PushButton, "One Trigger ", 95, 52, 70, 14, WS_TABSTOP},
          {IDC_EDIT_MOTOR_LEFT_KEYS, Control::Edit, "", 7, 70, 80, 14, ES_AUTOHSCROLL | WS_TABSTOP},
          {IDC_BUTTON_MOTOR_LEFT_TRIGGER, Control::PushButton, "Left Trigger ", 95, 70, 70, 14, WS_TABSTOP},
          {IDC_EDIT_MOTOR_RIGHT_KEYS, Control::Edit, "", 7, 88, 80, 14, ES_AUTOHSCROLL | WS_TABSTOP},
          {IDC_BUTTON_MOTOR_RIGHT_TRIGGER, Control::PushButton, "Right Trigger ", 95, 88, 70, 14, WS_TABSTOP},
      }};
  for (int i = 0; i < 10; ++i) {
    const int x = i < 5 ? 7 : 170;
    const int y = 110 + (i % 5) * 18;
    t.controls.push_back({static_cast<int>(IDC_EDIT_MOTOR_SET1_KEYS) + 2 * i, Control::Edit, "", x, y, 80, 14,
                          ES_AUTOHSCROLL | WS_TABSTOP});
    t.controls.push_back(
        {static_cast<int>(IDC_BUTTON_MOTOR_SET1_TRIGGER) + 2 * i, Control::PushButton, kSetButtons[i], x + 88, y, 70,
         14, WS_TABSTOP});
  }
  const std::vector<afxui::DialogControl> tail = {
      {0, Control::Text, "Name", 7, 204, 40, 8},
      {IDC_EDIT_MOTOR_NAME, Control::Edit, "", 50, 202, 100, 14, ES_AUTOHSCROLL | WS_TABSTOP},
      {0, Control::Text, "Trials", 170, 204, 50, 8},
      {IDC_EDIT_MOTOR_TRIALS, Control::Edit, "", 225, 202, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
      {0, Control::Text, "Duration(ms)", 7, 222, 45, 8},
      {IDC_EDIT_MOTOR_DURATION, Control::Edit, "", 50, 220, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
      {0, Control::Text, "Interval(ms)", 105, 222, 45, 8},
      {IDC_EDIT_MOTOR_INTERVAL, Control::Edit, "", 150, 220, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
      {0, Control::Text, "Wait(ms)", 205, 222, 35, 8},
      {IDC_EDIT_MOTOR_WAIT, Control::Edit, "", 240, 220, 60, 14, ES_AUTOHSCROLL | WS_TABSTOP},
      {IDC_BUTTON_MOTOR_BASIC_SETUP, Control::PushButton, "Basic Setup", 7, 241, 60, 14, WS_TABSTOP},
      {IDOK, Control::DefPushButton, "OK", 216, 241, 50, 14, WS_TABSTOP},
      {IDCANCEL, Control::PushButton, "Cancel", 273, 241, 50, 14, WS_TABSTOP},
  };
  t.controls.insert(t.controls.end(), tail.begin(), tail.end());
  return t;
}

const afxui::DialogTemplateRegistration registerMotorKeypad(keypadTemplate());

}  // namespace

IMPLEMENT_DYNAMIC(CDlgStimMotorKeypadSettings, CDialog)

BEGIN_MESSAGE_MAP(CDlgStimMotorKeypadSettings, CDialog)
  ON_BN_CLICKED(IDC_BUTTON_MOTOR_SETUP_TRIGGER, &CDlgStimMotorKeypadSettings::OnSetupTrigger)
  ON_BN_CLICKED(IDC_BUTTON_MOTOR_BASIC_SETUP, &CDlgStimMotorKeypadSettings::OnBasicSetup)
  ON_COMMAND_RANGE(IDC_BUTTON_MOTOR_ONE_TRIGGER, IDC_BUTTON_MOTOR_SET1_TRIGGER + 18,
                   &CDlgStimMotorKeypadSettings::OnPackageButton)
END_MESSAGE_MAP()

CDlgStimMotorKeypadSettings::CDlgStimMotorKeypadSettings(CStimParaMotorqv* para, CWnd* parent)
    : CDialog(IDD, parent), m_pPara(para) {}

CDlgStimMotorKeypadSettings::~CDlgStimMotorKeypadSettings() = default;

void CDlgStimMotorKeypadSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Radio(pDX, IDC_RADIO_MOTOR_ANY, m_nPressMode);
  DDX_Text(pDX, IDC_EDIT_MOTOR_ONE_KEYS, m_strOneKeys);
  DDX_Text(pDX, IDC_EDIT_MOTOR_LEFT_KEYS, m_strLeftKeys);
  DDX_Text(pDX, IDC_EDIT_MOTOR_RIGHT_KEYS, m_strRightKeys);
  for (int i = 0; i < 10; ++i) DDX_Text(pDX, static_cast<int>(IDC_EDIT_MOTOR_SET1_KEYS) + 2 * i, m_strTenKeys[i]);
  DDX_Text(pDX, IDC_EDIT_MOTOR_NAME, m_strName);
  DDX_Text(pDX, IDC_EDIT_MOTOR_TRIALS, m_nTrials);
  DDX_Text(pDX, IDC_EDIT_MOTOR_DURATION, m_fStimTime);
  DDX_Text(pDX, IDC_EDIT_MOTOR_INTERVAL, m_fIntvlTime);
  DDX_Text(pDX, IDC_EDIT_MOTOR_WAIT, m_nWaitTime);
}

int CDlgStimMotorKeypadSettings::showSettings() {
  if (!m_pPara) return 0;
  m_strName = m_pPara->m_strStimName;
  m_nTrials = m_pPara->m_nTrial;
  m_fStimTime = m_pPara->m_fStimTime;
  m_fIntvlTime = m_pPara->m_fIntvlTime;
  m_nWaitTime = m_pPara->m_dwWaitTime;
  m_strOneKeys = m_pPara->m_strOneSetKeys;
  m_strLeftKeys = m_pPara->m_strLeftKeys;
  m_strRightKeys = m_pPara->m_strRightKeys;
  for (int i = 0; i < 10; ++i) m_strTenKeys[i] = m_pPara->m_strTenKeys[i];
  m_nPressMode = m_pPara->m_nPressMode;
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

int CDlgStimMotorKeypadSettings::applySettings() {
  if (!m_pPara) return 0;
  m_pPara->m_strStimName = m_strName;
  m_pPara->m_nTrial = m_nTrials;
  m_pPara->m_fStimTime = m_fStimTime;
  m_pPara->m_fIntvlTime = m_fIntvlTime;
  m_pPara->m_dwWaitTime = m_nWaitTime;
  m_pPara->m_strOneSetKeys = m_strOneKeys;
  m_pPara->m_strLeftKeys = m_strLeftKeys;
  m_pPara->m_strRightKeys = m_strRightKeys;
  for (int i = 0; i < 10; ++i) m_pPara->m_strTenKeys[i] = m_strTenKeys[i];
  m_pPara->m_nPressMode = m_nPressMode < 0 ? 0 : m_nPressMode;
  return 1;
}

BOOL CDlgStimMotorKeypadSettings::OnInitDialog() {
  showSettings();
  CDialog::OnInitDialog();
  return TRUE;
}

void CDlgStimMotorKeypadSettings::OnSetupTrigger() {
  if (m_pPara) m_pPara->setupTriggerPkg();
}

void CDlgStimMotorKeypadSettings::setupSlot(std::unique_ptr<CTriggerPackageqv>& slot) {
  if (!slot) slot.reset(new (std::nothrow) CTriggerPackageqv);
  if (!slot) return;
  m_pPara->setupTriggerPkgX(slot.get());
}

void CDlgStimMotorKeypadSettings::OnPackageButton(UINT id) {
  if (!m_pPara) return;
  if (id == IDC_BUTTON_MOTOR_ONE_TRIGGER) return setupSlot(m_pPara->m_pOneSetPkg);
  if (id == IDC_BUTTON_MOTOR_LEFT_TRIGGER) return setupSlot(m_pPara->m_pLeftPkg);
  if (id == IDC_BUTTON_MOTOR_RIGHT_TRIGGER) return setupSlot(m_pPara->m_pRightPkg);
  // The range also holds the key edits and three of the mode buttons: only the set buttons count.
  if (id >= IDC_BUTTON_MOTOR_SET1_TRIGGER && (id - IDC_BUTTON_MOTOR_SET1_TRIGGER) % 2 == 0) {
    const UINT set = (id - IDC_BUTTON_MOTOR_SET1_TRIGGER) / 2;
    if (set < 10) setupSlot(m_pPara->m_pTenPkg[set]);
  }
}

void CDlgStimMotorKeypadSettings::OnBasicSetup() {
  if (!m_pPara || !UpdateData(TRUE)) return;
  applySettings();
  m_pPara->showBasicStimSetup(false);
  showSettings();
}

void CDlgStimMotorKeypadSettings::OnOK() {
  if (!UpdateData(TRUE)) return;
  applySettings();
  EndDialog(IDOK);
}
