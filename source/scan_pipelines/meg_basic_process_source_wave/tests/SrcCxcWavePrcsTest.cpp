#include "source/scan_pipelines/meg_basic_process_source_wave/SrcCxcWavePrcs.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/solver_core/basic/SrcSnsBcm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

CFISrcSnsLf voxel(const std::vector<std::vector<double>>& lf) {
  CFISrcSnsLf v;
  EXPECT_EQ(v.initSnsLfx(static_cast<int64_t>(lf.size()), static_cast<int64_t>(lf[0].size())), 1);
  for (size_t j = 0; j < lf.size(); ++j) {
    v.snsLf[j].chnlID = static_cast<int64_t>(j);
    v.snsLf[j].snsID = static_cast<int64_t>(j);
    for (size_t k = 0; k < lf[j].size(); ++k) v.snsLf[j].lf[k] = lf[j][k];
  }
  return v;
}

}  // namespace

TEST(SrcCxcWavePrcs, PairsAreHalfDifferencesAboveTheDiagonalAndHalfSumsOnAndBelow) {
  const CFISrcSnsLf v = voxel({{2, 0}, {0, 2}});
  std::vector<CSrcSnsPairLf> pairs;
  ASSERT_EQ(CSrcCxcWavePrcs::grdAddSub4srcSnsLf(&v, pairs), 1);
  ASSERT_EQ(pairs.size(), 4u);
  struct Want {
    size_t at;
    double a, b;
    int mode;
    int64_t first, second;
  };
  const Want want[] = {{0, 2, 0, 1, 0, 0}, {1, 1, -1, 0, 0, 1}, {2, 1, 1, 1, 1, 0}, {3, 0, 2, 1, 1, 1}};
  for (const Want& w : want) {
    EXPECT_EQ(pairs[w.at].lf, (std::vector<double>{w.a, w.b})) << w.at;
    EXPECT_EQ(pairs[w.at].mode, w.mode) << w.at;
    EXPECT_EQ(pairs[w.at].chnl1, w.first) << w.at;
    EXPECT_EQ(pairs[w.at].chnl2, w.second) << w.at;
  }
  EXPECT_DOUBLE_EQ(pairs[1].strength, 1.0);
  CFISrcSnsBcm values, out;
  ASSERT_EQ(values.checkInitSnsBcm(2), 1);
  values.snsBcm[0].bcmp = 2;
  values.snsBcm[1].bcmp = 0;
  ASSERT_EQ(CSrcCxcWavePrcs::grdAddSub4srcSnsBcm(&values, &out), 1);
  ASSERT_EQ(out.numSns, 4);
  const double bcm[4] = {2, 1, 1, 0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out.snsBcm[i].bcmp, bcm[i]) << i;
  EXPECT_EQ(out.snsBcm[1].pairSign, 0);
  EXPECT_EQ(out.snsBcm[2].pairSign, 1);
  CFISrcSnsBcm empty;
  EXPECT_EQ(CSrcCxcWavePrcs::grdAddSub4srcSnsBcm(&empty, &out), 0);
}

// Picks: the strongest by strength first, then per component the largest magnitudes; counts
// above the pair count take every pair once.
TEST(SrcCxcWavePrcs, PicksKeepTheStrongestPairs) {
  const CFISrcSnsLf v = voxel({{1, 0.1}, {4, -0.3}, {-2, 0.2}, {0.5, 3}});
  std::vector<CSrcSnsPairLf> pairs;
  ASSERT_EQ(CSrcCxcWavePrcs::grdAddSub4srcSnsLf(&v, pairs), 1);
  std::vector<int64_t> byStrength(pairs.size());
  for (size_t i = 0; i < pairs.size(); ++i) byStrength[i] = static_cast<int64_t>(i);
  std::stable_sort(byStrength.begin(), byStrength.end(),
                   [&](int64_t a, int64_t b) { return pairs[a].strength > pairs[b].strength; });
  const std::vector<int64_t> five = CSrcCxcWavePrcs::pickPairs(pairs, 5, 0);
  EXPECT_EQ(five, std::vector<int64_t>(byStrength.begin(), byStrength.begin() + 5));
  for (size_t k = 1; k < five.size(); ++k) EXPECT_GE(pairs[five[k - 1]].strength, pairs[five[k]].strength);
  const std::vector<int64_t> vec = CSrcCxcWavePrcs::pickPairs(pairs, 0, 1);
  ASSERT_EQ(vec.size(), 2u);
  EXPECT_EQ(pairs[vec[0]].lf[0], 4.0) << "largest |component 0|: sensor 1 itself";
  EXPECT_EQ(pairs[vec[1]].lf[1], 3.0) << "largest |component 1|: sensor 3 itself";
  EXPECT_EQ(CSrcCxcWavePrcs::pickPairs(pairs, 100, 0).size(), pairs.size());
}

TEST(SrcCxcWavePrcs, PairWavesOfTheWindow) {
  CMDTrialqv trial;
  ASSERT_EQ(trial.allocateChannels(2), 1);
  const double x0[3] = {9, 2, 4}, x1[3] = {9, 0, 2};
  for (int j = 0; j < 2; ++j) {
    double* x = new double[3];
    std::copy(j == 0 ? x0 : x1, (j == 0 ? x0 : x1) + 3, x);
    ASSERT_EQ(trial.getChannel(j)->setSizeData(3, x), 3);
  }
  const CFISrcSnsLf v = voxel({{1}, {1}});
  CSrcCxcWavePrcs p;
  ASSERT_EQ(p.setMSnsSnsTim4AllSrcScan4Trl(&v, &trial, 1, 2), 1);
  ASSERT_EQ(p.pairTime.samples, 2);
  ASSERT_EQ(p.pairTime.sensors, 2);
  const std::vector<double> want = {2, 4, 1, 1, 1, 3, 0, 2};  // [0][0], [0][1], [1][0], [1][1]
  EXPECT_EQ(p.pairTime.v, want);
  EXPECT_EQ(p.setMSnsSnsTim4AllSrcScan4Trl(&v, &trial, 1, 3), 0) << "window past the trial";
  const CFISrcSnsLf three = voxel({{1}, {1}, {1}});
  EXPECT_EQ(p.setMSnsSnsTim4AllSrcScan4Trl(&three, &trial, 0, 2), 0);
  EXPECT_EQ(p.lastMessage, CString("The forward and inverse data must have the same number of channels!"));
  srcscan::setMemoryLimitForTests(16.0);
  EXPECT_EQ(p.setMSnsSnsTim4AllSrcScan4Trl(&v, &trial, 0, 2), 0);
  srcscan::setMemoryLimitForTests(0);
  EXPECT_EQ(p.lastMessage.Left(22), CString("Not enough memory for "));
}
