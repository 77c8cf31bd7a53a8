// The IP address control: four fields that start empty, read as bytes with the count of fields
// filled in, set from bytes or dotted text, and typing that notifies the dialog.
#include "afxui/IPAddress.h"

#include "afxui/DataExchange.h"
#include "afxui/Dialog.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

enum : int { IDD_ADDRESS = 9391, IDC_ADDRESS = 101 };

const afxui::DialogTemplateRegistration registerAddress({
    .id = IDD_ADDRESS,
    .caption = "Address",
    .cx = 120,
    .cy = 40,
    .style = WS_POPUP | WS_CAPTION,
    .controls = {{IDC_ADDRESS, afxui::Control::IPAddress, "", 5, 5, 100, 14}},
});

class CAddressDlg : public CDialog {
 public:
  CAddressDlg() : CDialog(IDD_ADDRESS) {}
  CIPAddressCtrl address;
  int changes = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ADDRESS, address);
  }
  afx_msg void OnChange() { ++changes; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CAddressDlg, CDialog)
  ON_EN_CHANGE(IDC_ADDRESS, &CAddressDlg::OnChange)
END_MESSAGE_MAP()

TEST(IPAddressCtrl, FieldsStartBlankAndReadBackAsSetOrTyped) {
  CAddressDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_ADDRESS));
  EXPECT_NE(dynamic_cast<CIPAddressCtrl*>(dlg.GetDlgItem(IDC_ADDRESS)), nullptr);
  BYTE b[4] = {9, 9, 9, 9};
  EXPECT_TRUE(dlg.address.IsBlank());
  EXPECT_EQ(dlg.address.GetAddress(b[0], b[1], b[2], b[3]), 0);
  EXPECT_EQ((std::vector<int>{b[0], b[1], b[2], b[3]}), (std::vector<int>{0, 0, 0, 0}));

  dlg.address.SetAddress(192, 168, 1, 7);
  EXPECT_EQ(testsupport::textOf(dlg, IDC_ADDRESS), CString("192.168.1.7"));
  DWORD whole = 0;
  EXPECT_EQ(dlg.address.GetAddress(whole), 4);
  EXPECT_EQ(whole, 0xC0A80107u);
  dlg.address.SetAddress(DWORD(0x0A000002));
  EXPECT_EQ(testsupport::textOf(dlg, IDC_ADDRESS), CString("10.0.0.2"));

  // Typed text fills a field per dotted part; a part that is no byte leaves its field empty.
  const struct {
    const char* typed;
    int filled;
    std::vector<int> bytes;
    const char* shown;
  } typed[] = {
      {"1.2.3.4", 4, {1, 2, 3, 4}, "1.2.3.4"},      {"10.0.0", 3, {10, 0, 0, 0}, "10.0.0."},
      {"..7.", 1, {0, 0, 7, 0}, "..7."},            {"300.1.x.255", 2, {0, 1, 0, 255}, ".1..255"},
      {"", 0, {0, 0, 0, 0}, "..."},
  };
  for (const auto& t : typed) {
    SCOPED_TRACE(t.typed);
    const int before = dlg.changes;
    testsupport::typeInto(dlg, IDC_ADDRESS, t.typed);
    EXPECT_EQ(dlg.address.GetAddress(b[0], b[1], b[2], b[3]), t.filled);
    EXPECT_EQ((std::vector<int>{b[0], b[1], b[2], b[3]}), t.bytes);
    EXPECT_EQ(testsupport::textOf(dlg, IDC_ADDRESS), CString(t.shown));
    EXPECT_EQ(dlg.changes, before + 1);  // one change notice for the whole text
  }
  dlg.address.SetAddress(1, 2, 3, 4);
  dlg.address.ClearAddress();
  EXPECT_TRUE(dlg.address.IsBlank());
  dlg.DestroyWindow();
}

}  // namespace
