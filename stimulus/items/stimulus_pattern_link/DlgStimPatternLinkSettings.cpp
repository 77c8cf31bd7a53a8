// The "Stimulation Pattern Link Settings" dialog's template, totals, values and element list.
#include "stimulus/items/stimulus_pattern_link/DlgStimPatternLinkSettings.h"

#include "afx/MessageBox.h"
#include "stimulus/items/stimulus_motor/StimParaMotor.h"
#include "stimulus/items/stimulus_pattern_link/StimParaPatternLink.h"
#include "stimulus/items/stimulus_pattern_parallel/StimParaPatternParallel.h"
#include "stimulus/items/stimulus_sensory/StimParaSensory.h"

#include <memory>
#include <new>

namespace {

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
    }});

const char* const kColumns[9] = {"Order", "Mode", "Trigger", "Duration(ms)", "Interval", "trials",
                                 "Name", "SlfRnd-Time", "SlfRnd-Intvl"};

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
  ON_COMMAND(ID_PL_ADD_SENSORY, &CDlgStimPatternLinkSettings::OnAddSensory)
  ON_COMMAND(ID_PL_ADD_MOTOR, &CDlgStimPatternLinkSettings::OnAddMotor)
  ON_COMMAND(ID_PL_ADD_PARALLEL, &CDlgStimPatternLinkSettings::OnAddParallel)
  ON_COMMAND(ID_PL_DELETE, &CDlgStimPatternLinkSettings::OnDeleteSelected)
  ON_COMMAND(ID_PL_EDIT, &CDlgStimPatternLinkSettings::OnEditSelected)
END_MESSAGE_MAP()

CDlgStimPatternLinkSettings::CDlgStimPatternLinkSettings(CStimFaceqvPatternLinkqv* face,
                                                         CStimParaqvPatternLinkqv* para, CWnd* parent)
    : CDialog(IDD, parent), m_pFace(face), m_pPara(para) {}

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
  if (!GetSafeHwnd()) return;
  const bool was = m_bFilling;
  m_bFilling = true;
  UpdateData(FALSE);
  m_bFilling = was;
}

void CDlgStimPatternLinkSettings::takeValues() {
  if (GetSafeHwnd() && !m_bFilling) UpdateData(TRUE);
}

BOOL CDlgStimPatternLinkSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int c = 0; c < 9; ++c) m_list.InsertColumn(c, CString(kColumns[c]), LVCFMT_LEFT, 80);
  m_bListReady = true;
  refreshTotals();
  if (m_pFace) refillList();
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
  int nt = 0, pp = 0, sp = 0, usb = 0;
  m_pPara->getTrigPkgValue(nt, pp, sp, usb);
  if (nt > 0)
    m_nTrig = static_cast<UINT>(nt);
  else if (pp > 0)
    m_nTrig = static_cast<UINT>(pp);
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

int CDlgStimPatternLinkSettings::insertStimRow(int index) {
  StimLinkSets* rec = m_pPara->getChildStimParaqvPatternLinkqv(index);
  if (!rec || !rec->pStimFace) return 0;
  CStimFaceqv* c = rec->pStimFace;
  CString text;
  text.Format("%d", index);
  const int row = m_list.InsertItem(m_list.GetItemCount(), text);
  if (row < 0) return 0;
  rec->nListItemId = row;
  CString cells[8];
  cells[0] = c->getModeName();
  cells[1] = c->getTriggerInfo();
  cells[2].Format("%d (ms)", static_cast<int>(c->getStimTime()));
  cells[3].Format("%d (ms)", static_cast<int>(c->getIntvlTime()));
  cells[4].Format("%d", c->getTrials());
  cells[5] = c->getStimName();
  cells[6] = c->getSelfRandomInfoStimTime();
  cells[7] = c->getSelfRandomInfoStimIntvl();
  for (int k = 0; k < 8; ++k)
    if (!m_list.SetItemText(row, k + 1, cells[k])) return 0;
  return 1;
}

int CDlgStimPatternLinkSettings::refillList() {
  if (m_bListReady) m_list.DeleteAllItems();
  if (!m_pPara) return 0;
  if (m_bListReady)
    for (int i = 0; i < m_pPara->getTotalLinkStimuli(); ++i) insertStimRow(i);
  refreshTotals();
  return 1;
}

int CDlgStimPatternLinkSettings::appendLinkStim(CStimFaceqv* face) {
  if (!face) return 0;
  std::unique_ptr<CStimFaceqv> owned(face);
  auto* rec = new (std::nothrow) StimLinkSets;
  if (!rec) {
    AfxMessageBox(CString("Enough memory?!"));
    return 0;
  }
  if (face->getTrials() > 1) face->setTrials(1);
  rec->pStimFace = owned.release();
  if (!m_pPara && m_pFace) m_pPara = m_pFace->getStimParaPatternLink(1);
  if (!m_pPara) {
    delete rec;
    return 0;
  }
  m_pPara->addStimParaqvPatternLinkqv(rec);
  refreshTotals();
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

void CDlgStimPatternLinkSettings::OnAddSensory() {
  CWaitCursor wait;
  std::unique_ptr<CStimFaceqvSensoryqv> f(new (std::nothrow) CStimFaceqvSensoryqv);
  if (!f) {
    AfxMessageBox(CString("Not enough memory?"));
    return;
  }
  f->getStimParaSensoryqv(1)->setTrial(1);
  if (!f->showStimSensoryDlg(true, nullptr)) return;
  appendLinkStim(f.release());
  refillList();
}

void CDlgStimPatternLinkSettings::OnAddMotor() {
  CWaitCursor wait;
  std::unique_ptr<CStimFaceqvMotorqv> f(new (std::nothrow) CStimFaceqvMotorqv);
  if (!f) {
    AfxMessageBox(CString("Not enough memory?"));
    return;
  }
  if (!f->showStimMovementDlg(true, nullptr)) return;
  f->setTrials(1);
  appendLinkStim(f.release());
  refillList();
}

void CDlgStimPatternLinkSettings::OnAddParallel() {
  CWaitCursor wait;
  std::unique_ptr<CStimFaceqvPatternParallelqv> f(new (std::nothrow) CStimFaceqvPatternParallelqv);
  if (!f) {
    AfxMessageBox(CString("Not enough memory?"));
    return;
  }
  if (!f->showPatternParallelDlg()) return;
  f->setTrials(1);
  appendLinkStim(f.release());
  refillList();
}

void CDlgStimPatternLinkSettings::OnDeleteSelected() {
  if (!m_pPara) return;
  m_pPara->deleteSelectItem(-1);
  refillList();
}

void CDlgStimPatternLinkSettings::OnEditSelected() {
  if (!m_pPara) return;
  if (StimLinkSets* rec = m_pPara->editStimParaqvPatternLinkqv4ID(-1)) {
    m_strSelected = rec->pStimFace->getStimName();
    refreshTotals();
  }
}
