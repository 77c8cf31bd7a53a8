// The time-domain cross-channel processor: for selected trials of the current dataset, one
// value series per ordered pair of working channels (one value per time slice) by one of ten
// operators, kept in the trials' coherence packages. The chain CMEGDataCoherence <- 00operator
// <- 01Prcs <- 02DataSgmt <- 03TrlSns <- 04DataSet <- CMEGDataCoherenceqv adds operations only;
// every member is in the first class, in this order, because the source-scan pipelines derive
// from the complete class and lay their members after these.
#pragma once

#include "dsp/algebra/Correlation.h"
#include "dsp/algebra/Covariance.h"
#include "outside/matrix/Matrix1D.h"
#include "outside/matrix/Matrix2D.h"

#include "afx/String.h"
#include "afx/Types.h"

#include <atomic>
#include <cstdint>

class CArrayMEDataSetqv;
class CMDChannelqv;
class CMDTrialqv;
class CMEGDataqv;
class CMEGFilterqv;
class CMarkerDataqv;
class CSnsCohDataqv;
class CWnd;

// Posted to the progress window: lParam is a `new CString`, the window's new caption, which the
// window deletes (it is deleted here when it cannot be posted).
inline constexpr unsigned kCohProgressMessage = 0x8000 + 0x131;

class CMEGDataCoherence {
 public:
  CMEGDataCoherence();
  CMEGDataCoherence(const CMEGDataCoherence& other);
  CMEGDataCoherence& operator=(const CMEGDataCoherence& other);
  ~CMEGDataCoherence();

  int updateMEGData();
  // Codes 0 to 5 and 7 to 9 are stored; any other stores 8 ("Covariance") and gives 0.
  int setCohType(int code);
  int isWkChnl(CMDChannelqv* channel, INT64 index) const;
  INT64 getWorkChnl(CMDTrialqv* trial) const;
  // One copy of samples first..last per channel (null entries for channels left out); free it
  // with clearCopyData.
  double** copySelectData(INT64 first, INT64 last, CMDTrialqv* trial, int goodOnly, int visibleOnly,
                          int channelType) const;
  int clearCopyData(double** copies, int count) const;
  int getSnsTimeData(CMDChannelqv* channel, INT64 first, INT64 last, double* out) const;
  // The progress window's caption; posted, so any thread may call them.
  int setProInfo(CString text);
  int updateProgress(int total, int current);
  int checkInitCohMtxTmp(INT64 rows, INT64 columnsA, INT64 columnsB, bool flag);
  int cleanCohMtxTmp();
  int setTrialInfo2CxCData(CMDTrialqv* trial, CSnsCohDataqv* data);

  // Mebibytes that one class result of a trial of `channels` working channels and `slices`
  // slices takes, with the copies the windowed operators make of `samples` samples.
  static double estimateResultMB(INT64 channels, INT64 slices, INT64 samples, bool windowed);

  CArrayMEDataSetqv* datasetList = nullptr;
  CMEGDataqv* dataset = nullptr;
  CMDTrialqv* trial = nullptr;
  CMDTrialqv* workTrial = nullptr;
  int channelType = 0;     // 0 all, 1 MEG, 2 EEG, 3 MEG or EEG measuring channels
  int trialSelection = 0;  // 0 current trial, 1 all trials, 2 the trials of a trigger class
  CMarkerDataqv* triggerClass = nullptr;
  int alignToTrigger = 0;
  int goodTrials = 1;
  int recordedTrials = 1;
  int oncePerTrial = 1;
  int trialsSelected = 0;
  int goodChannels = 1;
  int visibleChannels = 1;
  int workingChannels = 0;
  INT64 activeFirst = 0;
  INT64 activeLast = 0;
  INT64 activeCount = 0;
  double activeFirstMs = 0.0;
  double activeLastMs = 0.0;
  int controlSwitch = 0;
  INT64 controlFirst = 0;
  INT64 controlLast = 0;
  INT64 controlCount = 0;
  double controlFirstMs = 0.0;
  double controlLastMs = 0.0;
  int spareInt1 = 1;
  int spareInt2 = 0;
  CMEGFilterqv* filter = nullptr;
  int resultTrialSwitch = 0;
  int resultTrialIndex = 0;
  int operatorCode = 8;
  Covarianceqv covariance;  // mean removal off after construction
  Ccorrelationqv correlation;
  int spareInts[2] = {0, 0};
  INT64 window = 10;
  INT64 step = 1;
  INT64 spare64 = 0;
  INT64 sliceCount = 0;
  int computeClass = 0;  // 0 active, 1 control
  int causalitySwitch = 0;
  INT64 causalityDelay = 0;
  CMMatrix2Dqv scratch[5];
  INT64 spare64b = 0;
  std::atomic<int> stopRequest{0};  // set by Stop from another thread; polled per row and trial
  int trialTotal = 0;
  int firstTrial = 0;
  int trialIndex = 0;
  int computedTrials = 0;
  uint64_t rowCounter = 0;
  uint64_t columnCounter = 0;
  int accumulateInWorkTrial = 0;
  CMMatrix1Dqv rowWindow;
  CMMatrix1Dqv columnWindow;
  CWnd* progressWindow = nullptr;
  CString name;
  // After the laid-out members, which derived pipelines extend: the trial current when a run
  // was prepared, current again when it completes.
  int keptTrialIndex = -1;

 protected:
  // 1 when the run was asked to stop.
  bool stopped() const { return stopRequest.load(std::memory_order_relaxed) != 0; }
};

class CMEGDataCoherence00operator : public CMEGDataCoherence {
 public:
  int acumTrlCxc_SubAddCov(INT64 first, INT64 last, int channelCount, CMDChannelqv** channels, CSnsCohDataqv* data);
  int acumTrlCxc_AddSub0D(INT64 first, INT64 last, int channelCount, CMDChannelqv** channels, CSnsCohDataqv* data);
  int acumTrlCxc_AddSub2D(INT64 first, INT64 last, int channelCount, CMDChannelqv** channels, CSnsCohDataqv* data);
  int acumTrlCxc_SubAll0D(INT64 first, INT64 last, int channelCount, CMDChannelqv** channels, CSnsCohDataqv* data);
  int acumTrlCxc_SubAll2D(INT64 first, INT64 last, int channelCount, CMDChannelqv** channels, CSnsCohDataqv* data);
  int acumTrlCxc_AddAll(INT64 first, INT64 last, int channelCount, CMDChannelqv** channels, CSnsCohDataqv* data);
  int acumTrlCxc_TimAll(INT64 first, INT64 last, int channelCount, CMDChannelqv** channels, CSnsCohDataqv* data);
  int acumTrlCxc_AddTim(INT64 first, INT64 last, int channelCount, CMDChannelqv** channels, CSnsCohDataqv* data);
  int acumTrlCxc_Covx(INT64 first, INT64 last, int channelCount, CMDChannelqv** channels, CSnsCohDataqv* data);
  int acumTrlCxc_Crlx(INT64 first, INT64 last, int channelCount, CMDChannelqv** channels, CSnsCohDataqv* data);

 private:
  int pointWise(int code, INT64 first, INT64 last, int channelCount, CMDChannelqv** channels, CSnsCohDataqv* data);
  int windowed(int code, INT64 first, INT64 last, int channelCount, CMDChannelqv** channels, CSnsCohDataqv* data);
};

class CMEGDataCoherence01Prcs : public CMEGDataCoherence00operator {
 protected:
  int cmpAccumCCData(CMDChannelqv** channels, CSnsCohDataqv* data, INT64 channelCount, INT64 workingChannels,
                     INT64 first, INT64 last);
};

class CMEGDataCoherence02DataSgmt : public CMEGDataCoherence01Prcs {
 protected:
  double* findCorrelatChnl(CMDTrialqv* trial, int channel, int first, int last, bool visibleOnly);
};

class CMEGDataCoherence03TrlSns : public CMEGDataCoherence02DataSgmt {
 public:
  int cmpTrlCxcDataX(CMDTrialqv* trial, CMDTrialqv* workTrial, int classIndex);
};

class CMEGDataCoherence04DataSet : public CMEGDataCoherence03TrlSns {
 public:
  int _01waveCxCPrepare();
  int _02waveCxCComplete();
  int cmpWaveCxCSelectClass(CMDTrialqv* trial, CMDTrialqv* workTrial);
  int cmpWaveCC4MEG();
  int cmpDsCoh4SlctWnd(INT64 first, INT64 last, INT64 window);
  // 1 when the results of a run with the present settings fit in the memory still available;
  // else says how much they need and gives 0.
  int checkMemory4Run();
  // A run after preparation: the trials as selected, with the work trial already lent (or
  // null). The processing flag is set for the run and cleared after it; the work trial is not
  // given back here.
  int runSelectedTrials();

 private:
  // 1 when the trial is one the run computes (good and recorded trials as set).
  bool takesTrial(CMDTrialqv* trial) const;
  // Removes what a stopped run left half-filled in the trial and the work trial.
  void dropUnfinished(CMDTrialqv* trial);
};

class CMEGDataCoherenceqv : public CMEGDataCoherence04DataSet {};

// Where the processor's messages go on the calling thread: message boxes by default; a worker
// sets a sink that hands each text, as a copy, to the window that shows it.
namespace cohprocess {
using MessageSink = void (*)(void* context, const CString& text);
void setMessageSink(MessageSink sink, void* context);
void message(const CString& text);
// Threads the windowed operators use (at least 1; the default is the machine's).
void setComputeThreads(int threads);
int computeThreads();
}  // namespace cohprocess
