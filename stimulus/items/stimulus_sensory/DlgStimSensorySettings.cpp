// The "Sensory Stimulation Settings" dialog's template, showing and applying the item's values.
#include "stimulus/items/stimulus_sensory/DlgStimSensorySettings.h"

#include "stimulus/items/stimulus_sensory/StimParaSensory.h"

namespace {

// Registers the dialog's layout and moves four values between a parameter object, the dialog's
// members and the edit fields. showSettings copies parameters to members and, once a window
// exists, on to the fields; UpdateData(TRUE) followed by applySettings is the way back. Typed text
// reaches the parameters on OK or Basic Setup, so a Cancel with neither pressed discards it.
// Output Triggers bypasses the members and works on the parameters directly.
const afxui::DialogTemplateRegistration registerSensorySettings({
    .id = IDD_DLG_STIM_SENSORY_SETTINGS,
    .caption = "Sensory Stimulation Settings",
    .cx = 186,
    .cy = 140,
    .controls = {
        {0, afxui::Control::Text, "Name", 7, 9, 60, 8},
        {IDC_EDIT_SENSORY_NAME, afxui::Control::Edit, "", 72, 7, 107, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Trials", 7, 27, 60, 8},
        {IDC_EDIT_SENSORY_TRIALS, afxui::Control::Edit, "", 72, 25, 107, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Duration(ms)", 7, 45, 60, 8},
        {IDC_EDIT_SENSORY_DURATION, afxui::Control::Edit, "", 72, 43, 107, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Interval(ms)", 7, 63, 60, 8},
        {IDC_EDIT_SENSORY_INTERVAL, afxui::Control::Edit, "", 72, 61, 107, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_BUTTON_SENSORY_OUTPUT_TRIGGERS, afxui::Control::PushButton, "Output Triggers", 7, 87, 82, 14,
         WS_TABSTOP},
        {IDC_BUTTON_SENSORY_BASIC_SETUP, afxui::Control::PushButton, "Basic Setup", 97, 87, 82, 14, WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 72, 119, 50, 14, WS_TABSTOP},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 129, 119, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgStimSensorySettings, CDialog)

BEGIN_MESSAGE_MAP(CDlgStimSensorySettings, CDialog)
  ON_BN_CLICKED(IDC_BUTTON_SENSORY_OUTPUT_TRIGGERS, &CDlgStimSensorySettings::OnOutputTriggers)
  ON_BN_CLICKED(IDC_BUTTON_SENSORY_BASIC_SETUP, &CDlgStimSensorySettings::OnBasicSetup)
END_MESSAGE_MAP()

CDlgStimSensorySettings::CDlgStimSensorySettings(CStimParaSensoryqv* para, CWnd* parent)
    : CDialog(IDD, parent), m_pPara(para) {}

CDlgStimSensorySettings::~CDlgStimSensorySettings() = default;

void CDlgStimSensorySettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EDIT_SENSORY_NAME, m_strName);
  DDX_Text(pDX, IDC_EDIT_SENSORY_TRIALS, m_nTrials);
  DDX_Text(pDX, IDC_EDIT_SENSORY_DURATION, m_fStimTime);
  DDX_Text(pDX, IDC_EDIT_SENSORY_INTERVAL, m_fIntvlTime);
}

int CDlgStimSensorySettings::showSettings() {
  if (!m_pPara) return 0;
  m_fStimTime = m_pPara->m_fStimTime;
  m_fIntvlTime = m_pPara->m_fIntvlTime;
  m_nTrials = m_pPara->m_nTrial;
  m_strName = m_pPara->m_strStimName;
  // The exchange needs live controls; without a window the members alone are filled.
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

// Takes the members, not the fields, so callers run UpdateData(TRUE) first. Returns 0 when there
// are no parameters.
int CDlgStimSensorySettings::applySettings() {
  if (!m_pPara) return 0;
  m_pPara->m_fStimTime = m_fStimTime;
  m_pPara->m_fIntvlTime = m_fIntvlTime;
  m_pPara->m_nTrial = m_nTrials;
  m_pPara->m_strStimName = m_strName;
  return 1;
}

BOOL CDlgStimSensorySettings::OnInitDialog() {
  // Fills the members before the base call, whose data exchange puts them into the fields.
  showSettings();
  CDialog::OnInitDialog();
  return TRUE;
}

void CDlgStimSensorySettings::OnOutputTriggers() {
  if (m_pPara) m_pPara->setupTriggerPkg();
}

void CDlgStimSensorySettings::OnBasicSetup() {
  // A field that cannot be parsed ends the command here, with the parameters untouched.
  if (!m_pPara || !UpdateData(TRUE)) return;
  // The basic setup edits the same parameters, so typed values are stored before it opens and read
  // back after it closes.
  applySettings();
  m_pPara->showBasicStimSetup(false);
  showSettings();
}

void CDlgStimSensorySettings::OnOK() {
  // A failed exchange keeps the dialog open.
  if (!UpdateData(TRUE)) return;
  applySettings();
  EndDialog(IDOK);
}
