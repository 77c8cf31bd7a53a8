// CDlg2DVeiwPlane: the view-plane chooser of the slice renderer (three buttons, one per plane)
// and CDlgShowParameters, "Display Parameters": the image border and the animation time.
#pragma once

#include "afxui/afxui.h"

#include "afx/Types.h"

class CAtmDta2DRnd;

class CDlg2DVeiwPlane : public CDialog {
  DECLARE_DYNAMIC(CDlg2DVeiwPlane)
 public:
  enum { IDD = 1057 };
  CDlg2DVeiwPlane() : CDialog(IDD, nullptr) {}

  // Runs the chooser on the renderer's current plane; on OK the chosen plane becomes current
  // and `window` is repainted (erased). The current plane afterwards.
  static int chooseFor(CAtmDta2DRnd& renderer, CWnd* window);

  int plane = 10;  // 10 coronal, 11 sagittal, 12 axial

 protected:
  afx_msg void onCoronal();
  afx_msg void onSagittal();
  afx_msg void onAxial();
  DECLARE_MESSAGE_MAP()

 private:
  void choose(int code);
};

class CDlgShowParameters : public CDialog {
  DECLARE_DYNAMIC(CDlgShowParameters)
 public:
  enum { IDD = 1028 };
  CDlgShowParameters() : CDialog(IDD, nullptr) {}

  // Runs the dialog on the two values; on OK stores both back and repaints `window` (erased).
  // 1 on OK, else 0 (the values stay as they were).
  static int editFor(int& imageBorder, UINT32& animationTime, CWnd* window);

  int imageBorder = 0;    // -256 .. 256
  UINT animationTime = 0;  // ms; a negative text is refused, as the renderer keeps it unsigned

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};
