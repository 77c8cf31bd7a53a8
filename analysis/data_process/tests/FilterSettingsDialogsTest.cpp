// The three settings dialogs of the dataset filter, opened through it: loading and saving the
// settings, their corrections and estimates, and the runs on the current dataset (the
// Butterworth one on a worker thread).
#include "analysis/data_process/DlgFilterRemeze.h"
#include "analysis/data_process/DlgMEGFilterMoveAvrgSettings.h"
#include "analysis/data_process/DlgMegFiltButterworthSettings.h"

#include "analysis/data_process/MEGFilterqv.h"
#include "analysis/data_process/tests/ProcessFixtures.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using namespace proctest;
using testsupport::checkOf;
using testsupport::clickButton;
using testsupport::MessageBoxRecorder;
using testsupport::setChecked;
using testsupport::textOf;
using testsupport::typeInto;

std::string u8(const CString& s) { return s.toUtf8(); }

// An offset that differs by trial and channel, a 4 Hz sine of amplitude 1 and a 200 Hz sine of
// amplitude 0.5. The filters under test should keep the first sine, remove the second, or take
// only the offset away, and each effect can be measured on its own.
double wave(int t, int c, INT64 i) { return 30.0 + 5 * t + c + sine(1, 4, 1000, i) + sine(0.5, 200, 1000, i); }

// The dialogs report their state in the window title, so the tests read it from there.
CString caption(CWnd& w) {
  CString text;
  w.GetWindowText(text);
  return text;
}

// ---- Moving average ----

using MA = CDlgMEGFilterMoveAvrgSettings;

TEST(DlgMoveAvrgSettings, FirstOpeningLoadsTheDefaultsLaterOnesWhatWasSaved) {
  // The filter gets only a raw pointer. Declared before f, the dataset is destroyed after the
  // filter and its dialogs; the other tests keep the same order.
  auto data = makeDataset(1, {kMeg}, 1000, 1000, 100, wave);
  CMEGFilterqv f;
  EXPECT_EQ(f.filterCommonSettings(data.get(), nullptr, nullptr), 0);
  MA& dlg = *f.dlgMoveAvrgSettings;
  EXPECT_EQ(f.settings.filterAlgorithm, 0);
  // The designer's limits for 1000 samples at 1 kHz: 4 Hz to 250 Hz.
  EXPECT_EQ(textOf(dlg, MA::IDC_LOW_HZ), CString("250"));
  EXPECT_EQ(textOf(dlg, MA::IDC_HIGH_HZ), CString("4"));
  EXPECT_EQ(textOf(dlg, MA::IDC_REPETITION), CString("2"));
  EXPECT_EQ(u8(caption(dlg)), "Basic Filter for data: Sampling Rate =1000.0 Points=1000");
  EXPECT_EQ(checkOf(dlg, MA::IDC_VIREL), 1);
  setChecked(dlg, MA::IDC_ALL_TRIALS, 1);
  typeInto(dlg, MA::IDC_LOW_HZ, "120");
  clickButton(dlg, IDOK);
  EXPECT_EQ(f.settings.lowPassHz, 120);
  EXPECT_EQ(f.allTrials, 1);
  // The saved flag is cleared behind the dialog's back. The box still ticked after the next
  // opening shows that loading does not read it, while the low pass of 120 does come back from the
  // settings.
  f.allTrials = 0;
  f.filterCommonSettings(data.get(), nullptr, nullptr);
  EXPECT_EQ(textOf(dlg, MA::IDC_LOW_HZ), CString("120"));
  EXPECT_EQ(checkOf(dlg, MA::IDC_ALL_TRIALS), 1) << "loading leaves All Trials as it was";
}

TEST(DlgMoveAvrgSettings, LoadingKeepsTheEdgesInsideTheRecord) {
  auto data = makeDataset(1, {kMeg}, 1000, 1000, 100, wave);
  CMEGFilterqv f;
  f.filterCommonSettings(data.get(), nullptr, nullptr);
  MA& dlg = *f.dlgMoveAvrgSettings;
  // Both edges are out of range for a record of 1 s at 1 kHz: 1 Hz is raised to 2, and 600 Hz is
  // lowered to 500, half the sampling rate. The labels show the same limits.
  f.settings.highPassHz = 1;
  f.settings.lowPassHz = 600;
  dlg.loadSettings();
  EXPECT_EQ(textOf(dlg, MA::IDC_HIGH_HZ), CString("2"));
  EXPECT_EQ(textOf(dlg, MA::IDC_HIGH_LABEL), CString(">2.0 Hz"));
  EXPECT_EQ(textOf(dlg, MA::IDC_LOW_HZ), CString("500"));
  EXPECT_EQ(textOf(dlg, MA::IDC_LOW_LABEL), CString("<500.0 Hz"));
}

TEST(DlgMoveAvrgSettings, DefaultRangesAndTheirMessages) {
  auto data = makeDataset(1, {kMeg}, 2000, 1000, 100, wave);
  CMEGFilterqv f;
  f.filterCommonSettings(data.get(), nullptr, nullptr);
  MA& dlg = *f.dlgMoveAvrgSettings;
  clickButton(dlg, MA::IDC_DEFAULT);
  EXPECT_EQ(textOf(dlg, MA::IDC_LOW_HZ), CString("250"));
  EXPECT_EQ(textOf(dlg, MA::IDC_HIGH_HZ), CString("0.5"));
  // The range counts samples from 0, so the last of 2000 is 1999.
  EXPECT_EQ(textOf(dlg, MA::IDC_RANGE_END), CString("1999"));
  EXPECT_EQ(textOf(dlg, MA::IDC_ORDER), CString("1"));

  MessageBoxRecorder boxes;
  // The range start is checked while it is typed: one message appears and the value is held at the
  // last sample.
  typeInto(dlg, MA::IDC_RANGE_START, "5000");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(u8(boxes.last()), "The mimimum of the range must be smaller than the total samples!");
  EXPECT_EQ(dlg.options.rangeStart, 1999);
  boxes.clear();
  // The repetition count, in contrast, is checked on OK, and a value outside 1 to 100 stops the
  // dialog from closing.
  typeInto(dlg, MA::IDC_REPETITION, "0");
  clickButton(dlg, IDOK);
  EXPECT_EQ(u8(boxes.last()), "Please enter an integer between 1 and 100.");
  EXPECT_TRUE(dlg.IsWindowVisible()) << "a value out of range keeps the dialog open";
}

TEST(DlgMoveAvrgSettings, StartFiltersOrRemovesOffsetsOnly) {
  auto data = makeDataset(2, {kMeg, kTrig}, 1000, 1000, 100, wave);
  CMEGFilterqv f;
  f.filterCommonSettings(data.get(), nullptr, nullptr);
  MA& dlg = *f.dlgMoveAvrgSettings;
  // With both filters off, Start has only the offset to remove.
  for (int id : {MA::IDC_LOW_ON, MA::IDC_HIGH_ON}) setChecked(dlg, id, 0);
  setChecked(dlg, MA::IDC_ALL_TRIALS, 1);
  clickButton(dlg, MA::IDC_START);
  EXPECT_EQ(u8(caption(dlg)), "Filtering has been done!");
  for (int t = 0; t < 2; ++t) {
    const std::vector<double> y = samplesOf(*data, t, 0);
    // Both sines run whole cycles in the 1000 samples, so the mean is the offset alone and must
    // vanish. The difference between two samples, checked next, must stay the same, which a filter
    // would have changed.
    EXPECT_NEAR(mean(y), 0, 1e-10);
    EXPECT_NEAR(y[10] - y[0], wave(t, 0, 10) - wave(t, 0, 0), 1e-12) << "only the offset went";
  }
  setChecked(dlg, MA::IDC_LOW_ON, 1);
  clickButton(dlg, MA::IDC_START);
  // Measured on samples 100 to 900 to stay clear of the edges. This second run works on data whose
  // offset the first one has already removed.
  EXPECT_LT(amplitudeAt(samplesOf(*data, 0, 0), 200, 1000, 100, 900), 0.1) << "the low pass took the 200 Hz";
  EXPECT_EQ(data->getFilterDcLtSettingqv()->filterAlgorithm, 0);
  EXPECT_EQ(data->getProcessing(), 0);

  // A dataset that another run holds is left alone.
  MessageBoxRecorder boxes;
  data->setProcessing(1);
  const std::vector<double> before = samplesOf(*data, 0, 0);
  clickButton(dlg, MA::IDC_START);
  EXPECT_EQ(u8(boxes.last()), "Data processing in progress.....");
  EXPECT_EQ(samplesOf(*data, 0, 0), before);
  // A refused start must leave the flag set: it belongs to the other run.
  EXPECT_EQ(data->getProcessing(), 1);
  data->setProcessing(0);
}

// ---- Butterworth ----

using BW = CDlgMegFiltButterworthSettings;

TEST(DlgButterworthSettings, LoadsClampsAndDesigns) {
  auto data = makeDataset(1, {kMeg}, 1000, 1000, 100, wave);
  CMEGFilterqv f;
  // Both values are set before the dialog is first opened, so its loading has to correct them:
  // 0.01 Hz becomes 0.1, and sample 5000 becomes 999, the last of the 1000.
  f.settings.highPassHz = 0.01;
  f.settings.rangeEndSample = 5000;
  EXPECT_EQ(f.filterButterworthSettings(data.get(), nullptr, nullptr), 1);
  BW& dlg = *f.dlgButterworthSettings;
  EXPECT_EQ(f.settings.filterAlgorithm, 1);
  EXPECT_EQ(textOf(dlg, BW::IDC_HIGH_HZ), CString("0.1")) << "raised to the designer's lowest edge";
  EXPECT_EQ(textOf(dlg, BW::IDC_LOW_LABEL), CString("<500.000000 Hz"));
  EXPECT_EQ(textOf(dlg, BW::IDC_RANGE_END), CString("999"));
  EXPECT_EQ(textOf(dlg, BW::IDC_RANGE_END_LABEL), CString("999 Point"));
  typeInto(dlg, BW::IDC_LOW_HZ, "900");
  // Design corrects a typed edge as loading does: 900 Hz goes down to 500, half the sampling rate.
  clickButton(dlg, BW::IDC_DESIGN);
  EXPECT_EQ(textOf(dlg, BW::IDC_LOW_HZ), CString("500"));
  EXPECT_EQ(textOf(dlg, BW::IDC_HIGH_LABEL), CString("0.100000 Hz"));
  const CFilterDcLtSettingqv before = f.settings;
  clickButton(dlg, BW::IDC_DEFAULT);
  EXPECT_EQ(textOf(dlg, BW::IDC_LOW_HZ), CString("500")) << "Default does nothing";
  EXPECT_EQ(f.settings.lowPassHz, before.lowPassHz);

  data->setSelect(10, 20);
  // The selection made in the dataset becomes the filter range, in samples.
  clickButton(dlg, BW::IDC_GET_SELECTION);
  EXPECT_EQ(textOf(dlg, BW::IDC_RANGE_START), CString("10"));
  EXPECT_EQ(textOf(dlg, BW::IDC_RANGE_END), CString("20"));
}

TEST(DlgButterworthSettings, StartFiltersOnAWorkerAndReportsWhenDone) {
  auto data = makeDataset(3, {kMeg, kEeg}, 3000, 1000, 100, wave);
  // A second dataset with the same content, filtered directly further down, serves as the
  // reference for the worker's result.
  auto expected = makeDataset(3, {kMeg, kEeg}, 3000, 1000, 100, wave);
  CMEGFilterqv f;
  f.filterButterworthSettings(data.get(), nullptr, nullptr);
  BW& dlg = *f.dlgButterworthSettings;
  typeInto(dlg, BW::IDC_LOW_HZ, "40");
  typeInto(dlg, BW::IDC_HIGH_HZ, "1");
  setChecked(dlg, BW::IDC_ALL_TRIALS, 1);
  clickButton(dlg, BW::IDC_START);
  // The test waits while pumping messages, and reads neither data nor title before the run has
  // ended. The datasets must also stay alive until then, as the worker writes into them.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !dlg.isFiltering(); }));
  EXPECT_EQ(u8(caption(dlg)), "Filtering has been done!");
  EXPECT_TRUE(dlg.GetDlgItem(BW::IDC_START)->IsWindowEnabled());
  EXPECT_EQ(data->getProcessing(), 0);
  EXPECT_FALSE(f.isRunning());

  CMEGFilterqv direct;
  // The settings carry the method and the edges chosen in the dialog. All Trials is kept outside
  // them and has to be set separately.
  direct.settings = f.settings;
  direct.allTrials = 1;
  direct.dataset = expected.get();
  ASSERT_EQ(direct.doFilter(), 1);
  // The samples must be equal to the last bit: running on a worker may not change the outcome.
  for (int t = 0; t < 3; ++t)
    for (int c = 0; c < 2; ++c) EXPECT_EQ(samplesOf(*data, t, c), samplesOf(*expected, t, c)) << t << "," << c;
}

TEST(DlgButterworthSettings, ABusyDatasetIsNotStartedOn) {
  auto data = makeDataset(1, {kMeg}, 1000, 1000, 100, wave);
  CMEGFilterqv f;
  f.filterButterworthSettings(data.get(), nullptr, nullptr);
  BW& dlg = *f.dlgButterworthSettings;
  MessageBoxRecorder boxes;
  data->setProcessing(1);
  const std::vector<double> before = samplesOf(*data, 0, 0);
  clickButton(dlg, BW::IDC_START);
  EXPECT_FALSE(dlg.isFiltering());
  EXPECT_EQ(u8(boxes.last()), "Data processing in progress.....");
  EXPECT_EQ(samplesOf(*data, 0, 0), before);
  // The check for a busy dataset must not leave the button disabled, since no worker runs that
  // would enable it again.
  EXPECT_TRUE(dlg.GetDlgItem(BW::IDC_START)->IsWindowEnabled()) << "the dialog stays usable";
  EXPECT_EQ(data->getProcessing(), 1);
  data->setProcessing(0);
}

// ---- Remez ----

using RZ = CDlgFilterRemeze;

TEST(DlgFilterRemeze, EstimatesOfOrdersAndWeights) {
  auto data = makeDataset(1, {kMeg}, 1000, 1000, 100, wave);
  CMEGFilterqv f;
  EXPECT_EQ(f.filterRemezeSettings(data.get(), nullptr, nullptr), 1);
  RZ& dlg = *f.dlgFilterRemeze;
  const RZ::RowIds& lp = RZ::kRows[RZ::rowLow];
  setChecked(dlg, lp.on, 1);
  typeInto(dlg, lp.transition, "10");
  typeInto(dlg, RZ::IDC_PASS_RIPPLE, "1");
  typeInto(dlg, RZ::IDC_STOP_ATTENUATION, "40");
  clickButton(dlg, RZ::IDC_ESTIMATE_RA);
  // The numbers agree with Kaiser's estimate. Half of 1 - 10^(-1/20) is a pass ripple of 0.05437,
  // and 40 dB is a stop ripple of 0.01. Minus 10 log10 of their product is 32.65, and (32.65 - 13)
  // / (14.6 * 10 / 1000) is about 134.6, shown here as 135 and as 134 by the truncating estimate
  // below.
  EXPECT_EQ(textOf(dlg, lp.order), CString("135"));
  // The stop weight is the ratio of the two ripples, 0.05437453 / 0.01, with the pass weight held
  // at 1.
  EXPECT_NEAR(dlg.stopWeight[RZ::rowLow], 5.437453, 1e-6);
  EXPECT_EQ(dlg.passWeight[RZ::rowLow], 1);

  // The same order from the pass ripple and stop attenuation in the weight fields, over the
  // transition as a fraction of the sampling rate (truncated).
  typeInto(dlg, lp.passWeight, "1");
  typeInto(dlg, lp.stopWeight, "40");
  clickButton(dlg, RZ::IDC_ESTIMATE);
  EXPECT_EQ(textOf(dlg, lp.order), CString("134"));

  // The field is read as an attenuation in dB and replaced by a weight, so 40 is typed in again
  // before the click. The pass weight field still holds 1 as the ripple.
  typeInto(dlg, lp.stopWeight, "40");
  clickButton(dlg, RZ::IDC_GET_ATTENUATION);
  EXPECT_NEAR(dlg.stopWeight[RZ::rowLow], 5.437453, 1e-6);

  // Without a dataset the rate is taken as 100 Hz.
  dlg.dataset = nullptr;
  clickButton(dlg, RZ::IDC_ESTIMATE_RA);
  // At 100 Hz the 10 Hz transition is a tenth of the rate instead of a hundredth, so the estimate
  // drops from 134.6 to about 13.5, which becomes 14.
  EXPECT_EQ(dlg.order[RZ::rowLow], 14);
}

TEST(DlgFilterRemeze, LabelsInCyclesPerSample) {
  auto data = makeDataset(1, {kMeg}, 1000, 1000, 100, wave);
  CMEGFilterqv f;
  f.filterRemezeSettings(data.get(), nullptr, nullptr);
  RZ& dlg = *f.dlgFilterRemeze;
  const RZ::RowIds& hp = RZ::kRows[RZ::rowHigh];
  setChecked(dlg, hp.on, 1);
  typeInto(dlg, hp.edge1, "1");
  typeInto(dlg, hp.transition, "0.5");
  dlg.updateTimeTexts();
  // Hz over the sampling rate: 0.5 / 1000 for the transition and 1 / 1000 for the edge.
  EXPECT_EQ(textOf(dlg, hp.transitionLabel), CString("0.000500"));
  EXPECT_EQ(textOf(dlg, hp.label1), CString("0.001000"));
  // Ticking the notch saves and reloads: its edges become editable and it stays ticked.
  const RZ::RowIds& notch = RZ::kRows[RZ::rowNotch];
  setChecked(dlg, notch.on, 1);
  EXPECT_EQ(checkOf(dlg, notch.on), 1);
  EXPECT_TRUE(dlg.GetDlgItem(notch.edge1)->IsWindowEnabled());
  EXPECT_EQ(f.settings.notchOn, 1);
}

TEST(DlgFilterRemeze, StartFiltersEveryTrialWithTheRemezDesign) {
  auto data = makeDataset(3, {kMeg, kTrig}, 2000, 1000, 100, wave);
  CMEGFilterqv f;
  f.filterRemezeSettings(data.get(), nullptr, nullptr);
  RZ& dlg = *f.dlgFilterRemeze;
  // Every row off: nothing is designed, nothing changes, nothing is said.
  for (const RZ::RowIds& r : RZ::kRows) setChecked(dlg, r.on, 0);
  MessageBoxRecorder boxes;
  const std::vector<double> before = samplesOf(*data, 0, 0);
  clickButton(dlg, RZ::IDC_START);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(samplesOf(*data, 0, 0), before);

  const RZ::RowIds& lp = RZ::kRows[RZ::rowLow];
  setChecked(dlg, lp.on, 1);
  typeInto(dlg, lp.edge1, "40");
  typeInto(dlg, lp.transition, "20");
  typeInto(dlg, lp.order, "150");
  // Offset removal is moved behind the filter, which is why the mean of the result can be held to
  // 1e-9.
  setChecked(dlg, RZ::IDC_DC_AFTER, 1);
  setChecked(dlg, RZ::IDC_DC_BEFORE, 0);
  setChecked(dlg, RZ::IDC_ALL_TRIALS, 1);
  clickButton(dlg, RZ::IDC_START);
  // The streamed text is evaluated only when the check fails, that is, when there is a box to
  // quote.
  EXPECT_EQ(boxes.count(), 0u) << u8(boxes.last());
  for (int t = 0; t < 3; ++t) {
    const std::vector<double> y = samplesOf(*data, t, 0);
    EXPECT_NEAR(mean(y), 0, 1e-9) << t;
    // The measurement leaves out 300 samples at each end, twice the filter order of 150, so the
    // edges do not disturb it. The 200 Hz sine must be gone and the 4 Hz one must keep its
    // amplitude of 1 within 1 percent.
    EXPECT_LT(amplitudeAt(y, 200, 1000, 300, 1700), 0.01) << t;
    EXPECT_NEAR(amplitudeAt(y, 4, 1000, 300, 1700), 1, 0.01) << t;
  }
  EXPECT_EQ(data->getFilterDcLtSettingqv()->filterAlgorithm, 3);

  // Exit writes the settings into the dataset's own; the next opening starts from them.
  typeInto(dlg, lp.edge1, "35");
  clickButton(dlg, IDOK);
  EXPECT_EQ(data->getFilterDcLtSettingqv()->lowPassHz, 35);
  // The filter's own copy is changed to 5, so the 35 read after reopening can only come from the
  // dataset.
  f.settings.lowPassHz = 5;
  data->setFilterDcLtSettingqv(data->getFilterDcLtSettingqv());
  f.filterRemezeSettings(data.get(), nullptr, nullptr);
  EXPECT_EQ(textOf(dlg, lp.edge1), CString("35"));
}

TEST(DlgFilterRemeze, DesignLowAndHighPassWriteTheirSlots) {
  auto data = makeDataset(1, {kMeg}, 1000, 1000, 100, wave);
  CMEGFilterqv f;
  f.filterRemezeSettings(data.get(), nullptr, nullptr);
  RZ& dlg = *f.dlgFilterRemeze;
  const RZ::RowIds& lp = RZ::kRows[RZ::rowLow];
  const RZ::RowIds& hp = RZ::kRows[RZ::rowHigh];
  setChecked(dlg, lp.on, 1);
  typeInto(dlg, lp.edge1, "100");
  typeInto(dlg, lp.transition, "50");
  typeInto(dlg, lp.order, "31");
  setChecked(dlg, hp.on, 1);
  typeInto(dlg, hp.edge1, "200");
  typeInto(dlg, hp.transition, "100");
  typeInto(dlg, hp.order, "40");
  clickButton(dlg, RZ::IDC_DESIGN_LP);
  clickButton(dlg, RZ::IDC_DESIGN_HP);
  // Low pass and high pass have separate slots, 0 and 1, so designing one leaves the other in
  // place.
  const Filter_Remez* slots = f.remez.getFilterRemez();
  struct {
    int slot, kind;
    INT64 requested, design;
    double edges[4];
  } rows[] = {{0, 0, 31, 32, {0, 0.1, 0.15, 1}}, {1, 1, 40, 41, {0, 0.1, 0.2, 1}}};
  for (const auto& r : rows) {
    const Filter_Remez& s = slots[r.slot];
    EXPECT_EQ(s.enabled, 1) << r.slot;
    EXPECT_EQ(s.bandKind, r.kind) << r.slot;
    EXPECT_EQ(s.requestedTaps, r.requested) << r.slot;
    EXPECT_EQ(s.designTaps, r.design) << r.slot << ": an odd low-pass order goes to the next even length";
    EXPECT_EQ(s.numBands, 2) << r.slot;
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(s.bandEdgesOfRate[i], r.edges[i]) << r.slot << " edge " << i;
  }
}

TEST(DlgFilterRemeze, TestKernelReportsADesignOfNothing) {
  auto data = makeDataset(1, {kMeg}, 1000, 1000, 100, wave);
  CMEGFilterqv f;
  f.filterRemezeSettings(data.get(), nullptr, nullptr);
  RZ& dlg = *f.dlgFilterRemeze;
  for (const RZ::RowIds& r : RZ::kRows) setChecked(dlg, r.on, 0);
  MessageBoxRecorder boxes;
  // Unlike Start, which stays silent when every row is off, the kernel test reports that there is
  // nothing to show.
  clickButton(dlg, RZ::IDC_TEST_KERNEL);
  EXPECT_EQ(u8(boxes.last()), "Computing remez coefficients error!");
}

}  // namespace

namespace {

// While a run holds the filter (as the Butterworth worker or another analysis's run does), no
// dialog and no menu entry writes the settings, the designs or the method under it: the worker
// reads them for every trial.
TEST(FilterSettingsDialogs, ARunInProgressKeepsItsSettingsAndMethod) {
  auto data = makeDataset(1, {kMeg}, 1000, 1000, 100, wave);
  CMEGFilterqv f;
  // The three dialogs are opened before the run is claimed, as they must exist for their buttons
  // to be clicked. Each opening also sets the filter's method, so the run's settings are written
  // after them.
  f.filterCommonSettings(data.get(), nullptr, nullptr);
  f.filterRemezeSettings(data.get(), nullptr, nullptr);
  f.filterButterworthSettings(data.get(), nullptr, nullptr);
  MA& basic = *f.dlgMoveAvrgSettings;
  BW& butterworth = *f.dlgButterworthSettings;
  RZ& remez = *f.dlgFilterRemeze;
  const RZ::RowIds& lp = RZ::kRows[RZ::rowLow];
  setChecked(remez, lp.on, 1);
  // The order 150 waits in the field, undesigned: if a design went through during the run,
  // requestedTaps would change from the value noted below.
  typeInto(remez, lp.order, "150");
  // The run's settings: Butterworth, a low pass at 77 Hz, the moving-average stages off.
  f.settings.filterAlgorithm = CMEGFilter::methodButterworth;
  // 77 and 999 are values that no dialog here would write: the fields get 33, and the dataset's
  // rate is 1000. Any write to the settings therefore shows.
  f.settings.lowPassHz = 77;
  f.settings.sampleRateHz = 999;
  f.movAvrg.lowPassOn = 0;
  const int taps = f.remez.getFilterRemez()[0].requestedTaps;
  // From here the filter counts as running, though no thread does any work, so the outcome does
  // not depend on timing.
  ASSERT_TRUE(f.claimRun());
  // Keeps refusal messages from blocking the test; their number and text are not checked.
  MessageBoxRecorder boxes;
  const struct {
    const char* what;
    std::function<void()> act;
  } cases[] = {
      {"Filter Basic", [&] { f.filterCommonSettings(data.get(), nullptr, nullptr); }},
      {"Filter Standard", [&] { f.filterButterworthSettings(data.get(), nullptr, nullptr); }},
      {"Remez settings", [&] { f.filterRemezeSettings(data.get(), nullptr, nullptr); }},
      {"basic: Exit", [&] {
         // The value is typed first, so a save that got through would replace 77 by 33.
         typeInto(basic, MA::IDC_LOW_HZ, "33");
         clickButton(basic, IDOK);
       }},
      {"basic: Design", [&] {
         // Ticking the low pass gives Design something to write: lowPassOn would go from 0 to 1.
         setChecked(basic, MA::IDC_LOW_ON, 1);
         clickButton(basic, MA::IDC_DESIGN);
       }},
      {"basic: Start", [&] { clickButton(basic, MA::IDC_START); }},
      {"Butterworth: Start", [&] {
         typeInto(butterworth, BW::IDC_LOW_HZ, "33");
         clickButton(butterworth, BW::IDC_START);
       }},
      {"Butterworth: Exit", [&] { clickButton(butterworth, IDOK); }},
      {"Remez: Design LP", [&] { clickButton(remez, RZ::IDC_DESIGN_LP); }},
      {"Remez: Test Kernel", [&] { clickButton(remez, RZ::IDC_TEST_KERNEL); }},
      {"Remez: Start", [&] { clickButton(remez, RZ::IDC_START); }},
      {"Remez: Exit", [&] { clickButton(remez, IDOK); }},
  };
  const std::vector<double> before = samplesOf(*data, 0, 0);
  // The actions run one after another on the same dialogs, and everything is checked after each,
  // so the trace names the first one that broke a rule. Typed values stay in the fields for the
  // later cases.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    EXPECT_EQ(f.settings.filterAlgorithm, CMEGFilter::methodButterworth);
    EXPECT_EQ(f.settings.lowPassHz, 77);
    EXPECT_EQ(f.settings.sampleRateHz, 999);
    EXPECT_EQ(f.movAvrg.lowPassOn, 0);
    EXPECT_EQ(f.remez.getFilterRemez()[0].requestedTaps, taps);
    // A refused action must not release a claim that it did not make.
    EXPECT_TRUE(f.isRunning());
    EXPECT_EQ(data->getProcessing(), 0) << "the dataset is not taken by a refused start";
  }
  EXPECT_EQ(samplesOf(*data, 0, 0), before);
  // The claim was made by hand, so it is given back by hand before the filter is destroyed.
  f.releaseRun();
}

}  // namespace
