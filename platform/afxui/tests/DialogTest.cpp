// Modal dialogs from templates: data exchange of every kind, MFC's failure messages, OK/Cancel,
// keyboard and close box, message-map routing and dialog units.
#include "afxui/Dialog.h"

#include "afxui/Controls.h"
#include "afxui/DC.h"
#include "afxui/DataExchange.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace {

using testsupport::DialogScript;
using testsupport::MessageBoxRecorder;

enum : int {
  IDD_EXCHANGE = 9001,
  IDC_NAME = 101,
  IDC_COUNT = 102,
  IDC_MASK = 103,
  IDC_BIG = 104,
  IDC_X = 105,
  IDC_FLAG = 106,
  IDC_KIND = 107,
  IDC_LABEL = 108,
  IDC_GAIN = 109,
  IDC_FIRST_RADIO = 110,
  IDC_SECOND_RADIO = 111,
  IDC_HIDDEN = 112,
};

const afxui::DialogTemplateRegistration registerExchange({
    .id = IDD_EXCHANGE,
    .caption = "Exchange Everything",
    .cx = 200,
    .cy = 160,
    .controls = {
        {IDOK, afxui::Control::DefPushButton, "OK", 40, 140, 50, 14},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 100, 140, 50, 14},
        {IDC_STATIC, afxui::Control::Text, "Name", 7, 9, 45, 8},
        {IDC_NAME, afxui::Control::Edit, "", 59, 7, 78, 14, ES_AUTOHSCROLL},
        {IDC_COUNT, afxui::Control::Edit, "", 59, 24, 78, 14},
        {IDC_MASK, afxui::Control::Edit, "", 59, 41, 78, 14},
        {IDC_BIG, afxui::Control::Edit, "", 59, 58, 78, 14},
        {IDC_X, afxui::Control::Edit, "", 59, 75, 78, 14},
        {IDC_FLAG, afxui::Control::CheckBox, "Flag", 7, 92, 45, 10},
        {IDC_KIND, afxui::Control::DropDownList, "", 59, 92, 78, 60},
        {IDC_LABEL, afxui::Control::DropDown, "", 59, 109, 78, 60},
        {IDC_GAIN, afxui::Control::Edit, "", 140, 7, 50, 14},
        {IDC_FIRST_RADIO, afxui::Control::RadioButton, "First", 140, 30, 50, 10, WS_GROUP},
        {IDC_SECOND_RADIO, afxui::Control::RadioButton, "Second", 140, 45, 50, 10},
        {IDC_HIDDEN, afxui::Control::Edit, "", 140, 60, 50, 14, WS_GROUP, true},
    }});

// Exchanges one member of each kind, in this order.
class CExchangeDlg : public CDialogEx {
  DECLARE_DYNAMIC(CExchangeDlg)
 public:
  explicit CExchangeDlg(CWnd* parent = nullptr) : CDialogEx(IDD_EXCHANGE, parent) {}
  CString name = "Nasion";
  int count = -5;
  UINT mask = 0xFFFFFFFF;
  long long big = 1LL << 40;
  double x = 1.5;
  int flag = 1;
  int kind = 2;
  CString label = "beta";
  double gain = 2.5;
  int radio = 1;
  CComboBox kindCombo;
  int okPresses = 0;
  int nameChanges = 0;
  int kindChanges = 0;
  int flagClicks = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KIND, kindCombo);
    DDX_Text(pDX, IDC_NAME, name);
    DDX_Text(pDX, IDC_COUNT, count);
    DDX_Text(pDX, IDC_MASK, mask);
    DDX_Text(pDX, IDC_BIG, big);
    DDX_Text(pDX, IDC_X, x);
    DDX_Check(pDX, IDC_FLAG, flag);
    DDX_CBIndex(pDX, IDC_KIND, kind);
    DDX_CBString(pDX, IDC_LABEL, label);
    DDX_Text(pDX, IDC_GAIN, gain);
    DDV_MinMaxDouble(pDX, gain, 0.0, 10.0);
    DDX_Radio(pDX, IDC_FIRST_RADIO, radio);
  }
  BOOL OnInitDialog() override {
    CDialogEx::OnInitDialog();  // binds kindCombo before the lists are filled
    for (const char* k : {"EEG", "MEG", "MCG"}) kindCombo.AddString(k);
    auto* labels = static_cast<CComboBox*>(GetDlgItem(IDC_LABEL));
    for (const char* l : {"alpha", "beta", "gamma"}) labels->AddString(l);
    UpdateData(FALSE);
    return TRUE;
  }
  void OnOK() override {
    ++okPresses;
    CDialogEx::OnOK();
  }
  afx_msg void OnNameChange() { ++nameChanges; }
  afx_msg void OnKindChange() { ++kindChanges; }
  afx_msg void OnFlag() { ++flagClicks; }
  DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNAMIC(CExchangeDlg, CDialogEx)

BEGIN_MESSAGE_MAP(CExchangeDlg, CDialogEx)
  ON_EN_CHANGE(IDC_NAME, &CExchangeDlg::OnNameChange)
  ON_CBN_SELCHANGE(IDC_KIND, &CExchangeDlg::OnKindChange)
  ON_BN_CLICKED(IDC_FLAG, &CExchangeDlg::OnFlag)
END_MESSAGE_MAP()

TEST(DialogExchange, ShowsEveryFieldAndReadsTheEditsBackOnOk) {
  CExchangeDlg dlg;
  DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_TRUE(d.IsWindowVisible());
    EXPECT_EQ(testsupport::textOf(d, IDC_NAME), CString("Nasion"));
    EXPECT_EQ(testsupport::textOf(d, IDC_COUNT), CString("-5"));
    EXPECT_EQ(testsupport::textOf(d, IDC_MASK), CString("4294967295"));
    EXPECT_EQ(testsupport::textOf(d, IDC_BIG), CString("1099511627776"));
    EXPECT_EQ(testsupport::textOf(d, IDC_X), CString("1.5"));
    EXPECT_EQ(testsupport::checkOf(d, IDC_FLAG), BST_CHECKED);
    EXPECT_EQ(testsupport::selectionOf(d, IDC_KIND), 2);
    EXPECT_EQ(testsupport::textOf(d, IDC_LABEL), CString("beta"));
    EXPECT_EQ(testsupport::checkOf(d, IDC_SECOND_RADIO), BST_CHECKED);
    EXPECT_EQ(testsupport::checkOf(d, IDC_FIRST_RADIO), BST_UNCHECKED);

    testsupport::typeInto(d, IDC_NAME, "Left ear");
    testsupport::typeInto(d, IDC_COUNT, " 42 ");
    testsupport::typeInto(d, IDC_MASK, "255");
    testsupport::typeInto(d, IDC_BIG, "-9000000000");
    testsupport::typeInto(d, IDC_X, "-2.25e-3");
    testsupport::setChecked(d, IDC_FLAG, BST_UNCHECKED);
    testsupport::chooseItem(d, IDC_KIND, 0);
    testsupport::typeInto(d, IDC_LABEL, "delta");
    testsupport::typeInto(d, IDC_GAIN, "10");
    testsupport::clickButton(d, IDC_FIRST_RADIO);
    testsupport::clickButton(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(script.runs(), 1);
  EXPECT_EQ(script.captions()[0], CString("Exchange Everything"));
  EXPECT_EQ(dlg.name, CString("Left ear"));
  EXPECT_EQ(dlg.count, 42);
  EXPECT_EQ(dlg.mask, 255u);
  EXPECT_EQ(dlg.big, -9000000000LL);
  EXPECT_DOUBLE_EQ(dlg.x, -2.25e-3);
  EXPECT_EQ(dlg.flag, 0);
  EXPECT_EQ(dlg.kind, 0);
  EXPECT_EQ(dlg.label, CString("delta"));
  EXPECT_DOUBLE_EQ(dlg.gain, 10.0);
  EXPECT_EQ(dlg.radio, 0);
  EXPECT_EQ(dlg.okPresses, 1);
  // After the modal run the window and the bound control are gone; calls on them are harmless.
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  EXPECT_EQ(dlg.kindCombo.m_hWnd, nullptr);
  EXPECT_EQ(dlg.kindCombo.GetCount(), CB_ERR);
}

// A value that fifteen digits give back exactly (one typed, a round one) shows as it is; the
// result of a computation (a time from a sampling rate, a third) shows six significant digits,
// or three decimals when it is large, and a field left as shown keeps the whole value.
TEST(DialogExchange, DoublesAreShownWithTheDigitsTheyNeed) {
  struct Case {
    double value;
    const char* shown;
  } cases[] = {
      {0.1, "0.1"},
      {-2.0, "-2"},
      {1e-20, "1e-20"},
      {3.14159265358979, "3.14159265358979"},
      {1234567.89, "1234567.89"},
      {1.0 / 3.0, "0.333333"},
      {4800.0 / 1201.0, "3.99667"},
      {1000.0 / 1200.0, "0.833333"},
      {600000.0 + 5.0 / 6.0, "600000.833"},
      {1.0 / 3e7, "3.33333e-08"},
      {123456789012345678.0, "1.23456789012346e+17"},
  };
  for (const Case& c : cases) {
    CExchangeDlg dlg;
    dlg.x = c.value;
    DialogScript script;
    CString shown;
    double kept = 0;
    script.then([&](CDialog& d) {
      shown = testsupport::textOf(d, IDC_X);
      EXPECT_TRUE(d.UpdateData(TRUE));
      kept = dlg.x;
      testsupport::clickButton(d, IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(shown, CString(c.shown)) << c.value;
    EXPECT_EQ(kept, c.value) << "the value shown changed by being read back: " << c.value;
    EXPECT_EQ(afxui::realFieldText(c.value, 15), CString(c.shown));
  }
  // What the user types is taken as typed, and shown so afterwards.
  CExchangeDlg dlg;
  dlg.x = 1000.0 / 1200.0;
  DialogScript script;
  script.then([&](CDialog& d) {
    testsupport::typeInto(d, IDC_X, "0.8333");
    EXPECT_TRUE(d.UpdateData(TRUE));
    EXPECT_EQ(dlg.x, 0.8333);
    EXPECT_TRUE(d.UpdateData(FALSE));
    EXPECT_EQ(testsupport::textOf(d, IDC_X), CString("0.8333"));
    testsupport::clickButton(d, IDCANCEL);
  });
  dlg.DoModal();
}

// A field that does not parse: MFC's message, the dialog stays open, the focus is on the field,
// members exchanged before it took the typed values, later ones kept theirs.
TEST(DialogExchange, BadFieldKeepsTheDialogOpenWithMfcsMessage) {
  struct Case {
    int id;
    const char* typed;
    const char* message;
  } cases[] = {
      {IDC_COUNT, "abc", "Please enter an integer."},
      {IDC_COUNT, "12abc", "Please enter an integer."},
      {IDC_COUNT, "99999999999", "Please enter an integer."},  // beyond int: refused, not clipped
      {IDC_COUNT, "", "Please enter an integer."},
      {IDC_MASK, "-1", "Please enter a positive integer."},
      {IDC_MASK, "4294967296", "Please enter a positive integer."},
      {IDC_BIG, "1.5", "Please enter an integer."},
      {IDC_X, "1,5", "Please enter a number."},
      {IDC_X, "nan", "Please enter a number."},
      {IDC_X, "1e999", "Please enter a number."},
      {IDC_GAIN, "10.5", "Please enter a number between 0 and 10."},
      {IDC_GAIN, "-1", "Please enter a number between 0 and 10."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " in " + std::to_string(c.id));
    CExchangeDlg dlg;
    MessageBoxRecorder boxes;
    DialogScript script;
    script.then([&](CDialog& d) {
      testsupport::typeInto(d, IDC_NAME, "Changed");
      testsupport::typeInto(d, c.id, c.typed);
      testsupport::clickButton(d, IDOK);
      EXPECT_TRUE(::IsWindow(d.m_hWnd));
      EXPECT_EQ(d.modalResult(), -1);  // still open
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last(), CString(c.message));
      EXPECT_EQ(testsupport::focusOf(d), c.id);
      EXPECT_EQ(dlg.name, CString("Changed"));  // exchanged before the failing field
      EXPECT_EQ(dlg.radio, 1);                  // after it: untouched
      EXPECT_EQ(dlg.flag, 1);
      testsupport::clickButton(d, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.okPresses, 1);
  }
}

TEST(DialogExchange, UpdateDataReportsTheFailureAndAFixedFieldThenPasses) {
  CExchangeDlg dlg;
  MessageBoxRecorder boxes;
  DialogScript script;
  script.then([&](CDialog& d) {
    testsupport::typeInto(d, IDC_X, "oops");
    EXPECT_FALSE(d.UpdateData(TRUE));
    EXPECT_DOUBLE_EQ(dlg.x, 1.5);
    // Writing the members back puts valid numbers into the controls again.
    EXPECT_TRUE(d.UpdateData(FALSE));
    EXPECT_EQ(testsupport::textOf(d, IDC_X), CString("1.5"));
    EXPECT_TRUE(d.UpdateData(TRUE));
    testsupport::clickButton(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Please enter a number.")});
}

TEST(DialogExchange, CancelLeavesTheFieldsAsTheyWere) {
  CExchangeDlg dlg;
  DialogScript script;
  script.then([](CDialog& d) {
    testsupport::typeInto(d, IDC_NAME, "Other");
    testsupport::typeInto(d, IDC_COUNT, "7");
    testsupport::setChecked(d, IDC_FLAG, BST_UNCHECKED);
    testsupport::clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.name, CString("Nasion"));
  EXPECT_EQ(dlg.count, -5);
  EXPECT_EQ(dlg.flag, 1);
  EXPECT_EQ(dlg.okPresses, 0);
}

TEST(DialogExchange, KeyboardAndCloseBoxEndTheDialogLikeTheButtons) {
  struct Case {
    const char* what;
    bool (*act)(CWnd&);
    INT_PTR result;
  } cases[] = {
      {"enter", afxui::input::pressEnter, IDOK},
      {"escape", afxui::input::pressEscape, IDCANCEL},
      {"close box", afxui::input::closeBox, IDCANCEL},
  };
  for (const Case& c : cases) {
    CExchangeDlg dlg;
    DialogScript script;
    script.then([&c](CDialog& d) {
      testsupport::typeInto(d, IDC_COUNT, "3");
      EXPECT_TRUE(c.act(d));
    });
    EXPECT_EQ(dlg.DoModal(), c.result) << c.what;
    EXPECT_EQ(dlg.count, c.result == IDOK ? 3 : -5) << c.what;
    EXPECT_EQ(script.unfinished(), 0);
  }
}

TEST(DialogExchange, AStepThatLeavesTheDialogOpenCancelsIt) {
  CExchangeDlg dlg;
  DialogScript script;
  script.then([](CDialog& d) { testsupport::typeInto(d, IDC_COUNT, "3"); });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(script.unfinished(), 1);
  EXPECT_EQ(dlg.count, -5);
}

// While a data exchange runs, the dialog gets no notification from its controls: showing new
// values does not run the change handlers that would read the fields back. Outside of it a
// program's change of an edit's text notifies as before.
TEST(DialogMessages, ADataExchangeLocksTheControlsNotificationsOut) {
  CExchangeDlg dlg;
  DialogScript script;
  script.then([&dlg](CDialog& d) {
    const int before = dlg.nameChanges;
    dlg.name = "Left ear";
    EXPECT_TRUE(d.UpdateData(FALSE));
    EXPECT_EQ(testsupport::textOf(d, IDC_NAME), CString("Left ear"));
    EXPECT_EQ(dlg.nameChanges, before);
    // Reading back sends nothing either, and the lock ends with the exchange.
    EXPECT_TRUE(d.UpdateData(TRUE));
    EXPECT_EQ(dlg.nameChanges, before);
    d.GetDlgItem(IDC_NAME)->SetWindowText(CString("Right ear"));
    EXPECT_EQ(dlg.nameChanges, before + 1);
    testsupport::typeInto(d, IDC_NAME, "typed");
    EXPECT_EQ(dlg.nameChanges, before + 2);
    // A failed exchange ends the lock too.
    testsupport::typeInto(d, IDC_COUNT, "many");
    {
      MessageBoxRecorder boxes;
      EXPECT_FALSE(d.UpdateData(TRUE));
      EXPECT_EQ(boxes.last(), CString("Please enter an integer."));
    }
    testsupport::typeInto(d, IDC_NAME, "again");
    EXPECT_EQ(dlg.nameChanges, before + 3);
    testsupport::clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST(DialogMessages, NotificationsComeFromTheUserNotFromTheProgram) {
  CExchangeDlg dlg;
  DialogScript script;
  script.then([&dlg](CDialog& d) {
    // Filling and setting the controls in OnInitDialog sent nothing.
    EXPECT_EQ(dlg.kindChanges, 0);
    EXPECT_EQ(dlg.flagClicks, 0);
    int namesBefore = dlg.nameChanges;
    dlg.kindCombo.SetCurSel(1);
    static_cast<CButton*>(d.GetDlgItem(IDC_FLAG))->SetCheck(BST_UNCHECKED);
    EXPECT_EQ(dlg.kindChanges, 0);
    EXPECT_EQ(dlg.flagClicks, 0);
    testsupport::chooseItem(d, IDC_KIND, CString("MCG"));
    testsupport::clickButton(d, IDC_FLAG);
    testsupport::typeInto(d, IDC_NAME, "typed");
    EXPECT_EQ(dlg.kindChanges, 1);
    EXPECT_EQ(dlg.kindCombo.GetCurSel(), 2);
    EXPECT_EQ(dlg.flagClicks, 1);
    EXPECT_EQ(testsupport::checkOf(d, IDC_FLAG), BST_CHECKED);
    EXPECT_EQ(dlg.nameChanges, namesBefore + 1);
    // Setting the same text again through data exchange does not count as a change.
    dlg.name = "typed";
    d.UpdateData(FALSE);
    EXPECT_EQ(dlg.nameChanges, namesBefore + 1);
    testsupport::clickButton(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.kind, 2);
}

TEST(DialogMessages, DisabledAndHiddenControls) {
  CExchangeDlg dlg;
  DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_FALSE(afxui::input::isShown(d, IDC_HIDDEN));
    EXPECT_FALSE(d.GetDlgItem(IDC_HIDDEN)->IsWindowVisible());
    d.GetDlgItem(IDC_HIDDEN)->ShowWindow(SW_SHOW);
    EXPECT_TRUE(afxui::input::isShown(d, IDC_HIDDEN));
    EXPECT_FALSE(d.GetDlgItem(IDC_COUNT)->EnableWindow(FALSE));  // was enabled
    EXPECT_FALSE(afxui::input::typeText(d, IDC_COUNT, "5"));     // a user cannot type there
    EXPECT_TRUE(d.GetDlgItem(IDC_COUNT)->EnableWindow(TRUE));   // was disabled
    EXPECT_EQ(d.GetDlgItem(9999), nullptr);
    testsupport::clickButton(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST(DialogItems, TextAndIntegerHelpersOfCWnd) {
  CExchangeDlg dlg;
  DialogScript script;
  script.then([](CDialog& d) {
    d.SetDlgItemInt(IDC_COUNT, static_cast<UINT>(-12));
    EXPECT_EQ(d.GetDlgItemText(IDC_COUNT), CString("-12"));
    BOOL ok = FALSE;
    EXPECT_EQ(static_cast<int>(d.GetDlgItemInt(IDC_COUNT, &ok)), -12);
    EXPECT_TRUE(ok);
    d.SetDlgItemText(IDC_COUNT, "x1");
    EXPECT_EQ(d.GetDlgItemInt(IDC_COUNT, &ok), 0u);
    EXPECT_FALSE(ok);
    d.SetDlgItemInt(IDC_MASK, 4000000000u, FALSE);
    EXPECT_EQ(d.GetDlgItemInt(IDC_MASK, &ok, FALSE), 4000000000u);
    d.SetWindowText("Renamed");
    CString caption;
    d.GetWindowText(caption);
    EXPECT_EQ(caption, CString("Renamed"));
    d.CheckRadioButton(IDC_FIRST_RADIO, IDC_SECOND_RADIO, IDC_FIRST_RADIO);
    EXPECT_EQ(d.GetCheckedRadioButton(IDC_FIRST_RADIO, IDC_SECOND_RADIO), IDC_FIRST_RADIO);
    EXPECT_EQ(d.GetDlgItem(IDC_NAME)->GetDlgCtrlID(), IDC_NAME);
    EXPECT_EQ(d.GetDlgItem(IDC_NAME)->GetParent(), &d);
    testsupport::clickButton(d, IDCANCEL);
  });
  dlg.DoModal();
}

TEST(DialogClasses, RunTimeClassesFollowMfc) {
  CExchangeDlg dlg;
  EXPECT_TRUE(dlg.IsKindOf(RUNTIME_CLASS(CDialogEx)));
  EXPECT_TRUE(dlg.IsKindOf(RUNTIME_CLASS(CDialog)));
  EXPECT_TRUE(dlg.IsKindOf(RUNTIME_CLASS(CWnd)));
  EXPECT_FALSE(dlg.IsKindOf(RUNTIME_CLASS(CListCtrl)));
  EXPECT_STREQ(dlg.GetRuntimeClass()->m_lpszClassName, "CExchangeDlg");
}

TEST(DialogTemplates, UnknownTemplateFailsAndDuplicatesAreRefused) {
  CDialog dlg(4242);
  EXPECT_EQ(dlg.DoModal(), -1);
  EXPECT_FALSE(dlg.Create(4242));
  afxui::DialogTemplate copy = *afxui::findDialogTemplate(IDD_EXCHANGE);
  EXPECT_TRUE(afxui::registerDialogTemplate(copy));  // the same template again is harmless
  copy.caption = "Another dialog";
  EXPECT_FALSE(afxui::registerDialogTemplate(copy));
  EXPECT_STREQ(afxui::findDialogTemplate(IDD_EXCHANGE)->caption, "Exchange Everything");
}

TEST(DialogUnits, ConvertWithTheBaseUnitsOfTheDialogFont) {
  EXPECT_EQ(afxui::mapFontFamily("MS Shell Dlg"), CString("Liberation Sans"));
  EXPECT_EQ(afxui::mapFontFamily("Courier New"), CString("Liberation Mono"));
  afxui::DialogBaseUnits units = afxui::dialogBaseUnits("MS Shell Dlg", 8);
  // Windows gives 6 x 13 for its 8-point dialog font; the metric-compatible font is close.
  EXPECT_GE(units.cx, 5);
  EXPECT_LE(units.cx, 7);
  EXPECT_GE(units.cy, 12);
  EXPECT_LE(units.cy, 15);
  afxui::DialogBaseUnits big = afxui::dialogBaseUnits("MS Shell Dlg", 16);
  EXPECT_GT(big.cx, units.cx);
  EXPECT_GT(big.cy, units.cy);
  CRect px = afxui::dialogUnitsToPixels(CRect(4, 8, 8, 16), afxui::DialogBaseUnits{6, 13});
  EXPECT_EQ(px, CRect(6, 13, 12, 26));
  // MulDiv rounding: 190 * 6 / 4 = 285, 139 * 13 / 8 = 225.875 -> 226.
  EXPECT_EQ(afxui::dialogUnitsToPixels(CRect(0, 0, 190, 139), afxui::DialogBaseUnits{6, 13}), CRect(0, 0, 285, 226));

  CExchangeDlg dlg;
  DialogScript script;
  script.then([&units](CDialog& d) {
    CRect client;
    d.GetClientRect(&client);
    EXPECT_EQ(client.Width(), afxui::dialogUnitsToPixels(CRect(0, 0, 200, 0), units).right);
    EXPECT_EQ(client.Height(), afxui::dialogUnitsToPixels(CRect(0, 0, 0, 160), units).bottom);
    CRect edit;
    d.GetDlgItem(IDC_NAME)->GetWindowRect(&edit);
    d.ScreenToClient(&edit);
    CRect expected(59, 7, 59 + 78, 7 + 14);
    d.MapDialogRect(&expected);
    EXPECT_NEAR(edit.left, expected.left, 1);
    EXPECT_NEAR(edit.top, expected.top, 1);
    EXPECT_NEAR(edit.Width(), expected.Width(), 1);
    EXPECT_NEAR(edit.Height(), expected.Height(), 1);
    testsupport::clickButton(d, IDCANCEL);
  });
  dlg.DoModal();
}

}  // namespace

TEST(DialogThreads, AWorkerCannotMakeAWindowAndTheUserInterfaceThreadStillCan) {
  CExchangeDlg fromWorker;
  BOOL made = TRUE;
  std::thread worker([&] { made = fromWorker.Create(IDD_EXCHANGE, nullptr); });
  worker.join();
  EXPECT_FALSE(made);
  EXPECT_EQ(fromWorker.GetSafeHwnd(), nullptr);
  CExchangeDlg here;
  ASSERT_TRUE(here.Create(IDD_EXCHANGE, nullptr));
  EXPECT_NE(here.GetSafeHwnd(), nullptr);
  here.DestroyWindow();
}

// Our font is wider than the one the templates were measured in: a caption that does not fit
// its control takes the free room beside it (never a neighbour's), and where that is not
// enough it is set smaller, so that no caption is cut. Labels of two lines and more wrap as
// before.
TEST(DialogCaptions, EveryCaptionFitsItsControl) {
  using afxui::Control;
  enum { kFree = 201, kTight, kNeighbour, kRight, kLeftOfRight, kTwoLines, kButton, kNextButton };
  CDialog dlg(afxui::DialogTemplate{
      .id = 0,
      .caption = "Captions",
      .cx = 240,
      .cy = 120,
      .style = WS_POPUP | WS_CAPTION,
      .controls = {
          {kFree, Control::Text, "Visible Channels", 7, 7, 30, 8},
          {kTight, Control::CheckBox, "Good Channel", 7, 24, 56, 10},
          {kNeighbour, Control::CheckBox, "Visible Channels", 64, 24, 90, 10},
          {kLeftOfRight, Control::Edit, "", 7, 40, 40, 12},
          {kRight, Control::RightText, "Start Point", 80, 42, 20, 8},
          {kTwoLines, Control::Text, "A note that is written over two lines of its label", 7, 60, 60, 18},
          {kButton, Control::PushButton, "Backward...", 7, 90, 40, 14},
          {kNextButton, Control::PushButton, "Stop", 48, 90, 30, 14},
      }});
  ASSERT_TRUE(dlg.Create(0u));
  auto rectOf = [&](int id) {
    CRect r;
    dlg.GetDlgItem(id)->GetWindowRect(&r);
    dlg.ScreenToClient(&r);
    return r;
  };
  const CRect unitsTwoLines = rectOf(kTwoLines);
  // The text's width in the control's own font, with the box of a check box.
  auto textWidth = [&](int id) {
    CWnd* w = dlg.GetDlgItem(id);
    CString text;
    w->GetWindowText(text);
    CClientDC dc(w);
    CFont* old = dc.SelectObject(w->GetFont());
    const int width = dc.GetTextExtent(text).cx;
    dc.SelectObject(old);
    return width;
  };
  auto heightOf = [&](int id) {
    LOGFONT f{};
    dlg.GetDlgItem(id)->GetFont()->GetLogFont(&f);
    return std::abs(f.lfHeight);
  };
  struct Case {
    int id;
    int besideText;  // what the control shows beside its text
  } cases[] = {{kFree, 0}, {kTight, 14}, {kNeighbour, 14}, {kRight, 0}, {kButton, 6}, {kNextButton, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_LE(textWidth(c.id) + c.besideText, rectOf(c.id).Width()) << "the caption is cut";
  }
  // None runs over another.
  const int all[] = {kFree, kTight, kNeighbour, kLeftOfRight, kRight, kTwoLines, kButton, kNextButton};
  for (int a : all)
    for (int b : all)
      if (a < b) EXPECT_FALSE(CRect().IntersectRect(rectOf(a), rectOf(b))) << a << " and " << b;
  // The right-aligned label grew to the left; the two-line label kept its place; where there
  // was room the font stayed, where not it is smaller.
  const CRect units = afxui::dialogUnitsToPixels(CRect(80, 42, 20, 8), afxui::dialogBaseUnits("MS Shell Dlg", 8));
  EXPECT_EQ(rectOf(kRight).right, units.left + units.right);
  EXPECT_LT(rectOf(kRight).left, units.left);
  EXPECT_EQ(rectOf(kTwoLines), unitsTwoLines);
  EXPECT_EQ(heightOf(kFree), heightOf(kNeighbour));
  EXPECT_LT(heightOf(kTight), heightOf(kNeighbour));
  EXPECT_LT(heightOf(kButton), heightOf(kNextButton));
  dlg.DestroyWindow();
}

namespace {

// The child under a point: the control whose rectangle holds it (a hidden one too), the dialog
// itself between controls, nothing outside.
TEST(DialogChildren, TheChildUnderAPoint) {
  CExchangeDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_EXCHANGE, nullptr));
  const auto centre = [&](int id) {
    CRect r;
    dlg.GetDlgItem(id)->GetWindowRect(&r);
    dlg.ScreenToClient(&r);
    return CPoint(r.CenterPoint());
  };
  for (int id : {int(IDC_NAME), int(IDOK), int(IDC_FLAG), int(IDC_HIDDEN)})
    EXPECT_EQ(dlg.ChildWindowFromPoint(centre(id)), dlg.GetDlgItem(id)) << id;
  CRect name;
  dlg.GetDlgItem(IDC_NAME)->GetWindowRect(&name);
  dlg.ScreenToClient(&name);
  EXPECT_EQ(dlg.ChildWindowFromPoint(CPoint(name.left - 2, name.bottom + 1)), &dlg);
  EXPECT_EQ(dlg.ChildWindowFromPoint(CPoint(-5, -5)), nullptr);
  dlg.DestroyWindow();
}

}  // namespace
