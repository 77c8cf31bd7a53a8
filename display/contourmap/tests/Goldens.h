// The NumPy reference of the map's interpolation (scripts/make_contour_goldens.py): a 306-sensor
// layout with dipolar values and the interpolated grid.
#pragma once

#include "display/contourmap/tests/MapFixture.h"

namespace maptest::golden {
#include "display/contourmap/tests/data/ContourGoldens.inc"
}  // namespace maptest::golden

namespace maptest {

inline std::vector<Sensor> goldenLayout() {
  std::vector<Sensor> s;
  for (int i = 0; i < golden::kGoldenSensors; ++i)
    s.push_back(Sensor{golden::kGoldenX[i], golden::kGoldenY[i], golden::kGoldenValue[i]});
  return s;
}

}  // namespace maptest
