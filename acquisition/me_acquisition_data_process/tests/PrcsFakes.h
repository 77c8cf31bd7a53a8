// A data set for the live-processing tests: counters set by the test, one trial source per
// trial index, a rate, a pre-trigger time and a marker manager.
#pragma once

#include "acquisition/me_acquisition_data_process/AcqFilter.h"
#include "acquisition/me_acquisition_data_process/AcqPrcsDataSource.h"
#include "core/settings/FilterDcLtSetAcq.h"
#include "core/markers/MarkerManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace prcstest {

// A trial of equal-length channels; the channels listed in `other` are not MEG/EEG.
class FakeTrial : public CAcqFilterTrialSource {
 public:
  FakeTrial(int channels, INT64 length) : data(size_t(channels), std::vector<double>(size_t(length), 0.0)) {}
  INT64 getTotalSample() const override { return data.empty() ? 0 : INT64(data[0].size()); }
  int getTotalChannel() const override { return int(data.size()); }
  double* getDataWave(int c) override { return data[size_t(c)].data(); }
  bool isMEG_EEG_Channel(int) const override { return true; }
  std::vector<std::vector<double>> data;
};

class FakeData : public CAcqPrcsDataSource {
 public:
  AcqFilterPosition getAcqPosition() const override { return position; }
  CAcqFilterTrialSource* getTrialAt(INT64 k) override {
    auto it = trials.find(k);
    return it == trials.end() ? nullptr : it->second;
  }
  double getSampleRate() override { return rate; }
  double getPreTrigMsc() override { return preTrigMs; }
  INT64 getAcqSample() const override { return acqSamples; }
  CMarkerManagerqv* getMarkerManager() override { return &markers; }

  AcqFilterPosition position;
  std::map<INT64, CAcqFilterTrialSource*> trials;
  double rate = 1000.0;
  double preTrigMs = 0.0;
  INT64 acqSamples = 0;
  CMarkerManagerqv markers;
};

// The Butterworth band of the live goldens: high pass 1 Hz and low pass 40 Hz, order 4, with
// the DC blocker on and no notch or power-line stage.
inline void setLiveBand(CFilterDcLtSetAcqqv& st, double rate) {
  st.sampleRateHz = rate;
  st.acquiredSamples = 1;
  st.filterOrder = 4;
  st.highPassOn = 1, st.highPassHz = 1.0;
  st.lowPassOn = 1, st.lowPassHz = 40.0;
  st.powerNoiseOn = 0;
  for (int k = 0; k < CFilterDcLtSetAcqqv::kNotchBands; ++k) st.notchOn[k] = 0;
  st.dcOffsetOn = 1;
  st.trendOffOn = 0;
  st.filterAlgorithm = 1;
}

// A filter synchronised on d with a moving average of 2 samples (a low pass that changes every
// sample of a ramp) and no DC or median step.
inline void applyMovingAverage(CAcqFilterqv& f, CAcqFilterDataSource& d) {
  CFilterDcLtSetAcqqv& st = *f.getFilterDcLtSettingqv();
  st.sampleRateHz = 1000;
  st.highPassOn = 0;
  st.lowPassOn = 1, st.lpMovAvgSize = 2;
  st.dcOffsetOn = 0, st.trendOffOn = 0;
  f.engineKind = 2;
  ASSERT_EQ(f.setCheckFilterCoeff(), 1);
  ASSERT_EQ(f.computeCoefButterworth(), 1);
  f.acqTrial = d.getTrialAt(0);
  ASSERT_EQ(f.checkInitFilterCoef4Chnls(1), 1);
}

}  // namespace prcstest
