// What the two ICA run controllers share: their settings (copied for every run, so that the
// dialog can change them while a run goes on), the choice of trials and channels, the walk over
// the trials and the status texts.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

#include <atomic>
#include <functional>
#include <vector>

class CArrayMEDataSetqv;
class CMDChannelqv;
class CMDTrialqv;
class CMEGDataqv;
class CMEGFilterqv;
class CMarkerDataqv;
class CTrialIcaDataqv;
class CWnd;

struct CIcaRunSettings {
  int trialMode = 0;  // 0 current trial, 1 all trials, 2 trials of a trigger marker
  CMarkerDataqv* marker = nullptr;
  int goodTrials = 1;
  int recordedTrials = 0;  // kept, not used by a run
  int selectedTrials = 0;
  int goodChannels = 1;
  int visibleChannels = 1;
  int channelNumber = 0;
  int modality = 0;  // 0 all measurement channels, 1 MEG, 2 EEG
  INT64 first = 0, last = 0, count = 0;
  double firstMs = 0, lastMs = 0, durationMs = 0;
  int dcOffset = 0;  // kept, not used by a run
  int filter = 0;
  int algorithmIndex = 0;
  int algorithmType = 0;  // kept, not used by a run
  int icaNumber = 1;
  CString icaName = CString("ICA");
};

// The dataset's selection as the window of s: first, last, their count and latencies (ms). A
// selection of one sample or less becomes [last, last + 3], written back to the dataset.
void takeIcaWindow(CMEGDataqv* data, CIcaRunSettings& s);
// The window of `from` (first, last, count and their latencies) into `to`.
void copyIcaWindow(const CIcaRunSettings& from, CIcaRunSettings& to);

class CMeIcaRun {
 public:
  CMeIcaRun() = default;
  CMeIcaRun(const CMeIcaRun&) = delete;
  CMeIcaRun& operator=(const CMeIcaRun&) = delete;
  virtual ~CMeIcaRun() = default;

  // Reads the dataset's selection (one sample or less becomes [last, last + 3], written back).
  int refreshSelection();
  // Re-reads the current dataset and trial of the list; 0 without them.
  int refreshDataset();
  // 1 for a channel with samples of the chosen modality (measurement channels only: trigger and
  // other auxiliary channels would make the channel covariance singular), good and visible
  // when those are asked for.
  int isIcaChannel(const CMDChannelqv* channel, int index) const;
  INT64 countIcaChannels(CMDTrialqv* trial);
  // Walks the chosen trials with a copy of the settings; 1 when every chosen trial was
  // computed or the run was stopped between trials.
  int computeAllTrials();
  virtual int computeTrial(CMDTrialqv* trial, INT64 first, INT64 last) = 0;
  // Called when a run has ended, whatever its outcome.
  virtual void afterRun() {}
  // Sends the text to the dialog's status (its title); 0 without a receiver.
  int postStatus(const CString& text);

  CIcaRunSettings settings;
  // The settings of the run going on (a copy of settings made when it started).
  CIcaRunSettings run;
  CString statusText = CString("ICA in progress...");
  std::function<void(const CString&)> status;
  CWnd* filterParent = nullptr;
  const std::atomic<int>* stop = nullptr;
  CArrayMEDataSetqv* datasetList = nullptr;
  CMEGDataqv* dataset = nullptr;
  CMDTrialqv* trial = nullptr;
  CMEGFilterqv* filter = nullptr;
  // Set when the last trial ended because Stop was pressed during its computation.
  bool stoppedInTrial = false;
  // True while computeAllTrials goes on: the channel choice then reads the run's copy.
  bool running = false;

 protected:
  // The channels that pass isIcaChannel, in channel order.
  std::vector<int> icaChannels(CMDTrialqv* t) const;
  // Stores a decomposition (row-major vectors) as a new entry of the trial's ICA data, with its
  // channels and the name of the method that made it, placed at first in the trial; 0 when it
  // cannot be stored.
  CTrialIcaDataqv* storeResult(CMDTrialqv* t, int components, int channels, INT64 samples,
                               const std::vector<double>& unmixing, const std::vector<double>& mixing,
                               const std::vector<double>& activations, const std::vector<int>& channelIndex,
                               INT64 first, const char* algorithm);
  int message(const char* text);
};
