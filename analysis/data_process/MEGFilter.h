// The dataset filter chain up to its threaded entry points: settings, work buffers and the
// dataset worked on; offset and trend removal; one layer per filter method with its designer;
// the choice of method with the per-trial and per-dataset sequences; the direct, threaded and
// one-array entry points that other libraries call.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "core/settings/FilterDcLtSetting.h"
#include "dsp/filters/DigitFiltCoefMak00MovAvrg.h"
#include "dsp/filters/DigitFiltCoefMak01Butterworth.h"
#include "dsp/filters/DigitFiltCoefMak02Fourier.h"
#include "dsp/filters/DigitFiltCoefMak03KaiserWnd.h"
#include "dsp/filters/DigitFiltCoefMak08IIR.h"
#include "dsp/filters/Remezm.h"
#include "dsp/filters/RemovOffsetTrend.h"

#include <atomic>

class CArrayMEDataSetqv;
class CMDTrialqv;
class CMEGDataqv;
class CWnd;

namespace filterwork {
// The three work buffers of a filter run, n samples each, kept while n stays the same; 0 for
// n <= 0, or after memoryMessage when a buffer cannot be had.
int ensure(double* (&buffers)[3], INT64& length, INT64 n, const char* memoryMessage);
// Frees the buffers; 1.
int release(double* (&buffers)[3], INT64& length);
}  // namespace filterwork

// Settings, three work buffers of one channel, the dataset list, dataset, trial and progress
// window of the run (none owned).
class CMEGFilter {
 public:
  // Filter methods of the settings.
  enum Method : int { methodBasic = 0, methodButterworth = 1, methodRemez = 3 };

  CMEGFilter();
  // Copies everything but the work buffers (the copy makes its own) and the busy mark.
  CMEGFilter(const CMEGFilter& other);
  CMEGFilter& operator=(const CMEGFilter& other);
  virtual ~CMEGFilter();

  // Three buffers of n doubles; 0 for n <= 0 or ("Is memory enough?!") when one cannot be had.
  int checkInitFltBuff(INT64 n);
  int cleanFltBuff();
  double getCntFreq4Filter();
  CString getCurrentFilterName();
  CFilterDcLtSettingqv* getFilterDcLtSettingqv() { return &settings; }
  int setFilterDcLtSettingqv(CFilterDcLtSettingqv* s);
  // The band the data are filtered to: high pass (else band pass low, else 0) and low pass
  // (else band pass high, else 0). Always 1.
  int getFilterRange(double& low, double& high);
  // The edges of a band of the standard table by name (any case); 1 when found, else 0 with
  // (0, 0, 1, 100).
  static int getStdBandPassFilter(CString name, int& highOn, int& lowOn, double& highHz, double& lowHz);
  // The high- and low-pass switches and edges for the basic and Butterworth methods
  // ("Filter algorithm is wrong!" for the others). Always 0.
  int setLHPfilter(bool highOn, double highHz, bool lowOn, double lowHz);
  // The dataset's own filter settings become these (its filter count stays); 0 for null.
  int setFilterInfo2MEGdata(CMEGDataqv* data);
  // "%s:%d->%d..." in the title of the progress window when it is shown; safe on a worker
  // thread, where the title is changed on the user-interface thread. Always 1.
  int setProgressInfo(CString text, int total, int index);
  // The list's current dataset (when a list is set) and its current trial; 0 without them.
  int updateMEGData();

  // Threads that filter the channels of a trial side by side; 0 takes every core. Only the
  // Butterworth kernel uses more than one.
  int getFilterThreads() const { return threadCount; }
  void setFilterThreads(int threads) { threadCount = threads < 0 ? 0 : threads; }
  // A run of this filter object on a worker holds it busy: a second run is refused while the
  // first one lasts. claimRun gives false when the filter is busy already.
  bool claimRun() {
    int idle = 0;
    return busy.compare_exchange_strong(idle, 1);
  }
  void releaseRun() { busy.store(0); }
  bool isRunning() const { return busy.load() != 0; }
  // This filter and the dataset's processing flag together for one run; false, with
  // "Data processing in progress....." and nothing held, when either is taken already. A busy
  // dataset is refused, not asked about: clearing the flag of a run that still goes would let
  // two runs write the same samples at once.
  bool claimRunOn(CMEGDataqv* data);
  // Both released; the dataset is marked for its drawing to be made again first.
  void releaseRunOn(CMEGDataqv* data);

  INT64 listRow;
  CFilterDcLtSettingqv settings;
  int allTrials;
  double* workBuffers[3];
  INT64 workLength;
  CArrayMEDataSetqv* datasetList;
  CMEGDataqv* dataset;
  CMDTrialqv* trial;
  CWnd* progressWnd;

 protected:
  int threadCount = 0;
  std::atomic<int> busy{0};
};

// DC offset and linear trend of the MEG and EEG channels of a trial.
class CMEGFilter00DcOffset : public CMEGFilter {
 public:
  CMEGFilter00DcOffset() = default;
  CMEGFilter00DcOffset(const CMEGFilter00DcOffset&) = default;
  CMEGFilter00DcOffset& operator=(const CMEGFilter00DcOffset&) = default;
  ~CMEGFilter00DcOffset() override;

  // The offset switches, base and range of the settings into the remover. 1.
  int setDcTrnSettings();
  // The offset (line) estimated over the base of the remover, removed from every MEG and EEG
  // channel of the trial; 1, or 0 for an unusable trial or base.
  int dcOff(CMDTrialqv* trial);
  int linearTrendOff(CMDTrialqv* trial);
  // The mean of all samples from every channel with samples.
  int removeMeanValue(CMDTrialqv* trial);

  CRemovOffsetTrendqv offsetRemover;

 private:
  template <class Remove>
  int offTrial(CMDTrialqv* trial, Remove remove);
};

// Moving average.
class CMEGFilter01Averaging : public CMEGFilter00DcOffset {
 public:
  CMEGFilter01Averaging() = default;
  CMEGFilter01Averaging(const CMEGFilter01Averaging&) = default;
  CMEGFilter01Averaging& operator=(const CMEGFilter01Averaging&) = default;
  ~CMEGFilter01Averaging() override;

  int initFilter4MoveAvrgFilter();
  // The parts switched on, built; the number built (0 also on error).
  int setComputeCoefMoveAvrg();
  int restoreFilters4MovingAverage();
  // One channel: 2 when the result went to out, 1 when it replaced in, 0 when rejected.
  int MEGFilter_MovingAverageChnl(double* in, INT64 n, double* b0, double* b1, double* b2, double* out, INT64 m);
  int MEGFilter_MovingAverageTrl(CMDTrialqv* trial, INT64 n, double* b0, double* b1, double* b2);

  CDigitFiltCoefMak00MovAvrg movAvrg;
};

// Brick-wall filters in the frequency domain.
class CMEGFilter02FourierTransform : public CMEGFilter01Averaging {
 public:
  CMEGFilter02FourierTransform() = default;
  CMEGFilter02FourierTransform(const CMEGFilter02FourierTransform&) = default;
  CMEGFilter02FourierTransform& operator=(const CMEGFilter02FourierTransform&) = default;
  ~CMEGFilter02FourierTransform() override;

  // The dataset's current trial; 1 or 0.
  int MEGFilter_Fourier(CMEGDataqv* data);

  CDigitFiltCoefMak02Fourier fourier;
};

// Zero-phase Butterworth filters of the slot table.
class CMEGFilter03Butterworth : public CMEGFilter02FourierTransform {
 public:
  CMEGFilter03Butterworth() = default;
  CMEGFilter03Butterworth(const CMEGFilter03Butterworth&) = default;
  CMEGFilter03Butterworth& operator=(const CMEGFilter03Butterworth&) = default;
  ~CMEGFilter03Butterworth() override;

  // The slot table from the settings (edges clamped and written back); 1 when a slot is
  // enabled and valid.
  int setCheckButterworthFilterCoeff();
  int computeCoefButterworth();
  int MEGFilter_ButterworthChnl(double* in, INT64 n, double* b0, double* b1, double* b2, double* out, INT64 m);
  // Every MEG and EEG channel of the trial, in place; channels side by side and on several
  // threads (getFilterThreads), each channel as MEGFilter_ButterworthChnl filters it.
  int MEGFilter_ButterworthTrl(CMDTrialqv* trial, INT64 n, double* b0, double* b1, double* b2);

  CDigitFiltCoefMak01Butterworth02ctfqv butterworth;
};

// Remez (Parks-McClellan) FIR filters, odd lengths, applied without delay.
class CMEGFilter04Remez : public CMEGFilter03Butterworth {
 public:
  CMEGFilter04Remez() = default;
  CMEGFilter04Remez(const CMEGFilter04Remez&) = default;
  CMEGFilter04Remez& operator=(const CMEGFilter04Remez&) = default;
  ~CMEGFilter04Remez() override;

  // The slots from the settings. A slot whose bands do not fit the sampling rate is left
  // disabled, with a message; power-line harmonics go up to the settings' count and only as
  // far as their stop band lies below half the sampling rate. Always 1.
  int setKernelRemez();
  int computeCoefRemez();
  // Whether a slot is designed (a trial can be filtered with the method).
  bool hasRemezDesign();
  int MEGFilter_Remez(CMDTrialqv* trial, INT64 n, double* b0, double* b1);

  CRemezmqv remez;
};

// The Kaiser-window design, and the pole-zero designer the chain carries.
class CMEGFilter08Other : public CMEGFilter04Remez {
 public:
  CMEGFilter08Other() = default;
  CMEGFilter08Other(const CMEGFilter08Other&) = default;
  CMEGFilter08Other& operator=(const CMEGFilter08Other&) = default;
  ~CMEGFilter08Other() override;

  int MEGFileter_Kaiser(CMEGDataqv* data);

  CDigitFiltCoefMak08IIR iir;
  CDigitFiltCoefMak03KaiserWnd kaiser;

 private:
  int doMEGFilter_KaiserFilter(CMEGDataqv* data);
};

// The method chosen by the settings, and the per-trial and per-dataset sequences. A method that
// cannot run (an unknown one, or Remez without a design) is refused before any data change.
class CMEGFilter09FilterSelection : public CMEGFilter08Other {
 public:
  CMEGFilter09FilterSelection() = default;
  CMEGFilter09FilterSelection(const CMEGFilter09FilterSelection&) = default;
  CMEGFilter09FilterSelection& operator=(const CMEGFilter09FilterSelection&) = default;
  ~CMEGFilter09FilterSelection() override;

  int filterMEGTrl(CMDTrialqv* trial, INT64 n, double* b0, double* b1, double* b2);
  int filterOffsetMEGTrl(CMDTrialqv* trial, INT64 n, double* b0, double* b1, double* b2);
  int offsetMEGTrl(CMEGDataqv* data, CMDTrialqv* trial);
  int filterMEGData(CMEGDataqv* data, bool allTrials, INT64 n, double* b0, double* b1, double* b2);
  int filterOffsetMEGData(CMEGDataqv* data, bool allTrials, INT64 n, double* b0, double* b1, double* b2);
  int offsetMEGData(CMEGDataqv* data, bool allTrials);

 protected:
  // Whether the method can filter; shows why not ("The filtering method has not been
  // implementd!", "Computing Coefficients for Remez error!").
  bool methodReady();

 private:
  enum class Steps { filterOnly, filterOffsets, offsetsOnly };
  // The caller's buffers when all three are given for n samples, else the own ones for the
  // trial's count; false when they cannot be had.
  bool buffersFor(INT64 count, INT64 n, double*& b0, double*& b1, double*& b2);
  int offsetsBefore(CMDTrialqv* trial);
  int offsetsAfter(CMDTrialqv* trial);
  int runDataset(CMEGDataqv* data, bool allTrials, INT64 n, double* b0, double* b1, double* b2, Steps steps);
};

// Entry points for other libraries: a dataset filtered now or on a worker thread, one array.
class CMEGFilter10AiFilter : public CMEGFilter09FilterSelection {
 public:
  CMEGFilter10AiFilter() = default;
  CMEGFilter10AiFilter(const CMEGFilter10AiFilter&) = default;
  CMEGFilter10AiFilter& operator=(const CMEGFilter10AiFilter&) = default;
  // Waits for a worker of this filter that still runs.
  ~CMEGFilter10AiFilter() override;

  int aiFilterS(CFilterDcLtSettingqv* s, CArrayMEDataSetqv* list, CMEGDataqv* data, int trialIndex, int allTrials,
                CWnd* wnd);
  // The same on a worker thread; 1 when it started. The dataset is claimed for the run before
  // the thread starts (refused with "Data processing in progress....." when it is busy), the
  // filter is held busy until the worker ends.
  int aiFilterA(CFilterDcLtSettingqv* s, CArrayMEDataSetqv* list, CMEGDataqv* data, int trialIndex, int allTrials,
                CWnd* wnd);
  int aiFilterC(double* in, double* out, INT64 n);
  // The chosen method set up, then the dataset filtered and freed of offsets; 1 when the run
  // went through, 0 when it stopped (the settings are then not recorded).
  int doFilter();

 protected:
  // Common start of the two dataset entries; false after its message.
  bool startDatasetEntry(CFilterDcLtSettingqv* s, CArrayMEDataSetqv* list, CMEGDataqv* data, int allTrials);

 private:
  static UINT aiFilterThreadProc(LPVOID param);
};
