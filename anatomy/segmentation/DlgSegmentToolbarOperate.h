// CDlgSegmentToolbarOperate: the floating "Operate" toolbar. Sixteen buttons remove voxels by
// their marks at once: "cut" removes the voxels with a mark, "crop" those without, for mark 1,
// mark 2, mark 3 or all three, in the slice shown on the canvas (2D) or the whole volume (3D).
#pragma once

#include "afxui/Controls.h"
#include "anatomy/segmentation/DlgSegmentToolbarCanvasBase.h"

class CDlgSegmentToolbarOperate : public CSegmentCanvasToolbar {
 public:
  enum {
    IDD = 2809,
    IDC_2DCUT_MK1 = 2447, IDC_2DCUT_MK2 = 2448, IDC_2DCUT_MK3 = 2452, IDC_2DCUT_MKS = 2449,
    IDC_2DCROP_MK1 = 2450, IDC_2DCROP_MK2 = 2453, IDC_2DCROP_MK3 = 2463, IDC_2DCROP_MKS = 2454,
    IDC_3DCUT_MK1 = 2455, IDC_3DCUT_MK2 = 2456, IDC_3DCUT_MK3 = 2462, IDC_3DCUT_MKS = 2457,
    IDC_3DCROP_MK1 = 2458, IDC_3DCROP_MK2 = 2459, IDC_3DCROP_MK3 = 2461, IDC_3DCROP_MKS = 2460,
  };

  CDlgSegmentToolbarOperate() : CSegmentCanvasToolbar(IDD) {}
  ~CDlgSegmentToolbarOperate() override = default;

  // The tips of the dialog and the sixteen buttons; 0 without a window.
  int addToolTips();

  CButton m_buttons[16];  // in the order of the ids above

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnButton(UINT id);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()
};
