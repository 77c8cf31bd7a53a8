// Windowed covariance and correlation of every ordered channel pair against NumPy over
// sliding_window_view windows with population statistics, with and without a delay of the
// column channel (scripts/make_cxc_goldens.py).
#include "analysis/coherence_process/MEGDataCoherence.h"

#include "analysis/channel_coherence/SnsCohFace.h"
#include "analysis/coherence_process/tests/WaveFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

#include "analysis/coherence_process/tests/data/WaveCxcGoldens.inc"

// Runs stored waveforms through the processor and compares each channel pair's series with a
// reference table. Every case gets a fresh dataset and processor, so only the compute-thread
// setting carries over between cases, and check sets it before the run and to 0 after it.
constexpr double kTolerance = 1e-12;

struct Case {
  const char* what;
  int code;
  // Matters for code 8 here: 0 gives the raw second moment, 1 the covariance. The correlation
  // cases, code 9, all pass 0.
  int meanRemoved;
  INT64 delay, window, step;
  int slices;
  // One flat array: row channel first, then column channel, then slice.
  const double* expected;
  int threads;
};

// Runs the processor over the current trial and compares every pair's series.
void check(const Case& c) {
  // Names the case in each failure. A failed ASSERT leaves only this function, so the remaining
  // cases still run.
  SCOPED_TRACE(c.what);
  CMEGDataqv data;
  wavetest::makeMemoryDataset(data, kWaveChannels, kWaveSamples,
                              [](int, int ch, INT64 t) { return kWaves[ch * kWaveSamples + t]; }, kWaveRate);
  CMEGDataCoherenceqv p;
  p.dataset = &data;
  p.trialSelection = 0;
  p.activeFirst = kWaveFirst;
  p.activeLast = kWaveLast;
  p.operatorCode = c.code;
  p.covariance.m_nRemoveMean = c.meanRemoved;
  p.window = c.window;
  p.step = c.step;
  // A delay of 0 leaves causality off; any positive delay turns it on.
  p.causalitySwitch = c.delay > 0;
  p.causalityDelay = c.delay;
  cohprocess::setComputeThreads(c.threads);
  ASSERT_EQ(p.cmpWaveCC4MEG(), 1);
  cohprocess::setComputeThreads(0);
  const CSnsCohDataqv* d = data.getTrialqv(-1)->getCoherenceFaceqvTime(false)->getCoherenceData(0);
  ASSERT_NE(d, nullptr);
  // The slice count is also the stride into the expected array, so a mismatch must stop the case
  // before the loops.
  ASSERT_EQ(d->timeTotal, c.slices);
  ASSERT_EQ(d->rowTotal, kWaveChannels);
  for (int i = 0; i < kWaveChannels; ++i) {
    for (int j = 0; j < kWaveChannels; ++j) {
      const CWavChnlChnlDataqv& cell = d->matrices[i][j];
      EXPECT_EQ(cell.rowChannel, i);
      EXPECT_EQ(cell.colChannel, j);
      EXPECT_EQ(cell.combineCode, c.code == 8 ? 3 : 4);
      for (int k = 0; k < c.slices; ++k) {
        // With 3 channels and 10 slices, pair (1, 2) at slice 4 would be entry (1 * 3 + 2) * 10 +
        // 4 = 54.
        const double want = c.expected[(i * kWaveChannels + j) * c.slices + k];
        // The tolerance is absolute up to a magnitude of 1 and relative above it: an expected 250
        // allows a difference of 2.5e-10.
        EXPECT_NEAR(cell.data[k], want, kTolerance * std::max(1.0, std::fabs(want))) << i << "," << j << " slice " << k;
      }
    }
  }
}

}  // namespace

TEST(WaveCxcGolden, WindowedCovarianceAndCorrelationAgainstNumPy) {
  const Case cases[] = {
      {"raw second moment", 8, 0, 0, kWaveWindow, kWaveStep, kWaveSlices0, kWaveRawMoment0, 1},
      {"covariance", 8, 1, 0, kWaveWindow, kWaveStep, kWaveSlices0, kWaveCovariance0, 1},
      {"correlation", 9, 0, 0, kWaveWindow, kWaveStep, kWaveSlices0, kWaveCorrelation0, 1},
      {"delayed raw second moment", 8, 0, kWaveDelay, kWaveWindow, kWaveStep, kWaveSlices3, kWaveRawMoment3, 1},
      {"delayed covariance", 8, 1, kWaveDelay, kWaveWindow, kWaveStep, kWaveSlices3, kWaveCovariance3, 1},
      {"delayed correlation", 9, 0, kWaveDelay, kWaveWindow, kWaveStep, kWaveSlices3, kWaveCorrelation3, 1},
      // Windows of many steps: the sums run from window to window.
      {"running covariance", 8, 1, 0, kWaveLongWindow, kWaveLongStep, kWaveSlicesLong, kWaveCovarianceLong, 1},
      {"running correlation", 9, 0, 0, kWaveLongWindow, kWaveLongStep, kWaveSlicesLong, kWaveCorrelationLong, 1},
      // The windows shared among threads give the same series.
      {"covariance on 3 threads", 8, 1, 0, kWaveWindow, kWaveStep, kWaveSlices0, kWaveCovariance0, 3},
      {"running correlation on 4 threads", 9, 0, 0, kWaveLongWindow, kWaveLongStep, kWaveSlicesLong,
       kWaveCorrelationLong, 4},
  };
  for (const Case& c : cases) check(c);
}
