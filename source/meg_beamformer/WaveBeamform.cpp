#include "source/meg_beamformer/WaveBeamform.h"

#include "analysis/channel_coherence/SnsCohData.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "source/meg_beamformer/BeamFormerTime.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/scan_pipelines/meg_basic_process_cxc/MEGCxcSrcPrcs.h"
#include "source/solver_core/meg/MDataTimeInverse.h"

#include <cmath>
#include <new>
#include <vector>

namespace {

bool validClass(int cls) { return cls >= 0 && cls < CWaveBeamform::kClasses; }

}  // namespace

CWaveBeamform::~CWaveBeamform() { delete ownInverse; }

CMDataTimeInverseqv* CWaveBeamform::getOwnInverse(bool create) {
  if (ownInverse == nullptr && create) ownInverse = new (std::nothrow) CMDataTimeInverseqv;
  return ownInverse;
}

int CWaveBeamform04TrlCxc::checkSelect4Class(CSnsCohFaceqv* face, int cls) const {
  if (face == nullptr || host == nullptr) return 0;
  if (cls == 0 || cls == 2) return face->checkSelect4Class(host->activeStart, host->activeEnd, cls);
  if (cls == 1) return face->checkSelect4Class(host->controlStart, host->controlEnd, cls);
  return 0;
}

int CWaveBeamform04TrlCxc::checkdata4srcscan() { return host != nullptr ? host->checkdata4srcscan() : 0; }

int CWaveBeamform06Mom::_07cPickSrcSnsCxc2MCovCxc(CSnsCohFaceqv* face, int cls, int64_t voxel, int64_t t) {
  if (host == nullptr || face == nullptr || ownInverse == nullptr || !validClass(cls)) return 0;
  host->snsCohFace = face;
  const CFISrcSnsLf* r = ownInverse->getVxlSnsLf4VxlID(voxel);
  if (r == nullptr || r->snsLf == nullptr || r->numSns < 1 || r->numLf < 1) return 0;
  if (!checkSelect4Class(face, cls)) return 0;
  const CSnsCohDataqv* data = face->cohData[cls];
  if (data == nullptr || data->getSnsCohTimTotal() < 1 || data->getSnsCohSnsTotal() < 1) return 0;
  const int64_t at = (cls == 1 ? host->controlStart : host->activeStart) + t;
  if (t < 0 || at >= data->getSnsCohTimTotal()) return 0;
  const int64_t n = r->numSns;
  for (int64_t i = 0; i < n; ++i) {
    const int64_t ch = r->snsLf[i].chnlID;
    if (ch < 0 || ch >= data->rowTotal || ch >= data->columnTotal) return 0;
  }
  CMMatrix2Dqv& C = cxcMatrix[cls];
  if (C.checkInit(n, n, false) == nullptr) return 0;
  for (int64_t i = 0; i < n; ++i)
    for (int64_t k = 0; k < n; ++k) C[i][k] = data->getValue(at, r->snsLf[i].chnlID, r->snsLf[k].chnlID);
  // A coherence matrix is as singular as a covariance: loaded relative to its trace.
  if (!CBeamFormerTime01Data::invertLoadedCov(C, cxcInverse[cls])) return 0;
  if (!host->multiplyAAt2C(&cxcInverse[cls], &cxcInverseSquare[cls])) return 0;
  return bcmpCxc[cls].checkInit(n, n) != nullptr ? 1 : 0;
}

int CWaveBeamform06Mom::computeSrcMom(int64_t voxel, int64_t, int cls) {
  if (host == nullptr || ownInverse == nullptr || !validClass(cls)) return 0;
  CFISrcSnsLf* r = ownInverse->getVxlSnsLf4VxlID(voxel);
  if (r == nullptr || r->snsLf == nullptr || cxcInverse[cls].m_nRows != r->numSns) return 0;
  if (voxelLfMatrix.checkInit(r->numSns, r->numLf) == nullptr || !host->getMtxSnsVxgn(r, &voxelLfMatrix)) return 0;
  if (host->scanMethod != 0) return _s09Cov2SrcOrn(&cxcInverse[cls], &cxcInverseSquare[cls], &voxelLfMatrix, r);
  if (r->numLf == 2) return _s08Cov2SrcOrnXZ(&cxcInverse[cls], &cxcInverseSquare[cls], &voxelLfMatrix, r);
  if (r->numLf == 3) return _s08Cov2SrcOrnXYZ(&cxcInverse[cls], &cxcInverseSquare[cls], &voxelLfMatrix, r);
  return 0;
}

int CWaveBeamform07Bcmp::computeSrcBcmpCxc(int64_t voxel, int64_t t, int cls) {
  if (ownInverse == nullptr || !validClass(cls)) return 0;
  const CFISrcSnsLf* r = ownInverse->getVxlSnsLf4VxlID(voxel);
  if (r == nullptr || r->snsLf == nullptr || r->numSns < 1 || r->numLf < 1 || r->numLf > 3) return 0;
  // The orientation in the record's components: Cartesian for three, the two tangential
  // directions of its frame for two.
  double c[3] = {0.0, 0.0, 0.0};
  for (int k = 0; k < r->numLf; ++k) {
    if (r->numLf == 3) {
      c[k] = r->srcDipole.mom[k];
    } else {
      for (int a = 0; a < 3; ++a) c[k] += r->srcDipole.mom[a] * r->frame.q[k][a];
    }
  }
  const int64_t n = r->numSns;
  std::vector<double> b(static_cast<size_t>(n), 0.0);
  for (int64_t i = 0; i < n; ++i)
    for (int k = 0; k < r->numLf; ++k) b[i] += r->snsLf[i].getLf(k) * c[k];
  CMMatrix2Dqv& B = bcmpCxc[cls];
  if (B.checkInit(n, n, false) == nullptr) return 0;
  for (int64_t i = 0; i < n; ++i)
    for (int64_t k = 0; k < n; ++k) B[i][k] = b[i] * b[k];
  return normBcmp(t, cls);
}

int CWaveBeamform07Bcmp::normBcmp(int64_t, int cls) {
  if (!validClass(cls)) return 0;
  CMMatrix2Dqv& B = bcmpCxc[cls];
  const int64_t n = B.m_nCols;
  if (n <= 0 || B.getDataPP() == nullptr) return 0;
  double sum = 0.0;
  for (int64_t i = 0; i < B.m_nRows; ++i)
    for (int64_t k = 0; k < n; ++k) sum += B[i][k] * B[i][k];
  const double rms = std::sqrt(sum / static_cast<double>(n) / static_cast<double>(n));
  if (!(rms > 0.0)) return 0;
  for (int64_t i = 0; i < B.m_nRows; ++i)
    for (int64_t k = 0; k < n; ++k) B[i][k] /= rms;
  return 1;
}

int CWaveBeamform08SA01LfPk::_08aCheckInitLfdPickSns() {
  if (ownInverse == nullptr || host == nullptr) return 0;
  const int64_t n = ownInverse->getNumSns();
  if (n < 1) return 0;
  return host->patternMatch.checkInitPickData(n, -1) ? 1 : 0;
}

int CWaveBeamform08SA01LfPk::lfdPickSnsSpctmGof(int64_t, int64_t, int& count, double* out) {
  if (matchClass < 0 || matchClass >= kClasses || out == nullptr) return 0;
  return patternMatch.patternMatch01AllSns(&cxcMatrix[matchClass], &bcmpCxc[matchClass], count, out) > 0 ? 1 : 0;
}
