// CDlgReportSettings: the "Report Settings" form of "Page Design" (template 3119): the page
// borders and the paper size of the report, in inches.
#pragma once

#include "afxui/Dialog.h"

inline constexpr UINT IDD_DLG_REPORT_SETTINGS = 3119;

class CDlgReportSettings : public CDialog {
  DECLARE_DYNAMIC(CDlgReportSettings)
 public:
  enum {
    IDC_BORDER_TOP = 3124, IDC_BORDER_BOTTOM = 3125, IDC_BORDER_LEFT = 3126, IDC_BORDER_RIGHT = 3127,
    IDC_SIZE_HEIGHT = 3128, IDC_SIZE_WIDTH = 3129,
  };
  explicit CDlgReportSettings(CWnd* parent = nullptr) : CDialog(IDD_DLG_REPORT_SETTINGS, parent) {}

  double m_fTop = 0.5, m_fBottom = 0.5, m_fLeft = 0.6, m_fRight = 0.6;
  double m_fHeight = 11.0, m_fWidth = 8.5;

 protected:
  // The sizes between 1 and 50 inches; each pair of borders leaves at least an inch of the page.
  void DoDataExchange(CDataExchange* pDX) override;
};
