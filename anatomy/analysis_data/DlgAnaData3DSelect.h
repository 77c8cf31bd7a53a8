// CDlgAnaData3DSelectqv: the modeless "3D Selector" tool dialog, in which the user sizes and
// places the selection box a volume list shares, chooses what the 3D views show of it, and cuts
// or crops the current volume with it.
#pragma once

#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "anatomy/analysis_data/LinkedWindows.h"

class C3DSelectqv;
class CAnaDataqv;
class CFaceAnaDataqv;
class CScrollBar;

class CDlgAnaData3DSelectqv : public CDialog {
  DECLARE_DYNAMIC(CDlgAnaData3DSelectqv)
 public:
  enum {
    IDD = 2500,
    IDR_MENU = 2511,
    IDC_VIEW = 514,
    IDC_WIDTH = 2546, IDC_HEIGHT = 2547, IDC_DEPTH = 2525,
    IDC_X = 2551, IDC_Y = 2552, IDC_Z = 2553,
    IDC_SLIDER_WIDTH = 2548, IDC_SLIDER_HEIGHT = 2549, IDC_SLIDER_DEPTH = 2550,
    IDC_SLIDER_X = 2554, IDC_SLIDER_Y = 2555, IDC_SLIDER_Z = 2556,
    IDC_RANGE_X1 = 2779, IDC_RANGE_X2 = 2780, IDC_RANGE_Y1 = 2781, IDC_RANGE_Y2 = 2782,
    IDC_RANGE_Z1 = 2783, IDC_RANGE_Z2 = 2784,
    IDC_FASTER = 2646, IDC_HIDE = 2564, IDC_EXPLORE = 2563, IDC_SCOPE = 2566,
    IDC_CUT = 2557, IDC_CROP = 2558, IDC_MARK = 2560,
    IDC_SELECT_ALL = 2648, IDC_EXPAND = 2649, IDC_CONTRACT = 2650,
    IDC_UPDATE = 2651, IDC_APPLY = 2647, IDC_EXIT = 2644,
    ID_FILE_EXIT = 2691, ID_SELECT_UNDO = 2801, ID_SELECT_COLOR = 2694, ID_BASIC_COLOR = 2697,
    IDI_EXPLORE = 2949, IDI_SCOPE = 2951,
  };
  // The bitmap resources of "Cut", "Crop" and "Mark", in this order.
  static constexpr const char* kButtonBitmaps[3] = {"IDB_3DSELECT_CUT", "IDB_3DSELECT_CROP", "IDB_3DSELECT_MARK"};
  static constexpr int kMaxLinks = 9;

  CDlgAnaData3DSelectqv() : CDialog(IDD, nullptr) {}

  // Links a window to redraw: 0 when linked already, or (with "Maximum link windows is 2")
  // when nine are; 1 otherwise.
  int addLinkWindow(CWnd* window) { return linkWnds.add(window); }
  // Fills the controls from the current item and the box; 0 without a facade or current item.
  int resetControls();
  int updateRange();
  int refreshViewers();
  int applyAndRefresh();

  CButton cropButton, scopeButton, markButton, hideButton, exploreButton, cutButton, exitButton, applyButton,
      fasterButton;
  CSliderCtrl sliderZo, sliderYo, sliderXo, sliderHeight, sliderDepth, sliderWidth;
  CFaceAnaDataqv* faceAnaData = nullptr;
  C3DSelectqv* selectBox = nullptr;
  CLinkedWnds linkWnds{kMaxLinks};
  INT64 boxWidth = 0, boxDepth = 0, boxHeight = 0, boxX = 0, boxY = 0, boxZ = 0;
  INT64 rangeX1 = 0, rangeX2 = 0, rangeY1 = 0, rangeY2 = 0, rangeZ1 = 0, rangeZ2 = 0;
  int faster3D = 0;
  CComboBox viewCombo;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnChangeNumber(UINT id);
  afx_msg void OnUpdate();
  afx_msg void OnSelectAll();
  afx_msg void OnExpand();
  afx_msg void OnContract();
  afx_msg void OnCrop();
  afx_msg void OnCut();
  afx_msg void OnMark();
  afx_msg void OnScope();
  afx_msg void OnHideSelector();
  afx_msg void OnApply();
  afx_msg void OnFaster();
  afx_msg void OnExit();
  afx_msg void OnSelchangeView();
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  CAnaDataqv* currentItem() const;
  // UpdateData(TRUE); false when a field did not parse.
  bool takeValues();
  // UpdateData(FALSE), without the edits' change notifications acting on half-written values.
  void pushValues();
  // Select All, Expand and Contract: the item's own box becomes the one edited; false when the
  // item has none.
  bool takeOwnBox(CAnaDataqv* item);
  // Backs up the item, then cuts or crops it with the box.
  void boxEdit(bool crop);
  // The render step mode of every item of the list (the step left to each item's rule).
  void setRenderStepAll(int mode);

  bool m_pushing = false;
};
