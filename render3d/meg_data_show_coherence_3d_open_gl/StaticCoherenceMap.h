// The OpenGL coherence map control, CStaticCoherenceMap <- CStaticCoherenceMapSpctm <-
// CStaticCoherenceMapTimDmn: the map, the mouse modes and, when one is supplied, an OpenGL view
// on the program's shared context. The control makes no view of its own and its paint draws
// nothing: the map draws when the facade's showCoh3D is called into the caller's context.
#pragma once

#include "afxui/Controls.h"
#include "afxui/Gdi.h"
#include "render3d/meg_data_show_coherence_3d_open_gl/ShowCoh3DMap.h"

class CGL4dqv;
class CMEGDataqv;

class CStaticCoherenceMap : public CStatic {
  DECLARE_DYNAMIC(CStaticCoherenceMap)
 public:
  enum MouseMode { Normal = 0, Rotation = 1, Zoom = 2, Pick = 3, SensorSize = 4, LineWidth = 6 };

  CStaticCoherenceMap();
  ~CStaticCoherenceMap() override;

  // Takes the view (owned; null releases the one held).
  void setEngine(CGL4dqv* view);
  CGL4dqv* getEngine() const { return engine; }
  // The move from the last point to `point` (control coordinates) by the mouse mode: turn, zoom,
  // sensor size or link radius; the point is stored and the control redrawn without erase.
  void dragTo(CPoint point);
  // Selection picking in a 4 x 4 pixel region at `point` (control coordinates), begun and ended
  // with nothing drawn and no hit read. 1 when picking began, 0 without a view.
  int pickAt(CPoint point);

  CGL4dqv* engine = nullptr;      // owned; null unless supplied
  CMEGDataqv* dataset = nullptr;  // not owned
  CFont font;
  int buttonDown = 0;
  CPoint lastPoint{0, 0};
  int mouseMode = Rotation;
  int picking = 0;
  CWnd* owner = nullptr;  // its members go into its controls on "Pick Sensor"; not owned
  CShowCoh3DMap01Sensor map;

 protected:
  // Releases the view's context and deletes it.
  void releaseEngine();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};

class CStaticCoherenceMapSpctm : public CStaticCoherenceMap {
  DECLARE_DYNAMIC(CStaticCoherenceMapSpctm)
};

class CStaticCoherenceMapTimDmn : public CStaticCoherenceMapSpctm {
  DECLARE_DYNAMIC(CStaticCoherenceMapTimDmn)
 public:
  // The cursor resource of the mouse mode (2003 turn, 2002 zoom, 2004 pick); 0 for the others.
  UINT cursorForMode() const;

 protected:
  afx_msg void OnNormal() { mouseMode = Normal; }
  afx_msg void OnRotate() { mouseMode = Rotation; }
  afx_msg void OnZoom() { mouseMode = Zoom; }
  afx_msg void OnPickSensor();
  afx_msg void OnSensorSize() { mouseMode = SensorSize; }
  afx_msg void OnLineWidth() { mouseMode = LineWidth; }
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
