// The source-network settings dialog without a screen: opening on the renderer, the fields and
// the set's size ranges in and out, the autofit request, the up-down controls, the animation,
// the shape menu and closing.
#include "render3d/source_coherence_show_3d_d3d/DlgSettingSrcNet.h"

#include "afxui/Menu.h"
#include "source/source_coherence/DlgSrcCohManager.h"
#include "render3d/source_coherence_show_3d_d3d/SrcNet3Drender.h"
#include "render3d/source_coherence_show_3d_d3d/tests/SrcNetFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using namespace testsupport;
using srcnettest::addItem;

namespace {

using D = CDlgSettingSrcNet;

// A renderer on a set of three items (values per slice) and its dialog, opened.
struct Opened {
  // Slice 0 holds 0.5, -1.5 and 0.125, so its range is -1.5 to 0.5, while all slices together
  // reach 2.0. The tests use this difference to tell a fit to the active slice from a fit to
  // everything.
  Opened() {
    addItem(set, {0, 0, 0}, {10, 0, 0}, {0.5, -0.25, 0.75});
    addItem(set, {0, 10, 0}, {10, 10, 0}, {-1.5, 2.0, 0.0});
    addItem(set, {0, 20, 0}, {10, 20, 0}, {0.125, 0.0, 0.0});
    set.setCohDataIDCrnt(0);
    set.crntSlice = 0;
    // The set is bound directly, without a trial or a document list.
    r.srcCohFace = &set;
    EXPECT_EQ(r.showDlgSettingSrcNet(nullptr, nullptr), 1);
  }
  D& dlg() { return *r.dlgSettings; }
  CSrcCohFaceqv set;  // outlives the renderer and its dialog
  CSrcNet3Drenderqv r;
};

}  // namespace

TEST(DlgSettingSrcNet, OpensOnceAndShowsTheRendererAndTheSet) {
  Opened o;
  D& d = o.dlg();
  EXPECT_TRUE(d.IsWindowVisible());
  CString caption;
  d.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Settings for Source Coherence 3D Rendering"));
  // Only slice 0 counts here; the 2.0 in slice 1 would otherwise be the upper end.
  EXPECT_EQ(textOf(d, D::IDC_RANGE), CString("R:-1.500000 -> 0.500000"));
  EXPECT_EQ(textOf(d, D::IDC_THRESHOLD_N), CString("-2"));
  EXPECT_EQ(textOf(d, D::IDC_THRESHOLD_P), CString("2"));
  EXPECT_EQ(textOf(d, D::IDC_RATIO_N), CString("-0.1"));
  EXPECT_EQ(textOf(d, D::IDC_TOTAL_CONNECT), CString("3"));
  EXPECT_EQ(textOf(d, D::IDC_ACT_CONNECT), CString("0"));
  EXPECT_EQ(textOf(d, D::IDC_TOTAL_SLICES), CString("3"));
  EXPECT_EQ(textOf(d, D::IDC_LINK_SIZE_MIN), CString("1"));
  EXPECT_EQ(textOf(d, D::IDC_LINK_SIZE_MAX), CString("2"));
  EXPECT_EQ(textOf(d, D::IDC_HUB_SIZE_MIN), CString("3"));
  EXPECT_EQ(textOf(d, D::IDC_HUB_SIZE_MAX), CString("4"));
  EXPECT_EQ(checkOf(d, D::IDC_SHOW_HUB), 1);
  EXPECT_EQ(checkOf(d, D::IDC_SIZE_LINK), 0);

  // Opening again reuses the hidden dialog.
  d.SendMessage(WM_COMMAND, IDOK, 0);  // "Exit"
  EXPECT_FALSE(d.IsWindowVisible());
  EXPECT_EQ(o.r.showDlgSettingSrcNet(nullptr, nullptr), 1);
  // The same address shows that the second call created no new dialog.
  EXPECT_EQ(o.r.dlgSettings, &d);
  EXPECT_TRUE(d.IsWindowVisible());
}

TEST(DlgSettingSrcNet, ApplyWritesTheFieldsTheSetsSizesAndTheSelection) {
  Opened o;
  D& d = o.dlg();
  typeInto(d, D::IDC_THRESHOLD_N, "-0.5");
  typeInto(d, D::IDC_THRESHOLD_P, "0.4");
  typeInto(d, D::IDC_RATIO_P, "0.02");
  typeInto(d, D::IDC_LINK_SIZE_MAX, "7.5");
  typeInto(d, D::IDC_HUB_SIZE_MIN, "2.5");
  // Item and slice are typed together, so the slice has to reach item 2 and not item 0, which is
  // current until the apply.
  typeInto(d, D::IDC_ACT_CONNECT, "2");
  typeInto(d, D::IDC_ACT_SLICE, "1");
  setChecked(d, D::IDC_SIZE_LINK, 1);  // no command of its own: taken at the next apply
  EXPECT_EQ(o.r.sizeLinks, 0);
  clickButton(d, D::IDC_APPLY);
  EXPECT_EQ(o.r.thresholdNegative, -0.5);
  EXPECT_EQ(o.r.thresholdPositive, 0.4);
  EXPECT_EQ(o.r.ratioPositive, 0.02);
  EXPECT_EQ(o.r.sizeLinks, 1);
  EXPECT_EQ(o.set.linkSizeMax3D, 7.5);
  EXPECT_EQ(o.set.hubSize3D, 2.5);
  EXPECT_EQ(o.set.getCohDataIDCrnt(), 2);
  EXPECT_EQ(o.set.getSrcCohData(2)->activeSlice, 1) << "the active slice goes to the new current item";
  EXPECT_EQ(o.set.getSrcCohData(0)->activeSlice, 0);

  // A check with its own command applies at once.
  clickButton(d, D::IDC_SHOW_HUB);
  // The hubs start shown, so one click turns them off, with no apply in between.
  EXPECT_EQ(o.r.showHubs, 0);
}

TEST(DlgSettingSrcNet, TextThatDoesNotParseChangesNothing) {
  Opened o;
  D& d = o.dlg();
  MessageBoxRecorder boxes;
  // This field is valid by itself. That it stays unapplied shows that one unreadable field holds
  // back the others too.
  typeInto(d, D::IDC_ACT_CONNECT, "2");
  typeInto(d, D::IDC_THRESHOLD_P, "high");
  clickButton(d, D::IDC_APPLY);
  EXPECT_EQ(boxes.last(), CString("Please enter a number."));
  EXPECT_EQ(o.set.getCohDataIDCrnt(), 0) << "the selection does not move on a failed read";
  EXPECT_EQ(o.r.thresholdPositive, 2.0);
}

TEST(DlgSettingSrcNet, AutofitSetsTheThresholdsAtHalfTheRangeOnce) {
  Opened o;
  D& d = o.dlg();
  // The button fits to the active slice: half of -0.25 is -0.125 and half of 2.0 is 1.0. The
  // menu's refresh, tested further down, uses all slices instead.
  o.set.crntSlice = 1;  // values -0.25, 2.0, 0.0
  clickButton(d, D::IDC_AUTOFIT_COLOR);
  EXPECT_EQ(o.r.thresholdNegative, -0.125);
  EXPECT_EQ(o.r.thresholdPositive, 1.0);
  // The request is used up by the fit; a request left standing would overwrite the threshold typed
  // next.
  EXPECT_EQ(o.r.autofitRequest, 0);
  EXPECT_EQ(textOf(d, D::IDC_THRESHOLD_P), CString("1"));
  EXPECT_EQ(textOf(d, D::IDC_RANGE), CString("R:-0.250000 -> 2.000000"));
  typeInto(d, D::IDC_THRESHOLD_P, "0.7");
  clickButton(d, D::IDC_APPLY);
  clickButton(d, D::IDC_UPDATE);
  EXPECT_EQ(o.r.thresholdPositive, 0.7) << "no second fit without a request";
}

TEST(DlgSettingSrcNet, UpDownControlsStepItemsSlicesAndThresholds) {
  Opened o;
  D& d = o.dlg();
  // The upper arrow (delta -1) moves on, the lower one back, wrapping to the first item.
  const struct {
    bool up;
    // Three items, so the third step up goes from 2 to 0. The last row steps down from 0 and stays
    // there: the lower arrow does not wrap to the last item.
    int item;
  } items[] = {{true, 1}, {true, 2}, {true, 0}, {false, 0}};
  for (const auto& c : items) {
    pressSpin(d, D::IDC_SPIN_ACT_CONNECT, c.up);
    EXPECT_EQ(o.set.getCohDataIDCrnt(), c.item);
    CString shown;
    shown.Format("%d", c.item);
    EXPECT_EQ(textOf(d, D::IDC_ACT_CONNECT), shown);
  }
  pressSpin(d, D::IDC_SPIN_ACT_SLICE, true);
  EXPECT_EQ(o.set.crntSlice, 1);
  EXPECT_EQ(textOf(d, D::IDC_ACT_SLICE), CString("1"));
  pressSpin(d, D::IDC_SPIN_ACT_SLICE, false);
  EXPECT_EQ(o.set.crntSlice, 0);

  // Step: |0.5 - (-1.5)| / 510 of the slice-0 range.
  const double step = 2.0 / 510;
  pressSpin(d, D::IDC_SPIN_THRESHOLD_N, true);
  // The upper arrow moves each threshold away from zero, so the negative one falls where the
  // positive one rises.
  EXPECT_DOUBLE_EQ(o.r.thresholdNegative, -2.0 - step);
  pressSpin(d, D::IDC_SPIN_THRESHOLD_P, true);
  EXPECT_DOUBLE_EQ(o.r.thresholdPositive, 2.0 + step);
  pressSpin(d, D::IDC_SPIN_THRESHOLD_P, false);
  // One press up and two down leave the threshold one step below its start of 2.
  pressSpin(d, D::IDC_SPIN_THRESHOLD_P, false);
  EXPECT_DOUBLE_EQ(o.r.thresholdPositive, 2.0 - step);

  // A flat range steps by the floor of 0.001.
  CSrcCohFaceqv flat;
  // A single value has a range of width 0, and a step of 0 / 510 would leave the arrow without
  // effect.
  addItem(flat, {0, 0, 0}, {1, 0, 0}, {0.3});
  o.r.srcCohFace = &flat;
  o.r.thresholdNegative = -1;
  // Reloads the fields, since the set and the threshold were changed behind the dialog's back.
  d.loadSettings();
  pressSpin(d, D::IDC_SPIN_THRESHOLD_N, false);
  EXPECT_DOUBLE_EQ(o.r.thresholdNegative, -1 + 0.001);
}

TEST(DlgSettingSrcNet, AnimationStepsSlicesUntilStopped) {
  Opened o;
  D& d = o.dlg();
  clickButton(d, D::IDC_ANIMATE);
  EXPECT_EQ(o.r.animationFlag, 1);
  // Ticks are sent by hand, so the test does not wait for the real timer and knows the exact count
  // of steps.
  d.SendMessage(WM_TIMER, D::kTimerAnimate, 0);
  EXPECT_EQ(o.set.crntSlice, 1);
  EXPECT_EQ(textOf(d, D::IDC_ANIMATE), CString("Stop..."));
  EXPECT_EQ(textOf(d, D::IDC_ACT_SLICE), CString("1"));
  // With three slices these two ticks go from 1 to 2 and then round to 0.
  d.SendMessage(WM_TIMER, D::kTimerAnimate, 0);
  d.SendMessage(WM_TIMER, D::kTimerAnimate, 0);
  EXPECT_EQ(o.set.crntSlice, 0) << "past the last slice back to the first";
  d.SendMessage(WM_TIMER, D::kTimerAnimate + 1, 0);  // not the animation's
  EXPECT_EQ(o.set.crntSlice, 0);
  clickButton(d, D::IDC_ANIMATE);
  EXPECT_EQ(o.r.animationFlag, 0);
  EXPECT_EQ(textOf(d, D::IDC_ANIMATE), CString("Animate..."));
}

TEST(DlgSettingSrcNet, MenuCommandsSetTheShapeAndRefitTheColours) {
  Opened o;
  D& d = o.dlg();
  CMenu* menu = d.GetMenu();
  ASSERT_NE(menu, nullptr);
  // The grey state only blocks choosing the entry in the menu; the command sent directly below is
  // still handled.
  EXPECT_NE(menu->GetMenuState(D::ID_SHAPE_TORUS, MF_BYCOMMAND) & MF_GRAYED, 0u);
  const struct {
    UINT command;
    int kind;
  } shapes[] = {{D::ID_SHAPE_CUBE, 0}, {D::ID_SHAPE_BALL, 1}, {D::ID_SHAPE_TORUS, 2}};
  for (const auto& c : shapes) {
    // Cleared before each command, so a command that raised the switch would be noticed.
    o.r.lociRebuild = 0;
    d.SendMessage(WM_COMMAND, c.command, 0);
    EXPECT_EQ(o.r.lociShapeKind, c.kind);
    EXPECT_EQ(o.r.lociRebuild, 0) << "the kind takes effect at the next rebuild of the shape";
  }
  // Slice 0 is active, yet the upper threshold becomes half of 2.0 from slice 1: the refresh
  // covers all slices. Fitting slice 0 alone would give 0.25.
  d.SendMessage(WM_COMMAND, D::ID_REFRESH, 0);
  EXPECT_DOUBLE_EQ(o.r.thresholdPositive, 1.0);   // max 2.0
  EXPECT_DOUBLE_EQ(o.r.thresholdNegative, -0.75);  // min -1.5
  EXPECT_DOUBLE_EQ(o.r.ratioPositive, 1.0 / 380);

  d.SendMessage(WM_COMMAND, IDOK, 0);  // "Exit"
  EXPECT_FALSE(d.IsWindowVisible());
}

TEST(DlgSettingSrcNet, ManagerOpensOnTheSet) {
  Opened o;
  clickButton(o.dlg(), D::IDC_MANAGER);
  ASSERT_NE(o.set.manager, nullptr);
  EXPECT_TRUE(o.set.manager->IsWindowVisible());
}

// Each control that normally works on the set has to cope with a null one. The thresholds belong
// to the renderer and can still be typed.
TEST(DlgSettingSrcNet, WithoutASetOnlyTheRendererIsEdited) {
  CSrcNet3Drenderqv r;
  ASSERT_EQ(r.showDlgSettingSrcNet(nullptr, nullptr), 1);
  D& d = *r.dlgSettings;
  EXPECT_EQ(textOf(d, D::IDC_RANGE), CString("")) << "the renderer's range text, still empty";
  typeInto(d, D::IDC_THRESHOLD_P, "0.9");
  clickButton(d, D::IDC_APPLY);
  EXPECT_EQ(r.thresholdPositive, 0.9);
  pressSpin(d, D::IDC_SPIN_ACT_CONNECT, true);
  // The step width comes from the set's range, so without a set the threshold stays at its
  // default.
  pressSpin(d, D::IDC_SPIN_THRESHOLD_N, true);
  EXPECT_EQ(r.thresholdNegative, -2.0);
  clickButton(d, D::IDC_MANAGER);
  d.SendMessage(WM_TIMER, D::kTimerAnimate, 0);
  // The flag ends at 1 although the Animate button was not clicked and there are no slices to
  // step.
  EXPECT_EQ(r.animationFlag, 1);
}
