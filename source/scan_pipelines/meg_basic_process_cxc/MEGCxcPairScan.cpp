// The pair scan of the channel-by-channel pipeline: trial selection, pair lists, trial pair
// data, moments or source covariances per row, their match, and result images.
#include "source/scan_pipelines/meg_basic_process_cxc/MEGCxcSrcPrcs.h"

#include "afx/MessageBox.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "core/markers/MarkerData.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/ScanImageSums.h"
#include "source/cai_engines/source_scan_basic_process/ScanNotes.h"
#include "source/cai_engines/source_scan_basic_process/ScanPipelineServices.h"
#include "source/cai_engines/source_scan_basic_process/ScanRootServices.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrials.h"
#include "source/cai_engines/source_scan_basic_process/TemplateBox.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/MForwardqv.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/solver_core/meg/MInverseqv.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

// Fits source moments to channel-pair data, voxel by voxel, over a forward grid. Lead fields
// become one pair list per voxel (m_pairs, m_pairOffset, m_usable), and each voxel's fit rests on
// its list. A trial's pair data are then tied to m_data by class, after their channels and
// operator are matched to those lists. For one voxel, pickVoxel copies the selected samples into a
// work record, momentRow solves a row of it, and scoreRow compares measured with computed values.
// The order is therefore grid, lists, fit check, trial data, voxel, row, and a later step returns
// 0 when what it needs is absent.
CMEGCxcSrcPrcs07MomBcm::CMEGCxcSrcPrcs07MomBcm()
    : forwardModel(std::make_unique<CMForwardqv>()), inverseModel(std::make_unique<CMInverseqv>()) {
  pointsPerVoxel = 21;
  patternMatch.m_bPickSns = 0;
}

CMEGCxcSrcPrcs07MomBcm::~CMEGCxcSrcPrcs07MomBcm() {
  // A template image borrowed through setParams has its flag cleared, so only an image that
  // belongs to this object is deleted here.
  if (ownsSamSettings) delete samSettings;
  if (m_ownsFwd) delete fwdData;
}

CVolumSourcImagqv* CMEGCxcSrcPrcs07MomBcm::getSamSettings(bool create) {
  // An image made while the pointer is null belongs to this object. With create false the pointer
  // can stay null and the raised flag does no harm, since deleting null does nothing.
  if (samSettings == nullptr) ownsSamSettings = true;
  return srcscan::settingsImage(samSettings, create);
}

// An existing template is left as the user set it; only a missing one is made and reset.
int CMEGCxcSrcPrcs07MomBcm::checkSamSettings() { return samSettings == nullptr ? resetSamSettings() : 1; }

int CMEGCxcSrcPrcs07MomBcm::resetSamSettings() { return srcscan::resetTemplateBox(getSamSettings(true)); }

CMDataForwardqv* CMEGCxcSrcPrcs07MomBcm::getFwd(bool create) {
  return srcscan::forwardData(fwdData, m_ownsFwd, create);
}

int CMEGCxcSrcPrcs07MomBcm::setFwd(CMDataForwardqv* data) {
  return srcscan::replaceForwardData(*this, fwdData, m_ownsFwd, data, true, 0);
}

CMDataTimeInverseqv* CMEGCxcSrcPrcs07MomBcm::getInvData(bool create) {
  if (m_invSettings == nullptr && create) {
    m_invSettings.reset(new (std::nothrow) CMDataTimeInverseqv);
    if (m_invSettings != nullptr) {
      // New settings start at 30 normal and no vector sensors; only the key count comes from the
      // scan's own field. takeInverseSettings copies all three back before pair lists are made.
      m_invSettings->m_nTotalSns = 30;
      m_invSettings->m_nNormalSns = 30;
      m_invSettings->m_nVectorSns = 0;
      m_invSettings->m_nKeySns = keySensors;
    }
  }
  return m_invSettings.get();
}

// The dialog edits m_invSettings, while the scan reads its own fields. Without settings those
// fields stand as they are.
void CMEGCxcSrcPrcs07MomBcm::takeInverseSettings() {
  if (m_invSettings == nullptr) return;
  beamNormal = m_invSettings->m_nNormalSns;
  beamVector = m_invSettings->m_nVectorSns;
  keySensors = m_invSettings->m_nKeySns;
}

int CMEGCxcSrcPrcs07MomBcm::showDlgForwardSettings() {
  CMDataForwardqv* forward = getFwd(true);
  if (forward == nullptr) return 0;
  return forwardModel->showDlgFwdSetting(forward, parentWnd);
}

int CMEGCxcSrcPrcs07MomBcm::showDlgInverseSettings() {
  CMDataForwardqv* forward = getFwd(true);
  CMDataTimeInverseqv* settings = getInvData(true);
  if (forward == nullptr || settings == nullptr) return 0;
  return inverseModel->showDlgInvSettings(settings, forward, parentWnd);
}

// Decomposes the lead field of each voxel in place and counts the failures in svdFailedVoxels.
int CMEGCxcSrcPrcs07MomBcm::_16fwdVoxSnsLfd2Svd() {
  svdFailedVoxels = 0;
  if (fwdData == nullptr || fwdData->getFwPos(false) == nullptr || fwdData->getFwChSC() == nullptr ||
      fwdData->getVoxSnsLfx() == nullptr || fwdData->getNumSrc() < 1)
    return 0;
  // A voxel that cannot be decomposed (a lead field of zeros) does not end the others.
  for (int64_t v = 0; v < fwdData->getNumSrc(); ++v)
    if (!inverseModel->_01svdFI_SrcSnsLfd2uwv(&fwdData->getVoxSnsLfx()[v])) ++svdFailedVoxels;
  // One decomposed voxel is enough for success: 3 failures among 10 voxels give 1, 10 failures
  // give 0.
  return svdFailedVoxels < fwdData->getNumSrc() ? 1 : 0;
}

int CMEGCxcSrcPrcs07MomBcm::_62GetMomBcmp4LfdTimData(int64_t, int64_t, int& count, double* values) {
  const int64_t n = static_cast<int64_t>(momBcmpRef.size());
  // With fewer than 10 held values there is nothing to report: the call returns 1 and leaves count
  // and values as they came.
  if (n < 10) return 1;
  // A count beyond the held values would read past them.
  if (values == nullptr || count < 1 || count > n) return 0;
  return CSrcSnsAmpMatchqv::getActCtlResult(momBcmpRef.data(), values, count);
}

// Builds the lead fields in a fixed order: grid, channels of the current trial, scan buffers,
// computation, then post-processing. Each step uses what the one before left in fwdData, so the
// first failure ends the chain with 0.
int CMEGCxcSrcPrcs07MomBcm::grdSrcDewar2VoxSnsLfx() {
  if (!srcscan::initForwardGrid<CGrid3D>(fwdData, samSettings)) return 0;
  // The channels the current trial's pair data name (the channel set's Cxc mode).
  if (!updateMegSnsCxcData() || !fwdData->initFwdChn(megData, mdTrial, 2, goodSensorsOnly, referenceSensors)) return 0;
  // A tangential lead field has two components per sensor, otherwise three are prepared.
  if (!fwdData->prepare4VoxSnsLfdScan(fwdData->isTangentialLfd() ? 2 : 3)) return 0;
  const int computed =
      forwardModel->forwardExpress ? forwardModel->gridDewarLfx(fwdData) : forwardModel->gridDewarLfd(fwdData);
  if (!computed || !fwdData->postScanLfProcess()) return 0;
  // Normalising comes last and changes the stored lead fields, so the pair selection and the fits
  // both work on the normalised values.
  if (normalSrcSnsLfd) fwdData->normVoxSnsLfd_rootMeanSquare();
  return 1;
}

void CMEGCxcSrcPrcs07MomBcm::showMessage(const CString& text) {
  srcscan::tellUser(lastMessage, autoConfirm != 0, text);
}

int CMEGCxcSrcPrcs07MomBcm::askYesNo(const CString& text) {
  return srcscan::askUser(lastMessage, autoConfirm != 0, text);
}

// Tells whether a slice count suits the store mode; -1 stands for stepValue. With 100 active
// points, mode 0 accepts only 100 slices and mode 1 accepts 99 but not 100.
int CMEGCxcSrcPrcs07MomBcm::checkSrcImgStoreParam(int64_t slices) const {
  if (slices == -1) slices = stepValue;
  if (storeMode == 0) return slices == activeCount ? 1 : 0;
  if (storeMode == 1) return slices < activeCount ? 1 : 0;
  return 0;
}

CVolumSourcImagqv* CMEGCxcSrcPrcs07MomBcm::_91getSam4Default(int64_t values, int64_t slices) {
  // Only the default slice count is checked against the store mode; a count given by the caller
  // goes straight to the image maker.
  if (slices == -1) {
    if (storeMode != 0 && storeMode != 1) return nullptr;
    if (!checkSrcImgStoreParam(-1)) return nullptr;
    slices = stepValue;
  }
  // A copy of the template image, with its own zeroed samples.
  return CMEGCxcSrcPrcs01ResultImag::_91getSam4Default(values, slices, samSettings);
}

// Mode 0 takes a trial only when both indices agree, mode 1 takes any, and mode 2 asks for at
// least one trigger mark in trial a, ignoring b. Without marker data mode 2 takes none.
int CMEGCxcSrcPrcs07MomBcm::checkTrl(int a, int b) const {
  switch (trialSelectMode) {
    case 0:
      return a == b ? 1 : 0;
    case 1:
      return 1;
    case 2:
      return markerData != nullptr && markerData->getTotalTrgMrkPts4Trial(a) > 0 ? 1 : 0;
    default:
      return 0;
  }
}

CMDTrialqv* CMEGCxcSrcPrcs07MomBcm::openCheckTril(int index, bool recordedOnly) const {
  if (megData == nullptr) return nullptr;
  // Not opened: the current trial stays.
  return srcscan::checkedTrial(megData->getMDTrial(index), goodTrialsOnly != 0, recordedOnly);
}

// Refreshes the session, trial and pair-data pointers from the data set, so pointers held from
// before the call may change. An early return leaves the later fields at their old values, but a
// trial without pair data sets snsCohFace to null.
int CMEGCxcSrcPrcs07MomBcm::updateMegSnsCxcData() {
  if (dataSets != nullptr) megData = dataSets->getSessionData(-1);
  if (megData == nullptr) return 0;
  mdTrial = megData->getCurrentTrialPt();
  if (mdTrial == nullptr) return 0;
  snsCohFace = mdTrial->getCoherenceFaceqvTime(false);
  trialIndex = megData->getCurrentTrialIndx();
  return snsCohFace != nullptr ? 1 : 0;
}

// Null arguments keep the pointers already held. The mode then decides whether the current trial
// is used or the trials are searched.
int CMEGCxcSrcPrcs07MomBcm::findFirstTrl4SrcScan(CArrayMEDataSetqv* list, CMEGDataqv* data, CMDTrialqv* trial) {
  if (list != nullptr) dataSets = list;
  if (data != nullptr) megData = data;
  if (trial != nullptr) mdTrial = trial;
  if (megData == nullptr) return 0;
  const int total = megData->getTotalTrial();
  // With a single trial there is nothing to search, so the mode is lowered to the current trial,
  // and it stays lowered after the call.
  if (total == 1) trialSelectMode = 0;
  // The fields change only after both the trial and its pair data are found, so a refused
  // candidate leaves the earlier selection whole.
  auto take = [&](int index) {
    CMDTrialqv* t = srcscan::checkedTrial(megData->getMDTrial(index), false, recordedTrialsOnly != 0);
    if (t == nullptr) return false;
    CSnsCohFaceqv* face = t->getCoherenceFaceqvTime(false);
    if (face == nullptr) return false;
    mdTrial = t;
    snsCohFace = face;
    trialIndex = index;
    return true;
  };
  if (trialSelectMode == 0) return updateMegSnsCxcData();
  // Skipping the selected trial when it takes no sums would leave a trial out of "all trials".
  return srcscan::firstTrialByMode(trialSelectMode, total, sumTrial != nullptr, selectedTrial, markerData, take,
                                   [this](const CString& text) { showMessage(text); });
}

int64_t CMEGCxcSrcPrcs07MomBcm::findMaxSrcCubeSize4SnsLf(int64_t limit, int64_t perVoxel) {
  return srcscan::maxSourceCubeEdge(limit, perVoxel);
}

// Reports sizes for the caller's buffers. The sensor and component counts are filled in even when
// there are no pair lists and the result is 0.
int CMEGCxcSrcPrcs07MomBcm::getSnsLfd4SA(int64_t& forward, int64_t& pairs, int64_t& lfComponents) const {
  forward = pairs = lfComponents = 0;
  if (fwdData == nullptr) return 0;
  forward = fwdData->getNumSns();
  lfComponents = fwdData->getNumLf();
  if (pairVoxels() < 1) return 0;
  // Lists can differ in length, so the longest one counts: offsets 0, 5, 12 mean lists of 5 and 7
  // pairs, and pairs becomes 7.
  for (int64_t v = 0; v < pairVoxels(); ++v) pairs = std::max(pairs, m_pairOffset[v + 1] - m_pairOffset[v]);
  return 1;
}

// A type of -1 keeps the present one.
int CMEGCxcSrcPrcs07MomBcm::setCxcSrcScanImgType(int type) {
  if (type != -1) imageType = type;
  return 1;
}

// Copies settings and shared pointers from another scan. The pair lists, the unit scales and the
// class data are not copied, so this object has to make its own lists before it can fit a voxel.
int CMEGCxcSrcPrcs07MomBcm::setParams(const CMEGCxcSrcPrcs07MomBcm* o) {
  if (o == nullptr) return 0;
  m_nInvMethod = o->m_nInvMethod;
  svdFace.m_nSvdType = o->svdFace.m_nSvdType;
  dataSets = o->dataSets;
  megData = o->megData;
  mdTrial = o->mdTrial;
  goodSensorsOnly = o->goodSensorsOnly;
  referenceSensors = o->referenceSensors;
  infDialog = o->infDialog;
  infText = o->infText;
  parentWnd = o->parentWnd;
  // The other's template image is shared, never deleted by this copy.
  if (o->samSettings != nullptr && o->samSettings != samSettings) {
    // The test above skips an image that both objects already share. Without it, a call with the
    // object itself or a repeated call would delete the image that is about to be kept.
    if (ownsSamSettings) delete samSettings;
    samSettings = o->samSettings;
    ownsSamSettings = false;
  }
  fwdData = o->fwdData;
  timeInverse = o->timeInverse;
  markerData = o->markerData;
  trialSelectMode = o->trialSelectMode;
  goodTrialsOnly = o->goodTrialsOnly;
  recordedTrialsOnly = o->recordedTrialsOnly;
  multiTrialSum = o->multiTrialSum;
  srcScanType = o->srcScanType;
  srcScanType2 = o->srcScanType2;
  storeMode = o->storeMode;
  activeStart = o->activeStart;
  activeEnd = o->activeEnd;
  controlStart = o->controlStart;
  controlEnd = o->controlEnd;
  useControl = o->useControl;
  computeActCtl = o->computeActCtl;
  stepValue = o->stepValue;
  pointsPerVoxel = o->pointsPerVoxel;
  cxcOperator = o->cxcOperator;
  sortThenOperate = o->sortThenOperate;
  beamNormal = o->beamNormal;
  beamVector = o->beamVector;
  keySensorMatch = o->keySensorMatch;
  keySensors = o->keySensors;
  // Counts the other's inverse dialog may have changed since its last set-up.
  if (o->m_invSettings != nullptr) {
    beamNormal = o->m_invSettings->m_nNormalSns;
    beamVector = o->m_invSettings->m_nVectorSns;
    keySensors = o->m_invSettings->m_nKeySns;
  }
  patternMatch = o->patternMatch;
  voxelStore = o->voxelStore;
  return 1;
}

// Applies the operator to the sensor pairs of one voxel's lead field. cxcOperator and m_unitScale
// must already come from the trial, or the records would not be on the scale of its data.
int CMEGCxcSrcPrcs07MomBcm::cmpLfdCxcSelect(const CFISrcSnsLf* sensors, std::vector<CCxcPairRec>& out) const {
  if (sensors == nullptr) return 0;
  return cxc::operateAll(cxcOperator, cxc::kWaveFamily, *sensors, out, &m_unitScale);
}

int64_t CMEGCxcSrcPrcs07MomBcm::components() const {
  return fwdData != nullptr ? fwdData->getNumLf() : 0;
}

// Counts the sensors picked per voxel. A vector sensor counts once per lead-field component: 30
// normal and 2 vector sensors with 3 components give 30 + 3 * 2 = 36. Time-inverse data, when
// present, take precedence over the scan's own counts.
int64_t CMEGCxcSrcPrcs07MomBcm::beamCount() const {
  const int64_t normal = timeInverse != nullptr ? timeInverse->m_nNormalSns : beamNormal;
  const int64_t vector = timeInverse != nullptr ? timeInverse->m_nVectorSns : beamVector;
  return normal + components() * vector;
}

int CMEGCxcSrcPrcs07MomBcm::fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf() {
  if (fwdData == nullptr || fwdData->getVoxSnsLfx() == nullptr) return 0;
  // The pairs are made with the operator of the trial's active pair data.
  if (snsCohFace == nullptr || snsCohFace->cohData[0] == nullptr) return 0;
  // The counts, unit scales and operator must be in place before either list maker runs, since
  // beamCount and the pair building read them. The fits use the same m_unitScale later, and
  // checkMatch4TrlCxC_SrcLfdCxC refuses data made with another operator.
  takeInverseSettings();
  m_unitScale = cxc::storedUnitScales(mdTrial);
  cxcOperator = snsCohFace->cohData[0]->operatorIndex;
  // The two ways differ in what is ranked: here the sensors are ranked first and then paired,
  // below all pairs are formed and the pairs are ranked.
  if (sortThenOperate) {
    progressCaption.Format("Computing LfNmlVct sort and operate(%d)", cxcOperator);
    return _23BsetSnsBeam4Invs_LfdSrtOpt();
  }
  progressCaption.Format("Computing LfNmlVct operate(%d) and sort", cxcOperator);
  return _23AsetSnsBeam4Invs_LfdOptSrt();
}

int CMEGCxcSrcPrcs07MomBcm::storeLists(std::vector<CCxcPair>&& pairs, std::vector<int64_t>&& offsets) {
  m_pairs = std::move(pairs);
  m_pairOffset = std::move(offsets);
  // Every voxel starts as usable; _07aInitSrcSnsLfGrd4MomBcm clears the entries whose fit cannot
  // be prepared. New lists therefore also wipe earlier marks.
  m_usable.assign(static_cast<size_t>(pairVoxels()), 1);
  return 1;
}

// Forms the operator's pairs for a voxel and keeps the K strongest, so a sensor may appear in many
// pairs or in none.
int CMEGCxcSrcPrcs07MomBcm::_23AsetSnsBeam4Invs_LfdOptSrt() {
  // Old lists go first, so that a return before the loop cannot leave lists made for another grid
  // or operator.
  m_pairs.clear();
  m_pairOffset.clear();
  if (fwdData == nullptr || fwdData->getVoxSnsLfx() == nullptr) return 0;
  const int64_t V = fwdData->getNumSrc(), S = fwdData->getNumSns(), B = beamCount();
  if (B < 8 || B > 3000) {
    showMessage(CString("Please double check the number of sensors for source (8 ~ 3000)?"));
    return 0;
  }
  // The question comes up when B is above 60: 60 sensors give 3600 pairs and pass, 61 give 3721
  // and ask.
  if (B * B > 3600 &&
      !askYesNo(CString("Too many number of sensors (>3600) for source scan may need a lot of memory, continue?")))
    return 0;
  // A voxel cannot have more than S * S ordered pairs. With B = 30 and 20 sensors, K is 400 and
  // not 900.
  const int64_t K = std::min(B * B, S * S);
  cxc::PairLists lists;
  if (!cxc::startPairLists(*this, lists, V, K, S)) return 0;
  // A failure partway keeps the lists of the voxels before it.
  auto failAt = [&] {
    // The pairs of the voxel in progress are dropped so that the offsets end on a finished voxel.
    // The shortened lists no longer match the grid's voxel count, and _07aInitSrcSnsLfGrd4MomBcm
    // then refuses to go on.
    lists.dropUnfinished();
    storeLists(std::move(lists.pairs), std::move(lists.offsets));
    return 0;
  };
  for (int64_t v = 0; v < V; ++v) {
    if (!cmpLfdCxcSelect(&fwdData->getVoxSnsLfx()[v], lists.all)) return failAt();
    // The ranking yields positions in lists.all, which is filled for one voxel at a time, so the
    // chosen records must be kept before the next voxel.
    for (int64_t i : cxc::strongest(lists.all, K)) lists.keep(i);
    lists.endVoxel();
    updateProgressInf(V, v);
  }
  return storeLists(std::move(lists.pairs), std::move(lists.offsets));
}

// Ranks the sensors of a voxel and pairs the B strongest with one another. Both orders and a
// sensor with itself are included, so B = 5 gives 25 pairs.
int CMEGCxcSrcPrcs07MomBcm::_23BsetSnsBeam4Invs_LfdSrtOpt() {
  m_pairs.clear();
  m_pairOffset.clear();
  if (fwdData == nullptr || fwdData->getVoxSnsLfx() == nullptr) return 0;
  const int64_t V = fwdData->getNumSrc(), S = fwdData->getNumSns(), B = beamCount();
  // One sensor alone gives a single pair, too few to go on, and B strongest sensors cannot be
  // picked from fewer than B.
  if (B * B < 2 || B > S) {
    showMessage(CString("Number of sensor-beam is out of range?!"));
    return 0;
  }
  cxc::PairLists lists;
  if (!cxc::startPairLists(*this, lists, V, B * B, 0)) return 0;
  // A failure partway keeps the lists of the voxels before it.
  auto failAt = [&] {
    lists.dropUnfinished();
    storeLists(std::move(lists.pairs), std::move(lists.offsets));
    return 0;
  };
  for (int64_t v = 0; v < V; ++v) {
    const CFISrcSnsLf& lf = fwdData->getVoxSnsLfx()[v];
    const std::vector<int64_t> best = cxc::strongestSensors(lf, B);
    for (int64_t a : best) {
      for (int64_t b : best) {
        // The kinds follow the sensors' positions, as the pair data were made: kinds by strength
        // order would fit a sum's data with a difference's lead field.
        const int kind = cxc::pairKind(cxcOperator, a, b, cxc::kWaveFamily);
        // A negative kind means the operator cannot be applied to the pair; the whole making of
        // lists stops there, and the pairs already pushed for this voxel are dropped.
        if (kind < 0) return failAt();
        lists.pairs.push_back({static_cast<int32_t>(a), static_cast<int32_t>(b), kind});
      }
    }
    lists.endVoxel();
    updateProgressInf(V, v);
  }
  return storeLists(std::move(lists.pairs), std::move(lists.offsets));
}

const CCxcPair* CMEGCxcSrcPrcs07MomBcm::pairsOf(int64_t v, int64_t& n) const {
  return cxc::voxelPairs(m_pairs, m_pairOffset, v, n);
}

bool CMEGCxcSrcPrcs07MomBcm::voxelUsable(int64_t v) const {
  return cxc::voxelUsable(m_usable, pairVoxels(), fwdData, v);
}

// Checks the sample window of a class: class 1 has the control window, classes 0 and 2 the active
// one. Both ends belong to the window, so with 100 samples 0 to 99 passes and 0 to 100 fails.
int CMEGCxcSrcPrcs07MomBcm::checkSelect4Class(const CSnsCohDataqv* data, int cls) const {
  if (data == nullptr || cls < 0 || cls > 2) return 0;
  const int64_t first = cls == 1 ? controlStart : activeStart, last = cls == 1 ? controlEnd : activeEnd;
  return first >= 0 && last >= first && last < data->timeTotal ? 1 : 0;
}

const CSnsCohDataqv* CMEGCxcSrcPrcs07MomBcm::classData(int cls) const {
  return cls >= 0 && cls <= 2 ? m_data[cls] : nullptr;
}

// Ties one class of a trial's pair data to the scan. The pair lists hold sensor positions, not
// channel names, so the data must list their channels in the order of the lead field.
int CMEGCxcSrcPrcs07MomBcm::checkMatch4TrlCxC_SrcLfdCxC(CMDTrialqv* trial, int cls, bool check) {
  if (trial == nullptr || cls < 0 || cls > 2) return 0;
  // Cleared before any test, so a refused trial cannot leave the data of the previous one in use.
  m_data[cls] = nullptr;
  snsCohFace = trial->getCoherenceFaceqvTime(false);
  if (snsCohFace == nullptr || snsCohFace->cohData[cls] == nullptr) return 0;
  const CSnsCohDataqv* d = snsCohFace->cohData[cls];
  if (d->chnlTypeID != 1) {  // 1: MEG sensors
    showMessage(CString("Only MEG sensors are currently used for creating source imaging!!"));
    return 0;
  }
  if (fwdData == nullptr || fwdData->getVoxSnsLfx() == nullptr) return 0;
  const CFISrcSnsLf& lf0 = fwdData->getVoxSnsLfx()[0];
  const int64_t S = lf0.numSns;
  // Without the full check the matrix only has to be large enough for the positions in the lists;
  // with it, the size and the channel order must agree exactly.
  bool ok = d->matrices != nullptr && d->rowTotal >= S && d->columnTotal >= S;
  if (ok && check) {
    ok = d->rowTotal == S && d->columnTotal == S;
    // Row channels are read from column 0 and column channels from row 0, which covers the matrix
    // with 2 * S comparisons. Row 0 is tested for null at i = 0, before its cells are read.
    for (int64_t i = 0; ok && i < S; ++i)
      ok = d->matrices[i] != nullptr && d->matrices[i][0].rowChannel == lf0.snsLf[i].chnlID &&
           d->matrices[0][i].colChannel == lf0.snsLf[i].chnlID;
    // The forward channels were chosen with the same good-sensor rule as the pair data.
    ok = ok && fwdData->getFwChnl(false) != nullptr && fwdData->getFwChnl(false)->goodOnly == d->goodChannelOnly;
  }
  // The pair lists were made with the operator of these data.
  if (ok) ok = pairVoxels() == fwdData->getNumSrc() && d->operatorIndex == cxcOperator;
  if (!ok) {
    showMessage(CString("The  sensors in Forward-Inverse and the channel-cross data do not match!?"));
    snsCohFace = nullptr;
    return 0;
  }
  m_data[cls] = d;
  // A divisor of 1 leaves the data as they are until normTrlChnlCxc sets another, and it removes
  // the one from an earlier trial.
  m_divisor[cls] = 1.0;
  return 1;
}

// Finds the root mean square over all channel pairs and all samples, not only the selected window.
// The data stay unchanged; pickVoxel divides by the result as it copies.
int CMEGCxcSrcPrcs07MomBcm::normTrlChnlCxc(CMDTrialqv* trial, int cls) {
  if (trial == nullptr || cls < 0 || cls > 2 || m_data[cls] == nullptr) return 0;
  const CSnsCohDataqv* d = m_data[cls];
  // Totals can outlive the matrices they described (setChnlRowCol releases them).
  if (d->matrices == nullptr) return 0;
  double sum = 0.0;
  int64_t n = 0;
  for (int64_t r = 0; r < d->rowTotal; ++r) {
    if (d->matrices[r] == nullptr) continue;
    for (int64_t c = 0; c < d->columnTotal; ++c) {
      const CWavChnlChnlDataqv& cell = d->matrices[r][c];
      for (int64_t t = 0; t < cell.count; ++t) sum += cell.data[t] * cell.data[t];
      n += cell.count;
    }
  }
  // Values 3 and 4 give sum 25 and n = 2, hence sqrt(12.5), about 3.54.
  const double rms = n > 0 ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
  // Data of zeros, no data, or a sum that is not finite would spoil the division in pickVoxel, so
  // the divisor falls back to 1.
  m_divisor[cls] = rms > 0.0 && std::isfinite(rms) ? rms : 1.0;
  return 1;
}

// Tries the fit of each voxel once before any trial is read, so that voxels without a workable fit
// are marked beforehand. Pair lists must exist for exactly the voxels of the grid.
int CMEGCxcSrcPrcs07MomBcm::_07aInitSrcSnsLfGrd4MomBcm() {
  failedVoxels = 0;
  if (fwdData == nullptr || fwdData->getVoxSnsLfx() == nullptr || pairVoxels() != fwdData->getNumSrc() ||
      components() < 1)
    return 0;
  int64_t usable = 0;
  for (int64_t v = 0; v < pairVoxels(); ++v) {
    // A voxel put out counts neither as failed nor as usable, so failedVoxels tells only of fits
    // that could not be made.
    if (fwdData->getVoxSnsLfx()[v].isVoxOut()) continue;
    int64_t n = 0;
    const CCxcPair* p = pairsOf(v, n);
    // This fit serves only as a test and is thrown away; pickVoxel prepares its own with the same
    // arguments.
    CCxcVoxelFit fit;
    if (!fit.prepare(fwdData->getVoxSnsLfx()[v], p, n, false, &m_unitScale)) {
      m_usable[static_cast<size_t>(v)] = 0;
      ++failedVoxels;
    } else {
      ++usable;
    }
  }
  // With every voxel put out (by the dewar stencil, or by fits that cannot be made) a scan
  // would only give images of zeros.
  if (usable == 0) {
    showMessage(CString("No qualified source cube!?"));
    return 0;
  }
  return 1;
}

int CMEGCxcSrcPrcs07MomBcm::_07bCheckSetTrlCxcData4MomBcm(CMDTrialqv* trial, int cls, bool check) {
  // Every class the scan uses is taken from the trial at once.
  const bool use[3] = {true, useControl != 0, computeActCtl != 0};
  // All three classes are cleared first, so data of two trials cannot be mixed when a later class
  // fails.
  for (int c = 0; c < 3; ++c) m_data[c] = nullptr;
  for (int c = 0; c < 3; ++c) {
    // The class asked for is taken even if the settings leave it out: with control off, cls = 1
    // still loads the control data.
    if (!use[c] && c != cls) continue;
    if (!checkMatch4TrlCxC_SrcLfdCxC(trial, c, check)) return 0;
    if (normalizeCxc && !normTrlChnlCxc(trial, c)) return 0;
  }
  return 1;
}

// Prepares the fit of one voxel and copies its samples for the class window. Results go only into
// w, so the caller decides how many voxels are held at once; after a 0, w may be partly filled and
// must not be used.
int CMEGCxcSrcPrcs07MomBcm::pickVoxel(CCxcVoxelWork& w, int cls, int64_t voxel) const {
  const CSnsCohDataqv* d = classData(cls);
  if (d == nullptr || !voxelUsable(voxel) || !checkSelect4Class(d, cls)) return 0;
  int64_t n = 0;
  const CCxcPair* p = pairsOf(voxel, n);
  if (n < 1 || !w.fit.prepare(fwdData->getVoxSnsLfx()[voxel], p, n, false, &m_unitScale)) return 0;
  const int64_t first = cls == 1 ? controlStart : activeStart, last = cls == 1 ? controlEnd : activeEnd;
  // Both ends count: samples 10 to 12 make 3 rows.
  const int64_t T = last - first + 1;
  w.voxel = voxel;
  w.rows = T;
  w.pairs = n;
  // Each buffer is row by row in time, with n pair values, 3 moments or 6 covariances per row.
  // assign also clears what an earlier voxel left.
  w.measured.assign(static_cast<size_t>(T * n), 0.0);
  w.computed.assign(static_cast<size_t>(T * n), 0.0);
  w.moments.assign(static_cast<size_t>(T * 3), 0.0);
  w.covariances.assign(static_cast<size_t>(T * 6), 0.0);
  const double scale = 1.0 / m_divisor[cls];
  // The positions a and b index the matrix directly, so they are held against its size before each
  // read.
  for (int64_t k = 0; k < n; ++k) {
    if (d->matrices == nullptr || p[k].a >= d->rowTotal || p[k].b >= d->columnTotal || d->matrices[p[k].a] == nullptr)
      return 0;
    const CWavChnlChnlDataqv& cell = d->matrices[p[k].a][p[k].b];
    if (cell.data == nullptr || cell.count <= last) return 0;
    // Row 0 is the first sample of the window, not of the trial. With n = 4, t = 2 and k = 1 the
    // value goes to index 9 and comes from sample first + 2.
    for (int64_t t = 0; t < T; ++t) w.measured[static_cast<size_t>(t * n + k)] = cell.data[first + t] * scale;
  }
  return 1;
}

// Solves one time row of a voxel that pickVoxel has filled. The computed values it writes are what
// scoreRow compares with the measured ones.
int CMEGCxcSrcPrcs07MomBcm::momentRow(CCxcVoxelWork& w, int64_t row) const {
  if (row < 0 || row >= w.rows || w.pairs < 1) return 0;
  const size_t r = static_cast<size_t>(row);
  // With 50 pairs, row 2 starts at 100 in the measured and computed values, at 6 in the moments
  // and at 12 in the covariances.
  w.fit.solve(w.measured.data() + r * w.pairs, w.computed.data() + r * w.pairs, w.moments.data() + r * 3,
              w.covariances.data() + r * 6);
  return 1;
}

// Scores the agreement of one row. momentRow must have run for the same row, as the computed
// values are zeros until then. On entry count is the room in values, on return the number written.
int CMEGCxcSrcPrcs07MomBcm::scoreRow(CCxcVoxelWork& w, int64_t row, int64_t& count, double* values) const {
  if (row < 0 || row >= w.rows || w.pairs < 1 || values == nullptr || count < kValues) return 0;
  const size_t n = static_cast<size_t>(w.pairs), r = static_cast<size_t>(row);
  // The matcher gets copies, so the rows in w stay as they were whatever it does with them.
  w.m.assign(w.measured.begin() + r * n, w.measured.begin() + (r + 1) * n);
  w.c.assign(w.computed.begin() + r * n, w.computed.begin() + (r + 1) * n);
  int64_t made = 0;
  double results[CSrcSnsAmpMatch::kResults] = {};
  if (w.match.m_bPickSns)
    w.match.patternMatch02KeySns(w.pairs, w.m.data(), w.c.data(), made, results);
  else
    w.match.patternMatch01AllSns(w.pairs, w.m.data(), w.c.data(), made, results);
  // An incomplete set of results is refused before anything is written to values or count.
  if (made != CSrcSnsAmpMatch::kResults) return 0;
  std::copy(results, results + made, values);
  count = made;
  return 1;
}

// Fills the member work record for one voxel; -1 takes the voxel already held there, for instance
// with another class.
int CMEGCxcSrcPrcs07MomBcm::_07cPickSrcSnsTrlCxcData4MomBcm(CMDTrialqv* trial, int cls, int64_t voxel) {
  if (trial == nullptr) return 0;
  if (voxel == -1) voxel = work.voxel;
  // The match settings are copied at this point, so later changes to patternMatch reach the
  // scoring only after another call.
  work.match = patternMatch;
  return pickVoxel(work, cls, voxel);
}

int CMEGCxcSrcPrcs07MomBcm::_08aCheckInitLfdPickSns() {
  int64_t most = 0;
  for (int64_t v = 0; v < pairVoxels(); ++v) most = std::max(most, m_pairOffset[v + 1] - m_pairOffset[v]);
  // Key sensors are picked only with more than 3 pairs and more than 3 key sensors; the count
  // passed on is capped at the longest list.
  if (most <= 3 || keySensors <= 3) return 0;
  return patternMatch.checkInitPickData(most, std::min(keySensors, most));
}

int CMEGCxcSrcPrcs07MomBcm::_08bGetMom_LfPickSnsBcm(int64_t voxel, int64_t row) {
  // Only the voxel last loaded by _07cPickSrcSnsTrlCxcData4MomBcm can be solved; another index
  // gives 0 and does not load it.
  return voxel == work.voxel ? momentRow(work, row) : 0;
}

int CMEGCxcSrcPrcs07MomBcm::lfdPickSnsSpctmGof(int64_t voxel, int64_t row, int64_t& count, double* values) {
  return voxel == work.voxel ? scoreRow(work, row, count, values) : 0;
}

// Sets the matcher's counts from the longest pair list and the key-sensor count, so the lists must
// be made first.
int CMEGCxcSrcPrcs07MomBcm::checkPatternMatchParam() {
  int64_t pairs = 0;
  for (int64_t v = 0; v < pairVoxels(); ++v) pairs = std::max(pairs, m_pairOffset[v + 1] - m_pairOffset[v]);
  const CMDataTimeInverseqv* settings = m_invSettings.get();
  patternMatch.m_bPickSns = keySensorMatch;
  patternMatch.m_nSns = settings != nullptr ? settings->m_nTotalSns : 0;
  patternMatch.m_nKeySns = keySensors;
  patternMatch.m_nTotalSelect = pairs;
  patternMatch.m_nKeySelect = keySensors * keySensors;
  // K key sensors stand for K * K pairs. With lists of 900 pairs, 12 key sensors pick 144 and the
  // key match stays; 30 would pick all 900, so the match falls back to all pairs and the result is
  // 0.
  if (keySensorMatch && keySensors * keySensors >= pairs) {
    patternMatch.m_nKeySelect = pairs;
    keySensorMatch = 0;
    patternMatch.m_bPickSns = 0;
    if (!autoConfirm) {
      patternMatch.setupPatternMatchx(pairs, keySensors, nullptr);
    } else {
      // A modal dialog from the scan worker would build widgets off the user-interface thread.
      if (pairs > 3) patternMatch.m_nSns = pairs;
      if (keySensors > 3) patternMatch.m_nKeySns = keySensors;
    }
    return 0;
  }
  patternMatch.ccgCmpSelect(-1);
  return 1;
}

CString CMEGCxcSrcPrcs07MomBcm::getSettingInfo() const {
  return srcscan::scanSettingNote(normalSrcSnsLfd, srcScanType, srcScanType2, selectedTrial, multiTrialSum,
                                  recordedTrialsOnly, m_nInvMethod, svdFace.m_nSvdType, markerData);
}

// With no image or no trial nothing is attached and the result is 0.
int CMEGCxcSrcPrcs07MomBcm::addNewFnctVlum2Trial(CVolumSourcImagqv* image, CMDTrialqv* trial, const CString& name) {
  if (image == nullptr || trial == nullptr) return 0;
  return srcscan::attachImageToTrial(image, trial, srcscan::trialImageName(megData, name), true);
}

int CMEGCxcSrcPrcs07MomBcm::addImage2Sum(const CVolumSourcImagqv* image, CVolumSourcImagqv* sum) {
  return srcscan::addImageToSum(image, sum);
}

int CMEGCxcSrcPrcs07MomBcm::_99addSamSum2TrlSum(CVolumSourcImagqv* a, CVolumSourcImagqv* b, CVolumSourcImagqv* c,
                                                CMDTrialqv* trial, int count) {
  return srcscan::attachSumImages(*this, a, b, c, trial, count, true);
}
