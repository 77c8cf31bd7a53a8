// The "Picking 3D point" dialog opened by the facade: sliders and record loaded from the volume
// and the pick record, the sides and the picker edge, slider scrolls with and without
// "Dynamic", the marking buttons with their undo copy, and the menu.
#include "anatomy/segmentation/DlgSegment3DPick.h"

#include "afxui/Menu.h"
#include "afxui/ScrollBar.h"
#include "afxui/UserInput.h"
#include "anatomy/segmentation/3DPtB.h"
#include "anatomy/segmentation/3DSurfaceMaker.h"
#include "anatomy/segmentation/tests/FacadeFixture.h"
#include "testsupport/TestSupport.h"
#include "ui/3DSelect.h"

#include <gtest/gtest.h>

using namespace facadetest;
using namespace testsupport;
using D = CDlg3DPick;

namespace {

CString captionOf(const CWnd& w) {
  CString text;
  w.GetWindowText(text);
  return text;
}

// The split volume with the display window 1 .. 4094.
struct Opened {
  MessageBoxRecorder boxes;
  std::unique_ptr<CFaceAnaDataqv> list = std::make_unique<CFaceAnaDataqv>();
  C3DSurfaceMakerqv face;
  D* dlg = nullptr;

  Opened() {
    list->addAnaData(-1, splitVolume(1, 4094));
    list->setCurrentVolumeItem(0);
    list->setSelector2AnaData(nullptr, true);
    EXPECT_EQ(face.show3DPickDlg(list.get(), nullptr), 1);
    dlg = face.m_pDlg3DPick;
  }
  CAnaDataqv& vol() { return *list->getAnaData(0); }
  C3DPickqv& pick() { return list->pick; }
  WORD word(int x, int y, int z) { return vol().get3DPtData()[(x * 5 + y) * 4 + z]; }
  int marked() {
    int n = 0;
    for (int i = 0; i < 120; ++i) n += (vol().get3DPtData()[i] & 0xF000) == 0x1000;
    return n;
  }
  void scroll(CSliderCtrl& slider, int pos) {
    slider.SetPos(pos);
    dlg->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, pos), reinterpret_cast<LPARAM>(slider.GetSafeHwnd()));
  }
};

}  // namespace

TEST(Segment3DPick, OpensWithSlidersToTheExtentsAndTheRecordsValues) {
  Opened o;
  ASSERT_NE(o.dlg, nullptr);
  EXPECT_EQ(captionOf(*o.dlg), CString("Picking 3D point"));
  // The sliders reach NX, NY, NZ themselves.
  EXPECT_EQ(o.dlg->m_sliderX.GetRangeMax(), 6);
  EXPECT_EQ(o.dlg->m_sliderY.GetRangeMax(), 5);
  EXPECT_EQ(o.dlg->m_sliderZ.GetRangeMax(), 4);
  EXPECT_EQ(o.dlg->m_sliderX.GetRangeMin(), 0);

  o.pick().x = 4, o.pick().y = 1, o.pick().z = 3;
  o.pick().value = 77, o.pick().minimum = 60, o.pick().maximum = 90;
  o.pick().dynamic = 1;
  o.pick().sideLR = 1, o.pick().sideUD = 0, o.pick().sideFB = 1;
  o.vol().spaceY = 1.5;
  ASSERT_EQ(o.dlg->initFromPick(), 1);
  EXPECT_EQ(textOf(*o.dlg, D::IDC_X), CString("4"));
  EXPECT_EQ(o.dlg->m_sliderZ.GetPos(), 3);
  EXPECT_EQ(textOf(*o.dlg, D::IDC_VALUE), CString("77"));
  EXPECT_EQ(textOf(*o.dlg, D::IDC_MAXIMUM), CString("90"));
  EXPECT_EQ(checkOf(*o.dlg, D::IDC_DYNAMIC), 1);
  EXPECT_EQ(checkOf(*o.dlg, D::IDC_FACE_RIGHT), 1);
  EXPECT_EQ(checkOf(*o.dlg, D::IDC_FACE_UP), 1);
  EXPECT_EQ(checkOf(*o.dlg, D::IDC_FACE_BACK), 1);
  EXPECT_DOUBLE_EQ(o.pick().spaceY, 1.5);

  D lone;
  EXPECT_EQ(lone.initFromPick(), 0);  // no point set
}

TEST(Segment3DPick, SidesAndApplyPlaceTheSelectionBoxAtThePoint) {
  Opened o;
  C3DSelectqv& box = o.list->selector;
  box.m_nSizeX = box.m_nSizeY = box.m_nSizeZ = 4;
  // A new record's sides are left, up and front, and the dialog shows them.
  EXPECT_EQ(checkOf(*o.dlg, D::IDC_FACE_LEFT), 1);
  EXPECT_EQ(checkOf(*o.dlg, D::IDC_FACE_UP), 1);
  EXPECT_EQ(checkOf(*o.dlg, D::IDC_FACE_FRONT), 1);
  typeInto(*o.dlg, D::IDC_X, "2");
  typeInto(*o.dlg, D::IDC_Y, "3");
  typeInto(*o.dlg, D::IDC_Z, "1");
  clickButton(*o.dlg, D::IDC_FACE_RIGHT);  // a radio runs Apply
  EXPECT_EQ(o.pick().sideLR, 1);
  EXPECT_EQ(o.pick().sideUD, 0);
  clickButton(*o.dlg, D::IDC_FACE_DOWN);
  clickButton(*o.dlg, D::IDC_FACE_FRONT);
  EXPECT_EQ(o.pick().sideUD, 1);
  EXPECT_EQ(o.pick().sideFB, 0);
  // A face through the point, the box on the chosen side.
  EXPECT_EQ(box.m_nLocX, 0);  // 2 - 4/2
  EXPECT_EQ(box.m_nLocY, 1);  // 3 - 4/2
  EXPECT_EQ(box.m_nLocZ, 3);  // 1 + 4/2
  EXPECT_EQ(o.vol().selectorViewMode, 2);
  EXPECT_EQ(o.pick().x, 2);
  EXPECT_EQ(o.pick().z, 1);
  EXPECT_EQ(o.dlg->m_posY, 3);
}

// Opening the dialog again moves the pick's slices to the middle of the volume; the sides chosen
// before stay in the record, show again and place the box as before.
TEST(Segment3DPick, ReopenedDialogKeepsTheChosenSides) {
  Opened o;
  C3DSelectqv& box = o.list->selector;
  box.m_nSizeX = box.m_nSizeY = box.m_nSizeZ = 4;
  typeInto(*o.dlg, D::IDC_X, "2");
  typeInto(*o.dlg, D::IDC_Y, "3");
  typeInto(*o.dlg, D::IDC_Z, "1");
  clickButton(*o.dlg, D::IDC_FACE_RIGHT);
  clickButton(*o.dlg, D::IDC_FACE_UP);
  clickButton(*o.dlg, D::IDC_FACE_BACK);
  afxui::input::chooseMenuCommand(*o.dlg, D::ID_FILE_EXIT);
  ASSERT_EQ(o.face.show3DPickDlg(o.list.get(), nullptr), 1);
  EXPECT_EQ(o.pick().sliceX, 3);  // the middle of 6 x 5 x 4
  EXPECT_EQ(o.pick().sliceY, 2);
  const struct {
    int id, checked;
  } radios[] = {{D::IDC_FACE_LEFT, 0},  {D::IDC_FACE_RIGHT, 1}, {D::IDC_FACE_UP, 1},
                {D::IDC_FACE_DOWN, 0},  {D::IDC_FACE_FRONT, 0}, {D::IDC_FACE_BACK, 1}};
  for (const auto& r : radios) EXPECT_EQ(checkOf(*o.dlg, r.id), r.checked) << r.id;
  box.m_nLocX = box.m_nLocY = box.m_nLocZ = 99;
  clickButton(*o.dlg, D::IDC_APPLY);
  EXPECT_EQ(o.pick().sideLR, 1);
  EXPECT_EQ(o.pick().sideUD, 0);
  EXPECT_EQ(o.pick().sideFB, 1);
  EXPECT_EQ(box.m_nLocX, 0);  // 2 - 4/2
  EXPECT_EQ(box.m_nLocY, 5);  // 3 + 4/2
  EXPECT_EQ(box.m_nLocZ, -1);  // 1 - 4/2
  EXPECT_EQ(o.boxes.count(), 0u);
}

TEST(Segment3DPick, SliderScrollsMoveThePickerAndOnlyDynamicOnesTheBox) {
  Opened o;
  C3DSelectqv& box = o.list->selector;
  box.m_nLocX = 99;
  o.vol().selectorViewMode = 0;
  o.scroll(o.dlg->m_sliderX, 5);
  EXPECT_EQ(o.pick().x, 5);
  EXPECT_EQ(textOf(*o.dlg, D::IDC_X), CString("5"));
  EXPECT_EQ(o.pick().sizeX, 6);
  EXPECT_EQ(box.m_nLocX, 99);
  EXPECT_EQ(o.vol().selectorViewMode, 0);

  clickButton(*o.dlg, D::IDC_DYNAMIC);
  EXPECT_EQ(o.pick().dynamic, 1);
  o.scroll(o.dlg->m_sliderX, 1);
  EXPECT_EQ(o.pick().x, 1);
  EXPECT_NE(box.m_nLocX, 99);
  EXPECT_EQ(o.vol().selectorViewMode, 2);
}

TEST(Segment3DPick, PickAggregateAndResetMarkMk1AfterOneUndoCopy) {
  Opened o;
  typeInto(*o.dlg, D::IDC_X, "1");
  typeInto(*o.dlg, D::IDC_Y, "2");
  typeInto(*o.dlg, D::IDC_Z, "3");
  clickButton(*o.dlg, D::IDC_PICK);
  EXPECT_EQ(o.word(1, 2, 3), 0x1000 | 100);
  EXPECT_EQ(o.marked(), 1);
  EXPECT_EQ(o.pick().value, 100);
  EXPECT_EQ(textOf(*o.dlg, D::IDC_VALUE), CString("100"));
  EXPECT_EQ(o.dlg->m_sliderY.GetPos(), 2);
  ASSERT_EQ(o.vol()._11hasUdAnaData(), 1);

  // Aggregate grows Mk1 through the grey range from the marked voxel: the x < 3 block.
  typeInto(*o.dlg, D::IDC_MINIMUM, "90");
  typeInto(*o.dlg, D::IDC_MAXIMUM, "110");
  clickButton(*o.dlg, D::IDC_AGGREGATE);
  EXPECT_EQ(o.marked(), 60);
  EXPECT_EQ(o.pick().minimum, 90);
  EXPECT_EQ(o.word(3, 0, 0), 200);
  // Its undo copy is the state after the pick.
  ASSERT_EQ(o.vol()._11getUdAnaDataLast(), 1);
  EXPECT_EQ(o.marked(), 1);

  clickButton(*o.dlg, D::IDC_RESET);
  EXPECT_EQ(o.marked(), 0);
  EXPECT_EQ(o.pick().value, 0);
  EXPECT_EQ(o.pick().maximum, 0);
  ASSERT_EQ(o.vol()._11getUdAnaDataLast(), 1);
  EXPECT_EQ(o.marked(), 1);
}

TEST(Segment3DPick, MenuTogglesThePickerAndSetsThePlaneColour) {
  Opened o;
  CString text;
  ASSERT_EQ(o.pick().pickerShown, 1);
  // The item's text follows the flag.
  const struct {
    int shownAfter;
    const char* text;
  } toggles[] = {{0, "Show picker"}, {1, "Hide picker"}};
  for (const auto& t : toggles) {
    ASSERT_TRUE(afxui::input::chooseMenuCommand(*o.dlg, D::ID_HIDE_PICKER));
    EXPECT_EQ(o.pick().pickerShown, t.shownAfter);
    o.dlg->GetMenu()->GetMenuString(D::ID_HIDE_PICKER, text, MF_BYCOMMAND);
    EXPECT_EQ(text, CString(t.text));
  }

  const struct {
    UINT id;
    int colour;
  } colours[] = {{D::ID_COLOR_RED, 1}, {D::ID_COLOR_GREEN, 2}, {D::ID_COLOR_BLUE, 3}, {D::ID_COLOR_GRAY, 0}};
  for (const auto& c : colours) {
    ASSERT_TRUE(afxui::input::chooseMenuCommand(*o.dlg, c.id));
    EXPECT_EQ(o.pick().planeColor, c.colour) << c.id;
  }
  ASSERT_TRUE(afxui::input::chooseMenuCommand(*o.dlg, D::ID_PICKED_COLOR));
  EXPECT_EQ(o.pick().planeColor, 1);

  // Without a pick record the menu does nothing.
  o.dlg->m_pPick = nullptr;
  C3DPickqv before = o.pick();
  afxui::input::chooseMenuCommand(*o.dlg, D::ID_COLOR_BLUE);
  afxui::input::chooseMenuCommand(*o.dlg, D::ID_HIDE_PICKER);
  EXPECT_EQ(o.pick().planeColor, before.planeColor);
  EXPECT_EQ(o.pick().pickerShown, before.pickerShown);

  EXPECT_TRUE(o.dlg->IsWindowVisible());
  afxui::input::chooseMenuCommand(*o.dlg, D::ID_FILE_EXIT);
  EXPECT_FALSE(o.dlg->IsWindowVisible());
  EXPECT_NE(o.dlg->GetSafeHwnd(), nullptr);
  EXPECT_EQ(o.boxes.count(), 0u);
}
