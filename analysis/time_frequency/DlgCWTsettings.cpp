// "CWT Settings": template, data exchange, kernel exchange, handlers, checks and the run.
#include "analysis/time_frequency/DlgCWTsettings.h"

#include "afx/MessageBox.h"
#include "analysis/time_frequency/DlgTimFreqAnalyzAdvanceSettings.h"
#include "analysis/time_frequency/MEGTimFreqAnalyzCWT.h"
#include "analysis/time_frequency/TimFreqDialogLayout.h"
#include "analysis/time_frequency/TimFreqLinks.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <cmath>

namespace {

using D = CDlgCWTsettings;
using namespace tfa::layout;

// The most accumulated time bins the kernel check accepts: the 8192 a mode choice would set are
// refused by the checks before every run.
constexpr INT64 kMaxBins = 8191;

// Templates 1127 and 1129 (the latter with "Compute CxC" and "CxC Settings ...").
afxui::DialogTemplate makeTemplate(bool cxc) {
  // The flag changes the template id, the caption, the accumulation-count row and the two controls
  // appended at the end. Everything else is shared, which lets the derived dialog reuse this
  // class's data exchange and handlers unchanged.
  afxui::DialogTemplate t;
  t.id = cxc ? CDlgCwtCxcSettings::IDD : D::IDD;
  t.caption = cxc ? "CWT CxC Settings" : "CWT Settings";
  t.cx = 520;
  t.cy = 300;
  t.menu = kMenuId;
  t.style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  t.controls = {
      icon("1103", 6, 4),
      group(6, 26, 252, 234, "Time Data Parameters"),
      label(12, 38, 34, "Modality"), combo(D::IDC_MODALITY, 48, 38, 70),
      label(124, 38, 44, "Trial Trigger"), combo(D::IDC_TRIGGER, 170, 38, 82),
      check(D::IDC_GOOD_TRIALS, 12, 54, 56, "Good Trials"), check(D::IDC_RECORDED, 72, 54, 66, "Recorded trials"),
      label(142, 54, 44, "Select Trial"), edit(D::IDC_SELECT_TRIALS, 190, 54, 40, true),
      check(D::IDC_MULTI_TRIAL, 12, 70, 80, "Multi-trial Results"), combo(D::IDC_RESULT_TRIAL, 96, 70, 156),
      check(D::IDC_DISCARD, 12, 86, 180, "Discard Work Trial for Multi-trial Results"),
      check(D::IDC_GOOD_CHANNEL, 12, 102, 56, "Good Channel"), check(D::IDC_VISIBLE, 72, 102, 66, "Visible Channel"),
      combo(D::IDC_CHANNEL_TYPE, 142, 102, 110),
      label(12, 118, 36, "Time Step"), edit(D::IDC_TIME_STEP, 50, 118, 30),
      check(D::IDC_DC_OFFSET, 88, 119, 50, "DC Offset"), check(D::IDC_FILTER, 140, 119, 36, "Filter"),
      button(D::IDC_SETUP_FILTER, 182, 117, 70, "Setup Filter"),
      group(12, 136, 118, 74, "Active Window"),
      label(40, 146, 40, "Points"), label(84, 146, 40, "Time (ms)"),
      label(16, 158, 22, "Start"), edit(D::IDC_ACTIVE_START, 40, 158, 40), edit(D::IDC_ACTIVE_START_MS, 84, 158, 42, true),
      label(16, 174, 22, "End"), edit(D::IDC_ACTIVE_END, 40, 174, 40), edit(D::IDC_ACTIVE_END_MS, 84, 174, 42, true),
      label(16, 190, 22, "Size"), edit(D::IDC_ACTIVE_SIZE, 40, 190, 40, true), edit(D::IDC_ACTIVE_MS, 84, 190, 42, true),
      group(134, 136, 118, 74, "Control Window"),
      check(D::IDC_CONTROL_ON, 140, 146, 60, "Control..."),
      label(138, 158, 22, "Start"), edit(D::IDC_CONTROL_START, 162, 158, 40), edit(D::IDC_CONTROL_START_MS, 206, 158, 42, true),
      label(138, 174, 22, "End"), edit(D::IDC_CONTROL_END, 162, 174, 40), edit(D::IDC_CONTROL_END_MS, 206, 174, 42, true),
      label(138, 190, 22, "Size"), edit(D::IDC_CONTROL_SIZE, 162, 190, 40, true), edit(D::IDC_CONTROL_MS, 206, 190, 42, true),
      button(D::IDC_MATCH, 12, 216, 58, "Match Act-Ctrl"), button(D::IDC_CHECK, 74, 216, 40, "Check..."),
      button(D::IDC_SELECT_ALL, 118, 216, 44, "Select All"), button(D::IDC_GET_ACTIVE, 166, 216, 42, "Get Active..."),
      button(D::IDC_GET_CONTROL, 210, 216, 44, "Get Control..."),
      group(264, 26, 250, 80, "Frequency (Scale) Parameters"),
      label(318, 36, 36, "Min"), label(358, 36, 46, "Step(linear)"), label(408, 36, 46, "Step(power)"),
      label(458, 36, 24, "Max"), label(486, 36, 24, "Bands"),
      label(268, 50, 46, "Frequen(Hz)"),
      edit(D::IDC_LOW, 318, 50, 36), edit(D::IDC_STEP_LINEAR, 358, 50, 46, true),
      edit(D::IDC_STEP_POWER_VALUE, 408, 50, 46, true), edit(D::IDC_HIGH, 458, 50, 26), edit(D::IDC_BANDS, 486, 50, 24),
      label(268, 68, 46, "Scale (SR/F)"),
      edit(D::IDC_SCALE_MIN, 318, 68, 36, true), edit(D::IDC_SCALE_STEP_LINEAR, 358, 68, 46, true),
      edit(D::IDC_SCALE_STEP_POWER, 408, 68, 46, true), edit(D::IDC_SCALE_MAX, 458, 68, 52, true),
      check(D::IDC_STEP_POWER, 318, 88, 60, "Step Power"), check(D::IDC_BORDER_LF, 400, 88, 80, "Border for LF LS"),
      group(264, 110, 250, 150, "Algorithms"),
      combo(D::IDC_KERNEL_TYPE, 270, 122, 70), combo(D::IDC_KERNEL_SUBTYPE, 344, 122, 70),
      label(420, 122, 30, "Sigma 1"), edit(D::IDC_SIGMA1, 452, 122, 24),
      label(420, 138, 30, "Sigma 2"), edit(D::IDC_SIGMA2, 452, 138, 24),
      label(270, 140, 54, "Kernel FIR Max"), edit(D::IDC_KERNEL_MAX, 326, 140, 36, true),
      label(270, 156, 54, "Kernel FIR Min"), edit(D::IDC_KERNEL_MIN, 326, 156, 36, true),
      label(366, 156, 24, "Border"), edit(D::IDC_BORDER, 392, 156, 30, true),
      edit(D::IDC_KERNEL_SIZES, 426, 156, 84, true),
      check(D::IDC_CENTRALIZE, 270, 172, 100, "Kernel FIR Centralize"),
      check(D::IDC_NORMALIZE, 372, 172, 100, "Kernel FIR Normalize"),
      radio(D::IDC_REAL_TIME, 270, 188, 60, "CWT Real-Time", true), radio(D::IDC_ACCUMULATE, 332, 188, 60, "CWT Accumulate"),
      radio(D::IDC_SEQUENCE, 394, 188, 56, "CWT Sequence"), radio(D::IDC_WAVECROSS, 452, 188, 58, "CWT Wavecross"),
      label(270, 204, 56, "Total Spect Bins"), edit(D::IDC_TOTAL_BINS, 328, 204, 40, true),
      label(372, 204, 56, "Accum Spect Bins"), edit(D::IDC_ACUM_BINS, 430, 204, 36),
      label(270, 220, 56, cxc ? "Total Accumul" : "Accum Num"), edit(D::IDC_ACUM_COUNT, 328, 220, 40, cxc),
      button(D::IDC_CHECK_KERNEL, 270, 238, 70, "Check Kernel..."), button(D::IDC_OPTIMIZE, 344, 238, 70, "Optimize..."),
      button(D::IDC_ADVANCED, 418, 238, 70, "Advanced Set."),
      edit(D::IDC_STATUS, 6, 264, 508, true),
      button(D::IDC_START, 320, 280, 60, "Start"), button(D::IDC_STOP, 386, 280, 60, "Stop"),
      defaultButton(IDOK, 452, 280, 60, "Exit"),
  };
  // Only template 1129 gets these two controls, so code shared by both dialogs must not exchange
  // or look up their ids. CDlgCwtCxcSettings handles them itself.
  if (cxc) {
    t.controls.push_back(check(D::IDC_COMPUTE_CXC, 12, 244, 70, "Compute CxC"));
    t.controls.push_back(button(D::IDC_CXC_SETTINGS, 90, 242, 70, "CxC Settings ..."));
  }
  return t;
}

// These objects register the menu and both templates during static initialization, before a dialog
// of either class is opened in the normal course of the program.
const afxui::MenuTemplateRegistration registerMenu(menuTemplate(true));
const afxui::DialogTemplateRegistration registerCwt(makeTemplate(false));
const afxui::DialogTemplateRegistration registerCwtCxc(makeTemplate(true));

// The ids are matched to the fields of BlockIds by position, so their order here has to follow
// that type's declaration.
const CDlgTimFreqTimeData::BlockIds kCwtBlock{D::IDC_DISCARD, D::IDC_GOOD_CHANNEL, D::IDC_MATCH,
                                              D::IDC_CHECK,   D::IDC_SELECT_ALL,   D::IDC_TIME_STEP};

}  // namespace

IMPLEMENT_DYNAMIC(CDlgCWTsettings, CDlgTimFreqTimeData)

BEGIN_MESSAGE_MAP(CDlgCWTsettings, CDlgTimFreqTimeData)
  ON_BN_CLICKED(D::IDC_STOP, &D::OnStopClicked)
  ON_BN_CLICKED(D::IDC_MATCH, &D::OnMatchClicked)
  ON_BN_CLICKED(D::IDC_CHECK, &D::OnCheckClicked)
  ON_BN_CLICKED(D::IDC_SELECT_ALL, &D::OnSelectAllClicked)
  ON_BN_CLICKED(D::IDC_GOOD_CHANNEL, &D::OnReadControls)
  ON_BN_CLICKED(D::IDC_OPTIMIZE, &D::OnOptimize)
  ON_BN_CLICKED(D::IDC_CHECK_KERNEL, &D::OnCheckKernel)
  ON_BN_CLICKED(D::IDC_ADVANCED, &D::OnAdvanced)
  ON_BN_CLICKED(D::IDC_SETUP_FILTER, &D::OnSetupFilter)
  ON_COMMAND(D::ID_SHOW_REAL, &D::OnShowReal)
  ON_COMMAND(D::ID_SHOW_IMAG, &D::OnShowImag)
  ON_EN_CHANGE(D::IDC_LOW, &D::OnLowChanged)
  ON_EN_CHANGE(D::IDC_HIGH, &D::OnHighChanged)
  ON_EN_CHANGE(D::IDC_STEP_LINEAR, &D::OnLinearStepChanged)
  ON_EN_CHANGE(D::IDC_BANDS, &D::OnBandsChanged)
  ON_EN_CHANGE(D::IDC_SIGMA1, &D::OnSigma1Changed)
  ON_EN_CHANGE(D::IDC_SIGMA2, &D::OnSigma2Changed)
  ON_EN_CHANGE(D::IDC_TIME_STEP, &D::OnTimeStepChanged)
  ON_EN_CHANGE(D::IDC_ACUM_BINS, &D::OnAcumBinsChanged)
  ON_EN_CHANGE(D::IDC_ACUM_COUNT, &D::OnAcumCountChanged)
  ON_BN_CLICKED(D::IDC_REAL_TIME, &D::OnModeClicked)
  ON_BN_CLICKED(D::IDC_ACCUMULATE, &D::OnModeClicked)
  ON_BN_CLICKED(D::IDC_SEQUENCE, &D::OnModeClicked)
  ON_BN_CLICKED(D::IDC_WAVECROSS, &D::OnModeClicked)
  ON_CBN_SELCHANGE(D::IDC_KERNEL_TYPE, &D::OnKernelType)
  ON_CBN_SELCHANGE(D::IDC_KERNEL_SUBTYPE, &D::OnKernelSubType)
  ON_EN_CHANGE(D::IDC_SCALE_MIN, &D::OnReadControlsOnly)
  ON_EN_CHANGE(D::IDC_SCALE_STEP_LINEAR, &D::OnReadControlsOnly)
  ON_EN_CHANGE(D::IDC_SCALE_MAX, &D::OnReadControlsOnly)
  ON_BN_CLICKED(D::IDC_FILTER, &D::OnReadControlsOnly)
  ON_BN_CLICKED(D::IDC_DC_OFFSET, &D::OnReadControlsOnly)
  ON_BN_CLICKED(D::IDC_MULTI_TRIAL, &D::OnReadControlsOnly)
  ON_BN_CLICKED(D::IDC_DISCARD, &D::OnReadControlsOnly)
END_MESSAGE_MAP()

CDlgCWTsettings::CDlgCWTsettings() : CDlgCWTsettings(IDD) {}
// The derived dialog comes in through this constructor with its own template id, while the block
// ids stay the same for both.
CDlgCWTsettings::CDlgCWTsettings(UINT templateId)
    : CDlgTimFreqRunOf(templateId, kCwtBlock), CTimFreqCwtKernelControls(0, 0, 0) {}
// The run is ended here rather than left to the base destructors, because the members declared in
// this class still exist at this point and virtual calls still reach its overrides.
CDlgCWTsettings::~CDlgCWTsettings() { finishRun(); }

void CDlgCWTsettings::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  exchangeBlock(pDX);
  DDX_Check(pDX, IDC_MULTI_TRIAL, multiTrialResults);
  DDX_Control(pDX, IDC_KERNEL_TYPE, kernelTypeCombo);
  DDX_Control(pDX, IDC_KERNEL_SUBTYPE, kernelSubTypeCombo);
  DDX_Control(pDX, IDC_MODALITY, modalityCombo);
  DDX_Control(pDX, IDC_ACUM_BINS, acumBinsEdit);
  DDX_Control(pDX, IDC_CHECK_KERNEL, checkKernelButton);
  exchangeFrequencyRows(pDX);
  // DDX_Radio yields the zero-based position in the radio group, not a control id. The template
  // places Sequence before Wavecross although their ids run the other way (1082, then 1081), so
  // mode 2 is sequence and 3 is wave-cross. Reordering the radios in makeTemplate would change
  // what every test of mode means.
  DDX_Radio(pDX, IDC_REAL_TIME, mode);
  DDX_Text(pDX, IDC_TOTAL_BINS, totalBins);
  DDX_Text(pDX, IDC_ACUM_BINS, acumBins);
  DDX_Text(pDX, IDC_ACUM_COUNT, acumCount);
  exchangeSigmas(pDX);
  DDX_Check(pDX, IDC_DC_OFFSET, dcOffset);
  DDX_Check(pDX, IDC_FILTER, filterOn);
  exchangeFirSwitches(pDX);
  DDX_Text(pDX, IDC_STATUS, statusText);
}

BOOL CDlgCWTsettings::OnInitDialog() {
  // The base call fills the edits, and setting an edit's text sends EN_CHANGE. The flag marks
  // those notifications as the dialog's own; applyControls, for one, does not read the controls
  // while it is set.
  writing = true;
  CDialogEx::OnInitDialog();
  fillModalityAndChannelTypes(modalityCombo);
  GetDlgItem(IDC_STOP)->EnableWindow(FALSE);
  // The bins can be typed only in accumulate and sequence mode. The same condition is repeated
  // wherever the mode may have changed.
  acumBinsEdit.SetReadOnly(!(mode == 1 || mode == 2));
  writing = false;
  return TRUE;
}

CCwtData01CMorletqv* CDlgCWTsettings::kernel() { return analyser ? analyser->cwtInit(0) : nullptr; }

// Copies the members, not the controls, so a caller must have read the dialog first. The counts go
// over as they stand and nothing is checked here. kernelToControls is the way back.
void CDlgCWTsettings::controlsToKernel(CCwtData01CMorletqv* w) {
  toKernel(w);
  w->m_timeDataSize = activeSize;
  w->m_sampleRate = sampleRate;
  w->m_spctmStoreType = mode;
  w->m_spctmTimePtsMax = totalBins;
  w->m_spctmTimePtsReq = acumBins;
  w->m_acumCount = static_cast<int>(acumCount);
  w->m_timeStep = static_cast<double>(timeStep);
}

// Takes the kernel's values into the members without showing them; the caller does that with
// write(). A size or rate of zero or less in the kernel leaves the dialog's value alone. The
// active size may become that of an earlier window, so callers that know the present window set it
// again afterwards. The time step is not among the values copied back here.
void CDlgCWTsettings::kernelToControls(CCwtData01CMorletqv* w) {
  activeSize = w->m_timeDataSize > 0 ? w->m_timeDataSize : activeSize;
  if (w->m_sampleRate > 0) sampleRate = w->m_sampleRate;
  fromKernel(w);
  // The clamp keeps the value a valid radio index: a stored 5 becomes 3 and a stored -1 becomes 0.
  mode = std::clamp(w->m_spctmStoreType, 0, 3);
  totalBins = w->m_spctmTimePtsMax;
  acumBins = w->m_spctmTimePtsReq;
  acumCount = w->m_acumCount;
}

void CDlgCWTsettings::updateStatusText() {
  CCwtData01CMorletqv* w = analyser ? analyser->getUsedCwtData() : nullptr;
  if (!w) return;
  // The range shown is what sigma 1, the rate and the window allow, not the band typed by the
  // user. Its upper end lies a little below half the sampling rate: 1000 Hz gives 480.769. Only
  // the ES count depends on the chosen low and high frequency.
  const double low = w->getMinFreq4SigmaSrSample(sigma1, sampleRate, activeSize);
  const INT64 points = w->getSpecSzTime(sampleRate, freqLow, freqHigh, sigma1, activeSize, borderLowFreq);
  statusText.Format("SR:%0.3f FR(%0.3f->%.3f) ES:%I64d", sampleRate, low, sampleRate / 2.08, points);
}

void CDlgCWTsettings::refreshSpectrumCounts() {
  CCwtData01CMorletqv* w = analyser ? analyser->getUsedCwtData() : nullptr;
  if (!w) return;
  // The kernel receives the members before it is asked for anything, and its own counts are read
  // back after the check. What write() shows is therefore the kernel's state, not just the figures
  // worked out in between.
  controlsToKernel(w);
  totalBins = w->getSpctmPts4TmdtszKnlszStep(activeSize, border, timeStep);
  // The floor of 1 protects the integer division below. With 1000 total bins and 300 accumulated
  // ones the count is 3, and the remaining 100 bins are not counted.
  if (acumBins < 1) acumBins = 1;
  acumCount = totalBins / acumBins;
  w->checkDataSzAcmSpctm4Kernel(activeSize, acumBins, mode, false);
  kernelToControls(w);
  write();
}

void CDlgCWTsettings::updateKernelCheck() {
  CCwtData01CMorletqv* w = analyser ? analyser->getUsedCwtData() : nullptr;
  if (!w) return;
  controlsToKernel(w);
  // The parameters are checked only for a band with positive width and at least two rows. For
  // other input, such as a half-typed number, the values just pass to the kernel and back. The
  // caller has to call write().
  if (sampleRate > 0 && freqHigh > freqLow && bands > 1) checkKernelParam(w, sampleRate, false);
  kernelToControls(w);
}

// Hands the dialog's values to the analyser first and to its kernel last. Returns 0 without a
// trial, data set, analyser or kernel; in the last case the analyser's own fields have already
// been set.
int CDlgCWTsettings::applyControls() {
  // During a run or while the dialog fills its own controls, the members are used as they are.
  if (!running && !writing) UpdateData(TRUE);
  if (!checkCurrentTrial() || !dataset || !analyser) return 0;
  CMEGTimFreqAnalyzCWTqv& a = *analyser;
  blockToAnalyser(a, true);
  a.dcOffset = dcOffset;
  a.filterOn = filterOn;
  // The plain dialog stores 0 here. The cross-channel dialog stores its check box, and its
  // beginRun refuses to start when this field is 0.
  a.cmpCCData = computeCrossChannel() ? 1 : 0;
  CCwtData01CMorletqv* w = kernel();
  if (!w) return 0;
  controlsToKernel(w);
  return 1;
}

// The reverse of applyControls: it rebuilds the members from the analyser, derives sizes and times
// from the window, and then fills the lists.
int CDlgCWTsettings::loadFromAnalyser() {
  if (!checkCurrentTrial() || !analyser) return 0;
  CMEGTimFreqAnalyzCWTqv& a = *analyser;
  blockFromAnalyser(a, true, true);
  sampleRate = dataset->getSampleRate();
  activeSize = activeEnd - activeStart + 1;
  windowTimes(activeStart, activeEnd, activeStartMs, activeEndMs, activeMs, true);
  windowTimes(controlStart, controlEnd, controlStartMs, controlEndMs, controlMs, true);
  updateStatusText();
  // With a single trial there is no other trial left to form a result from, so discarding the work
  // trial is switched off.
  if (dataset->getTotalTrial() <= 1) discardWorkTrial = 0;
  dcOffset = a.dcOffset;
  filterOn = a.filterOn;
  // getUsedCwtData is used instead of kernel(), so loading only looks at the kernel already in
  // use; when there is none, the size text says so.
  CCwtData01CMorletqv* w = a.getUsedCwtData();
  if (w) {
    kernelToControls(w);
    // The size is the analyser's window's, whatever window the kernel was last checked for.
    activeSize = activeEnd - activeStart + 1;
    secondSizesText(w);
  } else {
    kernelSizesText = "Kernel has not been initialized";
  }
  // The trigger list reads the controls first: they show the analyser's values by then.
  write();
  fillTriggerList();
  fillTrialList();
  channelTypeCombo.SetCurSel(channelType);
  if (w) showKernelType(w);
  acumBinsEdit.SetReadOnly(!(mode == 1 || mode == 2));
  // The second write shows what the list filling and showKernelType have changed since the first
  // one.
  write();
  return 1;
}

// Sets up the dialog from the range selected in the data set: it settles the window, picks mode
// and counts from its length, lets the kernel derive a band, and finally shows the result. The
// analyser's other settings are not loaded here; loadFromAnalyser does that.
int CDlgCWTsettings::initFromSelection() {
  if (!checkCurrentTrial() || !analyser) return 0;
  CCwtData01CMorletqv* w = kernel();
  if (!w) {
    AfxMessageBox("Initialize CWT data class error!");
    return 0;
  }
  sampleRate = dataset->getSampleRate();
  dataset->getSelect(activeStart, activeEnd);
  // A selection of seven points or fewer is replaced by eight points starting at its old end: 100
  // to 103 becomes 103 to 110. It is read back after being set so that the dialog works with the
  // range the data set really holds.
  if (activeEnd - activeStart + 1 <= 7) {
    activeStart = activeEnd;
    activeEnd = activeStart + 7;
    dataset->setSelect(activeStart, activeEnd);
    dataset->getSelect(activeStart, activeEnd);
  }
  activeSize = activeEnd - activeStart + 1;
  windowTimes(activeStart, activeEnd, activeStartMs, activeEndMs, activeMs, false);
  INT64 n = activeSize;
  // n is the length used for the defaults, not the window itself. A selection of 100000 samples
  // switches to sequence mode with n = 8192 and therefore 2048 accumulated bins, while activeSize
  // stays 100000 until the kernel is read back and is then restored.
  if (n > 8192) {
    mode = 2;
    n = 8192;
  }
  acumCount = 4;
  acumBins = std::min(n / 4, kMaxBins);
  defaultFrequencies(w, n, sampleRate, n);
  checkKernelParam(w, sampleRate, false);
  // The kernel has not been given the counts chosen here: reading it back keeps them.
  const int chosen = mode;
  kernelToControls(w);
  mode = chosen;
  acumCount = 4;
  acumBins = std::min(n / 4, kMaxBins);
  activeSize = activeEnd - activeStart + 1;
  secondSizesText(w);
  // The cross-channel dialog shows the kernel's band; its status hook would replace it by the window's.
  if (isCrossChannel())
    statusText.Format("SR:%0.3f FR(%0.3f -> %.3f)", sampleRate, freqLow, freqHigh);
  else
    updateStatusText();
  // The band is simplified only after the status text has been formatted, so the text keeps the
  // unsimplified figures.
  tfa::simplifyBand(freqLow, freqHigh);
  write();
  showKernelType(w);
  fillTrialList();
  fillTriggerList();
  channelTypeCombo.SetCurSel(channelType);
  acumBinsEdit.SetReadOnly(!(mode == 1 || mode == 2));
  return 1;
}

// Works from cheap tests of the members to the costly kernel steps, and returns 1 only when all
// have passed. Several failures correct a control and still return 0, so the user sees the new
// value and has to start again. OnCheckKernel goes through the same sequence without starting a
// run.
int CDlgCWTsettings::checkBeforeRun() {
  const bool cxc = isCrossChannel();
  if (!checkCurrentTrial()) {
    AfxMessageBox("No MEG data for CWT!?");
    return 0;
  }
  if (dataset->getTotalTrial() <= 1) discardWorkTrial = 0;
  sampleRate = dataset->getSampleRate();
  // Written as a negation so that a rate that is not a number is refused together with zero and
  // negative ones.
  if (!(sampleRate > 0)) return 0;
  if (!kernelReady(analyser)) return 0;
  CTimFreqRunLog log;
  if (!tfa::checkSelection(currentTrial, activeStart, activeEnd, false, log)) {
    AfxMessageBox("Data selection for active error!");
    return 0;
  }
  activeSize = activeEnd - activeStart + 1;
  if (activeSize < 7) {
    AfxMessageBox("The selected time data points seem too small");
    return 0;
  }
  // The cross-channel dialog takes only the accumulated spectrum above the real-time limit.
  if (activeSize > 765536 && (cxc ? mode != 1 : (mode == 0 || mode == 3))) {
    AfxMessageBox(
        "The selected time data points seem too large, you may need to select less or change to accumulated "
        "spectrogram");
    // The mode is corrected but the run is still refused. With 800000 samples in real-time mode
    // the first attempt ends here, and the next one passes this test because mode is 1.
    mode = 1;
    if (!cxc) acumBinsEdit.SetReadOnly(FALSE);
    write();
    return 0;
  }
  if (useControl) {
    if (!tfa::checkSelection(currentTrial, controlStart, controlEnd, false, log)) {
      AfxMessageBox("Data selection for control error!");
      return 0;
    }
    // Both ends belong to the window, hence the +1. An active window of 0 to 999 has 1000 points,
    // so a control window of 2000 to 2998, with 999, is refused.
    controlSize = controlEnd - controlStart + 1;
    if (controlSize != activeSize) {
      AfxMessageBox(
          "The active and control data sizes have to be equal currently!, you may click the Match Act-Ctrl button "
          "to complish this");
      return 0;
    }
  }
  CCwtData01CMorletqv* w = analyser->getUsedCwtData();
  if (!cxc) {
    // This is advice only: the run goes on after the box is closed. Each of the three remedies is
    // computed with the other two quantities left at their present values, so applying one of them
    // is enough.
    const double f = w->getMinFreq4SigmaSrSample(sigma1, sampleRate, activeSize);
    if (f > freqLow) {
      const double s = w->getSigma4SrSaLfSample(sampleRate, freqLow, activeSize);
      const INT64 m = w->getMinSample4SigmaSrLf(sigma1, sampleRate, freqLow);
      CString text;
      text.Format(
          "Solutions for better results: increase sample:%I64d->%I64d; or decrease low-frequency:%f->%f; or reduce "
          "sigma:%f->%f (>1.0)",
          activeSize, m, freqLow, f, sigma1, s);
      AfxMessageBox(text);
    }
  }
  // Sequence mode counts as accumulating in the plain dialog only. The cross-channel dialog treats
  // it like the modes that do not accumulate, so the bin limits below do not apply to it there.
  const bool accumulated = cxc ? mode == 1 : (mode == 1 || mode == 2);
  if (accumulated) {
    if (acumBins < 1) {
      AfxMessageBox("Acumulated spectral bins must be larger than 1");
      return 0;
    }
    if (acumBins > kMaxBins) {
      AfxMessageBox("Acumulated spectral bins may be too large");
      return 0;
    }
    // The border switch is turned on for the user, but the run stops once so that the change is
    // seen; the next attempt passes.
    if (cxc && computeCrossChannel() && !borderLowFreq) {
      borderLowFreq = 1;
      AfxMessageBox("The largest border must be used for accumulated cross-channel computing!");
      write();
      return 0;
    }
  }
  if (tfa::checkWindowStep(accumulated, timeStep, kernelMin, activeSize, false) != tfa::StepFault::none) {
    write();
    return 0;
  }
  w = kernel();
  if (!w) {
    AfxMessageBox("Initializing CWT data failed!");
    return 0;
  }
  // From here on the kernel works with the dialog's values, so the order is fixed: the settings
  // are handed over, the advanced ones are added, parameters and data size are checked against
  // them, and only then is the kernel initialized, computed and given its buffers. Each step
  // relies on the one before, and the first failure ends the sequence.
  if (!applyControls()) return 0;
  analyser->checkSetAdvSet2Cwt();
  // The last argument is true for this check and the data size check below; the updates made while
  // the user edits pass false.
  if (!checkKernelParam(w, sampleRate, true)) {
    AfxMessageBox(cxc ? "Initializing CWT time-data buffer failed!" : "check kernel parameters: failed!");
    return 0;
  }
  if (!w->checkDataSzAcmSpctm4Kernel(activeSize, acumBins, mode, true)) {
    AfxMessageBox(cxc ? "Initializing CWT time-data buffer failed!" : "check data size failed!");
    return 0;
  }
  if (!w->_initKernel()) {
    AfxMessageBox("Initializing CWT kernel failed!");
    return 0;
  }
  if (!w->_computeKernel()) {
    AfxMessageBox(cxc ? "Initializing CWT kernel failed!" : "computing CWT kernel failed!");
    return 0;
  }
  if (!initBuffers(w)) return 0;
  // A result below 3 from the memory check counts as failure, the same threshold the cross-channel
  // beginRun applies to its own memory check.
  return analyser->checkMemoryCwt() >= 3 ? 1 : 0;
}

// Passes false for an ordinary transform; the cross-channel override passes true. Without an
// analyser the result is 0.
int CDlgCWTsettings::beginRun() { return analyser && analyser->beginRun(false); }

// Reads the kernel back so that the dialog shows the values the run ended with. Without a kernel
// the members are simply written out again.
void CDlgCWTsettings::afterRun() {
  if (CCwtData01CMorletqv* w = analyser ? analyser->getUsedCwtData() : nullptr) {
    showKernelType(w);
    kernelToControls(w);
  }
  write();
}

void CDlgCWTsettings::OnOptimize() {
  if (!read() || !checkCurrentTrial() || !analyser) return;
  // The kernel must hold the present window, sigmas and counts before new default frequencies are
  // derived from them. The band the user typed is then replaced and the result read back.
  applyControls();
  CCwtData01CMorletqv* w = analyser->getUsedCwtData();
  if (w) {
    defaultFrequencies(w, activeSize, sampleRate, bands);
    checkKernelParam(w, sampleRate, false);
    kernelToControls(w);
  }
  write();
}

void CDlgCWTsettings::OnCheckKernel() {
  if (!read()) return;
  // The result is not needed here, since nothing is started. The write afterwards shows values
  // that the checks changed in the members.
  checkBeforeRun();
  write();
}

void CDlgCWTsettings::OnAdvanced() { setupAdvanced(advanced); }

void CDlgCWTsettings::OnSetupFilter() { setupFilter(viewerWnd); }

void CDlgCWTsettings::showCoefficients(bool real) {
  CTimFreqTrialFilter* filter = coefficientsFilter();
  if (!filter) return;
  CCwtData01CMorletqv* w = analyser->getUsedCwtData();
  if (!w) return;
  double** arrays = nullptr;
  INT64 rows = 0, cols = 0;
  CString title;
  // The call fills the array pointer, both dimensions and the title, so the view is opened only
  // when it reports success.
  if (w->getSfKtData(arrays, rows, cols, real, title)) filter->showDlgFrqKnlDataView(arrays, rows, cols, title);
}

void CDlgCWTsettings::OnShowReal() { showCoefficients(true); }
void CDlgCWTsettings::OnShowImag() { showCoefficients(false); }

void CDlgCWTsettings::OnFrequencyChanged() {}

// Shared by both frequency edits. EN_CHANGE arrives for each keystroke and also when the dialog
// rewrites an edit, so the value before read() is compared with the one after it, and an unchanged
// number ends the chain.
void CDlgCWTsettings::lowHighChanged(bool low) {
  const double before = low ? freqLow : freqHigh;
  if (!read()) return;
  const double now = low ? freqLow : freqHigh;
  if (now == before || !(now > 0)) return;
  // Unfinished input is left alone instead of being rewritten under the cursor. With a high end of
  // 100, typing 250 as the low end updates the steps at 2 and at 25 but stops here at 250. The
  // member already holds the typed value by then.
  if (low ? !(freqLow < freqHigh) : !(freqHigh > freqLow)) return;
  defaultSteps();
  updateKernelCheck();
  // Formatted after updateKernelCheck so that the sizes belong to the new band.
  if (CCwtData01CMorletqv* w = kernel()) kernelSizesText.Format("KS:%I64d KS2:%I64d", w->m_knlSzHighX, w->m_knlSzLowX);
  write();
}

void CDlgCWTsettings::OnLowChanged() { lowHighChanged(true); }
void CDlgCWTsettings::OnHighChanged() { lowHighChanged(false); }

void CDlgCWTsettings::OnBandsChanged() {
  if (!read()) return;
  // A single band or a band without width keeps the previous steps; the typed number is still
  // written back.
  if (freqHigh > freqLow && bands > 1) {
    defaultSteps();
    updateKernelCheck();
  }
  write();
}

void CDlgCWTsettings::OnLinearStepChanged() {
  // Here the dependence runs the other way: the step is given and the number of bands follows from
  // it.
  if (!read()) return;
  bandsFromStep();
  write();
}

void CDlgCWTsettings::OnSigma1Changed() {
  if (!read()) return;
  if (CCwtData01CMorletqv* w = kernel()) {
    // The sizes come first because the total of bins is computed from the border, which goes with
    // the kernel's size.
    sizesForSigma1(w);
    onCountsChanged(false);
  }
  // The cross-channel status hook sets the band from the window: a sigma leaves it alone there.
  if (!isCrossChannel()) updateStatusText();
  write();
}

void CDlgCWTsettings::OnSigma2Changed() {
  if (!read()) return;
  if (CCwtData01CMorletqv* w = kernel()) sizesForSigma2(w);
  write();
}

// Recomputes the counts in the members only, without passing them to the kernel or showing them;
// each handler calls write() itself. The cross-channel dialog overrides it with a rule that
// depends on the mode.
void CDlgCWTsettings::onCountsChanged(bool timeStepOnly) {
  CCwtData01CMorletqv* w = analyser ? analyser->getUsedCwtData() : nullptr;
  if (!w) return;
  totalBins = w->getSpctmPts4TmdtszKnlszStep(activeSize, border, timeStep);
  // A new time step changes only the total; the accumulation follows the bins' edit.
  if (timeStepOnly) return;
  acumBins = std::max<INT64>(acumBins, 1);
  acumCount = totalBins / acumBins;
}

void CDlgCWTsettings::OnTimeStepChanged() {
  if (!read()) return;
  onCountsChanged(true);
  write();
}

void CDlgCWTsettings::OnAcumBinsChanged() {
  if (!read()) return;
  onCountsChanged(false);
  write();
}

void CDlgCWTsettings::simplifyBandForDisplay() { tfa::simplifyBand(freqLow, freqHigh); }

void CDlgCWTsettings::OnAcumCountChanged() {
  if (!read()) return;
  // The count is a derived figure, so a typed one is replaced: with 1000 total and 250 accumulated
  // bins it returns to 4. Only when the bins are zero or less does the typed count stay, which
  // also avoids dividing by zero.
  if (acumBins > 0) acumCount = totalBins / acumBins;
  write();
}

void CDlgCWTsettings::onCwtAccumulate() {
  if (!checkCurrentTrial()) return;
  applyModeSizes(true);
  // Set after applyModeSizes, because the user may have agreed to a different mode there.
  acumBinsEdit.SetReadOnly(!(mode == 1 || mode == 2));
  write();
}

void CDlgCWTsettings::applyModeSizes(bool askSelectAll) {
  const INT64 n = samplesPerTrial();
  if (mode == 1 || mode == 2) {
    if (!askSelectAll || AfxMessageBox("Would you like to select all data?!", MB_YESNO) == IDYES) {
      activeStart = 0;
      activeEnd = n - 1;
      activeSize = n;
      // A trial of 20000 samples gives 5000 bins, while one of 60000 would give 15000 and is held
      // at 8191, the largest number checkBeforeRun lets through.
      acumBins = std::min(n / 4, kMaxBins);
    }
    // Applies even when the user declines to select all data; only the window and the bins are
    // kept in that case.
    borderLowFreq = 1;
  } else {
    acumBins = activeSize;
    // Exactly 8192 samples pass without a question. For 9000, agreeing sets 8191 bins and
    // accumulate mode, while declining keeps 9000 bins and the chosen mode.
    if (acumBins > 8192 &&
        AfxMessageBox("The data size seems too big, would you like to change to accumulated spectrogram!", MB_YESNO) ==
            IDYES) {
      acumBins = kMaxBins;
      mode = 1;
    }
  }
}

void CDlgCWTsettings::OnModeClicked() {
  // read() has to come first, since it brings the clicked radio into mode. The call is virtual, so
  // each dialog applies its own rule.
  if (read()) onCwtAccumulate();
}

void CDlgCWTsettings::OnKernelType() {
  if (!read()) return;
  if (CCwtData01CMorletqv* w = analyser ? analyser->getUsedCwtData() : nullptr) kernelTypeChosen(w);
  write();
}

void CDlgCWTsettings::OnKernelSubType() {
  if (!read()) return;
  if (CCwtData01CMorletqv* w = analyser ? analyser->getUsedCwtData() : nullptr) kernelSubTypeChosen(w);
  write();
}

// For controls from which nothing else is derived: the members are brought up to date, with no
// recalculation and no write.
void CDlgCWTsettings::OnReadControlsOnly() { read(); }
