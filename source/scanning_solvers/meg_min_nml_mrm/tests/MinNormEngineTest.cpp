// The engines' per-sample services of the minimum-norm family on a pipeline wired to the eeg58
// fixture: the operator from the pipeline's inverse data, the moments of every voxel and sample,
// their computed field and match values.
#include "source/scanning_solvers/meg_min_nml_mrm/MEGVolumLocal02MNL.h"

#include "source/scan_pipelines/meg_basic_process/tests/ScanFixture.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(MinNormEngine, MomentsAndMatchValuesOfEverySample) {
  scantest::Eeg58Scan s;
  ASSERT_NO_FATAL_FAILURE(s.build("fields"));
  ASSERT_NO_FATAL_FAILURE(s.setUp());
  ASSERT_EQ(s.pipe._37getSrcTrlData2MtxTimSns(0, s.pipe.mdTrial, 0, 2, &s.pipe.dataMtx[0]), 1);
  CMEGVolumLocal02MNLSqv mn;
  mn.methodIndex = CMEGVolumLocal02MNL::kDspm;
  ASSERT_EQ(mn.cai00aInitSrcSnsLfd4MNEr(&s.pipe), 1) << mn.lastError.toUtf8();
  ASSERT_EQ(mn.cai00bInitWavMtx4MomBcmp(), 1);
  ASSERT_EQ(mn.momOverTime[0].m_nRows, 3);
  const CMMatrix2Dqv& d = s.pipe.dataMtx[0];
  // The same estimates for the whole window at once.
  CMMatrix2Dqv dt(d.m_nCols, d.m_nRows);
  for (int64_t t = 0; t < d.m_nRows; ++t)
    for (int64_t j = 0; j < d.m_nCols; ++j) dt[j][t] = d[t][j];
  CMMatrix2Dqv all;
  ASSERT_EQ(mn.applyOperator(dt, &all), 1);
  for (int64_t v : {int64_t{0}, int64_t{17}, s.nVox - 1}) {
    for (int64_t t = 0; t < 3; ++t) {
      SCOPED_TRACE(testing::Message() << "voxel " << v << " sample " << t);
      double values[6] = {};
      int64_t count = 6;
      ASSERT_EQ(mn.cai02getMomSrc4LfdTimDataB(v, t, count, values), 1);
      EXPECT_GT(count, 0);
      double magnitude = 0.0;
      for (int64_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(mn.momOverTime[0][t][k], all[v * 3 + k][t], 1e-12 * std::abs(all[v * 3 + k][t]) + 1e-300);
        magnitude += mn.momOverTime[0][t][k] * mn.momOverTime[0][t][k];
      }
      // The computed field is the voxel's lead field times the moments.
      const CFISrcSnsLf* r = s.pipe.timInvData->getVxlSnsLf4VxlID(v);
      for (int64_t j = 0; j < r->numSns; j += 13) {
        double f = 0.0;
        for (int64_t k = 0; k < 3; ++k) f += r->snsLf[j].lf[k] * mn.momOverTime[0][t][k];
        EXPECT_NEAR(mn.bcmpOverTime[0][t][j], f, 1e-12 * std::abs(f) + 1e-300);
      }
      double value = 0.0;
      ASSERT_EQ(mn.cai04getSrcTimMom(t, count, &value), 1);
      EXPECT_EQ(count, 3);
      EXPECT_NEAR(value, std::sqrt(magnitude), 1e-12 * std::sqrt(magnitude));
    }
  }
  // Outside the voxels or the window there is nothing to give.
  double values[6] = {};
  int64_t count = 6;
  EXPECT_EQ(mn.cai02getMomSrc4LfdTimDataB(s.nVox, 0, count, values), 0);
  EXPECT_EQ(mn.cai02getMomSrc4LfdTimDataB(0, 3, count, values), 0);
}
