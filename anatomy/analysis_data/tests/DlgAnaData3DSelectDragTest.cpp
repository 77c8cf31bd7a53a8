// The "3D Selector" dialog driven by the user's mouse and keys on its sliders: each move of a
// thumb moves the box and its numbers, and repaints the linked views.
#include "anatomy/analysis_data/DlgAnaData3DSelect.h"

#include "afxui/Keyboard.h"
#include "afxui/Slider.h"
#include "afxui/UserInput.h"
#include "anatomy/analysis_data/tests/ToolDialogFixture.h"
#include "testsupport/TestSupport.h"
#include "ui/3DSelect.h"

#include <gtest/gtest.h>

using namespace testsupport;
using namespace tooldlgtest;
using D = CDlgAnaData3DSelectqv;

TEST(DlgAnaData3DSelect, DraggingAndKeyingTheSlidersMovesTheBox) {
  CFaceAnaDataqv list;
  list.addAnaData(-1, volume("a", 64, 32, 16));
  auto view = shownWindow();
  ASSERT_EQ(list.show3DSelectDlg(view.get(), nullptr), 1);
  D* dlg = list.dlg3DSelect;
  ASSERT_NE(dlg, nullptr);
  C3DSelectqv& box = list.selector;

  struct Drag {
    int slider, to, edit;
    INT64 C3DSelectqv::*field;
  };
  const Drag drags[] = {
      {D::IDC_SLIDER_X, 12, D::IDC_X, &C3DSelectqv::m_nLocX},
      {D::IDC_SLIDER_Z, -5, D::IDC_Z, &C3DSelectqv::m_nLocZ},
      {D::IDC_SLIDER_WIDTH, 20, D::IDC_WIDTH, &C3DSelectqv::m_nSizeX},
      {D::IDC_SLIDER_HEIGHT, 9, D::IDC_HEIGHT, &C3DSelectqv::m_nSizeY},
  };
  for (const Drag& d : drags) {
    SCOPED_TRACE(d.slider);
    const int paints = view->paints;
    ASSERT_TRUE(afxui::input::sliderDrag(*dlg, d.slider, {d.to / 2, d.to}));
    EXPECT_EQ(box.*d.field, d.to);
    EXPECT_EQ(textOf(*dlg, d.edit), CString(std::to_string(d.to).c_str()));
    EXPECT_TRUE(pumpUntil([&] { return view->paints > paints; }));
  }
  EXPECT_EQ(dlg->boxX, 12);
  EXPECT_EQ(dlg->boxWidth, 20);

  // A key moves the depth by one.
  const INT64 depth = box.m_nSizeZ;
  ASSERT_TRUE(afxui::input::pressKey(*dlg, D::IDC_SLIDER_DEPTH, depth > 0 ? VK_LEFT : VK_RIGHT));
  const INT64 newDepth = depth > 0 ? depth - 1 : depth + 1;
  EXPECT_EQ(box.m_nSizeZ, newDepth);
  EXPECT_EQ(textOf(*dlg, D::IDC_DEPTH), CString(std::to_string(newDepth).c_str()));
}
