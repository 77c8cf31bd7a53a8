// Frames of an MDI application: commands answered in MFC's order, menus of the document type
// with their update handlers, accelerators, and the bar commands of the View menu.
#include "afxui/Frame.h"
#include "afx/LastError.h"

#include "NoteApp.h"
#include "afxui/DC.h"
#include "afxui/Dialog.h"
#include "afxui/FrameInput.h"
#include "afxui/Ui.h"
#include "afxui/WndClass.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace noteapp {
namespace {

using Log = std::vector<std::string>;

class FrameTest : public NoteAppTest {};

TEST_F(FrameTest, ACommandIsAnsweredByTheFirstHandlerInMfcOrder) {
  ASSERT_NE(newDoc(), nullptr);
  // Each command is handled by the object its name says and by every object after it.
  const struct {
    UINT id;
    const char* answer;
  } cases[] = {
      {ID_R_VIEW, "view"}, {ID_R_DOC, "doc"},   {ID_R_TEMPLATE, "template"},
      {ID_R_CHILD, "child"}, {ID_R_MAIN, "main"}, {ID_R_APP, "app"},
  };
  for (const auto& c : cases) {
    log().clear();
    command(c.id);
    EXPECT_EQ(log(), Log{c.answer}) << c.id;
  }
  log().clear();
  command(ID_R_NOBODY);
  EXPECT_TRUE(log().empty());
}

TEST_F(FrameTest, WithoutADocumentTheMainFrameAndTheApplicationAnswer) {
  const struct {
    UINT id;
    const char* answer;
  } cases[] = {{ID_R_VIEW, "main"}, {ID_R_DOC, "main"}, {ID_R_CHILD, "main"}, {ID_R_APP, "app"}};
  for (const auto& c : cases) {
    log().clear();
    command(c.id);
    EXPECT_EQ(log(), Log{c.answer}) << c.id;
  }
}

TEST_F(FrameTest, TheActiveChildFrameGetsTheCommands) {
  CNoteDoc* first = newDoc();
  CNoteDoc* second = newDoc();
  ASSERT_TRUE(first && second && first != second);
  EXPECT_EQ(activeDoc(), second);
  first->text = "first";
  second->text = "second";
  CNoteView* firstView = nullptr;
  POSITION pos = first->GetFirstViewPosition();
  firstView = static_cast<CNoteView*>(first->GetNextView(pos));
  main().MDIActivate(firstView->GetParentFrame());
  EXPECT_EQ(activeDoc(), first);
  EXPECT_EQ(main().GetActiveDocument(), nullptr);  // as in MFC: the MDI frame has no view
  // The main window's title names the active document.
  CString title;
  main().GetWindowText(title);
  EXPECT_EQ(title, CString("Notes Test - Note1"));
}

// A maximised active child shows in the frame's title as Windows' MDI shows it, its caption in
// brackets after the program's name; restored, the title names the document again.
TEST_F(FrameTest, TheTitleNamesTheMaximisedChildInBrackets) {
  ASSERT_NE(newDoc(), nullptr);
  ASSERT_NE(newDoc(), nullptr);
  CMDIChildWnd* second = main().MDIGetActive();
  ASSERT_NE(second, nullptr);
  auto title = [this] {
    CString t;
    main().GetWindowText(t);
    return t.toUtf8();
  };
  EXPECT_EQ(title(), "Notes Test - Note2");
  second->MDIMaximize();
  afxui::processEvents();
  ASSERT_TRUE(second->IsZoomed());
  EXPECT_EQ(title(), "Notes Test - [Note2]");
  // Another document opens maximised in its place: the title follows the active child.
  ASSERT_NE(newDoc(), nullptr);
  afxui::processEvents();
  EXPECT_EQ(title(), "Notes Test - [Note3]");
  main().MDIGetActive()->MDIRestore();
  afxui::processEvents();
  EXPECT_EQ(title(), "Notes Test - Note3");
}

// As in Windows' MDI, which the program's first document window relies on.
TEST_F(FrameTest, AChildOpensMaximisedWhileTheActiveChildIsMaximised) {
  ASSERT_NE(newDoc(), nullptr);
  CMDIChildWnd* first = main().MDIGetActive();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->IsZoomed());  // a child opens as it was made
  ASSERT_NE(newDoc(), nullptr);
  CMDIChildWnd* second = main().MDIGetActive();
  ASSERT_NE(second, first);
  EXPECT_FALSE(second->IsZoomed());
  second->MDIMaximize();
  afxui::processEvents();
  ASSERT_TRUE(second->IsZoomed());
  ASSERT_NE(newDoc(), nullptr);
  CMDIChildWnd* third = main().MDIGetActive();
  ASSERT_NE(third, second);
  EXPECT_TRUE(third->IsZoomed());
  // The child's own choice stands; a restored active child lets the next one open normally.
  third->MDIRestore();
  afxui::processEvents();
  ASSERT_FALSE(third->IsZoomed());
  ASSERT_NE(newDoc(), nullptr);
  CMDIChildWnd* fourth = main().MDIGetActive();
  EXPECT_FALSE(fourth->IsZoomed());
  fourth->ActivateFrame(SW_SHOWMAXIMIZED);
  EXPECT_TRUE(fourth->IsZoomed());
  // When the maximised child goes, the child that becomes active is maximised in its place.
  fourth->DestroyWindow();
  afxui::processEvents();
  CMDIChildWnd* next = main().MDIGetActive();
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->IsZoomed());
}

TEST_F(FrameTest, TheMenuFollowsTheActiveDocumentType) {
  // Without a document the main frame's menu; with one the document's.
  std::vector<afxui::PopupMenuEntry> route = afxui::input::openMenu(main(), 2);
  ASSERT_EQ(route.size(), 4u);
  EXPECT_EQ(route[0].text, CString("View"));
  ASSERT_NE(newDoc(), nullptr);
  route = afxui::input::openMenu(main(), 1);
  ASSERT_FALSE(route.empty());
  EXPECT_EQ(route[1].text, CString("Doc"));
  command(ID_FILE_CLOSE);
  EXPECT_EQ(activeDoc(), nullptr);
  EXPECT_EQ(afxui::input::openMenu(main(), 2).size(), 4u);
}

TEST_F(FrameTest, OpeningAMenuRunsItsUpdateHandlersInOrderAndDisablesCommandsWithoutHandlers) {
  ASSERT_NE(newDoc(), nullptr);
  log().clear();
  const std::vector<afxui::PopupMenuEntry> route = afxui::input::openMenu(main(), 1);
  ASSERT_EQ(route.size(), 11u);
  const struct {
    int index;
    const char* text;
    bool enabled;
    bool checked;
  } expected[] = {
      {0, "View", true, false},     {1, "Doc", true, false},      {2, "Template", true, false},
      {3, "Child", true, false},    {4, "Main", true, false},     {5, "App", true, false},
      {7, "Nobody", false, false},  {8, "Checked", true, true},   {9, "Disabled", false, false},
      {10, "More", true, false},
  };
  for (const auto& e : expected) {
    EXPECT_EQ(route[static_cast<size_t>(e.index)].text, CString(e.text));
    EXPECT_EQ(route[static_cast<size_t>(e.index)].enabled, e.enabled) << e.text;
    EXPECT_EQ(route[static_cast<size_t>(e.index)].checked, e.checked) << e.text;
  }
  EXPECT_TRUE(route[6].separator);
  EXPECT_EQ(log(), (Log{"update checked", "update disabled"}));
  // A disabled item cannot be chosen; an enabled one runs.
  log().clear();
  EXPECT_FALSE(afxui::input::chooseMenuCommand(main(), ID_R_DISABLED));
  EXPECT_FALSE(afxui::input::chooseMenuCommand(main(), ID_R_NOBODY));
  EXPECT_TRUE(afxui::input::chooseMenuCommand(main(), ID_R_CHECKED));
  EXPECT_EQ(log().back(), "checked");
}

TEST_F(FrameTest, AcceleratorsOfTheDocumentComeBeforeTheMainFramesAndSkipDisabledCommands) {
  // Without a document: the main frame's table.
  testsupport::pressKey(main(), 0, 'M', afxui::input::kControl);
  EXPECT_EQ(log(), Log{"main"});
  testsupport::pressKey(main(), 0, 'N', afxui::input::kControl);
  ASSERT_NE(activeView(), nullptr);
  EXPECT_EQ(app->GetOpenDocumentCount(), 1);
  // In a document's view its own table comes first: Ctrl+M goes to the child frame there.
  const struct {
    UINT key;
    unsigned modifiers;
    Log answer;
  } cases[] = {
      {'M', afxui::input::kControl, {"child"}},
      {'D', afxui::input::kControl, {"doc"}},
      {'D', afxui::input::kControl | afxui::input::kShift, {"update disabled"}},  // not run
      {'D', afxui::input::kNoModifier, {}},
  };
  for (const auto& c : cases) {
    log().clear();
    ASSERT_TRUE(afxui::input::pressKeyInWindow(*activeView(), c.key, c.modifiers));
    EXPECT_EQ(log(), c.answer) << static_cast<char>(c.key) << " " << c.modifiers;
  }
}

const afxui::DialogTemplateRegistration registerOwnedDialog({
    .id = 9511, .caption = "Owned", .cx = 120, .cy = 40, .style = WS_POPUP | WS_CAPTION | WS_VISIBLE,
    .controls = {{101, afxui::Control::Edit, "", 5, 5, 100, 12}}});

TEST_F(FrameTest, KeysInADialogTheFrameOwnsAreTheDialogsNotTheFramesAccelerators) {
  CDialog owned;
  ASSERT_TRUE(owned.Create(9511, &main()));
  testsupport::pressKey(owned, 101, 'M', afxui::input::kControl);
  EXPECT_TRUE(log().empty());
  owned.DestroyWindow();
  testsupport::pressKey(main(), 0, 'M', afxui::input::kControl);
  EXPECT_EQ(log(), Log{"main"});
}

TEST_F(FrameTest, ViewMenuBarCommandsShowAndHideTheFirstBarOfTheirIdAndCheckIt) {
  auto entryOf = [this](UINT id) {
    for (const afxui::PopupMenuEntry& e : afxui::input::openMenu(main(), 1))
      if (e.id == id) return e;
    return afxui::PopupMenuEntry{};
  };
  EXPECT_TRUE(entryOf(ID_VIEW_TOOLBAR).checked);
  EXPECT_TRUE(entryOf(ID_SHOW_BAR).checked);
  EXPECT_TRUE(afxui::input::chooseMenuCommand(main(), ID_VIEW_TOOLBAR));
  // Both toolbars carry the toolbar id: the first one made goes.
  EXPECT_FALSE(main().tools.IsVisible());
  EXPECT_TRUE(main().secondTools.IsVisible());
  EXPECT_FALSE(entryOf(ID_VIEW_TOOLBAR).checked);
  EXPECT_TRUE(afxui::input::chooseMenuCommand(main(), ID_SHOW_BAR));
  EXPECT_FALSE(main().bar.IsVisible());
  EXPECT_FALSE(entryOf(ID_SHOW_BAR).checked);
  EXPECT_TRUE(afxui::input::chooseMenuCommand(main(), ID_VIEW_TOOLBAR));
  EXPECT_TRUE(main().tools.IsVisible());
}

TEST_F(FrameTest, TheViewPaintsItsDocumentThroughOnDraw) {
  CNoteDoc* doc = newDoc();
  ASSERT_NE(doc, nullptr);
  auto darkPixels = [this] {
    CBitmap shot;
    EXPECT_TRUE(afxui::renderWindow(activeView(), shot));
    int dark = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 80; ++x)
        if (GetRValue(shot.pixel(x, y)) < 100) ++dark;
    return dark;
  };
  EXPECT_EQ(darkPixels(), 0);
  doc->text = "WWWW";
  doc->UpdateAllViews(nullptr);
  EXPECT_GT(darkPixels(), 20);
}

TEST_F(FrameTest, KeysThatNoAcceleratorTakesReachTheView) {
  ASSERT_NE(newDoc(), nullptr);
  ASSERT_TRUE(afxui::input::pressKeyInWindow(*activeView(), VK_UP));
  ASSERT_TRUE(afxui::input::pressKeyInWindow(*activeView(), 'D', afxui::input::kControl));  // the document's accelerator
  ASSERT_TRUE(afxui::input::pressKeyInWindow(*activeView(), VK_LEFT));
  EXPECT_EQ(activeView()->keys, (std::vector<WPARAM>{VK_UP, VK_LEFT}));
  EXPECT_EQ(log(), Log{"doc"});
}

TEST_F(FrameTest, AnOverriddenDispatchSeesMessagesBeforeTheMessageMap) {
  EXPECT_EQ(main().SendMessage(WM_APP + 3, 5, 0), 77);
  command(ID_R_MAIN);  // everything else goes on to the map
  EXPECT_EQ(log(), (Log{"main dispatch 5", "main"}));
}

TEST_F(FrameTest, TheMouseCaptureBelongsToOneWindowUntilReleasedOrGone) {
  ASSERT_NE(newDoc(), nullptr);
  CNoteView* view = activeView();
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  view->SetCapture();
  EXPECT_EQ(CWnd::GetCapture(), view);
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  view->SetCapture();
  command(ID_FILE_CLOSE);
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

class CFailingFrame : public CMDIFrameWnd {
 protected:
  afx_msg int OnCreate(LPCREATESTRUCT) { return -1; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFailingFrame, CMDIFrameWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

// Takes the whole screen from (1, 1), or refuses to be made.
class CScreenFrame : public CMDIFrameWnd {
 public:
  bool refuse = false;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override {
    if (!CMDIFrameWnd::PreCreateWindow(cs) || refuse) return FALSE;
    cs.cx = GetSystemMetrics(SM_CXSCREEN);
    cs.cy = GetSystemMetrics(SM_CYSCREEN);
    cs.x = 1;
    cs.y = 1;
    return TRUE;
  }
};

TEST_F(FrameTest, PreCreateWindowPlacesTheFrameOrRefusesIt) {
  auto* frame = new CScreenFrame;  // a frame deletes itself when its window goes
  ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME));
  CRect client;
  frame->GetClientRect(&client);
  EXPECT_EQ(client.Size(), CSize(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
  WINDOWPLACEMENT wp;
  ASSERT_TRUE(frame->GetWindowPlacement(&wp));
  EXPECT_EQ(CPoint(wp.rcNormalPosition.left, wp.rcNormalPosition.top), CPoint(1, 1));
  frame->DestroyWindow();

  auto* refused = new CScreenFrame;
  refused->refuse = true;
  EXPECT_FALSE(refused->LoadFrame(IDR_MAINFRAME));
  EXPECT_EQ(GetLastError(), 1223u);  // the creation was cancelled
  EXPECT_EQ(refused->GetSafeHwnd(), nullptr);
  delete refused;
}

TEST_F(FrameTest, AFrameWhoseCreationFailsIsLeftToItsMaker) {
  auto* frame = new CFailingFrame;
  SetLastError(0);
  EXPECT_FALSE(frame->LoadFrame(IDR_MAINFRAME));
  // The failure leaves a code for callers that report it ("Initialize failed:%d ").
  EXPECT_EQ(GetLastError(), 1400u);
  EXPECT_EQ(frame->GetSafeHwnd(), nullptr);
  delete frame;  // no second deletion by the window
}

}  // namespace
}  // namespace noteapp
