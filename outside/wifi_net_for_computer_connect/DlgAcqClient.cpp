/*
 * Defines the template of the trigger client's settings dialog and moves its three values between
 * the controls and the members. A static object registers the template under IDD, the ID that the
 * constructor passes to CDialog. The dialog applies nothing itself: its caller fills the members
 * before DoModal() and reads them after OK.
 */
#include "outside/wifi_net_for_computer_connect/DlgAcqClient.h"

namespace {

const afxui::DialogTemplateRegistration registerAcqClient({
    .id = CDlgAcqClient::IDD,
    .caption = "Trigger Client Setting",
    .cx = 200, .cy = 84, .fontName = "MS Shell Dlg", .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, afxui::Control::Text, "Server address", 7, 9, 80, 8},
        {CDlgAcqClient::kIdAddress, afxui::Control::Edit, "", 90, 7, 100, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, afxui::Control::Text, "Server port", 7, 25, 80, 8},
        {CDlgAcqClient::kIdPort, afxui::Control::Edit, "", 90, 23, 50, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, afxui::Control::Text, "Receive time-out (ms)", 7, 41, 80, 8},
        {CDlgAcqClient::kIdTimeout, afxui::Control::Edit, "", 90, 39, 50, 12, ES_AUTOHSCROLL},
        {IDOK, afxui::Control::DefPushButton, "OK", 86, 63, 50, 14},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 143, 63, 50, 14},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgAcqClient, CDialog)

BEGIN_MESSAGE_MAP(CDlgAcqClient, CDialog)
END_MESSAGE_MAP()

CDlgAcqClient::CDlgAcqClient(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgAcqClient::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kIdAddress, m_sAddress);
  DDX_Text(pDX, kIdPort, m_nPort);
  // The range check directly follows the exchange of its own control, so a failure is tied to that
  // field. Ports 0 and 65536 are both refused.
  DDV_MinMaxInt(pDX, m_nPort, 1, 65535);
  DDX_Text(pDX, kIdTimeout, m_nTimeoutMs);
  DDV_MinMaxInt(pDX, m_nTimeoutMs, 1, 60000);
}
