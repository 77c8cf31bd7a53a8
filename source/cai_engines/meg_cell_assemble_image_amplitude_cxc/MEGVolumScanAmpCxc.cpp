/*
 * Runs a scan of a source volume: for the trials selected on the bound pipeline it computes a row
 * of values per voxel and time position and writes them into volume images. gridSrcScan holds the
 * run lock, has gridSrcScanInit check the settings and build the operators, then
 * gridSrcScan01AllTrials collects the trials and passes them one by one to filterGridScanCrnt. The
 * images of a trial are filled either row by row or by accumulation over segments, and both ways
 * end in voxelPass, which spreads the voxels over threads. Settings, windows and messages live in
 * the shared pipeline, so its windows must be checked before image sizes are read from them. A
 * stop is carried in m_bStopped, apart from the return codes, so callers can tell it from an
 * error.
 */
#include "source/cai_engines/meg_cell_assemble_image_amplitude_cxc/MEGVolumScanAmpCxc.h"

#include "analysis/data_process/FilteredTrialCopy.h"
#include "analysis/data_process/MEGFilterqv.h"
#include "core/markers/MarkerData.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/PairScanTrials.h"
#include "source/cai_engines/source_scan_basic_process/ScanImageSums.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrialFilter.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrials.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/cai_engines/source_scan_basic_process/VoxelProduceStore.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/MEGAmpCxcSrcPrcs.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <atomic>
#include <memory>

int CMEGVolumScanAmpCxc::setSettings(CMEGAmpCxcSrcPrcsqv* pipeline) {
  return bindPipeline(pipeline);
}

// Returns 1 and leaves the note as it was when a pipeline is bound; otherwise text is appended to
// whatever the note already holds.
int CMEGVolumScanAmpCxc::getSrcCmpNote(CString& note) const {
  if (m_pPipeline != nullptr) return 1;
  note += CString("No information is available");
  return 0;
}

// A setting of zero or below means the default thread count is used.
int CMEGVolumScanAmpCxc::threads() const { return m_nThreads > 0 ? m_nThreads : srcscan::defaultScanThreads(); }

int64_t CMEGVolumScanAmpCxc::imageValues() const {
  return m_pPipeline != nullptr ? m_pPipeline->valuesPerVoxelImage() : 0;
}

// Window 0 decides the slice count for the images of both windows, so a longer control window does
// not get a longer image.
int64_t CMEGVolumScanAmpCxc::imageSlices() const {
  return m_pPipeline != nullptr ? m_pPipeline->windows[0].slices : 0;
}

// Returns 1 when the scan can start. On 0 the reason is in m_strReport, which is cleared first so
// that no text from an earlier run remains.
int CMEGVolumScanAmpCxc::gridSrcScanInit() {
  m_strReport = CString();
  CMEGAmpCxcSrcPrcs* p = m_pPipeline;
  auto fail = [&](const CString& why) {
    m_strReport = CString("Initializing scan error!");
    if (!why.IsEmpty()) m_strReport += CString(" ") + why;
    return 0;
  };
  // The lead field and pick callbacks are tested for being set here, because they are called
  // further down.
  if (p == nullptr || !m_leadFields || !m_picks) return fail(CString());
  if (p->filterMode == 1 && p->getCurrentFilter() == nullptr)
    return fail(CString("There is no current filter to filter the trials with; set one up first."));
  if (p->filterMode != 0 && p->filterMode != 1) return fail(CString("Unknown filter mode for the source scan."));
  if (p->trialSelectMode < 0 || p->trialSelectMode > 2) return fail(CString("Selected trial-trigger error!"));
  if (p->trialSelectMode == 2 && (p->markerData == nullptr || p->megData == nullptr))
    return fail(CString("The trials of a marker class need the class and the dataset."));
  if (!getCheck1stTrl4InitFwdInvData())
    return fail(p->lastMessage.IsEmpty() ? CString("No trial to scan.") : p->lastMessage);
  // The order matters: the chain stops at the first step that fails, so the two initialisers at
  // the end run only after the lead fields, the picks and both parameter checks have succeeded.
  if (!m_leadFields() || !m_picks() || !p->checkPatternMatchParam() || !p->checkSelectBE4ScanStor(1) ||
      !p->_07aInitSrcSnsLfAmpGrd4MomBcm() || !p->_60bInitWavMtx4MomBcmp())
    return fail(p->lastMessage);
  // The segment length is also the step of the accumulation loop, which would not advance with a
  // length of 0.
  if (p->storeMode == CMEGAmpCxcSrcPrcs::kAccumulation && p->accumSegment < 1)
    return fail(CString("The accumulation segment must hold at least one sample."));
  // Every image of a trial exists at once (the active and the control window's), with the
  // summed images of a multi-trial run.
  const int64_t perTrial = 1 + (p->windows[1].active ? 1 : 0);
  // The storing trial is rented after this check, so a run over several trials is counted as
  // having sums even while resultTrial is still null.
  const bool sums = p->multiTrialResults && (p->resultTrial != nullptr || p->trialSelectMode != 0);
  const int64_t images = perTrial * (sums ? 2 : 1);
  CString message;
  if (!srcscan::checkScanMemory(srcscan::imageBytes(p->shared()->voxels, imageValues(), imageSlices(), images),
                                "the amplitude CxC source images", message))
    return fail(message);
  return 1;
}

// Scans the voxels in use for one window and returns 0 if the pass was stopped. A null stores
// pointer selects real-time storing, otherwise rows are accumulated. The values argument is raised
// to the largest number of values stored per row and not lowered, so it carries over from segment
// to segment.
int CMEGVolumScanAmpCxc::voxelPass(CMDTrialqv* trial, int window, CVolumSourcImagqv* image,
                                   std::vector<CVoxelProduceStoreqv>* stores, int64_t fit, int64_t& values) {
  CMEGAmpCxcSrcPrcs& p = *m_pPipeline;
  const int64_t V = p.shared()->voxels, P = image->getDataPts4Voxel(), S = image->getTimeSliceTotal();
  const bool accumulate = stores != nullptr;
  const int n = threads();
  // One copy per thread: shared operators, own work rows and matchers; the same windows.
  std::vector<std::unique_ptr<CMEGAmpCxcSrcPrcs>> workers;
  // The copies are made anew on every call, so they pick up the window as the caller has just set
  // it; accumulation relies on this when it narrows the window to a segment.
  for (int i = 0; i < n; ++i) workers.emplace_back(std::make_unique<CMEGAmpCxcSrcPrcs>(p));
  for (auto& w : workers) w->autoConfirm = 1;
  // Each thread counts in its own slot, so these tallies need no lock; they are merged after the
  // pass.
  std::vector<int64_t> failed(static_cast<size_t>(n), 0), written(static_cast<size_t>(n), 0);
  std::atomic<int64_t> finished{0};
  auto scanVoxel = [&](int t, int64_t v) {
    CMEGAmpCxcSrcPrcs& w = *workers[static_cast<size_t>(t)];
    if (!w.selectTrlData2AmpCxc(trial, window, v)) {
      ++failed[static_cast<size_t>(t)];
      return;
    }
    const int64_t begin = w.windows[window].begin;
    std::vector<double> row(static_cast<size_t>(P));
    // Row j is taken at sample begin + j: with begin 200, row 3 is sample 203. In accumulation
    // with 4 slices, rows 0, 4 and 8 all meet in slice 0.
    for (int64_t j = 0; j < w.validRows(); ++j) {
      // Real time: row j into slice j (rows past the image's slices are not stored);
      // accumulation: the slices restart at 0.
      const int64_t s = accumulate ? j % S : j;
      if (s >= S) break;
      // Cleared for each row, so values of the row before cannot carry over into this one.
      std::fill(row.begin(), row.end(), 0.0);
      int64_t count = P;
      // The second call scores what the first prepared for this row, so it is skipped when the
      // first fails. A row that fails in either leaves the image untouched.
      if (!w._08bGetMom_LfPickSnsBcm(window, v, j) || w._08cBmeaCmp2SI(v, window, begin + j, j, count, row.data()) < 1)
        continue;
      // Values of a voxel lie together, then voxels, then slices. With V = 1000 and P = 4, voxel 5
      // of slice 2 starts at (2 * 1000 + 5) * 4 = 8020.
      const int64_t index = (s * V + v) * P;
      if (accumulate) {
        // The voxel's chunk has its own copy of the pipeline's store: a chunk runs on one thread
        // at a time, and the store's running statistics follow its records across segments.
        const int64_t m = std::min(count, fit);
        if ((*stores)[static_cast<size_t>(v / kVoxelChunk)].srcImgStorBestAcm(index, image, m, row.data()) > 0)
          written[static_cast<size_t>(t)] = m;
      } else {
        w.voxelStore.srcImgStorRaw(index, image, std::min(count, P), row.data());
      }
    }
  };
  const int done = srcscan::parallelVoxelPass(V, n, kVoxelChunk, &m_bStop, [&](int t, int64_t v) {
    // A voxel out of use is skipped without counting as failed, and its image values stay as they
    // were.
    if (!workers[static_cast<size_t>(t)]->shared()->inUse[static_cast<size_t>(v)]) return;
    scanVoxel(t, v);
    // Progress after each voxel scanned, told by the first thread.
    const int64_t d = ++finished;
    if (t == 0) p.updateProgressInf(V, d);
  });
  // Failures add up per pass, not per distinct voxel: one voxel whose data fails in three segments
  // adds 3.
  for (int64_t f : failed) m_nFailedVoxels += f;
  for (int64_t c : written) values = std::max(values, c);
  return done;
}

// Returns 0 for unusable arguments and 1 otherwise, also after a stop, which shows in m_bStopped
// alone.
int CMEGVolumScanAmpCxc::grdScanWav01TrlSrc_RealTime(CMDTrialqv* trial, int window, CVolumSourcImagqv* image) {
  if (trial == nullptr || image == nullptr || m_pPipeline == nullptr || (window != 0 && window != 1)) return 0;
  // voxelPass computes its offsets from these sizes without a bounds check, so the image must
  // match the grid and the record length exactly.
  if (image->getSizeWHD() != m_pPipeline->shared()->voxels || image->getDataPts4Voxel() != imageValues() ||
      image->getTimeVoxelPt() == nullptr)
    return 0;
  int64_t values = 0;
  if (!voxelPass(trial, window, image, nullptr, 0, values)) m_bStopped = true;
  return 1;
}

// Cuts the window into segments of accumSegment samples and scans them into the same slices, then
// divides the sums by the rows that reached each slice. The pipeline's window is changed meanwhile
// and put back at the end.
int CMEGVolumScanAmpCxc::grdScanWav01TrlSrc_Accumult(CMDTrialqv* trial, int window, CVolumSourcImagqv* image) {
  if (trial == nullptr || image == nullptr || m_pPipeline == nullptr || (window != 0 && window != 1)) return 0;
  CMEGAmpCxcSrcPrcs& p = *m_pPipeline;
  if (image->getSizeWHD() != p.shared()->voxels || image->getDataPts4Voxel() != imageValues() ||
      image->getTimeVoxelPt() == nullptr || p.accumSegment < 1)
    return 0;
  const CMEGAmpCxcSrcPrcs::Window saved = p.windows[window];
  const int64_t S = image->getTimeSliceTotal(), D = p.accumSegment;
  const int64_t V = p.shared()->voxels, P = image->getDataPts4Voxel();
  m_hits.assign(static_cast<size_t>(S), 0.0);
  // One store per voxel chunk, rounded up: if a chunk held 64 voxels, 130 voxels would need 3.
  // They live outside the segment loop because the worker copies are replaced for every segment
  // while the statistics must continue.
  std::vector<CVoxelProduceStoreqv> stores(static_cast<size_t>((V + kVoxelChunk - 1) / kVoxelChunk), p.voxelStore);
  // A record holds the best and the sum of at most half its values (less the three statistics
  // when they are on): a row's further values are left out, as writing them would run into the
  // next voxel's record.
  const int64_t fit = (P - (CVoxelProduceStore::m_bCmpSrcSdSkewKurt.load() != 0 ? 3 : 0)) / 2;
  int64_t values = 0;
  const CString prefix = p.progressPrefix;
  for (int64_t o = 0; o < saved.points; o += D) {
    p.progressPrefix.Format("%sSegment:%I64d->%I64d:", prefix, saved.points, o);
    const int64_t start = saved.begin + o;
    if (start > saved.end) break;
    // A window of samples 100 to 1099 with D = 300 gives 100-399, 400-699, 700-999 and a short
    // last segment, 1000-1099.
    p.windows[window].begin = start;
    p.windows[window].end = std::min(start + D - 1, saved.end);
    // Must follow the new bounds and precede the pass, since the point count read below belongs to
    // the segment. A refused segment ends the loop and keeps what earlier ones stored.
    if (!p.checkSelectBE4ScanStor(1)) break;
    if (!voxelPass(trial, window, image, &stores, fit, values)) {
      m_bStopped = true;
      break;
    }
    const int64_t rows = p.scoredRows(p.windows[window].points);
    // Rows wrap round the slices as in voxelPass: 5 rows over 2 slices add 3 hits to slice 0 and 2
    // to slice 1.
    for (int64_t j = 0; j < rows; ++j) m_hits[static_cast<size_t>(j % S)] += 1.0;
  }
  // Only the sums are averaged; the best values stay, and a slice no row reached stays 0.
  if (values > 0) {
    double* out = image->getTimeVoxelPt();
    for (int64_t s = 0; s < S; ++s) {
      const double h = m_hits[static_cast<size_t>(s)];
      if (h <= 0.0) continue;
      for (int64_t v = 0; v < V; ++v)
        for (int64_t k = values; k < 2 * values && k < P; ++k) out[(s * V + v) * P + k] /= h;
    }
  }
  // The full window goes back first, then the check runs on it, and the slice count is set last so
  // that imageSlices() answers as it did before the scan, whatever the check made of it.
  p.windows[window] = saved;
  p.checkSelectBE4ScanStor(1);
  p.windows[window].slices = saved.slices;
  return 1;
}

CVolumSourcImagqv* CMEGVolumScanAmpCxc::_voxelProduceStoreSelect(int64_t slices) {
  if (m_pPipeline == nullptr) return nullptr;
  CMEGAmpCxcSrcPrcs& p = *m_pPipeline;
  CVolumSourcImagqv* image = p._91getSam4Default(imageValues(), slices);
  if (image == nullptr) {
    // The pipeline's own memory message is kept when there is one, so the user is not told twice.
    if (p.lastMessage.Find(CString("Not enough memory")) == -1)
      p.showMessage(CString("creating SAM storage failed, is there enough memory \n"));
    m_strReport = p.lastMessage;
    return nullptr;
  }
  srcscan::labelPairScanImage(image, static_cast<int>(p.storeMode), p.voxelStore);
  return image;
}

CVolumSourcImagqv* CMEGVolumScanAmpCxc::_filtVoxStorWndSelect() {
  if (m_pPipeline == nullptr) return nullptr;
  // Comes first because imageSlices() reads the window this check works on.
  m_pPipeline->checkSelectBE4ScanStor(1);
  if (m_pPipeline->filterMode != 0 && m_pPipeline->filterMode != 1) return nullptr;
  return _voxelProduceStoreSelect(imageSlices());
}

int CMEGVolumScanAmpCxc::caiGridScan03SelectMethods(CMDTrialqv* trial, int window, CVolumSourcImagqv* image) {
  if (m_pPipeline == nullptr) return 0;
  if (m_pPipeline->storeMode == CMEGAmpCxcSrcPrcs::kRealTime) return grdScanWav01TrlSrc_RealTime(trial, window, image);
  if (m_pPipeline->storeMode == CMEGAmpCxcSrcPrcs::kAccumulation) return grdScanWav01TrlSrc_Accumult(trial, window, image);
  return 0;
}

// Returns 0 on a stop as well as on an error; the caller looks at m_bStopped to tell them apart.
// Sum images may be null when no sums are wanted.
int CMEGVolumScanAmpCxc::filterGridScanCrnt(CMDTrialqv* trial, CVolumSourcImagqv* sumActive,
                                            CVolumSourcImagqv* sumControl, CVolumSourcImagqv* sumDifference) {
  CMEGAmpCxcSrcPrcs& p = *m_pPipeline;
  if (trial == nullptr) return 0;
  // Declared here so that a filtered copy, if one is made, lives until the window images are
  // finished; data may point into it.
  std::unique_ptr<CMDTrialqv> filtered;
  double low = 0.0, high = 0.0;
  CMDTrialqv* data = srcscan::pipelineSamplesToScan(&p, trial, filtered, &low, &high);
  if (data == nullptr || !p.prepareTrial(data)) return 0;
  CVolumSourcImagqv* const sums[3] = {sumActive, sumControl, sumDifference};
  return srcscan::scanTrialWindowImages(
      *this, p, trial, data, low, high, sums, [&p](CVolumSourcImagqv& image) { image.notes += p.channelNote; },
      [this] { return m_bStopped; });
}

int CMEGVolumScanAmpCxc::getCheck1stTrl4InitFwdInvData() {
  CMEGAmpCxcSrcPrcs* p = m_pPipeline;
  if (p == nullptr) return 0;
  // Without any dataset the current trial is the only candidate.
  if (p->megData == nullptr && p->dataSets == nullptr) return p->mdTrial != nullptr ? 1 : 0;
  return srcscan::firstScanTrial(p);
}

// Rents the storing trial, gathers the trials, scans them, and attaches the sums last. Requires a
// bound pipeline that has passed gridSrcScanInit.
int CMEGVolumScanAmpCxc::gridSrcScan01AllTrials() {
  CMEGAmpCxcSrcPrcs& p = *m_pPipeline;
  // A closing text becomes the report and goes to the information window.
  auto tell = [&](const CString& text) {
    m_strReport = text;
    p.setDlgInfo(text);
  };
  std::vector<CMDTrialqv*> trials;
  CMEGDataqv* data = p.megData;
  // The storing trial takes the sums and is not scanned itself; it goes back to its dataset on
  // every way out of the scan.
  bool rented = false;
  CString refused;
  if (!srcscan::rentSumTrial(data,
                             p.multiTrialResults && p.trialSelectMode != 0 && data != nullptr && data->getTotalTrial() > 1,
                             p.resultTrialIndex, p.resultTrial, rented, refused)) {
    p.showMessage(refused);
    m_strReport = refused;
    return 0;
  }
  srcscan::SumTrialReturn giveBack{data, p.resultTrial, p.mdTrial, rented,
                                   data != nullptr ? data->getCurrentTrialIndx() : -1};
  auto storing = [&](int index) { return rented && index == p.resultTrialIndex; };
  // Selecting all trials of a dataset with a single trial falls back to mode 0, the current trial,
  // while a marker class stays mode 2 whatever the trial count.
  const int mode = p.trialSelectMode == 2 && data != nullptr && p.markerData != nullptr ? 2
                   : p.trialSelectMode == 0 || data == nullptr || data->getTotalTrial() <= 1 ? 0
                                                                                             : 1;
  if (mode == 2) {
    // The trials the class's marks name, each once, in the order of the marks.
    std::vector<int> seen;
    for (int64_t i = 0; i < p.markerData->getTotalTrgMrkPts(); ++i) {
      const int index = p.markerData->getTrgMrkTrial(static_cast<int>(i));
      if (std::find(seen.begin(), seen.end(), index) != seen.end()) continue;
      // Noted before the trial is judged, so a rejected one is not looked at again. Marks in
      // trials 3, 5, 3 give 3, 5.
      seen.push_back(index);
      if (storing(index)) continue;
      CMDTrialqv* t = data->getMDTrial(index);
      if (t != nullptr && (!p.goodTrialsOnly || t->isGoodTrial()) && (!p.recordedTrialsOnly || !t->isVirtualTrial()))
        trials.push_back(t);
    }
  } else if (mode == 0) {
    // The good-trial and recorded-trial settings are not applied to the current trial. A null one
    // is refused by filterGridScanCrnt and ends in the error text.
    trials.push_back(p.mdTrial);
  } else {
    for (int i = 0; i < data->getTotalTrial(); ++i) {
      if (storing(i)) continue;
      CMDTrialqv* t = data->getMDTrial(i);
      if (t == nullptr || (p.goodTrialsOnly && !t->isGoodTrial()) || (p.recordedTrialsOnly && t->isVirtualTrial()))
        continue;
      trials.push_back(t);
    }
  }
  // Summed images over the scanned trials, owned here until the result trial takes them.
  std::unique_ptr<CVolumSourcImagqv> sums[3];
  if (p.multiTrialResults && p.resultTrial != nullptr) {
    for (int w = 0; w < 3; ++w) {
      // The third image is the difference and needs both windows active; the first two need just
      // their own.
      if (w < 2 ? !p.windows[w].active : !(p.windows[0].active && p.windows[1].active)) continue;
      sums[w].reset(p._91getSam4Default(imageValues(), imageSlices()));
      if (sums[w] == nullptr) {
        m_strReport = p.lastMessage;
        return 0;
      }
    }
  }
  int64_t done = 0;
  for (CMDTrialqv* t : trials) {
    if (m_bStop.load()) {
      m_bStopped = true;
      break;
    }
    // One failing trial ends the whole run, and the sums gathered so far are freed on return.
    // After a stop the loop is left instead, so the closing text can give the count.
    if (!filterGridScanCrnt(t, sums[0].get(), sums[1].get(), sums[2].get())) {
      if (m_bStopped) break;
      tell(CString("Spectral source scan error!"));
      return 0;
    }
    ++done;
  }
  m_nScannedTrials = done;
  p.scannedTrials = done;
  if (m_bStopped) {
    CString text;
    text.Format("%s stopped after %d trials.", p.scanName, static_cast<int>(done));
    tell(text);
    return 0;
  }
  if (sums[0] != nullptr || sums[1] != nullptr) {
    // A summed image holds only whole trials; a stopped run has returned above without them.
    // Attaching the sums hands the storing trial back to its dataset.
    const int attached = p._99addSamSum2TrlSum(sums[0].release(), sums[1].release(), sums[2].release(), p.resultTrial,
                                               static_cast<int>(done));
    p.resultTrial = nullptr;
    if (!attached) {
      CString text;
      text.Format("%s: the summed images could not be attached.", p.scanName);
      tell(text);
      return 0;
    }
  }
  CString text;
  if (mode == 0)
    text.Format("Source scan for current trial %s has done!", trials[0] != nullptr ? trials[0]->getTrialName() : CString());
  else if (mode == 1)
    text.Format("Spectral source scan for %d out of %d have been done successfully  with %s", static_cast<int>(done),
                data->getTotalTrial(), p.scanName);
  else
    text.Format("Spectral source scan for %s (%d trials) have been done sucessfully with %s ", p.markerData->getName(),
                static_cast<int>(done), p.scanName);
  // Voxels the preparation took out of use, and voxel passes whose data failed.
  if (p.failedVoxels > 0 || m_nFailedVoxels > 0) {
    CString more;
    more.Format(" (%d voxels without an operator, %d voxel data failed)", static_cast<int>(p.failedVoxels),
                static_cast<int>(m_nFailedVoxels));
    text += more;
  }
  tell(text);
  return 1;
}

int CMEGVolumScanAmpCxc::gridSrcScan() {
  int32_t expected = 0;
  // A second call during a run returns 0 at once, before it could reset the counters or the report
  // of the run in progress.
  if (!m_bProcessing.compare_exchange_strong(expected, 1)) return 0;
  m_bStopped = false;
  m_nFailedVoxels = 0;
  m_nScannedTrials = 0;
  int ok = gridSrcScanInit();
  if (ok) ok = gridSrcScan01AllTrials();
  // Reached after a failed check as well as after the scan, so the next run can start.
  m_bProcessing.store(0);
  return ok;
}
