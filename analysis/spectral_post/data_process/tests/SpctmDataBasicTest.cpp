// Tests of the spectral processing core against NumPy's values (SpctmProcessGoldens.inc) on
// small tables: class operators, frequency over rate scaling, spatial offset, array copies.
#include "analysis/spectral_post/data_process/SpctmDataBasic.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "analysis/spectral_post/data_process/tests/SpctmDatasetFixture.h"
#include "dataset/trial/tests/TrialSpectrumFixture.h"

#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>

namespace {

namespace golden {
#include "analysis/spectral_post/data_process/tests/SpctmProcessGoldens.inc"
}

using trialspctm::Values;

// Copies n values out of a golden array; p may point into the middle of it, which is how the tests
// pick one type's or one channel's block.
Values table(const double* p, size_t n) { return Values(p, p + n); }

// The tolerance is absolute up to a magnitude of 1 and relative above it: an expected 250 allows
// 2.5e-10. The size assertion comes first so that the loop never indexes past the shorter table;
// it leaves this helper only, not the test.
void expectNear(const Values& actual, const Values& expected, const std::string& what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (size_t k = 0; k < actual.size(); ++k)
    EXPECT_NEAR(actual[k], expected[k], 1e-12 * std::max(1.0, std::fabs(expected[k])))
        << what << " element " << k;
}

// A spectrum with the given parts (bit p = part p) on a T x F grid, every part holding `v`.
void fill(CSpctmChnlqv& s, INT64 nt, INT64 nf, unsigned parts, const Values& v) {
  // Sets the grid and planes directly instead of through initSpctmSpace, so that a test can choose
  // any combination of parts. `v` may hold at most nt * nf values, because the copy below does not
  // check the plane's length.
  s.m_timePt = nt;
  s.m_freqPt = nf;
  for (int p = 0; p < 4; ++p) {
    // Frees a plane from an earlier fill, so a spectrum can be filled twice; on a fresh spectrum
    // the pointer is null and delete[] does nothing.
    delete[] s.m_pSpctm[p];
    s.m_pSpctm[p] = nullptr;
    // With 0b1101, parts 0, 2 and 3 get a plane and part 1 stays null, which is how the tests
    // express a missing imaginary part.
    if (!(parts & (1u << p))) continue;
    s.m_pSpctm[p] = CSpctmChnl::newPlane(nt, nf, false);
    std::copy(v.begin(), v.end(), s.m_pSpctm[p]);
  }
}

// A missing part comes back as an empty table, so a comparison of two results also notices a plane
// that appeared or vanished.
Values part(const CSpctmChnlqv& s, int p) {
  INT64 nt = 0, nf = 0;
  const double* d = s.getSpctmDataPtr(p, &nt, &nf);
  return d ? Values(d, d + nt * nf) : Values{};
}

constexpr size_t kN = golden::kT * golden::kF;

// Runs each of the three operators with each of the four types. The operators are reached through
// member pointers of the base class CSpctmDataPrcs06Operator, called on the derived core object.
TEST(SpctmOperators, MatchNumpyForEveryKindAndType) {
  using Op = int (CSpctmDataPrcs06Operator::*)(CSpctmChnlqv*, CSpctmChnlqv*, CSpctmChnlqv*, int);
  const struct {
    const char* name;
    Op op;
    const double* expected;
  } kinds[] = {{"A", &CSpctmDataPrcs06Operator::spctmOperatorA, golden::kOperatorA},
               {"B", &CSpctmDataPrcs06Operator::spctmOperatorB, golden::kOperatorB},
               {"C", &CSpctmDataPrcs06Operator::spctmOperatorC, golden::kOperatorC}};
  const Values a = table(golden::kActive, kN), c = table(golden::kControl, kN);
  for (const auto& k : kinds) {
    for (int type = 0; type < 4; ++type) {
      CSpctmDataPrcsqv core;
      core.setSpctralOperatorWt(golden::kWA, golden::kWC, golden::kWR);
      CSpctmChnlqv sa, sc, sr;
      // Active and control without the imaginary part; the phase must stay as it is.
      fill(sa, golden::kT, golden::kF, 0b1101, a);
      // Parts 0, 2 and 3 are present in both inputs. Only 0 and 2 may be computed: the imaginary
      // part is missing from the inputs, and the phase is left alone although all three spectra
      // have it.
      fill(sc, golden::kT, golden::kF, 0b1101, c);
      // The result starts with a known value in all four parts, so that untouched parts can be
      // told from written ones.
      fill(sr, golden::kT, golden::kF, 0b1111, Values(kN, golden::kPrevious));
      const std::string what = std::string(k.name) + " type " + std::to_string(type);
      ASSERT_EQ((core.*k.op)(&sa, &sc, &sr, type), 1) << what;
      // The golden table holds the four types one after another, kN values each: type 2 starts at
      // element 2 * kN.
      const Values expected = table(k.expected + type * kN, kN);
      expectNear(part(sr, 0), expected, what + " real");
      expectNear(part(sr, 2), expected, what + " magnitude");
      expectNear(part(sr, 1), Values(kN, golden::kPrevious), what + " imaginary untouched");
      expectNear(part(sr, 3), Values(kN, golden::kPrevious), what + " phase untouched");
    }
  }
}

TEST(SpctmOperators, WeightsAndResultWeight) {
  CSpctmDataPrcsqv core;
  // A weight of exactly 0 is replaced by 0.00001, while a negative one is kept, as the three
  // checks below show.
  core.setSpctralOperatorWt(0, -2, 0);
  EXPECT_EQ(core.m_weightA, 0.00001);
  EXPECT_EQ(core.m_weightC, -2);
  EXPECT_EQ(core.m_weightR, 0.00001);

  // B ignores the result weight.
  const Values a = table(golden::kActive, kN), c = table(golden::kControl, kN);
  Values out[2];
  for (int k = 0; k < 2; ++k) {
    // Only the result weight differs between the two runs, 1 and then 5; the other weights and the
    // inputs stay the same.
    core.setSpctralOperatorWt(1.5, 0.5, k ? 5 : 1);
    CSpctmChnlqv sa, sc, sr;
    fill(sa, golden::kT, golden::kF, 1, a);
    fill(sc, golden::kT, golden::kF, 1, c);
    fill(sr, golden::kT, golden::kF, 1, Values(kN, 0));
    ASSERT_EQ(core.spctmOperatorB(&sa, &sc, &sr, 1), 1);
    out[k] = part(sr, 0);
  }
  // Compared exactly, without a tolerance: a result weight that entered the computation at all
  // would show here.
  EXPECT_EQ(out[0], out[1]);
}

// Operator C with equal numbers of each sign takes each sign's true mean; an all-positive control
// column leaves 0 as the reference of non-positive active values.
TEST(SpctmOperators, PolarityTakesEachSignsMean) {
  CSpctmDataPrcsqv core;
  CSpctmChnlqv sa, sc, sr;
  // Control column 0: 4, -2, 8, -6 (means 6 and -4); column 1: 1, 2, 3, 6 (all positive).
  fill(sc, 4, 2, 1, {4, 1, -2, 2, 8, 3, -6, 6});
  // Values lie row by row in time, with frequency as the column, so column 0 of the active table
  // is 1, -1, 0, 2 and column 1 is 1, -1, 0, -3.
  fill(sa, 4, 2, 1, {1, 1, -1, -1, 0, 0, 2, -3});
  fill(sr, 4, 2, 1, Values(8, 0));
  ASSERT_EQ(core.spctmOperatorC(&sa, &sc, &sr, 1), 1);
  // Each active value is reduced by the control mean of its own sign and column: 1 - 6 = -5, and
  // -1 - (-4) = 3. Zero counts as non-positive, so it gives 0 + 4 in column 0. Column 1 has no
  // negative control values, so -3 stays -3.
  expectNear(part(sr, 0), {1 - 6, 1 - 3, -1 + 4, -1 - 0, 0 + 4, 0 - 0, 2 - 6, -3 - 0}, "C subtract");
}

TEST(SpctmOperators, RefusalsChangeNothing) {
  CSpctmDataPrcsqv core;
  const Values a = table(golden::kActive, kN);
  struct Case {
    const char* name;
    // Numbers of time rows; the frequency count is golden::kF throughout. A controlT of 0 leaves
    // the control spectrum unfilled.
    INT64 activeT, controlT, resultT;
    // Parts the result owns. 0b100 gives it only the magnitude while the inputs have only the real
    // part, so no part is common to all three.
    unsigned resultParts;
    int type;
  } cases[] = {
      {"type 4", 4, 4, 4, 1, 4},
      {"type -1", 4, 4, 4, 1, -1},
      {"control without rows", 4, 0, 4, 1, 0},
      {"active of another size", 3, 4, 4, 1, 0},
      {"result of another size", 4, 4, 3, 1, 0},
      {"result without a part both inputs have", 4, 4, 4, 0b100, 0},
  };
  for (const Case& k : cases) {
    for (char which : {'A', 'B', 'C'}) {
      if (which == 'B' && std::string(k.name) == "control without rows") continue;
      CSpctmChnlqv sa, sc, sr;
      // Takes just the first activeT rows, because fill expects a table that matches the grid: 3
      // rows of 3 columns are 9 values.
      fill(sa, k.activeT, golden::kF, 1, Values(a.begin(), a.begin() + k.activeT * golden::kF));
      if (k.controlT) fill(sc, k.controlT, golden::kF, 1, table(golden::kControl, kN));
      fill(sr, k.resultT, golden::kF, k.resultParts, Values(k.resultT * golden::kF, 9));
      // For the case with 0b100 this is empty, so the comparison below also proves that a refused
      // operator adds no real part.
      const Values before = part(sr, 0);
      const int rc = which == 'A'   ? core.spctmOperatorA(&sa, &sc, &sr, k.type)
                     : which == 'B' ? core.spctmOperatorB(&sa, &sc, &sr, k.type)
                                    : core.spctmOperatorC(&sa, &sc, &sr, k.type);
      EXPECT_EQ(rc, 0) << k.name << " operator " << which;
      EXPECT_EQ(part(sr, 0), before) << k.name << " operator " << which;
    }
  }
}

// A trial of `channels` channels whose layer-0 spectra hold the given planes, with a trial
// spectrum on their grid.
CSpctmTrialqv* makeTrial(CMDTrialqv& t, int channels, INT64 nt, INT64 nf,
                         const std::vector<Values>& planes, unsigned parts) {
  // EXPECT is used because ASSERT cannot return from a function that yields a value.
  EXPECT_EQ(t.allocateChannels(channels), 1);
  // There may be fewer planes than channels; the remaining channels then get no spectrum here, and
  // a test can give them one of its own.
  for (int c = 0; c < static_cast<int>(planes.size()); ++c)
    fill(*t.getChannel(c)->getSpctmChnl(true, 0), nt, nf, parts, planes[c]);
  return trialspctm::setTrialSpectrum(t, 0, nt, nf);
}

TEST(SpctmNormFreqSR, ScalesEachColumnByItsFrequencyOverRate) {
  const size_t n = golden::kScaleT * golden::kScaleF;
  const Values plane = table(golden::kScalePlane, n);
  for (const auto& k : golden::kScaleCases) {
    CMDTrialqv t;
    // Real, imaginary and phase are present. The first two have to be scaled and the phase has to
    // come back unchanged.
    CSpctmTrialqv* h = makeTrial(t, 2, golden::kScaleT, golden::kScaleF, {plane, plane}, 0b1011);
    h->m_freqLow = k.first;
    // The golden step goes into m_freqRatio on a logarithmic axis and into m_freqStep on a linear
    // one.
    h->m_logFreq = k.log;
    (k.log ? h->m_freqRatio : h->m_freqStep) = k.step;
    CSpctmDataPrcsqv core;
    ASSERT_EQ(core.normFreqSR(&t, k.rate, k.weight), 1);
    // Both channels hold the same plane, so the same golden output must appear twice; scaling the
    // first channel alone would fail.
    for (int c = 0; c < 2; ++c) {
      const CSpctmChnlqv& s = *t.getChannel(c)->getSpctmChnl(false, 0);
      expectNear(part(s, 0), table(k.out, n), "real");
      expectNear(part(s, 1), table(k.out, n), "imaginary");
      expectNear(part(s, 3), plane, "phase untouched");
    }
  }
}

TEST(SpctmNormFreqSR, Refusals) {
  // The 10 values are the 2 x 5 grid handed to makeTrial below and have to change together with
  // it.
  const Values plane = table(golden::kScalePlane, 10);
  CSpctmDataPrcsqv core;
  EXPECT_EQ(core.normFreqSR(nullptr, 1000, 1), 0);
  {
    CMDTrialqv t;
    makeTrial(t, 1, 2, 5, {plane}, 1);
    EXPECT_EQ(core.normFreqSR(&t, 0, 1), 0);
    EXPECT_EQ(core.normFreqSR(&t, 1000, 0), 0);
    EXPECT_EQ(core.normFreqSR(&t, 1000, -1), 0);
    // NaN compares false with everything, so a test such as rate <= 0 would let it through; it
    // needs a check that fails on NaN.
    EXPECT_EQ(core.normFreqSR(&t, std::nan(""), 1), 0);
    core.m_layer = 1;  // no trial spectrum of that layer
    EXPECT_EQ(core.normFreqSR(&t, 1000, 1), 0);
    core.m_layer = 0;
  }
  {
    // One channel on a narrower grid than the trial's: nothing is scaled.
    CMDTrialqv t;
    // Only channel 0 gets a plane from makeTrial; channel 1 is filled below with 4 columns where
    // the trial spectrum has 5.
    CSpctmTrialqv* h = makeTrial(t, 2, 2, 5, {plane}, 1);
    h->m_freqLow = 2;
    fill(*t.getChannel(1)->getSpctmChnl(true, 0), 2, 4, 1, Values(8, 1.0));
    EXPECT_EQ(core.normFreqSR(&t, 1000, 1), 0);
    // Channel 0 fits the grid and comes first, yet it must stay as it was: the grids have to be
    // checked for all channels before the first value is written.
    EXPECT_EQ(part(*t.getChannel(0)->getSpctmChnl(false, 0), 0), plane);
  }
}

TEST(SpctmSpatialOffset, SubtractsTheAcrossChannelMean) {
  CSpctmTrialqv h;
  h.m_timePt = golden::kT;
  h.m_freqPt = golden::kF;
  // Means are stored for the real part and the magnitude only. The channels below carry all four
  // parts, so parts 1 and 3 have to pass through unchanged.
  for (int p : {0, 2}) trialspctm::setSummed(&h, p, CSumChnlSpctmData::kMean, table(golden::kDewarMean, kN));
  for (int c = 0; c < 3; ++c) {
    CSpctmChnlqv s;
    const Values v = table(golden::kDewarChannels + c * kN, kN);
    fill(s, golden::kT, golden::kF, 0b1111, v);
    ASSERT_EQ(CSpctmDataPrcsqv::SpatialOffsetTrl_Chnl(&h, &s), 1);
    expectNear(part(s, 0), table(golden::kDewar + c * kN, kN), "real");
    expectNear(part(s, 2), table(golden::kDewar + c * kN, kN), "magnitude");
    expectNear(part(s, 1), v, "imaginary without a mean");
    expectNear(part(s, 3), v, "phase");
  }
  CSpctmChnlqv small;
  // Two time rows against the golden::kT rows of the mean; the 6 values are 2 rows of 3 columns.
  fill(small, 2, golden::kF, 1, Values(6, 1.0));
  EXPECT_EQ(CSpctmDataPrcsqv::SpatialOffsetTrl_Chnl(&h, &small), 0);
  EXPECT_EQ(part(small, 0), Values(6, 1.0));
  EXPECT_EQ(CSpctmDataPrcsqv::SpatialOffsetTrl_Chnl(nullptr, &small), 0);
  EXPECT_EQ(CSpctmDataPrcsqv::SpatialOffsetTrl_Chnl(&h, nullptr), 0);
}

TEST(SpctmArrays, TrialCopyIsFrequencyByTimeOfTheSetLayerAndPart) {
  CMDTrialqv t;
  // Channel c, part 2: 100 c + 10 t + f on a 4 x 3 grid.
  std::vector<Values> planes;
  for (int c = 0; c < 3; ++c)
    planes.push_back(trialspctm::grid(4, 3, [c](INT64 tt, INT64 f) { return 100.0 * c + 10 * tt + f; }));
  makeTrial(t, 3, 4, 3, planes, 0b0100);
  CSpctmDataPrcsqv core;
  core.m_part = 2;
  // Both ranges include their ends: time rows 1 to 3 and columns 1 to 2. The indices of the copy
  // count from the start of each range, so table[0][0][0] is 11 and table[2][1][2] is 200 + 30 + 2
  // = 232.
  double*** table = core.getTrialChlSpctmData(&t, 1, 3, 1, 2);
  ASSERT_NE(table, nullptr);
  for (int c = 0; c < 3; ++c) {
    for (int f = 1; f <= 2; ++f) {
      for (int tt = 1; tt <= 3; ++tt) EXPECT_EQ(table[c][f - 1][tt - 1], 100.0 * c + 10 * tt + f);
    }
  }
  // The caller has to release the table and must pass the counts it was made with, here 3 channels
  // and 2 frequencies.
  EXPECT_EQ(CSpctmDataPrcsqv::clearSpctmData(3, 2, table), 1);

  // With inclusive ends, the last valid row of the 4 x 3 grid is 3 and the last valid column is 2.
  EXPECT_EQ(core.getTrialChlSpctmData(&t, 0, 4, 0, 2), nullptr) << "time row past the grid";
  EXPECT_EQ(core.getTrialChlSpctmData(&t, 0, 3, 0, 3), nullptr) << "column past the grid";
  EXPECT_EQ(core.getTrialChlSpctmData(&t, 2, 1, 0, 2), nullptr) << "empty time range";
  EXPECT_EQ(core.getTrialChlSpctmData(&t, -1, 1, 0, 2), nullptr);
  core.m_part = 0;  // not there
  EXPECT_EQ(core.getTrialChlSpctmData(&t, 0, 1, 0, 1), nullptr);
}

TEST(SpctmArrays, SquareBufferAndTransposingCopy) {
  EXPECT_EQ(CSpctmDataPrcsqv::sNewCrossChnlData(0), nullptr);
  // A 3 x 3 buffer that starts zeroed; it is given back through sFreeCrossChnlData with the same
  // size.
  double** b = CSpctmDataPrcsqv::sNewCrossChnlData(3);
  ASSERT_NE(b, nullptr);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(b[i][j], 0);
  EXPECT_EQ(CSpctmDataPrcsqv::sFreeCrossChnlData(3, b), 1);
  EXPECT_EQ(CSpctmDataPrcsqv::sFreeCrossChnlData(3, nullptr), 0);

  const double r0[] = {1, 2, 3}, r1[] = {4, 5, 6}, r2[] = {7, 8, 9};
  const double* src[] = {r0, r1, r2};
  double d0[2], d1[2];
  double* dst[] = {d0, d1};
  // Copies rows 1 to 2 and columns 0 to 1 into a destination the caller has allocated, swapping
  // the indices: dst[column][row - 1]. Column 0 of the chosen rows gives d0 = {4, 7}, and column 1
  // gives d1 = {5, 8}.
  ASSERT_EQ(CSpctmDataPrcsqv::getChlSpctmData(src, 1, 2, 0, 1, dst), 1);
  EXPECT_EQ(d0[0], 4);
  EXPECT_EQ(d0[1], 7);
  EXPECT_EQ(d1[0], 5);
  EXPECT_EQ(d1[1], 8);
  EXPECT_EQ(CSpctmDataPrcsqv::getChlSpctmData(nullptr, 1, 2, 0, 1, dst), 0);
}

}  // namespace

namespace {

// Channel normalisation on the small dataset (channels 10 + k and 20 + k of layer 0).
TEST(SpctmNormalizeChannel, SubtractsAFractionOfTheShownChannelsMean) {
  // The reference is computed per element over the shown channels and then halved. With both
  // shown, element 1 has the mean (11 + 21) / 2 = 16, so 8 is subtracted from each. With channel 0
  // alone the mean is its own value, so 11 becomes 11 - 5.5 = 5.5.
  struct Case {
    const char* name;
    std::vector<int> shown;
    Values channel0, channel1;
  } cases[] = {
      // Mean of both (15 + k) over the divisor 2.
      {"both shown", {1, 1}, {10 - 7.5, 11 - 8, 12 - 8.5, 13 - 9}, {20 - 7.5, 21 - 8, 22 - 8.5, 23 - 9}},
      // Only channel 0 counts and changes.
      {"channel 1 hidden", {1, 0}, {5, 5.5, 6, 6.5}, {20, 21, 22, 23}},
  };
  for (const Case& k : cases) {
    spctmprcs::Dataset d;
    const std::vector<int> ones(2, 1);
    // Only the shown flags vary between the cases; the other two flag lists are all ones, so they
    // exclude no channel.
    ASSERT_EQ(d.data->setChannelFlags(2, ones.data(), k.shown.data(), ones.data(), nullptr), 1);
    CSpctmDataPrcsqv core;
    ASSERT_EQ(core.normalizeChannelSpctm(d.data), 1) << k.name;
    // The fixture ends on trial 0, whose channels start at 10 and 20; trial 1 would start one
    // higher.
    CMDTrialqv* t = d.data->getCurrentTrialPt();
    EXPECT_EQ(spctmprcs::real(t->getChannel(0)->getSpctmChnlA(false)), k.channel0) << k.name;
    EXPECT_EQ(spctmprcs::real(t->getChannel(1)->getSpctmChnlA(false)), k.channel1) << k.name;
    // The magnitude part is not this operation's.
    const double* m = t->getChannel(0)->getSpctmChnlA(false)->getSpctmDataPtr(2);
    // The fixture copies the same values into parts 0 to 2, so element 0 of the magnitude still
    // has to be 10.
    EXPECT_EQ(m[0], 10) << k.name;
  }
  spctmprcs::Dataset d;
  CSpctmDataPrcsqv core;
  core.m_layer = 2;  // no trial spectrum of that layer
  EXPECT_EQ(core.normalizeChannelSpctm(d.data), 0);
  EXPECT_EQ(core.normalizeChannelSpctm(nullptr), 0);
}

}  // namespace
