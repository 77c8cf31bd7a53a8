/*
 * Scans a trial's spectra voxel by voxel for source images and runs that scan over the current
 * trial, all trials or the trials of a marker class. The full run prepares the lead fields and
 * inverse data first, then takes the trials in turn; for a trial, up to three images (active,
 * control, active minus control) are made, scanned, added to the run's sums and attached. The
 * settings and most of the working state live in the pipeline object, which has to be set before a
 * scan; the voxel work itself is done there too. A shared stop flag is looked at between trials
 * and is handed down to the voxel scan.
 */
#include "source/cai_engines/meg_cell_assemble_image_spectrum/MEGVlmScnSpctm.h"

#include "core/markers/MarkerData.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/CaiScanRoot.h"
#include "source/cai_engines/source_scan_basic_process/ScanImageSums.h"
#include "source/cai_engines/source_scan_basic_process/ScanNotes.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrials.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process_spectrum/MEGSpctmSrcPrcs.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>

// Keeps the bare pointer, so the pipeline has to outlive every later call that uses it.
int CMEGVlmScnSpctm::setSettings(CMEGSpctmSrcPrcsqv* pipeline) {
  m_pPipeline = pipeline;
  return 1;
}

// Builds the settings text stored with an image. With a pipeline the text is appended to what the
// note already holds; without one the note is replaced and the answer is 0.
int CMEGVlmScnSpctm::getSrcCmpNote(CString& note) const {
  const CMEGSpctmSrcPrcsqv* p = m_pPipeline;
  if (p == nullptr) {
    note = CString("No information is available");
    return 0;
  }
  CString line;
  srcscan::appendForwardNote(note, p);
  line.Format("Inv mode:%d \n", static_cast<int>(p->inverse.m_nInvType));
  note += line;
  // Inverse data may not exist yet when a note is asked for. This block is then left out, and the
  // sensor line further down prints zeros in its place.
  if (p->invData != nullptr) {
    line.Format("Inv data type:%d \n", static_cast<int>(p->invData->m_nBeamMode));
    note += line;
    // The beam is as wide as the inverse data's key sensors (the beam-pick helpers' width).
    line.Format("Sns Fwd:%I64d Inv:%I64d Beam:%I64d\n", p->fwdData != nullptr ? p->fwdData->getNumSns() : int64_t{0},
                p->invData->getNumSns(), static_cast<int64_t>(p->invData->m_nKeySns));
    note += line;
    line.Format("Sort Nml:%d vect:%d total:%d\n", static_cast<int>(p->invData->m_nNormalSns),
                static_cast<int>(p->invData->m_nVectorSns), static_cast<int>(p->invData->m_nTotalSns));
    note += line;
  }
  srcscan::appendScanSettings(note, p->normVoxLfRms, p->scanKind, p->imageType, p->sumTrialIndex, p->multiTrialSum,
                              p->recordedTrialsOnly);
  line.Format("Spectral Class %d Spectral data type:%d \n", p->spectralClass, p->dataType);
  note += line;
  srcscan::appendInverseSettings(note, p->matrixWork.m_nInvMethod, p->svdFace.m_nSvdType);
  // The pair type is the fit's; spectra are neither zoomed nor gradiometer-subtracted here.
  line.Format("CxC type:%d PM Zoom:%d GrdMinus:%d \n", static_cast<int>(p->patternFit.m_nPairType), 0, 0);
  note += line;
  srcscan::appendTriggerShift(note, p->markerData);
  // PM and GOF are both derived from the image type: type 0 prints 1 for each, any other type
  // prints 0.
  line.Format("Source analysis: phase:%d, PM:%d CGC:%d GOF:%d \n", p->sourcePhaseMatch, p->imageType == 0 ? 1 : 0,
              p->keepSourceMoment, p->imageType == 0 ? 1 : 0);
  note += line;
  // The fit's mean removal serves its covariance measures (DC4Cov) and its correlations.
  line.Format("Source analysis DC4Cov:%d remove mean:%d remove negative:%d \n",
              static_cast<int>(p->patternFit.m_bRemoveMean), static_cast<int>(p->patternFit.m_bRemoveMean),
              static_cast<int>(p->patternFit.m_bRemoveNegative));
  note += line;
  line.Format("Source analysis: pick Keysensor:%d inverse sensors:%I64d Pattern Match sensors:%I64d \n",
              static_cast<int>(p->patternFit.m_bPickSns), p->invData != nullptr ? p->invData->getNumSns() : int64_t{0},
              p->invData != nullptr ? p->invData->m_nKeySns : int64_t{0});
  note += line;
  // The matcher keeps its texts as they are made: a copy makes them.
  auto match = p->patternFit;
  line.Format(" %s \n", match.getInfo4SrcSnsAmpMatch());
  note += line;
  line.Format(" %s \n", match.getInfo4CrlCovGof());
  note += line;
  return 1;
}

// Returns the row counts by which accumulated slices are divided, or null when the split is
// refused. The pointer leads into m_divisors, so it holds until the next successful call replaces
// that vector.
const double* CMEGVlmScnSpctm::checkGetAcmNum(int64_t rows, int64_t slices, int64_t& remainder, int64_t) {
  // Works on a copy, so that a refused split leaves the caller's remainder and the stored divisors
  // as they were.
  int64_t r = remainder;
  std::vector<double> d = CMEGSpctmSrcPrcsqv::acumDivisors(rows, slices, r);
  if (d.empty()) return nullptr;
  remainder = r;
  m_divisors = std::move(d);
  return m_divisors.data();
}

// A positive setting is capped at 64, so 100 gives 64; zero or a negative value takes the shared
// default.
int CMEGVlmScnSpctm::scanThreads() const { return threads > 0 ? std::min(threads, 64) : srcscan::defaultScanThreads(); }

// Common body of the six scans below, which differ in scan kind, time mode and texts. The kind
// argument picks the spectra (0 active, 1 control, 2 active minus control), while scanKind picks
// the algorithm.
int CMEGVlmScnSpctm::scan(CMDTrialqv* trial, int kind, CVolumSourcImagqv* image, int scanKind, bool acum,
                          const char* prefix, const char* suffix) {
  CMEGSpctmSrcPrcsqv* p = m_pPipeline;
  if (p == nullptr) return 0;
  // Set before the arguments are checked, so a refused call changes the prefix too.
  p->progressPrefix = CString(prefix);
  if (trial == nullptr || image == nullptr || image->getTimeVoxelPt() == nullptr || p->invData == nullptr ||
      p->invData->getVxlSnsLfPt() == nullptr)
    return 0;
  // The voxel scan gets neither the algorithm nor the time mode as an argument, so both are put
  // into the pipeline for the call. The caller's values go back before the result is looked at,
  // which restores them after a failed scan as well.
  const int32_t keepKind = p->scanKind, keepAcum = p->accumulate;
  p->scanKind = scanKind;
  p->accumulate = acum ? 1 : 0;
  const int done = p->scanTrialSpectra(trial, kind, image, scanThreads(), &stop);
  p->scanKind = keepKind;
  p->accumulate = keepAcum;
  if (!done) return 0;
  // The suffix names the scan that filled the image, so it is added after success.
  image->notes += CString(suffix);
  return 1;
}

int CMEGVlmScnSpctm02aLfdPickSns::lfdSnsSpctmSrcScan2RealTime(CMDTrialqv* trial, int kind, CVolumSourcImagqv* image) {
  return scan(trial, kind, image, 0, false, "Volumetrical LfSpctm Realtime source-imaging: ", "Rtm Lfd-pick");
}
int CMEGVlmScnSpctm02aLfdPickSns::lfdSnsSpctmSrcScan2Acum(CMDTrialqv* trial, int kind, CVolumSourcImagqv* image) {
  return scan(trial, kind, image, 0, true, "Volumetrical LfSpctm Acum source-imaging: ", "Acm Lfd-pick");
}
int CMEGVlmScnSpctm02bBcmPickSns::bcmSnsSpctmSrcScan2RealTime(CMDTrialqv* trial, int kind, CVolumSourcImagqv* image) {
  return scan(trial, kind, image, 1, false, "BcmSpctm Realtime source-imaging: ", "Rtm Bcm-pick");
}
int CMEGVlmScnSpctm02bBcmPickSns::bcmSnsSpctmSrcScan2Acum(CMDTrialqv* trial, int kind, CVolumSourcImagqv* image) {
  return scan(trial, kind, image, 1, true, "Volumetrical BcmSpctm Acum source-imaging: ", "Acm Bcm-pick");
}
// The progress prefix equals that of the real-time scan of kind 1; the note suffix is what tells
// the two images apart.
int CMEGVlmScnSpctm02cBcmPickCxC::bcmCxCSpctmSrcScan2RealTime(CMDTrialqv* trial, int kind, CVolumSourcImagqv* image) {
  return scan(trial, kind, image, 2, false, "BcmSpctm Realtime source-imaging: ", "Rtm BCxc-pick");
}
int CMEGVlmScnSpctm02cBcmPickCxC::bcmCxCSpctmSrcScan2Acum(CMDTrialqv* trial, int kind, CVolumSourcImagqv* image) {
  return scan(trial, kind, image, 2, true, "Volumetrical BcmSpctm Acum source-imaging: ", "Acm BCxc-pick");
}

// Checks the trial's spectra for this kind, then picks the scan from the pipeline's scanKind and
// accumulate. An unknown scanKind is reported here as well as at set-up, because this method can
// be called without the set-up.
int CMEGVlmScnSpctm04setScanStore::selectGridScan4TrlSam(CMDTrialqv* trial, int kind, CVolumSourcImagqv* image) {
  CMEGSpctmSrcPrcsqv* p = m_pPipeline;
  if (p == nullptr || !p->checkTrlSpctmData4SrcScn(trial, kind, true)) return 0;
  const bool acum = p->accumulate != 0;
  switch (p->scanKind) {
    case 0: return acum ? lfdSnsSpctmSrcScan2Acum(trial, kind, image) : lfdSnsSpctmSrcScan2RealTime(trial, kind, image);
    case 1: return acum ? bcmSnsSpctmSrcScan2Acum(trial, kind, image) : bcmSnsSpctmSrcScan2RealTime(trial, kind, image);
    case 2: return acum ? bcmCxCSpctmSrcScan2Acum(trial, kind, image) : bcmCxCSpctmSrcScan2RealTime(trial, kind, image);
    default: p->showMessage(CString("This algorithm is not availble")); return 0;
  }
}

// Makes an empty image sized for the kind's window, whose ends are both included: a selection from
// 100 to 199 has 100 rows. Accumulating limits the slices to the rows there are, so 30 requested
// slices stay 30 but 250 become 100. Kind 2 uses the active window. The caller owns the image, and
// null means an empty window or a failed allocation of the image.
CVolumSourcImagqv* CMEGVlmScnSpctm08aTrialScan::newImage(int kind) {
  CMEGSpctmSrcPrcsqv* p = m_pPipeline;
  const int64_t* s = kind == 1 ? p->controlSelect : p->activeSelect;
  const int64_t rows = s[1] - s[0] + 1;
  if (rows < 1) return nullptr;
  return p->_91getSam4Default(-1, p->accumulate ? std::min(p->srcTimeSlices, rows) : rows);
}

// Scans one trial for the wanted kinds. A trial turned away by the good or recorded filter answers
// 0, so the caller does not count it as succeeded. The sum pointers may be null, which skips the
// summing.
int CMEGVlmScnSpctm08aTrialScan::checkTrlSpctmSelectScan(CMDTrialqv* trial, CVolumSourcImagqv* actSum,
                                                         CVolumSourcImagqv* ctlSum, CVolumSourcImagqv* macSum) {
  CMEGSpctmSrcPrcsqv* p = m_pPipeline;
  if (p == nullptr || trial == nullptr) return 0;
  if (p->goodTrialsOnly && !trial->isGoodTrial()) return 0;
  // The current trial (mode 0) was chosen directly, so it may be virtual even when recorded trials
  // are asked for.
  if (p->recordedTrialsOnly && p->trialSelectMode != 0 && trial->isVirtualTrial()) return 0;
  static const char* const labels[3] = {"Act", "Ctl", "Mac"};
  static const char* const names[3] = {"Spectral source scan Act", "Spectral source scan Ctl",
                                       "Spectral source scan Act-Ctl"};
  const bool scanned[3] = {true, p->computeControl != 0, p->computeActCtl != 0};
  CVolumSourcImagqv* const sums[3] = {actSum, ctlSum, macSum};
  std::unique_ptr<CVolumSourcImagqv> images[3];
  // Each kind's image goes to its sum and the trial before the next kind is scanned: a later
  // kind that fails leaves the earlier images attached.
  for (int kind = 0; kind < 3; ++kind) {
    if (!scanned[kind]) continue;
    if (!p->_06bCheckSetTrlSpctmData4MomBcm(trial, kind, true)) return 0;
    images[kind].reset(newImage(kind));
    if (!images[kind]) return 0;
    getSrcCmpNote(images[kind]->notes);
    appendScanChannelNote(p, images[kind]->notes);
    images[kind]->notes += CString(labels[kind]);
    if (!selectGridScan4TrlSam(trial, kind, images[kind].get())) return 0;
    // Summing comes before attaching, because release() empties the pointer that the sum reads
    // from.
    if (sums[kind] != nullptr) CMEGSpctmSrcPrcsqv::addImage2Sum(images[kind].get(), sums[kind]);
    // Ownership passes to the trial when the attach succeeds; otherwise the unique_ptr still holds
    // the image and frees it.
    if (p->addNewFnctVlum2Trial(images[kind].get(), trial, CString(names[kind]))) images[kind].release();
  }
  return 1;
}

// Finds the first trial that the selection can scan. A dataset with one trial switches the
// pipeline to the current-trial mode, and that setting stays changed afterwards.
int CMEGVlmScnSpctm08bDatasetScan::getCheck1stTrl4InitFwdInvData() {
  CMEGSpctmSrcPrcsqv* p = m_pPipeline;
  if (p == nullptr) return 0;
  p->updateMEGdata();
  if (p->megData != nullptr && p->megData->getTotalTrial() == 1) p->trialSelectMode = 0;
  return p->findFirstTrl4SrcScan(nullptr, nullptr, nullptr);
}

// Runs the pass over the selected trials and needs the set-up done beforehand. A return of 1 means
// that the pass ran to its end, not that every trial succeeded: with 2 good trials out of 5, modes
// 1 and 2 still answer 1 and the text gives the 2.
int CMEGVlmScnSpctm08bDatasetScan::gridSrcScan01AllTrials() {
  CMEGSpctmSrcPrcsqv* p = m_pPipeline;
  scannedTrials = succeededTrials = 0;
  if (p == nullptr || !p->updateMEGdata()) return 0;
  p->failedVoxels = 0;
  CMEGDataqv* data = p->megData;
  const int total = data->getTotalTrial();
  if (total == 1) p->trialSelectMode = 0;
  const int mode = p->trialSelectMode;
  std::unique_ptr<CVolumSourcImagqv> sums[3];
  // Sums make sense over several trials, so mode 0 makes none. They are held by unique_ptr, so the
  // early returns below free them.
  if (p->multiTrialSum && mode != 0) {
    static const char* const labels[3] = {"Sum Act", "Sum Ctl", "Sum Act-Ctl"};
    const bool wanted[3] = {true, p->computeControl != 0, p->computeActCtl != 0};
    for (int kind = 0; kind < 3; ++kind) {
      if (!wanted[kind]) continue;
      sums[kind].reset(newImage(kind));
      if (!sums[kind]) return 0;
      getSrcCmpNote(sums[kind]->notes);
      sums[kind]->notes += CString(labels[kind]);
    }
  }
  // The storing trial takes the sums and is not scanned itself.
  bool rented = false;
  CString refused;
  if (!srcscan::rentSumTrial(data, p->multiTrialSum && mode != 0, p->sumTrialIndex, p->sumTrial, rented, refused)) {
    p->showMessage(refused);
    report = refused;
    p->setDlgInfo(refused);
    return 0;
  }
  // Raised after the last early return, so that every path from here on reaches the line that
  // clears it.
  processing = 1;
  // Trials of a stored dataset are opened one at a time, each unloading the one before; the
  // trial scanned last stays current. It is kept by index and asked for again when the pass and
  // the sum trial's return are over.
  const int before = data->getCurrentTrialIndx();
  int last = -1;
  // A trial that cannot be opened is not counted at all; one that opens but is refused or fails
  // counts as scanned, not as succeeded.
  auto scanTrial = [&](int index) {
    CMDTrialqv* trial = p->trialAt(index);
    if (trial == nullptr) return;
    last = index;
    ++scannedTrials;
    if (checkTrlSpctmSelectScan(trial, sums[0].get(), sums[1].get(), sums[2].get())) ++succeededTrials;
  };
  bool done = false;
  CString text;
  // The current trial is scanned as the pipeline holds it, without being opened by index, so last
  // stays -1.
  if (mode == 0) {
    ++scannedTrials;
    CMDTrialqv* trial = p->mdTrial;
    done = trial != nullptr && checkTrlSpctmSelectScan(trial, nullptr, nullptr, nullptr);
    if (done) {
      succeededTrials = 1;
      text.Format("Sptcm-source scan for trial %s with %s has done!", trial->getTrialName(), p->methodNote);
    }
  } else if (mode == 1) {
    for (int i = 0; i < total && !stop.load(); ++i)
      if (p->trialEligible(i)) scanTrial(i);
    done = true;
    text.Format("Spectral source scan for %d out of %d have been done successfully  with %s",
                static_cast<int>(succeededTrials), total, p->methodNote);
  } else if (mode == 2 && p->markerData != nullptr) {
    p->trgMarkCount = p->markerData->getTotalTrgMrkPts();
    for (int64_t j = 0; j < p->trgMarkCount && !stop.load(); ++j) {
      // Set before the trial is checked and scanned, so that the pipeline already points to the
      // mark being worked on.
      p->currentMark = j;
      const int d = p->markerData->getTrgMrkTrial(static_cast<int>(j));
      if (p->trialEligible(d)) scanTrial(d);
    }
    done = true;
    text.Format("Spectral source scan for %s (%d trials) have been done sucessfully with %s ",
                p->markerData->getName(), static_cast<int>(succeededTrials), p->methodNote);
  } else if (mode != 2) {
    p->showMessage(CString("Selected trial-trigger error!"));
  }
  // The pipeline's count takes the succeeded trials, whereas this object's scannedTrials includes
  // the failed ones.
  p->scannedTrials = succeededTrials;
  // Read once, so that the text, the handling of the sums and the result agree even if the flag
  // changes meanwhile.
  const bool stopped = stop.load() != 0;
  if (stopped) {
    // Nothing of the stopped trial was attached; the sums are incomplete and are dropped.
    text.Format("Spectral source scan stopped after %d of the trials (%d done).", static_cast<int>(scannedTrials),
                static_cast<int>(succeededTrials));
    done = false;
  } else if (done && p->failedVoxels > 0) {
    CString more;
    more.Format(" %I64d voxel scans failed and stayed 0.", p->failedVoxels);
    text += more;
  }
  // With fewer than two succeeded trials the sums are freed at return and the storing trial is
  // simply given back. Otherwise the images are handed over with the trial count; a kind that was
  // not wanted passes null. Clearing sumTrial keeps the return call below from handling the same
  // trial again.
  if (done && p->sumTrial != nullptr && succeededTrials > 1 && sums[0]) {
    p->_99addSamSum2TrlSum(sums[0].release(), sums[1].release(), sums[2].release(), p->sumTrial,
                           static_cast<int>(succeededTrials));
    p->sumTrial = nullptr;
  }
  srcscan::returnSumTrial(data, p->sumTrial);
  p->mdTrial = srcscan::holdCurrentAfterPass(*data, last, before);
  processing = 0;
  // A stopped run keeps its own text, which says how far it got.
  if (!done && !stopped) text = CString("Spectral source scan error!");
  report = text;
  p->setDlgInfo(text);
  return done ? 1 : 0;
}

// Prepares everything the pass relies on. The order matters: settings are checked before data is
// touched, a first trial must be found before the lead fields are made, and the lead fields must
// exist before they are copied to the inverse data. The first failing step ends the set-up.
int CMEGVlmScnSpctmqv::gridSrcScanInit() {
  CMEGSpctmSrcPrcsqv* p = m_pPipeline;
  if (p == nullptr) return 0;
  if (p->scanKind < 0 || p->scanKind > 2) {
    p->showMessage(CString("This algorithm is not availble"));
    return 0;
  }
  if (!p->setSpctmSrcScanImgType(-1)) return 0;
  if (!p->checkMEGDataSpctmSelect4srcScan() || !p->updateMEGdata()) return 0;
  if (!getCheck1stTrl4InitFwdInvData() || !p->grdSrcDewar2VoxSnsLfx() || !p->fwdVoxSnsLf2InvsVoxSnsLf()) return 0;
  return p->_06aInitSrcSnsLfGrd4MomBcm();
}

int CMEGVlmScnSpctmqv::gridSrcScan() {
  CMEGSpctmSrcPrcsqv* p = m_pPipeline;
  if (p == nullptr) return 0;
  // Cleared before the set-up, so an earlier stop does not end this run, while a stop raised
  // during the set-up is still seen by the pass.
  stop = 0;
  if (!gridSrcScanInit()) {
    p->showMessage(CString("Initializing scan error!"));
    return 0;
  }
  return gridSrcScan01AllTrials();
}
