// The "All Slices" toolbar driven offscreen: its edits' corrections, the window extend and
// shrink, the tool buttons and their gesture entries, the match, mark and find gestures of the
// core and both shells against the engine called directly on a twin volume (the voxels of the
// canvas rule at zoom 1.5), the windows they store, one undo copy per gesture, the inverted
// window refused, and the references dropped when the facade goes.
#include "anatomy/segmentation/DlgSegmentToolbarCoreAround.h"
#include "anatomy/segmentation/DlgSegmentToolbarTrace.h"
#include "anatomy/segmentation/DlgSegmentToolbarWizard.h"

#include "anatomy/segmentation/tests/SegmentToolbarCoreFillFixture.h"

#include "afxui/FrameInput.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using canvastest::Segmentation;
using corefilltest::at;
using corefilltest::undoWords;
using testsupport::checkOf;
using testsupport::clickButton;
using testsupport::MessageBoxRecorder;
using testsupport::setChecked;
using testsupport::textOf;
using testsupport::typeInto;
using D = CDlgSegmentToolbarCoreAround;
using T = C3DSurfaceMaker9CmnTb2D;

namespace {

// Ties the shared fixture to this toolbar's static registry pointer and to the facade's getter for
// it. Plane 10 is the default; tests that take the toolbar from the facade themselves have to
// empty that pointer first.
struct CoreBar : corefilltest::Bar<D> {
  explicit CoreBar(Segmentation& s, int plane = 10)
      : corefilltest::Bar<D>(s, T::m_pDlgSegmentToolbarCoreAround, &T::_getDlgSgmntToolbarCoreAround, plane) {}
};

// Marks are values of the top nibble, not independent flags: kMk3 has the bits of both kMk1 and
// kMk2, so tests for a mark compare the whole nibble.
constexpr unsigned short kMk1 = 0x1000, kMk2 = 0x2000, kMk3 = 0x3000;

CString num(int v) { return CString(std::to_string(v).c_str()); }

// Masking with 0xF000 before comparing drops the grey value and keeps a mark-3 voxel out of the
// count for mark 1 or 2.
int count(const std::vector<WORD>& words, unsigned short mark) {
  int n = 0;
  for (WORD w : words) n += (w & 0xF000) == mark ? 1 : 0;
  return n;
}

// The window normalisation the toolbar applies to what a measuring call returned.
void normalised(int& low, int& high) {
  // The inversion is resolved before the clamp because it can push low under zero: 5..0 becomes
  // -1..0 and then 0..0. In the plain case 20..12 becomes 11..12, the upper bound being kept.
  // Equal bounds pass through unchanged.
  if (high < low) low = high - 1;
  if (low < 0) low = 0;
  if (high > 4094) high = 4094;
}

// A mark-1 core of x 3..5, y 2..4, z 3..5 (and, for the third shell, a mark-2 layer around it
// at x 2 and 6) on both volumes.
void core(Segmentation& s, bool withShell = false) {
  CAnaDataqv& v = s.volume();
  for (int x = 2; x <= 6; ++x)
    for (int y = 2; y <= 4; ++y)
      for (int z = 3; z <= 5; ++z) {
        // The mark is ORed into the stored word, so the grey value stays. The outcome is the plain
        // mark only on a voxel that carried none before, hence the call on freshly made volumes.
        WORD& w = v.get3DPtData()[at(v, x, y, z)];
        // The loop runs one voxel wider in x than the core; x 2 and 6 fall through to the second
        // branch and stay unmarked unless the shell is asked for.
        if (x >= 3 && x <= 5) w |= kMk1;
        else if (withShell) w |= kMk2;
      }
}

}  // namespace

TEST(SegmentToolbarCoreAround, ControlsDefaultsTipsAndGroupTitlesByTissue) {
  Segmentation s;
  CoreBar b(s);
  CString caption;
  b.bar->GetWindowText(caption);
  EXPECT_EQ(caption, CString("All Slices"));
  // The texts are read from a toolbar nobody has typed into, so they are its defaults; the later
  // tests that match shells without typing rely on 1000..1500, 50..500 and width 3.
  const struct {
    int id;
    const char* text;
  } shown[] = {{D::IDC_MAX1, "2500"}, {D::IDC_MIN1, "2000"}, {D::IDC_MAX2, "1500"}, {D::IDC_MIN2, "1000"},
               {D::IDC_WIDE2, "3"},   {D::IDC_WIDE3, "3"},   {D::IDC_STEP, "10"},   {D::IDC_MIN3, "50"},
               {D::IDC_MAX3, "500"}};
  for (const auto& v : shown) EXPECT_EQ(textOf(*b.bar, v.id), CString(v.text)) << v.id;
  EXPECT_EQ(checkOf(*b.bar, D::IDC_VISIBLE), 1);
  // The close box hides the toolbar; it lives on with its values.
  b.bar->ShowWindow(SW_SHOW);
  b.bar->SendMessage(WM_CLOSE);
  EXPECT_FALSE(b.bar->IsWindowVisible());
  EXPECT_NE(b.bar->GetSafeHwnd(), nullptr);
  EXPECT_EQ(afxui::input::controlToolTip(*b.bar, 2796), CString("Mark pixels in Min1->Max1 range in the rectangle "));
  EXPECT_EQ(afxui::input::controlToolTip(*b.bar, D::IDC_SHRINK), CString("Shrink Min1-Max1 range"));

  // Types 0 and 12 both expect the general titles. Having one at each end of the table also shows
  // that tissue names from the rows between are replaced again.
  const struct {
    UINT32 type;
    const char *first, *second, *third;
  } titles[] = {{0, "Mark 1(Center)", "Mark 2(Around1)", "Mark 3(Around2)"},
                {1, "Skin", "Around1", "Around2"},
                {4, "Muscle", "Around1", "Around2"},
                {5, "White Matter", "Gray Matter", "Around"},
                {9, "Liver", "Around1", "Around2"},
                {12, "Mark 1(Center)", "Mark 2(Around1)", "Mark 3(Around2)"}};
  for (const auto& t : titles) {
    s.volume().setTissueType(t.type);
    ASSERT_EQ(b.bar->refreshMarkLabels(), 1);
    EXPECT_EQ(textOf(*b.bar, D::IDC_GROUP1), CString(t.first)) << t.type;
    EXPECT_EQ(textOf(*b.bar, D::IDC_GROUP2), CString(t.second)) << t.type;
    EXPECT_EQ(textOf(*b.bar, D::IDC_GROUP3), CString(t.third)) << t.type;
  }
  // The registry's reload shows them too.
  s.volume().setTissueType(2);
  // Type 2 is not in the table above, so "Bone" can only appear if the reload reads the tissue
  // type anew.
  EXPECT_EQ(b.bar->loadFromPtSet(), 1);
  EXPECT_EQ(textOf(*b.bar, D::IDC_GROUP1), CString("Bone"));
}

TEST(SegmentToolbarCoreAround, EditsKeepEachWindowInRangeAndInOrder) {
  Segmentation s;
  CoreBar b(s);
  // Typed in order; each row: edit, text, then the two edits of that window as shown.
  const struct {
    // One toolbar takes the rows in turn, so each starts from the windows the earlier ones left.
    // The typed edit wins and its partner gives way by one: with Max1 at 4094, typing 1500 moves
    // Min1 from 2000 to 1499. Equality counts as out of order too: 1500 in Min2 against a Max2 of
    // 1500 raises Max2 to 1501. A minimum stops at 4092, which leaves room for a maximum of 4093,
    // and a width does not go below 1.
    int id;
    const char* typed;
    int lowId, low, highId, high;
  } rows[] = {
      {D::IDC_MAX1, "5000", D::IDC_MIN1, 2000, D::IDC_MAX1, 4094},
      {D::IDC_MAX1, "1500", D::IDC_MIN1, 1499, D::IDC_MAX1, 1500},
      {D::IDC_MIN1, "4093", D::IDC_MIN1, 4092, D::IDC_MAX1, 4093},
      {D::IDC_MAX1, "0", D::IDC_MIN1, 0, D::IDC_MAX1, 1},
      {D::IDC_MIN2, "-5", D::IDC_MIN2, 0, D::IDC_MAX2, 1500},
      {D::IDC_MIN2, "1500", D::IDC_MIN2, 1500, D::IDC_MAX2, 1501},
      {D::IDC_MAX3, "9999", D::IDC_MIN3, 50, D::IDC_MAX3, 4094},
      {D::IDC_MAX3, "50", D::IDC_MIN3, 49, D::IDC_MAX3, 50},
      {D::IDC_MIN3, "5000", D::IDC_MIN3, 4092, D::IDC_MAX3, 4093},
      {D::IDC_WIDE2, "0", D::IDC_WIDE2, 1, D::IDC_WIDE3, 3},
      {D::IDC_WIDE3, "-4", D::IDC_WIDE2, 1, D::IDC_WIDE3, 1},
  };
  for (const auto& r : rows) {
    typeInto(*b.bar, r.id, r.typed);
    EXPECT_EQ(textOf(*b.bar, r.lowId), num(r.low)) << r.id << " " << r.typed;
    EXPECT_EQ(textOf(*b.bar, r.highId), num(r.high)) << r.id << " " << r.typed;
  }
  // An edit cleared or holding a lone sign is refused by the exchange with its message; the
  // rule still runs and shows the window again.
  {
    // The recorder's scope covers just the two refused texts. The values expected back, 1 and
    // 4092, are what the rows above left in Max1 and Min3.
    MessageBoxRecorder boxes;
    typeInto(*b.bar, D::IDC_MAX1, "");
    EXPECT_EQ(textOf(*b.bar, D::IDC_MAX1), CString("1"));
    typeInto(*b.bar, D::IDC_MIN3, "-");
    EXPECT_EQ(textOf(*b.bar, D::IDC_MIN3), CString("4092"));
    EXPECT_EQ(boxes.texts(), std::vector<CString>(2, CString("Please enter an integer.")));
  }
  // Step is taken as typed.
  typeInto(*b.bar, D::IDC_STEP, "-7");
  EXPECT_EQ(b.bar->m_step, -7);
  EXPECT_EQ(textOf(*b.bar, D::IDC_STEP), CString("-7"));
}

TEST(SegmentToolbarCoreAround, ExtendAndShrinkMoveTheCoreWindowByStep) {
  // Extend gives Min1 - step and Max1 + step, cut to 0..4094: 5..100 by 10 would be -5..110 and
  // ends as 0..110. Shrink moves both inwards, and bounds that cross are set one apart below the
  // new maximum: 2000..2010 by 10 crosses to 2010..2000 and ends as 1999..2000. From 0..5 the
  // maximum would be -5, so the window stops at 0..1.
  const struct {
    const char *max1, *min1, *step;
    int button, min1After, max1After;
  } rows[] = {
      {"100", "5", "10", D::IDC_EXTEND, 0, 110},      {"4090", "4000", "10", D::IDC_EXTEND, 3990, 4094},
      {"2010", "2000", "10", D::IDC_SHRINK, 1999, 2000}, {"5", "0", "10", D::IDC_SHRINK, 0, 1},
      {"300", "100", "50", D::IDC_SHRINK, 150, 250},
  };
  for (const auto& r : rows) {
    Segmentation s;
    CoreBar b(s);
    typeInto(*b.bar, D::IDC_MAX1, r.max1);
    typeInto(*b.bar, D::IDC_MIN1, r.min1);
    typeInto(*b.bar, D::IDC_STEP, r.step);
    const std::vector<WORD> before = s.words();
    clickButton(*b.bar, r.button);
    EXPECT_EQ(textOf(*b.bar, D::IDC_MIN1), num(r.min1After)) << r.max1 << " " << r.button;
    EXPECT_EQ(textOf(*b.bar, D::IDC_MAX1), num(r.max1After)) << r.max1 << " " << r.button;
    // The two buttons move the window and nothing else; the volume is not marked until a gesture
    // or Dilate is run.
    EXPECT_EQ(s.words(), before);
  }
}

TEST(SegmentToolbarCoreAround, ToolButtonsSetTheirCodesAndTheMainWindowFindsTheGestures) {
  Segmentation s;
  CoreBar b(s);
  for (const D::ToolButton& t : D::kToolButtons) {
    clickButton(*b.bar, t.id);
    EXPECT_EQ(g_nSegmentTool, t.tool) << t.id;
    // The main window looks gestures up by tool code, so a code a button sets without an entry for
    // the mouse-up would leave the drag without effect.
    EXPECT_TRUE(CSegmentToolbarLink::hasGesture(t.tool, CSegmentToolbarLink::kUp)) << t.tool;
  }
  // Dilate, Extend and Shrink act at once and select no tool; starting from 1 makes a stray write
  // to the tool variable visible.
  g_nSegmentTool = 1;
  for (int id : {D::IDC_DILATE, D::IDC_EXTEND, D::IDC_SHRINK}) clickButton(*b.bar, id);
  EXPECT_EQ(g_nSegmentTool, 1);
  // The entries must go with the toolbar, or a tool code still set would lead a later drag to an
  // object that is gone.
  b.drop();
  for (const D::ToolButton& t : D::kToolButtons)
    EXPECT_FALSE(CSegmentToolbarLink::hasGesture(t.tool, CSegmentToolbarLink::kUp)) << t.tool;
}

TEST(SegmentToolbarCoreAround, MatchAreaMeasuresTheCoreWindowAndStartsMark2BelowIt) {
  // The drag's box on each plane (columns 2..6, rows 1..5 of 8 or 2..6 of 9; slice 4).
  const struct {
    // Each plane fixes one coordinate at the slice: z on plane 10, x on plane 11, y on plane 12.
    // That is why one pair per row is 4, 4.
    int plane, x0, x1, y0, y1, z0, z1;
  } boxes[] = {{10, 2, 6, 1, 5, 4, 4}, {11, 4, 4, 1, 5, 2, 6}, {12, 2, 6, 4, 4, 2, 6}};
  for (const auto& r : boxes) {
    // The two volumes start out equal. One gets the gesture through the toolbar, the other the
    // engine call with the expected voxels, so any error in the toolbar's mapping of pixels or
    // choice of arguments shows up as differing words.
    Segmentation viaBar, direct;
    CoreBar b(viaBar, r.plane);
    b.drag();
    const std::vector<WORD> before = viaBar.words();
    ASSERT_EQ(b.gesture(60), 1);
    int low = 0, high = 0;
    direct.points->findMksCube(r.x0, r.x1, r.y0, r.y1, r.z0, r.z1, low, high, kMk1, false);
    // The engine hands back the measured bounds through low and high; the toolbar corrects them
    // before storing, so the raw values have to be corrected the same way before the comparison.
    normalised(low, high);
    EXPECT_EQ(viaBar.words(), direct.words()) << r.plane;
    EXPECT_GT(count(viaBar.words(), kMk1), 0);
    EXPECT_EQ(b.bar->m_min1, low) << r.plane;
    EXPECT_EQ(b.bar->m_max1, high) << r.plane;
    // The first shell's window ends where the core's begins, so a single match prepares the next
    // step, matching the border.
    EXPECT_EQ(b.bar->m_max2, low);
    EXPECT_EQ(b.bar->m_min2, low - 16);  // below 0 for a core starting under 16
    EXPECT_EQ(textOf(*b.bar, D::IDC_MAX1), num(high));
    // The undo copy must hold the words from before the gesture; a copy taken after marking would
    // restore nothing.
    EXPECT_EQ(undoWords(viaBar), before);
  }
  for (int plane : {10, 12}) {
    // The vertical axis has 8 voxels on plane 10 and 9 on plane 12, and rows count from the bottom
    // while pixels count from the top. Pixel rows 2..6 therefore become 7-6 = 1 to 7-2 = 5 on
    // plane 10, and 2 to 6 on plane 12.
    const int rows = plane == 12 ? 9 : 8;
    Segmentation viaBar, direct;
    CoreBar b(viaBar, plane);
    b.drag();
    ASSERT_EQ(b.gesture(61), 1);
    int low = 0, high = 0;
    direct.points->findMksElps3D(2, rows - 1 - 6, 6, rows - 1 - 2, low, high, -1, plane, kMk1, false);
    normalised(low, high);
    EXPECT_EQ(viaBar.words(), direct.words()) << plane;
    EXPECT_EQ(b.bar->m_min1, low);
    EXPECT_EQ(b.bar->m_max1, high);

    // A new pair of volumes, since the ellipse has already left marks on the first one.
    Segmentation viaBarP, directP;
    CoreBar p(viaBarP, plane);
    p.polygonOverDrag();
    ASSERT_EQ(p.gesture(62), 1);
    // The polygon calls take no outline as arguments, so the twin has to be given the same square
    // before the engine is called.
    corefilltest::planeSquare(directP, rows);
    // The polygon starts from 0..4094 where the rectangle and the ellipse start from zeros; both
    // variables are overwritten with the measured window.
    int lowP = 0, highP = 4094;
    directP.points->findMksPlgn3D(lowP, highP, 4, plane, kMk1, false);
    normalised(lowP, highP);
    EXPECT_EQ(viaBarP.words(), directP.words()) << plane;
    EXPECT_EQ(p.bar->m_min1, lowP);
    EXPECT_EQ(p.bar->m_max1, highP);
    EXPECT_EQ(p.bar->m_min2, lowP - 16);
  }
}

TEST(SegmentToolbarCoreAround, MarkAreaMarksTheStoredWindowInsideTheShape) {
  Segmentation viaBar, direct;
  CoreBar b(viaBar);
  typeInto(*b.bar, D::IDC_MAX1, "12");
  typeInto(*b.bar, D::IDC_MIN1, "9");
  b.drag();
  ASSERT_EQ(b.gesture(63), 1);
  int low = 9, high = 12;
  direct.points->setCube2WM1seed(2, 6, 1, 5, 4, 4, low, high);
  EXPECT_EQ(viaBar.words(), direct.words());
  EXPECT_GT(count(viaBar.words(), kMk1), 0);
  // Unlike the match gestures, marking only reads the window, so the typed bounds must come out
  // unchanged.
  EXPECT_EQ(b.bar->m_min1, 9);
  EXPECT_EQ(b.bar->m_max1, 12);

  // The ellipse, and the polygon after it, run on volumes that already carry the earlier marks.
  // The comparison stays fair because the twin has been through the same sequence.
  ASSERT_EQ(b.gesture(64), 1);
  int u0 = 2, v0 = 1, u1 = 6, v1 = 5;
  direct.points->ellipse2DMk1(u0, v0, u1, v1, 9, 12, 4, 10);
  EXPECT_EQ(viaBar.words(), direct.words());

  b.polygonOverDrag();
  // The order of typing passes through a corrected state: 13 exceeds the old maximum of 12 and
  // lifts it to 14, then 15 replaces that. The window is 13..15 when the gesture runs.
  typeInto(*b.bar, D::IDC_MIN1, "13");
  typeInto(*b.bar, D::IDC_MAX1, "15");
  ASSERT_EQ(b.gesture(65), 1);
  corefilltest::planeSquare(direct);
  direct.points->polygonMk1(13, 15, 4, 10);
  EXPECT_EQ(viaBar.words(), direct.words());
}

TEST(SegmentToolbarCoreAround, AnInvertedCoreWindowIsRefusedAndEqualBoundsPass) {
  // Without a window the toolbar works on its fields as they stand, so the inverted window the
  // edits never let through can be given.
  Segmentation viaBar, direct;
  corefilltest::CanvasHost host(viaBar, 10, 1.5f);
  host.canvas.m_slice = 4;
  // At zoom 1.5 the pixels 3 and 10 fall on voxels 3/1.5 = 2 and 10/1.5 = 6 (rounded down), giving
  // columns 2..6. Rows counted from the bottom of 8 give 7-6 = 1 to 7-2 = 5, the box handed to the
  // engine below.
  host.canvas.m_ptStart = CPoint(3, 3), host.canvas.m_ptEnd = CPoint(10, 10);
  D bar;
  bar.m_pPtSet = viaBar.points;
  bar.m_min1 = 12, bar.m_max1 = 9;
  const std::vector<WORD> before = viaBar.words();
  for (int tool : {63, 64, 65}) {
    // One recorder per tool, so that the count of one proves each of the three shapes reports the
    // error itself, and once.
    MessageBoxRecorder boxes;
    EXPECT_EQ(bar.runGesture(tool, host.canvas), 0) << tool;
    ASSERT_EQ(boxes.count(), 1u) << tool;
    EXPECT_EQ(boxes.last(), CString("White valume: minimum and maximum error?"));
  }
  EXPECT_EQ(viaBar.words(), before);
  // The refusal has to come before the undo copy is made; otherwise the user would find an undo
  // step for an edit that did not happen.
  EXPECT_EQ(viaBar.volume()._11hasUdAnaData(), 0);

  // The boundary of the check: a minimum equal to the maximum is a valid window of one grey value
  // and must mark without a message.
  bar.m_min1 = bar.m_max1 = 9;
  MessageBoxRecorder boxes;
  EXPECT_EQ(bar.markAreaRect(&host.canvas), 1);
  EXPECT_EQ(boxes.count(), 0u);
  int low = 9, high = 9;
  direct.points->setCube2WM1seed(2, 6, 1, 5, 4, 4, low, high);
  EXPECT_EQ(viaBar.words(), direct.words());
  EXPECT_GT(count(viaBar.words(), kMk1), 0);
}

TEST(SegmentToolbarCoreAround, MatchBorderMeasuresEachShellAroundTheMarkInside) {
  // Rows: the tool, the shell, the marks inside and of the shell.
  const struct {
    // The row's tool is the rectangle form; the ellipse is that code plus 1 and the polygon plus
    // 2. The second shell grows around mark 1, the third around mark 2.
    int tool, shell;
    unsigned short inner, outer;
  } rows[] = {{70, 2, kMk1, kMk2}, {80, 3, kMk2, kMk3}};
  for (const auto& r : rows) {
    Segmentation viaBar, direct;
    CoreBar b(viaBar);
    // The border search needs the inner mark to start from, so the core is written to both
    // volumes; for the third shell the mark-2 layer has to be there as well.
    core(viaBar, r.shell == 3), core(direct, r.shell == 3);
    b.drag();
    const std::vector<WORD> before = viaBar.words();
    ASSERT_EQ(b.gesture(r.tool), 1);
    // These are the default windows of the two shells, passed in as start values and replaced by
    // what the call measures.
    int low = r.shell == 2 ? 1000 : 50, high = r.shell == 2 ? 1500 : 500;
    direct.points->markMksA_NeighborB(2, 6, 1, 5, 4, 4, 3, low, high, r.inner, r.outer, false);
    normalised(low, high);
    EXPECT_EQ(viaBar.words(), direct.words()) << r.tool;
    EXPECT_GT(count(viaBar.words(), r.outer), count(before, r.outer)) << r.tool;
    EXPECT_EQ(r.shell == 2 ? b.bar->m_min2 : b.bar->m_min3, low) << r.tool;
    EXPECT_EQ(r.shell == 2 ? b.bar->m_max2 : b.bar->m_max3, high) << r.tool;
    EXPECT_EQ(undoWords(viaBar), before);

    // The ellipse and the polygon over the same pixels.
    Segmentation viaE, directE;
    CoreBar e(viaE);
    core(viaE, r.shell == 3), core(directE, r.shell == 3);
    e.drag();
    ASSERT_EQ(e.gesture(r.tool + 1), 1);
    int lowE = r.shell == 2 ? 1000 : 50, highE = r.shell == 2 ? 1500 : 500;
    // The flag is true here, where the window is measured, and false in the find gestures, which
    // work with the stored window. The width of 3 is the default of both shells.
    directE.points->marKElpsMkA_BorderB(2, 1, 6, 5, 3, lowE, highE, true, 4, 10, r.inner, r.outer);
    normalised(lowE, highE);
    EXPECT_EQ(viaE.words(), directE.words()) << r.tool;
    EXPECT_EQ(r.shell == 2 ? e.bar->m_max2 : e.bar->m_max3, highE);

    Segmentation viaP, directP;
    CoreBar p(viaP);
    core(viaP, r.shell == 3), core(directP, r.shell == 3);
    p.polygonOverDrag();
    ASSERT_EQ(p.gesture(r.tool + 2), 1);
    corefilltest::planeSquare(directP);
    // The polygon form starts from zeros, not from the shell's stored window as the rectangle and
    // ellipse do.
    int lowP = 0, highP = 0;
    directP.points->markPlgnMkA_BorderB(lowP, highP, 3, true, 4, 10, r.inner, r.outer);
    normalised(lowP, highP);
    EXPECT_EQ(viaP.words(), directP.words()) << r.tool;
    EXPECT_EQ(r.shell == 2 ? p.bar->m_min2 : p.bar->m_min3, lowP);
  }
}

TEST(SegmentToolbarCoreAround, FindBorderMarksTheStoredShellWindow) {
  // The rectangle form marks the whole shell: where the rectangle lies does not matter.
  std::vector<WORD> first;
  for (CPoint to : {CPoint(10, 10), CPoint(40, 2)}) {
    Segmentation viaBar, direct;
    CoreBar b(viaBar);
    core(viaBar), core(direct);
    typeInto(*b.bar, D::IDC_MIN2, "1");
    typeInto(*b.bar, D::IDC_MAX2, "20");
    b.drag(CPoint(3, 3), to);
    ASSERT_EQ(b.gesture(73), 1);
    // The engine call takes the width, the window and the two marks but no rectangle, which is why
    // both drags have to give the same words.
    direct.points->matchMkA_BorderMkB(3, 1, 20, kMk1, kMk2);
    EXPECT_EQ(viaBar.words(), direct.words());
    EXPECT_GT(count(viaBar.words(), kMk2), 0);
    // The first drag's result is kept, and the second, with another end point, is held against it.
    if (first.empty()) first = viaBar.words();
    else EXPECT_EQ(viaBar.words(), first);
  }
  // Ellipse and polygon of the third shell with its own window and width.
  Segmentation viaBar, direct;
  CoreBar b(viaBar);
  core(viaBar, true), core(direct, true);
  typeInto(*b.bar, D::IDC_MIN3, "2");
  typeInto(*b.bar, D::IDC_MAX3, "18");
  typeInto(*b.bar, D::IDC_WIDE3, "2");
  b.drag();
  ASSERT_EQ(b.gesture(84), 1);
  int low = 2, high = 18;
  direct.points->marKElpsMkA_BorderB(2, 1, 6, 5, 2, low, high, false, 4, 10, kMk2, kMk3);
  // The ellipse form hands its bounds back as well, so the twin's are corrected before they are
  // compared with the toolbar's fields.
  normalised(low, high);
  EXPECT_EQ(viaBar.words(), direct.words());
  EXPECT_GT(count(viaBar.words(), kMk3), 0);
  EXPECT_EQ(b.bar->m_min3, low);
  EXPECT_EQ(b.bar->m_max3, high);

  b.polygonOverDrag();
  ASSERT_EQ(b.gesture(85), 1);
  corefilltest::planeSquare(direct);
  // The bounds are read from the toolbar after its gesture, so the twin uses the window the
  // toolbar holds by then. The volumes still carry the ellipse's marks, equally on both.
  int lowP = b.bar->m_min3, highP = b.bar->m_max3;
  direct.points->markPlgnMkA_BorderB(lowP, highP, 2, false, 4, 10, kMk2, kMk3);
  EXPECT_EQ(viaBar.words(), direct.words());
}

TEST(SegmentToolbarCoreAround, DilateGrowsTheCoreWithinItsWindow) {
  Segmentation viaBar, direct;
  CoreBar b(viaBar);
  core(viaBar), core(direct);
  // Typing 16 first pulls Min1 from 2000 down to 15; the 8 typed next then stands, and the window
  // is 8..16.
  typeInto(*b.bar, D::IDC_MAX1, "16");
  typeInto(*b.bar, D::IDC_MIN1, "8");
  const std::vector<WORD> before = viaBar.words();
  clickButton(*b.bar, D::IDC_DILATE);
  direct.points->marksMatchNeighbors3D(8, 16, kMk1);
  EXPECT_EQ(viaBar.words(), direct.words());
  // Equal words alone would also hold if neither side had grown anything; the count shows that
  // voxels were added.
  EXPECT_GT(count(viaBar.words(), kMk1), count(before, kMk1));
  EXPECT_EQ(undoWords(viaBar), before);
}

TEST(SegmentToolbarCoreAround, ShowTipsFollowsTheProcessSwitchOnlyWithACanvas) {
  Segmentation s;
  CoreBar b(s);
  g_bShowToolbarTips = false;
  b.bar->UpdateData(FALSE);
  EXPECT_EQ(checkOf(*b.bar, D::IDC_TIPS), 0);
  // The click has to reach the global switch at once, without a further call from the test.
  setChecked(*b.bar, D::IDC_TIPS, 1);
  EXPECT_TRUE(g_bShowToolbarTips);

  // No canvas bound: the box is neither filled nor read.
  b.bar->m_pCanvas = nullptr;
  g_bShowToolbarTips = false;
  setChecked(*b.bar, D::IDC_TIPS, 1);
  EXPECT_FALSE(g_bShowToolbarTips);
  g_bShowToolbarTips = true;
  b.bar->UpdateData(FALSE);
  EXPECT_EQ(checkOf(*b.bar, D::IDC_TIPS), 1);  // as the user left it
}

TEST(SegmentToolbarCoreAround, NothingRunsWithoutAPointSetAndTheFacadeGoingAwayIsForgotten) {
  auto s = std::make_unique<Segmentation>();
  CDialog*& entry = T::m_pDlgSegmentToolbarCoreAround;
  // The registry pointer is static and may still hold a toolbar from an earlier test. It is
  // destroyed and cleared so that the getter has to make a new one, tied to this facade; the
  // window goes before the object, and the pointer is nulled so nobody uses freed memory.
  if (entry != nullptr) {
    entry->DestroyWindow();
    delete entry;
    entry = nullptr;
  }
  auto* bar = dynamic_cast<D*>(s->facade._getDlgSgmntToolbarCoreAround(nullptr));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->m_pPtSet, s->points);
  // Destroys the facade and its point set while the toolbar is still alive, which is why the
  // segmentation is held by a pointer here.
  s.reset();
  // The toolbar outlives the facade and keeps nothing of it.
  EXPECT_EQ(bar->m_pPtSet, nullptr);
  EXPECT_EQ(bar->m_pFacade, nullptr);
  for (const D::ToolButton& t : D::kToolButtons) {
    Segmentation other;
    // A usable canvas with a valid drag is supplied, so the missing point set is the one reason
    // left for the gesture to return 0.
    corefilltest::CanvasHost host(other, 10, 1.5f);
    host.canvas.m_ptStart = CPoint(3, 3), host.canvas.m_ptEnd = CPoint(10, 10);
    EXPECT_EQ(bar->runGesture(t.tool, host.canvas), 0) << t.tool;
    EXPECT_EQ(other.volume()._11hasUdAnaData(), 0);
  }
  EXPECT_EQ(bar->dilateArea(), 0);
  EXPECT_EQ(bar->refreshMarkLabels(), 0);
  bar->m_pCanvas = nullptr;  // the hosts above are gone
  EXPECT_EQ(bar->refreshCanvas(), 0);
  // The facade no longer looks after this toolbar, so the test removes it itself and leaves the
  // registry empty for the next one.
  entry->DestroyWindow();
  delete entry;
  entry = nullptr;
}

TEST(SegmentToolbarCoreAround, ARectangleDraggedInTheMainWindowMatchesTheCoreFromItsVoxels) {
  Segmentation viaWindow, direct;
  corefilltest::MainWindow m(viaWindow);
  CDialog*& entry = T::m_pDlgSegmentToolbarCoreAround;
  if (entry != nullptr) {
    entry->DestroyWindow();
    delete entry;
    entry = nullptr;
  }
  auto* bar = dynamic_cast<D*>(viaWindow.facade._getDlgSgmntToolbarCoreAround(&m.w.m_canvas));
  ASSERT_NE(bar, nullptr);
  clickButton(*bar, 2730);
  ASSERT_EQ(g_nSegmentTool, 60);
  const std::vector<WORD> before = viaWindow.words();
  // The drag goes from one corner to the opposite one, given in voxels: columns 2 to 6 and rows 5
  // to 1. The toolbar has to sort the rows, as the engine call takes 1..5.
  m.drag(m.overPixel(2, 5), m.overPixel(6, 1));
  // The slice is whatever the window opened on, so it is read from the canvas and not assumed to
  // be 4.
  const int slice = m.w.m_canvas.m_slice;
  int low = 0, high = 0;
  direct.points->findMksCube(2, 6, 1, 5, slice, slice, low, high, kMk1, false);
  normalised(low, high);
  EXPECT_EQ(viaWindow.words(), direct.words());
  EXPECT_NE(viaWindow.words(), before);
  EXPECT_EQ(bar->m_min1, low);
  EXPECT_EQ(bar->m_max1, high);
  EXPECT_EQ(undoWords(viaWindow), before);
  entry->DestroyWindow();
  delete entry;
  entry = nullptr;
}

// The main window's Wizard command starts the Wizard from half the width of the Core-Around
// Mark1 window.
TEST(SegmentToolbarCoreAround, TheWizardStartsFromHalfTheCoreWindow) {
  Segmentation s;
  ASSERT_EQ(s.facade.show3DPtSegmentStd(&s.list, nullptr, nullptr), 1);
  CDlgSegmentMainWndqv* window = s.facade.m_pDlgSegmentMainWnd[0];
  ASSERT_NE(window, nullptr);
  CDialog*& entry = T::m_pDlgSegmentToolbarCoreAround;
  if (entry != nullptr) {
    entry->DestroyWindow();
    delete entry;
    entry = nullptr;
  }
  auto* core = dynamic_cast<D*>(s.facade._getDlgSgmntToolbarCoreAround(&window->m_canvas));
  ASSERT_NE(core, nullptr);
  // The fields are set directly, without the edits, so the Wizard has to take its start from them:
  // (420 - 300) / 2 = 60 for both limits.
  core->m_min1 = 300;
  core->m_max1 = 420;
  ASSERT_TRUE(afxui::input::chooseMenuCommand(*window, 2868));
  auto* wizard = dynamic_cast<CDlgSegmentToolbarWizard*>(T::m_pDlg3DPtSegmntToolbarWizard);
  ASSERT_NE(wizard, nullptr);
  EXPECT_EQ(wizard->m_limitD, 60);
  EXPECT_EQ(wizard->m_limitS, 60);
  EXPECT_EQ(textOf(*wizard, CDlgSegmentToolbarWizard::IDC_LIMIT_S), CString("60"));
  entry->DestroyWindow();
  delete entry;
  entry = nullptr;
}

// The Trace toolbar opened from the segmentation window erases as wide as the point set traces.
TEST(SegmentToolbarCoreAround, TheTraceToolbarTakesThePointSetsTraceWidth) {
  Segmentation s;
  ASSERT_EQ(s.facade.show3DPtSegmentStd(&s.list, nullptr, nullptr), 1);
  CDlgSegmentMainWndqv* window = s.facade.m_pDlgSegmentMainWnd[0];
  ASSERT_NE(window, nullptr);
  // Set before the command runs, because the toolbar is expected to take the width over as it
  // opens.
  s.points->m_nTraceWidth = 5;
  ASSERT_TRUE(afxui::input::chooseMenuCommand(*window, 2876));
  auto* trace = dynamic_cast<CDlgSegmentToolbarTrace*>(T::m_pDlg3DPtSegmntToolbarTrace);
  ASSERT_NE(trace, nullptr);
  EXPECT_EQ(trace->m_eraserWidth, 5);
}

// The main window's "Show Toolbar Tips" switches the tips of every toolbar and the shown All
// Slices toolbar's "Show Tips" box follows at once.
TEST(SegmentToolbarCoreAround, ShowToolbarTipsOfTheWindowTicksTheShowTipsBox) {
  Segmentation s;
  ASSERT_EQ(s.facade.show3DPtSegmentStd(&s.list, nullptr, nullptr), 1);
  CDlgSegmentMainWndqv* window = s.facade.m_pDlgSegmentMainWnd[0];
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(*window, 2957));
  auto* core = dynamic_cast<D*>(T::m_pDlgSegmentToolbarCoreAround);
  ASSERT_NE(core, nullptr);
  ASSERT_TRUE(core->IsWindowVisible());
  // The switch is global and may have been left either way by other tests, so it is set and shown
  // first to give the two toggles a known start.
  g_bShowToolbarTips = true;
  core->showValues();
  ASSERT_EQ(checkOf(*core, D::IDC_TIPS), 1);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(*window, 3016));
  EXPECT_FALSE(g_bShowToolbarTips);
  // The test does not call showValues again here: the menu command itself has to bring the box up
  // to date.
  EXPECT_EQ(checkOf(*core, D::IDC_TIPS), 0);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(*window, 3016));
  EXPECT_TRUE(g_bShowToolbarTips);
  EXPECT_EQ(checkOf(*core, D::IDC_TIPS), 1);
  CDialog*& entry = T::m_pDlgSegmentToolbarCoreAround;
  entry->DestroyWindow();
  delete entry;
  entry = nullptr;
}
