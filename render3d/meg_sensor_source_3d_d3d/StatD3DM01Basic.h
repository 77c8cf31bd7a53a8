// The value-colour layer of the sensor and source 3D control: value-to-colour and material
// mapping, the fitted sensor spheres and the colour autofit. Until that layer is built, the
// autofit does nothing and returns 0.
#pragma once

#include "render3d/meg_sensor_source_3d_d3d/StatD3DM.h"

class CStatD3DM01Basic : public CStatD3DM00MEGData {
 public:
  // Fits the colour scale to the measured means of the dataset's selection.
  int autofitColor2MeasureData(CMEGDataqv*) { return 0; }
};
