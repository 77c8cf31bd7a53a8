// The dynamic voxel pass and the scan memory check.
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

TEST(VoxelPass, EveryVoxelOnceForAnyThreadAndChunkCount) {
  const struct {
    int64_t voxels;
    int threads;
    int64_t chunk;
  } cases[] = {{1, 8, 16}, {1000, 1, 16}, {1000, 8, 16}, {1001, 3, 7}, {5, 8, 1}, {0, 4, 16}};
  for (const auto& c : cases) {
    std::vector<std::atomic<int>> hits(static_cast<size_t>(c.voxels));
    std::atomic<int> maxThread{0};
    ASSERT_EQ(srcscan::parallelVoxelPass(c.voxels, c.threads, c.chunk, nullptr,
                                         [&](int t, int64_t v) {
                                           hits[static_cast<size_t>(v)]++;
                                           int m = maxThread.load();
                                           while (t > m && !maxThread.compare_exchange_weak(m, t)) {
                                           }
                                         }),
              1);
    for (int64_t v = 0; v < c.voxels; ++v) ASSERT_EQ(hits[static_cast<size_t>(v)].load(), 1) << v;
    EXPECT_LT(maxThread.load(), c.threads);
  }
}

TEST(VoxelPass, AStopFlagEndsThePass) {
  std::atomic<int32_t> stop{0};
  std::atomic<int64_t> done{0};
  EXPECT_EQ(srcscan::parallelVoxelPass(100000, 4, 16, &stop,
                                       [&](int, int64_t v) {
                                         if (v == 50) stop = 1;
                                         done++;
                                       }),
            0);
  EXPECT_LT(done.load(), 100000);
}

TEST(VoxelPass, MemoryBeyondTheLimitIsRefusedWithItsFigures) {
  srcscan::setMemoryLimitForTests(1024.0 * 1048576.0);  // 1 GB available
  CString message;
  const double image = srcscan::imageBytes(6665, 21, 12000, 1);  // about 13 GB
  EXPECT_EQ(srcscan::checkScanMemory(image, "the scan's images", message), 0);
  EXPECT_EQ(message.Left(40), CString("Not enough memory for the scan's images:"));
  EXPECT_NE(message.Find(CString("1024.0 MB available")), -1);
  message.Empty();
  EXPECT_EQ(srcscan::checkScanMemory(srcscan::imageBytes(100, 21, 10, 3), "x", message), 1);
  EXPECT_TRUE(message.IsEmpty());
  srcscan::setMemoryLimitForTests(0.0);
}
