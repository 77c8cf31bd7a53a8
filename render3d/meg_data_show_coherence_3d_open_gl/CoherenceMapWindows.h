// The windows of the OpenGL coherence map: the map control (CStaticCoherenceMap <-
// CStaticCoherenceMapSpctm <- CStaticCoherenceMapTimDmn), which holds the map and, when one is
// supplied, an OpenGL view on the program's shared context; the settings window around it
// ("Coherence 3D Rendering Settings") and its sensor settings dialog ("Sensor Settings"). The
// control makes no view of its own and its paint draws nothing: the map draws when the facade's
// showCoh3D is called into the caller's context.
#pragma once

#include "afxui/Controls.h"
#include "afxui/Dialog.h"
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
  // Selection picking of the sensors in a 4 x 4 pixel region at `point` (control coordinates):
  // the nearest one becomes the trial's current channel. The channel, or -1 when none was hit or
  // there is no view.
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

class CDlgCohShowSnsrSettings : public CDialog {
  DECLARE_DYNAMIC(CDlgCohShowSnsrSettings)
 public:
  enum { IDD = 9900 };
  CDlgCohShowSnsrSettings();

  // The eight sensor settings of the map into the members and the controls. 1.
  int loadFromMap();

  int sensors = 0;           // "Sensors"
  int sensorColor = 0;       // "Sensor Color"
  int contourmap = 0;        // "Contourmap"
  int contourmapColor = 0;   // "Contourmap Color"
  double minimum = -50.0;    // "Minimum"
  double maximum = 50.0;     // "Maximum"
  double negative = 1.0;     // "Negative"
  double positive = 1.0;     // "Positive"
  CShowCoh3DMap01Sensor* map = nullptr;  // not owned
  CWnd* viewWindow = nullptr;            // not owned

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnCheckDataRange();
  afx_msg void OnCheckSensorPosition();
  afx_msg void OnApply();
  DECLARE_MESSAGE_MAP()
};

class CDlgCoherence3DTimeData : public CDialog {
  DECLARE_DYNAMIC(CDlgCoherence3DTimeData)
 public:
  enum { IDD = 9902 };
  CDlgCoherence3DTimeData();
  ~CDlgCoherence3DTimeData() override;

  // Map -> members -> controls, with the range text. 1.
  int loadSettings();
  // Controls -> members -> map. 1.
  int storeSettings();

  int coherence = 1;
  int coherenceColor = 0;
  int loci = 0;
  int lociColor = 0;
  int autofitColor = 0;
  int autofitPlace = 0;
  int fiducials = 0;
  int markSelect = 0;
  CStaticCoherenceMapTimDmn mapControl;
  float thresholdN = -0.8f;
  float thresholdP = 0.8f;
  int current = 0;
  int time = 0;
  int frequency = 0;
  double ratioN = 1.0;
  double ratioP = 1.0;
  CString rangeText;
  CString totalCoherencesText;
  CString totalTimePointsText;
  CString totalFrequencyBandsText;
  CButton animateButton;
  CDlgCohShowSnsrSettings* sensorSettings = nullptr;  // owned

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The dialog point over the map control, in the control's coordinates.
  bool overMap(CPoint dialogPoint, CPoint& controlPoint) const;
  afx_msg void OnStoreAndRedraw();
  afx_msg void OnNothing() {}
  afx_msg void OnTakeControls() { UpdateData(TRUE); }
  afx_msg void OnUpdateData() { loadSettings(); }
  afx_msg void OnLoadAndRedraw();
  afx_msg void OnDefaultCoherence();
  afx_msg void OnSetupSensor();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()
};
