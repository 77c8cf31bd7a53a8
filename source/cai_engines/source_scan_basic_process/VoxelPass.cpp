// Dynamic voxel chunks over std::thread and the scan memory check.
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"

#include "afx/SystemDevices.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace srcscan {

namespace {

// Spreads voxel work over threads and estimates scan memory. Each pass runs through
// parallelVoxelBlocks, where an atomic counter hands out block starts until the voxels run out or
// a stop is seen; parallelVoxelPass only adds the loop over a block's voxels. The limit below is
// shared by the process and, when above 0, takes the place of the machine's figure.
std::atomic<double> g_limit{0.0};

}  // namespace

void divideSliceSums(CVolumSourcImagqv* image, int64_t n, const std::vector<double>& divisors) {
  const int64_t points = image->getDataPts4Voxel(), voxels = image->getSizeWHD();
  const int64_t slices = std::min<int64_t>(image->getTimeSliceTotal(), static_cast<int64_t>(divisors.size()));
  if (n < 1) return;
  for (int64_t s = 0; s < slices; ++s) {
    const double d = divisors[static_cast<size_t>(s)];
    double* slice = image->getTimeVoxelPt() + s * voxels * points;
    for (int64_t v = 0; v < voxels; ++v) {
      double* r = slice + v * points;
      // With n = 3 and 9 points only positions 3 to 5 change. The inner bound also stops at the
      // record's end when it is shorter than 2n.
      for (int64_t j = n; j < std::min(2 * n, points); ++j) r[j] = d > 0.0 ? r[j] / d : 0.0;
    }
  }
}

int parallelVoxelBlocks(int64_t voxels, int threads, int64_t block, const std::atomic<int32_t>* stop,
                        const std::function<bool(int, int64_t, int64_t)>& fn) {
  if (voxels <= 0) return 1;
  block = std::max<int64_t>(1, block);
  // No more threads than blocks: 100 voxels in blocks of 16 make 7 blocks, so 8 requested threads
  // become 7.
  threads = static_cast<int>(std::clamp<int64_t>(threads, 1, (voxels + block - 1) / block));
  std::atomic<int64_t> next{0};
  std::atomic<bool> stopped{false};
  auto work = [&](int t) {
    for (;;) {
      // The atomic add gives each block to exactly one thread. Relaxed order is enough, because
      // the counter guards no other data and the joins publish the results.
      const int64_t first = next.fetch_add(block, std::memory_order_relaxed);
      if (first >= voxels) return;
      // A block claimed here but refused by a stop is never run, so the pass must report 0. A stop
      // set after the last block was claimed and checked goes unseen here.
      if (stopped.load(std::memory_order_relaxed) || (stop != nullptr && stop->load() != 0) ||
          !fn(t, first, std::min(voxels, first + block))) {
        stopped.store(true);
        return;
      }
    }
  };
  if (threads == 1) {
    work(0);
  } else {
    std::vector<std::thread> pool;
    pool.reserve(static_cast<size_t>(threads));
    for (int t = 0; t < threads; ++t) pool.emplace_back(work, t);
    for (auto& th : pool) th.join();
  }
  return stopped.load() ? 0 : 1;
}

int parallelVoxelPass(int64_t voxels, int threads, int64_t chunk, const std::atomic<int32_t>* stop,
                      const std::function<void(int, int64_t)>& fn) {
  return parallelVoxelBlocks(voxels, threads, chunk, stop, [&](int t, int64_t first, int64_t last) {
    for (int64_t v = first; v < last; ++v) {
      // The block loop has just polled the flag for the first voxel, so polling starts with the
      // second.
      if (v > first && stop != nullptr && stop->load() != 0) return false;
      fn(t, v);
    }
    return true;
  });
}

int defaultScanThreads() {
  // The library may return 0 when the count is unknown; the clamp turns that into 1.
  const unsigned n = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp<unsigned>(n, 1u, 8u));
}

double imageBytes(int64_t voxels, int64_t points, int64_t slices, int64_t images) {
  // Each factor becomes a double before the product, so large counts cannot overflow an integer.
  return static_cast<double>(voxels) * static_cast<double>(points) * static_cast<double>(slices) *
         static_cast<double>(images) * sizeof(double);
}

int checkScanMemory(double bytes, const char* what, CString& message) {
  double available = g_limit.load();
  if (available <= 0.0) {
    ULONGLONG machine = 0;
    if (!afx::sys::availableMemory(machine)) return 1;
    available = static_cast<double>(machine);
  }
  if (bytes <= available) return 1;
  message.Format("Not enough memory for %s: %.1f MB needed, %.1f MB available.", what, bytes / 1048576.0,
                 available / 1048576.0);
  return 0;
}

void setMemoryLimitForTests(double bytes) { g_limit.store(bytes); }

}  // namespace srcscan
