// The wave channel-by-channel scan engine: the voxel pass in three store modes, the images of a
// trial, the trial loop and the scan entry.
#include "source/cai_engines/meg_cell_assemble_image_cxc/MEGVolumScanCxc.h"

#include "core/markers/MarkerData.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/CaiScanRoot.h"
#include "source/cai_engines/source_scan_basic_process/PairScanTrials.h"
#include "source/cai_engines/source_scan_basic_process/ScanImageSums.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrials.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/meg_beamformer/WaveBeamform.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process_cxc/MEGCxcSrcPrcs.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

using Image = std::unique_ptr<CVolumSourcImagqv>;
// These values are compared with the pipeline's storeMode, bound its range check in
// gridSrcScanInit and index the suffix table at the end of scan, so renumbering them touches all
// three.
enum { kRealTime = 0, kAccumulation = 1, kSequence = 2 };

}  // namespace

CMEGVolumScanCxc::CMEGVolumScanCxc() = default;
CMEGVolumScanCxc::~CMEGVolumScanCxc() = default;

// The beamformer is created on the first call and kept for later ones. Without a pipeline the call
// still returns 1 but initialises nothing, so it has to be repeated after setSettings before a
// beam scan can use the object.
int CMEGVolumScanCxc::initWaveBeamform() {
  if (!m_pWaveBeamform) m_pWaveBeamform.reset(new (std::nothrow) CWaveBeamformqv);
  if (!m_pWaveBeamform) return 0;
  if (m_pPipeline == nullptr) return 1;
  return m_pWaveBeamform->initWaveBeamform(m_pPipeline);
}

// The pointer is kept as given and not deleted here, so the pipeline must outlive the scans. Null
// is accepted; the scan methods test for it and return 0.
int CMEGVolumScanCxc::setSettings(CMEGCxcSrcPrcsqv* pipeline) {
  m_pPipeline = pipeline;
  return 1;
}

// Without a pipeline the note is overwritten; with one the texts are appended, so whatever the
// caller already put in the note stays in front.
int CMEGVolumScanCxc::getSrcCmpNote(CString& note) const {
  if (m_pPipeline == nullptr) {
    note = CString("No information is available");
    return 0;
  }
  note += m_pPipeline->getSettingInfo();
  CSrcSnsAmpMatchqv& match = m_pPipeline->patternMatch;
  note += match.getInfo4SrcSnsAmpMatch();
  note += match.getInfo4CrlCovGof();
  return 1;
}

std::vector<int64_t> CMEGVolumScanCxc::checkGetAcmNum(int64_t R, int64_t S, int64_t& remainder) {
  // No counts (and the remainder as it was) unless the rows exceed the slices.
  if (S >= R) return {};
  return srcscan::accumulationCounts(R, S, remainder);
}

// Splits R rows into S consecutive groups, the last one taking the rest: R = 10 and S = 3 give 3,
// 3, 4. This has to agree with the slice formula in scan, min(j / G, S - 1), or the sums get
// divided by wrong counts.
std::vector<int64_t> CMEGVolumScanCxc::sequenceCounts(int64_t R, int64_t S) {
  if (S < 1 || R < S) return {};
  const int64_t G = R / S;
  std::vector<int64_t> counts(static_cast<size_t>(S), G);
  counts.back() += R - G * S;
  return counts;
}

// An explicit thread count is capped at 64; zero or a negative value means the default.
int CMEGVolumScanCxc::threads() const {
  return m_nThreads > 0 ? std::min(m_nThreads, 64) : srcscan::defaultScanThreads();
}

int CMEGVolumScanCxc02aLfdPickSns::lfdGrdCxcSrcScan2RealTime(CMDTrialqv* trial, int cls, CVolumSourcImagqv* image) {
  return scan(trial, cls, image, kRealTime);
}
int CMEGVolumScanCxc02aLfdPickSns::lfdGrdCxcSrcScan2Acum(CMDTrialqv* trial, int cls, CVolumSourcImagqv* image) {
  return scan(trial, cls, image, kAccumulation);
}
int CMEGVolumScanCxc02aLfdPickSns::lfdGrdCxcSrcScan2Seqnc(CMDTrialqv* trial, int cls, CVolumSourcImagqv* image) {
  return scan(trial, cls, image, kSequence);
}

// Fills one image for one class: voxels are spread over threads, and each voxel runs through all
// active rows before the next is taken. The image is laid out slice by slice, then voxel by voxel
// with P values each, so a record starts at s * V * P + v * P. Returns 0 on unusable input or a
// stop, and 1 even when single voxels failed, which m_nFailedVoxels tells.
int CMEGVolumScanCxc02aLfdPickSns::scan(CMDTrialqv* trial, int cls, CVolumSourcImagqv* image, int mode) {
  CMEGCxcSrcPrcsqv* p = m_pPipeline;
  if (p == nullptr || trial == nullptr || image == nullptr || image->getTimeVoxelPt() == nullptr ||
      p->fwdData == nullptr)
    return 0;
  p->progressCaption = CString(mode == kAccumulation ? "Volumetrical Cxc Acum source-imaging: "
                                                     : "Volumetrical LfSpctm Realtime source-imaging: ");
  const int64_t V = p->pairVoxels(), P = image->getDataPts4Voxel(), S = image->getTimeSliceTotal();
  const int64_t R = p->activeCount, n = CMEGCxcSrcPrcs07MomBcm::kValues;
  // The offsets below are computed from V, so an image with another voxel count would be written
  // at wrong places.
  if (V < 1 || image->getSizeWHD() != V || R < 1) return 0;
  // Real time gives each row its own slice and needs S >= R. The other modes merge rows and need
  // at least one row per slice: 10 rows fit 4 slices, but 4 rows do not fit 10.
  if ((mode == kRealTime && S < R) || (mode != kRealTime && S > R)) return 0;
  // The store checks each write against its record: raw needs n, best-and-sum 2n (+3).
  if (P < (mode == kRealTime ? n : 2 * n)) return 0;
  std::vector<int64_t> counts;
  int64_t remainder = 0;
  // With S equal to R the counts come back empty and the division below is skipped, which is right
  // because each slice then holds a single row.
  if (mode == kAccumulation) counts = checkGetAcmNum(R, S, remainder);
  if (mode == kSequence) counts = sequenceCounts(R, S);
  const int64_t G = mode == kSequence ? R / S : 1;
  // This must come before the workers are set up, since each of them copies voxelStore. Both
  // values are changed in the pipeline itself and are not restored after the scan.
  if (mode == kSequence) {
    // A sequence slice takes G rows: the accumulation count, and room for G in the statistics.
    p->scanStep = G;
    if (p->voxelStore.m_sdSkewKurt.m_nStatSize < G) p->voxelStore.m_sdSkewKurt.m_nStatSize = G;
  }

  // Scratch space of one thread, picked by thread index, so the voxel pass needs no lock for the
  // moments, the row buffer or the failure count.
  struct Worker {
    CCxcVoxelWork work;
    CVoxelProduceStoreqv store;
    std::vector<double> row;
    int64_t failed = 0;
  };
  const int nThreads = threads();
  std::vector<Worker> workers(static_cast<size_t>(nThreads));
  for (Worker& w : workers) {
    w.work.match = p->patternMatch;
    w.store = p->voxelStore;
    w.store.accumulateSelect();
    w.row.assign(static_cast<size_t>(n), 0.0);
  }
  std::atomic<int64_t> done{0};
  const int64_t sliceStride = V * P;
  double* out = image->getTimeVoxelPt();
  // A voxel writes to its own records in the slices and to no other voxel's, which lets the
  // threads share the image without locking. The lambda captures locals by reference, so the pass
  // has to be over before this method goes on.
  const int finished = srcscan::parallelVoxelPass(V, nThreads, 16, &m_bStop, [&](int thread, int64_t v) {
    Worker& w = workers[static_cast<size_t>(thread)];
    // An unusable voxel leaves its image values untouched and is not counted as failed, but it
    // still counts towards the progress.
    if (p->voxelUsable(v)) {
      // The voxel is picked once for the class, and the rows then reuse that state in w.work. For
      // each row momentRow comes before scoreRow, and the first failing step ends the voxel.
      bool ok = p->pickVoxel(w.work, cls, v) != 0;
      for (int64_t j = 0; ok && j < R; ++j) {
        int64_t count = n;
        ok = p->momentRow(w.work, j) && p->scoreRow(w.work, j, count, w.row.data());
        if (!ok) break;
        // With 10 rows, accumulation into 4 slices sends rows 0, 4 and 8 to slice 0 and rows 3 and
        // 7 to slice 3. A sequence of 3 slices has G = 3, so rows 0 to 2 go to slice 0, and row 9,
        // where j / G is 3, is held in slice 2 by the minimum.
        const int64_t s = mode == kRealTime ? j : (mode == kAccumulation ? j % S : std::min(j / G, S - 1));
        const int64_t index = s * sliceStride + v * P;
        ok = (mode == kRealTime ? w.store.srcImgStorRaw(index, image, count, w.row.data())
                                : w.store.srcImgStorBestAcm(index, image, count, w.row.data())) != 0;
      }
      if (!ok) {
        // Nothing partial: the voxel stays 0 in every slice.
        for (int64_t s = 0; s < S; ++s) std::fill(out + s * sliceStride + v * P, out + s * sliceStride + (v + 1) * P, 0.0);
        ++w.failed;
      }
    }
    const int64_t d = ++done;
    // The count covers the voxels of all threads, but thread 0 alone reports it, so the pipeline's
    // progress call is not entered by several threads at once.
    if (thread == 0) p->updateProgressInf(V, d);
  });
  // Failures are added even when the pass was stopped, and they add up over the classes and trials
  // scanned.
  for (const Worker& w : workers) m_nFailedVoxels += w.failed;
  // A stop leaves the image partly filled and its sums undivided. The 0 returned makes
  // checkTrlCxcSelectScan drop it.
  if (!finished) {
    m_bStopped = true;
    return 0;
  }
  if (mode != kRealTime) {
    // The sums of every slice divided once by the rows it received; an empty slice stays 0.
    for (int64_t s = 0; s < S && s < static_cast<int64_t>(counts.size()); ++s) {
      const double c = static_cast<double>(counts[static_cast<size_t>(s)]);
      if (c <= 0) continue;
      for (int64_t v = 0; v < V; ++v) {
        double* record = out + s * sliceStride + v * P;
        // Values 0 to n - 1 hold the best row and stay as they are; the sums in n to 2n - 1 become
        // means. A slice that took rows 0, 4 and 8 is divided by 3.
        for (int64_t k = n; k < 2 * n; ++k) record[k] /= c;
      }
    }
  }
  const char* suffix[3] = {"Cxc Rtm", "Cxc Acm", "Cxc Sqc"};
  appendScanChannelNote(m_pPipeline, image->notes);
  image->notes += CString(suffix[mode]);
  return 1;
}

int CMEGVolumScanCxc05BeamformX::waveBeamFormCxcSrcScan2RealTime(CMDTrialqv* trial, int cls,
                                                                 CVolumSourcImagqv* image) {
  return beamScan(trial, cls, image, false);
}

int CMEGVolumScanCxc05BeamformX::waveBeamFormCxcSrcScan2Acum(CMDTrialqv* trial, int cls, CVolumSourcImagqv* image) {
  return beamScan(trial, cls, image, true);
}

// Counterpart of scan for the wave beamformer, run voxel by voxel on the calling thread. A row
// that fails is skipped and the voxel keeps its other rows, whereas scan clears the whole voxel.
int CMEGVolumScanCxc05BeamformX::beamScan(CMDTrialqv* trial, int cls, CVolumSourcImagqv* image, bool accumulate) {
  CMEGCxcSrcPrcsqv* p = m_pPipeline;
  if (p == nullptr) return 0;
  p->progressCaption = CString(accumulate ? "Volumetrical Volumetrical Wave-beamforming Acum source-imaging: "
                                          : "Volumetrical Wave-beamforming Realtime source-imaging: ");
  CWaveBeamformqv* wb = m_pWaveBeamform.get();
  CMDataTimeInverseqv* inv = wb != nullptr ? wb->getOwnInverse(false) : nullptr;
  if (trial == nullptr || image == nullptr || image->getTimeVoxelPt() == nullptr || inv == nullptr ||
      inv->getVxlSnsLfPt() == nullptr)
    return 0;
  const int64_t V = inv->getNumVxl(), P = image->getDataPts4Voxel(), S = image->getTimeSliceTotal();
  const int64_t R = p->activeCount;
  // P sizes the row buffer and is narrowed to int for the beamformer call below, hence the upper
  // limit.
  if (V < 1 || image->getSizeWHD() != V || R < 1 || P < 1 || P > INT32_MAX) return 0;
  // The same slice rule as in scan: accumulation needs S <= R, real time S >= R.
  if (accumulate ? S > R : S < R) return 0;
  // The beamformer keeps one voxel's matrices at a time: the voxels run on this thread.
  CVoxelProduceStoreqv store = p->voxelStore;
  store.accumulateSelect();
  std::vector<double> row;
  try {
    row.assign(static_cast<size_t>(P), 0.0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  wb->matchClass = cls;
  const int64_t sliceStride = V * P;
  double* out = image->getTimeVoxelPt();
  int64_t stored = 0;  // values per stored row: the accumulated half is stored .. 2 stored - 1
  for (int64_t v = 0; v < V; ++v) {
    // The stop flag is polled once per voxel, so a stop takes effect after the current voxel's
    // rows. The image is then left incomplete and 0 is returned.
    if (m_bStop.load() != 0) {
      m_bStopped = true;
      return 0;
    }
    const CFISrcSnsLf* record = inv->getVxlSnsLf4VxlID(v);
    // A voxel without a record, or marked as outside, is passed over and its image values stay as
    // they were.
    if (record == nullptr || record->isVoxOut()) continue;
    for (int64_t j = 0; j < R; ++j) {
      // The steps run in this order for one voxel and row, and a failing one keeps the later ones
      // from running.
      if (!wb->_07cPickSrcSnsCxc2MCovCxc(trial, cls, v, j) || !wb->computeSrcMom(v, j, cls) ||
          !wb->computeSrcBcmpCxc(v, j, cls))
        continue;
      // The buffer is shared by all rows, so it is cleared to keep values of an earlier row out of
      // this one.
      std::fill(row.begin(), row.end(), 0.0);
      // When accumulating, a row may fill half a record, because the other half takes the sums: P
      // = 20 leaves 10 values for the row.
      int n = static_cast<int>(accumulate ? P / 2 : P);
      if (!wb->_08eLfddPickSnsSpctmSI(v, j, n, row.data()) || n < 1) continue;
      const int64_t index = (accumulate ? j % S : j) * sliceStride + v * P;
      if (accumulate) {
        if (store.srcImgStorBestAcm(index, image, n, row.data())) stored = n;
      } else {
        store.srcImgStorRaw(index, image, n, row.data());
      }
    }
    p->updateProgressInf(V, v);
  }
  // If nothing was accumulated there is no known start of the sums, and the image is left alone.
  if (accumulate && stored > 0) {
    // The sums of every slice divided once by the rows it received.
    int64_t remainder = 0;
    const std::vector<int64_t> counts = checkGetAcmNum(R, S, remainder);
    for (int64_t s = 0; s < S && s < static_cast<int64_t>(counts.size()); ++s) {
      const double c = static_cast<double>(counts[static_cast<size_t>(s)]);
      if (c <= 0) continue;
      for (int64_t v = 0; v < V; ++v) {
        double* at = out + s * sliceStride + v * P;
        for (int64_t k = stored; k < 2 * stored; ++k) at[k] /= c;
      }
    }
  }
  return 1;
}

// Runs the lead-field scan that fits the pipeline's store mode. An unknown mode returns 0 and
// leaves the image untouched.
int CMEGVolumScanCxc06SetScanStore::selectGridScan4TrlSam(CMDTrialqv* trial, int cls, CVolumSourcImagqv* image) {
  if (m_pPipeline == nullptr) return 0;
  switch (m_pPipeline->storeMode) {
    case kRealTime:
      return lfdGrdCxcSrcScan2RealTime(trial, cls, image);
    case kAccumulation:
      return lfdGrdCxcSrcScan2Acum(trial, cls, image);
    case kSequence:
      return lfdGrdCxcSrcScan2Seqnc(trial, cls, image);
    default:
      return 0;
  }
}

// Scans one trial into up to three images, one per class, and delivers them when all have
// succeeded. A trial that is filtered out returns 0 just like one that fails. The sum images are
// optional: null means the trial is not summed.
int CMEGVolumScanCxc07Trl::checkTrlCxcSelectScan(CMDTrialqv* trial, CVolumSourcImagqv* sumActive,
                                                 CVolumSourcImagqv* sumControl, CVolumSourcImagqv* sumActCtl) {
  CMEGCxcSrcPrcsqv* p = m_pPipeline;
  if (p == nullptr || trial == nullptr) return 0;
  if (p->goodTrialsOnly && !trial->isGoodTrial()) return 0;
  if (p->recordedTrialsOnly && p->trialSelectMode != 0 && trial->isVirtualTrial()) return 0;
  if (!p->_07bCheckSetTrlCxcData4MomBcm(trial, 0, p->checkCxcSensors != 0)) return 0;
  // The index is the class number handed to the scan: 0 active, 1 control, 2 the mix. The active
  // image is always made, and the names and sums arrays follow the same order.
  const bool on[3] = {true, p->useControl != 0, p->computeActCtl != 0};
  const char* names[3] = {"CxcSI Act", "CxcSI Ctl", "CxcSI ACmix"};
  CVolumSourcImagqv* sums[3] = {sumActive, sumControl, sumActCtl};
  Image images[3];
  for (int c = 0; c < 3; ++c) {
    if (!on[c]) continue;
    images[c].reset(p->_91getSam4Default(-1, p->stepValue));
    // Returning here frees the images made so far through their owning pointers, so neither the
    // trial nor the sums get part of a result.
    if (!images[c] || !selectGridScan4TrlSam(trial, c, images[c].get())) return 0;
  }
  // The whole trial is scanned: now the sums and the trial take the images.
  for (int c = 0; c < 3; ++c) {
    if (!images[c]) continue;
    // Summing comes first, because the image may belong to the trial after the next step.
    if (sums[c] != nullptr) CMEGCxcSrcPrcsqv::addImage2Sum(images[c].get(), sums[c]);
    // The pipeline keeps a given name: the image is called by its suffix alone.
    if (p->addNewFnctVlum2Trial(images[c].get(), trial, CString(names[c]))) images[c].release();
  }
  return 1;
}

int CMEGVolumScanCxc08Dataset::getCheck1stTrl4InitFwdInvData() {
  CMEGCxcSrcPrcsqv* p = m_pPipeline;
  return p != nullptr ? srcscan::firstPairScanTrial(p) : 0;
}

// Scans the selected trials and, for a multi-trial run, builds sum images and places them in a
// separate trial. The sum images are allocated before that trial is obtained, so running out of
// memory leaves no trial behind.
int CMEGVolumScanCxc08Dataset::gridSrcScan01AllTrials() {
  CMEGCxcSrcPrcsqv* p = m_pPipeline;
  const int mode = srcscan::pairScanMode(*this, p);
  if (mode < 0) return 0;
  CMEGDataqv* data = p->megData;
  Image sums[3];
  // Sums are made for the enabled classes of a multi-trial run. The others stay null, which
  // checkTrlCxcSelectScan takes as no summing.
  if (p->multiTrialSum && mode != 0) {
    const bool on[3] = {true, p->useControl != 0, p->computeActCtl != 0};
    for (int c = 0; c < 3; ++c) {
      if (!on[c]) continue;
      sums[c].reset(p->_91getSam4Default(-1, p->stepValue));
      if (!sums[c]) return 0;
    }
  }
  // The storing trial takes the sums and is not scanned itself.
  bool rented = false;
  if (!srcscan::rentSumTrialTold(*this, p, data, p->multiTrialSum && mode != 0, p->selectedTrial, p->sumTrial,
                                 rented))
    return 0;
  // From here on the method has no early return, so finishPairScan runs after a completed scan as
  // well as after a stopped one.
  m_bProcessing = 1;
  // The trial scanned last is made current afterwards; the sums are dropped when stopped.
  const int before = data->getCurrentTrialIndx();
  int last = -1;
  CString text;
  const bool done = srcscan::scanPairTrials(
      *this, p, data, mode, p->methodText,
      {"Wave Cxc for trial %s with %s has done!", "Wave Cxc scan stopped after %d of the trials (%d done)."},
      [&](CMDTrialqv* trial, bool summed) {
        return summed ? checkTrlCxcSelectScan(trial, sums[0].get(), sums[1].get(), sums[2].get())
                      : checkTrlCxcSelectScan(trial, nullptr, nullptr, nullptr);
      },
      text, last);
  // One succeeded trial needs no sum, as it would repeat that trial's own image. The sums are
  // passed on with their ownership, null for disabled classes; if this branch is not taken they
  // are freed at the end of the method.
  if (done && p->sumTrial != nullptr && m_nSucceededTrials > 1 && sums[0]) {
    p->_99addSamSum2TrlSum(sums[0].release(), sums[1].release(), sums[2].release(), p->sumTrial,
                           static_cast<int>(m_nSucceededTrials));
    p->sumTrial = nullptr;
  }
  srcscan::finishPairScan(*this, p, data, last, before, done, text, [p] {
    p->updateMegSnsCxcData();
  });
  p->setDlgInfo(text);
  return done ? 1 : 0;
}

// Checks settings first, then prepares the data, the forward fields and the inverse fields in that
// order, and finally estimates memory. A 0 means no scan may start, with the reason left in
// m_strReport.
int CMEGVolumScanCxcqv::gridSrcScanInit() {
  CMEGCxcSrcPrcsqv* p = m_pPipeline;
  if (p == nullptr) return 0;
  m_strReport.Empty();
  // Clears a stop left from an earlier scan, which would otherwise end this one at once.
  m_bStop = 0;
  p->autoConfirm = 1;  // the scan runs on a worker: no questions
  // Reports a text of its own and shows it, while the failed lambda below copies the pipeline's
  // last message without showing it again.
  auto refuse = [&](const char* text) {
    m_strReport = CString(text);
    p->showMessage(m_strReport);
    return 0;
  };
  // The wave beamformer's pair scans are not built: a type-1 scan would give images of zeros.
  if (p->srcScanType == 1) return refuse("The wave-beamformer scan of channel-by-channel data is not available.");
  if (p->srcScanType != 0) return refuse("This algorithm is not availble");
  if (p->storeMode < kRealTime || p->storeMode > kSequence) return refuse("Unknown time mode for the source scan.");
  if (p->trialSelectMode == 2 && p->markerData == nullptr) return refuse("No marker class is selected for the scan.");
  if (!p->checkdata4srcscan()) return refuse("Too few selections for source localization!");
  if (!p->checkSrcImgStoreParam(-1)) return refuse("The slices do not fit the time mode of the scan.");
  // The same minimum that scan tests per image, checked here before any trial is touched: one set
  // of values for real time, two for the modes that keep best and sum.
  if (p->pointsPerVoxel < (p->storeMode == kRealTime ? 1 : 2) * CMEGCxcSrcPrcs07MomBcm::kValues)
    return refuse("Too few values per voxel for the scan's match and moment values.");
  // A failing step's own message becomes the report.
  auto failed = [&]() {
    m_strReport = p->lastMessage;
    return 0;
  };
  // Emptied so that a step failing without a message does not report an old one.
  p->lastMessage.Empty();
  if (!getCheck1stTrl4InitFwdInvData()) return failed();
  // With a settings image the forward lead fields are computed on its box; without one the
  // caller has put them into the forward data.
  if (p->getSamSettings(false) != nullptr && (p->getFwd(true) == nullptr || !p->grdSrcDewar2VoxSnsLfx()))
    return refuse("The forward lead fields of the scan could not be computed.");
  if (p->fwdData == nullptr || p->fwdData->getVoxSnsLfx() == nullptr)
    return refuse("The forward lead fields of the scan are missing.");
  // Each preparation step runs when the one before it succeeded, so the order of these calls
  // matters.
  if (!p->fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf() || !p->_07aInitSrcSnsLfGrd4MomBcm()) return failed();
  if (!p->_08aCheckInitLfdPickSns()) return failed();
  if (!p->checkPatternMatchParam()) return failed();
  // Memory first: the images of one trial and the sums, and every thread's work.
  const int64_t classes = 1 + (p->useControl ? 1 : 0) + (p->computeActCtl ? 1 : 0);
  // A multi-trial run with sums holds every class twice, once for the trial and once for the sum:
  // active and control give 2 classes and 4 copies.
  const int64_t copies = classes * (p->multiTrialSum && p->trialSelectMode != 0 ? 2 : 1);
  double bytes = srcscan::imageBytes(p->pairVoxels(), p->pointsPerVoxel, p->stepValue, copies);
  const int64_t pairs = srcscan::largestVoxelPairs(p);
  // Work space grows with threads, rows and pairs: 8 threads, 100 rows and 5000 pairs give 8 * 100
  // * 10009 * 8 bytes, about 64 MB. Computing in double keeps large products from overflowing an
  // integer.
  bytes += threads() * static_cast<double>(p->activeCount) * (2.0 * static_cast<double>(pairs) + 9.0) * sizeof(double);
  return srcscan::pairScanMemoryFits(*this, p, bytes, "the wave Cxc scan's images and work matrices");
}

// The result of the initialisation goes through pairScanSetUp, refusals included, and the trials
// are scanned when that call agrees.
int CMEGVolumScanCxcqv::gridSrcScan() {
  if (!srcscan::pairScanSetUp(*this, gridSrcScanInit())) return 0;
  return gridSrcScan01AllTrials();
}
