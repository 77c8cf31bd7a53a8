// CStatOneChnlSpctmCxC3Dqv: the 3D control of the cross-channel one-channel window. It draws the
// cross spectrum of the current sensor pair, or the trial mean, minimum or maximum over all
// pairs, as the coloured height field of the shared cross-channel renderer, strip by strip.
#pragma once

#include "render3d/meg_sensor_source_3d_d3d/StatD3DMqv.h"

class CMEGSpctmCxC3DRndqv;
class COneSpctmCxC3DVtx;

class CStatOneChnlSpctmCxC3Dqv : public CStatD3DMqv {
 public:
  CStatOneChnlSpctmCxC3Dqv();
  // Deletes the vertex set.
  ~CStatOneChnlSpctmCxC3Dqv() override;

  // The surface for the time window and data part filled by the renderer into the vertex set
  // (made when missing). 1 when the renderer filled it; 0 without renderer or data, or when an
  // existing vertex set holds no strips (it stays empty until "Reset").
  int fillSurface();
  // One frame: the engine set up on the owner window when missing (seen from above), begin,
  // the surface strip by strip, end, present. 1 when a frame was drawn, 0 when the control is
  // hidden or the engine could not be set up.
  int paintFrame();
  // "Reset": the vertex set deleted, the sensor shapes, fans and picking data released; the
  // next paint sets the engine up again and builds a new vertex set. 1.
  int resetSurface();
  // Keys: swallowed (1) when the renderer is there and has no data for the time window; else 0
  // for the default handling.
  int keyDown(UINT key);

  unsigned char showBar = 1;  // state of "Bar..."; nothing draws from it
  double leftRight = 1.0;     // edit copy of the renderer's time scale
  double antePoste = 1.0;     // edit copy of the frequency scale
  double valueRatio = 1.0;    // edit copy of the height scale
  int timeWindow = 0;         // 0 active, 1 control, 2 mix
  int dataPart = 0;           // 0 real, 1 imaginary, 2 power/phase
  CMEGSpctmCxC3DRndqv* renderer = nullptr;  // shared, not owned
  COneSpctmCxC3DVtx* vertexSet = nullptr;   // owned; made by the first paint

 protected:
  BOOL PreTranslateMessage(MSG* msg) override;
  afx_msg void OnPaint();
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()

};
