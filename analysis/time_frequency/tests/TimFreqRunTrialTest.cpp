// Which trial a dataset run of each time-frequency analyser leaves current and holds: the run opens
// every trial it analyses, and the result trial's rent and return unload the others, so a trial
// pointer kept from before the run names a trial that is gone.
#include "analysis/time_frequency/MEGFourierTransform.h"
#include "analysis/time_frequency/MEGHilbertTransform.h"
#include "analysis/time_frequency/MEGTimFreqAnalyzCWT.h"
#include "analysis/time_frequency/MEGTimFreqAnalyzGabor.h"

#include "analysis/time_frequency/tests/TfaFixture.h"
#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/tests/HeldTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/math/frequency_data/FreqDataChnl.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using tfatest::DatasetShape;
using tfatest::TfaDataset;

namespace {

constexpr int kResultTrial = 3;  // the virtual trial after three recorded ones
constexpr int kCurrent = 1;      // current before each run

DatasetShape threeTrialsAndAResult() {
  DatasetShape s;
  s.trials = 3;
  s.channels = 2;
  s.samples = 400;
  s.resultTrial = true;
  return s;
}

// The run members every analyser has, set for a run over the trials of `mode` into the result
// trial (or into each trial's own results without one).
template <class A>
void runOver(A& a, TfaDataset& d, int mode, bool result) {
  a.datasetList = d.list();
  a.activeStart = 100;
  a.activeEnd = 299;
  a.trialMode = mode;
  a.multiTrialResults = result ? 1 : 0;
  a.workTrialIndex = kResultTrial;
}

struct Outcome {
  int result = 0;
  CMDTrialqv* held = nullptr;
};

}  // namespace

// Runs whose results are kept in the trial files: the trial current before the run is current
// again after it, the one the analyser holds, whether the run rents the result trial or not and
// whether it goes over all trials or over a trigger class's.
TEST(TimFreqRunTrial, TheTrialCurrentBeforeARunIsCurrentAfterItAndHeld) {
  std::unique_ptr<CMarkerDataqv> marks;
  struct Case {
    const char* name;
    std::function<Outcome(TfaDataset&)> run;
  };
  const Case cases[] = {
      {"Morlet, all trials into the result trial",
       [](TfaDataset& d) {
         CMEGTimFreqAnalyzCWTqv a;
         runOver(a, d, 1, true);
         EXPECT_TRUE(tfatest::prepareMorlet(a, 200));
         const int r = a.cwt4MEGDataset();
         EXPECT_EQ(a.computedTrials, 3);
         return Outcome{r, a.currentTrial};
       }},
      {"Morlet, a trigger class's trials into the result trial",
       [&marks](TfaDataset& d) {
         marks = tfatest::marksAt({{0, 150}, {2, 150}});
         marks->m_strName = "Tone";
         CMEGTimFreqAnalyzCWTqv a;
         runOver(a, d, 2, true);
         a.trigger = marks.get();
         EXPECT_TRUE(tfatest::prepareMorlet(a, 200));
         const int r = a.cwt4MEGDataset();
         EXPECT_EQ(a.computedTrials, 2);
         return Outcome{r, a.currentTrial};
       }},
      {"Gabor, all trials into the result trial",
       [](TfaDataset& d) {
         CMEGTimFreqAnalyzGaborqv a;
         runOver(a, d, 1, true);
         EXPECT_TRUE(tfatest::prepareGabor(a, 200, 40, 200, 5, 30, 6));
         const int r = a.gbt4MEGDataset();
         EXPECT_EQ(a.computedTrials, 3);
         return Outcome{r, a.currentTrial};
       }},
      {"Morlet, all trials each into its own spectra",
       [](TfaDataset& d) {
         CMEGTimFreqAnalyzCWTqv a;
         runOver(a, d, 1, false);
         a.recordedTrialsOnly = 1;
         EXPECT_TRUE(tfatest::prepareMorlet(a, 200));
         const int r = a.cwt4MEGDataset();
         EXPECT_EQ(a.computedTrials, 3);
         return Outcome{r, a.currentTrial};
       }},
      {"Hilbert, all trials",
       [](TfaDataset& d) {
         CMEGHilbertTransformqv a;
         runOver(a, d, 1, true);
         const int r = a.ht4MEGDataset();
         EXPECT_EQ(a.computedTrials, 3);
         return Outcome{r, a.currentTrial};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;
    TfaDataset d(threeTrialsAndAResult());
    ASSERT_NE(d.trial(kCurrent), nullptr);
    const Outcome out = c.run(d);
    EXPECT_EQ(out.result, 1) << (boxes.count() ? boxes.last().toUtf8() : std::string());
    EXPECT_TRUE(heldtrial::isCurrentTrial(*d.data(), out.held, kCurrent));
    EXPECT_EQ(d.data()->getProcessing(), 0);
  }
}

// A Fourier run's records live only in the loaded trial: after a run into the result trial that
// trial stays current with the averaged records, and the analyser holds it; a run refused for a
// recorded result trial, which it opened to look at, leaves the trial current before current.
TEST(TimFreqRunTrial, AFourierRunKeepsItsResultTrialCurrentAndARefusedOneTheTrialBefore) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(threeTrialsAndAResult());
  ASSERT_NE(d.trial(kCurrent), nullptr);
  CMEGFourierTransformqv a;
  runOver(a, d, 1, true);
  ASSERT_EQ(a.ft4MEGDataset(), 1) << (boxes.count() ? boxes.last().toUtf8() : std::string());
  EXPECT_EQ(a.computedTrials, 3);
  ASSERT_TRUE(heldtrial::isCurrentTrial(*d.data(), a.currentTrial, kResultTrial));
  const auto* record = static_cast<CFreqDataChnlqv*>(a.currentTrial->getChannel(1)->getFreqChnl(false, 0));
  ASSERT_NE(record, nullptr);
  EXPECT_GT(record->m_nFreq, 0);

  ASSERT_NE(d.trial(kCurrent), nullptr);
  a.workTrialIndex = 2;  // recorded
  boxes.clear();
  EXPECT_EQ(a.ft4MEGDataset(), 0);
  EXPECT_EQ(boxes.last(), CString("The result trial must be a virtual trial: no trial for storing the multi-trial "
                                  "results!?"));
  EXPECT_TRUE(heldtrial::isCurrentTrial(*d.data(), a.currentTrial, kCurrent));
  EXPECT_EQ(d.data()->getProcessing(), 0);
}
