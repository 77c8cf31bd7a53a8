// CDlgSegmentToolbarChannel: the floating "Channel" toolbar. Its buttons restore the last undo
// copy, set the tool to plain selection, and erase mark 1, 2, 3 or all marks (the grey values
// stay) in the slice shown on the canvas or in the whole volume.
#pragma once

#include "afxui/Controls.h"
#include "anatomy/segmentation/DlgSegmentToolbarCanvasBase.h"

class CDlgSegmentToolbarChannel : public CSegmentCanvasToolbar {
 public:
  enum {
    IDD = 2811,
    IDC_REDO = 2801, IDC_NORMAL = 2913,
    IDC_2D_CLEAN_MK1 = 2892, IDC_2D_CLEAN_MK2 = 2895, IDC_2D_CLEAN_MK3 = 2898, IDC_2D_CLEAN_ALL = 2901,
    IDC_3D_CLEAN_MK1 = 2904, IDC_3D_CLEAN_MK2 = 2907, IDC_3D_CLEAN_MK3 = 2910, IDC_3D_CLEAN_ALL = 2919,
  };

  CDlgSegmentToolbarChannel() : CSegmentCanvasToolbar(IDD) {}
  ~CDlgSegmentToolbarChannel() override = default;

  // The tips of the dialog and the ten buttons; 0 without a window.
  int addToolTips();

  CButton m_buttons[10];  // in the order of the ids above

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnErase(UINT id);
  afx_msg void OnRedo();
  afx_msg void OnNormal();
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()
};
