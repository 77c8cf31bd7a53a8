#include "anatomy/dicom_client/DlgDicomServerConnectSet.h"

#include "afx/MessageBox.h"
#include "afx/ProfileSettings.h"
#include "afxui/DataExchange.h"

namespace {

using afxui::Control;

const char* const kSection = "DICOM_CLIENT_QV";

const afxui::DialogTemplateRegistration registerConnectSet({
    .id = CDlgDicomServerConnectSet::IDD,
    .caption = "Connect to DICOM server...",
    .cx = 232,
    .cy = 130,
    .fontName = "MS Sans Serif",
    .controls =
        {
            {IDC_STATIC, Control::GroupBox, "DICOM Server Settings", 7, 7, 218, 50},
            {IDC_STATIC, Control::CenteredText, "DICOM Server IP Adress", 14, 18, 110, 8},
            {CDlgDicomServerConnectSet::kAddressEdit, Control::Edit, "IPAddress1", 14, 30, 110, 14, ES_AUTOHSCROLL},
            {IDC_STATIC, Control::CenteredText, "Port Number", 134, 18, 84, 8},
            {CDlgDicomServerConnectSet::kPortEdit, Control::Edit, "", 134, 30, 84, 14, ES_AUTOHSCROLL},
            {IDC_STATIC, Control::GroupBox, "User Login", 7, 60, 218, 46},
            {IDC_STATIC, Control::CenteredText, "User Name", 14, 70, 100, 8},
            {CDlgDicomServerConnectSet::kUserEdit, Control::Edit, "", 14, 82, 100, 14, ES_AUTOHSCROLL},
            {IDC_STATIC, Control::CenteredText, "Password", 118, 70, 100, 8},
            {CDlgDicomServerConnectSet::kPasswordEdit, Control::Edit, "", 118, 82, 100, 14,
             ES_AUTOHSCROLL | ES_PASSWORD},
            {IDOK, Control::DefPushButton, "OK", 118, 110, 50, 14},
            {IDCANCEL, Control::PushButton, "Cancel", 175, 110, 50, 14},
        },
});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgDicomServerConnectSet, CDialog)

CDlgDicomServerConnectSet::CDlgDicomServerConnectSet(CWnd* parent) : CDialog(IDD, parent) {
  m_strAddress = afx::profile::getString(CString(kSection), CString("IPADDRESS"), CString("127.0.0.1"));
  m_nPort = static_cast<UINT>(afx::profile::getInt(CString(kSection), CString("PORT"), 999));
  m_strUser = afx::profile::getString(CString(kSection), CString("USER"));
}

CDlgDicomServerConnectSet::~CDlgDicomServerConnectSet() = default;

std::optional<std::array<uint8_t, 4>> CDlgDicomServerConnectSet::parseAddress(const CString& text) {
  std::array<uint8_t, 4> bytes{};
  int part = 0, value = -1;
  for (int i = 0; i <= text.GetLength(); ++i) {
    const char16_t c = i < text.GetLength() ? text[i] : u'.';
    if (c >= u'0' && c <= u'9') {
      value = (value < 0 ? 0 : value) * 10 + (c - u'0');
      if (value > 255) return std::nullopt;
    } else if (c == u'.') {
      if (value < 0 || part >= 4) return std::nullopt;
      bytes[static_cast<size_t>(part++)] = static_cast<uint8_t>(value);
      value = -1;
    } else {
      return std::nullopt;
    }
  }
  if (part != 4) return std::nullopt;
  return bytes;
}

int CDlgDicomServerConnectSet::setAddressText(const CString& text) {
  CString trimmed = text;
  trimmed.Trim();
  const auto bytes = parseAddress(trimmed);
  CString shown("0.0.0.0");
  if (bytes) shown.Format("%d.%d.%d.%d", (*bytes)[0], (*bytes)[1], (*bytes)[2], (*bytes)[3]);
  SetDlgItemText(kAddressEdit, shown);
  return 1;
}

void CDlgDicomServerConnectSet::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kPortEdit, m_nPort);
  DDX_Text(pDX, kUserEdit, m_strUser);
  DDX_Text(pDX, kPasswordEdit, m_strPassword);
}

BOOL CDlgDicomServerConnectSet::OnInitDialog() {
  CDialog::OnInitDialog();
  setAddressText(m_strAddress);
  UpdateData(FALSE);
  return TRUE;
}

void CDlgDicomServerConnectSet::OnOK() {
  // A port that is not a number stops the exchange before the login is read: closing would
  // connect to the old port with a login the user did not give.
  if (!UpdateData(TRUE)) return;
  CString typed;
  GetDlgItemText(kAddressEdit, typed);
  typed.Trim();
  CWnd* address = GetDlgItem(kAddressEdit);
  if (address) GotoDlgCtrl(address);
  if (typed.IsEmpty()) return;  // blank: stay open on the address
  const auto bytes = parseAddress(typed);
  if (!bytes) {
    AfxMessageBox(CString("Please enter an IPv4 address: four numbers from 0 to 255 separated by dots."));
    return;
  }
  m_strAddress.Format("%d.%d.%d.%d", (*bytes)[0], (*bytes)[1], (*bytes)[2], (*bytes)[3]);
  afx::profile::setString(CString(kSection), CString("IPADDRESS"), m_strAddress);
  CString port;
  port.Format("%u", m_nPort);
  afx::profile::setString(CString(kSection), CString("PORT"), port);
  EndDialog(IDOK);
}
