// CDlgSgmntSPMAnalyze: the small floating toolbar of the voxel counts: one column of ten icon
// buttons, five for the slice shown and five for the whole volume, each starting one count of
// the analyser and bringing the result window to the front.
#pragma once

#include "afxui/afxui.h"

class CAnaDatAnalyze4PixelSPM;

class CDlgSgmntSPMAnalyze : public CDialog {
  DECLARE_DYNAMIC(CDlgSgmntSPMAnalyze)
 public:
  enum { IDD = 2441 };
  enum : int {
    IDC_VISIBLE_2D = 2429,
    IDC_MARK1_2D = 2430,
    IDC_MARK2_2D = 2437,
    IDC_MARK3_2D = 2431,
    IDC_MARKS_2D = 2435,
    IDC_VISIBLE_3D = 2432,
    IDC_MARK1_3D = 2433,
    IDC_MARK2_3D = 2434,
    IDC_MARK3_3D = 2439,
    IDC_MARKS_3D = 2440,
    IDI_TOOLBAR = 2456,
  };

  explicit CDlgSgmntSPMAnalyze(CWnd* parent = nullptr);
  ~CDlgSgmntSPMAnalyze() override = default;

  // The icon resource each button shows, by control id; 0 for another id.
  static UINT buttonIcon(int id);

  CButton visible2D, mark1_2D, mark2_2D, mark3_2D, marks2D;   // 2429, 2430, 2437, 2431, 2435
  CButton visible3D, mark1_3D, mark2_3D, mark3_3D, marks3D;   // 2432, 2433, 2434, 2439, 2440
  CAnaDatAnalyze4PixelSPM* analyser = nullptr;  // not owned
  CWnd* resultWindow = nullptr;                 // not owned

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnVisible2D();
  afx_msg void OnMark1_2D();
  afx_msg void OnMark2_2D();
  afx_msg void OnMark3_2D();
  afx_msg void OnMarks2D();
  afx_msg void OnVisible3D();
  afx_msg void OnMark1_3D();
  afx_msg void OnMark2_3D();
  afx_msg void OnMark3_3D();
  afx_msg void OnMarks3D();
  DECLARE_MESSAGE_MAP()

 private:
  // Runs one count on the analyser, when one is set, then brings the result window forward.
  void run(int (CAnaDatAnalyze4PixelSPM::*count)());
};
