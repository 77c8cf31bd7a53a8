// The definitions of the shared engine layers (CaiScanLayers.h). Only the file of an engine
// that instantiates them includes this one, after its pipeline's and its root's headers.
#pragma once

#include "source/cai_engines/source_scan_basic_process/CaiScanLayers.h"

#include "analysis/data_process/FilteredTrialCopy.h"
#include "analysis/data_process/MEGFilterqv.h"
#include "core/markers/MarkerData.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/ScanImageSums.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrialFilter.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrials.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <memory>

// Runs a waveform scan from set-up to final report, in layers that share the pipeline and the
// thread copies of the engine root. The entry layer checks settings and memory and makes the
// thread copies; the trial loop returns 0 when there are none, so set-up must come first. The loop
// passes each chosen trial to filterGridScanCrnt, which fills one image per active window and
// their difference. Images reach the trial and the sums only after the whole trial succeeded. The
// outcome is kept in the run counters and in m_strReport.
template <class Base>
std::unique_ptr<CVolumSourcImagqv> CCaiScanImages<Base>::_filtVoxStorWndSelect(int window) {
  auto* p = this->m_pPipeline;
  if (p == nullptr || window < 0 || window > 2) return nullptr;
  std::unique_ptr<CVolumSourcImagqv> image(p->_91getSam4Default(-1, p->sliceCount[window]));
  if (!image) {
    p->showMessage(CString("creating volumetric source storage failed, is there enough memory?! \n"));
    return nullptr;
  }
  this->getSrcCmpNote(image->notes);
  return image;
}

// The images stay in local owning pointers until the last step, so an early return frees them and
// leaves the trial's images and the sums as they were.
template <class Base>
int CCaiScanFilters<Base>::filterGridScanCrnt(CMDTrialqv* trial, CVolumSourcImagqv* sumActive,
                                                 CVolumSourcImagqv* sumControl, CVolumSourcImagqv* sumDiff) {
  auto* p = this->m_pPipeline;
  if (p == nullptr || trial == nullptr) return 0;
  // Global channel normalisation: the factor of this trial's forward sensors, by which its data
  // matrices are divided as they are built (the trial's samples stay).
  if (p->globalChannelNorm) this->normTrlData(trial);
  double low = 0.0, high = 0.0;
  // Must be declared before the reading guard. Locals are destroyed in reverse order, so the guard
  // points the thread copies back to the trial while the filtered copy still exists.
  std::unique_ptr<CMDTrialqv> filtered;
  CMDTrialqv* data = srcscan::pipelineSamplesToScan(p, trial, filtered, &low, &high);
  if (data == nullptr) return 0;
  const typename Base::ScanTrial reading(*this, trial, data);
  using Image = std::unique_ptr<CVolumSourcImagqv>;
  Image active, control, diff;
  if (p->windowOn[0]) {
    active = this->_filtVoxStorWndSelect(0);
    if (!active) return 0;
    active->notes += CString("Act");
    // The stop flag is tested besides the result because a stopped window scan can still return 1,
    // with an image that is only partly filled.
    if (!this->caiGridScan03SelectMethods(data, 0, active.get()) || this->m_bStopped) return 0;
    active->setFreqRange(low, high);
    active->addMFB4SI(low, high);
  }
  if (p->windowOn[1]) {
    control = this->_filtVoxStorWndSelect(1);
    if (!control) return 0;
    control->notes += CString("Ctl");
    if (!this->caiGridScan03SelectMethods(data, 1, control.get()) || this->m_bStopped) return 0;
    control->setFreqRange(low, high);
    control->addMFB4SI(low, high);
  }
  if (active && control) {
    // The difference has one slice for each active slice, so it takes its size from window 0; the
    // subtraction refuses a result with fewer slices than active.
    diff = this->_filtVoxStorWndSelect(0);
    if (!diff) return 0;
    diff->notes += CString("Mac");
    if (!p->_10ActCtlSubCGCQ(active.get(), control.get(), diff.get())) return 0;
  }
  // The whole trial is scanned: now the sums and the trial take the images.
  srcscan::sumAndAttachImages(p, trial, active, control, diff, sumActive, sumControl, sumDiff);
  return 1;
}

template <class Base>
int CCaiScanTrials<Base>::getCheck1stTrl4InitFwdInvData() {
  return srcscan::firstScanTrial(this->m_pPipeline);
}

// Selection mode 0 scans the pipeline's current trial, 1 goes through all trials, and 2 follows
// the trials of the marker class. A trial that fails does not end the loop; it only stays out of
// the succeeded count.
template <class Base>
int CCaiScanTrials<Base>::gridSrcScan01AllTrials() {
  auto* p = this->m_pPipeline;
  // Reset before the first return, so that a run refused here does not show the counts of the run
  // before. A stop flag left set would end the loops below before their first trial.
  this->m_nScannedTrials = this->m_nSucceededTrials = this->m_nFailedVoxels = 0;
  this->m_bStopped = false;
  if (p == nullptr || this->m_workers.empty() || !p->updateMEGData()) return 0;
  CMEGDataqv* data = p->megData;
  const int total = data->getTotalTrial();
  int mode = p->trialSelectMode;
  // A data set with one trial is scanned as the current trial, so neither sums nor a storing trial
  // are made for it.
  if (total == 1) mode = 0;
  std::unique_ptr<CVolumSourcImagqv> sums[3];
  if (p->multiTrialSum && mode != 0) {
    const char* labels[3] = {"Sum Act", "Sum Ctl", "Sum Mac"};
    for (int i = 0; i < 3; ++i) {
      if (i > 0 && !p->windowOn[1]) break;
      // Index 0 is active, 1 control and 2 the difference, which are sized by windows 0, 1 and 0.
      // Without a control window the loop ends after the active sum, and the other two stay null.
      sums[i] = this->_filtVoxStorWndSelect(i == 1 ? 1 : 0);
      if (!sums[i]) return 0;
      sums[i]->notes += CString(labels[i]);
    }
  }
  // The storing trial takes the sums and is not scanned itself.
  bool rented = false;
  if (!srcscan::rentSumTrialTold(*this, p, data, p->multiTrialSum && mode != 0, p->workTrialIndex, p->workTrial,
                                 rented))
    return 0;
  this->m_bProcessing = 1;
  // Each trial opened unloads the one before and becomes current; the last one stays current.
  // It is kept by index and asked for again when the pass and the work trial's return are over.
  const int before = data->getCurrentTrialIndx();
  int last = -1;
  // An index that yields no trial is passed over without being counted as scanned.
  auto scanTrial = [&](int index) {
    CMDTrialqv* trial = data->getTrialqv(index);
    if (trial == nullptr) return;
    last = index;
    p->mdTrial = trial;
    ++this->m_nScannedTrials;
    if (this->filterGridScanCrnt(trial, sums[0].get(), sums[1].get(), sums[2].get())) ++this->m_nSucceededTrials;
  };
  bool done = false;
  CString text;
  if (mode == 0) {
    ++this->m_nScannedTrials;
    CMDTrialqv* trial = p->mdTrial;
    done = trial != nullptr && this->filterGridScanCrnt(trial, nullptr, nullptr, nullptr);
    if (done) {
      this->m_nSucceededTrials = 1;
      text.Format("Source scan for current trial %s has done!", trial->getTrialName());
    }
  } else if (mode == 1) {
    // The stop flag is read between trials, so a stop during one trial keeps the next from being
    // opened.
    for (int i = 0; i < total && !this->m_bStopped; ++i) {
      if (p->workTrial != nullptr && i == p->workTrialIndex) continue;
      scanTrial(i);
    }
    // The pass counts as done however many trials succeeded; the report text carries that number.
    done = true;
    text.Format("Spectral source scan for %d out of %d have been done successfully  with %s",
                static_cast<int>(this->m_nSucceededTrials), total, p->methodName);
  } else if (mode == 2 && p->markerData != nullptr) {
    const int64_t marks = p->markerData->getTotalTrgMrkPts();
    // The loop runs over marks, not over distinct trials. Marks that give trials 3, 3 and 5 make
    // three scans, and trial 3 enters the sums twice.
    for (int64_t j = 0; j < marks && !this->m_bStopped; ++j) {
      const int d = p->markerData->getTrgMrkTrial(static_cast<int>(j));
      if (d < 0 || d >= total || (p->workTrial != nullptr && d == p->workTrialIndex)) continue;
      scanTrial(d);
    }
    done = true;
    text.Format("Spectral source scan for %s (%d trials) have been done sucessfully with %s ",
                p->markerData->getName(), static_cast<int>(this->m_nSucceededTrials), p->methodName);
  } else if (mode != 2) {
    // Mode 2 without marker data does not come here; it leaves done false and ends with the
    // general error text below.
    p->showMessage(CString("Selected trial-trigger error!"));
  }
  if (this->m_bStopped) {
    // Nothing of the stopped trial was attached; the sums are incomplete and are dropped.
    text.Format("Source scan stopped after %d of the trials (%d done).", static_cast<int>(this->m_nScannedTrials),
                static_cast<int>(this->m_nSucceededTrials));
    done = false;
  } else if (done && this->m_nFailedVoxels > 0) {
    CString more;
    more.Format(" %I64d voxel scans could not take their window's data and stayed 0.", this->m_nFailedVoxels);
    text += more;
  }
  // Sums are stored only when more than one trial went into them. With one success or none, the
  // sum images are freed on return and the work trial is given back below.
  if (done && p->workTrial != nullptr && this->m_nSucceededTrials > 1 && sums[0]) {
    // release() gives up ownership of the sums. Clearing workTrial afterwards makes returnSumTrial
    // receive null, so a trial that has taken the sums is not handed back as an unused one.
    p->_99addSamSum2TrlSum(sums[0].release(), sums[1].release(), sums[2].release(), p->workTrial,
                           static_cast<int>(this->m_nSucceededTrials));
    p->workTrial = nullptr;
  }
  srcscan::returnSumTrial(data, p->workTrial);
  p->mdTrial = srcscan::holdCurrentAfterPass(*data, last, before);
  this->m_bProcessing = 0;
  if (!done && !this->m_bStopped) text = CString("Spectral source scan error!");
  this->m_strReport = text;
  p->setDlgInfo(text);
  return done ? 1 : 0;
}

// The tests that only read settings come first, then the memory estimate, and the thread copies
// last, so a refused scan allocates none of them. The order also decides which message is shown
// when several settings are wrong.
template <class Base>
int CCaiScanEntry<Base>::gridSrcScanPrepared() {
  auto* p = this->m_pPipeline;
  if (p == nullptr) return 0;
  // Stores the reason as the report, shows it, and returns 0, so that a check can refuse and leave
  // in one statement.
  auto refuse = [&](const char* text) {
    this->m_strReport = CString(text);
    p->showMessage(this->m_strReport);
    return 0;
  };
  if (p->srcImagingType == this->kMinimumNorm)
    return refuse("The minimum-norm scan is not available: its images would hold no values.");
  if (p->srcImagingType != this->kPatternMatch) return refuse("This algorithm is not availble");
  // The pipelines match by types 0 to 4; another type would make images of zeros.
  if (p->matchType < 0 || p->matchType > 4) return refuse("This pattern match is not available: its images would hold no values.");
  if (p->filterMode == 1 && p->getCurrentFilter() == nullptr)
    return refuse("There is no current filter to filter the trials with; set one up first.");
  if (p->filterMode != 0 && p->filterMode != 1) return refuse("Unknown filter mode for the source scan.");
  // An unknown trial selection and a marker-class selection without a class are told by the
  // trial loop, which ends with "Spectral source scan error!".
  if (const char* refusal = this->scanModeRefusal(p->scanMode)) return refuse(refusal);
  if (p->timInvData == nullptr || p->fwdData == nullptr) return refuse("Initializing scan error!");
  // Memory first: the images of one trial, the sums, and the work matrices of every thread.
  const int64_t voxels = p->timInvData->getNumVxl(), points = p->pointsPerVoxel;
  double bytes = 0.0;
  for (int w = 0; w < 2; ++w) {
    if (!p->windowOn[w]) continue;
    // With a control window, window 0 counts twice, because the difference image has the same
    // slices as the active one. Sums double each count. With both windows and sums on, window 0
    // has 4 copies and window 1 has 2: active, control, difference and their three sums.
    const int64_t copies = (w == 0 && p->windowOn[1] ? 2 : 1) * (p->multiTrialSum ? 2 : 1);
    bytes += srcscan::imageBytes(voxels, points, p->sliceCount[w], copies);
  }
  // Accumulation passes over one segment at a time, so its rows are bounded by the segment length;
  // otherwise the sizes of both windows are added.
  const double rows = static_cast<double>(p->scanMode == p->kScanAccumulation ? p->accumSliceCount
                                                                                           : p->windowSize[0] +
                                                                                                 p->windowSize[1]);
  // Each thread is counted with 4 values per sensor plus 3 for every row. With 8 threads, 1000
  // rows and 100 sensors that is 8 x 1000 x 403 x 8 = 25,792,000 bytes. The product is formed in
  // double, so large settings cannot overflow an integer.
  bytes += this->threads() * rows * (4.0 * static_cast<double>(p->timInvData->getNumSns()) + 3.0) * sizeof(double);
  CString message;
  if (!srcscan::checkScanMemory(bytes, "the source scan's images and work matrices", message)) {
    this->m_strReport = message;
    p->showMessage(message);
    return 0;
  }
  if (!this->makeWorkers()) return refuse("Initializing scan error!");
  this->selectStoreAccumulation();
  this->selectWorkerAccumulation();
  return 1;
}

// The steps run in this order and the first that returns 0 ends the set-up: lead fields, their
// inverse form, the window check, then the operators, wave matrices and match parameters. Thread
// copies come last because they take over the pipeline's prepared state.
template <class Base>
int CCaiScanEntry<Base>::gridSrcScanInit() {
  auto* p = this->m_pPipeline;
  if (!srcscan::startScanSetUp(p, this->m_strReport)) return 0;
  if (p->srcImagingType != this->kPatternMatch) return gridSrcScanPrepared();  // refused there with its reason
  if (!p->gridDewar2VoxSnsLfx() || !p->fwdVoxSnsLf2InvsVoxSnsLf() || !p->checkdata4srcscan(1)) return 0;
  if (!p->_60aInitSrcSnsLfd4MomBcmp() || !p->_60bInitWavMtx4MomBcmp() || !p->checkPatternMatchParam()) return 0;
  return gridSrcScanPrepared();
}

// The set-up, the trial loop and the release of the thread copies go to runScan as separate
// callbacks. The copies belong to one run; a later run has to pass the set-up again to get new
// ones.
template <class Base>
int CCaiScanEntry<Base>::gridSrcScan() {
  return srcscan::runScan(this->m_pPipeline, this->m_strReport, [this] { return gridSrcScanInit(); },
                          [this] { return this->gridSrcScan01AllTrials(); }, [this] { this->clearWorkers(); });
}
