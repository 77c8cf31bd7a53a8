// The spectral beamformer: source power against MNE's DICS, the eigen-space, the lead-field
// operations and beam space, the operations shared with the time-domain chain, the facade.
#include "source/meg_beam_former_spectrum/BeamFormerSpctm.h"

#include "source/meg_beam_former_spectrum/MEGBeamformerSpctmFace.h"
#include "source/meg_beamformer/VirtualSns.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/solver_core/fixture/InverseFixture.h"
#include "source/solver_core/spectrum/MDataSpctm.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

using inversefixture::Fixture;

// The references of scripts/make_spectral_beamformer_goldens.py live next to these tests.
Fixture spectralGoldens() { return Fixture("../../../meg_beam_former_spectrum/tests/data/dics58"); }

CMMatrix2Dqv fromEigen(const Eigen::MatrixXd& M) {
  CMMatrix2Dqv out(M.rows(), M.cols());
  for (int64_t r = 0; r < M.rows(); ++r)
    for (int64_t c = 0; c < M.cols(); ++c) out[r][c] = M(r, c);
  return out;
}

Eigen::MatrixXd toEigen(const CMMatrix2Dqv& A) {
  Eigen::MatrixXd M(A.m_nRows, A.m_nCols);
  for (int64_t r = 0; r < A.m_nRows; ++r)
    for (int64_t c = 0; c < A.m_nCols; ++c) M(r, c) = A[r][c];
  return M;
}

// Orthonormal U (m x n) and V (n x n) from seeded draws, and U diag(sv) V^T.
Eigen::MatrixXd withSingularValues(int64_t m, const std::vector<double>& sv, unsigned seed) {
  const int64_t n = static_cast<int64_t>(sv.size());
  std::srand(seed);
  const Eigen::MatrixXd U = Eigen::MatrixXd::Random(m, n).householderQr().householderQ() * Eigen::MatrixXd::Identity(m, n);
  const Eigen::MatrixXd V = Eigen::MatrixXd::Random(n, n).householderQr().householderQ() * Eigen::MatrixXd::Identity(n, n);
  Eigen::VectorXd s(n);
  for (int64_t i = 0; i < n; ++i) s(i) = sv[i];
  return U * s.asDiagonal() * V.transpose();
}

// A spectral beamformer over the eeg58 lead fields with the real part of the fixture's
// cross-spectral density as its only covariance.
struct Bound {
  Bound() : lead("eeg58"), ref(spectralGoldens()) {
    if (!lead.ok() || !ref.ok()) return;
    auto* inv = bf.getInvSpctm(true);
    if (inv == nullptr || !inversefixture::loadLeadFields(lead, *inv)) return;
    bf.covArray.push_back(ref.matrix("csd_real"));
    ok = bf.covArray[0].m_nRows == inv->getNumSns();
  }
  Fixture lead;
  Fixture ref;
  CBeamFormerSpctmqv bf;
  bool ok = false;
};

}  // namespace

TEST(BeamFormerSpctm, SourcePowerAgreesWithMneDicsAndPeaksAtTheStrongerSource) {
  Bound b;
  ASSERT_TRUE(b.ok) << b.lead.error() << b.ref.error();
  // MNE and NumPy agree before ours is compared with either.
  EXPECT_LT(b.ref.number("dics_vs_numpy"), 1e-12);
  ASSERT_EQ(b.bf.scanSource(), 1);
  const int64_t n = b.bf.getInvSpctm(false)->getNumVxl();
  ASSERT_EQ(static_cast<int64_t>(b.bf.sourcePower.size()), n);
  const double* mne = b.ref.values("dics_power");
  double d = 0.0, norm = 0.0;
  int64_t peak = 0;
  for (int64_t v = 0; v < n; ++v) {
    d += (b.bf.sourcePower[v] - mne[v]) * (b.bf.sourcePower[v] - mne[v]);
    norm += mne[v] * mne[v];
    if (b.bf.sourcePower[v] > b.bf.sourcePower[peak]) peak = v;
  }
  EXPECT_LT(std::sqrt(d / norm), 1e-9);
  EXPECT_EQ(peak, static_cast<int64_t>(b.ref.number("dics_peak")));
  EXPECT_EQ(peak, static_cast<int64_t>(b.lead.number("source")));
}

TEST(BeamFormerSpctm, ScanAnswersItsTypesAndRefusesWhatItCannotCompute) {
  Bound b;
  ASSERT_TRUE(b.ok) << b.lead.error() << b.ref.error();
  const struct {
    int type;
    int result;
  } types[] = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 0}, {6, 1}, {7, 0}, {8, 0}, {-1, 0}, {9, 0}};
  for (const auto& t : types) {
    b.bf.beamformerType = t.type;
    EXPECT_EQ(b.bf.scanSource(), t.result) << "type " << t.type;
    EXPECT_EQ(b.bf.sourcePower.empty(), t.result == 0) << "type " << t.type;
  }
  b.bf.beamformerType = 0;

  // A selector past the array, a voxel over fewer sensors than the covariance, a covariance
  // that is not finite: 0 and no power left from before.
  ASSERT_EQ(b.bf.scanSource(), 1);
  b.bf.settings[CBeamFormerSpctm01Data::kCovarianceSelector] = 1;
  EXPECT_EQ(b.bf.scanSource(), 0);
  EXPECT_TRUE(b.bf.sourcePower.empty());
  b.bf.settings[CBeamFormerSpctm01Data::kCovarianceSelector] = 0;
  CFISrcSnsLf* voxel = b.bf.getInvSpctm(false)->getVxlSnsLf4VxlID(11);
  const int64_t sensors = voxel->numSns;
  voxel->numSns = sensors - 1;
  EXPECT_EQ(b.bf.scanSource(), 0);
  voxel->numSns = sensors;
  ASSERT_EQ(b.bf.scanSource(), 1);
  b.bf.covArray[0][3][5] = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(b.bf.scanSource(), 0);
  EXPECT_TRUE(b.bf.sourcePower.empty());

  // Without spectral inverse data there is nothing to scan.
  CBeamFormerSpctmqv bare;
  bare.covArray.push_back(b.ref.matrix("csd_real"));
  EXPECT_EQ(bare.scanSource(), 0);
}

TEST(BeamFormerSpctm, EigenSpaceWeightsAndFailures) {
  CBeamFormerSpctmqv bf;
  // A symmetric 3 x 3 covariance of singular values 4, 2, 1, cut K = 2 (the default).
  const Eigen::MatrixXd Q = Eigen::MatrixXd(withSingularValues(3, {1.0, 1.0, 1.0}, 7));
  const Eigen::MatrixXd C = Q * Eigen::Vector3d(4.0, 2.0, 1.0).asDiagonal() * Q.transpose();
  const CMMatrix2Dqv c = fromEigen(C);
  ASSERT_EQ(bf.eigenSpace(&c), 1);
  ASSERT_NE(bf.eigenS, nullptr);
  const Eigen::MatrixXd S = toEigen(*bf.eigenS);
  EXPECT_LT((S - Eigen::Vector3d(0.0, 0.5, 1.0).asDiagonal().toDenseMatrix()).norm(), 1e-12);
  // E = V S U^T, the same as U S U^T for a positive definite covariance.
  Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eig(C);
  const Eigen::MatrixXd U = eig.eigenvectors().rowwise().reverse();  // largest first
  EXPECT_LT((toEigen(*bf.eigenE) - U * S * U.transpose()).norm(), 1e-12);

  // K = 3: 1/w for the second and third.
  bf.derivedSettings[1] = 3;
  ASSERT_EQ(bf.eigenSpace(&c), 1);
  EXPECT_NEAR((*bf.eigenS)[2][2], 1.0, 1e-12);
  EXPECT_NEAR((*bf.eigenS)[1][1], 0.5, 1e-12);

  // A failing input leaves no eigen-space held.
  CMMatrix2Dqv bad = c;
  bad[1][1] = std::numeric_limits<double>::infinity();
  EXPECT_EQ(bf.eigenSpace(&bad), 0);
  EXPECT_EQ(bf.eigenS, nullptr);
  EXPECT_EQ(bf.eigenE, nullptr);
  CMMatrix2Dqv empty;
  EXPECT_EQ(bf.eigenSpace(&empty), 0);
  EXPECT_EQ(bf.eigenSpace(nullptr), 0);
}

TEST(BeamFormerSpctm, LeadFieldScalingNormalisationAndBeamSpace) {
  CBeamFormerSpctmqv bf;
  CMMatrix2Dqv L(2, 3);
  L[0][0] = 1.0, L[1][0] = 2.0, L[0][1] = -3.0, L[1][1] = 4.0;  // third column all zero
  ASSERT_EQ(bf.normalizeLeadfield(&L), 1);
  EXPECT_DOUBLE_EQ(L[0][0], 0.2);
  EXPECT_DOUBLE_EQ(L[1][0], 0.4);
  EXPECT_DOUBLE_EQ(L[0][1], -3.0 / 25.0);
  EXPECT_EQ(L[0][2], 0.0);
  EXPECT_EQ(L[1][2], 0.0);
  bf.lfFactor = -2.5;
  ASSERT_EQ(bf.processLeadfield(&L), 1);
  EXPECT_DOUBLE_EQ(L[1][0], -1.0);
  CMMatrix2Dqv empty;
  EXPECT_EQ(bf.normalizeLeadfield(&empty), 0);
  EXPECT_EQ(bf.processLeadfield(nullptr), 0);

  // Beam space: the vectors whose singular values reach 90 % of their sum; the weights
  // W = Ud (Ud^T C Ud)^-1 satisfy Ud^T C W = I.
  const int64_t m = 12;
  Eigen::MatrixXd A = Eigen::MatrixXd::Random(m, m);
  const Eigen::MatrixXd C = A * A.transpose() + Eigen::MatrixXd::Identity(m, m);
  bf.covArray.push_back(fromEigen(Eigen::MatrixXd::Identity(m + 1, m + 1)));
  bf.covArray.push_back(fromEigen(C));
  bf.settings[CBeamFormerSpctm01Data::kCovarianceSelector] = 1;
  const struct {
    std::vector<double> sv;
    int64_t kept;
  } cases[] = {{{6.0, 3.0, 1.0}, 2}, {{9.5, 0.3, 0.2}, 1}, {{1.0, 1.0, 1.0}, 3}, {{5.0, 4.0}, 2}};
  for (const auto& t : cases) {
    const Eigen::MatrixXd lf = withSingularValues(m, t.sv, 11);
    const CMMatrix2Dqv Lm = fromEigen(lf);
    ASSERT_EQ(bf.leadfieldBeamspace(&Lm), 1);
    EXPECT_EQ(bf.beamspaceDimension(), t.kept);
    EXPECT_EQ((toEigen(Lm) - lf).norm(), 0.0);  // L is not changed
    Eigen::JacobiSVD<Eigen::MatrixXd> svd(lf, Eigen::ComputeThinU);
    const Eigen::MatrixXd Ud = svd.matrixU().leftCols(t.kept);
    const Eigen::MatrixXd W = toEigen(bf.beamspaceWeights);
    EXPECT_LT((Ud.transpose() * C * W - Eigen::MatrixXd::Identity(t.kept, t.kept)).norm(), 1e-10);
  }
  // A covariance of another size or a selection past the array: 0 and no weights.
  const CMMatrix2Dqv Lm = fromEigen(withSingularValues(m, {6.0, 3.0, 1.0}, 11));
  bf.settings[CBeamFormerSpctm01Data::kCovarianceSelector] = 0;
  EXPECT_EQ(bf.leadfieldBeamspace(&Lm), 0);
  EXPECT_EQ(bf.beamspaceDimension(), 0);
  bf.settings[CBeamFormerSpctm01Data::kCovarianceSelector] = 2;
  EXPECT_EQ(bf.leadfieldBeamspace(&Lm), 0);
  bf.settings[CBeamFormerSpctm01Data::kCovarianceSelector] = 1;
  ASSERT_EQ(bf.leadfieldBeamspace(&Lm), 1);
  EXPECT_EQ(bf.cleanWorkMatrix(), 1);
  EXPECT_TRUE(bf.covArray.empty());
  EXPECT_EQ(bf.beamspaceDimension(), 0);
  EXPECT_EQ(bf.leadfieldBeamspace(&Lm), 0);
}

TEST(BeamFormerSpctm, SharedOperationsMatchTheTimeDomainChain) {
  CBeamFormerSpctmqv bf;
  CVirtualSns08Filter time;
  const struct {
    int pattern;
    int mean, square, normalize;
  } settings[] = {{1, 0, 0, 0}, {0, 1, 0, 1}, {1, 1, 1, 0}, {0, 0, 1, 1}};
  CMMatrix2Dqv S(3, 3), N(3, 3), W(4, 3), D(3, 3);
  for (int i = 0; i < 3; ++i) {
    S[i][i] = 1.0 + i;
    N[i][i] = i == 1 ? 0.0 : 0.5 * (i + 1);
    D[i][i] = 4.0 * (i + 1);
  }
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 3; ++k) W[r][k] = 0.1 * (r + 1) - 0.2 * k;
  const double sample[4] = {1.0, -2.0, 0.5, 3.0};
  for (const auto& s : settings) {
    bf.activationPatternType = time.activationPatternType = s.pattern;
    bf.vsMean = time.vsMean = s.mean;
    bf.vsSquare = time.vsSquare = s.square;
    bf.vsNormalize = time.vsNormalize = s.normalize;
    EXPECT_EQ(bf.getActivityIndex4Src(&S), time.getActivityIndex4Src(&S));
    EXPECT_EQ(bf.getActivityIndex4SrcNoiseLC(&S, &N), time.getActivityIndex4SrcNoiseLC(&S, &N));
    EXPECT_EQ(bf.filterSensorDataS3(&W, sample, 4), time.filterSensorDataS3(&W, sample, 4));
    CMMatrix2Dqv Wt(3, 4);
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 3; ++k) Wt[k][r] = W[r][k];
    EXPECT_EQ(bf.filterSensorData3S(&Wt, sample, 4), time.filterSensorData3S(&Wt, sample, 4));
  }
  CMMatrix2Dqv a = W, b = W;
  ASSERT_EQ(bf.weightNormalize(&a, &D), 1);
  ASSERT_EQ(time.w01Normalize(&b, &D), 1);
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(a[r][k], b[r][k]);
  D[2][2] = 0.0;
  EXPECT_EQ(bf.weightNormalize(&a, &D), 0);
}

TEST(BeamFormerSpctm, WindowsFixedEntryPointsAndOwnership) {
  CBeamFormerSpctmqv bf;
  EXPECT_EQ(bf.setControlWindow(10, 19, 3, 3), 0);
  EXPECT_EQ(bf.control1.length, 10);
  EXPECT_EQ(bf.control1.first, 10);
  EXPECT_EQ(bf.control1.last, 19);
  EXPECT_EQ(bf.control2.length, 1);
  EXPECT_EQ(bf.getWs3_nutLCMV(nullptr, nullptr), 1);
  EXPECT_EQ(bf.getWs3_CiB_BtCiB_i(nullptr, nullptr), 0);
  EXPECT_EQ(bf.getBtCiB_i(nullptr, nullptr), nullptr);
  EXPECT_EQ(bf.pseudoZ(), 0.0);
  bf.beamformerType = 8;
  EXPECT_EQ(bf.doRealTimeData2SourceVolume_CBBCB(nullptr, nullptr), 1);
  bf.beamformerType = 7;
  EXPECT_EQ(bf.doRealTimeData2SourceVolume_CBBCB(nullptr, nullptr), 0);

  EXPECT_EQ(bf.getInvSpctm(false), nullptr);
  CMDataSpctrmInverseqv* made = bf.getInvSpctm(true);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(bf.getInvSpctm(true), made);
  EXPECT_EQ(bf.setInvSpctm(made), 1);  // the same object stays held
  EXPECT_EQ(bf.getInvSpctm(false), made);
  EXPECT_EQ(bf.setInvSpctm(new CMDataSpctrmInverseqv), 1);  // the one before is freed

  CMEGBeamformerSpctmFaceqv face;
  EXPECT_EQ(face.getBeamFormerSpctmqv(false), nullptr);
  CBeamFormerSpctmqv* held = face.getBeamFormerSpctmqv(true);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(face.getBeamFormerSpctmqv(true), held);
  held->getInvSpctm(true);
  EXPECT_EQ(face.setBeamFormerSpctmqv(held), 1);
  EXPECT_EQ(face.getBeamFormerSpctmqv(false), held);
  EXPECT_EQ(face.setBeamFormerSpctmqv(new CBeamFormerSpctmqv), 1);
  EXPECT_NE(face.getBeamFormerSpctmqv(false), nullptr);
  EXPECT_EQ(face.setupBeamformerSpctmDlg(nullptr, nullptr), 1);
}
