// The "3D Segment" toolbar opened by the facade: its controls, the mark chosen for 3D picks,
// Find, Dilate and Erode per mark with the ranges read back from the marks, picks forwarded by
// the facade, Reset and Undo.
#include "anatomy/segmentation/DlgSegment3DToolbar.h"

#include "afxui/DialogTemplate.h"
#include "afxui/UserInput.h"
#include "anatomy/segmentation/3DPtB.h"
#include "anatomy/segmentation/3DSurfaceMaker.h"
#include "anatomy/segmentation/tests/FacadeFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace facadetest;
using namespace testsupport;
using D = CDlgSegmentToolbar3D;

namespace {

int g_refreshed = 0;
bool g_lastArgument = true;
int refresh3D(bool on) {
  g_lastArgument = on;
  return ++g_refreshed;
}

// The split volume with the display window 10 .. 300.
struct Opened {
  MessageBoxRecorder boxes;
  std::unique_ptr<CFaceAnaDataqv> list = std::make_unique<CFaceAnaDataqv>();
  C3DSurfaceMakerqv face;
  CPaintCounter view;
  D* bar = nullptr;

  Opened() {
    list->addAnaData(-1, splitVolume(10, 300));
    list->setCurrentVolumeItem(0);
    EXPECT_EQ(face.show3DPtSegment3D(list.get(), &view, refresh3D, nullptr), 1);
    bar = face.m_pDlgSegmentToolbar3D;
  }
  CAnaDataqv& vol() { return *list->getAnaData(0); }
  WORD& word(int x, int y, int z) { return vol().get3DPtData()[(x * 5 + y) * 4 + z]; }
  int count(WORD mark) {
    int n = 0;
    for (int i = 0; i < 120; ++i) n += (vol().get3DPtData()[i] & 0xF000) == mark;
    return n;
  }
};

}  // namespace

TEST(Segment3DToolbar, ControlsAndTheMarkForPicks) {
  Opened o;
  ASSERT_NE(o.bar, nullptr);
  EXPECT_EQ(itemsOf(*o.bar, D::IDC_MARK), (std::vector<CString>{"Mark1", "Mark2", "Mark3"}));
  EXPECT_EQ(selectionOf(*o.bar, D::IDC_MARK), 0);
  // The mark chooser is a drop-down combo box (editable), not a drop-down list.
  const afxui::DialogTemplate* t = afxui::findDialogTemplate(D::IDD);
  ASSERT_NE(t, nullptr);
  const auto mark = std::find_if(t->controls.begin(), t->controls.end(),
                                 [](const afxui::DialogControl& c) { return c.id == D::IDC_MARK; });
  ASSERT_NE(mark, t->controls.end());
  EXPECT_EQ(mark->kind, afxui::Control::DropDown);
  EXPECT_EQ(textOf(*o.bar, D::IDC_RANGE1), CString("20"));
  EXPECT_EQ(textOf(*o.bar, D::IDC_STEP2), CString("2"));
  EXPECT_EQ(textOf(*o.bar, D::IDC_PICK_RANGE_VALUE), CString("10"));
  // No voxel carries a mark yet: every range reads 4094 to 0.
  EXPECT_EQ(textOf(*o.bar, D::IDC_MIN3), CString("4094"));
  EXPECT_EQ(textOf(*o.bar, D::IDC_MAX3), CString("0"));

  const struct {
    int index;
    unsigned short mark;
  } choices[] = {{1, 0x2000}, {2, 0x3000}, {0, 0x1000}};
  for (const auto& c : choices) {
    g_refreshed = 0;
    chooseItem(*o.bar, D::IDC_MARK, c.index);
    EXPECT_EQ(o.bar->m_mark, c.mark);
    EXPECT_EQ(o.face.getSgmnt3DMk(), c.mark);
    EXPECT_EQ(g_refreshed, 1);
    EXPECT_FALSE(g_lastArgument);
  }

  EXPECT_TRUE(afxui::input::isEnabled(*o.bar, D::IDC_PICK_RANGE_VALUE));
  clickButton(*o.bar, D::IDC_PICK_RANGE);
  EXPECT_EQ(o.bar->m_bPickRange, 0);
  EXPECT_FALSE(afxui::input::isEnabled(*o.bar, D::IDC_PICK_RANGE_VALUE));
  clickButton(*o.bar, D::IDC_PICK_RANGE);
  EXPECT_TRUE(afxui::input::isEnabled(*o.bar, D::IDC_PICK_RANGE_VALUE));
}

TEST(Segment3DToolbar, FindGrowsEachMarkInItsRangeAndReadsTheRangesBack) {
  struct Case {
    UINT find;
    int minId, maxId;
    WORD mark;
  };
  const Case cases[] = {
      {D::IDC_FIND1, D::IDC_MIN1, D::IDC_MAX1, 0x1000},
      {D::IDC_FIND2, D::IDC_MIN2, D::IDC_MAX2, 0x2000},
      {D::IDC_FIND3, D::IDC_MIN3, D::IDC_MAX3, 0x3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mark);
    Opened o;
    o.word(0, 0, 0) |= c.mark;
    typeInto(*o.bar, c.minId, "90");
    typeInto(*o.bar, c.maxId, "110");
    clickButton(*o.bar, c.find);
    EXPECT_EQ(o.count(c.mark), 60);  // the x < 3 block
    EXPECT_EQ(textOf(*o.bar, c.minId), CString("100"));
    EXPECT_EQ(textOf(*o.bar, c.maxId), CString("100"));
    // Its undo copy holds the state before.
    ASSERT_EQ(o.vol()._11getUdAnaDataLast(), 1);
    EXPECT_EQ(o.count(c.mark), 1);
  }
}

TEST(Segment3DToolbar, DilateAndErodeActOnTheirGroupsMark) {
  Opened o;
  // Mark2 on the x = 2 slab only; dilation by 1 over grey 0 .. 4094 reaches x = 1 and 3.
  for (int y = 0; y < 5; ++y)
    for (int z = 0; z < 4; ++z) o.word(2, y, z) |= 0x2000;
  typeInto(*o.bar, D::IDC_MIN2, "1");
  typeInto(*o.bar, D::IDC_MAX2, "4094");
  typeInto(*o.bar, D::IDC_STEP2, "1");
  clickButton(*o.bar, D::IDC_DILATE2);
  EXPECT_EQ(o.count(0x2000), 60);
  EXPECT_EQ(o.count(0x4000), 0);  // the work mark is not kept
  EXPECT_EQ(textOf(*o.bar, D::IDC_MAX2), CString("200"));
  EXPECT_EQ(o.count(0x1000), 0);

  typeInto(*o.bar, D::IDC_MIN2, "1");
  typeInto(*o.bar, D::IDC_MAX2, "4094");
  clickButton(*o.bar, D::IDC_ERODE2);
  EXPECT_LT(o.count(0x2000), 60);
  ASSERT_EQ(o.vol()._11getUdAnaDataLast(), 1);
  EXPECT_EQ(o.count(0x2000), 60);
}

TEST(Segment3DToolbar, PicksFromTheFacadeMarkWithTheChosenMark) {
  Opened o;
  chooseItem(*o.bar, D::IDC_MARK, 1);
  typeInto(*o.bar, D::IDC_PICK_RANGE_VALUE, "5");
  ASSERT_EQ(o.face.pick3DPt4Sgmnt3D(4, 1, 2), 1);
  EXPECT_EQ(o.count(0x2000), 60);  // the x >= 3 block of grey 200
  EXPECT_EQ(o.bar->m_x2, 4);
  EXPECT_EQ(o.bar->m_z2, 2);
  EXPECT_EQ(o.bar->m_x1, 0);
  EXPECT_EQ(textOf(*o.bar, D::IDC_MIN2), CString("200"));
  ASSERT_EQ(o.vol()._11hasUdAnaData(), 1);

  // Without the toolbar's volume nothing happens.
  o.face.clean3DPts();
  EXPECT_EQ(o.face.pick3DPt4Sgmnt3D(0, 0, 0), 0);
  EXPECT_EQ(o.bar->m_pPtSet, nullptr);
}

TEST(Segment3DToolbar, ResetCentresMark1AndDerivesItsWindowUndoRestores) {
  Opened o;
  o.word(1, 1, 1) |= 0x1000;
  o.word(4, 1, 1) |= 0x3000;
  clickButton(*o.bar, D::IDC_RESET);
  EXPECT_EQ(o.count(0x1000) + o.count(0x3000), 0);
  EXPECT_EQ(textOf(*o.bar, D::IDC_X1), CString("3"));
  EXPECT_EQ(textOf(*o.bar, D::IDC_Y1), CString("2"));
  EXPECT_EQ(textOf(*o.bar, D::IDC_Z1), CString("2"));
  // Twice the display minimum, half the display maximum.
  EXPECT_EQ(textOf(*o.bar, D::IDC_MIN1), CString("20"));
  EXPECT_EQ(textOf(*o.bar, D::IDC_MAX1), CString("150"));
  clickButton(*o.bar, D::IDC_UNDO);
  EXPECT_EQ(o.count(0x1000), 1);
  EXPECT_EQ(o.count(0x3000), 1);

  // "Update" reads the ranges back; "Exit" hides the toolbar.
  clickButton(*o.bar, D::IDC_UPDATE);
  EXPECT_EQ(textOf(*o.bar, D::IDC_MIN3), CString("200"));
  ASSERT_TRUE(afxui::input::chooseMenuCommand(*o.bar, D::ID_FILE_EXIT));
  EXPECT_FALSE(o.bar->IsWindowVisible());
  EXPECT_EQ(o.boxes.count(), 0u);
}
