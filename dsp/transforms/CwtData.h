// The parameters, scales, running statistics and owned buffers of the Morlet wavelet transform,
// with the small conversions between frequencies, scales and sample counts.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "dsp/math/basic/RunMeanSdSkwKts.h"
#include "dsp/transforms/SignalProcessBasic.h"

class CCwtData : public CSignalProcessBasicqv {
 public:
  CCwtData();
  virtual ~CCwtData();
  // A copy takes every parameter, the statistics and the name, and starts without buffers.
  CCwtData(const CCwtData& other);
  CCwtData& operator=(const CCwtData& other);

  // 1 when 0 < m_sclMin <= m_sclMax.
  virtual int checkScales();
  // Copies the set-up of src (not the sigma X sizes, the output kind, the statistics, the name
  // or any buffer); 1, also for a null src.
  virtual int setCwtParameters(const CCwtData* src);
  int setCwtAlgrithmRoutine(int routine, int, int sub);
  // Swaps the two sigmas; returns the previous m_sigma.
  double exchangeSigma();
  int resetSsk();
  INT64 getInputSpctmSize(INT64& rows, INT64& cols) const;

  // m_timeBuf with m_timeDataSize values (kept with its contents while the size stays the same,
  // else new and zeroed); null for sizes below 1 or when memory is short.
  double* initTimeDataBuffer();
  int cleanTimeDataBuffer();
  // The four spectral arrays, m_spctmTimePts x m_spctmFreqPts; arrays of the right size keep
  // their contents. 0 for negative sizes, and with a message when one cannot be made.
  int checkInitSpctmBuffer();
  int cleanSpctmBuffer();
  // Zeroes rows x cols of a, b, d and of c when given; 0 when a, b or d is null or a size < 1.
  int checkZeroSpctmBin(double** a, double** b, double** c, double** d, INT64 rows, INT64 cols);

  static double getScale4FreqCmp(double freq, double sampleRate, double sigma, double, int, int);
  static double getFrqID4FtFreq(double freq, double sampleRate, INT64 fftSize);
  double getDiluteTime4SampleRate(double sampleRate);
  static INT64 getBand4Scl(double low, double step, double high);
  // The smallest power of two >= n (1 for n = 1); 0 for n < 1 or when none fits in int64.
  static INT64 getRound2up(INT64 n);
  INT64 getFftOverLap4Cwt(double x);
  static double getDefaultSigmaCmp(int a, int b, int c);
  // Samples per cycle and the odd half size ceil(scale / 2) for one frequency.
  static int getSclFirHL4FreqSrSg(double freq, double sampleRate, double& scale, INT64& halfSize);
  static int getFreqMinMax4SrPtsSg(double sampleRate, INT64 points, double& freqMin, double& freqMax);
  // Clamps n to 1 .. 8191 and returns it.
  static INT64 checkCorrectSpctmSize(INT64& n);

  double m_sampleRate;
  double m_freqLow;
  double m_freqHigh;
  int m_freqStepPower;
  INT64 m_freqBands;
  int m_borderByLowFreq;
  double m_freqStepLinear;
  double m_freqStepRatio;
  double m_sclMin;
  double m_sclMax;
  double m_sclStepLinear;
  double m_sclStepRatio;
  double m_sigma;
  double m_sigmaX;
  INT64 m_knlSzLow;
  INT64 m_knlSzLowX;
  INT64 m_knlSzHigh;
  INT64 m_knlSzHighX;
  INT64 m_border;
  INT64 m_timeDataSize;
  INT64 m_spctmTimePtsMax;
  INT64 m_spctmTimePtsReq;
  int m_acumCount;
  int m_seqRowSize;
  int m_spctmStoreType;
  int m_knlShiftDcenter;
  int m_knlNormalize;
  int m_algRoutine;
  int m_algRoutineSub;
  double m_timeStep;
  INT64 m_spctmTimePts;
  INT64 m_spctmFreqPts;
  int m_outputKind;
  CRunMeanSdSkwKts m_runReal;
  CRunMeanSdSkwKts m_runImag;
  CRunMeanSdSkwKts m_runValue;
  int m_useBorderWeight;
  CString m_name;
  INT64 m_timeBufSize;
  double* m_timeBuf;
  INT64 m_spctmBufRows;
  INT64 m_spctmBufCols;
  double** m_spctmReal;
  double** m_spctmImag;
  double** m_spctmValue;
  double** m_spctmCount;

 private:
  void copyFields(const CCwtData& other);
};
