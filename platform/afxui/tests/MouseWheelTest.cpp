// The mouse wheel of a window that routes mouse messages: WM_MOUSEWHEEL with the signed delta
// and the screen point, to the capture window while one holds the capture.
#include "afxui/MouseInput.h"

#include "afxui/Dialog.h"
#include "afxui/Menu.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

enum : UINT { IDD_WHEEL_DIALOG = 9541, IDM_WHEEL_MENU = 9542, ID_WHEEL_ITEM = 9543, IDC_WHEEL_PICTURE = 101 };

const afxui::MenuTemplateRegistration registerWheelMenu(
    {.id = IDM_WHEEL_MENU, .items = {{0, "File", {{ID_WHEEL_ITEM, "Item", {}}}}}});
const afxui::DialogTemplateRegistration registerWheelDialog(
    {.id = IDD_WHEEL_DIALOG,
     .caption = "Wheel",
     .cx = 200,
     .cy = 150,
     .style = WS_POPUP | WS_CAPTION,
     .controls = {{IDC_WHEEL_PICTURE, afxui::Control::Text, "", 7, 7, 120, 80}},
     .menu = IDM_WHEEL_MENU});

class CWheelDialog : public CDialog {
 public:
  CWheelDialog() : CDialog(IDD_WHEEL_DIALOG) {}
  struct Turn {
    short delta;
    CPoint screen;
  };
  std::vector<Turn> turns;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    afxui::routeMouseMessages(this, false);
    return TRUE;
  }
  BOOL OnMouseWheel(UINT, short delta, CPoint point) {
    turns.push_back({delta, point});
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CWheelDialog, CDialog)
  ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

TEST(MouseWheel, TheRoutingWindowGetsTheSignedDeltaAndTheScreenPoint) {
  CWheelDialog dialog, other;
  ASSERT_TRUE(dialog.Create(IDD_WHEEL_DIALOG, nullptr));
  ASSERT_TRUE(other.Create(IDD_WHEEL_DIALOG, nullptr));
  dialog.ShowWindow(SW_SHOW);
  other.ShowWindow(SW_SHOW);
  for (int delta : {WHEEL_DELTA, -WHEEL_DELTA, 3 * WHEEL_DELTA}) {
    dialog.turns.clear();
    ASSERT_TRUE(afxui::input::mouseWheel(dialog, CPoint(30, 40), delta));
    ASSERT_EQ(dialog.turns.size(), 1u) << delta;
    EXPECT_EQ(dialog.turns[0].delta, delta);
    CPoint screen(30, 40);
    dialog.ClientToScreen(&screen);  // client points lie below the menu bar
    EXPECT_EQ(dialog.turns[0].screen, screen);
  }
  // While another window holds the capture, the wheel goes there.
  dialog.turns.clear();
  other.SetCapture();
  ASSERT_TRUE(afxui::input::mouseWheel(dialog, CPoint(30, 40), WHEEL_DELTA));
  ReleaseCapture();
  EXPECT_TRUE(dialog.turns.empty());
  ASSERT_EQ(other.turns.size(), 1u);
  // A window that does not exist takes nothing.
  CWheelDialog none;
  EXPECT_FALSE(afxui::input::mouseWheel(none, CPoint(1, 1), WHEEL_DELTA));
  dialog.DestroyWindow();
  other.DestroyWindow();
}

}  // namespace
