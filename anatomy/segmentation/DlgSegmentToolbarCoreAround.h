// CDlgSegmentToolbarCoreAround: the "All Slices" toolbar. It segments a core tissue and two
// shells around it through the whole volume: mark 1 is the core, found from the grey window
// Min1..Max1; mark 2 the tissue around mark 1 within Wide 2 and Min2..Max2; mark 3 the tissue
// around mark 2 within Wide3 and Min3..Max3. Each shape gesture either measures a window from
// the shape and stores it ("match") or marks with the stored window ("mark", "find").
//
// Made by the facade's registry (dialog 2817). When its window is made it registers its
// gesture entry points for the tool codes 60 to 65, 70 to 75 and 80 to 85 (button up) with the
// canvas's toolbar link, so the main window reaches it through CSegmentToolbarLink::runGesture.
#pragma once

#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "afxui/ToolTip.h"
#include "anatomy/segmentation/3DSurfaceMakerToolbars.h"
#include "anatomy/segmentation/DlgSegmentToolbarShared.h"

class CStaticCanvas;

class CDlgSegmentToolbarCoreAround : public CDialog, public CSegmentToolbarLinks {
  DECLARE_DYNAMIC(CDlgSegmentToolbarCoreAround)
 public:
  enum {
    IDD = 2817,
    IDC_GROUP1 = 2451,
    IDC_GROUP2 = 2883,
    IDC_GROUP3 = 2889,
    IDC_MIN1 = 2757, IDC_MAX1 = 2759, IDC_STEP = 2770,
    IDC_WIDE2 = 2767, IDC_MIN2 = 2761, IDC_MAX2 = 2764,
    IDC_WIDE3 = 2769, IDC_MIN3 = 2763, IDC_MAX3 = 2766,
    IDC_EXTEND = 2792, IDC_SHRINK = 2795, IDC_DILATE = 2794,
    IDC_VISIBLE = 3009, IDC_TIPS = 3012,
  };
  // The buttons that choose a tool, with the tool code each sets.
  using ToolButton = segtoolbar::ToolButton;
  static const ToolButton kToolButtons[18];

  CDlgSegmentToolbarCoreAround() : CDialog(IDD, nullptr) {}
  // Takes its gesture entries out of the canvas link.
  ~CDlgSegmentToolbarCoreAround() override;

  // Gestures; each stores a non-null canvas first. 1 when it ran; 0 without point set or
  // volume, when the undo copy cannot be kept, for a selection off the image or a plane other
  // than 10 to 12, a polygon that cannot be converted, or (the mark-area gestures) Max1 < Min1.
  int matchAreaRect(CStaticCanvas* canvas);
  int matchAreaEllipse(CStaticCanvas* canvas);
  int matchAreaPolygon(CStaticCanvas* canvas);
  int markAreaRect(CStaticCanvas* canvas);
  int markAreaEllipse(CStaticCanvas* canvas);
  int markAreaPolygon(CStaticCanvas* canvas);
  int matchBorderRect2(CStaticCanvas* canvas);
  int matchBorderEllipse2(CStaticCanvas* canvas);
  int matchBorderPolygon2(CStaticCanvas* canvas);
  int findBorderRect2(CStaticCanvas* canvas);
  int findBorderEllipse2(CStaticCanvas* canvas);
  int findBorderPolygon2(CStaticCanvas* canvas);
  int matchBorderRect3(CStaticCanvas* canvas);
  int matchBorderEllipse3(CStaticCanvas* canvas);
  int matchBorderPolygon3(CStaticCanvas* canvas);
  int findBorderRect3(CStaticCanvas* canvas);
  int findBorderEllipse3(CStaticCanvas* canvas);
  int findBorderPolygon3(CStaticCanvas* canvas);
  // Runs the gesture of a tool code on the canvas; 0 for a code that is not this toolbar's.
  int runGesture(int tool, CStaticCanvas& canvas);

  // Takes the facade's point set, titles the groups by the tissue type, shows the values; 0
  // without facade or point set.
  int refreshMarkLabels();
  // The fields into the controls (the "Show Tips" box shows the process-wide tips switch).
  void showValues();
  // What the registry asks of a toolbar it reloads: the group titles and values again. 1.
  int loadFromPtSet() override {
    refreshMarkLabels();
    return 1;
  }
  // Takes the dialog values and gives the canvas the focus. 1.
  int applyAndFocusCanvas();
  int refreshCanvas();
  int addToolTips();

  // The immediate buttons (also reached by their clicks).
  int dilateArea();
  void extendWindow();
  void shrinkWindow();

  CButton m_buttons[23];
  CStatic m_group3;
  int m_max1 = 2500, m_min1 = 2000;
  int m_max2 = 1500, m_min2 = 1000;
  int m_wide2 = 3, m_wide3 = 3;
  int m_step = 10;
  int m_min3 = 50, m_max3 = 500;
  int m_bVisiblePixel = 1;
  CToolTipCtrl m_toolTip;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnInitDialog() override;
  afx_msg void OnToolButton(UINT id);
  afx_msg void OnDilate();
  afx_msg void OnExtend();
  afx_msg void OnShrink();
  afx_msg void OnSwitch();
  afx_msg void OnChangeMax1();
  afx_msg void OnChangeMin1();
  afx_msg void OnChangeMax2();
  afx_msg void OnChangeMin2();
  afx_msg void OnChangeMax3();
  afx_msg void OnChangeMin3();
  afx_msg void OnChangeWide();
  afx_msg void OnChangeStep();
  DECLARE_MESSAGE_MAP()

 private:
  // What a gesture starts from: the canvas and volume, the selection as corners and as the
  // one-slice box, the plane and the slice (kept inside its axis).
  struct Shape {
    CStaticCanvas* canvas = nullptr;
    int plane = 0, slice = 0;
    int left = 0, lower = 0, right = 0, upper = 0;
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0, z0 = 0, z1 = 0;
  };
  enum class Form { None, Rect, Ellipse, Polygon };
  // Binds the canvas and checks point set and volume; with a form, also the selection (the
  // polygon prepared unless told not to). False when the gesture cannot run.
  bool begin(CStaticCanvas* canvas, Form form, Shape& s, bool preparePolygon = true);
  bool takeValues();
  bool keepUndo();
  bool windowInverted();
  // The end of every gesture: the labels and the canvas refreshed. 1.
  int finish();
  int matchArea(CStaticCanvas* canvas, Form form);
  int markArea(CStaticCanvas* canvas, Form form);
  // Shell k (2 or 3) around mark k - 1.
  int matchBorder(CStaticCanvas* canvas, Form form, int k);
  int findBorder(CStaticCanvas* canvas, Form form, int k);
  void registerGestures();
  bool m_bRegistered = false;
};
