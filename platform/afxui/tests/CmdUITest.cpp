// Command handlers and update handlers of one target: which handler answers, what an update
// sets, the disabled state of a command nobody handles, declining handlers, and a disabled
// menu command that does not run.
#include "afxui/CmdUI.h"

#include "afxui/Menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum : UINT {
  ID_PLAIN = 40001,      // a handler, no update handler
  ID_UPDATED = 40002,    // an update handler that disables and checks
  ID_BASE = 40003,       // handled by the base class only
  ID_NOBODY = 40004,     // neither
  ID_DECLINED = 40005,   // ON_COMMAND_EX that declines; the base class handles it
  ID_PASSED_ON = 40006,  // an update handler that lets the routing go on
  ID_RANGE_FIRST = 40010,
  ID_RANGE_LAST = 40012,
};

class CBaseTarget : public CCmdTarget {
 public:
  std::vector<std::string> log;

 protected:
  afx_msg void OnBase() { log.push_back("base"); }
  afx_msg void OnDeclinedInBase() { log.push_back("base declined"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseTarget, CCmdTarget)
  ON_COMMAND(ID_BASE, &CBaseTarget::OnBase)
  ON_COMMAND(ID_DECLINED, &CBaseTarget::OnDeclinedInBase)
END_MESSAGE_MAP()

class CTarget : public CBaseTarget {
 public:
  BOOL acceptEx = FALSE;

 protected:
  afx_msg void OnPlain() { log.push_back("plain"); }
  afx_msg void OnUpdateUpdated(CCmdUI* ui) {
    log.push_back("update");
    ui->Enable(FALSE);
    ui->SetCheck(1);
  }
  afx_msg BOOL OnDeclined(UINT id) {
    log.push_back("ex " + std::to_string(id));
    return acceptEx;
  }
  afx_msg void OnUpdatePassedOn(CCmdUI* ui) { ui->ContinueRouting(); }
  afx_msg void OnRange(UINT id) { log.push_back("range " + std::to_string(id)); }
  afx_msg void OnUpdateRange(CCmdUI* ui) { ui->SetCheck(ui->m_nID == ID_RANGE_LAST ? 1 : 0); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTarget, CBaseTarget)
  ON_COMMAND(ID_PLAIN, &CTarget::OnPlain)
  ON_UPDATE_COMMAND_UI(ID_UPDATED, &CTarget::OnUpdateUpdated)
  ON_COMMAND_EX(ID_DECLINED, &CTarget::OnDeclined)
  ON_UPDATE_COMMAND_UI(ID_PASSED_ON, &CTarget::OnUpdatePassedOn)
  ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, &CTarget::OnRange)
  ON_UPDATE_COMMAND_UI_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, &CTarget::OnUpdateRange)
END_MESSAGE_MAP()

// Records what an update set.
class RecordingCmdUI : public CCmdUI {
 public:
  explicit RecordingCmdUI(UINT id) { m_nID = id; }
  void Enable(BOOL on) override {
    enabled = on;
    m_bEnableChanged = TRUE;
  }
  void SetCheck(int c) override { check = c; }
  int enabled = -1;  // -1: not set
  int check = -1;
};

TEST(CmdUI, UpdateSetsTheStateAndACommandWithoutAnyHandlerIsDisabled) {
  struct Case {
    UINT id;
    BOOL disableIfNoHandler;
    BOOL answered;
    int enabled;
    int check;
  } cases[] = {
      {ID_PLAIN, TRUE, FALSE, TRUE, -1},       // a command handler keeps it enabled
      {ID_BASE, TRUE, FALSE, TRUE, -1},        // also one of the base class
      {ID_UPDATED, TRUE, TRUE, FALSE, 1},      // the update handler decides
      {ID_NOBODY, TRUE, FALSE, FALSE, -1},     // no handler at all: disabled
      {ID_NOBODY, FALSE, FALSE, -1, -1},       // unless told not to disable
      {ID_PASSED_ON, TRUE, FALSE, FALSE, -1},  // passed on to nobody: not answered
      // A handler that only checks leaves the enabling to whether the command has a handler.
      {ID_RANGE_LAST, TRUE, TRUE, TRUE, 1},
      {ID_RANGE_FIRST, TRUE, TRUE, TRUE, 0},
  };
  for (const Case& c : cases) {
    CTarget target;
    RecordingCmdUI ui(c.id);
    EXPECT_EQ(ui.DoUpdate(&target, c.disableIfNoHandler), c.answered) << c.id;
    EXPECT_EQ(ui.enabled, c.enabled) << c.id;
    EXPECT_EQ(ui.check, c.check) << c.id;
  }
}

TEST(CmdUI, CommandsRunTheFirstMatchingHandlerAndDecliningHandlersPassThemOn) {
  CTarget target;
  EXPECT_TRUE(target.OnCmdMsg(ID_PLAIN, CN_COMMAND, nullptr, nullptr));
  EXPECT_TRUE(target.OnCmdMsg(ID_BASE, CN_COMMAND, nullptr, nullptr));
  EXPECT_TRUE(target.OnCmdMsg(ID_DECLINED, CN_COMMAND, nullptr, nullptr));
  target.acceptEx = TRUE;
  EXPECT_TRUE(target.OnCmdMsg(ID_DECLINED, CN_COMMAND, nullptr, nullptr));
  EXPECT_TRUE(target.OnCmdMsg(ID_RANGE_FIRST + 1, CN_COMMAND, nullptr, nullptr));
  EXPECT_FALSE(target.OnCmdMsg(ID_NOBODY, CN_COMMAND, nullptr, nullptr));
  // Only the question whether a handler exists: nothing runs.
  AFX_CMDHANDLERINFO info;
  EXPECT_TRUE(target.OnCmdMsg(ID_PLAIN, CN_COMMAND, nullptr, &info));
  EXPECT_EQ(info.pTarget, &target);
  const std::vector<std::string> expected = {"plain", "base", "ex 40005", "base declined", "ex 40005", "range 40011"};
  EXPECT_EQ(target.log, expected);
}

class CCommandWnd : public CWnd {
 public:
  int runs = 0;
  BOOL enabled = FALSE;

 protected:
  afx_msg void OnPlain() { ++runs; }
  afx_msg void OnUpdatePlain(CCmdUI* ui) { ui->Enable(enabled); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCommandWnd, CWnd)
  ON_COMMAND(ID_PLAIN, &CCommandWnd::OnPlain)
  ON_UPDATE_COMMAND_UI(ID_PLAIN, &CCommandWnd::OnUpdatePlain)
END_MESSAGE_MAP()

TEST(CmdUI, AMenuOrAcceleratorCommandThatIsDisabledDoesNotRun) {
  CCommandWnd wnd;
  wnd.WindowProc(WM_COMMAND, MAKEWPARAM(ID_PLAIN, 0), 0);  // menu
  wnd.WindowProc(WM_COMMAND, MAKEWPARAM(ID_PLAIN, 1), 0);  // accelerator
  EXPECT_EQ(wnd.runs, 0);
  wnd.enabled = TRUE;
  wnd.WindowProc(WM_COMMAND, MAKEWPARAM(ID_PLAIN, 0), 0);
  wnd.WindowProc(WM_COMMAND, MAKEWPARAM(ID_PLAIN, 1), 0);
  EXPECT_EQ(wnd.runs, 2);
}

TEST(CmdUI, OnAMenuItByPositionEnablesChecksAndRenames) {
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_STRING, ID_PLAIN, "Plain");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, ID_UPDATED, "Updated");
  CCmdUI ui;
  ui.m_pMenu = &menu;
  ui.m_nIndex = 2;
  ui.m_nID = ID_UPDATED;
  ui.Enable(FALSE);
  ui.SetCheck(1);
  ui.SetText(u"Renamed");
  EXPECT_EQ(menu.GetMenuState(2, MF_BYPOSITION), MF_GRAYED | MF_CHECKED);  // kept by the rename
  CString text;
  menu.GetMenuString(ID_UPDATED, text, MF_BYCOMMAND);
  EXPECT_EQ(text, CString("Renamed"));
  EXPECT_EQ(menu.GetMenuState(ID_PLAIN, MF_BYCOMMAND), 0u);
  EXPECT_EQ(menu.GetMenuState(1, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
}

TEST(CmdUI, MenuItemsAreInsertedBeforeAPositionOrACommandAndRemoved) {
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_STRING, 1, "one");
  menu.AppendMenu(MF_STRING, 3, "three");
  EXPECT_TRUE(menu.InsertMenu(3, MF_BYCOMMAND | MF_STRING, 2, "two"));
  EXPECT_TRUE(menu.InsertMenu(99, MF_BYPOSITION | MF_STRING, 4, "four"));  // past the end: appended
  EXPECT_FALSE(menu.InsertMenu(77, MF_BYCOMMAND | MF_STRING, 5, "five"));  // no such command
  ASSERT_EQ(menu.GetMenuItemCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(menu.GetMenuItemID(i), static_cast<UINT>(i + 1));
  EXPECT_TRUE(menu.RemoveMenu(1, MF_BYCOMMAND));
  EXPECT_TRUE(menu.DeleteMenu(0, MF_BYPOSITION));
  EXPECT_FALSE(menu.RemoveMenu(1, MF_BYCOMMAND));
  ASSERT_EQ(menu.GetMenuItemCount(), 2);
  EXPECT_EQ(menu.GetMenuItemID(0), 3u);
}

}  // namespace
