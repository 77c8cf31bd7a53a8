// The whole-grid minimum-norm operator and the engines' per-sample services.
#include "source/scanning_solvers/meg_min_nml_mrm/MEGVolumLocal02MNL.h"

#include "afx/SystemDevices.h"
#include "source/scanning_solvers/meg_min_nml_mrm/DlgMneLoretSettings.h"
#include "outside/matrix_work/SFFMatrix.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"
#include "source/solver_core/meg/MDataTimeInverse.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <new>

namespace {

using RowMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// Computes linear operators that turn sensor values into source moments by minimum norm, plain or
// normalised as dSPM or sLORETA. For a scan, cai00aInitSrcSnsLfd4MNEr builds one kernel for the
// whole grid, cai00bInitWavMtx4MomBcmp then sizes the time buffers, and the cai02 methods apply
// the kernel to one voxel and sample at a time. They leave the moments in momOverTime, where
// cai04getSrcTimMom reads them. The b01 to b03 methods work apart from that kernel, on one lead
// field passed in, and share the members C, R and lambda.
void gemm(bool ta, bool tb, int64_t m, int64_t n, int64_t k, const double* A, int64_t lda, const double* B,
          int64_t ldb, double* C, int64_t ldc) {
  CSFFMatrix06Multiply2D::gemm(ta, tb, m, n, k, 1.0, A, lda, B, ldb, 0.0, C, ldc);
}

}  // namespace

// Drops the results of a build but keeps the inputs C, lambda and methodIndex, which is why
// b00buildGridOperator can call it at its start and again on failure.
int CMEGVolumLocal02MNL::MNL02clean() {
  kernel.cleanMatrixData();
  sourceNorm.clear();
  silentVoxels.clear();
  for (auto& m : momOverTime) m.cleanMatrixData();
  for (auto& m : bcmpOverTime) m.cleanMatrixData();
  volumeMomOverTime.cleanMatrixData();
  numVoxels = numSensors = numMoments = noiseRank = 0;
  sourceScale = 0.0;
  return 1;
}

// Replaces C by the n x n identity, so a measured noise covariance must be set after this call,
// not before it. lambdaC gets the bare lambda on its diagonal; minimumNorm later overwrites it
// with the scaled term.
int CMEGVolumLocal02MNL::initLmbNos(int64_t n) {
  if (n < 1) return 0;
  if (C.checkInit(n, n, true) == nullptr || lambdaC.checkInit(n, n, true) == nullptr) return 0;
  for (int64_t i = 0; i < n; ++i) {
    C[i][i] = 1.0;
    lambdaC[i][i] = lambda;
  }
  return 1;
}

// Sizes the matrices for a single source of M moments: operators are M x S, lead fields S x M, and
// sensor matrices S x S. The flag short-circuits, so nothing more is allocated after the first
// failure.
int CMEGVolumLocal02MNL::initMtrx4CmptGmne() {
  const CMDataTimeInverseqv* inv = pipeline != nullptr ? pipeline->getSelectDatTimInv() : nullptr;
  const int64_t S = inv != nullptr ? inv->getNumSns() : 0, M = inv != nullptr ? inv->getNumLfMnt() : 0;
  if (S < 1 || M < 1) return 0;
  bool ok = true;
  for (CMMatrix2Dqv* m : {&G, &Gdspm, &Gslor, &GC, &Lpinv, &RLt}) ok = ok && m->checkInit(M, S) != nullptr;
  for (CMMatrix2Dqv* m : {&resolution, &noiseProjection, &R}) ok = ok && m->checkInit(M, M) != nullptr;
  for (CMMatrix2Dqv* m : {&LLt, &Gram, &GramInv}) ok = ok && m->checkInit(S, S) != nullptr;
  for (CMMatrix2Dqv* m : {&L, &LR}) ok = ok && m->checkInit(S, M) != nullptr;
  // The noise covariance is the identity wherever this family sizes it.
  return ok && initLmbNos(S) == 1 ? 1 : 0;
}

namespace {

Eigen::MatrixXd eigenOf(const CMMatrix2Dqv& m) {
  Eigen::MatrixXd e(m.m_nRows, m.m_nCols);
  for (int64_t i = 0; i < m.m_nRows; ++i)
    for (int64_t j = 0; j < m.m_nCols; ++j) e(i, j) = m[i][j];
  return e;
}

// Copies entry by entry because a default Eigen matrix is stored by columns, whereas the member
// matrices are addressed by rows.
bool storeInto(const Eigen::MatrixXd& e, CMMatrix2Dqv& m) {
  if (m.checkInit(e.rows(), e.cols(), false) == nullptr) return false;
  for (int64_t i = 0; i < e.rows(); ++i)
    for (int64_t j = 0; j < e.cols(); ++j) m[i][j] = e(i, j);
  return true;
}

// W (columns x sensors) into the record when it has the sensors and W's rows as moments.
void writeRecord(const Eigen::MatrixXd& W, CFISrcSnsLf* record) {
  // A record of another shape is skipped silently, and the caller still reports success because
  // its result is also in the member matrices.
  if (record == nullptr || record->snsLf == nullptr || record->numSns != W.cols() || record->numLf != W.rows()) return;
  for (int64_t j = 0; j < W.cols(); ++j)
    for (int64_t k = 0; k < W.rows(); ++k) record->snsLf[j].setLf(k, W(k, j));
}

}  // namespace

// G of Lf into member G; the working matrices of the formula as the Part names them.
static int minimumNorm(CMEGVolumLocal02MNL00& o, const CMMatrix2Dqv* Lf, bool weighted, Eigen::MatrixXd& Ge,
                       Eigen::MatrixXd& Le, Eigen::MatrixXd& Ce) {
  if (Lf == nullptr || Lf->getDataPP() == nullptr || Lf->m_nRows < 1 || Lf->m_nCols < 1) return 0;
  Le = eigenOf(*Lf);
  if (!Le.allFinite()) return 0;
  const int64_t S = Le.rows(), N = Le.cols();
  Ce = Eigen::MatrixXd::Identity(S, S);
  // An empty C means white noise of unit variance, while a filled one must match the sensors of
  // this lead field or the call fails.
  if (o.C.getDataPP() != nullptr) {
    if (o.C.m_nRows != S || o.C.m_nCols != S) return 0;
    Ce = eigenOf(o.C);
  }
  Eigen::MatrixXd Re = Eigen::MatrixXd::Identity(N, N);
  // Without a filled R the weighted form falls back to the identity and gives the same operator as
  // the unweighted one.
  if (weighted && o.R.getDataPP() != nullptr) {
    if (o.R.m_nRows != N || o.R.m_nCols != N) return 0;
    Re = eigenOf(o.R);
  }
  const Eigen::MatrixXd rlt = Re * Le.transpose();
  const Eigen::MatrixXd lrlt = Le * rlt;
  const double traceC = Ce.trace();
  // The negated comparisons also refuse NaN, and they keep the division by the noise trace below
  // well defined.
  if (!(traceC > 0.0) || !(lrlt.trace() > 0.0)) return 0;
  // Scales the noise term so that its trace is lambda times the trace of L R L^T, which makes
  // lambda independent of the units of field and noise. With lambda 1/9, a signal trace of 90 and
  // an identity C of 10 sensors, the factor is 90 / 9 / 10 = 1.
  const Eigen::MatrixXd lc = o.lambda * lrlt.trace() / traceC * Ce;
  const Eigen::MatrixXd gram = lrlt + lc;
  Eigen::FullPivLU<Eigen::MatrixXd> lu(gram);
  if (!lu.isInvertible()) return 0;
  const Eigen::MatrixXd gi = lu.inverse();
  Ge = rlt * gi;
  // Members are written only once the inverse exists, so a refused input leaves the matrices of
  // the previous call in place.
  if (!storeInto(Le, o.L) || !storeInto(rlt, o.RLt) || !storeInto(Le * Re, o.LR) || !storeInto(lrlt, o.LLt) ||
      !storeInto(lc, o.lambdaC) || !storeInto(gram, o.Gram) || !storeInto(gi, o.GramInv) || !storeInto(Ge, o.G))
    return 0;
  return 1;
}

// Each source's rows (moments of the voxel; the whole operator for one voxel) divided by the
// square root of the sum of its diagonal entries d; a zero sum gives the source zero rows.
static Eigen::MatrixXd perSource(const Eigen::MatrixXd& Ge, const Eigen::VectorXd& d, int64_t moments) {
  Eigen::MatrixXd W = Ge;
  for (int64_t v = 0; v * moments < Ge.rows(); ++v) {
    // The last group may be shorter: 7 rows with 3 moments are treated as sources of 3, 3 and 1
    // rows.
    const int64_t n = std::min<int64_t>(moments, Ge.rows() - v * moments);
    const double sum = d.segment(v * moments, n).sum();
    if (sum > 0.0 && std::isfinite(sum))
      W.middleRows(v * moments, n) /= std::sqrt(sum);
    else
      W.middleRows(v * moments, n).setZero();
  }
  return W;
}

// Finds how many columns belong to one source. The pipeline's moment count is used when it divides
// the columns; otherwise up to 3 columns count as one source and more are grouped by 3. So 2
// columns with a pipeline count of 3 give 2.
static int64_t momentsOf(const CMEGVolumLocal02MNL& o, int64_t columns) {
  const CMDataTimeInverseqv* inv = o.pipeline != nullptr ? o.pipeline->getSelectDatTimInv() : nullptr;
  const int64_t M = inv != nullptr ? inv->getNumLfMnt() : 0;
  return M > 0 && columns % M == 0 ? M : (columns <= 3 ? columns : 3);
}

int CMEGVolumLocal02MNL00::b01aGetGmne4Lt_LLtI(const CMMatrix2Dqv* Lf, CFISrcSnsLf* record) {
  Eigen::MatrixXd Ge, Le, Ce;
  if (minimumNorm(*this, Lf, false, Ge, Le, Ce) == 0) return 0;
  writeRecord(Ge, record);
  return 1;
}

// Forms R L^T (L R L^T + scaled C)^-1, the only one of these four methods that lets the source
// covariance R take part.
int CMEGVolumLocal02MNL00::b01bGetGmne4RA_ARApC(const CMMatrix2Dqv* Lf, CFISrcSnsLf* record) {
  Eigen::MatrixXd Ge, Le, Ce;
  if (minimumNorm(*this, Lf, true, Ge, Le, Ce) == 0) return 0;
  writeRecord(Ge, record);
  return 1;
}

int CMEGVolumLocal02MNL00::b02getGspm4Gmne(const CMMatrix2Dqv* Lf, CFISrcSnsLf* record) {
  Eigen::MatrixXd Ge, Le, Ce;
  if (minimumNorm(*this, Lf, false, Ge, Le, Ce) == 0) return 0;
  const Eigen::MatrixXd gc = Ge * Ce;
  // Multiplying G C by G entry by entry and summing along the rows yields just the diagonal,
  // without forming the full moments x moments product.
  const Eigen::VectorXd noise = (gc.array() * Ge.array()).rowwise().sum();  // diag(G C G^T)
  const Eigen::MatrixXd W = perSource(Ge, noise, momentsOf(*this, Ge.rows()));
  if (!storeInto(gc, GC) || !storeInto(Eigen::MatrixXd(noise.asDiagonal()), noiseProjection) || !storeInto(W, Gdspm))
    return 0;
  writeRecord(W, record);
  return 1;
}

// Divides by the source's own resolution, diag(G L), where b02getGspm4Gmne divides by its
// projected noise. Both start from the unweighted G, so R has no effect here.
int CMEGVolumLocal02MNL00::b03getGslor4Gmne(const CMMatrix2Dqv* Lf, CFISrcSnsLf* record) {
  Eigen::MatrixXd Ge, Le, Ce;
  if (minimumNorm(*this, Lf, false, Ge, Le, Ce) == 0) return 0;
  const Eigen::VectorXd res = (Ge.array() * Le.transpose().array()).rowwise().sum();  // diag(G L)
  const Eigen::MatrixXd W = perSource(Ge, res, momentsOf(*this, Ge.rows()));
  if (!storeInto(Eigen::MatrixXd(res.asDiagonal()), resolution) || !storeInto(W, Gslor)) return 0;
  writeRecord(W, record);
  return 1;
}

int CMEGVolumLocal02MNLS01::MNL02ImagInit() {
  const CMDataTimeInverseqv* inv = pipeline != nullptr ? pipeline->getSelectDatTimInv() : nullptr;
  if (inv == nullptr) return 0;
  const int64_t S = inv->getNumSns(), U = inv->getNumLfMnt() * inv->getNumVxl(), T = pipeline->windowSize[0];
  if (S < 1 || U < 1 || T < 1) return 0;
  // Counts the doubles sized below: four S x U matrices, the U x T moments and five S x S matrices
  // including C and lambdaC. With S = 100, U = 3000 and T = 200 that is 1,850,000 values, or 14.8
  // million bytes. Working in double keeps large grids from overflowing the product.
  const double bytes = 8.0 * (4.0 * static_cast<double>(S) * U + static_cast<double>(U) * T + 5.0 * S * S);
  if (pipeline->checkMemory(bytes, "the whole-volume minimum norm") != 1) return 0;
  bool ok = initLmbNos(S) == 1 && volumeMomOverTime.checkInit(U, T) != nullptr;
  for (CMMatrix2Dqv* m : {&L, &LR}) ok = ok && m->checkInit(S, U) != nullptr;
  for (CMMatrix2Dqv* m : {&Lpinv, &RLt}) ok = ok && m->checkInit(U, S) != nullptr;
  for (CMMatrix2Dqv* m : {&LLt, &Gram, &GramInv}) ok = ok && m->checkInit(S, S) != nullptr;
  return ok ? 1 : 0;
}

// Joins the voxel lead fields side by side in L, with sensors as rows. Moment k of voxel v lands
// in column v * M + k, so with 3 moments, moment 1 of voxel 2 is column 7. A voxel that does not
// fit ends the call with L only partly filled.
int CMEGVolumLocal02MNLS01::_07getMGsnsVxlf4All() {
  const CMDataTimeInverseqv* inv = pipeline != nullptr ? pipeline->getSelectDatTimInv() : nullptr;
  if (inv == nullptr || pipeline->windowSize[0] < 1) return 0;
  const int64_t S = inv->getNumSns(), M = inv->getNumLfMnt(), V = inv->getNumVxl();
  if (S < 1 || M < 1 || V < 1 || pipeline->checkMemory(8.0 * S * M * V, "the whole-volume lead field") != 1) return 0;
  if (L.checkInit(S, M * V, true) == nullptr) return 0;
  for (int64_t v = 0; v < V; ++v) {
    const CFISrcSnsLf* r = inv->getVxlSnsLf4VxlID(v);
    if (r == nullptr || r->snsLf == nullptr || r->numSns != S) return 0;
    for (int64_t j = 0; j < S; ++j)
      for (int64_t k = 0; k < M; ++k) L[j][v * M + k] = r->snsLf[j].getLf(k);
  }
  return 1;
}

// Makes the sources uncorrelated with equal variance. The matrix grows with the square of the
// components, 800 million bytes for 10,000 of them, hence the memory check before it is sized.
int CMEGVolumLocal02MNLS01::_07IdentCovSrc4img() {
  const CMDataTimeInverseqv* inv = pipeline != nullptr ? pipeline->getSelectDatTimInv() : nullptr;
  if (inv == nullptr) return 0;
  const int64_t U = inv->getNumLfMnt() * inv->getNumVxl();
  if (U < 1 || pipeline->checkMemory(8.0 * U * U, "the source covariance") != 1) return 0;
  if (R.checkInit(U, U, true) == nullptr) return 0;
  for (int64_t i = 0; i < U; ++i) R[i][i] = 1.0;
  return 1;
}

namespace {

// The cube of `edge` voxels per edge from (ix, iy, iz), clipped at the grid's edges, into L.
int cubeLeadField(CMEGVolumLocal02MNL& o, int64_t ix, int64_t iy, int64_t iz, CGrid3D* grid) {
  CMDataTimeInverseqv* inv = o.pipeline != nullptr ? o.pipeline->getSelectDatTimInv() : nullptr;
  if (inv == nullptr || o.cubeSize < 1) return 0;
  if (grid == nullptr) grid = inv->getGrid3D();
  if (grid == nullptr) return 0;
  const int64_t S = inv->getNumSns(), M = inv->getNumLfMnt();
  // Near the far faces the cube shrinks: with a width of 10, ix = 8 and an edge of 4, nx becomes
  // 2. L is sized from these clipped counts, while getCubVxlLfd receives the full edge length.
  const int64_t nx = std::min(o.cubeSize, grid->width - ix), ny = std::min(o.cubeSize, grid->height - iy),
                nz = std::min(o.cubeSize, grid->depth - iz);
  if (ix < 0 || iy < 0 || iz < 0 || nx < 1 || ny < 1 || nz < 1) return 0;
  if (o.L.checkInit(S, nx * ny * nz * M, true) == nullptr) return 0;
  return o.pipeline->getCubVxlLfd(grid, ix, iy, iz, o.cubeSize, inv->getVxlSnsLfPt(), &o.L);
}

}  // namespace

int CMEGVolumLocal02MNLS01::gridSrcScanMNL_AllSns01(int64_t ix, int64_t iy, int64_t iz, CGrid3D* grid, int&,
                                                    double*) {
  if (cubeLeadField(*this, ix, iy, iz, grid) != 1) return 0;
  // The orthogonal decomposition also handles a rank-deficient L, for example a cube with more
  // source components than sensors, where a plain inverse of L L^T or L^T L could fail.
  Eigen::CompleteOrthogonalDecomposition<Eigen::MatrixXd> cod(eigenOf(L));
  return storeInto(cod.pseudoInverse(), Lpinv) ? 1 : 0;
}

int CMEGVolumLocal02MNLS01::gridSrcScanMNL_AllSns02(int64_t ix, int64_t iy, int64_t iz, CGrid3D* grid, int&,
                                                    double*) {
  return cubeLeadField(*this, ix, iy, iz, grid);
}

// Sets cubeComponents as well as R: an edge of 3 voxels with 3 moments gives 27 * 3 = 81. An edge
// above the limit for this sensor and moment count is refused before anything is sized.
int CMEGVolumLocal02MNLS02::_21getPrioVxlfCov4CubScn() {
  const CMDataTimeInverseqv* inv = pipeline != nullptr ? pipeline->getSelectDatTimInv() : nullptr;
  if (inv == nullptr) return 0;
  const int64_t S = inv->getNumSns(), M = inv->getNumLfMnt();
  if (S < 1 || M < 1 || cubeSize < 1 || cubeSize > CMEGVolumLocal::findMaxSrcCubeSize4SnsLf(S, M)) return 0;
  cubeComponents = cubeSize * cubeSize * cubeSize * M;
  if (R.checkInit(cubeComponents, cubeComponents, true) == nullptr) return 0;
  for (int64_t i = 0; i < cubeComponents; ++i) R[i][i] = 1.0;
  return 1;
}

int CMEGVolumLocal02MNLS02::MNL02ScnInit() {
  if (pipeline == nullptr) return 0;
  // The steps run from left to right and stop at the first failure. The sensor and moment counts
  // are read only after they have succeeded.
  if (pipeline->gridDewar2VoxSnsLfx() != 1 || pipeline->_22setInvVxlSnsLf4AllFwd() != 1 ||
      pipeline->_60aInitSrcSnsLfd4MomBcmp() != 1 || pipeline->checkdata4srcscan(1) != 1)
    return 0;
  const CMDataTimeInverseqv* inv = pipeline->getSelectDatTimInv();
  const int64_t S = inv != nullptr ? inv->getNumSns() : 0, M = inv != nullptr ? inv->getNumLfMnt() : 0;
  if (S < 1 || M < 1) return 0;
  pipeline->pointsPerVoxel = M + 1;
  // Must come before U is read, because this call computes cubeComponents from the current cube
  // size.
  if (_21getPrioVxlfCov4CubScn() != 1) return 0;
  const int64_t U = cubeComponents;
  bool ok = initLmbNos(S) == 1;
  for (CMMatrix2Dqv* m : {&L, &LR}) ok = ok && m->checkInit(S, U) != nullptr;
  for (CMMatrix2Dqv* m : {&Lpinv, &RLt}) ok = ok && m->checkInit(U, S) != nullptr;
  for (CMMatrix2Dqv* m : {&LLt, &Gram, &GramInv}) ok = ok && m->checkInit(S, S) != nullptr;
  return ok ? 1 : 0;
}

int CMEGVolumLocal02MNL::_10computeLambda() {
  // A ratio that is not a number would make lambda one and every operator with it.
  if (std::isnan(snr)) return 0;
  // A zero ratio would divide by zero, so lambda gets the finite value 9 and the return value 0
  // tells the caller that it was not computed. A ratio of 3 gives 1/9.
  if (snr == 0.0) {
    lambda = 9.0;
    return 0;
  }
  lambda = 1.0 / (snr * snr);
  return 1;
}

// Builds K = L^T B Q for the whole grid through a decomposition of sensor size, so the cost of
// that step does not grow with the number of voxels. The normalisation follows, and the counts and
// norms are published last. A failure leaves lastError set and the results cleared.
int CMEGVolumLocal02MNL00::b00buildGridOperator(const CMDataTimeInverseqv& inv) {
  const int32_t method = methodIndex;  // a snapshot: the dialog may change the member meanwhile
  const double lambda2 = lambda;
  MNL02clean();
  lastError.Empty();
  auto fail = [this](const CString& why) {
    lastError = why;
    MNL02clean();
    return 0;
  };
  if (method < kMneI || method > kSloreta) {
    CString t;
    t.Format("Minimum norm: unknown method %d.", method);
    return fail(t);
  }
  // Written as a negation so that NaN is refused too. An infinite ratio in _10computeLambda gives
  // a lambda of 0, which also stops here.
  if (!(lambda2 > 0.0) || !std::isfinite(lambda2)) return fail(CString("Minimum norm: lambda must be positive."));
  const int64_t V = inv.getNumVxl();
  const CFISrcSnsLf* first = inv.getVxlSnsLf4VxlID(0);
  if (V < 1 || first == nullptr || first->numSns < 1 || first->numLf < 1 || first->snsLf == nullptr)
    return fail(CString("Minimum norm: no voxel lead fields."));
  const int64_t S = first->numSns, M = first->numLf, N = V * M;
  // L, K and one working matrix of the same size, plus the sensor matrices.
  const double bytes = 8.0 * (3.0 * static_cast<double>(N) * static_cast<double>(S) + 8.0 * S * S);
  ULONGLONG available = 0;
  // When the free memory cannot be read the check is passed over, and the allocation failures
  // caught below take its place.
  if (afx::sys::availableMemory(available) && bytes > static_cast<double>(available)) {
    CString t;
    t.Format("Not enough memory for the minimum-norm operator: %.1f MB needed, %.1f MB available.",
             bytes / 1048576.0, static_cast<double>(available) / 1048576.0);
    return fail(t);
  }
  std::vector<double> L;  // sensors x (voxels * moments), row-major
  std::vector<int64_t> silent_;
  try {
    L.assign(static_cast<size_t>(S * N), 0.0);
  } catch (const std::bad_alloc&) {
    return fail(CString("Minimum norm: not enough memory for the lead fields."));
  }
  for (int64_t v = 0; v < V; ++v) {
    const CFISrcSnsLf* r = inv.getVxlSnsLf4VxlID(v);
    // Voxel 0 sets the layout. Channel ids must agree position by position, because row j of L has
    // to mean the same sensor for the whole grid.
    bool same = r != nullptr && r->numSns == S && r->numLf == M && r->snsLf != nullptr;
    for (int64_t j = 0; same && j < S; ++j)
      same = r->snsLf[j].chnlID == first->snsLf[j].chnlID && r->snsLf[j].lf != nullptr && r->snsLf[j].numLf >= M;
    if (!same) {
      CString t;
      t.Format("Minimum norm: voxel %lld does not have the sensors of voxel 0.", static_cast<long long>(v));
      return fail(t);
    }
    bool silent = true;
    for (int64_t j = 0; j < S; ++j)
      for (int64_t k = 0; k < M; ++k) {
        const double x = r->snsLf[j].lf[k];
        if (!std::isfinite(x)) {
          CString t;
          t.Format("Minimum norm: voxel %lld has a lead field that is not finite.", static_cast<long long>(v));
          return fail(t);
        }
        silent = silent && x == 0.0;
        L[static_cast<size_t>(j * N + v * M + k)] = x;
      }
    // Voxels are visited in rising order, so this list is sorted, as the binary search further
    // down requires.
    if (silent) silent_.push_back(v);
  }

  // Whitening W = D^-1/2 U^T on the noise components of positive variance.
  Eigen::MatrixXd noise = Eigen::MatrixXd::Identity(S, S);
  if (C.getDataPP() != nullptr) {
    if (C.m_nRows != S || C.m_nCols != S) return fail(CString("Minimum norm: the noise covariance does not fit the sensors."));
    for (int64_t i = 0; i < S; ++i)
      for (int64_t j = 0; j < S; ++j) noise(i, j) = 0.5 * (C[i][j] + C[j][i]);
  }
  Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> ne(noise);
  if (ne.info() != Eigen::Success || !(ne.eigenvalues()(S - 1) > 0.0))
    return fail(CString("Minimum norm: the noise covariance has no positive variance."));
  // Eigenvalues come in ascending order, so the last is the largest and sets the cut. Values 0, 1
  // and 4 give a cut of 4e-10 and r = 2; the rows of W are then scaled by 1/2 and 1. Dropping the
  // near-zero ones avoids dividing by them in a rank-deficient covariance.
  const double cut = ne.eigenvalues()(S - 1) * 1e-10;
  int64_t r = 0;
  for (int64_t i = 0; i < S; ++i) r += ne.eigenvalues()(i) > cut ? 1 : 0;
  RowMatrix W(r, S);
  for (int64_t i = 0; i < r; ++i) {
    const int64_t c = S - 1 - i;  // largest first
    W.row(i) = ne.eigenvectors().col(c).transpose() / std::sqrt(ne.eigenvalues()(c));
  }

  // G = L L^T, then the whitened Gram W G W^T scaled to trace r.
  RowMatrix G(S, S);
  gemm(false, true, S, S, N, L.data(), N, L.data(), N, G.data(), S);
  RowMatrix A = W * G * W.transpose();
  const double trace = A.trace();
  if (!(trace > 0.0) || !std::isfinite(trace)) return fail(CString("Minimum norm: the lead fields are all zero."));
  // After this scaling the mean eigenvalue of A is 1, so lambda is measured against whitened data
  // whatever the units of the lead fields. With r = 2 and a trace of 8, s is 0.25.
  const double s = static_cast<double>(r) / trace;
  A *= s;
  Eigen::SelfAdjointEigenSolver<RowMatrix> ae(A);
  if (ae.info() != Eigen::Success) return fail(CString("Minimum norm: the decomposition failed."));
  const Eigen::MatrixXd& Vg = ae.eigenvectors();
  // Rounding can leave tiny negative eigenvalues, which are raised to 0; lambda2 is positive, so
  // the inverse stays finite. With lambda2 = 1/9, eigenvalues 1.9 and 0.1 give about 0.50 and
  // 4.74.
  const Eigen::VectorXd gamma = (ae.eigenvalues().array().max(0.0) + lambda2).inverse();
  // B = s W^T V Gamma (sensors x r) and Q = V^T W (r x sensors): K = L^T B Q.
  RowMatrix B = s * W.transpose() * Vg * gamma.asDiagonal();
  // B and Q are row-major because gemm reads them as raw rows with strides r and S.
  RowMatrix Q = Vg.transpose() * W;

  // The norms stay at 1 for the two plain MNE methods, whose kernel is not divided.
  std::vector<double> norm(static_cast<size_t>(V), 1.0);
  if (kernel.checkInit(N, S, false) == nullptr) return fail(CString("Minimum norm: not enough memory for the operator."));
  double* K = kernel.getDataPP()[0];
  if (method == kDspm) {
    // The noise variance of an estimate is the squared norm of its row of the kernel of
    // whitened data, L^T B (V orthogonal).
    std::vector<double> F;
    try {
      F.assign(static_cast<size_t>(N * r), 0.0);
    } catch (const std::bad_alloc&) {
      return fail(CString("Minimum norm: not enough memory for the operator."));
    }
    gemm(true, false, N, r, S, L.data(), N, B.data(), r, F.data(), r);
    for (int64_t v = 0; v < V; ++v) {
      double sum = 0.0;
      // Squares are summed over the r columns and the M moments of a voxel, so its moments share
      // one factor and their direction is kept. Moment rows with squared lengths 1, 4 and 4 give a
      // norm of 3.
      for (int64_t i = v * M * r; i < (v + 1) * M * r; ++i) sum += F[static_cast<size_t>(i)] * F[static_cast<size_t>(i)];
      norm[static_cast<size_t>(v)] = std::sqrt(sum);
    }
    gemm(false, false, N, S, r, F.data(), r, Q.data(), S, K, S);
  } else {
    // Forming the small sensor matrix first leaves a single product of grid size.
    RowMatrix P = B * Q;  // sensors x sensors
    gemm(true, false, N, S, S, L.data(), N, P.data(), S, K, S);
    if (method == kSloreta) {
      // The resolution diagonal diag(K L), summed over the moments of a source.
      for (int64_t v = 0; v < V; ++v) {
        double sum = 0.0;
        for (int64_t k = v * M; k < (v + 1) * M; ++k)
          for (int64_t j = 0; j < S; ++j) sum += K[k * S + j] * L[static_cast<size_t>(j * N + k)];
        // This sum uses K before it is divided, so it must run ahead of the normalisation loop. A
        // sum that is not positive becomes 0, which fails the build unless the voxel is silent.
        norm[static_cast<size_t>(v)] = sum > 0.0 ? std::sqrt(sum) : 0.0;
      }
    }
  }
  if (method == kDspm || method == kSloreta) {
    for (int64_t v : silent_) norm[static_cast<size_t>(v)] = 0.0;
    for (int64_t v = 0; v < V; ++v) {
      const double n = norm[static_cast<size_t>(v)];
      // A voxel no sensor sees (the centre of a MEG sphere) has a zero operator: its estimate is 0.
      if (n == 0.0 && std::binary_search(silent_.begin(), silent_.end(), v)) continue;
      // Reached with a zero norm only by a voxel that does have a lead field, for instance one
      // whose field lies in noise components that were dropped. One such voxel refuses the whole
      // operator.
      if (!(n > 0.0) || !std::isfinite(n)) {
        CString t;
        t.Format("Minimum norm: voxel %lld has a zero normalisation (no lead field).", static_cast<long long>(v));
        return fail(t);
      }
      for (int64_t i = v * M * S; i < (v + 1) * M * S; ++i) K[i] /= n;
    }
  }
  numVoxels = V;
  numSensors = S;
  numMoments = M;
  noiseRank = r;
  sourceScale = s;
  sourceNorm = std::move(norm);
  silentVoxels = std::move(silent_);
  return 1;
}

// A null p keeps the pipeline set earlier. Errors of the build are shown through the pipeline,
// while a scan without data is only recorded in lastError.
int CMEGVolumLocal02MNLS03Img::cai00aInitSrcSnsLfd4MNEr(CMEGVolumLocalqvTimeqv* p) {
  if (p != nullptr) pipeline = p;
  if (pipeline == nullptr || pipeline->fwdData == nullptr || pipeline->getSelectDatTimInv() == nullptr) {
    lastError = CString("Minimum norm: the scan has no forward or inverse data.");
    return 0;
  }
  pipeline->setDlgInfo(CString("Preparing sensor leadfield for WaveX: "));
  if (b00buildGridOperator(*pipeline->getSelectDatTimInv()) == 1) return 1;
  pipeline->showMessage(lastError);
  return 0;
}

// Needs a finished build, since the widths come from numSensors and numMoments. Here dataMtx holds
// one sample per row, and a window that is off or empty keeps its buffers as they were.
int CMEGVolumLocal02MNLS03Img::cai00bInitWavMtx4MomBcmp() {
  if (pipeline == nullptr || kernel.getDataPP() == nullptr) return 0;
  for (int i = 0; i < 3; ++i) {
    const int64_t T = pipeline->dataMtx[i].m_nRows;
    if (pipeline->windowOn[i] == 0 || T < 1) continue;
    if (bcmpOverTime[i].checkInit(T, numSensors, true) == nullptr) return 0;
    if (momOverTime[i].checkInit(T, numMoments, true) == nullptr) return 0;
  }
  const int64_t T0 = pipeline->dataMtx[0].m_nRows;
  if (T0 > 0 && volumeMomOverTime.checkInit(numMoments, T0, true) == nullptr) return 0;
  return 1;
}

namespace {

// Sample t's moments of the voxel into row t of the first selection's moments; its record.
const CFISrcSnsLf* sampleMoment(const CMEGVolumLocal02MNL& o, int64_t voxel, int64_t t) {
  if (o.pipeline == nullptr || o.kernel.getDataPP() == nullptr || voxel < 0 || voxel >= o.numVoxels) return nullptr;
  const CMMatrix2Dqv& data = o.pipeline->dataMtx[0];
  if (t < 0 || t >= data.m_nRows || data.m_nCols != o.numSensors || t >= o.momOverTime[0].m_nRows) return nullptr;
  const CMDataTimeInverseqv* inv = o.pipeline->getSelectDatTimInv();
  const CFISrcSnsLf* record = inv != nullptr ? inv->getVxlSnsLf4VxlID(voxel) : nullptr;
  // The record must still have the shape the kernel was built with, because the caller goes on to
  // compute a field from it.
  if (record == nullptr || record->numSns != o.numSensors || record->numLf != o.numMoments) return nullptr;
  const double* d = data[t];
  double* m = o.momOverTime[0][t];
  for (int64_t k = 0; k < o.numMoments; ++k) {
    // Kernel rows are ordered by voxel, then moment: with 3 moments, moment 1 of voxel 4 is row
    // 13. Row t of the moments is overwritten by the next voxel, so it holds the latest one
    // computed.
    const double* w = o.kernel[voxel * o.numMoments + k];
    double sum = 0.0;
    for (int64_t j = 0; j < o.numSensors; ++j) sum += w[j] * d[j];
    m[k] = sum;
  }
  return record;
}

}  // namespace

int CMEGVolumLocal02MNLS03Img::cai02getMomSrc4LfdTimDataB(int64_t voxel, int64_t t, int64_t& count,
                                                            double* values) {
  // sampleMoment checks the row against the moments buffer but not against the computed-field
  // buffer, so that check is made here.
  if (pipeline == nullptr || t < 0 || t >= bcmpOverTime[0].m_nRows) return 0;
  const CFISrcSnsLf* record = sampleMoment(*this, voxel, t);
  if (record == nullptr) return 0;
  double* d = pipeline->dataMtx[0][t];
  double* m = momOverTime[0][t];
  double* f = bcmpOverTime[0][t];
  // The computed field of the estimate comes from the voxel's lead field, not its operator.
  if (pipeline->momToBcmp.getBcmp4MomLfd01(record, m, f) != 1) return 0;
  return pipeline->ampMatch.patternMatch01AllSns(numSensors, d, f, count, values) != 0 ? 1 : 0;
}

// Returns the length of the moment and its reciprocal, so moments 3, 0 and 4 give pair[1] = 5 and
// pair[0] = 0.2. A zero moment still returns 1, with flag at 0 and pair[1] left unchanged, so
// callers must test flag.
int CMEGVolumLocal02MNLS03Img::cai02getMomSrc4LfdTimDataA(int64_t voxel, int64_t t, int& flag, double* pair) {
  if (pair == nullptr || sampleMoment(*this, voxel, t) == nullptr) return 0;
  const double* m = momOverTime[0][t];
  double sum = 0.0;
  for (int64_t k = 0; k < numMoments; ++k) sum += m[k] * m[k];
  const double n = std::sqrt(sum);
  if (n != 0.0 && numMoments > 0) {
    pair[1] = n;
    pair[0] = 1.0 / n;
    flag = 1;
  } else {
    pair[0] = 0.0;
    flag = 0;
  }
  return 1;
}

// Reads what the last cai02 call left in row t, so it has to follow that call for the same sample.
// count is the number of moments, but value receives a single number, their length.
int CMEGVolumLocal02MNLS03Img::cai04getSrcTimMom(int64_t t, int64_t& count, double* value) {
  const CMMatrix2Dqv& m = momOverTime[0];
  if (t < 0 || t >= m.m_nRows || m.m_nCols < 1 || value == nullptr) {
    count = 0;
    return 0;
  }
  count = m.m_nCols;
  double sum = 0.0;
  for (int64_t k = 0; k < count; ++k) sum += m[t][k] * m[t][k];
  value[0] = sum > 0.0 ? std::sqrt(sum) : 0.0;
  return 1;
}

// Applies the kernel to a whole block at once. Here data has sensors as rows and samples as
// columns, the transpose of dataMtx, and out gets one row per voxel moment.
int CMEGVolumLocal02MNLS03Img::applyOperator(const CMMatrix2Dqv& data, CMMatrix2Dqv* out) const {
  if (out == nullptr || kernel.getDataPP() == nullptr || data.getDataPP() == nullptr || data.m_nRows != numSensors)
    return 0;
  const int64_t N = numVoxels * numMoments, T = data.m_nCols;
  if (T < 1) return 0;
  // Wrapped data need not be one block: copy it into one then.
  const double* block = data.getDataPP()[0];
  std::vector<double> copy;
  for (int64_t j = 1; j < numSensors && copy.empty(); ++j) {
    // gemm steps from row to row by T, so a single row pointer off that pattern is enough to copy
    // the block.
    if (data.getDataPP()[j] != block + j * T) {
      copy.resize(static_cast<size_t>(numSensors * T));
      for (int64_t i = 0; i < numSensors; ++i)
        for (int64_t c = 0; c < T; ++c) copy[static_cast<size_t>(i * T + c)] = data[i][c];
      block = copy.data();
    }
  }
  if ((out->ownsData() ? out->checkInit(N, T, false) : out->cleanInit(N, T, false)) == nullptr) return 0;
  gemm(false, false, N, T, numSensors, kernel.getDataPP()[0], numSensors, block, T, out->getDataPP()[0], T);
  return 1;
}

CMEGVolumLocal02MNLSqv::~CMEGVolumLocal02MNLSqv() {
  if (m_pDlg != nullptr) {
    // The owner is cleared first so that a handler running while the window is torn down cannot
    // write into an object being destroyed.
    m_pDlg->m_pOwner = nullptr;
    m_pDlg->DestroyWindow();
    delete m_pDlg;
  }
}

// Creates the dialog once and reuses it on later calls. If the window cannot be created, the
// pointer returns to null so that the next call tries again.
int CMEGVolumLocal02MNLSqv::showDlgMneRoletSet() {
  if (m_pDlg == nullptr) {
    m_pDlg = new (std::nothrow) CDlgMneLoretSettings(nullptr);
    if (m_pDlg == nullptr) return 0;
    m_pDlg->m_pOwner = this;
    if (!m_pDlg->Create(CDlgMneLoretSettings::IDD, nullptr)) {
      delete m_pDlg;
      m_pDlg = nullptr;
      return 0;
    }
  }
  m_pDlg->m_pOwner = this;
  m_pDlg->ShowWindow(SW_SHOWNORMAL);
  // The member has to be set before UpdateData(FALSE) copies it into the edit box; reopening
  // therefore shows the current lambda, not text left from before.
  m_pDlg->m_dLambda = lambda;
  m_pDlg->m_methodList.SetCurSel(methodIndex);
  m_pDlg->UpdateData(FALSE);
  return 1;
}
