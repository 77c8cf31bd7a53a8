// The virtual sensor parameter dialog: its template and the exchange with the record.
#include "virtual_sensors/virtual_sensor_data/DlgParam4VirtSns.h"

#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

namespace {

// Labels and group boxes share id -1 because no code looks them up. The Orientation group repeats
// the Position group 106 units to the right: its edits start at x 134 instead of 28, its labels at
// 120 instead of 14. Rows are 16 units apart, at y 19, 35 and 51, with the label 2 units lower to
// sit level with the text of its edit.
const afxui::DialogTemplateRegistration registerParam4VirtSns({
    .id = IDD_DLG_PARAM4VIRTSNS,
    .caption = "Virtual Sensor Parameters",
    .cx = 220,
    .cy = 126,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {-1, afxui::Control::GroupBox, "Position", 7, 7, 100, 66},
        {-1, afxui::Control::Text, "X", 14, 21, 10, 8},
        {IDC_EDIT_VSPOS_X, afxui::Control::Edit, "", 28, 19, 72, 14, ES_AUTOHSCROLL},
        {-1, afxui::Control::Text, "Y", 14, 37, 10, 8},
        {IDC_EDIT_VSPOS_Y, afxui::Control::Edit, "", 28, 35, 72, 14, ES_AUTOHSCROLL},
        {-1, afxui::Control::Text, "Z", 14, 53, 10, 8},
        {IDC_EDIT_VSPOS_Z, afxui::Control::Edit, "", 28, 51, 72, 14, ES_AUTOHSCROLL},
        {-1, afxui::Control::GroupBox, "Orientation", 113, 7, 100, 66},
        {-1, afxui::Control::Text, "X", 120, 21, 10, 8},
        {IDC_EDIT_VSDIR_X, afxui::Control::Edit, "", 134, 19, 72, 14, ES_AUTOHSCROLL},
        {-1, afxui::Control::Text, "Y", 120, 37, 10, 8},
        {IDC_EDIT_VSDIR_Y, afxui::Control::Edit, "", 134, 35, 72, 14, ES_AUTOHSCROLL},
        {-1, afxui::Control::Text, "Z", 120, 53, 10, 8},
        {IDC_EDIT_VSDIR_Z, afxui::Control::Edit, "", 134, 51, 72, 14, ES_AUTOHSCROLL},
        {-1, afxui::Control::Text, "Name", 7, 82, 24, 8},
        {IDC_EDIT_VSNAME, afxui::Control::Edit, "", 34, 80, 120, 14, ES_AUTOHSCROLL},
        {IDC_CHECK_VSSHOW, afxui::Control::CheckBox, "Show", 162, 82, 50, 10},
        {IDC_BTN_VSUPDATE, afxui::Control::PushButton, "Update", 7, 104, 46, 14},
        {IDC_BTN_VSAPPLY, afxui::Control::PushButton, "Apply", 60, 104, 46, 14},
        {IDOK, afxui::Control::DefPushButton, "OK", 113, 104, 46, 14},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 166, 104, 46, 14},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgParam4VirtSns, CDialog)

BEGIN_MESSAGE_MAP(CDlgParam4VirtSns, CDialog)
  ON_BN_CLICKED(IDC_BTN_VSUPDATE, &CDlgParam4VirtSns::OnBtnUpdate)
  ON_BN_CLICKED(IDC_BTN_VSAPPLY, &CDlgParam4VirtSns::OnBtnApply)
END_MESSAGE_MAP()

CDlgParam4VirtSns::CDlgParam4VirtSns(CWnd* parent) : CDialog(IDD, parent) {}

// Takes the window down while the derived object and its members still exist. After DoModal has
// returned there is no window left and the call is skipped.
CDlgParam4VirtSns::~CDlgParam4VirtSns() {
  if (m_hWnd) DestroyWindow();
}

// One function serves both directions: UpdateData(TRUE) moves the controls into the members,
// UpdateData(FALSE) the members into the controls. The six coordinates are doubles, so text that
// is no number makes the read fail and UpdateData return FALSE.
void CDlgParam4VirtSns::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EDIT_VSPOS_X, posX);
  DDX_Text(pDX, IDC_EDIT_VSPOS_Y, posY);
  DDX_Text(pDX, IDC_EDIT_VSPOS_Z, posZ);
  DDX_Text(pDX, IDC_EDIT_VSDIR_X, dirX);
  DDX_Text(pDX, IDC_EDIT_VSDIR_Y, dirY);
  DDX_Text(pDX, IDC_EDIT_VSDIR_Z, dirZ);
  DDX_Text(pDX, IDC_EDIT_VSNAME, name);
  DDX_Check(pDX, IDC_CHECK_VSSHOW, show);
}

BOOL CDlgParam4VirtSns::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_ICON_PARAM4VIRTSNS)), TRUE);
  // Comes after the base call, whose own exchange fills the controls from the members as they
  // stand. The opener has to set param before DoModal, or the dialog starts with the defaults.
  loadParameters();
  return TRUE;
}

// Also the action of Update, where it replaces unsaved edits with the record's values. Without a
// record, members and controls keep what they hold.
void CDlgParam4VirtSns::loadParameters() {
  if (!param) return;
  posX = param->location[0];
  posY = param->location[1];
  posZ = param->location[2];
  dirX = param->direction[0];
  dirY = param->direction[1];
  dirZ = param->direction[2];
  name = param->name;
  show = param->visible;
  UpdateData(FALSE);
}

// Apply and OK both end up here. The values pass through the members on their way to the record,
// so Apply changes the record at once, and a later Cancel does not take that back.
void CDlgParam4VirtSns::storeParameters() {
  // A value the exchange refuses (with its own message) leaves the record untouched.
  if (!UpdateData(TRUE)) return;
  if (!param) return;
  param->location[0] = posX;
  param->location[1] = posY;
  param->location[2] = posZ;
  param->direction[0] = dirX;
  param->direction[1] = dirY;
  param->direction[2] = dirZ;
  param->name = name;
  param->visible = show;
}

// A value the exchange refuses keeps the dialog open.
void CDlgParam4VirtSns::OnOK() {
  // storeParameters reports no result, so the read is tried here first to learn whether the dialog
  // may close; the second read inside it then sees the same text.
  if (!UpdateData(TRUE)) return;
  storeParameters();
  EndDialog(IDOK);
}
