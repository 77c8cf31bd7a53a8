// The definitions of CCaiScanRoot (CaiScanRoot.h). Only the file of an engine that instantiates
// the root includes this one, after its pipeline's header and its worker's definition.
#pragma once

#include "source/cai_engines/source_scan_basic_process/CaiScanRoot.h"

#include "source/cai_engines/source_scan_basic_process/ScanTrials.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsAmpMatch.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <vector>

// Holds what every scan pass needs: a borrowed pipeline and one private pipeline copy per thread.
// makeWorkersWith fills the copies, readTrial points them at the samples to read, and
// syncWorkerWindows brings them the current window bounds. A change to the pipeline after the
// copies were made reaches them only through these methods. The two window scans then run the
// engine's pass once over the whole window, or once per segment with an average at the end.
template <class Pipeline, class Worker>
CCaiScanRoot<Pipeline, Worker>::CCaiScanRoot() = default;

template <class Pipeline, class Worker>
CCaiScanRoot<Pipeline, Worker>::~CCaiScanRoot() = default;

// Only the pointer is kept, so the pipeline must outlive its use here. Thread copies made earlier
// are not renewed.
template <class Pipeline, class Worker>
int CCaiScanRoot<Pipeline, Worker>::setSettings(Pipeline* pipeline) {
  m_pPipeline = pipeline;
  return 1;
}

template <class Pipeline, class Worker>
int CCaiScanRoot<Pipeline, Worker>::getSrcCmpNote(CString& note) const {
  return appendScanComputationNote(m_pPipeline, note);
}

template <class Pipeline, class Worker>
int CCaiScanRoot<Pipeline, Worker>::dataSize2CaiScaleStep() {
  return m_pPipeline != nullptr ? m_pPipeline->checkdata4srcscan(1) : 0;
}

// The upper limit is applied last and therefore wins: for length 100, step 0 becomes 1 and step
// 250 becomes 100, but for length 0 the step ends as 0.
template <class Pipeline, class Worker>
int64_t CCaiScanRoot<Pipeline, Worker>::correctStepScale(int64_t length, int64_t& step) {
  if (step <= 0) step = 1;
  if (step > length) step = length;
  return step;
}

// A set thread count is capped at 64; 0 or less selects the default.
template <class Pipeline, class Worker>
int CCaiScanRoot<Pipeline, Worker>::threads() const {
  return m_nThreads > 0 ? std::min(m_nThreads, 64) : srcscan::defaultScanThreads();
}

template <class Pipeline, class Worker>
void CCaiScanRoot<Pipeline, Worker>::clearWorkers() {
  m_workers.clear();
}

template <class Pipeline, class Worker>
void CCaiScanRoot<Pipeline, Worker>::readTrial(CMDTrialqv* trial, CMDTrialqv* data) {
  const Pipeline* p = m_pPipeline;
  for (auto& w : m_workers) {
    w->pipe.mdTrial = data;
    // A filtered copy stands for the trial it was made of.
    w->pipe.normTrial = p != nullptr ? p->normTrial : CScanTrialRef();
    if (p != nullptr) w->pipe.normFactor = p->normFactor;
    w->pipe.normTrial.setStandIn(p != nullptr && data != trial && p->normTrial.is(trial) ? data : nullptr);
  }
}

// The pipeline is used without a null test, so callers must have checked it.
template <class Pipeline, class Worker>
void CCaiScanRoot<Pipeline, Worker>::syncWorkerWindows() {
  const Pipeline* p = m_pPipeline;
  for (auto& w : m_workers) {
    for (int i = 0; i < 3; ++i) {
      w->pipe.windowOn[i] = p->windowOn[i];
      w->pipe.windowStart[i] = p->windowStart[i];
      w->pipe.windowEnd[i] = p->windowEnd[i];
      w->pipe.windowSize[i] = p->windowSize[i];
      w->pipe.sliceCount[i] = p->sliceCount[i];
    }
  }
}

template <class Pipeline, class Worker>
CCaiScanRoot<Pipeline, Worker>::ScanTrial::ScanTrial(CCaiScanRoot& engine, CMDTrialqv* trial, CMDTrialqv* data)
    : m_engine(engine), m_trial(trial) {
  m_engine.readTrial(trial, data);
}

template <class Pipeline, class Worker>
CCaiScanRoot<Pipeline, Worker>::ScanTrial::~ScanTrial() {
  m_engine.readTrial(m_trial, m_trial);
}

template <class Pipeline, class Worker>
template <class TakeRun>
int CCaiScanRoot<Pipeline, Worker>::makeWorkersWith(TakeRun takeRun) {
  m_workers.clear();
  Pipeline* p = m_pPipeline;
  if (p == nullptr || p->timInvData == nullptr) return 0;
  const int n = threads();
  for (int t = 0; t < n; ++t) {
    auto w = std::make_unique<Worker>();
    Pipeline& c = w->pipe;
    // Comes first, so that the single assignments below are laid over what it copies.
    if (!c.setSettings(p)) return 0;
    // What setSettings leaves out: the operators and the image-value settings of this run.
    c.inverse = p->inverse;
    c.momDirPrcs = p->momDirPrcs;
    // The matcher's assignment keeps the target's removal flags; the copies scan with the
    // pipeline's own.
    srcsnsmatch::copyRemovalFlags(c.ampMatch, p->ampMatch);
    takeRun(*w, c, *p);
    c.normTrial = p->normTrial;
    c.normFactor = p->normFactor;
    c.pointsPerVoxel = p->pointsPerVoxel;
    c.accumSliceCount = p->accumSliceCount;
    c.sliceCount[2] = p->sliceCount[2];
    c.infDialog = nullptr;  // the copies stay silent; the engine reports
    c.infText = nullptr;
    c.autoConfirm = 1;
    // The wave matrices are built after all settings are in place, since each copy builds its own
    // from them.
    if (!c._60bInitWavMtx4MomBcmp()) return 0;
    w->row.assign(static_cast<size_t>(std::max<int64_t>(p->pointsPerVoxel, 1)), 0.0);
    m_workers.push_back(std::move(w));
  }
  return 1;
}

template <class Pipeline, class Worker>
template <class Pass>
int CCaiScanRoot<Pipeline, Worker>::scanWindowRealTime(CMDTrialqv* trial, int window, CVolumSourcImagqv* image,
                                                       Pass pass) {
  Pipeline* p = m_pPipeline;
  if (p == nullptr || trial == nullptr || image == nullptr || image->getTimeVoxelPt() == nullptr ||
      p->timInvData == nullptr || m_workers.empty())
    return 0;
  // The pass takes a counter in both kinds of scan; here nothing is divided by it afterwards.
  std::atomic<int64_t> n{0};
  pass(p->windowSize[window], n);
  image->notes += CString("Rtm");
  return 1;
}

template <class Pipeline, class Worker>
template <class Pass>
int CCaiScanRoot<Pipeline, Worker>::scanWindowAccumulated(CMDTrialqv* trial, int window, CVolumSourcImagqv* image,
                                                          Pass pass) {
  Pipeline* p = m_pPipeline;
  if (p == nullptr || trial == nullptr || image == nullptr || image->getTimeVoxelPt() == nullptr ||
      p->timInvData == nullptr || m_workers.empty())
    return 0;
  const int64_t step = p->accumSliceCount, slices = image->getTimeSliceTotal();
  if (step < 1 || slices < 1) return 0;
  // The bounds are saved because the loop overwrites them in the shared pipeline for each segment.
  const int64_t b0 = p->windowStart[window], e0 = p->windowEnd[window], l0 = p->windowSize[window];
  const int64_t keepSlices = p->sliceCount[window];
  std::vector<double> hits(static_cast<size_t>(slices), 0.0);
  std::atomic<int64_t> n{0};
  // A window from 100 to 349 with a step of 100 gives the segments 100-199, 200-299 and 300-349;
  // the last is cut at the window's end.
  for (int64_t o = 0; o < l0; o += step) {
    CString prefix;
    prefix.Format("VolumSourceScan(TimeData) -Segment:%I64d->%I64d:", l0, o);
    p->progressPrefix = prefix;
    const int64_t b = b0 + o;
    if (b > e0) break;
    p->windowStart[window] = b;
    p->windowEnd[window] = std::min(b + step - 1, e0);
    if (!p->checkdata4srcscan(1)) break;
    // The copies hold window fields of their own, and without this they would scan the segment
    // before. The length is read after the check has accepted the new bounds.
    syncWorkerWindows();
    const int64_t len = p->windowSize[window];
    const int ok = pass(len, n);
    // Counts how many segments reached each slice. With 100 slices and segments of 100, 100 and 50
    // samples, slices 0-49 get 3 and slices 50-99 get 2, so a short last segment does not lower
    // the later slices.
    for (int64_t k = 0; k < len; ++k) hits[static_cast<size_t>(k % slices)] += 1.0;
    if (!ok) break;
  }
  srcscan::divideSliceSums(image, n.load(), hits);
  image->notes += CString("Acm");
  p->windowStart[window] = b0;
  p->windowEnd[window] = e0;
  p->sliceCount[window] = keepSlices;
  // The check runs again on the restored bounds before the copies take them, so the next window or
  // trial starts from the full window.
  p->checkdata4srcscan(1);
  syncWorkerWindows();
  return 1;
}
