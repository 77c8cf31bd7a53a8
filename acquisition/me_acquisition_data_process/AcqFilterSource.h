// What the real-time acquisition filter reads of the data set being acquired and of its trials:
// the counters from one reading of the data set's sample counter, each trial by its index, and a
// trial's channel buffers. A data set plugs in by implementing the two interfaces.
#pragma once

#include "afx/Types.h"

// A trial being acquired, as the filter sees it.
class CAcqFilterTrialSource {
 public:
  virtual ~CAcqFilterTrialSource() = default;
  // Samples per channel; every channel of an acquisition trial has the same length.
  virtual INT64 getTotalSample() const = 0;
  virtual int getTotalChannel() const = 0;
  // The channel's samples, null when it has none.
  virtual double* getDataWave(int channel) = 0;
  // Only MEG and EEG channels pass the engines and the DC and median steps.
  virtual bool isMEG_EEG_Channel(int channel) const = 0;
};

// The acquisition counters of one reading: the trial and the position in it derive from the
// one sample counter, so that they always belong together.
struct AcqFilterPosition {
  INT64 samples = 0;      // samples of the current trial treated as acquired
  INT64 trialIndex = 0;   // the current trial
  INT64 switchCount = 0;  // trial switches since the acquisition started
  bool recording = false; // trials are switched (recording) or one trial is reused (monitoring)
};

class CAcqFilterDataSource {
 public:
  virtual ~CAcqFilterDataSource() = default;
  virtual AcqFilterPosition getAcqPosition() const = 0;
  // The trial of index k while it is in memory, else null; nothing is opened for the filter.
  // While monitoring every index gives the one reused trial.
  virtual CAcqFilterTrialSource* getTrialAt(INT64 trialIndex) = 0;
};
