// Seeded point sets of scripts/make_stats_goldens.py and the references it wrote.
#pragma once

#include "core/geometry/Point3Du.h"

#include <cstdint>
#include <vector>

namespace fitfix {

std::vector<double> uniform(int64_t n, uint64_t seed);
// Points on the upper part of a sphere with radial noise of +-2.
std::vector<CPoint3Du> headPoints(int n, uint64_t seed, CPoint3Du centre, double radius);
// t (1, 2, 0.5) + e, t = 50 u, e of +-0.5.
std::vector<CPoint3Du> linePoints(int n, uint64_t seed);

#include "dsp/math/meg/tests/data/FitGoldens.inc"

}  // namespace fitfix
