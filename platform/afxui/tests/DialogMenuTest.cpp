// A dialog with a menu bar and its own cursors: the bar above the client area, which keeps the
// template's size and coordinates, its commands and their states, clicks in client coordinates,
// and the cursor the dialog chooses over its controls through WM_SETCURSOR.
#include "afxui/Cursor.h"

#include "afxui/CmdUI.h"
#include "afxui/Dialog.h"
#include "afxui/FrameInput.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

enum : UINT {
  IDD_MENU_DIALOG = 9501,
  IDD_PLAIN_DIALOG = 9502,
  IDM_DIALOG_MENU = 9503,
  IDC_VALUE = 101,
  IDC_PICTURE = 102,
  ID_CHOOSE_FIRST = 9511,
  ID_CHOOSE_SECOND = 9512,
  ID_CHOOSE_DEEP = 9513,
  IDR_PICK_CURSOR = 9521,
};

const afxui::MenuTemplateRegistration registerMenu({
    .id = IDM_DIALOG_MENU,
    .items = {{0, "File", {{ID_CHOOSE_FIRST, "First", {}}, {0, "", {}}, {ID_CHOOSE_SECOND, "Second", {}}}},
              {0, "View", {{0, "Deeper", {{ID_CHOOSE_DEEP, "Deep", {}}}}}}}});

const afxui::CursorResourceRegistration registerPickCursor(IDR_PICK_CURSOR, {{"X.X", ".X.", "X.X"}, CPoint(1, 1)});

std::vector<afxui::DialogControl> controls() {
  return {{IDC_VALUE, afxui::Control::Edit, "", 7, 7, 60, 14},
          {IDC_PICTURE, afxui::Control::Text, "", 7, 30, 120, 80}};
}

const afxui::DialogTemplateRegistration registerMenuDialog({.id = IDD_MENU_DIALOG,
                                                             .caption = "With menu",
                                                             .cx = 200,
                                                             .cy = 150,
                                                             .style = WS_POPUP | WS_CAPTION | WS_THICKFRAME,
                                                             .controls = controls(),
                                                             .menu = IDM_DIALOG_MENU});
const afxui::DialogTemplateRegistration registerPlainDialog({.id = IDD_PLAIN_DIALOG,
                                                              .caption = "Without menu",
                                                              .cx = 200,
                                                              .cy = 150,
                                                              .style = WS_POPUP | WS_CAPTION | WS_THICKFRAME,
                                                              .controls = controls()});

class CMenuDialog : public CDialogEx {
 public:
  explicit CMenuDialog(UINT id) : CDialogEx(id) {}
  std::vector<UINT> commands;
  std::vector<CPoint> clicks;
  std::vector<CSize> sizes;
  std::vector<HWND> askedOver;
  bool picking = false;

 protected:
  BOOL OnInitDialog() override {
    CDialogEx::OnInitDialog();
    afxui::routeMouseMessages(this, false);
    return TRUE;
  }
  void OnCommandRange(UINT id) { commands.push_back(id); }
  LRESULT OnLeftButtonDown(WPARAM, LPARAM point) {
    clicks.push_back(pointFromLParam(point));
    return 0;
  }
  void OnSize(UINT, int cx, int cy) { sizes.push_back(CSize(cx, cy)); }
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
    askedOver.push_back(window ? window->GetSafeHwnd() : nullptr);
    if (picking && hitTest == HTCLIENT) {
      ::SetCursor(LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_PICK_CURSOR)));
      return TRUE;
    }
    return CDialogEx::OnSetCursor(window, hitTest, message);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMenuDialog, CDialogEx)
  ON_COMMAND_RANGE(ID_CHOOSE_FIRST, ID_CHOOSE_DEEP, &CMenuDialog::OnCommandRange)
  ON_MESSAGE(WM_LBUTTONDOWN, &CMenuDialog::OnLeftButtonDown)
  ON_WM_SIZE()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CRect clientRectOf(CWnd& w) {
  CRect r;
  w.GetClientRect(&r);
  return r;
}

// A control's rectangle in its dialog's client coordinates.
CRect controlRect(CDialog& dlg, int id) {
  CRect r;
  dlg.GetDlgItem(id)->GetWindowRect(&r);
  dlg.ScreenToClient(&r);
  return r;
}

TEST(DialogMenu, TheBarSitsAboveAClientAreaOfTheTemplatesSize) {
  CMenuDialog with(IDD_MENU_DIALOG), without(IDD_PLAIN_DIALOG);
  ASSERT_TRUE(with.Create(IDD_MENU_DIALOG, nullptr));
  ASSERT_TRUE(without.Create(IDD_PLAIN_DIALOG, nullptr));
  with.ShowWindow(SW_SHOW);
  without.ShowWindow(SW_SHOW);
  ASSERT_TRUE(with.GetMenu());
  EXPECT_EQ(without.GetMenu(), nullptr);

  // The client area and the controls are where the template puts them, menu or not.
  EXPECT_EQ(clientRectOf(with), clientRectOf(without));
  CRect units(0, 0, 200, 150);
  with.MapDialogRect(&units);
  EXPECT_EQ(clientRectOf(with), units);
  for (int id : {IDC_VALUE, IDC_PICTURE}) EXPECT_EQ(controlRect(with, id), controlRect(without, id)) << id;
  // The bar takes room above the client area, inside the window.
  CRect window;
  with.GetWindowRect(&window);
  CPoint origin(0, 0);
  with.ClientToScreen(&origin);
  CPoint plainOrigin(0, 0);
  without.ClientToScreen(&plainOrigin);
  CRect plainWindow;
  without.GetWindowRect(&plainWindow);
  EXPECT_GT(origin.y - window.top, plainOrigin.y - plainWindow.top);

  // Resizing gives the client size, below the bar.
  with.sizes.clear();
  testsupport::resizeClient(with, 400, 300);
  EXPECT_EQ(clientRectOf(with), CRect(0, 0, 400, 300));
  ASSERT_FALSE(with.sizes.empty());
  EXPECT_EQ(with.sizes.back(), CSize(400, 300));
}

TEST(DialogMenu, CommandsOfTheBarComeToTheDialogUnlessGreyed) {
  CMenuDialog dlg(IDD_MENU_DIALOG);
  ASSERT_TRUE(dlg.Create(IDD_MENU_DIALOG, nullptr));
  CMenu* menu = dlg.GetMenu();
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->GetMenuItemCount(), 2);
  CString text;
  menu->GetMenuString(1, text, MF_BYPOSITION);
  EXPECT_EQ(text, CString("View"));
  EXPECT_EQ(menu->GetMenuState(0, MF_BYPOSITION) & MF_POPUP, MF_POPUP);
  EXPECT_EQ(menu->GetSubMenu(0)->GetMenuState(1, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);

  EXPECT_TRUE(afxui::input::chooseMenuCommand(dlg, ID_CHOOSE_SECOND));
  EXPECT_TRUE(afxui::input::chooseMenuCommand(dlg, ID_CHOOSE_DEEP));  // in a pop-up of a pop-up
  EXPECT_EQ(dlg.commands, (std::vector<UINT>{ID_CHOOSE_SECOND, ID_CHOOSE_DEEP}));

  // The states the dialog sets on its menu are what the user meets.
  menu->CheckMenuItem(ID_CHOOSE_FIRST, MF_CHECKED);
  EXPECT_EQ(menu->GetMenuState(ID_CHOOSE_FIRST, MF_BYCOMMAND), MF_CHECKED);
  EXPECT_TRUE(afxui::input::chooseMenuCommand(dlg, ID_CHOOSE_FIRST));
  menu->EnableMenuItem(ID_CHOOSE_SECOND, MF_GRAYED);
  EXPECT_FALSE(afxui::input::chooseMenuCommand(dlg, ID_CHOOSE_SECOND));
  EXPECT_FALSE(afxui::input::chooseMenuCommand(dlg, 9599));
  EXPECT_EQ(dlg.commands, (std::vector<UINT>{ID_CHOOSE_SECOND, ID_CHOOSE_DEEP, ID_CHOOSE_FIRST}));
}

TEST(DialogMenu, ClicksArriveInClientCoordinates) {
  for (UINT id : {IDD_MENU_DIALOG, IDD_PLAIN_DIALOG}) {
    SCOPED_TRACE(id);
    CMenuDialog dlg(id);
    ASSERT_TRUE(dlg.Create(id, nullptr));
    dlg.ShowWindow(SW_SHOW);
    // On the dialog itself, and on a control that leaves clicks to its dialog.
    const CRect picture = controlRect(dlg, IDC_PICTURE);
    ASSERT_TRUE(afxui::input::mouseDown(dlg, CPoint(3, 150)));
    ASSERT_TRUE(afxui::input::mouseDown(*dlg.GetDlgItem(IDC_PICTURE), CPoint(5, 6)));
    EXPECT_EQ(dlg.clicks, (std::vector<CPoint>{CPoint(3, 150), CPoint(picture.left + 5, picture.top + 6)}));
  }
}

TEST(DialogCursor, TheDialogChoosesTheCursorOverItsControls) {
  CMenuDialog dlg(IDD_MENU_DIALOG);
  ASSERT_TRUE(dlg.Create(IDD_MENU_DIALOG, nullptr));
  dlg.ShowWindow(SW_SHOW);
  CWnd* picture = dlg.GetDlgItem(IDC_PICTURE);

  // Not picking: the dialog passes the question on, the control keeps its default cursor.
  ASSERT_TRUE(afxui::input::pointAt(dlg, IDC_PICTURE));
  EXPECT_EQ(dlg.askedOver, (std::vector<HWND>{picture->GetSafeHwnd()}));
  EXPECT_EQ(afxui::input::cursorOver(dlg, IDC_PICTURE), nullptr);

  dlg.picking = true;
  ASSERT_TRUE(afxui::input::pointAt(dlg, IDC_PICTURE));
  const HCURSOR shown = afxui::input::cursorOver(dlg, IDC_PICTURE);
  ASSERT_TRUE(shown);
  EXPECT_EQ(afxui::cursorResourceId(shown), static_cast<UINT>(IDR_PICK_CURSOR));
  EXPECT_EQ(GetCursor(), shown);
  ASSERT_TRUE(afxui::input::pointAt(dlg, 0));  // over the dialog itself
  EXPECT_EQ(dlg.askedOver.back(), dlg.GetSafeHwnd());
  EXPECT_EQ(afxui::input::cursorOver(dlg, 0), shown);

  // Back to the default when the dialog no longer answers.
  dlg.picking = false;
  ASSERT_TRUE(afxui::input::pointAt(dlg, IDC_PICTURE));
  EXPECT_EQ(afxui::input::cursorOver(dlg, IDC_PICTURE), nullptr);
  EXPECT_FALSE(afxui::input::pointAt(dlg, 999));
  EXPECT_EQ(LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_PICK_CURSOR)), shown);
}

// A dialog that runs its update handlers when one of its menus opens, as the MRI viewer does
// for its plane items.
class CUpdatingDialog : public CMenuDialog {
 public:
  CUpdatingDialog() : CMenuDialog(IDD_MENU_DIALOG) {}
  int plane = 1;  // 1 first, 2 second
  bool secondAllowed = true;
  std::vector<UINT> opened;

 protected:
  void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) {
    opened.push_back(index);
    if (!sysMenu) afxui::updateMenuCommands(popup, this, FALSE);
  }
  void OnUpdateFirst(CCmdUI* ui) { ui->SetCheck(plane == 1); }
  void OnUpdateSecond(CCmdUI* ui) {
    ui->SetCheck(plane == 2);
    ui->Enable(secondAllowed);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CUpdatingDialog, CMenuDialog)
  ON_WM_INITMENUPOPUP()
  ON_UPDATE_COMMAND_UI(ID_CHOOSE_FIRST, &CUpdatingDialog::OnUpdateFirst)
  ON_UPDATE_COMMAND_UI(ID_CHOOSE_SECOND, &CUpdatingDialog::OnUpdateSecond)
END_MESSAGE_MAP()

TEST(DialogMenu, UpdateHandlersSetTheItemsEachTimeAMenuOpens) {
  CUpdatingDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_MENU_DIALOG, nullptr));
  auto checks = [&] {
    std::vector<bool> out;
    for (const auto& e : afxui::input::openMenu(dlg, 0))
      if (!e.separator) out.push_back(e.checked);
    return out;
  };
  EXPECT_EQ(checks(), (std::vector<bool>{true, false}));
  dlg.plane = 2;  // the state changed while the menu was closed
  EXPECT_EQ(checks(), (std::vector<bool>{false, true}));
  EXPECT_EQ(dlg.opened, (std::vector<UINT>{0, 0}));
  // A handler greys an item when the menu opens; choosing it then fails.
  dlg.secondAllowed = false;
  const auto entries = afxui::input::openMenu(dlg, 0);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_TRUE(entries[0].enabled);
  EXPECT_FALSE(entries[2].enabled);
  EXPECT_FALSE(afxui::input::chooseMenuCommand(dlg, ID_CHOOSE_SECOND));
  EXPECT_TRUE(dlg.commands.empty());
  // A dialog without the message keeps the states it set itself.
  CMenuDialog plain(IDD_MENU_DIALOG);
  ASSERT_TRUE(plain.Create(IDD_MENU_DIALOG, nullptr));
  plain.GetMenu()->CheckMenuItem(ID_CHOOSE_SECOND, MF_CHECKED);
  std::vector<bool> plainChecks;
  for (const auto& e : afxui::input::openMenu(plain, 0))
    if (!e.separator) plainChecks.push_back(e.checked);
  EXPECT_EQ(plainChecks, (std::vector<bool>{false, true}));
}

}  // namespace

namespace {

enum : UINT {
  IDD_CONTEXT_DIALOG = 9504,
  IDC_CONTEXT_LIST = 121,
  IDC_CONTEXT_LABEL = 122,
  IDC_CONTEXT_NOTIFYING = 123,
  IDC_CONTEXT_GROUP = 124,
};

const afxui::DialogTemplateRegistration registerContextDialog(
    {.id = IDD_CONTEXT_DIALOG,
     .caption = "Context",
     .cx = 200,
     .cy = 150,
     .controls = {{IDC_CONTEXT_GROUP, afxui::Control::GroupBox, "Group", 100, 5, 95, 60},
                  {IDC_CONTEXT_LIST, afxui::Control::ListBox, "", 7, 7, 80, 60, LBS_NOTIFY | WS_VSCROLL},
                  {IDC_CONTEXT_LABEL, afxui::Control::Text, "label", 7, 80, 60, 10},
                  {IDC_CONTEXT_NOTIFYING, afxui::Control::Text, "notifying", 7, 100, 60, 10, SS_NOTIFY}}});

class CContextDialog : public CDialog {
 public:
  CContextDialog() : CDialog(IDD_CONTEXT_DIALOG) {}
  std::vector<HWND> windows;
  std::vector<CPoint> points;

 protected:
  afx_msg void OnContextMenu(CWnd* window, CPoint point) {
    windows.push_back(window ? window->GetSafeHwnd() : nullptr);
    points.push_back(point);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CContextDialog, CDialog)
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

}  // namespace

// A right click on a control reaches its dialog as Windows passes a control's WM_CONTEXTMENU on:
// the window is the control clicked, at the screen point. Group boxes, statics that do not
// notify and the dialog's own area give the dialog itself.
TEST(DialogContextMenu, TheWindowIsTheControlClicked) {
  CContextDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_CONTEXT_DIALOG, nullptr));
  dlg.ShowWindow(SW_SHOW);
  const HWND self = dlg.GetSafeHwnd();
  struct Case {
    const char* name;
    CPoint at;  // client point of the dialog
    HWND window;
  };
  const CRect list = controlRect(dlg, IDC_CONTEXT_LIST), group = controlRect(dlg, IDC_CONTEXT_GROUP);
  const Case cases[] = {
      {"the list", list.CenterPoint(), dlg.GetDlgItem(IDC_CONTEXT_LIST)->GetSafeHwnd()},
      {"a static", controlRect(dlg, IDC_CONTEXT_LABEL).CenterPoint(), self},
      {"a static that notifies", controlRect(dlg, IDC_CONTEXT_NOTIFYING).CenterPoint(),
       dlg.GetDlgItem(IDC_CONTEXT_NOTIFYING)->GetSafeHwnd()},
      {"inside the group box", group.CenterPoint(), self},
      {"the dialog", CPoint(list.right + 3, list.bottom + 40), self},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dlg.windows.clear();
    dlg.points.clear();
    ASSERT_TRUE(afxui::input::rightClick(dlg, c.at));
    ASSERT_EQ(dlg.windows.size(), 1u);
    EXPECT_EQ(dlg.windows[0], c.window);
    CPoint screen = c.at;
    dlg.ClientToScreen(&screen);
    EXPECT_EQ(dlg.points[0], screen);
  }
}

// A dialog that answers the mouse gets it without asking in its initialisation, as every window
// does on Windows: a press, a drag and a release over its client area and over a static reach
// its handlers.
class CMouseDialog : public CDialogEx {
 public:
  CMouseDialog() : CDialogEx(IDD_PLAIN_DIALOG) {}
  std::vector<std::pair<UINT, CPoint>> seen;

 protected:
  void OnLButtonDown(UINT, CPoint p) { seen.emplace_back(WM_LBUTTONDOWN, p); }
  void OnMouseMove(UINT flags, CPoint p) {
    if (flags & MK_LBUTTON) seen.emplace_back(WM_MOUSEMOVE, p);
  }
  void OnLButtonUp(UINT, CPoint p) { seen.emplace_back(WM_LBUTTONUP, p); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMouseDialog, CDialogEx)
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

TEST(DialogMouse, ADialogThatAnswersTheMouseGetsItWithoutAsking) {
  CMouseDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_PLAIN_DIALOG, nullptr));
  dlg.ShowWindow(SW_SHOW);
  const CRect picture = controlRect(dlg, IDC_PICTURE);
  const CPoint over(picture.left + 10, picture.top + 10);
  const CPoint client(picture.right + 20, picture.top + 5);
  ASSERT_TRUE(afxui::input::mouseDown(dlg, client));
  ASSERT_TRUE(afxui::input::mouseMove(dlg, client + CPoint(3, 4)));
  ASSERT_TRUE(afxui::input::mouseUp(dlg, client + CPoint(3, 4)));
  ASSERT_TRUE(afxui::input::mouseDown(dlg, over));
  const std::vector<std::pair<UINT, CPoint>> want = {{WM_LBUTTONDOWN, client},
                                                      {WM_MOUSEMOVE, client + CPoint(3, 4)},
                                                      {WM_LBUTTONUP, client + CPoint(3, 4)},
                                                      {WM_LBUTTONDOWN, over}};
  EXPECT_EQ(dlg.seen, want);
}
