// The spectral channel-by-channel pipeline: settings, windows, pair lists, trial cross spectra,
// the fits of their parts per time and frequency, the pattern fit of each time row and the
// computed-field pick of the sensors whose spectra score a row.
#include "source/scan_pipelines/meg_basic_process_spectrum_cxc/MEGSpctmCxCSrcPrcs.h"

#include "afx/MessageBox.h"
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "analysis/spectrum_cc/SpctmTrlCCData.h"
#include "core/markers/MarkerData.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/ScanImageSums.h"
#include "source/cai_engines/source_scan_basic_process/ScanPipelineServices.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrials.h"
#include "source/cai_engines/source_scan_basic_process/TemplateBox.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/common_forward_leadfield/ForwardSrc.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/MForwardqv.h"
#include "source/solver_core/basic/SrcSnsBcm.h"
#include "source/solver_core/spectrum/MDataSpctm.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

CMEGSpctmCxCSrcPrcsqv::CMEGSpctmCxCSrcPrcsqv() : forwardModel(std::make_unique<CMForwardqv>()) {}

// The inverse and forward data may be borrowed from another pipeline, so they are freed only under
// their ownership flags. The settings image is this object's own copy and goes unconditionally.
CMEGSpctmCxCSrcPrcsqv::~CMEGSpctmCxCSrcPrcsqv() {
  delete samSettings;
  if (m_ownsFwd) delete fwdData;
  if (m_ownsInv) delete invData;
}

CMDataSpctrmInverseqv* CMEGSpctmCxCSrcPrcsqv::getInvSpctm(bool create) {
  // Noted before the call, because afterwards a newly made object cannot be told from one that was
  // already there. Only a new one takes this pipeline's counts and beam kind; existing data keep
  // what the user set in them.
  const bool made = invData == nullptr && create;
  srcscan::forwardData(invData, m_ownsInv, create);
  if (made && invData != nullptr) {
    invData->m_nNormalSns = static_cast<int32_t>(beamNormal);
    invData->m_nVectorSns = static_cast<int32_t>(beamVector);
    invData->m_nBeamMode = beamKind;
  }
  return invData;
}

int CMEGSpctmCxCSrcPrcsqv::setInvSpctm(CMDataSpctrmInverseqv* data) {
  return srcscan::replaceForwardData(*this, invData, m_ownsInv, data, true, 0,
                                     "Would you like to delete the old inverse data?");
}

int CMEGSpctmCxCSrcPrcsqv::setMDTrialqv(CMDTrialqv* trial) {
  // Held without ownership: neither init nor the destructor frees the trial. updateMEGdata later
  // replaces it with the data's current trial.
  mdTrial = trial;
  return 1;
}

int CMEGSpctmCxCSrcPrcsqv::setMEGDataqv(CMEGDataqv* data) {
  megData = data;
  return 1;
}

int CMEGSpctmCxCSrcPrcsqv::setInfDialog(CDialog* dialog) {
  infDialog = dialog;
  return 1;
}

int CMEGSpctmCxCSrcPrcsqv::setDlgInfo(const CString& text) {
  return srcscan::showScanInfo(infDialog, infText, text, kInfoMessage);
}

int CMEGSpctmCxCSrcPrcsqv::setParams(const CMEGSpctmCxCSrcPrcsqv* o) {
  // Copying from itself succeeds without touching anything; going on would clear the ownership
  // flags of data this object still has to free.
  if (o == nullptr || o == this) return o == this ? 1 : 0;
  megData = o->megData;
  mdTrial = o->mdTrial;
  goodTrialsOnly = o->goodTrialsOnly;
  referenceSensors = o->referenceSensors;
  markerData = o->markerData;
  trialSelectMode = o->trialSelectMode;
  infDialog = o->infDialog;
  infText = o->infText;
  srcScanType = o->srcScanType;
  imageType = o->imageType;
  m_scorer = o->m_scorer;
  // Used, not owned: whichever pipeline owns them frees them.
  if (m_ownsFwd && fwdData != o->fwdData) delete fwdData;
  fwdData = o->fwdData;
  m_ownsFwd = false;
  if (m_ownsInv && invData != o->invData) delete invData;
  invData = o->invData;
  m_ownsInv = false;
  // Unlike the forward and inverse data, the settings are copied by value, so later edits here do
  // not reach the other pipeline. If the other has none, the settings held here stay.
  if (o->samSettings != nullptr) {
    if (getSamSettings(true) == nullptr) return 0;
    *samSettings = *o->samSettings;
  }
  storeMode = o->storeMode;
  multiTrialSum = o->multiTrialSum;
  recordedTrialsOnly = o->recordedTrialsOnly;
  return 1;
}

void CMEGSpctmCxCSrcPrcsqv::init() {
  megData = nullptr;
  mdTrial = nullptr;
  currentCC = nullptr;
  // Forward data of the pipeline's own are freed, not lost.
  if (m_ownsFwd) delete fwdData;
  // Flag and pointer are cleared together, so that the destructor or a second init does not free
  // the same data again.
  m_ownsFwd = false;
  fwdData = nullptr;
  if (m_ownsInv) delete invData;
  m_ownsInv = false;
  invData = nullptr;
  delete samSettings;
  samSettings = nullptr;
  markerData = nullptr;
  sumTrial = nullptr;
  trialSelectMode = 0;
  goodSensorsOnly = 1;
  referenceSensors = 0;
  goodTrialsOnly = 1;
  recordedTrialsOnly = 1;
  multiTrialSum = 1;
  selectedTrial = 0;
  srcScanType = 0;
  imageType = 0;
  valuesPerVoxel = 21;
  srcTimeSlices = 1;
  storeMode = 0;
}

CVolumSourcImagqv* CMEGSpctmCxCSrcPrcsqv::getSamSettings(bool create) {
  return srcscan::settingsImage(samSettings, create);
}

// Fills in the default box only when there are no settings yet. resetSamSettings, by contrast,
// applies the defaults to existing settings too.
int CMEGSpctmCxCSrcPrcsqv::checkSamSettings() { return samSettings == nullptr ? resetSamSettings() : 1; }

int CMEGSpctmCxCSrcPrcsqv::resetSamSettings() { return srcscan::resetTemplateBox(getSamSettings(true)); }

void CMEGSpctmCxCSrcPrcsqv::showMessage(const CString& text) { srcscan::tellUser(lastMessage, autoConfirm != 0, text); }

int CMEGSpctmCxCSrcPrcsqv::askYesNo(const CString& text) {
  return srcscan::askUser(lastMessage, autoConfirm != 0, text);
}

int CMEGSpctmCxCSrcPrcsqv::updateMEGdata() {
  if (megData == nullptr) return 0;
  // Trial and index are read together so that they describe the same trial. A data set without a
  // current trial leaves mdTrial null and returns 0.
  mdTrial = megData->getCurrentTrialPt();
  trialIndex = megData->getCurrentTrialIndx();
  return mdTrial != nullptr ? 1 : 0;
}

int CMEGSpctmCxCSrcPrcsqv::updateSpctmCxCdata() {
  // Cleared first, so a failure on the way leaves no spectra of an earlier trial behind.
  currentCC = nullptr;
  if (mdTrial == nullptr) return 0;
  CMEGSpctmCCDataFaceqv* face = mdTrial->getTrlSpctmCCDataFace(0);
  if (face == nullptr) return 0;
  currentCC = face->getCCSpctmTrlData4Class(false, spectralClass);
  return currentCC != nullptr ? 1 : 0;
}

int CMEGSpctmCxCSrcPrcsqv::checkMEGDataSpctmSelect4srcScan() {
  if (!updateMEGdata()) return 0;
  // Both ends are inclusive: a selection of 4 to 9 holds 6 points, and equal ends hold 1. The
  // counts are stored before the ends are checked, so they mean something only when this method
  // returns 1.
  timeSelect[2] = timeSelect[1] - timeSelect[0] + 1;
  freqSelect[2] = freqSelect[1] - freqSelect[0] + 1;
  if (timeSelect[1] < timeSelect[0]) {
    showMessage(CString("The selection of spectral time point is wrong!"));
    return 0;
  }
  if (freqSelect[1] < freqSelect[0]) {
    showMessage(CString("The selection of spectral frequency point is wrong!"));
    return 0;
  }
  return 1;
}

int CMEGSpctmCxCSrcPrcsqv::checkSrcSlices() {
  // The callback passed to the shared limiter sets store mode 1, the mode in which
  // checkSrcImgStoreParam accepts fewer slices than selected time points.
  return srcscan::limitSourceSlices(*this, srcTimeSlices, kMaxSlices, [this] { storeMode = 1; });
}

int CMEGSpctmCxCSrcPrcsqv::checkSrcImgStoreParam(int64_t slices) const {
  if (slices == -1) slices = srcTimeSlices;
  // Mode 0 needs one slice for each selected time point, mode 1 strictly fewer. With 10 points,
  // mode 0 takes only 10 and mode 1 takes 1 to 9. timeSelect[2] must be current, so
  // checkMEGDataSpctmSelect4srcScan has to run first.
  if (storeMode == 0) return slices == timeSelect[2] ? 1 : 0;
  if (storeMode == 1) return slices >= 1 && slices < timeSelect[2] ? 1 : 0;
  return 0;
}

int CMEGSpctmCxCSrcPrcsqv::setSpctmSrcScanImgType(int type) {
  // -1 keeps the present type and just checks it again. The type also selects the scorer: 0 leads
  // to the pattern fit and 1 to the spatial filter in scoreRow and beamScore.
  if (type != -1) imageType = type;
  if (imageType != 0 && imageType != 1) {
    showMessage(CString("Set spectral source image type error!"));
    return 0;
  }
  m_scorer = imageType;
  return 1;
}

int CMEGSpctmCxCSrcPrcsqv::findFirstTrl4SrcScan(CMEGDataqv* data, CMDTrialqv* trial) {
  if (data != nullptr) megData = data;
  if (trial != nullptr) mdTrial = trial;
  if (!updateMEGdata()) return 0;
  const int total = megData->getTotalTrial();
  // With a single trial there is nothing to choose, so the mode falls back to 0, which uses the
  // current trial.
  if (total == 1) trialSelectMode = 0;
  auto take = [&](int index) {
    CMDTrialqv* t = megData->getMDTrial(index);  // not opened: the current trial stays
    // A refused candidate leaves mdTrial and trialIndex as they were; the two change together, and
    // only on acceptance.
    if (t == nullptr || (recordedTrialsOnly && t->isVirtualTrial())) return false;
    mdTrial = t;
    trialIndex = index;
    return true;
  };
  if (trialSelectMode == 0) return mdTrial != nullptr ? 1 : 0;
  return srcscan::firstTrialByMode(trialSelectMode, total, sumTrial != nullptr, selectedTrial, markerData, take,
                                   [this](const CString& text) { showMessage(text); });
}

int CMEGSpctmCxCSrcPrcsqv::cmpLfdCxcSelect(const CFISrcSnsLf* sensors, std::vector<CCxcPairRec>& out) const {
  if (sensors == nullptr) return 0;
  return cxc::operateAll(cxcOperator, cxc::kSpectralFamily, *sensors, out, &m_unitScale);
}

// Builds the sensor pair list of each voxel from its lead fields. Every voxel's fields are
// combined into candidate pairs, from which the strongest overall and the largest per field
// component are kept. The old lists are dropped at the start, so an early refusal leaves none, and
// pairVoxels then keeps the later steps from running.
int CMEGSpctmCxCSrcPrcsqv::fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf() {
  m_pairs.clear();
  m_offset.clear();
  if (invData == nullptr) return 0;
  // The counts the inverse data hold (as the user set them) are the pick's.
  beamKind = invData->m_nBeamMode;
  beamNormal = invData->m_nNormalSns;
  beamVector = invData->m_nVectorSns;
  if (fwdData == nullptr || fwdData->getVoxSnsLfx() == nullptr || beamKind < 0 || beamKind > 5) return 0;
  // Taken from the current trial before any pair is ranked. The voxel fits later use the same
  // scales, so pairs are chosen and fitted in the same units.
  m_unitScale = cxc::storedUnitScales(mdTrial);
  progressPrefix = CString(beamKind == 3 ? "Computing spectral grid-LfOne-beam (add-sub): "
                                         : "Computing spectral grid-LfNmlVct-beam (add-sub): ");
  const int64_t V = fwdData->getNumSrc(), S = fwdData->getNumSns(), C = fwdData->getNumLf();
  const int64_t N = std::max<int64_t>(beamNormal, 0), M = std::max<int64_t>(beamVector, 0);
  // Upper bound of the pairs kept for one voxel: N overall plus M for each of C components,
  // neither above the S * S pairs that exist. With S = 4, N = 20, M = 5 and C = 3 that is 16 + 15
  // = 31.
  const int64_t K = std::min(N, S * S) + C * std::min(M, S * S);
  if (K < 1 || C < 1) return 0;
  // The lists are counted before they are made; the selection itself sets no limit.
  cxc::PairLists lists;
  if (!cxc::startPairLists(*this, lists, V, K, S)) return 0;
  if (beamKind == 3) progressPrefix = CString("Computing source sensor grid add-sub : ");
  // The lists are made with beam kind 2, before the voxels are visited.
  beamKind = 2;
  invData->m_nBeamMode = 2;
  // A failure partway keeps the lists of the voxels before it.
  auto keepFinished = [&] {
    lists.dropUnfinished();
    // Offsets have one entry more than there are voxels: voxel v owns the pairs from offsets[v] up
    // to offsets[v + 1], so 4 offsets describe 3 voxels. Each voxel starts as usable, and
    // _07aInitSrcSnsLfGrd4MomBcm clears those whose fit fails. The size has to be read here,
    // before the offsets are moved away.
    m_usable.assign(lists.offsets.size() - 1, 1);
    m_pairs = std::move(lists.pairs);
    m_offset = std::move(lists.offsets);
  };
  for (int64_t v = 0; v < V; ++v) {
    if (!cmpLfdCxcSelect(&fwdData->getVoxSnsLfx()[v], lists.all)) {
      keepFinished();
      return 0;
    }
    if (N >= 1)
      for (int64_t i : cxc::strongest(lists.all, N)) lists.keep(i);
    // Picking per component brings in pairs that matter for one source direction but would not
    // reach the overall list.
    if (M >= 1)
      for (int64_t k = 0; k < C; ++k)
        for (int64_t i : cxc::largestComponent(lists.all, k, M)) lists.keep(i);
    lists.endVoxel();
    updateProgressInf(V, v);
  }
  keepFinished();
  return 1;
}

// Computes nothing itself: it confirms that the voxel has forward fields and that pair lists
// exist, then sets the text for the progress display. The last two arguments are ignored.
int CMEGSpctmCxCSrcPrcsqv::fwdGrdSrcSnsLfxMom2InvGrdSrcPickSnsBcm(int64_t voxel, double*, int) {
  if (fwdData == nullptr || fwdData->getVoxSnsLfx4ID(voxel) == nullptr || pairVoxels() < 1) return 0;
  progressPrefix = CString(" Bcmp sensor grid add-sub sort has done : ");
  return 1;
}

int CMEGSpctmCxCSrcPrcsqv::cmpBmeCxcSelect(const CFISrcSnsBcm* sensors, CFISrcSnsBcm* out) const {
  return bmeCxcOperate(cxcOperator, sensors, out);
}

int CMEGSpctmCxCSrcPrcsqv::bmeCxcOperate(int code, const CFISrcSnsBcm* sensors, CFISrcSnsBcm* out) {
  // The operator code is tried on pair (0, 0) before any output is sized; a negative kind means
  // the code is not known to this family.
  if (sensors == nullptr || out == nullptr || sensors->snsBcm == nullptr || sensors->numSns < 1 ||
      cxc::pairKind(code, 0, 0, cxc::kSpectralFamily) < 0)
    return 0;
  const int64_t S = sensors->numSns;
  if (!out->checkInitSnsBcm(S * S)) return 0;
  for (int64_t a = 0; a < S; ++a)
    for (int64_t b = 0; b < S; ++b) {
      const CFISnsBcm& A = sensors->snsBcm[a];
      const CFISnsBcm& B = sensors->snsBcm[b];
      // Rows follow the first sensor and columns the second, so with S = 3 the pair (1, 2) is
      // record 5. Ids and positions of both sensors are stored, which lets a record be traced back
      // without knowing S.
      CFISnsBcm& r = out->snsBcm[a * S + b];
      const int kind = cxc::pairKind(code, a, b, cxc::kSpectralFamily);
      r.snsId = A.snsId;
      r.snsIdx = a;
      r.snsId2 = B.snsId;
      r.snsIdx2 = b;
      r.pairSign = kind;
      cxc::combine(kind, &A.bcmp, &B.bcmp, 1, &r.bcmp);
    }
  // Set last, after all S * S records have been filled.
  out->flag = true;
  return 1;
}

int CMEGSpctmCxCSrcPrcsqv::updateProgressInf(int64_t total, int64_t done) {
  return srcscan::showScanProgress(infDialog, infText, progressPrefix, total, done, kInfoMessage);
}

const CCxcPair* CMEGSpctmCxCSrcPrcsqv::pairsOf(int64_t v, int64_t& n) const {
  return cxc::voxelPairs(m_pairs, m_offset, v, n);
}

bool CMEGSpctmCxCSrcPrcsqv::voxelUsable(int64_t v) const {
  return cxc::voxelUsable(m_usable, pairVoxels(), fwdData, v);
}

namespace {

// Gives null for a missing trial, a class outside 0 to 2 or a trial without its data face, so
// callers have a single pointer to test.
CSpctmTrlCCDataqv* crossSpectra(CMDTrialqv* trial, int cls) {
  if (trial == nullptr || cls < 0 || cls > 2) return nullptr;
  CMEGSpctmCCDataFaceqv* face = trial->getTrlSpctmCCDataFace(0);
  return face != nullptr ? face->getCCSpctmTrlData4Class(false, cls) : nullptr;
}

}  // namespace

// Turns the user's selection into the index ranges the scan works with, after checking them
// against the axes of this trial's spectra. On failure workSelect keeps its earlier values.
int CMEGSpctmCxCSrcPrcsqv::getSpctmSelect4Work(CMDTrialqv* trial, int cls) {
  CSpctmTrlCCDataqv* d = crossSpectra(trial, cls);
  if (d == nullptr || d->spctmCC == nullptr || pairVoxels() < 1) return 0;
  // The data's axes; spectra sized record by record carry them in their records.
  const CSpctmChnChnDataqv* first = d->getSnsActCC(0, 0);
  const int64_t T = d->trialSpctmTimePt > 0 ? d->trialSpctmTimePt : (first != nullptr ? first->timePt : 0);
  const int64_t F = d->trialSpctmFreqPt > 0 ? d->trialSpctmFreqPt : (first != nullptr ? first->freqPt : 0);
  if (T < 1 || F < 1) return 0;
  // Ends are inclusive indices, so with T = 10 the last time point allowed is 9.
  if (timeSelect[0] < 0 || timeSelect[1] < timeSelect[0] || timeSelect[1] >= T || freqSelect[0] < 0 ||
      freqSelect[1] < freqSelect[0] || freqSelect[1] >= F) {
    showMessage(CString("The selection of spectral size is wrong!!"));
    return 0;
  }
  workSelect[0] = timeSelect[0];
  workSelect[1] = timeSelect[1];
  workSelect[2] = freqSelect[0];
  workSelect[3] = freqSelect[1];
  // The beam step reads its own copy of the ranges, which has to change together with workSelect.
  for (int k = 0; k < 4; ++k) work.beam.workSelect[k] = workSelect[k];
  return 1;
}

// Makes sure the trial's spectra and the lead fields speak of the same sensors, and publishes the
// spectra in currentCC only when they do. pickVoxel reads currentCC, so it refuses to work after a
// failed match.
int CMEGSpctmCxCSrcPrcsqv::checkMatch4TrlSpctmCxC_SrcLfdCxC(CMDTrialqv* trial, int cls, bool check) {
  currentCC = nullptr;
  CSpctmTrlCCDataqv* d = crossSpectra(trial, cls);
  if (d == nullptr || d->spctmCC == nullptr) return 0;
  if (d->sensorKind != 1) {  // 1: MEG sensors
    showMessage(CString("Only MEG sensors are currently used for creating source imaging!!"));
    return 0;
  }
  if (fwdData == nullptr || fwdData->getVoxSnsLfx() == nullptr) return 0;
  // The first voxel's sensor list stands for those of all voxels.
  const CFISrcSnsLf& lf0 = fwdData->getVoxSnsLfx()[0];
  const int64_t S = lf0.numSns;
  // Without the strict check, it is enough that the spectra cover at least as many sensors as the
  // lead fields.
  bool ok = d->actSnsCount >= S && d->cxcSnsCount >= S;
  if (ok && check) {
    ok = d->actSnsCount == S && d->cxcSnsCount == S;
    for (int64_t i = 0; ok && i < S; ++i) {
      const CSpctmChnChnDataqv* row = d->getSnsActCC(i, 0);
      const CSpctmChnChnDataqv* col = d->getSnsActCC(0, i);
      // Pairs address sensors by position, not by id. The channel order must therefore agree along
      // rows and columns, or the field of one sensor would be fitted to the spectra of another.
      ok = row != nullptr && col != nullptr && row->firstChannel == lf0.snsLf[i].chnlID &&
           col->secondChannel == lf0.snsLf[i].chnlID;
    }
  }
  if (!ok) {
    showMessage(CString("The  sensors in Forward-Inverse and the channel-cross spectral data do not match!?"));
    return 0;
  }
  currentCC = d;
  // Drops the divisor of an earlier trial. Normalisation, when switched on, sets a new one after
  // this step.
  m_divisor = 1.0;
  return 1;
}

// Finds one divisor for the whole trial and leaves the spectra themselves untouched; fillPairs
// applies it while copying. Since all pairs share it, their ratios do not change.
int CMEGSpctmCxCSrcPrcsqv::normTrlSpctmCCData_rootMeanSquare(CMDTrialqv* trial, int cls) {
  CSpctmTrlCCDataqv* d = crossSpectra(trial, cls);
  if (d == nullptr || d->spctmCC == nullptr) return 0;
  // Over the parts the scan reads: real and imaginary values (the magnitude is theirs).
  double sum = 0.0;
  int64_t n = 0;
  for (int64_t r = 0; r < d->actSnsCount; ++r)
    for (int64_t c = 0; c < d->cxcSnsCount; ++c) {
      const CSpctmChnChnDataqv* rec = d->getSnsActCC(r, c);
      if (rec == nullptr || rec->spctmR == nullptr) continue;
      for (int64_t t = 0; t < rec->timePt; ++t)
        for (int64_t f = 0; f < rec->freqPt; ++f) {
          const double re = rec->spctmR[t][f], im = rec->spctmI != nullptr ? rec->spctmI[t][f] : 0.0;
          sum += re * re + im * im;
          // Counts complex points, not parts: the two values 3 + 4i and 0 give a sum of 25 over 2
          // points, so a root mean square of about 3.54.
          ++n;
        }
    }
  const double rms = n > 0 ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
  // fillPairs divides by this number, so an empty, all-zero or non-finite trial falls back to 1.
  m_divisor = rms > 0.0 && std::isfinite(rms) ? rms : 1.0;
  return 1;
}

// Tries the real and the imaginary fit of each voxel once and marks those that cannot be prepared,
// so the scan can pass over them. Failed voxels are counted, not treated as an error, and the
// method still returns 1. The pair lists must already match the forward grid.
int CMEGSpctmCxCSrcPrcsqv::_07aInitSrcSnsLfGrd4MomBcm() {
  failedVoxels = 0;
  if (fwdData == nullptr || fwdData->getVoxSnsLfx() == nullptr || pairVoxels() != fwdData->getNumSrc()) return 0;
  for (int64_t v = 0; v < pairVoxels(); ++v) {
    if (fwdData->getVoxSnsLfx()[v].isVoxOut()) continue;
    int64_t n = 0;
    const CCxcPair* p = pairsOf(v, n);
    // These fits serve the trial run only and are thrown away; prepareVoxel makes them again in
    // the workspace it is given.
    CCxcVoxelFit re, im;
    if (!re.prepare(fwdData->getVoxSnsLfx()[v], p, n, false, &m_unitScale) ||
        !im.prepare(fwdData->getVoxSnsLfx()[v], p, n, true, &m_unitScale)) {
      m_usable[static_cast<size_t>(v)] = 0;
      ++failedVoxels;
    }
  }
  return 1;
}

int CMEGSpctmCxCSrcPrcsqv::_07bCheckSetTrlSpctmCCData4MomBcm(CMDTrialqv* trial, int cls, bool check) {
  // The order matters: matching resets the divisor to 1, so the normalisation has to come after it
  // or its result would be lost.
  if (!checkMatch4TrlSpctmCxC_SrcLfdCxC(trial, cls, check)) return 0;
  if (!getSpctmSelect4Work(trial, cls)) return 0;
  if (normTrlSpctm) return normTrlSpctmCCData_rootMeanSquare(trial, cls);
  return 1;
}

// Gets a workspace ready for one voxel: both fits, the measured and computed cubes, and the
// moments. It works on the workspace passed in and changes no member, so several workspaces can be
// prepared from the same pipeline settings.
int CMEGSpctmCxCSrcPrcsqv::prepareVoxel(CSpctmCxcVoxelWork& w, int64_t voxel) const {
  // Until the measured values are in place the workspace claims no voxel. The callers set the
  // number after filling, so a failure in between cannot pass for a finished pick.
  w.voxel = -1;
  if (!voxelUsable(voxel)) return 0;
  if (valueKind != kReal && valueKind != kImag && valueKind != kDerived) return 0;
  int64_t n = 0;
  const CCxcPair* p = pairsOf(voxel, n);
  const CFISrcSnsLf& lf = fwdData->getVoxSnsLfx()[voxel];
  if (n < 1 || !w.fitRe.prepare(lf, p, n, false, &m_unitScale) || !w.fitIm.prepare(lf, p, n, true, &m_unitScale)) return 0;
  // Inclusive ranges again: time indices 2 to 5 give T = 4.
  const int64_t T = workSelect[1] - workSelect[0] + 1, F = workSelect[3] - workSelect[2] + 1;
  if (T < 1 || F < 1) return 0;
  for (int k = 0; k < 3; ++k)
    if (!w.measured[k].init(T, F, n) || !w.computed[k].init(T, F, n)) return 0;
  // Three moments for each time and frequency, whatever the number of field components.
  w.moments.assign(static_cast<size_t>(T * F * 3), 0.0);
  return 1;
}

// Copies the spectra of the voxel's pairs into cubes ordered by time, frequency and pair, divided
// by the trial's divisor. A missing record or part stops the copy with 0 and can leave the cubes
// partly filled, so they count only after a return of 1.
int CMEGSpctmCxCSrcPrcsqv::fillPairs(const CSpctmTrlCCDataqv* d, int64_t voxel, bool derivedToo, CSpctmCube* re,
                                     CSpctmCube* im, CSpctmCube* derived) const {
  // The parts each kind reads; the derived kind reads the complex parts as well, since its
  // moments come from them.
  bool want[3] = {false, false, false};
  switch (valueKind) {
    case kReal: want[0] = true; break;
    case kImag: want[1] = true; break;
    case kDerived: want[0] = want[1] = want[2] = true; break;
    case kRealImag: want[0] = want[1] = true; break;
    default: return 0;
  }
  if (derivedToo) want[2] = true;
  CSpctmCube* out[3] = {re, im, derived};
  int64_t n = 0;
  const CCxcPair* p = pairsOf(voxel, n);
  const int64_t T = workSelect[1] - workSelect[0] + 1, F = workSelect[3] - workSelect[2] + 1;
  if (d == nullptr || p == nullptr || n < 1 || T < 1 || F < 1 || workSelect[0] < 0 || workSelect[2] < 0) return 0;
  for (int k = 0; k < 3; ++k)
    if (want[k] && (out[k] == nullptr || !out[k]->init(T, F, n, false))) return 0;
  const double scale = 1.0 / m_divisor;
  for (int64_t i = 0; i < n; ++i) {
    // The trial may hold fewer sensors than the pair list was made for, so each pair is checked
    // against both axes.
    if (p[i].a >= d->actSnsCount || p[i].b >= d->cxcSnsCount) return 0;
    const CSpctmChnChnDataqv* rec = d->getSnsActCC(p[i].a, p[i].b);
    // Records can differ in size. Each must reach the last selected index: a selection ending at 9
    // needs at least 10 points.
    if (rec == nullptr || rec->timePt <= workSelect[1] || rec->freqPt <= workSelect[3]) return 0;
    double** const part[3] = {rec->spctmR, rec->spctmI, rec->spctmX};
    for (int k = 0; k < 3; ++k) {
      if (!want[k]) continue;
      if (part[k] == nullptr) return 0;
      // The cube counts from 0 while the record counts from the start of its axis. If the
      // selection begins at 4, cube time 0 reads record time 4.
      for (int64_t t = 0; t < T; ++t)
        for (int64_t f = 0; f < F; ++f) out[k]->at(t, f, i) = part[k][workSelect[0] + t][workSelect[2] + f] * scale;
    }
  }
  return valueKind == kRealImag ? 0 : 1;
}

// Picks a voxel from the spectra already matched in currentCC, into any workspace.
// _07cPickSrcSnsTrlSpctmCCData4MomBcm is the counterpart that takes its trial as an argument and
// fills the pipeline's own workspace.
int CMEGSpctmCxCSrcPrcsqv::pickVoxel(CSpctmCxcVoxelWork& w, int64_t voxel) const {
  if (currentCC == nullptr || !prepareVoxel(w, voxel)) return 0;
  if (!fillPairs(currentCC, voxel, withDerived != 0, &w.measured[0], &w.measured[1], &w.measured[2])) return 0;
  w.voxel = voxel;
  return 1;
}

int CMEGSpctmCxCSrcPrcsqv::pairFiller(int64_t voxel, CMDTrialqv* trial, int cls, bool derivedToo, CSpctmCube* re,
                                      CSpctmCube* im, CSpctmCube* derived) {
  // -1 stands for the voxel the pipeline's own workspace holds.
  if (voxel == -1) voxel = work.voxel;
  int64_t n = 0;
  if (trial == nullptr || pairsOf(voxel, n) == nullptr || n < 1) return 0;
  CSpctmTrlCCDataqv* d = crossSpectra(trial, cls);
  if (d == nullptr || d->spctmCC == nullptr || d->actSnsCount < 1 || d->cxcSnsCount < 1) return 0;
  // The selection is checked again because this trial's axes may differ from those of the last
  // one. The divisor is not recomputed, so it is the one left by
  // _07bCheckSetTrlSpctmCCData4MomBcm.
  if (!getSpctmSelect4Work(trial, cls)) return 0;
  return fillPairs(d, voxel, derivedToo, re, im, derived);
}

int CMEGSpctmCxCSrcPrcsqv::getSrcSnsSpctmGrdBeam2MtFrqSnsTimS(int64_t voxel, CMDTrialqv* trial, int cls,
                                                             CSpctmCube* re, CSpctmCube* im, CSpctmCube* derived) {
  return pairFiller(voxel, trial, cls, false, re, im, derived);
}

int CMEGSpctmCxCSrcPrcsqv::getSrcSnsSpctmGrdBeam2MtFrqSnsTimSP(int64_t voxel, CMDTrialqv* trial, int cls,
                                                              CSpctmCube* re, CSpctmCube* im, CSpctmCube* derived) {
  return pairFiller(voxel, trial, cls, true, re, im, derived);
}

// Solves the source moments of one time row, frequency by frequency, and writes the values they
// predict into the computed cubes. scoreRow compares those with the measured ones, so this has to
// run first for the same time.
int CMEGSpctmCxCSrcPrcsqv::momentRow(CSpctmCxcVoxelWork& w, int64_t time) const {
  const CSpctmCube& m0 = w.measured[0];
  if (time < 0 || time >= m0.T || m0.empty()) return 0;
  double cov[6], im[3];
  for (int64_t f = 0; f < m0.F; ++f) {
    // Moments lie by time, then frequency, three each: with 5 frequencies, time 2 and frequency 1
    // start at (2 * 5 + 1) * 3 = 33.
    double* mom = w.moments.data() + (time * m0.F + f) * 3;
    if (valueKind == kReal || valueKind == kDerived)
      w.fitRe.solve(w.measured[0].row(time, f), w.computed[0].row(time, f), mom, cov);
    // For the derived kind the imaginary moment goes to a scratch array, because mom already holds
    // the real one and both are needed below.
    if (valueKind == kImag || valueKind == kDerived)
      w.fitIm.solve(w.measured[1].row(time, f), w.computed[1].row(time, f), valueKind == kImag ? mom : im, cov);
    if (valueKind == kDerived) {
      // Not the derived values' own linear fit: a magnitude is not linear in the source, and so
      // fitted it peaks off the source.
      double* out = w.computed[2].row(time, f);
      const double* re = w.computed[0].row(time, f);
      const double* ii = w.computed[1].row(time, f);
      // The computed magnitude comes from the two fitted parts: 3 and 4 give 5.
      for (int64_t k = 0; k < m0.S; ++k) out[k] = std::hypot(re[k], ii[k]);
      // The power of the complex moment (linear pairs), or the real covariance's trace.
      if (w.fitRe.linearPairs() > 0)
        for (int k = 0; k < 3; ++k) mom[k] = std::hypot(mom[k], im[k]);
    }
  }
  return 1;
}

int CMEGSpctmCxCSrcPrcsqv::scoreRow(CSpctmCxcVoxelWork& w, int64_t time, int64_t& count, double* values) const {
  // Index of the cube that is scored: 0 real, 1 imaginary, 2 the derived magnitude.
  const int k = valueKind == kImag ? 1 : (valueKind == kDerived ? 2 : 0);
  if (m_scorer == 1) {
    // The spatial filter of the measured against the computed values of the row.
    const int room = static_cast<int>(std::min<int64_t>(count, INT32_MAX));
    return values != nullptr && w.filter.spctmX_SpatioFilter(time, &w.measured[k], &w.computed[k], room, values) ? 1 : 0;
  }
  // The pattern fit writes a fixed number of values, so a smaller buffer is refused before
  // anything is computed.
  if (values == nullptr || count < CSpctmPatternFit::kValues) return 0;
  // The derived values join as an extra measured input only when a complex part is scored. For the
  // derived kind they are already the cube being compared.
  const int made = withDerived && k != 2 ? w.fit.GofBcmXp(time, &w.measured[k], &w.measured[2], &w.computed[k], count, values)
                                         : w.fit.GofX(time, &w.measured[k], &w.computed[k], count, values);
  return made ? 1 : 0;
}

int CMEGSpctmCxCSrcPrcsqv::_07cPickSrcSnsTrlSpctmCCData4MomBcm(CMDTrialqv* trial, int cls, int64_t voxel) {
  if (trial == nullptr || cls < 0 || cls > 2) return 0;
  if (voxel == -1) voxel = work.voxel;
  // Copied at each pick, so changes to the fit settings reach the workspace with the next voxel.
  work.fit = patternFit;
  if (!prepareVoxel(work, voxel)) return 0;
  auto fill = withDerived ? &CMEGSpctmCxCSrcPrcsqv::getSrcSnsSpctmGrdBeam2MtFrqSnsTimSP
                          : &CMEGSpctmCxCSrcPrcsqv::getSrcSnsSpctmGrdBeam2MtFrqSnsTimS;
  if (!(this->*fill)(voxel, trial, cls, &work.measured[0], &work.measured[1], &work.measured[2])) return 0;
  work.voxel = voxel;
  return 1;
}

int CMEGSpctmCxCSrcPrcsqv::_08aCheckInitLfdPickSns() {
  patternFit.phaseFactor = fitParameter;
  return 1;
}

int CMEGSpctmCxCSrcPrcsqv::_08bGetMom_LfPickSnsBcm(int64_t voxel, int64_t time) {
  // Moments are solved only for the voxel the workspace holds; another number returns 0 instead of
  // a result for the wrong voxel.
  return voxel == work.voxel ? momentRow(work, time) : 0;
}

int CMEGSpctmCxCSrcPrcsqv::lfdPickSnsSpctmGof(int64_t voxel, int64_t time, int64_t& count, double* values) {
  // The scorer is switched for this one call and then put back, so the pipeline's chosen image
  // type is unaffected. It is a member, so during the call other scoring on this object would see
  // the switched value too.
  const int32_t scorer = m_scorer;
  m_scorer = 0;
  const int done = voxel == work.voxel ? scoreRow(work, time, count, values) : 0;
  m_scorer = scorer;
  return done;
}

int CMEGSpctmCxCSrcPrcsqv::lfdPickSnsSpctmSpatialFilter(int64_t voxel, int64_t time, int64_t& count, double* values) {
  const int32_t scorer = m_scorer;
  m_scorer = 1;
  const int done = voxel == work.voxel ? scoreRow(work, time, count, values) : 0;
  m_scorer = scorer;
  return done;
}

namespace {

// The most pairs a voxel's list holds.
int64_t listPairs(const std::vector<int64_t>& offsets) {
  int64_t most = 0;
  // Offsets 0, 4, 9, 11 describe lists of 4, 5 and 2 pairs, so the result is 5. Starting at 1
  // makes an empty vector give 0.
  for (size_t v = 1; v < offsets.size(); ++v) most = std::max(most, offsets[v] - offsets[v - 1]);
  return most;
}

}  // namespace

// Prepares the step that picks sensors by their computed field. It uses the present divisor and
// work ranges, so it belongs after the trial has been matched and normalised.
int CMEGSpctmCxCSrcPrcsqv::_09aCheckInitBcmPickSns() {
  const int64_t pairs = listPairs(m_offset);
  if (fwdData == nullptr || invData == nullptr || fwdData->getNumSns() < 1 || pairs < 1 || invData->m_nKeySns < 1)
    return 0;
  // The channel spectra are taken as the pairs are, divided by the trial's root mean square (its
  // square root where the moments come from covariances, products of two spectra): raw spectra
  // against the field of normalised pairs would be fitted across two scales.
  const int64_t F = std::max<int64_t>(freqSelect[1] + 1, 1);
  // One entry for each frequency from 0 to the last selected one. With a divisor of 9 the first
  // table holds 9 and the second 3.
  m_beamScale[0].assign(static_cast<size_t>(F), m_divisor);
  m_beamScale[1].assign(static_cast<size_t>(F), std::sqrt(m_divisor));
  for (int k = 0; k < 4; ++k) work.beam.workSelect[k] = workSelect[k];
  return prepareBeam(work);
}

int CMEGSpctmCxCSrcPrcsqv::prepareBeam(CSpctmCxcVoxelWork& w) const {
  const int64_t pairs = listPairs(m_offset);
  if (fwdData == nullptr || invData == nullptr || fwdData->getNumSns() < 1 || pairs < 1 || invData->m_nKeySns < 1 ||
      m_beamScale[0].empty())
    return 0;
  CSpctmBcmSrcPrcsqv& b = w.beam;
  // Other workspaces take their fit and filter settings from the pipeline's own beam, which needs
  // no copy of itself.
  if (&w != &work) {
    b.patternFit = work.beam.patternFit;
    b.spatialFilter = work.beam.spatialFilter;
    for (int k = 0; k < 4; ++k) b.workSelect[k] = workSelect[k];
  }
  // Sized for the longest pair list, so the same buffers serve every voxel.
  b.invSns = pairs;
  b.sourcePhaseMatch = withDerived;
  b.patternFit.phaseFactor = fitParameter;
  // A pointer into a member table, so the workspace must not be used after this pipeline is gone.
  // beamRow chooses between the two tables again for each voxel.
  b.scale = &m_beamScale[0];
  return b.checkInitFrSnBcmBuf(valueKind, std::max<int64_t>(timeSelect[2], 1), std::max<int64_t>(freqSelect[2], 1),
                               fwdData->getNumSns(), invData->m_nKeySns);
}

// Refits the moments of one time row, computes from them the field at all forward sensors, picks
// sensors by that field and loads their spectra for scoring. The workspace must already hold a
// picked voxel, with the beam buffers ready from prepareBeam.
int CMEGSpctmCxCSrcPrcsqv::beamRow(CSpctmCxcVoxelWork& w, CMDTrialqv* trial, int cls, int64_t time) const {
  if (valueKind != kReal && valueKind != kImag && valueKind != kDerived) return 0;
  const int64_t voxel = w.voxel;
  int64_t n = 0;
  if (trial == nullptr || !voxelUsable(voxel) || pairsOf(voxel, n) == nullptr || n < 1) return 0;
  const CFISrcSnsLf* forward = &fwdData->getVoxSnsLfx()[voxel];
  const CSpctmCube& m0 = w.measured[0];
  const int64_t C = w.fitRe.components();
  if (time < 0 || time >= m0.T || m0.empty() || C < 1 || C > 3) return 0;
  const bool re = valueKind != kImag, im = valueKind != kReal;
  // The moment cubes are made anew only when their shape changes, so moments solved for other
  // times stay in place.
  if (re && (w.momRe.T != m0.T || w.momRe.F != m0.F || w.momRe.S != C) && !w.momRe.init(m0.T, m0.F, C)) return 0;
  if (im && (w.momIm.T != m0.T || w.momIm.F != m0.F || w.momIm.S != C) && !w.momIm.init(m0.T, m0.F, C)) return 0;
  double mom[3], cov[6];
  for (int64_t f = 0; f < m0.F; ++f) {
    if (re) {
      w.fitRe.solve(w.measured[0].row(time, f), w.computed[0].row(time, f), mom, cov);
      // Only the C components the field has are kept; mom and cov are scratch and are reused for
      // the imaginary part.
      std::copy(mom, mom + C, w.momRe.row(time, f));
    }
    if (im) {
      w.fitIm.solve(w.measured[1].row(time, f), w.computed[1].row(time, f), mom, cov);
      std::copy(mom, mom + C, w.momIm.row(time, f));
    }
  }
  CSpctmBcmSrcPrcsqv& b = w.beam;
  // Linear pairs give moments on the scale of the spectra and take the plain divisor. Otherwise
  // the moments come from products of two spectra, and the square root brings single channels to
  // the matching scale.
  b.scale = &m_beamScale[w.fitRe.linearPairs() > 0 ? 0 : 1];
  // A part that the value kind does not use is passed as null. The sensor pick reads the field
  // computed just before it, so a failed computation skips the pick.
  if (!b.getMom_AllFwdSnsBcm(forward, time, re ? &w.momRe : nullptr, im ? &w.momIm : nullptr, nullptr) ||
      !b.findAllSns2BcmPickBeam(time))
    return 0;
  return withDerived ? b.setPickSnsBcmBmea2MtxSP(trial, cls, time, voxel) : b.setPickSnsBcmBmea2MtxS(trial, cls, time, voxel);
}

// Scores the sensors that beamRow picked for the same time, so that call has to come first. It
// reports failure only for a missing output buffer.
int CMEGSpctmCxCSrcPrcsqv::beamScore(CSpctmCxcVoxelWork& w, int64_t time, int64_t& count, double* values) const {
  if (values == nullptr) return 0;
  if (m_scorer == 1) {
    w.beam.bcmPickSnsBsf(time, count, values);
    return 1;
  }
  w.beam.bcmPickSnsGof(time, count, values);
  return 1;
}

int CMEGSpctmCxCSrcPrcsqv::_09bGetMom_AllSnsBcm(CMDTrialqv* trial, int cls, int64_t voxel, int64_t time) {
  if (voxel == -1) voxel = work.voxel;
  // -1 has already been replaced by the held voxel, so this refuses only an explicit number that
  // differs from it.
  if (voxel != work.voxel || cls < 0 || cls > 2) return 0;
  return beamRow(work, trial, cls, time);
}

int CMEGSpctmCxCSrcPrcsqv::bcmPickSnsSpctmGof(int64_t voxel, int64_t time, int64_t& count, double* values) {
  const int32_t scorer = m_scorer;
  // Same temporary switch as in the lead field scorers, here in front of beamScore.
  m_scorer = 0;
  const int done = voxel == work.voxel ? beamScore(work, time, count, values) : 0;
  m_scorer = scorer;
  return done;
}

int CMEGSpctmCxCSrcPrcsqv::bcmPickSnsSpctmSpatialFilter(int64_t voxel, int64_t time, int64_t& count, double* values) {
  const int32_t scorer = m_scorer;
  m_scorer = 1;
  const int done = voxel == work.voxel ? beamScore(work, time, count, values) : 0;
  m_scorer = scorer;
  return done;
}

CVolumSourcImagqv* CMEGSpctmCxCSrcPrcsqv::_91getSam4Default(int64_t values, int64_t slices) {
  if (values == -1) values = valuesPerVoxel;
  if (slices == -1) {
    slices = srcTimeSlices;
    // Only the pipeline's own slice count is held against the store mode. A count given by the
    // caller needs just to be positive and within the 32-bit range.
    if (!checkSrcImgStoreParam(slices)) return nullptr;
  }
  if (values < 1 || slices < 1 || slices > INT32_MAX || fwdData == nullptr) return nullptr;
  return srcscan::newForwardGridImage(*this, values, slices, "the spectral Cxc source image");
}

int CMEGSpctmCxCSrcPrcsqv::addNewFnctVlum2Trial(CVolumSourcImagqv* image, CMDTrialqv* trial, const CString& name) {
  if (image == nullptr || trial == nullptr) return 0;
  return srcscan::attachImageToTrial(image, trial, srcscan::trialImageName(megData, name), true);
}

int CMEGSpctmCxCSrcPrcsqv::_99addSamSum2TrlSum(CVolumSourcImagqv* a, CVolumSourcImagqv* b, CVolumSourcImagqv* c,
                                               CMDTrialqv* trial, int count) {
  return srcscan::attachSumImages(*this, a, b, c, trial, count, true);
}
