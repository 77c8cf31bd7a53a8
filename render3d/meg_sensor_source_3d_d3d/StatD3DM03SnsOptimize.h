// The ordered sensor-fan layer of the sensor and source 3D control. Until it is built, building,
// updating and drawing the fans do nothing and return 0.
#pragma once

#include "render3d/meg_sensor_source_3d_d3d/StatD3DM02Coils.h"

class CStatD3DM03SnsOptimize : public CStatD3DM03SnsEegProbe {
 public:
  // Build the ordered fans of the kind; the dataset given (or the current one) becomes current.
  int triMegSnsFan11initx(CMEGDataqv*) { return 0; }
  int triEegEltFan11initx(CMEGDataqv*) { return 0; }
  // Recolour the ordered fans for the dataset's selection.
  int triMegSnsFan12UpdateSelect() { return 0; }
  int triEegEltFan12UpdateSelect() { return 0; }
  // Rebuild and draw the ordered fans.
  int triMegSnsFan13draw(CMEGDataqv*) { return 0; }
  int triEegEltFan13draw(CMEGDataqv*) { return 0; }
};
