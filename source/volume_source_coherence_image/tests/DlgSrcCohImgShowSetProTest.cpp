// The network image display settings dialog: opening, the scope of "Apply" and "Apply All", the
// cut scroll bars at their ends and with zero ranges, the display limits, the mixing controls
// and the notices to the views.
#include "source/volume_source_coherence_image/DlgSrcCohImgShowSetPro.h"

#include "source/volume_source_coherence_image/tests/NetworkDialogFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ntwkdlgtest;
using namespace testsupport;

namespace {

using D = CDlgSrcCohImgShowSetPro;

// Both globals keep what countUpdate last saw and are not reset between tests. A test therefore
// copies g_updates before it acts and compares with the copy; an absolute count would depend on
// which tests had run earlier.
int g_updates = 0;
bool g_lastErase = true;
// Passed by address as the view update callback, so the two globals are the only place where it
// can leave its record.
int countUpdate(bool erase) {
  ++g_updates;
  g_lastErase = erase;
  return 1;
}

// The set must already have a current image: without one showSamSettingDlg returns null, as the
// first test shows, and the dereference below has no window to refer to. The reference is to the
// window the set keeps in dlgSamSetting.
CDlgSrcCohImgShowSetPro& open(CFaceVolumSourceCoherenceImageqv& set) {
  CDialog* dialog = set.showSamSettingDlg(nullptr, &countUpdate);
  EXPECT_NE(dialog, nullptr);
  EXPECT_EQ(dialog, set.dlgSamSetting);
  return *set.dlgSamSetting;
}

CString caption(CWnd& w) {
  CString text;
  w.GetWindowText(text);
  return text;
}

// An id other than IDC_ACTIVATION_BAR reads the suppression bar.
int barPos(CDlgSrcCohImgShowSetPro& d, int id) {
  return (id == D::IDC_ACTIVATION_BAR ? d.activationBar : d.suppressionBar).GetScrollPos();
}

}  // namespace

TEST(DlgSrcCohImgShowSetPro, WithoutACurrentImageNothingOpens) {
  MessageBoxRecorder boxes;
  CFaceVolumSourceCoherenceImageqv set;
  EXPECT_EQ(set.showSamSettingDlg(nullptr, nullptr), nullptr);
  // Comparing the whole list also demands that the message comes just once.
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"No Source Imaging data"}));
  EXPECT_EQ(set.dlgSamSetting, nullptr);
}

TEST(DlgSrcCohImgShowSetPro, OpeningFocusesTheImageAndShowsItsSettings) {
  CFaceVolumSourceCoherenceImageqv set;
  CVolumSourcCoherencImagqv* image = addImage(set, "net");
  setRange(*image, -4, 8, -1, 1);
  image->colorMode = 4;
  // This ratio and the threshold below are set before opening to tell apart what opening resets
  // and what it keeps: the ratio comes up as 1, the threshold stays 0.25.
  image->colorRatio[0] = 2.5;
  image->netThreshold[0] = 0.25;
  set.showSamMode = 2;
  set.samColorOutputAvrg = 0;
  CDlgSrcCohImgShowSetPro& d = open(set);
  EXPECT_TRUE(d.IsWindowVisible());
  EXPECT_EQ(caption(d), CString("net -- Source Imaging settings"));
  // Refocused: the cuts at half the range, the limits at its ends.
  EXPECT_DOUBLE_EQ(image->cutActive[0], 4);
  EXPECT_DOUBLE_EQ(image->cutSuppress[0], -2);
  EXPECT_EQ(textOf(d, D::IDC_LIMIT_ACTIVE), CString("8"));
  EXPECT_EQ(textOf(d, D::IDC_LIMIT_SUPPRESS), CString("-4"));
  EXPECT_EQ(textOf(d, D::IDC_RATIO), CString("1"));
  EXPECT_EQ(textOf(d, D::IDC_THRESHOLD), CString("0.25"));
  EXPECT_EQ(checkOf(d, D::IDC_SCALE_768), 1);
  EXPECT_EQ(checkOf(d, D::IDC_MODE_ALL), 1);
  EXPECT_EQ(checkOf(d, D::IDC_AVERAGE), 0);
  // The numbers are shown without decimals and padded to three places, so the blanks are part of
  // the expected text.
  EXPECT_EQ(textOf(d, D::IDC_ACTIVATION_TEXT), CString("Activation(  4 ~   8)"));
  EXPECT_EQ(textOf(d, D::IDC_SUPPRESSION_TEXT), CString("Suppression ( -2 ~  -4)"));
  // A bar has 255 steps over its half of the range: 4 of 8 is 4 * 255 / 8 = 127.5, cut to 127. The
  // suppression side, -2 of -4, gives the same.
  EXPECT_EQ(barPos(d, D::IDC_ACTIVATION_BAR), 127);
  EXPECT_EQ(barPos(d, D::IDC_SUPPRESSION_BAR), 127);
  // The set's cuts follow the image's.
  EXPECT_DOUBLE_EQ(set.allCutActive[0], 4);
  EXPECT_DOUBLE_EQ(set.allCutSuppress[0], -2);
}

TEST(DlgSrcCohImgShowSetPro, LoadingShowsEveryValueOfTheImage) {
  // Filling the limit edits sends text-change notices; they must neither apply limits nor take
  // the controls that are not filled yet back into the window.
  CFaceVolumSourceCoherenceImageqv set;
  CVolumSourcCoherencImagqv* image = addImage(set, "net");
  CDlgSrcCohImgShowSetPro& d = open(set);
  // Changed behind the open window, so its controls still hold the old values until loadSettings
  // is called.
  setRange(*image, -4, 8, -1, 2);
  image->limitActive[0] = 20;  // outside the range: a limit applied while loading would move it
  image->limitSuppress[0] = -30;
  image->colorRatio[0] = 3;
  image->netThreshold[0] = 0.75;
  image->colorMode = 1;
  const int updates = g_updates;
  ASSERT_EQ(d.loadSettings(), 1);
  EXPECT_EQ(textOf(d, D::IDC_LIMIT_ACTIVE), CString("20"));
  EXPECT_EQ(textOf(d, D::IDC_LIMIT_SUPPRESS), CString("-30"));
  EXPECT_EQ(textOf(d, D::IDC_RATIO), CString("3"));
  EXPECT_EQ(textOf(d, D::IDC_THRESHOLD), CString("0.75"));
  EXPECT_EQ(checkOf(d, D::IDC_SCALE_2), 1);  // "2 "
  EXPECT_DOUBLE_EQ(image->limitActive[0], 20);
  EXPECT_DOUBLE_EQ(image->limitSuppress[0], -30);
  // Typing into a limit edit does call the callback, as TypedLimitsReachTheImageAtOnce shows. An
  // unchanged count therefore means that the notices sent while loading were ignored.
  EXPECT_EQ(g_updates, updates);
}

// The activation limit is held between cutActive and samMax, the suppression limit between samMin
// and cutSuppress. With the range -4 to 3 and the cuts -1 and 1, a typed 5 becomes 3 and a typed
// 0.5 becomes 1.
TEST(DlgSrcCohImgShowSetPro, ApplyHoldsTheLimitsBetweenTheCutAndTheRange) {
  CFaceVolumSourceCoherenceImageqv set;
  CVolumSourcCoherencImagqv* image = addImage(set, "net");
  CDlgSrcCohImgShowSetPro& d = open(set);
  struct Case {
    const char* active;
    const char* suppress;
    double limitActive, limitSuppress;
  } cases[] = {
      {"5", "-9", 3, -4},      // beyond the range: the range's ends
      {"0.5", "-0.5", 1, -1},  // inside the cuts: the cuts
      {"2", "-2", 2, -2},      // between: as typed
  };
  for (const Case& c : cases) {
    // Set again in each round, so that a case does not start from cuts or limits left by the one
    // before.
    setRange(*image, -4, 3, -1, 1);
    typeInto(d, D::IDC_LIMIT_ACTIVE, c.active);
    typeInto(d, D::IDC_LIMIT_SUPPRESS, c.suppress);
    typeInto(d, D::IDC_THRESHOLD, "0.3");
    clickButton(d, D::IDC_APPLY);
    EXPECT_DOUBLE_EQ(image->limitActive[0], c.limitActive) << c.active;
    EXPECT_DOUBLE_EQ(image->limitSuppress[0], c.limitSuppress) << c.suppress;
    EXPECT_DOUBLE_EQ(image->netThreshold[0], 0.3);
  }
}

TEST(DlgSrcCohImgShowSetPro, TypedLimitsReachTheImageAtOnce) {
  CFaceVolumSourceCoherenceImageqv set;
  CVolumSourcCoherencImagqv* image = addImage(set, "net");
  CDlgSrcCohImgShowSetPro& d = open(set);
  setRange(*image, -4, 3, -1, 1);
  const int updates = g_updates;
  // No button is clicked: the edit's text-change notice alone carries the value over. 2.5 lies
  // between the cut 1 and the maximum 3, so it arrives unchanged.
  typeInto(d, D::IDC_LIMIT_ACTIVE, "2.5");
  EXPECT_DOUBLE_EQ(image->limitActive[0], 2.5);
  // Asks only for a rise, since the number of notices that typing sends is not what is tested
  // here.
  EXPECT_GT(g_updates, updates);
  EXPECT_FALSE(g_lastErase);
}

TEST(DlgSrcCohImgShowSetPro, ApplyAndApplyAllChooseTheirImages) {
  CFaceVolumSourceCoherenceImageqv set;
  CVolumSourcCoherencImagqv* first = addImage(set, "first");
  CVolumSourcCoherencImagqv* second = addImage(set, "second");  // current
  CDlgSrcCohImgShowSetPro& d = open(set);
  // Equal starting values, so that a ratio that differs later shows which image was written.
  first->colorRatio[0] = second->colorRatio[0] = 1;
  setChecked(d, D::IDC_ALL_FILES, 1);
  typeInto(d, D::IDC_RATIO, "4");
  clickButton(d, D::IDC_APPLY);  // the box checked, but "Apply" is for the current image
  EXPECT_DOUBLE_EQ(second->colorRatio[0], 4);
  EXPECT_DOUBLE_EQ(first->colorRatio[0], 1);
  // The two buttons set the box themselves: "Apply" clears it and "Apply All" checks it, whatever
  // it showed before the click.
  EXPECT_EQ(checkOf(d, D::IDC_ALL_FILES), 0);
  typeInto(d, D::IDC_RATIO, "6");
  clickButton(d, D::IDC_APPLY_ALL);
  EXPECT_DOUBLE_EQ(first->colorRatio[0], 6);
  EXPECT_DOUBLE_EQ(second->colorRatio[0], 6);
  EXPECT_EQ(checkOf(d, D::IDC_ALL_FILES), 1);
  // The title follows the box only when the settings are loaded again. With two images in the set
  // the box stays checked and the title names all files.
  d.loadSettings();
  EXPECT_EQ(caption(d), CString("All files -- Source Imaging settings"));
}

TEST(DlgSrcCohImgShowSetPro, ASetOfOneImageNeverKeepsAllFiles) {
  CFaceVolumSourceCoherenceImageqv set;
  CVolumSourcCoherencImagqv* image = addImage(set, "only");
  CDlgSrcCohImgShowSetPro& d = open(set);
  typeInto(d, D::IDC_RATIO, "2");
  clickButton(d, D::IDC_APPLY_ALL);
  EXPECT_DOUBLE_EQ(image->colorRatio[0], 2);
  // "Apply All" checks the box even for a single image; it is loadSettings that clears it once it
  // finds only one image, and the title then names that image again.
  EXPECT_EQ(checkOf(d, D::IDC_ALL_FILES), 1);
  d.loadSettings();
  EXPECT_EQ(checkOf(d, D::IDC_ALL_FILES), 0);
  EXPECT_EQ(caption(d), CString("only -- Source Imaging settings"));
}

TEST(DlgSrcCohImgShowSetPro, AColourScaleButtonAppliesAndNotifies) {
  CFaceVolumSourceCoherenceImageqv set;
  CVolumSourcCoherencImagqv* image = addImage(set, "net");
  CDlgSrcCohImgShowSetPro& d = open(set);
  // The highest value before the counter wraps: the next change gives 0 and not 1073741824, and
  // the one after that gives 1.
  image->showDataID = 1073741823;
  const int updates = g_updates;
  clickButton(d, D::IDC_SCALE_768);
  EXPECT_EQ(image->colorMode, 4);
  EXPECT_EQ(image->showDataID, 0);  // wrapped
  // One click gives exactly one notice, and no "Apply" is needed for the new scale to reach the
  // image.
  EXPECT_EQ(g_updates, updates + 1);
  clickButton(d, D::IDC_SCALE_1);
  EXPECT_EQ(image->colorMode, 0);
  EXPECT_EQ(image->showDataID, 1);
}

TEST(DlgSrcCohImgShowSetPro, MixingControlsActWithoutApply) {
  CFaceVolumSourceCoherenceImageqv set;
  addImage(set, "net");
  CDlgSrcCohImgShowSetPro& d = open(set);
  struct Case {
    int id;
    int mode;
  } cases[] = {{D::IDC_MODE_VISIBLE, 1}, {D::IDC_MODE_ALL, 2}, {D::IDC_MODE_ACTIVE, 0}};
  for (const Case& c : cases) {
    clickButton(d, c.id);
    EXPECT_EQ(set.showSamMode, c.mode) << c.id;
  }
  // Written directly to give the flag a known start; the two clicks then take it from 1 to 0 and
  // back.
  set.samColorOutputAvrg = 1;
  clickButton(d, D::IDC_AVERAGE);
  EXPECT_EQ(set.samColorOutputAvrg, 0);
  clickButton(d, D::IDC_AVERAGE);
  EXPECT_EQ(set.samColorOutputAvrg, 1);
}

TEST(DlgSrcCohImgShowSetPro, TheActivationBarAtItsRightEnd) {
  CFaceVolumSourceCoherenceImageqv set;
  CVolumSourcCoherencImagqv* image = addImage(set, "net");
  CDlgSrcCohImgShowSetPro& d = open(set);
  setRange(*image, -1, 0.9, 0, 0);
  // A bar position p stands for the cut p * samMax / 255, so the thumb at 255 gives the whole
  // maximum of 0.9.
  scrollBar(d, D::IDC_ACTIVATION_BAR, SB_THUMBTRACK, 255);
  EXPECT_NEAR(image->cutActive[0], 0.9, 1e-15);
  // While a bar is moved the title is the bare image name, without the text that loading the
  // settings adds.
  EXPECT_EQ(caption(d), CString("net"));
  scrollBar(d, D::IDC_ACTIVATION_BAR, SB_LINERIGHT);  // past the end: position 256
  EXPECT_NEAR(image->cutActive[0], 256 * 0.9 / 255, 1e-15);
  EXPECT_EQ(textOf(d, D::IDC_ACTIVATION_TEXT), CString("Activation(  1 ~   1)"));
  EXPECT_EQ(barPos(d, D::IDC_ACTIVATION_BAR), 255);
  // A page is 10 steps, counted from the cut and not from where the thumb stands: the cut is at
  // 256 and the thumb at 255, and the result is 246, not 245.
  scrollBar(d, D::IDC_ACTIVATION_BAR, SB_PAGELEFT);
  EXPECT_NEAR(image->cutActive[0], 246 * 0.9 / 255, 1e-12);
  // Puts the cut at position 4 without touching the bar. A page to the left would lead to -6,
  // which is held at 0.
  image->cutActive[0] = 0.9 / 255 * 4;
  scrollBar(d, D::IDC_ACTIVATION_BAR, SB_PAGELEFT);  // below 0: 0
  EXPECT_DOUBLE_EQ(image->cutActive[0], 0);
}

TEST(DlgSrcCohImgShowSetPro, TheSuppressionBarWithAZeroMinimum) {
  CFaceVolumSourceCoherenceImageqv set;
  CVolumSourcCoherencImagqv* image = addImage(set, "net");
  CDlgSrcCohImgShowSetPro& d = open(set);
  for (UINT code : {SB_LINELEFT, SB_LINERIGHT, SB_PAGELEFT, SB_PAGERIGHT}) {
    // Restored in each pass because the scroll overwrites the cut. All four codes end at position
    // 256, so with a zero minimum the direction makes no difference here.
    setRange(*image, 0, 1, -0.5, 0.5);  // a non-zero cut stands at position 256 of steps 1e-16
    scrollBar(d, D::IDC_SUPPRESSION_BAR, code);
    EXPECT_DOUBLE_EQ(image->cutSuppress[0], 256 * 1e-16) << code;
    EXPECT_EQ(caption(d), CString("net"));
  }
  // One step is -2.55 / 255 = -0.01, so a page of 10 steps from 0 gives -0.1. Rounded to whole
  // numbers in the text, that reads "-0" and the minimum reads "-3".
  setRange(*image, -2.55, 1, 0, 0.5);
  scrollBar(d, D::IDC_SUPPRESSION_BAR, SB_PAGERIGHT);
  EXPECT_NEAR(image->cutSuppress[0], -0.1, 1e-15);
  EXPECT_EQ(textOf(d, D::IDC_SUPPRESSION_TEXT), CString("Suppression ( -0 ~  -3)"));
}

TEST(DlgSrcCohImgShowSetPro, ZeroRangesGiveFiniteCutsAndPositions) {
  CFaceVolumSourceCoherenceImageqv set;
  CVolumSourcCoherencImagqv* image = addImage(set, "flat", 2, 1, 1, 1, 0);
  CDlgSrcCohImgShowSetPro& d = open(set);
  setRange(*image, 0, 0, 0, 0);
  // Brings the zero ranges into the controls; a position computed as cut / maximum would here
  // divide 0 by 0.
  d.loadSettings();
  EXPECT_EQ(barPos(d, D::IDC_ACTIVATION_BAR), 0);
  EXPECT_EQ(barPos(d, D::IDC_SUPPRESSION_BAR), 0);
  scrollBar(d, D::IDC_ACTIVATION_BAR, SB_LINERIGHT);
  EXPECT_TRUE(std::isfinite(image->cutActive[0]));
  EXPECT_EQ(image->cutActive[0], 0.0) << "a zero maximum gives steps of 0: the cut stays 0";
  EXPECT_EQ(barPos(d, D::IDC_ACTIVATION_BAR), 0);
  scrollBar(d, D::IDC_SUPPRESSION_BAR, SB_LINERIGHT);
  // Only finiteness is asked for: a zero minimum moves in steps of 1e-16 and not of 0, so this cut
  // need not stay exactly 0.
  EXPECT_TRUE(std::isfinite(image->cutSuppress[0]));
}

TEST(DlgSrcCohImgShowSetPro, AllFilesBarsMoveTheSetsCuts) {
  CFaceVolumSourceCoherenceImageqv set;
  CVolumSourcCoherencImagqv* first = addImage(set, "first");
  CVolumSourcCoherencImagqv* second = addImage(set, "second");
  CDlgSrcCohImgShowSetPro& d = open(set);
  setRange(*first, -2.55, 5.1, 0, 0);
  setRange(*second, -1, 2, 0, 0);
  setChecked(d, D::IDC_ALL_FILES, 1);
  // With the box checked the bars work from the set's own cuts and not from an image's. Starting
  // both at 0 makes the result just one page: 10 * 5.1 / 255 = 0.2, then 10 * -2.55 / 255 = -0.1.
  set.allCutActive[0] = 0;
  set.allCutSuppress[0] = 0;
  scrollBar(d, D::IDC_ACTIVATION_BAR, SB_PAGERIGHT);  // steps of the overall maximum 5.1 / 255
  EXPECT_NEAR(set.allCutActive[0], 0.2, 1e-15);
  EXPECT_EQ(caption(d), CString("All FileData"));
  EXPECT_EQ(textOf(d, D::IDC_ACTIVATION_TEXT), CString("Activation(  0 ~   5)"));
  scrollBar(d, D::IDC_SUPPRESSION_BAR, SB_PAGERIGHT);  // steps of the overall minimum -2.55 / 255
  EXPECT_NEAR(set.allCutSuppress[0], -0.1, 1e-15);
  EXPECT_NEAR(set.allCutActive[0], 0.2, 1e-15);
  // The two bars put different titles on the window in this mode: "All FileData" for activation,
  // "All Datasets" for suppression.
  EXPECT_EQ(caption(d), CString("All Datasets"));
  // An overall minimum of 0: steps of 1e-16, so a non-zero cut stands at position 256.
  first->samMin[0] = second->samMin[0] = 0;
  set.allCutSuppress[0] = -0.5;
  scrollBar(d, D::IDC_SUPPRESSION_BAR, SB_LINELEFT);
  EXPECT_DOUBLE_EQ(set.allCutSuppress[0], 256 * 1e-16);
}

TEST(DlgSrcCohImgShowSetPro, AnImageTheSetDeletedIsNotUsed) {
  CFaceVolumSourceCoherenceImageqv set;
  CVolumSourcCoherencImagqv* first = addImage(set, "first");
  addImage(set, "second");
  CDlgSrcCohImgShowSetPro& d = open(set);
  // The window was opened on this image and has kept a pointer to it. The scroll below must ask
  // the set for its current image first, or it would write into a deleted object.
  set.deleteCtfSamFile(-1);  // the edited image goes
  ASSERT_EQ(set.getCurrentSam3Dqv(), first);
  setRange(*first, -1, 2.55, 0, 0);
  scrollBar(d, D::IDC_ACTIVATION_BAR, SB_PAGERIGHT);
  EXPECT_NEAR(first->cutActive[0], 0.1, 1e-15);
  // The pointer is renewed during the scroll itself; no loadSettings call comes in between.
  EXPECT_EQ(d.image, first);
}

TEST(DlgSrcCohImgShowSetPro, SliceDataRefocusesAndReloads) {
  CFaceVolumSourceCoherenceImageqv set;
  CVolumSourcCoherencImagqv* image = addImage(set, "net");
  CDlgSrcCohImgShowSetPro& d = open(set);
  setRange(*image, -6, 10, -1, 1);
  // Refocusing replaces the cuts -1 and 1 by half of each end of the range, 10 / 2 and -6 / 2. The
  // limit edit showing 10 proves that the controls were filled again afterwards.
  clickButton(d, D::IDC_ONE_SLICE);
  EXPECT_DOUBLE_EQ(image->cutActive[0], 5);
  EXPECT_DOUBLE_EQ(image->cutSuppress[0], -3);
  EXPECT_EQ(textOf(d, D::IDC_LIMIT_ACTIVE), CString("10"));
}

TEST(DlgSrcCohImgShowSetPro, ExitHidesAndReopeningKeepsTheWindow) {
  CFaceVolumSourceCoherenceImageqv set;
  addImage(set, "net");
  CDlgSrcCohImgShowSetPro& d = open(set);
  // IDOK only hides the window. Its handle stays valid, and the next opening returns the same
  // object instead of creating another.
  clickButton(d, IDOK);
  EXPECT_FALSE(d.IsWindowVisible());
  EXPECT_TRUE(d.GetSafeHwnd() != nullptr);
  EXPECT_EQ(&open(set), &d);
  EXPECT_TRUE(d.IsWindowVisible());
}

TEST(DlgSrcCohImgShowSetPro, WithoutACallbackTheParentIsRepainted) {
  CFaceVolumSourceCoherenceImageqv set;
  CVolumSourcCoherencImagqv* image = addImage(set, "net");
  std::unique_ptr<CPaintCountingWnd> parent = viewerWindow(true);
  CDialog* dialog = set.showSamSettingDlg(parent.get(), nullptr);
  ASSERT_NE(dialog, nullptr);
  CDlgSrcCohImgShowSetPro& d = *set.dlgSamSetting;
  EXPECT_EQ(d.updateCallback, nullptr);
  // The condition is never true, so this runs to its time limit and lets the paints caused by
  // opening finish. Otherwise they could be counted as the repaint that the click has to cause.
  pumpUntil([] { return false; }, 50);
  const int before = parent->paints;
  const int id = image->showDataID;
  clickButton(d, D::IDC_SCALE_768);
  EXPECT_EQ(image->showDataID, id + 1);
  // The repaint comes through the message queue, so it has to be waited for and cannot be checked
  // straight after the click.
  EXPECT_TRUE(pumpUntil([&] { return parent->paints > before; }));
  // A callback given later becomes the window's and the set's.
  set.showSamSettingDlg(parent.get(), &countUpdate);
  EXPECT_EQ(d.updateCallback, &countUpdate);
  EXPECT_EQ(set.cbfUpdateViewers, &countUpdate);
}
