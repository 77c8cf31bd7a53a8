// The AI wave-analysis dialog and the analyser's entry point that shows it.
#include "DlgAiAnalyzeWaveDisease.h"

#include "AiaCriteriaWork.h"
#include "AiaMexOneWave.h"
#include "analysis/ai_disease_manager/ManageOneWaveDisease.h"
#include "dataset/megdata/MEGDataqv.h"

#include <new>

namespace {

using afxui::Control;
using D = CDlgAiAnalyzeWaveDisease;

constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER;
// Read-only fields still take part in both directions of the exchange, so UpdateData(TRUE) reads
// back the text last shown in them.
constexpr DWORD kReadOnly = ES_AUTOHSCROLL | ES_READONLY | WS_BORDER;

// The entry is registered under IDD while the program's statics are initialised, so the template
// is there before showDlgAiAnalyzeW2D calls Create with that ID. "Exit" carries IDOK, so its click
// arrives in OnOK and needs no entry in the message map.
const afxui::DialogTemplateRegistration registerAnalyzeDialog({
    .id = D::IDD,
    .caption = "AI Analyze Waveforms Related to Diseases",
    .cx = 377,
    .cy = 204,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, Control::Text, "AI KnowledgeCore", 7, 9, 62, 8},
        {D::IDC_KC_NAME, Control::Edit, "", 72, 7, 128, 14, kEdit},
        {IDC_STATIC, Control::Text, "Total AI KC Items", 206, 9, 62, 8},
        {D::IDC_TOTAL_ITEMS, Control::Edit, "", 270, 7, 38, 14, kReadOnly},
        {D::IDC_OPEN_KC, Control::PushButton, "Open AI KC..", 314, 7, 56, 14},
        {IDC_STATIC, Control::Text, "Data to be analyzed", 7, 27, 62, 8},
        {D::IDC_DATA_NAME, Control::Edit, "", 72, 25, 128, 14, kEdit},
        {IDC_STATIC, Control::Text, "Total Trials (Epochs)", 206, 27, 62, 8},
        {D::IDC_TOTAL_TRIALS, Control::Edit, "", 270, 25, 38, 14, kReadOnly},
        {IDOK, Control::DefPushButton, "Exit", 314, 25, 56, 14},
        {IDC_STATIC, Control::Text, "Threshold (0.2-1.0)", 7, 47, 62, 8},
        {D::IDC_THRESHOLD, Control::Edit, "", 72, 45, 40, 14, kEdit},
        {D::IDC_ALL_ITEMS, Control::CheckBox, "All AI Knowledge Items", 120, 47, 92, 10},
        {D::IDC_ALL_TRIALS, Control::CheckBox, "All Trials", 216, 47, 50, 10},
        {D::IDC_CONTROL_LP_HP, Control::CheckBox, "AI Control Lp-Hp", 270, 47, 72, 10},
        {D::IDC_VISIBLE_CHANNEL, Control::CheckBox, "Visible Channel", 7, 63, 70, 10},
        {D::IDC_ACTIVE_CHANNEL, Control::CheckBox, "Active Channel Only", 82, 63, 84, 10},
        {D::IDC_SETUP_FILTER, Control::PushButton, "Setup Filter", 314, 61, 56, 14},
        {IDC_STATIC, Control::GroupBox, "Identify waveform patterns with pre-defined waveform sample", 7, 80, 363, 30},
        {D::IDC_ANALYZE_SAMPLE, Control::PushButton, "Analyze Wave Sample", 14, 91, 90, 14},
        {D::IDC_CMP_RANGE, Control::Edit, "", 110, 91, 253, 14, kReadOnly},
        {IDC_STATIC, Control::GroupBox, "Identify waveform patterns with statistical parameters", 7, 114, 363, 30},
        {D::IDC_ANALYZE_STATISTICS, Control::PushButton, "Analyze Wave Statistics", 14, 125, 90, 14},
        {IDC_STATIC, Control::GroupBox, "Identify waveform patterns with pre-defined criteria", 7, 148, 363, 49},
        {D::IDC_ANALYZE_CRITERIA, Control::PushButton, "Analyze Wave Criteria", 14, 159, 90, 14},
        {IDC_STATIC, Control::Text, "Max Events (HFOs)", 110, 162, 62, 8},
        {D::IDC_MAX_EVENTS, Control::Edit, "", 174, 159, 40, 14, kEdit},
        {D::IDC_SHOW_SIGNAL, Control::DropDownList, "", 222, 159, 80, 90, WS_VSCROLL},
        {D::IDC_SAVE_TO_TRIALS, Control::CheckBox, "Save to New Trials", 14, 180, 90, 10},
    }});

// The signals of the criteria work area in the order of its showSignal.
const char* const kSignals[] = {"None", "Amplitude", "FreqDomain", "Products", "Cycles", "Bandpass Diff",
                                "Lowpass Diff"};

}  // namespace

IMPLEMENT_DYNAMIC(CDlgAiAnalyzeWaveDisease, CDialogEx)

CDlgAiAnalyzeWaveDisease::CDlgAiAnalyzeWaveDisease(CAiaMexOneWaveqv* a, CWnd* parent)
    : CDialogEx(IDD, parent), analyser(a), parentWnd(parent) {}
CDlgAiAnalyzeWaveDisease::~CDlgAiAnalyzeWaveDisease() = default;

BEGIN_MESSAGE_MAP(CDlgAiAnalyzeWaveDisease, CDialogEx)
  ON_BN_CLICKED(D::IDC_OPEN_KC, &D::OnOpenKc)
  ON_BN_CLICKED(D::IDC_SETUP_FILTER, &D::OnSetupFilter)
  ON_BN_CLICKED(D::IDC_ANALYZE_SAMPLE, &D::OnAnalyzeSample)
  ON_BN_CLICKED(D::IDC_ANALYZE_STATISTICS, &D::OnAnalyzeStatistics)
  ON_BN_CLICKED(D::IDC_ANALYZE_CRITERIA, &D::OnAnalyzeCriteria)
  ON_CBN_SELCHANGE(D::IDC_SHOW_SIGNAL, &D::OnShowSignalChanged)
END_MESSAGE_MAP()

void CDlgAiAnalyzeWaveDisease::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  // Attaches signalList to its combo box on the first exchange. OnInitDialog uses the member right
  // after the base call and relies on this.
  DDX_Control(pDX, IDC_SHOW_SIGNAL, signalList);
  DDX_Text(pDX, IDC_KC_NAME, kcName);
  DDX_Text(pDX, IDC_TOTAL_ITEMS, totalItems);
  DDX_Text(pDX, IDC_DATA_NAME, dataName);
  DDX_Text(pDX, IDC_TOTAL_TRIALS, totalTrials);
  DDX_Text(pDX, IDC_THRESHOLD, threshold);
  DDX_Check(pDX, IDC_ALL_ITEMS, allItems);
  DDX_Check(pDX, IDC_ALL_TRIALS, allTrials);
  DDX_Check(pDX, IDC_VISIBLE_CHANNEL, visibleOnly);
  DDX_Check(pDX, IDC_ACTIVE_CHANNEL, activeOnly);
  DDX_Text(pDX, IDC_MAX_EVENTS, maxEvents);
  DDX_Check(pDX, IDC_CONTROL_LP_HP, controlLpHp);
  DDX_Text(pDX, IDC_CMP_RANGE, rangeText);
  DDX_CBIndex(pDX, IDC_SHOW_SIGNAL, showSignal);
  DDX_Check(pDX, IDC_SAVE_TO_TRIALS, saveToTrials);
}

// The base call runs the first exchange, which attaches signalList but meets a combo box without
// rows, so showSignal can't select anything yet. The rows are added afterwards and the selection
// is set again. analyser must be set before Create, since updateDlg is called from here.
BOOL CDlgAiAnalyzeWaveDisease::OnInitDialog() {
  CDialogEx::OnInitDialog();
  signalList.ResetContent();
  for (const char* s : kSignals) signalList.AddString(CString(s));
  signalList.SetCurSel(showSignal);
  updateDlg();
  return TRUE;
}

// Refills the members from the analyser and then writes them to the controls, so anything typed
// but not yet applied is replaced. Without a knowledge base or dataset the matching name and total
// keep their previous values. It also works before the window exists: the members are then filled
// and the window part is skipped.
int CDlgAiAnalyzeWaveDisease::updateDlg() {
  if (!analyser) return 0;
  if (CManageOneWaveDiseaseqv* m = analyser->manager) {
    kcName = m->name;
    totalItems = m->getTotalAiKnowledgeItem();
  }
  // Called before analyser->dataset is read, so the name and trial count come from the dataset as
  // it stands after the update.
  analyser->updateMEGData();
  if (CMEGDataqv* data = analyser->dataset) {
    dataName = data->getSessionName();
    totalTrials = data->getTotalTrial();
  }
  threshold = analyser->threshold;
  allItems = analyser->allItems;
  allTrials = analyser->allTrials;
  visibleOnly = analyser->visibleOnly;
  activeOnly = analyser->activeOnly;
  maxEvents = analyser->maxEvents;
  // With minR -0.25 and maxR 0.875 the field reads "CmpR:-0.250000->0.875000".
  rangeText.Format("CmpR:%f->%f", analyser->minR, analyser->maxR);
  // The argument 0 asks only for a work area that already exists; without one the dialog's own two
  // values stay.
  if (const AI_CRITERIA_WORK* w = analyser->getCriteriaWork(0)) {
    showSignal = w->showSignal;
    saveToTrials = w->saveToTrials;
  }
  if (GetSafeHwnd()) {
    CString title;
    title.Format("AI analyze waveform data->%s", name);
    SetWindowText(title);
    UpdateData(FALSE);
  }
  return 1;
}

// Commands that depend on the typed settings call this first and stop on 0. A nonzero result also
// tells them that analyser is set, so they use it without testing it again. Without a window the
// exchange is skipped and the members are copied as they are.
int CDlgAiAnalyzeWaveDisease::applySettings() {
  // A field the exchange refuses (its message shown) stops the command that asked.
  if (GetSafeHwnd() && !UpdateData(TRUE)) return 0;
  if (!analyser) return 0;
  analyser->threshold = threshold;
  analyser->allItems = allItems;
  analyser->allTrials = allTrials;
  analyser->visibleOnly = visibleOnly;
  analyser->activeOnly = activeOnly;
  analyser->maxEvents = maxEvents;
  if (AI_CRITERIA_WORK* w = analyser->getCriteriaWork(0)) {
    w->showSignal = showSignal;
    w->saveToTrials = saveToTrials;
  }
  return 1;
}

// The base OnOK is not called, because the dialog is modeless and is only hidden. The result of
// applySettings is not examined: after a refused field the window still hides and the analyser
// keeps its former settings. OnCancel copies nothing, and the next showDlgAiAnalyzeW2D overwrites
// abandoned edits through updateDlg.
void CDlgAiAnalyzeWaveDisease::OnOK() {
  applySettings();
  ShowWindow(SW_HIDE);
}

// Closing the window hides it as "Exit" does; the analyser keeps the dialog.
void CDlgAiAnalyzeWaveDisease::OnCancel() { ShowWindow(SW_HIDE); }

void CDlgAiAnalyzeWaveDisease::OnOpenKc() {
  if (!analyser || !analyser->manager) return;
  analyser->manager->openOneWaveDiseaseStd();
  updateDlg();
}

// The settings go to the analyser before its filter setup runs.
void CDlgAiAnalyzeWaveDisease::OnSetupFilter() {
  if (!applySettings()) return;
  analyser->setupFilterBp();
  UpdateData(FALSE);
}

void CDlgAiAnalyzeWaveDisease::OnAnalyzeSample() { runAnalysis(Analysis::sample); }
void CDlgAiAnalyzeWaveDisease::OnAnalyzeStatistics() { runAnalysis(Analysis::statistics); }
void CDlgAiAnalyzeWaveDisease::OnAnalyzeCriteria() { runAnalysis(Analysis::criteria); }

// Takes effect at once and touches showSignal alone, so a half-typed number elsewhere is neither
// checked nor copied. The row equals the position in kSignals: picking "Cycles" stores 4. A
// negative row means that nothing is selected.
void CDlgAiAnalyzeWaveDisease::OnShowSignalChanged() {
  const int sel = signalList.GetCurSel();
  if (sel < 0) return;
  showSignal = sel;
  if (!analyser) return;
  if (AI_CRITERIA_WORK* w = analyser->getCriteriaWork(1)) w->showSignal = sel;
}

void CDlgAiAnalyzeWaveDisease::showRange() {
  rangeText.Format("CmpR:%f->%f", analyser->minR, analyser->maxR);
  UpdateData(FALSE);
}

// Common path of the three run buttons: settings to the analyser, comparison, diagnosis dialog,
// then the range.
void CDlgAiAnalyzeWaveDisease::runAnalysis(Analysis which) {
  if (!applySettings()) return;
  // These buttons are enabled again only at the end of the method, so a return added in between
  // would leave them disabled.
  CWnd* runButtons[] = {GetDlgItem(IDC_ANALYZE_SAMPLE), GetDlgItem(IDOK)};
  for (CWnd* b : runButtons)
    if (b) b->EnableWindow(FALSE);
  CAiaMexOneWaveqv& a = *analyser;
  bool showDiagnosis = false;
  if (which == Analysis::criteria) {
    if (AI_CRITERIA_WORK* w = a.getCriteriaWork(1)) {
      // The work area gets its link to this analyser before the criteria comparison starts.
      w->analyser = &a;
      a.aiMatch2Criteria();
    }
    // The criteria run opens the diagnosis dialog whatever its outcome; the other two need a
    // nonzero result.
    showDiagnosis = true;
  } else {
    // Clears the range of an earlier comparison. The criteria branch doesn't do this, so it leaves
    // the values already there.
    a.minR = a.maxR = 0;
    const int ok = which == Analysis::sample
                       ? (a.allItems ? a.aiMatch2AllSampleWaves(nullptr) : a.aiMatch2ActSampleWaves(nullptr))
                       : (a.allItems ? a.aiMatch2AllStatistics() : a.aiMatch2ActStatistic());
    showDiagnosis = ok != 0;
  }
  if (showDiagnosis) a.showDlgAiMarkDiagnosis(a.datasets, a.parent);
  showRange();
  for (CWnd* b : runButtons)
    if (b) b->EnableWindow(TRUE);
}

// A null window, knowledge base or list keeps the one from an earlier call, so the dialog can be
// shown again without repeating them.
int CAiaMexOneWaveqv::showDlgAiAnalyzeW2D(CWnd* parentWindow, CString title, CManageOneWaveDiseaseqv* knowledge,
                                         CArrayMEDataSetqv* list) {
  if (knowledge) manager = knowledge;
  if (list) {
    datasets = list;
    updateMEGData();
  }
  if (parentWindow) parent = parentWindow;
  if (!dlgAnalyze) dlgAnalyze = new (std::nothrow) CDlgAiAnalyzeWaveDisease(this, parent);
  if (!dlgAnalyze) return 0;
  // Set again on each call, because the parent and title can change while the dialog object is
  // kept. This has to come before Create, whose OnInitDialog already reads analyser and name
  // through updateDlg.
  dlgAnalyze->analyser = this;
  dlgAnalyze->parentWnd = parent;
  dlgAnalyze->name = title;
  // If Create fails the object stays in dlgAnalyze without a window, and the next call tries
  // Create again on the same object.
  if (!dlgAnalyze->GetSafeHwnd() && !dlgAnalyze->Create(CDlgAiAnalyzeWaveDisease::IDD, nullptr)) return 0;
  dlgAnalyze->ShowWindow(SW_SHOW);
  dlgAnalyze->updateDlg();
  dlgAnalyze->SetForegroundWindow();
  return 1;
}
