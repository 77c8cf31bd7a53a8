// "Micro CWT Settings": template, data exchange, handlers and the run check.
#include "analysis/spectral_post/micro_setting/DlgMicroCwtSettings.h"

#include "afx/MessageBox.h"
#include "analysis/spectral_post/micro_setting/MicroTimeFreqAnalyz.h"
#include "analysis/time_frequency/TimFreqCommon.h"
#include "analysis/time_frequency/TimFreqDialogLayout.h"
#include "dsp/transforms/CwtData01CMorlet06Cmp.h"

namespace {

using D = CDlgMicroCwtSettings;
using namespace tfa::layout;

// Builds the dialog in code instead of loading a resource. The control ids used here have to match
// those in the message map and in DoDataExchange, because an id found only there has no control to
// act on.
afxui::DialogTemplate makeTemplate() {
  afxui::DialogTemplate t;
  t.id = D::IDD;
  t.caption = "Micro CWT Settings";
  t.cx = 350;
  t.cy = 236;
  t.menu = kAnalysisMenuId;
  t.style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  t.controls = {
      icon("1103", 8, 8),
      group(36, 4, 306, 46, "Processing Parameters"),
      label(44, 16, 50, "Data Points"), edit(D::IDC_DATA_POINTS, 96, 16, 50, true),
      label(156, 16, 40, "Time Step"), edit(D::IDC_TIME_STEP, 198, 16, 30, true),
      check(D::IDC_DC_OFFSET, 240, 17, 60, "DC Offset"),
      edit(D::IDC_FREQ_LIMITS, 44, 32, 290, true),
      group(8, 54, 334, 78, "Frequency (Scale) Parameters"),
      label(76, 64, 46, "Min"), label(128, 64, 50, "Step (linear)"), label(184, 64, 50, "Step (power)"),
      label(240, 64, 46, "Max"), label(292, 64, 40, "Bands"),
      label(14, 78, 60, "Frequen(Hz)"),
      edit(D::IDC_LOW, 76, 78, 48), edit(D::IDC_STEP_LINEAR, 128, 78, 52, true),
      edit(D::IDC_STEP_POWER_VALUE, 184, 78, 52, true), edit(D::IDC_HIGH, 240, 78, 48), edit(D::IDC_BANDS, 292, 78, 40),
      label(14, 96, 60, "Scale (SR/F)"),
      edit(D::IDC_SCALE_MIN, 76, 96, 48, true), edit(D::IDC_SCALE_STEP_LINEAR, 128, 96, 52, true),
      edit(D::IDC_SCALE_STEP_POWER, 184, 96, 52, true), edit(D::IDC_SCALE_MAX, 240, 96, 48, true),
      check(D::IDC_STEP_POWER, 76, 114, 70, "Step Power"), check(D::IDC_BORDER_LF, 184, 114, 90, "Border for LF LS"),
      group(8, 136, 334, 72, "Algorithms"),
      combo(D::IDC_KERNEL_TYPE, 14, 148, 70), combo(D::IDC_KERNEL_SUBTYPE, 90, 148, 70),
      label(170, 148, 30, "Sigma 1"), edit(D::IDC_SIGMA1, 202, 148, 36),
      label(246, 148, 30, "Sigma 2"), edit(D::IDC_SIGMA2, 278, 148, 36),
      label(14, 168, 50, "Kernel FIR Max"), edit(D::IDC_KERNEL_MAX, 66, 168, 40, true),
      label(112, 168, 50, "Kernel FIR Min"), edit(D::IDC_KERNEL_MIN, 164, 168, 40, true),
      label(210, 168, 26, "Border"), edit(D::IDC_BORDER, 238, 168, 40, true),
      edit(D::IDC_KERNEL_SIZES, 284, 168, 52, true),
      check(D::IDC_CENTRALIZE, 14, 188, 110, "Kernel FIR Centralize"),
      check(D::IDC_NORMALIZE, 130, 188, 110, "Kernel FIR Normalize"),
      button(D::IDC_CHECK_KERNEL, 8, 216, 64, "Check Kernel..."), button(D::IDC_OPTIMIZE, 80, 216, 64, "Optimize..."),
      button(D::IDC_ADVANCED, 152, 216, 64, "Advanced Set."), defaultButton(IDOK, 278, 216, 64, "Exit"),
  };
  return t;
}

// These two objects register during static initialisation, in the order they are declared: first
// the menu, then the dialog template.
const afxui::MenuTemplateRegistration registerMenu(menuTemplate(false));
const afxui::DialogTemplateRegistration registerTemplate(makeTemplate());

}  // namespace

IMPLEMENT_DYNAMIC(CDlgMicroCwtSettings, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgMicroCwtSettings, CDlgMicroSettings)
  ON_BN_CLICKED(D::IDC_OPTIMIZE, &D::OnOptimize)
  ON_EN_CHANGE(D::IDC_LOW, &D::OnLowChanged)
  ON_EN_CHANGE(D::IDC_HIGH, &D::OnHighChanged)
  ON_EN_CHANGE(D::IDC_BANDS, &D::OnBandsChanged)
  ON_EN_CHANGE(D::IDC_STEP_LINEAR, &D::OnLinearStepChanged)
  ON_EN_CHANGE(D::IDC_TIME_STEP, &D::OnTimeStepChanged)
  ON_EN_CHANGE(D::IDC_SCALE_MIN, &D::OnReadControls)
  ON_EN_CHANGE(D::IDC_SCALE_STEP_LINEAR, &D::OnReadControls)
  ON_EN_CHANGE(D::IDC_SCALE_MAX, &D::OnReadControls)
  ON_EN_CHANGE(D::IDC_SIGMA1, &D::OnSigma1Changed)
  ON_EN_CHANGE(D::IDC_SIGMA2, &D::OnSigma2Changed)
  ON_CBN_SELCHANGE(D::IDC_KERNEL_TYPE, &D::OnKernelType)
  ON_CBN_SELCHANGE(D::IDC_KERNEL_SUBTYPE, &D::OnKernelSubType)
  ON_BN_CLICKED(D::IDC_CHECK_KERNEL, &D::OnCheckKernel)
END_MESSAGE_MAP()

CDlgMicroCwtSettings::CDlgMicroCwtSettings(CWnd* parent)
    : CDlgMicroSettings(IDD, parent), CTimFreqCwtKernelControls(1.0, 10.0, 10) {}

// One list serves both directions: UpdateData(TRUE) reads the controls into the fields and
// UpdateData(FALSE) writes them back. A control that is not exchanged here, directly or through
// the exchange helpers, keeps its value apart from the fields.
void CDlgMicroCwtSettings::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_KERNEL_TYPE, kernelTypeCombo);
  DDX_Control(pDX, IDC_KERNEL_SUBTYPE, kernelSubTypeCombo);
  DDX_Text(pDX, IDC_DATA_POINTS, dataPoints);
  DDX_Text(pDX, IDC_FREQ_LIMITS, freqLimitsText);
  DDX_Text(pDX, IDC_TIME_STEP, timeStep);
  exchangeFrequencyRows(pDX);
  exchangeSigmas(pDX);
  DDX_Check(pDX, IDC_DC_OFFSET, dcOffset);
  exchangeFirSwitches(pDX);
}

// Returns null without an analyser and passes on whatever cwtInit gives, so callers test the
// result before using it.
CCwtData01CMorletqv* CDlgMicroCwtSettings::transform() {
  if (!analyser) return nullptr;
  return analyser->cwtInit(false);
}

// Mirror of storeKernelSettings: fromKernel takes the shared kernel fields, and the four below are
// this dialog's additions. A field added to one of the two belongs in the other as well, or a
// store followed by a load would lose it. `w` must not be null.
void CDlgMicroCwtSettings::loadKernelSettings(CCwtData01CMorletqv* w) {
  fromKernel(w);
  dataPoints = w->m_timeDataSize;
  sampleRate = w->m_sampleRate;
  spectrumMode = w->m_spctmStoreType;
  spectrumPoints = w->m_spctmTimePts;
}

void CDlgMicroCwtSettings::storeKernelSettings(CCwtData01CMorletqv* w) {
  toKernel(w);
  w->m_timeDataSize = dataPoints;
  w->m_sampleRate = sampleRate;
  w->m_spctmStoreType = spectrumMode;
  w->m_spctmTimePts = spectrumPoints;
}

int CDlgMicroCwtSettings::applyKernelSettings() {
  // The controls are read only when a window exists and the dialog is not writing them itself, as
  // they could then be half filled. Without a window the fields are used as they stand.
  if (!m_writing && GetSafeHwnd()) UpdateData(TRUE);
  if (!analyser) return 0;
  // The DC switch belongs to the analyser, not to the transform, so storeKernelSettings does not
  // carry it.
  analyser->dcOffset = dcOffset;
  CCwtData01CMorletqv* w = transform();
  if (!w) return 0;
  storeKernelSettings(w);
  return 1;
}

// Makes a round trip: the fields go into the transform, checkKernelParam works on them there, and
// loading brings the outcome back. The fields can therefore differ from what was typed, and
// callers write them to the controls afterwards.
void CDlgMicroCwtSettings::refreshKernelParams() {
  CCwtData01CMorletqv* w = analyser ? analyser->getUsedCwtData() : nullptr;
  if (!w) return;
  storeKernelSettings(w);
  // Without a rising frequency range of at least two bands there is no step to check, so the
  // values only pass through unchanged.
  if (sampleRate > 0 && freqHigh > freqLow && bands > 1) checkKernelParam(w, sampleRate, false);
  loadKernelSettings(w);
}

// Prepares the dialog for the current dataPoints and sampleRate, which have to be set first. It
// works without a window too: the fields and the transform are set, and only the display is left
// out.
int CDlgMicroCwtSettings::initForData() {
  CCwtData01CMorletqv* w = transform();
  if (!w) {
    AfxMessageBox("Initialize CWT data class error!");
    return 0;
  }
  // The lowest frequency fits one cycle into the data: 500 points at 1000 Hz give 2 Hz. Fewer than
  // two points give 0, which also avoids a division by zero.
  const double low = dataPoints >= 2 ? sampleRate / static_cast<double>(dataPoints) : 0;
  // Stays a little below half the sample rate: 1000 Hz gives about 480.769 rather than 500.
  const double high = sampleRate / 2.08;
  freqLimitsText.Format("SR:%0.3f FR(%0.3f -> %.3f)", sampleRate, low, high);
  defaultFrequencies(w, dataPoints, sampleRate, bands);
  if (sampleRate > 0 && freqHigh > freqLow && bands > 1) checkKernelParam(w, sampleRate, false);
  loadKernelSettings(w);
  secondSizesText(w);
  if (GetSafeHwnd()) {
    write();
    showKernelType(w);
  }
  return 1;
}

// Returns 1 only when the settings, kernel and buffers are all ready for a run. The order matters:
// the fields are read and checked, stored in the transform, then the kernel is sized and computed,
// and the buffers come last because they depend on those sizes.
int CDlgMicroCwtSettings::checkRunSettings() {
  // Written as a negated comparison so that a NaN rate is refused as well as zero and negative
  // ones.
  if (!(sampleRate > 0)) return 0;
  // Has to come before the analyser is used below.
  if (!kernelReady(analyser)) return 0;
  if (GetSafeHwnd() && !m_writing) UpdateData(TRUE);
  switch (tfa::checkWindowStep(spectrumMode == 1, timeStep, kernelMin, dataPoints, true)) {
    case tfa::StepFault::none: break;
    // The mode stays switched to 1 although this attempt is refused, so the next attempt is
    // checked with the new mode.
    case tfa::StepFault::tooManySamples: spectrumMode = 1; return 0;
    case tfa::StepFault::step:
      if (GetSafeHwnd()) write();
      return 0;
  }
  CCwtData01CMorletqv* w = analyser->getUsedCwtData();
  if (!w->_initKernel()) {
    AfxMessageBox("Initializing CWT data failed!");
    return 0;
  }
  if (!applyKernelSettings()) return 0;
  // The kernel settings carry no time step: without it the transform would step by another
  // one than the dialog shows and checked.
  w->m_timeStep = static_cast<double>(timeStep);
  // Comes after the dialog's own settings have been stored and before the checks that fix the
  // kernel and data sizes.
  analyser->checkSetAdvSet2Cwt();
  // Without the data-size check the output time points stay those of a former window, and the
  // spectral buffer is sized for it.
  if (!checkKernelParam(w, sampleRate, true) ||
      !w->checkDataSzAcmSpctm4Kernel(dataPoints, spectrumPoints, spectrumMode, true)) {
    AfxMessageBox("Initializing CWT time-data buffer failed!");
    return 0;
  }
  // The kernel is initialised again because the settings and sizes have changed since the first
  // call, and it is computed only if that succeeds.
  if (!w->_initKernel() || !w->_computeKernel()) {
    AfxMessageBox("Initializing CWT kernel failed!");
    return 0;
  }
  if (!initBuffers(w)) return 0;
  // Takes back the sizes the checks settled on, so that the fields and the controls show what the
  // run will use.
  loadKernelSettings(w);
  if (GetSafeHwnd()) write();
  return 1;
}

void CDlgMicroCwtSettings::OnOptimize() {
  // Takes over what is in the controls first, so that the defaults below start from the current
  // data and band settings.
  applyKernelSettings();
  CCwtData01CMorletqv* w = analyser ? analyser->getUsedCwtData() : nullptr;
  if (!w) return;
  defaultFrequencies(w, dataPoints, sampleRate, bands);
  checkKernelParam(w, sampleRate, false);
  loadKernelSettings(w);
  write();
}

void CDlgMicroCwtSettings::OnLowChanged() {
  if (!read()) return;
  // While the low limit is not positive or not below the high one, the steps and the kernel keep
  // their former values.
  if (freqLow > 0 && freqLow < freqHigh) {
    defaultSteps();
    refreshKernelParams();
    // The sizes are read after the refresh, which may change them, and before write(), which shows
    // the text.
    if (CCwtData01CMorletqv* w = transform())
      kernelSizesText.Format("KS:%I64d KS2:%I64d", w->m_knlSzLow, w->m_knlSzLowX);
  }
  write();
}

void CDlgMicroCwtSettings::OnHighChanged() {
  if (!read()) return;
  // Guards against half-typed numbers: with a low limit of 5, typing 40 passes through 4, which is
  // not above 5, so the steps and kernel are renewed only once 40 is complete.
  if (freqHigh > freqLow && freqHigh > 0) {
    defaultSteps();
    refreshKernelParams();
    if (CCwtData01CMorletqv* w = transform())
      kernelSizesText.Format("KS:%I64d KS2:%I64d", w->m_knlSzLow, w->m_knlSzLowX);
  }
  write();
}

void CDlgMicroCwtSettings::OnBandsChanged() {
  if (!read()) return;
  // A step lies between two bands, so a single band has none to derive.
  if (freqHigh > freqLow && bands > 1) {
    defaultSteps();
    refreshKernelParams();
  }
  write();
}

// The reverse of OnBandsChanged: here the step is given and the number of bands follows from it.
// The transform is not touched; it receives the new values when the settings are next stored.
void CDlgMicroCwtSettings::OnLinearStepChanged() {
  if (!read()) return;
  bandsFromStep();
  write();
}

void CDlgMicroCwtSettings::OnTimeStepChanged() {
  if (!read()) return;
  if (CCwtData01CMorletqv* w = analyser ? analyser->getUsedCwtData() : nullptr)
    spectrumPoints = w->getSpctmPts4TmdtszKnlszStep(dataPoints, border, timeStep);
  write();
}

void CDlgMicroCwtSettings::OnSigma1Changed() {
  if (!read()) return;
  if (CCwtData01CMorletqv* w = transform()) {
    // The sizes are renewed before the points are counted, because the count depends on the
    // border.
    sizesForSigma1(w);
    spectrumPoints = w->getSpctmPts4TmdtszKnlszStep(dataPoints, border, timeStep);
  }
  write();
}

void CDlgMicroCwtSettings::OnSigma2Changed() {
  if (!read()) return;
  if (CCwtData01CMorletqv* w = transform()) sizesForSigma2(w);
  write();
}

void CDlgMicroCwtSettings::OnKernelType() {
  // Uses the transform already in use instead of going through transform(), so choosing a type
  // does not call cwtInit; without an analyser or a transform the choice has no effect.
  if (CCwtData01CMorletqv* w = analyser ? analyser->getUsedCwtData() : nullptr) kernelTypeChosen(w);
}

void CDlgMicroCwtSettings::OnKernelSubType() {
  if (CCwtData01CMorletqv* w = analyser ? analyser->getUsedCwtData() : nullptr) kernelSubTypeChosen(w);
}
