// The 2D display settings window: what it shows of the renderer, the scroll bars at their
// edges, the grey-scale modes, the grey rewriting commands with their questions and undo, bad
// text in the edits, and the window's life across openings.
#include "display/slice_renderer/DlgAnaDat2DSet.h"

#include "display/slice_renderer/Dlg2DVeiwPlane.h"
#include "display/slice_renderer/tests/DlgRendererFixture.h"
#include "display/slice_renderer/tests/RendererFixture.h"
#include "testsupport/TestSupport.h"

#include "afxui/ScrollBar.h"

#include <gtest/gtest.h>

#include <limits>

#include <vector>

using rendtest::FakeHooks;
using rendtest::makeVolume;
using testsupport::checkOf;
using testsupport::clickButton;
using testsupport::MessageBoxRecorder;
using testsupport::scrollBar;
using testsupport::textOf;
using testsupport::typeInto;

namespace {

using namespace anadat2dset;


// Grey values 100 (voxel 0, 0, 0) to 877; voxel (1, 0, 0) carries mark 2.
WORD word(int x, int y, int z) { return WORD(100 + x * 100 + y * 10 + z) | (x == 1 && y == 0 && z == 0 ? 0x2000 : 0); }

// One open settings window with a volume of 8 x 8 x 8 voxels behind it. With withRenderer false
// the dialog gets a null renderer, yet the rig's own renderer still holds the volume, so a test
// can check that nothing reached it.
struct Rig {
  explicit Rig(bool withRenderer = true) : volume(makeVolume(8, 8, 8, word)), hooks(&renderer) {
    renderer.attachAnaData(volume.get());
    renderer.autoFocusView();
    // The volume is attached and focused first, because the dialog fills its controls from the
    // renderer as it opens. The null dialog pointer is passed by reference and comes back set.
    EXPECT_EQ(CDlgAnaDat2DSetqv::showFor(dialog, withRenderer ? &renderer : nullptr, &hooks, nullptr), 1);
  }
  // Runs before the members are destroyed, so the window goes while the renderer, hooks and volume
  // it was given still exist.
  ~Rig() { delete dialog; }
  CDlgAnaDat2DSetqv& d() { return *dialog; }
  // Writes the grey window straight into the volume, behind the dialog's back; without the reload
  // the edits and bars would still hold the old numbers.
  void window(int low, int high) {
    volume->showMin2D = low;
    volume->showMax2D = high;
    d().loadFromRenderer();
  }
  // z runs fastest and x slowest, so voxel (1, 0, 0) is at index 64. The mask drops the top four
  // bits, where the mark sits; at() keeps them.
  int grey(int x, int y, int z) const { return volume->get3DPtData()[(x * 8 + y) * 8 + z] & 0x0FFF; }
  WORD at(int x, int y, int z) const { return volume->get3DPtData()[(x * 8 + y) * 8 + z]; }

  // Declaration order matters: members are destroyed in reverse, so the hooks go before the
  // renderer they point to, and the renderer before its volume.
  std::unique_ptr<CAnaDataqv> volume;
  CAtmDta2DRndqv renderer;
  FakeHooks hooks;
  CDlgAnaDat2DSetqv* dialog = nullptr;
};

int thumb(CWnd& d, int id) { return afxui::input::scrollThumb(d, id); }

}  // namespace

// The expected numbers follow from the window 104 .. 876: centre (104 + 876) / 2 = 490, width 876
// - 104 = 772. The contrast bar stands at 3.00 * 80 = 240.
TEST(DlgAnaDat2DSetqv, ShowsTheRenderersStateInItsLabelsBarsAndEdits) {
  Rig rig;
  CDlgAnaDat2DSetqv& d = rig.d();
  // The default window of grey values 100 .. 877 is 104 .. 876.
  EXPECT_EQ(textOf(d, IDC_POINTER_TEXT), CString("View Center Point:490 (100 - 877)"));
  EXPECT_EQ(textOf(d, IDC_RANGE_TEXT), CString("View Range:772 (100 - 877)"));
  EXPECT_EQ(textOf(d, IDC_BRIGHTNESS_TEXT), CString("Brightness:-30 (-2047 - 2047)"));
  EXPECT_EQ(textOf(d, IDC_CONTRAST_TEXT), CString("Contrast3.00:240(1 - 400)"));
  EXPECT_EQ(textOf(d, IDC_MAXIMUM), CString("876"));
  EXPECT_EQ(textOf(d, IDC_MINIMUM), CString("104"));
  EXPECT_EQ(textOf(d, IDC_SHIFT), CString("0"));
  EXPECT_EQ(textOf(d, IDC_ZOOM), CString("1"));
  EXPECT_EQ(checkOf(d, IDC_G256), 1);
  EXPECT_EQ(checkOf(d, IDC_SMOOTH), 1);
  EXPECT_EQ(checkOf(d, IDC_SHOW_MARKS), 1);
  const std::pair<int, int> bars[] = {{IDC_POINTER_BAR, 490}, {IDC_RANGE_BAR, 772}, {IDC_BRIGHTNESS_BAR, -30},
                                      {IDC_CONTRAST_BAR, 240}, {IDC_MAXIMUM_BAR, 876}, {IDC_MINIMUM_BAR, 104}};
  for (auto [id, position] : bars) EXPECT_EQ(thumb(d, id), position) << id;
  CWnd* caption = &d;
  CString text;
  caption->GetWindowText(text);
  EXPECT_EQ(text, CString("2D Display Settings"));
}

// The label names -2047 .. 2047, but the value stops one short at either end. A line step is 1 and
// a page step 10, so a page right from 2040 would reach 2050 and ends at 2046.
TEST(DlgAnaDat2DSetqv, BrightnessStaysInsideTheBarsInnerRange) {
  Rig rig;
  struct Case {
    int start;
    UINT code;
    int pos;
    int want;
  } cases[] = {
      {-30, SB_THUMBTRACK, -2047, -2046}, {0, SB_THUMBTRACK, 2047, 2046}, {-2046, SB_LINELEFT, 0, -2046},
      {2046, SB_LINERIGHT, 0, 2046},      {0, SB_PAGERIGHT, 0, 10},       {0, SB_PAGELEFT, 0, -10},
      {5, SB_LINERIGHT, 0, 6},            {2040, SB_PAGERIGHT, 0, 2046},  {100, SB_THUMBTRACK, -5, -5},
  };
  for (const Case& c : cases) {
    rig.volume->brightness2D = c.start;
    rig.d().loadFromRenderer();
    const int planes = rig.hooks.planes;
    scrollBar(rig.d(), IDC_BRIGHTNESS_BAR, c.code, c.pos);
    EXPECT_EQ(rig.volume->brightness2D, c.want) << c.start << " code " << c.code;
    EXPECT_EQ(thumb(rig.d(), IDC_BRIGHTNESS_BAR), c.want);
    // Greater than, not plus one, since a single drag may redraw more than once. Steps that leave
    // the value at its limit redraw as well.
    EXPECT_GT(rig.hooks.planes, planes) << "the views are redrawn";
  }
  CString label;
  // The last case dragged the thumb to -5, and the label has to show that same value.
  label.Format("Brightness:%d (-2047 - 2047)", -5);
  EXPECT_EQ(textOf(rig.d(), IDC_BRIGHTNESS_TEXT), label);
}

// Positions run from 1 to 400, so the contrast runs from 1/80 to 5.0. A line step is one position
// and a page step two: from 1.0, position 80, a page right gives 82 / 80. A step beyond either end
// leaves the contrast as it was.
TEST(DlgAnaDat2DSetqv, ContrastIsTheBarPositionOverEighty) {
  Rig rig;
  struct Case {
    double start;
    UINT code;
    int pos;
    double want;
  } cases[] = {
      {1.0, SB_THUMBTRACK, 240, 3.0},      {3.0, SB_LINERIGHT, 0, 241 / 80.0}, {1 / 80.0, SB_LINELEFT, 0, 1 / 80.0},
      {5.0, SB_LINERIGHT, 0, 5.0},         {1.0, SB_PAGERIGHT, 0, 82 / 80.0},  {1.0, SB_PAGELEFT, 0, 78 / 80.0},
      {2.0, SB_THUMBTRACK, 1, 1 / 80.0},
  };
  for (const Case& c : cases) {
    rig.volume->contrast2D = c.start;
    rig.d().loadFromRenderer();
    scrollBar(rig.d(), IDC_CONTRAST_BAR, c.code, c.pos);
    EXPECT_DOUBLE_EQ(rig.volume->contrast2D, c.want) << c.start << " code " << c.code;
  }
  rig.volume->contrast2D = 1.0;
  rig.d().loadFromRenderer();
  scrollBar(rig.d(), IDC_CONTRAST_BAR, SB_THUMBTRACK, 240);
  EXPECT_DOUBLE_EQ(rig.volume->contrast2D, 3.0);
  EXPECT_EQ(thumb(rig.d(), IDC_CONTRAST_BAR), 240);
  EXPECT_EQ(textOf(rig.d(), IDC_CONTRAST_TEXT), CString("Contrast3.00:240(1 - 400)"));
  // A contrast that is no number (a volume file may hold one) reads as 0, the bar at its lowest.
  rig.volume->contrast2D = std::numeric_limits<double>::quiet_NaN();
  rig.d().loadFromRenderer();
  EXPECT_EQ(thumb(rig.d(), IDC_CONTRAST_BAR), 1);
  // The label prints the stored contrast next to the computed position, so "nan" stands beside 0
  // although the thumb is held at 1.
  EXPECT_EQ(textOf(rig.d(), IDC_CONTRAST_TEXT), CString("Contrastnan:0(1 - 400)"));
}

// From 300 .. 400 the centre is 350, and half the width is rounded up: width 101 gives 51 on both
// sides, 299 .. 401. The 808 is what width 777 yields in two passes: 350 + 389 = 739 leaves 100 ..
// 739, whose centre 419 plus 389 is 808. The two edge bars differ: a maximum below the minimum
// pulls the minimum along, while a minimum above the maximum stops at it.
TEST(DlgAnaDat2DSetqv, WindowBarsMoveTheGreyWindowWithinTheDataRange) {
  Rig rig;
  struct Case {
    const char* name;
    int bar;
    UINT code;
    int pos;
    int wantMin, wantMax;
  } cases[] = {
      {"range thumb 1 gives width 2", IDC_RANGE_BAR, SB_THUMBTRACK, 1, 349, 351},
      {"range thumb at the width changes nothing", IDC_RANGE_BAR, SB_THUMBTRACK, 100, 300, 400},
      {"range line right", IDC_RANGE_BAR, SB_LINERIGHT, 0, 299, 401},
      {"range page left", IDC_RANGE_BAR, SB_PAGELEFT, 0, 305, 395},
      // The drag's track and its release both take the thumb: the release widens the clamped
      // window again around its new centre.
      {"range beyond the data range", IDC_RANGE_BAR, SB_THUMBTRACK, 4000, 100, 808},
      {"pointer thumb", IDC_POINTER_BAR, SB_THUMBTRACK, 600, 550, 650},
      {"pointer line left", IDC_POINTER_BAR, SB_LINELEFT, 0, 299, 399},
      {"pointer page right", IDC_POINTER_BAR, SB_PAGERIGHT, 0, 310, 410},
      {"maximum below the minimum pulls it down", IDC_MAXIMUM_BAR, SB_THUMBTRACK, 200, 200, 200},
      {"maximum below the data minimum", IDC_MAXIMUM_BAR, SB_THUMBTRACK, 50, 100, 100},
      {"maximum beyond the data maximum", IDC_MAXIMUM_BAR, SB_THUMBTRACK, 4000, 300, 877},
      {"maximum line right", IDC_MAXIMUM_BAR, SB_LINERIGHT, 0, 300, 401},
      {"minimum above the maximum", IDC_MINIMUM_BAR, SB_THUMBTRACK, 500, 400, 400},
      {"minimum below the data minimum", IDC_MINIMUM_BAR, SB_THUMBTRACK, 0, 100, 400},
      {"minimum page right", IDC_MINIMUM_BAR, SB_PAGERIGHT, 0, 310, 400},
  };
  for (const Case& c : cases) {
    // Set anew for each case, so that no case starts from the window the previous one left.
    rig.window(300, 400);
    scrollBar(rig.d(), c.bar, c.code, c.pos);
    EXPECT_EQ(rig.volume->showMin2D, c.wantMin) << c.name;
    EXPECT_EQ(rig.volume->showMax2D, c.wantMax) << c.name;
  }
  // The edits and labels follow the window.
  rig.window(300, 400);
  scrollBar(rig.d(), IDC_RANGE_BAR, SB_THUMBTRACK, 1);
  EXPECT_EQ(textOf(rig.d(), IDC_RANGE_TEXT), CString("View Range:2 (100 - 877)"));
  EXPECT_EQ(textOf(rig.d(), IDC_MINIMUM), CString("349"));
  EXPECT_EQ(textOf(rig.d(), IDC_MAXIMUM), CString("351"));
}

// Mode 2 has the neutral preset, brightness 0 and contrast 1.0; the other four share -30 and 3.0.
// The window opens in mode 0, so its button comes last, where the click is a real change from mode
// 4.
TEST(DlgAnaDat2DSetqv, GreyScaleModesSetTheirPresets) {
  struct Case {
    int id;
    unsigned mode;
    int brightness;
    double contrast;
  } cases[] = {{IDC_C768, 2, 0, 1.0},
               {IDC_C512, 1, -30, 3.0},
               {IDC_C1024, 3, -30, 3.0},
               {IDC_GRAW, 4, -30, 3.0},
               {IDC_G256, 0, -30, 3.0}};
  Rig rig;
  for (const Case& c : cases) {
    // 55 and 2.0 belong to no preset, so both must have been overwritten by the click.
    rig.volume->brightness2D = 55;
    rig.volume->contrast2D = 2.0;
    const int planes = rig.hooks.planes;
    clickButton(rig.d(), c.id);
    EXPECT_EQ(rig.renderer.focusScale, c.mode) << c.id;
    EXPECT_EQ(rig.volume->brightness2D, c.brightness) << c.id;
    EXPECT_DOUBLE_EQ(rig.volume->contrast2D, c.contrast) << c.id;
    EXPECT_EQ(rig.hooks.planes, planes + 1);
    EXPECT_EQ(checkOf(rig.d(), c.id), 1);
  }
}

// Apply compares the typed shift with the one the renderer already holds and asks only when they
// differ. The window limits need no question because they leave the voxels alone.
TEST(DlgAnaDat2DSetqv, ApplySetsTheWindowAndShiftsGreyValuesAfterAsking) {
  Rig rig;
  MessageBoxRecorder boxes(IDYES);
  typeInto(rig.d(), IDC_MAXIMUM, "600");
  typeInto(rig.d(), IDC_MINIMUM, "200");
  clickButton(rig.d(), IDC_APPLY);
  EXPECT_EQ(rig.volume->showMin2D, 200);
  EXPECT_EQ(rig.volume->showMax2D, 600);
  EXPECT_EQ(boxes.count(), 0u) << "no grey rewriting without a new shift or zoom";
  typeInto(rig.d(), IDC_SHIFT, "5");
  clickButton(rig.d(), IDC_APPLY);
  ASSERT_EQ(boxes.texts(), std::vector<CString>{CString("Do you like to permanently shift?")});
  EXPECT_EQ(rig.grey(0, 0, 0), 105);
  EXPECT_EQ(rig.at(1, 0, 0), WORD(0x2000 | 205)) << "the mark stays";
  EXPECT_EQ(rig.renderer.voxelShift, 5);
  // Undo brings the voxels back and re-centres the window.
  clickButton(rig.d(), IDC_UNDO);
  EXPECT_EQ(rig.grey(0, 0, 0), 100);
  EXPECT_EQ(rig.at(1, 0, 0), WORD(0x2000 | 200));
  // The limits 200 and 600 typed earlier are not restored: undo sets the window from the data
  // again.
  EXPECT_EQ(rig.volume->showMin2D, 104);
  EXPECT_EQ(rig.volume->showMax2D, 876);
  // The undone shift is forgotten with it: the same shift again rewrites the voxels again.
  EXPECT_EQ(rig.renderer.voxelShift, 0);
  EXPECT_EQ(textOf(rig.d(), IDC_SHIFT), CString("0"));
  typeInto(rig.d(), IDC_SHIFT, "5");
  clickButton(rig.d(), IDC_APPLY);
  // The second question shows that the repeated 5 was taken as a new shift, measured from 0.
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_EQ(rig.grey(0, 0, 0), 105);
}

// The shift comes before the zoom: (100 + 10) * 2 = 220, where the other order would give 210.
// Each rewrite asks its own question.
TEST(DlgAnaDat2DSetqv, UndoAfterShiftAndZoomInOneApplyKeepsTheShift) {
  Rig rig;
  MessageBoxRecorder boxes(IDYES);
  typeInto(rig.d(), IDC_SHIFT, "10");
  typeInto(rig.d(), IDC_ZOOM, "2");
  clickButton(rig.d(), IDC_APPLY);
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_EQ(rig.grey(0, 0, 0), 220);
  // The one undo copy is the one the zoom kept: the shifted volume.
  clickButton(rig.d(), IDC_UNDO);
  EXPECT_EQ(rig.grey(0, 0, 0), 110);
  // The renderer's numbers must describe the restored voxels: 110 is shifted by 10 and not zoomed,
  // so the shift stays and the gain returns to 1.
  EXPECT_EQ(rig.renderer.voxelShift, 10);
  EXPECT_DOUBLE_EQ(rig.renderer.voxelGain, 1.0);
  clickButton(rig.d(), IDC_APPLY);  // the edits show 10 and 1 now: nothing to rewrite
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_EQ(rig.grey(0, 0, 0), 110);
}

TEST(DlgAnaDat2DSetqv, ApplyDoesNotChangeTheGreyScaleMode) {
  Rig rig;
  rig.renderer.setShowFocusScale(2);
  rig.d().loadFromRenderer();
  rig.d().greyMode = 4;  // a radio choice the user has not applied
  // Copies greyMode into the radio buttons. Without it, Apply would read the old choice back from
  // the window and the test would prove nothing.
  rig.d().UpdateData(FALSE);
  clickButton(rig.d(), IDC_APPLY);
  EXPECT_EQ(rig.renderer.focusScale, 2u);
}

// The edits are read as a whole before anything is stored, so one bad text also holds back the
// good ones.
TEST(DlgAnaDat2DSetqv, TextThatCannotBeReadAppliesNothingAndKeepsTheUndoCopy) {
  struct Case {
    int id;
    const char* text;
    const char* message;
  } cases[] = {{IDC_SHIFT, "abc", "Please enter an integer."},
               {IDC_ZOOM, "x", "Please enter a number."},
               {IDC_MAXIMUM, "1.5", "Please enter an integer."},
               {IDC_MINIMUM, "", "Please enter an integer."}};
  for (const Case& c : cases) {
    Rig rig;
    MessageBoxRecorder boxes(IDYES);
    // Cut keeps an undo copy of the uncut volume.
    rig.window(300, 400);
    clickButton(rig.d(), IDC_CUT);
    ASSERT_EQ(rig.hooks.cuts, 1);
    EXPECT_EQ(rig.grey(0, 0, 0), 0);
    // Drops the question asked by the cut, leaving only the refusal to be compared below.
    boxes.clear();
    // A valid new maximum, there to be held back by the bad text; in the maximum's own case the
    // next line replaces it.
    typeInto(rig.d(), IDC_MAXIMUM, "500");
    typeInto(rig.d(), c.id, c.text);
    clickButton(rig.d(), IDC_APPLY);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString(c.message)}) << c.text;
    EXPECT_EQ(rig.volume->showMax2D, 400) << "nothing applied for " << c.text;
    clickButton(rig.d(), IDOK);
    EXPECT_TRUE(rig.d().IsWindowVisible()) << "Exit keeps the window open over " << c.text;
    // Undo still returns to the volume before the cut.
    clickButton(rig.d(), IDC_UNDO);
    // A refused Apply must not take a fresh undo copy: that copy would be the cut volume, and undo
    // would give 0 here instead of 100.
    EXPECT_EQ(rig.grey(0, 0, 0), 100) << c.text;
  }
}

// The same command is run twice, first refused and then accepted, so the first half shows that the
// question comes before any voxel is changed.
TEST(DlgAnaDat2DSetqv, CutAsksFirstAndKeepsAnUndoCopy) {
  Rig rig;
  MessageBoxRecorder boxes;
  rig.window(300, 400);
  boxes.answer(IDNO);
  clickButton(rig.d(), IDC_CUT);
  EXPECT_EQ(boxes.texts(),
            std::vector<CString>{CString("This  may affect pixel analysis results! Would you like to continue?")});
  EXPECT_EQ(rig.hooks.cuts, 0);
  EXPECT_EQ(rig.grey(0, 0, 0), 100);
  boxes.answer(IDYES);
  const int montages = rig.hooks.montages;
  clickButton(rig.d(), IDC_CUT);
  EXPECT_EQ(rig.hooks.cuts, 1);
  EXPECT_EQ(rig.hooks.montages, montages + 1);
  EXPECT_EQ(rig.grey(0, 0, 0), 0);
  EXPECT_EQ(rig.at(1, 0, 0), WORD(0x2000)) << "grey 200 is outside 300..400; its mark stays";
  // Grey 300 lies exactly on the lower limit and survives, so the lower limit belongs to the
  // window.
  EXPECT_EQ(rig.grey(2, 0, 0), 300);
  clickButton(rig.d(), IDC_UNDO);
  EXPECT_EQ(rig.grey(0, 0, 0), 100);
  EXPECT_EQ(rig.at(1, 0, 0), WORD(0x2000 | 200));
}

// The gain is the full scale over the data's span, 4094 / (877 - 100), about 5.269. Grey 100
// becomes 526.9 and is cut to 526, not rounded; 877 would become about 4620 and is held at 4094.
TEST(DlgAnaDat2DSetqv, FillFullStretchesTheGreyValuesToTheFullScale) {
  Rig rig;
  MessageBoxRecorder boxes(IDYES);
  clickButton(rig.d(), IDC_FILL_FULL);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Do you like to permanently zoom?")});
  const double gain = 4094.0 / 777;
  EXPECT_EQ(rig.grey(0, 0, 0), static_cast<int>(100 * gain));
  EXPECT_EQ(rig.grey(4, 0, 0), static_cast<int>(500 * gain));
  EXPECT_EQ(rig.grey(7, 7, 7), 4094) << "the gain is taken on the grey value itself, clamped at the top";
  EXPECT_EQ(rig.at(1, 0, 0) & 0xF000, 0x2000);
  clickButton(rig.d(), IDC_UNDO);
  EXPECT_EQ(rig.grey(7, 7, 7), 877);
}

TEST(DlgAnaDat2DSetqv, ResetFitsTheWindowToTheDataAndZeroesBrightness) {
  Rig rig;
  rig.volume->brightness2D = 99;
  rig.window(300, 400);
  clickButton(rig.d(), IDC_RESET);
  // Reset ends at 0 and not at the -30 that choosing the 256-grey mode would set.
  EXPECT_EQ(rig.volume->brightness2D, 0);
  EXPECT_EQ(rig.volume->grayMin, 100);
  EXPECT_EQ(rig.volume->grayMax, 877);
  // Checks only that the window has moved away from 400, not where the fitted one ends.
  EXPECT_NE(rig.volume->showMax2D, 400);
  EXPECT_EQ(textOf(rig.d(), IDC_BRIGHTNESS_TEXT), CString("Brightness:0 (-2047 - 2047)"));
}

// Marks are switched on whatever the answer is; the answer decides only whether the mode changes
// to 0. In mode 0 there is nothing to ask.
TEST(DlgAnaDat2DSetqv, ShowMarksOutsideGrey256AsksToSwitchTheModeWithoutItsPreset) {
  struct Case {
    unsigned mode;
    int answer;
    bool asked;
    unsigned wantMode;
  } cases[] = {{1, IDYES, true, 0}, {1, IDNO, true, 1}, {0, IDYES, false, 0}, {3, IDYES, true, 0}};
  for (const Case& c : cases) {
    Rig rig;
    MessageBoxRecorder boxes(c.answer);
    rig.renderer.setShowFocusScale(c.mode);
    rig.renderer.setShowColorCodeMarks(0);
    // 77 is no preset's brightness, so a preset applied along with the switch would show.
    rig.volume->brightness2D = 77;
    rig.d().loadFromRenderer();
    clickButton(rig.d(), IDC_SHOW_MARKS);
    EXPECT_EQ(rig.renderer.getShowColorCodeMarks(), 1);
    EXPECT_EQ(boxes.count(), c.asked ? 1u : 0u) << c.mode;
    if (c.asked) {
      EXPECT_EQ(boxes.last(), CString("Marks of data points are shown in 256-gray-scale display! Would you like to set?"));
    }
    EXPECT_EQ(rig.renderer.focusScale, c.wantMode);
    EXPECT_EQ(rig.volume->brightness2D, 77) << "no preset";
    // A later mode-applying command keeps the switched mode.
    clickButton(rig.d(), IDC_RESET);
    // Reset applies the dialog's own mode choice, so this fails if the dialog had kept the mode
    // from before the question.
    EXPECT_EQ(rig.renderer.focusScale, c.wantMode);
  }
  Rig rig;
  MessageBoxRecorder boxes;
  rig.renderer.setShowFocusScale(1);
  rig.d().loadFromRenderer();
  clickButton(rig.d(), IDC_SHOW_MARKS);  // on -> off: no question
  EXPECT_EQ(rig.renderer.getShowColorCodeMarks(), 0);
  EXPECT_EQ(boxes.count(), 0u);
}

// Smooth drawing is on when the window opens, so the first click switches it off and the second on
// again.
TEST(DlgAnaDat2DSetqv, SmoothSwitchesTheSmoothDrawing) {
  Rig rig;
  clickButton(rig.d(), IDC_SMOOTH);
  EXPECT_EQ(rig.renderer.highQualityScaling, 0u);
  clickButton(rig.d(), IDC_SMOOTH);
  EXPECT_EQ(rig.renderer.highQualityScaling, 1u);
}

// The hooks are still handed over, so their zero counts show that the commands stopped before
// calling them.
TEST(DlgAnaDat2DSetqv, WithoutARendererEveryCommandDoesNothing) {
  Rig rig(false);
  MessageBoxRecorder boxes;
  for (int id : {IDC_APPLY, IDC_CUT, IDC_RESET, IDC_UNDO, IDC_FILL_FULL, IDC_SMOOTH, IDC_SHOW_MARKS, IDC_C768})
    clickButton(rig.d(), id);
  for (int id : {IDC_BRIGHTNESS_BAR, IDC_CONTRAST_BAR, IDC_POINTER_BAR, IDC_RANGE_BAR, IDC_MAXIMUM_BAR,
                 IDC_MINIMUM_BAR})
    scrollBar(rig.d(), id, SB_PAGERIGHT);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(rig.hooks.planes + rig.hooks.cuts, 0);
  EXPECT_EQ(rig.volume->brightness2D, -30);
  EXPECT_EQ(rig.grey(0, 0, 0), 100);
  // With no renderer to read, the label is the bare word without value or range.
  EXPECT_EQ(textOf(rig.d(), IDC_BRIGHTNESS_TEXT), CString("Brightness"));
}

// showFor makes the window only while the pointer is null; a later call shows the same object
// again.
TEST(DlgAnaDat2DSetqv, IsMadeOnceRegistersItsViewerAndReloadsWhenShownAgain) {
  auto volume = makeVolume(8, 8, 8, word);
  CAtmDta2DRndqv renderer;
  renderer.attachAnaData(volume.get());
  renderer.autoFocusView();
  FakeHooks hooks(&renderer);
  CDlgShowParameters viewer;
  ASSERT_TRUE(viewer.Create(CDlgShowParameters::IDD, nullptr));
  CDlgAnaDat2DSetqv* dialog = nullptr;
  ASSERT_EQ(CDlgAnaDat2DSetqv::showFor(dialog, &renderer, &hooks, &viewer), 1);
  CDlgAnaDat2DSetqv* first = dialog;
  EXPECT_TRUE(dialog->IsWindowVisible());
  clickButton(*dialog, IDOK);  // Exit hides it
  EXPECT_FALSE(dialog->IsWindowVisible());
  // Changed while the window is hidden, so the new label can only come from a reload on the second
  // showing.
  volume->brightness2D = 12;
  ASSERT_EQ(CDlgAnaDat2DSetqv::showFor(dialog, &renderer, &hooks, &viewer), 1);
  EXPECT_EQ(dialog, first);
  EXPECT_TRUE(dialog->IsWindowVisible());
  EXPECT_EQ(textOf(*dialog, IDC_BRIGHTNESS_TEXT), CString("Brightness:12 (-2047 - 2047)"));
  // Two openings with the same viewer leave one entry in the volume's list, not two.
  EXPECT_EQ(volume->analyz2DViewers.GetSize(), 1);
  EXPECT_EQ(volume->analyz2DViewers[0], &viewer);
  // No Rig here, so the window is deleted by hand, before the locals it was given go out of scope.
  delete dialog;
}

// The graph is rendered into a bitmap and one pixel is compared with the colour the fake hooks
// paint. Without a renderer the graph still paints, but the hooks are not called.
TEST(DlgAnaDat2DSetqv, TheGraphIsDrawnByTheRendererWhenOneIsSet) {
  Rig rig;
  CBitmap picture;
  ASSERT_TRUE(afxui::renderWindow(&rig.d().graph, picture));
  EXPECT_EQ(picture.pixel(3, 3), rig.hooks.graphColour);
  EXPECT_GT(rig.hooks.graphs, 0);
  Rig bare(false);
  CBitmap empty;
  ASSERT_TRUE(afxui::renderWindow(&bare.d().graph, empty));
  EXPECT_NE(empty.pixel(3, 3), bare.hooks.graphColour);
  EXPECT_EQ(bare.hooks.graphs, 0);
}
