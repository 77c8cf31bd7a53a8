// CDlgSegmentToolbarAreaCluster: the "One Slice" toolbar. For each of the three marks it holds
// a grey window (Value and Range) and offers four gestures on the canvas (pointer, rectangle,
// ellipse, polygon), each either measuring the window from what it touches (select) or marking
// with the window held (use), plus a Dilate button that grows the mark inside the slice.
//
// Made by the facade's registry (dialog 2815). When its window is made it registers its gesture
// entry points for tool codes 10 to 15 (button down) and 20 to 45 (button up) with the canvas's
// toolbar link, so the main window reaches it through CSegmentToolbarLink::runGesture.
#pragma once

#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "afxui/ToolTip.h"
#include "anatomy/segmentation/3DSurfaceMakerToolbars.h"
#include "anatomy/segmentation/DlgSegmentToolbarShared.h"

class CAnaDataqv;
class CStaticCanvas;

class CDlgSegmentToolbarAreaCluster : public CDialog, public CSegmentToolbarLinks {
  DECLARE_DYNAMIC(CDlgSegmentToolbarAreaCluster)
 public:
  enum {
    IDD = 2815,
    IDC_CONNECT = 2513,
    IDC_3D = 2515,
    IDC_GROUP1 = 2948,
    IDC_GROUP2 = 2947,
    IDC_GROUP3 = 2946,
    IDC_RANGE1 = 2476, IDC_VALUE1 = 2477, IDC_STEP1 = 2955,
    IDC_RANGE2 = 2478, IDC_VALUE2 = 2482, IDC_STEP2 = 2958,
    IDC_RANGE3 = 2480, IDC_VALUE3 = 2484, IDC_STEP3 = 2960,
    IDC_DILATE1 = 2667, IDC_DILATE2 = 2669, IDC_DILATE3 = 2672,
  };
  // The buttons that choose a tool, with the tool code each sets (see kToolButtons).
  using ToolButton = segtoolbar::ToolButton;
  static const ToolButton kToolButtons[24];

  CDlgSegmentToolbarAreaCluster() : CDialog(IDD, nullptr) {}
  // Takes its gesture entries out of the canvas link.
  ~CDlgSegmentToolbarAreaCluster() override;

  // Gestures; each stores a non-null canvas first. 1 when it ran; 0 without point set or
  // volume, when the undo copy cannot be kept, for a point or shape off the image, a polygon
  // that cannot be converted or a plane other than 10 to 12.
  // Tool codes 10 to 12: the seed's window marks mark code - 9 and becomes its Value/Range.
  int pickPointRange(CPoint point, CStaticCanvas* canvas);
  // Tool codes 13 to 15: marks mark code - 12 from the seed with the window held.
  int markPointRange(CPoint point, CStaticCanvas* canvas);
  // Tool codes 20 to 22 (rectangle) and 30 to 32 (ellipse): measure, mark, store the window.
  int pickShapeRange(CStaticCanvas* canvas);
  // Tool codes 23 to 25 and 33 to 35: mark the shape with the window held.
  int markShapeRange(CStaticCanvas* canvas);
  // Tool codes 40 to 42 and 43 to 45: the same over the drawn polygon.
  int pickPolygonRange(CStaticCanvas* canvas);
  int markPolygonRange(CStaticCanvas* canvas);
  // Runs the gesture of a tool code on the canvas (the press point for the pointer codes).
  int runGesture(int tool, CStaticCanvas& canvas);

  // Takes the facade's point set, its Connect switch and the group titles; 0 without facade or
  // point set.
  int refreshMarkLabels();
  // Takes the dialog values, hands Connect to the point set, focuses the canvas. 1.
  int applyAndFocusCanvas();
  int refreshCanvas();
  int addToolTips();
  // Grows mark k (1..3) inside the displayed slice; widens its Range by its Step when nothing
  // grew. 1 when it ran.
  int dilateMark(int k);

  // The grey window [low, high] a use gesture marks with for mark k.
  void windowOf(int k, int& low, int& high) const;

  CButton m_buttons[30];
  int m_range3 = 300, m_range2 = 300, m_range1 = 300;
  int m_value1 = 2000, m_value3 = 500, m_value2 = 1000;
  int m_bConnect = 0;
  int m_step2 = 10, m_step3 = 10, m_step1 = 10;
  int m_b3D = 0;
  CToolTipCtrl m_toolTip;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnInitDialog() override;
  afx_msg void OnToolButton(UINT id);
  afx_msg void OnSwitch();
  afx_msg void OnChangeRange();
  afx_msg void OnChangeValue();
  afx_msg void OnChangeStep1();
  afx_msg void OnDilate1();
  afx_msg void OnDilate2();
  afx_msg void OnDilate3();
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  int& value(int k) { return k == 1 ? m_value1 : k == 2 ? m_value2 : m_value3; }
  int& range(int k) { return k == 1 ? m_range1 : k == 2 ? m_range2 : m_range3; }
  int& step(int k) { return k == 1 ? m_step1 : k == 2 ? m_step2 : m_step3; }
  void bindCanvas(CStaticCanvas* canvas);
  // A gesture's start: the bound canvas, the volume and its undo copy; false when one is missing.
  bool beginGesture(CStaticCanvas*& canvas, CAnaDataqv*& volume);
  // A measured window [low, high] becomes mark k's Value and Range, shown.
  void storeWindow(int k, int low, int high);
  bool takeValues();
  void showValues();
  // The shape gestures; pick measures the window and stores it.
  int shapeGesture(bool pick);
  int polygonGesture(bool pick);
  int pointGesture(bool pick, CPoint point, CStaticCanvas* canvas);
  void registerGestures();
  bool m_bRegistered = false;
};
