// The older "Image Arrangement" dialog's own template: the two counts and OK and Cancel.
#include "records/medical_report/DlgImageArrangeMent.h"

namespace older_report {

namespace {

// Constructed at namespace scope, which registers the template during static initialisation,
// before a dialog with this id is built. The two edit ids must be the ones that the constructor
// below hands to CImageGridDialog. The controls leave a border of 7 units: Cancel ends at 62 + 50
// = 112 of 119.
const afxui::DialogTemplateRegistration registerImageArrangement({
    .id = IDD_DLG_IMAGE_ARRANGEMENT,
    .caption = "Image Arrangement",
    .cx = 119,
    .cy = 66,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {0, afxui::Control::Text, "Column", 7, 7, 40, 8},
        {IDC_EDIT_ARRANGE_COLUMNS, afxui::Control::Edit, "", 7, 17, 45, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {0, afxui::Control::Text, "Row", 64, 7, 40, 8},
        {IDC_EDIT_ARRANGE_ROWS, afxui::Control::Edit, "", 64, 17, 45, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 7, 45, 50, 14, WS_TABSTOP},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 62, 45, 50, 14, WS_TABSTOP},
    }});

}  // namespace

// The run-time class chain goes straight to CDialog and leaves out CImageGridDialog.
IMPLEMENT_DYNAMIC(CDlgImageArrangeMent, CDialog)

CDlgImageArrangeMent::CDlgImageArrangeMent(CWnd* parent)
    : CImageGridDialog(IDD, IDC_EDIT_ARRANGE_COLUMNS, IDC_EDIT_ARRANGE_ROWS, parent) {}

CDlgImageArrangeMent::~CDlgImageArrangeMent() = default;

}  // namespace older_report
