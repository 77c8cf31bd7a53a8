// The radiator scan engine: per-thread pipelines, images, the voxel pass, the trial loop and the
// scan entries.
#include "source/cai_engines/meg_cell_assemble_image_radiator/MEGVlmScnRadiator.h"

#include "analysis/data_process/FilteredTrialCopy.h"
#include "analysis/data_process/MEGFilterqv.h"
#include "core/markers/MarkerData.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/CaiScanRoot.h"
#include "source/cai_engines/source_scan_basic_process/ScanImageSums.h"
#include "source/cai_engines/source_scan_basic_process/ScanNotes.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrialFilter.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrials.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process_radiator/MEGWaveRadiatorSrcPrcs.h"
#include "source/solver_core/radiator/MDataInvRadiator.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <chrono>

namespace {

using Image = std::unique_ptr<CVolumSourcImagqv>;

}  // namespace

// Holds a whole pipeline by value, so a thread's scratch state and selected trial never mix with
// another thread's.
struct CMEGVlmScnRadiator::Worker {
  CMEGWaveRadiatorSrcPrcsqv pipe;
};

// Both are defaulted here and not in the header because unique_ptr<Worker> needs the complete
// Worker type to delete it.
CMEGVlmScnRadiator::CMEGVlmScnRadiator() = default;
CMEGVlmScnRadiator::~CMEGVlmScnRadiator() = default;

// Stores the pointer only, so the pipeline must outlive its use here. Null is accepted and refused
// later by the scan methods. Copies already in m_workers are not refreshed.
int CMEGVlmScnRadiator::setSettings(CMEGWaveRadiatorSrcPrcsqv* pipeline) {
  m_pPipeline = pipeline;
  return 1;
}

// With 3 lead-field components this gives 2 x 3 + 12 = 18 values per voxel. Without a pipeline or
// forward data the component count is taken as 0, which gives 12.
int64_t CMEGVlmScnRadiator::imagePoints() const {
  const int64_t lf = m_pPipeline != nullptr && m_pPipeline->fwdData != nullptr ? m_pPipeline->fwdData->getNumLf() : 0;
  return 2 * lf + 12;
}

// Appends to the note and never clears it, so a label written beforehand stays in front. Without
// radiator data only the data type and sensor lines are left out; the settings that follow are
// still written.
int CMEGVlmScnRadiator::getSrcCmpNote(CString& note) const {
  const CMEGWaveRadiatorSrcPrcsqv* p = m_pPipeline;
  if (p == nullptr) {
    note += CString("No information is available");
    return 0;
  }
  CString line;
  if (p->radInvData != nullptr) {
    line.Format("Inv data type:%d \n", static_cast<int>(p->radInvData->m_nValue32));
    note += line;
    int64_t fwd = 0, beamSns = 0, lf = 0;
    p->getSnsLfd4SA(fwd, beamSns, lf);
    line.Format("Sns Fwd:%I64d Inv:%I64d Rad:%I64d\n", fwd, p->radInvData->getFwdSns(), p->getRadiatorCount());
    note += line;
  }
  srcscan::appendScanSettings(note, p->normVoxLfRms, p->srcImagingType, p->matchType, p->workTrialIndex,
                              p->multiTrialSum, p->recordedTrialsOnly);
  srcscan::appendInverseSettings(note, p->matrixWork.m_nInvMethod, p->svdFace.m_nSvdType);
  line.Format("Mcoh type:%d PM Zoom:%d GrdMinus:%d \n", p->operatorCode, p->patternMatchZoom, p->gradiometerMinus);
  note += line;
  srcscan::appendTriggerShift(note, p->markerData);
  appendScanChannelNote(p, note);
  return 1;
}

// A positive m_nThreads is capped at 64, so 100 becomes 64. Zero or a negative value selects the
// default count.
int CMEGVlmScnRadiator::threads() const {
  return m_nThreads > 0 ? std::min(m_nThreads, 64) : srcscan::defaultScanThreads();
}

// Builds the copies afresh from the pipeline as it stands now. Settings changed on the pipeline
// afterwards do not reach the copies, so anything the voxel matching reads must be final before
// this call.
int CMEGVlmScnRadiator::makeWorkers() {
  m_workers.clear();
  CMEGWaveRadiatorSrcPrcsqv* p = m_pPipeline;
  if (p == nullptr || p->radInvData == nullptr) return 0;
  for (int t = 0; t < threads(); ++t) {
    auto w = std::make_unique<Worker>();
    CMEGWaveRadiatorSrcPrcsqv& c = w->pipe;
    if (!c.setSettings(p)) return 0;
    // What setSettings leaves out: the store's settings and the window slices of this run.
    c.voxelStore = p->voxelStore;
    c.sliceCount[2] = p->sliceCount[2];
    c.infDialog = nullptr;  // the copies stay silent; the engine reports
    c.infText = nullptr;
    c.autoConfirm = 1;
    // The same three preparations gridSrcScanInit runs on the shared pipeline, repeated on each
    // copy after its settings are in place. The first one that fails ends the set-up.
    if (!c._60aInitSrcSnsLfd4MomBcmp() || !c._60bInitWavMtx4MomBcmp() || !c.checkPatternMatchParam()) return 0;
    m_workers.push_back(std::move(w));
  }
  return 1;
}

// Until this runs, the copies stay usable for further trial loops; the next makeWorkers or the
// engine's destruction also frees them.
void CMEGVlmScnRadiator::clearWorkers() { m_workers.clear(); }

// The raw image from the pipeline is owned by the unique_ptr at once, so no later return can leak
// it. The time-mode label is assigned first and the computation note appended to it, which keeps
// the label at the start of the notes.
std::unique_ptr<CVolumSourcImagqv> CMEGVlmScnRadiator00VoxelproduceStore::_voxelProduceStoreSelect(int64_t slices) {
  CMEGWaveRadiatorSrcPrcsqv* p = m_pPipeline;
  if (p == nullptr) return nullptr;
  Image image(p->_91getSam4Default(imagePoints(), slices));
  if (!image) {
    p->showMessage(CString("creating SAM storage failed, is there enough memory \n"));
    return nullptr;
  }
  if (p->scanMode == CMEGVolumLocal::kScanRealTime) {
    image->notes = CString("Crl Gof Gov Qx \n");
  } else if (p->scanMode == CMEGVolumLocal::kScanAccumulation) {
    p->voxelStore.accumulateSelect();
    image->notes = p->voxelStore.m_strAcumInfo;
  }
  getSrcCmpNote(image->notes);
  return image;
}

// Selects the trial on every copy, then spreads the voxels over the threads, all writing into the
// one image at different voxels. After a 0 the image may be partly filled and must not be used.
int CMEGVlmScnRadiator02GrdScan::voxelPass(CMDTrialqv* trial, int window, CVolumSourcImagqv* image, bool realTime) {
  CMEGWaveRadiatorSrcPrcsqv* p = m_pPipeline;
  // Cleared first, so that a voxel number from an earlier pass is not reported for this one.
  m_nFailedVoxel = -1;
  if (p == nullptr || trial == nullptr || image == nullptr || image->getTimeVoxelPt() == nullptr ||
      p->radInvData == nullptr || p->radInvData->getVxlSnsLfPt() == nullptr || m_workers.empty())
    return 0;
  p->progressPrefix =
      CString(realTime ? "Multipolar Source Scan (Real-time):" : "Multipolar Source Scan (Accumulation):");
  // Done for all copies before the threads start, because any copy may be handed any voxel.
  for (auto& w : m_workers)
    if (!w->pipe._60cInitSelectTrl4SrcScan(window, trial)) return 0;
  // The smaller count keeps v inside both the beam records and the image.
  const int64_t voxels = std::min(p->radInvData->m_nVoxels, image->getSizeWHD());
  std::atomic<int32_t> halt{0};
  std::atomic<int64_t> failed{-1}, done{0};
  auto last = std::chrono::steady_clock::now();
  srcscan::parallelVoxelPass(voxels, static_cast<int>(m_workers.size()), 16, &halt, [&](int t, int64_t v) {
    // A stop sets halt but leaves failed at -1, which is how the checks after the pass tell a stop
    // from a failing voxel.
    if (p->isStopped()) {
      halt = 1;
      return;
    }
    CMEGWaveRadiatorSrcPrcsqv& c = m_workers[static_cast<size_t>(t)]->pipe;
    const CSrcRadSnsBeamqv* record = c.radInvData->getVxlSnsLf4VxlID(v);
    // An unused voxel is passed over without a write and is not counted as done, so the progress
    // may end below the total.
    if (record == nullptr || record->inUse == 0) return;
    const int ok = realTime ? c._81GetMatchCgcMn4BmeaBcmp_realTime(v, window, image)
                            : c._81GetMatchCgcMn4BmeaBcmp_accumulat(v, window, image);
    if (!ok) {
      // The exchange succeeds only while failed is still -1, so one voxel is kept when several
      // threads fail together: the first to get here, not necessarily the lowest number.
      int64_t none = -1;
      failed.compare_exchange_strong(none, v);
      halt = 1;
      return;
    }
    const int64_t finished = ++done;
    // Only thread 0 reads and writes last and reports progress, so last needs no lock. Reports are
    // at least 100 ms apart.
    if (t == 0) {
      const auto now = std::chrono::steady_clock::now();
      if (now - last >= std::chrono::milliseconds(100)) {
        last = now;
        p->updateProgressInf(voxels, finished);
      }
    }
  });
  // Must come before the halt check: a failing voxel sets halt too and would otherwise be taken
  // for a stop.
  if (failed.load() >= 0) {
    m_nFailedVoxel = failed.load();
    return 0;
  }
  // Asking isStopped again catches a stop that came after the last voxel was handed out; that
  // trial is dropped as well.
  if (halt.load() != 0 || p->isStopped()) {
    m_bStopped = true;
    return 0;
  }
  return 1;
}

int CMEGVlmScnRadiator02GrdScan::grdScanWav01TrlSrc_RealTime(CMDTrialqv* trial, int window, CVolumSourcImagqv* image) {
  return voxelPass(trial, window, image, true);
}

int CMEGVlmScnRadiator02GrdScan::grdScanWav01TrlSrc_Accumult(CMDTrialqv* trial, int window, CVolumSourcImagqv* image) {
  return voxelPass(trial, window, image, false);
}

// Imaging type 1 can get an image here, but caiGridScan03SelectMethods scans type 0 only.
std::unique_ptr<CVolumSourcImagqv> CMEGVlmScnRadiator04ScanSelect::_filtVoxStorWndSelect(int window) {
  CMEGWaveRadiatorSrcPrcsqv* p = m_pPipeline;
  if (p == nullptr || window < 0 || window > 2) return nullptr;
  if (p->srcImagingType != 0 && p->srcImagingType != 1) {
    p->showMessage(CString("This algorithm is not availble"));
    return nullptr;
  }
  if (!p->checkdata4srcscan(1) || (p->filterMode != 0 && p->filterMode != 1)) return nullptr;
  return _voxelProduceStoreSelect(p->sliceCount[window]);
}

int CMEGVlmScnRadiator04ScanSelect::caiGridScan03SelectMethods(CMDTrialqv* trial, int window, CVolumSourcImagqv* image) {
  CMEGWaveRadiatorSrcPrcsqv* p = m_pPipeline;
  if (p == nullptr) return 0;
  if (p->srcImagingType != 0) {
    p->showMessage(CString("This algorithm is not availble"));
    return 0;
  }
  if (p->scanMode == CMEGVolumLocal::kScanRealTime) return grdScanWav01TrlSrc_RealTime(trial, window, image);
  if (p->scanMode == CMEGVolumLocal::kScanAccumulation) return grdScanWav01TrlSrc_Accumult(trial, window, image);
  return 0;  // refused at set-up; a scan that makes nothing is no success
}

// Scans the active window, then the control window, then forms their difference. The images stay
// in local owners until all of that has succeeded, so a failing control window also discards the
// finished active image. The sums are borrowed from the caller.
int CMEGVlmScnRadiator07Filter::filterGridScanCrnt(CMDTrialqv* trial, CVolumSourcImagqv* sumActive,
                                                  CVolumSourcImagqv* sumControl, CVolumSourcImagqv* sumDiff) {
  CMEGWaveRadiatorSrcPrcsqv* p = m_pPipeline;
  if (p == nullptr || trial == nullptr) return 0;
  double low = 0.0, high = 0.0;
  std::unique_ptr<CMDTrialqv> filtered;
  // The result is either the trial itself or the copy owned by filtered, so filtered has to live
  // as long as the passes use data.
  CMDTrialqv* data = srcscan::pipelineSamplesToScan(p, trial, filtered, &low, &high);
  if (data == nullptr) return 0;
  // The thread copies select the trial they scan; afterwards they hold the user's trial again.
  struct Reselect {
    std::vector<std::unique_ptr<Worker>>& workers;
    CMDTrialqv* trial;
    // Runs on every return below, failures included. As locals are destroyed in reverse order it
    // runs before filtered is freed, so no copy keeps a pointer to a trial that is gone.
    ~Reselect() {
      for (auto& w : workers) w->pipe.mdTrial = trial;
    }
  } const reselect{m_workers, trial};
  Image active, control, diff;
  if (p->windowOn[0]) {
    active = _filtVoxStorWndSelect(0);
    if (!active || !caiGridScan03SelectMethods(data, 0, active.get())) return 0;
    active->setFreqRange(low, high);
    active->addMFB4SI(low, high);
  }
  if (p->windowOn[1]) {
    control = _filtVoxStorWndSelect(1);
    if (!control || !caiGridScan03SelectMethods(data, 1, control.get())) return 0;
    control->setFreqRange(low, high);
    control->addMFB4SI(low, high);
  }
  if (active && control) {
    // The difference takes window 0's slice count because each active slice is reduced by the mean
    // of the control slices. With active samples 0 and 1 and control samples 2 and 3, it has two
    // slices, each minus the mean of 2 and 3.
    diff = _filtVoxStorWndSelect(0);
    if (!diff || !p->_10ActCtlSubCGCQ(active.get(), control.get(), diff.get())) return 0;
  }
  // The whole trial is scanned: now the sums and the trial take the images.
  srcscan::sumAndAttachImages(p, trial, active, control, diff, sumActive, sumControl, sumDiff);
  return 1;
}

int CMEGVlmScnRadiator08Trial::getCheck1stTrl4InitFwdInvData() {
  return srcscan::firstScanTrial(m_pPipeline);
}

// Needs the copies made by gridSrcScanPrepared and returns 0 without them. The result is 1 when at
// least one trial succeeded and the run was not stopped, even if other trials failed.
int CMEGVlmScnRadiator08Trial::gridSrcScan01AllTrials() {
  CMEGWaveRadiatorSrcPrcsqv* p = m_pPipeline;
  m_nScannedTrials = m_nSucceededTrials = 0;
  m_bStopped = false;
  if (p == nullptr || m_workers.empty() || !p->updateMEGData()) return 0;
  CMEGDataqv* data = p->megData;
  const int total = data->getTotalTrial();
  int mode = p->trialSelectMode;
  // A single trial is scanned as the current one, which also switches the sums off, since they
  // need a mode other than 0.
  if (total == 1) mode = 0;
  // The sums: images of the trial images' layout without note or label.
  Image sums[3];
  if (p->multiTrialSum && mode != 0) {
    // Index 0 is the active sum, 1 the control sum and 2 the sum of differences, which has the
    // active slice count. With the control window off, only sums[0] exists and the other two are
    // passed on as null.
    for (int i = 0; i < 3; ++i) {
      if (i > 0 && !p->windowOn[1]) break;
      sums[i].reset(p->_91getSam4Default(imagePoints(), p->sliceCount[i == 1 ? 1 : 0]));
      if (!sums[i]) {
        p->showMessage(CString("creating SAM storage failed, is there enough memory \n"));
        return 0;
      }
    }
  }
  // The storing trial takes the sums and is not scanned itself.
  bool rented = false;
  if (!srcscan::rentSumTrialTold(*this, p, data, p->multiTrialSum && mode != 0, p->workTrialIndex, p->workTrial,
                                 rented))
    return 0;
  // Set after the last early return; every path from here reaches the line that clears it.
  m_bProcessing = 1;
  // Each trial opened unloads the one before and becomes current; the last one stays current.
  // It is kept by index and asked for again when the pass and the work trial's return are over.
  const int before = data->getCurrentTrialIndx();
  // Stays -1 when no trial is opened, as in mode 0, which scans the trial already current.
  int last = -1;
  auto open = [&](int index) {
    CMDTrialqv* trial = data->getTrialqv(index);
    if (trial != nullptr) {
      // Index and pipeline trial change together; when a trial cannot be opened, both keep the one
      // before.
      last = index;
      p->mdTrial = trial;
    }
    return trial;
  };
  int64_t failedTrials = 0;
  CString failures;
  // A null trial is not counted. A trial cut off by a stop counts as scanned but neither as
  // succeeded nor as failed: stopping in the second trial after a good first one reports 2
  // scanned, 1 done.
  auto scanTrial = [&](CMDTrialqv* trial) {
    if (trial == nullptr) return;
    ++m_nScannedTrials;
    if (filterGridScanCrnt(trial, sums[0].get(), sums[1].get(), sums[2].get())) {
      ++m_nSucceededTrials;
    } else if (!m_bStopped) {
      ++failedTrials;
      // Only the first voxel failure is worded; later ones just raise the count.
      if (m_nFailedVoxel >= 0 && failures.IsEmpty())
        failures.Format(" The scan of trial %d failed at voxel %I64d.", static_cast<int>(trial->getTrialIdentity().index),
                        m_nFailedVoxel);
    }
  };
  bool done = false;
  CString text;
  if (mode == 0) {
    CMDTrialqv* trial = p->mdTrial;
    scanTrial(trial);
    done = m_nSucceededTrials == 1;
    if (done) text.Format("Source scan for current trial %s has done!", trial->getTrialName());
  } else if (mode == 1) {
    for (int i = 0; i < total && !m_bStopped; ++i) {
      // The storing trial is skipped but still belongs to total, so three scanned trials beside it
      // read as "3 out of 4".
      if (p->workTrial != nullptr && i == p->workTrialIndex) continue;
      CMDTrialqv* trial = open(i);
      // Checked after opening, so a virtual trial that is skipped has still become the current
      // one.
      if (trial != nullptr && p->recordedTrialsOnly && trial->isVirtualTrial()) continue;
      scanTrial(trial);
    }
    done = m_nSucceededTrials > 0;
    text.Format("Spectral source scan for %d out of %d have been done successfully  with %s",
                static_cast<int>(m_nSucceededTrials), total, p->methodName);
  } else if (mode == 2 && p->markerData != nullptr) {
    const int64_t marks = p->markerData->getTotalTrgMrkPts();
    for (int64_t j = 0; j < marks && !m_bStopped; ++j) {
      const int d = p->markerData->getTrgMrkTrial(static_cast<int>(j));
      // A mark whose trial lies outside the dataset, or is the storing trial, is passed over and
      // not counted as a failure.
      if (d < 0 || d >= total || (p->workTrial != nullptr && d == p->workTrialIndex)) continue;
      scanTrial(open(d));
    }
    done = m_nSucceededTrials > 0;
    text.Format("Spectral source scan for %s (%d trials) have been done sucessfully with %s ",
                p->markerData->getName(), static_cast<int>(m_nSucceededTrials), p->methodName);
  } else {
    // Reached for an unknown mode or for mode 2 without a marker class. done stays false, so the
    // error text below becomes the report.
    p->showMessage(CString("Selected trial-trigger error!"));
  }
  if (m_bStopped) {
    // Nothing of the stopped trial was attached; the sums are incomplete and are dropped.
    text.Format("Multipolar source scan stopped after %d of the trials (%d done).", static_cast<int>(m_nScannedTrials),
                static_cast<int>(m_nSucceededTrials));
    // Keeps the sums from being handed over; their local owners free them on return.
    done = false;
  } else if (failedTrials > 0) {
    CString more;
    more.Format(" %I64d trial scans failed and attached nothing.", failedTrials);
    text += more + failures;
  }
  // A sum is stored only for two or more successes. The count goes along because the stored image
  // is the mean: three trials are divided by 3. The release calls give up ownership, and the
  // control and difference sums may be null.
  if (done && p->workTrial != nullptr && m_nSucceededTrials > 1 && sums[0]) {
    p->_99addSamSum2TrlSum(sums[0].release(), sums[1].release(), sums[2].release(), p->workTrial,
                           static_cast<int>(m_nSucceededTrials));
    // Cleared after the hand-over, so returnSumTrial gets null; in the other outcomes it gets the
    // trial that is still lent.
    p->workTrial = nullptr;
  }
  srcscan::returnSumTrial(data, p->workTrial);
  p->mdTrial = srcscan::holdCurrentAfterPass(*data, last, before);
  m_bProcessing = 0;
  // The error text replaces the whole summary, so the voxel failure is appended again. A stopped
  // run keeps its own text.
  if (!done && !m_bStopped) {
    text = CString("Spectral source scan error!");
    text += failures;
  }
  m_strReport = text;
  p->setDlgInfo(text);
  return done ? 1 : 0;
}

// Checks the settings first, then the data, then the memory, and makes the thread copies last, so
// a refused scan has allocated neither images nor copies.
int CMEGVlmScnRadiatorqv::gridSrcScanPrepared() {
  CMEGWaveRadiatorSrcPrcsqv* p = m_pPipeline;
  if (p == nullptr) return 0;
  // Leaves the reason both in m_strReport and on the pipeline's message channel, and gives the 0
  // to return.
  auto refuse = [&](const char* text) {
    m_strReport = CString(text);
    p->showMessage(m_strReport);
    return 0;
  };
  if (p->srcImagingType != 0) return refuse("This algorithm is not availble");
  if (p->matchType != 1 && p->matchType != 2) return refuse("Pattern Match parameter error!");
  if (p->filterMode == 1 && p->getCurrentFilter() == nullptr)
    return refuse("There is no current filter to filter the trials with; set one up first.");
  if (p->filterMode != 0 && p->filterMode != 1) return refuse("Unknown filter mode for the source scan.");
  if (p->trialSelectMode < 0 || p->trialSelectMode > 2) return refuse("Selected trial-trigger error!");
  if (p->trialSelectMode == 2 && p->markerData == nullptr) return refuse("No marker class is selected for the scan.");
  if (p->scanMode != CMEGVolumLocal::kScanRealTime && p->scanMode != CMEGVolumLocal::kScanAccumulation)
    return refuse("Unknown time mode for the source scan.");
  if (p->radInvData == nullptr || p->radInvData->getVxlSnsLfPt() == nullptr || p->fwdData == nullptr)
    return refuse("Initializing scan error!");
  // Memory first: the images of one trial and the sums.
  const int64_t voxels = p->fwdData->getNumSrc(), points = imagePoints();
  double bytes = 0.0;
  for (int w = 0; w < 2; ++w) {
    if (!p->windowOn[w]) continue;
    // Window 0 counts double with a control window, as the difference has its size, and each count
    // doubles again for the sums. Both windows with sums give 4 + 2 = 6 images. The sums are
    // included even in mode 0, where none are made, so the estimate is then on the high side.
    const int64_t copies = (w == 0 && p->windowOn[1] ? 2 : 1) * (p->multiTrialSum ? 2 : 1);
    bytes += srcscan::imageBytes(voxels, points, p->sliceCount[w], copies);
  }
  CString message;
  if (!srcscan::checkScanMemory(bytes, "the multipolar source images", message)) {
    m_strReport = message;
    p->showMessage(message);
    return 0;
  }
  if (!makeWorkers()) return refuse("Initializing scan error!");
  return 1;
}

// Prepares the shared pipeline in dependency order: the forward lead fields are computed before
// they are turned into the inverse ones, and the && chains stop at the first failure.
// gridSrcScanPrepared comes last because it requires the results and copies the pipeline.
int CMEGVlmScnRadiatorqv::gridSrcScanInit() {
  CMEGWaveRadiatorSrcPrcsqv* p = m_pPipeline;
  if (!srcscan::startScanSetUp(p, m_strReport)) return 0;
  if (p->srcImagingType != 0) return gridSrcScanPrepared();  // refused there with its reason
  if (!p->gridDewar2VoxSnsLfx() || !p->fwdVoxSnsLf2InvsVoxSnsLf() || !p->checkdata4srcscan(1)) return 0;
  if (!p->_60aInitSrcSnsLfd4MomBcmp() || !p->_60bInitWavMtx4MomBcmp() || !p->checkPatternMatchParam()) return 0;
  return gridSrcScanPrepared();
}

// Passes set-up, trial loop and clean-up to runScan as callbacks. They capture this, so the engine
// must stay alive until runScan returns.
int CMEGVlmScnRadiatorqv::gridSrcScan() {
  return srcscan::runScan(m_pPipeline, m_strReport, [this] { return gridSrcScanInit(); },
                          [this] { return gridSrcScan01AllTrials(); }, [this] { clearWorkers(); });
}
