// The windows of the OpenGL 3D contour maps: map controls that own one map and one OpenGL view,
// paint the map with a short text overlay, turn and zoom with the mouse and, in the time-domain
// window, pick a sensor; and the four modeless dialogs that hold them.
#pragma once

#include "afxui/Controls.h"
#include "afxui/Cursor.h"
#include "afxui/Dialog.h"
#include "afxui/Gdi.h"
#include "render3d/meg_render_contour_map_3d_gl/Show3DCntMap.h"

#include <memory>

class CGL4dqv;

// What the three map controls share: the map, the view, the mouse state and the painting.
class CStaticContMapBase : public CStatic {
  DECLARE_DYNAMIC(CStaticContMapBase)
 public:
  enum ViewMode { Normal = 0, Turn = 1, Zoom = 2, PickSensor = 3 };

  CStaticContMapBase();
  ~CStaticContMapBase() override;

  // Turns (view mode 1) or zooms (mode 2) the view by the move from the last point to `point`.
  void turnOrZoom(CPoint point);
  // Viewport to width x height when there is a view; "Release hDC error!" when the DC cannot be
  // released.
  void resizeView(int width, int height);
  // The view goes; the next paint makes a new one.
  void releaseView();
  CGL4dqv* view() const { return m_view.get(); }

  CShow3DCntMapqv map;
  CFont textFont;
  int buttonDown = 0;
  int showText = 1;
  CPoint lastPoint{0, 0};
  int viewMode = Turn;
  CMDTrialqv* trial = nullptr;    // not owned
  CMEGDataqv* dataset = nullptr;  // not owned

 protected:
  // The map of the control's kind into the current frame.
  virtual void drawMap() = 0;
  // Extra overlay lines after rotation and distance.
  virtual void extraText(CDC&, int, int) {}
  afx_msg void OnPaint();
  afx_msg void OnViewRotate() { viewMode = Turn; }
  afx_msg void OnViewZoom() { viewMode = Zoom; }
  DECLARE_MESSAGE_MAP()

  std::unique_ptr<CGL4dqv> m_view;
};

class CStaticContMap : public CStaticContMapBase {
  DECLARE_DYNAMIC(CStaticContMap)
 public:
  // Binds trial and dataset and the map (time-domain binding); "Data error: sample%I64d
  // channel:%d!" for a dataset without samples, channels or current trial.
  int bindData(CMEGDataqv* data);
  // Picks the sensor under a client point: makes it the trial's current channel and calls the
  // callback with its index and -1. 1 when a sensor was hit.
  int pickAt(CPoint point);
  HCURSOR cursorForMode() const;

  int picking = 0;
  CWnd* owner = nullptr;
  int (*channelCallback)(int, int) = nullptr;

 protected:
  void drawMap() override { map.show3DCntMap(); }
  void extraText(CDC& dc, int x, int y) override;
  afx_msg void OnViewNormal() { viewMode = Normal; }
  afx_msg void OnViewPickSensor();
  DECLARE_MESSAGE_MAP()
};

class CStaticContMapFrqc : public CStaticContMapBase {
  DECLARE_DYNAMIC(CStaticContMapFrqc)
 public:
  int bindData(CMEGDataqv* data);

 protected:
  void drawMap() override { map.show3DCntMapFrqc(); }
};

class CStaticContMapSpctm : public CStaticContMapBase {
  DECLARE_DYNAMIC(CStaticContMapSpctm)
 public:
  int bindData(CMEGDataqv* data);

 protected:
  void drawMap() override { map.show3DCntMapSpctm(); }
};

// The settings and the map control of one kind of map; the dialogs differ in their control,
// its check and the time-domain extras.
class CDlgContMap3DBase : public CDialog {
  DECLARE_DYNAMIC(CDlgContMap3DBase)
 public:
  CDlgContMap3DBase(UINT id, CStaticContMapBase& control, int controlId);

  // The map's flags and thresholds into the fields and the controls.
  void loadFromMap();
  // The controls into the fields and the map, then the map's check.
  void applyToMap();
  // The map's check of the dialog's kind.
  virtual int checkMap() = 0;

  int m_autofitColor = 1;
  int m_autofitPlace = 1;
  float m_max = 0;
  float m_min = 0;
  int m_colorMap = 1;
  int m_colorSensors = 1;
  int m_showMap = 1;
  int m_showSensors = 1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  afx_msg void OnUpdateMap();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  virtual void released(CPoint) {}
  virtual bool resizesToClient() const { return false; }
  DECLARE_MESSAGE_MAP()

  CStaticContMapBase& m_control;
  int m_controlId;
  bool m_loaded = false;
};

class CDlgContMap3DTimedomain : public CDlgContMap3DBase {
  DECLARE_DYNAMIC(CDlgContMap3DTimedomain)
 public:
  enum { IDD = 2017 };
  CDlgContMap3DTimedomain();

  int checkMap() override { return m_contMap.map._checkSensorPosVlm(); }

  CStaticContMap m_contMap;
  int m_markSelection = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void released(CPoint point) override;
  bool resizesToClient() const override { return true; }
  afx_msg void OnMarkSelection();
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  DECLARE_MESSAGE_MAP()
};

class CDlg3DContourMapFrq : public CDlgContMap3DBase {
  DECLARE_DYNAMIC(CDlg3DContourMapFrq)
 public:
  enum { IDD = 2018 };
  CDlg3DContourMapFrq();
  int checkMap() override { return m_contMap.map._checkSensorPosVlmFrqc(); }
  CStaticContMapFrqc m_contMap;
};

class CDlg3DContourmapSpctm : public CDlgContMap3DBase {
  DECLARE_DYNAMIC(CDlg3DContourmapSpctm)
 public:
  enum { IDD = 2021 };
  CDlg3DContourmapSpctm();
  int checkMap() override { return m_contMap.map._checkSensorPosVlmSpctm(); }
  CStaticContMapSpctm m_contMap;
};

class CDlgContmap3DModeling : public CDialog {
  DECLARE_DYNAMIC(CDlgContmap3DModeling)
 public:
  enum { IDD = 2020 };
  CDlgContmap3DModeling() : CDialog(IDD) {}
};
