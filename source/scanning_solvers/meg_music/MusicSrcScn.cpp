// MUSIC projectors, scans and recursively applied MUSIC.
#include "source/scanning_solvers/meg_music/MusicSrcScn.h"

#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>

namespace {

Eigen::MatrixXd leadField(const CFISrcSnsLf& r) {
  Eigen::MatrixXd L(r.numSns, r.numLf);
  for (int64_t j = 0; j < r.numSns; ++j)
    for (int64_t k = 0; k < r.numLf; ++k) L(j, k) = r.snsLf[j].lf != nullptr ? r.snsLf[j].lf[k] : 0.0;
  return L;
}

Eigen::MatrixXd toEigen(const CMMatrix2Dqv& m) {
  Eigen::MatrixXd e(m.m_nRows, m.m_nCols);
  for (int64_t i = 0; i < m.m_nRows; ++i)
    for (int64_t j = 0; j < m.m_nCols; ++j) e(i, j) = m[i][j];
  return e;
}

int store(const Eigen::MatrixXd& e, CMMatrix2Dqv& m) {
  if (m.checkInit(e.rows(), e.cols(), false) == nullptr) return 0;
  for (int64_t i = 0; i < e.rows(); ++i)
    for (int64_t j = 0; j < e.cols(); ++j) m[i][j] = e(i, j);
  return 1;
}

// The orthonormal basis of the range of L (singular values above 1e-6 of the largest), and the
// map from its coordinates back to moments.
int rangeBasis(const Eigen::MatrixXd& L, Eigen::MatrixXd& U, Eigen::MatrixXd& back) {
  Eigen::JacobiSVD<Eigen::MatrixXd> svd(L, Eigen::ComputeThinU | Eigen::ComputeThinV);
  const Eigen::VectorXd& s = svd.singularValues();
  if (s.size() == 0 || !(s(0) > 0.0)) return 0;
  int64_t r = 0;
  while (r < s.size() && s(r) > 1e-6 * s(0)) ++r;
  U = svd.matrixU().leftCols(r);
  back = svd.matrixV().leftCols(r) * s.head(r).cwiseInverse().asDiagonal();
  return static_cast<int>(r);
}

// The per-moment values of a voxel from its scores (value k = 1 / score_k, then the log of the
// summed squares and the reciprocal of the smallest), zeros where the reciprocal is undefined.
void writeValues(const Eigen::VectorXd& score, double* out) {
  const int64_t M = score.size();
  double sum = 0.0, least = 0.0;
  for (int64_t k = 0; k < M; ++k) {
    out[k] = score(k) != 0.0 ? 1.0 / score(k) : 0.0;
    sum += score(k) * score(k);
    least = k == 0 ? std::abs(score(k)) : std::min(least, std::abs(score(k)));
  }
  out[M] = sum > 0.0 ? -0.5 * std::log(sum) : 0.0;
  out[M + 1] = least > 0.0 ? 1.0 / least : 0.0;
}

}  // namespace

int CMusicSrcScn::_08aCheckMUSICrank() {
  if (pipeline == nullptr || pipeline->getSelectDatTimInv() == nullptr) return 0;
  const int64_t S = pipeline->getSelectDatTimInv()->getNumSns();
  if (rank >= S) rank = S - 1;
  if (rank <= 0) rank = 1;
  return 1;
}

int CMusicSrcScn::_cleanSnsTimCovMtx() {
  for (auto& m : covMtx) m.cleanMatrixData();
  return 1;
}

int CMusicSrcScn01Basic::makeNoiseProjector(const CMMatrix2Dqv& C) {
  const int64_t S = C.m_nRows;
  if (C.getDataPP() == nullptr || C.m_nCols != S) {
    lastError = CString("MUSIC: the covariance is not square.");
    return 0;
  }
  if (rank < 1 || rank >= S) {
    lastError.Format("MUSIC: the signal rank %lld is not within 1 .. %lld.", static_cast<long long>(rank),
                     static_cast<long long>(S - 1));
    return 0;
  }
  const Eigen::MatrixXd c = toEigen(C);
  Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> es(0.5 * (c + c.transpose()));
  if (es.info() != Eigen::Success) {
    lastError = CString("MUSIC: the decomposition of the covariance failed.");
    return 0;
  }
  const Eigen::MatrixXd Us = es.eigenvectors().rightCols(rank).rowwise().reverse();
  const Eigen::MatrixXd Pn = Eigen::MatrixXd::Identity(S, S) - Us * Us.transpose();
  if (store(Us, signalBasis) == 0 || store(Pn, covMtx[9]) == 0) {
    lastError = CString("MUSIC: not enough memory.");
    return 0;
  }
  lastError.Empty();
  return 1;
}

double CMusicSrcScn01Basic::subspaceCorrelation(const CFISrcSnsLf& record, const CMMatrix2Dqv& basis,
                                                double* orientation) {
  if (record.snsLf == nullptr || record.numLf < 1 || basis.getDataPP() == nullptr || basis.m_nRows != record.numSns)
    return 0.0;
  Eigen::MatrixXd U, back;
  if (rangeBasis(leadField(record), U, back) == 0) return 0.0;
  Eigen::JacobiSVD<Eigen::MatrixXd> svd(U.transpose() * toEigen(basis), Eigen::ComputeThinU);
  if (svd.singularValues().size() == 0) return 0.0;
  if (orientation != nullptr) {
    Eigen::VectorXd o = back * svd.matrixU().col(0);
    o.normalize();
    for (int64_t k = 0; k < record.numLf; ++k) orientation[k] = o(k);
  }
  return std::min(1.0, svd.singularValues()(0));
}

CMMatrix2Dqv* CMusicSrcScn02MesaBrainStorm::_08getMNoisSub(const CMMatrix2Dqv& C) {
  return makeNoiseProjector(C) == 1 ? &covMtx[9] : nullptr;
}

namespace {

// The voxel walk of both scans: 0 unless Pn, the image and the inverse data fit.
template <class Score>
int scanVoxels(CMEGVolumLocalqvTimeqv* pipeline, const CMMatrix2Dqv* Pn, CVolumSourcImagqv* image, Score score) {
  if (pipeline == nullptr || Pn == nullptr || image == nullptr || Pn->getDataPP() == nullptr) return 0;
  const CMDataTimeInverseqv* inv = pipeline->getSelectDatTimInv();
  if (inv == nullptr || inv->getNumVxl() < 1) return 0;
  const int64_t V = inv->getNumVxl(), M = inv->getNumLfMnt(), S = inv->getNumSns();
  if (Pn->m_nRows != S || Pn->m_nCols != S || image->getSizeWHD() < V || image->getDataPts4Voxel() < M + 2) return 0;
  const Eigen::MatrixXd P = toEigen(*Pn);
  const int64_t p = image->getDataPts4Voxel();
  for (int64_t v = 0; v < V; ++v) {
    const CFISrcSnsLf* r = inv->getVxlSnsLf4VxlID(v);
    if (r == nullptr || r->numSns != S || r->numLf != M) return 0;
    Eigen::VectorXd s;
    if (score(leadField(*r), P, s) == 0) return 0;
    writeValues(s, image->getTimeVoxelPt() + v * p);
    pipeline->updateProgressInf(V, v);
  }
  return 1;
}

}  // namespace

int CMusicSrcScn02MesaBrainStorm::gridSrcScanMUSICb_AllSns02(const CMMatrix2Dqv* Pn, CVolumSourcImagqv* image) {
  const int ok = scanVoxels(pipeline, Pn, image, [](const Eigen::MatrixXd& L, const Eigen::MatrixXd& P, Eigen::VectorXd& s) {
    s.resize(L.cols());
    const Eigen::MatrixXd B = P * L;
    for (int64_t k = 0; k < L.cols(); ++k) {
      const double l2 = L.col(k).squaredNorm();
      s(k) = l2 > 0.0 ? B.col(k).squaredNorm() / l2 : 0.0;
    }
    return 1;
  });
  if (ok == 1) {
    CString text;
    text.Format("%d moments;mag/diff;sqrt(nml)/(diff^2); GOF", static_cast<int>(pipeline->getSelectDatTimInv()->getNumLfMnt()));
    image->setSamName(text);
  }
  return ok;
}

int CMusicSrcScn03Ctf::gridSrcScanMUSICc_AllSns01(const CMMatrix2Dqv* Pn, CVolumSourcImagqv* image) {
  const int ok = scanVoxels(pipeline, Pn, image, [](const Eigen::MatrixXd& L, const Eigen::MatrixXd& P, Eigen::VectorXd& s) {
    s = Eigen::VectorXd::Zero(L.cols());
    Eigen::MatrixXd U, back;
    const int r = rangeBasis(L, U, back);
    if (r == 0) return 1;  // a silent voxel scores 0
    Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> es(U.transpose() * P * U);
    if (es.info() != Eigen::Success) return 0;
    s.head(r) = es.eigenvalues().cwiseMax(0.0);
    return 1;
  });
  if (ok == 1) {
    CString text;
    text.Format("MUSIC 02 %d moments;1/nml; 1/min ", static_cast<int>(pipeline->getSelectDatTimInv()->getNumLfMnt()));
    image->setSamName(text);
  }
  return ok;
}

int CMusicSrcScn02MesaBrainStorm::rapMusic(const CMDataTimeInverseqv& inv, const CMMatrix2Dqv& C,
                                           std::vector<int64_t>& found, std::vector<double>& correlation) {
  found.clear();
  correlation.clear();
  const int64_t V = inv.getNumVxl(), S = inv.getNumSns();
  if (V < 1 || S < 2) {
    lastError = CString("MUSIC: no voxel lead fields.");
    return 0;
  }
  if (makeNoiseProjector(C) == 0) return 0;
  std::vector<Eigen::MatrixXd> lf(static_cast<size_t>(V));
  for (int64_t v = 0; v < V; ++v) {
    const CFISrcSnsLf* r = inv.getVxlSnsLf4VxlID(v);
    if (r == nullptr || r->numSns != S) {
      lastError.Format("MUSIC: voxel %lld does not have the sensors of the scan.", static_cast<long long>(v));
      return 0;
    }
    lf[static_cast<size_t>(v)] = leadField(*r);
  }
  const Eigen::MatrixXd Us = toEigen(signalBasis);
  Eigen::MatrixXd proj = Eigen::MatrixXd::Identity(S, S);
  Eigen::MatrixXd topographies(S, 0);
  for (int64_t step = 0; step < rank; ++step) {
    const Eigen::MatrixXd phi = proj * Us;
    double best = -1.0;
    int64_t where = -1;
    Eigen::VectorXd bestOri;
    for (int64_t v = 0; v < V; ++v) {
      Eigen::MatrixXd U, back;
      if (rangeBasis(proj * lf[static_cast<size_t>(v)], U, back) == 0) continue;
      Eigen::JacobiSVD<Eigen::MatrixXd> svd(U.transpose() * phi, Eigen::ComputeThinU);
      const double c = svd.singularValues()(0);
      if (c > best) {
        best = c;
        where = v;
        bestOri = back * svd.matrixU().col(0);
      }
    }
    if (where < 0) break;
    found.push_back(where);
    correlation.push_back(std::min(1.0, best));
    topographies.conservativeResize(S, step + 1);
    topographies.col(step) = lf[static_cast<size_t>(where)] * bestOri.normalized();
    Eigen::JacobiSVD<Eigen::MatrixXd> ts(topographies, Eigen::ComputeThinU);
    proj = Eigen::MatrixXd::Identity(S, S) - ts.matrixU() * ts.matrixU().transpose();
  }
  return 1;
}

int CMusicSrcScn02MesaBrainStorm::gridSrcScan_AllTrl_AllSnsB() {
  if (pipeline == nullptr) return 0;
  pipeline->setDlgInfo(CString("MUSIC 01 source estimation is not available: the scan gives no sensor covariance."));
  return 0;
}

int CMusicSrcScn03Ctf::gridSrcScan_AllTrl_AllSnsC() {
  if (pipeline == nullptr) return 0;
  pipeline->setDlgInfo(CString("MUSIC 02 source estimation is not available: the scan gives no sensor covariance."));
  return 0;
}

int CMusicSrcScnqv::gridSrcScan() {
  if (pipeline == nullptr) return 0;
  return pipeline->matchType != 0 ? gridSrcScan_AllTrl_AllSnsB() : gridSrcScan_AllTrl_AllSnsC();
}
