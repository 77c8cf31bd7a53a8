// The Gabor analyser: the twin of the Morlet wavelet analyser with a Gabor transform, in the
// real-time, accumulate and sequence modes, with its cross-channel runs.
#pragma once

#include "analysis/time_frequency/MEGTimFreqAnalyz.h"
#include "analysis/time_frequency/TimFreqClones.h"
#include "dsp/transforms/GaborTransform06Cmp.h"

#include <vector>

namespace tfa {
enum class TrialLoopResult;
}

class CMEGTimFreqAnalyzGabor00Basic : public CMEGTimFreqAnalyz00Prcs {
 public:
  CMEGTimFreqAnalyzGabor00Basic() = default;
  ~CMEGTimFreqAnalyzGabor00Basic() override;

  // With create, makes the transform when there is none.
  CGaborTransformqv* getGaborT(int create);
  // As the Morlet analyser's checks; 0 without a message when there is no channel or transform.
  int checkMemoryGB();
  int checkMemoryGBccd();
  // Gives the transform the output kind and binds its routines.
  int checkSetAdvSet2Gb();

  CGaborTransformqv* gaborT = nullptr;

 protected:
  // Copies [begin, end] of samples into w's time buffer (its time-data length, offset removal by
  // dcOffset) and runs w's routine of mode (0 real-time, 1 accumulate, 2 sequence).
  int transformWindow(CGaborTransformqv* w, const double* samples, INT64 begin, INT64 end, int mode);
  CGaborTransformqv* transformOf(int slot) { return clones.slot(gaborT, slot); }
  bool prepareThreads(int threads);
  int threadsFor(int channels) const;
  static std::vector<double> shapeOf(const CGaborTransformqv& w);
  HeaderWriter headerOf();

  CTimFreqClones<CGaborTransformqv> clones;
};

class CMEGTimFreqAnalyzGabor01cmp : public CMEGTimFreqAnalyzGabor00Basic {
 public:
  CMEGTimFreqAnalyzGabor01cmp() = default;
  ~CMEGTimFreqAnalyzGabor01cmp() override = default;

 protected:
  int gb01RealTime(CMDTrialqv* trial, CMDTrialqv* rslt);
  int gb02Accum(CMDTrialqv* trial, CMDTrialqv* rslt);
  int gb03Sequence(CMDTrialqv* trial, CMDTrialqv* rslt);
  int realTimeChannels(CMDTrialqv* trial, CMDTrialqv* rslt);
};

class CMEGTimFreqAnalyzGabor02cmpCCD : public CMEGTimFreqAnalyzGabor01cmp {
 public:
  CMEGTimFreqAnalyzGabor02cmpCCD() = default;
  ~CMEGTimFreqAnalyzGabor02cmpCCD() override = default;

 protected:
  int gbRealTimeCCD(CMDTrialqv* trial, CMDTrialqv* rslt);
  int gbAccumCCD(CMDTrialqv* trial, CMDTrialqv* rslt);
  int gbSequenceCCD(CMDTrialqv* trial, CMDTrialqv* rslt);

 private:
  // The transformer's time points T, bands F and window length W, with its time-data and
  // spectral buffers ready; false when W is not its time-data length, a buffer fails or, with
  // needRows, before the buffers when there are no time points or bands.
  bool cxcSetUp(bool needRows, INT64& T, INT64& F, INT64& W);
};

class CMEGTimFreqAnalyzGabor03Trials : public CMEGTimFreqAnalyzGabor02cmpCCD {
 public:
  CMEGTimFreqAnalyzGabor03Trials() = default;
  ~CMEGTimFreqAnalyzGabor03Trials() override = default;

  int gbt4Trials(CMDTrialqv* trial, CMDTrialqv* rslt);
  int gbt4TrialsCCD(CMDTrialqv* trial, CMDTrialqv* rslt);
};

class CMEGTimFreqAnalyzGaborqv : public CMEGTimFreqAnalyzGabor03Trials {
 public:
  CMEGTimFreqAnalyzGaborqv() = default;
  ~CMEGTimFreqAnalyzGaborqv() override = default;

  int gbt4MEGDataset();
  int gbt4MEGDatasetCCD();
  // The run in three steps for a settings dialog, as the Morlet analyser's.
  int beginRun(bool crossChannel);
  void runTrials();
  int endRun();

 protected:
  int _01gbPrepare();
  int _02gbComplete() { return completeResult(false, false); }
  int _02gbCompleteCCD();
  int writeResultHeaders(CMDTrialqv* result) override;

 private:
  bool runCrossChannel = false;
  tfa::TrialLoopResult runResult{};
};
