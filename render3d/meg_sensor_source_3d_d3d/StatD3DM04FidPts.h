// The fiducial and picking layers of the sensor and source 3D control: fiducials and the ROI
// selector (CStatD3DM04FidPts) and sensor picking, which owns the pick object
// (CStatD3DM06Pick).
#pragma once

#include "render3d/d3d_pick/D3DPick.h"
#include "render3d/meg_sensor_source_3d_d3d/StatD3DM03SnsXHull.h"

class CStatD3DM04FidPts : public CStatD3DM03SnsXHull {};

class CStatD3DM06Pick : public CStatD3DM04FidPts {
 public:
  CStatD3DM06Pick() { m_pPick = nullptr; }
  ~CStatD3DM06Pick() override {
    delete m_pPick;
    m_pPick = nullptr;
  }
};
