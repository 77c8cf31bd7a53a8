// CDlgSegmentToolbarGradientNeighbor: the vertical "Gradient" toolbar. It holds the five
// parameters of the point set's neighbour-gradient watershed and runs it ("Scan..."); Gradient,
// Threshold and Low Reduce can also be taken from the grey range inside a rectangle, ellipse or
// polygon drawn on the canvas (tools 170, 171, 172).
#pragma once

#include "afxui/Controls.h"
#include "anatomy/segmentation/DlgSegmentToolbarCanvasBase.h"

class CDlgSegmentToolbarGradientNeighbor : public CSegmentCanvasToolbar {
  DECLARE_DYNAMIC(CDlgSegmentToolbarGradientNeighbor)
 public:
  enum {
    IDD = 3017,
    IDC_DISTANCE = 3019, IDC_GRADIENT = 3020, IDC_THRESHOLD = 3025, IDC_LOW_REDUCE = 3026, IDC_HIGH_RAISE = 3028,
    IDC_RECT = 3021, IDC_ELLIPSE = 3022, IDC_POLYGON = 3023, IDC_SCAN = 3024,
  };
  enum { kToolRect = 170, kToolEllipse = 171, kToolPolygon = 172 };

  CDlgSegmentToolbarGradientNeighbor() : CSegmentCanvasToolbar(IDD) {}
  // Its canvas gestures are taken out of the gesture table.
  ~CDlgSegmentToolbarGradientNeighbor() override;

  // Shows the values and takes the point set anew from the facade; that point set, or null.
  C3DPtBqv* rebindPtSet();
  // rebindPtSet (the main window's command opens the toolbar with it). 1.
  int loadFromPtSet() override {
    rebindPtSet();
    return 1;
  }
  // Gradient, Threshold and Low Reduce from the grey range of the canvas selection (the canvas
  // given becomes the bound one when not null); 1, or 0 without point set, volume or a
  // selection on the image (the values stay).
  int rangeFromRect(CStatic* canvas);
  int rangeFromEllipse(CStatic* canvas);
  int rangeFromPolygon(CStatic* canvas);

  CEdit m_editDistance;
  int m_distance = 3;
  CEdit m_editGradient;
  int m_gradient = 1000;
  CEdit m_editThreshold;
  int m_threshold = 100;
  CEdit m_editLowReduce;
  int m_lowReduce = 0;
  CEdit m_editHighRaise;
  int m_highRaise = 0;
  CButton m_btnRect, m_btnEllipse, m_btnPolygon, m_btnScan;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnShape(UINT id);
  afx_msg void OnScan();
  afx_msg void OnChangeValue();
  DECLARE_MESSAGE_MAP()

 private:
  enum class Shape { kRect, kEllipse, kPolygon };
  int rangeFrom(Shape shape, CStatic* canvas);
};
