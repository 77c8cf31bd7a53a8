// The surface peel toolbars: one voxel layer off the segmented volume per press.
// CDlgSegmentToolbarCutLayer3D ("3D Surface Cut") peels one side or all six of the whole
// volume; CDlgSegmentToolbarCutLayer2D ("2D Surface Cut") peels one side or all four inside the
// slice shown on the canvas, its directions those of the canvas picture.
#pragma once

#include "afxui/Controls.h"
#include "anatomy/segmentation/DlgSegmentToolbarCanvasBase.h"

class CDlgSegmentToolbarCutLayer3D : public CSegmentCanvasToolbar {
 public:
  enum {
    IDD = 2489,
    IDC_ALL = 2498, IDC_LEFT = 2490, IDC_RIGHT = 2491, IDC_FRONT = 2492, IDC_BACK = 2494, IDC_TOP = 2495,
    IDC_BOTTOM = 2496,
  };

  CDlgSegmentToolbarCutLayer3D() : CSegmentCanvasToolbar(IDD) {}
  ~CDlgSegmentToolbarCutLayer3D() override = default;

  // With a canvas its redraw; without one nothing. 1.
  int refreshCanvas();

 protected:
  afx_msg void OnCut(UINT id);
  DECLARE_MESSAGE_MAP()
};

class CDlgSegmentToolbarCutLayer2D : public CSegmentCanvasToolbar {
 public:
  enum { IDD = 2653, IDC_ALL = 2501, IDC_LEFT = 2503, IDC_RIGHT = 2506, IDC_TOP = 2508, IDC_BOTTOM = 2510 };

  CDlgSegmentToolbarCutLayer2D() : CSegmentCanvasToolbar(IDD) {}
  ~CDlgSegmentToolbarCutLayer2D() override = default;

  // The tips of the dialog and the five buttons; 0 without a window.
  int addToolTips();

  CButton m_btnAll, m_btnLeft, m_btnRight, m_btnTop, m_btnBottom;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnCut(UINT id);
  DECLARE_MESSAGE_MAP()
};
