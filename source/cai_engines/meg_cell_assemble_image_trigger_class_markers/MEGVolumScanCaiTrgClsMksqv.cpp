// Method selection, the per-trial step, the trial loop and the scan entry of the marker scan
// engine.
#include "source/cai_engines/meg_cell_assemble_image_trigger_class_markers/MEGVolumScanCaiTrgClsMks.h"

#include "analysis/data_process/FilteredTrialCopy.h"
#include "analysis/data_process/MEGFilterqv.h"
#include "core/markers/MarkerData.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrialFilter.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrials.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/scan_pipelines/meg_basic_process_trigger_class_markers/MEGVolumLocalTrgClsMks.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <map>

// The choice between pooled and per-mark images is read from the first thread's copy, so a mode
// changed in the front end during a run cannot mix the two kinds. The slice check runs again on
// that copy for every trial, and its 0 makes filterGridScanCrnt drop the trial.
int CMEGVolumScanCaiTrgClsMks04GridScan::caiGridScan03SelectMethods(CMDTrialqv* trial, int index,
                                                                    CMarkerData* marks) {
  CMEGVolumLocalTrgClsMksqvTimeqv* p = snapshot();
  if (p == nullptr || !p->checkMkdata4srcscan()) return 0;
  return p->allMarksOneImage ? grdScanWav01TrlSrc_AllEvt1Src(trial, index, marks)
                             : grdScanWav01TrlSrc_OneEvt1Src(trial, index, marks);
}

int CMEGVolumScanCaiTrgClsMks07Filter::filterGridScanCrnt(CMDTrialqv* trial, int index, CMarkerData* marks) {
  // Two pipelines are in use here: the filter mode comes from the run's copy, while the current
  // filter, the pre-trigger count and the attaching of images go through the front end's own
  // pipeline.
  CMEGVolumLocalTrgClsMksqvTimeqv* p = m_pPipeline;
  const CMEGVolumLocalTrgClsMksqvTimeqv* settings = snapshot();
  // Images left from an earlier trial must go first, or this trial would be given them as its own.
  m_pending.clear();
  if (p == nullptr || settings == nullptr || trial == nullptr) return 0;
  std::unique_ptr<CMDTrialqv> filtered;
  CMDTrialqv* data = srcscan::samplesToScan(settings->filterMode, trial, p->megData != nullptr ? p->megData->getPreTrigPts() : 0,
                                              [p] { return p->getCurrentFilter(); }, filtered);
  if (data == nullptr) return 0;
  // Declared after `filtered`, so it is destroyed before it: the thread copies go back to reading
  // the trial while the filtered samples still exist. Swapping the two declarations would leave
  // them reading freed memory for a moment.
  const ScanTrial reading(*this, trial, data);
  const int ok = caiGridScan03SelectMethods(data, index, marks);
  // The stop flag needs its own test because the scans return 1 when they are stopped; without it
  // a half-filled image would be attached.
  if (!ok || m_bStopped) {
    m_pending.clear();
    return 0;
  }
  // The whole trial is scanned: now the trial takes its images.
  for (auto& image : m_pending)
    if (p->addNewFnctVlum2Trial(image.get(), trial, CString(""))) image.release();
  // An image the trial took was released in the loop and now belongs to the trial; one it did not
  // take is still owned here and is freed by this clear.
  m_pending.clear();
  return 1;
}

int CMEGVolumScanCaiTrgClsMks08Trials::getCheck1stTrl4InitFwdInvData() {
  return srcscan::firstScanTrial(m_pPipeline);
}

int CMEGVolumScanCaiTrgClsMks08Trials::gridSrcScan01AllTrials() {
  CMEGVolumLocalTrgClsMksqvTimeqv* p = m_pPipeline;
  // The counters are reset before the early return below, so a run that cannot start shows zeros
  // and not the figures of the run before.
  m_nScannedTrials = m_nSucceededTrials = m_nScannedMarks = m_nSkippedMarks = m_nFailedVoxels = 0;
  m_bStopped = false;
  m_pending.clear();
  // An empty worker list means that set-up has not run, was refused or was cleared after a scan,
  // so the loop cannot run without gridSrcScanPrepared before it.
  if (p == nullptr || m_workers.empty() || !p->updateMEGData()) return 0;
  CMEGDataqv* data = p->megData;
  CMarkerData* marks = snapshot()->markerData;
  const int total = data->getTotalTrial();
  // With a single trial the selection type does not matter: even type 2 becomes 0 and the current
  // trial is scanned.
  const int mode = total == 1 ? 0 : snapshot()->trialSelectMode;
  m_bProcessing = 1;
  // Each trial opened unloads the one before and becomes current; the last one stays current.
  // It is kept by index and asked for again when the pass is over.
  const int before = data->getCurrentTrialIndx();
  // Stays -1 when the pass opens no trial, as in mode 0, which works on the current trial without
  // asking the dataset for another.
  int last = -1;
  auto scanTrial = [&](int index) {
    // The pipeline's work trial is passed over before the counters, so it is neither scanned nor
    // counted.
    if (p->workTrial != nullptr && index == p->workTrialIndex) return;
    CMDTrialqv* trial = data->getTrialqv(index);
    if (trial == nullptr) return;
    last = index;
    p->mdTrial = trial;
    ++m_nScannedTrials;
    if (filterGridScanCrnt(trial, index, marks)) ++m_nSucceededTrials;
  };
  bool done = false;
  CString text;
  if (mode == 0) {
    CMDTrialqv* trial = p->mdTrial;
    // Counted before the null test, so a run without a current trial ends with one scanned, none
    // succeeded and the error text.
    ++m_nScannedTrials;
    done = trial != nullptr && filterGridScanCrnt(trial, static_cast<int>(trial->getTrialIdentity().index), marks);
    if (done) {
      m_nSucceededTrials = 1;
      text.Format("Source scan for current trial %s has done!", trial->getTrialName());
    }
  } else if (mode == 1) {
    // The stop flag is looked at before each trial is opened. A trial that fails does not end the
    // loop; it only stays out of the succeeded count, so the text can read 2 out of 3.
    for (int i = 0; i < total && !m_bStopped; ++i) scanTrial(i);
    done = true;
    text.Format("Spectral source scan for %d out of %d have been done successfully  with %s",
                static_cast<int>(m_nSucceededTrials), total, p->methodName);
  } else if (mode == 2 && marks != nullptr) {
    // Trials without a mark of the class are not opened at all, which saves loading them and keeps
    // them out of the scanned count.
    for (int i = 0; i < total && !m_bStopped; ++i)
      if (marks->getTotalTrgMrkPts4Trial(i) > 0) scanTrial(i);
    done = true;
    text.Format("Spectral source scan for %s (%d trials) have been done sucessfully with %s ", marks->getName(),
                static_cast<int>(m_nSucceededTrials), p->methodName);
  } else if (mode != 2) {
    p->showMessage(CString("Selected trial-trigger error!"));
  }
  p->mdTrial = srcscan::holdCurrentAfterPass(*data, last, before);
  // A stop is tested before `done`, because the loops set `done` even when they were left early.
  // The run then returns 0, though trials finished before the stop keep their images.
  if (m_bStopped) {
    text.Format("Source scan stopped after %d of the trials (%d done).", static_cast<int>(m_nScannedTrials),
                static_cast<int>(m_nSucceededTrials));
    done = false;
  } else if (done) {
    CString more;
    if (m_nSkippedMarks > 0) {
      more.Format(" %I64d of %I64d marks were not scanned: their slices reach past the first or last sample of their "
                  "trial.",
                  m_nSkippedMarks, m_nScannedMarks);
      text += more;
    }
    if (m_nFailedVoxels > 0) {
      more.Format(" %I64d voxel scans could not take their mark's data and stayed 0.", m_nFailedVoxels);
      text += more;
    }
  }
  m_bProcessing = 0;
  // A stopped run is excluded here so that its own text is not replaced by the general error.
  if (!done && !m_bStopped) text = CString("Spectral source scan error!");
  m_strReport = text;
  p->setDlgInfo(text);
  return done ? 1 : 0;
}

int CMEGVolumScanCaiTrgClsMksqv::gridSrcScanPrepared() {
  CMEGVolumLocalTrgClsMksqvTimeqv* p = m_pPipeline;
  if (p == nullptr) return 0;
  // The old copies go before any check, so every refusal below leaves the worker list empty and a
  // later call of the trial loop returns 0.
  clearWorkers();
  auto refuse = [&](const char* text) {
    m_strReport = CString(text);
    p->showMessage(m_strReport);
    return 0;
  };
  if (p->srcImagingType == kMinimumNorm)
    return refuse("The minimum-norm scan is not available: its images would hold no values.");
  if (p->srcImagingType != kPatternMatch) return refuse("This algorithm is not availble");
  // The pipelines match by types 0 to 4; another type would make images of zeros.
  if (p->matchType < 0 || p->matchType > 4) return refuse("This pattern match is not available: its images would hold no values.");
  if (p->filterMode == 1 && p->getCurrentFilter() == nullptr)
    return refuse("There is no current filter to filter the trials with; set one up first.");
  if (p->filterMode != 0 && p->filterMode != 1) return refuse("Unknown filter mode for the source scan.");
  if (p->trialSelectMode < 0 || p->trialSelectMode > 2) return refuse("Selected trial-trigger error!");
  if (p->markerData == nullptr) return refuse("No marker class is selected for the scan.");
  if (p->sliceMode != CMEGVolumLocalTrgClsMksqvTimeqv::kSliceMarkedRange &&
      p->sliceMode != CMEGVolumLocalTrgClsMksqvTimeqv::kSliceAroundPoint)
    return refuse("Select Data Points for Trigger/Marker/Classifier error!");
  if (p->timInvData == nullptr || p->fwdData == nullptr) return refuse("Initializing scan error!");
  if (!p->checkMkdata4srcscan()) return refuse("No marked point of the class gives a slice to scan.");
  // Memory first: the images of the trial with the most marks (all kept until the trial is
  // done), and the work matrices of every thread.
  std::map<int, int64_t> perTrial;
  // Marks are counted per trial because images are held only until their trial is done: the peak
  // depends on the fullest trial, not on the whole class.
  for (int64_t i = 0; i < p->markerData->getTotalTrgMrkPts(); ++i) {
    const MarkTrigClass* m = p->markerData->getMarkPt(static_cast<int>(i));
    if (m != nullptr) ++perTrial[m->trial];
  }
  int64_t most = 0;
  for (const auto& [trial, n] : perTrial) most = std::max(most, n);
  // With 1, 4 and 2 marks in three trials, four images are held at once in per-mark mode and one
  // when the marks are pooled.
  const int64_t images = p->allMarksOneImage ? 1 : most;
  // Every image is counted at the longest slice, so the estimate does not fall short when marks
  // have different lengths.
  double bytes = srcscan::imageBytes(p->timInvData->getNumVxl(), p->pointsPerVoxel, p->sliceMax, images);
  // Each thread has its own matrices. For slices of 5 samples, 100 sensors and getNumLfMnt() of 3,
  // one thread needs 5 x (300 + 3) x 8 = 12120 bytes and four need 48480. The sum is done in
  // double, so large settings cannot overflow an integer.
  bytes += threads() * static_cast<double>(p->sliceMax) *
           (3.0 * static_cast<double>(p->timInvData->getNumSns()) + static_cast<double>(p->timInvData->getNumLfMnt())) *
           sizeof(double);
  CString message;
  if (!srcscan::checkScanMemory(bytes, "the source scan's images and work matrices", message)) {
    m_strReport = message;
    p->showMessage(message);
    return 0;
  }
  // Copies made before the failing one are dropped too, since a partly filled list would look like
  // a finished set-up to the trial loop.
  if (!makeWorkers()) {
    clearWorkers();
    return refuse("Initializing scan error!");
  }
  p->voxelStore.accumulateSelect();
  return 1;
}

int CMEGVolumScanCaiTrgClsMksqv::gridSrcScanInit() {
  CMEGVolumLocalTrgClsMksqvTimeqv* p = m_pPipeline;
  if (!srcscan::startScanSetUp(p, m_strReport)) return 0;
  if (p->srcImagingType != kPatternMatch) return gridSrcScanPrepared();  // refused there with its reason
  // The order matters: lead fields come first, their inverse is derived from them, and the
  // operators and work matrices of the next line follow. The first step that returns 0 ends the
  // set-up.
  if (!p->gridDewar2VoxSnsLfx() || !p->fwdVoxSnsLf2InvsVoxSnsLf() || !p->checkMkdata4srcscan()) return 0;
  if (!p->_60aInitSrcSnsLfd4MomBcmp() || !p->_60bInitWavMtx4MomBcmp(nullptr) || !p->checkPatternMatchParam()) return 0;
  return gridSrcScanPrepared();
}

// Set-up, trial loop and the release of the thread copies are handed over as three steps, so
// another scan has to go through set-up again.
int CMEGVolumScanCaiTrgClsMksqv::gridSrcScan() {
  return srcscan::runScan(m_pPipeline, m_strReport, [this] { return gridSrcScanInit(); },
                          [this] { return gridSrcScan01AllTrials(); }, [this] { clearWorkers(); });
}
