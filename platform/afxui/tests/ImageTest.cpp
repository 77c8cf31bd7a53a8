// Images owning their bitmap, the replaceable screen grab and mouse messages of plain windows.
#include "afxui/Image.h"

#include "afxui/DC.h"
#include "afxui/MouseInput.h"
#include "afxui/ScreenGrab.h"
#include "afxui/WndClass.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks who owns a bitmap attached to an image, how screen grabs go through a replaceable
// function, and which messages simulated mouse input delivers. The image test paints bitmaps
// through a memory device context and passes them on as raw pointers, so ownership moves from the
// helper to the image and, after detaching, back to the test. The mouse tests create real popup
// windows, route messages to them and then compare the recorded events; routing comes after
// creation and input after routing.
CBitmap* newBitmap(int width, int height, COLORREF colour) {
  auto* bitmap = new CBitmap;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  bitmap->CreateCompatibleBitmap(&dc, width, height);
  CBitmap* old = dc.SelectObject(bitmap);
  dc.FillSolidRect(0, 0, width, height, colour);
  dc.SelectObject(old);
  return bitmap;
}

TEST(Image, OwnsTheAttachedBitmapUntilDetached) {
  CImage image;
  EXPECT_TRUE(image.IsNull());
  EXPECT_EQ(image.GetWidth(), 0);
  EXPECT_EQ(image.GetPixel(0, 0), CLR_INVALID);
  // The image takes over the new bitmap, so the test deletes nothing here.
  image.Attach(newBitmap(6, 4, RGB(10, 20, 30)));
  EXPECT_FALSE(image.IsNull());
  EXPECT_EQ(image.GetWidth(), 6);
  EXPECT_EQ(image.GetHeight(), 4);
  EXPECT_EQ(image.GetBPP(), 32);
  EXPECT_EQ(image.GetPixel(5, 3), RGB(10, 20, 30));
  EXPECT_EQ(image.GetPixel(6, 0), CLR_INVALID);
  EXPECT_NE(static_cast<HBITMAP>(image), nullptr);

  // Attaching again replaces (and deletes) the first bitmap.
  image.Attach(newBitmap(2, 2, RGB(1, 1, 1)));
  EXPECT_EQ(image.GetWidth(), 2);
  // Detaching hands ownership back: the image becomes null, the bitmap stays usable, and the test
  // must delete it.
  CBitmap* taken = image.Detach();
  ASSERT_NE(taken, nullptr);
  EXPECT_TRUE(image.IsNull());
  EXPECT_EQ(taken->pixel(1, 1), RGB(1, 1, 1));
  delete taken;
}

TEST(ScreenGrab, InstalledGrabberIsUsedUntilRemoved) {
  std::vector<CRect> asked;
  // The grabber refers to the local vector, so it must be uninstalled before this test returns.
  afxui::ScreenGrabber previous = afxui::setScreenGrabber([&asked](const CRect& rect, CBitmap& bitmap) -> BOOL {
    asked.push_back(rect);
    return bitmap.CreateCompatibleBitmap(nullptr, rect.Width(), rect.Height());
  });
  CBitmap bitmap;
  EXPECT_TRUE(afxui::grabScreen(CRect(3, 4, 13, 9), bitmap));
  // 13 - 3 by 9 - 4, the size the grabber gave the bitmap.
  EXPECT_EQ(bitmap.GetBitmapDimension(), CSize(10, 5));
  // An empty rectangle is no grab at all.
  EXPECT_FALSE(afxui::grabScreen(CRect(3, 4, 3, 9), bitmap));
  // Still one entry: the empty rectangle was turned down before the installed function was asked.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], CRect(3, 4, 13, 9));
  // Puts the earlier grabber back. The call returns the one it replaces, so a non-empty result
  // shows that the test's own was still installed.
  EXPECT_TRUE(static_cast<bool>(afxui::setScreenGrabber(previous)));
}

TEST(ScreenGrab, ScreenGrabIsTheRectanglesSize) {
  // Whatever the platform's screen shows, the copy has the size asked for, also when the
  // rectangle reaches past the screen.
  CBitmap bitmap;
  const int width = GetSystemMetrics(SM_CXSCREEN);
  // This first grab also finds out whether the platform can supply pixels at all; if not, there is
  // nothing to compare.
  if (!afxui::grabScreen(CRect(0, 0, 16, 8), bitmap)) GTEST_SKIP() << "the platform gives no screen pixels";
  EXPECT_EQ(bitmap.GetBitmapDimension(), CSize(16, 8));
  CBitmap past;
  // Ten columns, of which only the first four lie on the screen.
  ASSERT_TRUE(afxui::grabScreen(CRect(width - 4, 0, width + 6, 3), past));
  EXPECT_EQ(past.GetBitmapDimension(), CSize(10, 3));
  // Column 9 is beyond the screen's right edge, and such pixels must come out black.
  EXPECT_EQ(past.pixel(9, 2), RGB(0, 0, 0));
}

// Records the four left-button and move messages in order of arrival, with the key and button
// flags from wParam and the client point unpacked from lParam.
class MouseWindow : public CWnd {
 public:
  struct Event {
    UINT message;
    WPARAM buttons;
    CPoint point;
  };
  std::vector<Event> events;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE || message == WM_LBUTTONUP ||
        message == WM_LBUTTONDBLCLK) {
      events.push_back({message, wParam, pointFromLParam(lParam)});
      return 0;
    }
    // Everything else, creation and destruction included, still needs the base class.
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST(MouseInput, ButtonAndMovesReachTheWindowWithTheirClientPoints) {
  MouseWindow window;
  // Routing is refused while the window has not been created.
  EXPECT_FALSE(afxui::routeMouseMessages(&window, true));
  ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), CString("m").GetString(), WS_POPUP | WS_VISIBLE, 0, 0, 200,
                              100, nullptr, 0));
  ASSERT_TRUE(afxui::routeMouseMessages(&window, true));
  afxui::input::mouseDown(window, CPoint(5, 6));
  afxui::input::mouseMove(window, CPoint(150, 70));
  afxui::input::mouseUp(window, CPoint(151, 71));
  ASSERT_EQ(window.events.size(), 3u);
  EXPECT_EQ(window.events[0].message, WM_LBUTTONDOWN);
  EXPECT_EQ(window.events[0].point, CPoint(5, 6));
  EXPECT_EQ(window.events[1].message, WM_MOUSEMOVE);
  // The flags tell the state during each message: the button is held during the move and already
  // up in the release, which therefore carries 0.
  EXPECT_EQ(window.events[1].buttons, MK_LBUTTON);
  EXPECT_EQ(window.events[1].point, CPoint(150, 70));
  EXPECT_EQ(window.events[2].message, WM_LBUTTONUP);
  EXPECT_EQ(window.events[2].buttons, 0u);
  EXPECT_EQ(window.events[2].point, CPoint(151, 71));
  window.DestroyWindow();
  // After destruction input is reported as not delivered.
  EXPECT_FALSE(afxui::input::mouseDown(window, CPoint(1, 1)));
}

TEST(MouseInput, DoubleClicksAndTheShiftKeyComeWithTheMessage) {
  MouseWindow window;
  ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), CString("m").GetString(), WS_POPUP | WS_VISIBLE, 0, 0, 200,
                              100, nullptr, 0));
  ASSERT_TRUE(afxui::routeMouseMessages(&window, false));
  afxui::input::mouseDoubleClick(window, CPoint(30, 40));
  afxui::input::mouseDownShift(window, CPoint(31, 41));
  afxui::input::mouseDown(window, CPoint(32, 42));
  // One event for each call, so the double click arrives as a single message without a button-down
  // before it.
  ASSERT_EQ(window.events.size(), 3u);
  EXPECT_EQ(window.events[0].message, WM_LBUTTONDBLCLK);
  EXPECT_EQ(window.events[0].point, CPoint(30, 40));
  EXPECT_EQ(window.events[1].message, WM_LBUTTONDOWN);
  // Masked, because other flags such as the held button may be set as well. The plain press that
  // follows shows that Shift does not stay down.
  EXPECT_EQ(window.events[1].buttons & MK_SHIFT, MK_SHIFT);
  EXPECT_EQ(window.events[2].buttons & MK_SHIFT, 0u);
  window.DestroyWindow();
}

TEST(MouseInput, ADragStaysWithItsWindowWhereAnotherWindowLiesBehindIt) {
  // The later window covers the earlier one; a press on the earlier one brings it to the front.
  MouseWindow pressed, covering;
  ASSERT_TRUE(pressed.CreateEx(0, AfxRegisterWndClass(0), CString("p").GetString(), WS_POPUP | WS_VISIBLE, 40, 40,
                               200, 100, nullptr, 0));
  ASSERT_TRUE(covering.CreateEx(0, AfxRegisterWndClass(0), CString("c").GetString(), WS_POPUP | WS_VISIBLE, 0, 0,
                                400, 300, nullptr, 0));
  ASSERT_TRUE(afxui::routeMouseMessages(&pressed, false));
  ASSERT_TRUE(afxui::routeMouseMessages(&covering, false));
  afxui::input::mouseDown(pressed, CPoint(10, 10));
  // Still inside the 200 by 100 window, so the covering window must see nothing.
  afxui::input::mouseMove(pressed, CPoint(150, 80));
  afxui::input::mouseUp(pressed, CPoint(150, 80));
  ASSERT_EQ(pressed.events.size(), 3u);
  EXPECT_EQ(pressed.events[1].message, WM_MOUSEMOVE);
  EXPECT_EQ(pressed.events[1].point, CPoint(150, 80));
  EXPECT_EQ(pressed.events[2].message, WM_LBUTTONUP);
  EXPECT_TRUE(covering.events.empty());
  // Past its edge the mouse is over the other window, which gets the release.
  afxui::input::mouseDown(pressed, CPoint(10, 10));
  // x = 250 is past the width of 200. The window stands at 40, 40, so the point is 290, 120 on the
  // screen, and the same in the client area of the covering window at 0, 0.
  afxui::input::mouseUp(pressed, CPoint(250, 80));
  ASSERT_EQ(covering.events.size(), 1u);
  EXPECT_EQ(covering.events[0].message, WM_LBUTTONUP);
  EXPECT_EQ(covering.events[0].point, CPoint(290, 120));
  pressed.DestroyWindow();
  covering.DestroyWindow();
}

// Negative coordinates must survive the trip: -3 is packed as 0xFFFD and has to be sign-extended
// on the way out, or it would come back as 65533.
TEST(MouseInput, PointsPackAsSigned16BitWords) {
  for (CPoint p : {CPoint(0, 0), CPoint(1919, 1079), CPoint(-3, 7), CPoint(12, -40)})
    EXPECT_EQ(pointFromLParam(makePointLParam(p.x, p.y)), p);
}

}  // namespace
