// CDlgSegmentToolbar3D: the modeless "3D Segment" toolbar, which grows, dilates and erodes each
// of the three marks over the whole volume inside its grey range, and marks from points picked
// in a 3D view with the mark chosen under "Integration".
#pragma once

#include "afxui/Controls.h"
#include "afxui/Dialog.h"

class C3DPtBqv;
class C3DSurfaceMaker9CmnTb3D;
class CAnaDataqv;

class CDlgSegmentToolbar3D : public CDialog {
  DECLARE_DYNAMIC(CDlgSegmentToolbar3D)
 public:
  enum {
    IDD = 2507,
    IDR_MENU = 2789,
    ID_FILE_EXIT = 2722,
    IDC_MIN1 = 2616, IDC_MAX1 = 2619, IDC_RANGE1 = 2625,
    IDC_X1 = 2592, IDC_Y1 = 2595, IDC_Z1 = 2599, IDC_STEP1 = 2614,
    IDC_FIND1 = 2635, IDC_DILATE1 = 2621, IDC_ERODE1 = 2609,
    IDC_MIN2 = 2602, IDC_MAX2 = 2605, IDC_RANGE2 = 2627,
    IDC_X2 = 2594, IDC_Y2 = 2596, IDC_Z2 = 2601, IDC_STEP2 = 2994,
    IDC_FIND2 = 2637, IDC_DILATE2 = 2591, IDC_ERODE2 = 2624,
    IDC_MIN3 = 2604, IDC_MAX3 = 2607, IDC_RANGE3 = 2629,
    IDC_X3 = 2598, IDC_Y3 = 2611, IDC_Z3 = 2613, IDC_STEP3 = 2996,
    IDC_FIND3 = 2639, IDC_DILATE3 = 2618, IDC_ERODE3 = 2631,
    IDC_MARK = 2998, IDC_PICK_RANGE = 3000, IDC_PICK_RANGE_VALUE = 3002,
    IDC_RESET = 2778, IDC_UNDO = 2608, IDC_UPDATE = 2642,
  };

  CDlgSegmentToolbar3D() : CDialog(IDD, nullptr) {}
  ~CDlgSegmentToolbar3D() override = default;

  // The grey ranges of the three marks from the voxels that carry them; 0 without a facade or
  // point set.
  int refreshMarkColorRanges();
  // Marks from a voxel picked in a 3D view with the current mark; 0 without a point set or
  // volume, or when the undo copy cannot be kept.
  int pick3DPtConnect(int x, int y, int z);

  C3DSurfaceMaker9CmnTb3D* m_pFacade = nullptr;  // not owned
  int m_x1 = 0, m_y1 = 0, m_z1 = 0;
  int m_max2 = 0, m_min2 = 0;
  int m_step1 = 1;
  int m_max1 = 0, m_min1 = 0;
  int m_range1 = 20;
  C3DPtBqv* m_pPtSet = nullptr;  // not owned, taken from the facade
  unsigned short m_mark = 0x1000;
  CComboBox m_comboMark;
  CEdit m_editPickRange;
  UINT m_pickRange = 10;
  int m_bPickRange = 1;
  int m_range2 = 10;
  int m_min3 = 0, m_max3 = 0;
  int m_range3 = 10;
  int m_x2 = 0, m_y2 = 0, m_z2 = 0;
  int m_x3 = 0, m_y3 = 0, m_z3 = 0;
  int m_step2 = 2, m_step3 = 2;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnMarkButton(UINT id);
  afx_msg void OnReset();
  afx_msg void OnUndo();
  afx_msg void OnUpdate();
  afx_msg void OnSelchangeMark();
  afx_msg void OnPickRange();
  afx_msg void OnExit();
  DECLARE_MESSAGE_MAP()

 private:
  CAnaDataqv* volume() const;
  // The point set the facade holds now (kept in m_pPtSet); null without a facade.
  C3DPtBqv* pointSet();
  bool takeValues();
  void showValues();
  // One undo copy of the volume before a change; false when it could not be kept.
  bool keepUndo();
  void redrawAll();
};
