// The trace display settings dialog, driven through its facade and its controls.
#include "acquisition/me_acquisition_data_show/DlgAcqShowSetting.h"

#include <gtest/gtest.h>

#include <vector>

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/me_acquisition_data_show/AcqDraw09File.h"
#include "acquisition/me_acquisition_data_show/AcqDrawDataSet.h"
#include "acquisition/me_acquisition_data_show/FaceAcqShow.h"
#include "afxui/UserInput.h"
#include "testsupport/TestSupport.h"
#include "ui/DlgPenSetup.h"

using D = CDlgAcqShowSetting;
using testsupport::MessageBoxRecorder;

namespace {

// A data set of one trial of three MEG channels of 100 samples, and a display bound to it.
struct ShowSettingFixture : ::testing::Test {
  // The link is installed first because setDrawMEGData looks up the trial through it. The last
  // step is an ASSERT, so a display that fails to bind stops the test here and not in some later
  // check.
  void SetUp() override {
    setAcqDrawDataLink(&acqDrawDataSetLink());
    data.trials = new CMeAcqTrialqv*[1]();
    data.trialCount = 1;
    data.trialPaths.Add("a.trla");
    data.trials[0] = new CMeAcqTrialqv;
    data.trials[0]->allocateChannels(3);
    const std::vector<double> zeros(100, 0.0);
    for (int c = 0; c < 3; ++c) {
      data.trials[0]->channels[c]->channelType = 100;
      data.trials[0]->channels[c]->addData(100, zeros.data());
    }
    data.checkInitChnlParam(nullptr);
    // Cleared after the set-up so that a 1 seen later can only come from the dialog.
    data.displayChanged = 0;
    ASSERT_EQ(draw.setDrawMEGData(&data), 1);
  }
  // The link is global. Clearing it keeps a later test from using the one installed here.
  void TearDown() override { setAcqDrawDataLink(nullptr); }

  // Also serves to refresh: calling it again makes the dialog read its targets anew. The dialog is
  // reused, so a reference from an earlier call stays valid.
  D& open(CMeAcqDataqv* d, CAcqDrawqv* v) {
    EXPECT_EQ(face.showDlgAcqShowSetting(d, v, &owner), 1);
    return *face.showSettingDlg;
  }

  // Members are destroyed in reverse order, so the facade goes before the window, the display and
  // the data set its dialog refers to. Keep the targets declared above the facade.
  CMeAcqDataqv data;
  CAcqDrawqv draw;
  CWnd owner;
  CFaceAcqShowqv face;
  MessageBoxRecorder boxes;
};

}  // namespace

TEST_F(ShowSettingFixture, OpeningShowsTheSettingsOfTheDisplayAndTheDataSet) {
  draw.gridLinesX = 1, draw.gridLinesY = 0, draw.showBaseLine = 0, draw.showChannelName = 1;
  draw.showDataValues = 0, draw.showPeak = 0, draw.showMarkLines = 1, draw.showTrialInfo = 0;
  draw.showScaleNote = 1, draw.pixelsPerSample = 2.5, draw.nameBarWidth = 55, draw.drawBeginSampleIDX = 17;
  // Every zoom differs, so two edits wired to each other's value would be caught. All are powers
  // of two, which a float holds exactly, so the texts come out without rounding digits.
  data.zoomMEGSensor = 0.25, data.zoomMEGRef = 0.5, data.zoomEEGSensor = 4, data.zoomEEGRef = 8;
  data.zoomOthers = 16, data.zoomTrig = 32, data.zoomAccelerometer = 64, data.zoomKind420 = 0.125;
  data.markLineKind = 5, data.syncView = 0, data.syncPointCount = 123, data.invertHighlight = 1;
  D& dlg = open(&data, &draw);
  EXPECT_TRUE(dlg.IsWindowVisible());
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Acq Display Settings"));
  const struct {
    int id;
    const char* text;
  } edits[] = {{D::kIdTimeScale, "2.5"},       {D::kIdNameBarSize, "55"}, {D::kIdSampleIndex, "17"},
               {D::kIdMEGSensor, "0.25"},      {D::kIdMEGRef, "0.5"},     {D::kIdEEGSensor, "4"},
               {D::kIdEEGRef, "8"},            {D::kIdOthers, "16"},      {D::kIdTrigger, "32"},
               {D::kIdAccelerometer, "64"},    {D::kIdAnalog, "0.125"},   {D::kIdSyncPoints, "123"}};
  for (const auto& e : edits) EXPECT_EQ(testsupport::textOf(dlg, e.id), CString(e.text)) << e.id;
  const struct {
    int id, state;
  } checks[] = {{D::kIdGridX, 1},     {D::kIdGridY, 0},       {D::kIdBaseLine, 0}, {D::kIdChannelName, 1},
                {D::kIdDataValues, 0}, {D::kIdPeak, 0},        {D::kIdMarks, 1},    {D::kIdTrialInfo, 0},
                {D::kIdScaleNotes, 1}, {D::kIdSyncView, 0},    {D::kIdInvertHighlight, 1}};
  for (const auto& c : checks) EXPECT_EQ(testsupport::checkOf(dlg, c.id), c.state) << c.id;
  // The position in this list is the stored mark kind itself, which is why markLineKind 5 selects
  // item 5. Reordering the items would change the meaning of stored values.
  const std::vector<CString> kinds = testsupport::itemsOf(dlg, D::kIdMarkKind);
  ASSERT_EQ(kinds.size(), 8u);
  EXPECT_EQ(kinds[0], CString("Trigger"));
  EXPECT_EQ(kinds[7], CString("AI Marks"));
  EXPECT_EQ(testsupport::selectionOf(dlg, D::kIdMarkKind), 5);
  // Opening applies nothing: the targets keep their values and are not marked changed.
  EXPECT_EQ(data.displayChanged, 0);
  EXPECT_EQ(data.zoomMEGSensor, 0.25);
  EXPECT_EQ(draw.pixelsPerSample, 2.5);
}

TEST_F(ShowSettingFixture, OpeningWithoutDataSetSelectsUserMarkAndRetargetingKeepsTheNewValues) {
  // Both targets may be null. The dialog still opens and shows defaults of its own.
  D& dlg = open(nullptr, nullptr);
  EXPECT_EQ(testsupport::selectionOf(dlg, D::kIdMarkKind), 1);
  EXPECT_EQ(testsupport::textOf(dlg, D::kIdMEGSensor), CString("1"));

  // Re-targeting shows the new data set's values. The edits change one by one while the dialog
  // shows them; none of those changes may write the values still shown in the other edits back
  // into the data set or the display.
  CMeAcqDataqv other;
  // None of these equals the 1 shown for the MEG sensor zoom before, so a stale edit written back
  // would be noticed.
  other.zoomMEGSensor = 3, other.zoomMEGRef = 5, other.zoomTrig = 7, other.zoomKind420 = 9;
  other.displayChanged = 0;
  draw.pixelsPerSample = 4;
  D& again = open(&other, &draw);
  EXPECT_EQ(&again, &dlg);  // the one dialog is reused
  EXPECT_EQ(other.zoomMEGSensor, 3);
  EXPECT_EQ(other.zoomMEGRef, 5);
  EXPECT_EQ(other.zoomTrig, 7);
  EXPECT_EQ(other.zoomKind420, 9);
  EXPECT_EQ(other.displayChanged, 0);
  EXPECT_EQ(draw.pixelsPerSample, 4);
  EXPECT_EQ(testsupport::textOf(dlg, D::kIdTrigger), CString("7"));
  EXPECT_EQ(testsupport::selectionOf(dlg, D::kIdMarkKind), 1);
}

TEST_F(ShowSettingFixture, SpinsDoubleAndHalveAndStepTheSampleIndex) {
  // Each press up doubles the value and each press down halves it: three up take 1 to 8, two down
  // take 1 to 0.25. The target points at the field itself, so a row also shows that the spin
  // belongs to that field.
  struct Case {
    int spin;
    bool up;
    int presses;
    double before, after;
    double* target;
  } cases[] = {
      {D::kIdSpinTimeScale, true, 3, 1.0, 8.0, &draw.pixelsPerSample},
      {D::kIdSpinTimeScale, false, 2, 1.0, 0.25, &draw.pixelsPerSample},
      {D::kIdSpinMEGSensor, true, 1, 0.5, 1.0, &data.zoomMEGSensor},
      {D::kIdSpinMEGRef, false, 1, 0.5, 0.25, &data.zoomMEGRef},
      {D::kIdSpinEEGSensor, true, 2, 0.5, 2.0, &data.zoomEEGSensor},
      {D::kIdSpinEEGRef, true, 1, 0.5, 1.0, &data.zoomEEGRef},
      {D::kIdSpinOthers, false, 1, 0.5, 0.25, &data.zoomOthers},
      {D::kIdSpinTrigger, true, 1, 180, 360, &data.zoomTrig},
      {D::kIdSpinAccelerometer, false, 1, 128, 64, &data.zoomAccelerometer},
      {D::kIdSpinAnalog, true, 1, 1, 2, &data.zoomKind420},
  };
  for (const Case& c : cases) {
    *c.target = c.before;
    // The spin works on the value the dialog holds, so the start value written to the target must
    // first be loaded by opening again. The flag is cleared after that, which leaves only the
    // presses to set it.
    D& dlg = open(&data, &draw);
    data.displayChanged = 0;
    for (int i = 0; i < c.presses; ++i) testsupport::pressSpin(dlg, c.spin, c.up);
    EXPECT_DOUBLE_EQ(*c.target, c.after) << c.spin;
    EXPECT_EQ(data.displayChanged, 1) << c.spin;
  }
  D& dlg = open(&data, &draw);
  draw.drawBeginSampleIDX = 50;
  // The index was changed behind the dialog's back; without this refresh the spin would start from
  // the old one.
  open(&data, &draw);
  // This spin runs the other way and in steps of 10: down adds, so 50 becomes 60, and two presses
  // up bring it to 40.
  testsupport::pressSpin(dlg, D::kIdSpinSampleIndex, false);
  EXPECT_EQ(draw.drawBeginSampleIDX, 60);
  testsupport::pressSpin(dlg, D::kIdSpinSampleIndex, true);
  testsupport::pressSpin(dlg, D::kIdSpinSampleIndex, true);
  EXPECT_EQ(draw.drawBeginSampleIDX, 40);
  EXPECT_EQ(testsupport::textOf(dlg, D::kIdSampleIndex), CString("40"));
}

TEST_F(ShowSettingFixture, EditsAndChecksApplyEverythingAtOnce) {
  D& dlg = open(&data, &draw);
  // Peak and the name bar take effect only with the next apply.
  testsupport::setChecked(dlg, D::kIdPeak, 0);
  testsupport::typeInto(dlg, D::kIdNameBarSize, "77");
  // Still the display's defaults, since neither of the two changes applies by itself.
  EXPECT_EQ(draw.showPeak, 1);
  EXPECT_EQ(draw.nameBarWidth, 40);
  EXPECT_EQ(data.displayChanged, 0);
  // Toggling this check applies the whole dialog, not just the grid, so the two waiting changes
  // arrive with it.
  testsupport::setChecked(dlg, D::kIdGridY, 1);
  EXPECT_EQ(draw.gridLinesY, 1);
  EXPECT_EQ(draw.showPeak, 0);
  EXPECT_EQ(draw.nameBarWidth, 77);
  EXPECT_EQ(data.displayChanged, 1);

  // Typing in any of these applies at once, without the Apply button. 0.1 is the one value here
  // that a float cannot hold exactly, and the comparison allows only a few double steps, so
  // passing it through a float would fail.
  const struct {
    int id;
    const char* text;
    double* target;
    double expect;
  } edits[] = {{D::kIdMEGSensor, "0.125", &data.zoomMEGSensor, 0.125}, {D::kIdMEGRef, "2", &data.zoomMEGRef, 2},
               {D::kIdEEGSensor, "3", &data.zoomEEGSensor, 3},        {D::kIdEEGRef, "4", &data.zoomEEGRef, 4},
               {D::kIdOthers, "5", &data.zoomOthers, 5},              {D::kIdTrigger, "6", &data.zoomTrig, 6},
               {D::kIdAccelerometer, "0.1", &data.zoomAccelerometer, 0.1},
               {D::kIdAnalog, "8", &data.zoomKind420, 8},             {D::kIdTimeScale, "1.5", &draw.pixelsPerSample, 1.5}};
  for (const auto& e : edits) {
    testsupport::typeInto(dlg, e.id, e.text);
    EXPECT_DOUBLE_EQ(*e.target, e.expect) << e.id;
  }
  const struct {
    int id;
    INT32* target;
  } checks[] = {{D::kIdGridX, &draw.gridLinesX},         {D::kIdBaseLine, &draw.showBaseLine},
                {D::kIdChannelName, &draw.showChannelName}, {D::kIdDataValues, &draw.showDataValues},
                {D::kIdMarks, &draw.showMarkLines},      {D::kIdTrialInfo, &draw.showTrialInfo},
                {D::kIdScaleNotes, &draw.showScaleNote}};
  for (const auto& c : checks) {
    // Read just before the toggle because each apply writes all settings; the row then expects the
    // opposite of whatever is in effect.
    const INT32 was = *c.target;
    testsupport::setChecked(dlg, c.id, was ? 0 : 1);
    EXPECT_EQ(*c.target, was ? 0 : 1) << c.id;
  }
  // Invert highlight is taken with the next apply too.
  testsupport::setChecked(dlg, D::kIdInvertHighlight, 1);
  EXPECT_EQ(data.invertHighlight, 0);
  testsupport::clickButton(dlg, D::kIdApply);
  EXPECT_EQ(data.invertHighlight, 1);
  EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(ShowSettingFixture, SampleIndexBeyondTheTrialIsHeldAtTheLastSample) {
  D& dlg = open(&data, &draw);
  // The trial has 100 samples, so the last index is 99. The display's limit is copied back into
  // the dialog's member, while the edit keeps the typed text so that it does not change under the
  // user's cursor.
  testsupport::typeInto(dlg, D::kIdSampleIndex, "5000");
  EXPECT_EQ(draw.drawBeginSampleIDX, 99);
  EXPECT_EQ(dlg.sampleIndex, 99);
  EXPECT_EQ(testsupport::textOf(dlg, D::kIdSampleIndex), CString("5000"));  // shown at the next refresh
  open(&data, &draw);
  EXPECT_EQ(testsupport::textOf(dlg, D::kIdSampleIndex), CString("99"));
}

TEST_F(ShowSettingFixture, FieldsThatDoNotParseStopTheApply) {
  D& dlg = open(&data, &draw);
  // Puts the grid into a known, applied state, so that the refused change further down can be told
  // from an accepted one.
  testsupport::setChecked(dlg, D::kIdGridX, 1);
  data.displayChanged = 0;
  // Entered while every field still parses, so it is applied. The order matters: after the next
  // line nothing gets through.
  testsupport::typeInto(dlg, D::kIdTrigger, "12");
  testsupport::typeInto(dlg, D::kIdEEGRef, "abc");
  ASSERT_FALSE(boxes.texts().empty());
  EXPECT_EQ(boxes.last(), CString("Please enter a number."));
  testsupport::typeInto(dlg, D::kIdMEGSensor, "9");  // still refused: EEG Ref does not parse
  testsupport::setChecked(dlg, D::kIdGridX, 0);
  testsupport::clickButton(dlg, D::kIdApply);
  // This is the zoom from the earlier applies, which went through a float and back. It is
  // therefore compared with 0.005f widened to double, which differs from the double 0.005.
  EXPECT_EQ(data.zoomMEGSensor, double(0.005f));  // the dialog keeps the zooms as floats
  EXPECT_EQ(data.zoomTrig, 12);
  EXPECT_EQ(draw.gridLinesX, 1);
  data.displayChanged = 0;
  // Once the bad field parses, everything held back lands in one apply: the 9 typed earlier, this
  // 2 and the cleared grid check.
  testsupport::typeInto(dlg, D::kIdEEGRef, "2");
  EXPECT_EQ(data.zoomMEGSensor, 9);
  EXPECT_EQ(data.zoomEEGRef, 2);
  EXPECT_EQ(draw.gridLinesX, 0);
  EXPECT_EQ(data.displayChanged, 1);

  // A time scale or name bar the display cannot draw with keeps the display's value.
  for (const char* scale : {"inf", "0", "-2"}) {
    // These texts do parse, so the apply itself is not refused; only the scale is left out and
    // stays at 1.
    testsupport::typeInto(dlg, D::kIdTimeScale, scale);
    EXPECT_EQ(draw.pixelsPerSample, 1.0) << scale;
  }
  testsupport::typeInto(dlg, D::kIdNameBarSize, "-5");
  // The name bar edit does not apply by itself, so without this click the check below would prove
  // nothing.
  testsupport::clickButton(dlg, D::kIdApply);
  EXPECT_EQ(draw.nameBarWidth, 40);
}

TEST_F(ShowSettingFixture, MarkKindSyncAndPensReachTheirTargets) {
  D& dlg = open(&data, &draw);
  testsupport::chooseItem(dlg, D::kIdMarkKind, 6);
  EXPECT_EQ(data.markLineKind, 6);
  testsupport::setChecked(dlg, D::kIdSyncView, 0);
  EXPECT_EQ(data.syncView, 0);
  testsupport::typeInto(dlg, D::kIdSyncPoints, "250");
  EXPECT_EQ(data.syncPointCount, 250);
  EXPECT_EQ(data.displayChanged, 0);  // these three do not ask for a repaint

  // Pens: the pen dialog on the good-channel pen, then on the current-channel pen.
  testsupport::DialogScript script;
  script.then([](CDialog& pen) { testsupport::clickButton(pen, IDC_PEN_APPLY); });
  testsupport::clickButton(dlg, D::kIdWaves);
  EXPECT_EQ(script.runs(), 1);
  // Applying in the pen dialog marks the display changed. Leaving it with Escape, as below, must
  // not, so the flag is cleared in between.
  EXPECT_EQ(data.displayChanged, 1);
  data.displayChanged = 0;
  script.then([](CDialog& pen) { EXPECT_TRUE(afxui::input::pressEscape(pen)); });
  testsupport::clickButton(dlg, D::kIdSelectWave);
  EXPECT_EQ(script.runs(), 2);
  EXPECT_EQ(data.displayChanged, 0);

  // The font chooser: a confirmed choice marks the display changed.
  testsupport::FontDialogScript fonts;
  // Starts from the display's own font and alters only the height, so the chosen LOGFONT is
  // complete.
  LOGFONT lf = draw.font.logFont();
  lf.lfHeight = -20;
  fonts.choose(lf, RGB(1, 2, 3));
  testsupport::clickButton(dlg, D::kIdTextFont);
  EXPECT_EQ(draw.textColor, RGB(1, 2, 3));
  EXPECT_EQ(data.displayChanged, 1);
  EXPECT_TRUE(boxes.texts().empty());

  // Exit hides the dialog; the next call shows it again.
  testsupport::clickButton(dlg, IDOK);
  EXPECT_FALSE(dlg.IsWindowVisible());
  open(&data, &draw);
  EXPECT_TRUE(dlg.IsWindowVisible());
}

TEST_F(ShowSettingFixture, WithoutDisplayOnlyTheDataSetIsUpdated) {
  D& dlg = open(&data, nullptr);
  // The pens belong to the display, so without one each of the two buttons reports a message and
  // opens no dialog.
  testsupport::clickButton(dlg, D::kIdWaves);
  testsupport::clickButton(dlg, D::kIdSelectWave);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString("No meg data"));
  EXPECT_EQ(boxes.texts()[1], CString("No meg data"));
  // The apply skips the missing display but still writes the data set.
  testsupport::typeInto(dlg, D::kIdMEGSensor, "0.5");
  EXPECT_EQ(data.zoomMEGSensor, 0.5);
  testsupport::clickButton(dlg, D::kIdTextFont);  // no display: nothing
  testsupport::clickButton(dlg, IDOK);

  // And without a data set only the display.
  D& again = open(nullptr, &draw);
  testsupport::typeInto(again, D::kIdTimeScale, "3");
  EXPECT_EQ(draw.pixelsPerSample, 3.0);
  EXPECT_EQ(data.zoomMEGSensor, 0.5);
}
