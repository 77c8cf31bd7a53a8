// Small data sets for the data-set tests: trials of named channels put straight into the slots.
#pragma once

#include <vector>

#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/tests/TrialFixture.h"

namespace datasettest {

// Gives the data set `count` empty slots (and as many trial paths when withPaths).
inline void makeSlots(CMeAcqDataqv& d, int count, bool withPaths = true) {
  d._cleanTrialRecord();
  d.trials = new CMeAcqTrialqv*[count]();
  d.trialCount = count;
  d.currentTrial = 0;
  d.trialPaths.RemoveAll();
  if (withPaths) {
    for (int i = 0; i < count; ++i) {
      CString p;
      p.Format("C:\\rec\\run%d.trla", i);
      d.trialPaths.Add(p);
    }
  }
}

// Puts a new trial into slot i and returns it.
inline CMeAcqTrialqv* putTrial(CMeAcqDataqv& d, int i) {
  delete d.trials[i];
  d.trials[i] = new CMeAcqTrialqv;
  return d.trials[i];
}

// A data set of `count` trials, each with one channel of the kind and those samples.
inline void oneChannelTrials(CMeAcqDataqv& d, int count, int kind, const std::vector<double>& samples) {
  makeSlots(d, count);
  for (int i = 0; i < count; ++i) trialtest::add(*putTrial(d, i), kind, "C1", samples);
}

}  // namespace datasettest
