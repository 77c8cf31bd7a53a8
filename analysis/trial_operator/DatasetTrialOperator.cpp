// The two-trial operator, its dialog and its facade.
#include "analysis/trial_operator/DatasetTrialOperator.h"

#include "afx/MessageBox.h"
#include "afxui/Document.h"
#include "analysis/data_process/ProcessUi.h"
#include "ui/SettingsDialogParts.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <new>
#include <thread>

// ---- The operation ----

CMEGDataTrialOperator::~CMEGDataTrialOperator() {
  // The operation owns its trials. The result is still set here only if it was never handed to the
  // dataset, since finishOperate clears the pointer on both of its outcomes.
  delete trialA;
  delete trialB;
  delete trialResult;
}

// Takes ownership of a heap trial; null empties the slot. The previous trial is deleted first, so
// the caller must pass a different object.
void CMEGDataTrialOperator::setTrialA(CMDTrialqv* trial) {
  delete trialA;
  trialA = trial;
}

void CMEGDataTrialOperator::setTrialB(CMDTrialqv* trial) {
  delete trialB;
  trialB = trial;
}

// Fetches the datasets afresh from their lists. A null list leaves the dataset pointer as it was,
// and the result is 1 only when all three are set.
int CMEGDataTrialOperator::updateMEGData() {
  if (listA) datasetA = listA->getSessionData(-1);
  if (listB) datasetB = listB->getSessionData(-1);
  if (listResult) datasetResult = listResult->getSessionData(-1);
  return datasetA && datasetB && datasetResult ? 1 : 0;
}

// Builds an independent trial that the caller owns, or returns null when the source is absent, has
// no channels or cannot be copied. Later changes to the dataset's trial therefore do not reach the
// operands.
CMDTrialqv* CMEGDataTrialOperator::copyOfTrial(CMEGDataqv* data, int index) {
  if (!data) return nullptr;
  CMDTrialqv* source = data->getMDTrial(index);
  // The second lookup is tried only when the first finds nothing.
  if (!source) source = data->getTrialqv(index);
  if (!source || source->getTotalChannel() <= 0) return nullptr;
  auto* copy = new (std::nothrow) CMDTrialqv;
  if (!copy || !copy->allocateChannels(source->getTotalChannel()) || !copy->copyTrialInfo(source)) {
    // Reached with a half-built copy or with null; deleting null does nothing.
    delete copy;
    return nullptr;
  }
  copy->setTrialIdentity(source->getTrialIdentity());
  for (int c = 0; c < source->getTotalChannel(); ++c) {
    const CMDChannelqv* from = source->getChannel(c);
    CMDChannelqv* to = copy->getChannel(c);
    if (!from || !to) continue;
    to->copyChannelInfo(from);
    // A channel without samples keeps its information but gets no wave, and checkTrials then
    // counts it as holding 0 samples.
    if (from->getDataWave() && from->getTotalSample() > 0) to->addData(from->getTotalSample(), from->getDataWave());
  }
  return copy;
}

// Missing lists or datasets fail silently, while a missing trial is announced. Because it can open
// boxes and wait for an answer, the dialog runs it before starting the worker.
int CMEGDataTrialOperator::checkParameters() {
  if (!listA || !listB || !listResult || !datasetA || !datasetB || !datasetResult) return 0;
  if (!trialA) {
    AfxMessageBox("Please select and check trial A!");
    return 0;
  }
  if (!trialB) {
    AfxMessageBox("Please select and check trial B!");
    return 0;
  }
  // Compares the pointers, not the samples: two separate copies of one trial do not raise the
  // question.
  if (trialA == trialB &&
      AfxMessageBox("The two trials are identical!, would you like to continue?!", MB_YESNO) != IDYES)
    return 0;
  return 1;
}

// Operands must agree in channel count and in total samples, and neither number may be zero.
int CMEGDataTrialOperator::checkTrials() const {
  if (!trialA || !trialB) return 0;
  const int C = trialA->getTotalChannel();
  if (C <= 0 || C != trialB->getTotalChannel()) return 0;
  const INT64 S = trialA->getTotalSample(-1);
  if (S <= 0 || S != trialB->getTotalSample(-1)) return 0;
  // Channel by channel: every pair that holds samples holds as many.
  for (int c = 0; c < C; ++c) {
    const CMDChannelqv* a = trialA->getChannel(c);
    const CMDChannelqv* b = trialB->getChannel(c);
    // A channel without a wave counts as 0, so two empty channels match, but 500 samples against
    // an empty channel do not.
    const INT64 na = a && a->getDataWave() ? a->getTotalSample() : 0;
    const INT64 nb = b && b->getDataWave() ? b->getTotalSample() : 0;
    if (na != nb) return 0;
  }
  return 1;
}

// The part the worker thread runs, so it opens no boxes of its own and leaves the handover to
// finishOperate. It expects operands that checkTrials has accepted.
int CMEGDataTrialOperator::combine() {
  if (!datasetResult || !trialA || !trialB) return 0;
  if (!trialResult) {
    // The operation code is passed on raised by two: subtract 0 becomes 2, add 1 becomes 3 and
    // time 2 becomes 4.
    trialResult = datasetResult->virtualTrialInit(trialA, operationCode + 2, resultName, true);
    if (!trialResult) return 0;
  }
  for (int c = 0; c < trialA->getTotalChannel(); ++c) {
    CMDChannelqv* out = trialResult->getChannel(c);
    if (out) out->operateChnl(trialA->getChannel(c), trialB->getChannel(c), true, operationCode);
  }
  return 1;
}

// Hands the result trial to its dataset and updates the bookkeeping. If the dataset does not take
// it, the trial is deleted here and the counts stay as they were.
int CMEGDataTrialOperator::finishOperate() {
  if (!datasetResult || !trialResult) return 0;
  if (!datasetResult->wkVtTrialReturn(trialResult)) {
    delete trialResult;
    trialResult = nullptr;
    return 0;
  }
  trialResult = nullptr;  // the dataset's now
  int recorded = 0, virtualTrials = 0;
  datasetResult->getTrialRecordVirtual(recorded, virtualTrials, 0);
  // One more virtual trial is recorded and the recorded count is written back unchanged: 3 and 1
  // become 3 and 2. This precedes the refresh, so the views are called with the new counts in
  // place.
  datasetResult->setTrialRecordVirtual(recorded, virtualTrials + 1);
  if (refreshViews) refreshViews(nullptr);
  if (CDocument* doc = datasetResult->getDocument()) doc->SetModifiedFlag(TRUE);
  return 1;
}

// The whole operation on the calling thread, without the dialog. The checks come before the claim,
// so a refused operation has nothing to release.
int CMEGDataTrialOperator::operate() {
  if (!checkParameters() || !checkTrials()) return 0;
  if (!datasetResult->claimProcessing()) {
    AfxMessageBox("Data processing in progress.....");
    return 0;
  }
  const int done = combine() && finishOperate();
  // Reached whether or not the combination succeeded; otherwise the dataset would stay marked as
  // busy and refuse later runs.
  datasetResult->setProcessing(0);
  return done;
}

// ---- The dialog ----

namespace {

using afxui::Control;
using D = CDlgDataTrialOperator;

// An object at namespace scope, so the template is registered during static initialization, before
// a dialog is created from its id. Weight B is read-only because OnWeightAChange derives it from
// weight A.
const afxui::DialogTemplateRegistration registerOperator({
    .id = D::IDD,
    .caption = "Multiple Trial Opertor",
    .cx = 402,
    .cy = 86,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, Control::Text, "Trial A", 7, 4, 60, 8},
        {D::IDC_DATASET_A, Control::DropDownList, "", 7, 14, 120, 60, WS_VSCROLL},
        {D::IDC_TRIAL_A, Control::DropDownList, "", 7, 30, 120, 80, WS_VSCROLL},
        {IDC_STATIC, Control::Text, "Operator", 134, 4, 40, 8},
        {D::IDC_OPERATOR, Control::DropDownList, "", 134, 14, 60, 60, WS_VSCROLL},
        {D::IDC_DATASET_B, Control::DropDownList, "", 200, 14, 120, 60, WS_VSCROLL},
        {D::IDC_TRIAL_B, Control::DropDownList, "", 200, 30, 120, 80, WS_VSCROLL},
        {IDC_STATIC, Control::Text, "Trial Result", 326, 4, 60, 8},
        {D::IDC_DATASET_RESULT, Control::DropDownList, "", 326, 14, 70, 60, WS_VSCROLL},
        {IDC_STATIC, Control::Text, "Result Trial Name", 7, 50, 64, 8},
        {D::IDC_RESULT_NAME, Control::Edit, "", 74, 48, 180, 13, ES_AUTOHSCROLL},
        {D::IDC_PROCESS, Control::PushButton, "Process...", 290, 66, 50, 14},
        {IDOK, Control::DefPushButton, "Exit", 346, 66, 50, 14},
        {IDC_STATIC, Control::Text, "Weight A", 7, 68, 32, 8},
        {D::IDC_WEIGHT_A, Control::Edit, "", 40, 66, 36, 13, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Weight B", 82, 68, 32, 8},
        {D::IDC_WEIGHT_B, Control::Edit, "", 116, 66, 36, 13, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_STATIC, Control::Text, " Wt Range (1-200)", 158, 68, 70, 8},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgDataTrialOperator, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgDataTrialOperator, CDialogEx)
  ON_CBN_SELCHANGE(CDlgDataTrialOperator::IDC_TRIAL_A, &CDlgDataTrialOperator::OnTrialAChange)
  ON_CBN_SELCHANGE(CDlgDataTrialOperator::IDC_TRIAL_B, &CDlgDataTrialOperator::OnTrialBChange)
  ON_CBN_SELCHANGE(CDlgDataTrialOperator::IDC_OPERATOR, &CDlgDataTrialOperator::OnOperatorChange)
  ON_EN_CHANGE(CDlgDataTrialOperator::IDC_RESULT_NAME, &CDlgDataTrialOperator::OnResultNameChange)
  ON_EN_CHANGE(CDlgDataTrialOperator::IDC_WEIGHT_A, &CDlgDataTrialOperator::OnWeightAChange)
  ON_BN_CLICKED(CDlgDataTrialOperator::IDC_PROCESS, &CDlgDataTrialOperator::OnProcess)
  ON_MESSAGE(procui::WM_WORK_DONE, &CDlgDataTrialOperator::OnWorkDone)
END_MESSAGE_MAP()

CDlgDataTrialOperator::CDlgDataTrialOperator(CWnd* parent) : CDialogEx(IDD, parent) {}

// Waits until the worker has let go of the dialog. Events must be processed meanwhile: the
// worker's SendMessage returns only after this thread has handled it, so a plain wait would block
// both for good.
CDlgDataTrialOperator::~CDlgDataTrialOperator() {
  while (m_running.load() != 0) {
    afxui::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  DestroyWindow();
}

void CDlgDataTrialOperator::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_DATASET_A, datasetACombo);
  DDX_Control(pDX, IDC_TRIAL_A, trialACombo);
  DDX_Control(pDX, IDC_OPERATOR, operatorCombo);
  DDX_Control(pDX, IDC_DATASET_B, datasetBCombo);
  DDX_Control(pDX, IDC_TRIAL_B, trialBCombo);
  DDX_Control(pDX, IDC_DATASET_RESULT, resultCombo);
  DDX_Control(pDX, IDC_PROCESS, processButton);
  DDX_Control(pDX, IDOK, exitButton);
  DDX_Text(pDX, IDC_RESULT_NAME, resultName);
  DDX_Text(pDX, IDC_WEIGHT_A, weightA);
  DDX_Text(pDX, IDC_WEIGHT_B, weightB);
}

// Passes the m_exchanging flag along, which the edit handlers test to tell a programmed update
// from typing.
BOOL CDlgDataTrialOperator::exchange(BOOL save) { return settingsparts::exchange(*this, m_exchanging, save); }

BOOL CDlgDataTrialOperator::OnInitDialog() {
  // Held over the whole set-up, so that change notifications from filling the edits do not start
  // another exchange.
  m_exchanging = true;
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(18000), TRUE);
  operatorCombo.ResetContent();
  // The position in this list is the operation code: 0 subtract, 1 add, 2 time. OnOperatorChange
  // stores the index directly, and makeResultName picks its infix by the same numbers.
  for (const char* op : {"Subtract", "Add", "Time"}) operatorCombo.AddString(op);
  // The facade creates the window before it attaches an operation, so null is normal here.
  operatorCombo.SetCurSel(operation ? operation->operationCode : 0);
  for (CComboBox* c : {&datasetACombo, &trialACombo, &datasetBCombo, &trialBCombo, &resultCombo}) c->ResetContent();
  m_exchanging = false;
  return TRUE;
}

// Empties the lists before looking for data, so a failure leaves no names from earlier datasets on
// show.
int CDlgDataTrialOperator::fillControls() {
  for (CComboBox* c : {&datasetACombo, &trialACombo, &datasetBCombo, &trialBCombo, &resultCombo}) c->ResetContent();
  if (!operation) return 0;
  if (!operation->updateMEGData()) {
    AfxMessageBox("No data!?");
    return 0;
  }
  struct Pair {
    CMEGDataqv* data;
    CComboBox& names;
    CComboBox* trials;
  } pairs[] = {{operation->datasetA, datasetACombo, &trialACombo},
               {operation->datasetB, datasetBCombo, &trialBCombo},
               {operation->datasetResult, resultCombo, nullptr}};
  for (Pair& p : pairs) {
    p.names.AddString(p.data->getSessionName());
    p.names.SetCurSel(0);
    if (!p.trials) continue;
    // Every trial is added in dataset order, so the list position can serve as the trial index
    // that takeTrial gives to copyOfTrial.
    for (int t = 0; t < p.data->getTotalTrial(); ++t) p.trials->AddString(p.data->getTrialFileName(t));
    p.trials->SetCurSel(p.data->getCurrentTrialIndx());
  }
  return 1;
}

// Sets only the member; the callers move it into the edit. When no name can be made it returns 0
// and the reason stands in place of the name.
int CDlgDataTrialOperator::makeResultName() {
  if (!operation) {
    resultName = "Operator has not been initialized";
    return 0;
  }
  const CMDTrialqv* a = operation->trialA;
  const CMDTrialqv* b = operation->trialB;
  if (!a && !b) {
    resultName = "No Trial A and B";
    return 0;
  }
  if (!a) {
    resultName = "No Trial A";
    return 0;
  }
  if (!b) {
    resultName = "No Trial B";
    return 0;
  }
  const char* infix = operation->operationCode == 0   ? "_sub_"
                      : operation->operationCode == 1 ? "_add_"
                      : operation->operationCode == 2 ? "_tim_"
                                                      : nullptr;
  if (!infix) {
    resultName = "Operator error";
    return 0;
  }
  // Trimming comes before the empty test, so a name made of blanks also gets the default. "Left "
  // and "Right" under subtract give "Left_sub_Right".
  CString nameA = a->getTrialName(), nameB = b->getTrialName();
  nameA.Trim();
  nameB.Trim();
  if (nameA.IsEmpty()) nameA = "TrialA";
  if (nameB.IsEmpty()) nameB = "TrialB";
  resultName = nameA + infix + nameB;
  return 1;
}

void CDlgDataTrialOperator::takeTrial(bool a) {
  CWaitCursor wait;
  // Typed values are read first, because the exchange at the end writes the members back over the
  // edits.
  if (IsWindowVisible()) exchange(TRUE);
  CComboBox& list = a ? trialACombo : trialBCombo;
  const int index = list.GetCurSel();
  if (list.GetCount() <= 0 || index < 0) return;
  if (operation) {
    CMEGDataqv* data = a ? operation->datasetA : operation->datasetB;
    if (data) {
      // A copy: the dataset keeps its trial.
      CMDTrialqv* copy = CMEGDataTrialOperator::copyOfTrial(data, index);
      // A failed copy is still passed to the setter as null. That drops the earlier trial, so the
      // operation cannot run on one that no longer matches the selection.
      if (!copy) AfxMessageBox("Failed in attempt to get selected trial data!");
      if (a)
        operation->setTrialA(copy);
      else
        operation->setTrialB(copy);
    }
  }
  makeResultName();
  exchange(FALSE);
}

void CDlgDataTrialOperator::OnTrialAChange() { takeTrial(true); }
void CDlgDataTrialOperator::OnTrialBChange() { takeTrial(false); }

void CDlgDataTrialOperator::OnOperatorChange() {
  CWaitCursor wait;
  if (IsWindowVisible()) exchange(TRUE);
  const int index = operatorCombo.GetCurSel();
  if (operatorCombo.GetCount() <= 0 || index < 0) return;
  if (operation) operation->operationCode = index;
  makeResultName();
  exchange(FALSE);
}

void CDlgDataTrialOperator::OnResultNameChange() {
  if (!m_exchanging) exchange(TRUE);
}

void CDlgDataTrialOperator::OnWeightAChange() {
  // The exchange at the end rewrites this edit, which can notify again; without the guard the
  // handler would re-enter itself.
  if (m_exchanging) return;
  exchange(TRUE);
  // Only a change of more than 0.1 is clamped and carried over to weight B. Typing 50 gives 150
  // for B, and 250 is pulled back to 200, leaving B at 0.
  if (std::fabs(weightA - m_lastWeightA) > 0.1) {
    weightA = std::clamp(weightA, 1.0, 200.0);
    weightB = 200 - weightA;
  }
  m_lastWeightA = weightA;
  exchange(FALSE);
}

// Runs on the dialog's thread and returns as soon as the worker is started; OnWorkDone completes
// the run. Every early exit after the buttons are disabled has to enable them again.
void CDlgDataTrialOperator::OnProcess() {
  if (isOperating()) return;
  exchange(TRUE);
  if (!operation) return;
  operation->resultName = resultName;
  processButton.EnableWindow(FALSE);
  exitButton.EnableWindow(FALSE);
  // What needs an answer or a check is done here, before the worker; the worker only combines.
  operation->updateMEGData();
  bool ready = operation->checkParameters() && operation->checkTrials();
  // Claimed last, once all checks have passed, so the failure branch below never has to release a
  // claim.
  if (ready && !operation->datasetResult->claimProcessing()) {
    AfxMessageBox("Data processing in progress.....");
    ready = false;
  }
  if (!ready) {
    SetWindowText("Two trial-operation failed or had error...");
    processButton.EnableWindow(TRUE);
    exitButton.EnableWindow(TRUE);
    return;
  }
  SetWindowText("Preparing for trial-operation...");
  // Set before the thread exists. Set afterwards, it could overwrite the zero of a worker that had
  // already finished, and the destructor would then wait forever.
  m_running = 1;
  // Kept in a member because the wait cursor has to outlive this handler.
  m_runCursor = std::make_unique<CWaitCursor>();
  if (!AfxBeginThread(trialOperateProc, this)) {
    // Without a worker no WM_WORK_DONE will arrive, so the flag, cursor, claim and buttons are all
    // restored here.
    m_running = 0;
    m_runCursor.reset();
    operation->datasetResult->setProcessing(0);
    SetWindowText("Two trial-operation failed or had error...");
    processButton.EnableWindow(TRUE);
    exitButton.EnableWindow(TRUE);
  }
}

UINT CDlgDataTrialOperator::trialOperateProc(LPVOID param) {
  auto* dialog = static_cast<CDlgDataTrialOperator*>(param);
  // The message that follows is sent, not posted, so OnWorkDone has dealt with the result on the
  // dialog's thread before the running flag drops.
  const int done = dialog->operation->combine();
  ::SendMessage(dialog->GetSafeHwnd(), procui::WM_WORK_DONE, done ? 1 : 0, 0);
  dialog->m_running = 0;  // the last touch: the dialog may be deleted from here on
  return 0;
}

// Back on the dialog's thread, where the dataset, its views and the window text are updated. After
// a failed combination finishOperate is skipped.
LRESULT CDlgDataTrialOperator::OnWorkDone(WPARAM done, LPARAM) {
  const int finished = done && operation->finishOperate();
  if (!finished && operation->trialResult) {
    // A result trial that could not be completed is not left half made in its dataset.
    delete operation->trialResult;
    // Cleared so that the destructor does not delete it again and the next combine creates a new
    // result instead of reusing this one.
    operation->trialResult = nullptr;
  }
  // Releases the claim made in OnProcess, on success and failure alike.
  operation->datasetResult->setProcessing(0);
  m_runCursor.reset();
  SetWindowText(finished ? "Two trial-operation has been done sucessfully!" : "Two trial-operation failed or had error...");
  processButton.EnableWindow(TRUE);
  exitButton.EnableWindow(TRUE);
  return 0;
}

// ---- The facade ----

CMEGDatasetTrialOperatorFaceqv::~CMEGDatasetTrialOperatorFaceqv() {
  delete dialog;  // first: its worker may still use the operation
  delete operation;
}

// Opens the dialog for the given lists, creating dialog and operation on first use and keeping
// both for later calls. Returns 0 only when one of them cannot be created.
int CMEGDatasetTrialOperatorFaceqv::operatorSettings(CArrayMEDataSetqv* listA, CArrayMEDataSetqv* listB,
                                                     CArrayMEDataSetqv* resultList, int (*refresh)(CPtrArray*),
                                                     CWnd*) {
  if (!dialog) {
    auto* made = new (std::nothrow) CDlgDataTrialOperator(nullptr);
    if (!made || !made->Create(CDlgDataTrialOperator::IDD, nullptr)) {
      delete made;
      AfxMessageBox("Create data operate dialog failed!");
      return 0;
    }
    dialog = made;
  }
  if (!operation) {
    operation = new (std::nothrow) CMEGDataTrialOperatorqv;
    if (!operation) {
      AfxMessageBox("Initializing data operator error!");
      return 0;
    }
  }
  // During a run the window is only shown again. Replacing the lists or refilling the controls now
  // would change an operation that the worker is using.
  if (dialog->isOperating()) {
    dialog->ShowWindow(SW_SHOW);
    return 1;
  }
  operation->listA = listA;
  operation->listB = listB;
  operation->listResult = resultList;
  operation->refreshViews = refresh;
  // The dialog only borrows the operation; the facade deletes it.
  dialog->operation = operation;
  dialog->ShowWindow(SW_SHOW);
  dialog->SetForegroundWindow();
  // Needs the lists and the operation set above, since it looks the datasets up through them.
  dialog->fillControls();
  dialog->operatorCombo.SetCurSel(operation->operationCode);
  dialog->resultName = operation->resultName;
  dialog->makeResultName();
  // Shows the name just made, or the reason why there is none yet.
  dialog->UpdateData(FALSE);
  return 1;
}
