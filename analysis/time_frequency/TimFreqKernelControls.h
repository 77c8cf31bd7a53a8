// The kernel controls that the wavelet and the Gabor settings dialogs share with their
// single-window twins: the control ids (the same in both templates), the values, their rows of the
// data exchange, their exchange with the transform and the handlers' steps on them.
#pragma once

#include "afx/MessageBox.h"
#include "afxui/afxui.h"

class CCwtData01CMorletqv;
class CGaborTransformqv;

class CTimFreqCwtKernelControls {
 public:
  enum {
    IDC_LOW = 1011, IDC_HIGH = 1012, IDC_STEP_LINEAR = 1013, IDC_BANDS = 1015, IDC_STEP_POWER_VALUE = 1020,
    IDC_KERNEL_MIN = 1026, IDC_KERNEL_MAX = 1037, IDC_CENTRALIZE = 1042, IDC_NORMALIZE = 1043, IDC_BORDER_LF = 1045,
    IDC_SCALE_MIN = 1048, IDC_SCALE_STEP_LINEAR = 1049, IDC_SCALE_MAX = 1050, IDC_SIGMA1 = 1055,
    IDC_SCALE_STEP_POWER = 1061, IDC_STEP_POWER = 1066, IDC_SIGMA2 = 1076, IDC_KERNEL_TYPE = 1077,
    IDC_KERNEL_SUBTYPE = 1078, IDC_BORDER = 1083, IDC_KERNEL_SIZES = 1084,
  };
  CTimFreqCwtKernelControls(double low, double high, INT64 bandCount) : freqLow(low), freqHigh(high), bands(bandCount) {}

  CComboBox kernelTypeCombo;
  CComboBox kernelSubTypeCombo;
  double freqLow, freqHigh;
  INT64 bands;
  int stepPower = 0;
  int borderLowFreq = 0;
  double freqStepLinear = 0, freqStepPower = 0;
  double scaleMin = 2, scaleMax = 65536, scaleStepLinear = 1, scaleStepPower = 0;
  INT64 kernelMax = 0, kernelMin = 0, border = 0;
  CString kernelSizesText;
  double sigma1 = 4, sigma2 = 12;
  int centralize = 0, normalize = 0;

 protected:
  // The rows of the frequency (scale) group and the FIR sizes, from Low to the kernel sizes, in
  // the order of the template; the sigmas; the FIR switches. Each dialog puts them in its order.
  void exchangeFrequencyRows(CDataExchange* pDX);
  void exchangeSigmas(CDataExchange* pDX);
  void exchangeFirSwitches(CDataExchange* pDX);
  // The kernel's frequency, scale, size, sigma and FIR settings from the controls, and back
  // (the data size, rate and output of the run are each dialog's own).
  void toKernel(CCwtData01CMorletqv* w) const;
  void fromKernel(const CCwtData01CMorletqv* w);
  // The kernel's default frequencies for the data size, rate and bands, taken into the controls.
  void defaultFrequencies(CCwtData01CMorletqv* w, INT64 points, double sampleRate, INT64 bandsWanted);
  // The kernel check of the frequencies for the sample rate; final shows its messages.
  int checkKernelParam(CCwtData01CMorletqv* w, double sampleRate, bool final);
  // Steps of 0 or less become 1.1 (power) and 1 (linear).
  void defaultSteps();
  // Bands from the low and high edges and the step (power or linear as chosen).
  void bandsFromStep();
  // The FIR sizes for sigma 1 (odd, from the scale range), with the border they give.
  void sizesForSigma1(CCwtData01CMorletqv* w);
  // The kernel's second sizes for sigma 2, and their text.
  void sizesForSigma2(CCwtData01CMorletqv* w);
  // "KSx:<high X> KS2:<low X>" of the kernel.
  void secondSizesText(const CCwtData01CMorletqv* w);
  // The kernel's type and its sub-types into the combos; a type or sub-type chosen into the kernel.
  void showKernelType(CCwtData01CMorletqv* w);
  void kernelTypeChosen(CCwtData01CMorletqv* w);
  void kernelSubTypeChosen(CCwtData01CMorletqv* w);
  // The first checks before a run: an analyser with its kernel object; false after the message.
  template <class A>
  static bool kernelReady(A* analyser) {
    if (!analyser) {
      AfxMessageBox("MEG CWT transformer has not been initialized!?");
      return false;
    }
    if (!analyser->getUsedCwtData()) {
      AfxMessageBox("CWT face has not been initialized!?");
      return false;
    }
    return true;
  }
  // The last steps before a run: the kernel's spectral and time-data buffers; false after the
  // message of the one that failed.
  static bool initBuffers(CCwtData01CMorletqv* w);
};

class CTimFreqGaborKernelControls {
 public:
  enum {
    IDC_BANDS = 1009, IDC_LOW = 1011, IDC_HIGH = 1012, IDC_LOW_PHI = 1017, IDC_SIGMA = 1020, IDC_DELTA_T = 1025,
    IDC_DELTA_F = 1026, IDC_HIGH_PHI = 1036, IDC_CONSTANT = 1038, IDC_KAISER = 1041, IDC_WINDOW = 1044,
    IDC_STEP_POWER = 1049, IDC_CENTRAL = 1050, IDC_NORMAL = 1051, IDC_GAUSS = 1053, IDC_OUTLIER = 1054,
    IDC_BORDER = 1063,
  };
  CTimFreqGaborKernelControls(double low, double high, INT64 bandCount) : lowFreq(low), highFreq(high), bands(bandCount) {}

  INT64 kernelBorder = 1;
  double lowFreq, highFreq;
  double highPhi = 0.25, lowPhi = 0;
  INT64 bands;
  double sigma = 0, deltaT = 0, deltaF = 0, constant = 0, kaiserAlpha = 0, gaussAlpha = 0;
  int freqStepPower = 0, kernelCentral = 0, kernelNormal = 1, removeOutlier = 0;
  CComboBox windowCombo;

 protected:
  // The rows from the border on, in the order of the template: the border, the scale (id 1065)
  // and the text under it (id 1066), which the dialogs name differently, then High to Outlier.
  void exchangeKernelRows(CDataExchange* pDX, double& scale, CString& scaleText);
  // The transformer's frequency, phase, width, border and kernel settings from the controls, and
  // back (the step, mode, data size and time points are each dialog's own).
  void toTransform(CGaborTransformqv* g) const;
  void fromTransform(const CGaborTransformqv* g);
  // A new low edge: the phase, and the width and border it gives.
  void lowFreqChanged(CGaborTransformqv* g, double sampleRate);
  // The width and its checks for the step, data size and time points.
  void recheckWidth(CGaborTransformqv* g, INT64 timeStep, INT64 dataSize, INT64 timePoints, double sampleRate);
  // A new sigma: the deltas and border it gives.
  void sigmaChanged(CGaborTransformqv* g);
  // An edited edge, taken when it lies in (0, sampleRate / 2.08) on its side of the other edge:
  // the low edge's phase, width and border, or the high edge's phase and the width checked for
  // the step, data size and time points; transformer() (null: nothing) gives the transformer.
  template <class Get>
  void lowEdgeEdited(double sampleRate, Get transformer) {
    if (lowFreq > 0 && lowFreq < highFreq && lowFreq < sampleRate / 2.08)
      if (CGaborTransformqv* g = transformer()) lowFreqChanged(g, sampleRate);
  }
  template <class Get>
  void highEdgeEdited(double sampleRate, Get transformer, INT64 timeStep, INT64 dataSize, INT64 timePoints) {
    if (highFreq > 0 && highFreq > lowFreq && highFreq < sampleRate / 2.08)
      if (CGaborTransformqv* g = transformer()) {
        highPhi = highFreq / sampleRate;
        recheckWidth(g, timeStep, dataSize, timePoints, sampleRate);
      }
  }
  // An edited sigma with a sampling rate above 0.
  template <class Get>
  void sigmaEdited(double sampleRate, Get transformer) {
    if (sampleRate > 0)
      if (CGaborTransformqv* g = transformer()) sigmaChanged(g);
  }
  // An edited low-edge phase (not 0, with a sampling rate not 0) given to the transformer, which
  // is checked for the data size, mode and time points and loaded back by load(g); false when
  // the check refuses it.
  template <class Get, class Load>
  bool lowPhiEdited(double sampleRate, Get transformer, INT64 dataSize, int mode, INT64 timePoints, Load load) {
    if (lowPhi != 0 && sampleRate != 0)
      if (auto* g = transformer()) {
        g->setPhi(lowPhi);
        if (!g->checkGabor4QV(sampleRate, lowFreq, highFreq, bands, kernelBorder, dataSize, mode, timePoints, false))
          return false;
        load(g);
      }
    return true;
  }
  // An edited delta in time (or frequency), with a sampling rate not 0: the transformer takes
  // it, is checked as above and loaded back by load(g) whatever the check gives.
  template <class Get, class Load>
  void deltaEdited(bool time, double sampleRate, Get transformer, INT64 dataSize, int mode, INT64 timePoints,
                   Load load) {
    if (sampleRate != 0)
      if (auto* g = transformer()) {
        if (time)
          g->setDeltaT(deltaT);
        else
          g->setDeltaF(deltaF);
        g->checkGabor4QV(sampleRate, lowFreq, highFreq, bands, kernelBorder, dataSize, mode, timePoints, false);
        load(g);
      }
  }
  // False when the border is shorter than a period of the low edge and the user does not go on.
  bool kernelSizeAccepted(double sampleRate);
  // "<label>:%I64d LowFreqCircle:%0.1f~HighFreqCircle:%0.1f": half the data size and the low and
  // high edges' periods over the border.
  // The first checks before a run: an analyser whose transformer can be made; false after the
  // messages.
  template <class A>
  static bool transformerReady(A* analyser) {
    if (!analyser) {
      AfxMessageBox("MEG Gabor transformer has not been initialized!?");
      return false;
    }
    // A transformer that cannot be made has said "Initializing Gabor Transformer error!".
    if (!analyser->getGaborT(true)) {
      AfxMessageBox("Gabor transformer has not been initialized or error!");
      return false;
    }
    return true;
  }
  // The frequency range up to ceiling (the message names top) and at least one band; false after
  // the message.
  bool checkRangeAndBands(double top, double ceiling);
  // The last steps before a run: the transformer's check for the data (the high edge at most top),
  // its kernel and its buffers; false when one fails.
  bool prepareTransformer(CGaborTransformqv* g, double sampleRate, double top, INT64 dataSize, int mode,
                          INT64 timePoints);
  void circlesText(CString& text, const char* label, INT64 dataSize, double sampleRate) const;
  // "LowFreqScl:..~HighFreqScl:..": the low and high edges' periods over the border, with one or
  // three decimals.
  void scalesText(CString& text, double sampleRate, bool threeDecimals) const;
};

namespace tfa {

// The Gabor kernel list ("Gabor Standard") and the window kinds, first chosen.
void fillGaborKinds(CComboBox& kernel, CComboBox& window);

}  // namespace tfa
