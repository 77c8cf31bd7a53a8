// The amplitude matcher: its counts, measure sets, key-sensor selection and copies.
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsAmpMatch.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

// These tests hold the amplitude matcher to numbers worked out independently: sums formed in the
// test, small vectors with a known pick, a slower pick routine, and single-voxel matches. Each
// test sets the measure set, key count and flags on a matcher first, because a match reads them
// from the object and not from its arguments. The key-sensor match leaves its picked pairs in the
// matcher, where the tests read them back. The later tests compare the fast pick with the full
// carry slot by slot, then the threaded batch with one match per voxel, both without tolerance.
TEST(SrcSnsAmpMatch, PickCountsAreCheckedBeforeTheBuffersAreMade) {
  testsupport::MessageBoxRecorder boxes;
  CSrcSnsAmpMatchqv m;
  EXPECT_EQ(m.checkInitPickData(100, 100), 0) << "equal counts pass the test, not the pick";
  EXPECT_EQ(boxes.count(), 0u);
  // More key sensors than sensors brings up the message, while equal counts are refused silently.
  // The refused call has already stored both counts, so 100 and 120 can be read back although the
  // set-up failed.
  EXPECT_EQ(m.checkInitPickData(100, 120), 0);
  EXPECT_EQ(boxes.last(), CString("The numbers of sensors for Pattern Match are incorrect!?"));
  EXPECT_EQ(m.m_nSns, 100);
  EXPECT_EQ(m.m_nKeySns, 120);
  EXPECT_EQ(m.checkInitPickData(3, -1), 0);
  EXPECT_EQ(m.m_nSns, 100) << "fewer than 4 sensors keep the old count";
  EXPECT_EQ(boxes.count(), 2u);
  // The first call to succeed: fewer key sensors than sensors, and at least 4 sensors. The key
  // buffers get the key count of 60, not the 150 sensors.
  ASSERT_EQ(m.checkInitPickData(150, 60), 1);
  EXPECT_EQ(m.m_keyMeasured.getSize(), 60);
  EXPECT_EQ(m.getInfo4SrcSnsAmpMatch(),
            CString("Grd CxC Type:0 \n Pattern Match Type:0 \n pickSns:1 (Sns:150 KeySns:60) \n Remove(mean1 neg1)\n"));
}

TEST(SrcSnsAmpMatch, SelectionOfTheMeasureSets) {
  CSrcSnsAmpMatchqv m;
  EXPECT_EQ(m.getInfo4CrlCovGof(), CString("Cov_Dif Crl^3 : CrlT : Sqrt(Cov-Dif) : Sqrt(CovNml)*Crl^3 : dCovNml : GofNmlCmp"));
  m.ccgCmpSelect(4);
  EXPECT_EQ(m.getInfo4CrlCovGof(), CString("dCovRaw : dCovNml : dGofRaw : dGofNml : dGofRawCmp : dGofNmlCmp"));
  // The stored set is 4 at this point, so reading 0 afterwards shows that a number out of range
  // falls back to set 0 and does not keep the previous choice.
  m.ccgCmpSelect(9);
  EXPECT_EQ(m.m_nMeasureSet, 0);
  m.ccgCmpSelect(-1);
  EXPECT_EQ(m.m_nMeasureSet, 0);
}

TEST(SrcSnsAmpMatch, MeasuresAreTheNamedStatistics) {
  CSrcSnsAmpMatchqv m;
  std::vector<double> x = {1.0, -2.0, 0.5, 3.0, -1.5, 2.0}, y = {0.8, -1.5, 1.0, 2.5, -1.0, 1.0};
  const int64_t n = static_cast<int64_t>(x.size());
  // Reference sums.
  double mx = 0, my = 0;
  for (int i = 0; i < n; ++i) {
    mx += x[i] / n;
    my += y[i] / n;
  }
  // With these vectors vx = 19, vy = 10.83 and cxy = 13.9, so r = 13.9 / 14.35 = 0.969. The raw
  // sums are sxx = 20.5 and dr = 2.04.
  double vx = 0, vy = 0, cxy = 0, sxx = 0, dr = 0;
  for (int i = 0; i < n; ++i) {
    vx += (x[i] - mx) * (x[i] - mx);
    vy += (y[i] - my) * (y[i] - my);
    cxy += (x[i] - mx) * (y[i] - my);
    sxx += x[i] * x[i];
    dr += (x[i] - y[i]) * (x[i] - y[i]);
  }
  const double r = cxy / std::sqrt(vx * vy);
  double out[6];
  int64_t count = 0;
  m.ccgCmpSelect(1);
  ASSERT_EQ(m.patternMatch01AllSns(n, x.data(), y.data(), count, out), 6);
  EXPECT_EQ(count, 6);
  EXPECT_NEAR(out[0], r, 1e-15) << "Pearson correlation";
  // With n = 6 and r = 0.969 this is 0.969 * sqrt(4 / 0.0613), about 7.8.
  EXPECT_NEAR(out[1], r * std::sqrt((n - 2.0) / (1.0 - r * r)), 1e-13) << "its t-value";
  m.ccgCmpSelect(4);
  ASSERT_EQ(m.patternMatch01AllSns(n, x.data(), y.data(), count, out), 6);
  // Both sums are taken without removing the mean, although the mean flag is on by default: (1 -
  // 2.04 / 20.5) * 100 is about 90.05.
  EXPECT_NEAR(out[2], (1.0 - dr / sxx) * 100.0, 1e-12) << "goodness of fit, per cent";
  double rr, tt, gg;
  // A static call: it needs no matcher object, so neither the selected set nor the flags of m play
  // a part in it.
  ASSERT_EQ(CSrcSnsAmpMatchqv::getMatch(n, x.data(), y.data(), rr, tt, gg), 1);
  EXPECT_NEAR(rr, r, 1e-15);
  // Identical vectors: r = 1, an infinite t, and set 1's third and fifth results sqrt(Vx) / n.
  m.ccgCmpSelect(1);
  ASSERT_EQ(m.patternMatch01AllSns(n, x.data(), x.data(), count, out), 6);
  EXPECT_NEAR(out[0], 1.0, 1e-15);
  // Only a lower limit is tested, since rounding decides whether 1 - r^2 comes out as 0 or as a
  // few epsilon. The t stays finite: at r = 1 its bound is sqrt((n - 2) / epsilon), about 1.3e8
  // for six pairs.
  EXPECT_GT(out[1], 1e6) << "r = 1 to rounding: t without bound";
  EXPECT_NEAR(out[2], std::sqrt(vx) / n, 1e-15);
  EXPECT_NEAR(out[4], std::sqrt(vx) / n, 1e-15);
  // The fourth result uses the raw sum of squares, sqrt(20.5) / 6 = 0.755, where the third and
  // fifth use the mean-removed one, sqrt(19) / 6 = 0.726.
  EXPECT_NEAR(out[3], std::sqrt(sxx) / n, 1e-15);
  // Anti-correlated: signs kept without the remove-negative flag, 0 with it.
  std::vector<double> neg(x);
  for (double& v : neg) v = -v;
  // The flag is 1 after construction, so it has to be cleared before a negative correlation can
  // show in the results.
  m.m_bRemoveNegative = 0;
  ASSERT_EQ(m.patternMatch01AllSns(n, x.data(), neg.data(), count, out), 6);
  EXPECT_LT(out[0], 0.0);
  EXPECT_LT(out[2], 0.0);
  m.m_bRemoveNegative = 1;
  ASSERT_EQ(m.patternMatch01AllSns(n, x.data(), neg.data(), count, out), 6);
  EXPECT_EQ(out[0], 0.0);
  EXPECT_EQ(out[4], 0.0);
  // A constant measured vector: set 0 gives 0 for its first and fourth results.
  std::vector<double> flat(n, 2.0);
  m.ccgCmpSelect(0);
  // The variance of the flat vector is 0, so a correlation would divide by zero; the matcher must
  // answer 0 and not a NaN.
  ASSERT_EQ(m.patternMatch01AllSns(n, flat.data(), y.data(), count, out), 6);
  EXPECT_EQ(out[0], 0.0);
  EXPECT_EQ(out[3], 0.0);
  // Set 5 weights copies: the caller's arrays stay, and a second run gives the same numbers.
  std::vector<double> wx(x), wy(y);
  m.ccgCmpSelect(5);
  ASSERT_EQ(m.patternMatch01AllSns(n, wx.data(), wy.data(), count, out), 6);
  EXPECT_EQ(wx, x);
  EXPECT_EQ(wy, y);
  double again[6];
  ASSERT_EQ(m.patternMatch01AllSns(n, wx.data(), wy.data(), count, again), 6);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(again[k], out[k]) << k;
  for (int set = 0; set < 7; ++set) {
    m.ccgCmpSelect(set);
    // Fresh copies for each set, so that no set can see values changed by the one before it.
    std::vector<double> a(x), b(y);
    ASSERT_EQ(m.patternMatch01AllSns(n, a.data(), b.data(), count, out), 6) << set;
    for (double v : out) EXPECT_TRUE(std::isfinite(v)) << set;
  }
}

// The key sensors are chosen by the magnitude of the computed value, and the signed value is what
// gets stored. For computed values 1, -5, 3, -2 and K = 2 these are sensors 1 and 2, which gives
// the pairs (20, -5) and (30, 3). Setting m_nKeySns is enough here: the match runs without a
// preceding checkInitPickData.
TEST(SrcSnsAmpMatch, KeySensorsAreThoseOfTheStrongestComputedField) {
  CSrcSnsAmpMatchqv m;
  m.m_nKeySns = 2;
  m.ccgCmpSelect(1);
  m.m_bRemoveNegative = 0;
  const double measured[4] = {10, 20, 30, 40}, computed[4] = {1, -5, 3, -2};
  double out[6];
  int64_t count = 0;
  ASSERT_EQ(m.patternMatch02KeySns(4, measured, computed, count, out), 6);
  std::vector<double> km(m.m_keyMeasured.getData(), m.m_keyMeasured.getData() + 2);
  std::vector<double> kc(m.m_keyComputed.getData(), m.m_keyComputed.getData() + 2);
  // Sorted because the slot order is not the subject here; each vector is sorted by itself, so the
  // pairing is lost from this point on.
  std::sort(kc.begin(), kc.end());
  std::sort(km.begin(), km.end());
  EXPECT_EQ(kc[0], -5.0);
  EXPECT_EQ(kc[1], 3.0);
  EXPECT_EQ(km[0], 20.0);
  EXPECT_EQ(km[1], 30.0);
  // Equal magnitudes: the earlier pair stays.
  const double tie[4] = {4, 1, -4, 2};
  ASSERT_EQ(m.patternMatch02KeySns(4, measured, tie, count, out), 6);
  // Sensors 0 and 2 both have magnitude 4, and their measured values are 10 and 30. The sum does
  // not depend on which slot each one took.
  EXPECT_EQ(m.m_keyMeasured[0] + m.m_keyMeasured[1], 10.0 + 30.0);
  // n = K: the same as all sensors.
  double all[6], key[6];
  std::vector<double> a(measured, measured + 4), b(computed, computed + 4);
  m.m_nKeySns = 4;
  ASSERT_EQ(m.patternMatch02KeySns(4, measured, computed, count, key), 6);
  ASSERT_EQ(m.patternMatch01AllSns(4, a.data(), b.data(), count, all), 6);
  for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(key[k], all[k]);
  m.m_nKeySns = 5;
  EXPECT_EQ(m.patternMatch02KeySns(4, measured, computed, count, key), 0) << "more key sensors than sensors";
}

// Assigning complete matchers carries over the measure set and the key count but leaves the
// target's two remove flags as they were, here at their initial 1. Code that needs the same flags
// must copy them itself or use copy construction.
TEST(SrcSnsAmpMatch, AssignmentCopiesOnlyTheCountsAndSelections) {
  CSrcSnsAmpMatchqv a, b;
  a.m_nMeasureSet = 3;
  a.m_nKeySns = 20;
  a.m_bRemoveMean = 0;
  a.m_bRemoveNegative = 0;
  b = a;
  EXPECT_EQ(b.m_nMeasureSet, 3);
  EXPECT_EQ(b.m_nKeySns, 20);
  EXPECT_EQ(b.m_bRemoveMean, 1);
  EXPECT_EQ(b.m_bRemoveNegative, 1);
  const CSrcSnsAmpMatchqv c(a);
  EXPECT_EQ(c.m_bRemoveNegative, 0) << "copy construction copies everything";

  // The layers below the complete class copy every field, but the target keeps its own
  // quick-pick workspace.
  ASSERT_EQ(a.checkInitPickData(20, 8), 1);
  ASSERT_EQ(b.checkInitPickData(10, 5), 1);
  // The cast selects the assignment of the base layer, which copies the flags and key buffers too.
  // Afterwards b has m_nKeySns = 8 while its pick workspace is still built for 5 of 10, so the one
  // must not be taken for the size of the other.
  static_cast<CSrcSnsAmpMatch08VirtualSns&>(b) = a;
  EXPECT_EQ(b.m_pick.m_nData, 10);
  EXPECT_EQ(b.m_pick.m_nPick, 5);
  EXPECT_EQ(b.m_nKeySns, 8);
  EXPECT_EQ(b.m_keyMeasured.getSize(), 8);
  EXPECT_EQ(b.m_bRemoveMean, 0);
  EXPECT_EQ(b.m_strMeasureNames, a.m_strMeasureNames);
  double active[3] = {5, 6, 7};
  const double control[3] = {1, 1, 1};
  ASSERT_EQ(CSrcSnsAmpMatchqv::getActCtlResult(control, active, 3), 1);
  // The result is written over the active array: 7 against a control of 1 leaves 6.
  EXPECT_EQ(active[2], 6.0);
}

namespace {

// The full carry of the pick workspace (every sensor through every slot), as slot sensors.
std::vector<int64_t> fullCarry(const std::vector<double>& c, int64_t K) {
  const int64_t n = static_cast<int64_t>(c.size());
  std::vector<int64_t> slots(static_cast<size_t>(K));
  // With every sensor picked there is nothing to choose, and the expected slots are simply the
  // sensors in their own order.
  if (K == n) {
    for (int64_t k = 0; k < K; ++k) slots[static_cast<size_t>(k)] = k;
    return slots;
  }
  CMPickQuickqv pick;
  // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so cannot be
  // used in a function that returns a vector.
  EXPECT_EQ(pick.checkInitPickData(n, K), 1);
  for (int64_t j = 0; j < n; ++j) {
    pick.m_ppData[j]->m_dValue = c[static_cast<size_t>(j)];
    // The index travels with the value through the pick, so that each slot can afterwards be
    // traced back to its sensor.
    pick.m_ppData[j]->m_nIndex = j;
  }
  EXPECT_EQ(pick.pickBigValAbs(), 1);
  for (int64_t k = 0; k < K; ++k) slots[static_cast<size_t>(k)] = pick.m_ppPick[k]->m_nIndex;
  return slots;
}

}  // namespace

// The key pick passes over sensors below the K-th largest magnitude and takes the slots from
// what each slot holds; its slots and their order are those of the full carry, on random
// values and on values whose magnitudes tie, at the threshold or anywhere else.
TEST(SrcSnsAmpMatch, KeyPickGivesTheSlotsOfTheFullCarry) {
  // The fixed seed repeats the same fields in every run, so a failing kind and round can be
  // reproduced.
  std::mt19937_64 rng(4242);
  std::normal_distribution<double> normal;
  std::uniform_int_distribution<int> small(-6, 6);
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* kind;
    int64_t n, K;
  } cases[] = {{"normal", 306, 60}, {"normal", 306, 1},   {"normal", 306, 305}, {"normal", 61, 60},
               {"normal", 306, 306}, {"ties", 80, 20},    {"ties", 306, 60},    {"ties", 13, 12},
               {"zeros", 306, 60},   {"equal", 50, 10},   {"rising", 306, 60},  {"falling", 306, 60},
               {"twoLevels", 100, 30}, {"notNumber", 40, 8}, {"infinite", 40, 8}, {"tiny", 40, 8},
               {"pairAcross", 12, 4}, {"pairAcross", 306, 60}, {"pairLate", 12, 4}, {"pairEarly", 12, 4}};
  // One workspace serves all cases, whose n and K grow and shrink, so anything left over from an
  // earlier pick would show up in a later one.
  srcsnsmatch::KeyPickWork work;
  for (const auto& c : cases) {
    for (int round = 0; round < 20; ++round) {
      std::vector<double> v(static_cast<size_t>(c.n));
      const std::string kind = c.kind;
      for (size_t j = 0; j < v.size(); ++j) {
        const double z = normal(rng);
        // The kinds aim at the K-th largest magnitude. "ties" has only the magnitudes 0 to 6, so
        // many sensors share the threshold. "zeros" leaves 44 of 306 sensors nonzero, fewer than K
        // = 60, so the threshold itself is 0. "notNumber" and "infinite" move their special values
        // to other sensors from round to round, and "tiny" yields subnormal numbers.
        if (kind == "normal") v[j] = z;
        else if (kind == "ties") v[j] = small(rng);
        else if (kind == "zeros") v[j] = j % 7 == 3 ? z : 0.0;
        else if (kind == "equal") v[j] = j % 2 ? -2.5 : 2.5;
        else if (kind == "rising") v[j] = static_cast<double>(j) * (j % 2 ? 1 : -1);
        else if (kind == "falling") v[j] = -static_cast<double>(c.n - static_cast<int64_t>(j));
        else if (kind == "twoLevels") v[j] = z > 0.3 ? 1.0 : (z > -0.5 ? -0.5 : z);
        else if (kind == "notNumber") v[j] = static_cast<int>(j % 9) == round % 9 ? nan : z;
        else if (kind == "infinite") v[j] = static_cast<int>(j % 11) == round % 11 ? -inf : z;
        else if (kind == "tiny") v[j] = z * 1e-310;
        else v[j] = z;
      }
      // One pair of equal magnitudes: one of the first K sensors and a later one, two later
      // ones, or two of the first K.
      std::uniform_int_distribution<int64_t> first(0, c.K - 1), later(c.K, c.n - 1);
      if (kind == "pairAcross") v[static_cast<size_t>(later(rng))] = -v[static_cast<size_t>(first(rng))];
      if (kind == "pairLate") v[static_cast<size_t>(later(rng))] = v[static_cast<size_t>(later(rng))];
      if (kind == "pairEarly") v[static_cast<size_t>(first(rng))] = -v[static_cast<size_t>(first(rng))];
      std::vector<double> measured(v.size());
      // Every sensor gets a measured value of its own, so a pair put together from two different
      // sensors cannot pass.
      for (size_t j = 0; j < v.size(); ++j) measured[j] = 100.0 + static_cast<double>(j);
      std::vector<double> km(static_cast<size_t>(c.K)), kc(static_cast<size_t>(c.K));
      ASSERT_TRUE(srcsnsmatch::pickKeyPairs(c.n, measured.data(), v.data(), c.K, km.data(), kc.data(), work));
      const std::vector<int64_t> want = fullCarry(v, c.K);
      // This compares the order of the slots as well as the set of sensors, and stops the test
      // before slots that disagree are used below.
      ASSERT_EQ(work.sensor, want) << kind << " n " << c.n << " K " << c.K << " round " << round;
      for (int64_t k = 0; k < c.K; ++k) {
        const size_t j = static_cast<size_t>(want[static_cast<size_t>(k)]);
        EXPECT_EQ(km[static_cast<size_t>(k)], measured[j]);
        // Compared by bytes because a picked NaN is unequal to itself, and because == would not
        // tell 0.0 from -0.0.
        EXPECT_EQ(std::memcmp(&kc[static_cast<size_t>(k)], &v[j], sizeof(double)), 0);
      }
    }
  }
  std::vector<double> v(10, 1.0), out(10);
  // K = 11 of 10 sensors and K = 0 are both refused with false.
  EXPECT_FALSE(srcsnsmatch::pickKeyPairs(10, v.data(), v.data(), 11, out.data(), out.data(), work));
  EXPECT_FALSE(srcsnsmatch::pickKeyPairs(10, v.data(), v.data(), 0, out.data(), out.data(), work));
}

// The batch over voxels on several threads gives every voxel the numbers of its own match, and
// says so when the matches fail.
TEST(SrcSnsAmpMatch, KeySensorBatchGivesEachVoxelItsOwnMatch) {
  // 23 voxels do not divide evenly among 4 threads, so the shares are unequal.
  constexpr int64_t kSensors = 40, kVoxels = 23;
  std::mt19937_64 rng(7);
  std::normal_distribution<double> normal;
  // The computed fields lie one after another: voxel v starts at v * kSensors.
  std::vector<double> measured(kSensors), computed(kSensors * kVoxels);
  for (double& v : measured) v = normal(rng);
  for (double& v : computed) v = normal(rng);
  CSrcSnsAmpMatchqv amp;
  amp.m_nKeySns = 12;
  for (int set : {0, 5}) {
    amp.ccgCmpSelect(set);
    amp.m_bRemoveNegative = set == 0 ? 1 : 0;
    std::vector<double> want(6 * kVoxels);
    for (int64_t v = 0; v < kVoxels; ++v) {
      int64_t count = 6;
      ASSERT_EQ(amp.patternMatch02KeySns(kSensors, measured.data(), computed.data() + v * kSensors, count,
                                         want.data() + 6 * v),
                6);
    }
    for (int threads : {1, 4, 0}) {
      // Filled with -1 so that a voxel the batch passed over does not look like a result of 0.
      std::vector<double> got(6 * kVoxels, -1.0);
      ASSERT_EQ(amp.patternMatch02KeySnsBatch(kVoxels, kSensors, measured.data(), computed.data(), kSensors,
                                              got.data(), threads),
                6)
          << threads;
      // Exact equality: the thread count may change who computes a voxel, but not a single bit of
      // rounding in its six numbers.
      EXPECT_EQ(got, want) << "set " << set << " threads " << threads;
    }
  }
  // 41 key sensors of 40 make every voxel's match fail, and the batch must report that with 0 even
  // though the work is spread over threads.
  amp.m_nKeySns = kSensors + 1;
  std::vector<double> got(6 * kVoxels);
  EXPECT_EQ(amp.patternMatch02KeySnsBatch(kVoxels, kSensors, measured.data(), computed.data(), kSensors, got.data(), 3),
            0);
}
