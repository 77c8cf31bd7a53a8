/*
 * Asks for the server address, port and login, and hands them to the caller through public
 * members. The constructor fills the members from the profile, OnInitDialog moves them into the
 * controls, and OnOK reads them back, writes address and port to the profile and closes. The
 * address takes its own route through setAddressText and the address control, because the text
 * exchange covers only port, user and password.
 */
#include "anatomy/dicom_client/DlgDicomServerConnectSet.h"

#include "afx/ProfileSettings.h"
#include "afxui/DataExchange.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

using afxui::Control;

// The constructor reads from and OnOK writes to this section, so both must use the same name.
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
            {CDlgDicomServerConnectSet::kAddressEdit, Control::IPAddress, "IPAddress1", 14, 30, 110, 14},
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

int CDlgDicomServerConnectSet::setAddressText(const CString& text) {
  BYTE bytes[4] = {0, 0, 0, 0};
  // Fifteen characters is the length of the longest dotted address, 255.255.255.255.
  if (text.GetLength() <= 15 && text.Find(u'.') >= 0) {
    // Starting with one empty part keeps back() valid, and n dots give n + 1 parts. "1..2.3"
    // splits into "1", "", "2", "3" and becomes 1.0.2.3.
    std::vector<CString> parts(1);
    for (int i = 0; i < text.GetLength(); ++i) {
      if (text[i] == u'.') parts.emplace_back();
      else parts.back() += text[i];
    }
    if (parts.size() >= 4) {
      bool refused = false;
      for (size_t k = 0; k < 4; ++k) {
        // Leading digits as a decimal number; a part that is not a number counts as 0.
        long long v = 0;
        CString part = parts[k];
        part.TrimLeft();
        // The bound on v ends the loop at the first value above 255: "99999" stops at 999. Other
        // characters end the number too, so "12a" counts as 12.
        for (int i = 0; i < part.GetLength() && part[i] >= u'0' && part[i] <= u'9' && v <= 255; ++i)
          v = v * 10 + (part[i] - u'0');
        // A part above 255 refuses the whole address (0.0.0.0) instead of keeping its low 8
        // bits: 300.1.2.3 would otherwise name another host (44.1.2.3) without a word.
        if (v > 255) refused = true;
        bytes[k] = static_cast<BYTE>(v);
      }
      // Done after the loop, so that parts following the refused one cannot fill their bytes
      // again.
      if (refused) std::fill(std::begin(bytes), std::end(bytes), BYTE(0));
    }
  }
  m_address.SetAddress(bytes[0], bytes[1], bytes[2], bytes[3]);
  return 1;
}

void CDlgDicomServerConnectSet::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Attaches m_address to its control; the address calls in OnInitDialog and OnOK depend on it.
  DDX_Control(pDX, kAddressEdit, m_address);
  DDX_Text(pDX, kPortEdit, m_nPort);
  DDX_Text(pDX, kUserEdit, m_strUser);
  DDX_Text(pDX, kPasswordEdit, m_strPassword);
}

BOOL CDlgDicomServerConnectSet::OnInitDialog() {
  // The base call runs the first exchange, which attaches the address control, so it must precede
  // setAddressText.
  CDialog::OnInitDialog();
  if (!m_strAddress.IsEmpty()) setAddressText(m_strAddress);
  UpdateData(FALSE);
  return TRUE;
}

void CDlgDicomServerConnectSet::OnOK() {
  // A port that is not a number stops the exchange before the login is read: closing would
  // connect to the old port with a login the user did not give.
  if (!UpdateData(TRUE)) return;
  BYTE b[4];
  // The result is the number of fields that are not blank. Only a wholly blank address is refused
  // below; a partly filled one goes through.
  const int filled = m_address.GetAddress(b[0], b[1], b[2], b[3]);
  // Rebuilt from the four bytes, so the caller and the profile get the plain dotted form.
  m_strAddress.Format("%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
  // The focus moves before the blank test, so a refused dialog already stands on the address.
  GotoDlgCtrl(&m_address);
  if (filled == 0) return;  // blank: stay open on the address
  afx::profile::setString(CString(kSection), CString("IPADDRESS"), m_strAddress);
  CString port;
  port.Format("%u", m_nPort);
  afx::profile::setString(CString(kSection), CString("PORT"), port);
  EndDialog(IDOK);
}
