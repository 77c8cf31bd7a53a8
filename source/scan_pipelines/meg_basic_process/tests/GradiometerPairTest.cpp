// The gradiometer-pair trial builders: half difference and half sum of each sensor's samples
// with its partner channel, against NumPy on the eeg58 fixture; the partner travels with the
// sensor through the selection; a sensor without a partner builds nothing.
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "platform/testsupport/TestSupport.h"
#include "source/scan_pipelines/meg_basic_process/tests/ScanFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The protected builders, reached the way a derived scan engine reaches them.
struct PairBuilders : CMEGVolumLocalqvTimeqv {
  using Builder = int (CMEGVolumLocalqvTime02SrcSnsTrlSelect::*)(const CFISrcSnsLf*, CMDTrialqv*, int,
                                                                  CMMatrix2Dqv*);
  static Builder minus() { return &PairBuilders::_36getPSVL_TrlDataSI2MtTimSnsGrdMinus; }
  static Builder plus() { return &PairBuilders::_36getPSVL_TrlDataSI2MtTimSnsGrdPlus; }
};

// "minus|plus sample sensor value" lines of scripts/make_pair_builder_goldens.py.
std::map<std::string, std::vector<std::vector<double>>> readGoldens() {
  std::map<std::string, std::vector<std::vector<double>>> out;
  std::ifstream in(SORAVEX_PAIR_BUILDER_GOLDENS);
  std::string line, name;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    size_t t = 0, j = 0;
    double v = 0.0;
    if (!(s >> name >> t >> j >> v)) continue;
    auto& m = out[name];
    if (m.size() <= t) m.resize(t + 1);
    if (m[t].size() <= j) m[t].resize(j + 1);
    m[t][j] = v;
  }
  return out;
}

// eeg58 with sensor j paired with 57 - j in every forward record.
void buildPaired(scantest::Eeg58Scan& s) {
  s.build("fields");
  for (int64_t v = 0; v < s.nVox; ++v)
    for (int64_t j = 0; j < s.nSns; ++j) s.fwd.getVoxSnsLfx()[v].snsLf[j].chnlID2 = s.nSns - 1 - j;
}

}  // namespace

TEST(GradiometerPairs, HalfDifferenceAndHalfSumAgreeWithNumPyExactly) {
  const auto goldens = readGoldens();
  ASSERT_EQ(goldens.size(), 2u) << SORAVEX_PAIR_BUILDER_GOLDENS;
  scantest::Eeg58Scan s;
  buildPaired(s);
  s.setUp();
  CMDTrialqv* trial = s.pipe.mdTrial;
  ASSERT_NE(trial, nullptr);
  std::vector<double> before;
  for (int j = 0; j < s.nSns; ++j)
    for (int64_t t = 0; t < 3; ++t) before.push_back(trial->getChannel(j)->getDataWave()[t]);
  const struct {
    const char* name;
    PairBuilders::Builder build;
  } cases[] = {{"minus", PairBuilders::minus()}, {"plus", PairBuilders::plus()}};
  for (const auto& c : cases) {
    const auto& expected = goldens.at(c.name);
    for (int64_t v : {0, 143, 291}) {
      const CFISrcSnsLf* record = s.pipe.timInvData->getVxlSnsLf4VxlID(v);
      ASSERT_NE(record, nullptr);
      CMMatrix2Dqv out;
      ASSERT_EQ((s.pipe.*c.build)(record, trial, 0, &out), 1) << c.name;
      ASSERT_EQ(out.m_nRows, 3);
      ASSERT_EQ(out.m_nCols, s.nSns);
      for (int64_t t = 0; t < 3; ++t)
        for (int64_t k = 0; k < s.nSns; ++k)
          ASSERT_EQ(out[t][k], expected[t][record->snsLf[k].chnlID]) << c.name << " " << t << " " << k;
    }
  }
  // The trial is read, never changed.
  size_t i = 0;
  for (int j = 0; j < s.nSns; ++j)
    for (int64_t t = 0; t < 3; ++t) EXPECT_EQ(trial->getChannel(j)->getDataWave()[t], before[i++]);
}

TEST(GradiometerPairs, ThePartnerTravelsWithItsSensorThroughTheSelection) {
  scantest::Eeg58Scan s;
  buildPaired(s);
  s.pipe.timInvData->m_nBeamMode = 1;  // strongest sensors per voxel, reordered
  s.pipe.timInvData->m_nTotalSns = 20;
  s.pipe.timInvData->m_nNormalSns = 20;
  s.pipe.timInvData->m_nKeySns = 10;
  ASSERT_EQ(s.pipe.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
  bool reordered = false;
  for (int64_t v = 0; v < s.nVox; v += 29) {
    const CFISrcSnsLf* r = s.pipe.timInvData->getVxlSnsLf4VxlID(v);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->numSns, 20);
    for (int64_t k = 0; k < r->numSns; ++k) {
      EXPECT_EQ(r->snsLf[k].chnlID2, s.nSns - 1 - r->snsLf[k].chnlID) << v << " " << k;
      reordered = reordered || r->snsLf[k].chnlID != k;
    }
  }
  EXPECT_TRUE(reordered);
  // A copy of a record keeps it; a fresh record has none.
  CFISnsLf copy = s.pipe.timInvData->getVxlSnsLf4VxlID(0)->snsLf[3];
  EXPECT_EQ(copy.chnlID2, s.nSns - 1 - copy.chnlID);
  EXPECT_EQ(CFISnsLf().chnlID2, -1);
}

TEST(GradiometerPairs, ASensorWithoutAPartnerBuildsNothingSilently) {
  scantest::Eeg58Scan s;
  buildPaired(s);
  s.setUp();
  s.pipe.autoConfirm = 0;
  CFISrcSnsLf* record = s.pipe.timInvData->getVxlSnsLf4VxlID(5);
  ASSERT_NE(record, nullptr);
  const struct {
    int64_t partner;
  } cases[] = {{-1}, {58}, {1000}};
  for (const auto& c : cases) {
    record->snsLf[4].chnlID2 = c.partner;
    for (PairBuilders::Builder build : {PairBuilders::minus(), PairBuilders::plus()}) {
      testsupport::MessageBoxRecorder boxes;
      CMMatrix2Dqv out(2, 2);
      out[0][0] = 7.0;
      EXPECT_EQ((s.pipe.*build)(record, s.pipe.mdTrial, 0, &out), 0) << c.partner;
      EXPECT_EQ(out.m_nRows, 2);
      EXPECT_EQ(out[0][0], 7.0);
      EXPECT_EQ(boxes.count(), 0u) << "a channel without data gives 0 without a message";
    }
  }
  // The plain builder does not need partners.
  CMMatrix2Dqv out;
  EXPECT_EQ(s.pipe._36getPSVL_TrlDataSI2MtTimSns(record, s.pipe.mdTrial, 0, &out), 1);
}
