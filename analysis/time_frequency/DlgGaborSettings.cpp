// "Gabor Settings": template, data exchange, the transformer exchange, handlers, checks and the
// run; and its cross-channel twin.
#include "analysis/time_frequency/DlgGaborSettings.h"

#include "afx/MessageBox.h"
#include "analysis/time_frequency/DlgTimFreqAnalyzAdvanceSettings.h"
#include "analysis/time_frequency/MEGTimFreqAnalyzGabor.h"
#include "analysis/time_frequency/TimFreqDialogLayout.h"
#include "analysis/time_frequency/TimFreqLinks.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <cmath>

namespace {

using D = CDlgGaborSettings;
using namespace tfa::layout;

// The most accumulated time bins the run check accepts: the 8192 an opening or a mode choice
// would set are refused by it before every run.
constexpr INT64 kMaxBins = 8191;

// Builds both dialogs, so they differ only in their id and the two controls added at the end. The
// twin can therefore use every handler and exchange of the base dialog unchanged. The three mode
// buttons have to stay together and in this order, because DDX_Radio numbers them by position.
afxui::DialogTemplate makeTemplate(bool cxc) {
  afxui::DialogTemplate t;
  t.id = cxc ? CDlgGaborCxcSettings::IDD : D::IDD;
  t.caption = "Gabor Settings";
  t.cx = 520;
  t.cy = 300;
  t.menu = kMenuId;
  t.style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  t.controls = {
      icon("1102", 6, 4),
      group(6, 26, 252, 234, "Time Data Parameters"),
      label(12, 38, 34, "Modality"), combo(D::IDC_MODALITY, 48, 38, 70),
      label(124, 38, 44, "Tral Trigger"), combo(D::IDC_TRIGGER, 170, 38, 82),
      check(D::IDC_GOOD_TRIALS, 12, 54, 56, "Good Trials"), check(D::IDC_RECORDED, 72, 54, 66, "Recorded trials"),
      label(142, 54, 44, "Select Trials"), edit(D::IDC_SELECT_TRIALS, 190, 54, 40, true),
      check(D::IDC_MULTI_TRIAL, 12, 70, 80, "Multi-trial Results"), combo(D::IDC_RESULT_TRIAL, 96, 70, 156),
      check(D::IDC_DISCARD, 12, 86, 180, "Discard Work Trial for Multi-trial Results"),
      check(D::IDC_GOOD_CHANNEL, 12, 102, 56, "Good Channel"), check(D::IDC_VISIBLE, 72, 102, 66, "Visible Channels"),
      combo(D::IDC_CHANNEL_TYPE, 142, 102, 110),
      group(12, 114, 240, 20, "Pre-transforming Process"),
      check(D::IDC_DC_OFFSET, 18, 122, 50, "DC Offset"), check(D::IDC_FILTER, 72, 122, 36, "Filter"),
      button(D::IDC_SETUP_FILTER, 180, 120, 68, "Setup Filter"),
      group(12, 136, 118, 74, "Active Window"),
      label(40, 146, 40, "Start Point"), label(84, 146, 40, "Time (ms)"),
      label(16, 158, 22, "Start"), edit(D::IDC_ACTIVE_START, 40, 158, 40), edit(D::IDC_ACTIVE_START_MS, 84, 158, 42, true),
      label(16, 174, 22, "End"), edit(D::IDC_ACTIVE_END, 40, 174, 40), edit(D::IDC_ACTIVE_END_MS, 84, 174, 42, true),
      label(16, 190, 22, "Size"), edit(D::IDC_ACTIVE_SIZE, 40, 190, 40, true), edit(D::IDC_ACTIVE_MS, 84, 190, 42, true),
      group(134, 136, 118, 74, "Control Window"),
      check(D::IDC_CONTROL_ON, 140, 146, 60, "Control Data"),
      label(138, 158, 22, "Start"), edit(D::IDC_CONTROL_START, 162, 158, 40), edit(D::IDC_CONTROL_START_MS, 206, 158, 42, true),
      label(138, 174, 22, "End"), edit(D::IDC_CONTROL_END, 162, 174, 40), edit(D::IDC_CONTROL_END_MS, 206, 174, 42, true),
      label(138, 190, 22, "Size"), edit(D::IDC_CONTROL_SIZE, 162, 190, 40, true), edit(D::IDC_CONTROL_MS, 206, 190, 42, true),
      button(D::IDC_MATCH, 12, 216, 58, "Match Act-Ctrl"), button(D::IDC_CHECK, 74, 216, 44, "Check Select"),
      button(D::IDC_SELECT_ALL, 122, 216, 42, "Select All"), button(D::IDC_GET_ACTIVE, 168, 216, 42, "Get Data Active"),
      button(D::IDC_GET_CONTROL, 212, 216, 44, "Get Data Control"),
      group(264, 26, 250, 92, "Frequency Parameters"),
      label(268, 38, 36, "Low Freq"), edit(D::IDC_LOW, 306, 38, 44),
      label(354, 38, 36, "High Freq"), edit(D::IDC_HIGH, 392, 38, 44),
      label(440, 38, 26, "Bands"), edit(D::IDC_BANDS, 468, 38, 40),
      label(268, 54, 36, "Low Phi"), edit(D::IDC_LOW_PHI, 306, 54, 44, true),
      label(354, 54, 36, "High Phi"), edit(D::IDC_HIGH_PHI, 392, 54, 44),
      label(440, 54, 26, "Sigma"), edit(D::IDC_SIGMA, 468, 54, 40),
      label(268, 70, 36, "Delta T"), edit(D::IDC_DELTA_T, 306, 70, 44, true),
      label(354, 70, 36, "Delta F"), edit(D::IDC_DELTA_F, 392, 70, 44, true),
      label(440, 70, 26, "Constant"), edit(D::IDC_CONSTANT, 468, 70, 40, true),
      label(268, 86, 36, "Knl/Border"), edit(D::IDC_BORDER, 306, 86, 44),
      label(354, 86, 36, "Scale(Hz)"), edit(D::IDC_SCALE, 392, 86, 44, true),
      edit(D::IDC_SCALE_TEXT, 268, 102, 240, true),
      group(264, 122, 250, 138, "Frequency Parameters"),
      combo(D::IDC_KERNEL_KIND, 270, 134, 80), combo(D::IDC_WINDOW, 354, 134, 80),
      label(270, 150, 44, "Kaiser Alpha"), edit(D::IDC_KAISER, 316, 150, 40),
      label(360, 150, 50, "Gaussian Alpha"), edit(D::IDC_GAUSS, 412, 150, 40),
      check(D::IDC_STEP_POWER, 270, 166, 70, "Freq Step Power"), check(D::IDC_CENTRAL, 344, 166, 70, "Kernel Central"),
      check(D::IDC_NORMAL, 418, 166, 70, "Kernel Normal"), check(D::IDC_OUTLIER, 270, 180, 80, "Remove Outlier"),
      radio(D::IDC_REAL_TIME, 270, 194, 70, "Gabor Real-time", true), radio(D::IDC_ACCUMULATE, 344, 194, 70, "Gabor Accumulate"),
      radio(D::IDC_SEQUENCE, 418, 194, 70, "Gabor Sequence"),
      label(270, 208, 30, "Time Step"), edit(D::IDC_TIME_STEP, 302, 208, 30),
      label(336, 208, 56, "Total Spect Bins"), edit(D::IDC_TOTAL_BINS, 394, 208, 40, true),
      label(270, 224, 56, "Acum Spect Bins"), edit(D::IDC_ACUM_BINS, 328, 224, 40),
      label(372, 224, 50, "Total Accumul"), edit(D::IDC_TOTAL_ACCUM, 424, 224, 40, true),
      button(D::IDC_CHECK_KERNEL, 270, 240, 70, "Check Kernel..."), button(D::IDC_OPTIMIZE, 344, 240, 70, "Optimize Gabor.."),
      button(D::IDC_ADVANCED, 418, 240, 70, "Advanced Set."),
      edit(D::IDC_STATUS, 6, 264, 508, true),
      button(D::IDC_START, 320, 280, 60, "Start"), button(D::IDC_STOP, 386, 280, 60, "Stop"),
      defaultButton(IDOK, 452, 280, 60, "Exit"),
  };
  // Only the twin's template holds these two controls, and only the twin's own exchange and
  // message map refer to them.
  if (cxc) {
    t.controls.push_back(check(D::IDC_COMPUTE_CXC, 12, 244, 70, "Compute CxC..."));
    t.controls.push_back(button(D::IDC_CXC_SETTINGS, 90, 242, 70, "CxC Settings"));
  }
  return t;
}

// Both variants are registered during static initialisation under different ids; the constructor's
// templateId then decides which one a dialog uses.
const afxui::DialogTemplateRegistration registerGabor(makeTemplate(false));
const afxui::DialogTemplateRegistration registerGaborCxc(makeTemplate(true));

const CDlgTimFreqTimeData::BlockIds kGaborBlock{D::IDC_DISCARD, D::IDC_GOOD_CHANNEL, D::IDC_MATCH,
                                                D::IDC_CHECK,   D::IDC_SELECT_ALL,   D::IDC_TIME_STEP};

}  // namespace

IMPLEMENT_DYNAMIC(CDlgGaborSettings, CDlgTimFreqTimeData)

BEGIN_MESSAGE_MAP(CDlgGaborSettings, CDlgTimFreqTimeData)
  ON_BN_CLICKED(D::IDC_STOP, &D::OnStopClicked)
  ON_BN_CLICKED(D::IDC_MATCH, &D::OnMatchClicked)
  ON_BN_CLICKED(D::IDC_CHECK, &D::OnCheckClicked)
  ON_BN_CLICKED(D::IDC_SELECT_ALL, &D::OnSelectAllClicked)
  ON_BN_CLICKED(D::IDC_OPTIMIZE, &D::OnOptimize)
  ON_BN_CLICKED(D::IDC_CHECK_KERNEL, &D::OnCheckKernel)
  ON_BN_CLICKED(D::IDC_ADVANCED, &D::OnAdvanced)
  ON_BN_CLICKED(D::IDC_SETUP_FILTER, &D::OnSetupFilter)
  ON_COMMAND(D::ID_SHOW_REAL, &D::OnShowReal)
  ON_COMMAND(D::ID_SHOW_IMAG, &D::OnShowImag)
  ON_EN_CHANGE(D::IDC_LOW, &D::OnLowChanged)
  ON_EN_CHANGE(D::IDC_HIGH, &D::OnHighChanged)
  ON_EN_CHANGE(D::IDC_BANDS, &D::OnBandsChanged)
  ON_EN_CHANGE(D::IDC_SIGMA, &D::OnSigmaChanged)
  ON_EN_CHANGE(D::IDC_LOW_PHI, &D::OnLowPhiChanged)
  ON_EN_CHANGE(D::IDC_DELTA_T, &D::OnDeltaTChanged)
  ON_EN_CHANGE(D::IDC_DELTA_F, &D::OnDeltaFChanged)
  ON_EN_CHANGE(D::IDC_TIME_STEP, &D::OnTimeStepChanged)
  ON_EN_CHANGE(D::IDC_BORDER, &D::OnBorderChanged)
  ON_EN_CHANGE(D::IDC_ACUM_BINS, &D::OnAcumBinsChanged)
  ON_CBN_SELCHANGE(D::IDC_WINDOW, &D::OnWindowChosen)
  ON_BN_CLICKED(D::IDC_REAL_TIME, &D::onGaborAccumulate)
  ON_BN_CLICKED(D::IDC_ACCUMULATE, &D::onGaborAccumulate)
  ON_BN_CLICKED(D::IDC_SEQUENCE, &D::onGaborAccumulate)
  ON_BN_CLICKED(D::IDC_GOOD_CHANNEL, &D::OnReadOnly)
  ON_BN_CLICKED(D::IDC_FILTER, &D::OnReadOnly)
  ON_BN_CLICKED(D::IDC_DC_OFFSET, &D::OnReadOnly)
END_MESSAGE_MAP()

CDlgGaborSettings::CDlgGaborSettings() : CDlgGaborSettings(IDD) {}
// The constructor both dialogs go through: the plain one passes its own IDD and the twin passes
// another, while the control block and starting values are the same. visibleChannelsOnly is
// cleared so that hidden channels take part from the start.
CDlgGaborSettings::CDlgGaborSettings(UINT templateId)
    : CDlgTimFreqRunOf(templateId, kGaborBlock), CTimFreqGaborKernelControls(0, 0, 0) {
  visibleChannelsOnly = 0;
}
// Runs while the members of this class still exist. For the twin, its own part has already been
// destroyed by the time this is called.
CDlgGaborSettings::~CDlgGaborSettings() { finishRun(); }

void CDlgGaborSettings::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  exchangeBlock(pDX);
  DDX_Control(pDX, IDC_ACUM_BINS, acumBinsEdit);
  DDX_Control(pDX, IDC_KERNEL_KIND, kernelKindCombo);
  DDX_Control(pDX, IDC_WINDOW, windowCombo);
  DDX_Control(pDX, IDC_MODALITY, modalityCombo);
  DDX_Check(pDX, IDC_DC_OFFSET, dcOffset);
  DDX_Check(pDX, IDC_FILTER, filterOn);
  // The first button is named and the others are counted from it, so mode is 0 for real-time, 1
  // for accumulate and 2 for sequence. The tests for mode 1 in this class depend on that order.
  DDX_Radio(pDX, IDC_REAL_TIME, mode);
  DDX_Text(pDX, IDC_TOTAL_BINS, totalBins);
  DDX_Text(pDX, IDC_ACUM_BINS, acumBins);
  DDX_Text(pDX, IDC_TOTAL_ACCUM, totalAccum);
  exchangeKernelRows(pDX, scale, scaleText);
  DDX_Text(pDX, IDC_STATUS, statusText);
}

// The base call attaches the combo boxes through the data exchange, so the lists can be filled
// only after it. No values are written here; initFromSelection and loadFromAnalyser do that once
// they have them.
BOOL CDlgGaborSettings::OnInitDialog() {
  writing = true;
  CDialogEx::OnInitDialog();
  fillModalityAndChannelTypes(modalityCombo);
  tfa::fillGaborKinds(kernelKindCombo, windowCombo);
  GetDlgItem(IDC_STOP)->EnableWindow(FALSE);
  writing = false;
  return TRUE;
}

// Returns null both without an analyser and when the transformer cannot be had, so callers need
// just one test.
CGaborTransformqv* CDlgGaborSettings::transformer() {
  if (!analyser) return nullptr;
  // null after the analyser's own "Initializing Gabor Transformer error!"
  return analyser->getGaborT(1);
}

// Copies the members to the transformer, which must not be null. gaborToControls is the way back,
// and a setting added to one has to be added to the other, or a round trip would lose it.
void CDlgGaborSettings::controlsToGabor(CGaborTransformqv* g) {
  toTransform(g);
  g->m_sampleRate = sampleRate;
  g->m_tau = timeStep;
  g->m_acumMode = mode;
  g->m_timeDataSize = activeSize;
  g->m_spctmTimePtsMax = totalBins;
  g->m_spctmTimePtsReq = acumBins;
  g->m_acumCount = totalAccum;
}

// Overwrites mode, the bin counts and possibly activeSize with the transformer's values. A caller
// that wants to keep its own must save them or work them out again afterwards.
void CDlgGaborSettings::gaborToControls(CGaborTransformqv* g) {
  fromTransform(g);
  timeStep = g->m_tau;
  // Kept within the three radio buttons: a stored 5 becomes 2 and a negative value becomes 0.
  mode = std::clamp(g->m_acumMode, 0, 2);
  // A transformer that has no size yet reports 0, and the window's own count is kept in that case.
  if (g->m_timeDataSize > 0) activeSize = g->m_timeDataSize;
  totalBins = g->m_spctmTimePtsMax;
  acumBins = g->m_spctmTimePtsReq;
  totalAccum = g->m_acumCount;
}

// Works out how many time bins the window yields and how often the accumulated spectrogram is
// filled. In mode 1 the entered acumBins stays: 1000 bins in all with 300 per spectrogram give 3,
// since the division drops the rest. In the other modes acumBins follows the window's size or the
// total, as the argument says.
void CDlgGaborSettings::counts(bool realTimeBinsFromSize) {
  CGaborTransformqv* g = analyser ? analyser->getGaborT(0) : nullptr;
  if (!g) return;
  totalBins = g->getSpctmPts4TmdtszKnlszStep(activeSize, kernelBorder, timeStep);
  if (mode != 1) acumBins = realTimeBinsFromSize ? activeSize : totalBins;
  // Keeps the division below from dividing by zero when the field is empty or zero.
  if (acumBins < 1) acumBins = 1;
  totalAccum = totalBins / acumBins;
}

// Narrows the band to what the window and rate allow, then lets the transformer check the settings
// and takes its answer back. It relies on activeSize being current, because it does not count the
// window itself.
int CDlgGaborSettings::refreshFrequencyRange() {
  if (!checkCurrentTrial()) return 0;
  sampleRate = dataset->getSampleRate();
  windowTimes(activeStart, activeEnd, activeStartMs, activeEndMs, activeMs, true);
  // Rounded up, so the limit stays inside the range: 300 samples at 1000 Hz give 3.33 Hz and a
  // limit of 4 Hz. The high limit is rounded down for the same reason, from 480.77 to 480 Hz.
  if (activeSize > 0 && lowFreq < std::ceil(sampleRate / static_cast<double>(activeSize)))
    lowFreq = std::ceil(sampleRate / static_cast<double>(activeSize));
  if (highFreq > std::floor(sampleRate / 2.08)) highFreq = std::floor(sampleRate / 2.08);
  statusText.Format("SR:%0.3f FR(%0.3f -> %.3f)", sampleRate,
                    activeSize > 0 ? sampleRate / static_cast<double>(activeSize) : 0.0, sampleRate / 2.08);
  // Without an analyser the members are adjusted but nothing is written to the controls, which is
  // why callers such as onMatch write() themselves.
  if (!analyser) return 1;
  CGaborTransformqv* g = transformer();
  if (!g) return 0;
  // The members must reach the transformer before checkGabor4QV runs, and gaborToControls must
  // follow it, so that the dialog shows the values the transformer ended up with.
  controlsToGabor(g);
  totalBins = g->getSpctmPts4TmdtszKnlszStep(activeSize, kernelBorder, timeStep);
  if (mode != 1) acumBins = totalBins;
  if (acumBins < 1) acumBins = 1;
  totalAccum = totalBins / acumBins;
  g->checkGabor4QV(sampleRate, lowFreq, highFreq, bands, kernelBorder, activeSize, mode, acumBins, false);
  gaborToControls(g);
  write();
  return 1;
}

// The size is counted at once, even without a current trial, because the steps below and the
// refresh use it.
void CDlgGaborSettings::onActivePointEdited(bool start) {
  orderActivePoints(start);
  activeSize = activeEnd - activeStart + 1;
  if (checkCurrentTrial()) {
    sampleRate = dataset->getSampleRate();
    windowTimes(activeStart, activeEnd, activeStartMs, activeEndMs, activeMs, true);
  }
  // Moving the end point makes the bins follow the window, except in mode 1, where the number
  // belongs to the user.
  if (!start && mode != 1) acumBins = activeSize;
  // The limits go back to the full range before the refresh, which only narrows them; otherwise a
  // longer window would keep the limits of the shorter one.
  if (activeSize > 0) lowFreq = sampleRate / static_cast<double>(activeSize);
  highFreq = sampleRate / 2.08;
  statusText.Format("SR:%0.3f FR(%0.3f -> %.3f)", sampleRate, lowFreq, highFreq);
  write();
  refreshFrequencyRange();
}

void CDlgGaborSettings::onControlPointEdited(bool start) { orderControlPoints(start); }

// Both sizes are counted again because the match works on the end points only. The last write()
// covers a refresh that ended before writing, for instance when there is no analyser.
void CDlgGaborSettings::onMatch() {
  if (!checkCurrentTrial()) return;
  CTimFreqRunLog log;
  tfa::matchAtiveControl(currentTrial, activeStart, activeEnd, controlStart, controlEnd, log);
  activeSize = activeEnd - activeStart + 1;
  controlSize = controlEnd - controlStart + 1;
  windowTimes(activeStart, activeEnd, activeStartMs, activeEndMs, activeMs, false);
  windowTimes(controlStart, controlEnd, controlStartMs, controlEndMs, controlMs, false);
  refreshFrequencyRange();
  invalidateViewers();
  write();
}

void CDlgGaborSettings::onTakeActive() {
  if (!checkCurrentTrial()) return;
  sampleRate = dataset->getSampleRate();
  dataset->getSelect(activeStart, activeEnd);
  activeSize = activeEnd - activeStart + 1;
  // A selection of 7 samples or fewer is replaced by the whole trial: 100 to 105 becomes 0 to n -
  // 1. The message appears only if the trial itself has fewer than 8 samples, and the window is
  // taken over even then.
  if (activeSize <= 7) {
    const INT64 n = currentTrial->getTotalSample(-1);
    activeStart = 0;
    activeEnd = n - 1;
    activeSize = n;
    if (n < 8) AfxMessageBox("Too few time-data points for Fourier analysis!?");
  }
  windowTimes(activeStart, activeEnd, activeStartMs, activeEndMs, activeMs, false);
  tfa::simplifyBand(lowFreq, highFreq);
  write();
  refreshFrequencyRange();
}

void CDlgGaborSettings::onTakeControl() { takeControlWindow(true); }

void CDlgGaborSettings::onSelectAll() {
  if (!checkCurrentTrial()) return;
  sampleRate = dataset->getSampleRate();
  activeStart = 0;
  // Set before the refresh, which divides the rate by activeSize to find the low limit.
  activeSize = samplesPerTrial();
  activeEnd = activeSize - 1;
  dataset->setSelect(activeStart, activeEnd);
  refreshFrequencyRange();
  // Comes after the refresh has written the controls, so the write() that follows is what shows
  // the simplified band.
  tfa::simplifyBand(lowFreq, highFreq);
  write();
  invalidateViewers();
}

void CDlgGaborSettings::onCheckWindows() {
  if (!checkCurrentTrial()) return;
  // The negated comparison refuses a rate that is not a number as well as zero and negative rates.
  if (!(dataset->getSampleRate() > 0)) {
    AfxMessageBox("Sampling rate must larger than 0!");
    return;
  }
  if (checkWindows()) refreshFrequencyRange();
}

// Everything that can fail is tested before the first value is copied, so a return of 0 leaves the
// analyser's settings as they were. The controls are read only outside a run and a write;
// otherwise the members are used as they stand.
int CDlgGaborSettings::applyControls() {
  if (!running && !writing) UpdateData(TRUE);
  if (!checkCurrentTrial() || !analyser) return 0;
  CGaborTransformqv* g = transformer();
  if (!g) return 0;
  CMEGTimFreqAnalyzGaborqv& a = *analyser;
  blockToAnalyser(a, true);
  a.currentTrial = currentTrial;
  a.dcOffset = dcOffset;
  a.filterOn = filterOn;
  controlsToGabor(g);
  return 1;
}

// Fills the dialog from existing settings: first the window and trials from the analyser, then the
// kernel and bins from its transformer. The status line is formatted in between, so it shows the
// full range of the window.
int CDlgGaborSettings::loadFromAnalyser() {
  if (!checkCurrentTrial() || !analyser) return 0;
  CGaborTransformqv* g = analyser->getGaborT(0);
  if (!g) return 0;
  CMEGTimFreqAnalyzGaborqv& a = *analyser;
  blockFromAnalyser(a, true, true);
  activeSize = activeEnd - activeStart + 1;
  sampleRate = dataset->getSampleRate();
  windowTimes(activeStart, activeEnd, activeStartMs, activeEndMs, activeMs, true);
  windowTimes(controlStart, controlEnd, controlStartMs, controlEndMs, controlMs, true);
  lowFreq = activeSize > 0 ? sampleRate / static_cast<double>(activeSize) : 0;
  highFreq = sampleRate / 2.08;
  statusText.Format("SR:%0.3f FR(%0.3f -> %.3f)", sampleRate, lowFreq, highFreq);
  if (dataset->getTotalTrial() <= 1) discardWorkTrial = 0;
  dcOffset = a.dcOffset;
  filterOn = a.filterOn;
  gaborToControls(g);
  // gaborToControls may have replaced the size with the one the transformer was last given. If
  // that was 4096 and the window is 0 to 999, this line brings it back to 1000.
  activeSize = activeEnd - activeStart + 1;
  // The scale is the rate divided by the border: 1000 Hz and 250 points give 4 Hz. The test keeps
  // a zero border from being used as a divisor.
  if (kernelBorder > 0) scale = sampleRate / static_cast<double>(kernelBorder);
  if (sampleRate > 0) circlesText(scaleText, "KBorderMax", activeSize, sampleRate);
  // The number of accumulated bins can be typed only in mode 1; in the other modes it follows the
  // window.
  acumBinsEdit.SetReadOnly(mode != 1);
  windowCombo.SetCurSel(g->m_windowKind);
  channelTypeCombo.SetCurSel(channelType);
  writeWithLists();
  return 1;
}

// Derives starting settings from the dataset's selection and lets the transformer choose matching
// kernel values. The dialog's mode has to be stored in the transformer before gaborToControls,
// which would otherwise bring back the old one.
int CDlgGaborSettings::initFromSelection() {
  if (!checkCurrentTrial() || !analyser) return 0;
  CGaborTransformqv* g = transformer();
  if (!g) return 0;
  defaultTrialChoice();
  activeFromSelection(7);
  activeSize = activeEnd - activeStart + 1;
  sampleRate = dataset->getSampleRate();
  windowTimes(activeStart, activeEnd, activeStartMs, activeEndMs, activeMs, false);
  INT64 n = activeSize;
  // A window of 20000 samples switches to mode 1 and goes on with n = 8192, so acumBins becomes
  // 8191 and the low limit at 1000 Hz about 0.122 Hz. activeSize itself still covers the whole
  // window.
  if (n > 8192) {
    mode = 1;
    n = 8192;
  }
  acumBins = std::min<INT64>(n, kMaxBins);
  lowFreq = n > 0 ? sampleRate / static_cast<double>(n) : 0;
  g->m_acumMode = mode;
  g->getFreq4SzSrFb(activeSize, sampleRate, n, false);
  // Saved across gaborToControls, which overwrites acumBins with the count the transformer holds.
  const INT64 bins = acumBins;
  gaborToControls(g);
  acumBins = bins;
  activeSize = activeEnd - activeStart + 1;
  statusText.Format("SR:%0.3f FR(%0.3f -> %.3f)", sampleRate, lowFreq, highFreq);
  if (kernelBorder > 0) scale = sampleRate / static_cast<double>(kernelBorder);
  if (sampleRate > 0) scalesText(scaleText, sampleRate, false);
  tfa::simplifyBand(lowFreq, highFreq);
  write();
  fillTriggerList();
  fillTrialList();
  acumBinsEdit.SetReadOnly(mode != 1);
  return 1;
}

// The checks go from the outside in: dataset, transformer, windows, step, band, bins and kernel
// border, and only then is the transformer prepared. Several refusals also correct the value and
// show it, but still return 0, so the user sees the change before starting again.
int CDlgGaborSettings::checkBeforeRun() {
  if (!checkRunDataset()) return 0;
  if (!transformerReady(analyser)) return 0;
  applyControls();
  // Passing activeSize itself lets the check put the counted size into it, and everything below
  // uses that count.
  if (!checkActiveWindow(activeSize)) return 0;
  CString text;
  CTimFreqRunLog log;
  switch (tfa::checkWindowStep(mode == 1, timeStep, kernelBorder, activeSize, true)) {
    case tfa::StepFault::none: break;
    // Too many samples for the present mode: the dialog changes to mode 1 and unlocks the bins
    // field, then stops like any other step fault, so the user can set the bins first.
    case tfa::StepFault::tooManySamples:
      mode = 1;
      acumBinsEdit.SetReadOnly(FALSE);
      [[fallthrough]];
    case tfa::StepFault::step: write(); return 0;
  }
  // Compared only when control data are switched on; the two windows must then hold the same
  // number of samples.
  if (useControl && tfa::checkSelection(currentTrial, controlStart, controlEnd, false, log) != activeSize) {
    AfxMessageBox("The active and control size must be the same currently, Please match Active and  Control data size!");
    write();
    return 0;
  }
  // The ceiling is a trillionth above the top, which admits a high limit equal to the top despite
  // rounding in the last digits.
  const double top = sampleRate / 2.08, ceiling = top * (1 + 1e-12);
  if (!checkRangeAndBands(top, ceiling)) return 0;
  if (acumBins <= 0) {
    AfxMessageBox("The size of the accumulated spectrogram must be larger than 1");
    acumBins = 1;
    write();
    return 0;
  }
  // The value is brought down to the largest accepted count, so an unchanged second start passes
  // this test.
  if (acumBins > 8191) {
    AfxMessageBox("The size of the accumulated spectrogram seems too big");
    acumBins = 8191;
    write();
    return 0;
  }
  // Against the real half of the window: for an odd size N the border (N - 1) / 2 lies below it.
  if (kernelBorder <= 0 || 2 * kernelBorder >= activeSize) {
    text.Format("The size of the kernel-border should be in 1-%I64d", activeSize / 2);
    AfxMessageBox(text);
    // Half the window stays; a larger border becomes ceil(size / 2).
    if (kernelBorder <= 0)
      kernelBorder = 1;
    else if (2 * kernelBorder > activeSize)
      kernelBorder = (activeSize + 1) / 2;
    write();
    return 0;
  }
  scale = sampleRate / static_cast<double>(kernelBorder);
  if (!kernelSizeAccepted(sampleRate)) return 0;
  CGaborTransformqv* g = analyser->getGaborT(0);
  // Copied a second time because the checks since applyControls may have changed members. The
  // preparation below must work with the final values.
  controlsToGabor(g);
  analyser->checkSetAdvSet2Gb();
  if (!prepareTransformer(g, sampleRate, top, activeSize, mode, acumBins)) return 0;
  // Memory is checked last, when the transformer has been prepared with its final sizes. A result
  // below 3 stops the run, the same threshold the twin uses for its cross-channel memory.
  return analyser->checkMemoryGB() >= 3 ? 1 : 0;
}

int CDlgGaborSettings::beginRun() { return analyser && analyser->beginRun(false); }

// Runs the full check without starting the worker. The final write() shows values adjusted on the
// paths that do not write themselves.
void CDlgGaborSettings::OnCheckKernel() {
  if (!read()) return;
  checkBeforeRun();
  write();
}

// Lets the transformer choose its parameters for the present window. More than 8192 samples force
// mode 1; below that, modes 0 and 2 start from one cycle per window, for example 2 Hz for 500
// samples at 1000 Hz. The size is counted again afterwards because gaborToControls can replace it.
void CDlgGaborSettings::OnOptimize() {
  if (!read() || !checkCurrentTrial()) return;
  if (activeSize > 8192)
    mode = 1;
  else if (mode != 1 && activeSize > 0)
    lowFreq = sampleRate / static_cast<double>(activeSize);
  sampleRate = dataset->getSampleRate();
  CGaborTransformqv* g = transformer();
  if (g) {
    g->m_acumMode = mode;
    g->defaultGaborParameter(lowFreq, sampleRate, activeSize, acumBins, false);
    gaborToControls(g);
    activeSize = activeEnd - activeStart + 1;
  }
  write();
}

void CDlgGaborSettings::OnAdvanced() { setupAdvanced(advanced); }

void CDlgGaborSettings::OnSetupFilter() { setupFilter(callerWnd); }

void CDlgGaborSettings::showCoefficients(bool real) {
  CTimFreqTrialFilter* filter = coefficientsFilter();
  if (!filter) return;
  CGaborTransformqv* g = analyser->getGaborT(0);
  // Both parts must exist even though only one is shown, and both are displayed with the same row
  // and column counts.
  if (!g || !g->m_knlReal || !g->m_knlImag) return;
  filter->showDlgFrqKnlDataView(real ? g->m_knlReal : g->m_knlImag, g->m_knlBufRows, g->m_knlBufCols,
                                          g->m_name);
}

void CDlgGaborSettings::OnShowReal() { showCoefficients(true); }
void CDlgGaborSettings::OnShowImag() { showCoefficients(false); }

void CDlgGaborSettings::OnLowChanged() {
  if (!read()) return;
  if (checkCurrentTrial()) {
    sampleRate = dataset->getSampleRate();
    // The transformer is handed over as a function, so it is fetched, with any error message that
    // brings, only if the called code asks for it.
    lowEdgeEdited(sampleRate, [this] { return transformer(); });
  }
  write();
}

void CDlgGaborSettings::OnHighChanged() {
  if (!read()) return;
  if (checkCurrentTrial()) {
    sampleRate = dataset->getSampleRate();
    highEdgeEdited(sampleRate, [this] { return transformer(); }, timeStep, activeSize, acumBins);
  }
  write();
}

void CDlgGaborSettings::OnBandsChanged() {
  if (!read()) return;
  if (checkCurrentTrial())
    if (CGaborTransformqv* g = transformer()) recheckWidth(g, timeStep, activeSize, acumBins, sampleRate);
  write();
}

// Uses the rate the dialog already holds and needs no current trial, unlike the handlers for the
// band limits.
void CDlgGaborSettings::OnSigmaChanged() {
  if (!read()) return;
  sigmaEdited(sampleRate, [this] { return transformer(); });
  write();
}

// Low phi is the low limit as a fraction of the sampling rate: 0.01 at 1000 Hz sets 10 Hz. If
// lowPhiEdited returns false, the write() is skipped and the fields stay as typed.
void CDlgGaborSettings::OnLowPhiChanged() {
  if (!read()) return;
  if (checkCurrentTrial()) sampleRate = dataset->getSampleRate();
  lowFreq = lowPhi * sampleRate;
  if (!lowPhiEdited(
          sampleRate, [this] { return analyser ? analyser->getGaborT(0) : nullptr; }, activeSize, mode, acumBins,
          [this](CGaborTransformqv* g) { gaborToControls(g); }))
    return;
  write();
}

// Serves both delta fields; the flag says whether the time or the frequency width was edited. The
// last argument lets the called code bring the transformer's values back into this dialog's
// members.
void CDlgGaborSettings::deltaChanged(bool time) {
  if (!read()) return;
  if (checkCurrentTrial()) {
    sampleRate = dataset->getSampleRate();
    deltaEdited(time, sampleRate, [this] { return transformer(); }, activeSize, mode, acumBins,
                [this](CGaborTransformqv* g) { gaborToControls(g); });
  }
  write();
}

void CDlgGaborSettings::OnDeltaTChanged() { deltaChanged(true); }
void CDlgGaborSettings::OnDeltaFChanged() { deltaChanged(false); }

// A new step changes how many time bins the window yields, so the counts are worked out again;
// with a zero rate they are left alone.
void CDlgGaborSettings::OnTimeStepChanged() {
  if (!read()) return;
  if (checkCurrentTrial()) {
    sampleRate = dataset->getSampleRate();
    if (sampleRate != 0) counts(true);
  }
  write();
}

void CDlgGaborSettings::OnBorderChanged() {
  if (!read()) return;
  // A zero or negative border leaves the previous scale and counts in place, which also avoids a
  // division by zero while the field is being edited.
  if (kernelBorder > 0) {
    scale = sampleRate / static_cast<double>(kernelBorder);
    if (transformer()) counts(true);
  }
  if (sampleRate > 0) scalesText(scaleText, sampleRate, true);
  write();
}

// In mode 1 the typed number is kept and only the totals change; in the other modes counts() puts
// the window's size back.
void CDlgGaborSettings::OnAcumBinsChanged() {
  if (!read()) return;
  if (transformer()) counts(true);
  write();
}

// The choice goes straight to the transformer, since this dialog keeps no member for it;
// loadFromAnalyser selects it again from there. A negative index means that nothing is selected.
void CDlgGaborSettings::OnWindowChosen() {
  if (running) return;
  const int sel = windowCombo.GetCurSel();
  if (sel < 0 || !analyser) return;
  if (CGaborTransformqv* g = transformer()) g->m_windowKind = sel;
}

// All three mode buttons arrive here, and read() has already put the new choice into mode.
// Real-time takes one bin per sample and offers mode 1 above 8192 samples; the other two modes
// offer the whole trial instead. Answering no leaves the window and the bins as they were.
void CDlgGaborSettings::onGaborAccumulate() {
  if (!read() || !checkCurrentTrial()) return;
  const INT64 n = samplesPerTrial();
  if (mode == 0) {
    acumBins = activeSize;
    if (acumBins > 8192 &&
        AfxMessageBox("The data size seems too big, would you like to change to accumulated spectrogram!", MB_YESNO) ==
            IDYES) {
      acumBins = kMaxBins;
      mode = 1;
    }
  } else if (AfxMessageBox("Would you like to select all data?!", MB_YESNO) == IDYES) {
    activeStart = 0;
    activeEnd = n - 1;
    activeSize = n;
    // A quarter of the trial, up to the limit: 4000 samples give 1000 bins and 40000 give 8191. In
    // sequence mode the refresh below then replaces this with the total, because only mode 1 keeps
    // its own count.
    acumBins = std::min<INT64>(n / 4, kMaxBins);
    refreshFrequencyRange();
  }
  acumBinsEdit.SetReadOnly(mode == 0);
  write();
}

void CDlgGaborSettings::OnReadOnly() { read(); }

// ---- The cross-channel twin ----

IMPLEMENT_DYNAMIC(CDlgGaborCxcSettings, CDlgGaborSettings)

BEGIN_MESSAGE_MAP(CDlgGaborCxcSettings, CDlgGaborSettings)
  ON_BN_CLICKED(CDlgGaborCxcSettings::IDC_CXC_SETTINGS, &CDlgGaborCxcSettings::OnCxcSettings)
END_MESSAGE_MAP()

CDlgGaborCxcSettings::CDlgGaborCxcSettings() : CDlgGaborSettings(IDD) {}

// The base exchange runs first and covers every shared control. Because this function is virtual,
// a read or write started in the base class also carries the extra switch.
void CDlgGaborCxcSettings::DoDataExchange(CDataExchange* pDX) {
  CDlgGaborSettings::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_COMPUTE_CXC, computeCxC);
}

// The base version has already written the controls, but before computeCxC was loaded, so a second
// write() is needed to show the switch. Its success also means that the analyser exists.
int CDlgGaborCxcSettings::loadFromAnalyser() {
  if (!CDlgGaborSettings::loadFromAnalyser()) return 0;
  computeCxC = analyser->cmpCCData;
  write();
  return 1;
}

// The base call reads the controls through the virtual exchange, so computeCxC is up to date by
// the time it is copied below.
int CDlgGaborCxcSettings::applyControls() {
  if (!CDlgGaborSettings::applyControls()) return 0;
  // The switch reaches the analyser with every apply, so reopening the dialog shows it as left.
  analyser->cmpCCData = computeCxC;
  return 1;
}

// The settings and memory are checked here, before the worker starts: a worker would show the
// boxes off the user-interface thread.
int CDlgGaborCxcSettings::beginRun() {
  if (!analyser) return 0;
  // Both are needed: the cross-channel settings object must exist and the switch must be on.
  // Otherwise the run ends here instead of falling back to a plain Gabor run.
  if (!analyser->ccdPrcs || !analyser->cmpCCData) {
    AfxMessageBox("The settings are not for computing cross-channel spectrogram!?");
    return 0;
  }
  if (analyser->checkMemoryGBccd() < 3) {
    AfxMessageBox("Not enough memory for cross-channel spectral computing!");
    return 0;
  }
  // The argument sets this run apart from the base dialog's, which passes false.
  return analyser->beginRun(true);
}

void CDlgGaborCxcSettings::OnCxcSettings() {
  if (!read()) return;
  // Without a cross-channel settings object the button does nothing and gives no message.
  if (analyser && analyser->ccdPrcs) analyser->ccdPrcs->showDlgCwtGbtCCDSet(datasetList);
}
