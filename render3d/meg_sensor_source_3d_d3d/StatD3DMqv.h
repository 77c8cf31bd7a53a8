// The complete sensor and source 3D control CStatD3DMqv: the cursor of each mouse mode and the
// busy state. Every Direct3D view of the system derives its control from it.
//
// Calling order of a derived view: create the window; setCbfGetMEGData with the document's
// list; snsSrc3Dinit(parent) once the window exists; on every repaint updateMEGData, the
// surface update (checkSns3DRnd1), then the engine's frame with the view's own scene and
// rendSnsCnt3D or rendEltCnt3D, and showSns; keys to preTranslateMessage, mouse messages to
// handleMouseMessages, WM_SETCURSOR to OnSetCursor; releaseSnsCoilD3DAll before the device is
// made again or the window closes.
#pragma once

#include "render3d/meg_sensor_source_3d_d3d/StatD3DM07Operation.h"

class CStatD3DMqv : public CStatD3DM08Show {
 public:
  CStatD3DMqv() { m_pPick = nullptr; }

  // Shows the cursor of the current mouse mode and returns TRUE; modes without a cursor of
  // their own get the window's default handling.
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  // Mouse mode 1 (busy); the previous mode, for the caller to restore.
  int setBusy();

  // The cursor resource of a mouse mode; 0 for a mode without one.
  static UINT cursorOfMouseMode(int mode);
};
