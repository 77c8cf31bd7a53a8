// The "Stimulation Pattern Link Settings" dialog's template, totals, values and element list.
#include "stimulus/items/stimulus_pattern_link/DlgStimPatternLinkSettings.h"

#include "afx/MessageBox.h"
#include "stimulus/items/stimulus_pattern_link/StimParaPatternLink.h"
#include "stimulus/items/stimulus_pattern_parallel/PatternChildList.h"

namespace {

const afxui::MenuTemplateRegistration registerPatternLinkMenu(
    {.id = IDR_MENU_PATTERN_LINK,
     .items = {{0,
                "Stimulus",
                {{ID_PL_RECORD_SOUND, "Record Sound...", {}},
                 {ID_PL_ADD_AUDITORY_2D, "Add Auditory 2D...", {}},
                 {ID_PL_ADD_AUDITORY_3D, "Add Auditory 3D...", {}},
                 {0, "", {}},
                 {ID_PL_CAPTURE_IMAGE, "Capture Image...", {}},
                 {ID_PL_ADD_VISUAL_IMAGE, "Add Visual Image...", {}},
                 {ID_PL_ADD_VISUAL_PATTERN, "Add Visual Pattern...", {}},
                 {ID_PL_ADD_VISUAL_MOTION, "Add Visual Motion...", {}},
                 {ID_PL_ADD_VISUAL_ZOOM, "Add Visual Zoom...", {}},
                 {ID_PL_ADD_VISUAL_RANDOM_DOTS, "Add Visual Random Dots...", {}},
                 {ID_PL_ADD_VISUAL_RANDOM_PIXELS, "Add Visual Random Pixels", {}},
                 {ID_PL_ADD_VISUAL_LANGUAGE, "Add Visual Language...", {}},
                 {ID_PL_ADD_MULTI_LANGUAGE, "Add Multiple Visual Langauge...", {}},
                 {0, "", {}},
                 {ID_PL_ADD_VIDEO, "Add Video...", {}},
                 {0, "", {}},
                 {ID_PL_ADD_SENSORY, "Add Sensory...", {}},
                 {0, "", {}},
                 {ID_PL_ADD_MOTOR, "Add Motor...", {}},
                 {0, "", {}},
                 {ID_PL_ADD_PARALLEL, "Add Pattern Parallel...", {}},
                 {0, "", {}},
                 {ID_PL_DELETE, "Delete Selected...", {}},
                 {0, "", {}},
                 {ID_PL_EDIT, "Edit Selected...", {}}}}}});

const afxui::DialogTemplateRegistration registerPatternLink({
    .id = IDD_DLG_STIM_PATTERN_LINK,
    .caption = "Stimulation Pattern Link Settings",
    .cx = 480,
    .cy = 250,
    .controls = {
        {0, afxui::Control::Text, "Total Stimuli", 7, 9, 50, 8},
        {IDC_PL_TOTAL, afxui::Control::Edit, "", 60, 7, 40, 14, ES_AUTOHSCROLL | ES_READONLY},
        {0, afxui::Control::Text, "Total Time", 110, 9, 40, 8},
        {IDC_PL_TOTAL_TIME, afxui::Control::Edit, "", 152, 7, 50, 14, ES_AUTOHSCROLL | ES_READONLY},
        {0, afxui::Control::Text, "Total Interval", 212, 9, 50, 8},
        {IDC_PL_TOTAL_INTVL, afxui::Control::Edit, "", 264, 7, 50, 14, ES_AUTOHSCROLL | ES_READONLY},
        {0, afxui::Control::Text, "Selected...", 324, 9, 40, 8},
        {IDC_PL_SELECTED, afxui::Control::Edit, "", 366, 7, 107, 14, ES_AUTOHSCROLL | ES_READONLY},
        {0, afxui::Control::Text, "Name", 7, 29, 30, 8},
        {IDC_PL_NAME, afxui::Control::Edit, "", 40, 27, 100, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Trial", 150, 29, 25, 8},
        {IDC_PL_TRIAL, afxui::Control::Edit, "", 178, 27, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Trigger", 228, 29, 30, 8},
        {IDC_PL_TRIG, afxui::Control::Edit, "", 260, 27, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_PL_SHOW_INTVL, afxui::Control::CheckBox, "Interval", 310, 28, 50, 10, WS_TABSTOP},
        {0, afxui::Control::Text, "Time", 7, 49, 30, 8},
        {IDC_PL_TIME, afxui::Control::Edit, "", 40, 47, 60, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Interval", 110, 49, 30, 8},
        {IDC_PL_INTERVAL, afxui::Control::Edit, "", 142, 47, 60, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_PL_UPDATE, afxui::Control::PushButton, "Update", 310, 47, 50, 14, WS_TABSTOP},
        {IDC_PL_INTVL_COLOR, afxui::Control::PushButton, "Intvl Color", 366, 47, 50, 14, WS_TABSTOP},
        {IDC_PL_SETUP, afxui::Control::PushButton, "Setup", 423, 47, 50, 14, WS_TABSTOP},
        {IDC_PL_LIST, afxui::Control::ListView, "", 7, 68, 466, 150, WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 366, 228, 50, 14, WS_TABSTOP},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 423, 228, 50, 14, WS_TABSTOP},
    },
    .menu = IDR_MENU_PATTERN_LINK});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgStimPatternLinkSettings, CDialog)

BEGIN_MESSAGE_MAP(CDlgStimPatternLinkSettings, CDialog)
  ON_EN_CHANGE(IDC_PL_TRIG, &CDlgStimPatternLinkSettings::OnEditChange)
  ON_EN_CHANGE(IDC_PL_TRIAL, &CDlgStimPatternLinkSettings::OnEditChange)
  ON_EN_CHANGE(IDC_PL_NAME, &CDlgStimPatternLinkSettings::OnEditChange)
  ON_EN_CHANGE(IDC_PL_TIME, &CDlgStimPatternLinkSettings::OnEditChange)
  ON_EN_CHANGE(IDC_PL_INTERVAL, &CDlgStimPatternLinkSettings::OnEditChange)
  ON_BN_CLICKED(IDC_PL_SHOW_INTVL, &CDlgStimPatternLinkSettings::OnEditChange)
  ON_BN_CLICKED(IDC_PL_UPDATE, &CDlgStimPatternLinkSettings::OnUpdateTotals)
  ON_BN_CLICKED(IDC_PL_INTVL_COLOR, &CDlgStimPatternLinkSettings::OnIntvlColor)
  ON_BN_CLICKED(IDC_PL_SETUP, &CDlgStimPatternLinkSettings::OnSetup)
  ON_WM_SIZE()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CDlgStimPatternLinkSettings::CDlgStimPatternLinkSettings(CStimFaceqvPatternLinkqv* face,
                                                         CStimParaqvPatternLinkqv* para, CWnd* parent)
    : CDialog(IDD, parent), m_pFace(face), m_pPara(para) {
  m_list.m_pStimPara = para;
  m_list.m_pStimFace = face;
}

void CDlgStimPatternLinkSettings::setStimParaqvPatternLinkqv(CStimParaqvPatternLinkqv* para) { m_pPara = para; }

BOOL CDlgStimPatternLinkSettings::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (routeToPatternChildList(m_list, nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

CDlgStimPatternLinkSettings::~CDlgStimPatternLinkSettings() = default;

void CDlgStimPatternLinkSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PL_LIST, m_list);
  DDX_Text(pDX, IDC_PL_TOTAL, m_nTotal);
  DDX_Text(pDX, IDC_PL_TOTAL_TIME, m_fTotalTime);
  DDX_Text(pDX, IDC_PL_TOTAL_INTVL, m_fTotalIntvl);
  DDX_Text(pDX, IDC_PL_NAME, m_strName);
  DDX_Text(pDX, IDC_PL_TRIAL, m_nTrial);
  DDX_Text(pDX, IDC_PL_TRIG, m_nTrig);
  DDX_Text(pDX, IDC_PL_SELECTED, m_strSelected);
  DDX_Text(pDX, IDC_PL_TIME, m_dTime);
  DDX_Text(pDX, IDC_PL_INTERVAL, m_dInterval);
  DDX_Check(pDX, IDC_PL_SHOW_INTVL, m_bShowIntvl);
}

void CDlgStimPatternLinkSettings::showValues() {
  if (GetSafeHwnd()) showPatternDialogValues(*this, m_bFilling);
}

void CDlgStimPatternLinkSettings::takeValues() {
  if (GetSafeHwnd() && !m_bFilling) UpdateData(TRUE);
}

BOOL CDlgStimPatternLinkSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_PL_DIALOG), TRUE);
  m_list.initImageLists();
  refreshTotals();
  m_list.m_pDlgOwner = this;
  if (m_pFace) m_list.refillList();
  showValues();
  m_bFilling = false;
  return TRUE;
}

int CDlgStimPatternLinkSettings::refreshTotals() {
  takeValues();
  if (!m_pPara) return 0;
  m_pPara->getTotalStimTime(m_fTotalTime);
  m_pPara->getTotalInterval(m_fTotalIntvl);
  m_pPara->getLinkStimName4ID(-1, m_strSelected);
  m_nTotal = m_pPara->getTotalLinkStimuli();
  m_pPara->updateStimParam();
  m_pPara->showTrigger(m_nTrig);
  m_nTrial = m_pPara->getTrial();
  m_strName = m_pPara->getStimName();
  m_dTime = m_pPara->getStimTime();
  m_dInterval = m_pPara->getIntvlTime();
  m_bShowIntvl = m_pPara->m_bShowIntvl ? TRUE : FALSE;
  const float sum = m_fTotalTime + m_fTotalIntvl;
  if (m_dTime < sum) {
    m_dTime = sum;
    m_pPara->setStimTime(sum);
  }
  showValues();
  return 1;
}

int CDlgStimPatternLinkSettings::updateToPara() {
  takeValues();
  if (!m_pPara) return 0;
  const int v = static_cast<int>(m_nTrig);
  m_pPara->setTrgValue2TrgPkg(v, v, v, 0);
  m_pPara->setTrial(m_nTrial);
  m_pPara->setStimName(m_strName);
  m_pPara->setStimTime(static_cast<float>(m_dTime));
  m_pPara->setIntvlTime(static_cast<float>(m_dInterval));
  m_pPara->m_bShowIntvl = m_bShowIntvl != FALSE;
  return 1;
}

void CDlgStimPatternLinkSettings::OnOK() {
  updateToPara();
  takeValues();
  if (m_pPara) {
    float s = 0.0f, i = 0.0f;
    m_pPara->getTotalStimTime(s);
    m_pPara->getTotalInterval(i);
    if (m_dTime < s + i &&
        AfxMessageBox(CString("The time for link-squence should be >= the sum of all child stim time + interval!?"),
                      MB_YESNO) == IDYES) {
      m_dTime = s + i;
      m_pPara->setStimTime(s + i);
      showValues();
      return;
    }
  }
  EndDialog(IDOK);
}

void CDlgStimPatternLinkSettings::OnEditChange() { takeValues(); }

void CDlgStimPatternLinkSettings::OnUpdateTotals() { refreshTotals(); }

void CDlgStimPatternLinkSettings::OnIntvlColor() {
  if (m_pPara) m_pPara->setIntvlBckgrndColor();
}

void CDlgStimPatternLinkSettings::OnSetup() {
  if (!m_pPara) return;
  updateToPara();
  m_pPara->showBasicStimSetup(false);
  refreshTotals();
}

void CDlgStimPatternLinkSettings::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  fitPatternChildList(*this, m_list, cx, cy);
}

// The menu goes to the window that was clicked: the list or the dialog.
void CDlgStimPatternLinkSettings::OnContextMenu(CWnd* window, CPoint point) {
  CWnd* owner = window && window->GetSafeHwnd() == m_list.GetSafeHwnd() ? static_cast<CWnd*>(&m_list) : this;
  trackPatternMenu(IDR_MENU_PATTERN_LINK, point, owner);
}
