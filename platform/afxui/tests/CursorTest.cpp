// Cursors: standard ones and the program's resources, WM_SETCURSOR in a view, SetCursor, and
// the counted wait cursor.
#include "afxui/Cursor.h"

#include "NoteApp.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Ui.h"

#include <gtest/gtest.h>

#include <thread>

namespace noteapp {
namespace {

TEST(Cursors, StandardCursorsAndRegisteredResourcesLoadByNumber) {
  HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), arrow);  // one shared handle
  EXPECT_EQ(afxui::cursorId(arrow), 32512u);
  EXPECT_NE(LoadCursor(nullptr, IDC_WAIT), arrow);
  // A resource number is no standard cursor, and an unregistered resource does not load.
  EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(IDC_NOTE_CURSOR)), nullptr);
  EXPECT_EQ(LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(9699)), nullptr);
  HCURSOR note = LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_NOTE_CURSOR));
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(afxui::cursorId(note), static_cast<UINT>(IDC_NOTE_CURSOR));
  // The first picture of a number stays.
  EXPECT_FALSE(afxui::registerCursorResource(IDC_NOTE_CURSOR, {{"X"}, CPoint(0, 0)}));
  EXPECT_EQ(LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_NOTE_CURSOR)), note);
}

TEST(Cursors, TheWaitCursorIsCountedAndShownOnlyByTheUserInterfaceThread) {
  ASSERT_FALSE(afxui::waitCursorShown());
  {
    CWaitCursor outer;
    EXPECT_TRUE(afxui::waitCursorShown());
    CCmdTarget target;
    target.BeginWaitCursor();
    {
      CWaitCursor inner;
    }
    target.EndWaitCursor();
    EXPECT_TRUE(afxui::waitCursorShown());  // the outer one is still alive
    bool shownByWorker = true;
    std::thread worker([&] {
      CWaitCursor fromWorker;
      CCmdTarget t;
      t.EndWaitCursor();  // a worker cannot end the user interface's wait cursor either
      shownByWorker = false;
    });
    worker.join();
    EXPECT_FALSE(shownByWorker);
    EXPECT_TRUE(afxui::waitCursorShown());
  }
  EXPECT_FALSE(afxui::waitCursorShown());
  // An end without a begin changes nothing.
  CCmdTarget().EndWaitCursor();
  EXPECT_FALSE(afxui::waitCursorShown());
  CCmdTarget().BeginWaitCursor();
  EXPECT_TRUE(afxui::waitCursorShown());
  CCmdTarget().EndWaitCursor();
  EXPECT_FALSE(afxui::waitCursorShown());
}

class CursorTest : public NoteAppTest {};

TEST_F(CursorTest, AViewShowsTheCursorItsHandlerChoosesAndItsOwnOtherwise) {
  ASSERT_NE(newDoc(), nullptr);
  CNoteView* view = activeView();
  HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  HCURSOR note = app->LoadCursor(IDC_NOTE_CURSOR);
  EXPECT_EQ(afxui::cursorOf(*view), arrow);

  view->cursorResource = IDC_NOTE_CURSOR;
  afxui::input::mouseHover(*view, CPoint(10, 10));
  EXPECT_EQ(view->setCursorCalls, 1);
  EXPECT_EQ(afxui::cursorOf(*view), note);
  EXPECT_EQ(GetCursor(), note);

  // The default handling brings the view's own cursor back.
  view->cursorResource = 0;
  afxui::input::mouseHover(*view, CPoint(11, 10));
  EXPECT_EQ(afxui::cursorOf(*view), arrow);

  // A cursor set outside WM_SETCURSOR goes to the window the mouse is over.
  SetCursor(note);
  EXPECT_EQ(afxui::cursorOf(*view), note);
}

TEST_F(CursorTest, WhileAViewHoldsTheCaptureItKeepsTheCursorItHad) {
  ASSERT_NE(newDoc(), nullptr);
  CNoteView* view = activeView();
  view->cursorResource = IDC_NOTE_CURSOR;
  view->captureOnDown = true;
  afxui::input::mouseDown(*view, CPoint(10, 10));
  ASSERT_EQ(CWnd::GetCapture(), view);
  const int calls = view->setCursorCalls;
  view->cursorResource = 0;
  afxui::input::mouseMove(*view, CPoint(20, 12));
  EXPECT_EQ(view->setCursorCalls, calls);
  EXPECT_EQ(afxui::cursorId(afxui::cursorOf(*view)), static_cast<UINT>(IDC_NOTE_CURSOR));
  afxui::input::mouseUp(*view, CPoint(20, 12));
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  afxui::input::mouseHover(*view, CPoint(21, 12));
  EXPECT_EQ(afxui::cursorId(afxui::cursorOf(*view)), 32512u);
}

}  // namespace
}  // namespace noteapp
