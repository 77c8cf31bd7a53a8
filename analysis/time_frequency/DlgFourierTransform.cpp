// "Fourier Transform Settings" and "Hilbert Transform Settings": templates, data exchange,
// handlers, checks and the runs.
#include "analysis/time_frequency/DlgFourierTransform.h"

#include "afx/MessageBox.h"
#include "analysis/time_frequency/MEGFourierTransform.h"
#include "analysis/time_frequency/MEGHilbertTransform.h"
#include "analysis/time_frequency/TimFreqDialogLayout.h"
#include "analysis/time_frequency/TimFreqKernelControls.h"
#include "analysis/time_frequency/TimFreqLinks.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/wave2d/DatasetSwitches.h"

#include <algorithm>
#include <cmath>

namespace {

using F = CDlgFourierTransform;
using H = CDlgHilbertTransform;
using namespace tfa::layout;

// The rows both templates share: trials, channels, the active window and the run buttons.
void commonRows(afxui::DialogTemplate& t, bool controlWindow) {
  // This assignment replaces the whole control list, so both template builders call commonRows
  // first and append their own rows afterwards. The ids are taken through F, yet they hold for the
  // Hilbert dialog too, because both classes inherit them from shared bases.
  t.controls = {
      label(8, 8, 34, "Modality"), combo(F::IDC_MODALITY, 44, 8, 70),
      label(120, 8, 44, "Trial Trigger"), combo(F::IDC_TRIGGER, 166, 8, 90),
      check(F::IDC_GOOD_TRIALS, 8, 24, 56, "Good Trials"), check(F::IDC_RECORDED, 68, 24, 66, "Recorded trials"),
      label(138, 24, 44, "Select Trials"), edit(F::IDC_SELECT_TRIALS, 186, 24, 40, true),
      check(F::IDC_MULTI_TRIAL, 8, 40, 80, "Multi-trial Results"), combo(F::IDC_RESULT_TRIAL, 92, 40, 164),
      check(F::IDC_DISCARD, 8, 56, 180, "Discard Work Trial for Multi-trial Results"),
      check(F::IDC_GOOD_CHANNEL, 8, 72, 56, "Good Channel"), check(F::IDC_VISIBLE, 68, 72, 66, "Visible Channels"),
      combo(F::IDC_CHANNEL_TYPE, 138, 72, 118),
      check(F::IDC_DC_OFFSET, 8, 88, 50, "DC Offset"), check(F::IDC_FILTER, 62, 88, 36, "Filter"),
      button(F::IDC_SETUP_FILTER, 186, 86, 70, "Setup Filter"),
      label(40, 104, 40, "Points"), label(84, 104, 40, "Time (ms)"),
      label(8, 116, 30, "Start Point"), edit(F::IDC_ACTIVE_START, 40, 116, 40), edit(F::IDC_ACTIVE_START_MS, 84, 116, 42, true),
      label(8, 132, 30, "End Point"), edit(F::IDC_ACTIVE_END, 40, 132, 40), edit(F::IDC_ACTIVE_END_MS, 84, 132, 42, true),
      label(8, 148, 30, "Select Size"), edit(F::IDC_ACTIVE_SIZE, 40, 148, 40, true), edit(F::IDC_ACTIVE_MS, 84, 148, 42, true),
      button(F::IDC_CHECK, 8, 168, 56, "Check Select"), button(F::IDC_SELECT_ALL, 68, 168, 56, "Select All"),
      button(F::IDC_GET_ACTIVE, 128, 168, 60, "Get Data Active"),
      edit(F::IDC_INFO, 8, 188, 248, true),
      button(F::IDC_CHECK_KERNEL, 8, 206, 60, "Check Kernel..."), button(F::IDC_START, 72, 206, 56, "Start"),
      button(F::IDC_STOP, 132, 206, 56, "Stop"), defaultButton(IDOK, 200, 206, 56, "Exit"),
  };
  // Only the Fourier dialog compares against a control window. The Hilbert builder passes false
  // and that area stays empty.
  if (controlWindow) {
    // These columns fit to the right of the active window's: its time fields end at 84 + 42 = 126
    // and the control fields begin at 134. The button at 192 likewise clears "Get Data Active",
    // which ends at 128 + 60 = 188.
    const afxui::DialogControl more[] = {
        check(F::IDC_CONTROL_ON, 134, 90, 50, "Control Data"),
        label(134, 104, 40, "Points"), label(178, 104, 42, "Time(ms)"),
        edit(F::IDC_CONTROL_START, 134, 116, 40), edit(F::IDC_CONTROL_START_MS, 178, 116, 42, true),
        edit(F::IDC_CONTROL_END, 134, 132, 40), edit(F::IDC_CONTROL_END_MS, 178, 132, 42, true),
        edit(F::IDC_CONTROL_SIZE, 134, 148, 40, true), edit(F::IDC_CONTROL_MS, 178, 148, 42, true),
        button(F::IDC_GET_CONTROL, 192, 168, 64, "Get Data Control"),
    };
    t.controls.insert(t.controls.end(), std::begin(more), std::end(more));
  }
}

afxui::DialogTemplate fourierTemplate() {
  afxui::DialogTemplate t;
  t.id = F::IDD;
  t.caption = "Fourier Transform Settings";
  t.cx = 370;
  t.cy = 226;
  t.menu = tfa::layout::kMenuId;
  t.style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  // Has to come before the insert below, since commonRows overwrites t.controls. The shared rows
  // reach x = 256, so this dialog's own column starts at 262 and ends at 362, inside the width of
  // 370.
  commonRows(t, true);
  const afxui::DialogControl more[] = {
      icon("1104", 262, 4),
      button(F::IDC_MATCH, 262, 166, 100, "Match Act-Ctrl"), button(F::IDC_SELECT_FFT, 262, 146, 100, "Select for FFT"),
      label(262, 30, 40, "Low Freq"), edit(F::IDC_LOW, 306, 30, 56, true),
      label(262, 46, 40, "High Freq"), edit(F::IDC_HIGH, 306, 46, 56, true),
      label(262, 62, 40, "Bands"), edit(F::IDC_BANDS, 306, 62, 56, true),
      label(262, 78, 40, "Power of 2"), edit(F::IDC_FFT_SIZE, 306, 78, 56, true),
      combo(F::IDC_METHOD, 262, 96, 100), combo(F::IDC_VARIANT, 262, 114, 100),
  };
  t.controls.insert(t.controls.end(), std::begin(more), std::end(more));
  return t;
}

// Same frame and shared rows as the Fourier template, but with no control window, match button or
// transform size. The two combo boxes reuse the numbers 1042 and 1044, which the Fourier dialog
// gives to its method and variant; the ids need to be unique only within one dialog.
afxui::DialogTemplate hilbertTemplate() {
  afxui::DialogTemplate t;
  t.id = H::IDD;
  t.caption = "Hilbert Transform Settings";
  t.cx = 370;
  t.cy = 226;
  t.menu = tfa::layout::kMenuId;
  t.style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  commonRows(t, false);
  const afxui::DialogControl more[] = {
      icon("1102", 262, 4),
      label(262, 30, 40, "Low Freq"), edit(H::IDC_LOW, 306, 30, 56),
      label(262, 46, 40, "High Freq"), edit(H::IDC_HIGH, 306, 46, 56),
      label(262, 62, 40, "Bands"), edit(H::IDC_BANDS, 306, 62, 56),
      combo(H::IDC_ALGORITHM, 262, 96, 100), combo(H::IDC_WINDOW, 262, 114, 100),
  };
  t.controls.insert(t.controls.end(), std::begin(more), std::end(more));
  return t;
}

// These are namespace-scope objects, so their constructors hand over both templates during static
// initialisation, before ordinary program code opens a dialog by its id.
const afxui::DialogTemplateRegistration registerFourier(fourierTemplate());
const afxui::DialogTemplateRegistration registerHilbert(hilbertTemplate());

const CDlgTimFreqTimeData::BlockIds kFourierBlock{F::IDC_DISCARD, F::IDC_GOOD_CHANNEL, F::IDC_MATCH,
                                                  F::IDC_CHECK,   F::IDC_SELECT_ALL,   0, true};
// The zero stands in the place where the Fourier block names its match button, which this template
// does not have. The values are positional, so a changed order would attach the wrong control.
const CDlgTimFreqTimeData::BlockIds kHilbertBlock{H::IDC_DISCARD, H::IDC_GOOD_CHANNEL, 0,
                                                  H::IDC_CHECK,   H::IDC_SELECT_ALL,   0, false};

}  // namespace

// ---- Fourier ----

IMPLEMENT_DYNAMIC(CDlgFourierTransform, CDlgTimFreqTimeData)

BEGIN_MESSAGE_MAP(CDlgFourierTransform, CDlgTimFreqTimeData)
  ON_BN_CLICKED(F::IDC_STOP, &F::OnStopClicked)
  ON_BN_CLICKED(F::IDC_MATCH, &F::OnMatchClicked)
  ON_BN_CLICKED(F::IDC_CHECK, &F::OnCheckClicked)
  ON_BN_CLICKED(F::IDC_SELECT_ALL, &F::OnSelectAllClicked)
  ON_BN_CLICKED(F::IDC_SELECT_FFT, &F::OnSelectForFft)
  ON_BN_CLICKED(F::IDC_SETUP_FILTER, &F::OnSetupFilter)
  ON_BN_CLICKED(F::IDC_CHECK_KERNEL, &F::OnCheckKernel)
  ON_EN_CHANGE(F::IDC_LOW, &F::OnFrequencyEdited)
  ON_EN_CHANGE(F::IDC_HIGH, &F::OnFrequencyEdited)
  ON_EN_CHANGE(F::IDC_BANDS, &F::OnFrequencyEdited)
  ON_CBN_SELCHANGE(F::IDC_METHOD, &F::OnMethodChosen)
  ON_CBN_SELCHANGE(F::IDC_VARIANT, &F::OnMethodChosen)
  ON_COMMAND(F::ID_SHOW_REAL, &F::OnMenuCoefficients)
  ON_COMMAND(F::ID_SHOW_IMAG, &F::OnMenuCoefficients)
  ON_BN_CLICKED(F::IDC_GOOD_CHANNEL, &F::OnReadOnly)
  ON_BN_CLICKED(F::IDC_FILTER, &F::OnReadOnly)
  ON_BN_CLICKED(F::IDC_DC_OFFSET, &F::OnReadOnly)
END_MESSAGE_MAP()

CDlgFourierTransform::CDlgFourierTransform() : CDlgTimFreqTransformOf(IDD, kFourierBlock) {}
// Called from this destructor rather than left to a base one, because the members and overrides of
// this class still exist here and are gone once a base destructor runs.
CDlgFourierTransform::~CDlgFourierTransform() { finishRun(); }

// The template body can stay in this source file because both dialogs that call it are implemented
// here. A call from another source file would need the definition to be visible or an explicit
// instantiation. Members of the base are reached through this->, since that base depends on A and
// plain names would not be looked up in it.
template <class A>
void CDlgTimFreqTransformOf<A>::checkTransformWindows(bool ownRateCounts, bool withControl) {
  if (!this->checkCurrentTrial()) return;
  const INT64 total = this->samplesPerTrial();
  if (total <= 2) {
    AfxMessageBox("Too few time data to calculate frequency data!");
    return;
  }
  // Written as a negated "greater than", so a rate that is not a number is refused together with
  // zero and negative ones. With ownRateCounts a positive rate held by the dialog is enough;
  // without it only the dataset's rate is asked.
  if (!(ownRateCounts && this->sampleRate > 0) && !(this->dataset->getSampleRate() > 0)) {
    AfxMessageBox("Sampling rate must larger than 0!");
    return;
  }
  this->clampWindow(this->activeStart, this->activeEnd, total);
  // Both ends belong to the window, so a difference of 6 means 7 samples and is refused, while 0
  // to 7 gives 8 and passes. The write() shows the clamped points, but the dataset's selection is
  // left as it was.
  if (this->activeEnd - this->activeStart <= 6) {
    AfxMessageBox("Too few time data to calculate frequency data!");
    this->write();
    return;
  }
  this->activeSize = this->activeEnd - this->activeStart + 1;
  // The selection is stored before the redraws are requested, so that the views find the new
  // window when they paint.
  this->dataset->setSelect(this->activeStart, this->activeEnd);
  wave2d::requestMainRedraw(this->dataset);
  this->invalidateViewers();
  // A refused control window ends the check here, but the active window has already been selected
  // in the dataset and stays so.
  if (withControl && !this->checkControlWindow(total)) return;
  refreshFrequencyRange();
}

// The refresh writes the controls before simplifyBand changes the band, so a caller has to write()
// once more to show the simplified limits. The refresh also only narrows the band: a low limit of
// 2 Hz stays at 2 Hz even if the whole trial would allow 1 Hz.
template <class A>
bool CDlgTimFreqTransformOf<A>::selectWholeTrial() {
  if (!this->checkCurrentTrial()) return false;
  this->activeStart = 0;
  this->activeEnd = this->samplesPerTrial() - 1;
  this->dataset->setSelect(this->activeStart, this->activeEnd);
  refreshFrequencyRange();
  tfa::simplifyBand(lowFreq, highFreq);
  return true;
}

void CDlgFourierTransform::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  exchangeBlock(pDX);
  DDX_Control(pDX, IDC_METHOD, methodCombo);
  DDX_Control(pDX, IDC_VARIANT, variantCombo);
  DDX_Control(pDX, IDC_MODALITY, modalityCombo);
  exchangeSwitchRows(pDX);
  DDX_Text(pDX, IDC_FFT_SIZE, fftSize);
  exchangeFrequencyRows(pDX);
  DDX_CBIndex(pDX, IDC_METHOD, ftMethod);
  DDX_CBIndex(pDX, IDC_VARIANT, ftVariant);
}

// The combo boxes are attached to their windows by the data exchange inside
// CDialogEx::OnInitDialog, so strings can be added only after that call. While writing is set,
// applyControls does not read the half-filled controls back into the members.
BOOL CDlgFourierTransform::OnInitDialog() {
  writing = true;
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(1104), TRUE);
  // The position in each list is the value kept in ftMethod and ftVariant and copied to the
  // analyser: 0 for FFT and 1 for DFT. Reordering the strings would change what a stored setting
  // selects.
  methodCombo.AddString("FFT");
  methodCombo.AddString("DFT");
  methodCombo.SetCurSel(0);
  variantCombo.AddString("Standard");
  variantCombo.AddString("Professional");
  variantCombo.SetCurSel(0);
  fillModalityAndChannelTypes(modalityCombo);
  GetDlgItem(IDC_STOP)->EnableWindow(FALSE);
  writing = false;
  // The first exchange ran while the lists were still empty, so the indexes could not be selected
  // then. This second one puts the members into the filled lists.
  write();
  return TRUE;
}

// Expects the window's points and sampleRate to be current, and changes members only, so callers
// write() afterwards. Points 100 to 1099 give 1000 samples and 500 bands; if the transform size
// comes out as 1024, the information line shows 24 as the difference. The lower bound of 1 keeps
// an empty or reversed window from asking for a transform of zero or negative size.
void CDlgFourierTransform::derivedValues() {
  activeSize = activeEnd - activeStart + 1;
  bands = activeSize / 2;
  fftSize = CSignalProcessBasicqv::getSizeFftCeiling(std::max<INT64>(activeSize, 1));
  infoText.Format("SR:%0.3f Size(%I64d -> %I64d (%I64d)", sampleRate, activeSize, fftSize, fftSize - activeSize);
}

// Only narrows the band: the low limit is rounded up and the high limit down, so both stay inside
// what the window and rate allow. At 1000 Hz with 300 samples, 3.33 Hz becomes 4 Hz and the top is
// 500 Hz. A caller that wants the band to widen again must reset the limits first, as
// onActivePointEdited does.
int CDlgFourierTransform::refreshFrequencyRange() {
  if (!checkCurrentTrial()) return 0;
  sampleRate = dataset->getSampleRate();
  windowTimes(activeStart, activeEnd, activeStartMs, activeEndMs, activeMs, true);
  if (activeSize > 0) lowFreq = std::max(lowFreq, std::ceil(sampleRate / static_cast<double>(activeSize)));
  highFreq = std::min(highFreq, std::floor(sampleRate * 0.5));
  derivedValues();
  if (analyser) analyser->getFt(true);
  write();
  return 1;
}

// During a run or a write the members are passed on as they stand, without reading the controls.
// The transformer is obtained before anything is copied, so a return of 0 leaves the analyser's
// settings untouched.
int CDlgFourierTransform::applyControls() {
  if (!running && !writing) UpdateData(TRUE);
  if (!analyser || !analyser->getFt(true)) return 0;
  CMEGFourierTransformqv& a = *analyser;
  blockToAnalyser(a, true);
  a.currentTrial = currentTrial;
  a.dcOffset = dcOffset;
  a.filterOn = filterOn;
  a.ftMethod = ftMethod;
  a.ftVariant = ftVariant;
  return 1;
}

// Sets the dialog up from the dataset's selection and not from earlier analyser settings, so the
// method and variant go back to their first entries and the band to the full range.
int CDlgFourierTransform::initFromSelection() {
  if (!checkCurrentTrial() || !analyser || !analyser->getFt(true)) return 0;
  defaultTrialChoice();
  // The channels the recording holds: EEG sensors for an EEG recording.
  channelType = tfa::defaultChannelType(currentTrial);
  channelTypeCombo.SetCurSel(channelType);
  ftMethod = ftVariant = 0;
  sampleRate = dataset->getSampleRate();
  activeFromSelection(32);
  // Needed before the low limit below, which divides by the activeSize counted here. At 1000 Hz,
  // 2000 samples give 0.5 Hz, one cycle per window, and the high limit is half the rate, 500 Hz.
  derivedValues();
  windowTimes(activeStart, activeEnd, activeStartMs, activeEndMs, activeMs, false);
  lowFreq = tfa::simpleFloat(sampleRate / static_cast<double>(activeSize));
  highFreq = tfa::simpleFloat(sampleRate * 0.5);
  writeWithLists();
  return 1;
}

// The counterpart of applyControls for a dialog that reopens on existing settings. The band is not
// taken from the analyser but worked out again from the window and the dataset's present rate.
int CDlgFourierTransform::loadFromAnalyser() {
  if (!checkCurrentTrial() || !analyser || !analyser->getFt(false)) return 0;
  const CMEGFourierTransformqv& a = *analyser;
  blockFromAnalyser(a, true, false);
  dcOffset = a.dcOffset;
  filterOn = a.filterOn;
  ftMethod = a.ftMethod;
  ftVariant = a.ftVariant;
  sampleRate = dataset->getSampleRate();
  derivedValues();
  windowTimes(activeStart, activeEnd, activeStartMs, activeEndMs, activeMs, true);
  windowTimes(controlStart, controlEnd, controlStartMs, controlEndMs, controlMs, true);
  highFreq = sampleRate * 0.5;
  lowFreq = activeSize > 0 ? sampleRate / static_cast<double>(activeSize) : 0;
  // A dataset with a single trial always opens with the discard switch off, whatever the analyser
  // held.
  if (dataset->getTotalTrial() <= 1) discardWorkTrial = 0;
  channelTypeCombo.SetCurSel(channelType);
  writeWithLists();
  return 1;
}

// Runs the checks in an order where each can rely on the ones before it: the dataset, then the
// analyser and its transformer, then the controls, the windows and the band. Each refusal returns
// 0.
int CDlgFourierTransform::checkBeforeRun() {
  if (!checkRunDataset()) return 0;
  bands = activeSize / 2;
  if (!analyser) {
    AfxMessageBox("The Fourier transformer has not been set up!?");
    return 0;
  }
  if (!analyser->getFt(true)) {
    AfxMessageBox("The Fourier transformer is not available!?");
    return 0;
  }
  applyControls();
  INT64 size = 0;
  if (!checkActiveWindow(size)) return 0;
  CTimFreqRunLog log;
  // The check below gets the full range of this window and not a narrower band: one cycle per
  // window up to half the rate, for example 0.5 to 500 Hz for 2000 samples at 1000 Hz.
  lowFreq = sampleRate / static_cast<double>(size);
  highFreq = sampleRate * 0.5;
  derivedValues();
  // The control window is looked at only when it is switched on, and then it must hold exactly as
  // many samples as the active one.
  if (useControl && tfa::checkSelection(currentTrial, controlStart, controlEnd, false, log) != size) {
    AfxMessageBox("The active and control size must be the same currently, Please match Active and  Control data size!");
    write();
    return 0;
  }
  const double top = sampleRate * 0.5;
  // Limit and ceiling are the same number here. highFreq was computed by the same expression as
  // top, so the two are equal to the last bit and need no rounding allowance, unlike the typed
  // value in the Hilbert check.
  if (!tfa::checkFrequencyRange(lowFreq, highFreq, top, top)) return 0;
  applyControls();
  return 1;
}

int CDlgFourierTransform::beginRun() { return analyser && analyser->beginRun(); }

// The band is set back to the full range first, because refreshFrequencyRange only narrows and
// could not widen it for a longer window. The write() before it matters when there is no current
// trial: the refresh then returns early, and the reordered points would not be shown.
void CDlgFourierTransform::onActivePointEdited(bool start) {
  orderActivePoints(start);
  checkCurrentTrial();
  if (dataset) sampleRate = dataset->getSampleRate();
  derivedValues();
  windowTimes(activeStart, activeEnd, activeStartMs, activeEndMs, activeMs, true);
  lowFreq = activeSize > 0 ? sampleRate / static_cast<double>(activeSize) : 0;
  highFreq = sampleRate * 0.5;
  write();
  refreshFrequencyRange();
}

void CDlgFourierTransform::onControlPointEdited(bool start) { orderControlPoints(start); }

// A window that is too short brings a message but is still taken over and shown; the run check
// decides later whether it can be used.
void CDlgFourierTransform::onTakeActive() {
  if (!checkCurrentTrial()) return;
  sampleRate = dataset->getSampleRate();
  if (activeFromSelection(31) && activeEnd + 1 < 32) AfxMessageBox("Too few time-data points for Fourier analysis!?");
  derivedValues();
  windowTimes(activeStart, activeEnd, activeStartMs, activeEndMs, activeMs, true);
  tfa::simplifyBand(lowFreq, highFreq);
  write();
  refreshFrequencyRange();
}

void CDlgFourierTransform::onTakeControl() { takeControlWindow(true); }

void CDlgFourierTransform::onCheckWindows() { checkTransformWindows(true, true); }

// The extra write() is needed because selectWholeTrial simplifies the band after its refresh has
// already written the controls.
void CDlgFourierTransform::onSelectAll() {
  if (!selectWholeTrial()) return;
  derivedValues();
  invalidateViewers();
  write();
}

// The active pair goes first, in the place OnSelectForFft uses for its reference window.
// controlSize is counted here by hand because derivedValues covers only the active window.
void CDlgFourierTransform::onMatch() {
  if (!checkCurrentTrial()) return;
  CTimFreqRunLog log;
  tfa::matchAtiveControl(currentTrial, activeStart, activeEnd, controlStart, controlEnd, log);
  controlSize = controlEnd - controlStart + 1;
  derivedValues();
  windowTimes(activeStart, activeEnd, activeStartMs, activeEndMs, activeMs, true);
  windowTimes(controlStart, controlEnd, controlStartMs, controlEndMs, controlMs, true);
  refreshFrequencyRange();
  invalidateViewers();
}

// Lengthens the active window to the transform size, so that no samples are missing from the
// block. With a start of 100, 1000 samples and a transform size of 1024, the requested window is
// 100 to 1123. If the size already fits, only a message appears.
void CDlgFourierTransform::OnSelectForFft() {
  if (!read() || !checkCurrentTrial()) return;
  derivedValues();
  if (fftSize > activeSize) {
    // The window grows inside the trial, start first, to the transform's size.
    INT64 refStart = activeStart, refEnd = activeStart + fftSize - 1;
    CTimFreqRunLog log;
    tfa::matchAtiveControl(currentTrial, refStart, refEnd, activeStart, activeEnd, log);
    // The size is counted again from the points that came back, not assumed to equal the requested
    // length.
    derivedValues();
    windowTimes(activeStart, activeEnd, activeStartMs, activeEndMs, activeMs, true);
    refreshFrequencyRange();
    invalidateViewers();
  } else {
    CString text;
    text.Format("Select size is power of 2:%I64d %I64d", activeSize, fftSize);
    AfxMessageBox(text);
  }
  write();
}

void CDlgFourierTransform::OnFrequencyEdited() {
  if (!read()) return;
  if (analyser) analyser->getFt(true);
  write();
}

// Both combo boxes share this handler, so both are read again whichever one changed. GetCurSel
// gives -1 when nothing is selected, and the lower bound turns that into the first entry. During a
// run the choice is ignored.
void CDlgFourierTransform::OnMethodChosen() {
  if (running) return;
  ftMethod = std::max(methodCombo.GetCurSel(), 0);
  ftVariant = std::max(variantCombo.GetCurSel(), 0);
}

// ---- Hilbert ----

IMPLEMENT_DYNAMIC(CDlgHilbertTransform, CDlgTimFreqTimeData)

BEGIN_MESSAGE_MAP(CDlgHilbertTransform, CDlgTimFreqTimeData)
  ON_BN_CLICKED(H::IDC_STOP, &H::OnStopClicked)
  ON_BN_CLICKED(H::IDC_CHECK, &H::OnCheckClicked)
  ON_BN_CLICKED(H::IDC_SELECT_ALL, &H::OnSelectAllClicked)
  ON_BN_CLICKED(H::IDC_SETUP_FILTER, &H::OnSetupFilter)
  ON_BN_CLICKED(H::IDC_CHECK_KERNEL, &H::OnCheckKernel)
  ON_EN_CHANGE(H::IDC_LOW, &H::OnLowChanged)
  ON_EN_CHANGE(H::IDC_HIGH, &H::OnHighChanged)
  ON_EN_CHANGE(H::IDC_BANDS, &H::OnBandsChanged)
  ON_COMMAND(H::ID_SHOW_REAL, &H::OnMenuCoefficients)
  ON_COMMAND(H::ID_SHOW_IMAG, &H::OnMenuCoefficients)
  ON_BN_CLICKED(H::IDC_GOOD_CHANNEL, &H::OnReadOnly)
  ON_BN_CLICKED(H::IDC_FILTER, &H::OnReadOnly)
  ON_BN_CLICKED(H::IDC_DC_OFFSET, &H::OnReadOnly)
END_MESSAGE_MAP()

CDlgHilbertTransform::CDlgHilbertTransform() : CDlgTimFreqTransformOf(IDD, kHilbertBlock) {}
CDlgHilbertTransform::~CDlgHilbertTransform() { finishRun(); }

void CDlgHilbertTransform::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  exchangeBlock(pDX);
  DDX_Control(pDX, IDC_ALGORITHM, algorithmCombo);
  DDX_Control(pDX, IDC_WINDOW, windowCombo);
  DDX_Control(pDX, IDC_MODALITY, modalityCombo);
  exchangeSwitchRows(pDX);
  exchangeFrequencyRows(pDX);
}

// Follows the same order as the Fourier dialog: the exchange attaches the combo boxes, then the
// lists are filled, and the last write() shows the members in them.
BOOL CDlgHilbertTransform::OnInitDialog() {
  writing = true;
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(1102), TRUE);
  tfa::fillGaborKinds(algorithmCombo, windowCombo);
  fillModalityAndChannelTypes(modalityCombo);
  GetDlgItem(IDC_STOP)->EnableWindow(FALSE);
  writing = false;
  write();
  return TRUE;
}

// Counts activeSize itself before using it, so callers need to set only the two points. The top is
// the rate divided by 2.08, rounded down: 1000 Hz gives 480.77 and so 480. The information line
// keeps the unrounded limits. Without an analyser the controls are still brought up to date, but
// the result is 0.
int CDlgHilbertTransform::refreshFrequencyRange() {
  if (!checkCurrentTrial()) return 0;
  sampleRate = dataset->getSampleRate();
  windowTimes(activeStart, activeEnd, activeStartMs, activeEndMs, activeMs, true);
  activeSize = activeEnd - activeStart + 1;
  if (activeSize > 0) lowFreq = std::max(lowFreq, std::ceil(sampleRate / static_cast<double>(activeSize)));
  highFreq = std::min(highFreq, std::floor(sampleRate / 2.08));
  infoText.Format("SR:%0.3f FR(%0.3f -> %.3f)", sampleRate,
                  activeSize > 0 ? sampleRate / static_cast<double>(activeSize) : 0.0, sampleRate / 2.08);
  write();
  return analyser ? 1 : 0;
}

// Needs only the analyser to exist; there is no separate transformer to obtain as in the Fourier
// dialog. The block is passed with false, matching a template that has no control window.
int CDlgHilbertTransform::applyControls() {
  if (!running && !writing) UpdateData(TRUE);
  if (!analyser) return 0;
  CMEGHilbertTransformqv& a = *analyser;
  blockToAnalyser(a, false);
  a.currentTrial = currentTrial;
  a.dcOffset = dcOffset;
  a.filterOn = filterOn;
  return 1;
}

int CDlgHilbertTransform::initFromSelection() {
  if (!checkCurrentTrial() || !analyser) return 0;
  defaultTrialChoice();
  sampleRate = dataset->getSampleRate();
  activeFromSelection(7);
  activeSize = activeEnd - activeStart + 1;
  windowTimes(activeStart, activeEnd, activeStartMs, activeEndMs, activeMs, false);
  // The size is capped so that a long window does not push the starting limit towards zero: at
  // 1000 Hz, 100000 samples give 0.122 Hz (1000 / 8192) instead of 0.01 Hz.
  lowFreq = sampleRate / static_cast<double>(std::min<INT64>(activeSize, 8192));
  highFreq = sampleRate / 2.08;
  // Formatted before simplifyBand, so this line shows the exact limits while the edit fields show
  // the simplified ones.
  infoText.Format("SR:%0.3f FR(%0.3f -> %.3f)", sampleRate, lowFreq, highFreq);
  tfa::simplifyBand(lowFreq, highFreq);
  writeWithLists();
  return 1;
}

int CDlgHilbertTransform::loadFromAnalyser() {
  if (!checkCurrentTrial() || !analyser) return 0;
  const CMEGHilbertTransformqv& a = *analyser;
  blockFromAnalyser(a, false, false);
  dcOffset = a.dcOffset;
  filterOn = a.filterOn;
  sampleRate = dataset->getSampleRate();
  activeSize = activeEnd - activeStart + 1;
  windowTimes(activeStart, activeEnd, activeStartMs, activeEndMs, activeMs, true);
  lowFreq = activeSize > 0 ? sampleRate / static_cast<double>(activeSize) : 0;
  highFreq = sampleRate / 2.08;
  infoText.Format("SR:%0.3f FR(%0.3f -> %.3f)", sampleRate, lowFreq, highFreq);
  if (dataset->getTotalTrial() <= 1) discardWorkTrial = 0;
  channelTypeCombo.SetCurSel(channelType);
  writeWithLists();
  return 1;
}

// Unlike the Fourier check, this one keeps the band and the number of bands as entered and judges
// them, instead of replacing them with values derived from the window.
int CDlgHilbertTransform::checkBeforeRun() {
  if (!checkRunDataset()) return 0;
  if (!analyser) {
    AfxMessageBox("The Hilbert transformer has not been set up!?");
    return 0;
  }
  applyControls();
  INT64 size = 0;
  if (!checkActiveWindow(size)) return 0;
  if (size > 765536) {
    AfxMessageBox("The selected time data are too many for the Hilbert transform: select at most 765536 points!");
    return 0;
  }
  // The ceiling lies a trillionth above the top, so a high limit equal to the top is not refused
  // over a rounding difference in its last digits.
  const double top = sampleRate / 2.08, ceiling = top * (1 + 1e-12);
  if (!tfa::checkFrequencyRange(lowFreq, highFreq, top, ceiling)) return 0;
  // A single band is accepted; zero or a negative count stops the run.
  if (bands < 1) {
    AfxMessageBox("The frequency band must be larger than 1");
    return 0;
  }
  return 1;
}

int CDlgHilbertTransform::beginRun() { return analyser && analyser->beginRun(); }

// As in the Fourier dialog, the full range is restored before the refresh narrows it, and the
// early write() shows the reordered points even when the refresh stops for want of a trial.
void CDlgHilbertTransform::onActivePointEdited(bool start) {
  orderActivePoints(start);
  checkCurrentTrial();
  if (dataset) sampleRate = dataset->getSampleRate();
  activeSize = activeEnd - activeStart + 1;
  windowTimes(activeStart, activeEnd, activeStartMs, activeEndMs, activeMs, true);
  lowFreq = activeSize > 0 ? sampleRate / static_cast<double>(activeSize) : 0;
  highFreq = sampleRate / 2.08;
  infoText.Format("SR:%0.3f FR(%0.3f -> %.3f)", sampleRate, lowFreq, highFreq);
  write();
  refreshFrequencyRange();
}

void CDlgHilbertTransform::onTakeActive() {
  if (!checkCurrentTrial()) return;
  sampleRate = dataset->getSampleRate();
  if (activeFromSelection(7) && activeEnd + 1 < 8) AfxMessageBox("Too few time-data points for Fourier analysis!?");
  activeSize = activeEnd - activeStart + 1;
  tfa::simplifyBand(lowFreq, highFreq);
  write();
  refreshFrequencyRange();
}

void CDlgHilbertTransform::onSelectAll() {
  if (!selectWholeTrial()) return;
  invalidateViewers();
  write();
}

// Only the dataset's own rate counts here, and there is no control window to check.
void CDlgHilbertTransform::onCheckWindows() { checkTransformWindows(false, false); }

// The field is rewritten only when the limit makes sense, so an unfinished entry such as 0 on the
// way to 0.5 stays as typed. lowFreq has already taken the value either way, and checkBeforeRun
// judges it again.
void CDlgHilbertTransform::OnLowChanged() {
  if (!read()) return;
  if (lowFreq > 0 && lowFreq < highFreq && lowFreq < sampleRate / 2.08) write();
}

void CDlgHilbertTransform::OnBandsChanged() {
  if (read()) write();
}

// With a low limit of 4 Hz, the first digit of 120 reads as 1 and is left alone, since it lies
// below the low limit; from 12 on the value is written back.
void CDlgHilbertTransform::OnHighChanged() {
  if (!read()) return;
  if (highFreq > lowFreq && highFreq < sampleRate / 2.08) write();
}
