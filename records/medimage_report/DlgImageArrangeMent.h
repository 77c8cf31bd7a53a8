// CDlgImageArrangeMent: asks how many images an image page holds across and down, with the
// page's border and background colour.
#pragma once

#include "afxui/afxui.h"

inline constexpr UINT IDD_DLG_IMAGE_ARRANGEMENT = 3047;
inline constexpr UINT IDC_EDIT_ARRANGE_COLUMNS = 3071;
inline constexpr UINT IDC_EDIT_ARRANGE_ROWS = 3072;
inline constexpr UINT IDC_EDIT_ARRANGE_BORDER = 3074;
inline constexpr UINT IDC_BUTTON_ARRANGE_BACKGROUND = 3111;

class CDlgImageArrangeMent : public CDialog {
  DECLARE_DYNAMIC(CDlgImageArrangeMent)
 public:
  enum { IDD = IDD_DLG_IMAGE_ARRANGEMENT };
  CDlgImageArrangeMent();
  ~CDlgImageArrangeMent() override;

  // The caller sets all four from the image page before DoModal and reads them after IDOK.
  int m_nColumns = 1;
  int m_nRows = 1;
  int m_nBorder = 0;
  COLORREF m_background = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnBackground();
  DECLARE_MESSAGE_MAP()
};
