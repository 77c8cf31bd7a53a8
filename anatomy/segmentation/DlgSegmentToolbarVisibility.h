// CDlgSegmentToolbarVisibility: the floating "Visibility Segmentation" toolbar. Three buttons
// remove voxels of the whole volume by their visibility under the display window (outside
// it, inside it, or hidden below the surface); "Visibility" opens the renderer's display
// settings where that window is set.
#pragma once

#include "afxui/Controls.h"
#include "anatomy/segmentation/DlgSegmentToolbarCanvasBase.h"

class CDlgSegmentToolbarVisibility : public CSegmentCanvasToolbar {
  DECLARE_DYNAMIC(CDlgSegmentToolbarVisibility)
 public:
  enum { IDD = 2952, IDC_CUT_NON_VISIBLE = 2643, IDC_CUT_VISIBLE = 2645, IDC_CUT_HIDING = 2644, IDC_VISIBILITY = 2641 };

  CDlgSegmentToolbarVisibility() : CSegmentCanvasToolbar(IDD) {}
  ~CDlgSegmentToolbarVisibility() override = default;

  // The tips of the dialog and the four buttons; 0 without a window.
  int addToolTips();

  CButton m_btnCutNonVisible, m_btnCutVisible, m_btnCutHiding, m_btnVisibility;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnCut(UINT id);
  afx_msg void OnVisibility();
  DECLARE_MESSAGE_MAP()
};
