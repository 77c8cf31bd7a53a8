// The root of the EEG waveform scan engine: settings access, the computation note, the
// per-thread pipeline copies, and the voxel pass with its two ways of storing the samples.
#include "source/cai_engines/eeg_cell_assemble_image/EEGSrcScanCai.h"

#include "core/markers/MarkerData.h"
#include "source/cai_engines/source_scan_basic_process/CaiScanRootT.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/scan_pipelines/eeg_basic_process/EEGVolumLocalqvTime.h"
#include "source/solver_core/eeg/EDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>

// Scans one trial window voxel by voxel and writes the matched values into an image. Each worker
// holds a pipeline, a store and a sample row of its own, so voxels can be handled in parallel
// without sharing scratch data. makeWorkers() fills the workers from the engine's pipeline and
// store, and the two grdScanWav01TrlSrc methods then run voxelPass() over them in their mode.
// Settings changed on the engine's store after the copy do not reach the workers.
struct CEEGSrcScanCaiWorker {
  CEEGVolumLocalqvTimeqv pipe;
  CVoxelProduceStoreqv store;
  std::vector<double> row;
};

template class CCaiScanRoot<CEEGVolumLocalqvTimeqv, CEEGSrcScanCaiWorker>;

CEEGSrcScanCai::CEEGSrcScanCai() = default;
CEEGSrcScanCai::~CEEGSrcScanCai() = default;

// The lambda adds what this engine needs on top of the shared worker set-up: c is the worker's
// copy, p the pipeline it is taken from.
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
  // The inverse data and the image may differ in voxel count; the smaller one keeps both lookups
  // in range.
  const int64_t voxels = std::min(p->timInvData->getNumVxl(), image->getSizeWHD());
  const int64_t points = image->getDataPts4Voxel(), slices = image->getTimeSliceTotal();
  const int64_t perSlice = points * image->getSizeWHD();
  const int64_t start = p->windowStart[window];
  return srcscan::countedVoxelPass(
      m_workers, voxels, p->stopFlag, values, m_nFailedVoxels, m_bStopped,
      [&](Worker& w, int64_t v) -> int64_t {
        CEEGVolumLocalqvTimeqv& c = w.pipe;
        const CFISrcElectrodeLf* record = c.timInvData->getVxlSnsLf4VxlID(v);
        // A voxel out of use is reported as skipped, which is kept apart from a failed one.
        if (record == nullptr || record->isVoxOut()) return srcscan::kVoxelSkipped;
        if (!c._61aGetTimSnsMtx4SrcTrlSlc(v, trial, window)) return srcscan::kVoxelFailed;
        // Real-time mode starts these statistics afresh for each voxel; accumulation leaves them
        // as they are.
        if (mode != Mode::accumulation) w.store.m_sdSkewKurt.reset();
        int64_t n = 0;
        for (int64_t k = 0; k < rows; ++k) {
          // k counts from the window's start, while the match below also takes the absolute
          // sample, start + k. A sample without a moment or a match is passed over and the voxel
          // goes on.
          if (!c._62GetMom4LfdTimData(v, window, k)) continue;
          // Set again for every sample, because the match call can change it.
          int64_t count = points;
          if (c._81GetMatchCgcMn4BmeaBcmp(v, window, start + k, k, count, w.row.data()) <= 0) continue;
          // This is the count of the last stored sample, not a sum over samples; it stays 0 when
          // none matched.
          n = count;
          // Real time puts samples beyond the last slice into that slice, accumulation folds them
          // round. With 2 points, 100 image voxels and 4 slices, voxel 5 at k = 6 is written at 10
          // + 3 * 200 = 610 in real time and at 10 + 2 * 200 = 410 in accumulation.
          if (mode == Mode::realTime)
            w.store.srcImgStorRaw(v * points + std::min(k, slices - 1) * perSlice, image, count, w.row.data());
          else
            w.store.srcImgStorBestAcm(v * points + (k % slices) * perSlice, image, count, w.row.data());
        }
        return n;
      },
      [p](int64_t all, int64_t finished) { p->updateProgressInf(all, finished); });
}

// scanWindowRealTime supplies the number of rows and the shared value counter, and runs the pass
// through the callback.
int CEEGSrcScanCai02aGridScanTimDat::grdScanWav01TrlSrc_RealTime(CMDTrialqv* trial, int window,
                                                                  CVolumSourcImagqv* image) {
  return scanWindowRealTime(trial, window, image, [&](int64_t rows, std::atomic<int64_t>& values) {
    return voxelPass(trial, window, image, rows, Mode::realTime, values);
  });
}

// The same voxel pass as in real time, but run by scanWindowAccumulated and with the folded slice
// index.
int CEEGSrcScanCai02aGridScanTimDat::grdScanWav01TrlSrc_Accumult(CMDTrialqv* trial, int window,
                                                                  CVolumSourcImagqv* image) {
  return scanWindowAccumulated(trial, window, image, [&](int64_t rows, std::atomic<int64_t>& values) {
    return voxelPass(trial, window, image, rows, Mode::accumulation, values);
  });
}
