// The spectrum layers of the dataset chain: freeing and checking channel spectra, latencies of
// spectrum time points, ranges, the frequency-data facade, and the channel-summed spectra and
// frequency data of a trial with the whole-trial spectrum processing.
#pragma once

#include "afx/Types.h"
#include "dataset/megdata/MEGData2Process.h"

class CFreqDatasetFaceqv;
class CMDTrialqv;
class CMEGSpctmCCDataFaceqv;
class CSumChnlFreqData2Trialqv;
class CSumChnlSpctmDataqv;

// Spectra of the dataset. Class: 0 active, 1 control, 2 result; kind: the plane kind 0 R, 1 I,
// 2 M, 3 A.
class CMEGData3Spctm : public CMEGData2Process {
 public:
  CMEGData3Spctm() = default;
  ~CMEGData3Spctm() override;

  // Frees the working planes of one channel's class spectrum (channel -1 the trial's current
  // one) in every loaded trial (all) or in one loaded trial (-1 the current one).
  int _cleanSpctmDataChann(bool all, int trial, int channel, int cls);
  // Frees every spectrum of every channel, in every loaded trial or in one.
  int _cleanSpctmDatasetData(bool all, int trial);
  // Largest time and frequency counts of the channel spectra of every trial (all, each opened
  // in turn) or of the current one; 1 when all spectra share one size, else 0 ("Spectrograms
  // have different dimensions!" when the sizes differ).
  int checkSpctmTF(INT64 unused, INT64& maxTime, INT64& maxFreq, bool all);
  // The frequency-data facade, made on first use when `create` is set; null when absent.
  CFreqDatasetFaceqv* getFreqDatasetFace(bool create);

  // Latency in ms of a time point of the current trial's class spectrum; -1 without trials,
  // without channels or when the trial spectrum of the class does not exist.
  double getLatencyMs4SpctmTimePt(INT64 timePoint, int cls, int unused);
  // The same for a time point of cross-channel spectra; -1 also for a null facade.
  double getLatencyMs4SpctmCCDTimePt(INT64 timePoint, int cls, int kind,
                                     CMEGSpctmCCDataFaceqv* face);
  // Latencies of begin and end (begin + 1 when they are equal): 1 for equal points, 2 for
  // different ones, 0 when the current trial has no channels.
  int getTrialSpctmGivenTime2LatencyMsec(INT64 begin, INT64 end, double& beginMs, double& endMs,
                                         int cls, int value);
  // The same for the selected time range of the class's trial spectrum (0 without it).
  int getTrialSpctmSelectTime2LatencyMsec(double& beginMs, double& endMs, int cls, int value);
  // The same for the selected time range of the class's cross-channel data (0 without it).
  int getTrialSpctmCCDSelectTime2LatencyMsec(double& beginMs, double& endMs,
                                             CMEGSpctmCCDataFaceqv* face, int cls, int value);

  // Channels of the current trial with spectrum data: MEG (types 10-13, 100-103) and EEG (300,
  // 302, 303); the sum of both counts.
  int getSpctmChnlMegEeg(int& megCount, int& eegCount);
  // Smallest minimum, largest maximum and mean of the means over the loaded trials; 1.
  int getSpctmRangeDataset(double& minimum, double& maximum, double& mean, int compute, int cls,
                           int kind);
  int hasSpectmData2Draw(int cls, int kind);
  int hasWaveAnalyzDataX4draw(int resultKind, int index);

 protected:
  // Raises a sample rate below 1e-15 to 1e-15 and negative pre-trigger samples to 0, in the
  // record information itself; returns the rate.
  double checkedSpctmRate();
  // Latency in ms of a sample position: (position / rate - pre-trigger / rate) x 1000, after
  // checkedSpctmRate.
  double latencyMs4Sample(INT64 position);
  // The current trial (opened) when it has channels; else null.
  CMDTrialqv* currentTrialWithChannels();

 private:
  // The two latencies of a pair of spectrum time points, with the pair rule above.
  template <class Latency>
  static int latencyPair(INT64 begin, INT64 end, double& beginMs, double& endMs, Latency latency);
  // Calls work(trial) on every loaded trial (all) or on one loaded trial; 0 without trials, for
  // a bad index or an empty slot, else 1 (or what work gives for one trial).
  template <class Work>
  int onLoadedTrials(bool all, int trial, Work work);
};

// Processing of the dataset's spectra. The four filters of a channel (each applied only when set):
// MEG, EEG, good in all trials and shown in all trials; with MEG and EEG both set no channel
// qualifies.
class CMEGData4SpctmProcess : public CMEGData3Spctm {
 public:
  CMEGData4SpctmProcess() = default;
  ~CMEGData4SpctmProcess() override;

  // Number of qualifying channels (MEG: types 10-200) whose class spectrum has the plane of the
  // kind, with their largest time and frequency counts; trial null is the current one. Channels
  // of different sizes are reported.
  int checkChnlSpctmInfo(CMDTrialqv* trial, bool meg, bool eeg, bool good, bool shown, int cls,
                         int kind, INT64& maxTime, INT64& maxFreq);
  // The same for the channels' frequency data of the class.
  int checkChnlFreqDataInfo(CMDTrialqv* trial, bool meg, bool eeg, bool good, bool shown, int cls,
                            int kind, INT64& maxPoints);
  // Fills the trial spectrum's summed spectrum of the kind from the qualifying channels (MEG:
  // measurement channels 100-103); null when nothing qualifies or it cannot be prepared.
  CSumChnlSpctmDataqv* computTrialSpctm(CMDTrialqv* trial, bool meg, bool eeg, bool good,
                                        bool shown, int cls, int kind);
  // computTrialSpctm for kinds 0 to 3 (and classes 0 to 2); the last result that is not null.
  CSumChnlSpctmDataqv* computTrialSpctmAllDataType(CMDTrialqv* trial, bool meg, bool eeg,
                                                   bool good, bool shown, int cls);
  CSumChnlSpctmDataqv* computTrialSpctmAllClassDataType(CMDTrialqv* trial, bool meg, bool eeg,
                                                        bool good, bool shown);
  // Asks for the channels in the channel selection dialog (all four filters set at first),
  // then computes every class and kind; with report each sum is described in a message. 0.
  int computTrialSpctmAllPro(CMDTrialqv* trial, bool report);
  // The same on the channels' frequency data into the trial's channel-summed frequency data.
  CSumChnlFreqData2Trialqv* computTrialFreqData(CMDTrialqv* trial, bool meg, bool eeg, bool good,
                                                bool shown, int cls, int kind);
  CSumChnlFreqData2Trialqv* computTrialFreqDataAllClassDataType(CMDTrialqv* trial, bool meg,
                                                                bool eeg, bool good, bool shown);

  // Whole-dataset operations on every channel of every trial, each trial opened in turn.
  int doSpctmMagnitude(int cls);
  int doSpctmPhase(int cls);
  int setSpctmPolarity(int mode, int cls);
  int setAllTrialSpctmNAN2zero(int cls, int kind);
  int normSpctmValue2ShrtAllTrial(int cls, int kind);
  // Baseline ratio of every channel, in every trial (all) or in one (-1 the current one).
  int rootStrip(int trial, bool all, unsigned int timeBegin, unsigned int timeEnd, double factor,
                int cls, int kind);
  // Logarithm of one channel (-1 the current one) or of all channels, in one trial.
  int transformSpctm2log(int trial, int cls, bool kind, int channel, bool allChannels);
  // 1 when the current trial has a trial spectrum of the class; the other values play no part.
  int findSpctmPeaks(int flag, double value, int further, int cls);
  // Shows the channel selection dialog and on OK gives findSpctmPeaks for the class; 0 on
  // Cancel.
  int findSpctmPeaksPro(int flag, double value, int further, int cls);

 private:
  bool channelQualifies(CMDTrialqv* trial, int index, bool megMeasure, bool meg, bool eeg,
                        bool good, bool shown);
  // The trial for a single-trial form: -1 the current one; null for other indexes outside the
  // trials or a trial that cannot be had.
  CMDTrialqv* singleTrial(int trial);
  // Calls work(trial) on every trial, opened in turn; 0 without trials, else 1.
  template <class Work>
  int onEveryTrial(Work work);
};
