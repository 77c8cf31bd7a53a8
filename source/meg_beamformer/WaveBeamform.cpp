/*
 * Builds a voxel store from forward lead fields, then models each voxel's channel-by-channel data
 * as one oriented source. The store comes first, since the later steps look up their voxel record
 * in it. For a voxel and time, _07cPickSrcSnsCxc2MCovCxc fills the measured matrix and its
 * inverses, computeSrcMom turns these into an orientation kept in the record, and
 * computeSrcBcmpCxc turns that orientation into the computed matrix. lfdPickSnsSpctmGof then
 * compares the two matrices. The steps share per-class matrices and the host's coherence facade,
 * so they must run in this order for the same voxel and class.
 */
#include "source/meg_beamformer/WaveBeamform.h"

#include "analysis/channel_coherence/SnsCohData.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "source/meg_beamformer/BeamFormerTime.h"
#include "afx/MessageBox.h"
#include "afx/SystemDevices.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/meg_forward_leadfield/ForwardChnl.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process_cxc/MEGCxcSrcPrcs.h"
#include "source/solver_core/meg/MDataTimeInverse.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <new>
#include <vector>

namespace {

// Guards every per-class array index: 0, 1 and 2 pass, -1 and 3 do not.
bool validClass(int cls) { return cls >= 0 && cls < CWaveBeamform::kClasses; }

}  // namespace

CWaveBeamform::~CWaveBeamform() { delete ownInverse; }

CMDataTimeInverseqv* CWaveBeamform::getOwnInverse(bool create) {
  // A failed allocation leaves the pointer null, so the caller gets null and a later call with
  // create tries again.
  if (ownInverse == nullptr && create) ownInverse = new (std::nothrow) CMDataTimeInverseqv;
  return ownInverse;
}

// The store is made before the switch because the beam mode is read from it. A result of 0 can
// come from an unsupported mode as well as from a builder that failed.
int CWaveBeamform03Inv::fwdVoxSnsLf2InvsVoxSnsLf() {
  if (host == nullptr || host->fwdData == nullptr) return 0;
  CMDataTimeInverseqv* store = getOwnInverse(true);
  if (store == nullptr) return 0;
  switch (store->m_nBeamMode) {
    case 0:
      return _22setInvVxlSnsLf4AllFwd();
    case 1:
      return _22setInvVxlSnsLf4BeamLfnFwd();
    case 3:
      return _22setInvVxlSnsLf4BeamLf1Fwd(nullptr, nullptr, store->m_nActLf);
    case 2:
    case 4:
    case 5:
      return _22setInvVxlSnsLf4BeamLfnxFwd(store->m_nBeamMode);
    default:
      return 0;
  }
}

// The checks and the memory test come before the first change to the store, so a refusal there
// leaves the earlier contents in place. Afterwards the records hold source information, and the
// caller must still fill their sensor slots.
int CWaveBeamform03Inv::prepareStore(CMDataForwardqv* forward, CMDataTimeInverseqv* inverse, int64_t perRecord,
                                     int mode) {
  if (forward == nullptr || inverse == nullptr || perRecord < 1 || forward->getFwPos(false) == nullptr ||
      forward->getFwChSC() == nullptr || forward->getVoxSnsLfx() == nullptr)
    return 0;
  const int64_t n = forward->getNumSrc(), m = forward->getNumLf();
  // Computed in double so that a large product cannot wrap. For 10000 voxels, 150 sensors and 3
  // components the lead-field values alone take 10000 * 150 * 3 * 8 = 36000000 bytes, about 34.3
  // MB.
  const double bytes = static_cast<double>(n) * perRecord * (sizeof(CFISnsLf) + m * sizeof(double)) +
                       static_cast<double>(n) * sizeof(CFISrcSnsLf);
  ULONGLONG available = 0;
  // When the available memory cannot be read, the test is skipped and the allocation itself
  // decides.
  if (afx::sys::availableMemory(available) && bytes > static_cast<double>(available)) {
    CString text;
    text.Format("Not enough memory for the beamformer's lead fields: %.1f MB needed, %.1f MB available.",
                bytes / 1048576.0, static_cast<double>(available) / 1048576.0);
    AfxMessageBox(text);
    return 0;
  }
  if (!inverse->initSrcChbmLf(n, perRecord, m)) return 0;
  inverse->m_nFwdSns = forward->getNumSns();
  inverse->m_nBeamMode = mode;
  if (forward->getGrid3D() != nullptr && !inverse->setGrid3D(forward->getGrid3D())) return 0;
  CFISrcSnsLf* in = inverse->getVxlSnsLfPt();
  if (in == nullptr) return 0;
  for (int64_t v = 0; v < n; ++v)
    if (!in[v].copySrcInfo(&forward->getVoxSnsLfx()[v])) return 0;
  return 1;
}

int CWaveBeamform03Inv::_22setInvVxlSnsLf4AllFwd() {
  CMDataForwardqv* forward = host != nullptr ? host->fwdData : nullptr;
  CMDataTimeInverseqv* inverse = getOwnInverse(true);
  if (forward == nullptr || !prepareStore(forward, inverse, forward->getNumSns(), 0)) return 0;
  CFISrcSnsLf* in = inverse->getVxlSnsLfPt();
  for (int64_t v = 0; v < forward->getNumSrc(); ++v) {
    in[v] = forward->getVoxSnsLfx()[v];
    // No status is taken from the assignment, so a copy that came out with another sensor count is
    // caught here.
    if (in[v].numSns != forward->getVoxSnsLfx()[v].numSns) return 0;
  }
  return 1;
}

namespace {

// The forward sensors of a record in descending key order (of equal keys the earlier first).
template <class Key>
std::vector<int64_t> descending(const CFISrcSnsLf& f, Key key) {
  // Indices are sorted instead of the records, so the forward data stay in place. Keys 2, 5, 5
  // give the order 1, 2, 0.
  std::vector<int64_t> order(static_cast<size_t>(f.numSns));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int64_t a, int64_t b) { return key(f.snsLf[a]) > key(f.snsLf[b]); });
  return order;
}

}  // namespace

// Expects a store that prepareStore has sized for k sensors per record. The ranking is done per
// voxel, so the same slot can hold different sensors in two voxels; code reading the store must
// identify a sensor by its chnlID and not by its slot.
template <class Key>
int CWaveBeamform03Inv::copyLargest(CMDataForwardqv* forward, CMDataTimeInverseqv* inverse, int64_t k, Key key) {
  CFISrcSnsLf* in = inverse->getVxlSnsLfPt();
  for (int64_t v = 0; v < forward->getNumSrc(); ++v) {
    const CFISrcSnsLf& f = forward->getVoxSnsLfx()[v];
    // Fewer than k sensors would index past the end of the order. Voxels before this one are
    // already filled when 0 is returned.
    if (f.numSns < k) return 0;
    const std::vector<int64_t> order = descending(f, key);
    for (int64_t slot = 0; slot < k; ++slot) in[v].snsLf[slot] = f.snsLf[order[static_cast<size_t>(slot)]];
  }
  return 1;
}

int CWaveBeamform03Inv::_22setInvVxlSnsLf4BeamLf1Fwd(CMDataForwardqv* forward, CMDataTimeInverseqv* inverse,
                                                    int64_t component) {
  if (forward == nullptr) forward = host != nullptr ? host->fwdData : nullptr;
  if (inverse == nullptr) inverse = getOwnInverse(true);
  if (forward == nullptr || inverse == nullptr || component < 0 || component >= forward->getNumLf()) return 0;
  // With 30 sensors asked for and 20 in the forward data, k is 20. A count of zero or less gets
  // through here and is refused by prepareStore.
  const int64_t k = std::min<int64_t>(inverse->m_nTotalSns, forward->getNumSns());
  if (!prepareStore(forward, inverse, k, 3)) return 0;
  // The magnitude is ranked, so a lead field of -3 comes before one of 2.
  return copyLargest(forward, inverse, k, [component](const CFISnsLf& r) { return std::fabs(r.getLf(component)); });
}

int CWaveBeamform03Inv::_22setInvVxlSnsLf4BeamLfnFwd() {
  CMDataForwardqv* forward = host != nullptr ? host->fwdData : nullptr;
  CMDataTimeInverseqv* inverse = getOwnInverse(true);
  // The strengths must be computed before copyLargest runs, because its key reads them from the
  // forward records.
  if (forward == nullptr || inverse == nullptr || !forward->computLfStrength()) return 0;
  const int64_t k = std::min<int64_t>(inverse->m_nTotalSns, forward->getNumSns());
  if (!prepareStore(forward, inverse, k, 1)) return 0;
  return copyLargest(forward, inverse, k, [](const CFISnsLf& r) { return r.strength; });
}

int CWaveBeamform03Inv::_22setInvVxlSnsLf4BeamLfnxFwd() {
  CMDataTimeInverseqv* inverse = getOwnInverse(true);
  return inverse != nullptr ? _22setInvVxlSnsLf4BeamLfnxFwd(inverse->m_nBeamMode) : 0;
}

int CWaveBeamform03Inv::_22setInvVxlSnsLf4BeamLfnxFwd(int mode) {
  CMDataForwardqv* forward = host != nullptr ? host->fwdData : nullptr;
  CMDataTimeInverseqv* inverse = getOwnInverse(true);
  if (forward == nullptr || inverse == nullptr || !forward->computLfStrength()) return 0;
  const int64_t s = forward->getNumSns(), m = forward->getNumLf();
  // c sensors are taken by overall strength and d for each of the m components: c = 20, d = 10 and
  // m = 3 give k = 50.
  const int64_t c = inverse->m_nNormalSns, d = inverse->m_nVectorSns, k = m * d + c;
  if (c < 0 || d < 0 || k < 1) return 0;
  // Each sensor is taken once (a sensor twice makes the matrices singular), so the beam cannot
  // be larger than the forward sensors.
  if (k > s) return 0;
  // A mode other than 2, 4 or 5 is stored as 2, so the store is left with a mode that leads back
  // to this selection.
  if (!prepareStore(forward, inverse, k, mode == 2 || mode == 4 || mode == 5 ? mode : 2)) return 0;
  CFISrcSnsLf* in = inverse->getVxlSnsLfPt();
  std::vector<char> chosen;
  for (int64_t v = 0; v < forward->getNumSrc(); ++v) {
    const CFISrcSnsLf& f = forward->getVoxSnsLfx()[v];
    if (f.numSns < s) return 0;
    // The marks are cleared for each voxel, since a sensor may be used again in another voxel but
    // not twice in one.
    chosen.assign(static_cast<size_t>(s), 0);
    int64_t slot = 0;
    const std::vector<int64_t> strongest = descending(f, [](const CFISnsLf& r) { return r.strength; });
    // The strongest sensors go first and are marked, which makes the component rankings below pass
    // over them.
    for (; slot < c; ++slot) {
      const int64_t j = strongest[static_cast<size_t>(slot)];
      in[v].snsLf[slot] = f.snsLf[j];
      chosen[static_cast<size_t>(j)] = 1;
    }
    for (int64_t comp = 0; comp < m; ++comp) {
      const std::vector<int64_t> order = descending(f, [comp](const CFISnsLf& r) { return std::fabs(r.getLf(comp)); });
      int64_t copied = 0;
      for (size_t i = 0; i < order.size() && copied < d; ++i) {
        const int64_t j = order[i];
        // A chosen sensor does not count towards d; the next in the ranking takes its place. With
        // d = 2, a ranking 4, 2, 7 and sensor 4 already chosen, sensors 2 and 7 are copied.
        if (chosen[static_cast<size_t>(j)]) continue;
        in[v].snsLf[slot++] = f.snsLf[j];
        chosen[static_cast<size_t>(j)] = 1;
        ++copied;
      }
    }
    // As k is at most s, enough unchosen sensors remain for every component; this check keeps a
    // partly filled record from passing.
    if (slot != k) return 0;
  }
  return 1;
}

int CWaveBeamform04TrlCxc::checkSelect4Class(CSnsCohFaceqv* face, int cls) const {
  if (face == nullptr || host == nullptr) return 0;
  if (cls == 0 || cls == 2) return face->checkSelect4Class(host->activeStart, host->activeEnd, cls);
  if (cls == 1) return face->checkSelect4Class(host->controlStart, host->controlEnd, cls);
  return 0;
}

int CWaveBeamform04TrlCxc::checkdata4srcscan() { return host != nullptr ? host->checkdata4srcscan() : 0; }

int CWaveBeamform04TrlCxc::checkMatch4TrlCxC_SrcLfdCxC(CMDTrialqv* trial, int cls, bool full) {
  if (host == nullptr || trial == nullptr || !validClass(cls)) return 0;
  CSnsCohFaceqv* face = trial->getCoherenceFaceqvTime(false);
  // Set before the checks, so the host keeps this facade, or null, when a later check refuses.
  // Only the sensor mismatch below clears it again.
  host->snsCohFace = face;
  const CSnsCohDataqv* data = face != nullptr ? face->cohData[cls] : nullptr;
  if (data == nullptr) return 0;
  // The data's channel type: 1 is MEG sensors (0 all, 2 EEG, 3 MEG and EEG).
  if (data->chnlTypeID != 1) {
    AfxMessageBox("Only MEG sensors are currently used for creating source imaging!!");
    return 0;
  }
  CMDataForwardqv* forward = host->fwdData;
  if (forward == nullptr || forward->getVoxSnsLfx() == nullptr || forward->getNumSrc() < 1) return 0;
  // Without full, the sensors have not been compared at this point.
  if (!full) return 1;
  // Sensors are identified by their channel in the trial: chnlID of the forward entries, the
  // row and column channels of the coherence cells.
  const CFISrcSnsLf& first = forward->getVoxSnsLfx()[0];
  const CForwardChnlqv* channels = forward->getFwChnl(false);
  const int64_t sensors = forward->getNumSns();
  // The size tests also keep the loop in range: entry i must exist in the first record and in the
  // data's rows and columns.
  bool match = channels != nullptr && data->matrices != nullptr && first.snsLf != nullptr &&
               sensors <= first.numSns && sensors <= data->rowTotal && sensors <= data->columnTotal &&
               channels->numMea == data->rowTotal && channels->numMea == data->columnTotal;
  // The order counts, not just the set of channels: forward channels 5, 9 against data channels 9,
  // 5 are a mismatch.
  for (int64_t i = 0; match && i < sensors; ++i) {
    const int64_t id = first.snsLf[i].chnlID;
    match = data->matrices[i][0].rowChannel == id && data->matrices[0][i].colChannel == id;
  }
  if (!match) {
    AfxMessageBox("The  sensors in Forward-Inverse and the channel-cross data do not match!?");
    // With a null facade, computeSrcBcmpCxc refuses instead of working on data that do not fit the
    // lead fields.
    host->snsCohFace = nullptr;
    return 0;
  }
  return 1;
}

int CWaveBeamform04TrlCxc::normTrlChnlCxc(CMDTrialqv* trial, int cls) {
  if (host == nullptr || trial == nullptr || !validClass(cls)) return 0;
  CSnsCohFaceqv* face = trial->getCoherenceFaceqvTime(false);
  host->snsCohFace = face;
  CSnsCohDataqv* data = face != nullptr ? face->cohData[cls] : nullptr;
  return data != nullptr ? data->normRMS() : 0;
}

int CWaveBeamform06Mom::_07bCheckSetTrlCxcData4MomBcm(CMDTrialqv* trial, int cls, bool full) {
  if (trial == nullptr || !validClass(cls)) return 0;
  // Matching comes before normalising, so data that are refused are not normalised.
  if (!checkMatch4TrlCxC_SrcLfdCxC(trial, cls, full)) return 0;
  if (host->normalizeCxc && !normTrlChnlCxc(trial, cls)) return 0;
  return 1;
}

int CWaveBeamform06Mom::_07cPickSrcSnsCxc2MCovCxc(CSnsCohFaceqv* face, int cls, int64_t voxel, int64_t t) {
  if (host == nullptr || ownInverse == nullptr || !validClass(cls)) return 0;
  const CFISrcSnsLf* r = ownInverse->getVxlSnsLf4VxlID(voxel);
  if (r == nullptr || r->snsLf == nullptr || r->numSns < 1 || r->numLf < 1) return 0;
  // The store is checked first; then the facade becomes the host's, null included.
  host->snsCohFace = face;
  if (face == nullptr) return 0;
  if (!checkSelect4Class(face, cls)) return 0;
  const CSnsCohDataqv* data = face->cohData[cls];
  if (data == nullptr || data->getSnsCohTimTotal() < 1 || data->getSnsCohSnsTotal() < 1) return 0;
  // t counts from the start of the class's window: with activeStart 100, t = 5 reads time 105. The
  // test below bounds it by the length of the data, not by the window's end.
  const int64_t at = (cls == 1 ? host->controlStart : host->activeStart) + t;
  if (t < 0 || at >= data->getSnsCohTimTotal()) return 0;
  // The data's rows and columns hold the trial channels of a channel list (rowChannel,
  // colChannel), not the trial's channels by index: each entry's channel is looked up.
  const int64_t n = r->numSns;
  if (data->matrices == nullptr) return 0;
  std::vector<int64_t> row(static_cast<size_t>(n)), col(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) {
    const int64_t ch = r->snsLf[i].chnlID;
    row[i] = col[i] = -1;
    // The search stops at the first hit, so of two rows with the same channel the earlier is used.
    // Rows and columns are searched separately because their channel lists may be ordered
    // differently.
    for (int64_t j = 0; j < data->rowTotal && row[i] < 0; ++j)
      if (data->matrices[j][0].rowChannel == ch) row[i] = j;
    for (int64_t j = 0; j < data->columnTotal && col[i] < 0; ++j)
      if (data->matrices[0][j].colChannel == ch) col[i] = j;
    if (ch < 0 || row[i] < 0 || col[i] < 0) return 0;
  }
  CMMatrix2Dqv& C = cxcMatrix[cls];
  if (C.checkInit(n, n, false) == nullptr) return 0;
  // Rows and columns follow the sensor order of the voxel's record, the order in which
  // computeSrcBcmpCxc builds its field. In any other order the two matrices would pair different
  // sensors.
  for (int64_t i = 0; i < n; ++i)
    for (int64_t k = 0; k < n; ++k) C[i][k] = data->getValue(at, row[i], col[k]);
  // A coherence matrix is as singular as a covariance: loaded relative to its trace.
  if (!CBeamFormerTime01Data::invertLoadedCov(C, cxcInverse[cls])) return 0;
  if (!host->multiplyAAt2C(&cxcInverse[cls], &cxcInverseSquare[cls])) return 0;
  // Gives the computed matrix the shape of the measured one; computeSrcBcmpCxc fills it later.
  return bcmpCxc[cls].checkInit(n, n) != nullptr ? 1 : 0;
}

int CWaveBeamform06Mom::_07cPickSrcSnsCxc2MCovCxc(CMDTrialqv* trial, int cls, int64_t voxel, int64_t t) {
  if (trial == nullptr) return 0;
  // A null facade is passed on, so that the other overload can clear the host's facade.
  return _07cPickSrcSnsCxc2MCovCxc(trial->getCoherenceFaceqvTime(false), cls, voxel, t);
}

int CWaveBeamform06Mom::computeSrcMom(int64_t voxel, int64_t, int cls) {
  if (host == nullptr || ownInverse == nullptr || !validClass(cls)) return 0;
  CFISrcSnsLf* r = ownInverse->getVxlSnsLf4VxlID(voxel);
  // This compares sizes only. _07cPickSrcSnsCxc2MCovCxc must have run for the same voxel and
  // class, since the inverse of another voxel with as many sensors has the same shape.
  if (r == nullptr || r->snsLf == nullptr || cxcInverse[cls].m_nRows != r->numSns) return 0;
  if (voxelLfMatrix.checkInit(r->numSns, r->numLf) == nullptr || !host->getMtxSnsVxgn(r, &voxelLfMatrix)) return 0;
  // A non-zero scan method takes any component count here, while method 0 needs two or three
  // components and returns 0 for one.
  if (host->scanMethod != 0) return _s09Cov2SrcOrn(&cxcInverse[cls], &cxcInverseSquare[cls], &voxelLfMatrix, r);
  if (r->numLf == 2) return _s08Cov2SrcOrnXZ(&cxcInverse[cls], &cxcInverseSquare[cls], &voxelLfMatrix, r);
  if (r->numLf == 3) return _s08Cov2SrcOrnXYZ(&cxcInverse[cls], &cxcInverseSquare[cls], &voxelLfMatrix, r);
  return 0;
}

// Needs the orientation that computeSrcMom left in the voxel's record, and the host's facade set
// by the pick step.
int CWaveBeamform07Bcmp::computeSrcBcmpCxc(int64_t voxel, int64_t t, int cls) {
  if (ownInverse == nullptr || !validClass(cls)) return 0;
  const CFISrcSnsLf* r = ownInverse->getVxlSnsLf4VxlID(voxel);
  if (r == nullptr || r->snsLf == nullptr || r->numSns < 1 || r->numLf < 1 || r->numLf > 3) return 0;
  // The orientation in the record's components: Cartesian for three, the two tangential
  // directions of its frame for two.
  // The computed field's b b^T is a covariance: only covariance data (operator 8) compare.
  const CSnsCohDataqv* data = host != nullptr && host->snsCohFace != nullptr ? host->snsCohFace->cohData[cls] : nullptr;
  if (data == nullptr || data->operatorIndex != kCovarianceOperator) return 0;
  // Three slots are enough because records with more than three components were refused above.
  double c[3];
  r->momentComponents(c);
  const int64_t n = r->numSns;
  std::vector<double> b(static_cast<size_t>(n), 0.0);
  // Each value is the sensor's lead field times the orientation: (2, 1) with (0.6, 0.8) gives 1.2
  // + 0.8 = 2.
  for (int64_t i = 0; i < n; ++i) b[i] = r->sensorField(i, c);
  CMMatrix2Dqv& B = bcmpCxc[cls];
  if (B.checkInit(n, n, false) == nullptr) return 0;
  // b = (1, 2) gives the rows 1, 2 and 2, 4. Reversing the orientation turns b into -b and leaves
  // the products unchanged, so its sign does not matter.
  for (int64_t i = 0; i < n; ++i)
    for (int64_t k = 0; k < n; ++k) B[i][k] = b[i] * b[k];
  return normBcmp(t, cls);
}

// Removes the source's amplitude, so the pattern alone is left to compare. The rows 1, 2 and 2, 4
// have square sum 25, so rms = sqrt(25 / 2 / 2) = 2.5 and the matrix becomes 0.4, 0.8 and 0.8,
// 1.6.
int CWaveBeamform07Bcmp::normBcmp(int64_t, int cls) {
  if (!validClass(cls)) return 0;
  CMMatrix2Dqv& B = bcmpCxc[cls];
  const int64_t n = B.m_nCols;
  if (n <= 0 || B.getDataPP() == nullptr) return 0;
  double sum = 0.0;
  for (int64_t i = 0; i < B.m_nRows; ++i)
    for (int64_t k = 0; k < n; ++k) sum += B[i][k] * B[i][k];
  const double rms = std::sqrt(sum / static_cast<double>(n) / static_cast<double>(n));
  // Written as a negated comparison so that a NaN is refused together with zero.
  if (!(rms > 0.0)) return 0;
  for (int64_t i = 0; i < B.m_nRows; ++i)
    for (int64_t k = 0; k < n; ++k) B[i][k] /= rms;
  return 1;
}

// The entries are set up in the host's patternMatch, a different object from this class's own
// patternMatch, which lfdPickSnsSpctmGof uses. The store must be filled first, because its sensor
// count gives the size.
int CWaveBeamform08SA01LfPk::_08aCheckInitLfdPickSns() {
  if (ownInverse == nullptr || host == nullptr) return 0;
  const int64_t n = ownInverse->getNumSns();
  if (n < 1) return 0;
  return host->patternMatch.checkInitPickData(n, -1) ? 1 : 0;
}

// The voxel and time arguments are unused: the result belongs to whatever the matrices of
// matchClass hold now, so the pick and the computed field must be done for that class beforehand.
int CWaveBeamform08SA01LfPk::lfdPickSnsSpctmGof(int64_t, int64_t, int& count, double* out) {
  if (matchClass < 0 || matchClass >= kClasses || out == nullptr) return 0;
  return patternMatch.patternMatch01AllSns(&cxcMatrix[matchClass], &bcmpCxc[matchClass], count, out) > 0 ? 1 : 0;
}
