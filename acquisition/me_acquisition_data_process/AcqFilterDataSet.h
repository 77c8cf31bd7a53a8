// The acquired data set as the data source of the live processing (real-time filter, filter
// dialogs, trigger marks): one reading of the data set's sample counter gives the position, and
// the trials in memory are reached without loading.
#pragma once

#include "acquisition/me_acquisition_data_process/AcqPrcsDataSource.h"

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

class CAcqFilterDataSet final : public CAcqPrcsDataSource {
 public:
  explicit CAcqFilterDataSet(CMeAcqDataqv* data = nullptr) : data(data) {}

  AcqFilterPosition getAcqPosition() const override;
  // While recording, trial k is its slot while in memory; while monitoring every k gives the
  // one reused trial. Null when the data set does not hold it.
  CAcqFilterTrialSource* getTrialAt(INT64 trialIndex) override;
  // The data set's rate (Hz) and pre-trigger time (ms); 0 without a data set.
  double getSampleRate() override;
  double getPreTrigMsc() override;
  INT64 getAcqSample() const override;
  // The live trigger marks go to the data set's marker store (mark-line kind 1, the one the
  // display shows first); its trigger store stays for the scans of the recorded data.
  CMarkerManagerqv* getMarkerManager() override;

  CMeAcqDataqv* data;

 private:
  // The filter holds at most the current and the previous trial at a time; four links indexed
  // by trial keep both valid across a switch.
  CAcqFilterTrialLink links[4];
};
