// MUSIC projectors, scans and recursively applied MUSIC.
#include "source/scanning_solvers/meg_music/MusicSrcScn.h"

#include "source/scan_pipelines/meg_basic_process/GridResultImage.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>

namespace {

// Rows are sensors and columns are moments. A sensor without values becomes a row of zeros, so the
// matrix keeps its full size and still lines up with the covariance.
Eigen::MatrixXd leadField(const CFISrcSnsLf& r) {
  Eigen::MatrixXd L(r.numSns, r.numLf);
  for (int64_t j = 0; j < r.numSns; ++j)
    for (int64_t k = 0; k < r.numLf; ++k) L(j, k) = r.snsLf[j].lf != nullptr ? r.snsLf[j].lf[k] : 0.0;
  return L;
}

// The result is a copy, so a caller may overwrite m afterwards; the projector code relies on this
// when it reads covMtx[9] and then stores into it.
Eigen::MatrixXd toEigen(const CMMatrix2Dqv& m) {
  Eigen::MatrixXd e(m.m_nRows, m.m_nCols);
  for (int64_t i = 0; i < m.m_nRows; ++i)
    for (int64_t j = 0; j < m.m_nCols; ++j) e(i, j) = m[i][j];
  return e;
}

// m is given the shape of e before the copy, so callers need not size it. 0 means that the storage
// could not be had.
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
  // The test is negated so that a NaN is turned away along with a zero lead field. U and back are
  // left as they were in that case, so callers must look at the returned rank before using them.
  if (s.size() == 0 || !(s(0) > 0.0)) return 0;
  int64_t r = 0;
  while (r < s.size() && s(r) > 1e-6 * s(0)) ++r;
  U = svd.matrixU().leftCols(r);
  // With L = U S V^T this is V S^-1, hence L * back = U: coordinates c in the basis belong to the
  // moments back * c. For singular values 5, 2 and 1e-7 the limit is 5e-6, so two columns are kept
  // and the nearly silent direction is not blown up by its reciprocal.
  back = svd.matrixV().leftCols(r) * s.head(r).cwiseInverse().asDiagonal();
  return static_cast<int>(r);
}

// The per-moment values of a voxel from its scores (value k = 1 / score_k, then the log of the
// summed squares and the reciprocal of the smallest), zeros where the reciprocal is undefined.
void writeValues(const Eigen::VectorXd& score, double* out) {
  // out needs room for M + 2 values. Scores 0.5 and 0.25 give 2 and 4, then -0.5 * log(0.3125),
  // about 0.58, which is the log of one over their norm, and last 1 / 0.25 = 4.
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

// Brings the member rank itself into 1 .. S - 1, so that both a signal and a noise subspace are
// left: with 58 sensors a rank of 58 becomes 57. The lower limit is applied last, so a single
// sensor ends with rank 1, which the projector code then refuses.
int CMusicSrcScn::_08aCheckMUSICrank() {
  if (pipeline == nullptr || pipeline->getSelectDatTimInv() == nullptr) return 0;
  const int64_t S = pipeline->getSelectDatTimInv()->getNumSns();
  if (rank >= S) rank = S - 1;
  if (rank <= 0) rank = 1;
  return 1;
}

// The noise matrices handed out by _08getMNoisSub and _12getSigNosRnk4Cov are pointers into
// covMtx, so they must not be used after this call.
int CMusicSrcScn::_cleanSnsTimCovMtx() {
  for (auto& m : covMtx) m.cleanMatrixData();
  return 1;
}

// Two values per voxel beyond the moments, as writeValues fills them. The caller owns the image;
// the result is null without a pipeline or inverse data.
CVolumSourcImagqv* CMusicSrcScn::_09cInitStorage4MUSIC(int64_t T) {
  const CMDataTimeInverseqv* inv = pipeline != nullptr ? pipeline->getSelectDatTimInv() : nullptr;
  return inv != nullptr ? gridimage::newResultImage(pipeline, inv, T, inv->getNumLfMnt() + 2) : nullptr;
}

int CMusicSrcScn::_Music02CtfInit() {
  if (pipeline == nullptr) return 0;
  // The steps run from left to right and the first failure skips the rest, so the inverse data is
  // read only after they have all succeeded.
  if (pipeline->gridDewar2VoxSnsLfx() != 1 || pipeline->_22setInvVxlSnsLf4AllFwd() != 1 ||
      pipeline->_60aInitSrcSnsLfd4MomBcmp() != 1 || pipeline->checkdata4srcscan(1) != 1)
    return 0;
  const CMDataTimeInverseqv* inv = pipeline->getSelectDatTimInv();
  const int64_t S = inv != nullptr ? inv->getNumSns() : 0, M = inv != nullptr ? inv->getNumLfMnt() : 0;
  if (S < 1 || M < 1) return 0;
  // Work matrices for S sensors and M moments: with 58 and 3, projA and projB are 58 x 3,
  // momentGram is 3 x 3 and P is 58 x 58. One failed allocation makes the whole set-up fail.
  return projA.checkInit(S, M) != nullptr && projB.checkInit(S, M) != nullptr && momentGram.checkInit(M, M) != nullptr &&
                 eigenValues.checkInitData(S) != nullptr && sortedMagnitudes.checkInitData(S) != nullptr &&
                 perMoment.checkInitData(M) != nullptr && P.checkInit(S, S) != nullptr
             ? 1
             : 0;
}

// Covers the decomposition and the per-voxel work matrices but not covMtx, which
// _cleanSnsTimCovMtx empties.
int CMusicSrcScn::_Music02CtfClean() {
  svdData.cleanData();
  for (CMMatrix2Dqv* m : {&P, &projA, &projB, &momentGram, &eigenVectors}) m->cleanMatrixData();
  for (CMMatrix1Dqv* v : {&eigenValues, &sortedMagnitudes, &perMoment}) v->cleanData();
  return 1;
}

// Leaves two results in members: signalBasis, the rank strongest eigenvectors as orthonormal
// columns, and covMtx[9], the projector I - Us Us^T onto what remains. rapMusic reads the first
// and the voxel scan the second. On failure the reason is in lastError.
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
  // The solver reads one triangle of its input, so averaging with the transpose lets both halves
  // count when C is not exactly symmetric.
  Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> es(0.5 * (c + c.transpose()));
  if (es.info() != Eigen::Success) {
    lastError = CString("MUSIC: the decomposition of the covariance failed.");
    return 0;
  }
  // Eigenvalues come in ascending order, so the signal is in the last columns; reversing puts the
  // strongest first. With 4 sensors and rank 2 these are columns 3 and 2.
  const Eigen::MatrixXd Us = es.eigenvectors().rightCols(rank).rowwise().reverse();
  const Eigen::MatrixXd Pn = Eigen::MatrixXd::Identity(S, S) - Us * Us.transpose();
  if (store(Us, signalBasis) == 0 || store(Pn, covMtx[9]) == 0) {
    lastError = CString("MUSIC: not enough memory.");
    return 0;
  }
  lastError.Empty();
  return 1;
}

// The largest singular value of U^T * basis is the cosine of the smallest angle between the two
// subspaces, provided that the columns of basis are orthonormal. The result is 0 for a silent
// voxel or sizes that do not fit, and orientation is then not written; otherwise it receives numLf
// values.
double CMusicSrcScn01Basic::subspaceCorrelation(const CFISrcSnsLf& record, const CMMatrix2Dqv& basis,
                                                double* orientation) {
  if (record.snsLf == nullptr || record.numLf < 1 || basis.getDataPP() == nullptr || basis.m_nRows != record.numSns)
    return 0.0;
  Eigen::MatrixXd U, back;
  if (rangeBasis(leadField(record), U, back) == 0) return 0.0;
  Eigen::JacobiSVD<Eigen::MatrixXd> svd(U.transpose() * toEigen(basis), Eigen::ComputeThinU);
  if (svd.singularValues().size() == 0) return 0.0;
  if (orientation != nullptr) {
    // The best direction is found in coordinates of the range basis; back turns it into moments,
    // which are scaled to unit length.
    Eigen::VectorXd o = back * svd.matrixU().col(0);
    o.normalize();
    for (int64_t k = 0; k < record.numLf; ++k) orientation[k] = o(k);
  }
  // Rounding can carry a cosine slightly above 1.
  return std::min(1.0, svd.singularValues()(0));
}

namespace {

// At least two sensors, since 1 <= rank < S has no solution below that.
bool squareCovariance(const CMMatrix2Dqv& C) {
  return C.getDataPP() != nullptr && C.m_nRows > 1 && C.m_nCols == C.m_nRows;
}

// The record's lead field into m (sensors x moments).
int leadFieldInto(const CFISrcSnsLf& r, CMMatrix2Dqv& m) { return store(leadField(r), m); }

}  // namespace

// Works from a full singular value decomposition and leaves its results in members: covMtx[9] is
// the noise projector, projA the voxel's lead field and projB that lead field after projection.
// music03Cov2MomBcmp arrives at the same kind of projB through eigenvectors but puts something
// else into projA.
int CMusicSrcScn01Basic::music02Cov2MomBcmp(const CFISrcSnsLf* record, const CMMatrix2Dqv& C, int64_t) {
  const int64_t S = C.m_nRows;
  if (record == nullptr || record->snsLf == nullptr || record->numSns != S || !squareCovariance(C) || rank < 1 ||
      rank >= S) {
    lastError = CString("MUSIC: the covariance, the rank or the voxel does not fit.");
    return 0;
  }
  if (!svdData.checkInitDataMN(S, S)) return 0;
  for (int64_t i = 0; i < S; ++i) std::copy(C[i], C[i] + S, svdData.m_U[i]);
  const Eigen::MatrixXd c = toEigen(C);
  Eigen::JacobiSVD<Eigen::MatrixXd> svd(c, Eigen::ComputeFullU | Eigen::ComputeFullV);
  const Eigen::MatrixXd& U = svd.matrixU();
  for (int64_t i = 0; i < S; ++i) {
    svdData.m_S[i] = svd.singularValues()(i);
    for (int64_t j = 0; j < S; ++j) {
      svdData.m_U[i][j] = U(i, j);
      svdData.m_V[i][j] = svd.matrixV()(i, j);
    }
  }
  // Set by hand because Eigen made the decomposition and svdData was merely filled with it;
  // findSpanNoise runs on the filled values.
  svdData.m_decomposed = 1;
  svdData.findSpanNoise();
  // The noise basis: the singular vectors past the signal rank; a column of the identity in a
  // signal column would make P P^T no projector.
  Eigen::MatrixXd Pe = Eigen::MatrixXd::Zero(S, S);
  // Singular values are in descending order, so the noise vectors are at the end: with 58 sensors
  // and rank 3, columns 0 to 2 stay zero and the other 55 span the noise.
  Pe.rightCols(S - rank) = U.rightCols(S - rank);
  if (store(Pe, P) == 0 || store(Pe * Pe.transpose(), covMtx[9]) == 0 || leadFieldInto(*record, projA) == 0 ||
      store(Pe * Pe.transpose() * leadField(*record), projB) == 0) {
    lastError = CString("MUSIC: not enough memory.");
    return 0;
  }
  return 1;
}

// Orders the eigenvalues by magnitude, unlike makeNoiseProjector, which goes by signed value. For
// eigenvalues -4, 1, 3 and rank 1 the threshold is 4 and the vector of -4 is the one blanked. The
// signal columns are set to zero and not removed, so eigenVectors stays S x S and its product with
// its own transpose is the noise projector.
int CMusicSrcScn01Basic::noiseEigenvectors(const CMMatrix2Dqv& C) {
  const int64_t S = C.m_nRows;
  if (!squareCovariance(C) || rank < 1 || rank >= S) return 0;
  const Eigen::MatrixXd c = toEigen(C);
  Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> es(0.5 * (c + c.transpose()));
  if (es.info() != Eigen::Success) return 0;
  Eigen::MatrixXd E = es.eigenvectors();
  const Eigen::VectorXd& w = es.eigenvalues();
  std::vector<double> mag(static_cast<size_t>(S));
  for (int64_t j = 0; j < S; ++j) mag[static_cast<size_t>(j)] = std::abs(w(j));
  std::vector<double> sorted = mag;
  std::sort(sorted.begin(), sorted.end(), [](double a, double b) { return a > b; });
  if (eigenValues.checkInitData(S) == nullptr || sortedMagnitudes.checkInitData(S) == nullptr) return 0;
  for (int64_t j = 0; j < S; ++j) {
    // eigenValues keeps the solver's ascending signed order and sortedMagnitudes is descending, so
    // the same index in the two need not mean the same eigenvector.
    eigenValues[j] = w(j);
    sortedMagnitudes[j] = sorted[static_cast<size_t>(j)];
  }
  threshold = sorted[static_cast<size_t>(rank - 1)];
  // The comparison includes equality, so eigenvalues that tie with the threshold go too:
  // magnitudes 5, 5, 1 with rank 1 lose both fives.
  for (int64_t j = 0; j < S; ++j)
    if (mag[static_cast<size_t>(j)] >= threshold) E.col(j).setZero();
  return store(E, eigenVectors);
}

int CMusicSrcScn01Basic::music03Cov2MomBcmp(const CFISrcSnsLf* record, const CMMatrix2Dqv& C, int64_t) {
  if (record == nullptr || record->snsLf == nullptr || record->numSns != C.m_nRows || noiseEigenvectors(C) == 0) {
    lastError = CString("MUSIC: the eigen-decomposition of the covariance failed.");
    return 0;
  }
  const Eigen::MatrixXd En = toEigen(eigenVectors);
  // Row j of A is the lead field seen by eigenvector j, zero for the blanked signal columns.
  // Multiplying by En again gives En En^T L, the part of the lead field in the noise subspace,
  // with sensors as rows.
  const Eigen::MatrixXd A = En.transpose() * leadField(*record);
  return store(A, projA) == 1 && store(En * A, projB) == 1 ? 1 : 0;
}

// Adds up the projected lead field over the moments, one sum per sensor, so values needs room for
// as many entries as C has rows. It reads projB, which the call to music03Cov2MomBcmp has just
// filled.
int CMusicSrcScn01Basic::musicCov2Bcmp(const CFISrcSnsLf* record, const CMMatrix2Dqv& C, double* values) {
  if (values == nullptr || music03Cov2MomBcmp(record, C, 0) == 0) return 0;
  for (int64_t s = 0; s < projB.m_nRows; ++s) {
    double sum = 0.0;
    for (int64_t k = 0; k < projB.m_nCols; ++k) sum += projB[s][k];
    values[s] = sum;
  }
  return 1;
}

// The pointer refers to this object's covMtx[9] and is not the caller's to delete; the next
// projector made here overwrites it.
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
  // Each voxel takes M + 2 values, while the step between voxels is the image's own p, so an image
  // with more values per voxel is accepted and the surplus is left alone.
  if (Pn->m_nRows != S || Pn->m_nCols != S || image->getSizeWHD() < V || image->getDataPts4Voxel() < M + 2) return 0;
  const Eigen::MatrixXd P = toEigen(*Pn);
  const int64_t p = image->getDataPts4Voxel();
  for (int64_t v = 0; v < V; ++v) {
    const CFISrcSnsLf* r = inv->getVxlSnsLf4VxlID(v);
    if (r == nullptr || r->numSns != S || r->numLf != M) return 0;
    Eigen::VectorXd s;
    // A score function returns 0 to abandon the scan. Voxels already written keep their values, so
    // after a 0 the image may be partly filled.
    if (score(leadField(*r), P, s) == 0) return 0;
    writeValues(s, image->getTimeVoxelPt() + v * p);
    pipeline->updateProgressInf(V, v);
  }
  return 1;
}

}  // namespace

// Scores each moment by itself: the share of its lead field's power that lies in the noise
// subspace. Dividing by the squared norm stops weak or distant voxels from scoring low merely for
// being weak. If the projector leaves (0, 4) of (3, 4), the score is 16 / 25 = 0.64 and the stored
// value 1.5625.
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
    image->notes = text;
  }
  return ok;
}

// Scores do not depend on the moment axes: they are the eigenvalues of the noise projector
// restricted to the range of the lead field, ascending, so the first belongs to the orientation
// that fits the signal best.
int CMusicSrcScn03Ctf::gridSrcScanMUSICc_AllSns01(const CMMatrix2Dqv* Pn, CVolumSourcImagqv* image) {
  const int ok = scanVoxels(pipeline, Pn, image, [](const Eigen::MatrixXd& L, const Eigen::MatrixXd& P, Eigen::VectorXd& s) {
    s = Eigen::VectorXd::Zero(L.cols());
    Eigen::MatrixXd U, back;
    const int r = rangeBasis(L, U, back);
    if (r == 0) return 1;  // a silent voxel scores 0
    // U^T P P^T U: the same for the projector of the noise subspace and for its eigenvectors.
    const Eigen::MatrixXd pu = P.transpose() * U;
    Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> es(pu.transpose() * pu);
    if (es.info() != Eigen::Success) return 0;
    // Rounding may leave a tiny negative eigenvalue, which is raised to 0. Entries past the rank r
    // stay 0 and writeValues stores them as 0.
    s.head(r) = es.eigenvalues().cwiseMax(0.0);
    return 1;
  });
  if (ok == 1) {
    CString text;
    text.Format("MUSIC 02 %d moments;1/nml; 1/min ", static_cast<int>(pipeline->getSelectDatTimInv()->getNumLfMnt()));
    image->notes = text;
  }
  return ok;
}

// Finds up to rank sources one after another. Each step picks the voxel whose lead field
// correlates best with the signal subspace, then projects that source's topography out of both
// before the next search. found and correlation run in parallel in the order of discovery and are
// emptied first, so a failure leaves no old results in them.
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
    // phi is not made orthonormal again, so whatever the projection has taken out of the signal
    // basis lowers the later correlations.
    const Eigen::MatrixXd phi = proj * Us;
    // Starting below zero lets a voxel with correlation 0 still be chosen, and the strict
    // comparison below keeps the first of equal voxels.
    double best = -1.0;
    int64_t where = -1;
    Eigen::VectorXd bestOri;
    for (int64_t v = 0; v < V; ++v) {
      Eigen::MatrixXd U, back;
      // A voxel whose projected lead field is zero has no range to compare and is passed over. If
      // that happens to every voxel the search ends early, still returning 1, with fewer sources
      // than rank.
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
    // The topography comes from the original lead field, not the projected one, with the unit
    // moment just found.
    topographies.col(step) = lf[static_cast<size_t>(where)] * bestOri.normalized();
    // Topographies of different sources are generally not orthogonal to each other, so an
    // orthonormal basis of them is needed before I - U U^T is a projector.
    Eigen::JacobiSVD<Eigen::MatrixXd> ts(topographies, Eigen::ComputeThinU);
    proj = Eigen::MatrixXd::Identity(S, S) - ts.matrixU() * ts.matrixU().transpose();
  }
  return 1;
}

int CMusicSrcScn02MesaBrainStorm::gridSrcScanMUSICb_BemSns02(CMDTrialqv*, CVolumSourcImagqv* image,
                                                              const CMMatrix2Dqv* C, int, CMMatrix2Dqv* Q) {
  if (pipeline == nullptr || image == nullptr || image->getTimeVoxelPt() == nullptr || C == nullptr ||
      C->getDataPP() == nullptr)
    return 0;
  const CMDataTimeInverseqv* inv = pipeline->getSelectDatTimInv();
  if (inv == nullptr || inv->getNumVxl() < 1 || image->getSizeWHD() < inv->getNumVxl()) return 0;
  const int64_t V = inv->getNumVxl(), p = image->getDataPts4Voxel();
  for (int64_t v = 0; v < V; ++v) {
    const CFISrcSnsLf* r = inv->getVxlSnsLf4VxlID(v);
    if (r == nullptr || r->snsLf == nullptr) return 0;
    const Eigen::MatrixXd L = leadField(*r);
    Eigen::JacobiSVD<Eigen::MatrixXd> svd(L, Eigen::ComputeThinU);
    // A lead field has no more left vectors than moments when sensors outnumber them, so rank 5
    // with 3 moments uses 3; the max below keeps a negative rank from reaching leftCols.
    const int64_t k = std::min<int64_t>(rank, svd.matrixU().cols());
    const Eigen::MatrixXd Uk = svd.matrixU().leftCols(std::max<int64_t>(k, 0));
    const Eigen::MatrixXd q = Eigen::MatrixXd::Identity(L.rows(), L.rows()) - Uk * Uk.transpose();
    // Q is optional and is overwritten at each voxel, so after the scan it holds the matrix of the
    // last one.
    if (Q != nullptr && store(q, *Q) == 0) return 0;
    const double sum = (q * L).sum();
    image->getTimeVoxelPt()[v * p] = sum >= 0.0 ? -0.5 * std::log(sum) : 0.0;
    pipeline->updateProgressInf(V, v);
  }
  CString text;
  text.Format("%d moments;mag/diff;sqrt(nml)/(diff^2); GOF", image->getSrcMoments());
  image->notes = text;
  return 1;
}

int CMusicSrcScn02MesaBrainStorm::driver(const char* error) {
  if (pipeline == nullptr) return 0;
  pipeline->setDlgInfo(CString("MUSCI is scanning sources:"));
  if (_Music02CtfInit() != 1) return 0;
  pipeline->sliceCount[0] = 1;
  // The image is made as the scan would need it; no covariance comes to fill it.
  delete _09cInitStorage4MUSIC(1);
  pipeline->setDlgInfo(CString(error));
  return 0;
}

int CMusicSrcScn02MesaBrainStorm::gridSrcScan_AllTrl_AllSnsB() { return driver("Error in MUSIC 01 source estimation"); }

// Returns noise eigenvectors with blanked signal columns, not a projector; users multiply the
// matrix by its own transpose. covMtx[9] serves first as the loaded covariance and then as the
// result, and the returned pointer refers to it.
CMMatrix2Dqv* CMusicSrcScn03Ctf::_12getSigNosRnk4Cov(const CMMatrix2Dqv& C) {
  const int64_t S = C.m_nRows;
  if (!squareCovariance(C)) return nullptr;
  Eigen::MatrixXd c = toEigen(C);
  Eigen::JacobiSVD<Eigen::MatrixXd> svd(c);
  const Eigen::VectorXd& s = svd.singularValues();
  const double smallest = s(S - 1);
  // A load relative to the covariance's own scale, whatever its unit.
  const double load = 0.05 * c.trace() / static_cast<double>(S);
  if (store(c, covMtx[9]) == 0) return nullptr;
  // The load is 5 % of the mean diagonal and is added only when it exceeds the smallest singular
  // value. A diagonal of 10, 7, 2.9, 0.1 has mean 5 and load 0.25, which is above 0.1 and lifts it
  // to 0.35; with 10, 6, 3, 1 nothing is added.
  if (load > smallest)
    for (int64_t i = 0; i < S; ++i) covMtx[9][i][i] += load;
  if (noiseEigenvectors(covMtx[9]) == 0) return nullptr;
  return store(toEigen(eigenVectors), covMtx[9]) == 1 ? &covMtx[9] : nullptr;
}

int CMusicSrcScn03Ctf::gridSrcScanMUSICc_BemSns01(CMDTrialqv*, CVolumSourcImagqv* image, const CMMatrix2Dqv* C,
                                                  CMMatrix2Dqv* A, CMMatrix2Dqv* B, CMMatrix2Dqv* G) {
  if (pipeline == nullptr || image == nullptr || image->getTimeVoxelPt() == nullptr || C == nullptr || A == nullptr ||
      B == nullptr || G == nullptr)
    return 0;
  const CMDataTimeInverseqv* inv = pipeline->getSelectDatTimInv();
  if (inv == nullptr || inv->getNumVxl() < 1 || image->getSizeWHD() < inv->getNumVxl()) return 0;
  // The projector depends on C alone: made once for every voxel.
  const CMMatrix2Dqv* pn = _12getSigNosRnk4Cov(*C);
  if (pn == nullptr) return 0;
  const Eigen::MatrixXd Pn = toEigen(*pn);
  const int64_t V = inv->getNumVxl(), p = image->getDataPts4Voxel();
  for (int64_t v = 0; v < V; ++v) {
    const CFISrcSnsLf* r = inv->getVxlSnsLf4VxlID(v);
    if (r == nullptr || r->snsLf == nullptr || r->numSns != Pn.rows()) return 0;
    const Eigen::MatrixXd L = leadField(*r);
    // Evaluated in this order because each uses the one before: b is the lead field projected on
    // the noise subspace and g = L^T Pn Pn^T L, moments by moments. A, B and G are overwritten at
    // each voxel and end with those of the last.
    const Eigen::MatrixXd a = Pn.transpose() * L, b = Pn * a, g = b.transpose() * L;
    if (store(a, *A) == 0 || store(b, *B) == 0 || store(g, *G) == 0) return 0;
    // The eigenvalues of G relative to L^T L on the range of L (ascending).
    Eigen::MatrixXd U, back;
    double f = 0.0;
    if (rangeBasis(L, U, back) > 0) {
      const Eigen::MatrixXd pu = Pn.transpose() * U;
      Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> es(pu.transpose() * pu);
      if (es.info() != Eigen::Success) return 0;
      const Eigen::VectorXd e = es.eigenvalues().cwiseMax(0.0);
      f = e.size() > 1 ? std::min(e(0), e(1)) : e(0);
    }
    // The smallest eigenvalue is the noise share of the best orientation, so 0.04 is stored as 25.
    // A silent voxel keeps f = 0 and is stored as 0. The voxel's first value is the one written.
    image->getTimeVoxelPt()[v * p] = f > 0.0 ? 1.0 / f : 0.0;
    pipeline->updateProgressInf(V, v);
  }
  CString text;
  text.Format("%d moments;mag/diff;sqrt(nml)/(diff^2); GOF", static_cast<int>(inv->getNumLfMnt()));
  image->notes = text;
  return 1;
}

int CMusicSrcScn03Ctf::gridSrcScan_AllTrl_AllSnsC() { return driver("Error in MUSIC 02 source estimation"); }

// A matchType of 0 takes the C scan and any other value the B scan.
int CMusicSrcScnqv::gridSrcScan() {
  if (pipeline == nullptr) return 0;
  return pipeline->matchType != 0 ? gridSrcScan_AllTrl_AllSnsB() : gridSrcScan_AllTrl_AllSnsC();
}
