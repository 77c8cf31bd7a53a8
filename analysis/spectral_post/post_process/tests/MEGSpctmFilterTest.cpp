// Tests of the spectral filter chain and its Butterworth settings dialog: Butterworth filtering along time against SciPy's
// sosfiltfilt at the rows' own rate (SpctmFilterGoldens.inc), the phase left alone, accumulated
// spectra refused, the harmonics offered and the pass over the current or all trials.
#include "analysis/spectral_post/post_process/MEGSpctmFilter.h"

#include "analysis/spectral_post/post_process/DlgMEGSpctmFilterButterworthSet.h"
#include "analysis/spectral_post/post_process/MEGSpctmPostPrcsFace.h"

#include "afxui/Document.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/tests/HeldTrial.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/spectrum/SumChnlSpctmData.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace {

namespace golden {
#include "analysis/spectral_post/post_process/tests/SpctmFilterGoldens.inc"
}

using Values = std::vector<double>;
// Two columns, so that each row holds the input and its negative side by side, at r * kF and r *
// kF + 1.
constexpr INT64 kF = 2;

// `trials` trials of one channel; column 0 of every part holds the golden input, column 1 its
// negative; phase 0.25.
struct Dataset {
  testsupport::TempDir dir;
  CDocument doc;
  CArrayMEDataSetqv list;
  CMEGDataqv* data = new CMEGDataqv();
  // accumulated goes into the compute mode of each trial's header; with 1 the filter takes the
  // spectra for accumulated ones and refuses them.
  explicit Dataset(int trials, int accumulated = 0) {
    doc.SetPathName(dir.file("Run1.meg"), false);
    list.addNewData(data);
    list.setCurrentSession(0);
    EXPECT_EQ(data->setDocument(&doc, true), 1);
    data->getMEGRecordInfoqv()->sampleRate = golden::kRate;
    data->getMEGRecordInfoqv()->orgSampleRate = golden::kRate;
    // Deliberately unrelated to the number of rows: the spectra have 400 rows, so a pass or a
    // dialog that went by the trial's 8 samples instead would give different limits.
    data->getMEGRecordInfoqv()->samplesPerTrial = 8;
    for (int t = 0; t < trials; ++t) {
      auto* added = new CMDTrialqv();
      EXPECT_EQ(added->allocateChannels(1), 1);
      EXPECT_EQ(added->getChannel(0)->initData(8, true), 1);
      EXPECT_EQ(data->addTrial(added, 0), 1);
      CMDTrialqv* trial = data->getTrialqv(t);
      // An ASSERT is not possible in a constructor; the failure is recorded and the return keeps
      // the null pointer from being used.
      if (!trial) {
        ADD_FAILURE() << "trial " << t;
        return;
      }
      CSpctmChnlqv* s = trial->getChannel(0)->getSpctmChnlA(true);
      EXPECT_EQ(s->initSpctmSpace(golden::kT, kF, 1, 1, 1), 1);
      for (int p = 0; p < 4; ++p)
        for (INT64 r = 0; r < golden::kT; ++r) {
          s->getSpctmDataPtr(p)[r * kF] = p == 3 ? 0.25 : golden::kInput[r];
          s->getSpctmDataPtr(p)[r * kF + 1] = p == 3 ? 0.25 : -golden::kInput[r];
        }
      CSpctmTrialqv* h = trial->getSpctmTrialA(true);
      h->m_timePt = golden::kT;
      h->m_freqPt = kF;
      // Sets the rate of the rows: 1000 Hz with a step of 2 samples gives 500 Hz.
      h->m_timeStep = golden::kStep;
      h->m_cmptMode = accumulated;
    }
    // Leaves trial 0 as the current one after the loop has fetched them all.
    data->getTrialqv(0);
  }
  Values column(int trial, int part, int f) {
    const double* p = data->getTrialqv(trial)->getChannel(0)->getSpctmChnlA(false)->getSpctmDataPtr(part);
    Values v;
    for (INT64 r = 0; r < golden::kT; ++r) v.push_back(p[r * kF + f]);
    return v;
  }
};

TEST(SpctmFilterButterworth, MatchesSosfiltfiltAtTheRowRate) {
  // Each case runs a single stage, so a deviation points to that stage.
  const struct {
    const char* name;
    bool low;
    const double* want;
  } cases[] = {{"low pass", true, golden::kLowPass}, {"high pass", false, golden::kHighPass}};
  for (const auto& k : cases) {
    Dataset d(1);
    CMEGSpctmFilterqv filter;
    CFilterDcLtSettingqv& s = filter.m_setting;
    // 1 selects the Butterworth filter; with 0 the same switches would run moving averages.
    s.filterAlgorithm = 1;
    s.lowPassOn = k.low;
    s.lowPassHz = golden::kLowPassHz;
    s.highPassOn = !k.low;
    s.highPassHz = golden::kHighPassHz;
    s.bandPassOn = s.notchOn = s.powerNoiseOn = 0;
    s.dcOffsetAfter = 0;
    s.loadRawData = 0;
    ASSERT_EQ(filter.filterOffsetMEGData(d.data, 0), 1) << k.name;
    // Interior only: the two implementations extend the record's ends differently.
    for (int part : {0, 1, 2}) {
      const Values got = d.column(0, part, 0), neg = d.column(0, part, 1);
      double worst = 0;
      // Leaves out 100 rows at each end and compares the 200 in between.
      for (int r = 100; r < golden::kT - 100; ++r) {
        worst = std::max(worst, std::fabs(got[r] - k.want[r]));
        // Tighter than the comparison with the golden values, since both columns come from the
        // same filter and differ only in sign.
        EXPECT_NEAR(neg[r], -got[r], 1e-12);
      }
      // The tolerance leaves room for rounding between two separate implementations of the
      // recursive filter.
      EXPECT_LT(worst, 1e-9) << k.name << " part " << part;
    }
    EXPECT_EQ(d.column(0, 3, 0), Values(golden::kT, 0.25)) << k.name << ": phase";
    // A pass stores its settings in the dataset, which is where Get Data in the dialogs reads them
    // from.
    EXPECT_EQ(d.data->getFilterDcLtSettingqv()->lowPassOn, s.lowPassOn) << "settings kept by the dataset";
  }
}

TEST(SpctmFilterButterworth, AccumulatedSpectraAndOtherAlgorithmsRefused) {
  testsupport::MessageBoxRecorder boxes;
  Dataset d(1, 1);
  CMEGSpctmFilterqv filter;
  filter.m_setting.filterAlgorithm = 1;
  filter.m_setting.lowPassOn = 1;
  filter.m_setting.lowPassHz = 40;
  // The stage itself is valid, so the refusal can come only from the accumulated spectra, and the
  // data must be as before.
  EXPECT_EQ(filter.filterOffsetMEGData(d.data, 0), 0);
  EXPECT_EQ(d.column(0, 0, 0), Values(golden::kInput, golden::kInput + golden::kT));
  // The moving average is refused in the same way, so the check does not depend on the algorithm.
  // Each refused pass shows one message, two in total.
  filter.m_setting.filterAlgorithm = 0;
  EXPECT_EQ(filter.filterOffsetMEGData(d.data, 0), 0);
  EXPECT_EQ(boxes.texts().size(), 2u);
  EXPECT_EQ(filter.getCurrentFilterName(), CString("Basic"));
  // A number without a filter gives the name "Error" rather than that of some other filter.
  filter.m_setting.filterAlgorithm = 7;
  EXPECT_EQ(filter.getCurrentFilterName(), CString("Error"));
}

TEST(SpctmFilterButterworth, PowerLineSlotsAndHarmonics) {
  CMEGSpctmFilterqv filter;
  CFilterDcLtSettingqv& s = filter.m_setting;
  // The design refuses to run without time points, so they are set although the checks below do
  // not use them.
  s.totalSamples = 500;
  s.lowPassOn = s.highPassOn = s.bandPassOn = s.notchOn = 0;
  s.powerNoiseOn = 1;
  s.powerLineWidthHz = 4;
  // Choice 0 takes 60 Hz and choice 1 takes 50 Hz, both ignoring the typed centre of 47; choice 2
  // uses it. The harmonics are held between 1 and 4: 60 becomes 4, 0 becomes 1, and 2 stays.
  const struct {
    int choice;
    double centre;
    int harmonics;
    double base;
    int applied;
  } cases[] = {{0, 47, 60, 60, 4}, {1, 47, 2, 50, 2}, {2, 47, 0, 47, 1}};
  for (const auto& k : cases) {
    s.powerLineChoice = k.choice;
    s.powerLineHz = k.centre;
    s.powerHarmonics = k.harmonics;
    filter.setCheckButterworthFilterCoeff(1000);
    // The limited number is written back to the settings, so a dialog or dataset that reads them
    // gets the number really used.
    EXPECT_EQ(s.powerHarmonics, k.applied);
    const filter_iirspec* slots = filter.m_butterworth.getFilterCoeffPt();
    int on = 0;
    // All other stages are off, so the enabled slots are the power line's alone, one for each
    // harmonic.
    for (int i = 0; i < CDigitFiltCoefMak01Butterworth::kSlots; ++i) on += slots[i].enabled ? 1 : 0;
    EXPECT_EQ(on, k.applied) << k.choice;
    // Slot 4 holds the base frequency, with half the width on either side: 60 Hz and a width of 4
    // give 58 to 62.
    EXPECT_DOUBLE_EQ(slots[4].freqLow, k.base - 2);
    EXPECT_DOUBLE_EQ(slots[4].freqHigh, k.base + 2);
  }
}

// The design needs the time points as well as the rate.
TEST(SpctmFilterButterworth, DesignRefusedWithoutTimePoints) {
  testsupport::MessageBoxRecorder boxes;
  CMEGSpctmFilterqv filter;
  // The stage and the rate are valid, which leaves the missing time points as the one reason to
  // refuse.
  filter.m_setting.lowPassOn = 1;
  filter.m_setting.lowPassHz = 40;
  filter.m_setting.totalSamples = 0;
  EXPECT_EQ(filter.setCheckButterworthFilterCoeff(1000), 0);
  ASSERT_EQ(boxes.texts().size(), 1u);
  EXPECT_EQ(boxes.texts()[0], CString("Please setup the filter parameters first!"));
  // The same filter is used again: a refusal must not leave it in a state that blocks a later
  // design.
  filter.m_setting.totalSamples = 500;
  EXPECT_EQ(filter.setCheckButterworthFilterCoeff(1000), 1);
}

// A DC range that clamping leaves empty ends the filtering pass, but not the offset pass: that
// trial stays unoffset, its summed spectra are still computed and the pass goes on.
TEST(SpctmFilterPass, AnEmptyDcRangeEndsOnlyTheFilteringPass) {
  // Both runs have the same data and settings and differ just in the call, so the results show how
  // each pass treats the failed offset.
  for (bool filtering : {true, false}) {
    SCOPED_TRACE(filtering ? "filter and offset" : "offset");
    Dataset d(2);
    CMEGSpctmFilterqv filter;
    CFilterDcLtSettingqv& s = filter.m_setting;
    s.filterAlgorithm = 1;
    s.lowPassOn = 1;
    s.lowPassHz = 40;
    s.highPassOn = s.bandPassOn = s.notchOn = s.powerNoiseOn = 0;
    s.loadRawData = 0;
    s.dcOffsetAfter = 1;
    s.offsetBaseRange = 1;
    // The rows run from 0 to kT - 1, so this range lies wholly behind them and nothing is left
    // once it is cut to the data.
    s.rangeStartSample = golden::kT + 5;
    s.rangeEndSample = golden::kT + 9;
    // The 1 asks for all trials, which is what lets the offset pass go on after the first one
    // fails.
    const int rc = filtering ? filter.filterOffsetMEGData(d.data, 1) : filter.offsetMEGData(d.data, 1);
    EXPECT_EQ(rc, filtering ? 0 : 1);
    CSpctmTrialqv* h = d.data->getTrialqv(0)->getSpctmTrialA(false);
    // Each step may give null when nothing was computed; a null counts as not summed, which is the
    // expected result of the filtering pass.
    CSumChnlSpctmDataqv* sum = h ? h->getSumChnlSpctmData(0) : nullptr;
    const bool summed = sum && sum->m_pPlane[CSumChnlSpctmData::kMean];
    EXPECT_EQ(summed, !filtering) << "the summed spectra of the first trial";
  }
}

TEST(SpctmFilterPass, CurrentOrAllTrialsAndDcOffset) {
  for (int all : {0, 1}) {
    // A new dataset for each run, because the pass changes the spectra in place.
    Dataset d(2);
    CMEGSpctmFilterqv filter;
    filter.m_setting.filterAlgorithm = 1;
    filter.m_setting.lowPassOn = 1;
    filter.m_setting.lowPassHz = 40;
    filter.m_setting.highPassOn = filter.m_setting.bandPassOn = filter.m_setting.notchOn = 0;
    filter.m_setting.powerNoiseOn = 0;
    filter.m_setting.dcOffsetAfter = 1;
    filter.m_setting.offsetBaseRange = 0;
    filter.m_pDataSetList = &d.list;
    // Takes the dataset, its current trial and the trial's spectra from the list into the filter.
    // Without it the pointers checked after the pass would not have been set beforehand.
    ASSERT_EQ(filter.updateMEGData(), 1);
    ASSERT_EQ(filter.filterOffsetMEGData(d.data, all), 1);
    // The pass over the trials leaves the trial current before it current, and the filter holds
    // it and its spectra.
    EXPECT_TRUE(heldtrial::isCurrentTrial(*d.data, filter.m_pTrial, 0));
    EXPECT_EQ(filter.m_pSpctmTrial, d.data->getTrialqv(0)->getSpctmTrialA(false));
    for (int t = 0; t < 2; ++t) {
      const Values v = d.column(t, 0, 0);
      double mean = 0;
      for (double x : v) mean += x / golden::kT;
      // Trial 0 is the current one and is processed in both runs; trial 1 changes only when all
      // are asked for.
      if (t == 0 || all) {
        EXPECT_NEAR(mean, 0, 1e-9) << "trial " << t << " offset removed";
      } else {
        // Exact comparison: a trial outside the pass must not be rewritten, not even with rounding
        // differences.
        EXPECT_EQ(v, Values(golden::kInput, golden::kInput + golden::kT)) << "only the current trial";
      }
    }
  }
}

}  // namespace

namespace {

using D = CDlgMEGSpctmFilterButterworthSet;

TEST(DlgMEGSpctmFilterButterworthSet, StartFiltersWithTheTypedSettings) {
  Dataset d(1);
  CMEGSpctmPostPrcsFaceqv face;
  ASSERT_EQ(face.doFilterStd(&d.list, nullptr), 1);
  D& dlg = *face.m_pFilter->m_pDlgButterworth;
  // All switches are set here, since the dialog opens with whatever settings the filter holds and
  // another stage would change the output.
  testsupport::setChecked(dlg, D::IDC_LOW_PASS, 1);
  testsupport::setChecked(dlg, D::IDC_HIGH_PASS, 0);
  testsupport::setChecked(dlg, D::IDC_BAND_PASS, 0);
  testsupport::setChecked(dlg, D::IDC_NOTCH, 0);
  testsupport::setChecked(dlg, D::IDC_POWER, 0);
  testsupport::setChecked(dlg, D::IDC_DC, 0);
  testsupport::setChecked(dlg, D::IDC_LOAD_RAW, 0);
  testsupport::typeInto(dlg, D::IDC_LOW_HZ, "40");
  testsupport::clickButton(dlg, D::IDC_START);
  const Values got = d.column(0, 0, 0);
  for (int r = 100; r < golden::kT - 100; ++r) EXPECT_NEAR(got[r], golden::kLowPass[r], 1e-9) << r;
  // Start carries the typed edge through the filter's settings into those the dataset keeps.
  EXPECT_EQ(d.data->getFilterDcLtSettingqv()->lowPassHz, 40);
  EXPECT_EQ(d.data->getFilterDcLtSettingqv()->filterAlgorithm, 1);
  // The claim on the dataset has to be released after a successful run as well, or the next Start
  // would be refused.
  EXPECT_EQ(d.data->getProcessing(), 0);
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Filtering has been done!"));
}

TEST(DlgMEGSpctmFilterButterworthSet, RefusedWhileTheDatasetIsProcessing) {
  testsupport::MessageBoxRecorder boxes;
  Dataset d(1);
  CMEGSpctmPostPrcsFaceqv face;
  face.doFilterStd(&d.list, nullptr);
  D& dlg = *face.m_pFilter->m_pDlgButterworth;
  testsupport::setChecked(dlg, D::IDC_LOW_PASS, 1);
  testsupport::typeInto(dlg, D::IDC_LOW_HZ, "40");
  // Marks the dataset as busy after the dialog has opened, so that it is Start that meets the
  // flag.
  d.data->setProcessing(1);
  testsupport::clickButton(dlg, D::IDC_START);
  EXPECT_EQ(d.column(0, 0, 0), Values(golden::kInput, golden::kInput + golden::kT));
  EXPECT_EQ(boxes.texts().size(), 1u);
}

TEST(DlgMEGSpctmFilterButterworthSet, LimitsOfTheRowRateDesignAndGetData) {
  Dataset d(1);
  CMEGSpctmPostPrcsFaceqv face;
  // Fetched before the dialog is shown. It is the filter the face uses later, so the values set
  // here are the ones the dialog opens with.
  CMEGSpctmFilterqv* filter = face._01checkInitMEGFilter();
  // Rows at 1000 Hz / 2: frequencies 0.05 to 250 Hz, widths 0.25 to 250 Hz.
  filter->m_setting.lowPassHz = 900;
  filter->m_setting.highPassHz = 0.001;
  filter->m_setting.powerLineWidthHz = 0.01;
  filter->m_setting.rangeStartSample = -3;
  filter->m_setting.rangeEndSample = 0;
  ASSERT_EQ(face.doFilterStd(&d.list, nullptr), 1);
  D& dlg = *face.m_pFilter->m_pDlgButterworth;
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_LOW_HZ), "250");
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_HIGH_HZ), "0.05");
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_POWER_WIDTH), "0.25");
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_LOW_STATIC), "250.000000 Hz");
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_HIGH_STATIC), "0.050000 Hz");
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_BEGIN_STATIC), "0 Point");
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_END_STATIC), "399 Point");
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_RANGE_BEGIN), "0");
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_RANGE_END), "0") << "an end of 0 stays";
  // Design holds what was typed within the limits; the notch's high edge is held as a width.
  testsupport::typeInto(dlg, D::IDC_BAND_HIGH, "400");
  // 0.1 would be a valid frequency, being above 0.05. It comes back as 0.25 because this edit has
  // the lower limit of a width.
  testsupport::typeInto(dlg, D::IDC_NOTCH_HIGH, "0.1");
  testsupport::clickButton(dlg, D::IDC_DESIGN);
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_BAND_HIGH), "250");
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_NOTCH_HIGH), "0.25");
  // Get Data: the settings the dataset keeps, a positive end shown as the last time point.
  CFilterDcLtSettingqv* kept = d.data->getFilterDcLtSettingqv();
  // Written straight into the dataset's settings; the dialog has to read them from there and set
  // its buttons as well as its edits.
  kept->highPassOn = 1;
  kept->highPassHz = 12.5;
  kept->powerLineChoice = 1;
  kept->offsetBaseRange = 1;
  kept->rangeEndSample = 42;
  testsupport::clickButton(dlg, D::IDC_GET_DATA);
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_HIGH_HZ), "12.5");
  EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_50HZ), 1);
  EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_RANGE), 1);
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_RANGE_END), "399");
  // Follows a kept choice of 50 Hz, so the click has to change the centre shown and not just the
  // button.
  testsupport::clickButton(dlg, D::IDC_60HZ);
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_POWER_CENTRE), "60");
}

TEST(DlgMEGSpctmFilterButterworthSet, AFailedDesignStillRemovesTheOffsetWhenAsked) {
  for (int dc : {1, 0}) {
    Dataset d(1);
    CMEGSpctmPostPrcsFaceqv face;
    face.doFilterStd(&d.list, nullptr);
    D& dlg = *face.m_pFilter->m_pDlgButterworth;
    // With all five stages off the design has nothing to build and fails, which is the condition
    // both runs need.
    for (int id : {D::IDC_LOW_PASS, D::IDC_HIGH_PASS, D::IDC_BAND_PASS, D::IDC_NOTCH, D::IDC_POWER})
      testsupport::setChecked(dlg, id, 0);
    testsupport::setChecked(dlg, D::IDC_DC, dc);
    testsupport::setChecked(dlg, D::IDC_WHOLE_TRIAL, 1);
    testsupport::setChecked(dlg, D::IDC_LOAD_RAW, 0);
    testsupport::clickButton(dlg, D::IDC_START);
    double mean = 0;
    for (double x : golden::kInput) mean += x / golden::kT;
    const Values got = d.column(0, 0, 0);
    // Every 41st row, from 0 to 369. With the offset switched on each row is lower by the input's
    // mean; with it off the rows are unchanged, so the failed design has not filtered anything.
    for (int r = 0; r < golden::kT; r += 41)
      EXPECT_NEAR(got[r], golden::kInput[r] - (dc ? mean : 0.0), 1e-12) << "DC " << dc << " row " << r;
    // Holds for both runs: the claim has to be given back even when the design fails and nothing
    // is done.
    EXPECT_EQ(d.data->getProcessing(), 0);
  }
}

}  // namespace
