// CStaticContourMap3DWaveform: the sensor and source 3D control of the time-domain contour-map
// windows. It shows the sensor surface uncoloured until the window switches value colours on, and
// paints one frame of the sensors (or electrodes) of its kind with their contour surface.
#pragma once

#include "afxui/Wnd.h"
#include "render3d/meg_sensor_source_3d_d3d/StatD3DMqv.h"

class CStaticContourMap3DWaveform : public CStatD3DMqv {
 public:
  CStaticContourMap3DWaveform();

  // One frame when the window exists and is shown: the engine made on the owner dialog at the
  // first paint (nothing is painted while that fails), then the sensors of the kind with their
  // contour surface. 1 when a frame was drawn.
  int paintFrame();

  // Kept for the dialog's "Sensors" and "Sensor Act" check boxes.
  int m_iShowSensors = 1;
  int m_iColorSensors = 1;

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
