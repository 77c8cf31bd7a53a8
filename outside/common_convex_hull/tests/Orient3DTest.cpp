// The exact orientation sign against integer arithmetic, on nearly coplanar points where the
// rounded determinant gets the sign wrong.
#include "outside/common_convex_hull/Orient3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace {

// Coordinates are multiples of 2^-30 near 2^21: 52-bit integers, exact in double, whose
// products of differences need far more bits than double's mantissa has.
constexpr double kUnit = 0x1p-30;

// det[b - a; c - a; q - a] in T.
template <class T, class In>
T determinant(const In a[3], const In b[3], const In c[3], const In q[3]) {
  T u[3], v[3], w[3];
  for (int k = 0; k < 3; ++k) {
    u[k] = T(b[k]) - T(a[k]);
    v[k] = T(c[k]) - T(a[k]);
    w[k] = T(q[k]) - T(a[k]);
  }
  return w[0] * (u[1] * v[2] - u[2] * v[1]) + w[1] * (u[2] * v[0] - u[0] * v[2]) + w[2] * (u[0] * v[1] - u[1] * v[0]);
}

// Exact in 128-bit integers: edges stay below 2^39 and q within 2^42 of a, so every sum stays
// below 2^124.
int exactSign(const int64_t a[3], const int64_t b[3], const int64_t c[3], const int64_t q[3]) {
  const __int128 det = determinant<__int128>(a, b, c, q);
  return det > 0 ? 1 : det < 0 ? -1 : 0;
}

TEST(Orient3D, SignIsExactOnNearlyCoplanarPoints) {
  std::mt19937_64 rng(41);
  const int64_t base = int64_t(1) << 51;  // far from the origin
  std::uniform_int_distribution<int64_t> offset(-(int64_t(1) << 38), int64_t(1) << 38);
  std::uniform_int_distribution<int64_t> small(-3, 3);
  std::uniform_int_distribution<int> weight(-4, 4);
  int zeros = 0, positives = 0, negatives = 0, roundedWrong = 0;
  for (int trial = 0; trial < 20000; ++trial) {
    int64_t a[3], b[3], c[3], q[3];
    for (int k = 0; k < 3; ++k) {
      a[k] = base + offset(rng);
      b[k] = base + offset(rng);
      c[k] = base + offset(rng);
    }
    // q on the plane through integer weights of the edge vectors, then nudged by a few units.
    const int s = weight(rng), t = weight(rng);
    for (int k = 0; k < 3; ++k) q[k] = a[k] + s * (b[k] - a[k]) + t * (c[k] - a[k]) + (trial % 2 ? small(rng) : 0);
    double da[3], db[3], dc[3], dq[3];
    for (int k = 0; k < 3; ++k) {
      da[k] = double(a[k]) * kUnit;
      db[k] = double(b[k]) * kUnit;
      dc[k] = double(c[k]) * kUnit;
      dq[k] = double(q[k]) * kUnit;
    }
    const int want = exactSign(a, b, c, q);
    ASSERT_EQ(convexhull::orient3dExact(da, db, dc, dq), want) << "trial " << trial;
    const double r = determinant<double>(da, db, dc, dq);
    if ((r > 0) - (r < 0) != want) ++roundedWrong;
    (want == 0 ? zeros : want > 0 ? positives : negatives)++;
  }
  // The coplanar cases are hard ones: the plain rounded determinant misses most of them.
  EXPECT_GT(roundedWrong, 1000);
  EXPECT_GT(zeros, 1000);
  EXPECT_GT(positives, 1000);
  EXPECT_GT(negatives, 1000);
}

}  // namespace
