// The modal dialog in which the user types the position and the name of one fiducial point.
#include "core/geometry/DlgFiducialSetup.h"

namespace {

// Lets the user edit three coordinates and a name held in public members, which the caller can
// fill beforehand and read afterwards. On opening, the members are copied into the edit fields; OK
// copies the fields back and closes the dialog only if all of them could be read. The numbers are
// in display axes, as the text in the template tells the user.
enum : int {
  IDC_NAME = 23002,
  IDC_POS_X = 23003,
  IDC_POS_Y = 23004,
  IDC_POS_Z = 23005,
};

// The OK button carries IDOK and is the default button, so the Enter key also leads to
// OnBnClickedOk.
const afxui::DialogTemplateRegistration registerFiducialSetup({
    .id = CDlgFiducialSetup::IDD,
    .caption = "Setup Fiducial Point",
    .cx = 190,
    .cy = 139,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SETFONT | DS_MODALFRAME | DS_FIXEDSYS | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDOK, afxui::Control::DefPushButton, "OK", 37, 118, 50, 14, WS_TABSTOP},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 92, 118, 50, 14, WS_TABSTOP},
        {IDC_STATIC, afxui::Control::Text,
         "Cartesian Coordinate (Direct 3D) \n(X: Left->Right; Y:Bottom->Top; Z: Front->Back)", 7, 7, 176, 23},
        {IDC_STATIC, afxui::Control::Text, "Position X", 7, 35, 45, 8},
        {IDC_POS_X, afxui::Control::Edit, "", 59, 32, 78, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_STATIC, afxui::Control::Text, "Position Y", 7, 53, 45, 8},
        {IDC_POS_Y, afxui::Control::Edit, "", 59, 51, 78, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_STATIC, afxui::Control::Text, "Position Z", 7, 71, 45, 8},
        {IDC_POS_Z, afxui::Control::Edit, "", 59, 70, 78, 14, ES_AUTOHSCROLL | WS_TABSTOP},
        {IDC_STATIC, afxui::Control::Text, "Name (Lable)", 7, 94, 45, 8},
        {IDC_NAME, afxui::Control::Edit, "", 59, 89, 78, 14, ES_AUTOHSCROLL | WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgFiducialSetup, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgFiducialSetup, CDialogEx)
  ON_BN_CLICKED(IDOK, &CDlgFiducialSetup::OnBnClickedOk)
END_MESSAGE_MAP()

CDlgFiducialSetup::CDlgFiducialSetup(CWnd* parent) : CDialogEx(IDD, parent) {}

// Serves both directions: UpdateData(FALSE) writes the members to the edits, UpdateData(TRUE)
// parses the edits into the members. A new field needs its line here as well as a control in the
// template.
void CDlgFiducialSetup::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_POS_X, posX);
  DDX_Text(pDX, IDC_POS_Y, posY);
  DDX_Text(pDX, IDC_POS_Z, posZ);
  DDX_Text(pDX, IDC_NAME, name);
}

BOOL CDlgFiducialSetup::OnInitDialog() {
  CDialogEx::OnInitDialog();
  UpdateData(FALSE);
  // TRUE leaves the initial keyboard focus to the dialog manager; FALSE would be right only after
  // setting the focus here.
  return TRUE;
}

void CDlgFiducialSetup::OnBnClickedOk() {
  // A field that is not a number has shown its message; the dialog stays open for a correction.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}
