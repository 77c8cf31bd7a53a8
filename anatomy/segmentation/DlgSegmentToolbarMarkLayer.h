// CDlgSegmentToolbarMarkLayer: the "3D Surface Mark (Layers)" toolbar. It marks as Mark1 the
// outer voxels of the whole volume seen from one side or from all six, a set number of layers
// deep or the whole line, and grows Mark1 into neighbours inside a grey range ("Expand").
#pragma once

#include "afxui/Controls.h"
#include "anatomy/segmentation/DlgSegmentToolbarCanvasBase.h"

class CDlgSegmentToolbarMarkLayer : public CSegmentCanvasToolbar {
 public:
  enum {
    IDD = 2493,
    IDC_LEFT = 2520, IDC_RIGHT = 2521, IDC_FRONT = 2523, IDC_BACK = 2526, IDC_TOP = 2528, IDC_BOTTOM = 2529,
    IDC_ALL = 2518, IDC_FULL_LAYER = 2532, IDC_MARK_VISIBLE = 2531, IDC_CONTINUOUS = 2534,
    IDC_MIN = 2535, IDC_MAX = 2536, IDC_LAYER = 2533, IDC_EXPAND = 2519,
  };

  CDlgSegmentToolbarMarkLayer() : CSegmentCanvasToolbar(IDD) {}
  ~CDlgSegmentToolbarMarkLayer() override = default;

  // The three layer settings from the point set and Min/Max from the volume's display range,
  // shown. 1.
  int loadFromPtSet() override;
  // The values into the point set's layer settings and the volume's display range (clamped
  // into the grey range with Min below Max); the canvas gets the focus. 1.
  int storeToPtSet();

  CButton m_btnLeft, m_btnRight, m_btnFront, m_btnBack, m_btnTop, m_btnBottom, m_btnAll, m_btnExpand;
  int m_layers = 6;
  int m_bMarkVisible = 0;
  int m_bFullLayer = 0;
  int m_bContinuous = 0;
  int m_min = 0;
  int m_max = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnSide(UINT id);
  afx_msg void OnExpand();
  afx_msg void OnChangeLayer();
  afx_msg void OnContinuous();
  DECLARE_MESSAGE_MAP()
};
