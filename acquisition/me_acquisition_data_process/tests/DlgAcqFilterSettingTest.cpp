#include "acquisition/me_acquisition_data_process/DlgAcqFilterSetting.h"

#include "acquisition/me_acquisition_data_process/FaceAcqDataPrcs.h"
#include "acquisition/me_acquisition_data_process/tests/PrcsFakes.h"
#include "afxui/UserInput.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using C = CDlgAcqFilterButterworthSetting;
using prcstest::FakeData;
using prcstest::FakeTrial;
using testsupport::checkOf;
using testsupport::clickButton;
using testsupport::textOf;
using testsupport::typeInto;

// A facade whose Butterworth dialog is open on a 1 kHz data set of two channels.
struct DialogRig {
  DialogRig() {
    data.trials[0] = &trial;
    data.acqSamples = 400;
    EXPECT_EQ(face.showDlgFltButterworth(&data, &trial, nullptr), 1);
    filter = face.acqFilter;
    dlg = filter ? filter->dlgButterworth : nullptr;
  }
  // Takes the applied settings over as the filtering thread would.
  CFilterDcLtSetAcqqv& applied() {
    face.acqFilterOffset(&data);
    return filter->filterSettings;
  }
  FakeData data;
  FakeTrial trial{2, 400};
  CFaceAcqDataPrcsqv face;
  CAcqFilterqv* filter = nullptr;
  C* dlg = nullptr;
};

TEST(CDlgAcqFilterButterworthSetting, ShowsTheSettingsAndTheAllowedRange) {
  DialogRig rig;
  ASSERT_NE(rig.dlg, nullptr);
  EXPECT_TRUE(rig.dlg->IsWindowVisible());
  EXPECT_EQ(rig.filter->engineKind, 1);
  // A new filter holds the band 4 to 30 Hz at order 4.
  EXPECT_EQ(textOf(*rig.dlg, C::kIdHighPass), CString("4"));
  EXPECT_EQ(textOf(*rig.dlg, C::kIdLowPass), CString("30"));
  EXPECT_EQ(testsupport::selectionOf(*rig.dlg, C::kIdOrder), 1);
  EXPECT_EQ(textOf(*rig.dlg, C::kIdLowLimit), CString("<500.000000 Hz"));
  EXPECT_EQ(textOf(*rig.dlg, C::kIdHighLimit), CString(">0.100000 Hz"));
  EXPECT_EQ(testsupport::itemsOf(*rig.dlg, C::kIdOrder).size(), 10u);
  // A second request shows the same window again.
  EXPECT_EQ(rig.face.showDlgFltButterworth(&rig.data, &rig.trial, nullptr), 1);
  EXPECT_EQ(rig.filter->dlgButterworth, rig.dlg);
}

// The engine is chosen only once the dialog exists: a dialog that cannot be made leaves the
// filtering as it was, with the data set and trial bound.
TEST(CDlgAcqFilterButterworthSetting, ADialogThatCannotBeMadeLeavesTheEngineAlone) {
  FakeData data;
  FakeTrial trial{2, 400};
  data.trials[0] = &trial;
  CFaceAcqDataPrcsqv face;
  ASSERT_EQ(face.showDlgFltMvAv(&data, &trial, nullptr), 1);
  CAcqFilterqv* filter = face.acqFilter;
  ASSERT_NE(filter, nullptr);
  filter->resync = 0;
  FakeData other;
  testsupport::MessageBoxRecorder boxes;
  {
    testsupport::ThrowingAllocation noDialog(sizeof(C));
    const int shown = face.showDlgFltButterworth(&other, &trial, nullptr);
    // The dialog is made with the non-throwing new, which the sanitizers' allocator does not
    // route through the watched one.
    if (!noDialog.happened()) GTEST_SKIP() << "the non-throwing new cannot be made to fail here";
    EXPECT_EQ(shown, 0);
  }
  EXPECT_EQ(boxes.last(), CString("Creating filter dialog error!"));
  EXPECT_EQ(filter->dlgButterworth, nullptr);
  EXPECT_EQ(filter->engineKind, 2);
  EXPECT_EQ(filter->resync, 0);
  CFilterDcLtSetAcqqv settings;
  filter->copySettings(settings);
  EXPECT_EQ(settings.filterAlgorithm, 0);
  EXPECT_EQ(filter->acqData.load(), static_cast<CAcqFilterDataSource*>(&other));
}

TEST(CDlgAcqFilterButterworthSetting, ApplyHandsTheControlsToTheFilter) {
  DialogRig rig;
  ASSERT_NE(rig.dlg, nullptr);
  typeInto(*rig.dlg, C::kIdHighPass, "0.5");
  typeInto(*rig.dlg, C::kIdLowPass, "45");
  testsupport::chooseItem(*rig.dlg, C::kIdOrder, 2);
  testsupport::setChecked(*rig.dlg, C::kIdNotch1On + 1, 1);
  typeInto(*rig.dlg, C::kIdNotch1Low + 2, "98");
  typeInto(*rig.dlg, C::kIdNotch1Low + 3, "102");
  clickButton(*rig.dlg, C::kIdPower50);
  EXPECT_EQ(textOf(*rig.dlg, C::kIdPowerHz), CString("50"));
  testsupport::setChecked(*rig.dlg, C::kIdPowerOn, 1);
  clickButton(*rig.dlg, C::kIdApply);
  // Nothing changes on the filter until its thread takes the settings over.
  EXPECT_DOUBLE_EQ(rig.filter->filterSettings.highPassHz, 4.0);
  const CFilterDcLtSetAcqqv& st = rig.applied();
  EXPECT_DOUBLE_EQ(st.highPassHz, 0.5);
  EXPECT_DOUBLE_EQ(st.lowPassHz, 45);
  EXPECT_EQ(st.filterOrder, 6);
  EXPECT_EQ(st.notchOn[1], 1);
  EXPECT_DOUBLE_EQ(st.notchLowHz[1], 98);
  EXPECT_DOUBLE_EQ(st.notchHighHz[1], 102);
  EXPECT_EQ(st.powerNoiseOn, 1);
  EXPECT_EQ(st.powerLineChoice, 1);
  EXPECT_DOUBLE_EQ(st.powerLineHz, 50);
  EXPECT_DOUBLE_EQ(st.sampleRateHz, 1000);
  EXPECT_EQ(st.acquiredSamples, 400);
  EXPECT_EQ(st.filterAlgorithm, 1);
  EXPECT_EQ(rig.filter->chnlFilterCount, 2);
  EXPECT_EQ(rig.filter->progressWnd, rig.dlg);
  // Shown again, the dialog reads the settings back, the order included.
  rig.dlg->refresh();
  EXPECT_EQ(testsupport::selectionOf(*rig.dlg, C::kIdOrder), 2);
  EXPECT_EQ(textOf(*rig.dlg, C::kIdNotch1Low + 3), CString("102"));
}

TEST(CDlgAcqFilterButterworthSetting, AFieldThatDoesNotParseStopsTheApply) {
  testsupport::MessageBoxRecorder boxes;
  DialogRig rig;
  ASSERT_NE(rig.dlg, nullptr);
  struct Case {
    int id;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {C::kIdLowPass, "4O", "Please enter a number."},
      {C::kIdPowerWidth, "", "Please enter a number."},
      {C::kIdHarmonics, "2.5", "Please enter an integer."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    boxes.clear();
    const CString before = textOf(*rig.dlg, c.id);
    typeInto(*rig.dlg, c.id, c.text);
    clickButton(*rig.dlg, C::kIdApply);
    EXPECT_EQ(boxes.last(), CString(c.message));
    EXPECT_EQ(rig.filter->takePendingApply(), 0);
    EXPECT_EQ(rig.dlg->apply(), 0);
    typeInto(*rig.dlg, c.id, before);
  }
  EXPECT_EQ(rig.filter->chnlFilterCount, 0);
}

TEST(CDlgAcqFilterButterworthSetting, TheOffsetAndTrendChecksReachTheSettingsAtOnce) {
  DialogRig rig;
  ASSERT_NE(rig.dlg, nullptr);
  testsupport::setChecked(*rig.dlg, C::kIdDcOffset, 1);
  EXPECT_EQ(rig.filter->filterSettings.dcOffsetOn, 1);
  EXPECT_EQ(rig.filter->offsetRemover.offsetOn, 0) << "the offset remover follows at the next apply";
  // Another dialog shows the switch from the settings.
  ASSERT_EQ(rig.face.showDlgFltBiquad(&rig.data, &rig.trial, nullptr), 1);
  ASSERT_NE(rig.filter->dlgBiquad, nullptr);
  EXPECT_EQ(checkOf(*rig.filter->dlgBiquad, C::kIdDcOffset), 1);
  EXPECT_EQ(checkOf(*rig.filter->dlgBiquad, C::kIdTrend), 0);
  // A switch set while an apply waits for the filtering thread goes with it.
  ASSERT_EQ(rig.face.showDlgFltButterworth(&rig.data, &rig.trial, nullptr), 1);
  testsupport::setChecked(*rig.dlg, C::kIdDcOffset, 0);
  clickButton(*rig.dlg, C::kIdApply);
  testsupport::setChecked(*rig.dlg, C::kIdTrend, 1);
  const CFilterDcLtSetAcqqv& st = rig.applied();
  EXPECT_EQ(st.dcOffsetOn, 0);
  EXPECT_EQ(st.trendOffOn, 1);
  EXPECT_EQ(rig.filter->offsetRemover.trendOn, 1);
  EXPECT_EQ(rig.filter->offsetRemover.offsetOn, 0);
}

TEST(CAcqFilterqv, ImpedanceBandAndStopSwitch) {
  testsupport::MessageBoxRecorder boxes;
  {
    // Without a Butterworth dialog nothing happens.
    CAcqFilterqv f;
    EXPECT_EQ(f.setBandPassFilter4Impedance(27, 37), 0);
    EXPECT_EQ(f.takePendingApply(), 0);
    // Switching filtering on with no dialog asks for one.
    f.stopFilterOffset.store(1);
    f.resync = 0;
    EXPECT_EQ(f.switchStopFilterOffset(), 1);
    EXPECT_EQ(f.getStopFilterDcOffset(), 0);
    EXPECT_EQ(f.resync, 1);
    EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Please setup at least one type of filters!"}));
  }
  boxes.clear();
  DialogRig rig;
  ASSERT_NE(rig.dlg, nullptr);
  // The band reaches the filter even when the window is hidden and its controls showed others.
  typeInto(*rig.dlg, C::kIdHighPass, "2");
  testsupport::setChecked(*rig.dlg, C::kIdStop, 1);
  rig.dlg->ShowWindow(SW_HIDE);
  EXPECT_EQ(rig.filter->setBandPassFilter4Impedance(27, 37), 1);
  const CFilterDcLtSetAcqqv& st = rig.applied();
  EXPECT_DOUBLE_EQ(st.highPassHz, 27);
  EXPECT_DOUBLE_EQ(st.lowPassHz, 37);
  EXPECT_EQ(st.highPassOn, 1);
  EXPECT_EQ(st.lowPassOn, 1);
  EXPECT_EQ(rig.filter->getStopFilterDcOffset(), 0);
  // The stop switch reaches the dialog's check.
  EXPECT_EQ(rig.filter->switchStopFilterOffset(), 1);
  EXPECT_EQ(rig.dlg->stopCheck, 1);
  EXPECT_EQ(boxes.count(), 0u);
  // The stop check acts on the filter at once.
  rig.dlg->ShowWindow(SW_SHOWNORMAL);
  rig.dlg->refresh();
  EXPECT_EQ(checkOf(*rig.dlg, C::kIdStop), 1);
  testsupport::setChecked(*rig.dlg, C::kIdStop, 0);
  EXPECT_EQ(rig.filter->getStopFilterDcOffset(), 0);
  testsupport::setChecked(*rig.dlg, C::kIdStop, 1);
  EXPECT_EQ(rig.filter->getStopFilterDcOffset(), 1);
}

TEST(CDlgAcqFilterBiquadSetting, BandRowsQualityAndTheActiveEngine) {
  using B = CDlgAcqFilterBiquadSetting;
  DialogRig rig;
  ASSERT_EQ(rig.face.showDlgFltBiquad(&rig.data, &rig.trial, nullptr), 1);
  B* dlg = rig.filter->dlgBiquad;
  ASSERT_NE(dlg, nullptr);
  // The biquad engine is active and named before anything is applied.
  EXPECT_EQ(rig.filter->engineKind, 0);
  EXPECT_EQ(rig.filter->getCurrentFilterName(), CString("Biquad"));
  EXPECT_EQ(textOf(*dlg, C::kIdLowLimit), CString("<500.000000 Hz"));
  EXPECT_EQ(textOf(*dlg, C::kIdHighLimit), CString(">0.100000 Hz"));
  // Checking a band row sets the quality factor of its edges.
  typeInto(*dlg, B::kIdBandFaLow, "8");
  typeInto(*dlg, B::kIdBandFaHigh, "12");
  testsupport::setChecked(*dlg, B::kIdBandFaOn, 1);
  EXPECT_NEAR(dlg->quality, std::sqrt(8.0 * 12.0) / 4.0, 1e-12);
  typeInto(*dlg, B::kIdBandBLow, "20");
  typeInto(*dlg, B::kIdBandBHigh, "30");
  testsupport::setChecked(*dlg, B::kIdBandBOn, 1);
  typeInto(*dlg, B::kIdGain, "-6");
  typeInto(*dlg, B::kIdSlope, "3");
  clickButton(*dlg, C::kIdApply);
  // What the dialog handed over (the engine's own check may switch rows off when it builds).
  CFilterDcLtSetAcqqv st;
  rig.filter->copySettings(st);
  rig.applied();
  EXPECT_EQ(rig.filter->engineKind, 0);
  EXPECT_EQ(st.filterAlgorithm, 2);
  EXPECT_EQ(st.bandPassFaOn, 1);
  EXPECT_DOUBLE_EQ(st.bandPassFaLowHz, 8);
  EXPECT_DOUBLE_EQ(st.bandPassFaHighHz, 12);
  EXPECT_EQ(st.bandPassBOn, 1);
  EXPECT_DOUBLE_EQ(st.bandPassBHighHz, 30);
  EXPECT_DOUBLE_EQ(st.biquadGain, -6);
  EXPECT_DOUBLE_EQ(st.biquadSlope, 3);
  // The menu chooses the template engine's implementation and applies.
  EXPECT_TRUE(afxui::input::chooseMenuCommand(*dlg, B::kIdBiquadOne + 1));
  EXPECT_EQ(rig.filter->biquad.biquadClass, 1);
  EXPECT_NE(rig.filter->biquad.biquad2, nullptr);
  EXPECT_TRUE(afxui::input::chooseMenuCommand(*dlg, C::kIdApply));
  EXPECT_EQ(rig.filter->takePendingApply(), 1);
  EXPECT_TRUE(afxui::input::chooseMenuCommand(*dlg, C::kIdCheckFilters));
  // A later showing reads the rows back.
  typeInto(*dlg, B::kIdBandBHigh, "99");
  dlg->refresh();
  EXPECT_EQ(textOf(*dlg, B::kIdBandBHigh), CString("30"));
}

// "Design" limits the pass edges and the first notch's low edge to the frequency range, and the
// first notch's high edge and the power-line width to the width range (0.5 to 500 Hz at 1 kHz).
TEST(CDlgAcqFilterButterworthSetting, DesignLimitsTheEdgesAndShowsTheRange) {
  DialogRig rig;
  ASSERT_NE(rig.dlg, nullptr);
  typeInto(*rig.dlg, C::kIdHighPass, "0.01");
  typeInto(*rig.dlg, C::kIdLowPass, "900");
  typeInto(*rig.dlg, C::kIdNotch1Low, "0.05");
  typeInto(*rig.dlg, C::kIdNotch1Low + 1, "0.2");
  typeInto(*rig.dlg, C::kIdPowerWidth, "0.1");
  typeInto(*rig.dlg, C::kIdNotch1Low + 2, "0.05");  // the second notch is not limited
  clickButton(*rig.dlg, C::kIdDesign);
  const struct {
    int id;
    const char* shown;
  } cases[] = {
      {C::kIdHighPass, "0.1"},          {C::kIdLowPass, "500"},
      {C::kIdNotch1Low, "0.1"},         {C::kIdNotch1Low + 1, "0.5"},
      {C::kIdPowerWidth, "0.5"},        {C::kIdNotch1Low + 2, "0.05"},
      {C::kIdLowLimit, "500.000000 Hz"}, {C::kIdHighLimit, "0.100000 Hz"},
  };
  for (const auto& c : cases) EXPECT_EQ(textOf(*rig.dlg, c.id), CString(c.shown)) << c.id;
}

// In the biquad dialog an edited notch edge is taken at once; a half-typed one raises nothing.
TEST(CDlgAcqFilterBiquadSetting, AnEditedNotchEdgeIsTakenAsTyped) {
  using B = CDlgAcqFilterBiquadSetting;
  testsupport::MessageBoxRecorder boxes;
  DialogRig rig;
  ASSERT_EQ(rig.face.showDlgFltBiquad(&rig.data, &rig.trial, nullptr), 1);
  B* dlg = rig.filter->dlgBiquad;
  ASSERT_NE(dlg, nullptr);
  typeInto(*dlg, C::kIdNotch1Low + 2, "48.5");
  typeInto(*dlg, C::kIdNotch1Low + 7, "121");
  EXPECT_DOUBLE_EQ(dlg->notchLowHz[1], 48.5);
  EXPECT_DOUBLE_EQ(dlg->notchHighHz[3], 121);
  typeInto(*dlg, C::kIdNotch1Low + 2, "-");
  EXPECT_DOUBLE_EQ(dlg->notchLowHz[1], 48.5);
  EXPECT_EQ(boxes.count(), 0u);
}

// "OK" and "Exit" take the control values and close the window, applying nothing; the dialog
// stays the filter's and shows the stored settings again when it is opened again.
TEST(CAcqFilterqv, OkAndExitCloseWithoutApplying) {
  DialogRig rig;
  ASSERT_EQ(rig.face.showDlgFltBiquad(&rig.data, &rig.trial, nullptr), 1);
  ASSERT_EQ(rig.face.showDlgFltMvAv(&rig.data, &rig.trial, nullptr), 1);
  const struct {
    const char* name;
    CWnd* dialog;
    int edit;
    double* member;
    std::function<int()> reopen;
  } cases[] = {
      {"Butterworth", rig.filter->dlgButterworth, C::kIdHighPass, &rig.filter->dlgButterworth->highPassHz,
       [&] { return rig.face.showDlgFltButterworth(&rig.data, &rig.trial, nullptr); }},
      {"biquad", rig.filter->dlgBiquad, C::kIdHighPass, &rig.filter->dlgBiquad->highPassHz,
       [&] { return rig.face.showDlgFltBiquad(&rig.data, &rig.trial, nullptr); }},
      {"moving average", rig.filter->dlgMoveAverage, CDlgAcqFilterMoveAverage::kIdHighPass,
       &rig.filter->dlgMoveAverage->highPassHz,
       [&] { return rig.face.showDlgFltMvAv(&rig.data, &rig.trial, nullptr); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.dialog, nullptr);
    ASSERT_EQ(c.reopen(), 1);
    typeInto(*c.dialog, c.edit, "7.5");
    clickButton(*c.dialog, IDOK);
    EXPECT_FALSE(c.dialog->IsWindowVisible());
    EXPECT_DOUBLE_EQ(*c.member, 7.5);
    EXPECT_EQ(rig.filter->takePendingApply(), 0) << "OK applied";
    EXPECT_DOUBLE_EQ(rig.filter->filterSettings.highPassHz, 4.0);
    ASSERT_EQ(c.reopen(), 1);
    EXPECT_TRUE(c.dialog->IsWindowVisible());
    EXPECT_EQ(textOf(*c.dialog, c.edit), CString("4"));
  }
}

TEST(CDlgAcqFilterMoveAverage, BandChoiceAndFollowingWindows) {
  using M = CDlgAcqFilterMoveAverage;
  testsupport::MessageBoxRecorder boxes(IDNO);
  DialogRig rig;
  rig.data.rate = 250;
  ASSERT_EQ(rig.face.showDlgFltMvAv(&rig.data, &rig.trial, nullptr), 1);
  M* dlg = rig.filter->dlgMoveAverage;
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(rig.filter->engineKind, 2);
  EXPECT_EQ(testsupport::itemsOf(*dlg, M::kIdBand).size(), 13u);
  EXPECT_EQ(testsupport::itemsOf(*dlg, M::kIdBand)[0], CString("Customize"));
  EXPECT_EQ(textOf(*dlg, M::kIdLowLimit), CString("<125.000000 Hz"));
  // "Ripple: 80-250Hz" at 250 Hz: windows 3 and 1; the low-pass window is too short.
  testsupport::chooseItem(*dlg, M::kIdBand, CString("Ripple: 80-250Hz"));
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Correct the frequency range?"}));
  EXPECT_EQ(boxes.types().back(), UINT(MB_YESNO));
  CString caption;
  dlg->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Frequency is too high for the data (80.000000 250.000000), the highest is 125.000000"));
  EXPECT_EQ(textOf(*dlg, M::kIdHighWindow), CString("3"));
  EXPECT_EQ(textOf(*dlg, M::kIdLowWindow), CString("1"));
  EXPECT_EQ(textOf(*dlg, M::kIdLowPass), CString("250"));
  // Yes limits both frequencies to half the rate and recomputes the windows.
  boxes.answer(IDYES);
  testsupport::chooseItem(*dlg, M::kIdBand, CString("Ripple: 80-250Hz"));
  EXPECT_EQ(textOf(*dlg, M::kIdLowPass), CString("125"));
  EXPECT_EQ(textOf(*dlg, M::kIdLowWindow), CString("2"));
  // A band that fits resets the caption.
  testsupport::chooseItem(*dlg, M::kIdBand, CString("Delta:1-4 Hz"));
  dlg->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Moving-Average Filter"));
  EXPECT_EQ(textOf(*dlg, M::kIdHighWindow), CString("250"));

  // Windows and frequencies follow each other at 1 kHz.
  rig.data.rate = 1000;
  typeInto(*dlg, M::kIdHighPass, "7");
  EXPECT_EQ(textOf(*dlg, M::kIdHighWindow), CString("142"));
  typeInto(*dlg, M::kIdHighWindow, "3");
  EXPECT_EQ(textOf(*dlg, M::kIdHighPass), CString("7"));
  typeInto(*dlg, M::kIdHighWindow, "4");
  EXPECT_EQ(textOf(*dlg, M::kIdHighPass), CString("250"));
  typeInto(*dlg, M::kIdLowWindow, "8");
  EXPECT_EQ(textOf(*dlg, M::kIdLowPass), CString("125"));

  // Apply hands the fields over with the offset removal off.
  testsupport::setChecked(*dlg, M::kIdHighPassOn, 1);
  clickButton(*dlg, M::kIdApply);
  CFilterDcLtSetAcqqv st;
  rig.filter->copySettings(st);
  EXPECT_EQ(st.filterAlgorithm, 0);
  EXPECT_EQ(st.highPassOn, 1);
  EXPECT_DOUBLE_EQ(st.highPassHz, 250);
  EXPECT_EQ(st.hpMovAvgSize, 4);
  EXPECT_DOUBLE_EQ(st.lowPassHz, 125);
  EXPECT_EQ(st.lpMovAvgSize, 8);
  EXPECT_EQ(st.dcOffsetOn, 0);
  EXPECT_EQ(st.trendOffOn, 0);
  EXPECT_EQ(st.dcOffsetMode, 0);
  EXPECT_DOUBLE_EQ(st.sampleRateHz, 1000);
}

}  // namespace
