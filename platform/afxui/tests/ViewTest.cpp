// Views and the mouse: where button and move messages go when the mouse leaves the view the
// button went down in, with and without the capture.
#include "afxui/View.h"

#include "NoteApp.h"
#include "afxui/MouseInput.h"
#include "afxui/Ui.h"

#include <gtest/gtest.h>

namespace noteapp {
namespace {

class ViewTest : public NoteAppTest {
 protected:
  // Two documents whose frames lie side by side, so that each view is under the mouse alone.
  void SetUp() override {
    NoteAppTest::SetUp();
    ASSERT_NE(newDoc(), nullptr);
    left = activeView();
    ASSERT_NE(newDoc(), nullptr);
    right = activeView();
    ASSERT_TRUE(left && right && left != right);
    left->GetParentFrame()->MoveWindow(0, 0, 200, 150);
    right->GetParentFrame()->MoveWindow(220, 0, 200, 150);
    afxui::processEvents();
  }
  static std::vector<std::string> what(const CNoteView* v) {
    std::vector<std::string> out;
    for (const auto& m : v->mouse) out.push_back(m.what);
    return out;
  }
  CNoteView* left = nullptr;
  CNoteView* right = nullptr;
};

using Events = std::vector<std::string>;

TEST_F(ViewTest, WithoutTheCaptureMovesAndTheReleaseGoToTheViewUnderTheMouse) {
  afxui::input::mouseDown(*left, CPoint(10, 10));
  afxui::input::dragMove(*left, *right, CPoint(30, 40));
  afxui::input::dragRelease(*left, *right, CPoint(31, 41));
  EXPECT_EQ(what(left), (Events{"down"}));
  ASSERT_EQ(what(right), (Events{"move", "up"}));
  EXPECT_EQ(right->mouse[0].point, CPoint(30, 40));
  EXPECT_EQ(right->mouse[0].flags, MK_LBUTTON);
  EXPECT_EQ(right->mouse[1].point, CPoint(31, 41));
  EXPECT_EQ(right->mouse[1].flags, 0u);
}

TEST_F(ViewTest, TheViewHoldingTheCaptureGetsEverythingInItsOwnCoordinates) {
  left->captureOnDown = true;
  afxui::input::mouseDown(*left, CPoint(10, 10));
  ASSERT_EQ(CWnd::GetCapture(), left);
  afxui::input::dragMove(*left, *right, CPoint(30, 40));
  afxui::input::dragRelease(*left, *right, CPoint(31, 41));
  EXPECT_TRUE(right->mouse.empty());
  ASSERT_EQ(what(left), (Events{"down", "move", "up"}));
  // The right view lies to the right of the left one: the points are beyond its right edge.
  CRect client;
  left->GetClientRect(&client);
  EXPECT_GT(left->mouse[2].point.x, client.right);
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  // A capture on another window takes the press too.
  right->SetCapture();
  afxui::input::mouseDown(*left, CPoint(12, 12));
  EXPECT_EQ(what(right), (Events{"down"}));
  ReleaseCapture();
}

}  // namespace
}  // namespace noteapp
