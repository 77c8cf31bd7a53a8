// Source orientations from covariances against scipy.linalg.eigh on MNE's lead fields (EEG,
// and CTF MEG, where the lead field has rank 2), and computed fields from moments.
#include "source/solver_core/meg/MCovPos2Mom.h"

#include "source/solver_core/fixture/InverseFixture.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/solver_core/meg/MMomToBcmp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks source orientations against reference vectors from fixtures, and computed fields against
// numbers worked out by hand. Lead fields go from a fixture into a store; each record is copied
// into a matrix for the solver, which writes the orientation into the record's srcDipole.mom.
// Directions are then compared through absCos, and the worst voxel decides. The field tests use
// small records and call two private methods through a friend class.
CMMatrix2Dqv leadField(const CFISrcSnsLf& r) {
  CMMatrix2Dqv L(r.numSns, r.numLf);
  for (int64_t i = 0; i < r.numSns; ++i) {
    for (int64_t k = 0; k < r.numLf; ++k) L[i][k] = r.snsLf[i].lf[k];
  }
  return L;
}

// Gives 1 for parallel and for opposite vectors, whatever their lengths: (1, 0, 0) and (-2, 0, 0)
// give 1. The sign must not count, since an eigenvector is defined only up to sign.
double absCos(const double* a, const double* b) {
  double ab = 0.0, aa = 0.0, bb = 0.0;
  for (int k = 0; k < 3; ++k) {
    ab += a[k] * b[k];
    aa += a[k] * a[k];
    bb += b[k] * b[k];
  }
  return std::fabs(ab) / std::sqrt(aa * bb);
}

}  // namespace

// Stands outside the unnamed namespace because the friend declaration in the header names a global
// class; inside it, this would be a different class without access.
class MomToBcmpPrivateAccess {
 public:
  static int bmea(const CMMomToBcmp02Mom_Lfd& o, int64_t nSns, int64_t nSrc, int64_t nCmp, double** LF,
                  const double* m, const double* b, double* B) {
    return o.getBcmp4MomLfdBmea01(nSns, nSrc, nCmp, LF, m, b, B);
  }
  static int perSource(const CMMomToBcmp02Mom_Lfd& o, int64_t nSns, int64_t nSrc, int64_t nCmp, double*** LF,
                       double** m, double* B) {
    return o.getBcmp4MomLfd03(nSns, nSrc, nCmp, LF, m, B);
  }
};

TEST(CovPos2Mom, OrientationsMatchScipyOnEveryEegVoxel) {
  const inversefixture::Fixture eeg("eeg58");
  ASSERT_TRUE(eeg.ok()) << eeg.error();
  CMDataTimeInverseqv store;
  ASSERT_EQ(inversefixture::loadLeadFields(eeg, store), 1);
  const CMMatrix2Dqv C1 = eeg.matrix("data_cov"), C2 = eeg.matrix("noise_cov"), Ci = eeg.matrix("inv_cov");
  CMMatrix2Dqv Ci2;
  CSFFMatriqv work;
  // The squared inverse covariance is the second matrix of the unit-noise-gain form. Passing null
  // in its place below selects the unit-gain form.
  ASSERT_EQ(work.multiplyAB2C(&Ci, &Ci, &Ci2), 1);
  CMCovPos2Momqv solver;
  // 1 is the largest value absCos can reach, so the minimum over the voxels records the worst
  // match of each method.
  double worst[3] = {1.0, 1.0, 1.0};
  for (int64_t v = 0; v < store.getNumVxl(); ++v) {
    CFISrcSnsLf* r = store.getVxlSnsLf4VxlID(v);
    const CMMatrix2Dqv L = leadField(*r);
    ASSERT_EQ(solver._s08Cov2SrcOrnXYZ(&C1, &C2, &L, r), 1) << v;
    // Reference orientations are packed three values to a voxel, hence the offset 3 * v. Each
    // solver call overwrites mom, so it is compared before the next call.
    worst[0] = std::min(worst[0], absCos(r->srcDipole.mom, eeg.values("orient_ratio") + 3 * v));
    ASSERT_EQ(solver._s09Cov2SrcOrn(&Ci, &Ci2, &L, r), 1) << v;
    worst[1] = std::min(worst[1], absCos(r->srcDipole.mom, eeg.values("orient_ung") + 3 * v));
    ASSERT_EQ(solver._s09Cov2SrcOrn(&Ci, nullptr, &L, r), 1) << v;
    worst[2] = std::min(worst[2], absCos(r->srcDipole.mom, eeg.values("orient_ug") + 3 * v));
    EXPECT_NEAR(std::hypot(r->srcDipole.mom[0], r->srcDipole.mom[1], r->srcDipole.mom[2]), 1.0, 1e-12);
  }
  EXPECT_GE(worst[0], 1.0 - 1e-10) << "power ratio of two covariances";
  EXPECT_GE(worst[1], 1.0 - 1e-10) << "unit-noise-gain maximum power";
  EXPECT_GE(worst[2], 1.0 - 1e-10) << "unit-gain maximum power";
  // At the simulated source the power-ratio orientation is the true one.
  const int64_t source = static_cast<int64_t>(eeg.number("source"));
  CFISrcSnsLf* r = store.getVxlSnsLf4VxlID(source);
  const CMMatrix2Dqv L = leadField(*r);
  ASSERT_EQ(solver._s08Cov2SrcOrnXYZ(&C1, &C2, &L, r), 1);
  // 0.09 + 0.25 + 0.64 = 0.98, so this is (0.3, 0.5, 0.8) at unit length.
  const double truth[3] = {0.3 / std::sqrt(0.98), 0.5 / std::sqrt(0.98), 0.8 / std::sqrt(0.98)};
  // Compared with the simulated direction instead of the scipy result, so the bound is loose: a
  // cosine of 0.99 allows about 8 degrees.
  EXPECT_GT(absCos(r->srcDipole.mom, truth), 0.99);
}

TEST(CovPos2Mom, ARankTwoMegLeadFieldGivesTheOrientationInItsRange) {
  const inversefixture::Fixture meg("ctf75");
  ASSERT_TRUE(meg.ok()) << meg.error();
  CMDataTimeInverseqv store;
  ASSERT_EQ(inversefixture::loadLeadFields(meg, store), 1);
  const CMMatrix2Dqv C1 = meg.matrix("cov1"), C2 = meg.matrix("cov2");
  CMCovPos2Momqv solver;
  double worst = 1.0;
  for (int64_t v = 0; v < store.getNumVxl(); ++v) {
    CFISrcSnsLf* r = store.getVxlSnsLf4VxlID(v);
    const CMMatrix2Dqv L = leadField(*r);
    // The rank-2 lead field makes the three-component problem singular, yet success is expected. A
    // covariance that is itself singular must give 0, as the small cases check.
    ASSERT_EQ(solver._s08Cov2SrcOrnXYZ(&C1, &C2, &L, r), 1) << v;
    worst = std::min(worst, absCos(r->srcDipole.mom, meg.values("orient_ratio") + 3 * v));
    // The orientation is tangential: perpendicular to the radius from the sphere centre.
    const double* p = meg.values("source_pos") + 3 * v;
    const double radial[3] = {p[0], p[1], p[2] - 0.04};
    // A cosine near 0 means the moment has no radial part.
    EXPECT_LT(absCos(r->srcDipole.mom, radial), 1e-6) << v;
  }
  EXPECT_GE(worst, 1.0 - 1e-10);
}

TEST(CovPos2Mom, SmallCasesSingularCovariancesAndTangentialSources) {
  CMCovPos2Momqv solver;
  CMMatrix2Dqv I, C1(3, 3);
  I.identityMN(3, 3);
  const double c[3][3] = {{2, 1, 0}, {1, 3, 1}, {0, 1, 5}};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) C1[i][j] = c[i][j];
  }
  CFISrcSnsLf r;
  ASSERT_EQ(r.initSnsLfx(3, 3), 1);
  // With identity matrices for the second covariance and the lead field, the problem reduces to
  // the ordinary eigenproblem of C1.
  ASSERT_EQ(solver._s08Cov2SrcOrnXYZ(&C1, &I, &I, &r), 1);
  // The eigenvector of C1 for its largest eigenvalue: C1 o = lambda o with unit o.
  const double* o = r.srcDipole.mom;
  double lambda = 0.0;
  // Row 0 of C1 o = lambda o, divided by o[0], yields lambda. The loop below then requires all
  // three rows to agree with that one value, which only an eigenvector satisfies.
  for (int j = 0; j < 3; ++j) lambda += C1[0][j] * o[j] / o[0];
  for (int i = 0; i < 3; ++i) {
    double co = 0.0;
    for (int j = 0; j < 3; ++j) co += C1[i][j] * o[j];
    EXPECT_NEAR(co, lambda * o[i], 1e-12);
  }
  // The three eigenvalues add up to 10, the trace 2 + 3 + 5.
  EXPECT_NEAR(lambda, 5.46050487, 1e-8) << "the largest of 1.30, 3.24 and 5.46";
  // B singular by the covariance (not by the lead field): 0, the orientation unchanged.
  CMMatrix2Dqv zero(3, 3);
  // A unit vector cannot hold 42, so finding it afterwards shows that the failed call wrote
  // nothing here.
  r.srcDipole.mom[0] = 42.0;
  EXPECT_EQ(solver._s08Cov2SrcOrnXYZ(&C1, &zero, &I, &r), 0);
  EXPECT_EQ(r.srcDipole.mom[0], 42.0);
  // Two tangential components: v0 t1 + v1 t2 with the closed-form eigenvector.
  CMMatrix2Dqv L2(3, 2), I3;
  // Sensor 0 sees only the first component and sensor 1 only the second, so the powers are C[0][0]
  // = 1 and C[1][1] = 4. The second component wins, v = (0, 1), and the moment is t2, the x axis.
  L2[0][0] = 1.0;
  L2[1][1] = 1.0;
  I3.identityMN(3, 3);
  r.frame.q[0][0] = 0.0;
  r.frame.q[0][1] = 0.0;
  r.frame.q[0][2] = 1.0;  // t1 = z
  r.frame.q[1][0] = 1.0;
  r.frame.q[1][1] = 0.0;
  r.frame.q[1][2] = 0.0;  // t2 = x
  CMMatrix2Dqv C(3, 3);
  C[0][0] = 1.0;
  C[1][1] = 4.0;  // more power on the second component
  C[2][2] = 1.0;
  ASSERT_EQ(solver._s08Cov2SrcOrnXZ(&C, &I3, &L2, &r), 1);
  EXPECT_NEAR(std::fabs(r.srcDipole.mom[0]), 1.0, 1e-12) << "the second component is t2 = x";
  EXPECT_NEAR(r.srcDipole.mom[2], 0.0, 1e-12);
  // Two rows against a lead field of three sensors: mismatched sizes are refused.
  CMMatrix2Dqv wrong(2, 2);
  EXPECT_EQ(solver._s08Cov2SrcOrnXYZ(&wrong, &I3, &I3, &r), 0);
  EXPECT_EQ(solver._s09Cov2SrcOrn(&I3, nullptr, &L2, nullptr), 0);
}

TEST(MomToBcmp, FieldsFromLeadFieldsPairsAndUnitMoments) {
  CMMomToBcmpqv bcmp;
  CFISrcSnsLf r;
  ASSERT_EQ(r.initSnsLfx(3, 3), 1);
  const double lf[3][3] = {{1, 0, 2}, {0, 1, -1}, {3, 1, 0}};
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 3; ++k) r.snsLf[i].lf[k] = lf[i][k];
  }
  // By hand: 1*3 + 2*4 = 11, -1*4 = -4 and 3*3 = 9.
  double m[3] = {3, 0, 4}, B[3] = {0, 0, 0};
  ASSERT_EQ(bcmp.getBcmp4MomLfd01(&r, m, B), 1);
  EXPECT_EQ(B[0], 11.0);
  EXPECT_EQ(B[1], -4.0);
  EXPECT_EQ(B[2], 9.0);
  ASSERT_EQ(bcmp.getBcmp4MomLfd01X(&r, m), 1);
  EXPECT_EQ(r.snsLf[2].bcmp, 9.0);
  double g[3];
  ASSERT_EQ(bcmp.getBcmpGrd4MomLfd01(&r, m, g), 1);
  EXPECT_EQ(g[0], 11.0 - (-4.0));  // (0, 1)
  EXPECT_EQ(g[1], 11.0 - 9.0);     // (0, 2)
  EXPECT_EQ(g[2], -4.0 - 9.0);     // (1, 2)
  ASSERT_EQ(bcmp.getBcmp4MomUnitLfd01(&r, m, B), 1);
  // The squares of (3, 0, 4) sum to 25 over three components. The field is linear in m, so B[0]
  // shrinks by the same factor, from 11 to 11 / s.
  const double s = std::sqrt(25.0 / 3.0);
  EXPECT_NEAR(m[0], 3.0 / s, 1e-15);
  EXPECT_NEAR(m[2], 4.0 / s, 1e-15);
  EXPECT_NEAR(B[0], 11.0 / s, 1e-14);
  // The 7s reveal any write to B when the zero moment is refused.
  double zero[3] = {0, 0, 0}, untouched[3] = {7, 7, 7};
  EXPECT_EQ(bcmp.getBcmp4MomUnitLfd01(&r, zero, untouched), 0);
  EXPECT_EQ(untouched[0], 7.0);
  EXPECT_EQ(bcmp.getBcmp4MomLfd01(nullptr, m, B), 0);
  // Scaled to the measured range; a zero computed range is refused.
  double row0[6] = {1, 0, 0, 0, 0, 0}, row1[6] = {0, 0, 0, 2, 0, 0};
  double* LF[2] = {row0, row1};
  // The computed field is (1, 2). Its range is 2, not 1, because zero is included; b spans 6, so
  // the factor is 3 and the result (3, 6). Only the scale is matched: the field is not shifted
  // towards b.
  const double mom[6] = {1, 0, 0, 1, 0, 0}, b[2] = {-3.0, 3.0};
  double out[2];
  ASSERT_EQ(MomToBcmpPrivateAccess::bmea(bcmp, 2, 2, 3, LF, mom, b, out), 1);
  EXPECT_EQ(out[0], 3.0);  // f = (1, 2), range 2 against 6
  EXPECT_EQ(out[1], 6.0);
  const double none[6] = {};
  EXPECT_EQ(MomToBcmpPrivateAccess::bmea(bcmp, 2, 2, 3, LF, none, b, out), 0);
  // Each source has its own matrix of sensors by components. Sensor 0 gets 1 + 2 = 3 from the
  // first source and 1 * 2 = 2 from the second; sensor 1 gets nothing, as its nonzero entries meet
  // zero moment components.
  double s0[2][3] = {{1, 2, 0}, {0, 0, 1}}, s1[2][3] = {{1, 1, 1}, {2, 0, 0}};
  double* src0[2] = {s0[0], s0[1]};
  double* src1[2] = {s1[0], s1[1]};
  double** per[2] = {src0, src1};
  double m0[3] = {1, 1, 0}, m1[3] = {0, 0, 2};
  double* moments[2] = {m0, m1};
  ASSERT_EQ(MomToBcmpPrivateAccess::perSource(bcmp, 2, 2, 3, per, moments, out), 1);
  EXPECT_EQ(out[0], 3.0 + 2.0);
  EXPECT_EQ(out[1], 0.0 + 0.0);
}

TEST(MomToBcmp, CopiesKeepTheSourceButNotTheWorkVector) {
  CMMomToBcmpqv a;
  a.m_nValue = 5;
  a.m_source.pos[2] = 9.0;
  // The work vector must hold data before the copy; otherwise an empty one in b would prove
  // nothing.
  ASSERT_NE(a.m_work.checkInitData(4, true), nullptr);
  CMMomToBcmpqv b(a);
  EXPECT_EQ(b.m_nValue, 5);
  EXPECT_EQ(b.m_source.pos[2], 9.0);
  EXPECT_EQ(b.m_work.getData(), nullptr);
}
