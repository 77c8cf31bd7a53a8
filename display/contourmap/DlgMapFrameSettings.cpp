// The map frame settings dialog: its template and the exchange of its four values.
#include "display/contourmap/DlgMapFrameSettings.h"

namespace {

using D = CDlgMapFrameSettings;
using afxui::Control;

// The order of the rows is also the tab order, and the ids must match those used in the data
// exchange and the message map.
const afxui::DialogTemplateRegistration registerMapFrameSettings({
    .id = D::IDD,
    .caption = "Map Frame Settings",
    .cx = 199,
    .cy = 128,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {D::IDC_AUTOFIT, Control::CheckBox, "Autofit", 14, 13, 50, 10},
        {IDC_STATIC, Control::Text, "Size (pixels)", 20, 32, 45, 8},
        {D::IDC_SIZE, Control::Edit, "", 73, 31, 54, 14, ES_AUTOHSCROLL},
        {D::IDC_KEEP_MINIMUM, Control::CheckBox, "Keep Minimum Search Range", 14, 56, 110, 10},
        {IDC_STATIC, Control::Text, "Range (mm)", 20, 75, 45, 8},
        {D::IDC_RANGE, Control::Edit, "", 73, 74, 54, 14, ES_AUTOHSCROLL},
        {IDOK, Control::DefPushButton, "OK", 70, 107, 50, 14},
        {IDCANCEL, Control::PushButton, "Cancel", 133, 107, 50, 14},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgMapFrameSettings, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgMapFrameSettings, CDialogEx)
  ON_BN_CLICKED(CDlgMapFrameSettings::IDC_AUTOFIT, &CDlgMapFrameSettings::OnChange)
  ON_BN_CLICKED(CDlgMapFrameSettings::IDC_KEEP_MINIMUM, &CDlgMapFrameSettings::OnChange)
  ON_EN_CHANGE(CDlgMapFrameSettings::IDC_SIZE, &CDlgMapFrameSettings::OnChange)
  ON_EN_CHANGE(CDlgMapFrameSettings::IDC_RANGE, &CDlgMapFrameSettings::OnChange)
END_MESSAGE_MAP()

void CDlgMapFrameSettings::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_AUTOFIT, autofit);
  // The caller sets the members before DoModal, and the first exchange shows them. Writing this
  // field raises EN_CHANGE while the range below is still unwritten.
  DDX_Text(pDX, IDC_SIZE, size);
  DDX_Check(pDX, IDC_KEEP_MINIMUM, keepMinimum);
  DDX_Text(pDX, IDC_RANGE, range);
}

BOOL CDlgMapFrameSettings::OnInitDialog() {
  CDialogEx::OnInitDialog();
  // Set only after the base class has filled the controls; a change message during that filling
  // would otherwise read a half-filled form back over the caller's values.
  m_initialised = true;
  return TRUE;
}

void CDlgMapFrameSettings::OnChange() {
  // From here on the members follow the controls at once, and the caller decides by the result of
  // DoModal whether to use them.
  if (m_initialised) UpdateData(TRUE);
}
