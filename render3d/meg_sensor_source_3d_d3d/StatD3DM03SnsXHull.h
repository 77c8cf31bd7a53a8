// The convex-hull surface layer of the sensor and source 3D control. Until it is built, drawing
// and updating the hulls do nothing and return 0.
#pragma once

#include "render3d/meg_sensor_source_3d_d3d/StatD3DM03SnsOptimize.h"

class CStatD3DM03SnsXHull : public CStatD3DM03SnsOptimize {
 public:
  int cnvxHullMegDraw(CMEGDataqv*) { return 0; }
  int cnvxHullEegDraw(CMEGDataqv*) { return 0; }
  // Bring the hull's colours up to the dataset's selection, building the hull when none exists.
  int cnvxHullMegSelectUpdate() { return 0; }
  int cnvxHullEegSelectUpdate() { return 0; }
};
