// CDlgNmlGradientThreshold: the modeless "Smooth Settings" dialog of a normals object, whose
// values stay in the dialog for its owner.
#pragma once

#include "afxui/Dialog.h"

inline constexpr UINT IDD_DLG_NML_GRADIENT_THRESHOLD = 2517;

class CKSRNmlqv;

class CDlgNmlGradientThreshold : public CDialog {
 public:
  enum { IDD = IDD_DLG_NML_GRADIENT_THRESHOLD };
  enum : int { IDC_MAXIMUM = 2612, IDC_MINIMUM = 2610, IDC_THRESHOLD = 2617, IDC_POINT = 2536 };
  enum : int { IDC_SLOPE = 2626, IDC_RATIO = 2615, IDC_BOTTOM = 2628, IDC_FILTER = 2630 };
  enum : int { IDC_LOW = 2632, IDC_HEIGH = 2633, IDC_NON = 2634, IDC_BRIGHT = 2636, IDC_SPACE = 2638 };
  enum : int { IDC_CALCULATE = 2620, IDC_APPLY = 2622 };

  explicit CDlgNmlGradientThreshold(CWnd* parent = nullptr);

  int m_nMaximum = 0;
  int m_nMinimum = 0;
  int m_nThreshold = 0;  // 1..10000 once entered
  int m_bPoint = 0;
  double m_dSlope = 0.0;
  int m_nRatio = 0;  // 1..1000 once entered
  int m_nBottom = 0;
  int m_bFilter = 0;
  int m_nSide = -1;  // "Low", "Heigh", "Non"; -1 none
  int m_bBright = 0;
  int m_bSpace = 0;
  CWnd* m_pParent = nullptr;      // the view repainted after a change; not owned
  CKSRNmlqv* m_pOwner = nullptr;  // not owned

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  // The controls into the members, the view repainted, the members back into the controls; a
  // refused field stops it there, with its text kept for the user to correct.
  afx_msg void refresh();
  DECLARE_MESSAGE_MAP()
};
