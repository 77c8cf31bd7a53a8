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

class MnlPrivateAccess {
 public:
  static int magnitude(CMEGVolumLocal02MNLSqv& mn, int64_t v, int64_t t, int& flag, double* pair) {
    return mn.cai02getMomSrc4LfdTimDataA(v, t, flag, pair);
  }
};

// The whole-volume and cube layers on the pipeline: sizes, the whole-volume lead field, the
// cube lead field with its pseudo-inverse, the cube prior, the set-up's refusal without a
// forward model, and the magnitude pair of a sample's moment.
TEST(MinNormEngine, WholeVolumeAndCubeLayers) {
  scantest::Eeg58Scan s;
  ASSERT_NO_FATAL_FAILURE(s.build("fields"));
  ASSERT_NO_FATAL_FAILURE(s.setUp());
  CMEGVolumLocal02MNLSqv mn;
  EXPECT_EQ(mn.MNL02ImagInit(), 0);
  mn.pipeline = &s.pipe;
  const int64_t S = s.nSns, U = 3 * s.nVox;
  ASSERT_EQ(mn.MNL02ImagInit(), 1);
  EXPECT_EQ(mn.volumeMomOverTime.m_nRows * 10 + mn.volumeMomOverTime.m_nCols, U * 10 + 3);
  ASSERT_EQ(mn.initMtrx4CmptGmne(), 1);
  EXPECT_EQ(mn.G.m_nRows * 1000 + mn.G.m_nCols, 3 * 1000 + S);
  ASSERT_EQ(mn._07getMGsnsVxlf4All(), 1);
  ASSERT_EQ(mn.L.m_nCols, U);
  EXPECT_EQ(mn.L[5][3 * 17 + 2], s.pipe.timInvData->getVxlSnsLf4VxlID(17)->snsLf[5].lf[2]);
  ASSERT_EQ(mn._07IdentCovSrc4img(), 1);
  EXPECT_EQ(mn.R[U - 1][U - 1], 1.0);
  EXPECT_EQ(mn.R[0][1], 0.0);

  int status = 0;
  EXPECT_EQ(mn.gridSrcScanMNL_AllSns02(0, 0, 0, nullptr, status, nullptr), 0) << "no cube size";
  mn.cubeSize = 2;
  ASSERT_EQ(mn._21getPrioVxlfCov4CubScn(), 1);
  EXPECT_EQ(mn.cubeComponents, 8 * 3);
  EXPECT_EQ(mn.R.m_nRows, 24);
  // The grid is nVox x 1 x 1: the cube from voxel 4 holds voxels 4 and 5.
  ASSERT_EQ(mn.gridSrcScanMNL_AllSns01(4, 0, 0, nullptr, status, nullptr), 1);
  ASSERT_EQ(mn.L.m_nCols, 6);
  EXPECT_EQ(mn.L[7][3 + 1], s.pipe.timInvData->getVxlSnsLf4VxlID(5)->snsLf[7].lf[1]);
  ASSERT_EQ(mn.Lpinv.m_nRows, 6);
  // L+ L is the identity of the cube's (full-rank) columns.
  for (int a = 0; a < 6; ++a)
    for (int b = 0; b < 6; ++b) {
      double x = 0.0;
      for (int64_t j = 0; j < S; ++j) x += mn.Lpinv[a][j] * mn.L[j][b];
      EXPECT_NEAR(x, a == b ? 1.0 : 0.0, 1e-8) << a << " " << b;
    }
  mn.cubeSize = CMEGVolumLocal::findMaxSrcCubeSize4SnsLf(S, 3) + 1;
  EXPECT_EQ(mn._21getPrioVxlfCov4CubScn(), 0);
  EXPECT_EQ(mn.MNL02ScnInit(), 0) << "the fixture has no forward model to compute lead fields with";
  EXPECT_EQ(mn._22getMNosCov4CubScn(0, 0, 0, nullptr), 1);

  // The magnitude pair of a sample's moment.
  ASSERT_EQ(s.pipe._37getSrcTrlData2MtxTimSns(0, s.pipe.mdTrial, 0, 2, &s.pipe.dataMtx[0]), 1);
  ASSERT_EQ(mn.cai00aInitSrcSnsLfd4MNEr(&s.pipe), 1) << mn.lastError.toUtf8();
  ASSERT_EQ(mn.cai00bInitWavMtx4MomBcmp(), 1);
  int flag = -1;
  double pair[2] = {-1, -1};
  ASSERT_EQ(MnlPrivateAccess::magnitude(mn, 17, 1, flag, pair), 1);
  const double* m = mn.momOverTime[0][1];
  const double n = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
  EXPECT_EQ(flag, 1);
  EXPECT_DOUBLE_EQ(pair[1], n);
  EXPECT_DOUBLE_EQ(pair[0], 1.0 / n);
  EXPECT_EQ(MnlPrivateAccess::magnitude(mn, s.nVox, 1, flag, pair), 0);
}
