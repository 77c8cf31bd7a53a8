// The fiducial and picking layers of the sensor and source 3D control: fiducials and the ROI
// selector (CStatD3DM04FidPts) and sensor picking, which owns the pick object
// (CStatD3DM06Pick).
#pragma once

#include "render3d/d3d_pick/D3DPick.h"
#include "render3d/meg_sensor_source_3d_d3d/StatD3DM03SnsXHull.h"

class CStatD3DM04FidPts : public CStatD3DM03SnsXHull {
 public:
  // The working fiducials of the sensor kind (MEG marks of shape 4, EEG of shape 3) with the
  // fiducial renderer; 0 without a trial, for another kind or when the set is not shown, else
  // the renderer's result.
  int rendSnsFidPts();
  // The dataset's region of interest, in its colour, as a sphere (shape 1) or a box; 0 without
  // a trial or when the region is not shown, else the drawing's result.
  int rendSnsROIselector();
};

class CStatD3DM06Pick : public CStatD3DM04FidPts {
 public:
  CStatD3DM06Pick() { m_pPick = nullptr; }
  ~CStatD3DM06Pick() override {
    delete m_pPick;
    m_pPick = nullptr;
  }

  // Makes the channel of the sensor (or electrode) under the client point the trial's current
  // channel: every drawn sensor of the kind is tested with its mesh placed as it is drawn, and
  // the nearest hit along the pick ray wins (an equal distance keeps the earlier channel). 1 on
  // a hit; 0 on a miss (the current channel unchanged), without an engine, trial or shapes.
  int pick3DSnsr02(CPoint point);
  // The same pick, the view-only pick ray computed once for the point first.
  int pick3DSnsr01(CPoint point);
  // Deletes the pick object. 1.
  int cleanD3DPick();

 protected:
  // The pick object, made on first use and bound to the engine; null without an engine.
  CD3DPickqv* pickObject();
  // Both picks; with viewRayOnce the view-only ray is made once and coils are tested with it.
  int pickSensor(CPoint point, bool viewRayOnce);
};
