// CStaticMSI3DViewqv: the complete MSI 3D view control, the Direct3D view in which the MSI
// viewer and the source-scan workspace show sensors, electrodes, structural images, source
// images and networks of the current dataset. It paints the layers in a fixed order (sources
// before structural images, so that translucent surfaces blend over them), composes the
// information overlay, dispatches pointer drags and wheel turns to its layers, and shows its
// context menu 2609.
//
// Calling order: construct; Create (or subclass) the control; setCbfGetMEGData with the
// document's list, setFaceAna with the volume list; the window forwards pointer messages to
// mouseMoveMSI and mouseWheelMSI and hands m_cbfRefresh / m_cbfSegmentMode to other
// subsystems' dialogs. The Direct3D scene is made at the first paint.
#pragma once

#include "afx/Geometry.h"
#include "render3d/msi_3d_viewer/StaticMSI3DView09File.h"

class CStaticMSI3DViewqv : public CStaticMSI3DView09File {
 public:
  CStaticMSI3DViewqv() = default;
  ~CStaticMSI3DViewqv() override = default;

  // One paint while the window is visible: the scene made when missing, then the layers and the
  // overlay into one frame, presented. 1 when a frame was drawn; 0 when the window is hidden or
  // the scene cannot be made (the next paint tries again).
  int paintMSI();
  // The information overlay: its texts composed (see m_lastOverlay) and handed to the engine.
  // 0 when the overlay is off or there is no engine, else the number of texts.
  int _drawD3DInfo();

  // The base's sensor modes first, then the structural and the source modes; 1 when one of
  // them handled the drag.
  int mouseMoveMSI(CPoint point);
  // The base's wheel modes, then the structural ones; in mode 612 the shown source selector
  // moves one step along its third axis. 0 for other modes.
  int mouseWheelMSI(UINT keys, short delta, CPoint point);
  // Menu 2609 at the screen point, its items enabled and checked from the view's state; the
  // client point becomes the pointer-down position. 1.
  int _showPopupMenu(CPoint screenPoint, CPoint clientPoint);
  // Takes the view off the 3D viewer lists of the bound volumes and of the current trial's
  // source images, so that they never repaint a closed view. Called when the window is
  // destroyed. 1.
  int unregisterViewers();
  // Keys go to the base control first: Escape resets the world rotation, keys in mode 301 turn
  // the world.
  BOOL PreTranslateMessage(MSG* message) override;

 protected:
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  // Commands 2642 (mode 301) and 2612 (mode 302), each followed by a repaint.
  afx_msg void OnViewRotate();
  afx_msg void OnOptionZoom();

  DECLARE_MESSAGE_MAP()

 private:
  // The texts of each corner of the overlay; false when that corner shows nothing.
  bool worldText(CMSI3DOverlayText& out);
  bool neuronetText(CMSI3DOverlayText& out);
  bool volumeText(CMSI3DOverlayText& out);
  bool sourceText(CMSI3DOverlayText& out);
  bool sensorText(CMSI3DOverlayText& out);
};
