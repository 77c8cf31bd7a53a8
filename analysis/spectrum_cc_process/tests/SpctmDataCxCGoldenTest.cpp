// The connectivity measures and operators against NumPy on MNE Morlet coefficients of phase-
// coupled test signals and of an EEG recording (scripts/make_spectral_cxc_goldens.py).
#include "analysis/spectrum_cc_process/SpctmDataCxC.h"

#include "analysis/spectrum_cc_process/tests/SpctmCxcFixture.h"
#include "analysis/spectrum_cc_process/tests/data/SpctmCxcBurstGoldens.inc"
#include "analysis/spectrum_cc_process/tests/data/SpctmCxcGoldens.inc"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace spctmcxcgold;
using spctmcxctest::makeTrial;
using spctmcxctest::recordOf;

namespace {

const char* const kMeasureNames[5] = {"PSI", "PLV", "PLI", "wPLI", "dPLI"};

struct Set {
  const char* name;
  int channels;
  INT64 times, freqs;
  const double* coefficients;
  const double* zipTime;
};

const Set kSets[2] = {{"synthetic", kSynChannels, kSynTimes, kSynFreqs, kSynCoefficients, kSynZipTime},
                      {"recording", kRecChannels, kRecTimes, kRecFreqs, kRecCoefficients, kRecZipTime}};

// Runs operator `code` in mode `zip` over class 0 of the trial; the record.
CSpctmTrlCCDataqv* run(CSpctmDataCxCqv& p, CMDTrialqv& trial, int code, int zip, INT64 delay = 0) {
  p.cxcType = code;
  p.zipMode = zip;
  p.cxcWindow = kWindow;
  p.causalOn = delay > 0 ? 1 : 0;
  p.causalDelay = delay;
  p.sumOnly = 0;
  p.computedTrials = 0;
  EXPECT_EQ(p.cmpTrlSpctmCCDataX(&trial, nullptr, 0), 1) << code << " zip " << zip;
  return recordOf(trial, 0);
}

}  // namespace

TEST(SpctmDataCxCGolden, PhaseMeasuresOverTimeMatchNumPy) {
  // On one thread and with the rows of pairs shared out.
  for (int threads : {1, 3})
  for (const Set& set : kSets) {
    spctmcxc::setComputeThreads(threads);
    auto trial = makeTrial(set.channels, set.times, set.freqs, set.coefficients);
    for (int m = 0; m < 5; ++m) {
      CSpctmDataCxCqv p;
      CSpctmTrlCCDataqv* r = run(p, *trial, 11 + m, 1);
      ASSERT_NE(r, nullptr);
      ASSERT_EQ(r->actSnsCount, set.channels);
      for (int i = 0; i < set.channels; ++i)
        for (int j = 0; j < set.channels; ++j) {
          const CSpctmChnChnDataqv& pair = r->spctmCC[i][j];
          ASSERT_EQ(pair.timePt, 1);
          ASSERT_EQ(pair.freqPt, set.freqs);
          for (INT64 f = 0; f < set.freqs; ++f) {
            const double* cell = set.zipTime + ((i * set.channels + j) * 6) * set.freqs;
            EXPECT_NEAR(pair.spctmR[0][f], cell[m * set.freqs + f], 1e-10)
                << set.name << " " << kMeasureNames[m] << " " << i << "," << j << " f " << f;
            EXPECT_NEAR(pair.spctmI[0][f], cell[5 * set.freqs + f], 1e-10)
                << set.name << " angle " << kMeasureNames[m] << " " << i << "," << j << " f " << f;
          }
        }
    }
  }
  spctmcxc::setComputeThreads(0);
}

TEST(SpctmDataCxCGolden, PhaseMeasuresOverTimeAndFrequencyAndWindowsMatchNumPy) {
  auto trial = makeTrial(kRecChannels, kRecTimes, kRecFreqs, kRecCoefficients);
  for (int m = 0; m < 5; ++m) {
    CSpctmDataCxCqv p;
    CSpctmTrlCCDataqv* r = run(p, *trial, 11 + m, 3);
    ASSERT_NE(r, nullptr);
    for (int i = 0; i < kRecChannels; ++i)
      for (int j = 0; j < kRecChannels; ++j) {
        const CSpctmChnChnDataqv& pair = r->spctmCC[i][j];
        ASSERT_EQ(pair.timePt, 1);
        ASSERT_EQ(pair.freqPt, 1);
        EXPECT_NEAR(pair.spctmR[0][0], kRecZipTimeFreq[(i * kRecChannels + j) * 6 + m], 1e-10)
            << kMeasureNames[m] << " " << i << "," << j;
        EXPECT_NEAR(pair.spctmI[0][0], kRecZipTimeFreq[(i * kRecChannels + j) * 6 + 5], 1e-10);
      }
  }
  // Windows of kWindow points, one slice per window start, with and without a delay of the
  // column channel.
  struct Case {
    INT64 delay, slices;
    const double* expected;
  };
  const Case cases[2] = {{0, kRecWindowSlices, kRecWindows}, {kDelay, kRecWindowSlicesDelay, kRecWindowsDelay}};
  for (const Case& c : cases) {
    for (int m = 0; m < 5; ++m) {
      CSpctmDataCxCqv p;
      CSpctmTrlCCDataqv* r = run(p, *trial, 11 + m, 0, c.delay);
      ASSERT_NE(r, nullptr);
      for (int k = 0; k < 4; ++k) {
        const CSpctmChnChnDataqv& pair = r->spctmCC[kWindowPairs[k][0]][kWindowPairs[k][1]];
        ASSERT_EQ(pair.timePt, c.slices) << c.delay;
        for (INT64 s = 0; s < c.slices; ++s)
          for (INT64 f = 0; f < kRecFreqs; ++f) {
            const double* block = c.expected + k * 6 * c.slices * kRecFreqs;
            EXPECT_NEAR(pair.spctmR[s][f], block[(m * c.slices + s) * kRecFreqs + f], 1e-10)
                << kMeasureNames[m] << " pair " << k << " delay " << c.delay << " slice " << s << " f " << f;
            EXPECT_NEAR(pair.spctmI[s][f], block[(5 * c.slices + s) * kRecFreqs + f], 1e-10);
          }
      }
    }
  }
}

TEST(SpctmDataCxCGolden, WindowsAfterABurstOfLargeValuesMatchNumPy) {
  // Magnitudes near 1e4 for 30 points among magnitudes near 1e-3: the windows after the burst
  // hold products 1e14 times smaller than those that passed through them. Pair (0, 1) has wPLI 1
  // in every window, pair (0, 2) phases of its own.
  auto trial = makeTrial(kBurstChannels, kBurstTimes, kBurstFreqs, kBurstCoefficients);
  for (int threads : {1, 3}) {
    spctmcxc::setComputeThreads(threads);
    for (int m = 0; m < 5; ++m) {
      CSpctmDataCxCqv p;
      CSpctmTrlCCDataqv* r = run(p, *trial, 11 + m, 0);
      ASSERT_NE(r, nullptr);
      // wPLI to rounding; the other measures as everywhere else.
      const double tolerance = m == 3 ? 1e-12 : 1e-10;
      for (int k = 0; k < 2; ++k) {
        const CSpctmChnChnDataqv& pair = r->spctmCC[kBurstPairs[k][0]][kBurstPairs[k][1]];
        ASSERT_EQ(pair.timePt, kBurstWindowSlices);
        double worst = 0, highest = 0;
        for (INT64 s = 0; s < kBurstWindowSlices; ++s) {
          const double* block = kBurstWindows + k * 6 * kBurstWindowSlices;
          worst = std::max(worst, std::fabs(pair.spctmR[s][0] - block[m * kBurstWindowSlices + s]));
          highest = std::max(highest, pair.spctmR[s][0]);
          EXPECT_NEAR(pair.spctmI[s][0], block[5 * kBurstWindowSlices + s], 1e-10) << "slice " << s;
        }
        EXPECT_LE(worst, tolerance) << kMeasureNames[m] << " pair " << k << ", " << threads << " threads";
        if (m == 3) {
          EXPECT_LE(highest, 1.0) << "pair " << k;
        }
      }
    }
  }
  spctmcxc::setComputeThreads(0);
}

TEST(SpctmDataCxCGolden, CoupledPairsShowTheirLagAndUncoupledOnesDoNot) {
  auto trial = makeTrial(kSynChannels, kSynTimes, kSynFreqs, kSynCoefficients);
  const double lags[5] = {0.0, M_PI / 8, M_PI / 4, M_PI / 2, 3 * M_PI / 4};
  CSpctmDataCxCqv p;
  CSpctmTrlCCDataqv* plv = run(p, *trial, 12, 1);
  ASSERT_NE(plv, nullptr);
  for (int k = 0; k < 5; ++k) {
    // Channel 0 leads channel k + 1 by the lag: the mean phase difference at 10 Hz.
    EXPECT_NEAR(plv->spctmCC[0][k + 1].spctmI[0][0], lags[k], 0.02) << k;
    EXPECT_GT(plv->spctmCC[0][k + 1].spctmR[0][0], 0.98) << k;
  }
  // The uncoupled channel 7: about three standard errors of ~230 independent phases.
  EXPECT_LT(plv->spctmCC[0][7].spctmR[0][0], 0.2);
  // A channel with itself locks completely at zero lag.
  EXPECT_NEAR(plv->spctmCC[3][3].spctmR[0][0], 1.0, 1e-12);
  EXPECT_NEAR(plv->spctmCC[3][3].spctmI[0][0], 0.0, 1e-12);

  for (int code : {13, 14, 15}) {
    CSpctmDataCxCqv q;
    CSpctmTrlCCDataqv* r = run(q, *trial, code, 1);
    ASSERT_NE(r, nullptr);
    for (int k = 1; k < 5; ++k) EXPECT_NEAR(r->spctmCC[0][k + 1].spctmR[0][0], 1.0, 1e-12) << code << " " << k;
    // Reversing the pair turns the lead into a lag: dPLI goes to 0, the others stay.
    EXPECT_NEAR(r->spctmCC[3][0].spctmR[0][0], code == 15 ? 0.0 : 1.0, 1e-12) << code;
    // No lag at all between a channel and itself.
    EXPECT_NEAR(r->spctmCC[2][2].spctmR[0][0], code == 15 ? 0.5 : 0.0, 1e-12) << code;
  }
  CSpctmDataCxCqv q;
  CSpctmTrlCCDataqv* pli = run(q, *trial, 13, 1);
  EXPECT_LT(pli->spctmCC[0][6].spctmR[0][0], 0.3);  // the zero-lag mix

  // The slope index is antisymmetric.
  CSpctmDataCxCqv s;
  CSpctmTrlCCDataqv* psi = run(s, *trial, 11, 1);
  for (int i = 0; i < kSynChannels; ++i)
    for (int j = 0; j < kSynChannels; ++j)
      EXPECT_NEAR(psi->spctmCC[i][j].spctmR[0][0], -psi->spctmCC[j][i].spctmR[0][0], 1e-14) << i << "," << j;
}

TEST(SpctmDataCxCGolden, OperatorsMatchNumPy) {
  for (int threads : {1, 3}) {
  SCOPED_TRACE(threads);
  spctmcxc::setComputeThreads(threads);
  auto trial = makeTrial(kRecChannels, kRecTimes, kRecFreqs, kRecCoefficients);
  // Means over time per frequency of R1 + R2 ("Add All") and R1 R2 ("Time All").
  struct Mean {
    int code;
    const double* expected;
  };
  for (const Mean& c : {Mean{5, kRecZipAddAll}, Mean{6, kRecZipTimeAll}}) {
    CSpctmDataCxCqv p;
    CSpctmTrlCCDataqv* r = run(p, *trial, c.code, 1);
    ASSERT_NE(r, nullptr);
    for (int i = 0; i < kRecChannels; ++i)
      for (int j = 0; j < kRecChannels; ++j)
        for (INT64 f = 0; f < kRecFreqs; ++f) {
          const double want = c.expected[(i * kRecChannels + j) * kRecFreqs + f];
          EXPECT_NEAR(r->spctmCC[i][j].spctmR[0][f], want, 1e-12 * std::max(1.0, std::fabs(want)))
              << c.code << " " << i << "," << j;
        }
  }
  // Windowed population covariance and Pearson correlation of the real and imaginary parts.
  struct Window {
    int code;
    INT64 delay, slices;
    const double* expected;
  };
  const Window windows[4] = {{8, 0, kRecCovSlices, kRecCov},
                             {9, 0, kRecCovSlices, kRecCrl},
                             {8, kDelay, kRecCovSlicesDelay, kRecCovDelay},
                             {9, kDelay, kRecCovSlicesDelay, kRecCrlDelay}};
  for (const Window& w : windows) {
    CSpctmDataCxCqv p;
    CSpctmTrlCCDataqv* r = run(p, *trial, w.code, 0, w.delay);
    ASSERT_NE(r, nullptr);
    const int pairs[2][2] = {{0, 1}, {1, 0}};
    for (int k = 0; k < 2; ++k) {
      const CSpctmChnChnDataqv& pair = r->spctmCC[pairs[k][0]][pairs[k][1]];
      ASSERT_EQ(pair.timePt, w.slices);
      for (int kind = 0; kind < 2; ++kind)
        for (INT64 s = 0; s < w.slices; ++s)
          for (INT64 f = 0; f < kRecFreqs; ++f) {
            const double want = w.expected[((k * 2 + kind) * w.slices + s) * kRecFreqs + f];
            const double got = (kind == 0 ? pair.spctmR : pair.spctmI)[s][f];
            EXPECT_NEAR(got, want, 1e-12 * std::max(1.0, std::fabs(want)))
                << w.code << " delay " << w.delay << " pair " << k << " kind " << kind << " slice " << s;
          }
    }
  }
  }
  spctmcxc::setComputeThreads(0);
}

TEST(SpctmDataCxCGolden, LockingOverTimeWithADelayIsOneWindowOfTheWholeRange) {
  // Zip Time takes every point at once; a single window of all T - D points must agree.
  auto trial = makeTrial(kRecChannels, kRecTimes, kRecFreqs, kRecCoefficients);
  for (int code = 12; code <= 15; ++code) {
    CSpctmDataCxCqv zipped;
    CSpctmTrlCCDataqv* a = run(zipped, *trial, code, 1, kDelay);
    ASSERT_NE(a, nullptr);
    std::vector<double> over;
    for (int i = 0; i < kRecChannels; ++i)
      for (int j = 0; j < kRecChannels; ++j)
        for (INT64 f = 0; f < kRecFreqs; ++f) {
          over.push_back(a->spctmCC[i][j].spctmR[0][f]);
          over.push_back(a->spctmCC[i][j].spctmI[0][f]);
        }
    CSpctmDataCxCqv window;
    window.cxcType = code;
    window.zipMode = 0;
    window.cxcWindow = kRecTimes - kDelay;
    window.causalOn = 1;
    window.causalDelay = kDelay;
    window.sumOnly = 0;
    ASSERT_EQ(window.cmpTrlSpctmCCDataX(trial.get(), nullptr, 0), 1);
    CSpctmTrlCCDataqv* b = recordOf(*trial, 0);
    size_t k = 0;
    for (int i = 0; i < kRecChannels; ++i)
      for (int j = 0; j < kRecChannels; ++j) {
        ASSERT_EQ(b->spctmCC[i][j].timePt, 1);
        for (INT64 f = 0; f < kRecFreqs; ++f) {
          EXPECT_NEAR(b->spctmCC[i][j].spctmR[0][f], over[k++], 1e-12) << code << " " << i << "," << j;
          EXPECT_NEAR(b->spctmCC[i][j].spctmI[0][f], over[k++], 1e-12) << code << " " << i << "," << j;
        }
      }
  }
}
