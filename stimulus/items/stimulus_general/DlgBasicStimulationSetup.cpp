// The "Basic Stimulation Setup" dialog's template, loading and writing back an item's fields.
#include "stimulus/items/stimulus_general/DlgBasicStimulationSetup.h"

#include "stimulus/items/stimulus_general/DlgStimSelfRandom.h"
#include "stimulus/items/stimulus_general/StimPara.h"

namespace {

// Lets the user edit one paradigm item's basic fields. The registered template and the class share
// the id IDD_DLG_BASIC_STIM_SETUP, which the constructor passes to CDialog. OnInitDialog copies
// the item's values into the members, DoDataExchange moves them between members and controls, and
// OnOK writes them back to the item. The two extra buttons act on the item directly, so they do
// not wait for OK. With a null item the dialog works on its own members alone.
const afxui::DialogTemplateRegistration registerBasicStimSetup({
    .id = IDD_DLG_BASIC_STIM_SETUP,
    .caption = "Basic Stimulation Setup",
    .cx = 119,
    .cy = 170,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {0, afxui::Control::Text, "Name", 7, 7, 40, 8},
        {IDC_EDIT_BASIC_STIM_NAME, afxui::Control::Edit, "", 7, 17, 105, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Duration", 7, 36, 40, 8},
        {IDC_EDIT_BASIC_STIM_DURATION, afxui::Control::Edit, "", 50, 34, 62, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Interval", 7, 54, 40, 8},
        {IDC_EDIT_BASIC_STIM_INTERVAL, afxui::Control::Edit, "", 50, 52, 62, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Trials", 7, 72, 40, 8},
        {IDC_EDIT_BASIC_STIM_TRIALS, afxui::Control::Edit, "", 50, 70, 62, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_CHECK_BASIC_STIM_SHOW_INTERVAL, afxui::Control::CheckBox, "Show Visual Interval", 7, 90, 105, 10,
         WS_TABSTOP},
        {IDC_BUTTON_BASIC_STIM_INTERVAL_COLOR, afxui::Control::PushButton, "Interval Color", 7, 106, 105, 14,
         WS_TABSTOP},
        {IDC_BUTTON_BASIC_STIM_SELF_RANDOM, afxui::Control::PushButton, "Self-Random", 7, 124, 105, 14, WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 7, 149, 50, 14, WS_TABSTOP},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 62, 149, 50, 14, WS_TABSTOP},
    },
    .exStyle = WS_EX_CLIENTEDGE});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgBasicStimulationSetup, CDialog)

BEGIN_MESSAGE_MAP(CDlgBasicStimulationSetup, CDialog)
  ON_BN_CLICKED(IDC_BUTTON_BASIC_STIM_SELF_RANDOM, &CDlgBasicStimulationSetup::OnSelfRandom)
  ON_BN_CLICKED(IDC_BUTTON_BASIC_STIM_INTERVAL_COLOR, &CDlgBasicStimulationSetup::OnIntervalColor)
END_MESSAGE_MAP()

CDlgBasicStimulationSetup::CDlgBasicStimulationSetup(CStimParaqv* para, bool lockName, CWnd* parent)
    : CDialog(IDD, parent), m_pPara(para), m_bLockName(lockName) {}

// The item pointer is borrowed: nothing here deletes it, so the item must outlive the dialog.
CDlgBasicStimulationSetup::~CDlgBasicStimulationSetup() = default;

void CDlgBasicStimulationSetup::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EDIT_BASIC_STIM_NAME, m_strName);
  DDX_Text(pDX, IDC_EDIT_BASIC_STIM_DURATION, m_fStimTime);
  DDX_Text(pDX, IDC_EDIT_BASIC_STIM_INTERVAL, m_fIntvlTime);
  DDX_Text(pDX, IDC_EDIT_BASIC_STIM_TRIALS, m_nTrials);
  DDX_Check(pDX, IDC_CHECK_BASIC_STIM_SHOW_INTERVAL, m_bShowIntvl);
}

BOOL CDlgBasicStimulationSetup::OnInitDialog() {
  if (m_pPara) {
    m_fIntvlTime = m_pPara->getIntvlTime();
    m_fStimTime = m_pPara->getStimTime();
    m_nTrials = m_pPara->getTrial();
    m_strName = m_pPara->getStimName();
    m_bShowIntvl = m_pPara->m_bShowIntvl ? 1 : 0;
  }
  // The members must be loaded before this call, because the base version runs UpdateData(FALSE)
  // and fills the controls from them; loaded later, the edits would still show the earlier member
  // values, by default 30 trials.
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_STIMULUS_GENERAL), TRUE);
  SetIcon(afxui::loadIcon(IDI_STIMULUS_GENERAL), TRUE);
  // A disabled edit keeps its text and DDX still reads it, so OnOK writes the unchanged name back.
  if (m_bLockName) GetDlgItem(IDC_EDIT_BASIC_STIM_NAME)->EnableWindow(FALSE);
  return TRUE;
}

void CDlgBasicStimulationSetup::OnSelfRandom() {
  if (!m_pPara) return;
  CStimSelfRandomqv* random = m_pPara->getSelfRandom(1);
  if (!random) return;
  // The nested dialog stores into this object on its own OK; cancelling the outer dialog
  // afterwards does not undo that.
  CDlgStimSelfRandom dlg(random, this);
  dlg.DoModal();
}

void CDlgBasicStimulationSetup::OnIntervalColor() {
  if (m_pPara) m_pPara->setIntvlBckgrndColor();
}

void CDlgBasicStimulationSetup::OnOK() {
  // Text that does not parse as a number makes UpdateData fail; the dialog then stays open and
  // none of the setters below runs.
  if (!UpdateData(TRUE)) return;
  if (m_pPara) {
    m_pPara->setIntvlTime(m_fIntvlTime);
    m_pPara->setStimTime(m_fStimTime);
    m_pPara->setTrial(m_nTrials);
    m_pPara->setStimName(m_strName);
    m_pPara->m_bShowIntvl = m_bShowIntvl != 0;
  }
  EndDialog(IDOK);
}
