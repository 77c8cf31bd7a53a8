// What the channel-by-channel scan engines share around their scans: the largest pair count of
// a voxel, the memory check of a scan with its report, the trial loop (the trials of the
// selection mode scanned one by one, counted, and the engine's report on them), the report of a
// scan that could not be set up, and the images of one trial.
#pragma once

#include "afx/String.h"
#include "core/markers/MarkerData.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/BuildSrcImg4SrcScan.h"
#include "source/cai_engines/source_scan_basic_process/ScanImageSums.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrials.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"

#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace srcscan {

// R rows dealt into S accumulation slices: R / S each, the first R % S (remainder) one more;
// empty (remainder 0) for S < 1 or R < 0.
inline std::vector<int64_t> accumulationCounts(int64_t R, int64_t S, int64_t& remainder) {
  remainder = 0;
  if (S < 1 || R < 0) return {};
  remainder = R % S;
  std::vector<int64_t> counts(static_cast<size_t>(S), R / S);
  for (int64_t s = 0; s < remainder; ++s) ++counts[static_cast<size_t>(s)];
  return counts;
}

// The most pairs any voxel of the pipeline's pair lead fields has.
template <class Pipeline>
int64_t largestVoxelPairs(Pipeline* p) {
  int64_t pairs = 0;
  for (int64_t v = 0; v < p->pairVoxels(); ++v) {
    int64_t n = 0;
    p->pairsOf(v, n);
    pairs = std::max(pairs, n);
  }
  return pairs;
}

// 1 when `bytes` fit into the memory; else the reason becomes the engine's report, is shown,
// and 0.
template <class Engine, class Pipeline>
int pairScanMemoryFits(Engine& engine, Pipeline* p, double bytes, const char* what) {
  CString message;
  if (!checkScanMemory(bytes, what, message)) {
    engine.m_strReport = message;
    p->showMessage(message);
    return 0;
  }
  return 1;
}

// After the set-up of a scan: true when it succeeded; else the report, when no step gave one,
// and a message say "Initializing scan error!".
template <class Engine>
bool pairScanSetUp(Engine& engine, int initialised) {
  if (initialised) return true;
  if (engine.m_pPipeline != nullptr) {
    if (engine.m_strReport.IsEmpty()) engine.m_strReport = CString("Initializing scan error!");
    engine.m_pPipeline->showMessage(CString("Initializing scan error!"));
  }
  return false;
}

// The pipeline's first trial at the scan's set-up, a dataset of one trial scanned as its current
// trial; "Could not find the appropriate trials for the source scan!?" and 0 when there is none.
template <class Pipeline>
int firstPairScanTrial(Pipeline* p) {
  if (p->megData != nullptr && p->megData->getTotalTrial() == 1) p->trialSelectMode = 0;
  if (!p->findFirstTrl4SrcScan(nullptr, nullptr)) {
    p->showMessage(CString("Could not find the appropriate trials for the source scan!?"));
    return 0;
  }
  return 1;
}

// The start of an engine's pass over the trials: its counts cleared; the trial mode (0 for a
// dataset of one trial), or -1 without pipeline or dataset.
template <class Engine, class Pipeline>
int pairScanMode(Engine& engine, Pipeline* p) {
  engine.m_nScannedTrials = engine.m_nSucceededTrials = engine.m_nFailedVoxels = 0;
  engine.m_bStopped = false;
  if (p == nullptr || p->megData == nullptr) return -1;
  return p->megData->getTotalTrial() == 1 ? 0 : p->trialSelectMode;
}

// The pipeline's sum trial rented for a pass of `mode` (see rentSumTrial); a refusal is shown
// and becomes the engine's report, and 0.
template <class Engine, class Pipeline>
int rentPairSumTrial(Engine& engine, Pipeline* p, int mode, bool& rented) {
  CString refused;
  if (srcscan::rentSumTrial(p->megData, p->multiTrialSum && mode != 0, p->selectedTrial, p->sumTrial, rented,
                            refused))
    return 1;
  p->showMessage(refused);
  engine.m_strReport = refused;
  return 0;
}

// The end of an engine's pass over the trials: the sum trial goes back, the trial scanned last
// (or the one current before) is opened again and refresh() runs when it could be, the pass
// is over, and text, "Spectral source scan error!" for a pass that failed unstopped, becomes
// the engine's report.
template <class Engine, class Pipeline, class Refresh>
void finishPairScan(Engine& engine, Pipeline* p, CMEGDataqv* data, int last, int before, bool done, CString& text,
                    Refresh refresh) {
  srcscan::returnSumTrial(data, p->sumTrial);
  // Opening the trials unloaded the current one, and the sum trial's return the others.
  if (srcscan::holdCurrentAfterPass(*data, last, before) != nullptr) refresh();
  engine.m_bProcessing = 0;
  if (!done && !engine.m_bStopped) text = CString("Spectral source scan error!");
  engine.m_strReport = text;
}

// The texts of an engine's report that differ between the engines: oneTrial takes the trial's
// name and the method, stopped the trials scanned and the trials done.
struct PairScanTexts {
  const char* oneTrial;
  const char* stopped;
};

// Scans the trials of `mode` (0 the current trial, 1 every trial, 2 the trial of each of the
// pipeline's marks; with a sum trial the selected trial is left out) with scan(trial, summed),
// summed false for the current trial alone. A trial in memory is scanned where it is, one
// stored away is opened; `last` is the index of the trial opened last. Counts the trials in the
// engine's m_nScannedTrials and m_nSucceededTrials, polls m_bStopped between trials and writes
// the report into text, with the voxels left out by the pipeline and by the engine. True when
// the selection was scanned to its end.
template <class Engine, class Pipeline, class Scan>
bool scanPairTrials(Engine& engine, Pipeline* p, CMEGDataqv* data, int mode, const CString& method,
                    const PairScanTexts& texts, Scan scan, CString& text, int& last) {
  const int total = data->getTotalTrial();
  auto skip = [&](int index) { return p->sumTrial != nullptr && index == p->selectedTrial; };
  auto scanTrial = [&](int index) {
    CMDTrialqv* trial = data->getMDTrial(index);
    if (trial == nullptr) trial = data->getTrialqv(index);
    if (trial == nullptr) return;
    last = index;
    ++engine.m_nScannedTrials;
    p->trialIndex = index;
    if (scan(trial, true)) ++engine.m_nSucceededTrials;
  };
  bool done = false;
  if (mode == 0) {
    CMDTrialqv* trial = data->getCurrentTrialPt();
    ++engine.m_nScannedTrials;
    p->trialIndex = data->getCurrentTrialIndx();
    done = trial != nullptr && scan(trial, false);
    if (done) {
      engine.m_nSucceededTrials = 1;
      text.Format(texts.oneTrial, trial->getTrialName(), method);
    }
  } else if (mode == 1) {
    for (int i = 0; i < total && !engine.m_bStopped; ++i)
      if (!skip(i)) scanTrial(i);
    done = true;
    text.Format("SptcmCCDSC for %d out of %d have been done successfully  with %s",
                static_cast<int>(engine.m_nSucceededTrials), total, method);
  } else if (mode == 2 && p->markerData != nullptr) {
    const int64_t marks = p->markerData->getTotalTrgMrkPts();
    for (int64_t j = 0; j < marks && !engine.m_bStopped; ++j) {
      const int d = p->markerData->getTrgMrkTrial(static_cast<int>(j));
      if (d >= 0 && d < total && !skip(d)) scanTrial(d);
    }
    done = true;
    text.Format("SptcmCCDSC for %s (%d trials) have been done sucessfully with %s ", p->markerData->getName(),
                static_cast<int>(engine.m_nSucceededTrials), method);
  } else {
    p->showMessage(CString("Selected trial-trigger error!"));
  }
  if (engine.m_bStopped) {
    // Nothing of the stopped trial was attached.
    text.Format(texts.stopped, static_cast<int>(engine.m_nScannedTrials), static_cast<int>(engine.m_nSucceededTrials));
    done = false;
  } else if (done) {
    CString more;
    if (p->failedVoxels > 0) {
      more.Format(" %I64d voxels whose pairs determine no source were left out.", p->failedVoxels);
      text += more;
    }
    if (engine.m_nFailedVoxels > 0) {
      more.Format(" %I64d voxel scans could not fit their pairs and stayed 0.", engine.m_nFailedVoxels);
      text += more;
    }
  }
  return done;
}

// The images of one trial of an engine that scans windows into images of one layout: for window 0
// and, when active, window 1 a new image of the engine's (_filtVoxStorWndSelect) scanned from
// `data` by the store mode (caiGridScan03SelectMethods) and given the band low..high of the samples
// scanned; with both, a third image of the same kind holding the active image less the control's
// mean over its slices. Only once the whole trial is scanned is each image added into its sum (the
// active, control and difference sums; null ones left out), given note(image) and attached to the
// trial with an empty name. 0 when an image cannot be made, a scan fails or stopped() says so,
// or an image is not taken.
template <class Engine, class Pipeline, class Note, class Stopped>
int scanTrialWindowImages(Engine& e, Pipeline& p, CMDTrialqv* trial, CMDTrialqv* data, double low, double high,
                          CVolumSourcImagqv* const (&sums)[3], Note note, Stopped stopped) {
  std::unique_ptr<CVolumSourcImagqv> images[3];
  for (int w = 0; w < 2; ++w) {
    if (!p.windows[w].active) continue;
    images[w].reset(e._filtVoxStorWndSelect());
    if (images[w] == nullptr || !e.caiGridScan03SelectMethods(data, w, images[w].get()) || stopped()) return 0;
    images[w]->addMFB4SI(low, high);
  }
  if (images[0] != nullptr && images[1] != nullptr) {
    images[2].reset(e._filtVoxStorWndSelect());
    if (images[2] == nullptr || !CBuildSrcImg4SrcScanqv()._10ActCtlSubCGCQ(images[0].get(), images[1].get(), images[2].get()))
      return 0;
  }
  for (int i = 0; i < 3; ++i)
    if (images[i] != nullptr && sums[i] != nullptr && !addImageToSum(images[i].get(), sums[i])) return 0;
  for (std::unique_ptr<CVolumSourcImagqv>& image : images) {
    if (image == nullptr) continue;
    note(*image);
    if (!p.addNewFnctVlum2Trial(image.get(), trial, CString())) return 0;
    image.release();  // the trial owns it now
  }
  return 1;
}

}  // namespace srcscan
