// The matchers against the NumPy/SciPy restatement of their definitions
// (scripts/make_pattern_match_goldens.py): every measure set under each flag, r against
// scipy.stats.pearsonr, the key-sensor slots in order, the pair values of every pair type and
// the gradient and picked pair matches on them, the virtual-sensor measures, the sorted-amplitude pick and the
// sliding-window mean |t|.
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsPairMatch.h"

#include "outside/matrix/Matrix2D.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/pattern_match/source_sensor_pattern_match/tests/PickTrialFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Goldens = std::map<std::string, std::vector<double>>;

// Checks the matchers against reference numbers that are read once from a text file into a static
// map and looked up by label. Each line is a name followed by its values; a repeated name keeps
// the last line, and an unreadable file gives an empty map. The tests build labels from the
// settings in use, such as "set4_m1_n0_n12", so label and settings must change together. golden()
// fetches a row and expectClose compares computed results with it, while values that are merely
// picked or copied are compared exactly.
const Goldens& goldens() {
  static const Goldens g = [] {
    Goldens out;
    std::ifstream in(SORAVEX_PATTERN_MATCH_GOLDENS);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string name;
      fields >> name;
      std::vector<double> v;
      for (double x; fields >> x;) v.push_back(x);
      out[name] = v;
    }
    return out;
  }();
  return g;
}

// A missing name fails the test here and yields a shared empty row, so the returned reference is
// valid either way. That failure matters, because expectClose would compare nothing against an
// empty row and pass.
const std::vector<double>& golden(const std::string& name) {
  static const std::vector<double> none;
  const auto it = goldens().find(name);
  EXPECT_NE(it, goldens().end()) << name;
  return it == goldens().end() ? none : it->second;
}

// rtol 1e-12, against the larger of the value and the largest of its row (a difference of
// nearly equal sums is only as exact as the sums).
void expectClose(const double* got, const std::vector<double>& want, const std::string& what) {
  // The largest magnitude in the row sets the tolerance for the whole row: with {1000, 0.001} both
  // values may be off by about 1e-9. The number of values read from got is the length of want, so
  // got must be at least that long.
  double scale = 0.0;
  for (double w : want) scale = std::max(scale, std::fabs(w));
  for (size_t k = 0; k < want.size(); ++k)
    EXPECT_NEAR(got[k], want[k], 1e-12 * std::max(std::fabs(want[k]), scale) + 1e-300) << what << " value " << k;
}

// These names are label suffixes. A new one needs its x_, y_ and pearson_ rows, 28 measure-set
// rows (7 sets by 2 by 2 flags) and 20 virtual-sensor rows (10 modes by 2 key counts).
const char* const kCases[] = {"n5", "n12", "n40", "anti", "scaled"};

}  // namespace

TEST(PatternMatchGoldens, MeasureSetsAndPearsonAgreeWithNumPyAndSciPy) {
  ASSERT_FALSE(goldens().empty()) << SORAVEX_PATTERN_MATCH_GOLDENS;
  CSrcSnsAmpMatchqv amp;
  for (const char* name : kCases) {
    const auto& x = golden(std::string("x_") + name);
    const auto& y = golden(std::string("y_") + name);
    ASSERT_EQ(x.size(), y.size());
    const int64_t n = static_cast<int64_t>(x.size());
    for (int set = 0; set < 7; ++set)
      for (int mean : {0, 1})
        for (int negative : {0, 1}) {
          const std::string label =
              "set" + std::to_string(set) + "_m" + std::to_string(mean) + "_n" + std::to_string(negative) + "_" + name;
          amp.m_bRemoveMean = mean;
          amp.m_bRemoveNegative = negative;
          amp.ccgCmpSelect(set);
          // Fresh copies for each combination, since a measure set may weight its inputs in place
          // and would otherwise hand altered values to the next round.
          std::vector<double> a(x), b(y);
          double out[6];
          int64_t count = 0;
          ASSERT_EQ(amp.patternMatch01AllSns(n, a.data(), b.data(), count, out), 6) << label;
          expectClose(out, golden(label), label);
        }
    // For the comparison with plain Pearson r, negative values are kept and set 1 delivers r as
    // its first result. m_bRemoveMean still holds 1 from the last round of the loop.
    amp.m_bRemoveNegative = 0;
    amp.ccgCmpSelect(1);
    std::vector<double> a(x), b(y);
    double out[6];
    int64_t count = 0;
    ASSERT_EQ(amp.patternMatch01AllSns(n, a.data(), b.data(), count, out), 6);
    EXPECT_NEAR(out[0], golden(std::string("pearson_") + name)[0], 1e-12) << name;
  }
}

TEST(PatternMatchGoldens, KeySensorSlotsAreTheInsertionPicksInSlotOrder) {
  for (const auto& [name, K] : {std::pair{"key306", 60}, std::pair{"keyties", 20}}) {
    SCOPED_TRACE(name);
    const auto& m = golden(std::string("m_") + name);
    const auto& c = golden(std::string("c_") + name);
    const auto& slots = golden(std::string("slots_") + name);
    ASSERT_EQ(slots.size(), static_cast<size_t>(K));
    const int64_t n = static_cast<int64_t>(c.size());
    CSrcSnsAmpMatchqv amp;
    amp.m_nKeySns = K;
    // The same picks are matched under two measure sets with opposite settings for negative
    // values.
    for (const auto& [set, negative, label] : {std::tuple{0, 1, "keyset0_"}, std::tuple{5, 0, "keyset5_"}}) {
      amp.ccgCmpSelect(set);
      amp.m_bRemoveNegative = negative;
      double out[6];
      int64_t count = 0;
      ASSERT_EQ(amp.patternMatch02KeySns(n, m.data(), c.data(), count, out), 6);
      if (set == 0) {
        for (int k = 0; k < K; ++k) {
          // The reference stores input indices as doubles, hence the cast. The key arrays must
          // equal the inputs at those indices exactly and in slot order, not merely hold the same
          // set of sensors.
          const size_t j = static_cast<size_t>(slots[static_cast<size_t>(k)]);
          EXPECT_EQ(amp.m_keyComputed[k], c[j]) << "slot " << k;
          EXPECT_EQ(amp.m_keyMeasured[k], m[j]) << "slot " << k;
        }
      }
      expectClose(out, golden(label + std::string(name)), label);
    }
    // The gradient matcher's key pick is the same insertion.
    const std::vector<int64_t> gs = srcsnsmatch::keySlots(n, c.data(), K);
    for (int k = 0; k < K; ++k) EXPECT_EQ(gs[static_cast<size_t>(k)], static_cast<int64_t>(slots[static_cast<size_t>(k)]));
  }
}

TEST(PatternMatchGoldens, PairValuesAndGradientMatchesOfEveryPairType) {
  const auto& x12 = golden("x_n12");
  const auto& y12 = golden("y_n12");
  const std::vector<double> x(x12.begin(), x12.begin() + 7), y(y12.begin(), y12.begin() + 7);
  // Types 0 and 9 are left to the match loop below, which runs from 0 to 9.
  for (int kind = 1; kind <= 8; ++kind) {
    const auto& want = golden("pairs" + std::to_string(kind) + "_x");
    // Seven values leave room for 7 x 7 = 49 pairs. The -7 filler makes an entry that was counted
    // but not written show up as a mismatch.
    std::vector<double> got(49, -7.0);
    const int64_t p = srcsnsmatch::pairValues(kind, 7, x.data(), got.data());
    ASSERT_EQ(p, static_cast<int64_t>(want.size())) << kind;
    ASSERT_EQ(p, srcsnsmatch::pairCount(kind, 7)) << kind;
    // The count is checked first, then the unused filler is cut off so that the vectors can be
    // compared whole.
    got.resize(static_cast<size_t>(p));
    EXPECT_EQ(got, want) << "pair type " << kind;
  }
  CSrcSnsAmpMatchqv amp;
  amp.m_bRemoveMean = 1;
  amp.m_bRemoveNegative = 0;
  CSrcSnsGrdMatchqv grd;
  for (int kind = 0; kind <= 9; ++kind)
    for (int set : {1, 4, 5}) {
      const std::string label = "grd" + std::to_string(kind) + "_set" + std::to_string(set);
      amp.m_nPairType = kind;
      amp.ccgCmpSelect(set);
      // Set up again in each round, after the pair type and measure set have been changed on amp,
      // so no round depends on buffers prepared for another type.
      ASSERT_EQ(grd.checkInitPMGrdBuff(&amp, 7), 1) << label;
      double out[6];
      int64_t count = 6;
      ASSERT_EQ(grd.cxcPm01allSns(7, x.data(), y.data(), count, out), 6) << label;
      EXPECT_EQ(count, 6);
      expectClose(out, golden(label), label);
    }
}

// The picked pair matcher on seven picks whose computed values are y and measured values x,
// in that order (one lead-field component of value y, moment 1, every sensor picked).
TEST(PatternMatchGoldens, PickedPairMatchesOfEveryPairType) {
  const auto& x12 = golden("x_n12");
  const auto& y12 = golden("y_n12");
  ASSERT_GE(x12.size(), 7u);
  CSrcSnsAmpMatchqv amp;
  amp.m_bRemoveMean = 1;
  amp.m_bRemoveNegative = 0;
  amp.m_bPickSns = 0;
  CSrcSnsBcmCvCPickMatchqv cvc;
  ASSERT_EQ(cvc.checkInitSnBcmBuf(&amp, 7, 7, 7), 1);
  CFISrcSnsLf record;
  ASSERT_EQ(record.initSnsLfx(7, 1), 1);
  picktest::FakeTrial trial;
  trial.channels.resize(7);
  for (int j = 0; j < 7; ++j) {
    record.snsLf[j].lf[0] = y12[static_cast<size_t>(j)];
    // Sensor j is tied to channel j, so the measured x value lands beside the computed y value of
    // the same index.
    record.snsLf[j].chnlID = j;
    trial.channels[static_cast<size_t>(j)].x = {x12[static_cast<size_t>(j)]};
  }
  // Pointers are taken only after the channels have reached their final number; a later resize
  // could move them and leave the pointers dangling.
  for (auto& ch : trial.channels) trial.pointers.push_back(&ch);
  const double moment[1] = {1.0};
  // The order counts: first the computed field of the sensors, then the pick from it, then the
  // measured values for the sensors picked.
  ASSERT_EQ(cvc.getMom_AllFwdSnsBcmG(&record, moment, 0), 1);
  ASSERT_EQ(cvc.findAllSns2BcmPickBeam(), 1);
  ASSERT_EQ(cvc.setPickSnsBcmBmea2MtxS(&trial, 0, 0, 0), 1);
  // Exact equality also proves that the pick kept the sensor order, on which the pair references
  // depend.
  ASSERT_EQ(cvc.pickedComputed(), std::vector<double>(y12.begin(), y12.begin() + 7));
  for (int kind = 0; kind <= 9; ++kind)
    for (int set : {1, 4, 5}) {
      const std::string label = "cvc" + std::to_string(kind) + "_set" + std::to_string(set);
      // The pick is made once. The matcher was given amp at set-up, so changing the pair type and
      // measure set there is enough for each new match.
      amp.m_nPairType = kind;
      amp.ccgCmpSelect(set);
      double out[6];
      int64_t count = 6;
      ASSERT_EQ(cvc.bcmPickSnsCxcPM(count, out), 6) << label;
      EXPECT_EQ(count, 6);
      expectClose(out, golden(label), label);
    }
}

// The channel-by-channel matcher's three-number measures of two 3 x 4 matrices (the first twelve
// values of n12 as rows of four).
TEST(PatternMatchGoldens, ChannelByChannelMeasuresAgreeWithNumPy) {
  const auto& x = golden("x_n12");
  const auto& y = golden("y_n12");
  ASSERT_EQ(x.size(), 12u);
  CMMatrix2Dqv a(3, 4), b(3, 4);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) {
      // Row-major unpacking: i = 2, j = 3 reads element 11, the last of the twelve.
      a[i][j] = x[static_cast<size_t>(i * 4 + j)];
      b[i][j] = y[static_cast<size_t>(i * 4 + j)];
    }
  CSrcSnsCxcMatch07PM cxc;
  for (int fit : {0, 1})
    for (int mean : {0, 1}) {
      const std::string label = "cxcmatrix" + std::to_string(fit) + "_m" + std::to_string(mean);
      // The label's 0 and 1 stand for measure sets 0 and 2, so the number in the label is not the
      // set number.
      cxc.ccgCmpSelect(fit ? 2 : 0);
      cxc.m_bRemoveMean = mean;
      double out[3];
      int count = 3;
      ASSERT_EQ(cxc.patternMatch01AllSns(&a, &b, count, out), 3) << label;
      expectClose(out, golden(label), label);
    }
}

TEST(PatternMatchGoldens, VirtualSensorMeasuresAgreeWithNumPy) {
  CSrcSnsAmpMatchqv amp;
  amp.m_nKeySns = 4;
  for (const char* name : kCases) {
    const auto& x = golden(std::string("x_") + name);
    const auto& y = golden(std::string("y_") + name);
    for (int mode = 1; mode <= 10; ++mode)
      for (int keys : {0, 4}) {
        const std::string label = "virt" + std::to_string(mode) + "_k" + std::to_string(keys) + "_" + name;
        // The key count stays at 4 throughout; the k0 labels switch the pick off by this flag
        // instead of setting the count to zero.
        amp.m_bPickSns = keys > 0 ? 1 : 0;
        std::vector<double> a(x), b(y);
        const double got = amp.getVirtSnsWave(static_cast<int64_t>(a.size()), a.data(), b.data(), mode);
        // The single result is passed as an array of one, so each of these reference rows must
        // hold exactly one number.
        expectClose(&got, golden(label), label);
      }
  }
}

TEST(PatternMatchGoldens, SortedAmplitudePickAndTimeWindowsAgreeWithNumPy) {
  const auto& x = golden("x_n40");
  const auto& y = golden("y_n40");
  CSrcSnsAmpMatchqv amp;
  amp.ccgCmpSelect(4);
  amp.m_bRemoveNegative = 0;
  CSrcSnsSortAmpMatchqv sorted;
  // The sorter only borrows amp, which is declared first and therefore outlives it.
  sorted.m_pAmpMatch = &amp;
  // Five is below the number of pairs, so the match takes the sorting path; with K at or above n
  // the kept arrays would not be filled.
  sorted.m_nKeep = 5;
  double out[6];
  int64_t count = 0;
  ASSERT_EQ(sorted.patternMatch02KeySns(static_cast<int64_t>(x.size()), x.data(), y.data(), count, out), 6);
  ASSERT_EQ(sorted.keptCount(), 5);
  // The order is part of the check: the pair with the largest |measured| comes first.
  EXPECT_EQ(std::vector<double>(sorted.keptMeasured(), sorted.keptMeasured() + 5), golden("sorted_m"));
  EXPECT_EQ(std::vector<double>(sorted.keptComputed(), sorted.keptComputed() + 5), golden("sorted_c"));
  expectClose(out, golden("sorted_set4"), "sorted_set4");

  const auto& m = golden("tw_measured");
  const auto& c = golden("tw_computed");
  ASSERT_EQ(m.size(), 180u);
  CMMatrix2Dqv measured(30, 6), computed(30, 6);
  for (int t = 0; t < 30; ++t)
    for (int s = 0; s < 6; ++s) {
      // Thirty samples of six sensors, stored sample by sample: t = 29, s = 5 reads element 179,
      // the last.
      measured[t][s] = m[static_cast<size_t>(t * 6 + s)];
      computed[t][s] = c[static_cast<size_t>(t * 6 + s)];
    }
  CMxTimSnsBmeaBcmpMatchqv tw;
  // With the default window of 9, four samples on each side, sample 14 fits inside the record.
  // Samples 0 and 3 are shifted to the window 0..8, and sample 29 to 21..29.
  for (int sample : {0, 3, 14, 29}) {
    const auto& want = golden("tw_" + std::to_string(sample));
    // Both start at values a successful call would not produce: flag must keep its 5, and a mean
    // of absolute values cannot be -1.
    int flag = 5;
    double result = -1.0;
    ASSERT_EQ(tw.getCGCMTimSnsBmc(&measured, &computed, sample, flag, result), 1) << sample;
    EXPECT_EQ(flag, 5) << "not written on success";
    // The reference row holds the window's first sample at position 0 and the expected mean at
    // position 2. The window matrix is sensors by samples, so [0][0] is sensor 0 at that first
    // sample.
    EXPECT_EQ(tw.m_measuredWindow[0][0], measured[static_cast<int64_t>(want[0])][0]) << "window from sample " << want[0];
    EXPECT_NEAR(result, want[2], 1e-12 * want[2]) << sample;
  }
}
