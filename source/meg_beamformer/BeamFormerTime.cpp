// The time-domain beamformer chain.
#include "source/meg_beamformer/BeamFormerTime.h"

#include "afx/MessageBox.h"
#include "outside/matrix_work/SFFMatrix08Invers02MMsqrmtx.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/scan_pipelines/meg_basic_process_cxc/MEGCxcSrcPrcs.h"
#include "source/solver_core/meg/MCovPos2Mom.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using RowMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// Copies element by element, so the result shares no storage with A. The row-major type matters in
// pointRatio, which passes the data pointer of such matrices on as a row-major array.
RowMatrix toEigen(const CMMatrix2Dqv& A) {
  RowMatrix M(A.m_nRows, A.m_nCols);
  for (int64_t r = 0; r < A.m_nRows; ++r)
    for (int64_t c = 0; c < A.m_nCols; ++c) M(r, c) = A[r][c];
  return M;
}

// Tests pointer, storage and exact shape in one call, so callers may pass null without checking it
// first.
bool sized(const CMMatrix2Dqv* A, int64_t rows, int64_t cols) {
  return A != nullptr && A->getDataPP() != nullptr && A->m_nRows == rows && A->m_nCols == cols;
}

// A contiguous row-major copy of a matrix for the products.
std::vector<double> packed(const CMMatrix2Dqv& A) {
  std::vector<double> v(static_cast<size_t>(A.m_nRows * A.m_nCols));
  // Copied row by row because the source is reached through row pointers. Element (r, c) lands at
  // r * m_nCols + c: in a 3 x 2 matrix, [2][1] goes to index 5.
  for (int64_t r = 0; r < A.m_nRows; ++r) std::copy(A[r], A[r] + A.m_nCols, v.begin() + r * A.m_nCols);
  return v;
}

// Pseudo-inverse of a small m x m matrix (row-major) with a relative cut; false when a value
// is not finite.
bool smallPinv(const double* A, int64_t m, double* P) {
  Eigen::Map<const RowMatrix> a(A, m, m);
  // A NaN or infinity is turned away here, so the decomposition and everything derived from it see
  // finite input; the callers pass the false on as their own 0.
  if (!a.allFinite()) return false;
  Eigen::JacobiSVD<Eigen::MatrixXd> svd(a, Eigen::ComputeFullU | Eigen::ComputeFullV);
  const Eigen::VectorXd s = svd.singularValues();
  Eigen::VectorXd inv = Eigen::VectorXd::Zero(m);
  // Singular values come largest first, so s(0) sets the scale. For 4, 2 and 1e-15 the cut is
  // 4e-13 and the inverses are 0.25, 0.5 and 0. The strict comparison leaves a zero matrix with a
  // zero pseudo-inverse instead of dividing by zero.
  for (int64_t k = 0; k < m; ++k)
    if (s(k) > 1e-13 * s(0)) inv(k) = 1.0 / s(k);
  Eigen::Map<RowMatrix>(P, m, m) = svd.matrixV() * inv.asDiagonal() * svd.matrixU().transpose();
  return true;
}

}  // namespace

// Brings the covariance matrices of the three states to sensors x sensors. A matrix that already
// has that shape is not touched, so accumulated sums survive repeated calls. The inverses are
// included only on request, and a failure part way leaves the earlier matrices already sized.
int CBeamFormerTime01Data::_41CheckInitCovMtx4MEGdata(int withInverses) {
  if (timeInverse == nullptr) return 0;
  const int64_t n = timeInverse->getNumSns();
  auto size = [n](CMMatrix2Dqv& m) { return sized(&m, n, n) || m.checkInit(n, n) != nullptr; };
  for (int s = 0; s < kStates; ++s) {
    if (!size(stateCov[s]) || !size(covSum[s])) return 0;
    if (withInverses && (!size(covInv[s]) || !size(covInv2[s]))) return 0;
  }
  return 1;
}

// Decomposes the plain sums of all three states and returns the noise level of state 2. That level
// is not computed from the singular values: it is whatever m_noise held on entry, for instance
// from _46copyCovsumAddNois2DataSvd. One empty or non-square sum ends the call with 0 and leaves
// covarianceNoise as it was.
double CBeamFormerTime01Data::_43getCovSumSnsNoise() {
  if (host == nullptr) return 0.0;
  for (int st = 0; st < kStates; ++st) {
    const CMMatrix2Dqv& C = covSum[st];
    const int64_t n = C.m_nRows;
    if (n < 1 || C.m_nCols != n || C.getDataPP() == nullptr) return 0.0;
    CDataSvdqv& d = covSvd[st];
    // Taken before the resize and put back after both the resize and the decomposition, so neither
    // step can change the level that is returned at the end.
    const double held = d.m_noise;
    if (!d.checkInitDataMN(n, n)) return 0.0;
    // The decomposition takes its input from m_U, so the covariance is copied there. This replaces
    // the loaded decomposition that _46copyCovsumAddNois2DataSvd may have left in covSvd.
    for (int64_t r = 0; r < n; ++r) std::copy(C[r], C[r] + n, d.m_U[r]);
    // Cleared before the decomposition and set only after it succeeds, so a failure leaves the
    // entry marked as not decomposed.
    d.m_decomposed = 0;
    d.m_noise = held;
    if (!host->svdFace.svd01DataSvd(&d)) return 0.0;
    d.m_decomposed = 1;
    d.m_noise = held;
  }
  covarianceNoise = covSvd[2].m_noise;
  return covarianceNoise;
}

double CBeamFormerTime01Data::_43getSaneMuBksGbt() {
  regularisationRatio = kLoading;
  return regularisationRatio;
}

double CBeamFormerTime01Data::_43getSquidNoisDensity() {
  if (host == nullptr) return 0.0;
  const double noise = _43getCovSumSnsNoise();
  const double bw = getSamBWFreq(host->megData);
  // Square root of the noise per hertz, scaled by 1e15: noise 4e-28 over a bandwidth of 100 gives
  // sqrt(4e-30) = 2e-15, hence 2. A bandwidth or noise that is not positive gives 0, and that 0 is
  // stored in noiseDensity too.
  const double density = bw > 0.0 && noise > 0.0 ? std::sqrt(noise / bw) * 1e15 : 0.0;
  noiseDensity = density;
  return density;
}

int CBeamFormerTime01Data::_44addSrcCov2CovsumActAcx(const CMMatrix2Dqv* sourceCov) {
  if (host == nullptr || sourceCov == nullptr) return 0;
  // The control sum, covSum[1], is left out. The second addition runs only when the first
  // succeeded, so a 0 may come back with covSum[0] already changed. Nothing records that the
  // addition was made, and repeating the call repeats it.
  return host->addA2B(sourceCov, &covSum[0]) && host->addA2B(sourceCov, &covSum[2]) ? 1 : 0;
}

// Inverts a covariance through its eigenvalues, with diagonal loading inside the range and zeros
// outside it. For diag(4, 2, 0) the mean eigenvalue is 2, the load 0.05 * 2 = 0.1, and the inverse
// diag(1/4.1, 1/2.1, 0).
int CBeamFormerTime01Data::invertLoadedCov(const CMMatrix2Dqv& C, CMMatrix2Dqv& Cinv) {
  const int64_t n = C.m_nRows;
  if (n < 1 || C.m_nCols != n || C.getDataPP() == nullptr) return 0;
  RowMatrix c = toEigen(C);
  if (!c.allFinite()) return 0;
  // The solver below reads one triangle only, so averaging with the transpose lets both halves
  // count. The eval() forces a temporary; without it c would be overwritten while its own
  // transpose is still being read.
  c = 0.5 * (c + c.transpose()).eval();
  Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eig(c);
  if (eig.info() != Eigen::Success) return 0;
  const Eigen::VectorXd& w = eig.eigenvalues();  // ascending
  const double top = w(n - 1);
  // Written as a negated comparison so that NaN fails as well as zero and negative values. Past
  // this point top can serve as the scale of the rank cut.
  if (!(top > 0.0)) return 0;
  const double load = kLoading * c.trace() / static_cast<double>(n);
  Eigen::VectorXd inv = Eigen::VectorXd::Zero(n);
  // The rank test looks at the eigenvalue before loading. Tested after loading, a null direction
  // would pass and receive the large gain 1 / load.
  for (int64_t k = 0; k < n; ++k)
    if (w(k) > 1e-10 * top) inv(k) = 1.0 / (w(k) + load);
  const Eigen::MatrixXd& v = eig.eigenvectors();
  Eigen::MatrixXd p = v * inv.asDiagonal() * v.transpose();
  // The target is sized only after the decomposition has succeeded, so bad input leaves the
  // previous inverse as it was. C has been copied by then.
  if (Cinv.checkInit(n, n, false) == nullptr) return 0;
  // Averaging the two triangles removes rounding asymmetry. The cross form in BlockProducts::grams
  // depends on this symmetry, and so does treating Cinv Cinv^T as the square of Cinv.
  for (int64_t r = 0; r < n; ++r)
    for (int64_t q = 0; q < n; ++q) Cinv[r][q] = 0.5 * (p(r, q) + p(q, r));
  return 1;
}

// Decomposes each covariance sum with mu times its mean diagonal added: mu 0.05, trace 6 and 3
// sensors give a load of 0.1. States without data are skipped and keep their earlier
// decomposition, while a non-square sum ends the call.
int CBeamFormerTime01Data::_46copyCovsumAddNois2DataSvd(double mu, double noise) {
  if (host == nullptr) return 0;
  for (int st = 0; st < kStates; ++st) {
    const CMMatrix2Dqv& C = covSum[st];
    const int64_t n = C.m_nRows;
    if (n < 1 || C.getDataPP() == nullptr) continue;
    if (C.m_nCols != n) return 0;
    CDataSvdqv& d = covSvd[st];
    if (!d.checkInitDataMN(n, n)) return 0;
    const double load = mu * C.getTrace4SquareMtx() / static_cast<double>(n);
    for (int64_t r = 0; r < n; ++r)
      for (int64_t c = 0; c < n; ++c) d.m_U[r][c] = C[r][c] + (r == c ? load : 0.0);
    d.m_decomposed = 0;
    if (!host->svdFace.svd01DataSvd(&d)) return 0;
    d.m_decomposed = 1;
    // The noise argument is recorded, not added to the diagonal. Without a positive noise the load
    // takes its place; _s11SrcSnsWtCov2SN and _43getCovSumSnsNoise read this value later.
    d.m_noise = noise > 0.0 ? noise : load;
  }
  return 1;
}

// Refreshes the sorted singular values of every decomposed state, then returns smallest over
// largest for state 2. Values 2, 8 and 4 give 2 / 8 = 0.25; without a decomposition or a positive
// largest value the result is 0.
double CBeamFormerTime01Data::_46getCovSumSvd4Tolerance() {
  for (int st = 0; st < kStates; ++st) {
    const CDataSvdqv& d = covSvd[st];
    if (d.m_S == nullptr || d.m_n < 1 || sortedSv[st].checkInitData(d.m_n) == nullptr) continue;
    // Sorting works on a copy, because the order of m_S has to keep matching the columns of m_U
    // and m_V.
    std::vector<double> v(d.m_S, d.m_S + d.m_n);
    std::sort(v.begin(), v.end(), [](double a, double b) { return a > b; });
    for (int64_t k = 0; k < d.m_n; ++k) sortedSv[st][k] = v[static_cast<size_t>(k)];
  }
  const CDataSvdqv& d = covSvd[2];
  if (d.m_S == nullptr || d.m_n < 1 || !(sortedSv[2][0] > 0.0)) return 0.0;
  return sortedSv[2][d.m_n - 1] / sortedSv[2][0];
}

// Solves C vb = bcmp through the decomposition C = U S V^T: project on U, divide by S, then expand
// with V. The result goes into the voxel's vb without normalisation; _s11SrcSnsWtCov2SN divides by
// the gain afterwards. workVector is shared by all calls on this object.
int CBeamFormerTime01Data::_s10BcmpCovSvd2SrcSnsWt(CFISrcSnsLf* voxel, const CDataSvdqv* svd, double threshold) {
  if (voxel == nullptr || svd == nullptr || voxel->snsLf == nullptr || svd->m_U == nullptr) return 0;
  const int64_t n = voxel->numSns;
  if (svd->m_m != n || svd->m_n != n || workVector.checkInitData(n) == nullptr) return 0;
  for (int64_t k = 0; k < n; ++k) {
    double t = 0.0;
    // The threshold is absolute, not relative to the largest singular value. A component at or
    // below it contributes nothing.
    if (svd->m_S[k] > threshold) {
      for (int64_t s = 0; s < n; ++s) t += svd->m_U[s][k] * voxel->snsLf[s].bcmp;
      t /= svd->m_S[k];
    }
    workVector[k] = t;
  }
  for (int64_t i = 0; i < n; ++i) {
    double u = 0.0;
    for (int64_t k = 0; k < n; ++k) u += svd->m_V[i][k] * workVector[k];
    voxel->snsLf[i].vb = u;
  }
  return 1;
}

// Source power and projected noise for the weights w = vb / S, where S = bcmp^T vb scales them to
// unit gain. With C = 2I on two sensors and bcmp = (1, 1), vb is (0.5, 0.5), S is 1 and the noise
// is 0.5 * m_noise.
int CBeamFormerTime01Data::_s11SrcSnsWtCov2SN(const CFISrcSnsLf* voxel, const CDataSvdqv* svd, const CMMatrix2Dqv* cov,
                                              double& power, double& noise) {
  if (voxel == nullptr || svd == nullptr || voxel->snsLf == nullptr) return 0;
  const int64_t n = voxel->numSns;
  double S = 0.0;
  for (int64_t i = 0; i < n; ++i) S += voxel->snsLf[i].bcmp * voxel->snsLf[i].vb;
  // S divides everything below, so a zero or non-finite gain is refused before either output is
  // written.
  if (S == 0.0 || !std::isfinite(S)) return 0;
  double ww = 0.0;
  for (int64_t i = 0; i < n; ++i) ww += (voxel->snsLf[i].vb / S) * (voxel->snsLf[i].vb / S);
  noise = ww * svd->m_noise;
  // Without a covariance the power is the closed form 1 / S. It agrees with w^T C w when vb was
  // solved from that same C: in the two-sensor example both give 1.
  if (cov == nullptr || cov->getDataPP() == nullptr || cov->m_nRows < 1) {
    power = 1.0 / S;
    return 1;
  }
  // The noise is already written at this point but the power is not, so both outputs count only
  // when the result is 1.
  if (cov->m_nRows != n || cov->m_nCols != n) return 0;
  double p = 0.0;
  for (int64_t i = 0; i < n; ++i) {
    double row = 0.0;
    for (int64_t j = 0; j < n; ++j) row += (*cov)[i][j] * voxel->snsLf[j].vb;
    p += voxel->snsLf[i].vb * row;
  }
  // The loop used vb without its scaling, and the factor 1 / S enters once for each side of the
  // quadratic form.
  power = p / (S * S);
  return 1;
}

int CBeamFormerTime01Data::_s08Cov2SrcOrn(const CMMatrix2Dqv* A, const CMMatrix2Dqv* B, CFISrcSnsLf* voxel) {
  if (host == nullptr || voxel == nullptr) return 0;
  // Replaces voxelLf, the shared lead-field matrix that loadVoxel and mvbLfdCov2Bcmp fill as well.
  // The orientation solver is then chosen by the number of components; anything other than 2 or 3
  // gives 0.
  if (voxelLf.checkInit(voxel->numSns, voxel->numLf) == nullptr || !host->getMtxSnsVxgn(voxel, &voxelLf)) return 0;
  CMCovPos2Momqv orientation;
  if (voxel->numLf == 3) return orientation._s08Cov2SrcOrnXYZ(A, B, &voxelLf, voxel);
  if (voxel->numLf == 2) return orientation._s08Cov2SrcOrnXZ(A, B, &voxelLf, voxel);
  return 0;
}

int CBeamFormerTime01Data::beamformerInit() {
  // The size check has to come first: it creates the inverses that the scans fill later and fails
  // early when the time-inverse data are absent.
  if (host == nullptr || timeInverse == nullptr || !_41CheckInitCovMtx4MEGdata(1)) return 0;
  const int64_t nSns = timeInverse->getNumSns(), nCmp = timeInverse->getNumLfMnt();
  if (timeInverse->getNumVxl() < 1 || !host->checkdata4srcscan()) return 0;
  for (int s = 0; s < kStates; ++s) {
    if (!bfData[s].checkData(nSns, nCmp) || weights[s].checkInit(nSns, nCmp) == nullptr) return 0;
  }
  return 1;
}

int CBeamFormerTime01Data::getLtCiL_Inv(CMMatrix2Dqv* L, CMMatrix2Dqv* Cinv) {
  if (host == nullptr || L == nullptr || Cinv == nullptr) return 0;
  CMMatrix2Dqv* m = bfData[0].m;
  // The steps build on one another in the slots of bfData[0]: m[0] = L^T Cinv, m[1] = L^T Cinv L,
  // m[2] its inverse. The caller finds the answer in m[2], and the chain stops at the first
  // failure.
  return host->multiplyAtB2C(L, Cinv, &m[0]) && host->multiplyAB2C(&m[0], L, &m[1]) &&
                 host->invMtxA2B(&m[1], &m[2], true)
             ? 1
             : 0;
}

int CBeamFormerTime02Prcs::getMtxW4CiL_LtCiL(CMMatrix2Dqv* L, CMMatrix2Dqv* Cinv, CMMatrix2Dqv* W) {
  if (host == nullptr || L == nullptr || Cinv == nullptr || W == nullptr) return 0;
  // Intermediate products live in bfData[0].m[4] and bfData[1].m[0] to m[2], so W must be none of
  // these. weights[] and bfData[1].m[4], the targets used in this class chain, do not collide with
  // them.
  CMMatrix2Dqv& A = bfData[0].m[4];
  CMMatrix2Dqv* g = bfData[1].m;
  // The Gram matrix L^T Cinv L of a lead field in a sphere is singular in the radial direction:
  // its pseudo-inverse on the range keeps the tangential gains.
  return host->multiplyAB2C(Cinv, L, &A) && host->multiplyAtB2C(L, Cinv, &g[0]) && host->multiplyAB2C(&g[0], L, &g[1]) &&
                 host->invMtxA2B(&g[1], &g[2], true) && host->multiplyAB2C(&A, &g[2], W)
             ? 1
             : 0;
}

int CBeamFormerTime02Prcs::getMtxW4CiL_LtCi2L(CMMatrix2Dqv* L, CMMatrix2Dqv* Cinv, CMMatrix2Dqv* W) {
  // For a symmetric Cinv this product is its square, and it takes the place of Cinv in the weight
  // formula. It overwrites covInv2[0], which rt20aComputVox reads, so a call between preparation
  // and voxel computation changes that denominator.
  if (host == nullptr || Cinv == nullptr || !host->multiplyAAt2C(Cinv, &covInv2[0])) return 0;
  return getMtxW4CiL_LtCiL(L, &covInv2[0], W);
}

// Adds the weights of all moments per sensor into out, which needs room for one value per sensor.
// covInv[0], voxelLf and weights[0] are overwritten on the way, so a scan prepared by
// realTimePrepare has to be prepared again afterwards.
int CBeamFormerTime02Prcs::mvbLfdCov2Bcmp(const CFISrcSnsLf* voxel, CMMatrix2Dqv* C, double* out) {
  if (host == nullptr || voxel == nullptr || C == nullptr || out == nullptr) return 0;
  if (voxelLf.checkInit(voxel->numSns, voxel->numLf) == nullptr || !host->getMtxSnsVxgn(voxel, &voxelLf)) return 0;
  if (!invertLoadedCov(*C, covInv[0]) || !getMtxW4CiL_LtCiL(&voxelLf, &covInv[0], &weights[0])) return 0;
  for (int64_t j = 0; j < weights[0].m_nRows; ++j) {
    double sum = 0.0;
    for (int64_t k = 0; k < weights[0].m_nCols; ++k) sum += weights[0][j][k];
    out[j] = sum;
  }
  return 1;
}

int CBeamFormerTime04Weight::getSSW4CiL_LtCiL(CMMatrix2Dqv* L, CMMatrix2Dqv* Cinv, CFISrcSnsLf*) {
  // The result stays in bfData[1].m[4], a slot the weight computation does not use for its own
  // products. The voxel argument has no influence.
  return getMtxW4CiL_LtCiL(L, Cinv, &bfData[1].m[4]);
}

int CBeamFormerTime04Weight::w01Normalize(CMMatrix2Dqv* W, const CMMatrix2Dqv* D) {
  if (W == nullptr || D == nullptr || W->getDataPP() == nullptr || D->getDataPP() == nullptr) return 0;
  const int64_t cols = std::min<int64_t>(3, W->m_nCols);
  if (D->m_nRows < cols || D->m_nCols < cols) return 0;
  // All diagonal values are checked before the first division, so a 0 result leaves W unchanged
  // instead of partly scaled. NaN fails the test as well.
  for (int64_t i = 0; i < cols; ++i) {
    if (!((*D)[i][i] > 0.0)) return 0;
  }
  // Divides each column by the root of its diagonal value: with 4 in D[0][0], column 0 is halved.
  // Columns past the third stay as they are.
  for (int64_t i = 0; i < cols; ++i) {
    const double s = std::sqrt((*D)[i][i]);
    for (int64_t r = 0; r < W->m_nRows; ++r) (*W)[r][i] /= s;
  }
  return 1;
}

double CBeamFormerTime06ActivityIndex::getActivityIndex4Src(const CMMatrix2Dqv* S) const {
  if (S == nullptr || S->getDataPP() == nullptr) return 0.0;
  double sum = 0.0;
  for (int64_t i = 0; i < std::min(S->m_nRows, S->m_nCols); ++i) sum += (*S)[i][i];
  return sum;
}

double CBeamFormerTime06ActivityIndex::getActivityIndex4SrcNoiseLC(const CMMatrix2Dqv* S, const CMMatrix2Dqv* N) const {
  if (S == nullptr || N == nullptr || S->getDataPP() == nullptr || N->getDataPP() == nullptr) return 0.0;
  const int64_t n = std::min({S->m_nRows, S->m_nCols, N->m_nRows, N->m_nCols});
  // Replaces an exact zero only, giving a huge but finite quotient: with the default 1e-20, a
  // source value of 1 yields 1e20. Tiny or negative denominators pass unchanged.
  auto safe = [this](double d) { return d == 0.0 ? zeroSubstitute : d; };
  // Two ways to combine the moments. For S = diag(1, 4) and N = diag(1, 2), a nonzero pattern type
  // sums the ratios, 1 + 2 = 3; type 0 divides the sums, 5 / 3.
  if (activationPatternType != 0) {
    double sum = 0.0;
    for (int64_t i = 0; i < n; ++i) sum += (*S)[i][i] / safe((*N)[i][i]);
    return sum;
  }
  double s = 0.0, d = 0.0;
  for (int64_t i = 0; i < n; ++i) {
    s += (*S)[i][i];
    d += (*N)[i][i];
  }
  return s / safe(d);
}

// Turns two m x m products into the ratio R, either per diagonal element or as a full matrix. The
// local inverses hold nine values, so m must not exceed 3. Only kYoverX is treated separately; for
// the other two kinds the caller has already put the right denominator into B.
int CBeamFormerTime07BlockBF::ratioFromProducts(Ratio ratio, bool matrix, const double* A, const double* B, int64_t m,
                                                double* R) const {
  auto safe = [this](double d) { return d == 0.0 ? zeroSubstitute : d; };
  // Clears the whole result first, because two of the three branches below write only part of it.
  std::fill(R, R + m * m, 0.0);
  if (!matrix) {
    for (int64_t i = 0; i < m; ++i) {
      const double a = A[i * m + i], b = B[i * m + i];
      // With A = 2 and B = 6, kYoverX gives 3 and the other kinds give 1/3. The divisor passes
      // through safe, so a zero product does not produce an infinity.
      R[i * m + i] = ratio == kYoverX ? b / safe(a) : a / safe(b);
    }
    return 1;
  }
  double inv[9], invA[9];
  if (!smallPinv(B, m, inv)) return 0;
  if (ratio == kYoverX) {
    // trace((L^T X L)^-1) / trace((L^T Y L)^-1): the power of the control over the active state.
    if (!smallPinv(A, m, invA)) return 0;
    double ta = 0.0, tb = 0.0;
    for (int64_t i = 0; i < m; ++i) {
      ta += invA[i * m + i];
      tb += inv[i * m + i];
    }
    // One number stands for all moments and the other elements stay zero, so the trace of R equals
    // the ratio. For A = diag(2, 4) and B = diag(4, 4) it is 0.75 / 0.5 = 1.5.
    R[0] = ta / safe(tb);
    return 1;
  }
  // R = A B^+, with the pseudo-inverse on the right. The order matters, since the two products
  // need not commute.
  for (int64_t i = 0; i < m; ++i)
    for (int64_t j = 0; j < m; ++j) {
      double s = 0.0;
      for (int64_t k = 0; k < m; ++k) s += A[i * m + k] * inv[k * m + j];
      R[i * m + j] = s;
    }
  return 1;
}

namespace {

// Column products of a block of voxels: P = X Lb, Q = Y Lb (S x mB, row-major), then per voxel
// A = L^T P and B = L^T Q (or, for the cross form, B = P^T Q with X symmetric).
struct BlockProducts {
  std::vector<double> P, Q;
  void compute(const std::vector<double>& X, const std::vector<double>& Y, const std::vector<double>& Lb, int64_t S,
               int64_t cols) {
    // assign keeps the capacity of the vectors, so one BlockProducts object used for a whole scan
    // does not allocate again for each block.
    P.assign(static_cast<size_t>(S * cols), 0.0);
    Q.assign(static_cast<size_t>(S * cols), 0.0);
    CSFFMatrix06Multiply2D::gemm(false, false, S, cols, S, 1.0, X.data(), S, Lb.data(), cols, 0.0, P.data(), cols);
    CSFFMatrix06Multiply2D::gemm(false, false, S, cols, S, 1.0, Y.data(), S, Lb.data(), cols, 0.0, Q.data(), cols);
  }
  // m x m products of voxel v (columns v m .. v m + m - 1).
  void grams(const std::vector<double>& Lb, int64_t S, int64_t cols, int64_t v, int64_t m, bool cross, double* A,
             double* B) const {
    // v counts voxels inside the block, not in the whole volume. With m = 3, voxel 2 of the block
    // uses columns 6, 7 and 8.
    for (int64_t i = 0; i < m; ++i)
      for (int64_t j = 0; j < m; ++j) {
        double a = 0.0, b = 0.0;
        const int64_t ci = v * m + i, cj = v * m + j;
        for (int64_t s = 0; s < S; ++s) {
          const double li = Lb[s * cols + ci];
          a += li * P[s * cols + cj];
          // In the cross form P and Q are multiplied directly, which yields L^T X Y L without ever
          // building the sensors x sensors product X Y.
          b += (cross ? P[s * cols + ci] : li) * Q[s * cols + cj];
        }
        A[i * m + j] = a;
        B[i * m + j] = b;
      }
  }
};

// The lead fields of voxels v0 .. v0 + nb - 1 side by side (S x nb m, row-major); false when a
// voxel's record does not cover exactly the S sensors and m components.
bool gatherLeadFields(const CMDataTimeInverseqv& store, int64_t v0, int64_t nb, int64_t S, int64_t m,
                      std::vector<double>& Lb) {
  const int64_t cols = nb * m;
  Lb.assign(static_cast<size_t>(S * cols), 0.0);
  for (int64_t b = 0; b < nb; ++b) {
    const CFISrcSnsLf* r = store.getVxlSnsLf4VxlID(v0 + b);
    // The block has one fixed width per voxel, so a single record with another sensor or component
    // count fails the whole block, and the calling scan with it.
    if (r == nullptr || r->snsLf == nullptr || r->numSns != S || r->numLf != m) return false;
    // Component k of block voxel b becomes column b * m + k: b = 1, m = 3 and k = 2 give column 5.
    for (int64_t s = 0; s < S; ++s)
      for (int64_t k = 0; k < m; ++k) Lb[s * cols + b * m + k] = r->snsLf[s].lf[k];
  }
  return true;
}

// Trades memory against the number of products. With 100 sensors and 3 components, one buffer
// holds 100 * 1536 doubles, about 1.2 MB. The last block of a scan may be shorter, so the value
// need not divide the voxel count.
constexpr int64_t kVoxelBlock = 512;  // voxels per product

}  // namespace

int CBeamFormerTime04Weight::setWt02CiL_LtCiL2DataInv(CMMatrix2Dqv* Cinv) {
  if (host == nullptr || timeInverse == nullptr || Cinv == nullptr || Cinv->getDataPP() == nullptr) return 0;
  const int64_t S = Cinv->m_nRows, m = timeInverse->getNumLfMnt(), nVox = timeInverse->getNumVxl();
  CMMatrix2Dqv& W = bfData[1].m[4];
  // The bound on m protects the nine-element arrays G and Gi below.
  if (Cinv->m_nCols != S || m < 1 || m > 3 || W.checkInit(S, m) == nullptr) return 0;
  // One product Cinv L per block of voxels, then per voxel W = (Cinv L)(L^T Cinv L)^+.
  const std::vector<double> x = packed(*Cinv);
  std::vector<double> Lb, P;
  for (int64_t v0 = 0; v0 < nVox; v0 += kVoxelBlock) {
    // With 1000 voxels the blocks hold 512 and 488. cols follows nb, so the row stride of Lb and P
    // changes in the last block.
    const int64_t nb = std::min(kVoxelBlock, nVox - v0), cols = nb * m;
    if (!gatherLeadFields(*timeInverse, v0, nb, S, m, Lb)) return 0;
    P.assign(static_cast<size_t>(S * cols), 0.0);
    CSFFMatrix06Multiply2D::gemm(false, false, S, cols, S, 1.0, x.data(), S, Lb.data(), cols, 0.0, P.data(), cols);
    for (int64_t b = 0; b < nb; ++b) {
      double G[9], Gi[9];
      for (int64_t i = 0; i < m; ++i)
        for (int64_t j = 0; j < m; ++j) {
          double g = 0.0;
          // P already holds Cinv L, so the Gram matrix needs just one more product with the
          // voxel's own columns.
          for (int64_t s = 0; s < S; ++s) g += Lb[s * cols + b * m + i] * P[s * cols + b * m + j];
          G[i * m + j] = g;
        }
      if (!smallPinv(G, m, Gi)) return 0;
      for (int64_t s = 0; s < S; ++s)
        for (int64_t j = 0; j < m; ++j) {
          double w = 0.0;
          for (int64_t k = 0; k < m; ++k) w += P[s * cols + b * m + k] * Gi[k * m + j];
          W[s][j] = w;
        }
    }
  }
  return 1;
}

// Single-voxel form of the ratio that scanVoxels computes in blocks. L is sensors x moments, X and
// Y are square over the same sensors. The result goes to bfData[0].m[3], the slot pointRatio
// writes too, so read it before the next call.
int CBeamFormerTime07BlockBF::blockRatio(Ratio ratio, bool matrix, const CMMatrix2Dqv* L, const CMMatrix2Dqv* X,
                                         const CMMatrix2Dqv* Y) {
  if (L == nullptr || L->getDataPP() == nullptr) return 0;
  const int64_t S = L->m_nRows, m = L->m_nCols;
  if (m < 1 || m > 3 || !sized(X, S, S) || !sized(Y, S, S)) return 0;
  CMMatrix2Dqv& R = bfData[0].m[3];
  if (R.checkInit(m, m) == nullptr) return 0;
  BlockProducts p;
  const std::vector<double> Lb = packed(*L);
  p.compute(packed(*X), packed(*Y), Lb, S, m);
  double A[9], B[9], out[9];
  // L is treated as a block holding one voxel, hence index 0 and a stride of m.
  p.grams(Lb, S, m, 0, m, ratio == kXoverXY, A, B);
  if (!ratioFromProducts(ratio, matrix, A, B, m, out)) return 0;
  for (int64_t i = 0; i < m; ++i)
    for (int64_t j = 0; j < m; ++j) R[i][j] = out[i * m + j];
  return 1;
}

// In the six block functions the first digit selects the ratio (1 for Y over X, 2 for X over Y, 3
// for X over XY), and the second selects the form: 1 works on the diagonal, 3 on matrices.
int CBeamFormerTime07BlockBF::block11LtCsL_LtCnL(const CMMatrix2Dqv* L, const CMMatrix2Dqv* X, const CMMatrix2Dqv* Y) {
  return blockRatio(kYoverX, false, L, X, Y);
}
int CBeamFormerTime07BlockBF::block13LtCsL_LtCnL(const CMMatrix2Dqv* L, const CMMatrix2Dqv* X, const CMMatrix2Dqv* Y) {
  return blockRatio(kYoverX, true, L, X, Y);
}
int CBeamFormerTime07BlockBF::block21LtCiL_LtCi2L(const CMMatrix2Dqv* L, const CMMatrix2Dqv* X, const CMMatrix2Dqv* Y) {
  return blockRatio(kXoverY, false, L, X, Y);
}
int CBeamFormerTime07BlockBF::block23LtCiL_LtCi2L(const CMMatrix2Dqv* L, const CMMatrix2Dqv* X, const CMMatrix2Dqv* Y) {
  return blockRatio(kXoverY, true, L, X, Y);
}
int CBeamFormerTime07BlockBF::block31LtCsL_LtCnxL(const CMMatrix2Dqv* L, const CMMatrix2Dqv* X, const CMMatrix2Dqv* Y) {
  return blockRatio(kXoverXY, false, L, X, Y);
}
int CBeamFormerTime07BlockBF::block33LtCsL_LtCnxL(const CMMatrix2Dqv* L, const CMMatrix2Dqv* X, const CMMatrix2Dqv* Y) {
  return blockRatio(kXoverXY, true, L, X, Y);
}

int CBeamFormerTime10BlockScan::bkxGridScanMutiTrl2Cov() {
  if (host == nullptr) return 0;
  // Methods 0 and 1 have their own scan; every other value, negative ones included, runs the
  // third.
  return host->scanMethod == 0 ? bk10GridScan() : host->scanMethod == 1 ? bk20GridScan() : bk30GridScan();
}

int CBeamFormerTime10BlockScan::scanVoxels(int kind, const CMMatrix2Dqv& X, const CMMatrix2Dqv& Y,
                                           CVolumSourcImagqv& image) {
  const int64_t S = X.m_nRows, m = timeInverse->getNumLfMnt(), nVox = timeInverse->getNumVxl();
  // Each voxel owns m moments, their sum and a log power, next to each other. With m = 3, voxel 4
  // starts at value 20. scanReady requests the image with the same m + 2, so both places have to
  // change together.
  const int64_t per = m + 2;
  const Ratio ratio = kind == 10 ? kYoverX : kind == 20 ? kXoverY : kXoverXY;
  // Zero selects the matrix form and any other value the diagonal one, the same convention as in
  // the real-time voxel functions.
  const bool matrix = perMomentVariant == 0;
  // Packed once before the loop, because both matrices stay the same for all blocks.
  const std::vector<double> x = packed(X), y = packed(Y);
  double* values = image.getTimeVoxelPt();
  std::vector<double> Lb;
  BlockProducts p;
  for (int64_t v0 = 0; v0 < nVox; v0 += kVoxelBlock) {
    const int64_t nb = std::min(kVoxelBlock, nVox - v0), cols = nb * m;
    if (!gatherLeadFields(*timeInverse, v0, nb, S, m, Lb)) return 0;
    p.compute(x, y, Lb, S, cols);
    for (int64_t b = 0; b < nb; ++b) {
      double A[9], B[9], R[9];
      p.grams(Lb, S, cols, b, m, ratio == kXoverXY, A, B);
      if (!ratioFromProducts(ratio, matrix, A, B, m, R)) return 0;
      double* out = values + (v0 + b) * per;
      double sum = 0.0, squares = 0.0;
      for (int64_t i = 0; i < m; ++i) {
        out[i] = R[i * m + i];
        sum += out[i];
        squares += out[i] * out[i];
      }
      out[m] = sum;
      // Natural logarithm of the sum of squared moments: moments 1, 2 and 2 give the sum 5 and log
      // 9, about 2.197. If all moments are zero the value is minus infinity.
      out[m + 1] = std::log(squares);
      host->updateProgressInf(nVox, v0 + b);
    }
  }
  return 1;
}

bool CBeamFormerTime10BlockScan::scanReady(int kind, const char* twoText, const char* oneText, int64_t slices) {
  // Sizes the work matrices and checks the host before anything else. Each refusal here shows its
  // own message, and the caller does the clean-up.
  if (!beamformerInit()) {
    AfxMessageBox(CString("Initializing scan error!"));
    return false;
  }
  const bool twoStates = kind != 20;
  // Kind 20 compares the active state with itself and needs one state. The others divide by a
  // control covariance, so a stateCount of 1 is refused for them.
  if (stateCount <= (twoStates ? 1 : 0)) {
    AfxMessageBox(CString(twoStates ? twoText : oneText));
    return false;
  }
  // The new image is held by resultImage and stays there until takeResultImage hands it out or the
  // next scan resets it.
  resultImage.reset(host->_91getSam4Default(timeInverse->getNumLfMnt() + 2, slices));
  return resultImage != nullptr;
}

int CBeamFormerTime10BlockScan::blockScan(int kind) {
  if (host == nullptr) return 0;
  CString name;
  name.Format("%d", kind);
  const CString tag = CString("LCMVB bk") + (kind == 10 ? CString("11") : name);
  host->setDlgInfo(CString("Initializing ") + tag);
  // Drops the image of the previous scan before any check can fail. Together with fail this means
  // that takeResultImage returns null after an unsuccessful scan, never an older result.
  resultImage.reset();
  auto fail = [&] {
    resultImage.reset();
    host->setDlgInfo(tag + CString(" meet error"));
    return 0;
  };
  if (!scanReady(kind, "Please select a control time-window for estimating noise!",
                 "Please select a active time-window for estimating sources!", 1))
    return fail();
  // The covariances are inverted with diagonal loading on their rank subspace: an
  // average-referenced or short-window covariance is singular.
  if (!invertLoadedCov(covSum[0], covInv[0])) return fail();
  const CMMatrix2Dqv* Y = nullptr;
  if (kind == 20) {
    // The inverse is symmetric, so this product is its square and becomes the Y matrix of the
    // scan. No control data enter.
    if (!host->multiplyAAt2C(&covInv[0], &covInv2[0])) return fail();
    Y = &covInv2[0];
  } else {
    if (!invertLoadedCov(covSum[1], covInv[1])) return fail();
    Y = &covInv[1];
  }
  host->progressCaption = CString("Beamformer bk") + name + CString(":");
  // X is the inverse of the active covariance for every kind; only Y and the ratio differ. The
  // pointer Y refers to a member matrix, so it stays valid during the scan.
  if (!scanVoxels(kind, covInv[0], *Y, *resultImage)) return fail();
  CString notes;
  notes.Format("Beamformer bk%d (%d moment, 1 sum and 1 power", kind,
               static_cast<int>(timeInverse->getNumLfMnt()));
  resultImage->notes = notes;
  resultImage->setSamName(getBeamformerParameters());
  host->setDlgInfo(tag + CString(" has been done successfully"));
  return 1;
}

// Ratio for one voxel taken from the samples B, stored sensors x samples. AisXL chooses the
// numerator weights, X L or A; a non-null V chooses the denominator, W^T V instead of L^T Y L.
// Arguments belonging to the branch not taken may be null.
int CBeamFormerTime08PointBF::pointRatio(bool matrix, const CMMatrix2Dqv* A, bool AisXL, const CMMatrix2Dqv* X,
                                         const CMMatrix2Dqv* L, const CMMatrix2Dqv* Y, const CMMatrix2Dqv* W,
                                         const CMMatrix2Dqv* V, const CMMatrix2Dqv* B) {
  if (B == nullptr || B->getDataPP() == nullptr) return 0;
  const int64_t S = B->m_nRows;
  RowMatrix a;
  if (AisXL) {
    if (L == nullptr || L->getDataPP() == nullptr || L->m_nRows != S || !sized(X, S, S)) return 0;
    a = toEigen(*X) * toEigen(*L);
  } else {
    if (A == nullptr || A->getDataPP() == nullptr || A->m_nRows != S) return 0;
    a = toEigen(*A);
  }
  const int64_t m = a.cols();
  if (m < 1 || m > 3) return 0;
  RowMatrix d;
  if (V != nullptr) {
    if (W == nullptr || !sized(V, S, m) || !sized(W, S, m)) return 0;
    d = toEigen(*W).transpose() * toEigen(*V);
  } else {
    if (L == nullptr || !sized(L, S, m) || !sized(Y, S, S)) return 0;
    const RowMatrix l = toEigen(*L);
    d = l.transpose() * toEigen(*Y) * l;
  }
  // Projecting the samples first keeps the work small: n = (B^T a)^T (B^T a) is a^T B B^T a
  // without the sensors x sensors matrix. It is a sum, not a mean: projected samples 3 and 4 give
  // 25, and a denominator of 5 makes the ratio 5.
  const RowMatrix ba = toEigen(*B).transpose() * a;  // samples x m
  const RowMatrix n = ba.transpose() * ba;
  CMMatrix2Dqv& R = bfData[0].m[3];
  double out[9];
  if (R.checkInit(m, m) == nullptr || !ratioFromProducts(kXoverY, matrix, n.data(), d.data(), m, out)) return 0;
  for (int64_t i = 0; i < m; ++i)
    for (int64_t j = 0; j < m; ++j) R[i][j] = out[i * m + j];
  return 1;
}

// The six real-time forms differ in their weights and denominator: 1x uses given weights over L^T
// Y L, 2x uses X L over L^T Y L, 3x uses W over W^T V. A final 1 means diagonal ratios, a final 3
// the matrix form.
int CBeamFormerTime08PointBF::realTime11WtBtBW_LCnL(const CMMatrix2Dqv* W, const CMMatrix2Dqv* L, const CMMatrix2Dqv* Y,
                                                    const CMMatrix2Dqv* B) {
  return pointRatio(false, W, false, nullptr, L, Y, nullptr, nullptr, B);
}
int CBeamFormerTime08PointBF::realTime13WtBtBW_LCnL(const CMMatrix2Dqv* W, const CMMatrix2Dqv* L, const CMMatrix2Dqv* Y,
                                                    const CMMatrix2Dqv* B) {
  return pointRatio(true, W, false, nullptr, L, Y, nullptr, nullptr, B);
}
int CBeamFormerTime08PointBF::realTime21LtCsBtBCsL_LtCnL(const CMMatrix2Dqv* L, const CMMatrix2Dqv* X,
                                                         const CMMatrix2Dqv* Y, const CMMatrix2Dqv* B) {
  return pointRatio(false, nullptr, true, X, L, Y, nullptr, nullptr, B);
}
int CBeamFormerTime08PointBF::realTime23LtCsBtBCsL_LtCnL(const CMMatrix2Dqv* L, const CMMatrix2Dqv* X,
                                                         const CMMatrix2Dqv* Y, const CMMatrix2Dqv* B) {
  return pointRatio(true, nullptr, true, X, L, Y, nullptr, nullptr, B);
}
int CBeamFormerTime08PointBF::realTime31WtBtBW_WtWn(const CMMatrix2Dqv* W, const CMMatrix2Dqv* V, const CMMatrix2Dqv* B) {
  return pointRatio(false, W, false, nullptr, nullptr, nullptr, W, V, B);
}
int CBeamFormerTime08PointBF::realTime33WtBtBW_WtWn(const CMMatrix2Dqv* W, const CMMatrix2Dqv* V, const CMMatrix2Dqv* B) {
  return pointRatio(true, W, false, nullptr, nullptr, nullptr, W, V, B);
}

int CBeamFormerTime11RealTimeScan::rtxgridSrcScanMutiTrl2OneCov() {
  if (host == nullptr) return 0;
  // Same selection rule as for the block scans, but this step only prepares; the voxel values come
  // from the rt functions afterwards.
  return host->scanMethod == 0 ? rt10GridPrepare() : host->scanMethod == 1 ? rt20GridPrepare() : rt30GridPrepare();
}

// Leaves behind what the voxel functions read: covInv[0] for every kind, covInv2[0] for kind 20
// and covInv[1] for the others. It therefore has to succeed before rt10aComputVox, rt20aComputVox
// or rt30aComputVox is called, and again whenever the covariance sums change.
int CBeamFormerTime11RealTimeScan::realTimePrepare(int kind) {
  if (host == nullptr) return 0;
  const char* first = kind == 10 ? "LCVBF rt10 initialization" : kind == 20 ? "LCVBF rt20 initialization"
                                                                             : "LCVBF rt11 initialization";
  const char* success = kind == 10   ? "preparing for  rt10 has been done successfully"
                        : kind == 20 ? " Preparing for Beamformer rt11 has been done successfully"
                                     : "Preparing Beamformer rt30 has been done successfully";
  const char* error = kind == 10 ? "LCMVBF rt10 has error" : "LCMVBF rt11 has error";
  host->setDlgInfo(CString(first));
  resultImage.reset();
  auto fail = [&] {
    resultImage.reset();
    host->setDlgInfo(CString(error));
    return 0;
  };
  // The image gets as many slices as sensorDataT[0] has columns, so the sensor data must be in
  // place before preparation.
  if (!scanReady(kind, "Please select an active and control time-windows for source estimation!",
                 "Please seletec at least one time window for estimating sources!", sensorDataT[0].m_nCols))
    return fail();
  if (!invertLoadedCov(covSum[0], covInv[0])) return fail();
  if (kind == 20) {
    if (!host->multiplyAAt2C(&covInv[0], &covInv2[0]) || !setWt02CiL_LtCiL2DataInv(&covInv[0])) return fail();
  } else if (!invertLoadedCov(covSum[1], covInv[1])) {
    return fail();
  } else if (kind == 30 && (!setWt02CiL_LtCiL2DataInv(&covInv[0]) || !setWt02CiL_LtCiL2DataInv(&covInv[1]))) {
    return fail();
  }
  host->setDlgInfo(CString(success));
  return 1;
}

// Puts the lead field of voxel v into voxelLf. The matrix is shared, so the voxel functions of one
// object have to run one after another.
int CBeamFormerTime11RealTimeScan::loadVoxel(int64_t v) {
  if (host == nullptr || timeInverse == nullptr) return 0;
  const CFISrcSnsLf* r = timeInverse->getVxlSnsLf4VxlID(v);
  return r != nullptr && voxelLf.checkInit(r->numSns, r->numLf) != nullptr && host->getMtxSnsVxgn(r, &voxelLf) ? 1 : 0;
}

// Active-state weights in the numerator, the control inverse covInv[1] in the denominator. The
// ratio is left in bfData[0].m[3]; the arguments after B are neither read nor written.
int CBeamFormerTime11RealTimeScan::rt10aComputVox(int64_t v, const CMMatrix2Dqv* B, int64_t, int&, double*) {
  if (!loadVoxel(v) || !getMtxW4CiL_LtCiL(&voxelLf, &covInv[0], &weights[0])) return 0;
  return perMomentVariant ? realTime11WtBtBW_LCnL(&weights[0], &voxelLf, &covInv[1], B)
                          : realTime13WtBtBW_LCnL(&weights[0], &voxelLf, &covInv[1], B);
}

int CBeamFormerTime11RealTimeScan::rt20aComputVox(int64_t v, const CMMatrix2Dqv* B, int64_t, int&, double*) {
  if (!loadVoxel(v)) return 0;
  // No weights are formed here: covInv[0] L takes their place, and the squared inverse covInv2[0]
  // gives the denominator.
  return perMomentVariant ? realTime21LtCsBtBCsL_LtCnL(&voxelLf, &covInv[0], &covInv2[0], B)
                          : realTime23LtCsBtBCsL_LtCnL(&voxelLf, &covInv[0], &covInv2[0], B);
}

int CBeamFormerTime11RealTimeScan::rt30aComputVox(int64_t v, const CMMatrix2Dqv* B, int64_t, int&, double*) {
  // Both weight sets come from the same lead field, first with the active and then with the
  // control inverse. The second call reuses the intermediate slots of the first, which is harmless
  // because weights[0] is complete by then.
  if (!loadVoxel(v) || !getMtxW4CiL_LtCiL(&voxelLf, &covInv[0], &weights[0]) ||
      !getMtxW4CiL_LtCiL(&voxelLf, &covInv[1], &weights[1]))
    return 0;
  return perMomentVariant ? realTime31WtBtBW_WtWn(&weights[0], &weights[1], B)
                          : realTime33WtBtBW_WtWn(&weights[0], &weights[1], B);
}
