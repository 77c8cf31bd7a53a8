/*
 * Scans source voxels against the time-frequency spectra of a trial and writes a set of match
 * values for each voxel and time row into a source image. First buildInverseLists copies the
 * chosen sensors' lead fields of each voxel from the forward to the inverse data, and
 * setSpctmSrcScanImgType picks the moment and image functions. Then scanTrialKinds makes one image
 * per kind, and scanTrialSpectra shares the voxels among worker copies of the pipeline. A worker
 * reads the measured spectra, solves the source moments, computes the sensor spectra they give and
 * compares the two. The workers share the forward and inverse data by pointer, so these must stay
 * unchanged while the scanning flag is set.
 */
#include "source/scan_pipelines/meg_basic_process_spectrum/MEGSpctmSrcPrcs.h"

#include "afx/MessageBox.h"
#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/ScanImageSums.h"
#include "source/cai_engines/source_scan_basic_process/ScanPipelineServices.h"
#include "source/cai_engines/source_scan_basic_process/ScanSensorRank.h"
#include "source/cai_engines/source_scan_basic_process/TemplateBox.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/common_forward_leadfield/ForwardSrc.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process_spectrum/DlgSpctmSettings.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/solver_core/spectrum/MDataSpctm.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

// The windows are destroyed before their objects are deleted, since a live window would still send
// messages to them. Of the forward and inverse data just the pipeline's own are deleted: fwdData
// and invData may point to another owner's, as they do in the scan workers.
CMEGSpctmSrcPrcsqv::~CMEGSpctmSrcPrcsqv() {
  if (m_dlgFwd != nullptr) {
    m_dlgFwd->DestroyWindow();
    delete m_dlgFwd;
  }
  if (m_dlgInv != nullptr) {
    m_dlgInv->DestroyWindow();
    delete m_dlgInv;
  }
  delete samSettings;
  delete m_ownFwd;
  delete m_ownInv;
}

CVolumSourcImagqv* CMEGSpctmSrcPrcsqv::getSamSettings(bool create) {
  return srcscan::settingsImage(samSettings, create);
}

// The box is reset when there is none yet; an existing one keeps its settings.
int CMEGSpctmSrcPrcsqv::checkSamSettings() { return samSettings == nullptr ? resetSamSettings() : 1; }

int CMEGSpctmSrcPrcsqv::resetSamSettings() { return srcscan::resetTemplateBox(getSamSettings(true)); }

void CMEGSpctmSrcPrcsqv::showMessage(const CString& text) { srcscan::tellUser(lastMessage, autoConfirm != 0, text); }

int CMEGSpctmSrcPrcsqv::askYesNo(const CString& text) { return srcscan::askUser(lastMessage, autoConfirm != 0, text); }

// The callback turns accumulation on because fewer slices than time rows are accepted by
// checkSrcImgStoreParam in that mode alone.
int CMEGSpctmSrcPrcsqv::checkSrcSlices() {
  return srcscan::limitSourceSlices(*this, srcTimeSlices, kMaxSlices, [this] { accumulate = 1; });
}

// Without accumulation each time row needs its own slice; with it there must be fewer slices than
// rows. For a selection of rows 10 to 29, 20 slices pass without accumulation and 5 pass with it,
// but 20 with accumulation are refused. The row count activeSelect[2] is set by
// checkMEGDataSpctmSelect4srcScan, which has to run after the selection changes.
int CMEGSpctmSrcPrcsqv::checkSrcImgStoreParam(int64_t slices) const {
  if (slices == -1) slices = srcTimeSlices;
  if (accumulate == 0) return slices == activeSelect[2] ? 1 : 0;
  if (accumulate == 1) return slices < activeSelect[2] ? 1 : 0;
  return 0;
}

int CMEGSpctmSrcPrcsqv::checkMEGDataSpctmSelect4srcScan() {
  // The dataset list's current dataset and that dataset's current trial; a missing one leaves
  // the check to the selections.
  updateMEGdata();
  // The selection holds first, last and count, for time in places 0 to 2 and for frequency in 3 to
  // 5. Both ends are included, so 10 to 19 counts 10.
  activeSelect[2] = activeSelect[1] - activeSelect[0] + 1;
  if (activeSelect[1] < activeSelect[0]) {
    showMessage(CString("The selection of spectral time point is wrong!"));
    return 0;
  }
  activeSelect[5] = activeSelect[4] - activeSelect[3] + 1;
  if (activeSelect[4] < activeSelect[3]) {
    showMessage(CString("The selection of spectral frequency point is wrong!"));
    return 0;
  }
  return 1;
}

// Kind 0 is the active selection, kind 1 the control selection and kind 2 the active one again;
// kinds 1 and 2 are refused unless their computation is switched on. A selection that is reversed
// or reaches past the spectra gives a message and leaves workSelect as it was.
int CMEGSpctmSrcPrcsqv::getSpctmSelect4Work(int kind, int64_t timePoints, int64_t freqPoints) {
  if (timePoints < 1 || freqPoints < 1) return 0;
  const int64_t* s = nullptr;
  if (kind == 0)
    s = activeSelect;
  else if (kind == 1 && computeControl)
    s = controlSelect;
  else if (kind == 2 && computeActCtl)
    s = activeSelect;
  else
    return 0;
  if (s[0] < 0 || s[3] < 0 || s[1] < s[0] || s[4] < s[3] || s[1] >= timePoints || s[4] >= freqPoints) {
    showMessage(CString("The selection of spectral size is wrong!!"));
    return 0;
  }
  // workSelect packs the ends without the counts: {10, 19, 10, 4, 8, 5} becomes {10, 19, 4, 8}.
  // The indices therefore differ from those of activeSelect.
  workSelect[0] = s[0];
  workSelect[1] = s[1];
  workSelect[2] = s[3];
  workSelect[3] = s[4];
  // Both beams receive the same window, so their rows line up with those in this pipeline's cubes.
  for (int k = 0; k < 4; ++k) sensorBeam.workSelect[k] = cxcBeam.workSelect[k] = workSelect[k];
  return 1;
}

int CMEGSpctmSrcPrcsqv::getSpctmSelect4Work(CMDTrialqv* trial, int kind) {
  if (trial == nullptr || invData == nullptr || invData->getNumSns() < 1) return 0;
  const CSpctmTrialqv* spectrogram = trial->getSpctmTrial(false, kind);
  if (spectrogram == nullptr || trial->getAllChannelPt() == nullptr || trial->getTotalChannel() < 1) return 0;
  return getSpctmSelect4Work(kind, spectrogram->m_timePt, spectrogram->m_freqPt);
}

// The choice of keepSourceMoment is fixed into the moment pointers here, so changing it afterwards
// needs another call. A type of -1 keeps the current image type and merely refreshes the pointers.
int CMEGSpctmSrcPrcsqv::setSpctmSrcScanImgType(int type) {
  m_lfdMoment = keepSourceMoment ? &CMEGSpctmSrcPrcsqv::_getKeepMom_LfPickSnsBcm
                                 : &CMEGSpctmSrcPrcsqv::_getUseMom_LfPickSnsBcm;
  m_bcmMoment = keepSourceMoment ? &CMEGSpctmSrcPrcsqv::_getKeepMom_AllSnsBcm
                                 : &CMEGSpctmSrcPrcsqv::_getUseMom_AllSnsBcm;
  m_cxcMoment = keepSourceMoment ? &CMEGSpctmSrcPrcsqv::_getKeepMom_AllSnsCxc
                                 : &CMEGSpctmSrcPrcsqv::_getUseMom_AllSnsCxc;
  if (type != -1) imageType = type;
  if (imageType != 0 && imageType != 1) {
    showMessage(CString("Set spectral source image type error!"));
    return 0;
  }
  const bool fit = imageType == 0;
  m_lfdImage = fit ? &CMEGSpctmSrcPrcsqv::_lfdPickSnsSpctmGof : &CMEGSpctmSrcPrcsqv::_lfdPickSnsSpctmSpatialFilter;
  m_bcmImage = fit ? &CMEGSpctmSrcPrcsqv::_bcmPickSnsSpctmGof : &CMEGSpctmSrcPrcsqv::_bcmPickSnsSpctmSpatialFilter;
  m_cxcImage = fit ? &CMEGSpctmSrcPrcsqv::_bcmPickCxCSpctmGof : &CMEGSpctmSrcPrcsqv::_bcmPickCxCSpctmSpatialFilter;
  return 1;
}

// Sizes the inverse lists and records the forward sensor count and the mode in the inverse data.
// At least three places are required. Mode 0 copies whole records and needs no sort buffer; the
// other modes sort all s sensors in pick.
int CMEGSpctmSrcPrcsqv::prepareLists(int64_t k, int mode) {
  if (fwdData == nullptr || invData == nullptr || fwdData->getVoxSnsLfx() == nullptr || fwdData->getNumSrc() < 1)
    return 0;
  const int64_t s = fwdData->getNumSns();
  if (k <= 2 || s < 1) return 0;
  // A single pick takes at most the s forward sensors: places beyond them would name no channel
  // and every voxel's spectra would be refused, so the list holds s. The groups of mode 2 come
  // sized by the caller, each at most s, one after the other.
  const int64_t places = mode == 2 ? k : std::min(k, s);
  if (!invData->initSrcChbmLf(fwdData->getNumSrc(), places, fwdData->getNumLf())) return 0;
  invData->m_nFwdSns = s;
  invData->m_nBeamMode = mode;
  if (fwdData->getGrid3D() != nullptr && !invData->setGrid3D(fwdData->getGrid3D())) return 0;
  if (mode != 0 && !invData->checkInitSortData(s)) return 0;
  return invData->getVxlSnsLfPt() != nullptr ? 1 : 0;
}

// Copies the count sensors with the largest key into out, starting at place from, largest first.
// All forward sensors are sorted in ascending order and taken from the end: with 5 sensors, from
// 90 and count 2, items[4] goes to place 90 and items[3] to place 91.
template <class Key>
void CMEGSpctmSrcPrcsqv::pick(const CFISrcSnsLf& forward, CFISrcSnsLf& out, int64_t from, int64_t count, Key key) {
  const int64_t s = fwdData->getNumSns();
  // The sort items belong to the inverse data and are rewritten on each call, so two voxels cannot
  // be picked at the same time.
  CSortDataqv** items = invData->getSortDataqv();
  for (int64_t j = 0; j < s; ++j) {
    items[j]->m_dValue = key(forward.snsLf[j]);
    items[j]->m_pData = &forward.snsLf[j];
  }
  m_sort.sortMin0MaxT_Quick(items, s);
  // Three limits stop the copy: the places asked for, the sensors there are, and the end of the
  // voxel's list. The copied record carries its chnlID, by which pickSpectra later finds the
  // channel.
  for (int64_t i = 0; i < count && i < s && from + i < out.numSns; ++i)
    out.snsLf[from + i] = *static_cast<CFISnsLf*>(items[s - 1 - i]->m_pData);
}

int CMEGSpctmSrcPrcsqv::fwdVoxSnsLf2InvsVoxSnsLf() {
  if (fwdData == nullptr || invData == nullptr || fwdData->getVoxSnsLfx() == nullptr) return 0;
  switch (invData->m_nBeamMode) {
    case 0: return _22setInvVxlSnsLf4AllFwd();
    case 1: return _22setInvVxlSnsLf4BeamLfnFwd();
    case 2:
    case 5: return _22setInvVxlSnsLf4BeamLfnxFwd();
    case 3: return _22setInvVxlSnsLf4BeamLf1Fwd(nullptr, nullptr, invData->m_nActLf);
    case 4: return _22setInvVxlSnsLf4BeamWtFwd();
    default: return 0;
  }
}

int CMEGSpctmSrcPrcsqv::_16fwdVoxSnsLfd2Svd() {
  if (fwdData == nullptr || fwdData->getFwPos(false) == nullptr || fwdData->getFwChSC() == nullptr ||
      fwdData->getVoxSnsLfx() == nullptr || fwdData->getNumSrc() < 1)
    return 0;
  return decomposeVoxelLeadFields(*this, fwdData, inverse);
}

// Inside this method inverse is the parameter, not the pipeline's operator. The data pointers are
// exchanged for the length of the call, so it must not overlap a scan that reads them.
int CMEGSpctmSrcPrcsqv::_22setInvVxlSnsLf4BeamLf1Fwd(CMDataForwardqv* forward, CMDataTimeInverseqv* inverse,
                                                      int64_t component) {
  // Other data are built through the pipeline's own steps and handed back after.
  CMDataForwardqv* const ownFwd = fwdData;
  CMDataTimeInverseqv* const ownInv = invData;
  if (forward != nullptr) fwdData = forward;
  if (inverse != nullptr) invData = inverse;
  const int done = buildInverseLists(3, component);
  fwdData = ownFwd;
  invData = ownInv;
  return done;
}

// Fills each voxel's inverse list: mode 0 takes all sensors, 1 the strongest by strength, 3 the
// largest by one lead-field component, 4 the largest by vb, and 2 a normal group by strength
// followed by one vector group per lead field. The keys used for sorting are computed before the
// lists are sized.
int CMEGSpctmSrcPrcsqv::buildInverseLists(int mode, int64_t component) {
  if (fwdData == nullptr || invData == nullptr || fwdData->getVoxSnsLfx() == nullptr) return 0;
  const int64_t s = fwdData->getNumSns(), m = fwdData->getNumLf(), n = fwdData->getNumSrc();
  int64_t k = invData->m_nTotalSns;
  const int64_t normal = invData->m_nNormalSns, vector = invData->m_nVectorSns;
  switch (mode) {
    case 0: k = s; break;
    case 1: if (!fwdData->computLfStrength()) return 0; break;
    case 2:
      if (normal < 0 || vector < 0 || !fwdData->computLfStrength()) return 0;
      // A group cannot hold more than the s sensors, so each is cut before the sum. With 3 lead
      // fields, 9 vector and 90 normal sensors, s = 300 gives 27 + 90 = 117 places and s = 60
      // gives 27 + 60 = 87.
      k = m * std::min(vector, s) + std::min(normal, s);
      break;
    case 3: if (component < 0 || component >= m) return 0; break;
    case 4:
      // The SVD weights need every voxel's decomposition.
      if (!_16fwdVoxSnsLfd2Svd() || fwdData->getVoxSnsLfx()[0].svd == nullptr || !fwdData->computVB2LfID3()) return 0;
      break;
    default: return 0;
  }
  if (!prepareLists(k, mode)) return 0;
  CFISrcSnsLf* in = invData->getVxlSnsLfPt();
  for (int64_t v = 0; v < n; ++v) {
    const CFISrcSnsLf& f = fwdData->getVoxSnsLfx()[v];
    // pick reads s sensor records from the forward voxel, so a shorter record ends the build.
    if (f.numSns < s) return 0;
    if (mode == 0) {
      in[v] = f;
      continue;
    }
    // pick fills sensor entries alone; the source's own information has to be copied separately.
    in[v].copySrcInfo(&f);
    switch (mode) {
      case 1: pick(f, in[v], 0, k, [](const CFISnsLf& r) { return r.strength; }); break;
      case 3: pick(f, in[v], 0, k, [component](const CFISnsLf& r) { return std::fabs(r.getLf(component)); }); break;
      case 4: pick(f, in[v], 0, k, [](const CFISnsLf& r) { return r.vb; }); break;
      default: {
        int64_t at = 0;
        if (normal > 0) {
          pick(f, in[v], 0, normal, [](const CFISnsLf& r) { return r.strength; });
          // The place moves on by what was really copied, so the next group follows without a gap
          // even when the group was cut to s. One sensor may appear in several groups, because
          // each group is sorted afresh.
          at = std::min(normal, s);
        }
        for (int64_t c = 0; vector > 0 && c < m; ++c) {
          pick(f, in[v], at, vector, [c](const CFISnsLf& r) { return std::fabs(r.getLf(c)); });
          at += std::min(vector, s);
        }
      }
    }
  }
  return 1;
}

// Prepares every usable voxel record for the moment solution. A record the operator refuses is
// taken out of use and counted, and the rest go on, so a return of 1 does not mean that no voxel
// failed.
int CMEGSpctmSrcPrcsqv::_06aInitSrcSnsLfGrd4MomBcm() {
  failedVoxels = 0;
  if (invData == nullptr || invData->getVxlSnsLfPt() == nullptr || invData->getNumVxl() < 1 ||
      invData->getNumSns() < 1 || invData->getNumLfMnt() < 1)
    return 0;
  for (int64_t v = 0; v < invData->getNumVxl(); ++v) {
    CFISrcSnsLf* record = invData->getVxlSnsLf4VxlID(v);
    if (record == nullptr || record->isVoxOut() || record->snsLf == nullptr) continue;
    if (!inverse.timDat01SetSrcSnsLfd4mom(record)) {
      record->inUse = 0;
      ++failedVoxels;
    }
  }
  return 1;
}

// Reads the voxel's measured spectra and then sizes the cubes that depend on them. The magnitude
// cube is filled for a magnitude scan and also for phase matching.
int CMEGSpctmSrcPrcsqv::_06cPickSrcSnsTrlSpctmData4MomBcm(CMDTrialqv* trial, int kind, int64_t voxel) {
  const bool magnitude = sourcePhaseMatch || dataType == kMagnitude;
  // A magnitude scan estimates the moment from the complex parts: pick them as data type 4.
  const int type = dataType;
  if (type == kMagnitude) dataType = kRealImag;
  const int picked = pickSpectra(voxel, trial, kind, &work[0], &work[1], &work[2], magnitude);
  // The real data type is put back before the matrices are prepared, since that step tests it for
  // the magnitude cubes. As the member changes for a moment, each scan thread needs a pipeline of
  // its own.
  dataType = type;
  return picked && _06cPrepareVoxelMatrices(voxel) ? 1 : 0;
}

// work holds three groups of real, imaginary and magnitude cubes: 0 to 2 are the measured spectra,
// 3 to 5 the source moments and 6 to 8 the spectra computed from them. Moment rows have one entry
// per lead field, the other rows one per sensor.
int CMEGSpctmSrcPrcsqv::_06cPrepareVoxelMatrices(int64_t voxel) {
  if (invData == nullptr || voxel < 0 || voxel >= invData->getNumVxl()) return 0;
  const CFISrcSnsLf* record = invData->getVxlSnsLf4VxlID(voxel);
  if (record == nullptr || record->isVoxOut() || record->snsLf == nullptr) return 0;
  const int64_t S = record->numSns, M = record->numLf;
  // A cube counts as measured when its rows have this voxel's sensor count; one left from a voxel
  // with another count does not pass.
  auto measured = [&](int i) { return !work[i].empty() && work[i].S == S; };
  bool ok = true;
  switch (dataType) {
    case kReal: ok = measured(0); break;
    case kImag: ok = measured(1); break;
    case kMagnitude:
    case kRealImag: ok = measured(0) && measured(1) && (dataType != kMagnitude || measured(2)); break;
    default: return 0;
  }
  if (!ok) return 0;
  const CSpctmCube& ref = dataType == kImag ? work[1] : work[0];
  const int64_t T = ref.T, F = ref.F;
  // The parts are later walked with the same time and frequency indices, so measured cubes of
  // different extent are refused.
  for (int i = 1; i < 3; ++i)
    if (measured(i) && (work[i].T != T || work[i].F != F)) return 0;
  const bool re = dataType != kImag, im = dataType != kReal;
  if (re && (!work[3].init(T, F, M) || !work[6].init(T, F, S))) return 0;
  if (im && (!work[4].init(T, F, M) || !work[7].init(T, F, S))) return 0;
  if ((dataType == kMagnitude || sourcePhaseMatch) && measured(2) &&
      (!work[5].init(T, F, M) || !work[8].init(T, F, S)))
    return 0;
  return 1;
}

// For one time row, solves the moment m at each frequency from the measured row, then computes the
// sensor values that moment would give. A sensor with lead fields (1, 2) and the moment (3, 0.5)
// gets 3 + 1 = 4. The cubes must have been sized by _06cPrepareVoxelMatrices for this voxel.
int CMEGSpctmSrcPrcsqv::lfdMoments(int64_t voxel, int64_t time, bool keep) {
  if (invData == nullptr || voxel < 0 || voxel >= invData->getNumVxl()) return 0;
  CFISrcSnsLf* record = invData->getVxlSnsLf4VxlID(voxel);
  if (record == nullptr || record->isVoxOut() || record->snsLf == nullptr) return 0;
  const int64_t S = record->numSns, M = record->numLf;
  // A magnitude scan counts as both real and imaginary here, because the moment is solved from the
  // complex parts.
  const bool re = dataType == kReal || dataType == kMagnitude || dataType == kRealImag;
  const bool im = dataType == kImag || dataType == kMagnitude || dataType == kRealImag;
  if (!re && !im) return 0;
  const CSpctmCube& ref = re ? work[3] : work[4];
  // The moment cube must match this voxel's lead-field count, or the rows written below would have
  // the wrong length.
  if (ref.empty() || ref.S != M || time < 0 || time >= ref.T) return 0;
  const int64_t F = ref.F;
  double maxPower = 0.0, sumPower = 0.0;
  for (int64_t f = 0; f < F; ++f) {
    double power = 0.0;
    for (int part = 0; part < 2; ++part) {
      if ((part == 0 && !re) || (part == 1 && !im)) continue;
      double* b = work[part].row(time, f);
      double* m = work[3 + part].row(time, f);
      double* c = work[6 + part].row(time, f);
      if (!inverse.timDat02GetMom4LfdBmea(record, b, m)) return 0;
      for (int64_t s = 0; s < S; ++s) {
        double x = 0.0;
        for (int64_t k = 0; k < M; ++k) x += record->snsLf[s].lf[k] * m[k];
        c[s] = x;
      }
      // The power sums the squares over the lead fields and over both parts: a real moment (3, 4)
      // with an imaginary one of (0, 0) gives 25.
      for (int64_t k = 0; k < M; ++k) power += m[k] * m[k];
    }
    // Magnitudes are taken after the projection, not projected themselves: lead fields have signs,
    // and contributions that cancel in the complex parts would otherwise add up. Computed parts 3
    // and 4 give 5.
    if (!work[5].empty() && !work[8].empty() && re && im) {
      const double *mr = work[3].row(time, f), *mi = work[4].row(time, f);
      const double *cr = work[6].row(time, f), *ci = work[7].row(time, f);
      double* mm = work[5].row(time, f);
      double* cm = work[8].row(time, f);
      for (int64_t k = 0; k < M; ++k) mm[k] = std::hypot(mr[k], mi[k]);
      for (int64_t s = 0; s < S; ++s) cm[s] = std::hypot(cr[s], ci[s]);
    }
    if (f == 0 || power > maxPower) maxPower = power;
    sumPower += power;
  }
  // Peak and mean are taken over the frequencies of this time row and read afterwards by
  // keepMomentSlots. Without keep, the values of an earlier call remain.
  if (keep) {
    maxMomentPower = maxPower;
    meanMomentPower = sumPower / static_cast<double>(F);
  }
  return 1;
}

int CMEGSpctmSrcPrcsqv::_07aCheckInitLfdPickSns() {
  patternFit.phaseFactor = phaseFactor;
  return 1;
}

bool CMEGSpctmSrcPrcsqv::voxelPicked(int64_t voxel) const {
  if (invData == nullptr || voxel < 0 || voxel >= invData->getNumVxl()) return false;
  const CFISrcSnsLf* record = invData->getVxlSnsLf4VxlID(voxel);
  return record != nullptr && !record->isVoxOut();
}

int CMEGSpctmSrcPrcsqv::_07elfdPickSnsSpctmSI(int64_t voxel, int64_t time, int64_t& count, double* values) {
  // A pick that succeeded keeps the source moment's peak and mean power among its values.
  if (!(this->*m_lfdImage)(voxel, time, count, values)) return 0;
  keepMomentSlots(values);
  return 1;
}

// Compares each measured cube with the computed cube six places further on, so work[0] goes with
// work[6]. The real and imaginary type passes both pairs in one call.
int CMEGSpctmSrcPrcsqv::_lfdPickSnsSpctmSpatialFilter(int64_t voxel, int64_t time, int64_t& count, double* values) {
  if (!voxelPicked(voxel)) return 0;
  // The filter takes its room as an int, so a larger 64-bit count is cut to the int maximum
  // instead of wrapping.
  const int room = static_cast<int>(std::min<int64_t>(count, INT32_MAX));
  switch (dataType) {
    case kReal: return spatialFilter.spctmX_SpatioFilter(time, &work[0], &work[6], room, values) ? 1 : 0;
    case kImag: return spatialFilter.spctmX_SpatioFilter(time, &work[1], &work[7], room, values) ? 1 : 0;
    case kMagnitude: return spatialFilter.spctmX_SpatioFilter(time, &work[2], &work[8], room, values) ? 1 : 0;
    case kRealImag:
      return spatialFilter.spctmRI_SpatioFilter(time, &work[0], &work[1], &work[6], &work[7], room, values) ? 1 : 0;
    default: return 0;
  }
}

// Phase matching also needs the measured magnitude, so it applies only when that cube has been
// filled; otherwise the plain fit of the same parts is used. Magnitude data have a single form of
// the fit.
int CMEGSpctmSrcPrcsqv::_lfdPickSnsSpctmGof(int64_t voxel, int64_t time, int64_t& count, double* values) {
  if (!voxelPicked(voxel)) return 0;
  patternFit.phaseFactor = phaseFactor;
  const bool phase = sourcePhaseMatch && !work[2].empty();
  int done = 0;
  switch (dataType) {
    case kReal:
      done = phase ? patternFit.GofBcmXp(time, &work[0], &work[2], &work[6], count, values)
                   : patternFit.GofX(time, &work[0], &work[6], count, values);
      break;
    case kImag:
      done = phase ? patternFit.GofBcmXp(time, &work[1], &work[2], &work[7], count, values)
                   : patternFit.GofX(time, &work[1], &work[7], count, values);
      break;
    case kMagnitude: done = patternFit.GofX(time, &work[2], &work[8], count, values); break;
    case kRealImag:
      done = phase ? patternFit.GofBcmRIp(time, &work[0], &work[1], &work[2], &work[6], &work[7], count, values)
                   : patternFit.GofRI(time, &work[0], &work[1], &work[6], &work[7], count, values);
      break;
    default: return 0;
  }
  // A fit that failed gives no values: the scan then stores nothing for the time point.
  return done ? 1 : 0;
}

// The sign of the unit factor is dropped, so scaling never flips a spectrum: -1e-15 gives 1e-15. A
// missing channel or a factor that is zero, infinite or not a number gives 1, which leaves the
// values unscaled.
double spectrumUnitOf(const CMDChannelqv* channel) {
  const double size = channel != nullptr ? std::fabs(channel->getUnitFactor()) : 0.0;
  return size > 0.0 && std::isfinite(size) ? size : 1.0;
}

// Fills the cubes the data type asks for, in the sensor order of the voxel's inverse list, and
// sets workSelect for this kind on the way. A missing channel, plane or scale entry returns 0, and
// the cubes may then be partly filled, so callers must not use them.
int CMEGSpctmSrcPrcsqv::pickSpectra(int64_t voxel, CMDTrialqv* trial, int kind, CSpctmCube* re, CSpctmCube* im,
                                    CSpctmCube* mag, bool withMagnitude) {
  if (trial == nullptr || invData == nullptr || invData->getVxlSnsLfPt() == nullptr || invData->getNumVxl() < 1)
    return 0;
  if (voxel < -1 || voxel >= invData->getNumVxl() || kind < 0 || kind > 2) return 0;
  const CFISrcSnsLf* record = invData->getVxlSnsLf4VxlID(voxel);
  if (record == nullptr || record->snsLf == nullptr || record->numSns < 1) return 0;
  CSpctmTrialqv* spectrogram = trial->getSpctmTrial(false, kind);
  if (spectrogram == nullptr || trial->getTotalChannel() < 1) return 0;
  if (!getSpctmSelect4Work(kind, spectrogram->m_timePt, spectrogram->m_freqPt)) return 0;
  const int64_t T = workSelect[1] - workSelect[0] + 1, F = workSelect[3] - workSelect[2] + 1, S = record->numSns;
  CSpctmCube* out[3] = {nullptr, nullptr, nullptr};
  switch (dataType) {
    case kReal: out[0] = re; break;
    case kImag: out[1] = im; break;
    case kMagnitude: out[2] = mag; break;
    case kRealImag:
      out[0] = re;
      out[1] = im;
      break;
    default: return 0;
  }
  if (withMagnitude) out[2] = mag;
  for (int part = 0; part < 3; ++part) {
    if (out[part] == nullptr) continue;
    if (!out[part]->init(T, F, S, false)) return 0;
    for (int64_t s = 0; s < S; ++s) {
      const int64_t channel = record->snsLf[s].chnlID;
      if (channel < 0 || channel >= trial->getTotalChannel()) return 0;
      CMDChannelqv* c = trial->getChannel(static_cast<int>(channel));
      const CSpctmChnlqv* spectrum = c != nullptr ? c->getSpctmChnl(false, kind) : nullptr;
      INT64 nt = 0, nf = 0;
      const double* plane = spectrum != nullptr ? spectrum->getSpctmDataPtr(part, &nt, &nf) : nullptr;
      // Each channel brings its own plane size, so the window is tested again here although it
      // already fitted the trial's spectrogram.
      if (plane == nullptr || workSelect[1] >= nt || workSelect[3] >= nf) return 0;
      const std::vector<double>& scale = spectrumScale[kind];
      // The scale needs an entry for the last selected frequency: 50 entries reach up to index 49.
      // An empty scale means no division.
      if (!scale.empty() && static_cast<int64_t>(scale.size()) <= workSelect[3]) return 0;
      const double unit = spectrumUnitOf(c);
      for (int64_t t = 0; t < T; ++t)
        for (int64_t f = 0; f < F; ++f) {
          // A plane stores all frequencies of one time point together. With a window starting at
          // time 10 and frequency 4 and nf = 50, t = 2 and f = 1 read entry 12 * 50 + 5 = 605.
          const double x = plane[(workSelect[0] + t) * nf + workSelect[2] + f] * unit;
          // The scale is indexed by the frequency's place in the whole spectrum, 5 in that case,
          // not by its place in the window.
          out[part]->at(t, f, s) = scale.empty() ? x : x / scale[static_cast<size_t>(workSelect[2] + f)];
        }
    }
  }
  return 1;
}

int CMEGSpctmSrcPrcsqv::getSrcSnsSpctmBeam2MtFrqSnsTimS(int64_t voxel, CMDTrialqv* trial, int kind, CSpctmCube* re,
                                                        CSpctmCube* im, CSpctmCube* mag) {
  return pickSpectra(voxel, trial, kind, re, im, mag, false);
}

// Unlike getSrcSnsSpctmBeam2MtFrqSnsTimS, this also fills the magnitude cube when the data type is
// real, imaginary or both.
int CMEGSpctmSrcPrcsqv::getSrcSnsSpctmBeam2MtFrqSnsTimSP(int64_t voxel, CMDTrialqv* trial, int kind, CSpctmCube* re,
                                                         CSpctmCube* im, CSpctmCube* mag) {
  return pickSpectra(voxel, trial, kind, re, im, mag, true);
}

// A value of -1 takes the pipeline's setting. The default slice count is tested against the
// accumulation mode, whereas a count given by the caller is taken as it is. The caller owns the
// returned image.
CVolumSourcImagqv* CMEGSpctmSrcPrcsqv::_91getSam4Default(int64_t values, int64_t slices) {
  if (values == -1) values = valuesPerVoxel;
  if (slices == -1) {
    slices = srcTimeSlices;
    if (!checkSrcImgStoreParam(slices)) return nullptr;
  }
  if (values < 1 || slices < 1 || slices > INT32_MAX || fwdData == nullptr) return nullptr;
  return srcscan::newForwardGridImage(*this, values, slices, "the spectral source image");
}

// Turns this object into a worker for o. The forward and inverse data are shared by pointer, while
// the operator, the fits and the selections are copied, so that workers do not disturb one
// another.
void CMEGSpctmSrcPrcsqv::copyScanSettings(const CMEGSpctmSrcPrcsqv& o) {
  invData = o.invData;
  fwdData = o.fwdData;
  inverse = o.inverse;
  patternFit = o.patternFit;
  spatialFilter.power = o.spatialFilter.power;
  accumulate = o.accumulate;
  scanKind = o.scanKind;
  sensorBeam.patternFit = o.sensorBeam.patternFit;
  cxcBeam.patternFit = o.cxcBeam.patternFit;
  sensorBeam.spatialFilter.power = cxcBeam.spatialFilter.power = o.spatialFilter.power;
  voxelStore.m_nAcumType = o.voxelStore.m_nAcumType;
  voxelStore.accumulateSelect();
  dataType = o.dataType;
  computeControl = o.computeControl;
  computeActCtl = o.computeActCtl;
  for (int i = 0; i < 6; ++i) {
    activeSelect[i] = o.activeSelect[i];
    controlSelect[i] = o.controlSelect[i];
  }
  for (int i = 0; i < 4; ++i) workSelect[i] = o.workSelect[i];
  imageType = o.imageType;
  // Pointers to member functions carry no object. Called through this, they work on the worker's
  // own cubes.
  m_lfdMoment = o.m_lfdMoment;
  m_lfdImage = o.m_lfdImage;
  m_bcmMoment = o.m_bcmMoment;
  m_bcmImage = o.m_bcmImage;
  m_cxcMoment = o.m_cxcMoment;
  m_cxcImage = o.m_cxcImage;
  valuesPerVoxel = o.valuesPerVoxel;
  keepSourceMoment = o.keepSourceMoment;
  sourcePhaseMatch = o.sourcePhaseMatch;
  phaseFactor = o.phaseFactor;
  for (int k = 0; k < 3; ++k) spectrumScale[k] = o.spectrumScale[k];
  autoConfirm = 1;
}

// Counts how many time rows fall into each slice when row t goes to slice t mod slices. For 10
// rows and 4 slices the remainder is 2 and the counts are 3, 3, 2, 2. With no more rows than
// slices the result is empty and remainder is not set.
std::vector<double> CMEGSpctmSrcPrcsqv::acumDivisors(int64_t rows, int64_t slices, int64_t& remainder) {
  if (rows <= slices || slices < 1) return {};
  remainder = rows % slices;
  const int64_t q = rows / slices;
  std::vector<double> d(static_cast<size_t>(slices));
  for (int64_t s = 0; s < slices; ++s) d[static_cast<size_t>(s)] = static_cast<double>(s < remainder ? q + 1 : q);
  return d;
}

// Scans the voxels for one kind and writes into the caller's image, which must have one position
// per inverse voxel. The image is laid out by slice, then voxel, then value. Settings and sizes
// are checked and all workers are made before the first value is written.
int CMEGSpctmSrcPrcsqv::scanTrialSpectra(CMDTrialqv* trial, int kind, CVolumSourcImagqv* image, int threads,
                                         const std::atomic<int32_t>* stop) {
  if (trial == nullptr || image == nullptr || invData == nullptr || invData->getVxlSnsLfPt() == nullptr) return 0;
  CSpctmTrialqv* spectrogram = trial->getSpctmTrial(false, kind);
  if (spectrogram == nullptr || !getSpctmSelect4Work(kind, spectrogram->m_timePt, spectrogram->m_freqPt)) return 0;
  const int64_t V = invData->getNumVxl(), T = workSelect[1] - workSelect[0] + 1;
  const int64_t P = image->getDataPts4Voxel(), S = image->getTimeSliceTotal();
  const bool acum = accumulate == 1;
  // Without accumulation each selected time row has a slice of its own, so the image needs at
  // least T of them.
  if (image->getSizeWHD() != V || P < 1 || S < 1 || (!acum && S < T) || image->getTimeVoxelPt() == nullptr) return 0;
  if (threads < 1) threads = 1;
  if (scanKind < 0 || scanKind > 2) return 0;
  if (scanKind != 0 && (fwdData == nullptr || invData->m_nKeySns < (scanKind == 2 ? 2 : 1) ||
                        invData->m_nKeySns > fwdData->getNumSns())) {
    CString text;
    text.Format("The key sensors for match (%I64d) do not fit the %I64d forward sensors.",
                static_cast<int64_t>(invData->m_nKeySns), fwdData != nullptr ? fwdData->getNumSns() : int64_t{0});
    showMessage(text);
    return 0;
  }
  // Each thread gets a whole pipeline, because the cubes, the moment powers and the briefly
  // changed data type are members and would clash if shared.
  std::vector<std::unique_ptr<CMEGSpctmSrcPrcsqv>> workers;
  for (int i = 0; i < threads; ++i) {
    workers.emplace_back(new (std::nothrow) CMEGSpctmSrcPrcsqv);
    if (workers.back() == nullptr) return 0;
    CMEGSpctmSrcPrcsqv& w = *workers.back();
    w.copyScanSettings(*this);
    // The beams' buffers are sized here, after the settings were copied, since initBeam reads the
    // worker's data pointers, selections and phase settings.
    if ((scanKind == 1 && !w._08aCheckInitBcmPickSns()) || (scanKind == 2 && !w._09aCheckInitBcmPickCxC())) return 0;
    for (CSpctmBcmSrcPrcs* beam : {static_cast<CSpctmBcmSrcPrcs*>(&w.sensorBeam), static_cast<CSpctmBcmSrcPrcs*>(&w.cxcBeam)}) {
      for (int k = 0; k < 4; ++k) beam->workSelect[k] = w.workSelect[k];
      // The pointer refers to the worker's own copy of the scale and stays valid as long as the
      // worker does.
      beam->scale = &w.spectrumScale[kind];
    }
  }
  std::vector<int64_t> failed(static_cast<size_t>(threads), 0);
  double* out = image->getTimeVoxelPt();
  // The flag is raised for the length of the scan and lowered on any way out of the method. The
  // settings dialogs watch it through their busy pointer and store nothing meanwhile.
  struct Busy {
    std::atomic<int32_t>& flag;
    explicit Busy(std::atomic<int32_t>& f) : flag(f) { flag = 1; }
    ~Busy() { flag = 0; }
  } busy(scanning);
  // The buffer holds a full set of fit values even when the image keeps fewer per voxel; the
  // surplus is not stored.
  const int64_t width = std::max<int64_t>(P, CSpctmPatternFit::kValues);
  // When accumulating, the first nine values keep their best and the later ones are summed: with P
  // = 21, values 0 to 8 are bests and 9 to 20 sums.
  const int64_t best = std::min<int64_t>(P, 9);
  std::atomic<int64_t> finished{0};
  const int done = srcscan::parallelVoxelPass(V, threads, 16, stop, [&](int thread, int64_t v) {
    CMEGSpctmSrcPrcsqv& w = *workers[static_cast<size_t>(thread)];
    const CFISrcSnsLf* record = invData->getVxlSnsLf4VxlID(v);
    if (record == nullptr || record->isVoxOut()) return;
    std::vector<double> values(static_cast<size_t>(width));
    std::vector<int32_t> stored(static_cast<size_t>(acum ? S : 0), 0);  // rows stored per slice
    if (!w._06cPickSrcSnsTrlSpctmData4MomBcm(trial, kind, v)) {
      ++failed[static_cast<size_t>(thread)];
      return;
    }
    for (int64_t t = 0; t < T; ++t) {
      // The count is set anew for each row because the image functions take it by reference.
      int64_t count = width;
      // Row t keeps slice t mod S: counting only the stored rows would move the rows after a
      // skipped one into their neighbours' slices.
      const int64_t slice = acum ? t % S : t;
      // Slice 2 of voxel 5 among 1000 voxels with 21 values starts at (2 * 1000 + 5) * 21 = 42105.
      // A voxel writes just its own cells, so the threads need no lock.
      const int64_t index = (slice * V + v) * P;
      bool ok = false;
      switch (w.scanKind) {
        // The moment step has to come first: it computes the sensor spectra that the comparison
        // then reads.
        case 0: ok = w._07bGetMom_LfPickSnsBcm(v, t) && w._07elfdPickSnsSpctmSI(v, t, count, values.data()); break;
        case 1:
          ok = w._08bGetMom_AllSnsBcm(trial, kind, v, t) && w._08eBcmPickSnsSpctmSI(v, t, count, values.data());
          break;
        case 2:
          ok = w._09bGetMom_AllSnsCxc(trial, kind, v, t) && w._09eBcmPickCxCSpctmSI(v, t, count, values.data());
          break;
        default: break;
      }
      // A row without values is not stored; the voxel's other rows are.
      if (ok) {
        if (acum) {
          w.voxelStore.srcImgStorBestAcm(index, image, P, best, values.data());
          ++stored[static_cast<size_t>(slice)];
        } else {
          w.voxelStore.srcImgSetRaw(index, image, P, values.data());
        }
      }
    }
    // Each slice's sums become means over the rows stored in it (the rows dealt to it, less
    // any skipped: a skipped row counted would lower the mean); the bests stay.
    for (int64_t u = 0; u < (acum ? S : 0); ++u) {
      // With 10 rows and 4 slices, slice 0 receives rows 0, 4 and 8 and divides by 3, or by 2 if
      // one of them was skipped. A single stored row already is its mean.
      const int32_t rows = stored[static_cast<size_t>(u)];
      if (rows <= 1) continue;
      for (int64_t k = best; k < P; ++k) out[(u * V + v) * P + k] /= static_cast<double>(rows);
    }
    // Progress after each voxel scanned, told by the first thread.
    const int64_t d = ++finished;
    if (thread == 0) updateProgressInf(V, d);
  });
  // Each thread counted its own failures, so they are added once the threads are done. The member
  // keeps growing over several kinds until _06aInitSrcSnsLfGrd4MomBcm sets it back to 0.
  for (int64_t f : failed) failedVoxels += f;
  return done;
}

// The image is named after the session and the number of the dataset's current trial, for instance
// S1_trail_3 followed by the label. Without a dataset the name is FV and the label is left out.
int CMEGSpctmSrcPrcsqv::addNewFnctVlum2Trial(CVolumSourcImagqv* image, CMDTrialqv* trial, const CString& label) {
  if (image == nullptr || trial == nullptr) return 0;
  CString name("FV");
  if (megData != nullptr) {
    name.Format("%s_trail_%d", megData->getSessionName(), megData->getCurrentTrialIndx());
    if (!label.IsEmpty()) name += label;
  }
  return srcscan::attachImageToTrial(image, trial, name, true);
}

int CMEGSpctmSrcPrcsqv::addImage2Sum(const CVolumSourcImagqv* image, CVolumSourcImagqv* sum) {
  return srcscan::addImageToSum(image, sum);
}

int CMEGSpctmSrcPrcsqv::_99addSamSum2TrlSum(CVolumSourcImagqv* active, CVolumSourcImagqv* control,
                                            CVolumSourcImagqv* activeControl, CMDTrialqv* sumTrial, int count) {
  // Without a sum trial the images stay the caller's.
  if (sumTrial == nullptr) return 0;
  // From here the images are owned by this array: what attachSumImages does not take out of it is
  // deleted on return, so the caller must not use or delete them.
  std::unique_ptr<CVolumSourcImagqv> images[3] = {std::unique_ptr<CVolumSourcImagqv>(active),
                                                  std::unique_ptr<CVolumSourcImagqv>(control),
                                                  std::unique_ptr<CVolumSourcImagqv>(activeControl)};
  return srcscan::attachSumImages(*this, images, sumTrial, count);
}

// Scans the active kind and, when switched on, control and active-control. Results are attached
// after all kinds have succeeded, so a failed or stopped scan adds no image to the trial or the
// sums; the finished ones are freed.
int CMEGSpctmSrcPrcsqv::scanTrialKinds(CMDTrialqv* trial, CVolumSourcImagqv* const sums[3], int threads,
                                       const std::atomic<int32_t>* stop) {
  if (trial == nullptr) return 0;
  static const char* const labels[3] = {"Spectral source scan Act", "Spectral source scan Ctl",
                                        "Spectral source scan Act-Ctl"};
  const bool scanned[3] = {true, computeControl != 0, computeActCtl != 0};
  std::unique_ptr<CVolumSourcImagqv> images[3];
  for (int kind = 0; kind < 3; ++kind) {
    if (!scanned[kind]) continue;
    CSpctmTrialqv* spectrogram = trial->getSpctmTrial(false, kind);
    // The selection step must come before the image is made, since the slice count is taken from
    // the workSelect it sets: rows 10 to 19 give 10 slices.
    int ok = spectrogram != nullptr && _06bCheckSetTrlSpctmData4MomBcm(trial, kind, true) &&
             getSpctmSelect4Work(kind, spectrogram->m_timePt, spectrogram->m_freqPt);
    if (ok) {
      images[kind].reset(_91getSam4Default(-1, accumulate ? srcTimeSlices : workSelect[1] - workSelect[0] + 1));
      ok = images[kind] != nullptr && scanTrialSpectra(trial, kind, images[kind].get(), threads, stop);
    }
    if (!ok) {
      const bool stopped = stop != nullptr && stop->load() != 0;
      showMessage(CString(stopped ? "Spectral source scan stopped." : "Spectral source scan failed."));
      return 0;
    }
  }
  for (int kind = 0; kind < 3; ++kind) {
    if (!images[kind]) continue;
    // The image is added to the sum while it is still owned here. It is released only once the
    // trial has accepted it; otherwise it is deleted on return.
    if (sums != nullptr && sums[kind] != nullptr) addImage2Sum(images[kind].get(), sums[kind]);
    if (addNewFnctVlum2Trial(images[kind].get(), trial, CString(labels[kind]))) images[kind].release();
  }
  return 1;
}

// Finds out whether the trial has spectra of this kind with the planes the data type needs. One
// channel that has them all is enough here; pickSpectra tests each channel it reads.
int CMEGSpctmSrcPrcsqv::checkTrlSpctmData4SrcScn(CMDTrialqv* trial, int kind, bool checkSensors) {
  if (trial == nullptr) return 0;
  std::vector<int> parts;
  switch (dataType) {
    case kReal: parts = {0}; break;
    case kImag: parts = {1}; break;
    case kMagnitude: parts = {2}; break;
    case kRealImag: parts = {0, 1}; break;
    default: return 0;
  }
  bool found = false;
  for (int c = 0; c < trial->getTotalChannel() && !found; ++c) {
    CMDChannelqv* channel = trial->getChannel(c);
    const CSpctmChnlqv* spectrum = channel != nullptr ? channel->getSpctmChnl(false, kind) : nullptr;
    if (spectrum == nullptr) continue;
    found = true;
    for (int part : parts) {
      INT64 nt = 0, nf = 0;
      // A missing or empty plane rejects this channel alone, and the search goes on with the next.
      if (spectrum->getSpctmDataPtr(part, &nt, &nf) == nullptr || nt < 1 || nf < 1) found = false;
    }
  }
  const CSpctmTrialqv* spectrogram = found ? trial->getSpctmTrial(false, kind) : nullptr;
  if (spectrogram == nullptr) return 0;
  if (fwdData == nullptr || fwdData->getVoxSnsLfx() == nullptr || fwdData->getNumSrc() < 1) return 0;
  if (!checkSensors) return 1;
  // The sensor test looks at the first voxel's records: the channel counts and the good-channel
  // setting must agree, and each chnlID must name a channel of the trial.
  const CFISrcSnsLf& first = fwdData->getVoxSnsLfx()[0];
  bool match = fwdData->fwChnl != nullptr && fwdData->fwChnl->numChnl == trial->getTotalChannel() &&
               fwdData->fwChnl->goodOnly == spectrogram->m_analysisFlag[0];
  for (int64_t j = 0; match && j < first.numSns; ++j)
    match = first.snsLf[j].chnlID >= 0 && first.snsLf[j].chnlID < trial->getTotalChannel();
  if (!match) {
    showMessage(CString("The  sensors in Forward-Inverse and the channel spectral data does not match!?"));
    return 0;
  }
  return 1;
}

// The places fit the accumulation rule: value 6 lies among the first nine, whose best is kept, and
// value 15 among those that are averaged. More than 20 values per voxel guarantee that both places
// exist.
void CMEGSpctmSrcPrcsqv::keepMomentSlots(double* values) const {
  if (keepSourceMoment && valuesPerVoxel > 20) {
    values[6] = maxMomentPower;
    values[15] = meanMomentPower;
  }
}

// Passes the sizes and phase settings to a beam and lets it make its buffers. Forward and inverse
// sensors and at least one key sensor must be there.
template <class Beam>
int CMEGSpctmSrcPrcsqv::initBeam(Beam& beam) {
  if (fwdData == nullptr || invData == nullptr || fwdData->getNumSns() < 1 || invData->getNumSns() < 1 ||
      invData->m_nKeySns < 1)
    return 0;
  beam.invSns = invData->getNumSns();
  beam.sourcePhaseMatch = sourcePhaseMatch;
  beam.patternFit.phaseFactor = phaseFactor;
  // The larger frequency count is used so that one set of buffers serves both selections: active 4
  // to 8 and control 4 to 12 give 5 and 9, so 9.
  const int64_t freq = std::max(activeSelect[4] - activeSelect[3] + 1,
                                computeControl ? controlSelect[4] - controlSelect[3] + 1 : int64_t{0});
  const int64_t time = std::max<int64_t>(activeSelect[1] - activeSelect[0] + 1, 1);
  return beam.checkInitFrSnBcmBuf(dataType, time, freq, fwdData->getNumSns(), invData->m_nKeySns);
}

int CMEGSpctmSrcPrcsqv::_08aCheckInitBcmPickSns() { return initBeam(sensorBeam); }
int CMEGSpctmSrcPrcsqv::_09aCheckInitBcmPickCxC() { return initBeam(cxcBeam); }

// The steps build on each other: solve the moments from the picked sensors, compute their values
// at all forward sensors, choose the key sensors from these, then bring in the measured spectra of
// the chosen ones. A failing step ends the row with 0.
int CMEGSpctmSrcPrcsqv::beamMoments(CMDTrialqv* trial, int kind, int64_t voxel, int64_t time, bool keep, bool cxc) {
  if (fwdData == nullptr || fwdData->getVoxSnsLfx() == nullptr || voxel < 0 || voxel >= fwdData->getNumSrc() ||
      !lfdMoments(voxel, time, keep))
    return 0;
  CSpctmBcmSrcPrcs& b = cxc ? static_cast<CSpctmBcmSrcPrcs&>(cxcBeam) : static_cast<CSpctmBcmSrcPrcs&>(sensorBeam);
  // The forward record is used here because the inverse list may hold just a part of the sensors.
  if (!b.getMom_AllFwdSnsBcm(&fwdData->getVoxSnsLfx()[voxel], time, &work[3], &work[4], &work[5]) ||
      !b.findAllSns2BcmPickBeam(time))
    return 0;
  const bool phase = sourcePhaseMatch && dataType != kMagnitude;
  if (!cxc)
    return phase ? sensorBeam.setPickSnsBcmBmea2MtxSP(trial, kind, time, voxel)
                 : sensorBeam.setPickSnsBcmBmea2MtxS(trial, kind, time, voxel);
  // The cxc form needs one more step than the sensor form: after its spectra are set,
  // doPickSnsCxcSP or doPickSnsCxcS has to run before the comparison.
  if (phase) return cxcBeam.setPickSnsCxcmCxmea2MtxSP(trial, kind, time, voxel) && cxcBeam.doPickSnsCxcSP(time) ? 1 : 0;
  return cxcBeam.setPickSnsCxcmCxmea2MtxS(trial, kind, time, voxel) && cxcBeam.doPickSnsCxcS(time) ? 1 : 0;
}

int CMEGSpctmSrcPrcsqv::_08eBcmPickSnsSpctmSI(int64_t voxel, int64_t time, int64_t& count, double* values) {
  if (!(this->*m_bcmImage)(voxel, time, count, values)) return 0;
  keepMomentSlots(values);
  return 1;
}

int CMEGSpctmSrcPrcsqv::_09eBcmPickCxCSpctmSI(int64_t voxel, int64_t time, int64_t& count, double* values) {
  if (!(this->*m_cxcImage)(voxel, time, count, values)) return 0;
  keepMomentSlots(values);
  return 1;
}

namespace {

// The modeless settings window dlg, made and created the first time (linked by link() first
// when linkFirst), then linked to the pipeline's current settings, brought forward and loaded
// from them; 0 when it cannot be made.
template <class Dlg, class Link>
int showSettingsWindow(Dlg*& dlg, bool linkFirst, Link link) {
  if (dlg == nullptr) {
    dlg = new (std::nothrow) Dlg(nullptr);
    if (dlg == nullptr) return 0;
    // The forward dialog loads its settings while the window is being created, in OnInitDialog, so
    // its pointers must be set before Create.
    if (linkFirst) link(*dlg);
    if (!dlg->Create(Dlg::IDD, nullptr)) {
      // Clearing the pointer after a failed creation lets the next call try again and keeps the
      // destructor from touching a deleted dialog.
      delete dlg;
      dlg = nullptr;
      return 0;
    }
  }
  // The links are renewed on each showing, since the pipeline may have been given other forward or
  // inverse data since the last one.
  link(*dlg);
  dlg->ShowWindow(SW_SHOWNORMAL);
  dlg->SetForegroundWindow();
  dlg->loadFromSettings();
  return 1;
}

}  // namespace

// The dialog receives addresses of this pipeline's members, so it must not outlive the pipeline;
// the destructor deletes it.
int CMEGSpctmSrcPrcsqv::showDlgFwd4SnsSpctm() {
  return showSettingsWindow(m_dlgFwd, true, [this](CDlgFwdSet4Spctm& d) {
    d.model = &forwardModel;
    d.data = fwdData;
    d.busy = &scanning;
  });
}

int CMEGSpctmSrcPrcsqv::showDlgInvs4SnsSpctm() {
  // No link is needed before creation, because this dialog's OnInitDialog reads none of the linked
  // objects.
  return showSettingsWindow(m_dlgInv, false, [this](CDlgInvSet4Spctm& d) {
    d.inverse = &inverse;
    d.fwdData = fwdData;
    d.invData = invData;
    d.busy = &scanning;
  });
}
