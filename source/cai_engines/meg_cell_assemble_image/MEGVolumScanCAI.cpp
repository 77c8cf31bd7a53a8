// The root of the waveform scan engine: settings access, the computation note, the per-thread
// pipeline copies, and the voxel pass with its three ways of storing the samples.
#include "source/cai_engines/meg_cell_assemble_image/MEGVolumScanCAI.h"

#include "core/markers/MarkerData.h"
#include "source/cai_engines/source_scan_basic_process/CaiScanRootT.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>

// Scratch state of one thread. The block path of voxelPass uses block and values, the
// voxel-by-voxel path uses row, and both store through pipe.voxelStore.
struct CMEGVolumScanCAIWorker {
  CMEGVolumLocalqvTimeqv pipe;
  // Receives one sample's values; voxelPass does not size it, so it must already have room for a
  // whole voxel record.
  std::vector<double> row;
  // Samples accepted per slice for the voxel in hand, used in sequence mode only.
  std::vector<double> counts;
  CBlockMatchWork block;
  std::vector<double> values;  // the block's values of some rows
};

template class CCaiScanRoot<CMEGVolumLocalqvTimeqv, CMEGVolumScanCAIWorker>;

// Constructor and destructor are defined here because the header only forward-declares the worker
// type, which is complete in this file.
CMEGVolumScanCAI::CMEGVolumScanCAI() = default;
CMEGVolumScanCAI::~CMEGVolumScanCAI() = default;

int CMEGVolumScanCAI::makeWorkers() {
  // Forgets the earlier choice between block and per-voxel matching, so the next voxelPass decides
  // again from the current settings.
  m_nBlockMatch = -1;
  return makeWorkersWith([](Worker&, CMEGVolumLocalqvTimeqv& c, CMEGVolumLocalqvTimeqv& p) {
    c.momToBcmp = p.momToBcmp;
    c.voxelStore = p.voxelStore;
  });
}

void CMEGVolumScanCAI::selectWorkerAccumulation() {
  for (auto& w : m_workers) w->pipe.voxelStore.accumulateSelect();
}

void CMEGVolumScanCAI::selectStoreAccumulation() { m_pPipeline->voxelStore.accumulateSelect(); }

// Both paths below hand their samples to the same begin, store and finish steps. A record sits at
// v * points + slice * perSlice, so threads working on different voxels write to separate parts of
// the image and need no lock. With 21 points and 40 voxels, voxel 3 of slice 2 starts at 63 + 2 *
// 840 = 1743.
int CMEGVolumScanCAI02aGridScanTimDat::voxelPass(CMDTrialqv* trial, int window, CVolumSourcImagqv* image,
                                                int64_t rows, Mode mode, int64_t groupSize,
                                                std::atomic<int64_t>& values) {
  CMEGVolumLocalqvTimeqv* p = m_pPipeline;
  // Bounded by both counts, so neither the inverse data nor the image is indexed past its end.
  const int64_t voxels = std::min(p->timInvData->getNumVxl(), image->getSizeWHD());
  const int64_t points = image->getDataPts4Voxel(), slices = image->getTimeSliceTotal();
  const int64_t perSlice = points * image->getSizeWHD();
  const int64_t start = p->windowStart[window];
  std::atomic<int64_t> failed{0};
  srcscan::VoxelPassProgress progress;

  // What the voxel's rows give, stored as the time mode says; then the voxel's own closing.
  struct VoxelRows {
    int64_t stored = 0, n = 0;
  };
  // The worker is reused from voxel to voxel; without clearing counts, a voxel's sums would be
  // divided by its predecessors' samples as well.
  auto begin = [&](Worker& w, VoxelRows& r) {
    r = VoxelRows{};
    if (mode != Mode::accumulation) w.pipe.voxelStore.m_sdSkewKurt.reset();
    if (mode == Mode::sequence) w.counts.assign(static_cast<size_t>(slices), 0.0);
  };
  auto store = [&](Worker& w, VoxelRows& r, int64_t v, int64_t k, int64_t count, const double* row) {
    CVoxelProduceStoreqv& st = w.pipe.voxelStore;
    r.n = count;
    switch (mode) {
      case Mode::realTime:
        // Samples beyond the last slice are directed to the last slice.
        st.srcImgStorRaw(v * points + std::min(k, slices - 1) * perSlice, image, count, row);
        break;
      case Mode::accumulation:
        // Folding: with 4 slices, sample 9 goes to slice 1.
        st.srcImgStorBestAcm(v * points + (k % slices) * perSlice, image, count, row);
        break;
      case Mode::sequence: {
        // Grouping follows the samples handed over, not k, so skipped samples leave no gap. With
        // groups of 3 and 3 slices, samples 0-2, 3-5 and 6-8 fill slices 0, 1 and 2, and sample 9
        // would give 3 but is held at 2.
        const int64_t f = std::min(r.stored / groupSize, slices - 1);
        // Only accepted samples count, so the divisor in finish matches what went into the sums.
        if (st.srcImgStorBestAcm(v * points + f * perSlice, image, count, row) > 0)
          w.counts[static_cast<size_t>(f)] += 1.0;
        break;
      }
    }
    ++r.stored;
  };
  auto finish = [&](int t, Worker& w, const VoxelRows& r, int64_t v) {
    const int64_t n = r.n;
    if (mode == Mode::sequence && n > 0) {
      // Each slice's sums divided once by the samples it received (the last one takes the rest).
      for (int64_t f = 0; f < slices; ++f) {
        const double d = w.counts[static_cast<size_t>(f)];
        // A slice that received nothing stays as it is, which also avoids dividing by zero.
        if (d <= 0.0) continue;
        double* rec = image->getTimeVoxelPt() + v * points + f * perSlice;
        // The sums follow the n best values in the record: with n = 7, entries 7 to 13 are
        // divided.
        for (int64_t j = n; j < std::min(2 * n, points); ++j) rec[j] /= d;
      }
    }
    // Relaxed order is enough, since the number is all that is passed on.
    if (n > 0) values.store(n, std::memory_order_relaxed);
    int64_t finished = 0;
    if (progress.voxelDone(t, finished)) p->updateProgressInf(voxels, finished);
  };
  auto inUse = [&](const CMEGVolumLocalqvTimeqv& c, int64_t v) {
    const CFISrcSnsLf* record = c.timInvData->getVxlSnsLf4VxlID(v);
    return record != nullptr && !record->isVoxOut();
  };

  // Bounds each worker's buffer whatever the window length: 16 voxels x 256 rows x 21 points is
  // 86016 doubles.
  constexpr int64_t kBlock = 16, kRows = 256;
  int ok = 1;
  // Settled before the threads start, and kept until makeWorkers resets it.
  if (m_nBlockMatch < 0) m_nBlockMatch = p->blockMatchApplies() ? 1 : 0;
  CBlockMatchWindow shared;
  // The first worker's pipeline fills the window data that all threads then use; if it covers
  // fewer rows than asked for, the voxel-by-voxel path runs instead.
  if (m_nBlockMatch == 1 && m_workers[0]->pipe.blockMatchWindow(trial, window, shared) && shared.rows >= rows) {
    // Blocks of voxels: one product gives the projections of all their rows.
    ok = srcscan::parallelVoxelBlocks(voxels, static_cast<int>(m_workers.size()), kBlock, p->stopFlag,
                                      [&](int t, int64_t first, int64_t end) {
      Worker& w = *m_workers[static_cast<size_t>(t)];
      CMEGVolumLocalqvTimeqv& c = w.pipe;
      const bool projected = c.blockMatchProject(shared, first, end, w.block) != 0;
      w.values.resize(static_cast<size_t>(kBlock * kRows * points));
      // The values of rows [r0, r0 + m) of voxel v into its part of the worker's values.
      auto rowsOf = [&](int64_t v, int64_t r0, int64_t m) {
        // Goes in as the room per row. The call's result, not this variable, is what the callers
        // take as values per row, with 0 meaning nothing to store.
        int64_t count = points;
        return c.blockMatchRows(shared, w.block, v, window, r0, m, count,
                                w.values.data() + (v - first) * kRows * points, points);
      };
      // Only this mode can interleave voxels: in sequence mode the worker's counts belong to a
      // single voxel at a time.
      if (mode == Mode::realTime) {
        // Row by row across the block: its records of one slice lie side by side.
        VoxelRows r[kBlock];
        int64_t n[kBlock] = {};
        for (int64_t v = first; v < end; ++v)
          if (inUse(c, v)) begin(w, r[v - first]);
        for (int64_t r0 = 0; projected && r0 < rows; r0 += kRows) {
          // 600 rows are taken as 256, 256 and 88.
          const int64_t m = std::min(kRows, rows - r0);
          for (int64_t v = first; v < end; ++v) n[v - first] = inUse(c, v) ? rowsOf(v, r0, m) : 0;
          for (int64_t k = 0; k < m; ++k)
            for (int64_t v = first; v < end; ++v)
              if (n[v - first] > 0)
                store(w, r[v - first], v, r0 + k, n[v - first],
                      w.values.data() + ((v - first) * kRows + k) * points);
        }
        for (int64_t v = first; v < end; ++v) {
          if (!inUse(c, v)) continue;
          // Without a projection n is still 0, so finish then only advances the progress.
          if (!projected) failed++;
          finish(t, w, r[v - first], v);
        }
        return p->stopFlag == nullptr || p->stopFlag->load() == 0;
      }
      for (int64_t v = first; v < end; ++v) {
        // Lets a stop take effect between voxels instead of after the whole block.
        if (v > first && p->stopFlag != nullptr && p->stopFlag->load() != 0) return false;
        if (!inUse(c, v)) continue;
        if (!projected) {
          failed++;
          continue;
        }
        VoxelRows r;
        begin(w, r);
        // One VoxelRows spans all chunks, so a group of samples that crosses a 256-row boundary
        // stays whole.
        for (int64_t r0 = 0; r0 < rows; r0 += kRows) {
          const int64_t m = std::min(kRows, rows - r0);
          const int64_t count = rowsOf(v, r0, m);
          for (int64_t k = 0; count > 0 && k < m; ++k)
            store(w, r, v, r0 + k, count, w.values.data() + ((v - first) * kRows + k) * points);
        }
        finish(t, w, r, v);
      }
      return true;
    });
  } else {
    ok = srcscan::parallelVoxelPass(voxels, static_cast<int>(m_workers.size()), 16, p->stopFlag,
                                    [&](int t, int64_t v) {
      Worker& w = *m_workers[static_cast<size_t>(t)];
      CMEGVolumLocalqvTimeqv& c = w.pipe;
      if (!inUse(c, v)) return;
      // Prepares the voxel for the window, then each sample's moment is computed before its match;
      // this order must stay. A voxel that fails here counts once, whereas a failing sample is
      // merely skipped.
      if (!c._61aGetTimSnsMtx4SrcTrlSlc(v, trial, window)) {
        failed++;
        return;
      }
      VoxelRows r;
      begin(w, r);
      for (int64_t k = 0; k < rows; ++k) {
        if (!c._62GetMom4LfdTimData(v, window, k)) continue;
        // Reset for each sample, because the match call may change it.
        int64_t count = points;
        if (c._81GetMatchCgcMn4BmeaBcmp(v, window, start + k, k, count, w.row.data()) <= 0) continue;
        store(w, r, v, k, count, w.row.data());
      }
      finish(t, w, r, v);
    });
  }
  // Added up over passes, not reset here.
  m_nFailedVoxels += failed.load();
  if (!ok) m_bStopped = true;
  return ok;
}

int CMEGVolumScanCAI02aGridScanTimDat::grdScanWav01TrlSrc_RealTime(CMDTrialqv* trial, int window,
                                                                  CVolumSourcImagqv* image) {
  return scanWindowRealTime(trial, window, image, [&](int64_t rows, std::atomic<int64_t>& values) {
    return voxelPass(trial, window, image, rows, Mode::realTime, 1, values);
  });
}

int CMEGVolumScanCAI02aGridScanTimDat::grdScanWav01TrlSrc_Accumult(CMDTrialqv* trial, int window,
                                                                  CVolumSourcImagqv* image) {
  // The pass leaves this mode's sums undivided; finish divides in sequence mode only.
  return scanWindowAccumulated(trial, window, image, [&](int64_t rows, std::atomic<int64_t>& values) {
    return voxelPass(trial, window, image, rows, Mode::accumulation, 1, values);
  });
}

int CMEGVolumScanCAI02aGridScanTimDat::grdScanWav01TrlSrc_Sequence(CMDTrialqv* trial, int window,
                                                                  CVolumSourcImagqv* image) {
  CMEGVolumLocalqvTimeqv* p = m_pPipeline;
  if (p == nullptr || trial == nullptr || image == nullptr || image->getTimeVoxelPt() == nullptr ||
      p->timInvData == nullptr || m_workers.empty())
    return 0;
  const int64_t rows = p->windowSize[window], slices = image->getTimeSliceTotal();
  if (slices < 1 || rows < 1) return 0;
  // 10 rows on 3 slices give groups of 3. With fewer rows than slices the group is 1, and the
  // later slices stay empty.
  const int64_t group = std::max<int64_t>(1, rows / slices);
  // Raised where too small, never lowered, and on every copy because each thread stores through
  // its own.
  for (auto& w : m_workers)
    if (w->pipe.voxelStore.m_sdSkewKurt.m_nStatSize < group) w->pipe.voxelStore.m_sdSkewKurt.m_nStatSize = group;
  std::atomic<int64_t> n{0};
  voxelPass(trial, window, image, rows, Mode::sequence, group, n);
  image->notes += CString("Sqc");
  return 1;
}
