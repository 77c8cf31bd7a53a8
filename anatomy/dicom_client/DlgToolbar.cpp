/*
 * Carries the bar's three buttons over to the client frame, which owns the connection. Connect
 * runs the settings dialog and passes its values to the frame, Close ends the connection, and Send
 * turns the two edit fields into a find-patient query. The bar's m_pConnection is only a copy of
 * the frame's pointer, refreshed after connecting and before sending. Without m_pFrame no button
 * reaches a connection.
 */
#include "anatomy/dicom_client/DlgToolbar.h"

#include "anatomy/dicom_client/DlgDicomServerConnectSet.h"
#include "anatomy/dicom_client/MainFramDicomClient.h"
#include "outside/dicom_base/FindPatientPkg.h"

#include "afx/MessageBox.h"
#include "afxui/DataExchange.h"

namespace {

using afxui::Control;

const afxui::DialogTemplateRegistration registerBar({
    .id = CDlgToolbar::IDD,
    .caption = "",
    .cx = 320,
    .cy = 18,
    .fontName = "MS Sans Serif",
    .controls =
        {
            {IDC_STATIC, Control::Text, "ID", 4, 5, 10, 8},
            {CDlgToolbar::kIdEdit, Control::Edit, "", 15, 3, 40, 12, ES_AUTOHSCROLL},
            {IDC_STATIC, Control::Text, "Name", 60, 5, 20, 8},
            {CDlgToolbar::kNameEdit, Control::Edit, "", 82, 3, 80, 12, ES_AUTOHSCROLL},
            {CDlgToolbar::kConnectButton, Control::PushButton, "Connect...", 168, 3, 48, 12},
            {CDlgToolbar::kCloseButton, Control::PushButton, "Close", 220, 3, 46, 12},
            {CDlgToolbar::kSendButton, Control::PushButton, "Send", 270, 3, 46, 12},
        },
});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgToolbar, CDialogBar)

BEGIN_MESSAGE_MAP(CDlgToolbar, CDialogBar)
  ON_BN_CLICKED(CDlgToolbar::kConnectButton, &CDlgToolbar::OnConnect)
  ON_BN_CLICKED(CDlgToolbar::kCloseButton, &CDlgToolbar::OnCloseConnection)
  ON_BN_CLICKED(CDlgToolbar::kSendButton, &CDlgToolbar::OnSend)
  ON_MESSAGE(dicom_client::kFindReplyMessage, &CDlgToolbar::OnFindReply)
END_MESSAGE_MAP()

CDlgToolbar::CDlgToolbar() = default;
CDlgToolbar::~CDlgToolbar() = default;

void CDlgToolbar::DoDataExchange(CDataExchange* pDX) {
  CDialogBar::DoDataExchange(pDX);
  UINT id = m_nPatientID;
  DDX_Text(pDX, kIdEdit, id);
  m_nPatientID = id;
  DDX_Text(pDX, kNameEdit, m_strPatientName);
}

// Virtual so that a derived class can answer in place of the modal dialog.
INT_PTR CDlgToolbar::runConnectSettings(CDlgDicomServerConnectSet& dialog) { return dialog.DoModal(); }

void CDlgToolbar::onConnect() {
  CDlgDicomServerConnectSet dialog(nullptr);
  // Cancelling returns before anything is closed, so a running connection survives it.
  if (runConnectSettings(dialog) != IDOK) return;
  if (!m_pFrame) return;
  UpdateData(FALSE);
  // Must come before connectServer, which refuses while the connected flag is set.
  m_pFrame->closeConnection();
  m_pFrame->connectServer(dialog.m_strAddress, dialog.m_nPort, dialog.m_strUser, dialog.m_strPassword);
  // Clears the dialog's copy of the password as soon as the login attempt is over.
  dialog.m_strPassword.Empty();
  // Taken whatever the result, because a refused login still leaves the frame with a connection.
  m_pConnection = m_pFrame->m_pConnection;
  SetFocus();
}

void CDlgToolbar::onClose() {
  if (!m_pFrame) return;
  m_pFrame->closeConnection();
  // closeConnection deletes the object, so the bar's copy must not stay behind.
  m_pConnection = nullptr;
  SetFocus();
}

void CDlgToolbar::onSend() {
  if (!m_pFrame) return;
  const uint32_t lastId = m_nPatientID;
  // An ID that cannot be read does not stop the query: with 1 as the last ID, it goes out with 1
  // again.
  if (!UpdateData(TRUE)) m_nPatientID = lastId;
  // The frame may have replaced or closed its connection since the last click, so the copy is
  // never used without this refresh.
  m_pConnection = m_pFrame->m_pConnection;
  if (m_pConnection) {
    CFindPatientPkg query;
    query.m_strPatientName = m_strPatientName;
    query.m_nPatientID = m_nPatientID;
    m_pConnection->sendFindPatient(&query);
  }
  SetFocus();
}

LRESULT CDlgToolbar::OnFindReply(WPARAM, LPARAM) {
  AfxMessageBox(CString("Dicom search returned !"));
  return 0;
}
