// The "Stimulation Pattern Parallel" dialog's template, values, mode combo and child list.
#include "stimulus/items/stimulus_pattern_parallel/DlgStimPatternParallelSettings.h"

#include "afx/MessageBox.h"
#include "stimulus/items/stimulus_pattern_parallel/StimParaPatternParallel.h"
#include "stimulus/items/stimulus_pattern_parallel/PatternChildList.h"

namespace {

const afxui::MenuTemplateRegistration registerPatternParallelMenu(
    {.id = IDR_MENU_PATTERN_PARALLEL,
     .items = {{0,
                "Stimulus",
                {{ID_PP_RECORD_SOUND, "Record Sound...", {}},
                 {ID_PP_ADD_AUDITORY_2D, "Add Auditory 2D...", {}},
                 {ID_PP_ADD_AUDITORY_3D, "Add Auditory 3D...", {}},
                 {0, "", {}},
                 {ID_PP_CAPTURE_IMAGE, "Capture Image...", {}},
                 {ID_PP_ADD_VISUAL_IMAGE, "Add Visual Image...", {}},
                 {ID_PP_ADD_VISUAL_PATTERN, "Add Visual Pattern...", {}},
                 {ID_PP_ADD_VISUAL_MOTION, "Add Visual Motion...", {}},
                 {ID_PP_ADD_VISUAL_ZOOM, "Add Visual Zoom...", {}},
                 {ID_PP_ADD_VISUAL_RANDOM_DOTS, "Add Visual Random Dots...", {}},
                 {ID_PP_ADD_VISUAL_RANDOM_PIXELS, "Add Visual Random Pixels...", {}},
                 {ID_PP_ADD_VISUAL_LANGUAGE, "Add Visual Language...", {}},
                 {0, "", {}},
                 {ID_PP_ADD_VIDEO, "Add Video ...", {}},
                 {0, "", {}},
                 {ID_PP_ADD_SENSORY, "Add Sensory...", {}},
                 {0, "", {}},
                 {ID_PP_ADD_MOTOR, "Add Motor...", {}},
                 {0, "", {}},
                 {ID_PP_DELETE, "Delete Selected...", {}},
                 {0, "", {}},
                 {ID_PP_EDIT, "Edit Selected...", {}}}}}});

const afxui::DialogTemplateRegistration registerPatternParallel({
    .id = IDD_DLG_STIM_PATTERN_PARALLEL,
    .caption = "Stimulation Pattern Parallel",
    .cx = 480,
    .cy = 250,
    .controls = {
        {0, afxui::Control::Text, "Total Stimuli ", 7, 9, 60, 8},
        {IDC_PP_TOTAL, afxui::Control::Edit, "", 70, 7, 40, 14, ES_AUTOHSCROLL | ES_READONLY},
        {0, afxui::Control::Text, "Name", 120, 9, 30, 8},
        {IDC_PP_NAME, afxui::Control::Edit, "", 152, 7, 100, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_PP_MODE, afxui::Control::DropDown, "", 262, 7, 110, 80, WS_TABSTOP},
        {IDC_PP_SHOW_INTVL, afxui::Control::CheckBox, "Interval", 382, 8, 50, 10, WS_TABSTOP},
        {0, afxui::Control::Text, "Time (>Child Stim Time)", 7, 29, 90, 8},
        {IDC_PP_TIME, afxui::Control::Edit, "", 100, 27, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, " Interval(>Child Stim Intvl)", 160, 29, 95, 8},
        {IDC_PP_INTERVAL, afxui::Control::Edit, "", 258, 27, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_PP_TRIAL_LABEL, afxui::Control::Text, "Trial (>Child Stim Trial)", 318, 29, 95, 8},
        {IDC_PP_TRIAL, afxui::Control::Edit, "", 416, 27, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Trig( != Child Stim Trig)", 7, 49, 90, 8},
        {IDC_PP_TRIG, afxui::Control::Edit, "", 100, 47, 50, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Max Time", 160, 49, 40, 8},
        {IDC_PP_MAX_TIME, afxui::Control::Edit, "", 202, 47, 50, 14, ES_AUTOHSCROLL | ES_READONLY},
        {0, afxui::Control::Text, "Max Intvl", 262, 49, 40, 8},
        {IDC_PP_MAX_INTVL, afxui::Control::Edit, "", 304, 47, 50, 14, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_PP_INTVL_COLOR, afxui::Control::PushButton, "Intvl Color", 364, 47, 50, 14, WS_TABSTOP},
        {IDC_PP_SETUP, afxui::Control::PushButton, "Setup", 418, 47, 50, 14, WS_TABSTOP},
        {IDC_PP_LIST, afxui::Control::ListView, "", 7, 68, 466, 150, WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 366, 228, 50, 14, WS_TABSTOP},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 423, 228, 50, 14, WS_TABSTOP},
    },
    .menu = IDR_MENU_PATTERN_PARALLEL});

const char* const kModes[4] = {"All at One Present", "One by One:1234...", "One by One:1122...",
                               "One by One:Random"};

}  // namespace

IMPLEMENT_DYNAMIC(CDlgStimPatternParallelSettings, CDialog)

BEGIN_MESSAGE_MAP(CDlgStimPatternParallelSettings, CDialog)
  ON_CBN_SELCHANGE(IDC_PP_MODE, &CDlgStimPatternParallelSettings::OnSelchangeMode)
  ON_EN_CHANGE(IDC_PP_NAME, &CDlgStimPatternParallelSettings::OnEditChange)
  ON_EN_CHANGE(IDC_PP_TIME, &CDlgStimPatternParallelSettings::OnEditChange)
  ON_EN_CHANGE(IDC_PP_INTERVAL, &CDlgStimPatternParallelSettings::OnEditChange)
  ON_EN_CHANGE(IDC_PP_TRIAL, &CDlgStimPatternParallelSettings::OnEditChange)
  ON_EN_CHANGE(IDC_PP_TRIG, &CDlgStimPatternParallelSettings::OnEditChange)
  ON_BN_CLICKED(IDC_PP_INTVL_COLOR, &CDlgStimPatternParallelSettings::OnIntvlColor)
  ON_BN_CLICKED(IDC_PP_SETUP, &CDlgStimPatternParallelSettings::OnSetup)
  ON_WM_SIZE()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CDlgStimPatternParallelSettings::CDlgStimPatternParallelSettings(CStimFaceqvPatternParallelqv* face,
                                                                 CStimParaqvgPatternParallelqv* para, CWnd* parent)
    : CDialog(IDD, parent), m_pFace(face), m_pPara(para) {
  m_list.m_pDlgOwner = this;
  m_list.m_pStimFace = face;
  m_list.m_pStimPara = para;
}

BOOL CDlgStimPatternParallelSettings::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (routeToPatternChildList(m_list, nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

CDlgStimPatternParallelSettings::~CDlgStimPatternParallelSettings() = default;

void CDlgStimPatternParallelSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PP_LIST, m_list);
  DDX_Control(pDX, IDC_PP_MODE, m_mode);
  DDX_Text(pDX, IDC_PP_TOTAL, m_nTotal);
  DDX_Text(pDX, IDC_PP_NAME, m_strName);
  DDX_Text(pDX, IDC_PP_TIME, m_fStimTime);
  DDX_Text(pDX, IDC_PP_INTERVAL, m_fIntvlTime);
  DDX_Text(pDX, IDC_PP_TRIAL, m_nTrial);
  DDX_Text(pDX, IDC_PP_TRIG, m_nTrig);
  DDX_Text(pDX, IDC_PP_MAX_TIME, m_fMaxTime);
  DDX_Text(pDX, IDC_PP_MAX_INTVL, m_fMaxIntvl);
  DDX_Check(pDX, IDC_PP_SHOW_INTVL, m_bShowIntvl);
}

BOOL CDlgStimPatternParallelSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_PP_DIALOG), TRUE);
  m_list.m_pDlgOwner = this;
  updateFromPara();
  m_list.initImageLists();
  m_list.initColumns();
  m_list.refillList();
  for (const char* mode : kModes) m_mode.AddString(CString(mode));
  m_mode.SetCurSel(m_nMode);
  showValues();
  m_bFilling = false;
  return TRUE;
}

int CDlgStimPatternParallelSettings::updateFromPara() {
  if (!m_pPara) return 0;
  m_nTotal = m_pPara->getTotalStimuli();
  m_fMaxTime = m_pPara->getMaxStimTime();
  m_fMaxIntvl = m_pPara->getMaxStimInterval();
  m_fStimTime = m_pPara->getStimTime();
  m_fIntvlTime = m_pPara->getIntvlTime();
  m_nTrial = m_pPara->getTrial();
  m_pPara->showTrigger(m_nTrig);
  m_strName = m_pPara->getStimName();
  m_nMode = m_pPara->m_nPresentMode;
  m_bShowIntvl = m_pPara->m_bShowIntvl ? TRUE : FALSE;
  if (m_fMaxTime > m_fStimTime || m_fMaxIntvl > m_fIntvlTime) {
    if (AfxMessageBox(CString("Parallel Stim time/interval shoudl be larger than children's stim time/interval! "
                              "Change it?"),
                      MB_YESNO) == IDYES) {
      if (m_fMaxTime > m_fStimTime) m_fStimTime = m_fMaxTime;
      if (m_fMaxIntvl > m_fIntvlTime) m_fIntvlTime = m_fMaxIntvl;
    }
  }
  if (GetSafeHwnd()) showValues();
  return 1;
}

int CDlgStimPatternParallelSettings::updateToPara() {
  if (GetSafeHwnd()) UpdateData(TRUE);
  if (!m_pPara) return 0;
  m_pPara->setStimTime(m_fStimTime);
  m_pPara->setIntvlTime(m_fIntvlTime);
  m_pPara->setTrial(m_nTrial);
  const int v = static_cast<int>(m_nTrig);
  m_pPara->setTrgValue2TrgPkg(v, v, v, 0);
  m_pPara->setStimName(m_strName);
  m_pPara->m_nPresentMode = m_nMode;
  m_pPara->m_bShowIntvl = m_bShowIntvl != FALSE;
  return 1;
}

void CDlgStimPatternParallelSettings::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_pPara) {
    const float maxTime = m_pPara->getMaxStimTime();
    const float maxIntvl = m_pPara->getMaxStimInterval();
    if (maxTime > m_fStimTime || maxIntvl > m_fIntvlTime) {
      CString q;
      q.Format(" Stim time/interval (%f %f) shoudl be > children's (%f %f), Change it?", m_fStimTime, m_fIntvlTime,
               maxTime, maxIntvl);
      if (AfxMessageBox(q, MB_YESNO) == IDYES) {
        if (maxTime > m_fStimTime) m_fStimTime = maxTime + 1.0f;
        if (maxIntvl > m_fIntvlTime) m_fIntvlTime = maxIntvl + 1.0f;
        showValues();
      }
    }
  }
  updateToPara();
  EndDialog(IDOK);
}

void CDlgStimPatternParallelSettings::OnSelchangeMode() {
  if (!IsWindowVisible()) return;
  CWaitCursor wait;
  UpdateData(TRUE);
  if (m_mode.GetCount() > 0) m_nMode = m_mode.GetCurSel();
  if (m_nMode >= 0 && m_pPara) {
    m_pPara->m_nPresentMode = m_nMode;
    m_nTrial = m_pPara->getMaxStimTrial();
  }
  SetDlgItemText(IDC_PP_TRIAL_LABEL,
                 CString(m_nMode == kPatternAaBbCc ? "Trial(Sum of Child Trials)" : "Trial(> of Child Stim Trial)"));
  showValues();
}

// Puts the values into the controls without their change notifications reading them back half set.
void CDlgStimPatternParallelSettings::showValues() { showPatternDialogValues(*this, m_bFilling); }

void CDlgStimPatternParallelSettings::OnEditChange() {
  if (!m_bFilling) UpdateData(TRUE);
}

void CDlgStimPatternParallelSettings::OnIntvlColor() {
  if (m_pPara) m_pPara->setIntvlBckgrndColor();
}

void CDlgStimPatternParallelSettings::OnSetup() {
  if (!m_pPara) return;
  updateToPara();
  m_pPara->showBasicStimSetup(false);
  updateFromPara();
}

void CDlgStimPatternParallelSettings::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  fitPatternChildList(*this, m_list, cx, cy);
}

void CDlgStimPatternParallelSettings::OnContextMenu(CWnd*, CPoint point) {
  trackPatternMenu(IDR_MENU_PATTERN_PARALLEL, point, this);
}
