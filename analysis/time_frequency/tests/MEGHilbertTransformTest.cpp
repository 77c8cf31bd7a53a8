#include "analysis/time_frequency/MEGHilbertTransform.h"

#include "analysis/time_frequency/MEGFourierTransform.h"
#include "analysis/time_frequency/MEGTimFreqAnalyzCWT.h"
#include "analysis/time_frequency/tests/TfaFixture.h"
#include "analysis/time_frequency/tests/TfaGoldens.h"
#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "analysis/wave_result/WaveAnalyzDataxHilbert.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/AllocFailure.h"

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

// A run replaces the channels' Hilbert data only: the Morlet spectra of the channels and of the
// trial and the frequency data stay.
TEST(HilbertAnalyser, TheRunReplacesOnlyTheHilbertData) {
  TfaDataset d({.trials = 1, .channels = 2, .samples = 400});
  CMEGTimFreqAnalyzCWTqv cwt;
  cwt.datasetList = d.list();
  cwt.activeStart = 100;
  cwt.activeEnd = 299;
  ASSERT_TRUE(tfatest::prepareMorlet(cwt, 200));
  ASSERT_EQ(cwt.cwt4MEGDataset(), 1);
  CMEGFourierTransformqv ft;
  ft.datasetList = d.list();
  ft.activeStart = 100;
  ft.activeEnd = 299;
  ASSERT_EQ(ft.ft4MEGDataset(), 1);
  const CSpctmChnlqv* morlet = tfatest::spectrumOf(d.trial(0), 1, 0);
  ASSERT_NE(morlet, nullptr);
  const CSpctmTrialqv* trialSpectrum = d.trial(0)->getSpctmTrial(false, 0);
  ASSERT_NE(trialSpectrum, nullptr);
  ASSERT_NE(d.trial(0)->getChannel(1)->getFreqChnl(false, 0), nullptr);
  CMEGHilbertTransformqv a;
  a.datasetList = d.list();
  a.activeStart = 10;
  a.activeEnd = 200;
  ASSERT_EQ(a.ht4MEGDataset(), 1);
  ASSERT_EQ(hilbertOf(d.trial(0), 1)->sampleCount, 256);
  a.activeEnd = 73;
  ASSERT_EQ(a.ht4MEGDataset(), 1);
  // The transformer's name text, empty unless set, is what the run names.
  EXPECT_EQ(a.analysisName, CString());
  EXPECT_TRUE(a.getProgressText().toUtf8().ends_with(" has been analyzed with   successfully!"))
      << a.getProgressText().toUtf8();
  EXPECT_EQ(tfatest::spectrumOf(d.trial(0), 1, 0), morlet);
  EXPECT_EQ(d.trial(0)->getSpctmTrial(false, 0), trialSpectrum);
  EXPECT_NE(d.trial(0)->getChannel(1)->getFreqChnl(false, 0), nullptr);
  EXPECT_EQ(hilbertOf(d.trial(0), 1)->sampleCount, 64);
}

// Over all trials with multi-trial results the result trial is rented as the Fourier analyser
// rents it: a recorded one stops the run; a virtual one is left out of the loop, receives no
// results and keeps its data. Only the trials transformed count.
TEST(HilbertAnalyser, AllTrialsRentTheResultTrialAndCountTheTransformedTrials) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d({.trials = 3, .channels = 1, .samples = 300, .resultTrial = true});
  d.trial(1)->setTrialGood(false);
  CMEGTimFreqAnalyzCWTqv cwt;
  cwt.datasetList = d.list();
  cwt.activeStart = 0;
  cwt.activeEnd = 199;
  cwt.trialMode = 1;
  cwt.goodTrialsOnly = 0;
  cwt.multiTrialResults = 1;
  cwt.workTrialIndex = 3;
  ASSERT_TRUE(tfatest::prepareMorlet(cwt, 200));
  ASSERT_EQ(cwt.cwt4MEGDataset(), 1);
  ASSERT_NE(tfatest::spectrumOf(d.trial(3), 0, 0), nullptr);

  CMEGHilbertTransformqv a;
  a.datasetList = d.list();
  a.activeStart = 0;
  a.activeEnd = 99;
  a.trialMode = 1;
  a.recordedTrialsOnly = 0;
  a.multiTrialResults = 1;
  a.workTrialIndex = 0;  // a recorded trial
  EXPECT_EQ(a.ht4MEGDataset(), 0);
  EXPECT_EQ(boxes.last(), CString("The result trial must be a virtual trial: no trial for storing the multi-trial "
                                  "results!?"));
  EXPECT_EQ(hilbertOf(d.trial(2), 0), nullptr);

  boxes.clear();
  a.workTrialIndex = 3;
  ASSERT_EQ(a.ht4MEGDataset(), 1);
  EXPECT_EQ(a.computedTrials, 2);
  EXPECT_EQ(a.getProgressText(), CString("All Trials:4 successfully computed:2 with ") + a.analysisName);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(a.workTrial, nullptr);
  EXPECT_EQ(d.data()->getProcessing(), 0);
  EXPECT_EQ(hilbertOf(d.trial(2), 0)->sampleCount, 128);
  EXPECT_EQ(hilbertOf(d.trial(1), 0), nullptr);
  EXPECT_EQ(hilbertOf(d.trial(3), 0), nullptr);
  EXPECT_NE(tfatest::spectrumOf(d.trial(3), 0, 0), nullptr);
}

// A channel whose Hilbert series cannot be sized fails the trial: it is not reported done.
TEST(HilbertAnalyser, ASeriesThatCannotBeSizedFailsTheTrial) {
  TfaDataset d({.trials = 1, .channels = 2, .samples = 300});
  CMEGHilbertTransformqv a;
  a.datasetList = d.list();
  a.activeStart = 0;
  a.activeEnd = 99;
  ASSERT_EQ(a.ht4MEGDataset(), 1);
  a.activeEnd = 199;  // 256 points: the series are sized anew, the work buffer beforehand
  ASSERT_EQ(a.hilbert.checkInitWorkBuf(256), 1);
  {
    allocfail::FailNothrowAllocation fail;
    EXPECT_EQ(a.doHt(d.trial(0), nullptr), 0);
    EXPECT_TRUE(fail.happened());
  }
  EXPECT_EQ(a.channelsDone, 0);
  EXPECT_EQ(hilbertOf(d.trial(0), 0)->sampleCount, 0);
  EXPECT_EQ(hilbertOf(d.trial(0), 1)->sampleCount, 128);  // not reached
}
