// The voxel pass shared by the scan engines: voxels handed out in dynamic chunks to a few
// threads through one atomic counter (no locks; each voxel writes only its own records), and
// the memory estimate a scan checks before it allocates its images.
#pragma once

#include "afx/String.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

class CVolumSourcImagqv;

namespace srcscan {

// Runs fn(thread, voxel) for every voxel 0..voxels-1 on `threads` threads (1 runs inline), in
// chunks of `chunk` voxels taken in turn by whichever thread is free. A set stop flag (polled
// per voxel) ends the pass early. Returns 1 when every voxel ran, 0 when stopped.
int parallelVoxelPass(int64_t voxels, int threads, int64_t chunk, const std::atomic<int32_t>* stop,
                      const std::function<void(int, int64_t)>& fn);

// Runs fn(thread, first, last) for the blocks [first, last) of `block` voxels that start at the
// multiples of `block` (the last one shorter), on `threads` threads (1 runs inline), each block
// taken by whichever thread is free: a voxel lies in the same block whatever the thread count.
// fn returns false when it stopped inside its block; a set stop flag (polled per block) ends
// the pass early too. Returns 1 when every block ran to its end, 0 when stopped.
int parallelVoxelBlocks(int64_t voxels, int threads, int64_t block, const std::atomic<int32_t>* stop,
                        const std::function<bool(int, int64_t, int64_t)>& fn);

// The progress of a voxel pass: every voxel done is counted, and thread 0 reports the count at
// most every 100 ms.
class VoxelPassProgress {
 public:
  // Counts a voxel done by thread t; true, with the voxels done so far, when it is to be reported.
  bool voxelDone(int t, int64_t& finished) {
    finished = ++m_done;
    if (t != 0) return false;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_last < std::chrono::milliseconds(100)) return false;
    m_last = now;
    return true;
  }

 private:
  std::atomic<int64_t> m_done{0};
  std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();  // thread 0's
};

// What one voxel of a counted pass gave besides the values it stored.
inline constexpr int64_t kVoxelSkipped = -2;  // not scanned: neither done nor failed
inline constexpr int64_t kVoxelFailed = -1;   // its data could not be taken: a failed voxel

// A voxel pass of an engine's workers (one a thread): each(worker, voxel) gives kVoxelSkipped,
// kVoxelFailed or the values per voxel it stored, 0 for none; a positive count goes into values
// and a voxel not skipped or failed is done, reported through report(voxels, done). The failed
// voxels are added to failedVoxels and a stopped pass sets stopped. 1 when every voxel ran.
template <class Workers, class Each, class Report>
int countedVoxelPass(Workers& workers, int64_t voxels, const std::atomic<int32_t>* stop,
                     std::atomic<int64_t>& values, int64_t& failedVoxels, bool& stopped, Each each, Report report) {
  std::atomic<int64_t> failed{0};
  VoxelPassProgress progress;
  const int ok = parallelVoxelPass(voxels, static_cast<int>(workers.size()), 16, stop, [&](int t, int64_t v) {
    const int64_t n = each(*workers[static_cast<size_t>(t)], v);
    if (n == kVoxelSkipped) return;
    if (n == kVoxelFailed) {
      failed++;
      return;
    }
    if (n > 0) values.store(n, std::memory_order_relaxed);
    int64_t finished = 0;
    if (progress.voxelDone(t, finished)) report(voxels, finished);
  });
  failedVoxels += failed.load();
  if (!ok) stopped = true;
  return ok;
}

// Positions n..2n-1 of every record of slice s of the image divided by divisors[s] (0 where
// that is 0): the accumulated moment values become means.
// Only the sums are divided: a best value or a statistic divided by the hits (a best correlation
// of 1 read as 1/3 after three hits) would be no value any sample had.
void divideSliceSums(CVolumSourcImagqv* image, int64_t n, const std::vector<double>& divisors);

// The threads a scan uses: hardware concurrency, at most 8 and at least 1.
int defaultScanThreads();

// Bytes of the images of one scan: `images` images of voxels x points x slices doubles.
double imageBytes(int64_t voxels, int64_t points, int64_t slices, int64_t images);

// 1 when `bytes` fit into the available memory; else message = "Not enough memory for <what>:
// ... MB needed, ... MB available." and 0. An unknown amount of available memory lets the scan
// try; a limit set by setMemoryLimitForTests replaces the machine's figure.
int checkScanMemory(double bytes, const char* what, CString& message);
void setMemoryLimitForTests(double bytes);  // 0 goes back to the machine's figure

}  // namespace srcscan
