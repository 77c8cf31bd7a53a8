// The seeded point sets of scripts/make_stats_goldens.py.
#include "dsp/math/meg/tests/FitFixtures.h"

#include <cmath>
#include <cstddef>

namespace fitfix {

// Produces repeatable pseudo-random numbers in [-1, 1) and builds noisy sphere and line points
// from them. Each number depends only on the seed and its index through wrapping 64-bit
// arithmetic, so a longer sequence begins with the shorter one. The point builders draw from four
// consecutive seeds, one per independent quantity. The stored references belong to exactly these
// values, so a changed constant or seed order invalidates them.
std::vector<double> uniform(int64_t n, uint64_t seed) {
  std::vector<double> v(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) {
    uint64_t z = seed + (static_cast<uint64_t>(i) + 1) * 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z = (z ^ (z >> 31)) >> 11;
    v[i] = static_cast<double>(z) * 0x1p-53 * 2.0 - 1.0;
  }
  return v;
}

std::vector<CPoint3Du> headPoints(int n, uint64_t seed, CPoint3Du c, double radius) {
  const std::vector<double> u1 = uniform(n, seed), u2 = uniform(n, seed + 1), u3 = uniform(n, seed + 2),
                            noise = uniform(n, seed + 3);
  std::vector<CPoint3Du> p(n);
  for (int i = 0; i < n; ++i) {
    // w lies between 0.1 and 1, which keeps the directions above the centre and the length away
    // from zero.
    const double w = 0.9 * std::fabs(u3[i]) + 0.1;
    const double length = std::sqrt(u1[i] * u1[i] + u2[i] * u2[i] + w * w);
    const double r = radius + 2.0 * noise[i];
    p[i] = {c.x + r * u1[i] / length, c.y + r * u2[i] / length, c.z + r * w / length};
  }
  return p;
}

std::vector<CPoint3Du> linePoints(int n, uint64_t seed) {
  const std::vector<double> t = uniform(n, seed), e1 = uniform(n, seed + 1), e2 = uniform(n, seed + 2),
                            e3 = uniform(n, seed + 3);
  std::vector<CPoint3Du> p(n);
  for (int i = 0; i < n; ++i) {
    const double s = t[i] * 50.0;
    p[i] = {s * 1.0 + e1[i] * 0.5, s * 2.0 + e2[i] * 0.5, s * 0.5 + e3[i] * 0.5};
  }
  return p;
}

}  // namespace fitfix
