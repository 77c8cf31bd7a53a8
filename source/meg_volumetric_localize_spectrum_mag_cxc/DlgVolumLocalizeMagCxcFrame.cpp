// The controls, settings and checks the spectral-magnitude CxC dialog and its EEG twin share.
#include "source/meg_volumetric_localize_spectrum_mag_cxc/DlgVolumLocalizeMagCxcFrame.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "dataset/megdata/MEGDataqv.h"

#include <algorithm>

namespace {
// Keeps the controls, the dialog's members and the twin's pipeline in step, and runs the checks
// that precede a scan. Handlers read the controls into members first, adjust dependent values,
// then show the result again. storeSettings() carries the members into the pipeline and its
// settings image, and loadSettings() brings them back, also after each scan. The pipeline and
// engine are reached only through virtual operations, so most handlers ask hasPipeline() before
// using them.
constexpr INT64 kSliceLimit = 12000;
}

// The kind names are kept as a pointer to the caller's array, not copied, so that array and the
// first match name must outlive the dialog.
CDlgVolumLocalizeMagCxcFrame::CDlgVolumLocalizeMagCxcFrame(UINT templateId, const char* const (&kinds)[3],
                                                           const char* first, CWnd* parent)
    : CDlgVolumScanTrialLists(templateId, parent), m_kindNames(kinds), m_firstMatch(first) {
  m_scanIds.locked = {1177, 1179, 1163, 1164, 1158, 1142, 1168, 1170, 1171, 1167, 1176, 1186, 1180, 1181,
                      1133, 1136, 1134, 1143, 1166, 1157, 1159, 1184, 3074, 1175, 1147, 1148, 1149, 1150,
                      1151, 1152, 1153, 1160, 1161, 1162, 1165};
}

// Covers the frame's own part only: a twin's engine is already gone here, so a twin whose job uses
// it must cancel in its own destructor.
CDlgVolumLocalizeMagCxcFrame::~CDlgVolumLocalizeMagCxcFrame() { cancelScan(); }

// 1181 has its own handler because "Current" is allowed only with an existing filter. The switches
// 1170 and 1186 have none; their state is picked up by the next UpdateData(TRUE).
BEGIN_MESSAGE_MAP(CDlgVolumLocalizeMagCxcFrame, CDlgVolumScanTrialLists)
  ON_BN_CLICKED(1160, &CDlgVolumLocalizeMagCxcFrame::OnAlgorithm)
  ON_BN_CLICKED(1161, &CDlgVolumLocalizeMagCxcFrame::OnAlgorithm)
  ON_BN_CLICKED(1157, &CDlgVolumLocalizeMagCxcFrame::OnGetActive)
  ON_EN_CHANGE(1162, &CDlgVolumLocalizeMagCxcFrame::OnReadControls)
  ON_EN_CHANGE(1165, &CDlgVolumLocalizeMagCxcFrame::OnReadControls)
  ON_EN_CHANGE(1169, &CDlgVolumLocalizeMagCxcFrame::OnReadControls)
  ON_EN_CHANGE(1172, &CDlgVolumLocalizeMagCxcFrame::OnReadControls)
  ON_BN_CLICKED(1180, &CDlgVolumLocalizeMagCxcFrame::OnReadControls)
  ON_BN_CLICKED(1181, &CDlgVolumLocalizeMagCxcFrame::OnFilterCurrent)
  ON_CBN_SELCHANGE(1163, &CDlgVolumLocalizeMagCxcFrame::OnSelchangeDataKind)
  ON_CBN_SELCHANGE(1164, &CDlgVolumLocalizeMagCxcFrame::OnSelchangeMatchMethod)
  ON_BN_CLICKED(1158, &CDlgVolumLocalizeMagCxcFrame::OnSetup)
  ON_BN_CLICKED(1142, &CDlgVolumLocalizeMagCxcFrame::OnCheckSource)
END_MESSAGE_MAP()

void CDlgVolumLocalizeMagCxcFrame::exchangeMember(CDataExchange* pDX) {
  DDX_Control(pDX, 1163, m_comboDataKind);
  DDX_Control(pDX, 1164, m_comboMatchMethod);
  DDX_Check(pDX, 1170, m_bGoodChannel);
  DDX_Check(pDX, 1186, m_bFixTriggerShift);
  // DDX_Radio stores the index within the group that starts at 1180, so 1180 gives 0 and 1181
  // gives 1.
  DDX_Radio(pDX, 1180, m_nFilter);
  DDX_Text(pDX, 1162, m_nWindowLength);
  DDX_Text(pDX, 1172, m_nWindowStep);
}

BOOL CDlgVolumLocalizeMagCxcFrame::OnInitDialog() {
  // The base call comes first because the combo boxes must be attached to their windows before
  // they can be filled.
  CDlgVolumScanTrialLists::OnInitDialog();
  m_comboDataKind.ResetContent();
  for (const char* const* k = m_kindNames; k != m_kindNames + 3; ++k) m_comboDataKind.AddString(CString(*k));
  m_comboDataKind.SetCurSel(m_nDataKind);
  fillMatchMethodList();
  enableControl(1165, m_slices.algorithm == vlscan::kAccumulation);
  return TRUE;
}

// The method is an index into a list that depends on the kind, so it is forced into range at each
// refill. Method 3 ("Cov") of kind 1 becomes 1 ("AmpSubtim") under kind 2, and 0 under kind 0.
// SetCurSel raises no selection message, so the pipeline receives an adjusted method with the next
// writePipeline().
void CDlgVolumLocalizeMagCxcFrame::fillMatchMethodList() {
  m_comboMatchMethod.ResetContent();
  if (m_nDataKind == 0) {
    m_comboMatchMethod.AddString(CString(m_firstMatch));
    m_nMatchMethod = 0;
  } else if (m_nDataKind == 1) {
    for (const char* name : {"Sub", "Add", "Tim", "Cov"}) m_comboMatchMethod.AddString(CString(name));
    m_nMatchMethod = std::clamp(m_nMatchMethod, 0, 3);
  } else {
    for (const char* name : {"AmpSubAdd", "AmpSubtim"}) m_comboMatchMethod.AddString(CString(name));
    m_nMatchMethod = std::clamp(m_nMatchMethod, 0, 1);
  }
  m_comboMatchMethod.SetCurSel(m_nMatchMethod);
}

// Shows the message itself, so callers need only refuse. No dataset counts as not busy.
bool CDlgVolumLocalizeMagCxcFrame::isBusy() {
  CMEGDataqv* data = pipelineDataset();
  if (data == nullptr || !data->getProcessing()) return false;
  AfxMessageBox(CString("Data Processing in progress...?!"), MB_OK);
  return true;
}

int CDlgVolumLocalizeMagCxcFrame::loadSettings() {
  SetWindowText(m_strInfo);
  if (updateCurrentData()) loadActiveSelection();
  // While a job runs the pipeline belongs to it, so the members keep their present values instead
  // of being read back.
  if (hasPipeline() && !jobRunning()) {
    readPipeline();
    loadScanImage(settingsImage(false));
  }
  // Has to follow readPipeline(), which may have set another slice count: outside accumulation the
  // slice always spans the whole active window.
  if (m_slices.algorithm != vlscan::kAccumulation) m_slices.sourceSlice = m_act.length;
  enableControl(1165, m_slices.algorithm == vlscan::kAccumulation && !isScanning());
  fillTrialList();
  fillTrialTriggerList();
  m_comboDataKind.SetCurSel(m_nDataKind);
  // The data kind may have changed in readPipeline(), so the match list is rebuilt for it.
  fillMatchMethodList();
  // Start and Stop get opposite states from this one value, so exactly one of them is enabled.
  const bool idle = stopFlag().load() != 0 && !isScanning();
  enableControl(m_scanIds.start, idle);
  enableControl(m_scanIds.stop, !idle);
  if (m_nTrialTriggerType == 0 || m_nTrialTriggerType == 1) m_bFixTriggerShift = 0;
  showControls();
  return 1;
}

// Returns 0 with the pipeline unwritten if a control holds an invalid value, or if the dataset or
// pipeline is missing.
int CDlgVolumLocalizeMagCxcFrame::storeSettings() {
  if (!UpdateData(TRUE)) return 0;
  if (!updateCurrentData() || !hasPipeline()) return 0;
  writePipeline();
  storeImage(settingsImage(true));
  showControls();
  return 1;
}

int CDlgVolumLocalizeMagCxcFrame::checkSharedSettings() {
  if (!checkTimeWindows()) return 0;
  // 12000 slices pass without a question, 12001 ask. Yes also switches to accumulation, because in
  // the other mode the slice count would be reset to the active length; No goes on with the full
  // width.
  if (m_slices.sourceSlice > kSliceLimit) {
    CString question;
    // The cast matches %d, which expects an int where the constant is 64 bits wide.
    question.Format("Active source time window is too wide, would you like to limit to %d?", static_cast<int>(kSliceLimit));
    if (AfxMessageBox(question, MB_YESNO) == IDYES) {
      m_slices.sourceSlice = kSliceLimit;
      m_slices.algorithm = vlscan::kAccumulation;
      showControls();
    }
  }
  if (!checkTrialTrigger(true)) return 0;
  switch (m_slices.algorithm) {
    case vlscan::kRealTime:
      return 1;
    case vlscan::kAccumulation:
      if (!m_bComputeControl) return 1;
      // The control window is switched off and this attempt refused, so the next one can pass.
      // With 15000 slices and a control window, answering Yes above therefore still ends here.
      m_bComputeControl = 0;
      AfxMessageBox(CString("Accumulation source scan does not support control-selection currently!"), MB_OK);
      showControls();
      return 0;
    default:
      return 0;
  }
}

void CDlgVolumLocalizeMagCxcFrame::onScanEnded(int) { loadSettings(); }

void CDlgVolumLocalizeMagCxcFrame::OnAlgorithm() {
  if (!UpdateData(TRUE)) return;
  const bool accumulate = m_slices.algorithm == vlscan::kAccumulation;
  enableControl(1165, accumulate);
  // Real-time discards a typed slice count in favour of the active length; accumulation keeps it.
  if (!accumulate) m_slices.sourceSlice = m_act.length;
  showControls();
}

void CDlgVolumLocalizeMagCxcFrame::OnGetActive() {
  if (!UpdateData(TRUE)) return;
  if (!updateCurrentData()) return;
  loadActiveSelection();
  // The inner max keeps the upper bound at 1 or more, as clamp requires. A slice of 500 with 200
  // active points becomes 200; with an empty window it becomes 1.
  if (m_slices.algorithm == vlscan::kAccumulation)
    m_slices.sourceSlice = std::clamp<INT64>(m_slices.sourceSlice, 1, std::max<INT64>(m_act.length, 1));
  else
    m_slices.sourceSlice = m_act.length;
  showControls();
}

void CDlgVolumLocalizeMagCxcFrame::OnReadControls() {
  // Writing text into an edit control also raises its change message, so the members are read only
  // when handlersLive() agrees.
  if (handlersLive()) UpdateData(TRUE);
}

void CDlgVolumLocalizeMagCxcFrame::OnSelchangeDataKind() {
  const int selected = m_comboDataKind.GetCurSel();
  if (selected < 0 || m_comboDataKind.GetCount() < 2) return;
  m_nDataKind = selected;
  if (hasPipeline()) setPipelineKind(selected);
  fillMatchMethodList();
}

void CDlgVolumLocalizeMagCxcFrame::OnSelchangeMatchMethod() {
  const int selected = m_comboMatchMethod.GetCurSel();
  // GetCurSel gives -1 without a selection, and kind 0 has a single entry, so neither case has a
  // choice to pass on.
  if (selected < 0 || m_comboMatchMethod.GetCount() < 2) return;
  m_nMatchMethod = selected;
  if (hasPipeline()) setPipelineMatch(selected);
}

void CDlgVolumLocalizeMagCxcFrame::OnFilterCurrent() {
  if (!UpdateData(TRUE)) return;
  if (m_nFilter != 1 || !hasPipeline()) return;
  if (!pipelineHasFilter()) {
    AfxMessageBox(CString("Please setup filter and process data at least once to check the reliability"), MB_OK);
    // Falls back to "No More", and showControls() moves the radio button with it.
    m_nFilter = 0;
    showControls();
  }
}

void CDlgVolumLocalizeMagCxcFrame::OnSetup() {
  if (!hasPipeline() || !hasEngine()) return;
  // Stored before the window check, which looks at the pipeline's values and not at the controls.
  storeSettings();
  if (!checkPipelineWindows()) {
    AfxMessageBox(CString("Data selection error!"), MB_OK);
    return;
  }
  attachEngine();
  runEngineSetup();
}

void CDlgVolumLocalizeMagCxcFrame::OnCheckSource() {
  // The check may write its values back into the controls before it stores them: it starts
  // from what the controls show, as Start does, so that switches without a handler keep their
  // state.
  if (!UpdateData(TRUE)) return;
  // The result is not needed here, since this button starts no scan; the redraw shows any values
  // the checks changed.
  checkScanSettings();
  showControls();
}
