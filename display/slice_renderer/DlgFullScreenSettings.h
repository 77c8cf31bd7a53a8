// CDlgFullScreenSettings, "Full Screen Settings": the chooser of the full-screen grid of a plane
// (one slice, 2 x 1, 2 x 2, 3 x 3, 4 x 4, or the largest square that the plane's slices fill),
// and the two numbers of the grid typed in by hand.
#pragma once

#include "afxui/afxui.h"

class CAtmDta2DRnd3FullScrn;

namespace fsset {
enum : int {
  IDC_C2R1 = 1053,
  IDC_FOUR = 1054,
  IDC_COLUMN = 1055,
  IDC_ROW = 1056,
  IDC_ONE = 1057,
  IDC_C3R3 = 1058,
  IDC_C4R4 = 1059,
  IDC_ALL = 1060,
};
// The icons of the six layout buttons, one to all.
enum : UINT { IDI_FS_ONE = 1055, IDI_FS_C2R1, IDI_FS_FOUR, IDI_FS_C3R3, IDI_FS_C4R4, IDI_FS_ALL };
}  // namespace fsset

class CDlgFullScreenSettings : public CDialog {
  DECLARE_DYNAMIC(CDlgFullScreenSettings)
 public:
  enum { IDD = 1054 };
  CDlgFullScreenSettings(CAtmDta2DRnd3FullScrn* renderer, CDialog* parent, CButton* anchor, int plane);

  // Runs the chooser on a plane of the renderer (-1: its current plane), placed beside the anchor
  // button when there is one; 1.
  static int showFor(CAtmDta2DRnd3FullScrn* renderer, CDialog* parent, CButton* anchor, int plane);

  // The slices of the chooser's plane; 0 without renderer or volume, or for another code.
  int sliceCount() const;

  CAtmDta2DRnd3FullScrn* renderer;  // not owned
  CButton oneButton, c2r1Button, fourButton, c3r3Button, c4r4Button, allButton;
  int columnValue = 0;  // the second number of the grid
  int rowValue = 0;     // the first number of the grid
  CDialog* parentDialog;
  CButton* anchor;  // may be null
  int plane;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void onOne();
  afx_msg void onC2R1();
  afx_msg void onFour();
  afx_msg void onC3R3();
  afx_msg void onC4R4();
  afx_msg void onAll();
  DECLARE_MESSAGE_MAP()

 private:
  // Frees the renderer's plane images and both colour overlays, so that the next paint builds
  // them for the new layout.
  void cleanImages();
  // A grid of first x second (-1, -1: the largest square) for volumes of more than one Z slice;
  // one slice otherwise. Stays open without a volume.
  void chooseGrid(int first, int second);
};
