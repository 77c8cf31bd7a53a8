// The cross-channel runs of the Morlet and Gabor analysers against a processor that records what it is
// asked: windows and trials are counted once and divided once.
#include "analysis/time_frequency/MEGTimFreqAnalyzCWT.h"
#include "analysis/time_frequency/MEGTimFreqAnalyzGabor.h"

#include "analysis/time_frequency/TimFreqLinks.h"
#include "analysis/time_frequency/tests/TfaFixture.h"
#include "core/markers/MarkerData.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using tfatest::TfaDataset;

namespace {

struct Call {
  char what;         // 'x' pairs of a trial, 's' sum of the result, 'c' scale, 'a' add
  bool virtualTrial;  // the trial it was given is the (virtual) result trial
  INT64 index;       // window index of an accumulation, spectrum type or class
  double factor;
  bool initialise;
};

class Recorder : public CTimFreqCrossChnl {
 public:
  int cmpTrlSpctmCCDataX(CMDTrialqv* trial, CMDTrialqv* rslt, int type) override {
    calls.push_back({'x', trial->isVirtualTrial() != 0, accumulate ? trialsDone : type, accumulate, rslt != nullptr});
    return 1;
  }
  int cmpTrlSpctmCCData2TrlSum(CMDTrialqv* rslt, int type) override {
    calls.push_back({'s', rslt->isVirtualTrial() != 0, type, 0, false});
    return 1;
  }
  int hasCCData(CMDTrialqv*, int) override { return 1; }
  int scaleCCData(CMDTrialqv* trial, int cls, double factor) override {
    calls.push_back({'c', trial->isVirtualTrial() != 0, cls, factor, false});
    return 1;
  }
  int addCCData(CMDTrialqv* into, CMDTrialqv*, int cls, bool initialise) override {
    calls.push_back({'a', into->isVirtualTrial() != 0, cls, 0, initialise});
    return 1;
  }
  int showDlgCwtGbtCCDSet(CArrayMEDataSetqv*) override { return 1; }
  std::vector<Call> of(char what) const {
    std::vector<Call> out;
    for (const Call& c : calls)
      if (c.what == what) out.push_back(c);
    return out;
  }
  std::vector<Call> calls;
};

// 40 accumulated bins over windows of 40 + 2 border - 1 = 225 samples (the border holds the
// 60 Hz kernel to five standard deviations), tiling [0, 399] five times.
constexpr INT64 kBins = 40;

void setUp(CMEGTimFreqAnalyzCWTqv& a, TfaDataset& d, Recorder& ccd, int mode) {
  a.datasetList = d.list();
  a.ccdPrcs = &ccd;
  a.cmpCCData = 1;
  a.discardWorkTrial = 0;
  a.activeStart = 0;
  a.activeEnd = 399;
  CCwtData01CMorletqv* w = a.cwtInit(0);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(tfatest::prepareMorlet(a, 400, mode, kBins));
  // The accumulating runs take windows of the time-data length that gives the bins.
  const INT64 window = mode == 0 ? 400 : w->getTimeDataSize4SpctmTimePts();
  ASSERT_TRUE(tfatest::prepareMorlet(a, window, mode, kBins));
}

}  // namespace

TEST(MorletCrossChannel, OneTrialAccumulatesEveryWindowFromWindowZeroAndBecomesTheirMean) {
  TfaDataset d({.trials = 1, .channels = 2, .samples = 400});
  Recorder ccd;
  CMEGTimFreqAnalyzCWTqv a;
  setUp(a, d, ccd, 1);
  ASSERT_EQ(a.cwt4MEGDatasetCCD(), 1);
  const std::vector<Call> x = ccd.of('x');
  ASSERT_EQ(x.size(), 5u);
  for (INT64 k = 0; k < 5; ++k) EXPECT_EQ(x[k].index, k);
  const std::vector<Call> c = ccd.of('c');
  ASSERT_EQ(c.size(), 1u);
  EXPECT_DOUBLE_EQ(c[0].factor, 1.0 / 5);
  EXPECT_EQ(a.acumWindows, 5);
  EXPECT_EQ(d.trial(0)->getSpctmTrial(false, 0)->m_cmptMode, 1);
}

// Over two trials each trial's mean goes into the result trial (made from the first), which is
// divided by the trials; while the result trial stages the spectra, the windows of both trials
// are one accumulation, divided by all their windows.
TEST(MorletCrossChannel, TrialsAndWindowsAreCountedOnceAndDividedOnce) {
  for (int discard : {0, 1}) {
    SCOPED_TRACE(discard);
    TfaDataset d({.trials = 2, .channels = 2, .samples = 400, .resultTrial = true});
    Recorder ccd;
    CMEGTimFreqAnalyzCWTqv a;
    setUp(a, d, ccd, 1);
    a.trialMode = 1;
    a.workTrialIndex = 2;
    a.discardWorkTrial = discard;
    ASSERT_EQ(a.cwt4MEGDatasetCCD(), 1);
    EXPECT_EQ(a.computedTrials, 2);
    const std::vector<Call> x = ccd.of('x');
    ASSERT_EQ(x.size(), 10u);
    for (INT64 k = 0; k < 10; ++k) {
      EXPECT_EQ(x[k].index, discard ? k : k % 5) << k;
      EXPECT_EQ(x[k].virtualTrial, discard != 0) << k;
    }
    const std::vector<Call> add = ccd.of('a'), scale = ccd.of('c');
    if (discard) {
      EXPECT_TRUE(add.empty());
      ASSERT_EQ(scale.size(), 1u);
      EXPECT_DOUBLE_EQ(scale[0].factor, 1.0 / 10);
    } else {
      ASSERT_EQ(add.size(), 2u);
      EXPECT_TRUE(add[0].initialise);
      EXPECT_FALSE(add[1].initialise);
      ASSERT_EQ(scale.size(), 3u);  // each trial by its windows, the result by the trials
      EXPECT_DOUBLE_EQ(scale[0].factor, 1.0 / 5);
      EXPECT_DOUBLE_EQ(scale[1].factor, 1.0 / 5);
      EXPECT_TRUE(scale[2].virtualTrial);
      EXPECT_DOUBLE_EQ(scale[2].factor, 1.0 / 2);
    }
  }
}

// A Morlet sequence keeps, per channel, the last of the windows that tile the active window
// (here the fifth, from sample 160), not their mean; the pairs are formed once for the trial,
// and each trial counts once towards the result trial's divisor.
TEST(MorletCrossChannel, TheSequenceKeepsTheLastWindowAndCountsEachTrialOnce) {
  TfaDataset d({.trials = 2, .channels = 2, .samples = 400, .resultTrial = true});
  Recorder ccd;
  CMEGTimFreqAnalyzCWTqv a;
  setUp(a, d, ccd, 2);
  a.trialMode = 1;
  a.workTrialIndex = 2;
  ASSERT_EQ(a.cwt4MEGDatasetCCD(), 1);
  EXPECT_EQ(a.acumWindows, 2);
  const std::vector<Call> x = ccd.of('x');
  ASSERT_EQ(x.size(), 2u);
  for (const Call& c : x) EXPECT_EQ(c.index, 0);
  const std::vector<Call> scale = ccd.of('c');
  ASSERT_EQ(scale.size(), 1u);
  EXPECT_TRUE(scale[0].virtualTrial);
  EXPECT_DOUBLE_EQ(scale[0].factor, 0.5);

  // The same transform on the last window alone.
  Recorder unused;
  CMEGTimFreqAnalyzCWTqv b;
  setUp(b, d, unused, 2);
  CCwtData01CMorletqv* w = b.cwtData;
  const INT64 T = w->m_spctmTimePts, F = w->m_spctmFreqPts, W = w->m_timeDataSize;
  ASSERT_EQ(T, kBins);
  ASSERT_EQ(W, 225);
  for (int c = 0; c < 2; ++c) {
    const std::vector<double> samples = tfatest::recordOf(0, c, 400);
    std::vector<double> window(samples.begin() + 160, samples.begin() + 160 + W);
    INT64 r1 = 0, r2 = 0, pos = 0;
    ASSERT_TRUE(w->cwtRtCxCacm(window.data(), W, w->m_spctmReal, w->m_spctmImag, T, F, r1, r2, pos));
    const std::vector<double> re = tfatest::planeOf(d.trial(0), c, 0, 0), im = tfatest::planeOf(d.trial(0), c, 0, 1);
    ASSERT_EQ(re.size(), static_cast<size_t>(T * F));
    double worst = 0, peak = 0;
    for (INT64 t = 0; t < T; ++t)
      for (INT64 f = 0; f < F; ++f) {
        peak = std::max(peak, std::hypot(w->m_spctmReal[t][f], w->m_spctmImag[t][f]));
        worst = std::max(worst, std::hypot(re[t * F + f] - w->m_spctmReal[t][f], im[t * F + f] - w->m_spctmImag[t][f]));
      }
    EXPECT_GT(peak, 0);
    EXPECT_LE(worst, 1e-12 * peak) << c;
  }
}

// A Gabor sequence walks windows of W = T + 2 border samples that do not overlap (0, 100, 200,
// 300 for T = 40), adds every row the sequence routine gives for them into row 0 of each
// channel, from zero for each channel, and counts ceil(400 / 40) = 10 per trial; the result
// trial is divided by that count over the trials.
TEST(GaborCrossChannel, TheSequenceAddsTheRowsOfItsWindowsIntoRowZeroPerChannel) {
  constexpr INT64 kT = 40, kBorder = 30;
  auto prepare = [](CMEGTimFreqAnalyzGaborqv& g, TfaDataset& d, Recorder& ccd) {
    g.datasetList = d.list();
    g.ccdPrcs = &ccd;
    g.cmpCCData = 1;
    g.discardWorkTrial = 0;
    g.activeStart = 0;
    g.activeEnd = 399;
    // A sequence has the positions of one window: T = W - 2 border.
    ASSERT_TRUE(tfatest::prepareGabor(g, kT + 2 * kBorder, 40, 200, 5, kBorder, 6, 2));
    ASSERT_EQ(g.gaborT->m_spctmTimePts, kT);
  };
  TfaDataset d({.trials = 2, .channels = 2, .samples = 400, .resultTrial = true});
  Recorder ccd;
  CMEGTimFreqAnalyzGaborqv a;
  prepare(a, d, ccd);
  a.trialMode = 1;
  a.workTrialIndex = 2;
  ASSERT_EQ(a.gbt4MEGDatasetCCD(), 1);
  EXPECT_EQ(a.acumWindows, 20);
  const std::vector<Call> x = ccd.of('x');
  ASSERT_EQ(x.size(), 2u);
  for (const Call& c : x) EXPECT_EQ(c.index, 0);
  const std::vector<Call> scale = ccd.of('c');
  ASSERT_EQ(scale.size(), 1u);
  EXPECT_TRUE(scale[0].virtualTrial);
  EXPECT_DOUBLE_EQ(scale[0].factor, 1.0 / 20);

  Recorder unused;
  CMEGTimFreqAnalyzGaborqv b;
  prepare(b, d, unused);
  CGaborTransformqv* g = b.gaborT;
  const INT64 F = g->m_freqBands, W = kT + 2 * kBorder;
  for (int c = 0; c < 2; ++c) {
    std::vector<double> wantRe(F, 0.0), wantIm(F, 0.0);
    const std::vector<double> samples = tfatest::recordOf(0, c, 400);
    for (INT64 start = 0; start + W <= 400; start += W) {
      std::vector<double> window(samples.begin() + start, samples.begin() + start + W);
      INT64 r1 = 0, r2 = 0, pos = 0;
      ASSERT_EQ(g->gbRtCxcSqn(window.data(), W, g->m_spctmReal, g->m_spctmImag, kT, F, r1, r2, pos), kT);
      for (INT64 t = 0; t < kT; ++t)
        for (INT64 f = 0; f < F; ++f) {
          wantRe[f] += g->m_spctmReal[t][f];
          wantIm[f] += g->m_spctmImag[t][f];
        }
    }
    const std::vector<double> re = tfatest::planeOf(d.trial(0), c, 0, 0), im = tfatest::planeOf(d.trial(0), c, 0, 1);
    ASSERT_EQ(re.size(), static_cast<size_t>(kT * F));
    for (INT64 f = 0; f < F; ++f) {
      const double tol = 1e-12 * std::hypot(wantRe[f], wantIm[f]) + 1e-300;
      EXPECT_NEAR(re[f], wantRe[f], tol) << c << " " << f;
      EXPECT_NEAR(im[f], wantIm[f], tol) << c << " " << f;
    }
    for (INT64 k = F; k < kT * F; ++k) {
      EXPECT_EQ(re[k], 0.0) << c << " " << k;
      EXPECT_EQ(im[k], 0.0) << c << " " << k;
    }
  }
}

TEST(MorletCrossChannel, RealTimeHandsEveryTrialWithTheResultTrialToTheProcessor) {
  TfaDataset d({.trials = 2, .channels = 2, .samples = 400, .resultTrial = true});
  Recorder ccd;
  CMEGTimFreqAnalyzCWTqv a;
  setUp(a, d, ccd, 0);
  a.trialMode = 1;
  a.workTrialIndex = 2;
  ASSERT_EQ(a.cwt4MEGDatasetCCD(), 1);
  const std::vector<Call> x = ccd.of('x');
  ASSERT_EQ(x.size(), 2u);
  for (const Call& c : x) {
    EXPECT_FALSE(c.virtualTrial);
    EXPECT_TRUE(c.initialise);  // with the result trial
  }
  const std::vector<Call> scale = ccd.of('c');
  ASSERT_EQ(scale.size(), 1u);
  EXPECT_DOUBLE_EQ(scale[0].factor, 0.5);
}

namespace {
class NoMemory : public CMEGTimFreqAnalyzCWTqv {
 protected:
  double availableMemoryMB() override { return 0.0001; }
};
}  // namespace

TEST(MorletCrossChannel, ARunThatDoesNotFitSwitchesTheCrossChannelSpectraOff) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d({.trials = 1, .channels = 2, .samples = 400});
  Recorder ccd;
  CMEGTimFreqAnalyzCWTqv a;
  setUp(a, d, ccd, 0);
  // 2 x 2 pairs of 288 x 11 spectra need far less than any machine has.
  EXPECT_EQ(a.checkMemoryCwtCCD(), 3);
  EXPECT_EQ(a.cmpCCData, 1);
  NoMemory tight;
  setUp(tight, d, ccd, 0);
  EXPECT_EQ(tight.checkMemoryCwtCCD(), 1);
  EXPECT_EQ(tight.cmpCCData, 0);
  EXPECT_EQ(boxes.last(), CString("There is no memory for computing Channel-cross spectral data!"));
  EXPECT_DOUBLE_EQ(CTimFreqCrossChnl::estimateDataSizeMB(306, 1000, 50, 1, 0), 1000.0 * 50 * 8 / 1048576 * 306 * 306 * 2);
  EXPECT_EQ(CTimFreqCrossChnl::estimateDataSizeMB(0, 1000, 50, 1, 0), 0);
}

// A cross-channel trigger run over a dataset without samples is abandoned as a wrong trial mode
// is: the result trial goes back without a completion, under the abandoned run's own title; the
// channel runs fail through their completion.
TEST(CrossChannelRuns, ATriggerRunWithoutSamplesIsAbandonedWithoutCompletion) {
  auto marks = tfatest::marksAt({{0, 0}, {1, 0}});
  const struct {
    const char* name;
    bool gabor, crossChannel;
    const char* title;
  } cases[] = {
      {"Morlet CxC", false, true, "Computing  CWT CCD error!"},
      {"Gabor CxC", true, true, "Computing GBT CCD error!"},
      {"Morlet", false, false, "Computing CWT error!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;
    TfaDataset d({.trials = 2, .channels = 2, .samples = 0, .resultTrial = true});
    Recorder ccd;
    CMEGTimFreqAnalyzCWTqv cwt;
    CMEGTimFreqAnalyzGaborqv gbt;
    CMEGTimFreqAnalyz00Prcs& a = c.gabor ? static_cast<CMEGTimFreqAnalyz00Prcs&>(gbt) : cwt;
    a.datasetList = d.list();
    a.ccdPrcs = &ccd;
    a.cmpCCData = 1;
    a.discardWorkTrial = 0;
    a.trialMode = 2;
    a.trigger = marks.get();
    a.workTrialIndex = 2;
    if (c.gabor)
      ASSERT_NE(gbt.getGaborT(1), nullptr);
    else
      ASSERT_NE(cwt.cwtInit(0), nullptr);
    const int r = c.gabor ? gbt.gbt4MEGDatasetCCD() : c.crossChannel ? cwt.cwt4MEGDatasetCCD() : cwt.cwt4MEGDataset();
    EXPECT_EQ(r, 0);
    EXPECT_EQ(a.getProgressText(), CString(c.title));
    EXPECT_EQ(a.workTrial, nullptr);
    EXPECT_EQ(d.data()->getProcessing(), 0);
  }
}
