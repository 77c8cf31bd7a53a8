// CDlgSegmentMainWnd01 and CDlgSegmentMainWndqv: the modeless window in which the user segments
// a volume slice by slice. It shows one plane on the segmentation canvas, chooses the plane,
// the slice and the volume item, steps through the slices on a timer, and turns mouse
// gestures on the canvas into the operations of the toolbars that own the current tool code.
#pragma once

#include "anatomy/segmentation/StaticCanvas.h"

#include "afxui/afxui.h"

#include "afx/Geometry.h"
#include "afx/String.h"

class CFaceAnaDataqv;

class CDlgSegmentMainWnd01 : public CDialog {
  DECLARE_DYNAMIC(CDlgSegmentMainWnd01)
 public:
  enum { IDD = 2813 };
  static constexpr UINT kMenu = 2793;
  static constexpr UINT kContextMenu = 2791;
  static constexpr UINT_PTR kCineTimer = 200;

  CDlgSegmentMainWnd01();
  // Kills the cine timer; the toolbar link forgets this window and its canvas.
  ~CDlgSegmentMainWnd01() override;

  // Rebinds the window to the facade's point set and wires the toolbars; 0 without a facade,
  // point set or volume list.
  int attachSegmentData();
  // The volume items of the list in the selector; 0 without a list.
  int fillVolumeCombo(CFaceAnaDataqv* volumes);
  // The slice scroll bar, the end labels and the canvas slice for the canvas plane; 1.
  int initPlaneScroll();
  // m_ptDown and m_ptMove (window client coordinates) into the canvas's m_ptStart and m_ptEnd.
  int mapPointsToCanvas();
  // Gives the toolbars this window's canvas.
  void setEditCanvas2Toolbars();
  // Moves the canvas plane's slice by step; wrap goes past an end to the other end, otherwise
  // the slice stays at the end. The renderer prepares the slice; the new slice, -1 without a
  // volume.
  int stepSlice(int step, bool wrap);

  CStaticCanvas m_canvas;
  CPoint m_ptUp{0, 0};
  CPoint m_ptDown{0, 0};
  CPoint m_ptMove{0, 0};
  CScrollBar m_scrollSlice;
  CStatic m_staticLow;
  CString m_strLow;
  CStatic m_staticHigh;
  CString m_strHigh;
  CComboBox m_comboVolume;
  CButton m_btnStart;
  UINT_PTR m_nTimerId = 0;
  int m_bPlaying = 0;
  int m_nPlayIntervalMs = 200;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // The slice of the canvas plane in the volume, null without one or for another plane code.
  INT64* planeSlice(INT64* extent);
  // Invalidates every segmentation 2D viewer.
  void invalidateViewers(bool erase);
  bool onCanvas(CPoint point) const;

  afx_msg void OnRefresh();
  afx_msg void OnSelchangeVolume();
  afx_msg void OnImageInfo();
  afx_msg void OnImageDirection();
  afx_msg void OnShowMarks();
  afx_msg void OnShowToolbarTips();
  afx_msg void OnStatistics();
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg LRESULT OnLButtonDblClk(WPARAM flags, LPARAM point);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* oldWindow);
  afx_msg void OnShowWindow(BOOL show, UINT status);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  // The cine stops and the toolbars forget this window and its canvas.
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};

class CDlgSegmentMainWndqv : public CDlgSegmentMainWnd01 {
  DECLARE_DYNAMIC(CDlgSegmentMainWndqv)
 public:
  CDlgSegmentMainWndqv() = default;
  ~CDlgSegmentMainWndqv() override = default;

  // Creates the window (hidden, without parent); FALSE when it exists already.
  BOOL createWindow();
  // Commands go to the canvas first, then to the dialog.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  afx_msg void OnExit();
  afx_msg void OnUndo();
  afx_msg void OnCleanMarks();
  afx_msg void OnSettings();
  afx_msg void OnAxial();
  afx_msg void OnCoronal();
  afx_msg void OnSagittal();
  afx_msg void OnToolPoint();
  afx_msg void OnToolView();
  afx_msg void OnToolSlice();
  afx_msg void OnStart();
  afx_msg void OnToolbar(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  void setPlane(int plane);
  void setTool(int tool);
};
