// The connection settings dialog: addresses with a part above 255 are refused, never wrapped;
// OK stores address and port only, never the login; a blank address keeps the dialog open.
#include "anatomy/dicom_client/DlgDicomServerConnectSet.h"

#include "afx/MessageBox.h"
#include "afx/ProfileSettings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TEST(DlgDicomServerConnectSet, ParseAddress) {
  struct Case {
    const char* text;
    bool ok;
    std::array<uint8_t, 4> bytes;
  };
  const Case cases[] = {
      {"127.0.0.1", true, {127, 0, 0, 1}},     {"255.255.255.255", true, {255, 255, 255, 255}},
      {"0.0.0.0", true, {0, 0, 0, 0}},         {"300.1.2.3", false, {}},
      {"1.2.3.256", false, {}},                {"1.2.3", false, {}},
      {"1.2.3.4.5", false, {}},                {"1..3.4", false, {}},
      {"1.2.3.4.", false, {}},                 {"a.b.c.d", false, {}},
      {"", false, {}},                         {"1.2.3.99999999999", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto got = CDlgDicomServerConnectSet::parseAddress(CString(c.text));
    ASSERT_EQ(got.has_value(), c.ok);
    if (c.ok) EXPECT_EQ(*got, c.bytes);
  }
}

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
    AfxSetMessageBoxHandler(old);
    afx::profile::setFile(std::string());
  }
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
  };
  const Case cases[] = {{nullptr, "127.0.0.1"}, {"10.1.2.3", "10.1.2.3"}, {"300.1.2.3", "0.0.0.0"},
                        {"localhost", "0.0.0.0"}, {"1.2.3.4.5.6.7.8.9", "0.0.0.0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "none");
    if (c.stored) afx::profile::setString(CString("DICOM_CLIENT_QV"), CString("IPADDRESS"), CString(c.stored));
    CDlgDicomServerConnectSet dlg;
    ASSERT_TRUE(dlg.Create(CDlgDicomServerConnectSet::IDD));
    EXPECT_EQ(shownAddress(dlg), CString(c.shown));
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
  QFile ini(dir.path() + "/profile.ini");
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  EXPECT_FALSE(ini.readAll().contains("secret"));
  dlg.DestroyWindow();
}

TEST_F(ConnectSet, BlankOrBadAddressStaysOpenAndStoresNothing) {
  struct Case {
    const char* typed;
    size_t boxes;
  };
  const Case cases[] = {{"", 0}, {"  ", 0}, {"300.1.2.3", 1}, {"1.2.3", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    boxes.clear();
    CDlgDicomServerConnectSet dlg;
    ASSERT_TRUE(dlg.Create(CDlgDicomServerConnectSet::IDD));
    dlg.SetDlgItemText(CDlgDicomServerConnectSet::kAddressEdit, CString(c.typed));
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(boxes.size(), c.boxes);
    EXPECT_EQ(stored("IPADDRESS"), CString("-"));
    EXPECT_EQ(stored("PORT"), CString("-"));
    EXPECT_NE(dlg.GetSafeHwnd(), nullptr);
    dlg.DestroyWindow();
  }
}

}  // namespace
