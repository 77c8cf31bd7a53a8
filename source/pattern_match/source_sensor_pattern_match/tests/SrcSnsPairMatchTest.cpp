// The gradient, pick, cross-channel pick and channel-by-channel matchers on small fixtures.
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsPairMatch.h"

#include "outside/matrix/Matrix2D.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <type_traits>
#include <vector>

namespace {

// A trial as the pick matchers read it: channels of samples.
struct FakeChannel {
  std::vector<double> x;
  double* getDataWave() { return x.empty() ? nullptr : x.data(); }
  int64_t getTotalSample() const { return static_cast<int64_t>(x.size()); }
};
struct FakeTrial {
  std::vector<FakeChannel> channels;
  std::vector<FakeChannel*> pointers;
  FakeChannel** getAllChannelPt() { return pointers.empty() ? nullptr : pointers.data(); }
  int getTotalChannel() const { return static_cast<int>(pointers.size()); }
};

// channel j, sample t = value[j] * (t + 1)
FakeTrial makeTrial(const std::vector<double>& value, int samples) {
  FakeTrial t;
  t.channels.resize(value.size());
  for (size_t j = 0; j < value.size(); ++j)
    for (int s = 0; s < samples; ++s) t.channels[j].x.push_back(value[j] * (s + 1));
  for (auto& c : t.channels) t.pointers.push_back(&c);
  return t;
}

// One voxel, sensor j on channel 10 + j with lead field lf[j] (one component).
void makeRecord(CFISrcSnsLf& r, const std::vector<double>& lf) {
  ASSERT_EQ(r.initSnsLfx(static_cast<int64_t>(lf.size()), 1), 1);
  for (size_t j = 0; j < lf.size(); ++j) {
    r.snsLf[j].lf[0] = lf[j];
    r.snsLf[j].chnlID = static_cast<int64_t>(j);
  }
}

std::array<double, 6> measure(CSrcSnsAmpMatchqv& amp, std::vector<double> x, std::vector<double> y) {
  std::array<double, 6> out{};
  int64_t count = 0;
  EXPECT_EQ(amp.patternMatch01AllSns(static_cast<int64_t>(x.size()), x.data(), y.data(), count, out.data()), 6);
  return out;
}

}  // namespace

TEST(SrcSnsGrdMatch, PairGradientsInRowOrderAndBlindToACommonOffset) {
  CSrcSnsAmpMatchqv amp;
  amp.ccgCmpSelect(1);  // correlation first
  amp.m_bRemoveNegative = 0;
  amp.m_nPairType = 6;  // "Tri Sub": the gradients alone
  CSrcSnsGrdMatchqv grd;
  ASSERT_EQ(grd.checkInitPMGrdBuff(&amp, 5), 1);
  const std::vector<double> c = {1.0, -2.0, 0.5, 3.0, -1.0};
  std::vector<double> m = {1.3, -2.2, 0.9, 2.6, -0.4};
  std::array<double, 6> out{};
  int64_t count = 0;
  ASSERT_EQ(grd.cxcPm01allSns(5, m.data(), c.data(), count, out.data()), 6);
  std::vector<double> dm, dc;
  for (int i = 0; i < 5; ++i)
    for (int j = i + 1; j < 5; ++j) {
      dm.push_back(m[i] - m[j]);
      dc.push_back(c[i] - c[j]);
    }
  const auto want = measure(amp, dm, dc);
  for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(out[k], want[k]) << k;
  // The measured field = the computed one plus a reference offset: every gradient agrees.
  std::vector<double> shifted = c;
  for (double& x : shifted) x += 7.0;
  ASSERT_EQ(grd.cxcPm01allSns(5, shifted.data(), c.data(), count, out.data()), 6);
  EXPECT_NEAR(out[0], 1.0, 1e-14);
}

TEST(SrcSnsGrdMatch, KeySensorsAreTheLargestComputedValues) {
  CSrcSnsAmpMatchqv amp;
  amp.ccgCmpSelect(1);
  amp.m_nKeySns = 3;
  CSrcSnsGrdMatchqv grd;
  ASSERT_EQ(grd.checkInitPMGrdBuff(&amp, 6), 1);
  const std::vector<double> c = {0.1, 5.0, -0.2, -4.0, 3.0, 0.3};
  std::vector<double> m = c;
  std::array<double, 6> base{}, out{};
  int64_t count = 0;
  ASSERT_EQ(grd.cxcPm02KeySns(6, m.data(), c.data(), count, base.data()), 6);
  EXPECT_NEAR(base[0], 1.0, 1e-14);
  m[0] += 9.0;  // not a key sensor
  ASSERT_EQ(grd.cxcPm02KeySns(6, m.data(), c.data(), count, out.data()), 6);
  EXPECT_EQ(out, base);
  m[4] += 9.0;  // a key sensor
  ASSERT_EQ(grd.cxcPm02KeySns(6, m.data(), c.data(), count, out.data()), 6);
  EXPECT_LT(out[0], 0.99);
}

TEST(SrcSnsGrdMatch, RefusesWhatItWasNotPreparedFor) {
  CSrcSnsAmpMatchqv amp;
  CSrcSnsGrdMatchqv grd;
  EXPECT_EQ(grd.checkInitPMGrdBuff(nullptr, 5), 0);
  ASSERT_EQ(grd.checkInitPMGrdBuff(&amp, 4), 1);
  std::vector<double> v(8, 1.0), out(6);
  int64_t count = 0;
  EXPECT_EQ(grd.cxcPm01allSns(4, nullptr, v.data(), count, out.data()), 0);
  EXPECT_EQ(grd.cxcPm01allSns(1, v.data(), v.data(), count, out.data()), 0) << "one sensor";
  amp.m_nKeySns = 5;
  EXPECT_EQ(grd.cxcPm02KeySns(4, v.data(), v.data(), count, out.data()), 0) << "more key sensors than sensors";
  amp.m_nKeySns = 4;
  EXPECT_EQ(grd.cxcPm02KeySns(4, v.data(), v.data(), count, out.data()), 0) << "as many key sensors as sensors";
  amp.m_nKeySns = 3;
  EXPECT_EQ(grd.cxcPm02KeySns(4, v.data(), v.data(), count, out.data()), 6);
}

// The set-up makes its sensors the amplitude matcher's sensor count and sizes the pair vectors
// for the sensors of a match: the key sensors when the key-sensor flag is set, else all; a match
// of more sensors than the set-up's grows the vectors and runs.
TEST(SrcSnsGrdMatch, SetUpSizesThePairsOfTheMatchedSensors) {
  struct Exposed : CSrcSnsGrdMatchqv {
    size_t pairs() const { return m_measuredPairs.size(); }
  };
  const struct {
    int type;
    int32_t pickSns;
    int64_t keys, sensors;
    size_t pairs;
  } cases[] = {
      {0, 1, 5, 20, 10},  // key sensors: 5 x 4 / 2
      {4, 1, 5, 20, 25},  // key sensors squared
      {6, 0, 5, 20, 190},  // all sensors: 20 x 19 / 2
      {1, 0, 5, 20, 400},  // all sensors squared
      {9, 0, 5, 1, 0},
  };
  for (const auto& c : cases) {
    CSrcSnsAmpMatchqv amp;
    amp.m_nPairType = c.type;
    amp.m_bPickSns = c.pickSns;
    amp.m_nKeySns = c.keys;
    Exposed grd;
    EXPECT_EQ(grd.checkInitPMGrdBuff(&amp, c.sensors), 1) << c.type;
    EXPECT_EQ(amp.m_nSns, c.sensors) << c.type;
    EXPECT_EQ(grd.pairs(), c.pairs) << c.type;
  }
  CSrcSnsAmpMatchqv amp;
  amp.ccgCmpSelect(1);
  amp.m_nPairType = 4;
  CSrcSnsGrdMatchqv grd;
  ASSERT_EQ(grd.checkInitPMGrdBuff(&amp, 4), 1);
  std::vector<double> c = {1.0, -2.0, 0.5, 3.0, -1.5, 2.5, 0.25, -0.75}, m(c);
  m[2] += 0.1;
  std::array<double, 6> out{};
  int64_t count = 6;
  EXPECT_EQ(grd.cxcPm01allSns(8, m.data(), c.data(), count, out.data()), 6) << "eight sensors after a set-up for four";
  EXPECT_EQ(grd.m_nSns, 8);
  amp.m_nPairType = 12;
  EXPECT_EQ(grd.checkInitPMGrdBuff(&amp, 4), 0) << "a pair type outside 0 to 9";
}

// The two further pair-gradient measures on hand-worked pairs: three means, the pairs used as the
// result; no pair, no variance or too few slots give zeros, count 0 and 0.
TEST(SrcSnsGrdMatch, FurtherGradientMeasuresOfThePairs) {
  struct Case {
    const char* what;
    bool d;  // gradient03D, else gradient03C
    std::vector<double> x, y;
    int32_t slots;
    int64_t pairs;
    std::array<double, 3> want;
  };
  const double r2 = std::sqrt(2.0);
  const Case cases[] = {
      {"C: one pair, opposite gradients", false, {1, 0}, {0, 1}, 6, 1, {4.0, -1.0, r2}},
      {"C: three pairs", false, {3, 4, 0}, {1, 1, 1}, 3, 3, {2.04 / 3, 0.0, 2.2 / 3}},
      {"C: all measured zero, no pair", false, {0, 0, 0}, {1, 2, 3}, 6, 0, {0, 0, 0}},
      {"D: one pair", true, {1, 4}, {2, 8}, 6, 1, {0.0, 15.0 / 17, 16.0 / 289}},
      {"D: pairs with a zero product left out", true, {1, 4, 0}, {2, 8, 5}, 6, 1,
       {0.0, 16.0 / 17 - 4.0 / 93, (16.0 / 17) * (4.0 / 93)}},
      {"D: computed all zero", true, {1, 2}, {0, 0}, 6, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::array<double, 3> out = {9, 9, 9};
    int32_t count = c.slots;
    const int64_t n = static_cast<int64_t>(c.x.size());
    const int64_t got = c.d ? srcsnsmatch::gradient03D(n, c.x.data(), c.y.data(), count, out.data())
                            : srcsnsmatch::gradient03C(n, c.x.data(), c.y.data(), count, out.data());
    EXPECT_EQ(got, c.pairs) << c.what;
    EXPECT_EQ(count, c.pairs > 0 ? 3 : 0) << c.what;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(out[k], c.want[k], 1e-14) << c.what << " " << k;
  }
  const std::vector<double> x = {1, 0}, y = {0, 1};
  std::array<double, 3> out = {9, 9, 9};
  int32_t count = 2;
  EXPECT_EQ(srcsnsmatch::gradient03C(2, x.data(), y.data(), count, out.data()), 0) << "two slots";
  EXPECT_EQ(count, 0);
  EXPECT_EQ(out[2], 9.0) << "nothing written past the caller's slots";
}

// Emptying the pair buffers: the last match's pairs are gone, and a new set-up works again.
TEST(SrcSnsGrdMatch, EmptiedPairBuffersGiveNoStaleMatch) {
  CSrcSnsAmpMatchqv amp;
  amp.ccgCmpSelect(1);
  amp.m_nPairType = 6;
  CSrcSnsGrdMatchqv grd;
  ASSERT_EQ(grd.checkInitPMGrdBuff(&amp, 4), 1);
  std::vector<double> c = {1.0, -2.0, 0.5, 3.0}, m = {1.2, -2.1, 0.4, 2.9};
  std::array<double, 6> out{};
  int64_t count = 0;
  ASSERT_EQ(grd.cxcPm01allSns(4, m.data(), c.data(), count, out.data()), 6);
  ASSERT_EQ(grd.patternMatch04RadGrdCgc(count, out.data()), 6);
  EXPECT_EQ(grd.cleanPMGrdBuff(), 1);
  EXPECT_EQ(grd.patternMatch04RadGrdCgc(count, out.data()), 0);
  ASSERT_EQ(grd.checkInitPMGrdBuff(&amp, 4), 1);
  EXPECT_EQ(grd.cxcPm01allSns(4, m.data(), c.data(), count, out.data()), 6);
}

TEST(SrcSnsPickMatch, EachSensorIsPickedOnceAndReadAtItsChannel) {
  CSrcSnsAmpMatchqv amp;
  amp.m_bPickSns = 1;
  CSrcSnsBcmPickMatchqv pick;
  EXPECT_EQ(pick.checkInitSnBcmBuf(&amp, 3, 6, 4), 0) << "four picks of three forward sensors";
  ASSERT_EQ(pick.checkInitSnBcmBuf(&amp, 6, 6, 4), 1);
  EXPECT_EQ(pick.findAllSns2BcmPickBeam(), 0) << "no computed field yet";
  CFISrcSnsLf record;
  makeRecord(record, {1.0, -1.0, 1.0, -1.0, 1.0, -1.0});  // equal magnitudes everywhere
  CMMatrix2Dqv mom;
  ASSERT_NE(mom.checkInit(2, 1), nullptr);
  mom[1][0] = 2.0;
  EXPECT_EQ(pick.getMom_AllFwdSnsBcm(&record, &mom, 2), 0) << "no row 2";
  ASSERT_EQ(pick.getMom_AllFwdSnsBcm(&record, &mom, 1), 1);
  ASSERT_EQ(pick.findAllSns2BcmPickBeam(), 1);
  EXPECT_EQ(pick.picks(), (std::vector<int64_t>{0, 1, 2, 3}));

  makeRecord(record, {0.1, -3.0, 0.2, 2.0, -0.5, 1.0});
  mom[1][0] = 1.0;
  ASSERT_EQ(pick.getMom_AllFwdSnsBcm(&record, &mom, 1), 1);
  ASSERT_EQ(pick.findAllSns2BcmPickBeam(), 1);
  // The insertion pick's slots: 0.5 takes the slot of 0.1, then 1.0 that of 0.5, which takes
  // that of 0.2.
  EXPECT_EQ(pick.picks(), (std::vector<int64_t>{5, 1, 4, 3}));
  EXPECT_EQ(pick.pickedComputed(), (std::vector<double>{1.0, -3.0, -0.5, 2.0}));

  FakeTrial trial = makeTrial({0.1, -3.0, 0.2, 2.0, -0.5, 1.0}, 3);
  EXPECT_EQ(pick.setPickSnsBcmBmea2MtxS(static_cast<FakeTrial*>(nullptr), 0, 1, 7), 0);
  EXPECT_EQ(pick.setPickSnsBcmBmea2MtxS(&trial, 0, 3, 7), 0) << "past the last sample";
  std::array<double, 6> out{};
  int64_t count = 0;
  EXPECT_EQ(pick.bcmPickSnsPm(count, out.data()), 0) << "nothing measured";
  pick.m_dMeasuredScale = 0.5;
  ASSERT_EQ(pick.setPickSnsBcmBmea2MtxS(&trial, 2, 1, 7), 1);
  EXPECT_EQ(pick.m_nVoxel, 7);
  EXPECT_EQ(pick.m_nWindow, 2);
  EXPECT_EQ(pick.pickedMeasured(), (std::vector<double>{1.0, -3.0, -0.5, 2.0}));
  // A refused call stores nothing: the voxel, window and marked point stay those of the last call.
  EXPECT_EQ(pick.setPickSnsBcmBmea2MtxS(static_cast<FakeTrial*>(nullptr), 5, 1, 9), 0);
  const auto* point = reinterpret_cast<const MarkTrigClass*>(&trial);  // only compared, never read
  EXPECT_EQ(pick.setPickSnsBcmBmea2MtxSmk(static_cast<FakeTrial*>(nullptr), point, 1, 9), 0);
  EXPECT_EQ(pick.m_nVoxel, 7);
  EXPECT_EQ(pick.m_nWindow, 2);
  EXPECT_EQ(pick.m_pMarkPt, nullptr);
  ASSERT_EQ(pick.setPickSnsBcmBmea2MtxS(&trial, 2, 1, 7), 1);
  amp.ccgCmpSelect(4);
  ASSERT_EQ(pick.bcmPickSnsPm(count, out.data()), 1);
  EXPECT_EQ(count, 6);
  EXPECT_NEAR(out[2], 100.0, 1e-12) << "sample 1 holds twice the value, the scale halves it";

  trial.pointers[5] = nullptr;
  EXPECT_EQ(pick.setPickSnsBcmBmea2MtxS(&trial, 0, 1, 7), 0) << "a picked channel is missing";

  // Releasing the buffers forgets the field, the picks and the measured values; a new set-up
  // starts again from nothing.
  EXPECT_EQ(pick.cleanSnBcmBuf(), 1);
  EXPECT_EQ(pick.m_nFwdSns, 0);
  EXPECT_EQ(pick.m_nPick, 0);
  EXPECT_TRUE(pick.picks().empty());
  EXPECT_EQ(pick.bcmPickSnsPm(count, out.data()), 0);
  EXPECT_EQ(pick.findAllSns2BcmPickBeam(), 0);
  EXPECT_EQ(pick.getMom_AllFwdSnsBcm(&record, &mom, 1), 0) << "not prepared for six sensors";
  ASSERT_EQ(pick.checkInitSnBcmBuf(&amp, 6, 6, 4), 1);
  ASSERT_EQ(pick.getMom_AllFwdSnsBcm(&record, &mom, 1), 1);
  ASSERT_EQ(pick.findAllSns2BcmPickBeam(), 1);
  EXPECT_EQ(pick.picks(), (std::vector<int64_t>{5, 1, 4, 3}));
}

// The pair pick matcher's set-up takes the pair count of the pair type for the picks and
// fails for a type outside 0 to 9 or without pairs; the plain pick matcher has no pairs.
TEST(SrcSnsPickMatch, PairSetUpTakesThePairCountOfThePairType) {
  CSrcSnsAmpMatchqv amp;
  amp.m_bPickSns = 1;
  const struct {
    int type;
    int64_t keys, pairs;
  } cases[] = {
      {0, 4, 6}, {6, 4, 6}, {9, 4, 6}, {1, 4, 16}, {5, 4, 16}, {12, 4, 0}, {-1, 4, 0}, {6, 1, 0}, {3, 1, 1},
  };
  for (const auto& c : cases) {
    amp.m_nPairType = c.type;
    CSrcSnsBcmCvCPickMatchqv cvc;
    EXPECT_EQ(cvc.checkInitSnBcmBuf(&amp, 6, 6, c.keys), c.pairs > 0 ? 1 : 0) << c.type << " " << c.keys;
    EXPECT_EQ(cvc.m_nPairs, c.pairs) << c.type << " " << c.keys;
    CSrcSnsBcmPickMatchqv plain;
    EXPECT_EQ(plain.checkInitSnBcmBuf(&amp, 6, 6, c.keys), 1) << "the plain matcher reads no pair type";
  }
}

TEST(SrcSnsPickMatch, CrossChannelValuesAndTheAverageReference) {
  CSrcSnsAmpMatchqv amp;
  amp.m_bPickSns = 0;
  amp.ccgCmpSelect(4);
  CSrcSnsBcmCvCPickMatchqv cvc;
  ASSERT_EQ(cvc.checkInitSnBcmBuf(&amp, 5, 5, 2), 1);
  EXPECT_EQ(cvc.m_nPick, 5) << "without key sensors every inverse sensor";
  CFISrcSnsLf record;
  makeRecord(record, {1.0, -2.0, 0.5, 3.0, -1.5});
  CMMatrix2Dqv mom;
  ASSERT_NE(mom.checkInit(1, 1), nullptr);
  mom[0][0] = 1.0;
  FakeTrial exact = makeTrial({1.0, -2.0, 0.5, 3.0, -1.5}, 1);
  FakeTrial offset = makeTrial({1.4, -1.6, 0.9, 3.4, -1.1}, 1);
  std::array<double, 6> out{};
  int64_t count = 0;
  for (const auto& [trial, reference, gof] :
       {std::tuple{&exact, false, 100.0}, std::tuple{&offset, true, 100.0}}) {
    cvc.m_bAverageReference = reference;
    ASSERT_EQ(cvc.getMom_AllFwdSnsBcm(&record, &mom, 0), 1);
    ASSERT_EQ(cvc.findAllSns2BcmPickBeam(), 1);
    ASSERT_EQ(cvc.setPickSnsBcmBmea2MtxS(trial, 0, 0, 0), 1);
    ASSERT_EQ(cvc.bcmPickSnsCxcPM(count, out.data()), 6);
    EXPECT_NEAR(out[2], gof, 1e-12);
  }
  // Without the reference the sums of the offset recording do not fit.
  cvc.m_bAverageReference = false;
  ASSERT_EQ(cvc.getMom_AllFwdSnsBcm(&record, &mom, 0), 1);
  ASSERT_EQ(cvc.findAllSns2BcmPickBeam(), 1);
  ASSERT_EQ(cvc.setPickSnsBcmBmea2MtxS(&offset, 0, 0, 0), 1);
  ASSERT_EQ(cvc.bcmPickSnsCxcPM(count, out.data()), 6);
  EXPECT_LT(out[2], 99.0);
  amp.m_nPairType = 1;
  EXPECT_EQ(cvc.bcmPickSnsCxcPM(count, out.data()), 6) << "pair type 1 as the others";
  amp.m_nPairType = 10;
  EXPECT_EQ(cvc.bcmPickSnsCxcPM(count, out.data()), 0) << "no pair type 10";
}

// Copies of a prepared pick matcher (plain and pair kind): the settings, the link, the last
// voxel and window and the picked values come along, the computed field and the pick list do
// not; the copy starts with N, K and P at 0 and builds its own at its next set-up.
template <class Matcher>
void expectCopiesStartWithoutBuffers(int pairType, int64_t pairs, int setUp) {
  SCOPED_TRACE(pairType);
  CSrcSnsAmpMatchqv amp;
  amp.m_bPickSns = 1;
  amp.m_nPairType = pairType;
  amp.ccgCmpSelect(4);
  CFISrcSnsLf record;
  makeRecord(record, {0.1, -3.0, 0.2, 2.0, -0.5, 1.0});
  CMMatrix2Dqv mom;
  ASSERT_NE(mom.checkInit(1, 1), nullptr);
  mom[0][0] = 1.0;
  FakeTrial trial = makeTrial({0.1, -3.0, 0.2, 2.0, -0.5, 1.0}, 2);
  Matcher source;
  source.m_dMeasuredScale = 0.5;
  ASSERT_EQ(source.checkInitSnBcmBuf(&amp, 6, 6, 4), 1);
  ASSERT_EQ(source.getMom_AllFwdSnsBcm(&record, &mom, 0), 1);
  ASSERT_EQ(source.findAllSns2BcmPickBeam(), 1);
  ASSERT_EQ(source.setPickSnsBcmBmea2MtxS(&trial, 1, 1, 7), 1);
  const std::vector<int64_t> picks = source.picks();
  ASSERT_EQ(picks, (std::vector<int64_t>{5, 1, 4, 3}));

  std::array<double, 6> out{};
  int64_t count = 0;
  Matcher copy(source);
  EXPECT_EQ(copy.m_nFwdSns, 0);
  EXPECT_EQ(copy.m_nPick, 0);
  if constexpr (requires { copy.m_nPairs; }) {
    EXPECT_EQ(copy.m_nPairs, 0);
  }
  EXPECT_TRUE(copy.picks().empty());
  EXPECT_TRUE(copy.computedField().empty());
  EXPECT_EQ(copy.pickedMeasured(), source.pickedMeasured());
  EXPECT_EQ(copy.m_pAmpMatch, &amp);
  EXPECT_EQ(copy.m_nVoxel, 7);
  EXPECT_EQ(copy.m_nWindow, 1);
  EXPECT_EQ(copy.m_dMeasuredScale, 0.5);
  EXPECT_EQ(copy.findAllSns2BcmPickBeam(), 0) << "no computed field of its own";
  EXPECT_EQ(copy.bcmPickSnsPm(count, out.data()), 0);
  EXPECT_EQ(copy.getMom_AllFwdSnsBcm(&record, &mom, 0), 0) << "not prepared for six sensors";
  EXPECT_EQ(source.picks(), picks) << "the source keeps its own";

  // An assignment leaves the target as a copy: its own buffers are gone.
  Matcher target;
  ASSERT_EQ(target.checkInitSnBcmBuf(&amp, 8, 8, 3), 1);
  target = source;
  EXPECT_EQ(target.m_nFwdSns, 0);
  EXPECT_EQ(target.m_nPick, 0);
  EXPECT_TRUE(target.picks().empty());

  // The copy's set-up, with the amplitude matcher's counts or with the source's own, builds its
  // buffers and picks as the source does; the second leaves the matcher's counts alone.
  amp.m_nSns = 99;
  amp.m_nKeySns = 98;
  ASSERT_EQ(target.checkInitSnBcmBufAs(source), setUp);
  EXPECT_EQ(amp.m_nSns, 99);
  EXPECT_EQ(amp.m_nKeySns, 98);
  ASSERT_EQ(copy.checkInitSnBcmBuf(&amp, 6, 6, 4), setUp);
  for (Matcher* m : {&copy, &target}) {
    EXPECT_EQ(m->m_nFwdSns, 6);
    EXPECT_EQ(m->m_nPick, 4);
    if constexpr (requires { m->m_nPairs; }) {
      EXPECT_EQ(m->m_nPairs, pairs);
    }
    ASSERT_EQ(m->getMom_AllFwdSnsBcm(&record, &mom, 0), 1);
    ASSERT_EQ(m->findAllSns2BcmPickBeam(), 1);
    EXPECT_EQ(m->picks(), picks);
  }
  Matcher empty;
  EXPECT_EQ(copy.checkInitSnBcmBufAs(empty), 0) << "nothing to build";
  EXPECT_EQ(copy.m_nPick, 0);
}

TEST(SrcSnsPickMatch, CopiesStartWithoutComputedFieldsOrPicks) {
  expectCopiesStartWithoutBuffers<CSrcSnsBcmPickMatchqv>(0, 0, 1);
  expectCopiesStartWithoutBuffers<CSrcSnsBcmCvCPickMatchqv>(6, 6, 1);
  expectCopiesStartWithoutBuffers<CSrcSnsBcmCvCPickMatchqv>(5, 16, 1);
}

// A set-up with the counts the matcher has keeps its buffers and what they hold; other counts
// release them and build new ones.
TEST(SrcSnsPickMatch, SetUpKeepsTheBuffersOfTheSameCounts) {
  CSrcSnsAmpMatchqv amp;
  amp.m_bPickSns = 1;
  CFISrcSnsLf record;
  makeRecord(record, {0.1, -3.0, 0.2, 2.0, -0.5, 1.0});
  CMMatrix2Dqv mom;
  ASSERT_NE(mom.checkInit(1, 1), nullptr);
  mom[0][0] = 1.0;
  CSrcSnsBcmPickMatchqv pick;
  ASSERT_EQ(pick.checkInitSnBcmBuf(&amp, 6, 6, 4), 1);
  ASSERT_EQ(pick.getMom_AllFwdSnsBcm(&record, &mom, 0), 1);
  const std::vector<double> field = pick.computedField();
  ASSERT_EQ(pick.findAllSns2BcmPickBeam(), 1);
  const double* held = pick.computedField().data();
  // With the key-sensor flag cleared the inverse count of 4 is still the same K.
  amp.m_bPickSns = 0;
  ASSERT_EQ(pick.checkInitSnBcmBuf(&amp, 6, 4, 2), 1);
  EXPECT_EQ(pick.m_nPick, 4);
  EXPECT_EQ(pick.computedField().data(), held);
  EXPECT_EQ(pick.computedField(), field);
  EXPECT_EQ(pick.picks(), (std::vector<int64_t>{5, 1, 4, 3}));
  EXPECT_EQ(pick.findAllSns2BcmPickBeam(), 1) << "the kept field is picked again";
  // A changed key count: everything released and sized anew.
  amp.m_bPickSns = 1;
  ASSERT_EQ(pick.checkInitSnBcmBuf(&amp, 6, 6, 3), 1);
  EXPECT_EQ(pick.m_nPick, 3);
  EXPECT_EQ(pick.picks(), (std::vector<int64_t>{-1, -1, -1}));
  EXPECT_EQ(pick.computedField(), std::vector<double>(6, 0.0));
  EXPECT_EQ(pick.findAllSns2BcmPickBeam(), 0) << "no computed field after the release";
}

static_assert(std::is_copy_constructible_v<CSrcSnsCxcMatchqv>);

// The matcher the wave beamformer holds answers with the three measures of its own, not the
// six of an amplitude matcher; two empty matrices are measured; a copy keeps the selection.
TEST(SrcSnsCxcMatch, TheBeamformersMatcherAnswersWithItsThreeMeasures) {
  testsupport::MessageBoxRecorder boxes;
  CSrcSnsCxcMatchqv cxc;
  EXPECT_EQ(cxc.m_nMeasure, 0);
  EXPECT_EQ(cxc.m_bRemoveMean, 0);
  CMMatrix2Dqv a, b;
  ASSERT_NE(a.checkInit(3, 3), nullptr);
  ASSERT_NE(b.checkInit(3, 3), nullptr);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) a[i][j] = b[i][j] = 1.0 + i * 3 + j * j;
  double out[6] = {-1.0, -1.0, -1.0, -1.0, -1.0, -1.0};
  int count = 6;
  // After construction the correlation measures: no difference, so 0 as the second result.
  ASSERT_EQ(cxc.patternMatch01AllSns(&a, &b, count, out), 3);
  EXPECT_EQ(count, 3);
  EXPECT_GT(out[0], 1e6);
  EXPECT_EQ(out[1], 0.0);
  for (int k = 3; k < 6; ++k) EXPECT_EQ(out[k], -1.0);
  cxc.ccgCmpSelect(2);
  ASSERT_EQ(cxc.patternMatch01AllSns(&a, &b, count, out), 3);
  EXPECT_DOUBLE_EQ(out[1], 100.0);

  CMMatrix2Dqv none1, none2;
  count = 3;
  ASSERT_EQ(cxc.patternMatch01AllSns(&none1, &none2, count, out), 3);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(out[k], 0.0) << k;
  EXPECT_EQ(boxes.count(), 0u);

  cxc.m_bRemoveMean = 1;
  CSrcSnsCxcMatchqv copy(cxc);
  EXPECT_EQ(copy.m_nMeasure, 2);
  EXPECT_EQ(copy.m_bRemoveMean, 1);
  ASSERT_EQ(copy.patternMatch01AllSns(&a, &b, count, out), 3);
  EXPECT_DOUBLE_EQ(out[1], 100.0);
}

// The three-number measures of two matrices: the selection, the values of the edge cases, the
// size message with the results untouched, and too few result slots.
TEST(SrcSnsCxcMatch, ThreeNumberMeasuresOfTwoMatrices) {
  testsupport::MessageBoxRecorder boxes;
  CSrcSnsCxcMatchqv cxc;
  CSrcSnsCxcMatch07PM& three = cxc;
  const struct {
    int number, stored;
  } selections[] = {{7, 2}, {0, 0}, {1, 1}, {2, 2}, {-5, 2}, {-1, 2}};
  for (const auto& c : selections) {
    EXPECT_EQ(cxc.ccgCmpSelect(c.number), 1);
    EXPECT_EQ(cxc.m_nMeasure, c.stored) << c.number;
  }
  CMMatrix2Dqv a, b;
  ASSERT_NE(a.checkInit(3, 4), nullptr);
  ASSERT_NE(b.checkInit(3, 4), nullptr);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) a[i][j] = b[i][j] = std::sin(1.0 + i * 4 + j) + 0.3 * j;
  double out[3] = {};
  int count = 3;
  // Identical matrices: t without bound (held finite), no difference to divide by, a perfect fit.
  cxc.ccgCmpSelect(0);
  ASSERT_EQ(three.patternMatch01AllSns(&a, &b, count, out), 3);
  EXPECT_EQ(count, 3);
  EXPECT_GT(out[0], 1e6);
  EXPECT_TRUE(std::isfinite(out[0]));
  EXPECT_EQ(out[1], 0.0);
  cxc.ccgCmpSelect(2);
  ASSERT_EQ(three.patternMatch01AllSns(&a, &b, count, out), 3);
  EXPECT_DOUBLE_EQ(out[1], 100.0);
  // 3 and 4 rows: the message, nothing written; two result slots: nothing either.
  CMMatrix2Dqv four;
  ASSERT_NE(four.checkInit(4, 4), nullptr);
  const double before[3] = {out[0], out[1], out[2]};
  EXPECT_EQ(three.patternMatch01AllSns(&a, &four, count, out), 0);
  EXPECT_EQ(boxes.last(), CString("SrcSnsCxcMatch07PM Matrix size does not match!?"));
  // The same rows, a narrower second matrix: the message too, as its columns would be overrun.
  CMMatrix2Dqv narrow;
  ASSERT_NE(narrow.checkInit(3, 2), nullptr);
  EXPECT_EQ(three.patternMatch01AllSns(&a, &narrow, count, out), 0);
  EXPECT_EQ(boxes.count(), 2u);
  count = 2;
  EXPECT_EQ(three.patternMatch01AllSns(&a, &b, count, out), 0);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(out[k], before[k]);
}
