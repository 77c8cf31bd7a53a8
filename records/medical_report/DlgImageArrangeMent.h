// CDlgImageArrangeMent of the older report build: asks for the columns and rows of the image
// grid on a page (no border or background in this build).
#pragma once

#include "records/medimage_report/DlgImageArrangeMent.h"

namespace older_report {

inline constexpr UINT IDD_DLG_IMAGE_ARRANGEMENT = 1010;
inline constexpr UINT IDC_EDIT_ARRANGE_COLUMNS = 1024;
inline constexpr UINT IDC_EDIT_ARRANGE_ROWS = 1025;

class CDlgImageArrangeMent : public medreport::CImageGridDialog {
  DECLARE_DYNAMIC(CDlgImageArrangeMent)
 public:
  enum { IDD = IDD_DLG_IMAGE_ARRANGEMENT };
  // Columns and rows start at 1; the caller sets both from the image list.
  explicit CDlgImageArrangeMent(CWnd* parent = nullptr);
  ~CDlgImageArrangeMent() override;
};

}  // namespace older_report
