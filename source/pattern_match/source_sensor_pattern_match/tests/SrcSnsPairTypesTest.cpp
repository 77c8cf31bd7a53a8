// The pair types of the gradient matcher and of the picked cross-channel matcher: the counts
// they need, the diagonal of the square types, the averaged "Tri All" runs on copies, and the
// picked matcher's agreement with the gradient matcher on the same sensors.
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsPairMatch.h"

#include "outside/matrix/Matrix2D.h"
#include "source/pattern_match/source_sensor_pattern_match/tests/PickTrialFixture.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using picktest::FakeChannel;
using picktest::FakeTrial;

}  // namespace

// Checks the pair matchers against hand-set numbers and against each other. An amplitude matcher
// carries the settings (pair type, measure, sign handling); a gradient matcher sizes its buffers
// from it, turns measured and computed values into pairs and returns six measures. Since the
// gradient matcher keeps hold of that amplitude matcher, a later change to the pair type or
// measure acts on its next run. The last case drives the picked matcher through its required order
// of set-up, computed field, picks and measured values, then feeds the same picks to the gradient
// matcher.
TEST(SrcSnsPairTypes, SensorCountsAndPairCountsByType) {
  CSrcSnsAmpMatchqv amp;
  amp.ccgCmpSelect(1);
  CSrcSnsGrdMatchqv grd;
  const std::vector<double> two = {1.0, -2.0}, twoC = {0.5, -1.0};
  // Two sensors give 2 * 2 = 4 pairs under types 1 to 5, enough for a match, but only 2 * 1 / 2 =
  // 1 pair under 6 to 9, so those return 0 although their set-up succeeds. Type 0 is also accepted
  // at set-up and makes nothing.
  const struct {
    int type;
    int64_t made;  // with two sensors
  } cases[] = {{0, 0}, {1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {12, 0}, {-1, 0}};
  for (const auto& c : cases) {
    // Buffers made under a known type, so that an unknown one is refused by the match too.
    amp.m_nPairType = 4;
    ASSERT_EQ(grd.checkInitPMGrdBuff(&amp, 5), 1);
    amp.m_nPairType = c.type;
    const bool known = c.type >= 0 && c.type <= 9;
    EXPECT_EQ(grd.checkInitPMGrdBuff(&amp, 5), known ? 1 : 0) << "set-up, type " << c.type;
    std::array<double, 6> out{};
    int64_t count = 6;
    EXPECT_EQ(grd.cxcPm01allSns(2, two.data(), twoC.data(), count, out.data()), c.made) << "type " << c.type;
  }
  for (int type = 1; type <= 9; ++type) EXPECT_EQ(srcsnsmatch::pairCount(type, 4), type <= 5 ? 16 : 6) << type;
  EXPECT_EQ(srcsnsmatch::pairCount(10, 4), -1);
}

TEST(SrcSnsPairTypes, DiagonalsOfTheSquareTypes) {
  // The negative middle value separates the formulas: for type 1, p[1] is 2 * 1.5 = 3 while p[3]
  // is -2 * 1.5 = -3. With positive values only, both sides of the diagonal would agree.
  const std::vector<double> x = {1.5, -2.0, 4.0};
  std::vector<double> p(9);
  const struct {
    int type;
    double diagonalFactor;
  } cases[] = {{2, 0.0}, {3, 2.0}, {4, 0.0}, {5, 2.0}};
  for (const auto& c : cases) {
    ASSERT_EQ(srcsnsmatch::pairValues(c.type, 3, x.data(), p.data()), 9);
    // The 3 x 3 pairs lie row by row, so the diagonal sits at 0, 4 and 8. Factor 0 marks a
    // difference x - x, factor 2 a sum x + x, which gives 3, -4 and 8 here.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(p[static_cast<size_t>(i * 4)], c.diagonalFactor * x[static_cast<size_t>(i)]) << c.type;
  }
  ASSERT_EQ(srcsnsmatch::pairValues(1, 3, x.data(), p.data()), 9);
  EXPECT_EQ(p[1], std::fabs(x[1]) * x[0]) << "above the diagonal |x(j)| x(i)";
  EXPECT_EQ(p[3], x[1] * x[0]) << "below it x(i) x(j)";
}

TEST(SrcSnsPairTypes, TriAllIsTheMeanOfFourRunsAndLeavesTheCallersValues) {
  CSrcSnsAmpMatchqv amp;
  amp.ccgCmpSelect(5);  // weights its inputs
  amp.m_bRemoveNegative = 0;
  CSrcSnsGrdMatchqv grd;
  const std::vector<double> m = {1.3, -2.2, 0.9, 2.6, -0.4}, c = {1.0, -2.0, 0.5, 3.0, -1.0};
  std::vector<double> mm(m), cc(c);
  amp.m_nPairType = 9;
  ASSERT_EQ(grd.checkInitPMGrdBuff(&amp, 5), 1);
  std::array<double, 6> all{};
  int64_t count = 6;
  ASSERT_EQ(grd.cxcPm01allSns(5, mm.data(), cc.data(), count, all.data()), 6);
  EXPECT_EQ(mm, m);
  EXPECT_EQ(cc, c);
  std::array<double, 6> sum{};
  {
    // The direct run takes writable arrays and this measure weights them in place, so it gets its
    // own copies; m and c must stay as they were for the three pair runs below.
    std::vector<double> a(m), b(c);
    int64_t n = 6;
    std::array<double, 6> raw{};
    ASSERT_EQ(amp.patternMatch01AllSns(5, a.data(), b.data(), n, raw.data()), 6);
    for (int k = 0; k < 6; ++k) sum[k] += raw[k];
  }
  for (int type : {6, 7, 8}) {
    amp.m_nPairType = type;
    std::array<double, 6> one{};
    int64_t n = 6;
    ASSERT_EQ(grd.cxcPm01allSns(5, m.data(), c.data(), n, one.data()), 6);
    for (int k = 0; k < 6; ++k) sum[k] += one[k];
  }
  for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(all[k], sum[k] / 4.0) << k;
  // The stored pairs are those of the last pass, and the re-run gives that pass's measure.
  amp.m_nPairType = 8;
  std::array<double, 6> last{}, again{};
  int64_t n = 6;
  ASSERT_EQ(grd.cxcPm01allSns(5, m.data(), c.data(), n, last.data()), 6);
  // The comparison is exact, so it is made under a measure other than the weighting one, and the
  // run is repeated first to store fresh pairs for the re-run.
  amp.ccgCmpSelect(1);
  ASSERT_EQ(grd.cxcPm01allSns(5, m.data(), c.data(), n, last.data()), 6);
  ASSERT_EQ(grd.patternMatch04RadGrdCgc(n, again.data()), 6);
  EXPECT_EQ(again, last);
}

TEST(SrcSnsPairTypes, PickedMatcherAgreesWithTheGradientMatcherOnItsPicks) {
  CSrcSnsAmpMatchqv amp;
  amp.m_bPickSns = 1;
  amp.ccgCmpSelect(4);
  amp.m_bRemoveNegative = 0;
  CSrcSnsBcmCvCPickMatchqv cvc;
  ASSERT_EQ(cvc.checkInitSnBcmBuf(&amp, 7, 7, 4), 1);
  CFISrcSnsLf record;
  ASSERT_EQ(record.initSnsLfx(7, 2), 1);
  const double lf[7][2] = {{0.1, 0.2}, {-3.0, 1.0}, {0.2, 0.0}, {2.0, 0.5}, {-0.5, -0.5}, {1.0, 1.0}, {0.3, -0.1}};
  for (int j = 0; j < 7; ++j) {
    record.snsLf[j].lf[0] = lf[j][0];
    record.snsLf[j].lf[1] = lf[j][1];
    // Ids run against the sensor index: sensor 1 has id 5, and only sensor 3 has its own index as
    // id. Mixing up the two would therefore fetch another channel's value.
    record.snsLf[j].chnlID = 6 - j;
  }
  const double moment[2] = {1.0, -0.5};
  CMMatrix2Dqv mom(3, 2);
  mom[2][0] = moment[0];
  mom[2][1] = moment[1];
  FakeTrial trial;
  trial.channels.resize(7);
  // Sample 0 is zero in every channel and sample 1 differs from channel to channel (-1, -0.65,
  // -0.2 and so on), so a wrong sample or channel shows up in the picks.
  for (int c = 0; c < 7; ++c) trial.channels[static_cast<size_t>(c)].x = {0.0, 0.3 * c - 1.0 + 0.05 * c * c};
  for (auto& ch : trial.channels) trial.pointers.push_back(&ch);

  // The one-vector form of the computed field equals the matrix-row form.
  ASSERT_EQ(cvc.getMom_AllFwdSnsBcm(&record, &mom, 2), 1);
  const std::vector<double> byRow = cvc.computedField();
  ASSERT_EQ(cvc.getMom_AllFwdSnsBcmG(&record, moment, 99), 1);
  EXPECT_EQ(cvc.computedField(), byRow);
  ASSERT_EQ(cvc.findAllSns2BcmPickBeam(), 1);
  ASSERT_EQ(cvc.setPickSnsBcmBmea2MtxS(&trial, 0, 1, 3), 1);
  const std::vector<double> pm = cvc.pickedMeasured(), pc = cvc.pickedComputed();

  CSrcSnsGrdMatchqv grd;
  for (int type = 2; type <= 9; ++type) {
    amp.m_nPairType = type;
    ASSERT_EQ(grd.checkInitPMGrdBuff(&amp, 4), 1);
    std::array<double, 6> a{}, b{};
    int64_t na = 6, nb = 6;
    ASSERT_EQ(cvc.bcmPickSnsCxcPM(na, a.data()), 6) << type;
    ASSERT_EQ(grd.cxcPm01allSns(4, pm.data(), pc.data(), nb, b.data()), 6) << type;
    EXPECT_EQ(na, nb);
    for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(a[k], b[k]) << "type " << type << " value " << k;
  }
  EXPECT_EQ(cvc.pickedMeasured(), pm) << "the runs leave the picks alone";

  // Single measures: the mean product, and r, t, gof of the "All Sub2D" pairs.
  double s = 0.0;
  for (size_t i = 0; i < 4; ++i) s += pm[i] * pc[i];
  s /= 4.0;
  std::vector<double> dm(16), dc(16);
  // The pair type is still 9 from the loop, yet the expected r, t and gof come from the 4 * 4 = 16
  // pairs of type 5: the single measures do not follow the type set in the amplitude matcher.
  srcsnsmatch::pairValues(5, 4, pm.data(), dm.data());
  srcsnsmatch::pairValues(5, 4, pc.data(), dc.data());
  double r = 0, t = 0, g = 0;
  CSrcSnsAmpMatchqv::getMatch(16, dm.data(), dc.data(), r, t, g);
  // Modes 5 and 6 take the magnitude of r or t, which leaves the sign to s alone. A mode outside 1
  // to 9 gives 0.
  const struct {
    int mode;
    double want;
  } modes[] = {{1, s}, {2, r * s}, {3, t * s}, {4, g * s}, {5, std::fabs(r) * s}, {6, std::fabs(t) * s},
               {7, r},  {8, t},     {9, g},     {0, 0.0},   {10, 0.0}};
  for (const auto& mcase : modes) EXPECT_DOUBLE_EQ(cvc.bcmPickSnsCxcPmVirtSns(mcase.mode), mcase.want) << mcase.mode;
}
