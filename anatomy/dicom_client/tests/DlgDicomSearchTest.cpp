// The search dialog: "Find" sends the fields as they stand on its connection, nothing without
// one; "Ok" reads and checks the edit boxes.
#include "ClientTestSupport.h"

#include "anatomy/dicom_client/DlgDicomSearch.h"
#include "anatomy/dicom_client/MainFramDicomClient.h"

#include "afx/MessageBox.h"

#include <gtest/gtest.h>

namespace {

using namespace clienttest;

// SendMessage returns after the handler has run, so the effects of a click can be checked on the
// next line.
void click(CDialog& dlg, int id) { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

TEST(DlgDicomSearch, FindSendsTheFieldsOnItsConnection) {
  FakeServer server;
  server.responder = [](QTcpSocket& peer, const QByteArray&) { peer.write(loginReply(0)); };
  CMainFramDicomClient frame;
  ASSERT_EQ(frame.connectServer(CString("127.0.0.1"), server.port(), CString("u"), CString("p")), 1);
  server.responder = nullptr;
  server.received.clear();

  CDlgDicomSearch dlg;
  ASSERT_TRUE(dlg.Create(CDlgDicomSearch::IDD));
  dlg.m_strID = CString("P7");
  dlg.m_nName = 9;
  // Find sends m_strID and m_nName as they are and does not read the edit boxes first. This text
  // must not turn up in the package, which carries "P7" and 9.
  dlg.SetDlgItemText(CDlgDicomSearch::kIdEdit, CString("typed, not read"));
  click(dlg, CDlgDicomSearch::kFindButton);
  EXPECT_EQ(dlg.onFind(), 0) << "no connection yet";
  dlg.m_pConnection = frame.m_pConnection;
  // The second click is the one that sends. The exact comparison below covers everything received
  // since the clear, so bytes from the earlier attempts would make it fail.
  click(dlg, CDlgDicomSearch::kFindButton);

  const QByteArray expected = serverPackage(16, [](CArchive& ar) { ar << CString("P7") << 9u; });
  ASSERT_TRUE(pumpUntil([&] { return server.received.size() >= expected.size(); }));
  EXPECT_EQ(server.received.toHex(), expected.toHex());
  dlg.DestroyWindow();
}

TEST(DlgDicomSearch, OkReadsAndChecksTheBoxes) {
  CDlgDicomSearch dlg;
  ASSERT_TRUE(dlg.Create(CDlgDicomSearch::IDD));
  dlg.SetDlgItemText(CDlgDicomSearch::kIdEdit, CString("A12"));
  dlg.SetDlgItemText(CDlgDicomSearch::kNameEdit, CString("42"));
  EXPECT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(dlg.m_strID, CString("A12"));
  EXPECT_EQ(dlg.m_nName, 42u);
  std::vector<CString> boxes;
  AfxMessageBoxHandler old = AfxSetMessageBoxHandler([&](const CString& text, UINT) {
    boxes.push_back(text);
    return IDOK;
  });
  dlg.SetDlgItemText(CDlgDicomSearch::kNameEdit, CString("-3"));
  // The field is unsigned, so "-3" is turned down with one message box, and m_nName keeps the 42
  // from the read before.
  EXPECT_FALSE(dlg.UpdateData(TRUE));
  AfxSetMessageBoxHandler(old);
  EXPECT_EQ(dlg.m_nName, 42u);
  EXPECT_EQ(boxes.size(), 1u);
  dlg.DestroyWindow();
}

}  // namespace
