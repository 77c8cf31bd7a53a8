// The Fourier analyser: the spectrum of one time window (and of a control window of the same
// length) of every selected channel of the current trial, of all trials or of the trials of a
// trigger, stored as frequency data, with the average over the trials in a result trial. Its
// first two layers also carry the Hilbert analyser.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "analysis/time_frequency/TimFreqCommon.h"
#include "analysis/time_frequency/TimFreqRunState.h"

#include <functional>
#include <memory>

class CArrayMEDataSetqv;
class CFreqDataChnlqv;
class CMarkerDataqv;
class CMDChannelqv;
class CMDTrialqv;
class CMEGDataqv;
class CMeFourierTrnsfmqv;
class CTimFreqTrialFilter;
class CWnd;

class CMEGFourierTransform : public CTimFreqRunState {
 public:
  CMEGFourierTransform();
  ~CMEGFourierTransform();

  int checkInitTimeRIBuff4Acum(INT64 nTime, INT64 nSpectrum);
  int checkInitMixActCtlBuff(INT64 n);
  int cleanFrqBuf();
  int cleanMixAcBuf();

  INT64 timeLength = 0;
  double* timeBuffer = nullptr;
  INT64 spectrumLength = 0;
  double* realBuffer = nullptr;
  double* imagBuffer = nullptr;
  int mixActiveControl = 1;
  INT64 mixLength = 1;
  double* mixMeanR = nullptr;
  double* mixMeanI = nullptr;
};

class CMEGFourierTransform02Prcs : public CMEGFourierTransform {
 public:
  CMEGFourierTransform02Prcs();
  ~CMEGFourierTransform02Prcs();

  // The trial header of kind (0 active, 1 control, 2 difference) for n bins and trialCount
  // trials, then the trial's frequency summaries.
  int setFrqData2Trial(CMeFourierTrnsfmqv* transformer, CMDTrialqv* trial, int kind, INT64 n, int trialCount, bool);
  // The analyser's n real and imaginary bins into data, with its backup and fields.
  int setAnalyzFrqData2Chnl(CMDChannelqv* channel, CFreqDataChnlqv* data, INT64 n, INT64 start, INT64 end, int kind);
  // diff := active - control, array by array.
  int setAnalyzFrqData2ChnlX(CMDChannelqv* channel, CFreqDataChnlqv* active, CFreqDataChnlqv* control,
                             CFreqDataChnlqv* diff);
  // The same for the result trial, whose active and control records hold sums over the trials:
  // its difference is always formed anew from them.
  int setAnalyzFrqData2ChnlXTrl(CMDChannelqv* channel, CFreqDataChnlqv* active, CFreqDataChnlqv* control,
                                CFreqDataChnlqv* diff);

 protected:
  // The fields of a channel record for n bins of the window [start, end].
  void setRecordFields(CMDChannelqv* channel, CFreqDataChnlqv* data, INT64 n, INT64 start, INT64 end, int kind);
  // The channel's wave-analysis frequency result of kind (result A, C or X) becomes the bins 0 to
  // n / 2 of data: what the result viewer shows as the channel's spectrum.
  int setWaveResult(CMDChannelqv* channel, const CFreqDataChnlqv* data, int kind);
  // Drops the wave-analysis frequency results of every channel of trial.
  void cleanWaveResults(CMDTrialqv* trial);
  // The start of a dataset run: dataset, current trial, trial range and, for a multi-trial run
  // with multiTrialResults, the rented result trial (cleared of its spectra and frequency data
  // with clearResult). 0 to stop.
  int prepareRun(bool clearResult);
  // The middle and the end of a transform run of the Fourier and Hilbert analysers: the trials
  // of the trial mode through analyse(trial, resultTrial); then, after the caller's completion
  // gave `completed`, the dataset released, the viewer redrawn and failureText as the progress
  // line when the trials or the completion failed.
  void runTransformTrials(const std::function<int(CMDTrialqv*, CMDTrialqv*)>& analyse);
  int endTransformRun(int completed, const char* failureText);
  int runResult = 0;
};

class CMEGFourierTransform03Comp : public CMEGFourierTransform02Prcs {
 public:
  CMEGFourierTransform03Comp() = default;
  ~CMEGFourierTransform03Comp();

  CMeFourierTrnsfmqv* getFt(bool create);
  int doFtKestrune(CMDTrialqv* trial, CMDTrialqv* workTrial);

  int ftMethod = 0;
  int ftVariant = 0;
  CMeFourierTrnsfmqv* transformer = nullptr;
};

class CMEGFourierTransform06Trial : public CMEGFourierTransform03Comp {
 public:
  int ft4Trials(CMDTrialqv* trial, CMDTrialqv* workTrial);
};

class CMEGFourierTransformqv : public CMEGFourierTransform06Trial {
 public:
  int ft4MEGDataset();
  // The run in three steps for a settings dialog: beginRun and endRun on the user-interface
  // thread, runTrials on a worker.
  int beginRun();
  void runTrials();
  int endRun();

 protected:
  int _01ftPrepare() { return prepareRun(true); }
  // Averages the result trial's records over the computed trials (the complex values, with
  // magnitude and phase formed from the averages), gives it its headers and returns it.
  int _02ftComplete();
};
