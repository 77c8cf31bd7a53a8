// The running statistics kept per record: the same statistics as one map of accumulators per
// record gives, on random streams whose statistic size, source index and value count change
// under way; copies that go their own way; and the memory a record takes.
#include "source/cai_engines/source_scan_basic_process/VoxelProduceStore.h"

#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace {

// The process-wide statistics switch of the voxel stores set for a scope and given back its
// value when the scope ends, also when an assertion leaves it early.
class StatisticsSwitch {
 public:
  explicit StatisticsSwitch(int32_t on) : m_before(CVoxelProduceStore::m_bCmpSrcSdSkewKurt.load()) {
    CVoxelProduceStore::m_bCmpSrcSdSkewKurt = on;
  }
  ~StatisticsSwitch() { CVoxelProduceStore::m_bCmpSrcSdSkewKurt = m_before; }
  StatisticsSwitch(const StatisticsSwitch&) = delete;
  StatisticsSwitch& operator=(const StatisticsSwitch&) = delete;

 private:
  int32_t m_before;
};

// The statistics as a map of three accumulators per record computes them.
struct MapStatistics {
  int32_t type = 0, source = 0;
  int64_t size = 3;
  std::map<int64_t, std::array<CRunMeanSdSkwKts, 3>> records;

  double statistic(const CRunMeanSdSkwKts& s) const {
    return type == 0 ? s.Kurtosis() : type == 1 ? s.Skewness() : type == 2 ? s.StandardDeviation() : 0.0;
  }
  void push(int64_t record, int64_t n, const double* values, double* stats) {
    if (source < 0) return;
    auto& acc = records[record];
    for (int64_t i = 0; i < 3 && source + i < n; ++i) {
      acc[static_cast<size_t>(i)].Push(values[source + i]);
      if (acc[static_cast<size_t>(i)].NumDataValues() >= size) {
        stats[i] = statistic(acc[static_cast<size_t>(i)]);
        for (auto& a : acc) a.Clear();
      }
    }
  }
  double value(int64_t record, int i) const {
    const auto it = records.find(record);
    return it == records.end() ? 0.0 : statistic(it->second[static_cast<size_t>(i)]);
  }
};

// Equal bits, so that a NaN equals a NaN.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(VoxelStatRecords, StatisticsEqualThoseOfAMapOfAccumulatorsPerRecord) {
  const struct {
    const char* name;
    std::vector<int64_t> sizes;  // the statistic size, changed every 400 calls
  } cases[] = {
      {"default size", {3}},
      {"small sizes", {1, 2, 3, 2}},
      {"a size above three under way", {3, 2, 5, 3, 8}},
      {"large sizes", {7, 4, 12}},
      {"no size", {0, -1, 3}},
  };
  for (const auto& c : cases)
    for (int type : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << c.name << ", statistic " << type);
      std::mt19937 rng(static_cast<unsigned>(type * 7 + c.sizes.size()));
      CVoxelSdSkewKurt ours;
      MapStatistics map;
      ours.m_nStatType = map.type = type;
      // 6 voxels of 9 values per slice, 5 slices; offsets 0 and 3 inside a voxel's record.
      const int64_t stride = 6 * 9;
      std::vector<int64_t> records;
      for (int64_t s = 0; s < 5; ++s)
        for (int64_t v = 0; v < 6; ++v)
          for (int64_t o : {0, 3}) records.push_back(s * stride + v * 9 + o);
      std::uniform_int_distribution<size_t> pick(0, records.size() - 1);
      std::uniform_real_distribution<double> value(-2.0, 2.0);
      std::uniform_int_distribution<int> count(1, 5), source(-1, 3);
      for (int call = 0; call < 400 * static_cast<int>(c.sizes.size()); ++call) {
        ours.m_nStatSize = map.size = c.sizes[static_cast<size_t>(call / 400)];
        if (call % 97 == 0) ours.m_nSrcID = map.source = source(rng);
        const int64_t record = records[pick(rng)];
        const int64_t n = count(rng);
        double values[5], a[3] = {-7, -7, -7}, b[3] = {-7, -7, -7};
        for (double& x : values) x = call % 53 == 0 ? 1.0 : value(rng);  // repeated values too
        ours.push(record, n, values, a, stride);
        map.push(record, n, values, b);
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(sameBits(a[i], b[i])) << "call " << call << ", statistic " << i;
      }
      for (int64_t record : records)
        for (int i = 0; i < 3; ++i)
          EXPECT_TRUE(sameBits(ours.getSdSkewKurtV(record, i), map.value(record, i))) << record << " " << i;
      EXPECT_EQ(ours.getSdSkewKurtV(records.back() + 1, 0), 0.0) << "a record never fed";
      ours.reset();
      EXPECT_EQ(ours.getSdSkewKurtV(records[0], 0), 0.0);
    }
}

// A copy has the accumulators as they were; the two are fed on their own from then on.
TEST(VoxelStatRecords, CopiesGoTheirOwnWay) {
  for (int64_t size : {3, 6}) {
    SCOPED_TRACE(size);
    CVoxelSdSkewKurt first;
    first.m_nStatType = CVoxelSdSkewKurt::kStandardDeviation;
    first.m_nStatSize = size;
    double stats[3] = {0, 0, 0};
    const double one[1] = {1.0}, two[1] = {2.0}, nine[1] = {9.0};
    first.push(10, 1, one, stats, 100);
    first.push(10, 1, two, stats, 100);
    CVoxelSdSkewKurt second(first);
    first.push(10, 1, nine, stats, 100);
    EXPECT_DOUBLE_EQ(second.getSdSkewKurtV(10, 0), std::sqrt(0.5)) << "1 and 2 only";
    EXPECT_DOUBLE_EQ(first.getSdSkewKurtV(10, 0), size == 3 ? 0.0 : std::sqrt(19.0)) << "1, 2 and 9";
    second = first;
    EXPECT_EQ(second.getSdSkewKurtV(10, 0), first.getSdSkewKurtV(10, 0));
  }
}

// A record waiting for its statistic, one voxel in one slice, is held in a few dozen bytes: a
// scan of 6,665 voxels and 12,000 slices keeps 80 million of them until the store is reset.
TEST(VoxelStatRecords, ARecordTakesAFewDozenBytes) {
  const int64_t voxels = 400, slices = 120, points = 9;
  CVolumSourcImagqv image;
  ASSERT_EQ(image.setSamTimVxlData(static_cast<int>(slices), voxels, 1, 1, points,
                                   new double[static_cast<size_t>(slices * voxels * points)]()),
            1);
  size_t before = 0, after = 0;
  CVoxelProduceStoreqv store;
  {
    const StatisticsSwitch statistics(1);
    ASSERT_EQ(store.accumulateSelect(), 1);
    const double values[3] = {1.0, 2.0, 3.0};
    malloc_trim(0);
    before = mallinfo2().uordblks;
    for (int64_t v = 0; v < voxels; ++v)
      for (int64_t s = 0; s < slices; ++s)
        ASSERT_EQ(store.srcImgStorBestAcm((s * voxels + v) * points, &image, 3, values), 9);
    after = mallinfo2().uordblks;
  }
  EXPECT_EQ(CVoxelProduceStore::m_bCmpSrcSdSkewKurt.load(), 0);
  const double perRecord = static_cast<double>(after - before) / static_cast<double>(voxels * slices);
  EXPECT_LT(perRecord, 72.0);
  RecordProperty("bytes_per_record", std::to_string(perRecord));
  store.m_sdSkewKurt.reset();
  EXPECT_EQ(store.m_sdSkewKurt.getSdSkewKurtV((3 * voxels + 5) * points, 0), 0.0);
}
