// The spectral filter chain: the time course of every frequency bin of the spectra of a trial
// filtered by a moving-average set or a zero-phase Butterworth set, with an optional DC offset
// removal afterwards.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "core/settings/FilterDcLtSetting.h"
#include "dsp/filters/DigitFiltCoefMak00MovAvrg.h"
#include "dsp/filters/DigitFiltCoefMak01Butterworth.h"
#include "dsp/filters/RemovOffsetTrend.h"

#include <functional>
#include <vector>

class CArrayMEDataSetqv;
class CDlgMEGSpctmFilterButterworthSet;
class CDlgMEGSpctmFilterMovAvrgSet;
class CMDTrialqv;
class CMEGDataqv;
class CSpctmTrialqv;
class CWnd;

class CMEGSpctmFilter {
 public:
  // The list's current dataset, its current trial and that trial's first trial spectrum.
  int updateMEGData();
  // Three buffers of n doubles; 0 for n <= 0 or when memory fails.
  int checkInitFltBuff(INT64 n);
  int cleanFltBuff();
  int setFilterInfo2MEGdata(CMEGDataqv* dataset);
  CFilterDcLtSettingqv* getFilterDcLtSettingqv() { return &m_setting; }
  CString getCurrentFilterName() const;
  int setProgressInfo(const char* text, INT64 total, INT64 index);
  double getCntFreq4Filter() const;
  int getFilterRange(double& low, double& high) const;
  // High and low pass switches and cut-offs for algorithms 0 and 1 (another one is said to be
  // wrong); 0 in both cases.
  int setLHPfilter(int highOn, double highHz, int lowOn, double lowHz);
  // The rate of the rows of a trial's spectra: the dataset's rate over the spectra's time step.
  // 0 when the trial has no spectrum or its spectra are accumulated (their rows are no time).
  static double rowRate(CMEGDataqv* dataset, CMDTrialqv* trial);

  CFilterDcLtSettingqv m_setting;
  int m_allTrials = 0;
  std::vector<double> m_buffer[3];
  INT64 m_bufferLength = 0;
  CArrayMEDataSetqv* m_pDataSetList = nullptr;
  CMEGDataqv* m_pMEGData = nullptr;
  CMDTrialqv* m_pTrial = nullptr;
  CSpctmTrialqv* m_pSpctmTrial = nullptr;
  std::function<void(const CString&)> m_progress;

 protected:
  // part(values, rows, cols) for the value, real and imaginary parts (the phase is never
  // filtered) of the three spectral layers of every channel of trial; 0 for no trial or as soon
  // as a call fails.
  using SpectrumPart = std::function<bool(double* values, INT64 rows, INT64 cols)>;
  static int forEachSpectrumPart(CMDTrialqv* trial, const SpectrumPart& part);
  // The time course of each frequency of a rows x cols part through column(data, work, copy,
  // rows) in the three buffers; it comes back from wherever data points at the end (the stages
  // may exchange the buffers). false when the buffers cannot be had.
  using ColumnFilter = std::function<void(double*& data, double*& work, double*& copy, INT64 rows)>;
  bool filterColumns(double* values, INT64 rows, INT64 cols, const ColumnFilter& column);
};

class CMEGSpctmFilter01DcOffset : public CMEGSpctmFilter {
 public:
  // Every frequency column of parts 0..2 of layers A, C, R less the mean of its chosen rows.
  int dcOff(CMDTrialqv* trial);
  int setDcTrnSettings();
  // The chain removes no trend or mean: both leave the trial as it is.
  int linearTrendOff(CMDTrialqv*) { return 1; }
  int removeMeanValue(CMDTrialqv*) { return 1; }

  CRemovOffsetTrendqv m_offset;
};

class CMEGSpctmFilter02MoveAvrage : public CMEGSpctmFilter01DcOffset {
 public:
  // The moving-average defaults for the settings' rate and time points: low and high pass on at
  // the designer's limits, band, notch and power line off; 0 without a rate or points.
  int initFilter4MoveAvrgFilter();
  // Designs every stage that is on; a stage the designer refuses is switched off. The number of
  // stages designed.
  int setComputeCoefMoveAvrg();
  int MEGFilter_MovingAverage(CMDTrialqv* trial);
  // The designer's outcome back into the stages' switches.
  int restoreFilters4MovingAverage();

  CDigitFiltCoefMak00MovAvrg m_movAvrg;
};

class CMEGSpctmFilter03Butterworth : public CMEGSpctmFilter02MoveAvrage {
 public:
  // The slot table from the settings at the given row rate; 1 when every slot checks.
  int setCheckButterworthFilterCoeff(double rate);
  int computeCoefButterworth();
  int MEGFilter_Butterworth(CMDTrialqv* trial);

  // Power-line harmonics the filtering applies.
  static constexpr int kHarmonics = 4;
  CDigitFiltCoefMak01Butterworth02ctfqv m_butterworth;
};

class CMEGSpctmFilter09FilterSelect : public CMEGSpctmFilter03Butterworth {
 public:
  // Reload (when asked), filter, DC offset (when asked) and summed spectra of the chosen trials;
  // the settings go into the dataset afterwards. 0 at the first trial that fails.
  int filterOffsetMEGData(CMEGDataqv* dataset, int allTrials);
  // Reload (when asked), DC offset (when asked) and summed spectra; a DC offset that fails leaves
  // that trial unoffset and the pass goes on. 0 at the first reload that fails.
  int offsetMEGData(CMEGDataqv* dataset, int allTrials);
  // Reload (when asked), filter and summed spectra, without the DC offset.
  int filterMEGData(CMEGDataqv* dataset, int allTrials);
  // One trial of the stored dataset: filtered only; reloaded and offset; or all three.
  int filterMEGTrl(CMDTrialqv* trial);
  int offsetMEGTrl(CMDTrialqv* trial);
  int filterOffsetMEGTrl(CMDTrialqv* trial);

 private:
  // kOffsetEnds: a DC offset that fails ends the pass (else the trial goes on without it).
  enum Steps { kOffset = 1, kFilter = 2, kOffsetEnds = 4 };
  int pass(CMEGDataqv* dataset, int allTrials, int steps);
  // The steps on one trial (reload, filter, offset, summed spectra); 0 at the first that fails.
  int processTrial(CMDTrialqv* trial, int steps);
  // Designs the chosen algorithm for the trial's rows and filters them; 0 when that fails.
  int filterTrial(CMEGDataqv* dataset, CMDTrialqv* trial);
};

// The filter with its two settings dialogs, made on their first show and destroyed with it.
class CMEGSpctmFilterqv : public CMEGSpctmFilter09FilterSelect {
 public:
  CMEGSpctmFilterqv() = default;
  ~CMEGSpctmFilterqv();
  CMEGSpctmFilterqv(const CMEGSpctmFilterqv&) = delete;
  // Takes the settings, the all-trials flag, the offset remover and both designers; the dialogs
  // stay this filter's own.
  CMEGSpctmFilterqv& operator=(const CMEGSpctmFilterqv& other);

  // Shows the moving-average ("Basic") or the Butterworth settings dialog (made without a parent
  // on first use; "Creating filter dialog error!" and 0 when it cannot be) for the list and the
  // view to repaint after filtering, refreshed. The Basic one answers 0 always, the Butterworth
  // one 1 when there are spectra to filter.
  int filterCommonSettings(CArrayMEDataSetqv* list, CWnd* view);
  int filterButterworthSettings(CArrayMEDataSetqv* list, CWnd* view);

  CDlgMEGSpctmFilterMovAvrgSet* m_pDlgBasic = nullptr;
  CDlgMEGSpctmFilterButterworthSet* m_pDlgButterworth = nullptr;
};
