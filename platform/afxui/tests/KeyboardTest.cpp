// Key routing: real key events in a dialog's controls reach PreTranslateMessage of the control's
// object, the dialog and its parents with the focused control's handle; TRUE swallows the key;
// the dialog keys Enter and Escape; modifier state during a key message. Mouse routing: the left
// button's events reach PreTranslateMessage once each, with the window under the mouse (or the
// capture's) and the client and screen points.
#include "afxui/Keyboard.h"

#include "afxui/Controls.h"
#include "afxui/DataExchange.h"
#include "afxui/Dialog.h"
#include "afxui/MouseInput.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

enum : int {
  IDD_KEYS = 9004,
  IDC_LIST = 201,
  IDC_EDIT = 202,
  IDC_NOTES = 203,
  IDC_APPLY = 204,
  IDC_LABEL = 205,
  IDC_OFF = 206,
};

const afxui::DialogTemplateRegistration registerKeys({
    .id = IDD_KEYS,
    .caption = "Keys",
    .cx = 200,
    .cy = 150,
    .controls = {
        {IDC_LIST, afxui::Control::ListView, "", 5, 5, 120, 80, LVS_REPORT},
        {IDC_EDIT, afxui::Control::Edit, "", 130, 5, 60, 14, ES_AUTOHSCROLL},
        {IDC_NOTES, afxui::Control::Edit, "", 130, 25, 60, 40, ES_MULTILINE | ES_WANTRETURN},
        {IDC_APPLY, afxui::Control::PushButton, "Apply", 130, 70, 60, 14},
        {IDC_LABEL, afxui::Control::Text, "Label", 5, 90, 60, 8},
        {IDC_OFF, afxui::Control::Edit, "", 70, 90, 50, 14, WS_DISABLED},
        {IDOK, afxui::Control::DefPushButton, "OK", 40, 130, 50, 14},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 100, 130, 50, 14},
    }});

// One key message as a PreTranslateMessage saw it, with the modifier state at that time.
struct Seen {
  const char* who;
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool shift;
  bool control;
};

using Log = std::vector<Seen>;
using Swallow = std::function<bool(const MSG&)>;

bool isKey(const MSG& m) { return m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST; }

Seen seen(const char* who, const MSG& m) {
  return {who, m.hwnd, m.message, m.wParam, m.lParam, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0};
}

// A list control object bound to the dialog's list: controls are offered their keys first.
class CKeyList : public CListCtrl {
 public:
  Log* log = nullptr;
  Swallow swallow;
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (log && isKey(*pMsg)) log->push_back(seen("list", *pMsg));
    return swallow && swallow(*pMsg);
  }
};

class CKeyDlg : public CDialog {
 public:
  explicit CKeyDlg(CWnd* parent = nullptr, const char* name = "dialog") : CDialog(IDD_KEYS, parent), m_name(name) {}
  Log log;               // key messages
  Log mouse;             // mouse messages
  Swallow swallow;       // TRUE: the message is swallowed here
  bool callBase = true;  // the rest goes to CDialog::PreTranslateMessage
  CKeyList list;
  CString text;
  int applies = 0;
  int itemChanges = 0;

  BOOL PreTranslateMessage(MSG* pMsg) override {
    (isKey(*pMsg) ? log : mouse).push_back(seen(m_name, *pMsg));
    if (swallow && swallow(*pMsg)) return TRUE;
    return callBase ? CDialog::PreTranslateMessage(pMsg) : FALSE;
  }

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, list);
    DDX_Text(pDX, IDC_EDIT, text);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    list.log = &log;
    list.InsertColumn(0, "Row", LVCFMT_LEFT, 60);
    for (const char* row : {"a", "b", "c"}) list.InsertItem(list.GetItemCount(), row);
    return TRUE;
  }
  afx_msg void OnApply() { ++applies; }
  afx_msg void OnItemChanged(NMHDR*, LRESULT*) { ++itemChanges; }
  DECLARE_MESSAGE_MAP()

 private:
  const char* m_name;
};

BEGIN_MESSAGE_MAP(CKeyDlg, CDialog)
  ON_BN_CLICKED(IDC_APPLY, &CKeyDlg::OnApply)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, &CKeyDlg::OnItemChanged)
END_MESSAGE_MAP()

HWND itemOf(CWnd& dlg, int id) { return dlg.GetDlgItem(id)->GetSafeHwnd(); }

// The messages a dialog saw, without the ones of the bound list object.
Log seenBy(const Log& log, const char* who) {
  Log out;
  for (const Seen& s : log)
    if (CString(s.who) == CString(who)) out.push_back(s);
  return out;
}

}  // namespace

TEST(KeyRouting, AKeyInAControlIsOfferedWithThatControlsHandle) {
  CKeyDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_KEYS));
  testsupport::clickListRow(dlg, IDC_LIST, 0);
  testsupport::pressKey(dlg, IDC_LIST, VK_DOWN);
  // The list's own object first, then its dialog; press then release; an arrow types nothing.
  ASSERT_EQ(dlg.log.size(), 4u);
  EXPECT_STREQ(dlg.log[0].who, "list");
  EXPECT_STREQ(dlg.log[1].who, "dialog");
  for (const Seen& s : dlg.log) EXPECT_EQ(s.hwnd, dlg.list.GetSafeHwnd());
  EXPECT_EQ(dlg.log[1].message, WM_KEYDOWN);
  EXPECT_EQ(dlg.log[1].wParam, VK_DOWN);
  EXPECT_EQ(static_cast<DWORD>(dlg.log[1].lParam), 1u);  // repeat count 1, was up
  EXPECT_EQ(dlg.log[3].message, WM_KEYUP);
  EXPECT_EQ(static_cast<DWORD>(dlg.log[3].lParam), 0xC0000001u);  // was down, released
  // Not swallowed: the list moved on to the next row.
  EXPECT_EQ(testsupport::selectionOf(dlg, IDC_LIST), 1);

  // A letter in the edit box: the edit's handle, its character, and the edit types it.
  dlg.log.clear();
  testsupport::pressKey(dlg, IDC_EDIT, 'Q');
  Log d = seenBy(dlg.log, "dialog");
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0].hwnd, itemOf(dlg, IDC_EDIT));
  EXPECT_NE(d[0].hwnd, dlg.list.GetSafeHwnd());
  EXPECT_EQ(d[0].message, WM_KEYDOWN);
  EXPECT_EQ(d[0].wParam, static_cast<WPARAM>('Q'));
  EXPECT_EQ(d[1].message, WM_CHAR);
  EXPECT_EQ(d[1].wParam, static_cast<WPARAM>('q'));
  EXPECT_EQ(d[2].message, WM_KEYUP);
  EXPECT_TRUE(seenBy(dlg.log, "list").empty());  // the list object is not on the way
  EXPECT_EQ(testsupport::textOf(dlg, IDC_EDIT), CString("q"));
  EXPECT_EQ(testsupport::focusOf(dlg), IDC_EDIT);

  // With no control focused the key is the dialog's own.
  dlg.log.clear();
  testsupport::pressKey(dlg, 0, VK_F5);
  ASSERT_EQ(dlg.log.size(), 2u);
  EXPECT_EQ(dlg.log[0].hwnd, dlg.GetSafeHwnd());
  EXPECT_EQ(dlg.log[0].wParam, VK_F5);
}

TEST(KeyRouting, KeypadDigitsComeWithTheirOwnCodes) {
  CKeyDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_KEYS));
  testsupport::pressKey(dlg, 0, VK_NUMPAD4);
  testsupport::pressKey(dlg, 0, '4');
  Log d = seenBy(dlg.log, "dialog");
  ASSERT_GE(d.size(), 4u);
  EXPECT_EQ(d[0].message, WM_KEYDOWN);
  EXPECT_EQ(d[0].wParam, VK_NUMPAD4);
  Log downs;
  for (const Seen& s : d)
    if (s.message == WM_KEYDOWN) downs.push_back(s);
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[1].wParam, static_cast<WPARAM>('4'));
}

TEST(KeyRouting, TrueSwallowsTheKey) {
  struct Case {
    const char* what;
    int control;
    UINT key;
    UINT swallowed;  // the message the dialog swallows
  };
  const Case cases[] = {
      {"arrow in the list", IDC_LIST, VK_DOWN, WM_KEYDOWN},
      {"backspace in the edit", IDC_EDIT, VK_BACK, WM_KEYDOWN},
      {"character of a letter", IDC_EDIT, 'Z', WM_CHAR},
      {"delete in the edit", IDC_EDIT, VK_DELETE, WM_KEYDOWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CKeyDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_KEYS));
    testsupport::typeInto(dlg, IDC_EDIT, "abc");
    testsupport::clickListRow(dlg, IDC_LIST, 0);
    if (c.key == VK_DELETE) testsupport::pressKey(dlg, IDC_EDIT, VK_HOME);
    const int changes = dlg.itemChanges;
    dlg.swallow = [&](const MSG& m) { return m.message == c.swallowed && m.hwnd == itemOf(dlg, c.control); };
    testsupport::pressKey(dlg, c.control, c.key);
    EXPECT_EQ(testsupport::textOf(dlg, IDC_EDIT), CString("abc"));
    EXPECT_EQ(testsupport::selectionOf(dlg, IDC_LIST), 0);
    EXPECT_EQ(dlg.itemChanges, changes);
    // A swallowed key press brings no character; the release still comes.
    if (c.swallowed == WM_KEYDOWN) {
      for (const Seen& s : dlg.log) EXPECT_NE(s.message, WM_CHAR);
    }
    EXPECT_EQ(dlg.log.back().message, WM_KEYUP);
    // Without swallowing, the same key does its work.
    dlg.swallow = nullptr;
    testsupport::pressKey(dlg, c.control, c.key);
    EXPECT_TRUE(testsupport::textOf(dlg, IDC_EDIT) != CString("abc") || testsupport::selectionOf(dlg, IDC_LIST) == 1);
  }
}

TEST(KeyRouting, TheControlsObjectCanSwallowBeforeTheDialog) {
  CKeyDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_KEYS));
  testsupport::clickListRow(dlg, IDC_LIST, 0);
  dlg.list.swallow = [](const MSG& m) { return m.message == WM_KEYDOWN; };
  testsupport::pressKey(dlg, IDC_LIST, VK_DOWN);
  Log d = seenBy(dlg.log, "dialog");
  ASSERT_EQ(d.size(), 1u);  // only the release reached the dialog
  EXPECT_EQ(d[0].message, WM_KEYUP);
  EXPECT_EQ(testsupport::selectionOf(dlg, IDC_LIST), 0);
}

TEST(KeyRouting, ModifiersComeWithTheKeyMessage) {
  using afxui::input::kAlt;
  using afxui::input::kControl;
  using afxui::input::kShift;
  struct Step {
    UINT message;
    WPARAM wParam;
    bool shift, control;
  };
  struct Case {
    const char* what;
    int control;
    UINT key;
    unsigned modifiers;
    std::vector<Step> steps;
    const char* text;
  };
  const Case cases[] = {
      {"Shift+A in the edit", IDC_EDIT, 'A', kShift,
       {{WM_KEYDOWN, VK_SHIFT, true, false}, {WM_KEYDOWN, 'A', true, false}, {WM_CHAR, 'A', true, false},
        {WM_KEYUP, 'A', true, false}, {WM_KEYUP, VK_SHIFT, false, false}},
       "A"},
      {"Ctrl+Delete in the list", IDC_LIST, VK_DELETE, kControl,
       {{WM_KEYDOWN, VK_CONTROL, false, true}, {WM_KEYDOWN, VK_DELETE, false, true}, {WM_KEYUP, VK_DELETE, false, true},
        {WM_KEYUP, VK_CONTROL, false, false}},
       ""},
      // With Alt: system key messages and no character.
      {"Alt+F in the edit", IDC_EDIT, 'F', kAlt,
       {{WM_SYSKEYDOWN, VK_MENU, false, false}, {WM_SYSKEYDOWN, 'F', false, false}, {WM_SYSKEYUP, 'F', false, false},
        {WM_KEYUP, VK_MENU, false, false}},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CKeyDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_KEYS));
    testsupport::pressKey(dlg, c.control, c.key, c.modifiers);
    Log d = seenBy(dlg.log, "dialog");
    ASSERT_EQ(d.size(), c.steps.size());
    for (size_t i = 0; i < d.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(d[i].message, c.steps[i].message);
      EXPECT_EQ(d[i].wParam, c.steps[i].wParam);
      EXPECT_EQ(d[i].shift, c.steps[i].shift);
      EXPECT_EQ(d[i].control, c.steps[i].control);
    }
    EXPECT_EQ(testsupport::textOf(dlg, IDC_EDIT), CString(c.text));
    // After the keys the modifiers are up again.
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetKeyState(VK_CONTROL), 0);
  }
}

TEST(KeyRouting, EnterAndEscapeEndTheDialog) {
  struct Case {
    const char* what;
    int control;  // 0: the dialog itself
    UINT key;
    INT_PTR result;  // -1: the dialog stays open
    int applies;
  };
  const Case cases[] = {
      {"Enter in an edit", IDC_EDIT, VK_RETURN, IDOK, 0},
      {"Enter in the list", IDC_LIST, VK_RETURN, IDOK, 0},
      {"Enter with nothing focused", 0, VK_RETURN, IDOK, 0},
      {"Enter on a focused push button", IDC_APPLY, VK_RETURN, -1, 1},
      {"Enter in a multi-line edit that wants it", IDC_NOTES, VK_RETURN, -1, 0},
      {"Escape in an edit", IDC_EDIT, VK_ESCAPE, IDCANCEL, 0},
      {"Escape in the list", IDC_LIST, VK_ESCAPE, IDCANCEL, 0},
      {"Escape in a multi-line edit", IDC_NOTES, VK_ESCAPE, IDCANCEL, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CKeyDlg dlg;
    testsupport::DialogScript script;
    script.then([&](CDialog& d) {
      testsupport::typeInto(d, IDC_EDIT, "typed");
      testsupport::pressKey(d, c.control, c.key);
      EXPECT_EQ(d.modalResult(), c.result);
    });
    const INT_PTR result = dlg.DoModal();
    EXPECT_EQ(result, c.result == -1 ? static_cast<INT_PTR>(IDCANCEL) : c.result);  // the script cancels an open one
    EXPECT_EQ(dlg.applies, c.applies);
    EXPECT_EQ(dlg.text, c.result == IDOK ? CString("typed") : CString());
    EXPECT_EQ(script.unfinished(), c.result == -1 ? 1 : 0);
  }
}

TEST(KeyRouting, EnterInAMultiLineEditThatWantsItStartsANewLine) {
  CKeyDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_KEYS));
  testsupport::typeInto(dlg, IDC_NOTES, "one");
  testsupport::pressKey(dlg, IDC_NOTES, VK_END);
  testsupport::pressKey(dlg, IDC_NOTES, VK_RETURN);
  testsupport::pressKey(dlg, IDC_NOTES, '2');
  EXPECT_EQ(testsupport::textOf(dlg, IDC_NOTES), CString("one\r\n2"));
  EXPECT_EQ(dlg.modalResult(), -1);
}

TEST(KeyRouting, EscapeDoesNothingWhileCancelIsDisabled) {
  CKeyDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_KEYS));
  dlg.GetDlgItem(IDCANCEL)->EnableWindow(FALSE);
  testsupport::pressKey(dlg, IDC_EDIT, VK_ESCAPE);
  EXPECT_EQ(dlg.modalResult(), -1);
  dlg.GetDlgItem(IDCANCEL)->EnableWindow(TRUE);
  testsupport::pressKey(dlg, IDC_EDIT, VK_ESCAPE);
  EXPECT_EQ(dlg.modalResult(), IDCANCEL);
  EXPECT_FALSE(dlg.IsWindowVisible());
}

TEST(KeyRouting, AnOwnedDialogsKeysAreOfferedToItsOwnerButNotTakenByIt) {
  CKeyDlg owner(nullptr, "owner");
  ASSERT_TRUE(owner.Create(IDD_KEYS));
  CKeyDlg owned(&owner, "owned");
  ASSERT_TRUE(owned.Create(IDD_KEYS, &owner));
  owned.log.clear();
  owner.log.clear();
  testsupport::pressKey(owned, IDC_EDIT, 'K');
  Log o = seenBy(owner.log, "owner");
  ASSERT_EQ(o.size(), 3u);  // after the owned dialog let it through
  EXPECT_EQ(o[0].hwnd, itemOf(owned, IDC_EDIT));
  EXPECT_EQ(seenBy(owned.log, "owned").size(), 3u);

  // An owned dialog that keeps Enter and Escape from its own dialog keys: the owner does not
  // end itself for keys of another window.
  owned.callBase = false;
  testsupport::pressKey(owned, IDC_EDIT, VK_RETURN);
  testsupport::pressKey(owned, IDC_EDIT, VK_ESCAPE);
  EXPECT_EQ(owner.modalResult(), -1);
  EXPECT_EQ(owned.modalResult(), -1);
  // An owner that swallows everything sees the owned dialog's keys before Qt does.
  owner.swallow = [](const MSG&) { return true; };
  testsupport::pressKey(owned, IDC_EDIT, 'X');
  EXPECT_EQ(testsupport::textOf(owned, IDC_EDIT), CString("k"));
}

TEST(KeyRouting, KeysOnlyWhereAUserCanPressThem) {
  CKeyDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_KEYS));
  EXPECT_FALSE(afxui::input::pressKey(dlg, IDC_LABEL, 'A'));   // a label takes no focus
  EXPECT_FALSE(afxui::input::pressKey(dlg, IDC_OFF, 'A'));     // disabled
  EXPECT_FALSE(afxui::input::pressKey(dlg, 999, 'A'));         // no such control
  EXPECT_FALSE(afxui::input::pressKey(dlg, IDC_EDIT, 0xE5));   // no key with that code
  EXPECT_TRUE(dlg.log.empty());
  CKeyDlg never;
  EXPECT_FALSE(afxui::input::pressKey(never, IDC_EDIT, 'A'));  // no window
}

TEST(MouseRouting, TheLeftButtonsEventsAreOfferedOnceWithTheWindowAndItsPoints) {
  CKeyDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_KEYS));
  dlg.ShowWindow(SW_SHOW);
  CWnd* apply = dlg.GetDlgItem(IDC_APPLY);
  ASSERT_NE(apply, nullptr);
  ASSERT_TRUE(afxui::input::mouseDown(*apply, CPoint(4, 3)));
  ASSERT_TRUE(afxui::input::mouseUp(*apply, CPoint(4, 3)));
  // Each event once, though the button and the dialog both see it go by.
  ASSERT_EQ(dlg.mouse.size(), 2u);
  EXPECT_EQ(dlg.mouse[0].message, WM_LBUTTONDOWN);
  EXPECT_EQ(dlg.mouse[0].wParam, MK_LBUTTON);
  EXPECT_EQ(dlg.mouse[1].message, WM_LBUTTONUP);
  for (const Seen& s : dlg.mouse) {
    EXPECT_EQ(s.hwnd, apply->GetSafeHwnd());
    EXPECT_EQ(pointFromLParam(s.lParam), CPoint(4, 3));
  }
  EXPECT_TRUE(dlg.log.empty());  // no key message among them
  EXPECT_EQ(dlg.applies, 1);     // not swallowed: the button was clicked

  // The screen point comes with the message; while a window holds the capture, the messages
  // carry its handle and its client point.
  MSG last{};
  dlg.swallow = [&](const MSG& m) {
    last = m;
    return false;
  };
  dlg.mouse.clear();
  dlg.SetCapture();
  afxui::input::mouseMove(dlg, CPoint(12, 9));
  ReleaseCapture();
  ASSERT_EQ(dlg.mouse.size(), 1u);
  EXPECT_EQ(last.message, WM_MOUSEMOVE);
  EXPECT_EQ(last.hwnd, dlg.GetSafeHwnd());
  EXPECT_EQ(pointFromLParam(last.lParam), CPoint(12, 9));
  CPoint screen(12, 9);
  dlg.ClientToScreen(&screen);
  EXPECT_EQ(CPoint(last.pt.x, last.pt.y), screen);
}

TEST(MouseRouting, TrueSwallowsTheMouseMessage) {
  CKeyDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_KEYS));
  dlg.ShowWindow(SW_SHOW);
  dlg.swallow = [](const MSG& m) { return m.message == WM_LBUTTONDOWN; };
  CWnd* apply = dlg.GetDlgItem(IDC_APPLY);
  ASSERT_NE(apply, nullptr);
  afxui::input::mouseDown(*apply, CPoint(4, 3));
  afxui::input::mouseUp(*apply, CPoint(4, 3));
  EXPECT_EQ(dlg.applies, 0);  // the button never saw its press
  ASSERT_EQ(dlg.mouse.size(), 2u);
  EXPECT_EQ(dlg.mouse[1].message, WM_LBUTTONUP);
}
