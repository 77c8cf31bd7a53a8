// The operations of the inverse chains that do not depend on the holder kind.
#include "source/solver_core/meg/WholeProblemInverse.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>

namespace {

// x = V diag(1/s) U^T b over the values that survive the relative cut; false when none does.
bool svdSolve(const Eigen::MatrixXd& A, double cut, const double* b, double* x) {
  Eigen::BDCSVD<Eigen::MatrixXd> svd(A, Eigen::ComputeThinU | Eigen::ComputeThinV);
  const Eigen::VectorXd& s = svd.singularValues();
  // Eigen sorts singular values in decreasing order, so s(0) is the largest. The negated test also
  // catches NaN, and an all-zero matrix ends here before anything is divided by s(0).
  if (s.size() == 0 || !(s(0) > 0.0) || !std::isfinite(s(0))) return false;
  const Eigen::Map<const Eigen::VectorXd> bv(b, A.rows());
  Eigen::VectorXd c = svd.matrixU().transpose() * bv;
  // The cut is relative to the largest value: with cut 0.01 and s = (10, 0.05) the ratio 0.005
  // drops the second term. Zeroing it, rather than dividing by a tiny s, keeps noise from being
  // blown up and leaves x without a part along that direction.
  for (Eigen::Index i = 0; i < s.size(); ++i) c(i) = s(i) / s(0) < cut ? 0.0 : c(i) / s(i);
  Eigen::Map<Eigen::VectorXd>(x, A.cols()) = svd.matrixV() * c;
  return true;
}

}  // namespace

namespace wholeinverse {

// Tries 17 x 17 x 17 = 4913 directions for each source. Each source is matched alone against the
// whole of b, so the moments are not a joint solution and their fields do not add up to b.
int rotateMatch(int64_t nSns, int64_t nSrc, double** LF, const double* b, double* m) {
  if (nSns <= 0 || nSrc <= 0 || LF == nullptr || b == nullptr || m == nullptr) return 0;
  std::vector<double> f;
  try {
    f.resize(static_cast<size_t>(nSns));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // Both ranges start from 0 and therefore include it: b = (2, 5) has range 5, not 3. The trial
  // field below is measured the same way, which keeps the ratio w consistent.
  double bmax = 0.0, bmin = 0.0;
  for (int64_t j = 0; j < nSns; ++j) {
    bmax = std::max(bmax, b[j]);
    bmin = std::min(bmin, b[j]);
  }
  for (int64_t k = 0; k < nSrc; ++k) {
    double bestError = 3.4028234663852886e38, best[3] = {0, 0, 0}, bestW = 0.0;
    bool found = false;
    for (int ix = 0; ix < 17; ++ix) {
      for (int iy = 0; iy < 17; ++iy) {
        for (int iz = 0; iz < 17; ++iz) {
          // Steps of 0.125 are exact in binary, so index 8 gives exactly 0. The vectors are not of
          // unit length; w absorbs the length.
          const double o[3] = {-1.0 + 0.125 * ix, -1.0 + 0.125 * iy, -1.0 + 0.125 * iz};
          double fmax = 0.0, fmin = 0.0;
          for (int64_t j = 0; j < nSns; ++j) {
            const double v = LF[j][3 * k] * o[0] + LF[j][3 * k + 1] * o[1] + LF[j][3 * k + 2] * o[2];
            f[static_cast<size_t>(j)] = v;
            fmax = std::max(fmax, v);
            fmin = std::min(fmin, v);
          }
          // Skips directions without any field, among them the lattice centre (0, 0, 0), which
          // would divide by zero in w.
          if (fmax - fmin == 0.0) continue;
          // w is never negative, because both ranges are at least 0. The sign of the moment comes
          // from o, and the lattice holds -o for every o.
          const double w = (bmax - bmin) / (fmax - fmin);
          double error = 0.0;
          for (int64_t j = 0; j < nSns; ++j) {
            const double r = b[j] - w * f[static_cast<size_t>(j)];
            error += r * r;
          }
          // The strict comparison keeps the first of equal errors. Multiples of one direction,
          // such as (0.5, 0, 0) and (1, 0, 0), lead to the same product o * w apart from rounding.
          if (error < bestError) {
            bestError = error;
            best[0] = o[0];
            best[1] = o[1];
            best[2] = o[2];
            bestW = w;
            found = true;
          }
        }
      }
    }
    // A source for which no direction was accepted gets a zero moment, and the call still returns
    // 1.
    for (int c = 0; c < 3; ++c) m[3 * k + c] = found ? best[c] * bestW : 0.0;
  }
  return 1;
}

// Overwrites the operator's work matrices 0, 3 and 4, so nothing kept in them survives the call.
int directMoments(CMInverse& inv, int64_t nSrc, int64_t nCmp, int64_t nSns, double** LF, const double* b, double* m) {
  if (nSrc <= 0 || nSns <= 0 || nCmp <= 0 || LF == nullptr || b == nullptr || m == nullptr) return 0;
  const int64_t n = nSrc * nCmp;
  CMMatrix2Dqv& L = inv.m_mtx[0];
  if (!L.copyAmxn(LF, nSns, n)) return 0;
  const int ok = nSns != n ? inv.m_matrix.getInvsMtrxMNA2B(&L, &inv.m_mtx[3], false)
                           : inv.m_matrix.getInvsMtrxMMA2B(&L, &inv.m_mtx[3], false);
  if (!ok || !inv.m_matrix.transposeMatrixA2B(&inv.m_mtx[3], &inv.m_mtx[4])) return 0;
  // After the transposition, matrix 4 is indexed by moment component, then by sensor, so each row
  // holds the sensor weights of one component.
  for (int64_t j = 0; j < n; ++j) {
    double s = 0.0;
    for (int64_t k = 0; k < nSns; ++k) s += inv.m_mtx[4][j][k] * b[k];
    m[j] = s;
  }
  return 1;
}

int svdMoments(CMInverse& inv, int64_t nSrc, int64_t nCmp, int64_t nSns, double** LF, const double* b, double* m) {
  if (nSrc <= 0 || nCmp < 1 || nCmp > 3 || nSns <= 0 || LF == nullptr || b == nullptr || m == nullptr) return 0;
  const int64_t n = nSrc * nCmp;
  try {
    Eigen::MatrixXd A(nSns, n);
    for (int64_t i = 0; i < nSns; ++i) {
      for (int64_t j = 0; j < n; ++j) A(i, j) = LF[i][j];
    }
    // NaN or infinite entries are refused before the decomposition runs.
    if (!A.allFinite()) return 0;
    return svdSolve(A, inv.m_faceSvd.m_truncation, b, m) ? 1 : 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int svdSolvePacked(CMInverse& inv, int64_t rows, int64_t cols, const double* A, const double* b, double* x) {
  if (rows <= 0 || cols <= 0 || A == nullptr || b == nullptr || x == nullptr) return 0;
  using RowMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
  try {
    const Eigen::Map<const RowMatrix> a(A, rows, cols);
    if (!a.allFinite()) return 0;
    // svdSolve takes a column-major matrix, so the row-major view is converted into a temporary
    // here. That allocation lies inside the try, and running out of memory returns 0.
    return svdSolve(a, inv.m_faceSvd.m_truncation, b, x) ? 1 : 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int oclim02(CMInverse& inv, int64_t nSrc, int64_t nSns, double** A, double lambda, double** G) {
  if (nSrc <= 0 || nSns <= 0 || A == nullptr || G == nullptr) return 0;
  const CMMatrix2Dqv a(A, nSns, nSrc);
  CMMatrix2Dqv& M = inv.m_mtx[0];
  if (!inv.m_matrix.multiplyAAt2C(&a, &M)) return 0;
  // Only the diagonal is raised, which lifts each eigenvalue of A A^T by lambda. With fewer
  // sources than sensors A A^T is singular, and a positive lambda makes it invertible.
  for (int64_t i = 0; i < nSns; ++i) M[i][i] += lambda;
  if (!inv.m_matrix.invMtxA2B(&M, &inv.m_mtx[3], false)) return 0;
  CMMatrix2Dqv g(G, nSrc, nSns);
  return inv.m_matrix.multiplyAtB2C(&a, &inv.m_mtx[3], &g);
}

int oclim03(CMInverse& inv, int64_t nSrc, int64_t nSns, double** A, double** Cs, double** Cn, double** D, double** G) {
  if (Cs == nullptr || nSrc <= 0 || nSns <= 0 || A == nullptr || G == nullptr) return 0;
  const CMMatrix2Dqv a(A, nSns, nSrc), cs(Cs, nSrc, nSrc);
  CMMatrix2Dqv& P = inv.m_mtx[0];
  CMMatrix2Dqv& S = inv.m_mtx[1];
  // P = Cs A^T is kept for both the bracket and the left factor. S has to start at zero, since
  // with D null the later terms are added straight onto it.
  if (!inv.m_matrix.multiplyABt2C(&cs, &a, &P) || S.checkInit(nSns, nSns, true) == nullptr) return 0;
  if (D != nullptr) {
    const CMMatrix2Dqv d(D, nSrc, nSns);
    if (!inv.m_matrix.multiplyAB2C(&a, &d, &S)) return 0;
    for (int64_t i = 0; i < nSns; ++i) {
      // Forms A D + (A D)^T in place. Starting j at i visits each pair once: entries 2 and 5 both
      // become 7, and a diagonal 3 becomes 6. A full loop would add the already summed pairs
      // again.
      for (int64_t j = i; j < nSns; ++j) S[i][j] = S[j][i] = S[i][j] + S[j][i];
    }
  }
  if (Cn != nullptr) {
    for (int64_t i = 0; i < nSns; ++i) {
      for (int64_t j = 0; j < nSns; ++j) S[i][j] += Cn[i][j];
    }
  }
  // Needs P while it is still Cs A^T. Adding D to P first would bring A D into the bracket a
  // second time.
  if (!inv.m_matrix.multiplyAB2C(&a, &P, &inv.m_mtx[4]) || !inv.m_matrix.addA2B(&inv.m_mtx[4], &S)) return 0;
  if (D != nullptr) {
    const CMMatrix2Dqv d(D, nSrc, nSns);
    // From here on P is the left factor Cs A^T + D.
    if (!inv.m_matrix.addA2B(&d, &P)) return 0;
  }
  if (!inv.m_matrix.invMtxA2B(&S, &inv.m_mtx[3], false)) return 0;
  CMMatrix2Dqv g(G, nSrc, nSns);
  return inv.m_matrix.multiplyAB2C(&P, &inv.m_mtx[3], &g);
}

}  // namespace wholeinverse
