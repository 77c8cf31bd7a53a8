// Top-level windows made with CreateEx, bitmap resources and the multimedia clock.
#include "afxui/WndClass.h"

#include "afx/MultimediaTimer.h"
#include "afxui/BitmapResource.h"
#include "afxui/DC.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Checks windows, system metrics, registered pictures and the millisecond clock through their
// public calls. CClosingWindow counts the messages its map routes to it, so a test can send or
// pump and then compare plain integers. The window tests create, inspect and destroy, and keep the
// handle to ask afterwards whether it is still alive. The bitmap test draws through a device
// context, registers the result and reads pixels back from what it loads.
class CClosingWindow : public CWnd {
 public:
  int closes = 0;
  int timers = 0;

 protected:
  // The base handler is not called, so WM_CLOSE is merely counted and the window is still there
  // for the later DestroyWindow.
  afx_msg void OnClose() { ++closes; }
  afx_msg void OnTimer(UINT_PTR) { ++timers; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CClosingWindow, CWnd)
  ON_WM_CLOSE()
  ON_WM_TIMER()
END_MESSAGE_MAP()

}  // namespace

TEST(SystemMetrics, ScreenScrollBarsAndEdges) {
  EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
  EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
  EXPECT_GT(GetSystemMetrics(SM_CXVSCROLL), 0);
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL));
  EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), 2);
  EXPECT_EQ(GetSystemMetrics(SM_CYEDGE), 2);
  EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
  EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
  EXPECT_EQ(GetSystemMetrics(SM_CYICON), 32);
  EXPECT_EQ(GetSystemMetrics(9999), 0);
}

TEST(WndCreateEx, PopUpWindowWithTitleStyleAndTimers) {
  CClosingWindow window;
  ASSERT_TRUE(window.CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(0), u"plain", WS_POPUP | WS_BORDER, 30, 40, 50, 20,
                              nullptr, 0));
  // An object that already has a window refuses a second one; the title check below still finds
  // "plain".
  EXPECT_FALSE(window.CreateEx(0, nullptr, u"again", WS_POPUP, 0, 0, 5, 5, nullptr, 0));
  EXPECT_FALSE(window.IsWindowVisible());  // no WS_VISIBLE
  window.ShowWindow(SW_SHOW);
  EXPECT_TRUE(window.IsWindowVisible());
  CString title;
  window.GetWindowText(title);
  EXPECT_EQ(title, CString("plain"));
  EXPECT_EQ(window.GetStyle() & WS_POPUP, WS_POPUP);
  EXPECT_EQ(window.GetExStyle() & WS_EX_TOPMOST, WS_EX_TOPMOST);
  CRect client;
  window.GetClientRect(&client);
  // The client area is the full 50 by 20 asked for, even with WS_BORDER.
  EXPECT_EQ(client.Size(), CSize(50, 20));
  window.SetTimer(3, 10);
  // Waiting for a second tick shows that the timer repeats.
  EXPECT_TRUE(testsupport::pumpUntil([&] { return window.timers > 1; }));
  window.KillTimer(3);
  window.SendMessage(WM_CLOSE);
  EXPECT_EQ(window.closes, 1);
  const HWND handle = window.GetSafeHwnd();
  EXPECT_TRUE(window.DestroyWindow());
  EXPECT_FALSE(IsWindow(handle));
}

TEST(WndCreateEx, ADestroyedObjectTakesItsWindowAlong) {
  HWND handle = nullptr;
  {
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, u"x", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, 0));
    handle = window.GetSafeHwnd();
    EXPECT_TRUE(window.IsWindowVisible());
  }
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
  EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
}

TEST(BitmapResource, RegisteredPicturesLoadByNameOrNumber) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap picture;
  picture.CreateCompatibleBitmap(&dc, 4, 3);
  dc.SelectObject(&picture);
  dc.FillSolidRect(0, 0, 4, 3, RGB(9, 8, 7));
  // The last pixel of a 4 by 3 picture gets its own colour, so a copy that is cut short or flipped
  // would be noticed.
  dc.SetPixel(3, 2, RGB(1, 2, 3));
  afxui::registerBitmapResource(CString("IDB_TEST_PICTURE"), picture);
  afxui::registerBitmapResource(9100u, picture);
  dc.FillSolidRect(0, 0, 4, 3, RGB(0, 0, 0));  // the resource kept its own copy

  CBitmap loaded;
  // The name differs in case from the registered one and must still match.
  ASSERT_TRUE(afxui::loadBitmapResource(loaded, CString("idb_Test_Picture")));
  EXPECT_EQ(loaded.GetBitmapDimension(), CSize(4, 3));
  EXPECT_EQ(loaded.pixel(0, 0), RGB(9, 8, 7));
  EXPECT_EQ(loaded.pixel(3, 2), RGB(1, 2, 3));
  CBitmap byNumber;
  EXPECT_TRUE(afxui::loadBitmapResource(byNumber, 9100u));
  EXPECT_EQ(byNumber.pixel(3, 2), RGB(1, 2, 3));
  CBitmap missing;
  EXPECT_FALSE(afxui::loadBitmapResource(missing, CString("IDB_NOT_THERE")));
  EXPECT_FALSE(afxui::loadBitmapResource(missing, 9101u));
  EXPECT_EQ(missing.GetSafeHandle(), nullptr);
}

TEST(MultimediaTimer, CountsMillisecondsForward) {
  const DWORD start = timeGetTime();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  // Unsigned subtraction survives a wrap of the counter: from 0xFFFFFFF0 to 0x10 gives 0x20, which
  // is 32 ms.
  const DWORD elapsed = timeGetTime() - start;
  EXPECT_GE(elapsed, 30u);
  EXPECT_LT(elapsed, 5000u);
}
