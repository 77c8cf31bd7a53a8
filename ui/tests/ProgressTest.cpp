// The progress indicator: its window's life, the caption, and range and position applied by the
// window's own thread, also when set from workers.
#include "ui/Progress.h"

#include "testsupport/TestSupport.h"
#include "ui/DlgProgress.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

CString captionOf(CWnd& window) {
  CString text;
  window.GetWindowText(text);
  return text;
}

}  // namespace

TEST(Progress, RangeAndPositionNeedAShownWindow) {
  CProgressqv progress;
  EXPECT_EQ(progress.setRange(0, 37), 0);
  EXPECT_EQ(progress.setPosition(20), 0);
  EXPECT_EQ(progress.getWindow(), nullptr);

  // The range set before the window existed was dropped.
  EXPECT_EQ(progress.showProgress("Reading"), 0);
  CDlgProgressqv* window = progress.getWindow();
  ASSERT_NE(window, nullptr);
  testsupport::pumpUntil([] { return false; }, 50);
  int low = -1, high = -1;
  window->m_progress.GetRange(low, high);
  EXPECT_NE(high, 37);
  EXPECT_EQ(window->m_progress.GetPos(), 0);
}

TEST(Progress, TheWindowIsReusedAndTakesTheNewCaption) {
  CProgressqv progress;
  EXPECT_EQ(progress.showProgress("Reading A"), 0);
  CDlgProgressqv* window = progress.getWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsWindowVisible());
  EXPECT_EQ(captionOf(*window), CString("Reading A"));
  EXPECT_TRUE(window->GetExStyle() & WS_EX_TOPMOST);

  EXPECT_NE(progress.showProgress("Reading B"), 0);  // it was visible
  EXPECT_EQ(progress.getWindow(), window);
  EXPECT_EQ(captionOf(*window), CString("Reading B"));
}

TEST(Progress, TheBarMovesWhenTheWindowHandlesItsMessages) {
  CProgressqv progress;
  progress.showProgress("Computing");
  CDlgProgressqv* window = progress.getWindow();
  progress.setRange(0, 100);
  progress.setPosition(50);
  EXPECT_EQ(window->m_progress.GetPos(), 0);  // nothing applied before the messages are handled
  EXPECT_TRUE(testsupport::pumpUntil([&] { return window->m_progress.GetPos() == 50; }));
  int low = -1, high = -1;
  window->m_progress.GetRange(low, high);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 100);

  // Hidden by the user: positions are dropped until the next showProgress.
  window->ShowWindow(SW_HIDE);
  progress.setPosition(80);
  testsupport::pumpUntil([] { return false; }, 50);
  EXPECT_EQ(window->m_progress.GetPos(), 50);
  progress.showProgress("Computing");
  progress.setPosition(80);
  EXPECT_TRUE(testsupport::pumpUntil([&] { return window->m_progress.GetPos() == 80; }));
}

TEST(Progress, WorkersSetThePositionWhileTheWindowShowsIt) {
  CProgressqv progress;
  progress.showProgress("Working");
  progress.setRange(0, 1000);
  std::thread worker([&] {
    for (int i = 0; i <= 1000; ++i) progress.setPosition(i);
  });
  worker.join();
  CDlgProgressqv* window = progress.getWindow();
  EXPECT_TRUE(testsupport::pumpUntil([&] { return window->m_progress.GetPos() == 1000; }));
}

TEST(Progress, DestroyingTheIndicatorHidesAndDestroysItsWindow) {
  HWND handle = nullptr;
  {
    CProgressqv progress;
    progress.showProgress("Closing");
    handle = progress.getWindow()->m_hWnd;
    ASSERT_NE(handle, nullptr);
    EXPECT_NE(CWnd::FromHandle(handle), nullptr);
  }
  EXPECT_FALSE(::IsWindow(handle));

  // A copy starts without a window, so the window is deleted once.
  CProgressqv source;
  source.showProgress("Source");
  CProgressqv copy(source);
  EXPECT_EQ(copy.getWindow(), nullptr);
  EXPECT_NE(source.getWindow(), nullptr);
}
