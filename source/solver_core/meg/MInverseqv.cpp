// The per-voxel operators of the four inverse types, the whole-problem solvers, the orientation
// match and the optimal constrained linear inverse.
#include "source/solver_core/meg/MInverseqv.h"

#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/solver_core/basic/InverseByType.h"
#include "source/solver_core/basic/RecordInverse.h"
#include "source/solver_core/meg/DlgInverseSettings.h"
#include "source/solver_core/meg/InverseSettingsHost.h"
#include "source/solver_core/meg/MDataTimeInverse.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

namespace {

// x = V diag(1/s) U^T b over the values that survive the relative cut; false when none does.
bool svdSolve(const Eigen::MatrixXd& A, double cut, const double* b, double* x) {
  Eigen::BDCSVD<Eigen::MatrixXd> svd(A, Eigen::ComputeThinU | Eigen::ComputeThinV);
  const Eigen::VectorXd& s = svd.singularValues();
  if (s.size() == 0 || !(s(0) > 0.0) || !std::isfinite(s(0))) return false;
  const Eigen::Map<const Eigen::VectorXd> bv(b, A.rows());
  Eigen::VectorXd c = svd.matrixU().transpose() * bv;
  for (Eigen::Index i = 0; i < s.size(); ++i) c(i) = s(i) / s(0) < cut ? 0.0 : c(i) / s(i);
  Eigen::Map<Eigen::VectorXd>(x, A.cols()) = svd.matrixV() * c;
  return true;
}

}  // namespace

int CMInverse01ManualMatch::moment4LeadfieldBmeaOptimal_RotateMatch(int64_t nSns, int64_t nSrc, double** LF,
                                                                   const double* b, double* m) {
  if (nSns <= 0 || nSrc <= 0 || LF == nullptr || b == nullptr || m == nullptr) return 0;
  std::vector<double> f;
  try {
    f.resize(static_cast<size_t>(nSns));
  } catch (const std::bad_alloc&) {
    return 0;
  }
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
          const double o[3] = {-1.0 + 0.125 * ix, -1.0 + 0.125 * iy, -1.0 + 0.125 * iz};
          double fmax = 0.0, fmin = 0.0;
          for (int64_t j = 0; j < nSns; ++j) {
            const double v = LF[j][3 * k] * o[0] + LF[j][3 * k + 1] * o[1] + LF[j][3 * k + 2] * o[2];
            f[static_cast<size_t>(j)] = v;
            fmax = std::max(fmax, v);
            fmin = std::min(fmin, v);
          }
          if (fmax - fmin == 0.0) continue;
          const double w = (bmax - bmin) / (fmax - fmin);
          double error = 0.0;
          for (int64_t j = 0; j < nSns; ++j) {
            const double r = b[j] - w * f[static_cast<size_t>(j)];
            error += r * r;
          }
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
    for (int c = 0; c < 3; ++c) m[3 * k + c] = found ? best[c] * bestW : 0.0;
  }
  return 1;
}

int CMInverse02LfdInv::_01LfdInvFI_SrcSnsLfd2H(CFISrcSnsLf* record) {
  return recordinverse::directPrepare(*this, record);
}

int CMInverse02LfdInv::_02LfdInvFI_HBmea2Mom(const CFISrcSnsLf* record, const double* b, double* m) const {
  return recordinverse::directApply(record, b, m);
}

int CMInverse02LfdInv::invLfdBmea2moment(int64_t nSrc, int64_t nCmp, int64_t nSns, double** LF, const double* b,
                                         double* m) {
  if (nSrc <= 0 || nSns <= 0 || nCmp <= 0 || LF == nullptr || b == nullptr || m == nullptr) return 0;
  const int64_t n = nSrc * nCmp;
  CMMatrix2Dqv& L = m_mtx[0];
  if (!L.copyAmxn(LF, nSns, n)) return 0;
  const int ok = nSns != n ? m_matrix.getInvsMtrxMNA2B(&L, &m_mtx[3], false)
                           : m_matrix.getInvsMtrxMMA2B(&L, &m_mtx[3], false);
  if (!ok || !m_matrix.transposeMatrixA2B(&m_mtx[3], &m_mtx[4])) return 0;
  for (int64_t j = 0; j < n; ++j) {
    double s = 0.0;
    for (int64_t k = 0; k < nSns; ++k) s += m_mtx[4][j][k] * b[k];
    m[j] = s;
  }
  return 1;
}

int CMInverse03aSvd::_01svdFI_SrcSnsLfd2uwv(CFISrcSnsLf* record) {
  return recordinverse::svdPrepare(*this, record);
}

int CMInverse03aSvd::_02svdFI_uwvBmea2Mom(const CFISrcSnsLf* record, const double* b, double* m) const {
  return recordinverse::svdApply(record, b, m);
}

int CMInverse03aSvd::svdSrcSnsLfdBmeas2Moment(int64_t nSrc, int64_t nCmp, int64_t nSns, double** LF,
                                              const double* b, double* m) {
  if (nSrc <= 0 || nCmp < 1 || nCmp > 3 || nSns <= 0 || LF == nullptr || b == nullptr || m == nullptr) return 0;
  const int64_t n = nSrc * nCmp;
  try {
    Eigen::MatrixXd A(nSns, n);
    for (int64_t i = 0; i < nSns; ++i) {
      for (int64_t j = 0; j < n; ++j) A(i, j) = LF[i][j];
    }
    if (!A.allFinite()) return 0;
    return svdSolve(A, m_faceSvd.m_truncation, b, m) ? 1 : 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int CMInverse03aSvd::svdDataInvTimBmea2Moment(CMDataTimeInverseqv* data, const double* b, double* m) {
  if (data == nullptr || b == nullptr || m == nullptr) return 0;
  const int64_t nVxl = data->getNumVxl(), nSns = data->getNumSns(), nMnt = data->getNumLfMnt();
  if (nVxl <= 0 || nSns <= 0 || nMnt <= 0 || data->getVxlSnsLfPt() == nullptr) return 0;
  if (nVxl > std::numeric_limits<int64_t>::max() / nMnt / nSns / 8) return 0;
  try {
    Eigen::MatrixXd A(nSns, nVxl * nMnt);
    for (int64_t v = 0; v < nVxl; ++v) {
      const CFISrcSnsLf* r = data->getVxlSnsLf4VxlID(v);
      if (!recordinverse::ready(r) || r->numSns != nSns || r->numLf != nMnt) return 0;
      for (int64_t i = 0; i < nSns; ++i) {
        for (int64_t k = 0; k < nMnt; ++k) A(i, v * nMnt + k) = r->snsLf[i].lf[k];
      }
    }
    if (!A.allFinite()) return 0;
    return svdSolve(A, m_faceSvd.m_truncation, b, m) ? 1 : 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int CMInverse03bLud::_01LuFI_SrcSnsLfd2Lu(CFISrcSnsLf* record) {
  return recordinverse::luPrepare(*this, record);
}

int CMInverse03bLud::_02LuFI_LuBmea2Mom(CFISrcSnsLf* record, const double* b, double* m) {
  return recordinverse::luApply(*this, record, b, m);
}

int CMInverse03cQrd::_01QrFI_SrcSnsLfd2Qr(CFISrcSnsLf* record) { return recordinverse::qrPrepare(*this, record); }

int CMInverse03cQrd::_02QrFI_QrBmea2Mom(CFISrcSnsLf* record, const double* b, double* m) {
  return recordinverse::qrApply(*this, record, b, m);
}

int CMInverse04OptmConsLineInv::oclim_solve02(int64_t nSrc, int64_t nSns, double** A, double lambda, double** G) {
  if (nSrc <= 0 || nSns <= 0 || A == nullptr || G == nullptr) return 0;
  const CMMatrix2Dqv a(A, nSns, nSrc);
  CMMatrix2Dqv& M = m_mtx[0];
  if (!m_matrix.multiplyAAt2C(&a, &M)) return 0;
  for (int64_t i = 0; i < nSns; ++i) M[i][i] += lambda;
  if (!m_matrix.invMtxA2B(&M, &m_mtx[3], false)) return 0;
  CMMatrix2Dqv g(G, nSrc, nSns);
  return m_matrix.multiplyAtB2C(&a, &m_mtx[3], &g);
}

int CMInverse04OptmConsLineInv::oclim_solve03(int64_t nSrc, int64_t nSns, double** A, double** Cs, double** Cn,
                                              double** D, double** G) {
  if (Cs == nullptr || nSrc <= 0 || nSns <= 0 || A == nullptr || G == nullptr) return 0;
  const CMMatrix2Dqv a(A, nSns, nSrc), cs(Cs, nSrc, nSrc);
  CMMatrix2Dqv& P = m_mtx[0];
  CMMatrix2Dqv& S = m_mtx[1];
  if (!m_matrix.multiplyABt2C(&cs, &a, &P) || S.checkInit(nSns, nSns, true) == nullptr) return 0;
  if (D != nullptr) {
    const CMMatrix2Dqv d(D, nSrc, nSns);
    if (!m_matrix.multiplyAB2C(&a, &d, &S)) return 0;
    for (int64_t i = 0; i < nSns; ++i) {
      for (int64_t j = i; j < nSns; ++j) S[i][j] = S[j][i] = S[i][j] + S[j][i];
    }
  }
  if (Cn != nullptr) {
    for (int64_t i = 0; i < nSns; ++i) {
      for (int64_t j = 0; j < nSns; ++j) S[i][j] += Cn[i][j];
    }
  }
  if (!m_matrix.multiplyAB2C(&a, &P, &m_mtx[4]) || !m_matrix.addA2B(&m_mtx[4], &S)) return 0;
  if (D != nullptr) {
    const CMMatrix2Dqv d(D, nSrc, nSns);
    if (!m_matrix.addA2B(&d, &P)) return 0;
  }
  if (!m_matrix.invMtxA2B(&S, &m_mtx[3], false)) return 0;
  CMMatrix2Dqv g(G, nSrc, nSns);
  return m_matrix.multiplyAB2C(&P, &m_mtx[3], &g);
}

int CMInverse09Operator::timDat01SetSrcSnsLfd4mom(CFISrcSnsLf* record) { return invtype::prepare(*this, record); }

int CMInverse09Operator::timDat02GetMom4LfdBmea(CFISrcSnsLf* record, const double* b, double* m) {
  return invtype::moment(*this, record, b, m);
}

CMInverseqv::CMInverseqv(const CMInverseqv& other) : CMInverse09Operator(other) {}

CMInverseqv& CMInverseqv::operator=(const CMInverseqv& other) {
  if (this != &other) CMInverse09Operator::operator=(other);
  return *this;
}

CMInverseqv::~CMInverseqv() { invsettings::destroyDialog(m_pDlgSettings); }

int CMInverseqv::setupMtxInvs() {
  m_matrix.setupMatrix();
  return 1;
}

int CMInverseqv::setupSVD() {
  m_faceSvd.setupSVD();
  return 1;
}

int CMInverseqv::showDlgInvSettings(CMDataTimeInverseqv* data, CMDataForwardqv* fwd, CWnd* wnd) {
  if (!invsettings::createDialog(m_pDlgSettings, static_cast<CMInverseqv*>(nullptr))) return 0;
  m_pInvData = data;
  m_pFwdData = fwd;
  return invsettings::showDialog(m_pDlgSettings, this, wnd);
}
