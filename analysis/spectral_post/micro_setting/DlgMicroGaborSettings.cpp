// "Micro Gabor Settings": template, data exchange, handlers and the run check.
#include "analysis/spectral_post/micro_setting/DlgMicroGaborSettings.h"

#include "afx/MessageBox.h"
#include "analysis/spectral_post/micro_setting/MicroTimeFreqAnalyz.h"
#include "analysis/time_frequency/TimFreqCommon.h"
#include "analysis/time_frequency/TimFreqDialogLayout.h"
#include "dsp/transforms/GaborTransform06Cmp.h"

#include <algorithm>
#include <cmath>

namespace {

using D = CDlgMicroGaborSettings;
using namespace tfa::layout;

// Lays out and registers the dialog, then keeps three holders of the settings in step: the
// controls, the dialog's fields and the analyser's Gabor transform. An edit handler reads the
// controls into the fields, lets the transform or a kernel helper work out what depends on the
// edit, and writes the fields back; the m_writing guard keeps those writes from setting off the
// handlers again. The analyser, sampleRate and dataPoints must be set before initForData, and a
// run needs a 1 from checkRunSettings.
afxui::DialogTemplate makeTemplate() {
  afxui::DialogTemplate t;
  t.id = D::IDD;
  t.caption = "Micro Gabor Settings";
  t.cx = 340;
  t.cy = 214;
  t.menu = kAnalysisMenuId;
  t.style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  // Edits with a last argument of true are read-only. Low Phi, Delta T and Delta F are among them
  // although the message map binds change handlers to them. The "Exit" button carries IDOK, so it
  // ends in the base's OnOK, which applies the settings and hides the dialog.
  t.controls = {
      icon("1102", 8, 8),
      group(36, 4, 296, 62, "Processing Parameters"),
      label(44, 16, 46, "Data Points"), edit(D::IDC_DATA_POINTS, 92, 16, 50, true),
      label(150, 16, 36, "Time Step"), edit(D::IDC_TIME_STEP, 188, 16, 30),
      check(D::IDC_DC_OFFSET, 230, 17, 60, "DC Offset"),
      edit(D::IDC_FREQ_LIMITS, 44, 32, 280, true),
      edit(D::IDC_INFO, 44, 48, 280, true),
      group(8, 70, 324, 114, "Time-Frequency Parameters and Algorithms"),
      label(14, 82, 40, "Low Freq"), edit(D::IDC_LOW, 58, 82, 50),
      label(116, 82, 40, "High Freq"), edit(D::IDC_HIGH, 160, 82, 50),
      label(218, 82, 30, "Bands"), edit(D::IDC_BANDS, 250, 82, 40),
      label(14, 98, 40, "Low Phi"), edit(D::IDC_LOW_PHI, 58, 98, 50, true),
      label(116, 98, 40, "High Phi"), edit(D::IDC_HIGH_PHI, 160, 98, 50, true),
      label(218, 98, 30, "Sigma"), edit(D::IDC_SIGMA, 250, 98, 40),
      label(14, 114, 40, "Delta T"), edit(D::IDC_DELTA_T, 58, 114, 50, true),
      label(116, 114, 40, "Delta F"), edit(D::IDC_DELTA_F, 160, 114, 50, true),
      label(218, 114, 30, "Constant"), edit(D::IDC_CONSTANT, 250, 114, 40, true),
      label(14, 130, 40, "Knl/Border"), edit(D::IDC_BORDER, 58, 130, 50),
      label(116, 130, 40, "Scale(Hz)"), edit(D::IDC_SCALE_HZ, 160, 130, 50, true),
      combo(D::IDC_ALGORITHM, 218, 130, 72),
      label(14, 146, 40, "Kaiser Alpha"), edit(D::IDC_KAISER, 58, 146, 50),
      label(116, 146, 40, "Gaussian Alpha"), edit(D::IDC_GAUSS, 160, 146, 50),
      combo(D::IDC_WINDOW, 218, 146, 72),
      check(D::IDC_STEP_POWER, 14, 164, 70, "Freq Step Power"), check(D::IDC_CENTRAL, 90, 164, 70, "Kernel Central"),
      check(D::IDC_NORMAL, 166, 164, 70, "Kernel Normal"), check(D::IDC_OUTLIER, 242, 164, 80, "Remove Outlier"),
      button(D::IDC_CHECK_KERNEL, 8, 192, 64, "Check Kernel..."), button(D::IDC_OPTIMIZE, 80, 192, 64, "Optimize Gabor.."),
      button(D::IDC_ADVANCED, 152, 192, 64, "Advanced Set."), defaultButton(IDOK, 268, 192, 64, "Exit"),
  };
  return t;
}

// Constructed during static initialisation, so the template is registered under its id before any
// dialog of this class can be opened from main.
const afxui::DialogTemplateRegistration registerTemplate(makeTemplate());

}  // namespace

// The runtime-class chain names CDialogEx because CDlgMicroSettings declares no runtime class of
// its own; the message map below does chain through it.
IMPLEMENT_DYNAMIC(CDlgMicroGaborSettings, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgMicroGaborSettings, CDlgMicroSettings)
  ON_BN_CLICKED(D::IDC_DC_OFFSET, &D::OnReadControls)
  ON_BN_CLICKED(D::IDC_OPTIMIZE, &D::OnOptimize)
  ON_EN_CHANGE(D::IDC_LOW, &D::OnLowChanged)
  ON_EN_CHANGE(D::IDC_HIGH, &D::OnHighChanged)
  ON_EN_CHANGE(D::IDC_BANDS, &D::OnBandsChanged)
  ON_EN_CHANGE(D::IDC_SIGMA, &D::OnSigmaChanged)
  ON_EN_CHANGE(D::IDC_LOW_PHI, &D::OnLowPhiChanged)
  ON_EN_CHANGE(D::IDC_DELTA_T, &D::OnDeltaTChanged)
  ON_EN_CHANGE(D::IDC_DELTA_F, &D::OnDeltaFChanged)
  ON_EN_CHANGE(D::IDC_TIME_STEP, &D::OnTimeStepChanged)
  ON_EN_CHANGE(D::IDC_BORDER, &D::OnBorderChanged)
  ON_CBN_SELCHANGE(D::IDC_WINDOW, &D::OnWindowChosen)
  ON_BN_CLICKED(D::IDC_CHECK_KERNEL, &D::OnCheckKernel)
END_MESSAGE_MAP()

CDlgMicroGaborSettings::CDlgMicroGaborSettings(CWnd* parent)
    : CDlgMicroSettings(IDD, parent), CTimFreqGaborKernelControls(1.0, 10.0, 10) {}

// The first pass comes from the base's OnInitDialog, whose UpdateData(FALSE) attaches the two
// combos; fillLists runs after it and needs them attached.
void CDlgMicroGaborSettings::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ALGORITHM, algorithmCombo);
  DDX_Control(pDX, IDC_WINDOW, windowCombo);
  DDX_Check(pDX, IDC_DC_OFFSET, dcOffset);
  DDX_Text(pDX, IDC_DATA_POINTS, dataPoints);
  DDX_Text(pDX, IDC_TIME_STEP, timeStep);
  DDX_Text(pDX, IDC_FREQ_LIMITS, freqLimitsText);
  exchangeKernelRows(pDX, scaleHz, infoText);
}

void CDlgMicroGaborSettings::fillLists() { tfa::fillGaborKinds(algorithmCombo, windowCombo); }

CGaborTransformqv* CDlgMicroGaborSettings::transform() {
  if (!analyser) return nullptr;
  // null after the analyser's own "Initializing Gabor Transformer error!"
  return analyser->getGaborT(true);
}

// The sample rate is not read back: storeGaborSettings writes it, but the dialog's own value stays
// the source.
void CDlgMicroGaborSettings::loadGaborSettings(CGaborTransformqv* g) {
  fromTransform(g);
  timeStep = g->m_tau;
  spectrumMode = g->m_acumMode;
  dataPoints = g->m_timeDataSize;
  spectrumPoints = g->m_spctmTimePts;
}

void CDlgMicroGaborSettings::storeGaborSettings(CGaborTransformqv* g) {
  toTransform(g);
  g->m_tau = timeStep;
  g->m_acumMode = spectrumMode;
  g->m_timeDataSize = dataPoints;
  g->m_spctmTimePts = spectrumPoints;
  g->m_sampleRate = sampleRate;
}

// Also works before the window exists: the fields are then stored as the caller set them. While
// write() is running the controls are half updated, so they are not read.
int CDlgMicroGaborSettings::applyKernelSettings() {
  if (!m_writing && GetSafeHwnd()) UpdateData(TRUE);
  CGaborTransformqv* g = transform();
  if (!g) return 0;
  analyser->dcOffset = dcOffset;
  storeGaborSettings(g);
  return 1;
}

int CDlgMicroGaborSettings::initForData() {
  CGaborTransformqv* g = transform();
  if (!g) return 0;
  // Longer windows switch to the accumulated spectrum; shorter ones leave the mode as it was.
  if (dataPoints > 8192) spectrumMode = 1;
  // The lowest frequency is one cycle over the window, counted over at most 8192 samples: at 1000
  // Hz, 4000 points give 0.25 Hz and 20000 points give about 0.122 Hz.
  if (dataPoints > 0) lowFreq = sampleRate / static_cast<double>(std::min<INT64>(dataPoints, 8192));
  g->m_acumMode = spectrumMode;
  g->getFreq4SzSrFb(dataPoints, sampleRate, bands, false);
  loadGaborSettings(g);
  freqLimitsText.Format("SR:%0.3f FR(%0.3f -> %.3f)", sampleRate, lowFreq, highFreq);
  // The border as a frequency: 250 samples at 1000 Hz show as 4 Hz. A border of 0 keeps the former
  // value and avoids the division.
  if (kernelBorder > 0) scaleHz = sampleRate / static_cast<double>(kernelBorder);
  if (sampleRate > 0) circlesText(infoText, "KBorder Max", dataPoints, sampleRate);
  if (GetSafeHwnd()) write();
  return 1;
}

int CDlgMicroGaborSettings::refreshFromAnalyser() {
  // Asks without creating: when no transform has been made yet there is nothing to show, and the
  // answer is 0.
  CGaborTransformqv* g = analyser ? analyser->getGaborT(false) : nullptr;
  if (!g) return 0;
  // The upper limit stays a little under half the sample rate: 1000 Hz gives about 480.77 rather
  // than 500.
  const double low = dataPoints > 0 ? sampleRate / static_cast<double>(dataPoints) : 0, high = sampleRate / 2.08;
  freqLimitsText.Format("SR:%0.3f FR(%0.3f -> %.3f)", sampleRate, low, high);
  dcOffset = analyser->dcOffset;
  loadGaborSettings(g);
  if (kernelBorder > 0) scaleHz = sampleRate / static_cast<double>(kernelBorder);
  if (sampleRate > 0) circlesText(infoText, "KBorderMax", dataPoints, sampleRate);
  if (GetSafeHwnd()) {
    // SetCurSel sends no CBN_SELCHANGE, so OnWindowChosen does not run and store the same kind
    // again.
    windowCombo.SetCurSel(g->m_windowKind);
    write();
  }
  return 1;
}

int CDlgMicroGaborSettings::checkRunSettings() {
  // Written as a negation so that a NaN rate is refused along with zero and negative ones.
  if (!(sampleRate > 0)) return 0;
  if (!transformerReady(analyser)) return 0;
  if (!applyKernelSettings()) return 0;
  const double top = sampleRate / 2.08;
  // The edits show 15 digits: a value that was the ceiling may come back a little above it.
  const double ceiling = top * (1 + 1e-12);
  CString text;
  // Too many samples turns the accumulated mode on and still answers 0, so it is the next check
  // that runs with the new mode.
  switch (tfa::checkWindowStep(spectrumMode == 1, timeStep, kernelBorder, dataPoints, true)) {
    case tfa::StepFault::none: break;
    case tfa::StepFault::tooManySamples: spectrumMode = 1; return 0;
    case tfa::StepFault::step:
      if (GetSafeHwnd()) write();
      return 0;
  }
  if (!checkRangeAndBands(top, ceiling)) return 0;
  // For 1001 data points the border may be 1 to 500. A refused value is replaced by the nearest
  // end of that range and shown, yet this check still fails, so the user sees the change before a
  // run.
  if (kernelBorder <= 0 || kernelBorder > dataPoints / 2) {
    text.Format("The size of the kernel-border should be in 1~%I64d", dataPoints / 2);
    AfxMessageBox(text);
    // The ceiling of half an odd window fails this check again; half the window rounded down is
    // the largest border it takes, so that the next check can pass.
    kernelBorder = kernelBorder <= 0 ? 1 : dataPoints / 2;
    if (GetSafeHwnd()) write();
    return 0;
  }
  scaleHz = sampleRate / static_cast<double>(kernelBorder);
  if (!kernelSizeAccepted(sampleRate)) return 0;
  // No creation is needed, since applyKernelSettings above has already made the transform. The
  // settings are stored a second time so that the transform gets the fields as the checks left
  // them.
  CGaborTransformqv* g = analyser->getGaborT(false);
  storeGaborSettings(g);
  analyser->checkSetAdvSet2Gb();
  // The number of bands as the requested time points would size an accumulated spectrum by its
  // frequencies: the spectrum points are asked for (bands only when there are none).
  const INT64 timePoints = spectrumPoints > 0 ? spectrumPoints : bands;
  if (!prepareTransformer(g, sampleRate, top, dataPoints, spectrumMode, timePoints)) return 0;
  // Loaded back after the preparation so that the dialog shows what the transform holds for the
  // run.
  loadGaborSettings(g);
  if (GetSafeHwnd()) write();
  return 1;
}

void CDlgMicroGaborSettings::OnOptimize() {
  if (!read()) return;
  // Above 8192 points the typed low frequency is kept and the mode changes. Otherwise, outside
  // mode 1, it becomes one cycle over the window: 2000 points at 1000 Hz give 0.5 Hz.
  if (dataPoints > 8192)
    spectrumMode = 1;
  else if (spectrumMode != 1 && dataPoints > 0)
    lowFreq = sampleRate / static_cast<double>(dataPoints);
  CGaborTransformqv* g = transform();
  if (!g) return;
  g->m_acumMode = spectrumMode;
  g->defaultGaborParameter(lowFreq, sampleRate, dataPoints, bands, false);
  loadGaborSettings(g);
  write();
}

void CDlgMicroGaborSettings::OnLowChanged() {
  if (!read()) return;
  // The transform is passed as a callable, so it is created only if the helper asks for it.
  lowEdgeEdited(sampleRate, [this] { return transform(); });
  write();
}

void CDlgMicroGaborSettings::OnHighChanged() {
  if (!read()) return;
  highEdgeEdited(sampleRate, [this] { return transform(); }, timeStep, dataPoints, bands);
  write();
}

void CDlgMicroGaborSettings::OnBandsChanged() {
  if (!read()) return;
  if (CGaborTransformqv* g = transform()) recheckWidth(g, timeStep, dataPoints, bands, sampleRate);
  write();
}

void CDlgMicroGaborSettings::OnSigmaChanged() {
  if (!read()) return;
  sigmaEdited(sampleRate, [this] { return transform(); });
  write();
}

void CDlgMicroGaborSettings::OnLowPhiChanged() {
  if (!read()) return;
  if (sampleRate > 0) {
    // Low Phi is the low frequency as a fraction of the sample rate: 0.01 at 1000 Hz gives 10 Hz.
    lowFreq = lowPhi * sampleRate;
    // Uses an existing transform only. When the helper answers false the handler leaves without
    // writing, so the controls keep their text.
    if (!lowPhiEdited(
            sampleRate, [this] { return analyser ? analyser->getGaborT(false) : nullptr; }, dataPoints, spectrumMode,
            bands, [this](CGaborTransformqv* g) { loadGaborSettings(g); }))
      return;
  }
  write();
}

void CDlgMicroGaborSettings::deltaChanged(bool time) {
  if (!read()) return;
  deltaEdited(time, sampleRate, [this] { return transform(); }, dataPoints, spectrumMode, bands,
              [this](CGaborTransformqv* g) { loadGaborSettings(g); });
  write();
}

void CDlgMicroGaborSettings::OnTimeStepChanged() {
  if (!read()) return;
  // The number of spectrum time points follows from window, border and step, so a new step must
  // recount it; without a transform the old count stays.
  if (sampleRate != 0)
    if (CGaborTransformqv* g = analyser ? analyser->getGaborT(false) : nullptr)
      spectrumPoints = g->getSpctmPts4TmdtszKnlszStep(dataPoints, kernelBorder, timeStep);
  write();
}

void CDlgMicroGaborSettings::OnBorderChanged() {
  if (!read()) return;
  // A border of 0 or less keeps the former scale and point count. Unlike the time step handler,
  // this one creates the transform when missing.
  if (kernelBorder > 0) {
    scaleHz = sampleRate / static_cast<double>(kernelBorder);
    if (CGaborTransformqv* g = transform()) spectrumPoints = g->getSpctmPts4TmdtszKnlszStep(dataPoints, kernelBorder, timeStep);
  }
  if (sampleRate > 0) scalesText(infoText, sampleRate, true);
  write();
}

void CDlgMicroGaborSettings::OnWindowChosen() {
  // The choice goes straight into the transform, with no dialog field between; refreshFromAnalyser
  // selects it again from there. A negative index means no selection.
  const int sel = windowCombo.GetCurSel();
  if (sel < 0) return;
  if (CGaborTransformqv* g = transform()) g->m_windowKind = sel;
}
