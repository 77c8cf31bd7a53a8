// "Spectral Class Operator".
#include "analysis/spectral_post/data_process/DlgSelectClassOperator.h"

#include "afx/MessageBox.h"
#include "afxui/DialogTemplate.h"
#include "analysis/spectral_post/data_process/MEGSpctmPrcsFace.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"

namespace {

using D = CDlgSelectClassOperator;
using afxui::Control;
using afxui::DialogControl;

// The position in this list is the value of m_operator and the number handed to the process
// object, so a new order would change which operation runs. The combo box has no CBS_SORT style
// and keeps the order of insertion; the initial m_operator of 1 shows " - ".
const char* const kOperators[] = {" + ", " - ", " * ", " / "};

// Lowers the label by 2 units so that its 8 units sit in the middle of a 12-unit row: y = 52 gives
// a text from 54 to 62.
DialogControl text(int id, int x, int y, int w, const char* t) { return {id, Control::Text, t, x, y + 2, w, 8}; }
DialogControl edit(int id, int x, int y, int w) {
  return {id, Control::Edit, "", x, y, w, 12, ES_AUTOHSCROLL | WS_TABSTOP};
}

afxui::DialogTemplate makeTemplate() {
  afxui::DialogTemplate t;
  t.id = D::IDD;
  t.caption = "Spectral Class Operator";
  t.cx = 381;
  t.cy = 112;
  t.style = DS_MODALFRAME | DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.controls = {
      {IDC_STATIC, Control::GroupBox, "Spectral Class Operator in the Same Trial", 7, 7, 367, 74},
      text(IDC_STATIC, 15, 20, 60, "Active Weight"),
      edit(D::IDC_WEIGHT_A, 15, 32, 60),
      text(IDC_STATIC, 140, 20, 60, "Control Weight"),
      edit(D::IDC_WEIGHT_C, 140, 32, 60),
      text(IDC_STATIC, 290, 20, 40, "Weight"),
      edit(D::IDC_WEIGHT_R, 290, 32, 40),
      text(D::IDC_ACTIVE_LABEL, 15, 52, 60, "Active Spectrum"),
      {D::IDC_OPERATOR, Control::DropDownList, "", 85, 50, 40, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
      text(D::IDC_CONTROL_LABEL, 140, 52, 60, "Control Spectrum"),
      {D::IDC_GO, Control::PushButton, "Go To", 215, 50, 60, 14, WS_TABSTOP},
      text(D::IDC_RESULT_LABEL, 290, 52, 70, "Spectral Results"),
      {D::IDC_ALL_TRIALS, Control::CheckBox, "All Trials", 15, 90, 60, 10, WS_TABSTOP},
      {D::IDC_POLARITY, Control::CheckBox, "Polarity", 85, 90, 60, 10, WS_TABSTOP},
      {IDOK, Control::DefPushButton, "Exit", 320, 90, 54, 14, WS_TABSTOP},
  };
  return t;
}

// Registers the layout during static initialisation, before a dialog can be built; the constructor
// then names it by IDD alone.
const afxui::DialogTemplateRegistration registerTemplate(makeTemplate());

// A weight of exactly 0 becomes 0.00001; other values, negative ones included, pass unchanged.
double nonZero(double w) { return w == 0 ? 0.00001 : w; }

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSelectClassOperator, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSelectClassOperator, CDialogEx)
  ON_CBN_SELCHANGE(D::IDC_OPERATOR, &D::OnOperatorChosen)
  ON_BN_CLICKED(D::IDC_POLARITY, &D::OnReadControls)
  ON_BN_CLICKED(D::IDC_GO, &D::OnGo)
END_MESSAGE_MAP()

CDlgSelectClassOperator::CDlgSelectClassOperator(CWnd* parent) : CDialogEx(IDD, parent) {}

// Serves both directions of UpdateData. The operator's index is not exchanged here:
// OnOperatorChosen keeps m_operator in step with the combo box.
void CDlgSelectClassOperator::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_OPERATOR, m_operatorCombo);
  DDX_Check(pDX, IDC_ALL_TRIALS, m_allTrials);
  DDX_Check(pDX, IDC_POLARITY, m_polarity);
  DDX_Text(pDX, IDC_WEIGHT_A, m_weightA);
  DDX_Text(pDX, IDC_WEIGHT_C, m_weightC);
  DDX_Text(pDX, IDC_WEIGHT_R, m_weightR);
}

BOOL CDlgSelectClassOperator::OnInitDialog() {
  // Has to come first: the base class runs the exchange that attaches m_operatorCombo to its
  // window, and the calls below need that window.
  CDialogEx::OnInitDialog();
  m_operatorCombo.ResetContent();
  for (const char* op : kOperators) m_operatorCombo.AddString(op);
  m_operatorCombo.SetCurSel(m_operator);
  return TRUE;
}

// Exit hides the dialog; the facade keeps it with the values left in it.
void CDlgSelectClassOperator::OnOK() { ShowWindow(SW_HIDE); }

void CDlgSelectClassOperator::OnOperatorChosen() {
  const int k = m_operatorCombo.GetCurSel();
  // GetCurSel gives -1 when nothing is selected; the last valid operator then stays.
  if (k >= 0) m_operator = k;
}

void CDlgSelectClassOperator::OnReadControls() { UpdateData(TRUE); }

void CDlgSelectClassOperator::OnGo() { runOperator(); }

// Works without a window too: the members then supply the weights, operator and check box states
// as they stand. The data set and trial are looked up again on each run, because the current ones
// may have changed since the last.
int CDlgSelectClassOperator::runOperator() {
  if (GetSafeHwnd() && !UpdateData(TRUE)) return 0;
  m_pMEGData = m_pDataSetList ? m_pDataSetList->getSessionData(m_pDataSetList->getCurrentID()) : nullptr;
  m_pTrial = m_pMEGData ? m_pMEGData->getCurrentTrialPt() : nullptr;
  if (!m_pMEGData || !m_pTrial || !m_pProcess) return 0;
  // A worker may be writing the same spectra.
  if (m_pMEGData->getProcessing()) {
    AfxMessageBox("The dataset is being processed: try again when it has finished!");
    return 0;
  }
  CWaitCursor wait;
  CWnd* go = GetSafeHwnd() ? GetDlgItem(IDC_GO) : nullptr;
  // The button stays disabled until the loop has ended, on success or failure. No return lies in
  // between; one added there would have to enable it again.
  if (go) go->EnableWindow(FALSE);
  // The replacement for 0 goes to the process object only, so the dialog still shows the weight
  // that was typed.
  m_pProcess->m_weightA = nonZero(m_weightA);
  m_pProcess->m_weightC = nonZero(m_weightC);
  m_pProcess->m_weightR = nonZero(m_weightR);
  const int total = m_pMEGData->getTotalTrial();
  const int first = m_allTrials ? 0 : m_pMEGData->getCurrentTrialIndx();
  // Both ends are inclusive. With 5 trials, "All Trials" runs 0 to 4; otherwise a current index of
  // 2 runs 2 to 2. With no trials the last index is -1, the loop is skipped and the result is 1.
  const int last = m_allTrials ? total - 1 : first;
  int ok = 1;
  for (int i = first; i <= last && ok; ++i) {
    CString caption;
    caption.Format("%s:%d of %d", "Computing Spectral results:", i, total);
    if (GetSafeHwnd()) SetWindowText(caption);
    CMDTrialqv* trial = m_pMEGData->getTrialqv(i);
    if (trial) ok = processTrial(trial);
  }
  // Each trial opened unloaded the one before: the last one stays current and is the one held.
  m_pTrial = m_pMEGData->getCurrentTrialPt();
  if (ok && GetSafeHwnd()) SetWindowText("Spectral operation done!");
  if (go) go->EnableWindow(TRUE);
  return ok;
}

// Channels lacking an active or a control spectrum are skipped and do not count as failures.
// Failing to prepare or compute a result ends the trial with 0, which also ends the loop in
// runOperator.
int CDlgSelectClassOperator::processTrial(CMDTrialqv* trial) {
  for (int c = 0; c < trial->getTotalChannel(); ++c) {
    CMDChannelqv* channel = trial->getChannel(c);
    if (!channel) continue;
    CSpctmChnlqv* a = channel->getSpctmChnlA(false);
    CSpctmChnlqv* ctl = channel->getSpctmChnlC(false);
    if (!a || !ctl) continue;
    CSpctmChnlqv* r = channel->getSpctmChnlR(true);
    // The result takes its parameters and its time and frequency sizes from the active spectrum,
    // and must have its space before the operator fills it.
    if (!r || !r->setParameters(a) || !r->initSpctmSpace(a->m_timePt, a->m_freqPt, 1, 1, 1)) return 0;
    const int done = m_polarity ? m_pProcess->spctmOperatorC(a, ctl, r, m_operator)
                                : m_pProcess->spctmOperatorA(a, ctl, r, m_operator);
    if (!done) return 0;
    // Stored before runOperator opens the next trial, which unloads this one.
    r->storeData2Backupfile();
  }
  CSpctmTrialqv* active = trial->getSpctmTrialA(false);
  CSpctmTrialqv* result = active ? trial->getSpctmTrialR(true) : nullptr;
  if (active && result) result->setParameters(active);
  // Done once after the channel loop, so that the sums are built from the new results.
  m_pMEGData->computTrialSpctmAllDataType(trial, false, false, false, false, 2);
  return 1;
}
