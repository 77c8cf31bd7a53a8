// The rich-edit control and pop-up menus: selection and line ends, clipboard messages,
// read-only state, background colour, menu templates and command delivery.
#include "afxui/RichEdit.h"

#include "afxui/DataExchange.h"
#include "afxui/Dialog.h"
#include "afxui/Menu.h"
#include "testsupport/MenuAnswer.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using testsupport::MenuAnswer;

// The menu rows use id 0 for sub-menus and separators, and the answer 0 stands for a dismissed
// menu, so a real command needs a non-zero id.
enum : UINT {
  IDD_RICH = 9301,
  IDC_RICH = 101,
  IDM_TEST = 9302,
  IDM_NESTED = 9303,
  ID_FIRST = 201,
  ID_SECOND = 202,
  ID_OFF = 203,
  ID_DEEP = 204
};

const afxui::DialogTemplateRegistration registerRich({
    .id = IDD_RICH,
    .caption = "Rich",
    .cx = 200,
    .cy = 120,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {{IDC_RICH, afxui::Control::RichEdit, "", 7, 7, 180, 100, ES_MULTILINE | ES_AUTOHSCROLL | WS_VSCROLL}}});

// The Menu test relies on these positions under Main: 0 First, 1 the separator, 2 Second, 3 Off.
const afxui::MenuTemplateRegistration registerMenu({
    .id = IDM_TEST,
    .items = {{0, "Main", {{ID_FIRST, "First", {}}, {0, "", {}}, {ID_SECOND, "Second", {}}, {ID_OFF, "Off", {}}}}}});

// A context menu whose commands sit in sub-menus, one of them two levels down and one greyed.
const afxui::MenuTemplateRegistration registerNested({
    .id = IDM_NESTED,
    .items = {{0,
               "Context",
               {{ID_FIRST, "First", {}},
                {0, "More", {{ID_SECOND, "Second", {}}, {0, "Deeper", {{ID_DEEP, "Deep", {}}}}}},
                {0, "Greyed", {{ID_OFF, "Off", {}}}}}}}});

// Notes each command that reaches the dialog, in order, so that comparing the whole list shows
// both that the chosen command came and that no other did. ID_OFF has a handler too: an empty list
// then means the menu held the command back, not that nobody listened.
class CRichDlg : public CDialog {
 public:
  CRichDlg() : CDialog(IDD_RICH) {}
  CRichEditCtrl edit;
  std::vector<UINT> commands;
  void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_RICH, edit); }
  afx_msg void OnFirst() { commands.push_back(ID_FIRST); }
  afx_msg void OnSecond() { commands.push_back(ID_SECOND); }
  afx_msg void OnDeep() { commands.push_back(ID_DEEP); }
  afx_msg void OnOff() { commands.push_back(ID_OFF); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRichDlg, CDialog)
  ON_COMMAND(ID_FIRST, &CRichDlg::OnFirst)
  ON_COMMAND(ID_SECOND, &CRichDlg::OnSecond)
  ON_COMMAND(ID_DEEP, &CRichDlg::OnDeep)
  ON_COMMAND(ID_OFF, &CRichDlg::OnOff)
END_MESSAGE_MAP()

TEST(RichEdit, TemplateRowMakesARichEditControl) {
  CRichDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_RICH));
  dlg.UpdateData(FALSE);
  ASSERT_NE(dlg.edit.GetSafeHwnd(), nullptr);
  // A plain CDialog binds no member, so the CRichEditCtrl found here has to come from the template
  // row itself and not from DDX_Control.
  CDialog other(IDD_RICH);
  other.Create(IDD_RICH);
  EXPECT_NE(dynamic_cast<CRichEditCtrl*>(other.GetDlgItem(IDC_RICH)), nullptr);
}

TEST(RichEdit, SelectionAndLineEnds) {
  CRichDlg dlg;
  dlg.Create(IDD_RICH);
  dlg.UpdateData(FALSE);
  CRichEditCtrl& e = dlg.edit;
  e.SetWindowText("ab\r\ncd");
  EXPECT_EQ(e.GetTextLength(), 5);  // a line end counts one
  EXPECT_EQ(e.GetLineCount(), 2);
  // Positions 1 to 4 take in "b", the line end and "c". The selected text gives the line end as a
  // lone \r, while the window text below gives it as \r\n.
  e.SetSel(1, 4);
  long s = -1, t = -1;
  e.GetSel(s, t);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(t, 4);
  EXPECT_EQ(e.GetSelText(), CString("b\rc"));
  // Replaces those three positions with "X", a line end and "Y", so the length stays 5.
  e.ReplaceSel("X\r\nY");
  EXPECT_EQ(testsupport::textOf(dlg, IDC_RICH), CString("aX\r\nYd"));
  e.SetSel(0, -1);
  EXPECT_EQ(e.GetSelText(), CString("aX\rYd"));
  // Besides scrolling, this leaves an empty selection behind the last character, so both ends
  // equal the text length.
  e.scrollToEnd();
  e.GetSel(s, t);
  EXPECT_EQ(s, e.GetTextLength());
  EXPECT_EQ(t, e.GetTextLength());
}

TEST(RichEdit, ClipboardMessagesReadOnlyAndBackground) {
  CRichDlg dlg;
  dlg.Create(IDD_RICH);
  dlg.UpdateData(FALSE);
  CRichEditCtrl& e = dlg.edit;
  e.SetWindowText("one two");
  // The selection takes the blank after "one" as well, which is why the paste at position 3 gives
  // "twoone " with a blank at its end.
  e.SetSel(0, 4);
  e.SendMessage(WM_CUT);
  EXPECT_EQ(testsupport::textOf(dlg, IDC_RICH), CString("two"));
  e.SetSel(3, 3);
  e.SendMessage(WM_PASTE);
  EXPECT_EQ(testsupport::textOf(dlg, IDC_RICH), CString("twoone "));
  e.SetReadOnly(TRUE);
  EXPECT_FALSE(afxui::input::typeText(dlg, IDC_RICH, "typed"));
  e.SetReadOnly(FALSE);
  EXPECT_TRUE(afxui::input::typeText(dlg, IDC_RICH, "typed"));
  // The standard colour is read rather than written out as a number, so the test holds under any
  // system colours.
  COLORREF system = e.backgroundColor();
  // Each change gives back the colour it replaces: first the system colour, then RGB(1, 2, 3).
  // TRUE as the first argument asks for the system colour again, whatever colour is passed with
  // it.
  EXPECT_EQ(e.SetBackgroundColor(FALSE, RGB(1, 2, 3)), system);
  EXPECT_EQ(e.SendMessage(EM_SETBKGNDCOLOR, TRUE, 0), static_cast<LRESULT>(RGB(1, 2, 3)));
  EXPECT_EQ(e.backgroundColor(), system);
  // A control without a window answers with zeros.
  CRichEditCtrl unbound;
  EXPECT_EQ(unbound.GetTextLength(), 0);
  EXPECT_EQ(unbound.SetBackgroundColor(FALSE, 0), 0u);
}

// A rich edit tells its dialog of changes only once asked for them (ENM_CHANGE), and then not
// for the program's own WM_SETTEXT.
class CRichNoticeDlg : public CRichDlg {
 public:
  int changes = 0;
  afx_msg void OnChange() { ++changes; }
  DECLARE_MESSAGE_MAP()
};

// The map chains to CRichDlg, so the menu command handlers stay in force here.
BEGIN_MESSAGE_MAP(CRichNoticeDlg, CRichDlg)
  ON_EN_CHANGE(IDC_RICH, &CRichNoticeDlg::OnChange)
END_MESSAGE_MAP()

TEST(RichEdit, ChangeNoticesOnlyWhenAskedFor) {
  CRichNoticeDlg dlg;
  dlg.Create(IDD_RICH);
  dlg.UpdateData(FALSE);
  CRichEditCtrl& e = dlg.edit;
  EXPECT_EQ(e.GetEventMask(), 0u);
  ASSERT_TRUE(afxui::input::typeText(dlg, IDC_RICH, "one"));
  EXPECT_EQ(dlg.changes, 0);
  // The old mask comes back, here 0. Adding the bit to the current mask keeps any other notices
  // that were asked for.
  EXPECT_EQ(e.SetEventMask(e.GetEventMask() | ENM_CHANGE), 0u);
  ASSERT_TRUE(afxui::input::typeText(dlg, IDC_RICH, "two"));
  // The count goes up by one for the whole typed text "two", not once for each letter.
  EXPECT_EQ(dlg.changes, 1);
  e.SetWindowText("three");
  EXPECT_EQ(dlg.changes, 1);
  // The message carries the new mask in its last argument. Zero turns the notices off again, so
  // typing "four" leaves the count at 1.
  EXPECT_EQ(e.SendMessage(EM_SETEVENTMASK, 0, 0), static_cast<LRESULT>(ENM_CHANGE));
  ASSERT_TRUE(afxui::input::typeText(dlg, IDC_RICH, "four"));
  EXPECT_EQ(dlg.changes, 1);
}

TEST(Menu, LoadsTemplatesAndSendsTheChosenCommand) {
  CMenu missing;
  EXPECT_FALSE(missing.LoadMenu(1));
  EXPECT_EQ(missing.GetSubMenu(0), nullptr);
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDM_TEST));
  EXPECT_EQ(menu.GetMenuItemCount(), 1);
  // An entry that opens a sub-menu has no command id of its own and gives -1, whereas the
  // separator below gives 0.
  EXPECT_EQ(menu.GetMenuItemID(0), static_cast<UINT>(-1));
  CMenu* popup = menu.GetSubMenu(0);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup, menu.GetSubMenu(0));
  EXPECT_EQ(popup->GetMenuItemCount(), 4);
  EXPECT_EQ(popup->GetMenuItemID(1), 0u);
  CString text;
  popup->GetMenuString(ID_SECOND, text, MF_BYCOMMAND);
  EXPECT_EQ(text, CString("Second"));
  // Has to come before the loop, whose ID_OFF case expects the entry greyed.
  popup->EnableMenuItem(ID_OFF, MF_GRAYED);

  CRichDlg dlg;
  dlg.Create(IDD_RICH);
  struct Case {
    UINT choice;
    UINT flags;
    BOOL result;
    std::vector<UINT> commands;
  } cases[] = {
      {ID_SECOND, TPM_LEFTALIGN, TRUE, {ID_SECOND}},
      {0, TPM_LEFTALIGN, FALSE, {}},                         // dismissed
      {ID_OFF, TPM_LEFTALIGN, FALSE, {}},                    // greyed items cannot be chosen
      {ID_FIRST, TPM_RETURNCMD, static_cast<BOOL>(ID_FIRST), {}},  // returned, not sent
  };
  for (const Case& c : cases) {
    // All cases share one dialog, so the commands of the case before must go first.
    dlg.commands.clear();
    // Has to exist before TrackPopupMenu runs, as it supplies the choice. A new one for each case
    // also keeps the count of shown menus at 1.
    MenuAnswer answer(c.choice);
    EXPECT_EQ(popup->TrackPopupMenu(c.flags, 5, 6, &dlg), c.result) << c.choice;
    EXPECT_EQ(answer.shown.size(), 1u);
    EXPECT_EQ(dlg.commands, c.commands) << c.choice;
  }
  // A destroyed menu reports -1 entries, which tells it from an empty one.
  EXPECT_TRUE(menu.DestroyMenu());
  EXPECT_EQ(menu.GetMenuItemCount(), -1);
}

TEST(Menu, CommandsInsideSubMenusAreShownAndCanBeChosen) {
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDM_NESTED));
  CMenu* popup = menu.GetSubMenu(0);
  ASSERT_NE(popup, nullptr);
  // A greyed sub-menu offers none of its commands.
  ASSERT_TRUE(popup->EnableMenuItem(2, MF_BYPOSITION | MF_GRAYED) != static_cast<UINT>(-1));
  CRichDlg dlg;
  dlg.Create(IDD_RICH);
  const struct {
    UINT choice;
    UINT flags;
    BOOL result;
    std::vector<UINT> commands;
  } cases[] = {
      {ID_SECOND, TPM_LEFTALIGN, TRUE, {ID_SECOND}},
      {ID_DEEP, TPM_LEFTALIGN, TRUE, {ID_DEEP}},
      {ID_DEEP, TPM_RETURNCMD, static_cast<BOOL>(ID_DEEP), {}},
      {ID_OFF, TPM_LEFTALIGN, FALSE, {}},
      {999, TPM_LEFTALIGN, FALSE, {}},  // not in the menu
  };
  for (const auto& c : cases) {
    dlg.commands.clear();
    MenuAnswer answer(c.choice);
    EXPECT_EQ(popup->TrackPopupMenu(c.flags, 5, 6, &dlg), c.result) << c.choice;
    EXPECT_EQ(dlg.commands, c.commands) << c.choice;
    ASSERT_EQ(answer.shown.size(), 1u);
    // The entries are First, More and Greyed. Entry 1 holds Second and Deeper, and Deep is the
    // first child of Deeper. The size checks are ASSERTs because the lines after them index into
    // the lists.
    const std::vector<afxui::PopupMenuEntry>& shown = answer.shown[0].entries;
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].text, CString("More"));
    ASSERT_EQ(shown[1].children.size(), 2u);
    EXPECT_EQ(shown[1].children[1].children.at(0).id, static_cast<UINT>(ID_DEEP));
    // Only the sub-menu was greyed, not ID_OFF inside it, so the refused ID_OFF case shows that
    // greying a sub-menu covers its commands.
    EXPECT_FALSE(shown[2].enabled);
    ASSERT_NE(answer.entry(ID_DEEP), nullptr);
    EXPECT_EQ(answer.entry(ID_DEEP)->text, CString("Deep"));
  }
}

}  // namespace
