#include "analysis/time_frequency/MEGHilbertTransform.h"

#include "analysis/time_frequency/MEGTimFreqAnalyzCWT.h"
#include "analysis/time_frequency/tests/TfaFixture.h"
#include "analysis/time_frequency/tests/TfaGoldens.h"
#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "analysis/wave_result/WaveAnalyzDataxHilbert.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using tfatest::TfaDataset;

namespace {

const goldens::HilbertCase& G = goldens::kHilbertCase;

CWaveAnalyzDataxHilbertqv* hilbertOf(CMDTrialqv* trial, int channel) {
  CMDChannelqv* ch = trial ? trial->getChannel(channel) : nullptr;
  CChnlWaveAnalyzedResultqv* r = ch ? ch->getWaveAnalyzeResultA(false) : nullptr;
  return r ? r->getHilbertAnalyData(false) : nullptr;
}

}  // namespace

// The transformer's two series of the window padded to 128 points: in its first mode the Hilbert
// transform (scipy.signal.hilbert's imaginary part) and zeros, in its second the padded window
// and the Hilbert transform.
TEST(HilbertAnalyser, SeriesAreScipysAnalyticSignalOfThePaddedWindow) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    TfaDataset d;
    CMEGHilbertTransformqv a;
    a.datasetList = d.list();
    a.activeStart = G.start;
    a.activeEnd = G.end;
    a.hilbert.m_mode = mode;
    ASSERT_EQ(a.ht4MEGDataset(), 1);
    const CWaveAnalyzDataxHilbertqv* h = hilbertOf(d.trial(0), 2);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->sampleCount, G.n);
    double peak = 0;
    for (int k = 0; k < G.n; ++k) peak = std::max(peak, std::hypot(G.analytic[2 * k], G.analytic[2 * k + 1]));
    for (int k = 0; k < G.n; ++k) {
      const double re = G.analytic[2 * k], im = G.analytic[2 * k + 1];
      EXPECT_NEAR(h->series0[k], mode == 0 ? im : re, 1e-12 * peak) << k;
      EXPECT_NEAR(h->series1[k], mode == 0 ? 0.0 : im, 1e-12 * peak) << k;
    }
  }
}

// The run clears only the Hilbert results of earlier runs: the trial's spectra stay.
TEST(HilbertAnalyser, TheSpectraOfTheTrialStay) {
  TfaDataset d({.trials = 1, .channels = 2, .samples = 400});
  CMEGTimFreqAnalyzCWTqv cwt;
  cwt.datasetList = d.list();
  cwt.activeStart = 100;
  cwt.activeEnd = 299;
  ASSERT_TRUE(tfatest::prepareMorlet(cwt, 200));
  ASSERT_EQ(cwt.cwt4MEGDataset(), 1);
  CMEGHilbertTransformqv a;
  a.datasetList = d.list();
  a.activeStart = 10;
  a.activeEnd = 73;
  ASSERT_EQ(a.ht4MEGDataset(), 1);
  EXPECT_NE(tfatest::spectrumOf(d.trial(0), 1, 0), nullptr);
  EXPECT_EQ(hilbertOf(d.trial(0), 1)->sampleCount, 64);
}

// Over all trials only the trials that were transformed count, and no result trial is needed.
TEST(HilbertAnalyser, AllTrialsCountTheTransformedTrialsAndRentNoResultTrial) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d({.trials = 3, .channels = 1, .samples = 300});
  d.trial(1)->setTrialGood(false);
  CMEGHilbertTransformqv a;
  a.datasetList = d.list();
  a.activeStart = 0;
  a.activeEnd = 99;
  a.trialMode = 1;
  a.multiTrialResults = 1;
  a.workTrialIndex = 0;  // a recorded trial: no matter, it is not rented
  ASSERT_EQ(a.ht4MEGDataset(), 1);
  EXPECT_EQ(a.computedTrials, 2);
  EXPECT_EQ(a.getProgressText(), CString("All Trials:3 successfully computed:2 with ") + a.analysisName);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(hilbertOf(d.trial(2), 0)->sampleCount, 128);
}
