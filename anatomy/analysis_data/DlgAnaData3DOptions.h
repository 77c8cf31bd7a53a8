// The four modeless tool dialogs that tune the 3D rendering of a volume list's current item:
// "Render" (render module and merge), "Mark Options" (which marked voxels are drawn and their
// colours), "3D Render  Settings" (visible grey range, brightness, contrast) and "Volume
// coordinate settings" (where voxel (0, 0, 0) lies in head coordinates).
#pragma once

#include "afxui/Dialog.h"
#include "afxui/ScrollBar.h"
#include "anatomy/analysis_data/LinkedWindows.h"

class CAnaDataqv;
class CFaceAnaDataqv;

class CDlgAnaData3DRenderModuleOption : public CDialog {
  DECLARE_DYNAMIC(CDlgAnaData3DRenderModuleOption)
 public:
  enum {
    IDD = 2986,
    IDC_FAST = 2982, IDC_SAFE = 2983, IDC_SMOGGY = 2985, IDC_RAW = 2984,
    IDC_MERGE_NON = 2987, IDC_MERGE_DIPOLE = 2989, IDC_MERGE_VLMSRC = 2992,
    IDC_COLOR_ENHANCE = 2833,
  };
  CDlgAnaData3DRenderModuleOption() : CDialog(IDD, nullptr) {}

  // The choices from the current item: the module when it is 0 to 3, the merge when it is one
  // the dialog offers; other values leave the choice as it was.
  int fillFromItem();

  CFaceAnaDataqv* faceAnaData = nullptr;
  int moduleChoice = 0;
  int mergeChoice = 0;
  int colorEnhance = 0;  // kept in the dialog only
  CWeakWnd renderWnd;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnChoice(UINT id);
  DECLARE_MESSAGE_MAP()
};

class CDlgAnaDataDrawOption : public CDialog {
  DECLARE_DYNAMIC(CDlgAnaDataDrawOption)
 public:
  enum {
    IDD = 2502,
    IDC_ALL_POINTS = 2559,
    IDC_BASIC = 2567, IDC_MARK1 = 2569, IDC_MARK2 = 2571, IDC_MARK3 = 2803, IDC_MARK4 = 2804,
  };
  static constexpr int kMaxLinks = 3;
  CDlgAnaDataDrawOption() : CDialog(IDD, nullptr) {}

  // 0 when linked already, or (with "Maximum link windows is 2") when three are; 1 otherwise.
  int addLinkWindow(CWnd* window) { return linkWnds.add(window); }
  int linkCount() const { return linkWnds.count(); }
  // The chosen component from the current item's mkComponents.
  int fillFromItem();

  int componentChoice = -1;
  CFaceAnaDataqv* faceAnaData = nullptr;
  CLinkedWnds linkWnds{kMaxLinks};

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnButton(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  void refreshViews(CAnaDataqv* item);
};

class CDlgAnaDataViewCtl : public CDialog {
  DECLARE_DYNAMIC(CDlgAnaDataViewCtl)
 public:
  enum {
    IDD = 2481,
    IDC_MINIMUM = 2471, IDC_MAXIMUM = 2464, IDC_BRIGHTNESS = 2465, IDC_CONTRAST = 2466,
    IDC_CONTRAST_TEXT = 2467, IDC_BRIGHTNESS_TEXT = 2468, IDC_MAXIMUM_TEXT = 2469, IDC_MINIMUM_TEXT = 2472,
    IDC_FULL_RANGE = 2623, IDC_CHECK_RANGE = 2535, IDC_AUTOFIT = 2536,
  };
  CDlgAnaDataViewCtl() : CDialog(IDD, nullptr) {}

  // Bars and texts from the current item.
  int refreshControls();

  CScrollBar minimumBar, maximumBar, brightnessBar, contrastBar;
  CString contrastText = "3D View Contrast";
  CString brightnessText = "3D View Brightness";
  CString maximumText = "3D View maximum";
  CString minimumText = "3D View minimum";
  CWeakWnd eraseWnd;
  CWeakWnd viewWnd;
  CFaceAnaDataqv* faceAnaData = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnPaint();
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnFullRange();
  afx_msg void OnCheckRange();
  afx_msg void OnAutoFit();
  DECLARE_MESSAGE_MAP()

 private:
  CAnaDataqv* currentItem() const;
  void redrawViews();
  void pushTexts();
  void afterButton();
};

class CDlgAnaDataCoordinates : public CDialog {
  DECLARE_DYNAMIC(CDlgAnaDataCoordinates)
 public:
  enum {
    IDD = 2651,
    IDC_LOCATION_X = 2652, IDC_LOCATION_Y = 2654, IDC_LOCATION_Z = 2655,
    IDC_ORIENTATION_X = 2656, IDC_ORIENTATION_Y = 2657, IDC_ORIENTATION_Z = 2658,
    IDC_APPLY = 2659,
  };
  CDlgAnaDataCoordinates() : CDialog(IDD, nullptr) {}

  // The location edits from the item's head coordinates of voxel (0, 0, 0).
  int fillFromItem();

  double locationX = 0, locationY = 0, locationZ = 0;
  double orientationX = 0, orientationY = 0, orientationZ = 0;  // shown, not used
  CWeakWnd targetWnd;
  CAnaDataqv* anaData = nullptr;
  // The list anaData belongs to: the item is used only while the list still holds it.
  CFaceAnaDataqv* owner = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnApply();
  DECLARE_MESSAGE_MAP()

 private:
  CAnaDataqv* liveItem() const;
};
