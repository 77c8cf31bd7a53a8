// Source orientations from two covariances: the generalised eigenvector that maximises the
// ratio of the source powers, on the range of the lead field.
#include "source/solver_core/meg/MCovPos2Mom.h"

#include "source/meg_forward_leadfield/FISrcSnsLf.h"

#include <Eigen/Dense>

#include <cmath>
#include <new>

namespace {

using Dense = Eigen::MatrixXd;

// Finds the moment direction of one voxel by taking sensor covariances through its lead field to a
// matrix of at most 3 x 3 and solving the eigenproblem there. The public methods check shapes
// first and write the record last, so a return of 0 leaves the record as it was. The two C1, C2
// methods use fixed-size solvers at full rank and turn to topOrientation when rangeBasis keeps
// fewer columns; the inverse-covariance method goes to topOrientation directly. The fixed-size
// paths work in the object's m_mtx, so one object must not run them on two threads at once.
Dense toDense(const CMMatrix2Dqv& M) {
  Dense D(M.m_nRows, M.m_nCols);
  for (int64_t i = 0; i < M.m_nRows; ++i) {
    for (int64_t j = 0; j < M.m_nCols; ++j) D(i, j) = M[i][j];
  }
  return D;
}

// A null C2 passes, because the beamformer method may run without it; the two methods that need C2
// test it themselves before they call this.
bool shapesFit(const CMMatrix2Dqv* C1, const CMMatrix2Dqv* C2, const CMMatrix2Dqv* L, int64_t nCmp) {
  if (C1 == nullptr || L == nullptr || C1->getDataPP() == nullptr || L->getDataPP() == nullptr) return false;
  const int64_t n = L->m_nRows;
  if (L->m_nCols != nCmp || C1->m_nRows != n || C1->m_nCols != n) return false;
  return C2 == nullptr || (C2->getDataPP() != nullptr && C2->m_nRows == n && C2->m_nCols == n);
}

// The right singular vectors of L that belong to values above the rank cut.
Dense rangeBasis(const Dense& L) {
  Eigen::JacobiSVD<Dense> svd(L, Eigen::ComputeFullV);
  const Eigen::VectorXd& s = svd.singularValues();
  // Singular values come in descending order, so counting up to the first small one gives the
  // rank. Values 2, 1 and 1e-12 have the cut at 2e-9 and give r = 2. An all-zero L gives r = 0 and
  // a basis without columns.
  Eigen::Index r = 0;
  while (r < s.size() && s(0) > 0.0 && s(r) > CMCovPos2Mom::kRankCut * s(0)) ++r;
  return svd.matrixV().leftCols(r);
}

}  // namespace

// Solves in the coordinates of the basis, where the silent directions of L are gone, then maps the
// answer back to the components of L. o is written only on success and needs room for as many
// values as L has columns.
bool CMCovPos2Mom::topOrientation(const CMMatrix2Dqv& L, const CMMatrix2Dqv& C1, const CMMatrix2Dqv* C2,
                                  double* o) {
  try {
    const Dense l = toDense(L);
    if (!l.allFinite()) return false;
    const Dense basis = rangeBasis(l);
    if (basis.cols() == 0) return false;
    const Dense lr = l * basis;
    // A is r x r for rank r: a 3-column lead field with one silent direction leaves a 2 x 2
    // problem.
    const Dense A = lr.transpose() * toDense(C1) * lr;
    Eigen::VectorXd y;
    if (C2 != nullptr) {
      const Dense B = lr.transpose() * toDense(*C2) * lr;
      if (!A.allFinite() || !B.allFinite()) return false;
      Eigen::GeneralizedSelfAdjointEigenSolver<Dense> geig(A, B);
      if (geig.info() != Eigen::Success) return false;
      // Eigen sorts eigenvalues in ascending order, so the last column belongs to the largest
      // ratio.
      y = geig.eigenvectors().col(A.cols() - 1);
    } else {
      if (!A.allFinite()) return false;
      Eigen::SelfAdjointEigenSolver<Dense> eig(A);
      if (eig.info() != Eigen::Success) return false;
      // Without C2 the smallest eigenvalue is wanted, hence the first column here and not the
      // last.
      y = eig.eigenvectors().col(0);
    }
    Eigen::VectorXd v = basis * y;
    const double norm = v.norm();
    // The negated comparison also rejects a NaN norm. The scaling that follows is needed because
    // Eigen scales generalised eigenvectors to y^T B y = 1, not to unit length.
    if (!(norm > 0.0) || !std::isfinite(norm)) return false;
    v /= norm;
    for (Eigen::Index k = 0; k < v.size(); ++k) o[k] = v(k);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Turns the generalised problem into an ordinary one: with K B K^T = I, the eigenvectors of F = K
// A K^T, multiplied by K^T, are those of the pair (A, B).
int CMCovPos2Mom::_s08Cov2SrcOrnXYZ(const CMMatrix2Dqv* C1, const CMMatrix2Dqv* C2, const CMMatrix2Dqv* L,
                                    CFISrcSnsLf* record) {
  if (record == nullptr || C2 == nullptr || !shapesFit(C1, C2, L, 3)) return 0;
  CMMatrix2Dqv& LtC1 = m_mtx[0];
  CMMatrix2Dqv& A = m_mtx[1];
  CMMatrix2Dqv& LtC2 = m_mtx[3];
  CMMatrix2Dqv& B = m_mtx[4];
  CMMatrix2Dqv& KA = m_mtx[6];
  CMMatrix2Dqv& F = m_mtx[7];
  CMMatrix2Dqv& G = m_mtx[8];
  CMMatrix2Dqv& U = m_mtx[9];
  if (!multiplyAtB2C(L, C1, &LtC1) || !multiplyAB2C(&LtC1, L, &A)) return 0;
  if (!multiplyAtB2C(L, C2, &LtC2) || !multiplyAB2C(&LtC2, L, &B)) return 0;
  // A lead field of rank below 3 makes B singular for any C2: solve on its range instead.
  if (rangeBasis(toDense(*L)).cols() < 3) {
    double o[3];
    if (!topOrientation(*L, *C1, C2, o)) return 0;
    for (int k = 0; k < 3; ++k) record->srcDipole.mom[k] = o[k];
    return 1;
  }
  if (!m_cholesky.cholinv3x(&B)) return 0;  // B becomes K, the inverse of its lower factor
  if (!multiplyAB2C(&B, &A, &KA) || !multiplyABt2C(&KA, &B, &F)) return 0;
  double w[3];
  CEVD01Stdqv eig;
  if (!eig.eig33(F.getDataPP(), w)) return 0;  // F becomes its eigenvectors, largest first
  // Maps the eigenvectors from the whitened coordinates back to the components of L; without this
  // step they would belong to F and not to (A, B).
  if (!multiplyAtB2C(&B, &F, &G)) return 0;
  if (U.checkInit(3, 3, false) == nullptr) return 0;
  for (int c = 0; c < 3; ++c) {
    double norm = 0.0;
    for (int r = 0; r < 3; ++r) norm += G[r][c] * G[r][c];
    norm = std::sqrt(norm);
    // K^T does not keep lengths, so each column is scaled again; a zero column stays zero instead
    // of being divided by 0.
    for (int r = 0; r < 3; ++r) U[r][c] = norm > 0.0 ? G[r][c] / norm : 0.0;
  }
  // Column 0 belongs to the largest eigenvalue, since eig33 puts the largest first.
  for (int k = 0; k < 3; ++k) record->srcDipole.mom[k] = U[k][0];
  return 1;
}

// The same quotient for two tangential components; both branches leave their pair in v, and the
// record's frame turns it into Cartesian axes.
int CMCovPos2Mom::_s08Cov2SrcOrnXZ(const CMMatrix2Dqv* C1, const CMMatrix2Dqv* C2, const CMMatrix2Dqv* L,
                                   CFISrcSnsLf* record) {
  if (record == nullptr || C2 == nullptr || !shapesFit(C1, C2, L, 2)) return 0;
  CMMatrix2Dqv& LtC1 = m_mtx[0];
  CMMatrix2Dqv& A = m_mtx[1];
  CMMatrix2Dqv& LtC2 = m_mtx[3];
  CMMatrix2Dqv& B = m_mtx[4];
  CMMatrix2Dqv& V = m_mtx[10];
  if (!multiplyAtB2C(L, C1, &LtC1) || !multiplyAB2C(&LtC1, L, &A)) return 0;
  if (!multiplyAtB2C(L, C2, &LtC2) || !multiplyAB2C(&LtC2, L, &B)) return 0;
  double v[2];
  if (rangeBasis(toDense(*L)).cols() < 2) {
    if (!topOrientation(*L, *C1, C2, v)) return 0;
  } else {
    if (V.checkInit(2, 2, true) == nullptr || m_vct.checkInitData(2, true) == nullptr) return 0;
    CEVD01Stdqv eig;
    if (!eig.geig22(A.getDataPP(), B.getDataPP(), V.getDataPP(), m_vct.getData())) return 0;
    v[0] = V[0][0];
    v[1] = V[0][1];
  }
  // With v = (0.6, 0.8), q[0] = (1, 0, 0) and q[1] = (0, 1, 0) the moment is (0.6, 0.8, 0). The
  // frame must already be set in the record.
  for (int k = 0; k < 3; ++k) record->srcDipole.mom[k] = v[0] * record->frame.q[0][k] + v[1] * record->frame.q[1][k];
  return 1;
}

// Takes 1 to 3 lead-field columns. L is tested for null before its column count is read, and the
// upper limit of 3 keeps topOrientation within o.
int CMCovPos2Momqv::_s09Cov2SrcOrn(const CMMatrix2Dqv* Cinv, const CMMatrix2Dqv* Cinv2, const CMMatrix2Dqv* L,
                                   CFISrcSnsLf* record) {
  if (record == nullptr || L == nullptr || L->m_nCols < 1 || L->m_nCols > 3 || !shapesFit(Cinv, Cinv2, L, L->m_nCols)) {
    return 0;
  }
  double o[3] = {0, 0, 0};
  if (!topOrientation(*L, *Cinv, Cinv2, o)) return 0;
  if (L->m_nCols == 2) {
    double cart[3];
    double norm = 0.0;
    for (int k = 0; k < 3; ++k) {
      cart[k] = o[0] * record->frame.q[0][k] + o[1] * record->frame.q[1][k];
      norm += cart[k] * cart[k];
    }
    // Scaling after the change of axes gives a unit moment even if the two frame directions are
    // not exactly orthonormal.
    norm = std::sqrt(norm);
    if (!(norm > 0.0)) return 0;
    for (int k = 0; k < 3; ++k) record->srcDipole.mom[k] = cart[k] / norm;
    return 1;
  }
  // Three components are taken as Cartesian as they stand; with one column the moment is (o[0], 0,
  // 0).
  for (int k = 0; k < 3; ++k) record->srcDipole.mom[k] = k < L->m_nCols ? o[k] : 0.0;
  return 1;
}
