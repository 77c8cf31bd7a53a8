// The quick-connect bar: a new bar shows "Name" and 1; "Connect..." closes the old connection
// before it opens the new one; "Send" sends the boxes' query and keeps the last valid ID;
// Cancel touches nothing; without a frame "Close" and "Send" do nothing.
#include "ClientTestSupport.h"

#include "anatomy/dicom_client/DlgDicomServerConnectSet.h"
#include "anatomy/dicom_client/DlgToolbar.h"
#include "anatomy/dicom_client/MainFramDicomClient.h"

#include "afx/MessageBox.h"
#include "afx/ProfileSettings.h"
#include "afxui/DialogTemplate.h"
#include "afxui/Frame.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using namespace clienttest;

// Answers the settings dialog without showing it.
class CScriptedBar : public CDlgToolbar {
 public:
  // Returned by runConnectSettings, so a test picks OK or Cancel before it calls onConnect.
  INT_PTR answer = IDOK;
  CString address = CString("127.0.0.1");
  UINT port = 0;
  // Counts how often the bar ran its settings dialog, which also shows that a click reached the
  // handler.
  int asked = 0;

 protected:
  // Fills the dialog's fields even when the answer is IDCANCEL, so a cancelled run hands the bar
  // usable settings that it must ignore.
  INT_PTR runConnectSettings(CDlgDicomServerConnectSet& dialog) override {
    ++asked;
    dialog.m_strAddress = address;
    dialog.m_nPort = port;
    dialog.m_strUser = CString("u");
    dialog.m_strPassword = CString("p");
    return answer;
  }
};

class Bar : public ::testing::Test {
 protected:
  // Gives the bar a parent window, a profile file in a temporary directory and a server that
  // answers whatever it receives with a login reply. bar.m_pFrame is left alone here, so a test
  // that needs the frame sets it itself.
  void SetUp() override {
    afx::profile::setFile((dir.path() + "/profile.ini").toStdString());
    window = new CFrameWnd;
    ASSERT_TRUE(window->LoadFrame(27099));
    ASSERT_TRUE(bar.Create(window, CDlgToolbar::IDD, CBRS_TOP, 27098));
    frame.m_pTraceView = host.view;
    server.responder = [](QTcpSocket& peer, const QByteArray&) { peer.write(loginReply(0)); };
    bar.port = server.port();
  }
  // Runs before the members are destroyed, so the profile path is dropped before dir removes its
  // directory. There is no delete for window because an MFC frame window deletes itself once it is
  // destroyed.
  void TearDown() override {
    window->DestroyWindow();
    afx::profile::setFile(std::string());
  }
  CString boxText(int id) {
    CString t;
    bar.GetDlgItemText(id, t);
    return t;
  }

  QTemporaryDir dir;
  TraceHost host;
  FakeServer server;
  CMainFramDicomClient frame;
  CFrameWnd* window = nullptr;
  // Declared last and so destroyed first, while the frame that m_pFrame may point to still exists.
  CScriptedBar bar;
};

TEST_F(Bar, NewBarAndWithoutFrame) {
  EXPECT_EQ(boxText(CDlgToolbar::kNameEdit), CString("Name"));
  EXPECT_EQ(boxText(CDlgToolbar::kIdEdit), CString("1"));
  // Sent as a button click, so the command routing is tested along with the handler. SendMessage
  // returns after the handler has run, and the count can be checked at once.
  bar.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgToolbar::kConnectButton, BN_CLICKED), 0);
  EXPECT_EQ(bar.asked, 1);
  bar.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgToolbar::kSendButton, BN_CLICKED), 0);
  bar.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgToolbar::kCloseButton, BN_CLICKED), 0);
  EXPECT_EQ(frame.m_pConnection, nullptr);
  EXPECT_TRUE(server.received.isEmpty());
}

TEST_F(Bar, ConnectSendCloseAndReconnect) {
  bar.m_pFrame = &frame;
  bar.answer = IDCANCEL;
  bar.onConnect();
  EXPECT_EQ(frame.m_pConnection, nullptr);

  bar.answer = IDOK;
  bar.onConnect();
  // Nothing pumps events between the call and this check, so onConnect must have handled the login
  // reply by the time it returns.
  ASSERT_TRUE(frame.m_bConnected);
  CSocketDicomClientqv* first = frame.m_pConnection;
  EXPECT_EQ(bar.m_pConnection, first);

  // Drops the login bytes so that only the query is compared below. The responder goes too, or the
  // query would be answered with another login reply.
  server.received.clear();
  server.responder = nullptr;
  bar.SetDlgItemText(CDlgToolbar::kIdEdit, CString("42"));
  bar.SetDlgItemText(CDlgToolbar::kNameEdit, CString("ROE"));
  bar.onSend();
  // The name comes first and the ID follows as an unsigned 32-bit value; swapping them or changing
  // the type changes the bytes.
  const QByteArray expected = serverPackage(16, [](CArchive& ar) { ar << CString("ROE") << 42u; });
  ASSERT_TRUE(pumpUntil([&] { return server.received.size() >= expected.size(); }));
  EXPECT_EQ(server.received.toHex(), expected.toHex());

  // A bad ID keeps the last valid one.
  std::vector<CString> boxes;
  // Collects the texts instead of showing a modal box, which would wait for a user. The handler
  // refers to the local boxes, so the old one must be back before the test ends.
  AfxMessageBoxHandler old = AfxSetMessageBoxHandler([&](const CString& t, UINT) {
    boxes.push_back(t);
    return IDOK;
  });
  server.received.clear();
  bar.SetDlgItemText(CDlgToolbar::kIdEdit, CString("x"));
  bar.onSend();
  AfxSetMessageBoxHandler(old);
  EXPECT_EQ(bar.m_nPatientID, 42u);
  EXPECT_FALSE(boxes.empty());

  // Connect while connected: the old connection goes first.
  server.responder = [](QTcpSocket& peer, const QByteArray&) { peer.write(loginReply(0)); };
  bar.onConnect();
  EXPECT_TRUE(frame.m_bConnected);
  // The new pointer is not compared with first, since a new object may be given the address of a
  // deleted one.
  EXPECT_NE(frame.m_pConnection, nullptr);
  EXPECT_EQ(bar.m_pConnection, frame.m_pConnection);

  bar.onClose();
  EXPECT_FALSE(frame.m_bConnected);
  EXPECT_EQ(bar.m_pConnection, nullptr);
}

TEST_F(Bar, FindReplyNoticeShowsItsBox) {
  std::vector<CString> boxes;
  AfxMessageBoxHandler old = AfxSetMessageBoxHandler([&](const CString& t, UINT) {
    boxes.push_back(t);
    return IDOK;
  });
  // Needs neither a frame nor a connection: the message alone must bring up exactly one box.
  bar.SendMessage(dicom_client::kFindReplyMessage, 0, 0);
  AfxSetMessageBoxHandler(old);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], CString("Dicom search returned !"));
}

}  // namespace

// The bar, the connection settings and the search dialog are laid out in 8-point MS Sans Serif.
TEST(DicomClientTemplates, UseTheirFont) {
  for (UINT id : {27000u, 27006u, 27007u}) {
    const afxui::DialogTemplate* t = afxui::findDialogTemplate(id);
    // Stops before the null pointer is read, and the streamed id tells which of the templates
    // failed.
    ASSERT_NE(t, nullptr) << id;
    EXPECT_STREQ(t->fontName, "MS Sans Serif") << id;
    EXPECT_EQ(t->fontSize, 8) << id;
  }
}
