// The root of the EEG waveform scan engine: settings access, the computation note, the
// per-thread pipeline copies, and the voxel pass with its two ways of storing the samples.
#include "source/cai_engines/eeg_cell_assemble_image/EEGSrcScanCai.h"

#include "source/cai_engines/source_scan_basic_process/CaiScanRootT.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/scan_pipelines/eeg_basic_process/EEGVolumLocalqvTime.h"
#include "source/solver_core/eeg/EDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <chrono>

struct CEEGSrcScanCaiWorker {
  CEEGVolumLocalqvTimeqv pipe;
  CVoxelProduceStoreqv store;
  std::vector<double> row;
};

template class CCaiScanRoot<CEEGVolumLocalqvTimeqv, CEEGSrcScanCaiWorker>;

CEEGSrcScanCai::CEEGSrcScanCai() = default;
CEEGSrcScanCai::~CEEGSrcScanCai() = default;

int CEEGSrcScanCai::makeWorkers() {
  return makeWorkersWith([this](Worker& w, CEEGVolumLocalqvTimeqv& c, CEEGVolumLocalqvTimeqv& p) {
    c.momToEcmp = p.momToEcmp;
    w.store = m_voxelStore;
  });
}

void CEEGSrcScanCai::selectWorkerAccumulation() {
  for (auto& w : m_workers) w->store.accumulateSelect();
}

void CEEGSrcScanCai::selectStoreAccumulation() { m_voxelStore.accumulateSelect(); }

int CEEGSrcScanCai02aGridScanTimDat::voxelPass(CMDTrialqv* trial, int window, CVolumSourcImagqv* image,
                                                int64_t rows, Mode mode, std::atomic<int64_t>& values) {
  CEEGVolumLocalqvTimeqv* p = m_pPipeline;
  const int64_t voxels = std::min(p->timInvData->getNumVxl(), image->getSizeWHD());
  const int64_t points = image->getDataPts4Voxel(), slices = image->getTimeSliceTotal();
  const int64_t perSlice = points * image->getSizeWHD();
  const int64_t start = p->windowStart[window];
  std::atomic<int64_t> failed{0}, done{0};
  auto last = std::chrono::steady_clock::now();
  const int ok = srcscan::parallelVoxelPass(voxels, static_cast<int>(m_workers.size()), 16, p->stopFlag,
                                            [&](int t, int64_t v) {
    Worker& w = *m_workers[static_cast<size_t>(t)];
    CEEGVolumLocalqvTimeqv& c = w.pipe;
    const CFISrcElectrodeLf* record = c.timInvData->getVxlSnsLf4VxlID(v);
    if (record == nullptr || record->isVoxOut()) return;
    if (!c._61aGetTimSnsMtx4SrcTrlSlc(v, trial, window)) {
      failed++;
      return;
    }
    if (mode != Mode::accumulation) w.store.m_sdSkewKurt.reset();
    int64_t n = 0;
    for (int64_t k = 0; k < rows; ++k) {
      if (!c._62GetMom4LfdTimData(v, window, k)) continue;
      int64_t count = points;
      if (c._81GetMatchCgcMn4BmeaBcmp(v, window, start + k, k, count, w.row.data()) <= 0) continue;
      n = count;
      if (mode == Mode::realTime)
        w.store.srcImgStorRaw(v * points + std::min(k, slices - 1) * perSlice, image, count, w.row.data());
      else
        w.store.srcImgStorBestAcm(v * points + (k % slices) * perSlice, image, count, w.row.data());
    }
    if (n > 0) values.store(n, std::memory_order_relaxed);
    const int64_t finished = ++done;
    if (t == 0) {
      const auto now = std::chrono::steady_clock::now();
      if (now - last >= std::chrono::milliseconds(100)) {
        last = now;
        p->updateProgressInf(voxels, finished);
      }
    }
  });
  m_nFailedVoxels += failed.load();
  if (!ok) m_bStopped = true;
  return ok;
}

void CEEGSrcScanCai02aGridScanTimDat::divideSums(CVolumSourcImagqv* image, int64_t n,
                                                   const std::vector<double>& divisors) {
  const int64_t points = image->getDataPts4Voxel(), voxels = image->getSizeWHD();
  const int64_t slices = std::min<int64_t>(image->getTimeSliceTotal(), static_cast<int64_t>(divisors.size()));
  if (n < 1) return;
  for (int64_t s = 0; s < slices; ++s) {
    const double d = divisors[static_cast<size_t>(s)];
    double* slice = image->getTimeVoxelPt() + s * voxels * points;
    for (int64_t v = 0; v < voxels; ++v) {
      double* r = slice + v * points;
      for (int64_t j = n; j < std::min(2 * n, points); ++j) r[j] = d > 0.0 ? r[j] / d : 0.0;
    }
  }
}

int CEEGSrcScanCai02aGridScanTimDat::grdScanWav01TrlSrc_RealTime(CMDTrialqv* trial, int window,
                                                                  CVolumSourcImagqv* image) {
  CEEGVolumLocalqvTimeqv* p = m_pPipeline;
  if (p == nullptr || trial == nullptr || image == nullptr || image->getTimeVoxelPt() == nullptr ||
      p->timInvData == nullptr || m_workers.empty())
    return 0;
  std::atomic<int64_t> n{0};
  voxelPass(trial, window, image, p->windowSize[window], Mode::realTime, n);
  image->notes += CString("Rtm");
  return 1;
}

int CEEGSrcScanCai02aGridScanTimDat::grdScanWav01TrlSrc_Accumult(CMDTrialqv* trial, int window,
                                                                  CVolumSourcImagqv* image) {
  CEEGVolumLocalqvTimeqv* p = m_pPipeline;
  if (p == nullptr || trial == nullptr || image == nullptr || image->getTimeVoxelPt() == nullptr ||
      p->timInvData == nullptr || m_workers.empty())
    return 0;
  const int64_t step = p->accumSliceCount, slices = image->getTimeSliceTotal();
  if (step < 1 || slices < 1) return 0;
  const int64_t b0 = p->windowStart[window], e0 = p->windowEnd[window], l0 = p->windowSize[window];
  const int64_t keepSlices = p->sliceCount[window];
  std::vector<double> hits(static_cast<size_t>(slices), 0.0);
  std::atomic<int64_t> n{0};
  for (int64_t o = 0; o < l0; o += step) {
    CString prefix;
    prefix.Format("VolumSourceScan(TimeData) -Segment:%I64d->%I64d:", l0, o);
    p->progressPrefix = prefix;
    const int64_t b = b0 + o;
    if (b > e0) break;
    p->windowStart[window] = b;
    p->windowEnd[window] = std::min(b + step - 1, e0);
    if (!p->checkdata4srcscan(1)) break;
    syncWorkerWindows();
    const int64_t len = p->windowSize[window];
    const int ok = voxelPass(trial, window, image, len, Mode::accumulation, n);
    for (int64_t k = 0; k < len; ++k) hits[static_cast<size_t>(k % slices)] += 1.0;
    if (!ok) break;
  }
  divideSums(image, n.load(), hits);
  image->notes += CString("Acm");
  p->windowStart[window] = b0;
  p->windowEnd[window] = e0;
  p->sliceCount[window] = keepSlices;
  p->checkdata4srcscan(1);
  syncWorkerWindows();
  return 1;
}
