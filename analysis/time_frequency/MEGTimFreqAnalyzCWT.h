// The Morlet wavelet analyser: continuous wavelet transforms of the channels of the current
// trial, of all trials or of the trials of a marker class, in the real-time, accumulate,
// sequence and wave-cross modes, stored as the active, control and result spectra of the
// channels, with the average over the trials in a result trial; and its cross-channel runs.
#pragma once

#include "analysis/time_frequency/MEGTimFreqAnalyz.h"
#include "analysis/time_frequency/TimFreqClones.h"
#include "dsp/transforms/CwtData01CMorlet06Cmp.h"

#include <vector>

namespace tfa {
enum class TrialLoopResult;
}

class CMEGTimFreqAnalyzcwt00Basic : public CMEGTimFreqAnalyz00Prcs {
 public:
  CMEGTimFreqAnalyzcwt00Basic();
  ~CMEGTimFreqAnalyzcwt00Basic() override;

  CCwtData01CMorletqv* getUsedCwtData() { return cwtData; }
  // Makes cwtData when missing, prepares its kernel set and with compute computes the kernels.
  CCwtData01CMorletqv* cwtInit(int compute);
  int checkInitTimeSgBuff4WaveCross(INT64 n);
  // 0 without channels, 1 when the run does not fit in memory, 2 when the user declines a
  // tight fit, 3 to go on.
  int checkMemoryCwt();
  int checkMemoryCwtCCD();
  // Gives cwtData the output kind and the edge switch and binds its routines.
  int checkSetAdvSet2Cwt();

  CCwtData01CMorletqv* cwtData = nullptr;
  CCwtData01CMorletqv* cwtDataX = nullptr;
  INT64 waveXLen = 0;
  double* waveXBufA = nullptr;
  double* waveXBufC = nullptr;

 protected:
  // Copies the window [begin, end] of samples into w's time buffer (its time-data length, the
  // offset removed with dcOffset) and runs w's routine of `mode` (0 and 3 real-time, 1
  // accumulate, 2 sequence) into its output matrices. 0 when a step fails.
  int transformWindow(CCwtData01CMorletqv* w, const double* samples, INT64 begin, INT64 end, int mode);
  // The transform of thread slot, with its copies made ready for `threads` threads.
  CCwtData01CMorletqv* transformOf(int slot) { return clones.slot(cwtData, slot); }
  bool prepareThreads(int threads);
  // Threads for the channels of a trial of n channels.
  int threadsFor(int channels) const;
  // The values that shape a transform: copies are made again when they change.
  static std::vector<double> shapeOf(const CCwtData01CMorletqv& w);
  // Prepares the wave-cross transform from cwtData: the same set-up and sizes with the two
  // sigmas exchanged. 0 when it cannot be made.
  int prepareWaveCross();

  CTimFreqClones<CCwtData01CMorletqv> clones;
  std::vector<double> waveCrossShape;
};

class CMEGTimFreqAnalyzCWT01cmp : public CMEGTimFreqAnalyzcwt00Basic {
 public:
  CMEGTimFreqAnalyzCWT01cmp() = default;
  ~CMEGTimFreqAnalyzCWT01cmp() override = default;

 protected:
  int cwt01RealTime(CMDTrialqv* trial, CMDTrialqv* rslt);
  int cwt02Accum(CMDTrialqv* trial, CMDTrialqv* rslt);
  int cwt03Sequence(CMDTrialqv* trial, CMDTrialqv* rslt);
  int cwt04WaveCros(CMDTrialqv* trial, CMDTrialqv* rslt);

  // The headers of the analysed trial after a channel mode (unless its spectra are discarded).
  int writeTrialHeaders(CMDTrialqv* trial, CMDTrialqv* rslt, int mode);
  // The channels of a real-time run (control, mixing, active, result layers) without the
  // headers; 1 when every channel that was taken succeeded.
  int realTimeChannels(CMDTrialqv* trial, CMDTrialqv* rslt);
  // The channels of a wave-cross run: A, C with the exchanged sigmas and X = (A + C) / 2.
  int waveCrossChannels(CMDTrialqv* trial, CMDTrialqv* rslt);
};

class CMEGTimFreqAnalyzCWT02cmpCCD : public CMEGTimFreqAnalyzCWT01cmp {
 public:
  CMEGTimFreqAnalyzCWT02cmpCCD() = default;
  ~CMEGTimFreqAnalyzCWT02cmpCCD() override = default;

 protected:
  int cwtCxc01RealTime(CMDTrialqv* trial, CMDTrialqv* rslt);
  int cwtCxc02Acumulat(CMDTrialqv* trial, CMDTrialqv* rslt);
  int cwtCxc03Sequenc(CMDTrialqv* trial, CMDTrialqv* rslt);
  int cwtCxc04WaveCross(CMDTrialqv* trial, CMDTrialqv* rslt);
  // The accumulate and sequence modes: the cross-channel routine over windows that tile the
  // active window.
  int cxcAccumulating(CMDTrialqv* trial, CMDTrialqv* rslt, bool perWindow);
  HeaderWriter headerOf(CCwtData01CMorletqv* w);
};

class CMEGTimFreqAnalyzCWT03Trials : public CMEGTimFreqAnalyzCWT02cmpCCD {
 public:
  CMEGTimFreqAnalyzCWT03Trials() = default;
  ~CMEGTimFreqAnalyzCWT03Trials() override = default;

  // Analyses one trial in the transform's mode; rslt is the result trial or null.
  int cmpTimeFreqCwt(CMDTrialqv* trial, CMDTrialqv* rslt);
  int cmpTimeFreqCwtCCD(CMDTrialqv* trial, CMDTrialqv* rslt);

 protected:
};

class CMEGTimFreqAnalyzCWTqv : public CMEGTimFreqAnalyzCWT03Trials {
 public:
  CMEGTimFreqAnalyzCWTqv() = default;
  ~CMEGTimFreqAnalyzCWTqv() override = default;

  // A whole run: prepare (rent the result trial, claim the dataset), the trials, completion.
  int cwt4MEGDataset();
  int cwt4MEGDatasetCCD();

  // The same run in three steps for a settings dialog: beginRun and endRun on the
  // user-interface thread (renting and returning the result trial, claiming and releasing the
  // dataset), runTrials on a worker. beginRun 1 when the run may go on; endRun gives the run's
  // result and must follow every successful beginRun.
  int beginRun(bool crossChannel);
  void runTrials();
  int endRun();

 protected:
  int _01cwtPrepare();
  int _02cwtComplete() { return completeResult(false, false); }
  int _02cwtCompleteCCD();
  int writeResultHeaders(CMDTrialqv* result) override;

 private:
  bool runCrossChannel = false;
  tfa::TrialLoopResult runResult{};
};
