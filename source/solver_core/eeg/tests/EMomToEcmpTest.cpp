// Potentials from moments through the EEG forward model and through the lead field agree, the
// unit-moment form normalises first, and the covariance orientations of electrode records are
// those of scipy.linalg.eigh on MNE's EEG lead fields.
#include "source/solver_core/eeg/EInverseqv.h"

#include "core/sensors/electric/EEGelectrode.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "outside/matrix_work/SFFMatri.h"
#include "source/eeg_forward_leadfield/MeDataForward.h"
#include "source/solver_core/eeg/EDataTimeInverse.h"
#include "source/solver_core/fixture/InverseFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The centre is off the origin, so electrodes, grid and sphere model below must all be placed
// relative to it.
const double kCentre[3] = {1.0, 42.0, -2.0};

// 24 electrodes on a sphere of radius 95 about kCentre, sources on a 3 x 3 x 3 grid inside.
struct Rig {
  // EXPECT is used because fatal assertions contain a return with a value that a constructor does
  // not allow. The order counts: the channels and the grid are handed to data before
  // prepare4VoxSnsLfdScan builds on them.
  Rig() {
    EXPECT_EQ(trial.allocateChannels(24), 1);
    const double samples[2] = {0, 0};
    for (int i = 0; i < 24; ++i) {
      CMDChannelqv* c = trial.getChannel(i);
      c->addData(2, samples);
      EXPECT_EQ(c->setGeomType(CMDChannel::geomEEGElectrode), 1);
      c->setChannelType(302);
      CEEGelectrodeqv* e = c->getEegElectrode(0);
      // y falls in even steps from 0.98125 to 0.11875 while the angle a turns on, so the
      // electrodes spiral over the half with positive y. s completes u to length 1: s * s + y * y
      // = 1.
      const double y = 1.0 - 0.9 * (i + 0.5) / 24, s = std::sqrt(1 - y * y), a = 2.399963229728653 * i;
      const double u[3] = {s * std::cos(a), y, s * std::sin(a)};
      for (int k = 0; k < 3; ++k) e->position[k] = kCentre[k] + 95.0 * u[k];
    }
    CGrid3D g;
    g.width = g.height = g.depth = 3;
    // Starting 30 before the centre with three steps of 30 puts the points at -30, 0 and 30 on
    // each axis. The corners lie 30 * sqrt(3), about 52, from the centre, well inside the radius
    // of 95.
    g.startX = kCentre[0] - 30;
    g.startY = kCentre[1] - 30;
    g.startZ = kCentre[2] - 30;
    g.step = 30;
    g.getTotalGrid();
    EXPECT_EQ(data.initFwdPosGrd(&g), 1);
    EXPECT_EQ(data.initFwdChn(nullptr, &trial, 0, 0, 0), 1);
    data.sphereModel = 1;
    data.userSphere.setSphere(kCentre[0], kCentre[1], kCentre[2], 95.0);
    data.constrained = 0;
    EXPECT_EQ(data.prepare4VoxSnsLfdScan(3), 1);
  }
  CMDTrialqv trial;
  CMeDataForwardqv data;
};

// The sign is dropped because an eigenvector is defined only up to its sign: {1, 0, 0} against
// {-2, 0, 0} gives 1. Neither vector may be zero.
double absCos(const double* a, const double* b) {
  double ab = 0, aa = 0, bb = 0;
  for (int k = 0; k < 3; ++k) {
    ab += a[k] * b[k];
    aa += a[k] * a[k];
    bb += b[k] * b[k];
  }
  return std::fabs(ab) / std::sqrt(aa * bb);
}

}  // namespace

TEST(EMomToEcmp, ForwardModelAndLeadFieldGiveThePotentials) {
  Rig rig;
  CEMomToEcmpqv model;
  model.threadCount = 1;
  // The lead fields of the whole grid are computed first; the record fetched next is what
  // getBcmp4MomLfd01 multiplies with the moment.
  ASSERT_EQ(model.gridDewarLfd(&rig.data), 1);
  CFISrcElectrodeLf* r = rig.data.getVoxSnsLfx4ID(13);
  ASSERT_NE(r, nullptr);
  const double m[3] = {2e-8, -1e-8, 3e-8};
  std::vector<double> byModel(24), byLeadField(24);
  ASSERT_EQ(model.getBcmp4MomFwd01(&rig.data, r, m, byModel.data()), 1);
  ASSERT_EQ(model.getBcmp4MomLfd01(r, m, byLeadField.data()), 1);
  double scale = 0.0, worst = 0.0;
  for (int i = 0; i < 24; ++i) scale = std::max(scale, std::fabs(byLeadField[i]));
  // Errors are measured against the largest potential, so an electrode whose potential is close to
  // zero does not blow up the ratio.
  for (int i = 0; i < 24; ++i) worst = std::max(worst, std::fabs(byModel[i] - byLeadField[i]) / scale);
  EXPECT_LT(worst, 1e-10);
  EXPECT_EQ(r->snsLf[4].bcmp, byModel[4]) << "kept in the record";

  double unit[3] = {2.0, -1.0, 3.0};
  ASSERT_EQ(model.getBcmp4MomUnitLfd01(r, unit, byLeadField.data()), 1);
  // The moment is rescaled in place to a squared length of 3, not 1: {2, -1, 3} has 14 and is
  // multiplied by sqrt(3 / 14).
  EXPECT_NEAR(unit[0] * unit[0] + unit[1] * unit[1] + unit[2] * unit[2], 3.0, 1e-12);
  // A zero moment has no direction to normalise, so the call refuses it.
  double zero[3] = {0, 0, 0};
  EXPECT_EQ(model.getBcmp4MomUnitLfd01(r, zero, byLeadField.data()), 0);
  EXPECT_EQ(model.getBcmp4MomFwd01(&rig.data, nullptr, m, byModel.data()), 0);
}

TEST(ECovPos2Mom, OrientationsOfElectrodeRecordsAgreeWithScipy) {
  const inversefixture::Fixture eeg("eeg58");
  ASSERT_TRUE(eeg.ok()) << eeg.error();
  const std::vector<int64_t> shape = eeg.shape("gain");
  const int64_t nSns = shape[0], nVox = shape[1] / 3;
  const double* g = eeg.values("gain");
  const CMMatrix2Dqv C1 = eeg.matrix("data_cov"), C2 = eeg.matrix("noise_cov"), Ci = eeg.matrix("inv_cov");
  CMMatrix2Dqv Ci2;
  CSFFMatriqv work;
  // Ci2 is the inverse covariance times itself, needed as the second matrix of the first
  // _s09Cov2SrcOrn call below.
  ASSERT_EQ(work.multiplyAB2C(&Ci, &Ci, &Ci2), 1);
  CECovPos2Momqv solver;
  // 1 is the largest absolute cosine there is, so each std::min can only lower the value to the
  // worst voxel seen.
  double worst[3] = {1.0, 1.0, 1.0};
  for (int64_t v = 0; v < nVox; v += 7) {
    CFISrcElectrodeLf r;
    ASSERT_EQ(r.initSnsLfx(nSns, 3), 1);
    CMMatrix2Dqv L(nSns, 3);
    for (int64_t j = 0; j < nSns; ++j)
      for (int k = 0; k < 3; ++k) L[j][k] = g[j * shape[1] + 3 * v + k];
    // All three solver calls write the orientation to r.srcDipole.mom, so each result has to be
    // compared before the next call replaces it.
    ASSERT_EQ(solver._s08Cov2SrcOrnXYZ(&C1, &C2, &L, &r), 1);
    worst[0] = std::min(worst[0], absCos(r.srcDipole.mom, eeg.values("orient_ratio") + 3 * v));
    ASSERT_EQ(solver._s09Cov2SrcOrn(&Ci, &Ci2, &L, &r), 1);
    worst[1] = std::min(worst[1], absCos(r.srcDipole.mom, eeg.values("orient_ung") + 3 * v));
    // Passing null for the second matrix selects another orientation, the one held against
    // orient_ug instead of orient_ung.
    ASSERT_EQ(solver._s09Cov2SrcOrn(&Ci, nullptr, &L, &r), 1);
    worst[2] = std::min(worst[2], absCos(r.srcDipole.mom, eeg.values("orient_ug") + 3 * v));
  }
  for (double w : worst) EXPECT_GE(w, 1.0 - 1e-10);
  EXPECT_EQ(solver._s08Cov2SrcOrnXYZ(&C1, &C2, nullptr, nullptr), 0);
}

class MomToEcmpPrivateAccess {
 public:
  static int sources(const CEMomToEcmp02Mom_Lfd& o, int64_t nSns, int64_t nSrc, int64_t nCmp, double** LF,
                     const double* m, double* E) {
    return o.getBcmp4MomLfd02(nSns, nSrc, nCmp, LF, m, E);
  }
  static int matrices(const CEMomToEcmp02Mom_Lfd& o, int64_t nSns, int64_t nSrc, int64_t nCmp, double*** LF,
                      double** m, double* E) {
    return o.getBcmp4MomLfd03(nSns, nSrc, nCmp, LF, m, E);
  }
  static int inRange(const CEMomToEcmp02Mom_Lfd& o, int64_t nSns, int64_t nSrc, int64_t nCmp, double** LF,
                     const double* m, const double* b, double* E) {
    return o.getBcmp4MomLfdBmea01(nSns, nSrc, nCmp, LF, m, b, E);
  }
};

// Potentials into the record, electrode-pair differences and the forms over several sources,
// as the MEG operator computes fields.
TEST(CEMomToEcmp, RecordPairAndMultiSourcePotentials) {
  CFISrcElectrodeLf r;
  ASSERT_EQ(r.initSnsLfx(3, 2), 1);
  const double lf[3][2] = {{1, 2}, {-1, 0.5}, {3, -2}};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 2; ++k) r.snsLf[i].setLf(k, lf[i][k]);
  CEMomToEcmpqv o;
  const double m[2] = {2.0, -1.0};
  // Each potential is the record's row times m: 2 * 1 - 1 * 2 = 0, 2 * -1 - 1 * 0.5 = -2.5 and 2 *
  // 3 - 1 * -2 = 8.
  ASSERT_EQ(o.getBcmp4MomLfd01X(&r, m), 1);
  EXPECT_EQ(r.snsLf[0].bcmp, 0.0);
  EXPECT_EQ(r.snsLf[1].bcmp, -2.5);
  EXPECT_EQ(r.snsLf[2].bcmp, 8.0);
  double g[3];
  // Three electrodes give three pairs, each the lower index minus the higher one: 0 - (-2.5) =
  // 2.5. g must have room for all pairs.
  ASSERT_EQ(o.getBcmpGrd4MomLfd01(&r, m, g), 1);
  EXPECT_EQ(g[0], 2.5);   // (0, 1)
  EXPECT_EQ(g[1], -8.0);  // (0, 2)
  EXPECT_EQ(g[2], -10.5);  // (1, 2)
  EXPECT_EQ(o.getBcmpGrd4MomLfd01(nullptr, m, g), 0);

  double rows[2][6] = {{1, 0, 0, 0, 2, 0}, {0, 1, 0, 1, 0, 0}};
  double* LF[2] = {rows[0], rows[1]};
  // Sources lie three values apart even when only two components are used, so both 9s must be
  // skipped. The first row gives 1 * 1 + 2 * 4 = 9, the second 1 * 2 + 1 * 3 = 5.
  const double mom[6] = {1, 2, 9, 3, 4, 9};
  double E[2];
  ASSERT_EQ(MomToEcmpPrivateAccess::sources(o, 2, 2, 2, LF, mom, E), 1);
  EXPECT_EQ(E[0], 9.0);
  EXPECT_EQ(E[1], 5.0);
  const double b[2] = {0.0, 2.0};
  // The potentials 9 and 5 are scaled to the size of b: the factor is 2 / 9, so 9 becomes 2 and 5
  // becomes 10 / 9.
  ASSERT_EQ(MomToEcmpPrivateAccess::inRange(o, 2, 2, 2, LF, mom, b, E), 1);
  EXPECT_DOUBLE_EQ(E[0], 2.0);
  EXPECT_DOUBLE_EQ(E[1], 10.0 / 9.0);
  const double none[6] = {};
  // A zero moment gives zero potentials, for which no scale factor exists.
  EXPECT_EQ(MomToEcmpPrivateAccess::inRange(o, 2, 2, 2, LF, none, b, E), 0);
  double s0[2][1] = {{2}, {1}}, s1[2][1] = {{-1}, {4}};
  double* m0[2] = {s0[0], s0[1]};
  double* m1[2] = {s1[0], s1[1]};
  double** perSource[2] = {m0, m1};
  double w0[1] = {3}, w1[1] = {2};
  double* ms[2] = {w0, w1};
  // Here each source has its own electrode by component matrix and its own moment, and the
  // products are summed: 2 * 3 - 1 * 2 = 4 and 1 * 3 + 4 * 2 = 11.
  ASSERT_EQ(MomToEcmpPrivateAccess::matrices(o, 2, 2, 1, perSource, ms, E), 1);
  EXPECT_EQ(E[0], 4.0);
  EXPECT_EQ(E[1], 11.0);
  EXPECT_EQ(MomToEcmpPrivateAccess::sources(o, 2, 0, 2, LF, mom, E), 0);
}
