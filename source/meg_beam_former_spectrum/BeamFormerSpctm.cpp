// The spectral beamformer's operations; the shared ones are those of the time-domain chain.
#include "source/meg_beam_former_spectrum/BeamFormerSpctm.h"

#include "source/meg_beamformer/VirtualSns.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/solver_core/spectrum/MDataSpctm.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <new>

namespace {

using RowMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// The common guard of the matrix operations here: a null pointer, missing storage and a zero
// dimension all count as empty, so callers can index the elements right after it.
bool filled(const CMMatrix2Dqv* A) {
  return A != nullptr && A->getDataPP() != nullptr && A->m_nRows > 0 && A->m_nCols > 0;
}

RowMatrix toEigen(const CMMatrix2Dqv& A) {
  RowMatrix M(A.m_nRows, A.m_nCols);
  for (int64_t r = 0; r < A.m_nRows; ++r)
    for (int64_t c = 0; c < A.m_nCols; ++c) M(r, c) = A[r][c];
  return M;
}

// Copies M into a heap matrix that the caller owns and must delete. A failed allocation, of the
// object or of its storage, gives null and leaves nothing behind.
CMMatrix2Dqv* newMatrix(const Eigen::MatrixXd& M) {
  auto* out = new (std::nothrow) CMMatrix2Dqv;
  if (out == nullptr) return nullptr;
  if (out->checkInit(M.rows(), M.cols(), false) == nullptr) {
    delete out;
    return nullptr;
  }
  for (int64_t r = 0; r < M.rows(); ++r)
    for (int64_t c = 0; c < M.cols(); ++c) (*out)[r][c] = M(r, c);
  return out;
}

// Pseudo-inverse of a small symmetric matrix on its range (eigenvalues above 1e-12 of the
// largest): the Gram matrix of a rank-2 MEG lead field keeps its tangential components.
Eigen::MatrixXd symmetricPinv(const Eigen::MatrixXd& G) {
  // The solver reads only one triangle, so averaging G with its transpose keeps rounding
  // differences between the two halves from depending on which one is read.
  Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eig(0.5 * (G + G.transpose()));
  const Eigen::VectorXd& w = eig.eigenvalues();
  const double top = w.cwiseAbs().maxCoeff();
  Eigen::VectorXd inv = Eigen::VectorXd::Zero(w.size());
  // Eigenvalues 4, 1 and 1e-13 give a cutoff of 4e-12 and the inverses 0.25, 1 and 0. An all-zero
  // G has top = 0 and yields a zero matrix instead of dividing by zero.
  for (Eigen::Index k = 0; k < w.size(); ++k)
    if (top > 0.0 && std::abs(w(k)) > 1e-12 * top) inv(k) = 1.0 / w(k);
  return eig.eigenvectors() * inv.asDiagonal() * eig.eigenvectors().transpose();
}

// The time-domain operations with the settings of the spectral beamformer they read.
struct TimeOps : CVirtualSns08Filter {
  // Copies five settings into a short-lived filter object, so the shared routines follow this
  // beamformer's choices. Any further setting those routines come to depend on must be copied here
  // too, or they run with its default.
  explicit TimeOps(const CBeamFormer00& from) {
    zeroSubstitute = from.zeroSubstitute;
    activationPatternType = from.activationPatternType;
    vsMean = from.vsMean;
    vsSquare = from.vsSquare;
    vsNormalize = from.vsNormalize;
  }
};

}  // namespace

CBeamFormerSpctm01Data::~CBeamFormerSpctm01Data() {
  cleanWorkMatrix();
  cleanEigSpcMtrx();
  delete m_invSpctm;
}

CMDataSpctrmInverseqv* CBeamFormerSpctm01Data::getInvSpctm(bool create) {
  if (m_invSpctm == nullptr && create) m_invSpctm = new (std::nothrow) CMDataSpctrmInverseqv;
  return m_invSpctm;
}

// Passing the pointer already held deletes nothing. Passing null frees the held data and leaves
// none.
int CBeamFormerSpctm01Data::setInvSpctm(CMDataSpctrmInverseqv* data) {
  if (data != m_invSpctm) delete m_invSpctm;
  m_invSpctm = data;
  return 1;
}

// Both ends are inclusive, so 10 to 19 has length 10. The order of the ends is not checked: a last
// index below first - 1 stores a negative length.
int CBeamFormerSpctm01Data::setControlWindow(int32_t first1, int32_t last1, int32_t first2, int32_t last2) {
  control1 = {last1 - first1 + 1, first1, last1};
  control2 = {last2 - first2 + 1, first2, last2};
  return 0;
}

int CBeamFormerSpctm01Data::cleanWorkMatrix() {
  covArray.clear();
  for (CMMatrix2Dqv& m : workMatrix) m.cleanMatrixData();
  beamspaceWeights.cleanMatrixData();
  return CBeamFormer00::cleanWorkMatrix();
}

// Both pointers go back to null, so repeated calls, as from eigenSpace and then the destructor,
// delete nothing twice.
int CBeamFormerSpctm01Data::cleanEigSpcMtrx() {
  delete eigenS;
  delete eigenE;
  eigenS = eigenE = nullptr;
  return 1;
}

int CBeamFormerSpctm01Data::filtData4LeadField(double** lf, double** data, double** out, int n, int rows, int column) {
  return CVirtualSns08Filter::filtData4LeadField(lf, data, out, n, rows, column);
}

int CBeamFormerSpctm02Covariance::eigenSpace(const CMMatrix2Dqv* C) {
  cleanEigSpcMtrx();
  if (!filled(C)) return 0;
  const RowMatrix c = toEigen(*C);
  if (!c.allFinite()) return 0;
  Eigen::JacobiSVD<Eigen::MatrixXd> svd(c, Eigen::ComputeThinU | Eigen::ComputeThinV);
  const Eigen::VectorXd& w = svd.singularValues();
  const Eigen::Index n = w.size();
  const int cut = derivedSettings[1];
  Eigen::VectorXd s = Eigen::VectorXd::Zero(n);
  // Singular values come sorted from the largest, and index 0 keeps weight 0. For values 4, 2, 1,
  // 0.5 and a cut of 3 the weights are 0, 0.5, 1, 0.5: reciprocals below the cut, the value itself
  // from it on.
  for (Eigen::Index i = 1; i < n; ++i) s(i) = i < cut ? (w(i) > 0.0 ? 1.0 / w(i) : 0.0) : w(i);
  const Eigen::MatrixXd S = s.asDiagonal();
  // V S U^T (n x m for an m x n C): V S U would pair singular-vector indices with sensor indices
  // and change with the arbitrary signs of the singular vectors.
  const Eigen::MatrixXd E = svd.matrixV() * S * svd.matrixU().transpose();
  eigenS = newMatrix(S);
  eigenE = newMatrix(E);
  // S and E are held as a pair: if one allocation fails, the other is released as well.
  if (eigenS == nullptr || eigenE == nullptr) {
    cleanEigSpcMtrx();
    return 0;
  }
  return 1;
}

int CBeamFormerSpctm03Leadfield::processLeadfield(CMMatrix2Dqv* L) const {
  if (!filled(L)) return 0;
  for (int64_t r = 0; r < L->m_nRows; ++r)
    for (int64_t c = 0; c < L->m_nCols; ++c) (*L)[r][c] *= lfFactor;
  return 1;
}

int CBeamFormerSpctm03Leadfield::normalizeLeadfield(CMMatrix2Dqv* L) const {
  if (!filled(L)) return 0;
  // The divisor is the sum of squares, not its root, so columns do not get unit length: (3, 4) is
  // divided by 25 and becomes (0.12, 0.16), with length 1/5.
  for (int64_t c = 0; c < L->m_nCols; ++c) {
    double s = 0.0;
    for (int64_t r = 0; r < L->m_nRows; ++r) s += (*L)[r][c] * (*L)[r][c];
    if (s == 0.0) continue;  // a component no sensor sees stays 0 instead of 0/0
    for (int64_t r = 0; r < L->m_nRows; ++r) (*L)[r][c] /= s;
  }
  return 1;
}

int CBeamFormerSpctm03Leadfield::leadfieldBeamspace(const CMMatrix2Dqv* L) {
  // Cleared before the checks, so a failed call does not leave the weights of an earlier lead
  // field behind.
  beamspaceWeights.cleanMatrixData();
  if (!filled(L)) return 0;
  const int sel = settings[kCovarianceSelector];
  if (sel < 0 || sel >= static_cast<int>(covArray.size())) return 0;
  const CMMatrix2Dqv& C = covArray[sel];
  const int64_t m = L->m_nRows;
  if (!filled(&C) || C.m_nRows != m || C.m_nCols != m) return 0;
  const RowMatrix l = toEigen(*L);
  const RowMatrix c = toEigen(C);
  if (!l.allFinite() || !c.allFinite()) return 0;
  Eigen::JacobiSVD<Eigen::MatrixXd> svd(l, Eigen::ComputeThinU);
  const Eigen::VectorXd& w = svd.singularValues();
  const double total = w.sum();
  // Written as a negated comparison so that NaN is rejected along with 0, before total is used as
  // a divisor.
  if (!(total > 0.0)) return 0;
  Eigen::Index d = 0;
  // Singular values 7, 2.5 and 0.5 give shares of 0.7 and then 0.95, so the loop stops at d = 1
  // and two vectors are kept. At least one is kept in every case.
  double run = w(0);
  while (d + 1 < w.size() && run / total < 0.9) run += w(++d);
  // Only the kept vectors: with the others as zero columns Ud^T C Ud would be singular.
  const Eigen::MatrixXd Ud = svd.matrixU().leftCols(d + 1);
  // The covariance enters without loading, unlike in scanSource, so one that is rank deficient
  // within the kept vectors ends in the singular case below.
  const Eigen::MatrixXd R = Ud.transpose() * c * Ud;
  Eigen::FullPivLU<Eigen::MatrixXd> lu(R);
  if (!lu.isInvertible()) return 0;
  const Eigen::MatrixXd W = Ud * lu.inverse();
  if (beamspaceWeights.checkInit(W.rows(), W.cols(), false) == nullptr) return 0;
  for (int64_t r = 0; r < W.rows(); ++r)
    for (int64_t k = 0; k < W.cols(); ++k) beamspaceWeights[r][k] = W(r, k);
  return 1;
}

int CBeamFormerSpctm04Weight::weightNormalize(CMMatrix2Dqv* W, const CMMatrix2Dqv* D) const {
  return TimeOps(*this).w01Normalize(W, D);
}

double CBeamFormerSpctm06ActivityIndex::getActivityIndex4Src(const CMMatrix2Dqv* S) const {
  return TimeOps(*this).getActivityIndex4Src(S);
}

double CBeamFormerSpctm06ActivityIndex::getActivityIndex4SrcNoiseLC(const CMMatrix2Dqv* S, const CMMatrix2Dqv* N) const {
  return TimeOps(*this).getActivityIndex4SrcNoiseLC(S, N);
}

double CBeamFormerSpctm08RealTimeSrc::filterSensorDataS3(const CMMatrix2Dqv* W, const double* b, int n) const {
  return TimeOps(*this).filterSensorDataS3(W, b, n);
}

double CBeamFormerSpctm08RealTimeSrc::filterSensorData3S(const CMMatrix2Dqv* W, const double* b, int n) const {
  return TimeOps(*this).filterSensorData3S(W, b, n);
}

int CBeamFormerSpctmqv::scanSource() {
  sourcePower.clear();
  // The type only decides whether the scan runs; the accepted types share one computation.
  switch (beamformerType) {
    case 0: case 1: case 2: case 3: case 4: case 6: break;
    default: return 0;
  }
  const CMDataSpctrmInverseqv* inv = m_invSpctm;
  const int sel = settings[kCovarianceSelector];
  if (inv == nullptr || inv->getNumVxl() < 1 || sel < 0 || sel >= static_cast<int>(covArray.size())) return 0;
  const CMMatrix2Dqv& C = covArray[sel];
  CMMatrix2Dqv Cinv;
  if (!CBeamFormerTime01Data::invertLoadedCov(C, Cinv)) return 0;
  const int64_t S = C.m_nRows;
  const RowMatrix c = toEigen(C);
  const RowMatrix ci = toEigen(Cinv);
  std::vector<double> power(static_cast<size_t>(inv->getNumVxl()), 0.0);
  for (int64_t v = 0; v < inv->getNumVxl(); ++v) {
    const CFISrcSnsLf* r = inv->getVxlSnsLf4VxlID(v);
    // A single unusable voxel ends the whole scan, because a partial result could not be told from
    // a complete one.
    if (r == nullptr || r->snsLf == nullptr || r->numSns != S || r->numLf < 1) return 0;
    Eigen::MatrixXd L(S, r->numLf);
    for (int64_t s = 0; s < S; ++s)
      for (int64_t k = 0; k < r->numLf; ++k) L(s, k) = r->snsLf[s].getLf(static_cast<int>(k));
    if (!L.allFinite()) return 0;
    const Eigen::MatrixXd CiL = ci * L;
    // The pseudo-inverse matters when L has dependent columns, where the Gram matrix has no
    // ordinary inverse. A common scale factor in ci cancels between CiL and the Gram term.
    const Eigen::MatrixXd W = CiL * symmetricPinv(L.transpose() * CiL);
    // Loading shapes only the weights; the power uses the unloaded c. With L = (1, 1) and C = 2I,
    // W is (0.5, 0.5) and the power is 0.25 * 2 + 0.25 * 2 = 1.
    power[static_cast<size_t>(v)] = (W.transpose() * c * W).trace();
  }
  // Published only after the last voxel, so the early returns above leave sourcePower empty.
  sourcePower = std::move(power);
  return 1;
}
