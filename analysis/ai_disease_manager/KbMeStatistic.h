// CKbMeStatistic to CKbMeStatisticqv: a stretch of one channel described by its distribution
// (mean, SD, threshold mean + k SD, variance, skewness, kurtosis), over the whole stretch and as
// the change between its two halves, with the "KBMESTATISTIC" archive.
#pragma once

#include "KbMeBase.h"
#include "dsp/math/statistic/RunStatistic.h"

class CDlgWaveStat2DiseasCns;

// One set of statistics.
struct MeWavStatisParam {
  double dMean = 0;
  double dSD = 0;
  double dThreshold = 0;  // mean + 3 SD when computed, mean + k SD once k is applied
  double dVariance = 0;
  double dSkewness = 0;
  double dKurtosis = 0;
  INT64 nValues = 0;
};

class CKbMeStatistic : public CKbMeBaseqv {
 public:
  CKbMeStatistic();

  MeWavStatisParam statB, statA;
  MeWavStatisParam statDwB1, statDwB2, statDwBChange;
  MeWavStatisParam statDwA1, statDwA2, statDwAChange;
  INT32 sdFactor = 3;    // k, 1 to 9
  INT32 dualWindow = 0;  // 1: the dual-window change set is in force
  INT32 useSdPeak = 0;
  INT32 useKurtosis = 0;
  INT32 useSkewness = 0;
  CRunStatistic runStat;  // the setters' accumulator and the analysis' work object
};

class CKbMeStatistic02Prcs : public CKbMeStatistic {
 public:
  // Whole stretch wave[first] .. wave[last] (at least 4 samples) into statB / statA.
  int setWave4StatB(const double* wave, INT64 first, INT64 last, double sampleRate, CFilterDcLtSettingqv* filter,
                    int copy, CString chnlTypeName, CString chnlName, int chnlType, int chnlIndex);
  int setWave4StatA(const double* wave, INT64 first, INT64 last, double sampleRate, CFilterDcLtSettingqv* filter,
                    int copy, CString chnlTypeName, CString chnlName, int chnlType, int chnlIndex);
  // Halves and their change (at least 7 samples) into statDwB1/2/Change or statDwA1/2/Change.
  int setWave4StatDwB(const double* wave, INT64 first, INT64 last, double sampleRate, CFilterDcLtSettingqv* filter,
                      int copy, CString chnlTypeName, CString chnlName, int chnlType, int chnlIndex);
  int setWave4StatDwA(const double* wave, INT64 first, INT64 last, double sampleRate, CFilterDcLtSettingqv* filter,
                      int copy, CString chnlTypeName, CString chnlName, int chnlType, int chnlIndex);
  // The limits of the set in force with k applied (threshold written back); 3 for the dual-window
  // change set, 1 for statB.
  int getStatParam(double& threshold, double& kurtosisLimit, double& skewnessLimit);
  // The dialog's "Mean+1SD" .. "Mean+9SD" list: k = position + 1 and the threshold recomputed.
  int setSdFactorChoice(int position);
  int reset();

 protected:
  int setWhole(MeWavStatisParam& set, const double* wave, INT64 first, INT64 last);
  int setDual(MeWavStatisParam& one, MeWavStatisParam& two, MeWavStatisParam& change, const double* wave,
              INT64 first, INT64 last);
  int commonTail(double sampleRate, CFilterDcLtSettingqv* filter, int copy, CString chnlTypeName, CString chnlName,
                 int chnlType, int chnlIndex);
};

class CKbMeStatistic09File : public CKbMeStatistic02Prcs {
 public:
  // Writes the current version: the body of 20170714, then the base record and the sampling
  // rate, so that a reloaded item keeps its channel class, rate and filter. Reads 20170714 too.
  int serialize(CArchive& ar);
  int serialize_20170712(CArchive& ar);  // the body: eight sets and five integers
  static int _01BaseSerializeMeWavStatisParam(MeWavStatisParam& set, CArchive& ar);

  static constexpr INT32 kVersion = 20170714;
  static constexpr INT32 kVersionWithBase = 20261231;
};

class CKbMeStatisticqv : public CKbMeStatistic09File {
 public:
  CKbMeStatisticqv() = default;
  ~CKbMeStatisticqv() override;

  int showDlgSetup1WD(CWnd* parent, CString title, CListCtrl* list, void* oneWaveDisease) override;

  CDlgWaveStat2DiseasCns* dlgSetup = nullptr;  // the setup dialog, owned; made on the first showDlgSetup1WD
};
