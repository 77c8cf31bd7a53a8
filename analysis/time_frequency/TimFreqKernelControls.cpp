// The kernel controls of the wavelet and Gabor settings dialogs and their single-window twins.
#include "analysis/time_frequency/TimFreqKernelControls.h"

#include "afx/MessageBox.h"
#include "analysis/time_frequency/TimFreqCommon.h"
#include "dsp/transforms/CwtData01CMorlet06Cmp.h"
#include "dsp/transforms/GaborTransform06Cmp.h"
#include "dsp/transforms/SignalProcessBasic.h"

#include <algorithm>
#include <cmath>

namespace {

// The scale in Hz and the text under it, which the Gabor templates name differently.
constexpr int kGaborScaleId = 1065, kGaborScaleTextId = 1066;

// Even sizes go up by one and odd ones stay, so 64 gives 65 and 65 stays 65; 0 becomes 1. An odd
// size has a single middle sample.
INT64 odd(INT64 n) { return n % 2 == 0 ? n + 1 : n; }

// The kernel size for sigma at half the scale.
INT64 oddSize(CCwtData01CMorletqv* w, double scale, double sigma) {
  // The half scale is cut to a whole number before the kernel sees it: a scale of 7 is passed as
  // 3, and the default maximum of 65536 as 32768.
  return odd(w->scaleSigma2KnlSz(static_cast<INT64>(std::trunc(scale / 2)), sigma));
}

}  // namespace

// The direction of pDX decides whether these rows fill the controls or read them, so one list
// serves both ways. stepPower is the switch between power and linear steps, while freqStepPower is
// the ratio itself.
void CTimFreqCwtKernelControls::exchangeFrequencyRows(CDataExchange* pDX) {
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
}

void CTimFreqCwtKernelControls::exchangeSigmas(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_SIGMA1, sigma1);
  DDX_Text(pDX, IDC_SIGMA2, sigma2);
}

void CTimFreqCwtKernelControls::exchangeFirSwitches(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_CENTRALIZE, centralize);
  DDX_Check(pDX, IDC_NORMALIZE, normalize);
}

// Low and high in the kernel's size fields refer to frequency, not to length: the low edge belongs
// to the largest scale and so takes kernelMax, the high edge kernelMin. The second sizes for
// sigma2 are not copied here, because sizesForSigma2 writes them into the kernel directly. A field
// added here needs its mirror in fromKernel, or a reload loses the edit.
void CTimFreqCwtKernelControls::toKernel(CCwtData01CMorletqv* w) const {
  w->m_freqHigh = freqHigh;
  w->m_freqLow = freqLow;
  w->m_freqStepPower = stepPower;
  w->m_freqStepLinear = freqStepLinear;
  w->m_freqStepRatio = freqStepPower;
  w->m_freqBands = bands;
  w->m_knlSzLow = kernelMax;
  w->m_knlSzHigh = kernelMin;
  w->m_borderByLowFreq = borderLowFreq;
  w->m_border = border;
  w->m_sigma = sigma1;
  w->m_sigmaX = sigma2;
  w->m_knlShiftDcenter = centralize;
  w->m_knlNormalize = normalize;
  w->m_sclMin = scaleMin;
  w->m_sclMax = scaleMax;
  w->m_sclStepLinear = scaleStepLinear;
  w->m_sclStepRatio = scaleStepPower;
}

void CTimFreqCwtKernelControls::fromKernel(const CCwtData01CMorletqv* w) {
  freqHigh = w->m_freqHigh;
  freqLow = w->m_freqLow;
  stepPower = w->m_freqStepPower;
  freqStepLinear = w->m_freqStepLinear;
  freqStepPower = w->m_freqStepRatio;
  bands = w->m_freqBands;
  kernelMax = w->m_knlSzLow;
  kernelMin = w->m_knlSzHigh;
  borderLowFreq = w->m_borderByLowFreq;
  border = w->m_border;
  sigma1 = w->m_sigma;
  sigma2 = w->m_sigmaX;
  centralize = w->m_knlShiftDcenter;
  normalize = w->m_knlNormalize;
  scaleMin = w->m_sclMin;
  scaleMax = w->m_sclMax;
  scaleStepLinear = w->m_sclStepLinear;
  scaleStepPower = w->m_sclStepRatio;
}

void CTimFreqCwtKernelControls::defaultFrequencies(CCwtData01CMorletqv* w, INT64 points, double sampleRate,
                                                   INT64 bandsWanted) {
  // The kernel works out its defaults first and the controls then read them back, including the
  // band count, so they show what the kernel holds and not merely what was asked for. Scales and
  // steps are left as they were.
  w->defaultFreqScal4DataSzSrFb(points, sampleRate, bandsWanted);
  freqLow = w->m_freqLow;
  freqHigh = w->m_freqHigh;
  bands = w->m_freqBands;
}

int CTimFreqCwtKernelControls::checkKernelParam(CCwtData01CMorletqv* w, double sampleRate, bool final) {
  return w->checkKernelParam(sampleRate, freqLow, freqHigh, bands, stepPower, borderLowFreq, final);
}

void CTimFreqCwtKernelControls::defaultSteps() {
  if (freqStepPower <= 0) freqStepPower = 1.1;
  if (freqStepLinear <= 0) freqStepLinear = 1;
}

// Only the step in use is repaired, where defaultSteps repairs both. With stepPower on, a ratio of
// 0 becomes 1.1 before the bands are counted, and a linear step of 0 stays 0.
void CTimFreqCwtKernelControls::bandsFromStep() {
  if (stepPower) {
    if (freqStepPower <= 0) freqStepPower = 1.1;
    bands = CSignalProcessBasicqv::getBand4FreqStepPower(freqLow, freqStepPower, freqHigh);
  } else {
    if (freqStepLinear <= 0) freqStepLinear = 1;
    bands = CSignalProcessBasicqv::getBand4FreqStepLinear(freqLow, freqStepLinear, freqHigh);
  }
}

// The largest scale gives kernelMax and the smallest kernelMin. These sizes change the controls
// only and reach the kernel's own fields through toKernel.
void CTimFreqCwtKernelControls::sizesForSigma1(CCwtData01CMorletqv* w) {
  kernelMax = oddSize(w, scaleMax, sigma1);
  kernelMin = oddSize(w, scaleMin, sigma1);
  // The border follows the kernel of the chosen edge, so it has to be set after both sizes are
  // known.
  border = borderLowFreq ? kernelMax : kernelMin;
}

void CTimFreqCwtKernelControls::sizesForSigma2(CCwtData01CMorletqv* w) {
  w->m_knlSzLowX = oddSize(w, scaleMax, sigma2);
  w->m_knlSzHighX = oddSize(w, scaleMin, sigma2);
  // The text is built from the kernel's fields, so it must follow both assignments.
  secondSizesText(w);
}

void CTimFreqCwtKernelControls::secondSizesText(const CCwtData01CMorletqv* w) {
  kernelSizesText.Format("KSx:%I64d KS2:%I64d", w->m_knlSzHighX, w->m_knlSzLowX);
}

void CTimFreqCwtKernelControls::showKernelType(CCwtData01CMorletqv* w) {
  w->setType(&kernelTypeCombo);
  w->setSubType(-1, &kernelSubTypeCombo);
}

// The chosen type goes into the kernel before the sub-type combo is refilled; in the other order
// the list would be filled while the kernel still held the previous type.
void CTimFreqCwtKernelControls::kernelTypeChosen(CCwtData01CMorletqv* w) {
  w->getType(&kernelTypeCombo);
  w->setSubType(-1, &kernelSubTypeCombo);
}

void CTimFreqCwtKernelControls::kernelSubTypeChosen(CCwtData01CMorletqv* w) { w->getSubType(&kernelSubTypeCombo); }

// The time-data buffer is tried only once the spectral one is ready, so a failure shows one
// message, for the step that stopped the run.
bool CTimFreqCwtKernelControls::initBuffers(CCwtData01CMorletqv* w) {
  if (!w->checkInitSpctmBuffer()) {
    AfxMessageBox("Initializing CWT spectral buffer failed!");
    return false;
  }
  if (!w->initTimeDataBuffer()) {
    AfxMessageBox("Initializing CWT time-data buffer failed!");
    return false;
  }
  return true;
}

// The scale and its text belong to the calling dialog and come in by reference. Here freqStepPower
// is the on/off switch, unlike the wavelet controls, where that name holds the ratio. Id 1066 is
// the scale text in this template but the power-step switch in the wavelet one, so the ids of the
// two classes must not be mixed.
void CTimFreqGaborKernelControls::exchangeKernelRows(CDataExchange* pDX, double& scale, CString& scaleText) {
  DDX_Text(pDX, IDC_BORDER, kernelBorder);
  DDX_Text(pDX, kGaborScaleId, scale);
  DDX_Text(pDX, kGaborScaleTextId, scaleText);
  DDX_Text(pDX, IDC_HIGH, highFreq);
  DDX_Text(pDX, IDC_LOW, lowFreq);
  DDX_Text(pDX, IDC_HIGH_PHI, highPhi);
  DDX_Text(pDX, IDC_LOW_PHI, lowPhi);
  DDX_Text(pDX, IDC_BANDS, bands);
  DDX_Text(pDX, IDC_SIGMA, sigma);
  DDX_Text(pDX, IDC_DELTA_T, deltaT);
  DDX_Text(pDX, IDC_DELTA_F, deltaF);
  DDX_Text(pDX, IDC_CONSTANT, constant);
  DDX_Text(pDX, IDC_KAISER, kaiserAlpha);
  DDX_Text(pDX, IDC_GAUSS, gaussAlpha);
  DDX_Check(pDX, IDC_STEP_POWER, freqStepPower);
  DDX_Check(pDX, IDC_CENTRAL, kernelCentral);
  DDX_Check(pDX, IDC_NORMAL, kernelNormal);
  DDX_Check(pDX, IDC_OUTLIER, removeOutlier);
}

// The fields are assigned directly, without setPhi, setSigma or the delta setters, so the values
// arrive just as the controls hold them.
void CTimFreqGaborKernelControls::toTransform(CGaborTransformqv* g) const {
  g->m_freqHigh = highFreq;
  g->m_freqLow = lowFreq;
  g->m_phi = lowPhi;
  g->m_phiHigh = highPhi;
  g->m_deltaF = deltaF;
  g->m_freqBands = bands;
  g->m_border = kernelBorder;
  g->m_freqStepPower = freqStepPower;
  g->m_knlShiftDcenter = kernelCentral;
  g->m_knlNormalize = kernelNormal;
  g->m_removeOutlier = removeOutlier;
  g->m_sigma = sigma;
  g->m_gaussNorm = constant;
  g->m_deltaT = deltaT;
  g->m_kaiserAlpha = kaiserAlpha;
  g->m_gaussAlpha = gaussAlpha;
}

void CTimFreqGaborKernelControls::fromTransform(const CGaborTransformqv* g) {
  highFreq = g->m_freqHigh;
  lowFreq = g->m_freqLow;
  lowPhi = g->m_phi;
  highPhi = g->m_phiHigh;
  deltaF = g->m_deltaF;
  bands = g->m_freqBands;
  kernelBorder = g->m_border;
  freqStepPower = g->m_freqStepPower;
  kernelCentral = g->m_knlShiftDcenter;
  kernelNormal = g->m_knlNormalize;
  removeOutlier = g->m_removeOutlier;
  sigma = g->m_sigma;
  constant = g->m_gaussNorm;
  deltaT = g->m_deltaT;
  kaiserAlpha = g->m_kaiserAlpha;
  gaussAlpha = g->m_gaussAlpha;
}

// Needs lowFreq above 0, which lowEdgeEdited tests before calling. At 1000 Hz a low edge of 8
// gives a phase of 0.008 and a border of 125 samples, one full period.
void CTimFreqGaborKernelControls::lowFreqChanged(CGaborTransformqv* g, double sampleRate) {
  lowPhi = lowFreq / sampleRate;
  // setPhi comes before the reads below, which fetch the width that goes with the new phase.
  g->setPhi(lowPhi);
  sigma = g->m_sigma;
  deltaT = g->m_deltaT;
  deltaF = g->m_deltaF;
  // Rounding up keeps a whole period inside the border: 1000 / 7 = 142.86 gives 143. The value
  // goes into the control only; toTransform carries it to the transformer.
  kernelBorder = static_cast<INT64>(std::ceil(sampleRate / lowFreq));
}

void CTimFreqGaborKernelControls::recheckWidth(CGaborTransformqv* g, INT64 timeStep, INT64 dataSize, INT64 timePoints,
                                               double sampleRate) {
  // The transformer takes the control's sigma first, so that the check runs with the same width it
  // is given as an argument.
  g->setSigma(sigma);
  g->checkGabor(timeStep, lowPhi, sigma, deltaT, deltaF, dataSize, timePoints, sampleRate, false);
}

// Here the border is taken from the transformer along with the deltas, whereas lowFreqChanged
// derives it from the period of the low edge.
void CTimFreqGaborKernelControls::sigmaChanged(CGaborTransformqv* g) {
  g->setSigma(sigma);
  deltaT = g->m_deltaT;
  deltaF = g->m_deltaF;
  kernelBorder = g->m_border;
}

bool CTimFreqGaborKernelControls::kernelSizeAccepted(double sampleRate) {
  // The question appears only when the border is too short, because && stops at the first false
  // part. At 1000 Hz with a low edge of 7 the limit is 142: a border of 142 passes silently and
  // 141 asks. The border that lowFreqChanged sets is rounded up, so it passes for the same rate
  // and edge. lowFreq must be above 0, which checkRangeAndBands tests.
  return !(kernelBorder < static_cast<INT64>(std::trunc(sampleRate / lowFreq)) &&
           AfxMessageBox("The kernel size seems too small, continue?!", MB_YESNO) != IDYES);
}

bool CTimFreqGaborKernelControls::checkRangeAndBands(double top, double ceiling) {
  if (!tfa::checkFrequencyRange(lowFreq, highFreq, top, ceiling)) return false;
  if (bands <= 0) {
    AfxMessageBox("The frequency band must be larger than 1");
    return false;
  }
  return true;
}

bool CTimFreqGaborKernelControls::prepareTransformer(CGaborTransformqv* g, double sampleRate, double top,
                                                     INT64 dataSize, int mode, INT64 timePoints) {
  // The order matters: the parameters are checked before the kernel is computed, and the buffers
  // come last; the first failure skips the rest. A high edge accepted between top and ceiling is
  // cut to top for this check, so 505 with a top of 500 goes in as 500, while the control keeps
  // 505.
  return g->checkGabor4QV(sampleRate, lowFreq, std::min(highFreq, top), bands, kernelBorder, dataSize, mode, timePoints,
                          true) &&
         g->_computeKernel() && g->checkInitGbSpctmBuffer() && g->checkInitGbTimeData();
}

// Frequency over rate is periods per sample, and times the border it is periods within the kernel.
// At 1000 Hz with a border of 125, edges of 8 and 40 Hz show 1.0 and 5.0. Half the data size is a
// whole-number division.
void CTimFreqGaborKernelControls::circlesText(CString& text, const char* label, INT64 dataSize,
                                              double sampleRate) const {
  text.Format("%s:%I64d LowFreqCircle:%0.1f~HighFreqCircle:%0.1f", label, dataSize / 2,
              lowFreq / sampleRate * static_cast<double>(kernelBorder),
              highFreq / sampleRate * static_cast<double>(kernelBorder));
}

// The same period counts as in circlesText, without the data size. Three decimals show what one
// hides: 7 Hz at 1000 Hz with a border of 143 gives 1.001 instead of 1.0.
void CTimFreqGaborKernelControls::scalesText(CString& text, double sampleRate, bool threeDecimals) const {
  text.Format(threeDecimals ? "LowFreqScl:%0.3f~HighFreqScl:%0.3f" : "LowFreqScl:%0.1f~HighFreqScl:%0.1f",
              lowFreq / sampleRate * static_cast<double>(kernelBorder),
              highFreq / sampleRate * static_cast<double>(kernelBorder));
}

namespace tfa {

// The array order sets the positions in an unsorted combo, from Square at 0 to Virel at 11, so
// moving a name changes the index it is selected by. Entries are appended without clearing, so a
// second call on the same combos would list them twice.
void fillGaborKinds(CComboBox& kernel, CComboBox& window) {
  static const char* const kWindows[] = {"Square", "Welch1", "Welch2",  "Welch3",    "Parzen",    "Bartlett",
                                         "Hann",   "Hamming", "Kaiser", "Gaussian1", "Gaussian2", "Virel"};
  kernel.AddString("Gabor Standard");
  kernel.SetCurSel(0);
  for (const char* w : kWindows) window.AddString(w);
  window.SetCurSel(0);
}

}  // namespace tfa
