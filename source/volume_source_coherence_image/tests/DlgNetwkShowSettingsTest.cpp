// The network drawing settings dialog: the image's drawing members in and out, the texts, the
// field checks, the two up-down controls, the slice animation and the graph measure text.
#include "source/volume_source_coherence_image/DlgNetwkShowSettings.h"

#include "source/volume_source_coherence_image/tests/NetworkDialogFixture.h"
#include "testsupport/TestSupport.h"
#include "ui/RichInfo.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ntwkdlgtest;
using namespace testsupport;

namespace {

using D = CDlgNetwkShowSettings;

// The dialog belongs to the set and is reached through its dlgNetDrawSetting pointer, so the
// returned reference is good only while the set lives. Tests therefore declare the set before they
// call this. The two checks are EXPECT, since a function that returns a reference cannot use
// ASSERT.
CDlgNetwkShowSettings& open(CFaceVolumSourceCoherenceImageqv& set, CWnd* viewer = nullptr) {
  CDialog* dialog = set.showNetDrawSettingDlg(viewer, nullptr);
  EXPECT_NE(dialog, nullptr);
  EXPECT_EQ(dialog, set.dlgNetDrawSetting);
  return *set.dlgNetDrawSetting;
}

// A slice whose diagonal holds 1.0 and whose other entries lie in [0.2, 0.6].
void fillDiagonalSlice(CVolumSourcCoherencImagqv& image) {
  const int64_t n = image.getSizeWHD();
  // (i + j) % 3 gives 0, 1 or 2, hence 0.2, 0.4 or 0.6. With three sources the pairs (1,2), (0,1)
  // and (0,2) give exactly these three values, so the smallest and largest off-diagonal entries
  // are known.
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j < n; ++j)
      image.netTimVxlData[0][i][j] = i == j ? 1.0 : 0.2 + 0.4 * static_cast<double>((i + j) % 3) / 2;
}

int g_updates = 0;
int countUpdate(bool) { return ++g_updates; }

}  // namespace

TEST(DlgNetwkShowSettings, WithoutACurrentImageNothingOpens) {
  MessageBoxRecorder boxes;
  CFaceVolumSourceCoherenceImageqv set;
  EXPECT_EQ(set.showNetDrawSettingDlg(nullptr, nullptr), nullptr);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"No Source Imaging data"}));
  EXPECT_EQ(set.dlgNetDrawSetting, nullptr);
}

TEST(DlgNetwkShowSettings, TheFirstLoadFitsTheColourRangeOnce) {
  CFaceVolumSourceCoherenceImageqv set;
  // A 3 x 1 x 1 grid is the smallest in a row that lets fillDiagonalSlice produce all of 0.2, 0.4
  // and 0.6 off the diagonal.
  CVolumSourcCoherencImagqv* image = addImage(set, "net", 3, 1, 1);
  fillDiagonalSlice(*image);
  CDlgNetwkShowSettings& d = open(set);
  EXPECT_TRUE(d.IsWindowVisible());
  // The upper end is 0.6 and not 1.0, so the diagonal must be left out of the fit. The threshold
  // of 0.4 checked next is the middle of this range.
  EXPECT_EQ(textOf(d, D::IDC_RANGE_TEXT), CString("VSC Range:0.200~0.600"));
  EXPECT_EQ(textOf(d, D::IDC_THRESHOLD), CString("0.4"));
  EXPECT_DOUBLE_EQ(image->netThreshold[0], 0.4);
  // 0.9 lies outside the fitted range. A second fit on Update would replace it, so finding it
  // unchanged in the field shows that the range was fitted at the first load alone.
  image->netThreshold[0] = 0.9;
  clickButton(d, D::IDC_UPDATE);  // no second fit
  EXPECT_EQ(textOf(d, D::IDC_THRESHOLD), CString("0.9"));
  EXPECT_DOUBLE_EQ(image->cohRangeMax, 0.6);
}

TEST(DlgNetwkShowSettings, LoadCopiesTheImagesDrawingMembers) {
  CFaceVolumSourceCoherenceImageqv set;
  // An 8 x 8 x 8 grid has 512 sources, and 512 * 512 = 262144 is the upper number expected in the
  // connect text. The last argument asks for 4 slices.
  CVolumSourcCoherencImagqv* image = addImage(set, "net", 8, 8, 8, 4);
  CDlgNetwkShowSettings& d = open(set);
  // The members are changed after the dialog is open, so the controls can show them only through
  // the Update click. The numbers differ from one another, so two fields that were swapped would
  // fail the test.
  image->netSliceMode = 0;
  image->setTimeSliceData(2);
  image->showFiducialPt = 1;
  image->netThreshold[0] = 0.35;
  image->showConnect = 0;
  image->connectMax = 42;
  image->connectDirection = 1;
  image->connectColor = 0;
  image->connectSize = 7.5;
  image->connectWeighted = 1;
  image->linkSizeMax = 12;
  image->linkSizeMin = 2;
  image->showSources = 0;
  image->sourceSize = 9;
  clickButton(d, D::IDC_UPDATE);
  EXPECT_EQ(selectionOf(d, D::IDC_SLICE_MODE), 0);
  EXPECT_EQ(textOf(d, D::IDC_SLICE), CString("2"));
  // The upper number is the slice total, 4, while the valid slice indexes run from 0 to 3.
  EXPECT_EQ(textOf(d, D::IDC_SLICE_TEXT), CString("Slice:0~4"));
  EXPECT_EQ(textOf(d, D::IDC_CONNECT_TEXT), CString("Connect Num:0~262144"));
  EXPECT_EQ(textOf(d, D::IDC_THRESHOLD), CString("0.35"));
  EXPECT_EQ(textOf(d, D::IDC_CONNECT_MAX), CString("42"));
  EXPECT_EQ(textOf(d, D::IDC_CONNECT_SIZE), CString("7.5"));
  EXPECT_EQ(textOf(d, D::IDC_SOURCE_SIZE), CString("9"));
  EXPECT_EQ(textOf(d, D::IDC_LINK_MIN), CString("2"));
  EXPECT_EQ(textOf(d, D::IDC_LINK_MAX), CString("12"));
  EXPECT_EQ(checkOf(d, D::IDC_FIDUCIAL), 1);
  EXPECT_EQ(checkOf(d, D::IDC_SHOW_CONNECT), 0);
  EXPECT_EQ(checkOf(d, D::IDC_CONNECT_DIRECTION), 1);
  EXPECT_EQ(checkOf(d, D::IDC_CONNECT_COLOR), 0);
  EXPECT_EQ(checkOf(d, D::IDC_WEIGHTED), 1);
  EXPECT_EQ(checkOf(d, D::IDC_SHOW_SOURCES), 0);
}

TEST(DlgNetwkShowSettings, WithoutAnImageTheTextsSayNone) {
  CFaceVolumSourceCoherenceImageqv set;
  // The dialog refuses to open on an empty set, so it is opened with an image that is then deleted
  // underneath it.
  addImage(set, "net");
  CDlgNetwkShowSettings& d = open(set);
  set.deleteCtfSamFile(-1);
  ASSERT_EQ(set.getCurrentSam3Dqv(), nullptr);
  clickButton(d, D::IDC_UPDATE);
  EXPECT_EQ(textOf(d, D::IDC_SLICE_TEXT), CString("No Slice:0"));
  EXPECT_EQ(textOf(d, D::IDC_RANGE_TEXT), CString("No Range:0.000 1.000"));
  EXPECT_EQ(textOf(d, D::IDC_CONNECT_TEXT), CString("No Connect:0~0"));
  EXPECT_EQ(textOf(d, D::IDC_SLICE), CString("0"));
  // The other controls do nothing without an image.
  clickButton(d, D::IDC_APPLY);
  // There is nothing to compare for these controls: the test passes if every handler copes with a
  // null current image and returns.
  clickButton(d, D::IDC_FIDUCIAL);
  pressSpin(d, D::IDC_SLICE_SPIN, true);
  pressSpin(d, D::IDC_THRESHOLD_SPIN, true);
  clickButton(d, D::IDC_GRAPH);
}

TEST(DlgNetwkShowSettings, ApplyWritesTheControlsIntoTheImage) {
  CFaceVolumSourceCoherenceImageqv set;
  CVolumSourcCoherencImagqv* image = addImage(set, "net", 2, 1, 1, 5);
  CDlgNetwkShowSettings& d = open(set);
  // With 5 slices the last index is 4, so the typed 9 is stored as 4 and not refused, unlike the
  // size fields.
  typeInto(d, D::IDC_SLICE, "9");  // beyond the last slice
  typeInto(d, D::IDC_THRESHOLD, "0.125");
  // 4294967297 is 2^32 + 1, so its low 32 bits are 1.
  typeInto(d, D::IDC_CONNECT_MAX, "4294967297");  // cut to 32 bits: 1
  typeInto(d, D::IDC_CONNECT_SIZE, "3.5");
  typeInto(d, D::IDC_SOURCE_SIZE, "7.9");  // truncated
  typeInto(d, D::IDC_LINK_MIN, "1.5");
  typeInto(d, D::IDC_LINK_MAX, "8");
  chooseItem(d, D::IDC_SLICE_MODE, 0);
  setChecked(d, D::IDC_SHOW_SOURCES, 1);
  setChecked(d, D::IDC_WEIGHTED, 1);
  clickButton(d, D::IDC_APPLY);
  EXPECT_EQ(image->timeSliceID, 4);
  // crntSliceData points into the slice array and has to move together with timeSliceID, or later
  // readers would use the data of the former slice.
  EXPECT_EQ(image->crntSliceData, image->netTimVxlData[4]);
  EXPECT_DOUBLE_EQ(image->netThreshold[0], 0.125);
  EXPECT_EQ(image->connectMax, 1);
  EXPECT_DOUBLE_EQ(image->connectSize, 3.5);
  EXPECT_EQ(image->sourceSize, 7);
  EXPECT_DOUBLE_EQ(image->linkSizeMin, 1.5);
  EXPECT_DOUBLE_EQ(image->linkSizeMax, 8);
  EXPECT_EQ(image->netSliceMode, 0);
  EXPECT_EQ(image->showSources, 1);
  EXPECT_EQ(image->connectWeighted, 1);
  // The lower end of the same limit: -3 is stored as slice 0. storeSettings is called directly
  // here because its return value cannot be seen through the button.
  typeInto(d, D::IDC_SLICE, "-3");
  EXPECT_EQ(d.storeSettings(), 1);  // the show-sources value
  EXPECT_EQ(image->timeSliceID, 0);
}

TEST(DlgNetwkShowSettings, SizesOutsideTheirRangesAreRefused) {
  CFaceVolumSourceCoherenceImageqv set;
  CVolumSourcCoherencImagqv* image = addImage(set, "net");
  CDlgNetwkShowSettings& d = open(set);
  // Each row has one bad field. The lower limit differs by field: 1.5 is accepted as the smallest
  // link size in the Apply test, yet refused here as the largest, which starts at 2.
  struct Case {
    int id;
    const char* text;
    const char* message;
  } cases[] = {
      {D::IDC_CONNECT_SIZE, "0.5", "Please enter a number between 1 and 999999."},
      {D::IDC_SOURCE_SIZE, "100000000", "Please enter a number between 1 and 99999999."},
      {D::IDC_LINK_MIN, "1000000", "Please enter a number between 1 and 999999."},
      {D::IDC_LINK_MAX, "1.5", "Please enter a number between 2 and 999999."},
  };
  for (const Case& c : cases) {
    // Update reloads the controls from the image and so removes the bad text of the previous case.
    // Without it the earlier field would be refused again and the message would not match.
    clickButton(d, D::IDC_UPDATE);
    // The image holds 0.5 while the field says 0.2. If Apply stored the threshold before it had
    // checked the sizes, the image would end at 0.2.
    image->netThreshold[0] = 0.5;
    typeInto(d, D::IDC_THRESHOLD, "0.2");
    typeInto(d, c.id, c.text);
    // A new recorder for each case makes the comparison exact: one refused field gives one message
    // box.
    MessageBoxRecorder boxes;
    clickButton(d, D::IDC_APPLY);
    EXPECT_EQ(boxes.texts(), (std::vector<CString>{c.message})) << c.id;
    EXPECT_DOUBLE_EQ(image->netThreshold[0], 0.5) << "nothing is written after a refused field";
  }
}

TEST(DlgNetwkShowSettings, TheSliceUpDownStaysInsideTheSlices) {
  CFaceVolumSourceCoherenceImageqv set;
  CVolumSourcCoherencImagqv* image = addImage(set, "net", 2, 1, 1, 3);
  CDlgNetwkShowSettings& d = open(set);
  const int id = image->showDataID;
  pressSpin(d, D::IDC_SLICE_SPIN, false);  // delta +1: back, and 0 stays 0
  EXPECT_EQ(image->timeSliceID, 0);
  pressSpin(d, D::IDC_SLICE_SPIN, true);  // delta -1: on
  EXPECT_EQ(image->timeSliceID, 1);
  EXPECT_EQ(textOf(d, D::IDC_SLICE), CString("1"));
  pressSpin(d, D::IDC_SLICE_SPIN, true);
  pressSpin(d, D::IDC_SLICE_SPIN, true);
  EXPECT_EQ(image->timeSliceID, 2);
  // Four presses raise the id by 4, although the first and the last left the slice at 0 and at 2.
  // A press at either end therefore still counts as a change.
  EXPECT_EQ(image->showDataID, id + 4);
}

TEST(DlgNetwkShowSettings, TheThresholdUpDownStepsByAHundredthOfTheRange) {
  CFaceVolumSourceCoherenceImageqv set;
  CVolumSourcCoherencImagqv* image = addImage(set, "net");
  CDlgNetwkShowSettings& d = open(set);
  // The step is 0.8 / 100 = 0.008. From 0.796 a step up would give 0.804 and is held at 0.8; a
  // step down then gives 0.792. From 0.004 a step down would give -0.004 and is held at 0.
  image->cohRangeMax = 0.8;
  image->netThreshold[0] = 0.796;
  pressSpin(d, D::IDC_THRESHOLD_SPIN, true);
  EXPECT_DOUBLE_EQ(image->netThreshold[0], 0.8);  // not above the range
  pressSpin(d, D::IDC_THRESHOLD_SPIN, false);
  EXPECT_NEAR(image->netThreshold[0], 0.792, 1e-15);
  EXPECT_EQ(textOf(d, D::IDC_THRESHOLD), CString("0.792"));
  image->netThreshold[0] = 0.004;
  pressSpin(d, D::IDC_THRESHOLD_SPIN, false);
  EXPECT_DOUBLE_EQ(image->netThreshold[0], 0);  // not below 0
  // With an upper limit of 0 the step is 0 too, so the threshold has nowhere to go.
  image->cohRangeMax = 0;
  pressSpin(d, D::IDC_THRESHOLD_SPIN, true);
  EXPECT_DOUBLE_EQ(image->netThreshold[0], 0);
}

TEST(DlgNetwkShowSettings, AnAnimationStepWrapsToTheFirstSlice) {
  CFaceVolumSourceCoherenceImageqv set;
  CVolumSourcCoherencImagqv* image = addImage(set, "net", 2, 1, 1, 10);
  CDlgNetwkShowSettings& d = open(set);
  image->timeSliceID = 9;
  // The timer message is sent by hand, so the step runs at once and without waiting. Slice 9 is
  // the last of 10, and the next one is 0. The step also sets the animating state and the button
  // text, though Animate was never clicked.
  d.SendMessage(WM_TIMER, CDlgNetwkShowSettings::kAnimationTimer, 0);
  EXPECT_EQ(image->timeSliceID, 0);
  EXPECT_EQ(textOf(d, D::IDC_SLICE), CString("0"));
  EXPECT_EQ(d.animating, 1);
  EXPECT_EQ(textOf(d, D::IDC_ANIMATE), CString("Stop..."));
  d.SendMessage(WM_TIMER, CDlgNetwkShowSettings::kAnimationTimer + 1, 0);  // not the animation's
  EXPECT_EQ(image->timeSliceID, 0);
}

TEST(DlgNetwkShowSettings, AnimateRunsTheSlicesUntilStopped) {
  CFaceVolumSourceCoherenceImageqv set;
  CVolumSourcCoherencImagqv* image = addImage(set, "net", 2, 1, 1, 4);
  CDlgNetwkShowSettings& d = open(set);
  // The interval has to be set before the click that starts the timer. A short one keeps the test
  // quick.
  d.timerInterval = 5;
  clickButton(d, D::IDC_ANIMATE);
  ASSERT_TRUE(pumpUntil([&] { return image->timeSliceID == 3; }));
  EXPECT_EQ(textOf(d, D::IDC_ANIMATE), CString("Stop..."));
  clickButton(d, D::IDC_EXIT);  // hidden, still animating
  EXPECT_FALSE(d.IsWindowVisible());
  // After slice 3 of 4 the animation wraps to 0. Reaching 0 while the window is hidden proves that
  // Exit does not stop the timer.
  ASSERT_TRUE(pumpUntil([&] { return image->timeSliceID == 0; }));
  d.ShowWindow(SW_SHOW);
  clickButton(d, D::IDC_ANIMATE);
  EXPECT_EQ(d.animating, 0);
  EXPECT_EQ(textOf(d, D::IDC_ANIMATE), CString("Animate..."));
  const int64_t stopped = image->timeSliceID;
  // The condition is never true, so messages are pumped for the whole limit of 60, which is long
  // against the interval of 5. A timer still running would move the slice in that time.
  pumpUntil([] { return false; }, 60);
  EXPECT_EQ(image->timeSliceID, stopped);
}

TEST(DlgNetwkShowSettings, GraphMeasuresUseTheThresholdsMagnitude) {
  CFaceVolumSourceCoherenceImageqv set;
  CVolumSourcCoherencImagqv* image = addImage(set, "graph", 3, 1, 1);
  CDlgNetwkShowSettings& d = open(set);
  typeInto(d, D::IDC_THRESHOLD, "-0.3");
  clickButton(d, D::IDC_GRAPH);
  // The graph button reads the threshold field itself and stores its magnitude in the image, with
  // no Apply click before it.
  EXPECT_DOUBLE_EQ(image->netThreshold[0], 0.3);
  CRichInfoqv& info = ntwkdlg::graphMeasureInfo(0);
  ASSERT_NE(info.window(), nullptr);
  const CString text = info.getInfo();
  // The expected text is built after the click, when the image already holds 0.3, because the
  // measures may depend on the threshold.
  const CString expected = image->getGraphTheoryVvalueEpathDnc(1, 0, 1) + CString("Threshold:0.300000 \n");
  // The info object outlives this dialog and may hold earlier text, so just the end of its text is
  // compared.
  EXPECT_EQ(text.Right(expected.GetLength()), expected);
  EXPECT_NE(&ntwkdlg::graphMeasureInfo(1), &info);
}

TEST(DlgNetwkShowSettings, ChecksAndTheSliceModeReachTheImageAtOnce) {
  CFaceVolumSourceCoherenceImageqv set;
  CVolumSourcCoherencImagqv* image = addImage(set, "net");
  CDlgNetwkShowSettings& d = open(set);
  struct Case {
    int id;
    int CVolumSourcCoherencImag::*member;
  } cases[] = {
      {D::IDC_FIDUCIAL, &CVolumSourcCoherencImag::showFiducialPt},
      {D::IDC_CONNECT_DIRECTION, &CVolumSourcCoherencImag::connectDirection},
      {D::IDC_CONNECT_COLOR, &CVolumSourcCoherencImag::connectColor},
      {D::IDC_SHOW_SOURCES, &CVolumSourcCoherencImag::showSources},
      {D::IDC_SHOW_CONNECT, &CVolumSourcCoherencImag::showConnect},
      {D::IDC_WEIGHTED, &CVolumSourcCoherencImag::connectWeighted},
  };
  for (const Case& c : cases) {
    // The starting value is read, not assumed, so the test does not depend on the image's
    // defaults. One click must flip it and raise showDataID by exactly one, without Apply.
    const int before = image->*c.member;
    const int id = image->showDataID;
    clickButton(d, c.id);
    EXPECT_EQ(image->*c.member, before ? 0 : 1) << c.id;
    EXPECT_EQ(image->showDataID, id + 1) << c.id;
  }
  // The item's position is the stored value: "All Slices" is item 0 and "Current Slice" is item 1.
  chooseItem(d, D::IDC_SLICE_MODE, CString("All Slices"));
  EXPECT_EQ(image->netSliceMode, 0);
  chooseItem(d, D::IDC_SLICE_MODE, CString("Current Slice"));
  EXPECT_EQ(image->netSliceMode, 1);
  EXPECT_EQ(itemsOf(d, D::IDC_SLICE_MODE), (std::vector<CString>{"All Slices", "Current Slice"}));
}

TEST(DlgNetwkShowSettings, OpeningRegistersTheViewerAndTakesTheCallback) {
  CFaceVolumSourceCoherenceImageqv set;
  addImage(set, "net");
  CWnd viewer;
  set.showNetDrawSettingDlg(&viewer, &countUpdate);
  EXPECT_EQ(set.cbfUpdateViewers, &countUpdate);
  EXPECT_EQ(set.viewerAnalyz2DAdd(&viewer), 0);  // already registered
  // A null callback leaves the earlier one in place, so a caller without a callback can reopen the
  // dialog without cutting off the viewers' updates.
  set.showNetDrawSettingDlg(nullptr, nullptr);
  EXPECT_EQ(set.cbfUpdateViewers, &countUpdate);
}

TEST(DlgNetwkShowSettings, AdvancedIsNotAvailable) {
  CFaceVolumSourceCoherenceImageqv set;
  addImage(set, "net");
  CDlgNetwkShowSettings& d = open(set);
  MessageBoxRecorder boxes;
  clickButton(d, D::IDC_ADVANCED);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"This function is not available"}));
}

TEST(DlgNetwkShowSettings, ChangesRepaintTheVisibleViewers) {
  CFaceVolumSourceCoherenceImageqv set;
  addImage(set, "net");
  std::unique_ptr<CPaintCountingWnd> shown = viewerWindow(true), hidden = viewerWindow(false);
  set.viewerAnalyz2DAdd(hidden.get());
  CDlgNetwkShowSettings& d = open(set, shown.get());
  // Paints left over from creating and showing the windows are worked off first, so that the count
  // taken next grows only through the click.
  pumpUntil([] { return false; }, 50);
  const int before = shown->paints;
  clickButton(d, D::IDC_SHOW_CONNECT);
  EXPECT_TRUE(pumpUntil([&] { return shown->paints > before; }));
  // This is the count since the hidden window was made, so neither opening the dialog nor the
  // click has painted it.
  EXPECT_EQ(hidden->paints, 0);
}
