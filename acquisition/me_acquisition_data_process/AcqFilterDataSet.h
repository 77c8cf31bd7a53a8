// The acquired data set as the real-time filter's data source: one reading of the data set's
// sample counter gives the position, and the trials in memory are reached without loading.
#pragma once

#include "acquisition/me_acquisition_data_process/AcqFilterSource.h"

class CMeAcqDataqv;
class CMeAcqTrialqv;

// One trial of the data set as the filter sees it.
class CAcqFilterTrialLink final : public CAcqFilterTrialSource {
 public:
  INT64 getTotalSample() const override;
  int getTotalChannel() const override;
  double* getDataWave(int channel) override;
  bool isMEG_EEG_Channel(int channel) const override;

  CMeAcqTrialqv* trial = nullptr;
};

class CAcqFilterDataSet final : public CAcqFilterDataSource {
 public:
  explicit CAcqFilterDataSet(CMeAcqDataqv* data = nullptr) : data(data) {}

  AcqFilterPosition getAcqPosition() const override;
  // While recording, trial k is its slot while in memory; while monitoring every k gives the
  // one reused trial. Null when the data set does not hold it.
  CAcqFilterTrialSource* getTrialAt(INT64 trialIndex) override;

  CMeAcqDataqv* data;

 private:
  // The filter holds at most the current and the previous trial at a time; four links indexed
  // by trial keep both valid across a switch.
  CAcqFilterTrialLink links[4];
};
