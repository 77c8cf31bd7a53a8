// The electrode pick matchers: set-up counts against the electrodes there are, the match on all
// picked electrodes, and a lead field of another electrode count refused.
#include "source/pattern_match/source_sensor_pattern_match_e/SrcSEldEcmPickMatch.h"

#include "outside/matrix/Matrix2D.h"
#include "source/pattern_match/source_sensor_pattern_match/tests/PickTrialFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using picktest::FakeChannel;
using picktest::FakeTrial;

void makeRecord(CFISrcElectrodeLf& r, int64_t electrodes) {
  ASSERT_EQ(r.initSnsLfx(electrodes, 3), 1);
  for (int64_t j = 0; j < electrodes; ++j) {
    for (int k = 0; k < 3; ++k) r.snsLf[j].lf[k] = std::sin(1.3 * j + k) * (1.0 + 0.1 * j);
    r.snsLf[j].chnlID = j;
  }
}

}  // namespace

TEST(SrcSEldEcmPickMatch, PickCountsAreCheckedAgainstTheElectrodes) {
  CSrcSnsAmpMatchqv amp;
  CSrcSEldEcmPickMatchqv pick;
  const struct {
    int pickSns;
    int64_t forward, inverse, keys, picked;
  } cases[] = {
      {1, 32, 32, 60, 0},   // 60 key electrodes of 32
      {1, 32, 32, 20, 20},  // the key-electrode count
      {0, 32, 32, 60, 32},  // without key electrodes every inverse electrode
      {0, 32, 40, 20, 0},   // more inverse electrodes than forward ones
      {1, 32, 32, 0, 0},
  };
  for (const auto& c : cases) {
    amp.m_bPickSns = c.pickSns;
    EXPECT_EQ(pick.checkInitSnBcmBuf(&amp, c.forward, c.inverse, c.keys), c.picked > 0 ? 1 : 0)
        << c.pickSns << " " << c.forward << " " << c.inverse << " " << c.keys;
    EXPECT_EQ(pick.m_nPick, c.picked);
  }
}

TEST(SrcSEldEcmPickMatch, MatchRunsOnAllPickedElectrodes) {
  CSrcSnsAmpMatchqv amp;
  amp.m_bPickSns = 1;
  amp.ccgCmpSelect(1);
  amp.m_bRemoveNegative = 0;
  CSrcSEldEcmPickMatchqv pick;
  CSrcSnsEcmCvCPickMatchqv cvc;
  ASSERT_EQ(pick.checkInitSnBcmBuf(&amp, 32, 32, 12), 1);
  ASSERT_EQ(cvc.checkInitSnBcmBuf(&amp, 32, 32, 12), 1);
  EXPECT_EQ(pick.m_nPick, 12);
  CFISrcElectrodeLf record;
  makeRecord(record, 32);
  CMMatrix2Dqv mom(1, 3);
  mom[0][0] = 0.5;
  mom[0][1] = -1.0;
  mom[0][2] = 0.25;
  FakeTrial trial;
  trial.channels.resize(32);
  for (int c = 0; c < 32; ++c) trial.channels[static_cast<size_t>(c)].x = {std::cos(0.7 * c), 0.0};
  for (auto& ch : trial.channels) trial.pointers.push_back(&ch);
  ASSERT_EQ(pick.getMom_AllFwdSnsBcm(&record, &mom, 0), 1);
  ASSERT_EQ(pick.findAllSns2BcmPickBeam(), 1);
  ASSERT_EQ(pick.setPickSnsBcmBmea2MtxS(&trial, 0, 0, 5), 1);
  // The key-electrode count is smaller than the picks: the match still takes all 12.
  amp.m_nKeySns = 4;
  std::array<double, 6> out{}, want{};
  int64_t count = 6;
  ASSERT_EQ(pick.bcmPickSnsPm(count, out.data()), 1);
  EXPECT_EQ(count, 6);
  std::vector<double> m = pick.pickedMeasured(), c = pick.pickedComputed();
  ASSERT_EQ(m.size(), 12u);
  ASSERT_EQ(amp.patternMatch01AllSns(12, m.data(), c.data(), count, want.data()), 6);
  EXPECT_EQ(out, want);

  // The pair twin on the same picks.
  ASSERT_EQ(cvc.getMom_AllFwdSnsBcmG(&record, mom[0], 0), 1);
  ASSERT_EQ(cvc.findAllSns2BcmPickBeam(), 1);
  EXPECT_EQ(cvc.picks(), pick.picks());
  ASSERT_EQ(cvc.setPickSnsBcmBmea2MtxS(&trial, 0, 0, 5), 1);
  amp.m_nPairType = 6;
  ASSERT_EQ(cvc.bcmPickSnsCxcPM(count, out.data()), 6);
  EXPECT_TRUE(std::isfinite(out[0]));

  // A lead field of another electrode count is refused, and so is a sample past the record.
  CFISrcElectrodeLf other;
  makeRecord(other, 31);
  EXPECT_EQ(pick.getMom_AllFwdSnsBcm(&other, &mom, 0), 0);
  EXPECT_EQ(cvc.getMom_AllFwdSnsBcmG(&other, mom[0], 0), 0);
  ASSERT_EQ(pick.getMom_AllFwdSnsBcm(&record, &mom, 0), 1);
  ASSERT_EQ(pick.findAllSns2BcmPickBeam(), 1);
  EXPECT_EQ(pick.setPickSnsBcmBmea2MtxS(&trial, 0, 2, 5), 0);

  // A pair type outside 0 to 9 fails the pair twin's set-up, not the plain one's.
  amp.m_nPairType = 12;
  EXPECT_EQ(cvc.checkInitSnBcmBuf(&amp, 32, 32, 12), 0);
  EXPECT_EQ(pick.checkInitSnBcmBuf(&amp, 32, 32, 12), 1);
}

// The electrode matchers copy as the sensor ones do: no computed potentials, picks or counts in
// the copy until its own set-up.
TEST(SrcSEldEcmPickMatch, CopiesStartWithoutPicksAndBuildTheirOwn) {
  CSrcSnsAmpMatchqv amp;
  amp.m_bPickSns = 1;
  amp.m_nPairType = 6;
  CFISrcElectrodeLf record;
  makeRecord(record, 32);
  CMMatrix2Dqv mom(1, 3);
  mom[0][0] = 0.5;
  CSrcSEldEcmPickMatchqv pick;
  CSrcSnsEcmCvCPickMatchqv cvc;
  ASSERT_EQ(pick.checkInitSnBcmBuf(&amp, 32, 32, 12), 1);
  ASSERT_EQ(cvc.checkInitSnBcmBuf(&amp, 32, 32, 12), 1);
  ASSERT_EQ(pick.getMom_AllFwdSnsBcm(&record, &mom, 0), 1);
  ASSERT_EQ(pick.findAllSns2BcmPickBeam(), 1);
  CSrcSEldEcmPickMatchqv pickCopy(pick);
  CSrcSnsEcmCvCPickMatchqv cvcCopy(cvc);
  EXPECT_EQ(pickCopy.m_nFwdSns + pickCopy.m_nPick, 0);
  EXPECT_EQ(cvcCopy.m_nFwdSns + cvcCopy.m_nPick + cvcCopy.m_nPairs, 0);
  EXPECT_TRUE(pickCopy.picks().empty());
  EXPECT_EQ(pickCopy.findAllSns2BcmPickBeam(), 0);
  ASSERT_EQ(pickCopy.checkInitSnBcmBufAs(pick), 1);
  ASSERT_EQ(cvcCopy.checkInitSnBcmBufAs(cvc), 1);
  EXPECT_EQ(cvcCopy.m_nPairs, 66);
  ASSERT_EQ(pickCopy.getMom_AllFwdSnsBcm(&record, &mom, 0), 1);
  ASSERT_EQ(pickCopy.findAllSns2BcmPickBeam(), 1);
  EXPECT_EQ(pickCopy.picks(), pick.picks());
}
