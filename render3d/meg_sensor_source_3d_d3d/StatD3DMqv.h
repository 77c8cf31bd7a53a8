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

class CDialog;
class CDlgWaveContourMapSetEeg;
class CDlgWaveContourMapSetMeg;

class CStatD3DMqv : public CStatD3DM08Show {
 public:
  CStatD3DMqv() { m_pPick = nullptr; }
  // Deletes the two contour-map settings dialogs.
  ~CStatD3DMqv() override;

  // The sensor-coil (electrode) 3D settings dialog, run modally on this control; a dataset
  // given becomes the current one. 1 when it ends with OK, else 0.
  int setupMegSnsCoils3D(CMEGDataqv* dataset);
  int setupEegElectrode3D(CMEGDataqv* dataset);
  // The MEG (EEG) waveform contour-map settings dialog, made on first use (modeless) with the
  // control's list, dataset and the owner; registers the window and this control for repaints,
  // shows it, loads its values and brings it to the front. 1.
  int showDlgCntMapSetMeg(CWnd* window, CDialog* owner);
  int showDlgCntMapSetEeg(CWnd* window, CDialog* owner);

  // Shows the cursor of the current mouse mode and returns TRUE; modes without a cursor of
  // their own get the window's default handling. That handling asks the parent first, and the
  // parents that hold this control ask it from their own WM_SETCURSOR: asked again while it is
  // answering, the control gives FALSE, so that the parent's default follows.
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  // Mouse mode 1 (busy); the previous mode, for the caller to restore.
  int setBusy();

  // The cursor resource of a mouse mode; 0 for a mode without one.
  static UINT cursorOfMouseMode(int mode);

  // The contour-map settings dialogs, owned; null until first shown.
  CDlgWaveContourMapSetMeg* m_pDlgCntMapMeg = nullptr;
  CDlgWaveContourMapSetEeg* m_pDlgCntMapEeg = nullptr;

 private:
  bool m_bSettingCursor = false;  // inside OnSetCursor's default handling
};
