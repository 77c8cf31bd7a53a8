// The small modeless dialogs of the volume processor: axis transforms (CDlgXYZTransform),
// voxel spacings (CDlg3DPtSpace), dimension scaling (CDlgAnaDataProcessqv) and grey scaling
// (CDlgAnaDataGrayScaleqv). Each acts on its processor's volume and repaints the window that
// opened it; none acts without a processor.
#pragma once

#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "anatomy/analysis_data/LinkedWindows.h"

class CAnaDatProcessqv;

// The axes sketch of the transform dialog: bitmap 1700 when the program registered it, else
// three drawn axes.
class CStXYZAxes : public CStatic {
  DECLARE_DYNAMIC(CStXYZAxes)
 public:
  CStXYZAxes() = default;

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

class CDlgXYZTransform : public CDialog {
  DECLARE_DYNAMIC(CDlgXYZTransform)
 public:
  enum {
    IDD = 2499,
    IDB_AXES = 1700,
    IDC_AXES = 1507,
    IDC_X_TO_Y = 2537,
    IDC_X_TO_Z = 2538,
    IDC_Y_TO_Z = 2539,
    IDC_REVERSE_X = 2540,
    IDC_REVERSE_Y = 2541,
    IDC_REVERSE_Z = 2542,
  };
  CDlgXYZTransform() : CDialog(IDD, nullptr) {}

  CWeakWnd secondWnd;  // also repainted when set
  CWeakWnd parentWnd;
  CAnaDatProcessqv* processor = nullptr;
  CStXYZAxes axesPicture;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnXtoY();
  afx_msg void OnXtoZ();
  afx_msg void OnYtoZ();
  afx_msg void OnReverseX();
  afx_msg void OnReverseY();
  afx_msg void OnReverseZ();
  DECLARE_MESSAGE_MAP()

 private:
  void run(int (CAnaDatProcessqv::*operation)());
};

class CDlg3DPtSpace : public CDialog {
  DECLARE_DYNAMIC(CDlg3DPtSpace)
 public:
  enum {
    IDD = 2519,
    IDC_SPACE_X = 2568,
    IDC_SPACE_Y = 2570,
    IDC_SPACE_Z = 2572,
    IDC_SPACE_XY = 2543,
    IDC_SPACE_XZ = 2544,
    IDC_SPACE_YZ = 2545,
    IDC_APPLY = 2574,
  };
  CDlg3DPtSpace() : CDialog(IDD, nullptr) {}

  // The volume's three spacings into the edits; 0 without a processor or volume.
  int loadSpacings();

  double spaceX = 1.0, spaceY = 1.0, spaceZ = 1.0;
  int flag = 0;
  CWeakWnd parentWnd;
  CAnaDatProcessqv* processor = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnSpaceXY();
  afx_msg void OnSpaceXZ();
  afx_msg void OnSpaceYZ();
  afx_msg void OnApply();
  DECLARE_MESSAGE_MAP()

 private:
  void exchange(int (CAnaDatProcessqv::*operation)());
};

class CDlgAnaDataProcessqv : public CDialog {
  DECLARE_DYNAMIC(CDlgAnaDataProcessqv)
 public:
  enum { IDD = 1509, IDC_128 = 1501, IDC_256 = 1502, IDC_512 = 1503, IDC_64 = 1504 };
  CDlgAnaDataProcessqv() : CDialog(IDD, nullptr) {}

  CWeakWnd parentWnd;
  CAnaDatProcessqv* processor = nullptr;

 protected:
  afx_msg void On512();
  afx_msg void On256();
  afx_msg void On128();
  afx_msg void On64();
  DECLARE_MESSAGE_MAP()

 private:
  void scale(int (CAnaDatProcessqv::*operation)());
};

class CDlgAnaDataGrayScaleqv : public CDialog {
  DECLARE_DYNAMIC(CDlgAnaDataGrayScaleqv)
 public:
  enum { IDD = 1510, IDC_1024 = 1505, IDC_256 = 1506, IDC_512 = 1507, IDC_768 = 1508 };
  CDlgAnaDataGrayScaleqv() : CDialog(IDD, nullptr) {}

  CWeakWnd parentWnd;
  CAnaDatProcessqv* processor = nullptr;

 protected:
  afx_msg void On256();
  afx_msg void On512();
  afx_msg void On768();
  afx_msg void On1024();
  DECLARE_MESSAGE_MAP()

 private:
  void scale(int (CAnaDatProcessqv::*operation)());
};
