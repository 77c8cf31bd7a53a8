// CDlg3DPick: the modeless "Picking 3D point" dialog, which places the 3D picker in the volume
// with sliders and numbers, says on which side of the point the 3D selection box lies, and
// marks the picked point or grows Mark1 from it.
#pragma once

#include "afxui/Controls.h"
#include "afxui/Dialog.h"

class C3DPickqv;
class C3DPtBqv;
class CAnaDataqv;
class CScrollBar;

class CDlg3DPick : public CDialog {
  DECLARE_DYNAMIC(CDlg3DPick)
 public:
  enum {
    IDD = 2505,
    IDR_MENU = 2509,
    IDC_FACE_LEFT = 2582, IDC_FACE_RIGHT = 2583, IDC_FACE_UP = 2584, IDC_FACE_DOWN = 2585,
    IDC_FACE_FRONT = 2586, IDC_FACE_BACK = 2587,
    IDC_X = 2576, IDC_Y = 2577, IDC_Z = 2578,
    IDC_SLIDER_X = 2579, IDC_SLIDER_Y = 2580, IDC_SLIDER_Z = 2581,
    IDC_DYNAMIC = 2588, IDC_VALUE = 2590, IDC_MINIMUM = 2600, IDC_MAXIMUM = 2603,
    IDC_PICK = 2593, IDC_AGGREGATE = 2606, IDC_APPLY = 2589, IDC_RESET = 2597,
    ID_FILE_EXIT = 2687, ID_HIDE_PICKER = 2685,
    ID_COLOR_GRAY = 2720, ID_COLOR_RED = 2717, ID_COLOR_GREEN = 2718, ID_COLOR_BLUE = 2719,
    ID_PICKED_COLOR = 2721,
  };

  CDlg3DPick() : CDialog(IDD, nullptr) {}
  ~CDlg3DPick() override = default;

  // Slider ranges from the volume and the values from the pick record; 0 without a point set.
  int initFromPick();
  // Stores the sides into the pick record and places the 3D selection box at the point. 1.
  int applySettings();

  CButton m_btnDynamic;
  CSliderCtrl m_sliderZ, m_sliderY, m_sliderX;
  int m_x = 0, m_y = 0, m_z = 0;
  int m_posY = 0, m_posZ = 0, m_posX = 0;
  int m_faceLR = -1, m_faceUD = -1, m_faceFB = -1;
  UINT m_value = 0;
  int m_maximum = 0, m_minimum = 0;
  C3DPickqv* m_pPick = nullptr;  // not owned: the volume list's record
  C3DPtBqv* m_pPtSet = nullptr;  // not owned

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnApply();
  afx_msg void OnPick();
  afx_msg void OnAggregate();
  afx_msg void OnReset();
  afx_msg void OnDynamic();
  afx_msg void OnExit();
  afx_msg void OnHidePicker();
  afx_msg void OnPlaneColor(UINT id);
  afx_msg void OnPickedColor();
  DECLARE_MESSAGE_MAP()

 private:
  CAnaDataqv* volume() const;
  bool takeValues();
  void showValues();
  // Value, minimum and maximum read back from the pick record.
  void loadPickValues();
  // Places the 3D selection box at the point and redraws the 3D views ("View Out").
  void markPickEdge();
  void invalidate3DViewers();
  // "Hide picker" while the picker is drawn, "Show picker" while it is not.
  void updatePickerMenu();
  // One undo copy of the volume before a button changes marks; false when it could not be
  // kept (the button then changes nothing).
  bool keepUndo();
};
