// The seeded data of scripts/make_stats_goldens.py.
#include "dsp/math/statistic/tests/StatFixtures.h"

namespace statfix {

// Makes repeatable test data: each value depends only on the seed and its own index, so a longer
// run begins with the same values, and the other two functions reshape this stream.
std::vector<double> uniform(int64_t n, uint64_t seed) {
  std::vector<double> v(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) {
    uint64_t z = seed + (static_cast<uint64_t>(i) + 1) * 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z = (z ^ (z >> 31)) >> 11;
    // The 53 kept bits fit a double exactly: z = 2^52 gives 0.5 x 2 - 1 = 0.
    v[i] = static_cast<double>(z) * 0x1p-53 * 2.0 - 1.0;
  }
  return v;
}

std::vector<double> sample(int64_t n, uint64_t seed, double scale, double shift) {
  std::vector<double> v = uniform(n, seed);
  for (double& x : v) x = x * scale + shift;
  return v;
}

std::vector<double> skewed(int64_t n, uint64_t seed) {
  std::vector<double> v = uniform(n, seed);
  for (double& u : v) u = 2.0 * (u * u * u) + u;
  return v;
}

}  // namespace statfix
