// "Micro CWT Settings": template, data exchange, handlers and the run check.
#include "analysis/spectral_post/micro_setting/DlgMicroCwtSettings.h"

#include "afx/MessageBox.h"
#include "analysis/spectral_post/micro_setting/MicroTimeFreqAnalyz.h"
#include "analysis/time_frequency/TimFreqCommon.h"
#include "analysis/time_frequency/TimFreqDialogLayout.h"
#include "dsp/transforms/CwtData01CMorlet06Cmp.h"

#include <cmath>

namespace {

using D = CDlgMicroCwtSettings;
using namespace tfa::layout;

afxui::DialogTemplate makeTemplate() {
  afxui::DialogTemplate t;
  t.id = D::IDD;
  t.caption = "Micro CWT Settings";
  t.cx = 350;
  t.cy = 236;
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

const afxui::DialogTemplateRegistration registerTemplate(makeTemplate());

}  // namespace

IMPLEMENT_DYNAMIC(CDlgMicroCwtSettings, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgMicroCwtSettings, CDialogEx)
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

CDlgMicroCwtSettings::CDlgMicroCwtSettings(CWnd* parent) : CDialogEx(IDD, parent) {}

void CDlgMicroCwtSettings::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_KERNEL_TYPE, kernelTypeCombo);
  DDX_Control(pDX, IDC_KERNEL_SUBTYPE, kernelSubTypeCombo);
  DDX_Text(pDX, IDC_DATA_POINTS, dataPoints);
  DDX_Text(pDX, IDC_FREQ_LIMITS, freqLimitsText);
  DDX_Text(pDX, IDC_TIME_STEP, timeStep);
  DDX_Text(pDX, IDC_LOW, freqLow);
  DDX_Text(pDX, IDC_HIGH, freqHigh);
  DDX_Text(pDX, IDC_BANDS, bands);
  DDX_Check(pDX, IDC_STEP_POWER, stepPower);
  DDX_Check(pDX, IDC_BORDER_LF, borderLowFreq);
  DDX_Text(pDX, IDC_STEP_LINEAR, freqStepLinear);
  DDX_Text(pDX, IDC_STEP_POWER_VALUE, freqStepPower);
  DDX_Text(pDX, IDC_SCALE_MIN, scaleMin);
  DDX_Text(pDX, IDC_SCALE_MAX, scaleMax);
  DDX_Text(pDX, IDC_SCALE_STEP_LINEAR, scaleStepLinear);
  DDX_Text(pDX, IDC_SCALE_STEP_POWER, scaleStepPower);
  DDX_Text(pDX, IDC_KERNEL_MAX, kernelMax);
  DDX_Text(pDX, IDC_KERNEL_MIN, kernelMin);
  DDX_Text(pDX, IDC_BORDER, border);
  DDX_Text(pDX, IDC_KERNEL_SIZES, kernelSizesText);
  DDX_Text(pDX, IDC_SIGMA1, sigma1);
  DDX_Text(pDX, IDC_SIGMA2, sigma2);
  DDX_Check(pDX, IDC_DC_OFFSET, dcOffset);
  DDX_Check(pDX, IDC_CENTRALIZE, centralize);
  DDX_Check(pDX, IDC_NORMALIZE, normalize);
}

BOOL CDlgMicroCwtSettings::OnInitDialog() {
  m_writing = true;
  CDialogEx::OnInitDialog();
  m_writing = false;
  return TRUE;
}

bool CDlgMicroCwtSettings::read() { return !m_writing && UpdateData(TRUE); }

void CDlgMicroCwtSettings::write() {
  m_writing = true;
  UpdateData(FALSE);
  m_writing = false;
}

CCwtData01CMorletqv* CDlgMicroCwtSettings::transform() {
  if (!analyser) return nullptr;
  return analyser->cwtInit(false);
}

void CDlgMicroCwtSettings::loadKernelSettings(CCwtData01CMorletqv* w) {
  dataPoints = w->m_timeDataSize;
  sampleRate = w->m_sampleRate;
  freqLow = w->m_freqLow;
  freqHigh = w->m_freqHigh;
  stepPower = w->m_freqStepPower;
  freqStepLinear = w->m_freqStepLinear;
  freqStepPower = w->m_freqStepRatio;
  scaleMin = w->m_sclMin;
  scaleMax = w->m_sclMax;
  scaleStepLinear = w->m_sclStepLinear;
  scaleStepPower = w->m_sclStepRatio;
  bands = w->m_freqBands;
  kernelMax = w->m_knlSzLow;
  kernelMin = w->m_knlSzHigh;
  borderLowFreq = w->m_borderByLowFreq;
  border = w->m_border;
  sigma1 = w->m_sigma;
  sigma2 = w->m_sigmaX;
  spectrumMode = w->m_spctmStoreType;
  spectrumPoints = w->m_spctmTimePts;
  centralize = w->m_knlShiftDcenter;
  normalize = w->m_knlNormalize;
}

void CDlgMicroCwtSettings::storeKernelSettings(CCwtData01CMorletqv* w) {
  w->m_timeDataSize = dataPoints;
  w->m_sampleRate = sampleRate;
  w->m_freqLow = freqLow;
  w->m_freqHigh = freqHigh;
  w->m_freqStepPower = stepPower;
  w->m_freqStepLinear = freqStepLinear;
  w->m_freqStepRatio = freqStepPower;
  w->m_sclMin = scaleMin;
  w->m_sclMax = scaleMax;
  w->m_sclStepLinear = scaleStepLinear;
  w->m_sclStepRatio = scaleStepPower;
  w->m_freqBands = bands;
  w->m_knlSzLow = kernelMax;
  w->m_knlSzHigh = kernelMin;
  w->m_borderByLowFreq = borderLowFreq;
  w->m_border = border;
  w->m_sigma = sigma1;
  w->m_sigmaX = sigma2;
  w->m_spctmStoreType = spectrumMode;
  w->m_spctmTimePts = spectrumPoints;
  w->m_knlShiftDcenter = centralize;
  w->m_knlNormalize = normalize;
}

int CDlgMicroCwtSettings::applyKernelSettings() {
  if (!m_writing && GetSafeHwnd()) UpdateData(TRUE);
  if (!analyser) return 0;
  analyser->dcOffset = dcOffset;
  CCwtData01CMorletqv* w = transform();
  if (!w) return 0;
  storeKernelSettings(w);
  return 1;
}

void CDlgMicroCwtSettings::refreshKernelParams() {
  CCwtData01CMorletqv* w = analyser ? analyser->getUsedCwtData() : nullptr;
  if (!w) return;
  storeKernelSettings(w);
  if (sampleRate > 0 && freqHigh > freqLow && bands > 1)
    w->checkKernelParam(sampleRate, freqLow, freqHigh, bands, stepPower, borderLowFreq, false);
  loadKernelSettings(w);
}

void CDlgMicroCwtSettings::defaultSteps() {
  if (freqStepPower <= 0) freqStepPower = 1.1;
  if (freqStepLinear <= 0) freqStepLinear = 1;
}

int CDlgMicroCwtSettings::initForData() {
  CCwtData01CMorletqv* w = transform();
  if (!w) {
    AfxMessageBox("Initialize CWT data class error!");
    return 0;
  }
  const double low = dataPoints >= 2 ? sampleRate / static_cast<double>(dataPoints) : 0;
  const double high = sampleRate / 2.08;
  freqLimitsText.Format("SR:%0.3f FR(%0.3f -> %.3f)", sampleRate, low, high);
  w->defaultFreqScal4DataSzSrFb(dataPoints, sampleRate, bands);
  freqLow = w->m_freqLow;
  freqHigh = w->m_freqHigh;
  bands = w->m_freqBands;
  if (sampleRate > 0 && freqHigh > freqLow && bands > 1)
    w->checkKernelParam(sampleRate, freqLow, freqHigh, bands, stepPower, borderLowFreq, false);
  loadKernelSettings(w);
  kernelSizesText.Format("KSx:%I64d KS2:%I64d", w->m_knlSzHighX, w->m_knlSzLowX);
  if (GetSafeHwnd()) {
    write();
    w->setType(&kernelTypeCombo);
    w->setSubType(-1, &kernelSubTypeCombo);
  }
  return 1;
}

int CDlgMicroCwtSettings::checkRunSettings() {
  if (!(sampleRate > 0)) return 0;
  if (!analyser) {
    AfxMessageBox("MEG CWT transformer has not been initialized!?");
    return 0;
  }
  if (!analyser->getUsedCwtData()) {
    AfxMessageBox("CWT face has not been initialized!?");
    return 0;
  }
  if (GetSafeHwnd() && !m_writing) UpdateData(TRUE);
  switch (tfa::checkWindowStep(spectrumMode == 1, timeStep, kernelMin, dataPoints, true)) {
    case tfa::StepFault::none: break;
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
  w->m_timeStep = static_cast<double>(timeStep);
  analyser->checkSetAdvSet2Cwt();
  // The output time points follow the data size and mode the kernel checks give.
  if (!w->checkKernelParam(sampleRate, freqLow, freqHigh, bands, stepPower, borderLowFreq, true) ||
      !w->checkDataSzAcmSpctm4Kernel(dataPoints, spectrumPoints, spectrumMode, true)) {
    AfxMessageBox("Initializing CWT time-data buffer failed!");
    return 0;
  }
  if (!w->_initKernel() || !w->_computeKernel()) {
    AfxMessageBox("Initializing CWT kernel failed!");
    return 0;
  }
  if (!w->checkInitSpctmBuffer()) {
    AfxMessageBox("Initializing CWT spectral buffer failed!");
    return 0;
  }
  if (!w->initTimeDataBuffer()) {
    AfxMessageBox("Initializing CWT time-data buffer failed!");
    return 0;
  }
  loadKernelSettings(w);
  if (GetSafeHwnd()) write();
  return 1;
}

void CDlgMicroCwtSettings::OnOK() {
  applyKernelSettings();
  ShowWindow(SW_HIDE);
}

void CDlgMicroCwtSettings::OnOptimize() {
  applyKernelSettings();
  CCwtData01CMorletqv* w = analyser ? analyser->getUsedCwtData() : nullptr;
  if (!w) return;
  w->defaultFreqScal4DataSzSrFb(dataPoints, sampleRate, bands);
  freqLow = w->m_freqLow;
  freqHigh = w->m_freqHigh;
  bands = w->m_freqBands;
  w->checkKernelParam(sampleRate, freqLow, freqHigh, bands, stepPower, borderLowFreq, false);
  loadKernelSettings(w);
  write();
}

void CDlgMicroCwtSettings::OnLowChanged() {
  if (!read()) return;
  if (freqLow > 0 && freqLow < freqHigh) {
    defaultSteps();
    refreshKernelParams();
    if (CCwtData01CMorletqv* w = transform())
      kernelSizesText.Format("KS:%I64d KS2:%I64d", w->m_knlSzLow, w->m_knlSzLowX);
  }
  write();
}

void CDlgMicroCwtSettings::OnHighChanged() {
  if (!read()) return;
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
  if (freqHigh > freqLow && bands > 1) {
    defaultSteps();
    refreshKernelParams();
  }
  write();
}

void CDlgMicroCwtSettings::OnLinearStepChanged() {
  if (!read()) return;
  if (stepPower) {
    if (freqStepPower <= 0) freqStepPower = 1.1;
    bands = CSignalProcessBasicqv::getBand4FreqStepPower(freqLow, freqStepPower, freqHigh);
  } else {
    if (freqStepLinear <= 0) freqStepLinear = 1;
    bands = CSignalProcessBasicqv::getBand4FreqStepLinear(freqLow, freqStepLinear, freqHigh);
  }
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
    auto odd = [](INT64 n) { return n % 2 == 0 ? n + 1 : n; };
    kernelMax = odd(w->scaleSigma2KnlSz(static_cast<INT64>(std::trunc(scaleMax * 0.5)), sigma1));
    kernelMin = odd(w->scaleSigma2KnlSz(static_cast<INT64>(std::trunc(scaleMin * 0.5)), sigma1));
    border = borderLowFreq ? kernelMax : kernelMin;
    spectrumPoints = w->getSpctmPts4TmdtszKnlszStep(dataPoints, border, timeStep);
  }
  write();
}

void CDlgMicroCwtSettings::OnSigma2Changed() {
  if (!read()) return;
  if (CCwtData01CMorletqv* w = transform()) {
    auto odd = [](INT64 n) { return n % 2 == 0 ? n + 1 : n; };
    w->m_knlSzLowX = odd(w->scaleSigma2KnlSz(static_cast<INT64>(std::trunc(scaleMax * 0.5)), sigma2));
    w->m_knlSzHighX = odd(w->scaleSigma2KnlSz(static_cast<INT64>(std::trunc(scaleMin * 0.5)), sigma2));
    kernelSizesText.Format("KSx:%I64d KS2:%I64d", w->m_knlSzHighX, w->m_knlSzLowX);
  }
  write();
}

void CDlgMicroCwtSettings::OnKernelType() {
  if (CCwtData01CMorletqv* w = analyser ? analyser->getUsedCwtData() : nullptr) {
    w->getType(&kernelTypeCombo);
    w->setSubType(-1, &kernelSubTypeCombo);
  }
}

void CDlgMicroCwtSettings::OnKernelSubType() {
  if (CCwtData01CMorletqv* w = analyser ? analyser->getUsedCwtData() : nullptr) w->getSubType(&kernelSubTypeCombo);
}

void CDlgMicroCwtSettings::OnCheckKernel() { checkRunSettings(); }

void CDlgMicroCwtSettings::OnReadControls() { read(); }
