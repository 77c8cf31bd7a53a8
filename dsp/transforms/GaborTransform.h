// The parameters and owned buffers of the Gabor transform family: time data, the three spectral
// outputs [time][frequency], the kernel halves [frequency][tap] and the half window.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "dsp/transforms/SignalProcessBasic.h"

class CGaborTransform : public CSignalProcessBasicqv {
 public:
  CGaborTransform();
  ~CGaborTransform();
  // A copy takes every parameter and the name, and starts without buffers.
  CGaborTransform(const CGaborTransform& other);
  CGaborTransform& operator=(const CGaborTransform& other);

  // Each check-init keeps its group when the wanted shape is the recorded one, else releases it;
  // refuses counts below 1; then allocates only what is missing.
  int checkInitGbSpctmBuffer();
  int cleanGbSpctmBuffer();
  int checkInitGbTimeData();
  int cleanTimePadData();
  int checkInitGaborKernelBuff();
  int cleanGbKernelBuff();
  int checkInitWeightBuff();
  // m_spctmTimePts + 2 m_border: the samples that give m_spctmTimePts positions one sample apart.
  INT64 getTimeDataSize4SpctmTimePts();

  int m_knlShiftDcenter;
  int m_knlNormalize;
  int m_removeOutlier;
  double m_sampleRate;
  double m_freqLow;
  double m_freqHigh;
  double m_phi;
  double m_phiHigh;
  double m_deltaF;
  INT64 m_freqBands;
  int m_freqStepPower;
  double m_freqStepLinear;
  double m_freqStepRatio;
  INT64 m_border;
  INT64 m_knlSpan;
  INT64 m_tau;
  double m_deltaT;
  double m_sigma;
  double m_gaussNorm;
  int m_acumMode;
  INT64 m_timeDataSize;
  INT64 m_spctmTimePtsMax;
  INT64 m_spctmTimePtsReq;
  INT64 m_spctmTimePts;
  INT64 m_acumCount;
  INT64 m_seqBinSize;
  CString m_name;
  int m_windowKind;
  double m_kaiserAlpha;
  double m_gaussAlpha;
  int m_outputKind;
  INT64 m_timeBufSize;
  double* m_timeBuf;
  INT64 m_spctmBufRows, m_spctmBufCols;
  double** m_spctmReal;
  double** m_spctmImag;
  double** m_spctmValue;
  INT64 m_knlBufRows, m_knlBufCols;
  double** m_knlReal;
  double** m_knlImag;
  // Per frequency: the mean of the full (symmetric) cosine kernel, 0 for the odd sine kernel,
  // and the sums of squares of the full kernels.
  double* m_knlMeanReal;
  double* m_knlMeanImag;
  double* m_knlEnergyReal;
  double* m_knlEnergyImag;
  INT64 m_wndBufSize;
  double* m_wnd;
  double m_wndEnergy;

 private:
  void copyParameters(const CGaborTransform& other);
};
