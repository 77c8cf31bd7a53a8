/*
 * Computes beamformer weights voxel by voxel from a loaded, decomposed covariance and turns them
 * into virtual-sensor time courses or signal-to-noise pairs. The preparation makes the result
 * images and fills the per-state inverses and decomposition that the voxel calls read, so it has
 * to succeed first. The coherence way builds its matrix from the host's coherence data at one time
 * point and repeats inversion and decomposition in each call. Orientation, field and weights go
 * into the voxel's record in timeInverse, where the scan picks them up; weights computed later for
 * another state replace them.
 */
#include "source/meg_beamformer/MBSam.h"

#include "afx/MessageBox.h"
#include "analysis/channel_coherence/SnsCohData.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "dataset/megdata/MEGDataqv.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/MForwardqv.h"
#include "source/scan_pipelines/meg_basic_process_cxc/MEGCxcSrcPrcs.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// A matrix without data matches nothing, so two empty matrices do not count as the same shape
// either.
bool sameShape(const CMMatrix2Dqv& a, const CMMatrix2Dqv& b) {
  return a.getDataPP() != nullptr && b.getDataPP() != nullptr && a.m_nRows == b.m_nRows && a.m_nCols == b.m_nCols;
}

// One sensor's lead-field record into another: ids, strength, field values and the lead-field
// values both have room for.
void copySensorLeadField(const CFISnsLf& x, CFISnsLf& y) {
  y.chnlID = x.chnlID;
  y.snsID = x.snsID;
  y.chnlID2 = x.chnlID2;
  y.strength = x.strength;
  y.bcmp = x.bcmp;
  y.vb = x.vb;
  // With 3 components in x and room for 2 in y, the third is dropped; with more room in y, its
  // surplus values stay as they were.
  for (int64_t c = 0; c < std::min(x.numLf, y.numLf); ++c) y.setLf(c, x.getLf(c));
}

// A store of the beamformer's own for the host's lead fields: copying the host's store onto
// itself would wipe it first, so the copy is always its own. false when it cannot be made.
bool ownTimeInverse(CMDataTimeInverseqv*& mine, bool& owns, const CMDataTimeInverseqv* host) {
  // The old pointer is not deleted here: it is either null or the host's store, which the host
  // still uses. A store already made by an earlier call is kept and refilled by the caller.
  if (mine == nullptr || mine == host) {
    mine = new (std::nothrow) CMDataTimeInverseqv;
    owns = mine != nullptr;
  }
  return mine != nullptr;
}

}  // namespace

int CMBSam::addSrcLfCov2DataCov(CMMatrix2Dqv* A, CMMatrix2Dqv* B) {
  if (A == nullptr || B == nullptr || !sameShape(*A, *B)) return 0;
  // With 5 in B and 2 in A the element becomes 7 for a non-zero flag and 3 for zero.
  const double sign = addSourceCovariance != 0 ? 1.0 : -1.0;
  for (int64_t r = 0; r < B->m_nRows; ++r)
    for (int64_t c = 0; c < B->m_nCols; ++c) (*B)[r][c] += sign * (*A)[r][c];
  return 1;
}

// The steps build on each other through the record r: the orientation decides the dipole, the
// dipole gives the field, and the field with the decomposition gives the weights from which power
// and noise are taken. A failure part way leaves the record with the results of the steps before
// it.
int CMBSam::voxelWeights(int64_t voxel, int s, const CMMatrix2Dqv* cov, double& power, double& noise) {
  if (s < 0 || s >= kStates || timeInverse == nullptr) return 0;
  CFISrcSnsLf* r = timeInverse->getVxlSnsLf4VxlID(voxel);
  if (r == nullptr || r->snsLf == nullptr || r->numLf < 1 || r->numLf > 3) return 0;
  if (!_s08Cov2SrcOrn(&covInv[s], &covInv2[s], r)) return 0;
  // The field of the oriented source at every measuring sensor from the host's forward model
  // (the current coil-integration order), whatever scale the stored lead fields were given.
  if (host == nullptr || host->forwardModel == nullptr) return 0;
  // The dipole is copied first because the forward call also receives the record it comes from.
  const MAGFIELD src = r->srcDipole;
  if (!host->forwardModel->dewarMeaSns60Q6B1m(&src, host->fwdData, -1, r)) return 0;
  // The weights must be in the record before power and noise are read from it; the && keeps that
  // order and skips the second call when the first fails.
  return _s10BcmpCovSvd2SrcSnsWt(r, &covSvd[s], 0.0) && _s11SrcSnsWtCov2SN(r, &covSvd[s], cov, power, noise)
             ? 1
             : 0;
}

int CMBSam::samPrepare(Form form) {
  if (host == nullptr) return 0;
  struct Texts {
    const char *first, *need, *success, *error;
  };
  // Indexed by form, so the rows must stay in the order of the Form enumerators.
  static const Texts texts[] = {
      {"SAM rt 1 State initialization", "Please select an active  time-windows for source estimation!",
       "preparing for SAM rt 1 State has been done successfully", "SAM rt 1 State has error"},
      {"SAM rt 2 State initialization", "Please select an active  and control time-windows for source estimation!",
       "Preparing SAM rt 2 State has been done successfully", "SAM rt 2 State has error"},
      {"SAM 1 State initialization", "Please select an active  time-windows for source estimation!",
       "preparing for  1 State has been done successfully", "SAM 1 State has error"},
      {"SAM 2 States initialization", "Please select an active and control time-windows for source estimation!",
       " preparing for SAM 2 States has been done successfully", "SAM 2 States has error"}};
  const Texts& t = texts[form];
  host->setDlgInfo(CString(t.first));
  // Images of an earlier preparation go before anything can fail, so a caller cannot take a stale
  // one afterwards.
  resultImage.reset();
  controlImage.reset();
  auto fail = [&] {
    resultImage.reset();
    controlImage.reset();
    host->setDlgInfo(CString(t.error));
    return 0;
  };
  if (!beamformerInit()) {
    AfxMessageBox(CString("Initializing scan error!"));
    return fail();
  }
  // The two-state forms use states 0 and 1, the others state 0 alone.
  const int states = form == kRt2 || form == kBk2 ? 2 : 1;
  if (stateCount < states) {
    AfxMessageBox(CString(t.need));
    return fail();
  }
  // Read only after beamformerInit has succeeded, since the sizes of the images depend on the
  // store and on the sensor data.
  const int64_t m = timeInverse->getNumLfMnt();
  // Values per voxel: with m = 3 the real-time forms get 4 (three moment components and one
  // amplitude, the layout srcScan1StateR writes), the one-state block form 5 and the two-state
  // block form 4 whatever m is.
  const int64_t values = form == kBk2 ? 4 : form == kBk1 ? m + 2 : m + 1;
  resultImage.reset(host->_91getSam4Default(values, sensorDataT[0].m_nCols));
  if (!resultImage) return fail();
  // Only the real-time form keeps a second image, sized by the samples of state 1, which may
  // differ from those of state 0. The two-state block form has a single image for both states.
  if (form == kRt2) {
    controlImage.reset(host->_91getSam4Default(values, sensorDataT[1].m_nCols));
    if (!controlImage) return fail();
  }
  // covInv2 is the product of the fresh covInv, so the inversion has to come first for each state.
  auto inverses = [&] {
    for (int s = 0; s < states; ++s)
      if (!invertLoadedCov(covSum[s], covInv[s]) || !host->multiplyAAt2C(&covInv[s], &covInv2[s])) return false;
    return true;
  };
  // The noise of the sums (none until a loading has stored one: then each state's white-noise
  // level of the loading) and the loading relative to the mean eigenvalue.
  auto loadAndDecompose = [&] {
    const double noise = _43getCovSumSnsNoise();
    const double mu = _43getSaneMuBksGbt();
    return _46copyCovsumAddNois2DataSvd(mu, noise) != 0;
  };
  // The two-state block form decomposes before it inverts, the others the other way round. The
  // second step is skipped when the first fails.
  const bool ok = form == kBk2 ? loadAndDecompose() && inverses() : inverses() && loadAndDecompose();
  if (!ok) return fail();
  // Tested last, yet a missing trial still fails the whole preparation and drops both images.
  if (form == kRt2 && (host->megData == nullptr || host->megData->getTrialqv(-1) == nullptr)) return fail();
  host->setDlgInfo(CString(t.success));
  return 1;
}

// Needs the weights of every voxel computed beforehand for this same state, as it only reads the
// records. The trial argument is not used: the samples come from sensorDataT.
int CMBSam04RealTimScan::srcScan1StateR(int64_t state, CMDTrialqv*, CVolumSourcImagqv* image) {
  if (timeInverse == nullptr || image == nullptr || state < 0 || state >= kStates) return 0;
  const int64_t N = timeInverse->getNumVxl(), m = timeInverse->getNumLfMnt();
  const CMMatrix2Dqv& D = sensorDataT[state];
  const int64_t samples = D.m_nCols, g = image->getDataPts4Voxel(), T = image->getTimeSliceTotal();
  double* out = image->getTimeVoxelPt();
  if (N < 1 || out == nullptr || D.getDataPP() == nullptr || samples < 1) return 0;
  // A sample past the last slice has no place: the image must hold them all.
  if (samples > T || m > 3 || g < m + 1 || image->getSizeWHD() < N) return 0;
  // Slices are laid out by the full volume size, not by N, so the offset below stays right when
  // the volume has more places than there are voxels.
  const int64_t stride = image->getSizeWHD();
  for (int64_t v = 0; v < N; ++v) {
    const CFISrcSnsLf* r = timeInverse->getVxlSnsLf4VxlID(v);
    // Row k of the data is paired with sensor entry k of the record, so both must list the sensors
    // in the same order.
    if (r == nullptr || r->snsLf == nullptr || r->numSns > D.m_nRows) return 0;
    double S = 0.0;
    for (int64_t k = 0; k < r->numSns; ++k) S += r->snsLf[k].bcmp * r->snsLf[k].vb;
    // A zero or non-finite gain cannot be divided by. The scan stops here, and voxels already
    // written keep their values in the image.
    if (S == 0.0 || !std::isfinite(S)) return 0;
    for (int64_t j = 0; j < samples; ++j) {
      double x = 0.0;
      for (int64_t k = 0; k < r->numSns; ++k) x += D[k][j] * r->snsLf[k].vb;
      // Blocks run over voxels within a slice, then over slices: with stride 1000, g = 4, sample 2
      // and voxel 5 the block starts at (2 * 1000 + 5) * 4 = 8020.
      double* block = out + (j * stride + v) * g;
      for (int64_t c = 0; c < m; ++c) block[c] = r->srcDipole.mom[c];
      // Dividing by S gives unit gain. With b = (1, 2) and u = (3, 1), S is 5; data of twice the
      // field, (2, 4), give x = 10 and so an amplitude of 2.
      block[m] = x / S;
    }
    if (host != nullptr) host->updateProgressInf(N, v);
  }
  return 1;
}

// The result is the weights left in the voxel's record; power and noise are dropped. The state is
// tested here because it indexes stateCov before voxelWeights can check it.
int CMBSam04RealTimScan::computeGridWt1Select(int64_t voxel, int64_t, int state, int&, double*) {
  double p = 0.0, n = 0.0;
  return state >= 0 && state < kStates ? voxelWeights(voxel, state, &stateCov[state], p, n) : 0;
}

// The block scan weighs with state 0 alone; the matrix and the remaining arguments are not used.
int CMBSam06BlockScan::bkSamSrc1Select(int64_t voxel, CMMatrix2Dqv*, int64_t, int&, double*) {
  double p = 0.0, n = 0.0;
  return voxelWeights(voxel, 0, &stateCov[0], p, n);
}

// The given host is kept even when a later step fails.
int CMBSam08Cai::caiBF00aInitSrcSnsLfd4SigNos(CMEGCxcSrcPrcsqv* h) {
  if (h != nullptr) host = h;
  if (host == nullptr || host->fwdData == nullptr || host->timeInverse == nullptr) return 0;
  const CMDataTimeInverseqv& from = *host->timeInverse;
  if (!ownTimeInverse(timeInverse, ownsTimeInverse, host->timeInverse)) return 0;
  CMDataTimeInverseqv& to = *timeInverse;
  const int64_t nVxl = from.getNumVxl(), nSns = from.getNumSns(), nMnt = from.getNumLfMnt();
  if (!to.copyDTIparam(from) || !to.initSrcChbmLf(nVxl, nSns, nMnt)) return 0;
  host->progressCaption = CString("Preparing beam sensor leadfield for Beamx: ");
  for (int64_t v = 0; v < nVxl; ++v) {
    const CFISrcSnsLf* a = from.getVxlSnsLf4VxlID(v);
    CFISrcSnsLf* b = to.getVxlSnsLf4VxlID(v);
    if (a == nullptr || b == nullptr || a->snsLf == nullptr || b->snsLf == nullptr) return 0;
    b->copySrcInfo(a);
    // Never more entries than both records have, so the loop stays inside each.
    b->numSns = std::min(a->numSns, b->numSns);
    for (int64_t k = 0; k < b->numSns; ++k) {
      copySensorLeadField(a->snsLf[k], b->snsLf[k]);
    }
    host->updateProgressInf(nVxl, v);
  }
  return 1;
}

// The inverse record supplies the source information and the choice of sensors, the forward record
// the field and lead-field values.
int CMBSam08Cai::zcaiBF00aInitSrcSnsLfd4SigNos_fwd(CMEGCxcSrcPrcsqv* h) {
  if (h != nullptr) host = h;
  if (host == nullptr || host->fwdData == nullptr || host->timeInverse == nullptr) return 0;
  const CMDataTimeInverseqv& from = *host->timeInverse;
  const CMDataForwardqv& fwd = *host->fwdData;
  const CFISrcSnsLf* fwdLf = fwd.getVoxSnsLfx();
  if (fwdLf == nullptr) return 0;
  if (!ownTimeInverse(timeInverse, ownsTimeInverse, host->timeInverse)) return 0;
  CMDataTimeInverseqv& to = *timeInverse;
  const int64_t nSrc = fwd.getNumSrc(), nSns = from.getNumSns(), nLf = fwd.getNumLf();
  if (!to.copyDTIparam(from) || !to.initSrcChbmLf(nSrc, nSns, nLf)) return 0;
  to.m_nReservedIdx = 8;
  host->progressCaption = CString("Preparing beam sensor leadfield : ");
  for (int64_t v = 0; v < nSrc; ++v) {
    const CFISrcSnsLf* a = from.getVxlSnsLf4VxlID(v);
    const CFISrcSnsLf& f = fwdLf[v];
    CFISrcSnsLf* b = to.getVxlSnsLf4VxlID(v);
    if (a == nullptr || b == nullptr || a->snsLf == nullptr || b->snsLf == nullptr || f.snsLf == nullptr) return 0;
    b->copySrcInfo(a);
    b->numSns = std::min(a->numSns, b->numSns);
    for (int64_t k = 0; k < b->numSns; ++k) {
      // The inverse may use a subset of the forward sensors: an entry 2 with snsID 17 takes the
      // forward entry 17. The copy also brings that entry's ids, which replace those of the
      // inverse.
      const int64_t j = a->snsLf[k].snsID;
      if (j < 0 || j >= f.numSns) return 0;
      copySensorLeadField(f.snsLf[j], b->snsLf[k]);
    }
    host->updateProgressInf(nSrc, v);
  }
  return 1;
}

// Unlike the lead-field preparations, a null argument here does clear host.
int CMBSam08Cai::caiBF00bInitCohMtx4sigNos(CMEGCxcSrcPrcsqv* h) {
  host = h;
  int sized = 0;
  for (int j = 0; j < kStates; ++j) {
    const int64_t a = sensorData[j].m_nRows, b = sensorData[j].m_nCols, c = stateMoment[j].m_nCols;
    // A state without sensor data is passed over, not treated as an error.
    if (a <= 0 || b <= 0 || sensorData[j].getDataPP() == nullptr) continue;
    // With 200 samples, 150 sensors and 3 moment columns the covariances are 150 x 150, weights
    // 150 x 3, sensorDataT 150 x 200 and momentData 3 x 200.
    stateCov[j].checkInit(b, b);
    covSum[j].checkInit(b, b);
    covInv[j].checkInit(b, b);
    covInv2[j].checkInit(b, b);
    if (weights[j].checkInit(b, c) == nullptr || sensorDataT[j].checkInit(b, a) == nullptr ||
        momentData[j].checkInit(c, a) == nullptr)
      return 0;
    if (sized == 0 && (voxelLf.checkInit(b, c) == nullptr || voxelLfT.checkInit(c, b) == nullptr)) return 0;
    ++sized;
  }
  if (sized == 0) AfxMessageBox("Initializing data matrix error?!");
  return sized;
}

int CMBSam08Cai::caiBF01GetMtxCohAct4SrcTim(int64_t voxel, int64_t t) {
  if (host == nullptr || host->snsCohFace == nullptr || timeInverse == nullptr) return 0;
  const CSnsCohFaceqv* face = host->snsCohFace;
  const int cls = face->currentKind;
  if (cls < 0 || cls > 2 || face->cohData[cls] == nullptr) return 0;
  const CSnsCohDataqv* data = face->cohData[cls];
  if (data->getSnsCohTimTotal() < 1 || data->getSnsCohSnsTotal() < 1) return 0;
  if (t < 0 || t >= data->getSnsCohTimTotal()) return 0;
  const CFISrcSnsLf* r = timeInverse->getVxlSnsLf4VxlID(voxel);
  if (r == nullptr || r->snsLf == nullptr || r->numSns < 1) return 0;
  const int64_t n = r->numSns;
  // All channels are checked before stateCov is touched, so a bad one leaves the former matrix.
  // Each serves as row and as column below and must fit both.
  for (int64_t i = 0; i < n; ++i) {
    const int64_t ch = r->snsLf[i].chnlID;
    if (ch < 0 || ch >= data->rowTotal || ch >= data->columnTotal) return 0;
  }
  if (stateCov[0].checkInit(n, n, false) == nullptr) return 0;
  for (int64_t i = 0; i < n; ++i)
    for (int64_t k = 0; k < n; ++k) stateCov[0][i][k] = data->getValue(t, r->snsLf[i].chnlID, r->snsLf[k].chnlID);
  return 1;
}

int CMBSam08Cai::caiBF01GetMtxCohCtl4Src(int64_t voxel) {
  // An empty stateCov 1 is what makes caiBF02getSNR4SrcTim work with one state; filling it, as
  // happens for stateCount 1, switches it to two.
  if (stateCount <= 0) {
    stateCov[1].cleanMatrixData();
    return 0;
  }
  // The state and the coherence class are both named by stateCount: only 1 and 2 exist.
  const int s = stateCount;
  if (s >= kStates || s > 2) return 0;
  if (host == nullptr || host->snsCohFace == nullptr || timeInverse == nullptr) return 0;
  const CSnsCohDataqv* data = host->snsCohFace->cohData[s];
  if (data == nullptr) return 0;
  const int64_t T = data->getSnsCohTimTotal();
  if (T < 1 || data->getSnsCohSnsTotal() < 1) return 0;
  const CFISrcSnsLf* r = timeInverse->getVxlSnsLf4VxlID(voxel);
  if (r == nullptr || r->snsLf == nullptr || r->numSns < 1) return 0;
  const int64_t n = r->numSns;
  // Here the first channel is the row and the second the column, so each is held against its own
  // limit.
  for (int64_t k = 0; k < n; ++k) {
    const int64_t a = r->snsLf[k].chnlID, b = r->snsLf[k].chnlID2;
    if (a < 0 || a >= data->rowTotal || b < 0 || b >= data->columnTotal) return 0;
  }
  if (stateCov[s].checkInit(T, n, false) == nullptr) return 0;
  for (int64_t t = 0; t < T; ++t)
    for (int64_t k = 0; k < n; ++k) stateCov[s][t][k] = data->getValue(t, r->snsLf[k].chnlID, r->snsLf[k].chnlID2);
  return 1;
}

int CMBSam08Cai::caiBF02getSNR4SrcTim(int64_t voxel, int64_t t, int& count, double* out) {
  // Success here also proves host, timeInverse and the voxel's record present, which the lines
  // below rely on.
  if (out == nullptr || !caiBF01GetMtxCohAct4SrcTim(voxel, t)) return 0;
  // stateCov 1 serves only as the switch; the control covariance itself is covSum 1, which must
  // have the size of the active matrix.
  const bool two = stateCov[1].m_nRows > 0 && stateCov[1].getDataPP() != nullptr;
  const int64_t n = stateCov[0].m_nRows;
  // Every inversion loaded relative to the trace and taken on the rank subspace.
  if (!invertLoadedCov(stateCov[0], covInv[0]) || !host->multiplyAAt2C(&covInv[0], &covInv2[0])) return 0;
  if (two && (covSum[1].m_nRows != n || !invertLoadedCov(covSum[1], covInv[1]) ||
              !host->multiplyAAt2C(&covInv[1], &covInv2[1])))
    return 0;
  const CFISrcSnsLf* r = timeInverse->getVxlSnsLf4VxlID(voxel);
  if (voxelLf.checkInit(r->numSns, r->numLf) == nullptr || !host->getMtxSnsVxgn(r, &voxelLf)) return 0;
  if (beamformerType == 0 || beamformerType == 1) {
    const bool matrix = beamformerType == 1;
    const int ok = two ? (matrix ? block33LtCsL_LtCnxL(&voxelLf, &covInv[0], &covInv[1])
                                 : block31LtCsL_LtCnxL(&voxelLf, &covInv[0], &covInv[1]))
                       : (matrix ? block23LtCiL_LtCi2L(&voxelLf, &covInv[0], &covInv2[0])
                                 : block21LtCiL_LtCi2L(&voxelLf, &covInv[0], &covInv2[0]));
    if (!ok) return 0;
    // The block calls leave their ratio matrix here. A diagonal of 2, 1, 1 gives out = (4, ln 6),
    // about (4, 1.79).
    const CMMatrix2Dqv& R = bfData[0].m[3];
    double sum = 0.0, squares = 0.0;
    for (int64_t i = 0; i < std::min(R.m_nRows, R.m_nCols); ++i) {
      sum += R[i][i];
      squares += R[i][i] * R[i][i];
    }
    out[0] = sum;
    out[1] = std::log(squares);
    count = 2;
    return 2;
  }
  // Noise, loading and decomposition as in the preparations.
  covSum[0] = stateCov[0];
  const double noise = _43getCovSumSnsNoise();
  const double mu = _43getSaneMuBksGbt();
  if (!_46copyCovsumAddNois2DataSvd(mu, noise)) return 0;
  double p0 = 0.0, n0 = 0.0;
  // Written as !(n0 > 0.0) so that a NaN noise is refused along with zero and negative ones.
  if (!voxelWeights(voxel, 0, &stateCov[0], p0, n0) || !(n0 > 0.0)) return 0;
  if (!two) {
    // With p0 = 6 and n0 = 2 the pair is (3, 2).
    out[0] = p0 / n0;
    out[1] = (p0 - n0) / n0;
  } else {
    double p1 = 0.0, n1 = 0.0;
    // This overwrites the record, so p0 and n0 had to be taken before; afterwards the record holds
    // the control weights. With p0 = 6, p1 = 4 and both noises 2 the pair is (0.5, 1).
    if (!voxelWeights(voxel, 1, &covSum[1], p1, n1) || !(n1 > 0.0)) return 0;
    out[0] = (p0 - p1) / (n0 + n1);
    out[1] = p0 / n0 - p1 / n1;
  }
  count = 2;
  return 2;
}
