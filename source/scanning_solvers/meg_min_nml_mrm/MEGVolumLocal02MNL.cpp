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

void gemm(bool ta, bool tb, int64_t m, int64_t n, int64_t k, const double* A, int64_t lda, const double* B,
          int64_t ldb, double* C, int64_t ldc) {
  CSFFMatrix06Multiply2D::gemm(ta, tb, m, n, k, 1.0, A, lda, B, ldb, 0.0, C, ldc);
}

}  // namespace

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

int CMEGVolumLocal02MNL::initLmbNos(int64_t n) {
  if (n < 1) return 0;
  if (C.checkInit(n, n, true) == nullptr) return 0;
  for (int64_t i = 0; i < n; ++i) C[i][i] = 1.0;
  return 1;
}

int CMEGVolumLocal02MNL::_10computeLambda() {
  if (!(snr > 0.0) || !std::isfinite(snr)) return 0;
  lambda = 1.0 / (snr * snr);
  return 1;
}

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
  if (!(lambda2 > 0.0) || !std::isfinite(lambda2)) return fail(CString("Minimum norm: lambda must be positive."));
  const int64_t V = inv.getNumVxl();
  const CFISrcSnsLf* first = inv.getVxlSnsLf4VxlID(0);
  if (V < 1 || first == nullptr || first->numSns < 1 || first->numLf < 1 || first->snsLf == nullptr)
    return fail(CString("Minimum norm: no voxel lead fields."));
  const int64_t S = first->numSns, M = first->numLf, N = V * M;
  // L, K and one working matrix of the same size, plus the sensor matrices.
  const double bytes = 8.0 * (3.0 * static_cast<double>(N) * static_cast<double>(S) + 8.0 * S * S);
  ULONGLONG available = 0;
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
  const double s = static_cast<double>(r) / trace;
  A *= s;
  Eigen::SelfAdjointEigenSolver<RowMatrix> ae(A);
  if (ae.info() != Eigen::Success) return fail(CString("Minimum norm: the decomposition failed."));
  const Eigen::MatrixXd& Vg = ae.eigenvectors();
  const Eigen::VectorXd gamma = (ae.eigenvalues().array().max(0.0) + lambda2).inverse();
  // B = s W^T V Gamma (sensors x r) and Q = V^T W (r x sensors): K = L^T B Q.
  RowMatrix B = s * W.transpose() * Vg * gamma.asDiagonal();
  RowMatrix Q = Vg.transpose() * W;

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
      for (int64_t i = v * M * r; i < (v + 1) * M * r; ++i) sum += F[static_cast<size_t>(i)] * F[static_cast<size_t>(i)];
      norm[static_cast<size_t>(v)] = std::sqrt(sum);
    }
    gemm(false, false, N, S, r, F.data(), r, Q.data(), S, K, S);
  } else {
    RowMatrix P = B * Q;  // sensors x sensors
    gemm(true, false, N, S, S, L.data(), N, P.data(), S, K, S);
    if (method == kSloreta) {
      // The resolution diagonal diag(K L), summed over the moments of a source.
      for (int64_t v = 0; v < V; ++v) {
        double sum = 0.0;
        for (int64_t k = v * M; k < (v + 1) * M; ++k)
          for (int64_t j = 0; j < S; ++j) sum += K[k * S + j] * L[static_cast<size_t>(j * N + k)];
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

int CMEGVolumLocal02MNLS03Img::cai02getMomSrc4LfdTimDataB(int64_t voxel, int64_t t, int64_t& count,
                                                            double* values) {
  if (pipeline == nullptr || kernel.getDataPP() == nullptr || voxel < 0 || voxel >= numVoxels) return 0;
  const CMMatrix2Dqv& data = pipeline->dataMtx[0];
  if (t < 0 || t >= data.m_nRows || data.m_nCols != numSensors) return 0;
  if (t >= momOverTime[0].m_nRows || t >= bcmpOverTime[0].m_nRows) return 0;
  const CFISrcSnsLf* record =
      pipeline->getSelectDatTimInv() != nullptr ? pipeline->getSelectDatTimInv()->getVxlSnsLf4VxlID(voxel) : nullptr;
  if (record == nullptr || record->numSns != numSensors || record->numLf != numMoments) return 0;
  double* d = data[t];
  double* m = momOverTime[0][t];
  double* f = bcmpOverTime[0][t];
  for (int64_t k = 0; k < numMoments; ++k) {
    const double* w = kernel[voxel * numMoments + k];
    double sum = 0.0;
    for (int64_t j = 0; j < numSensors; ++j) sum += w[j] * d[j];
    m[k] = sum;
  }
  // The computed field of the estimate comes from the voxel's lead field, not its operator.
  if (pipeline->momToBcmp.getBcmp4MomLfd01(record, m, f) != 1) return 0;
  return pipeline->ampMatch.patternMatch01AllSns(numSensors, d, f, count, values) != 0 ? 1 : 0;
}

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

int CMEGVolumLocal02MNLS03Img::applyOperator(const CMMatrix2Dqv& data, CMMatrix2Dqv* out) const {
  if (out == nullptr || kernel.getDataPP() == nullptr || data.getDataPP() == nullptr || data.m_nRows != numSensors)
    return 0;
  const int64_t N = numVoxels * numMoments, T = data.m_nCols;
  if (T < 1) return 0;
  // Wrapped data need not be one block: copy it into one then.
  const double* block = data.getDataPP()[0];
  std::vector<double> copy;
  for (int64_t j = 1; j < numSensors && copy.empty(); ++j) {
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
    m_pDlg->m_pOwner = nullptr;
    m_pDlg->DestroyWindow();
    delete m_pDlg;
  }
}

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
  m_pDlg->m_dLambda = lambda;
  m_pDlg->m_methodList.SetCurSel(methodIndex);
  m_pDlg->UpdateData(FALSE);
  return 1;
}
