// The control's messages: keys by mouse mode, the arc ball's mouse messages while the window is
// shown, the cursor of every mouse mode and the busy state.
#include "render3d/meg_sensor_source_3d_d3d/StatD3DMqv.h"

#include "afxui/Cursor.h"
#include "afxui/DC.h"
#include "afxui/MouseInput.h"
#include "afxui/Wnd.h"
#include "afxui/WndClass.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Drives a control through preTranslateMessage, handleMouseMessages, OnSetCursor and setBusy by
// calling them directly, so a result depends on the arguments, the mouse mode, the engine and the
// window's visibility, not on queue timing. The fixture makes a shown parent, a child control and
// an engine whose arc ball is started on that child. Only the repaint checks go through the
// message queue: they run an action and pump until the paint counter rises. The cursor resource
// and busy tests need neither window nor engine.
constexpr UINT VK_LEFT_ = 0x25, VK_UP_ = 0x26;

// A control that counts its paints, on a shown window.
class PaintedControl : public CStatD3DMqv {
 public:
  int paints = 0;
  // Whether a paint follows the action (pending paints are let through first).
  template <class Action>
  bool repaintsAfter(Action action) {
    // The predicate never holds, so the pump runs to its limit. Paints that were already queued
    // are thereby counted in before and cannot be credited to the action.
    testsupport::pumpUntil([] { return false; }, 20);
    const int before = paints;
    action();
    // A paint arrives through the queue after the action has returned, hence the pumping. A true
    // result comes as soon as the counter moves, while a false one waits out the whole limit.
    return testsupport::pumpUntil([&] { return paints > before; }, 1000);
  }

 protected:
  afx_msg void OnPaint() {
    // CPaintDC validates the update region. Without it Windows would keep sending WM_PAINT and the
    // counter would climb without any action. The base handler is not called, so nothing is
    // rendered.
    CPaintDC dc(this);
    ++paints;
  }
  DECLARE_MESSAGE_MAP()
};

// The derived map is searched first, so WM_PAINT reaches the counter and other messages fall
// through to CStatD3DMqv.
BEGIN_MESSAGE_MAP(PaintedControl, CStatD3DMqv)
  ON_WM_PAINT()
END_MESSAGE_MAP()

class StatD3DMqvMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), CString("view").GetString(), WS_POPUP, 0, 0, 120, 100,
                                nullptr, 0));
    // A WS_VISIBLE child counts as visible only while its parent is shown, and the mouse tests
    // depend on the control being visible.
    parent.ShowWindow(SW_SHOW);
    ASSERT_TRUE(control.Create(CString("").GetString(), WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 80), &parent, 1000));
    control.setM3D(new CM3Dqv);
    // The arc ball is reached through m_pM3D, so the engine has to be set first.
    control.m_pM3D->_03InitArcball4MouseMove(&control, 1.0f);
  }
  void angles(float& x, float& y, float& z) { control.m_pM3D->arcBall().getRotateWorld(x, y, z); }
  // Fills in message and wParam only; a test that depends on the target window, lParam or the
  // point must set them itself.
  static MSG key(UINT code, UINT message = WM_KEYDOWN) {
    MSG m;
    m.message = message;
    m.wParam = code;
    return m;
  }

  // Declared before the control so that it is destroyed after it: the child goes while its parent
  // still exists.
  CWnd parent;
  PaintedControl control;
};

TEST_F(StatD3DMqvMessages, KeysTurnTheWorldOnlyInTurnModeAndEscapeIsAlwaysConsumed) {
  struct Case {
    int mode;
    UINT key;
    int consumed;
    float turnX, turnY;  // the world angles after the key, from (30, 40, 0)
  };
  // One arrow press is a step of 10 degrees: Left takes y from 40 to 50, Up takes x from 30 to 40.
  // The arrows return 0 even when they turn the world, whereas Escape returns 1 and zeroes the
  // angles in each mode listed.
  const Case cases[] = {
      {301, VK_ESCAPE, 1, 0, 0},  {302, VK_ESCAPE, 1, 0, 0}, {1, VK_ESCAPE, 1, 0, 0},
      {301, VK_LEFT_, 0, 30, 50}, {301, VK_UP_, 0, 40, 40},  {302, VK_LEFT_, 0, 30, 40},
      {303, VK_UP_, 0, 30, 40},   {301, 'A', 0, 30, 40},
  };
  for (const Case& k : cases) {
    control.m_iMouseMode = k.mode;
    // Set again for each row, because the row before may have turned or zeroed the angles.
    control.m_pM3D->arcBall().setRotateWorld(30, 40, 0);
    const MSG m = key(k.key);
    EXPECT_EQ(control.preTranslateMessage(&m), k.consumed) << "mode " << k.mode << " key " << k.key;
    float x, y, z;
    angles(x, y, z);
    EXPECT_FLOAT_EQ(x, k.turnX) << "mode " << k.mode << " key " << k.key;
    EXPECT_FLOAT_EQ(y, k.turnY) << "mode " << k.mode << " key " << k.key;
  }
  // Only key presses count.
  control.m_iMouseMode = 301;
  control.m_pM3D->arcBall().setRotateWorld(30, 40, 0);
  for (const MSG& m : {key(VK_ESCAPE, WM_KEYUP), key(VK_LEFT_, WM_CHAR)}) EXPECT_EQ(control.preTranslateMessage(&m), 0);
  float x, y, z;
  angles(x, y, z);
  EXPECT_FLOAT_EQ(y, 40);
  // A null message is answered with 0 and must not be dereferenced.
  EXPECT_EQ(control.preTranslateMessage(nullptr), 0);
  // Without an engine Escape is still consumed.
  control.cleanM3D();
  const MSG escape = key(VK_ESCAPE);
  EXPECT_EQ(control.preTranslateMessage(&escape), 1);
}

TEST_F(StatD3DMqvMessages, EscapeAndTurningKeysRepaint) {
  const MSG escape = key(VK_ESCAPE), left = key(VK_LEFT_);
  EXPECT_TRUE(control.repaintsAfter([&] { control.preTranslateMessage(&escape); }));
  EXPECT_TRUE(control.repaintsAfter([&] { control.preTranslateMessage(&left); }));
  control.m_iMouseMode = 302;
  // The same key that repainted in mode 301 must cause no paint in 302, where it turns nothing.
  EXPECT_FALSE(control.repaintsAfter([&] { control.preTranslateMessage(&left); }));
}

TEST_F(StatD3DMqvMessages, MouseDragsTurnTheArcBallWhileTheWindowIsShown) {
  const DirectX::XMFLOAT4 start = control.m_pM3D->arcBall().GetQuatNow();
  // Outside the mouse range nothing is passed on.
  EXPECT_EQ(control.handleMouseMessages(0x01FF, 0, 0), 0);
  // 0x020F lies just above WM_MOUSEHWHEEL (0x020E), as 0x01FF lies just below WM_MOUSEMOVE
  // (0x0200), so the two calls test both ends of the range.
  EXPECT_EQ(control.handleMouseMessages(0x020F, 0, 0), 0);
  // The drag starts at the centre of the 100 by 80 control and moves 20 pixels right at constant
  // height, which leaves the y component of the quaternion as the one to look at.
  EXPECT_EQ(control.handleMouseMessages(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 40)), 1);
  EXPECT_TRUE(control.repaintsAfter(
      [&] { EXPECT_EQ(control.handleMouseMessages(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(70, 40)), 1); }));
  EXPECT_EQ(control.handleMouseMessages(WM_LBUTTONUP, 0, MAKELPARAM(70, 40)), 1);
  const DirectX::XMFLOAT4 turned = control.m_pM3D->arcBall().GetQuatNow();
  EXPECT_GT(std::fabs(turned.y - start.y), 0.05f);  // a drag along x turns about y

  // A hidden window, or no engine, passes nothing on.
  control.ShowWindow(SW_HIDE);
  EXPECT_EQ(control.handleMouseMessages(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 40)), 0);
  // Shown again so that the last refusal can only come from the missing engine.
  control.ShowWindow(SW_SHOW);
  control.cleanM3D();
  EXPECT_EQ(control.handleMouseMessages(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 40)), 0);
}

TEST_F(StatD3DMqvMessages, EveryMouseModeShowsItsCursor) {
  struct Case {
    int mode;
    UINT cursor;  // 0: the window's default handling
  };
  const Case cases[] = {{1, 32514},  {301, 186}, {302, 188}, {303, 479}, {403, 476}, {406, 470}, {407, 469},
                        {612, 472},  {613, 471}, {717, 473}, {718, 474}, {800, 367}, {801, 475}, {402, 0},
                        {408, 0},    {409, 0},   {1002, 0},  {0, 0}};
  for (const Case& k : cases) {
    // The cursor is cleared before each row; otherwise one left by the previous row could pass for
    // this row's, and the rows expecting 0 could not show that the handler left the cursor alone.
    control.m_iMouseMode = k.mode;
    ::SetCursor(nullptr);
    const BOOL handled = control.OnSetCursor(&control, HTCLIENT, WM_MOUSEMOVE);
    EXPECT_EQ(handled, k.cursor ? TRUE : FALSE) << "mode " << k.mode;
    EXPECT_EQ(afxui::cursorId(::GetCursor()), k.cursor) << "mode " << k.mode;
  }
}

TEST(StatD3DMqv, EveryCarriedCursorResourceHasAPictureOfItsOwn) {
  std::vector<UINT> ids = {184, 185, 186, 187, 188, 190, 363, 365, 367, 377, 378, 380, 389, 390};
  // Adds 465 to 479, both included: 15 ids on top of the 14 listed.
  for (UINT id = 465; id <= 479; ++id) ids.push_back(id);
  for (UINT id : ids) {
    const HCURSOR c = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
    ASSERT_NE(c, nullptr) << id;
    EXPECT_EQ(afxui::cursorId(c), id);
  }
}

TEST(StatD3DMqv, BusyReturnsThePreviousModeToRestore) {
  CStatD3DMqv c;
  EXPECT_EQ(c.setBusy(), 301);
  EXPECT_EQ(c.m_iMouseMode, 1);
  // A second call while busy returns 1, the busy mode itself. With nested calls only the outermost
  // caller holds the real mode, here 301, and restoring in reverse order brings it back.
  EXPECT_EQ(c.setBusy(), 1);
  c.m_iMouseMode = 407;
  EXPECT_EQ(c.setBusy(), 407);
}

}  // namespace
