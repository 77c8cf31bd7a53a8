/*
 * Checks the run-time filters against stored reference values and against themselves. Settings go
 * through the engine's check and make calls, and the tests then filter with copies of the prepared
 * engine, so that each run starts from the same rest state. Comparisons with the references allow
 * a small tolerance. Comparisons between one whole run, the same run cut into blocks and several
 * channels side by side are made bit by bit, because the carried state must make them identical.
 */
#include "outside/digital_filter_run_time/MeRtf0IirBsc.h"

#include "core/settings/FilterDcLtSetAcq.h"
#include "outside/digital_filter_run_time/MeRtMoveAverage.h"
#include "outside/digital_filter_run_time/tests/TestSignal.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

#include "outside/digital_filter_run_time/tests/data/RunTimeFilterGoldens.inc"

using rtf_test::relativeError;
using rtf_test::testSignal;

// Settings with every stage switch off, at fs.
void clearStages(CFilterDcLtSetAcqqv& st, double fs, int order) {
  // Only the switches are cleared; edges and widths keep their values, so a test sets those of
  // each stage it switches on.
  st.sampleRateHz = fs;
  st.acquiredSamples = 1000;
  st.filterOrder = order;
  st.highPassOn = st.lowPassOn = st.powerNoiseOn = 0;
  for (int k = 0; k < CFilterDcLtSetAcqqv::kNotchBands; ++k) st.notchOn[k] = 0;
}

// The settings of the live goldens: high pass 1 Hz and low pass 40 Hz, order 4, at 1 kHz.
void liveSettings(CFilterDcLtSetAcqqv& st) {
  clearStages(st, kLiveRate, 4);
  st.highPassOn = 1;
  st.highPassHz = 1.0;
  st.lowPassOn = 1;
  st.lowPassHz = 40.0;
}

void expectSections(const sos::Cascade& got, const double* want, size_t wantCount, const char* name) {
  SCOPED_TRACE(name);
  // Five numbers for each section. The fatal check leaves this helper before the loop could read
  // past the wanted table, but the calling test goes on.
  ASSERT_EQ(got.size() * 5, wantCount);
  for (size_t k = 0; k < got.size(); ++k) {
    // The order is that of the tables, b0 b1 b2 a1 a2; a0 is 1 and is not stored.
    const double g[5] = {got[k].b0, got[k].b1, got[k].b2, got[k].a1, got[k].a2};
    for (int j = 0; j < 5; ++j) EXPECT_NEAR(g[j], want[5 * k + j], 1e-10) << "section " << k << " coefficient " << j;
  }
}

// Replaces the engine's sections by count golden ones.
void expectSectionsAndTake(CMeRtf0IirBsc& e, const double* w, size_t count) {
  // The count must match because only the coefficients are replaced; the states keep the size they
  // got when the sections were made.
  ASSERT_EQ(e.sections.size(), count);
  for (size_t k = 0; k < count; ++k) e.sections[k] = {w[5 * k], w[5 * k + 1], w[5 * k + 2], w[5 * k + 3], w[5 * k + 4]};
}

TEST(MeRtfButterworthqv, SectionsOfEveryStageAreScipyButterworth) {
  struct Case {
    const char* name;
    const double* want;
    size_t count;
    // The lambdas below capture nothing, so they convert to this plain function pointer.
    void (*set)(CFilterDcLtSetAcqqv&);
  } cases[] = {
      {"high 1, low 40, notch 55-65, 50 Hz power line width 4 with 2 harmonics, order 4 at 1 kHz",
       kSections_hp1_lp40_notch_power50x2_at1000, std::size(kSections_hp1_lp40_notch_power50x2_at1000),
       [](CFilterDcLtSetAcqqv& st) {
         clearStages(st, 1000, 4);
         st.highPassOn = 1, st.highPassHz = 1;
         st.lowPassOn = 1, st.lowPassHz = 40;
         // The first notch covers 55 to 65 Hz, clear of the power-line bands at 48 to 52 and 98 to
         // 102 Hz.
         st.notchOn[0] = 1, st.notchLowHz[0] = 55, st.notchHighHz[0] = 65;
         st.powerNoiseOn = 1, st.powerLineChoice = 1, st.powerLineWidthHz = 4, st.powerHarmonics = 2;
       }},
      {"high 0.5 order 8 at 10 kHz", kSections_hp05_order8_at10000, std::size(kSections_hp05_order8_at10000),
       [](CFilterDcLtSetAcqqv& st) {
         clearStages(st, 10000, 8);
         // A very low edge against the rate puts the poles close to the unit circle, where errors
         // in the design show most.
         st.highPassOn = 1, st.highPassHz = 0.5;
       }},
      // The fourth harmonic (100 Hz +- 1) stays below half the rate; the fifth would not and is
      // left out.
      {"low 30 order 2, power line 25 Hz width 2 with 3 harmonics at 250 Hz", kSections_lp30_order2_power25x3_at250,
       std::size(kSections_lp30_order2_power25x3_at250), [](CFilterDcLtSetAcqqv& st) {
         clearStages(st, 250, 2);
         st.lowPassOn = 1, st.lowPassHz = 30;
         st.powerNoiseOn = 1, st.powerLineChoice = 2, st.powerLineHz = 25, st.powerLineWidthHz = 2;
         // The three bands are 24 to 26, 49 to 51 and 74 to 76 Hz, all below the 125 Hz limit;
         // order 2 gives each a prototype of order 1.
         st.powerHarmonics = 3;
       }},
  };
  for (const Case& c : cases) {
    CFilterDcLtSetAcqqv st;
    c.set(st);
    CMeRtfButterworthqv bw;
    EXPECT_GT(bw.setCheckCoefs(st), 0) << c.name;
    EXPECT_EQ(bw.makeAllButterworthCoeffs(1), int(c.count / 5)) << c.name;
    EXPECT_EQ(bw.getEnableFilters(), int(c.count / 5));
    expectSections(bw.sections, c.want, c.count, c.name);
  }
}

TEST(MeRtfButterworthqv, StagesThatCannotBeDesignedAreLeftOutAndNoRateIsRefused) {
  // Keeps the message that setCheckCoefs puts up, so that the test can read its text.
  testsupport::MessageBoxRecorder boxes;
  CFilterDcLtSetAcqqv st;
  clearStages(st, 0, 4);
  // The high pass is on, yet the missing rate is checked first and decides the result.
  st.highPassOn = 1;
  CMeRtfButterworthqv bw;
  EXPECT_EQ(bw.setCheckCoefs(st), 0);
  EXPECT_EQ(boxes.last(), CString("Please setup the filter parameters first!"));

  clearStages(st, 200, 4);
  st.lowPassOn = 1, st.lowPassHz = 150;                                        // above half the rate
  st.notchOn[1] = 1, st.notchLowHz[1] = 70, st.notchHighHz[1] = 60;            // crossed edges
  st.powerNoiseOn = 1, st.powerLineChoice = 0, st.powerLineWidthHz = 0;        // no width
  // Here 0 means that no stage was left, not that the rate was refused: half the rate is 100 Hz,
  // and each of the three stages fails its own test.
  EXPECT_EQ(bw.setCheckCoefs(st), 0);
  EXPECT_EQ(bw.makeAllButterworthCoeffs(1), 0);
  // An engine without sections passes its samples through and still records the block.
  std::vector<double> x = {1, 2, 3};
  // Sets the channel to -1, so the 5 found below must come from the filter call.
  bw.ready2filter();
  EXPECT_EQ(bw.filtDataAcq(x.data(), 3, 0, 3, 0, 0, 5), 1);
  EXPECT_EQ(x, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(bw.lastFilteredPos, 3);
  EXPECT_EQ(bw.filteredChannel, 5);
}

TEST(MeRtfButterworthqv, OneRunMatchesSosfiltAndAnyBlockSplitIsBitwiseTheSame) {
  CFilterDcLtSetAcqqv st;
  liveSettings(st);
  CMeRtfButterworthqv bw;
  ASSERT_GT(bw.setCheckCoefs(st), 0);
  // Order 4 gives two sections for the high pass and two for the low pass.
  ASSERT_EQ(bw.makeAllButterworthCoeffs(1), 4);
  CMeRtDcBlockerqv dc;
  ASSERT_EQ(dc.setSampleRate(kLiveRate), 1);
  expectSections(dc.sections, kSections_dc_blocker_01_at1000, std::size(kSections_dc_blocker_01_at1000), "DC");

  // Our own design agrees with SciPy's to the last bits (checked above); the run is checked on
  // SciPy's coefficients, since a 1 Hz high pass at 1 kHz turns those bits into about 1e-12 of
  // the output.
  expectSections(bw.sections, kLiveSections, 20, "live");
  expectSectionsAndTake(bw, kLiveSections, 4);
  // The live table holds the four Butterworth sections first, 20 numbers, and then the single DC
  // section.
  expectSectionsAndTake(dc, kLiveSections + 20, 1);
  const std::vector<double> input = testSignal(0, kLiveSamples, kLiveRate);
  std::vector<double> whole = input;
  // The copies take the run, so bw and dc stay at rest as templates for the splits below.
  CMeRtfButterworthqv bw1 = bw;
  CMeRtDcBlockerqv dc1 = dc;
  ASSERT_EQ(bw1.filtDataAcq(whole.data(), kLiveSamples, 0, kLiveSamples, 0, 0, 0), 1);
  ASSERT_EQ(dc1.filtDataAcq(whole.data(), kLiveSamples, 0, kLiveSamples, 0, 0, 0), 1);
  EXPECT_LT(relativeError(whole.data(), kLiveOutput0, size_t(kLiveSamples)), 1e-12);

  // The fixed seed makes a failing split come back on the next run.
  std::mt19937 rng(7);
  for (int split = 0; split < 20; ++split) {
    std::vector<double> x = input;
    CMeRtfButterworthqv b = bw;
    CMeRtDcBlockerqv d = dc;
    // The first ten splits use blocks of 0 to 7 samples, empty ones included; the rest go up to
    // 1500. An empty block leaves from where it is, and the loop goes on with the next draw.
    std::uniform_int_distribution<int> size(0, split < 10 ? 7 : 1500);
    for (INT64 from = 0; from < kLiveSamples;) {
      const INT64 to = std::min<INT64>(kLiveSamples, from + size(rng));
      // Trial flags at the block ends change nothing.
      ASSERT_EQ(b.filtDataAcq(x.data(), kLiveSamples, from, to, split & 1, from == 0, 3), 1);
      ASSERT_EQ(d.filtDataAcq(x.data(), kLiveSamples, from, to, 0, 0, 3), 1);
      from = to;
    }
    // Compares bytes, so even 0.0 against -0.0 would count as a difference.
    ASSERT_EQ(std::memcmp(x.data(), whole.data(), x.size() * sizeof(double)), 0) << "split " << split;
  }
}

TEST(MeRtfButterworthqv, ChannelsSideBySideAreBitwiseTheSingleChannelRun) {
  CFilterDcLtSetAcqqv st;
  liveSettings(st);
  CMeRtfButterworthqv bw;
  bw.setCheckCoefs(st);
  bw.makeAllButterworthCoeffs(1);
  const INT64 n = 3000;
  // Counts below four also run the empty lanes, which must not disturb the real channels.
  for (int channels = 1; channels <= CMeRtf0IirBsc::kLanes; ++channels) {
    std::vector<std::vector<double>> lanes, single;
    std::vector<CMeRtfButterworthqv> lanesEngines(size_t(channels), bw), singleEngines(size_t(channels), bw);
    for (int c = 0; c < channels; ++c) lanes.push_back(testSignal(c, n, kLiveRate));
    single = lanes;
    std::mt19937 rng(channels);
    // Random lengths give blocks with 0 to 3 samples left over after the tiles, and blocks too
    // short for a single tile.
    std::uniform_int_distribution<int> size(1, 400);
    for (INT64 from = 0; from < n;) {
      const INT64 to = std::min<INT64>(n, from + size(rng));
      CMeRtf0IirBsc* e[CMeRtf0IirBsc::kLanes];
      double* x[CMeRtf0IirBsc::kLanes];
      int idx[CMeRtf0IirBsc::kLanes];
      for (int c = 0; c < channels; ++c) {
        e[c] = &lanesEngines[size_t(c)];
        x[c] = lanes[size_t(c)].data();
        // Numbers from 10 on differ from the lane positions, so a recorded position would be
        // noticed.
        idx[c] = 10 + c;
        singleEngines[size_t(c)].filtDataAcq(single[size_t(c)].data(), n, from, to, 0, 0, 10 + c);
      }
      ASSERT_EQ(CMeRtf0IirBsc::filtDataAcqLanes(e, x, channels, n, from, to, idx), 1);
      from = to;
    }
    for (int c = 0; c < channels; ++c) {
      EXPECT_EQ(std::memcmp(lanes[size_t(c)].data(), single[size_t(c)].data(), size_t(n) * sizeof(double)), 0)
          << channels << " channels, channel " << c;
      // Equal states show that the next block would match as well, not only the samples so far.
      EXPECT_EQ(lanesEngines[size_t(c)].states, singleEngines[size_t(c)].states);
      EXPECT_EQ(lanesEngines[size_t(c)].filteredChannel, 10 + c);
      EXPECT_EQ(lanesEngines[size_t(c)].lastFilteredPos, n);
    }
  }
}

TEST(MeRtf0IirBsc, RangeChecksAndCopiesAreIndependent) {
  CMeRtfButterworthqv bw;
  ASSERT_EQ(bw.initFiltRange4SmplRate(1000), 1);
  EXPECT_DOUBLE_EQ(bw.freqMin, 0.1);
  EXPECT_DOUBLE_EQ(bw.freqMax, 500);
  double f = 900, g = 0.01, w = 0.1;
  // The value is corrected in place and also returned: 900 comes down to the upper limit of 500.
  EXPECT_DOUBLE_EQ(bw.correctFilterRange(f), 500);
  EXPECT_DOUBLE_EQ(f, 500);
  EXPECT_DOUBLE_EQ(bw.correctFilterRange(g), 0.1);
  // A width has its own lower limit: 0.1 is raised to 0.5.
  EXPECT_DOUBLE_EQ(bw.correctFilterWidth(w), 0.5);

  // Ranges outside the record are refused and change nothing.
  std::vector<double> x = {1, 2, 3, 4};
  CMeRtDcBlockerqv dc;
  dc.setSampleRate(1000);
  // A negative start, an end past the four samples and a start after the end.
  for (auto [from, to] : {std::pair<INT64, INT64>{-1, 2}, {2, 5}, {3, 2}}) {
    EXPECT_EQ(dc.filtDataAcq(x.data(), 4, from, to, 0, 0, 0), 0);
    EXPECT_EQ(x, (std::vector<double>{1, 2, 3, 4}));
  }
  EXPECT_EQ(dc.filtDataAcq(nullptr, 4, 0, 4, 0, 0, 0), 0);

  // A copy carries the state on without touching the original's.
  dc.filtDataAcq(x.data(), 4, 0, 4, 0, 0, 0);
  // Copied after a block has run, so the state carried over is not zero. The copy filters first;
  // if the two shared a state, the original would go on from a later one and b would differ from
  // a.
  CMeRtDcBlockerqv copy = dc;
  std::vector<double> a = {5, 5}, b = {5, 5};
  copy.filtDataAcq(a.data(), 2, 0, 2, 0, 0, 0);
  dc.filtDataAcq(b.data(), 2, 0, 2, 0, 0, 0);
  EXPECT_EQ(a, b);
  EXPECT_EQ(copy.states, dc.states);
  dc.reset();
  EXPECT_EQ(dc.lastFilteredPos, 0);
  EXPECT_EQ(dc.filteredChannel, -1);
  // One section has two states, and reset clears them without changing their number.
  EXPECT_EQ(dc.states, std::vector<double>(2, 0.0));
}

TEST(MeRtDcBlockerqv, RemovesAnOffsetAndRefusesACornerAboveHalfTheRate) {
  CMeRtDcBlockerqv dc;
  ASSERT_EQ(dc.setSampleRate(1000), 1);
  // 60 s of a constant 5: the step decays with the 0.1 Hz time constant of 1.6 s.
  std::vector<double> x(60000, 5.0);
  dc.filtDataAcq(x.data(), INT64(x.size()), 0, INT64(x.size()), 0, 0, 0);
  // The first output is 5 times b0, about 4.9984, because the filter starts from rest.
  EXPECT_NEAR(x.front(), 5.0, 2e-3);
  // 60 s is nearly 38 time constants, so what is left of the step is far below the bound.
  EXPECT_LT(std::fabs(x.back()), 1e-9);

  dc.cornerHz = 600;
  EXPECT_EQ(dc.setSampleRate(1000), 0);
  // The section designed for 0.1 Hz is gone too, not kept from the successful call.
  EXPECT_EQ(dc.getEnableFilters(), 0);
  dc.cornerHz = 0.5;
  ASSERT_EQ(dc.setSampleRate(1000), 1);
  // The closed form of b0 for a first-order Butterworth high pass made by the bilinear transform
  // with the corner prewarped.
  EXPECT_NEAR(dc.sections[0].b0, 1.0 / (1.0 + std::tan(M_PI * 0.5 / 1000)), 1e-15);
}

TEST(MeRtMoveAverageqv, HighThenLowPassMatchesLfilterAndSplitsAreBitwiseTheSame) {
  CFilterDcLtSetAcqqv st;
  clearStages(st, kLiveRate, 4);
  // Different windows make the two rings come round at different samples, so their sums are
  // rebuilt independently.
  st.highPassOn = 1, st.hpMovAvgSize = 32;
  st.lowPassOn = 1, st.lpMovAvgSize = 4;
  CMeRtMoveAverageqv ma;
  ASSERT_EQ(ma.setCheckMvavSz(st), 2);
  ASSERT_EQ(ma.makeAllMoveAvrg(1), 2);
  EXPECT_EQ(ma.getEnableFilters(), 2);
  const std::vector<double> input = testSignal(0, kMovAvgSamples, kLiveRate);
  std::vector<double> whole = input;
  // The copy is taken while ma is at rest; the block run below starts from the same point.
  CMeRtMoveAverageqv one = ma;
  ASSERT_EQ(one.filtDataAcq(whole.data(), kMovAvgSamples, 0, kMovAvgSamples, 0, 0, 2), 1);
  EXPECT_LT(relativeError(whole.data(), kMovAvgHp32Lp4, size_t(kMovAvgSamples)), 1e-12);

  std::mt19937 rng(3);
  // Blocks of 0 to 100 samples are both shorter and longer than the 32-sample window, so the ring
  // wraps inside blocks as well as across them.
  std::uniform_int_distribution<int> size(0, 100);
  std::vector<double> x = input;
  CMeRtMoveAverageqv blocks = ma;
  for (INT64 from = 0; from < kMovAvgSamples;) {
    const INT64 to = std::min<INT64>(kMovAvgSamples, from + size(rng));
    ASSERT_EQ(blocks.filtDataAcq(x.data(), kMovAvgSamples, from, to, 0, 0, 2), 1);
    from = to;
  }
  EXPECT_EQ(std::memcmp(x.data(), whole.data(), x.size() * sizeof(double)), 0);
  EXPECT_EQ(blocks.lastFilteredPos, kMovAvgSamples);

  // Windows below one sample or no rate switch the stage off.
  st.hpMovAvgSize = 0;
  // A window of 0 drops the high pass although its switch is still on, which leaves the low pass
  // as the one stage.
  EXPECT_EQ(ma.setCheckMvavSz(st), 1);
  st.sampleRateHz = 0;
  EXPECT_EQ(ma.setCheckMvavSz(st), 0);
}

}  // namespace
