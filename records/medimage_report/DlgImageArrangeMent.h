// CDlgImageArrangeMent: asks how many images an image page holds across and down, with the
// page's border and background colour. The older report build has its own dialog with the
// counts only; both share the counts' exchange below.
#pragma once

#include "afxui/afxui.h"

inline constexpr UINT IDD_DLG_IMAGE_ARRANGEMENT = 3047;
inline constexpr UINT IDC_EDIT_ARRANGE_COLUMNS = 3071;
inline constexpr UINT IDC_EDIT_ARRANGE_ROWS = 3072;
inline constexpr UINT IDC_EDIT_ARRANGE_BORDER = 3074;
inline constexpr UINT IDC_BUTTON_ARRANGE_BACKGROUND = 3111;

namespace medreport {

// An arrangement dialog's columns and rows, each an integer 1 to 125, in the boxes its
// template names.
class CImageGridDialog : public CDialog {
 public:
  int m_nColumns = 1;
  int m_nRows = 1;

 protected:
  CImageGridDialog(UINT idd, UINT columnsBox, UINT rowsBox, CWnd* parent);
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  UINT m_columnsBox;
  UINT m_rowsBox;
};

}  // namespace medreport

class CDlgImageArrangeMent : public medreport::CImageGridDialog {
  DECLARE_DYNAMIC(CDlgImageArrangeMent)
 public:
  enum { IDD = IDD_DLG_IMAGE_ARRANGEMENT };
  CDlgImageArrangeMent();
  ~CDlgImageArrangeMent() override;

  // The caller sets the columns, rows and these two from the image page before DoModal and
  // reads all four after IDOK.
  int m_nBorder = 0;
  COLORREF m_background = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnBackground();
  DECLARE_MESSAGE_MAP()
};
