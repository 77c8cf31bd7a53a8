// The base of the wavelet and Gabor analysers: over the run state every analyser holds, their own
// parameters and buffers, and the steps every mode shares (trial and channel choice,
// window checks and copies, window matching, the spectral-trial header, the hand-over to the
// cross-channel processor).
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "analysis/time_frequency/TimFreqCommon.h"
#include "analysis/time_frequency/TimFreqRunState.h"
#include "ui/system/SMemeory.h"

#include <functional>
#include <memory>

class CArrayMEDataSetqv;
class CCwtData01CMorletqv;
class CGaborTransform;
class CMarkerDataqv;
class CMDChannelqv;
class CMDTrialqv;
class CMEGDataqv;
class CTimFreqCrossChnl;
class CTimFreqTrialFilter;
class CWnd;

namespace tfa {
enum class TrialLoopResult;
}

class CMEGTimFreqAnalyz : public CTimFreqRunState {
 public:
  CMEGTimFreqAnalyz();
  virtual ~CMEGTimFreqAnalyz();

  int checkInitTimeRIBuff4Acum(INT64 n, INT64 m);
  int checkInitMixActCtlBuff(INT64 n);

  CTimFreqCrossChnl* ccdPrcs = nullptr;
  int cmpCCData = 0;
  INT64 acumTimePts = 0, acumFreqPts = 0;
  double* acumBuf = nullptr;
  double** acumBufR = nullptr;
  double** acumBufI = nullptr;
  int mixActiveControl = 1;
  INT64 mixLength = 1;
  double* mixMeanR = nullptr;
  double* mixMeanI = nullptr;
  INT64 acumWindows = 0;
  int tfDataKind = 0;
  int rmvEdgeArtifact = 1;
  CSMemeoryqv memory;
  // Threads for the channels of a trial: 0 every core, 1 one after the other.
  int workThreads = 0;

 protected:
  // Available memory in MB (the memory probe's answer).
  virtual double availableMemoryMB();
};

class CMEGTimFreqAnalyz00Prcs : public CMEGTimFreqAnalyz {
 public:
  CMEGTimFreqAnalyz00Prcs();
  ~CMEGTimFreqAnalyz00Prcs() override;

  // The spectral-trial header of class type (0 A, 1 C, 2 R) from the transform; then the
  // dataset recomputes the trial's summed spectra of that class.
  int setCwtData2Trial(CCwtData01CMorletqv* cwt, CMDTrialqv* trial, int type, int mode, int chnls, int trials,
                       bool stored);
  int setGbtData2Trial(CGaborTransform* gbt, CMDTrialqv* trial, int type, int mode, int chnls, int trials,
                       bool stored);
  int setSpctmCCData();
  int isCmpSpctmCCData() const { return ccdPrcs && cmpCCData ? 1 : 0; }
  int cmpCrossChnlData(CMDTrialqv* trial, CMDTrialqv* rslt, int type);
  int cmpCrossChnlDataAcum(CMDTrialqv* trial, INT64 window);
  int cmpCrossChnlData4TrlSum(CMDTrialqv* rslt, int type);

 protected:
  // The values a spectral-trial header takes from a transform of either family.
  struct HeaderSource {
    INT64 timeDataLength, timeStep, border, timePts, freqPts;
    double freqLow, freqHigh, freqStepLinear, freqStepRatio, sampleRate;
    int stepPower;
  };
  int writeHeader(const HeaderSource& from, CMDTrialqv* trial, int type, int mode, int chnls, int trials,
                  bool stored);
  // Memory in MB that a channel run keeps: the analysed trial's layers with their backups
  // (unless discarded into a result trial), the result trial's layers and the transform's
  // buffers, for n channels of T x F spectra.
  double channelRunNeedMB(INT64 n, INT64 timePts, INT64 freqPts) const;
  // The memory check of a channel run for n channels: 1 and a message that states the need when
  // it does not fit, 2 when the user declines a tight fit, 3 to go on.
  int checkChannelRunMemory(INT64 n, INT64 timePts, INT64 freqPts, bool ask);
  // The memory check of a cross-channel run for n channels of T x F spectra: 1 when it does not
  // fit, 2 when the user declines a tight fit (both turn cmpCCData off), 3 to go on.
  int checkCrossChannelMemory(INT64 n, INT64 timePts, INT64 freqPts);

  // The two ends of a dataset run around its trial loop. beginDatasetRun takes the result of the
  // analyser's own preparation and claims the dataset; 1 when the run may go on. finishDatasetRun
  // returns the result trial unused after a loop that met an unknown mode, else completes the run
  // with complete(); it shows wrongModeText or failureText when the run did not succeed.
  int beginDatasetRun(int prepared, bool crossChannel);
  int finishDatasetRun(tfa::TrialLoopResult loop, const std::function<int()>& complete, const char* wrongModeText,
                       const char* failureText);
  // One trial's analysis in the transform's mode: the trial checks, modes(), then the copies the
  // analysis read from are dropped.
  int analyseTrial(CMDTrialqv* trial, const std::function<int()>& modes);

  // The start of a dataset run with a transform of T x F spectra: dataset and current trial from
  // the list, the active window clamped, the trial range, the memory check of a channel run
  // (refused before anything is allocated), the rented and cleared result trial. 0 to stop.
  int prepareDatasetRun(INT64 timePts, INT64 freqPts, bool crossChannel);
  // The checks and preparations of a trial analysis: good and recorded trial, both windows,
  // cleared spectra, equal window lengths, the filtered copy; 1 to go on.
  int prepareTrialAnalysis(CMDTrialqv* trial);

  // Writes R, I, P of T x F into layer `layer` of the analysed channel (copy and backup) unless
  // storeOwn is off, and into the result trial's channel (copy for the first trial or while
  // staging, add after). 0 when the analysed channel's layer cannot be had or stored.
  int storeLayer(CMDChannelqv* own, bool storeOwn, CMDChannelqv* result, int layer, double** re, double** im,
                 double** value, INT64 timePts, INT64 freqPts);

 public:
  // The output matrices of one transformed window.
  struct WindowOut {
    double** re = nullptr;
    double** im = nullptr;
    double** value = nullptr;
  };
  // Transforms samples[begin .. end] with the transform of thread `slot`; false on failure.
  using WindowTransform = std::function<bool(int slot, const double* samples, INT64 begin, INT64 end, WindowOut& out)>;
  // Writes the spectral-trial header of class type with the run's transform.
  using HeaderWriter = std::function<int(CMDTrialqv* trial, int type, int mode, int chnls, int trials)>;

 protected:
  // The channel walk of a trial, side by side on `threads` threads: with realTime the control
  // window into C (with mixing the control's per-bin means), the active window into A and the
  // mixed result into R; otherwise the active window into A. kind is the transform's output
  // kind; controlFailure and failure are the messages of a failed transform. Sets
  // channelsDone; 1 when every channel that was taken succeeded.
  int channelWalk(CMDTrialqv* trial, CMDTrialqv* rslt, INT64 timePts, INT64 freqPts, int threads, bool realTime,
                  int kind, const WindowTransform& transform, const char* controlFailure, const char* failure);

  // Cross-channel accumulations. The windows of W samples over the active window, each next one
  // where the T positions of the last one end, so that they tile the window; each window of
  // every channel goes through transform (slot 0) and is summed into the channel's A (the result
  // trial's, overwritten per window, while staging), and every window's pairs are accumulated.
  // The windows taken, or -1 on failure (after `failure`).
  INT64 cxcWindows(CMDTrialqv* trial, CMDTrialqv* rslt, INT64 timePts, INT64 freqPts, INT64 window,
                   const WindowTransform& transform, const HeaderWriter& header, const char* failure);
  // The whole active window [begin, end] of one channel through a sequence transform into out;
  // the windows taken (0: none, the channel is not stored), or -1 on failure.
  using SequenceTransform = std::function<INT64(const double* samples, INT64 begin, INT64 end, WindowOut& out)>;
  // Cross-channel sequences: every channel goes through transform once and its output is stored
  // into its A (the result trial's while staging); then the A header and the pairs of the trial.
  // channelsDone, or -1 on failure (after `failure` when the transform failed).
  INT64 cxcSequence(CMDTrialqv* trial, CMDTrialqv* rslt, INT64 timePts, INT64 freqPts,
                    const SequenceTransform& transform, const HeaderWriter& header, const char* failure);
  // The end of an accumulating or sequence cross-channel trial: acumWindows grows by counted;
  // the trial's spectra and pairs become their means over meanOver windows; its header and its
  // share of the result trial.
  int cxcAccumulateEnd(CMDTrialqv* trial, CMDTrialqv* rslt, INT64 meanOver, INT64 counted, const HeaderWriter& header);
  // The end of a real-time (layers 0 .. types - 1) or wave-cross trial: headers and pairs.
  int cxcTrialEnd(CMDTrialqv* trial, CMDTrialqv* rslt, int types, int mode, const HeaderWriter& header);
  // The completion of a run on the result trial: the average over what was summed into it
  // (acumWindows for a sequence mode, 2, and for an accumulation, 1, while a cross-channel run
  // stages it; else the trials), the phase of the averaged coefficients, the headers, the summed
  // spectra; then the trial goes back to the dataset. 0 when a header fails (the trial goes back
  // all the same).
  int completeResult(bool crossChannel, int mode);
  // The headers of the result trial at the completion of a run with the transform's mode.
  virtual int writeResultHeaders(CMDTrialqv* result) = 0;

  // Cross-channel runs that discard the analysed trial's spectra use the result trial's channel
  // spectra as a staging area: every store overwrites them.
  bool stageResult = false;
};
