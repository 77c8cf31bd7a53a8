// The "Fill..." toolbar driven offscreen: its edits' value rules, the tool buttons and their
// gesture entries, the action buttons against the engine called directly on a twin volume, the
// gestures reaching the engine with the voxels of the canvas rule at zoom 1.5 on each plane,
// one undo copy per change, and nothing done without a point set.
#include "anatomy/segmentation/DlgSegmentToolbarFill.h"

#include "anatomy/segmentation/tests/SegmentToolbarCoreFillFixture.h"

#include "afxui/FrameInput.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using canvastest::Segmentation;
using corefilltest::at;
using corefilltest::undoWords;
using testsupport::checkOf;
using testsupport::clickButton;
using testsupport::MessageBoxRecorder;
using testsupport::setChecked;
using testsupport::textOf;
using testsupport::typeInto;
using D = CDlgSegmentToolbarFill;
using T = C3DSurfaceMaker9CmnTb2D;

namespace {

struct FillBar : corefilltest::Bar<D> {
  explicit FillBar(Segmentation& s, int plane = 10)
      : corefilltest::Bar<D>(s, T::m_pDlgFillLowVoxelToolbar, &T::_getDlgSgmntTlbaFillLowVoxel, plane) {}
};

constexpr unsigned short kMark4 = 0x4000;

int marked(const std::vector<WORD>& words) {
  int n = 0;
  for (WORD w : words) n += (w & 0xF000) == kMark4 ? 1 : 0;
  return n;
}

}  // namespace

TEST(SegmentToolbarFill, ControlsDefaultsTipsAndGroupTitle) {
  Segmentation s;
  FillBar b(s);
  CString caption;
  b.bar->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Fill..."));
  const struct {
    int id;
    const char* text;
  } shown[] = {{D::IDC_RANGE, "10"}, {D::IDC_MAX, "40"}, {D::IDC_MIN, "0"}, {D::IDC_FILL_VALUE, "2047"}};
  for (const auto& v : shown) EXPECT_EQ(textOf(*b.bar, v.id), CString(v.text)) << v.id;
  EXPECT_EQ(checkOf(*b.bar, D::IDC_AUTOFILL), 1);
  // The close box hides the toolbar; it lives on with its values.
  b.bar->ShowWindow(SW_SHOW);
  b.bar->SendMessage(WM_CLOSE);
  EXPECT_FALSE(b.bar->IsWindowVisible());
  EXPECT_NE(b.bar->GetSafeHwnd(), nullptr);
  EXPECT_EQ(afxui::input::controlToolTip(*b.bar, D::IDC_CROP), CString("Crop voxles marked as Mark4"));
  EXPECT_EQ(afxui::input::controlToolTip(*b.bar, D::IDC_PICK), CString("Markvoxels in the Min-Max range as Mark4"));

  const struct {
    UINT32 type;
    const char* title;
  } titles[] = {{5, "Other"}, {1, "Other"}, {9, "Other"}, {0, "Mark 4"}, {10, "Mark 4"}};
  for (const auto& t : titles) {
    s.volume().setTissueType(t.type);
    EXPECT_EQ(b.bar->refreshMarkLabels(), 0);
    EXPECT_EQ(textOf(*b.bar, D::IDC_GROUP), CString(t.title)) << t.type;
  }
}

TEST(SegmentToolbarFill, EditsAreCorrectedAsTheyChange) {
  Segmentation s;
  FillBar b(s);
  // Each row: the edit typed into, the text, then what the edit shows.
  const struct {
    int id;
    const char* typed;
    const char* shown;
  } rows[] = {
      {D::IDC_MAX, "5000", "4093"},       {D::IDC_MAX, "4094", "4094"},   {D::IDC_MAX, "0", "1"},
      {D::IDC_MAX, "40", "40"},           {D::IDC_MIN, "60", "39"},       {D::IDC_MIN, "-3", "0"},
      {D::IDC_MIN, "12", "12"},           {D::IDC_RANGE, "1", "2"},       {D::IDC_RANGE, "3000", "2046"},
      {D::IDC_RANGE, "7", "7"},           {D::IDC_FILL_VALUE, "0", "1"},  {D::IDC_FILL_VALUE, "4095", "4093"},
      {D::IDC_FILL_VALUE, "4094", "4094"}, {D::IDC_FILL_VALUE, "900", "900"},
  };
  for (const auto& r : rows) {
    typeInto(*b.bar, r.id, r.typed);
    EXPECT_EQ(textOf(*b.bar, r.id), CString(r.shown)) << r.id << " " << r.typed;
  }
  EXPECT_EQ(b.bar->m_max, 40);
  EXPECT_EQ(b.bar->m_min, 12);
  EXPECT_EQ(b.bar->m_range, 7);
  EXPECT_EQ(b.bar->m_fillValue, 900);
  // A field cleared, or holding a lone sign, is refused by the exchange with its message; the
  // rule still runs and shows the value again.
  {
    MessageBoxRecorder boxes;
    typeInto(*b.bar, D::IDC_MAX, "");
    EXPECT_EQ(textOf(*b.bar, D::IDC_MAX), CString("40"));
    typeInto(*b.bar, D::IDC_RANGE, "-");
    EXPECT_EQ(textOf(*b.bar, D::IDC_RANGE), CString("7"));
    EXPECT_EQ(boxes.texts(), std::vector<CString>(2, CString("Please enter an integer.")));
  }
  typeInto(*b.bar, D::IDC_MAX, "30");
  EXPECT_EQ(b.bar->m_max, 30);
}

TEST(SegmentToolbarFill, ShapeButtonsSetTheirToolsAndTheMainWindowFindsTheGestures) {
  Segmentation s;
  FillBar b(s);
  const struct {
    int id, tool;
    CSegmentToolbarLink::Phase phase;
  } rows[] = {{D::IDC_PICK, 90, CSegmentToolbarLink::kDown},
              {D::IDC_RECT, 91, CSegmentToolbarLink::kUp},
              {D::IDC_ELLIPSE, 92, CSegmentToolbarLink::kUp},
              {D::IDC_POLYGON, 93, CSegmentToolbarLink::kUp}};
  const std::vector<WORD> before = s.words();
  for (const auto& r : rows) {
    clickButton(*b.bar, r.id);
    EXPECT_EQ(g_nSegmentTool, r.tool) << r.id;
    EXPECT_TRUE(CSegmentToolbarLink::hasGesture(r.tool, r.phase)) << r.tool;
  }
  EXPECT_EQ(s.words(), before);  // choosing a tool changes nothing
  // The toolbar going away takes its entries with it.
  b.drop();
  for (const auto& r : rows) EXPECT_FALSE(CSegmentToolbarLink::hasGesture(r.tool, r.phase)) << r.tool;
}

TEST(SegmentToolbarFill, FillButtonMarksTheGreyWindowAndRaisesMaxWhenNothingIsFound) {
  // Greys are 1 + x + y + z (1 .. 26).
  for (int autofill : {1, 0}) {
    Segmentation viaBar, direct;
    FillBar b(viaBar);
    setChecked(*b.bar, D::IDC_AUTOFILL, autofill);
    typeInto(*b.bar, D::IDC_MAX, "9");
    typeInto(*b.bar, D::IDC_MIN, "4");
    typeInto(*b.bar, D::IDC_FILL_VALUE, "900");
    const std::vector<WORD> before = viaBar.words();
    clickButton(*b.bar, D::IDC_FILL);
    const int n = direct.points->markFillLowVox(4, 9, kMark4, 900, autofill != 0);
    EXPECT_GT(n, 0);
    EXPECT_EQ(viaBar.words(), direct.words()) << autofill;
    EXPECT_EQ(b.bar->m_max, 9);  // something was found
    EXPECT_EQ(undoWords(viaBar), before);
  }
  // Nothing in the window: Max goes up by one, never past 4093.
  const struct {
    const char *max, *min;
    int after;
  } rows[] = {{"40", "30", 41}, {"4093", "4000", 4093}};
  for (const auto& r : rows) {
    Segmentation s;
    FillBar b(s);
    typeInto(*b.bar, D::IDC_MAX, r.max);
    typeInto(*b.bar, D::IDC_MIN, r.min);
    const std::vector<WORD> before = s.words();
    clickButton(*b.bar, D::IDC_FILL);
    EXPECT_EQ(s.words(), before);
    EXPECT_EQ(b.bar->m_max, r.after) << r.max;
    EXPECT_EQ(textOf(*b.bar, D::IDC_MAX), CString(std::to_string(r.after).c_str()));
  }
}

TEST(SegmentToolbarFill, GrowCutCropAndFillValueButtons) {
  // A mark-4 seed at (2, 2, 2), grey 7, grown through greys 0 .. 9.
  auto seed = [](Segmentation& s) { s.volume().get3DPtData()[at(s.volume(), 2, 2, 2)] |= kMark4; };
  {
    Segmentation viaBar, direct;
    FillBar b(viaBar);
    seed(viaBar), seed(direct);
    typeInto(*b.bar, D::IDC_MAX, "9");
    clickButton(*b.bar, D::IDC_GROW);
    EXPECT_GT(direct.points->markMarkedQaulifyNeighbor3D(kMark4, 0, 9), 0);
    EXPECT_EQ(viaBar.words(), direct.words());
    EXPECT_EQ(b.bar->m_max, 9);

    // The fill value goes into every mark-4 voxel.
    typeInto(*b.bar, D::IDC_FILL_VALUE, "1234");
    clickButton(*b.bar, D::IDC_SET_VALUE);
    direct.points->setMksVoxelValue3D(kMark4, 1234);
    EXPECT_EQ(viaBar.words(), direct.words());
  }
  // Nothing to grow: Max rises by Range and is then held to the Max rule.
  const struct {
    const char *max, *range;
    int after;
  } rows[] = {{"40", "10", 50}, {"4090", "10", 4093}, {"4000", "94", 4094}};
  for (const auto& r : rows) {
    Segmentation s;
    FillBar b(s);
    typeInto(*b.bar, D::IDC_MAX, r.max);
    typeInto(*b.bar, D::IDC_RANGE, r.range);
    clickButton(*b.bar, D::IDC_GROW);
    EXPECT_EQ(b.bar->m_max, r.after) << r.max;
  }
  // A cut with no mark 4 in the volume changes nothing and says so.
  {
    Segmentation s;
    FillBar b(s);
    MessageBoxRecorder boxes;
    const std::vector<WORD> before = s.words();
    clickButton(*b.bar, D::IDC_CUT);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("No cutting, Please define the area first!"));
    EXPECT_EQ(s.words(), before);
  }
  // Cut treats the mark-4 voxels, crop all the others.
  for (int id : {static_cast<int>(D::IDC_CUT), static_cast<int>(D::IDC_CROP)}) {
    Segmentation viaBar, direct;
    FillBar b(viaBar);
    seed(viaBar), seed(direct);
    const std::vector<WORD> before = viaBar.words();
    MessageBoxRecorder boxes;
    clickButton(*b.bar, id);
    direct.points->deleteMksPts3D(id == D::IDC_CUT, kMark4);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(viaBar.words(), direct.words()) << id;
    EXPECT_NE(viaBar.words(), before);
    EXPECT_EQ(undoWords(viaBar), before);
  }
}

TEST(SegmentToolbarFill, PickFillSeedsAtTheVoxelUnderThePressOnEachPlane) {
  // Canvas (7, 4) at zoom 1.5 is column 4 and the third row from the top; slice 2.
  const struct {
    int plane, x, y, z;
  } rows[] = {{10, 4, 5, 2}, {11, 2, 5, 4}, {12, 4, 2, 6}};
  for (const auto& r : rows) {
    Segmentation viaBar, direct;
    FillBar b(viaBar, r.plane);
    b.host.canvas.m_slice = 2;
    b.drag(CPoint(7, 4), CPoint(30, 30));  // only the press point counts
    const std::vector<WORD> before = viaBar.words();
    ASSERT_EQ(b.gesture(90, CSegmentToolbarLink::kDown), 1);
    int upper = 40, fill = 2047;
    direct.points->markFillPickLinkLowVox(r.x, r.y, r.z, upper, kMark4, 10, fill, true);
    EXPECT_EQ(viaBar.words(), direct.words()) << r.plane;
    EXPECT_GT(marked(viaBar.words()), 0) << r.plane;
    EXPECT_EQ(b.bar->m_max, 40);
    EXPECT_EQ(b.bar->m_fillValue, 2047);
    EXPECT_EQ(undoWords(viaBar), before);
  }
}

TEST(SegmentToolbarFill, ShapeGesturesFillFromTheSelectedVoxels) {
  // The drag of the fixture: columns 2..6, rows 1..5 on a plane of 8 rows (coronal, sagittal),
  // rows 2..6 on the 9 rows of the axial plane; slice 4. The box of each plane:
  const struct {
    int plane, x0, x1, y0, y1, z0, z1;
  } boxes[] = {{10, 2, 6, 1, 5, 4, 4}, {11, 4, 4, 1, 5, 2, 6}, {12, 2, 6, 4, 4, 2, 6}};
  for (const auto& r : boxes) {
    Segmentation viaBar, direct;
    FillBar b(viaBar, r.plane);
    b.drag();
    const std::vector<WORD> before = viaBar.words();
    ASSERT_EQ(b.gesture(91), 1);
    int upper = 40, fill = 2047;
    direct.points->markFillLinkLowVoxelRect(r.x0, r.x1, r.y0, r.y1, r.z0, r.z1, upper, kMark4, false, fill, true);
    EXPECT_EQ(viaBar.words(), direct.words()) << r.plane;
    EXPECT_EQ(b.bar->m_max, upper) << r.plane;  // Max receives the grey the fill found
    EXPECT_NE(upper, 40);
    EXPECT_EQ(textOf(*b.bar, D::IDC_MAX), CString(std::to_string(upper).c_str()));
    EXPECT_EQ(undoWords(viaBar), before);
  }
  for (int plane : {10, 12}) {
    const int rows = plane == 12 ? 9 : 8;
    Segmentation viaBar, direct;
    FillBar b(viaBar, plane);
    b.drag();
    ASSERT_EQ(b.gesture(92), 1);
    int u0 = 2, v0 = rows - 1 - 6, u1 = 6, v1 = rows - 1 - 2, upper = 40;
    direct.points->markFillLinkLowVoxElps(u0, v0, u1, v1, upper, kMark4, 4, plane, 2047, true);
    EXPECT_EQ(viaBar.words(), direct.words()) << plane;
    EXPECT_EQ(b.bar->m_max, upper);

    Segmentation viaBarP, directP;
    FillBar p(viaBarP, plane);
    p.polygonOverDrag();
    ASSERT_EQ(p.gesture(93), 1);
    corefilltest::planeSquare(directP, rows);
    int upperP = 40;
    directP.points->markFillLinkLowVoxPlgn(upperP, kMark4, 4, plane, 2047, true);
    EXPECT_EQ(viaBarP.words(), directP.words()) << plane;
    EXPECT_GT(marked(viaBarP.words()), 0);
    EXPECT_EQ(p.bar->m_max, upperP);
  }
}

// A Max that a fill writes is shown, and showing it applies the Max rule as typing does.
TEST(SegmentToolbarFill, AMaxWrittenByAFillIsHeldToTheMaxRule) {
  for (WORD grey : {WORD(0), WORD(4095)}) {
    Segmentation viaBar, direct;
    for (Segmentation* s : {&viaBar, &direct}) {
      CAnaDataqv& v = s->volume();
      std::fill(v.get3DPtData(), v.get3DPtData() + v.dimX * v.dimY * v.dimZ, grey);
    }
    FillBar b(viaBar);
    b.drag();
    ASSERT_EQ(b.gesture(91), 1);
    int upper = 40, fill = 2047;
    direct.points->markFillLinkLowVoxelRect(2, 6, 1, 5, 4, 4, upper, kMark4, false, fill, true);
    const int ruled = upper < 1 ? 1 : upper > 4094 ? 4093 : upper;
    ASSERT_NE(upper, ruled) << grey << ": the fill leaves a Max the rule corrects";
    EXPECT_EQ(b.bar->m_max, ruled) << grey;
    EXPECT_EQ(textOf(*b.bar, D::IDC_MAX), CString(std::to_string(ruled).c_str())) << grey;
  }
}

TEST(SegmentToolbarFill, NothingIsDoneWithoutAPointSetOrAPolygon) {
  Segmentation s;
  FillBar b(s);
  const std::vector<WORD> before = s.words();
  // A polygon that cannot be prepared (no vertices): the undo copy was taken first.
  s.renderer().polygon.resetPolygon();
  EXPECT_EQ(b.gesture(93), 0);
  EXPECT_EQ(s.words(), before);
  EXPECT_EQ(s.volume()._11hasUdAnaData(), 1);
  s.volume()._11cleanUdAnaData();

  b.bar->m_pPtSet = nullptr;
  b.bar->m_pFacade = nullptr;
  b.drag();
  EXPECT_EQ(b.gesture(90, CSegmentToolbarLink::kDown), 0);
  for (int tool : {91, 92, 93}) EXPECT_EQ(b.gesture(tool), 0) << tool;
  MessageBoxRecorder boxes;
  for (int id : {D::IDC_FILL, D::IDC_GROW, D::IDC_CUT, D::IDC_CROP, D::IDC_SET_VALUE}) clickButton(*b.bar, id);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(s.words(), before);
  EXPECT_EQ(s.volume()._11hasUdAnaData(), 0);
}

// Without a volume the gestures still call the fills, which say that there are no voxels.
TEST(SegmentToolbarFill, GesturesWithoutAVolumeLetTheFillsSaySo) {
  Segmentation s;
  FillBar b(s);
  b.drag();
  b.polygonOverDrag();
  s.points->m_pAnaData = nullptr;
  const struct {
    int tool;
    const char* said;
  } cases[] = {{90, "Clean empty cube"}, {91, "Clean empty cube"}, {92, "Clean empty cube"}, {93, "Clean empty polygon"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool);
    MessageBoxRecorder boxes;
    EXPECT_EQ(b.gesture(c.tool, c.tool == 90 ? CSegmentToolbarLink::kDown : CSegmentToolbarLink::kUp), 1);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(c.said));
  }
}

TEST(SegmentToolbarFill, ARectangleDraggedInTheMainWindowFillsFromItsVoxels) {
  Segmentation viaWindow, direct;
  corefilltest::MainWindow m(viaWindow);
  CDialog*& entry = T::m_pDlgFillLowVoxelToolbar;
  if (entry != nullptr) {
    entry->DestroyWindow();
    delete entry;
    entry = nullptr;
  }
  auto* bar = dynamic_cast<D*>(viaWindow.facade._getDlgSgmntTlbaFillLowVoxel(&m.w.m_canvas));
  ASSERT_NE(bar, nullptr);
  clickButton(*bar, D::IDC_RECT);
  const std::vector<WORD> before = viaWindow.words();
  m.drag(m.overPixel(2, 5), m.overPixel(6, 1));
  const int slice = m.w.m_canvas.m_slice;
  int upper = 40, fill = 2047;
  direct.points->markFillLinkLowVoxelRect(2, 6, 1, 5, slice, slice, upper, kMark4, false, fill, true);
  EXPECT_EQ(viaWindow.words(), direct.words());
  EXPECT_NE(viaWindow.words(), before);
  EXPECT_EQ(bar->m_max, upper);
  EXPECT_EQ(undoWords(viaWindow), before);

  // The pick runs at the press, on the voxel under it.
  typeInto(*bar, D::IDC_RANGE, "4");
  clickButton(*bar, D::IDC_PICK);
  const std::vector<WORD> beforePick = viaWindow.words();
  const CPoint press = m.overPixel(8, 6);
  afxui::input::mouseDown(m.w, press);
  afxui::input::mouseUp(m.w, press);
  int upperPick = bar->m_max, fillPick = 2047;
  direct.points->markFillPickLinkLowVox(8, 6, slice, upperPick, kMark4, 4, fillPick, true);
  EXPECT_EQ(viaWindow.words(), direct.words());
  EXPECT_NE(viaWindow.words(), beforePick);
  EXPECT_EQ(undoWords(viaWindow), beforePick);
  entry->DestroyWindow();
  delete entry;
  entry = nullptr;
}
