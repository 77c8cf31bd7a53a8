// Checks a trigger train run on the real clock: its writes keep the absolute schedule
// t0 + k T. The machine may wake any write late (a loaded CI runner by milliseconds, and then
// the next slot follows closer than T), so what is asserted is what the schedule guarantees
// whatever the load: no drift. A train that slept T after each write would fall behind by its
// wake-up overshoot on every step. The lateness figures are printed; the benchmark measures them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

namespace testsupport {

// `timesUs`: when each write of the train happened, in order; `periodUs`: T.
inline void expectTrainOnSchedule(const std::vector<uint64_t>& timesUs, uint64_t periodUs) {
  ASSERT_GE(timesUs.size(), 8u);
  // The train's origin as the earliest one its writes imply (the first write may itself be late).
  int64_t t0 = std::numeric_limits<int64_t>::max();
  for (size_t k = 0; k < timesUs.size(); ++k)
    t0 = std::min(t0, static_cast<int64_t>(timesUs[k]) - static_cast<int64_t>(k * periodUs));
  std::vector<int64_t> late(timesUs.size());
  for (size_t k = 0; k < timesUs.size(); ++k)
    late[k] = static_cast<int64_t>(timesUs[k]) - (t0 + static_cast<int64_t>(k * periodUs));
  auto median = [](std::vector<int64_t> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  const size_t quarter = late.size() / 4;
  const int64_t first = median(std::vector<int64_t>(late.begin(), late.begin() + quarter));
  const int64_t last = median(std::vector<int64_t>(late.end() - quarter, late.end()));
  EXPECT_LT(last - first, 1000) << "the train drifts behind its schedule";
  std::vector<int64_t> sorted = late;
  std::sort(sorted.begin(), sorted.end());
  std::printf("train of %zu x %llu us: lateness p50 %lld us, p99 %lld us, max %lld us\n", timesUs.size(),
              static_cast<unsigned long long>(periodUs), static_cast<long long>(sorted[sorted.size() / 2]),
              static_cast<long long>(sorted[sorted.size() * 99 / 100]), static_cast<long long>(sorted.back()));
}

}  // namespace testsupport
