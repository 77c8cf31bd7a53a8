// The shape layers of the sensor and source 3D control: coil, direction, mark and electrode
// shapes (CStatD3DM02Coils), all MEG sensors and EEG electrodes (CStatD3DM03Sns) and SEEG
// probes and contacts (CStatD3DM03SnsEegProbe). Until they are built, the drawings draw nothing
// and return 0.
#pragma once

#include "render3d/meg_sensor_source_3d_d3d/StatD3DM01Basic.h"

class CStatD3DM02Coils : public CStatD3DM01Basic {};

class CStatD3DM03Sns : public CStatD3DM02Coils {
 public:
  // Every MEG sensor of the dataset.
  int drawDewarSns(CMEGDataqv*) { return 0; }
  // Every EEG electrode of the dataset.
  int drawArayElt(CMEGDataqv*) { return 0; }
};

class CStatD3DM03SnsEegProbe : public CStatD3DM03Sns {};
