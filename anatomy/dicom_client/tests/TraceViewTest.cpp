// The trace log keeps the newest 256 lines, selects the newest and colours each by its kind.
#include "ClientTestSupport.h"

#include "afxui/DC.h"
#include "afxui/SystemColors.h"
#include "afxui/WndClass.h"

#include <gtest/gtest.h>

namespace {

using clienttest::TraceHost;

TEST(TraceView, KeepsNewest256LinesAndSelectsTheLast) {
  TraceHost host;
  ASSERT_NE(host.view->traceList().GetSafeHwnd(), nullptr);
  // 280369 is 4 * 65536 + 18225, so an ID cut to 16 bits would come back as 18225.
  EXPECT_EQ(host.view->traceList().GetDlgCtrlID(), 280369) << "the whole id, not its low 16 bits";
  for (int i = 1; i <= 257; ++i) host.view->printMessage(1, CString("line %d"), i);
  EXPECT_EQ(host.count(), 256);
  EXPECT_EQ(host.line(0), CString("line 2"));
  EXPECT_EQ(host.line(255), CString("line 257"));
  EXPECT_EQ(host.view->traceList().GetCurSel(), 255);
  host.view->printMessage(3, CString("%s:%d"), CString("more"), 5);
  EXPECT_EQ(host.count(), 256);
  EXPECT_EQ(host.line(0), CString("line 3"));
  EXPECT_EQ(host.line(255), CString("more:5"));
}

TEST(TraceView, ColourPerKind) {
  struct Case {
    int kind;
    COLORREF colour;
  };
  // Kinds 1 to 3 have their own colours; 0 and 4 on either side of that range, and a negative
  // kind, fall back to black.
  const Case cases[] = {{1, RGB(0, 130, 0)}, {2, RGB(0, 0, 255)}, {3, RGB(255, 0, 0)},
                        {0, RGB(0, 0, 0)},   {4, RGB(0, 0, 0)},   {-1, RGB(0, 0, 0)}};
  TraceHost host;
  for (const Case& c : cases) host.view->printMessage(c.kind, CString("kind %d"), c.kind);
  // Must stop the test on a mismatch, because the loop below uses the list's index to read cases.
  ASSERT_EQ(host.count(), static_cast<int>(std::size(cases)));
  for (int i = 0; i < host.count(); ++i) {
    SCOPED_TRACE(cases[i].kind);
    EXPECT_EQ(host.colour(i), cases[i].colour);
  }
}

TEST(TraceView, ListFillsTheViewAndEntriesAreCheckMarkHigh) {
  TraceHost host;
  host.view->MoveWindow(0, 0, 320, 180);
  // Lets pending window events run, so that the list has followed the view's new size before it is
  // measured.
  clienttest::pumpFor(20);
  CRect rect;
  host.view->traceList().GetWindowRect(&rect);
  EXPECT_EQ(rect.Width(), 320);
  EXPECT_EQ(rect.Height(), 180);
  MEASUREITEMSTRUCT m{};
  // A value preset so that a MeasureItem that writes nothing is noticed.
  m.itemHeight = 99;
  host.view->traceList().MeasureItem(&m);
  EXPECT_EQ(m.itemHeight, static_cast<UINT>(GetSystemMetrics(SM_CYMENUCHECK)));
}

TEST(TraceView, LinesAreDrawnOnTheButtonFace) {
  TraceHost host;
  host.view->MoveWindow(0, 0, 320, 180);
  host.view->printMessage(1, CString("first"));
  // Adding this line moves the selection off the first one, which is then drawn on the normal
  // background that the test samples.
  host.view->printMessage(3, CString("second"));  // selected: drawn in the highlight
  clienttest::pumpFor(20);
  CBitmap shot;
  ASSERT_TRUE(afxui::renderWindow(&host.view->traceList(), shot));
  // Past the text of the first entry, which is not selected.
  const int height = GetSystemMetrics(SM_CYMENUCHECK);
  EXPECT_EQ(shot.pixel(150, height / 2 + 1), GetSysColor(COLOR_BTNFACE));
  // If both system colours were equal, the pixel check above could not tell the button face from a
  // plain window background.
  EXPECT_NE(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_WINDOW));
}

}  // namespace
