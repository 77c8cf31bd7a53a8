// Seeded data of the statistics tests, made exactly as scripts/make_stats_goldens.py makes it,
// and the references that script wrote.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace statfix {

// Doubles in [-1, 1): splitmix64 of seed, top 53 bits.
std::vector<double> uniform(int64_t n, uint64_t seed);
// uniform(n, seed) x scale + shift.
std::vector<double> sample(int64_t n, uint64_t seed, double scale, double shift);
// 2 u^3 + u: skewed data.
std::vector<double> skewed(int64_t n, uint64_t seed);

#include "dsp/math/statistic/tests/data/StatsGoldens.inc"

}  // namespace statfix
