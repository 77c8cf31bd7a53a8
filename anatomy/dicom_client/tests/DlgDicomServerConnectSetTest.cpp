// The connection settings dialog: the stored address shown in the four fields of the address
// control (a part above 255 refused, never wrapped); OK stores the fields as dotted text and
// the port, never the login; a blank address keeps the dialog open.
#include "anatomy/dicom_client/DlgDicomServerConnectSet.h"

#include "afxui/IPAddress.h"

#include "afx/MessageBox.h"
#include "afx/ProfileSettings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Points the profile at a file in a temporary directory and records message boxes instead of
// showing them, so each test starts with no stored settings and doesn't touch the user's own.
class ConnectSet : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    afx::profile::setFile((dir.path() + "/profile.ini").toStdString());
    old = AfxSetMessageBoxHandler([this](const CString& text, UINT) {
      boxes.push_back(text);
      return IDOK;
    });
  }
  void TearDown() override {
    // The handler captures this fixture and the profile names a file in its directory; both must
    // be let go before the members are destroyed.
    AfxSetMessageBoxHandler(old);
    afx::profile::setFile(std::string());
  }
  // The default "-" tells a key that was never stored from one stored as empty text.
  CString stored(const char* key) { return afx::profile::getString(CString("DICOM_CLIENT_QV"), CString(key), CString("-")); }
  CString shownAddress(CDlgDicomServerConnectSet& dlg) {
    CString text;
    dlg.GetDlgItemText(CDlgDicomServerConnectSet::kAddressEdit, text);
    return text;
  }

  QTemporaryDir dir;
  AfxMessageBoxHandler old;
  std::vector<CString> boxes;
};

TEST_F(ConnectSet, DefaultsAndStoredAddressShown) {
  struct Case {
    const char* stored;
    const char* shown;
    int filled;
  };
  const Case cases[] = {
      {nullptr, "127.0.0.1", 4},   {"10.1.2.3", "10.1.2.3", 4}, {"300.1.2.3", "0.0.0.0", 4},
      {"localhost", "0.0.0.0", 4}, {"1.2.3", "0.0.0.0", 4},      {"1.2.3.4.5.6.7.8.9", "0.0.0.0", 4},
      {"1.2.3.4.5", "1.2.3.4", 4}, {"1.x.3.4", "1.0.3.4", 4},    {"7a.2.3.4", "7.2.3.4", 4},
      {"", "...", 0},  // an empty stored text leaves the control blank
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "none");
    if (c.stored) afx::profile::setString(CString("DICOM_CLIENT_QV"), CString("IPADDRESS"), CString(c.stored));
    CDlgDicomServerConnectSet dlg;
    ASSERT_TRUE(dlg.Create(CDlgDicomServerConnectSet::IDD));
    EXPECT_EQ(shownAddress(dlg), CString(c.shown));
    BYTE b[4];
    EXPECT_EQ(dlg.m_address.GetAddress(b[0], b[1], b[2], b[3]), c.filled);
    EXPECT_EQ(dlg.m_nPort, 999u);
    EXPECT_TRUE(dlg.m_strPassword.IsEmpty());
    dlg.DestroyWindow();
  }
}

TEST_F(ConnectSet, OkStoresAddressAndPortButNoLogin) {
  afx::profile::setString(CString("DICOM_CLIENT_QV"), CString("USER"), CString("reader"));
  CDlgDicomServerConnectSet dlg;
  ASSERT_TRUE(dlg.Create(CDlgDicomServerConnectSet::IDD));
  CString user;
  dlg.GetDlgItemText(CDlgDicomServerConnectSet::kUserEdit, user);
  EXPECT_EQ(user, CString("reader"));
  dlg.SetDlgItemText(CDlgDicomServerConnectSet::kAddressEdit, CString("192.168.10.20"));
  dlg.SetDlgItemText(CDlgDicomServerConnectSet::kPortEdit, CString("4006"));
  dlg.SetDlgItemText(CDlgDicomServerConnectSet::kPasswordEdit, CString("secret"));
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_EQ(stored("IPADDRESS"), CString("192.168.10.20"));
  EXPECT_EQ(stored("PORT"), CString("4006"));
  EXPECT_EQ(dlg.m_strAddress, CString("192.168.10.20"));
  EXPECT_EQ(dlg.m_strPassword, CString("secret"));
  EXPECT_EQ(stored("USER"), CString("reader"));
  // Searches the whole file rather than one key, so the password would be found under whatever
  // name it was written.
  QFile ini(dir.path() + "/profile.ini");
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  EXPECT_FALSE(ini.readAll().contains("secret"));
  dlg.DestroyWindow();
}

TEST_F(ConnectSet, ABlankAddressStaysOpenAndAPartlyFilledOneIsStored) {
  struct Case {
    const char* typed;
    const char* stored;  // "-": nothing stored, the dialog stays open
  };
  // One filled field is enough to store the address, with blanks becoming 0: "..7." gives 0.0.7.0.
  // Three dots alone are four blank fields and count as no address.
  const Case cases[] = {{"", "-"}, {"...", "-"}, {"10.0.0", "10.0.0.0"}, {"..7.", "0.0.7.0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // An empty address makes the control start blank, so just the typed text counts. The "-" put
    // in PORT shows whether OK wrote anything: it survives when the dialog stays open, and
    // otherwise 999 replaces it, the port used when the stored one is not a number.
    afx::profile::setString(CString("DICOM_CLIENT_QV"), CString("IPADDRESS"), CString(""));
    afx::profile::setString(CString("DICOM_CLIENT_QV"), CString("PORT"), CString("-"));
    boxes.clear();
    CDlgDicomServerConnectSet dlg;
    ASSERT_TRUE(dlg.Create(CDlgDicomServerConnectSet::IDD));
    dlg.SetDlgItemText(CDlgDicomServerConnectSet::kAddressEdit, CString(c.typed));
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(boxes.empty());
    const bool open = CString(c.stored) == CString("-");
    EXPECT_EQ(stored("IPADDRESS"), open ? CString("") : CString(c.stored));
    EXPECT_EQ(stored("PORT"), open ? CString("-") : CString("999"));
    dlg.DestroyWindow();
  }
}

}  // namespace
