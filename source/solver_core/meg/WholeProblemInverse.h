// The inverse operations that do not depend on the kind of lead-field holder, which the MEG and
// the EEG operator chains share: the brute-force orientation match, the whole-problem inverses
// (direct and SVD), the SVD of all voxels of a store at once, and the optimal constrained linear
// inverse in two forms. Work storage is the given operator's (one thread at a time).
#pragma once

#include "source/solver_core/basic/MInverse.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

namespace wholeinverse {

// LF: nSns rows of 3 nSrc values; m: 3 nSrc values. Per source the orientation on the lattice
// -1, -0.875, ..., 1 (17 values per axis) whose field, scaled to the measured range, leaves the
// least squared error; 1, or 0 for bad arguments or no memory.
int rotateMatch(int64_t nSns, int64_t nSrc, double** LF, const double* b, double* m);
// LF: nSns rows of nSrc nCmp values; m = the inverse of LF (pseudo-inverse unless square) b.
int directMoments(CMInverse& inv, int64_t nSrc, int64_t nCmp, int64_t nSns, double** LF, const double* b, double* m);
// The minimum-norm least-squares m of LF m = b (LF of any shape, nCmp 1 to 3) with the
// operator's relative singular-value cut.
int svdMoments(CMInverse& inv, int64_t nSrc, int64_t nCmp, int64_t nSns, double** LF, const double* b, double* m);
// The same for a packed row-major matrix of rows x cols.
int svdSolvePacked(CMInverse& inv, int64_t rows, int64_t cols, const double* A, const double* b, double* x);
// G (nSrc x nSns) = A^T (A A^T + lambda I)^-1.
int oclim02(CMInverse& inv, int64_t nSrc, int64_t nSns, double** A, double lambda, double** G);
// G = (Cs A^T + D)(A Cs A^T + A D + (A D)^T + Cn)^-1, the whole Cn; D and Cn may be null.
int oclim03(CMInverse& inv, int64_t nSrc, int64_t nSns, double** A, double** Cs, double** Cn, double** D, double** G);

// All voxels of a store at once: row i of the system is sensor i's lead-field rows, voxel after
// voxel; m receives voxel count x components values. 0 for a store without records or of
// records that disagree with its counts.
template <class Store>
int svdStoreMoments(CMInverse& inv, const Store* data, const double* b, double* m) {
  if (data == nullptr || b == nullptr || m == nullptr) return 0;
  const int64_t nVxl = data->getNumVxl(), nSns = data->getNumSns(), nMnt = data->getNumLfMnt();
  if (nVxl <= 0 || nSns <= 0 || nMnt <= 0 || data->getVxlSnsLfPt() == nullptr) return 0;
  if (nVxl > std::numeric_limits<int64_t>::max() / nMnt / nSns / 8) return 0;
  const int64_t cols = nVxl * nMnt;
  std::vector<double> A;
  try {
    A.resize(static_cast<size_t>(nSns * cols));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (int64_t v = 0; v < nVxl; ++v) {
    const auto* r = data->getVxlSnsLf4VxlID(v);
    if (r == nullptr || r->snsLf == nullptr || r->numSns != nSns || r->numLf != nMnt) return 0;
    for (int64_t i = 0; i < nSns; ++i)
      for (int64_t k = 0; k < nMnt; ++k) A[static_cast<size_t>(i * cols + v * nMnt + k)] = r->snsLf[i].getLf(k);
  }
  return svdSolvePacked(inv, nSns, cols, A.data(), b, m);
}

}  // namespace wholeinverse
