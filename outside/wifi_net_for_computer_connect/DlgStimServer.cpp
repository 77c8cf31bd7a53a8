/*
 * Lets the user set up, open and close a trigger server that the caller owns, and shows its state.
 * The members start from the server's settings; Listen and OK read the controls and apply changed
 * values to the server, while a timer rewrites the state line, so clients that come and go show up
 * without a click. Listen and Close act at once and do not wait for OK. The dialog holds only a
 * reference, so the server must outlive it.
 */
#include "outside/wifi_net_for_computer_connect/DlgStimServer.h"

#include "outside/wifi_net_for_computer_connect/StimWinsockServer.h"

namespace {

const afxui::DialogTemplateRegistration registerStimServer({
    .id = CDlgStimServer::IDD,
    .caption = "Trigger Server Setting",
    .cx = 220, .cy = 100, .fontName = "MS Shell Dlg", .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, afxui::Control::Text, "Listen address", 7, 9, 70, 8},
        {CDlgStimServer::kIdAddress, afxui::Control::Edit, "", 80, 7, 100, 12, ES_AUTOHSCROLL},
        {IDC_STATIC, afxui::Control::Text, "Port", 7, 25, 70, 8},
        {CDlgStimServer::kIdPort, afxui::Control::Edit, "", 80, 23, 50, 12, ES_AUTOHSCROLL},
        {CDlgStimServer::kIdListen, afxui::Control::PushButton, "Listen", 7, 43, 50, 14},
        {CDlgStimServer::kIdClose, afxui::Control::PushButton, "Close", 63, 43, 50, 14},
        {CDlgStimServer::kIdState, afxui::Control::Text, "", 7, 63, 206, 10},
        {IDOK, afxui::Control::DefPushButton, "OK", 106, 79, 50, 14},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 163, 79, 50, 14},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgStimServer, CDialog)

BEGIN_MESSAGE_MAP(CDlgStimServer, CDialog)
  ON_BN_CLICKED(CDlgStimServer::kIdListen, &CDlgStimServer::OnListen)
  ON_BN_CLICKED(CDlgStimServer::kIdClose, &CDlgStimServer::OnClose)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CDlgStimServer::CDlgStimServer(CStimWinsockServerqv& server, CWnd* parent)
    : CDialog(IDD, parent), m_sAddress(server.getServerAddress()), m_nPort(server.getServerPort()), m_server(server) {}

BOOL CDlgStimServer::OnInitDialog() {
  CDialog::OnInitDialog();
  // Shown once directly, or the line would stay blank until the first tick after 200 ms.
  showState();
  SetTimer(kStateTimer, kStateTimerMs);
  return TRUE;
}

void CDlgStimServer::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kIdAddress, m_sAddress);
  DDX_Text(pDX, kIdPort, m_nPort);
  DDV_MinMaxInt(pDX, m_nPort, 1, 65535);
}

CString CDlgStimServer::stateText() const {
  if (!m_server.isNetPilpeOpen()) {
    // A failure shows only while the server is closed; after a successful open the live state
    // takes its place.
    return m_sFailure.IsEmpty() ? CString("Closed") : m_sFailure;
  }
  CString text;
  text.Format("Listening on %s:%d, %s", m_server.getServerAddress(), m_server.getListenPort(),
              m_server.isClientConnected() ? "client connected" : "no client");
  return text;
}

void CDlgStimServer::showState() { SetDlgItemText(kIdState, stateText()); }

void CDlgStimServer::OnListen() {
  // A value that fails the exchange, such as port 0, stops here and leaves the server as it was.
  if (!UpdateData(TRUE)) return;
  CString address = m_sAddress;
  address.Trim();
  m_sFailure.Empty();
  if (address != m_server.getServerAddress() || m_nPort != m_server.getServerPort()) {
    // New settings: a server listening on the old ones closes first.
    m_server.closeNetPipe();
    if (!m_server.setServer(address, m_nPort)) m_sFailure = "Invalid address or port";
  }
  // Skipped when the settings were rejected, so that the first message is not overwritten by a
  // second one.
  if (m_sFailure.IsEmpty() && !m_server.openNetPipe()) {
    m_sFailure.Format("Cannot listen on %s:%d", address, m_nPort);
  }
  showState();
}

void CDlgStimServer::OnClose() {
  m_server.closeNetPipe();
  m_sFailure.Empty();
  showState();
}

void CDlgStimServer::OnTimer(UINT_PTR id) {
  if (id != kStateTimer) {
    CDialog::OnTimer(id);
    return;
  }
  showState();
}

void CDlgStimServer::OnOK() {
  if (!UpdateData(TRUE)) return;
  CString address = m_sAddress;
  address.Trim();
  if (address != m_server.getServerAddress() || m_nPort != m_server.getServerPort()) {
    // A server listening on the old settings moves to the new ones.
    const bool wasOpen = m_server.isNetPilpeOpen() != 0;
    // wasOpen has to be read before this call closes the server; one that was already closed stays
    // closed with the new settings.
    m_server.closeNetPipe();
    m_server.setServer(address, m_nPort);
    if (wasOpen) m_server.openNetPipe();
  }
  KillTimer(kStateTimer);
  EndDialog(IDOK);
}

// Cancel undoes nothing: settings applied by Listen, and a server it opened, stay as they are.
void CDlgStimServer::OnCancel() {
  KillTimer(kStateTimer);
  CDialog::OnCancel();
}
