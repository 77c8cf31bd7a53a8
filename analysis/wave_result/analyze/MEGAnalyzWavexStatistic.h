// CMEGAnalyzWavexStatistic ... CMEGAnalyzWavexStatisticqv: the statistics of every work channel
// of a trial window (kurtosis, skewness, variance, deviation, extremes, mean, RMS), pooled into
// head regions by sensor name, written as a text table.
#pragma once

#include "analysis/wave_result/analyze/MEGAnalyzWave.h"
#include "dsp/math/statistic/RunStatistic.h"
#include "ui/RichInfo.h"

#include <utility>
#include <vector>

class CWaveAnalyzDataxStatisticsqv;

class CMEGAnalyzWavexStatistic : public CMEGAnalyzWavex {
 public:
  CMEGAnalyzWavexStatistic() = default;
  int setTrialInfo2WaveAnlyzStatData(CMDTrialqv* trial, CWaveAnalyzDataxStatisticsqv* record) const {
    return trial && record ? 1 : 0;
  }
  int checkInitWaveAnalyzStatTmp() { return 1; }
  int cleanWaveAnalyzStatTmp() { return 1; }

  CRunStatistic runningStatistic;
  int algorithm = 0;  // 0 All, 1 Kurtosis, 2 Skewness, 3 Variance, 4 Standard Deviation, 5 Mean
  int useSlidingWindow = 0;
  // The tables of the last run, one after another, and the caption of the last one.
  CString results;
  CString resultTitle;
  CRichInfoqv resultWindow;
  // The statistics of the last window analysed: per analysed channel (its index and values) and
  // per group in table order, so that callers can read the values at full precision.
  std::vector<std::pair<int, CRunStatistic>> windowChannels;
  std::vector<CRunStatistic> windowGroups;
};

class CMEGAnalyzWavexStatistic03Chnl : public CMEGAnalyzWavexStatistic {
 public:
  // Appends the table of one window of `trial` (samples read from `data`, the trial or its
  // filtered copy); 0 without a trial or when a record cannot be made.
  int analyzStatisticOnce(CMDTrialqv* trial, CMDTrialqv* data, INT64 first, INT64 last);
  int analyzStatisticSlid(CMDTrialqv* trial, CMDTrialqv* data, INT64 first, INT64 last);
};

class CMEGAnalyzWavexStatistic06Trl : public CMEGAnalyzWavexStatistic03Chnl {
 public:
  int statistic4Trials(CMDTrialqv* trial, CMDTrialqv* workTrial, int window);
};

class CMEGAnalyzWavexStatisticqv : public CMEGAnalyzWavexStatistic06Trl {
 public:
  // The run over the chosen trials. The tables are gathered in `results`; the caller shows them
  // once, on the interface thread, with showResults. Tables left from the last run are dropped
  // first, after "Clean existing results?" (OK only).
  int analyzWaveStatistic();
  int _01analyzWaveStatistPrepare() { return prepare(); }
  int _02analyzWaveStatistComplete() { return 1; }
  int analyzWaveStatistSelectClass(CMDTrialqv* trial, CMDTrialqv* workTrial);
  int analyzWaveStatist4SlctWnd(INT64 first, INT64 last, INT64 window);
  // Shows the gathered tables in the result window (modal); 0 when there are none.
  int showResults();
};
