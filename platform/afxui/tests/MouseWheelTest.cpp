// The mouse wheel over a window that takes mouse messages reaches its top-level window as
// WM_MOUSEWHEEL with the delta in the high word and the screen point.
#include "afxui/Dialog.h"
#include "afxui/MouseInput.h"
#include "afxui/MouseWheel.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

enum : UINT { IDD_WHEEL_DIALOG = 9531, IDC_WHEEL_AREA = 101 };

const afxui::DialogTemplateRegistration registerWheelDialog(
    {.id = IDD_WHEEL_DIALOG,
     .caption = "Wheel",
     .cx = 200,
     .cy = 150,
     .style = WS_POPUP | WS_CAPTION,
     .controls = {{IDC_WHEEL_AREA, afxui::Control::Text, "", 7, 30, 120, 80}}});

class CWheelDialog : public CDialog {
 public:
  CWheelDialog() : CDialog(IDD_WHEEL_DIALOG) {}
  std::vector<short> deltas;
  std::vector<CPoint> points;

 protected:
  LRESULT OnWheel(WPARAM w, LPARAM l) {
    deltas.push_back(static_cast<short>(HIWORD(w)));
    points.push_back(pointFromLParam(l));
    return 1;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CWheelDialog, CDialog)
  ON_MESSAGE(WM_MOUSEWHEEL, &CWheelDialog::OnWheel)
END_MESSAGE_MAP()

}  // namespace

TEST(MouseWheel, TheWheelOverAChildReachesTheTopLevelWindow) {
  CWheelDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_WHEEL_DIALOG, nullptr));
  dlg.ShowWindow(SW_SHOW);
  CWnd* area = dlg.GetDlgItem(IDC_WHEEL_AREA);
  ASSERT_NE(area, nullptr);
  ASSERT_TRUE(afxui::routeMouseMessages(area, false));
  ASSERT_TRUE(afxui::input::mouseWheel(*area, CPoint(4, 5), -120));
  ASSERT_TRUE(afxui::input::mouseWheel(*area, CPoint(4, 5), 240));
  EXPECT_EQ(dlg.deltas, (std::vector<short>{-120, 240}));
  CPoint screen(4, 5);
  area->ClientToScreen(&screen);
  ASSERT_EQ(dlg.points.size(), 2u);
  EXPECT_EQ(dlg.points[0], screen);
  // A window that does not take mouse messages gets nothing from the wheel.
  CWheelDialog other;
  ASSERT_TRUE(other.Create(IDD_WHEEL_DIALOG, nullptr));
  other.ShowWindow(SW_SHOW);
  afxui::input::mouseWheel(*other.GetDlgItem(IDC_WHEEL_AREA), CPoint(4, 5), 120);
  EXPECT_TRUE(other.deltas.empty());
}
