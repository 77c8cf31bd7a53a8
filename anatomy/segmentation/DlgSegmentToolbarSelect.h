// CDlgSegmentToolbarSelect: the "Select..." toolbar. Three buttons choose the selection shape
// of the canvas (rectangle, ellipse, polygon); the action buttons crop the current slice to the
// selection, cut it out, fill it with a value or mark it with one of the three marks.
//
// Made by the facade's registry (dialog 2802) and bound there to its point set, facade and
// canvas; the actions read the canvas's selection when pressed, so the main window needs no
// gesture entry for the shapes.
#pragma once

#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "afxui/ToolTip.h"
#include "anatomy/segmentation/3DSurfaceMakerToolbars.h"

class CAnaDataqv;
class CStaticCanvas;

class CDlgSegmentToolbarSelect : public CDialog, public CSegmentToolbarLinks {
  DECLARE_DYNAMIC(CDlgSegmentToolbarSelect)
 public:
  enum {
    IDD = 2802,
    IDC_RECT = 2423,
    IDC_ELLIPSE = 2662,
    IDC_POLYGON = 2664,
    IDC_CUT = 2425,
    IDC_CROP = 2426,
    IDC_MARK1 = 2429,
    IDC_MARK2 = 2430,
    IDC_MARK3 = 2433,
    IDC_FILL_VALUE = 2431,
    IDC_FILL = 2434,
  };
  // Tool codes of the three shapes.
  enum { kToolRect = 120, kToolEllipse = 121, kToolPolygon = 122 };
  // What an action button does to the selection.
  enum Action { kCrop, kCut, kFill, kMark1, kMark2, kMark3 };

  CDlgSegmentToolbarSelect() : CDialog(IDD, nullptr) {}
  ~CDlgSegmentToolbarSelect() override = default;

  // The refresh after an operation: the canvas redraws, or the segmentation viewers do.
  int refreshSegmentViews();
  // Runs an action on the canvas's selection by the current tool code (120, 121, 122); 1 when
  // the operation ran, 0 for another code, without point set, canvas or volume, when the undo
  // copy cannot be kept or the selection cannot be converted.
  int runAction(Action action);

  CButton m_btnEllipse, m_btnPolygon, m_btnRect, m_btnCrop, m_btnCut, m_btnMark1, m_btnMark2, m_btnMark3, m_btnFill;
  CEdit m_editFill;
  int m_fillValue = 125;
  CToolTipCtrl m_toolTip;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg void OnRect();
  afx_msg void OnEllipse();
  afx_msg void OnPolygon();
  afx_msg void OnCrop();
  afx_msg void OnCut();
  afx_msg void OnFill();
  afx_msg void OnMark1();
  afx_msg void OnMark2();
  afx_msg void OnMark3();
  afx_msg void OnChangeFillValue();
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void chooseShape(int tool);
  // Takes the edit values and gives the canvas the focus.
  void takeValuesAndFocus();
  // What every form needs first: point set and canvas, the values taken, the volume and its
  // undo copy. False when one is missing.
  bool prepare(CStaticCanvas*& canvas, CAnaDataqv*& volume);
  int rectForm(Action action);
  int ellipseForm(Action action);
  int polygonForm(Action action);
};
