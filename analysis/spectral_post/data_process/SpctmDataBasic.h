// The computing core of spectral post-processing: class operators on channel spectra,
// normalisations, the spatial (Dewar) offset removal and copies of trial spectra into arrays.
#pragma once

#include "afx/Types.h"

class CArrayMEDataSetqv;
class CMEGDataqv;
class CMDTrialqv;
class CSpctmChnlqv;
class CSpctmTrialqv;

// All data members of the chain; the layers above add operations only.
class CSpctmDataBasic {
 public:
  // 1 when the list's current dataset has a current trial.
  int setMEGData(CArrayMEDataSetqv* list);
  // Re-reads the current dataset and trial; keeps the previous dataset without a list.
  int updateMEGData();

  int m_layer = 0;  // 0 active, 1 control, 2 result
  int m_part = 0;   // 0 real, 1 imaginary, 2 magnitude, 3 phase
  double m_weightA = 1.0;
  double m_weightC = 1.0;
  double m_weightR = 1.0;
  double m_meanDivisor = 2.0;
  CArrayMEDataSetqv* m_pDataSetList = nullptr;  // not owned
  CMEGDataqv* m_pMEGData = nullptr;             // not owned
  CMDTrialqv* m_pTrial = nullptr;               // not owned
  int m_shownOnly = 1;
};

// Trial spectra into plain arrays, and square channel x channel buffers.
class CSpctmDataPrcs01Cmptx : public CSpctmDataBasic {
 public:
  // n x n zeros (n row pointers); null when n <= 0 or memory fails.
  static double** sNewCrossChnlData(INT64 n);
  static int sFreeCrossChnlData(INT64 n, double** buffer);
  // destination[i - s][j - a] = source[j][i] for i in s..e, j in a..b.
  static int getChlSpctmData(const double* const* source, INT64 a, INT64 b, INT64 s, INT64 e,
                             double** destination);
  // One [frequency][time] array per channel of the set layer and part, time rows a..b and
  // frequency columns s..e; channels left out by the shown-only flag stay null. Null when the
  // ranges leave a channel's spectrum, a taken channel has none, or memory fails. Free with
  // clearSpctmData(channel count, e - s + 1, table).
  double*** getTrialChlSpctmData(CMDTrialqv* trial, INT64 a, INT64 b, INT64 s, INT64 e);
  static int clearSpctmData(INT64 channels, INT64 rows, double*** table);
  int doCoherence(int) { return 1; }
};

// Normalisations over channels and over frequency.
class CSpctmDataPrcs03Normalize : public CSpctmDataPrcs01Cmptx {
 public:
  // Real part of the set layer of the current trial less (across-channel mean / mean divisor).
  int normalizeChannelSpctm(CMEGDataqv* dataset);
  // Real, imaginary and magnitude of every column j times f_j / rate * weight.
  int normFreqSR(CMDTrialqv* trial, double rate, double weight);
};

class CSpctmDataPrcs04Accumulate : public CSpctmDataPrcs03Normalize {};

// Class operators: result = active (op) control; type 0 add, 1 subtract, 2 multiply, 3 divide.
class CSpctmDataPrcs06Operator : public CSpctmDataPrcs04Accumulate {
 public:
  // A weight of 0 is stored as 1e-5.
  int setSpctralOperatorWt(double active, double control, double result);
  // Against the control's time mean per frequency.
  int spctmOperatorA(CSpctmChnlqv* active, CSpctmChnlqv* control, CSpctmChnlqv* result, int type);
  // Element-wise against the control; the result weight is not applied.
  int spctmOperatorB(CSpctmChnlqv* active, CSpctmChnlqv* control, CSpctmChnlqv* result, int type);
  // Against the control's time mean of the sign of the active value (divide as operator A).
  int spctmOperatorC(CSpctmChnlqv* active, CSpctmChnlqv* control, CSpctmChnlqv* result, int type);

 private:
  int runOperator(char kind, CSpctmChnlqv* active, CSpctmChnlqv* control, CSpctmChnlqv* result,
                  int type);
};

class CSpctmDataPrcs07TrlAllChnlPrcs : public CSpctmDataPrcs06Operator {
 public:
  // The channel spectrum less the trial's across-channel mean, for real, imaginary, magnitude.
  static int SpatialOffsetTrl_Chnl(CSpctmTrialqv* trial, CSpctmChnlqv* channel);
};

class CSpctmDataPrcsqv : public CSpctmDataPrcs07TrlAllChnlPrcs {};

class CMEGSpctmPrcsFace : public CSpctmDataPrcsqv {};
