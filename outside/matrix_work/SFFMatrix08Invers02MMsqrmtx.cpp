// Pseudo-inverses of any shape and square inverses by the chosen method.
#include "outside/matrix_work/SFFMatrix08Invers02MMsqrmtx.h"

#include "outside/matrix/Matrix2D.h"
#include "outside/matrix_work/MatrixBlock.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

using matrixwork::filled;

namespace {

using RowMajor = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
// Used for the symmetry tolerance and, times the matrix size, as the least relative cut of the LU,
// QR and Gauss-Jordan methods, even if the caller asks for a smaller one.
constexpr double kEps = std::numeric_limits<double>::epsilon();

// A copy of A; false when A holds a value that is not finite.
bool load(const CMMatrix2Dqv& A, RowMajor& M) {
  // Working on this copy lets the result matrix be the input. On a non-finite value M is left
  // partly filled, and callers must drop it.
  M.resize(A.m_nRows, A.m_nCols);
  for (int64_t i = 0; i < A.m_nRows; ++i) {
    for (int64_t j = 0; j < A.m_nCols; ++j) {
      const double v = A[i][j];
      if (!std::isfinite(v)) return false;
      M(i, j) = v;
    }
  }
  return true;
}

bool store(const RowMajor& M, CMMatrix2Dqv* B, bool transposed) {
  const int64_t rows = transposed ? M.cols() : M.rows(), cols = transposed ? M.rows() : M.cols();
  // Tested before B is resized, so an inverse that overflowed leaves B untouched.
  if (!M.allFinite()) return false;
  if (B->checkInit(rows, cols, false) == nullptr) return false;
  for (int64_t i = 0; i < rows; ++i) {
    for (int64_t j = 0; j < cols; ++j) (*B)[i][j] = transposed ? M(j, i) : M(i, j);
  }
  return true;
}

bool symmetric(const RowMajor& M) {
  // The tolerance follows the size and the largest entry: for n = 25 and a largest entry of 1 it
  // is about 4.4e-14. M must be square and not empty.
  const double tol = 8.0 * static_cast<double>(M.rows()) * kEps * M.cwiseAbs().maxCoeff();
  for (Eigen::Index i = 0; i < M.rows(); ++i) {
    for (Eigen::Index j = i + 1; j < M.cols(); ++j) {
      if (std::fabs(M(i, j) - M(j, i)) > tol) return false;
    }
  }
  return true;
}

RowMajor pinvOf(const RowMajor& M, double relCut) {
  Eigen::BDCSVD<Eigen::MatrixXd> svd(M, Eigen::ComputeThinU | Eigen::ComputeThinV);
  const Eigen::VectorXd& s = svd.singularValues();
  Eigen::VectorXd inv = Eigen::VectorXd::Zero(s.size());
  // Singular values come sorted from the largest down, so s(0) sets the cut. With relCut 1e-13 and
  // values 4, 2 and 1e-14 the cut is 4e-13, giving factors 0.25, 0.5 and 0. A zero matrix yields a
  // zero pseudo-inverse.
  const double cut = s.size() > 0 ? relCut * s(0) : 0.0;
  for (Eigen::Index i = 0; i < s.size(); ++i) {
    if (s(i) > cut && s(i) > 0.0) inv(i) = 1.0 / s(i);
  }
  return svd.matrixV() * inv.asDiagonal() * svd.matrixU().transpose();
}

// Gauss-Jordan elimination with full pivoting; false when a pivot falls to the cut.
bool gaussJordan(RowMajor& a, double relCut) {
  const Eigen::Index n = a.rows();
  std::vector<Eigen::Index> rowOf(n), colOf(n);
  std::vector<char> used(n, 0);
  const double scale = a.cwiseAbs().maxCoeff();
  for (Eigen::Index step = 0; step < n; ++step) {
    double big = -1.0;
    Eigen::Index pr = 0, pc = 0;
    for (Eigen::Index i = 0; i < n; ++i) {
      if (used[i]) continue;
      for (Eigen::Index j = 0; j < n; ++j) {
        if (!used[j] && std::fabs(a(i, j)) > big) {
          big = std::fabs(a(i, j));
          pr = i;
          pc = j;
        }
      }
    }
    if (!(big > relCut * scale) || big == 0.0) return false;
    // One mark covers both row and column pc, because the swap below moves the pivot row to
    // position pc.
    used[pc] = 1;
    if (pr != pc) a.row(pr).swap(a.row(pc));
    rowOf[step] = pr;
    colOf[step] = pc;
    const double inv = 1.0 / a(pc, pc);
    // The pivot column is no longer needed for elimination, so its place takes the matching column
    // of the inverse: 1 here and 0 in the other rows, before the row operations act on them.
    a(pc, pc) = 1.0;
    a.row(pc) *= inv;
    for (Eigen::Index i = 0; i < n; ++i) {
      if (i == pc) continue;
      const double f = a(i, pc);
      a(i, pc) = 0.0;
      a.row(i) -= f * a.row(pc);
    }
  }
  // The swaps must be undone in reverse order. For rows (0, 2) and (4, 0) the reduction ends with
  // 0.25 and 0.5 on the diagonal; swapping the two columns gives the inverse, rows (0, 0.25) and
  // (0.5, 0).
  for (Eigen::Index step = n - 1; step >= 0; --step) {
    if (rowOf[step] != colOf[step]) a.col(rowOf[step]).swap(a.col(colOf[step]));
  }
  return true;
}

}  // namespace

int CMatrixInvMxNPseudo00Svd::pinv(const CMMatrix2Dqv* A, double relCut, CMMatrix2Dqv* P) {
  if (!filled(A) || P == nullptr) return 0;
  try {
    RowMajor M;
    if (!load(*A, M)) return 0;
    return store(pinvOf(M, relCut), P, false) ? 1 : 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int CMatrixInvNxN07CtfSam::invert(const CMMatrix2Dqv* A, int method, double relCut, CMMatrix2Dqv* B) {
  if (!filled(A) || B == nullptr || A->m_nRows != A->m_nCols) return 0;
  const Eigen::Index n = A->m_nRows;
  try {
    RowMajor M;
    if (!load(*A, M)) return 0;
    const double scale = M.cwiseAbs().maxCoeff();
    // A zero matrix has no inverse, but its pseudo-inverse is the zero matrix, so the two
    // pseudo-inverse methods go on.
    if (scale == 0.0 && method != CSFFMatrix::kSvd && method != CSFFMatrix::kEigen) return 0;
    RowMajor R;
    switch (method) {
      case CSFFMatrix::kFullPivLu: {
        Eigen::FullPivLU<RowMajor> lu(M);
        lu.setThreshold(std::max(relCut, static_cast<double>(n) * kEps));
        if (!lu.isInvertible()) return 0;
        R = lu.inverse();
        break;
      }
      case CSFFMatrix::kCholesky: {
        // The factorization reads one triangle only and would not notice that the other one
        // differs.
        if (!symmetric(M)) return 0;
        Eigen::LLT<RowMajor> llt(M);
        if (llt.info() != Eigen::Success) return 0;
        const Eigen::VectorXd d = llt.matrixLLT().diagonal();
        // The diagonal of L holds square roots of the pivots, so it is squared before the relative
        // cut applies. For a diagonal matrix of 4 and 1e-14, L has 2 and 1e-7, and 1e-14 <= 4e-13
        // refuses it.
        if (d.minCoeff() * d.minCoeff() <= relCut * d.maxCoeff() * d.maxCoeff()) return 0;
        R = llt.solve(RowMajor::Identity(n, n));
        break;
      }
      case CSFFMatrix::kLdlt: {
        if (!symmetric(M)) return 0;
        Eigen::LDLT<RowMajor> ldlt(M);
        if (ldlt.info() != Eigen::Success) return 0;
        // Pivots of an indefinite matrix may be negative, so their magnitudes are compared.
        const Eigen::VectorXd d = ldlt.vectorD().cwiseAbs();
        if (d.minCoeff() <= relCut * d.maxCoeff()) return 0;
        R = ldlt.solve(RowMajor::Identity(n, n));
        break;
      }
      case CSFFMatrix::kQr: {
        Eigen::ColPivHouseholderQR<RowMajor> qr(M);
        qr.setThreshold(std::max(relCut, static_cast<double>(n) * kEps));
        if (!qr.isInvertible()) return 0;
        R = qr.inverse();
        break;
      }
      case CSFFMatrix::kSvd:
        R = pinvOf(M, relCut);
        break;
      case CSFFMatrix::kEigen: {
        if (!symmetric(M)) return 0;
        Eigen::SelfAdjointEigenSolver<RowMajor> eig(M);
        if (eig.info() != Eigen::Success) return 0;
        const Eigen::VectorXd& d = eig.eigenvalues();
        const double cut = relCut * d.cwiseAbs().maxCoeff();
        Eigen::VectorXd inv = Eigen::VectorXd::Zero(n);
        for (Eigen::Index i = 0; i < n; ++i) {
          // The cut goes by magnitude, but the reciprocal keeps the sign, so negative eigenvalues
          // are inverted as well.
          if (std::fabs(d(i)) > cut && d(i) != 0.0) inv(i) = 1.0 / d(i);
        }
        R = eig.eigenvectors() * inv.asDiagonal() * eig.eigenvectors().transpose();
        break;
      }
      case CSFFMatrix::kGaussJordan:
        R = M;
        if (!gaussJordan(R, std::max(relCut, static_cast<double>(n) * kEps))) return 0;
        break;
      default: {
        Eigen::PartialPivLU<RowMajor> lu(M);
        const Eigen::VectorXd d = lu.matrixLU().diagonal().cwiseAbs();
        if (d.minCoeff() <= std::max(relCut, static_cast<double>(n) * kEps) * lu.matrixLU().cwiseAbs().maxCoeff()) {
          return 0;
        }
        R = lu.inverse();
        break;
      }
    }
    return store(R, B, false) ? 1 : 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int CSFFMatrix08Invers01MNrctmtx::getInvsMtrxMNA2B(const CMMatrix2Dqv* A, CMMatrix2Dqv* B, bool) {
  if (!filled(A) || B == nullptr) return 0;
  try {
    RowMajor M;
    if (!load(*A, M)) return 0;
    // Ignores the chosen inverse method: it is the SVD pseudo-inverse with this object's cut,
    // written out transposed.
    return store(pinvOf(M, m_dRelCut), B, true) ? 1 : 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

CSFFMatrix08Invers02MMsqrmtx::CSFFMatrix08Invers02MMsqrmtx() = default;

CSFFMatrix08Invers02MMsqrmtx::~CSFFMatrix08Invers02MMsqrmtx() = default;

// Shape decides first, then the flag, then the method setting. A matrix that is not square thus
// gets its pseudo-inverse even with rankRevealing false, and a method number out of range falls
// back to the default.
int CSFFMatrix08Invers02MMsqrmtx::invMtxA2B(const CMMatrix2Dqv* A, CMMatrix2Dqv* B, bool rankRevealing) {
  if (!filled(A) || B == nullptr) return 0;
  if (A->m_nRows != A->m_nCols) return CMatrixInvMxNPseudo00Svd::pinv(A, m_dRelCut, B);
  if (rankRevealing) return CMatrixInvNxN07CtfSam::invert(A, kSvd, m_dRelCut, B);
  const int method = m_nInvMethod >= 0 && m_nInvMethod < kMethods ? m_nInvMethod : kPartialPivLu;
  return CMatrixInvNxN07CtfSam::invert(A, method, m_dRelCut, B);
}

int CSFFMatrix08Invers02MMsqrmtx::getInvsMtrxMMA2B(const CMMatrix2Dqv* A, CMMatrix2Dqv* B, bool rankRevealing) {
  if (!filled(A) || B == nullptr || A->m_nRows != A->m_nCols) return 0;
  // The inverse is formed in a local matrix, so B may be A and stays unchanged if the inversion
  // fails.
  CMMatrix2Dqv inverse;
  if (!invMtxA2B(A, &inverse, rankRevealing)) return 0;
  inverse.transpose();
  *B = inverse;
  return B->getDataPP() != nullptr ? 1 : 0;
}

CMMatrix2Dqv* CSFFMatrix08Invers02MMsqrmtx::getInvsMtxMM(const CMMatrix2Dqv* A, bool rankRevealing) {
  auto* B = new (std::nothrow) CMMatrix2Dqv;
  if (B == nullptr) return nullptr;
  if (!invMtxA2B(A, B, rankRevealing)) {
    delete B;
    return nullptr;
  }
  return B;
}
