// The "Image Arrangement" dialog's template, its range-checked counts and the colour button.
#include "records/medimage_report/DlgImageArrangeMent.h"

namespace {

// The object is built during static initialisation, before the dialog can be opened by its id.
// Positions and sizes are dialog units. The order of the controls is also the tab order, and the
// labels share the id 0 because no code looks them up.
const afxui::DialogTemplateRegistration registerImageArrangement({
    .id = IDD_DLG_IMAGE_ARRANGEMENT,
    .caption = "Image Arrangement",
    .cx = 119,
    .cy = 95,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {0, afxui::Control::Text, "Column", 7, 7, 40, 8},
        {IDC_EDIT_ARRANGE_COLUMNS, afxui::Control::Edit, "", 7, 17, 45, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Row", 64, 7, 40, 8},
        {IDC_EDIT_ARRANGE_ROWS, afxui::Control::Edit, "", 64, 17, 45, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Border", 7, 37, 40, 8},
        {IDC_EDIT_ARRANGE_BORDER, afxui::Control::Edit, "", 7, 47, 45, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_BUTTON_ARRANGE_BACKGROUND, afxui::Control::PushButton, "Background", 60, 47, 50, 14, WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 7, 74, 50, 14, WS_TABSTOP},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 62, 74, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgImageArrangeMent, CDialog)

BEGIN_MESSAGE_MAP(CDlgImageArrangeMent, medreport::CImageGridDialog)
  ON_BN_CLICKED(IDC_BUTTON_ARRANGE_BACKGROUND, &CDlgImageArrangeMent::OnBackground)
END_MESSAGE_MAP()

namespace medreport {

// The box ids come from the derived dialog, so that dialogs with different templates can share the
// exchange below.
CImageGridDialog::CImageGridDialog(UINT idd, UINT columnsBox, UINT rowsBox, CWnd* parent)
    : CDialog(idd, parent), m_columnsBox(columnsBox), m_rowsBox(rowsBox) {}

// The same code fills the boxes and reads them back. Each range check directly follows the
// exchange of its own box, so a refused number is tied to that box. Both ends are allowed: 1 and
// 125 pass, 0 and 126 do not.
void CImageGridDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, m_columnsBox, m_nColumns);
  DDV_MinMaxInt(pDX, m_nColumns, 1, 125);
  DDX_Text(pDX, m_rowsBox, m_nRows);
  DDV_MinMaxInt(pDX, m_nRows, 1, 125);
}

}  // namespace medreport

CDlgImageArrangeMent::CDlgImageArrangeMent()
    : CImageGridDialog(IDD, IDC_EDIT_ARRANGE_COLUMNS, IDC_EDIT_ARRANGE_ROWS, nullptr) {}

CDlgImageArrangeMent::~CDlgImageArrangeMent() = default;

void CDlgImageArrangeMent::DoDataExchange(CDataExchange* pDX) {
  // The counts are exchanged and checked first; the border follows as a plain integer without a
  // range.
  CImageGridDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EDIT_ARRANGE_BORDER, m_nBorder);
}

// The colour chooser opens fully expanded on the current colour; only its OK changes it.
void CDlgImageArrangeMent::OnBackground() {
  CColorDialog dlg(m_background, CC_FULLOPEN | CC_RGBINIT, this);
  // The colour goes straight into the member and not through the data exchange, so it stays
  // changed even when the arrangement dialog is cancelled afterwards.
  if (dlg.DoModal() == IDOK) m_background = dlg.GetColor();
}
