// The frequency-domain cross-channel processor: from the time-frequency spectra of a trial's
// channels it fills, for every pair of channels that hold a spectrum, time x frequency grids of
// one of ten operators or seven connectivity measures, at full size or folded over time,
// frequency or both, into the trial's cross-channel spectra of a class. Every member is in the
// first class; the layers above add operations only.
#pragma once

#include "dsp/algebra/Correlation.h"
#include "dsp/algebra/Covariance.h"
#include "outside/matrix/Matrix1D.h"

#include "afx/CopyableAtomic.h"
#include "afx/String.h"
#include "afx/Types.h"

#include <vector>

class CArrayMEDataSetqv;
class CMDChannelqv;
class CMDTrialqv;
class CMEGDataqv;
class CMarkerDataqv;
class CSpctmChnChnDataqv;
class CSpctmChnlqv;
class CSpctmTrialqv;
class CSpctmTrlCCDataqv;
class CWnd;

// Posted to the progress window; lParam is a `new CString` with the text, which the window
// deletes (it is deleted here when it cannot be posted).
inline constexpr unsigned kSpctmCxcRunProgress = 0x8000 + 9;
// Posted to the progress window when a run has ended; wParam 1 on success.
inline constexpr unsigned kSpctmCxcRunDone = 0x8000 + 10;

// The stop flag: written from the interface thread while a worker polls it, so atomic; a copy
// of a processor takes the flag's value.
using SpctmCxcStopFlag = CopyableAtomic<int>;

// Every layer copies member-wise: settings, counters, work vectors and calculators are copied,
// the dataset, trial and window pointers are shared (none is owned).
class CSpctmDataCCBasic {
 public:
  CSpctmDataCCBasic();
  CSpctmDataCCBasic(const CSpctmDataCCBasic&) = default;
  CSpctmDataCCBasic& operator=(const CSpctmDataCCBasic&) = default;
  ~CSpctmDataCCBasic();

  int initMEGDataCoherenceqv(CArrayMEDataSetqv* list);
  int setProInfo(CString text);
  int updateProgress(int channelCount, int channel);
  int setSpctmTrl2CCSpctmTrl(const CSpctmTrialqv* spctmTrial, CSpctmTrlCCDataqv* record);
  int updateMEGData();
  // The operator's text in the settings lists ("SubAddCov" ... "Rho Index"); empty outside 0..16.
  static CString operatorText(int index);
  // Mebibytes that a result of n x n pairs of timePoints x freqPoints takes with its real and
  // imaginary grids, doubled when a result trial also holds a sum.
  static double estimateResultMB(INT64 n, INT64 timePoints, INT64 freqPoints, bool withSum);

  int cxcType = 9;
  int spctmClass = 0;
  int spctmDataType = 0;
  Covarianceqv cov;
  Ccorrelationqv crl;
  CArrayMEDataSetqv* dataSetList = nullptr;
  CMEGDataqv* megData = nullptr;
  CMDTrialqv* curTrial = nullptr;
  CMDTrialqv* rstTrial = nullptr;
  // The trial current when a run was prepared, current again when it completes.
  int keptTrialIndex = -1;
  int trialMode = 0;
  CMarkerDataqv* trigClass = nullptr;
  int goodTrials = 1;
  int recordedTrials = 1;
  INT64 trialCount = 0;
  int multiTrialResults = 1;
  INT64 rstTrialIndex = 1;
  int onePerTrial = 1;
  int goodChannels = 1;
  int visibleChannels = 1;
  INT64 spctmChnlCount = 1;
  int allTimePoints = 1;
  int allFrequency = 1;
  double sampleRate = 0.0;
  INT64 timeBegin = 0;
  INT64 timeEnd = 0;
  INT64 timeCount = 0;
  double timeBeginMs = 0.0;
  double timeEndMs = 0.0;
  INT64 freqBegin = 0;
  INT64 freqEnd = 0;
  INT64 freqCount = 0;
  double freqLowHz = 0.0;
  double freqHighHz = 0.0;
  SpctmCxcStopFlag stopFlag{0};  // set by Stop on another thread; polled per pair and class
  int totalTrials = 0;
  int firstTrial = 0;
  int curTrialIndex = -1;
  int computedTrials = 0;
  int sumOnly = 1;
  INT64 cxcWindow = 10;
  // Time points between the starts of two windows of the covariance and the correlation; the
  // settings dialog's Step. Values below 1 count as 1.
  INT64 cxcStep = 1;
  // The windows of W points, Step apart, that fit in n points.
  INT64 steppedWindows(INT64 n, INT64 W) const {
    const INT64 step = cxcStep > 1 ? cxcStep : 1;
    return W >= 1 && n >= W ? (n - W) / step + 1 : 0;
  }
  INT64 cxcTimeCount = 0;
  INT64 cxcFreqCount = 0;
  INT64 causalDelay = 0;
  int causalOn = 0;
  int zipMode = 1;
  CMMatrix1Dqv rowBand;
  CMMatrix1Dqv colBand;
  CString procName;
  CString progressText;
  CWnd* progressWnd = nullptr;
  int phasePower = 1;

 protected:
  bool stopped() const { return stopFlag.load(std::memory_order_relaxed) != 0; }
};

// One channel of the pair loop: its position in the trial's channel array and its spectrum.
struct SpctmCxcChannel {
  INT64 position = 0;
  const CSpctmChnlqv* spectrum = nullptr;
};

// The cells of a pair's result: rows x columns.
struct SpctmCxcCells {
  INT64 rows = 0, columns = 0;
};
// Names a pair record by its two channels and answers its cells: the record's own size, folded
// to rows x columns when asked (> 0), else one.
SpctmCxcCells namePairCells(CSpctmChnChnDataqv& pair, const SpctmCxcChannel& first, const SpctmCxcChannel& second,
                            INT64 rows, INT64 columns);
// How many of `channels` channels of the pair loop fill a row of pair records: channel i fills
// row i while rows 0 to i are all there; from the first missing row on no channel fills one.
INT64 filledRows(INT64 channels, const CSpctmTrlCCDataqv* record);

class CSpctmDataCxC02Prcs : public CSpctmDataCCBasic {
 public:
  // Every layer from here on names its operation "Cross-channel spectrum".
  CSpctmDataCxC02Prcs();
  // The channels of the array that hold a spectrum of spctmClass of exactly timePoints x
  // freqPoints, in array order: the pair records are numbered over these.
  std::vector<SpctmCxcChannel> spectralChannels(INT64 channelCount, CMDChannelqv** channels, INT64 timePoints,
                                                INT64 freqPoints) const;

 private:
  int cmpTrlSpctmCC_preAbsTime(INT64 n, INT64 f, INT64 t, CMDChannelqv** channels, CSpctmTrlCCDataqv* record);
  int cmpTrlSpctmCC_pstAbsTime(INT64 n, INT64 f, INT64 t, CMDChannelqv** channels, CSpctmTrlCCDataqv* record);
  int cmpTrlSpctmCC_add(INT64 n, INT64 f, INT64 t, CMDChannelqv** channels, CSpctmTrlCCDataqv* record);
  int cmpTrlSpctmCC_sub(INT64 n, INT64 f, INT64 t, CMDChannelqv** channels, CSpctmTrlCCDataqv* record);
  int cmpTrlSpctmCC_TimX(INT64 n, INT64 f, INT64 t, CMDChannelqv** channels, CSpctmTrlCCDataqv* record);
  int cmpTrlSpctmCC_cov(INT64 n, INT64 f, INT64 t, CMDChannelqv** channels, CSpctmTrlCCDataqv* record);
  int pairAssign(int code, INT64 n, INT64 f, INT64 t, CMDChannelqv** channels, CSpctmTrlCCDataqv* record,
                 bool progress);

 protected:
  // The operator `code` (0..9) for every pair, its values folded into slice t mod rows and
  // column f mod columns of each pair record (rows, columns below 1 fold everything into 0);
  // each cell receives the mean of what folds into it, added to what it holds.
  // magnitudes, when given, holds per channel of spectralChannels() the magnitude plane read in
  // place of the spectrum's own (an empty entry: the spectrum's own).
  int runOperator(int code, INT64 freqPoints, INT64 timePoints, int channelCount, CMDChannelqv** channels,
                  CSpctmTrlCCDataqv* record, INT64 rows, INT64 columns,
                  const std::vector<std::vector<double>>* magnitudes = nullptr);
};

#define SPCTM_CXC_OP(name) \
  int name(int spctmChnlCount, INT64 freqPoints, INT64 timePoints, int channelCount, CMDChannelqv** channels, \
           CSpctmTrlCCDataqv* record)

class CSpctmDataCxC03Operator : public CSpctmDataCxC02Prcs {
 public:
  SPCTM_CXC_OP(acumTrlSpctmCC_SubAddCov);
  SPCTM_CXC_OP(acumTrlSpctmCC_AddSub0D);
  SPCTM_CXC_OP(acumTrlSpctmCC_AddSub2D);
  SPCTM_CXC_OP(acumTrlSpctmCC_SubAll0D);
  SPCTM_CXC_OP(acumTrlSpctmCC_SubAll2D);
  SPCTM_CXC_OP(acumTrlSpctmCC_AddAll);
  SPCTM_CXC_OP(acumTrlSpctmCC_TimAll);
  SPCTM_CXC_OP(acumTrlSpctmCC_AddTim);
  SPCTM_CXC_OP(acumTrlSpctmCC_Covx);
  SPCTM_CXC_OP(acumTrlSpctmCC_Crlx);
};

class CSpctmDataCxC03OperatorZip : public CSpctmDataCxC03Operator {
 public:
  SPCTM_CXC_OP(acumTrlSpctmCCzip_SubAddCov);
  SPCTM_CXC_OP(acumTrlSpctmCCzip_AddSub0D);
  SPCTM_CXC_OP(acumTrlSpctmCCzip_AddSub2D);
  SPCTM_CXC_OP(acumTrlSpctmCCzip_SubAll0D);
  SPCTM_CXC_OP(acumTrlSpctmCCzip_SubAll2D);
  SPCTM_CXC_OP(acumTrlSpctmCCzip_AddAll);
  SPCTM_CXC_OP(acumTrlSpctmCCzip_TimAll);
  SPCTM_CXC_OP(acumTrlSpctmCCzip_AddTim);
  SPCTM_CXC_OP(acumTrlSpctmCCzip_Covx);
  SPCTM_CXC_OP(acumTrlSpctmCCzip_Crlx);
};

class CSpctmDataCxC04Connectivity : public CSpctmDataCxC03OperatorZip {
 public:
  SPCTM_CXC_OP(acumTrlSpctmNetwk_CrossCorelt);
  SPCTM_CXC_OP(acumTrlSpctmNetwk_PhaseSlopIndex);
  SPCTM_CXC_OP(acumTrlSpctmNetwk_PhaseLockValue);
  SPCTM_CXC_OP(acumTrlSpctmNetwk_PhaseLagIndex);
  SPCTM_CXC_OP(acumTrlSpctmNetwk_WeightPhaseLagIndex);
  SPCTM_CXC_OP(acumTrlSpctmNetwk_DirectPhaseIndex);
  SPCTM_CXC_OP(acumTrlSpctmNetwk_RhoIndex);

  // Time points a phase measure's cell gathers when the record keeps its time slices: the
  // window length, at least 1.
  INT64 phaseWindow() const { return cxcWindow > 1 ? cxcWindow : 1; }

 protected:
  // The measure `code` (10..16) into pair records folded to rows x columns (see runOperator).
  // The phase measures (11..15) take S = z1 conj(z2) of the two channels' complex values over
  // the points of a cell: a window of phaseWindow() time points per slice when timeWindows is
  // set, else every time point; each frequency alone, or all of them with poolFrequency.
  int runMeasure(int code, INT64 freqPoints, INT64 timePoints, int channelCount, CMDChannelqv** channels,
                 CSpctmTrlCCDataqv* record, INT64 rows, INT64 columns, bool timeWindows, bool poolFrequency);

 private:
  // PLV, PLI, wPLI and dPLI one frequency at a time from each channel's unit phasors, the rows
  // of pairs shared out over threads; 0 when the record's pairs do not have one slice per cell
  // and a column per frequency (the caller then takes the general path).
  int phaseByFrequency(int code, INT64 F, INT64 T, int N, const std::vector<SpctmCxcChannel>& list,
                       CSpctmTrlCCDataqv* record, INT64 rows, bool timeWindows);
};

class CSpctmDataCxC04ConnectivityZip : public CSpctmDataCxC04Connectivity {
 public:
  SPCTM_CXC_OP(acumTrlSpctmNetwkT1Fn_CrossCorelt);
  SPCTM_CXC_OP(acumTrlSpctmNetwkT1Fn_PhaseSlopIndex);
  SPCTM_CXC_OP(acumTrlSpctmNetwkT1Fn_PhaseLockValue);
  SPCTM_CXC_OP(acumTrlSpctmNetwkT1Fn_PhaseLagIndex);
  SPCTM_CXC_OP(acumTrlSpctmNetwkT1Fn_WeightPhaseLagIndex);
  SPCTM_CXC_OP(acumTrlSpctmNetwkT1Fn_DirectPhaseIndex);
  SPCTM_CXC_OP(acumTrlSpctmNetwkT1Fn_RhoIndex);
};

#undef SPCTM_CXC_OP

class CSpctmDataCxC06Select : public CSpctmDataCxC04ConnectivityZip {
 public:
  int cmpSpctmCxcSelect(CMDChannelqv** channels, CSpctmTrlCCDataqv* record, INT64 channelCount,
                        INT64 spctmChnlCount, INT64 timePoints, INT64 freqPoints);
  // Time slices of a record for T spectral time points with the present operator, window,
  // causality and mode (before zipping); 0 or less when nothing fits.
  INT64 recordTimeSlices(INT64 timePoints) const;

 private:
  int cmpSpctmCxcSelectStd(CMDChannelqv** channels, CSpctmTrlCCDataqv* record, INT64 channelCount,
                           INT64 spctmChnlCount, INT64 timePoints, INT64 freqPoints);
  int cmpSpctmCxcSelectZip(CMDChannelqv** channels, CSpctmTrlCCDataqv* record, INT64 channelCount,
                           INT64 spctmChnlCount, INT64 timePoints, INT64 freqPoints);
};

class CSpctmDataCxC07Trl : public CSpctmDataCxC06Select {
 public:
  int cmpTrlSpctmCCDataX(CMDTrialqv* trial, CMDTrialqv* rstTrial, int spctmClass);
  int cmpTrlSpctmCCData2TrlSum(CMDTrialqv* trial, int spctmClass);
};

class CSpctmDataCxC08Dataset : public CSpctmDataCxC07Trl {
 public:
  int cmpSpctmCC4MEG();
  int _01SpctmCxCPrepare();
  int _02SpctmCxCComplete();
  // 1 when the results of a run with the present settings fit in the memory still available;
  // else says how much they need and gives 0.
  int checkMemory4Run();
  // The loop over the selected trials after preparation (the result trial already lent, or
  // null): claims the dataset's processing flag for the run, posts the summary; the result
  // trial is not given back here.
  int runSelectedTrials();

 private:
  bool takesTrial(CMDTrialqv* trial) const;
  int computeClasses(CMDTrialqv* trial, CMDTrialqv* result);
  int classSums[3] = {0, 0, 0};  // trials added into the result trial's sum of each class
};

class CSpctmDataCxCqv : public CSpctmDataCxC08Dataset {
 public:
  CSpctmDataCxCqv();
};

namespace spctmcxc {
// Where the processor's messages go on the calling thread: message boxes by default; a worker
// sets a sink that hands each text, as a copy, to the window that shows it.
using MessageSink = void (*)(void* context, const CString& text);
void setMessageSink(MessageSink sink, void* context);
void message(const CString& text);
// Threads the phase measures use (at least 1; the default is the machine's).
void setComputeThreads(int threads);
int computeThreads();
// Operators whose slices are windows of cxcWindow time points while the record keeps time.
inline bool windowedIndex(int index) { return index == 8 || index == 9 || (index >= 11 && index <= 16); }
}  // namespace spctmcxc
