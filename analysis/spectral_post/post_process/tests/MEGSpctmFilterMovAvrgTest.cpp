// Tests of the moving-average ("Basic") path of the spectral filter chain and its dialog: the
// filtering along time against NumPy's uniform moving averages at the rows' own rate
// (SpctmMovAvrgGoldens.inc), the defaults, stages the designer refuses, and the dialog's
// refresh, Start, Design, Default and Get Data.
#include "analysis/spectral_post/post_process/MEGSpctmFilter.h"

#include "afxui/Document.h"
#include "afxui/DialogTemplate.h"
#include "analysis/spectral_post/post_process/DlgMEGSpctmFilterButterworthSet.h"
#include "analysis/spectral_post/post_process/DlgMEGSpctmFilterMovAvrgSet.h"
#include "analysis/spectral_post/post_process/MEGSpctmPostPrcsFace.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

namespace golden {
#include "analysis/spectral_post/post_process/tests/SpctmMovAvrgGoldens.inc"
}

using Values = std::vector<double>;
using testsupport::clickButton;
using testsupport::setChecked;
using testsupport::textOf;
using testsupport::typeInto;
using D = CDlgMEGSpctmFilterMovAvrgSet;
// Columns in a row. A part is stored row after row, so the value of row r and column f is at r *
// kF + f.
constexpr INT64 kF = 2;

// `trials` trials of one channel whose spectra have time step kStep; column 0 of every part
// holds the golden input, column 1 its negative; phase 0.25.
struct Dataset {
  // Members are destroyed in reverse order, so the directory outlives the document that has its
  // path in it and the list that was given the dataset.
  testsupport::TempDir dir;
  CDocument doc;
  CArrayMEDataSetqv list;
  // Handed to the list in the constructor; the fixture itself does not delete it.
  CMEGDataqv* data = new CMEGDataqv();
  // Builds a dataset ready to filter: the document and the rates first, then the trials, each with
  // its spectra and a header that matches them.
  explicit Dataset(int trials) {
    doc.SetPathName(dir.file("Run1.meg"), false);
    list.addNewData(data);
    list.setCurrentSession(0);
    EXPECT_EQ(data->setDocument(&doc, true), 1);
    data->getMEGRecordInfoqv()->sampleRate = golden::kRate;
    data->getMEGRecordInfoqv()->orgSampleRate = golden::kRate;
    // Each row stands for kStep samples, so kT rows cover exactly one trial.
    data->getMEGRecordInfoqv()->samplesPerTrial = golden::kT * golden::kStep;
    for (int t = 0; t < trials; ++t) {
      auto* added = new CMDTrialqv();
      EXPECT_EQ(added->allocateChannels(1), 1);
      EXPECT_EQ(added->getChannel(0)->initData(8, true), 1);
      EXPECT_EQ(data->addTrial(added, 0), 1);
      // The spectra go into the trial the dataset hands back by index, not through the pointer
      // given to addTrial.
      CMDTrialqv* trial = data->getTrialqv(t);
      // The ASSERT macros cannot be used in a constructor, so a missing trial is reported by hand
      // and the return avoids dereferencing null. The test body still runs, on a dataset with
      // fewer trials.
      if (!trial) {
        ADD_FAILURE() << "trial " << t;
        return;
      }
      CSpctmChnlqv* s = trial->getChannel(0)->getSpctmChnlA(true);
      EXPECT_EQ(s->initSpctmSpace(golden::kT, kF, 1, 1, 1), 1);
      // Parts 0 to 2 are the ones the filter has to change. Part 3 is the phase and gets a
      // constant, so that any change to it shows up in an exact comparison.
      for (int p = 0; p < 4; ++p)
        for (INT64 r = 0; r < golden::kT; ++r) {
          s->getSpctmDataPtr(p)[r * kF] = p == 3 ? 0.25 : golden::kInput[r];
          s->getSpctmDataPtr(p)[r * kF + 1] = p == 3 ? 0.25 : -golden::kInput[r];
        }
      // The header repeats the size given to initSpctmSpace and adds the time step. The rate of
      // the rows comes from that step: golden::kRate / golden::kStep, which is 500 Hz here.
      CSpctmTrialqv* h = trial->getSpctmTrialA(true);
      h->m_timePt = golden::kT;
      h->m_freqPt = kF;
      h->m_timeStep = golden::kStep;
    }
    // The loop fetched the last trial last; fetching trial 0 again makes it the one that passes
    // over the current trial work on.
    data->getTrialqv(0);
  }
  // Copies one column of one part out of the interleaved rows, so a result taken before a later
  // pass does not change with it.
  Values column(int trial, int part, int f) {
    const double* p = data->getTrialqv(trial)->getChannel(0)->getSpctmChnlA(false)->getSpctmDataPtr(part);
    Values v;
    for (INT64 r = 0; r < golden::kT; ++r) v.push_back(p[r * kF + f]);
    return v;
  }
};

// One golden run. An edge of 0 in low, high or notchLow means that the stage is off; margin is the
// number of rows left out of the comparison at each end; want points to kT values.
struct Case {
  const char* name;
  double low, high, notchLow, notchHigh;
  int order, repetition, margin;
  const double* want;
};

// Builds the names of the golden constants from one stem: kLow50 reads golden::kLow50Low,
// golden::kLow50High and so on, and the array golden::kLow50 itself as the wanted output. A new
// case therefore needs all seven constants and the array in the golden file, with 0 for the edges
// of stages it does not use.
#define MOVAVG_CASE(n) \
  Case { #n, golden::n##Low, golden::n##High, golden::n##NotchLow, golden::n##NotchHigh, golden::n##Order, \
         golden::n##Repetition, golden::n##Margin, golden::n }

// The order matters for the first entry: the test of the single passes takes kCases[0], a plain
// low pass.
const Case kCases[] = {MOVAVG_CASE(kLow50), MOVAVG_CASE(kLow50High10Twice), MOVAVG_CASE(kLow50Order2),
                       MOVAVG_CASE(kNotch55to65)};

// Turns a case into filter settings. The rate is left out on purpose of the comparison: the filter
// has to find it from the rows, which the first test checks.
void setStages(CFilterDcLtSettingqv& s, const Case& k) {
  // Algorithm 0 is the moving average, the one getCurrentFilterName calls "Basic"; 1 is
  // Butterworth.
  s.filterAlgorithm = 0;
  s.lowPassOn = k.low > 0;
  s.lowPassHz = k.low;
  s.highPassOn = k.high > 0;
  s.highPassHz = k.high;
  s.bandPassOn = 0;
  s.notchOn = k.notchLow > 0;
  s.notchLowHz = k.notchLow;
  s.notchHighHz = k.notchHigh;
  s.powerNoiseOn = 0;
  s.filterOrder = k.order;
  s.movAvgRepeat = k.repetition;
  // Removing the offset would shift the output away from the golden values, and a raw reload would
  // not be a test of the spectra the fixture wrote, so both are off.
  s.dcOffsetAfter = 0;
  s.loadRawData = 0;
}

// Interior only: the windows reach past the record's ends within the margin.
void expectInterior(Dataset& d, const Case& k, const std::string& what) {
  // The three filtered parts hold the same input, so each has to give the same golden output.
  for (int part : {0, 1, 2}) {
    const Values got = d.column(0, part, 0), neg = d.column(0, part, 1);
    double worst = 0;
    for (int r = k.margin; r < golden::kT - k.margin; ++r) {
      worst = std::max(worst, std::fabs(got[r] - k.want[r]));
      // A moving average is linear, so the negated column must come out as the negated result.
      // This fails if the filter mixes neighbouring columns or runs along the row instead of along
      // time.
      EXPECT_NEAR(neg[r], -got[r], 1e-12);
    }
    // The largest deviation is tested once per part, so a wrong filter gives one message here
    // instead of one for each row.
    EXPECT_LT(worst, 1e-12) << what << " " << k.name << " part " << part;
  }
  // Compared exactly and over the full length, ends included, because the phase must not pass
  // through the filter at all.
  EXPECT_EQ(d.column(0, 3, 0), Values(golden::kT, 0.25)) << what << " " << k.name << ": phase";
}

TEST(SpctmFilterMovingAverage, MatchesNumpyAtTheRowRate) {
  for (const Case& k : kCases) {
    // The filter works in place, so each case needs a fresh dataset; a second pass over the same
    // one would filter the output of the first.
    Dataset d(1);
    CMEGSpctmFilterqv filter;
    setStages(filter.m_setting, k);
    // The second argument chooses the trials: 0 is the current trial, 1 is all of them.
    ASSERT_EQ(filter.filterOffsetMEGData(d.data, 0), 1) << k.name;
    expectInterior(d, k, "pass");
    // setStages did not set this rate. Had the filter used the dataset's rate instead of the
    // rows', the windows would have had the wrong length.
    EXPECT_DOUBLE_EQ(filter.m_setting.sampleRateHz, golden::kRate / golden::kStep) << "rows' own rate";
    EXPECT_EQ(d.data->getFilterDcLtSettingqv()->filterAlgorithm, 0) << "settings kept by the dataset";
  }
}

TEST(SpctmFilterMovingAverage, DefaultsAndRefusedStages) {
  testsupport::MessageBoxRecorder boxes;
  CMEGSpctmFilterqv filter;
  CFilterDcLtSettingqv& s = filter.m_setting;
  // Without a rate neither the defaults nor the design can be worked out: both calls answer 0 and
  // each shows the same message, which makes the first two texts expected at the end.
  s.sampleRateHz = 0;
  EXPECT_EQ(filter.initFilter4MoveAvrgFilter(), 0);
  EXPECT_EQ(filter.setComputeCoefMoveAvrg(), 0);
  // The rate and the number of points have to be in place before the defaults are asked for. With
  // 500 Hz and 400 points the low pass comes out at 125 Hz, a quarter of the rate, and the high
  // pass at 5 Hz, four times the step 500 / 400 = 1.25 Hz.
  s.sampleRateHz = 500;
  s.totalSamples = 400;
  ASSERT_EQ(filter.initFilter4MoveAvrgFilter(), 1);
  EXPECT_EQ(s.lowPassOn, 1);
  EXPECT_DOUBLE_EQ(s.lowPassHz, 125);
  EXPECT_DOUBLE_EQ(s.highPassHz, 5);
  // The three switches are summed, so one check covers them all: the sum is 0 only when each is
  // off.
  EXPECT_EQ(s.bandPassOn + s.notchOn + s.powerNoiseOn, 0);
  EXPECT_DOUBLE_EQ(s.notchLowHz, 55);
  EXPECT_DOUBLE_EQ(s.notchHighHz, 65);
  EXPECT_DOUBLE_EQ(s.powerLineWidthHz, 6);
  EXPECT_EQ(s.powerHarmonics, 3);
  EXPECT_EQ(s.filterOrder, 1);
  EXPECT_EQ(s.movAvgRepeat, 2);
  EXPECT_EQ(filter.setComputeCoefMoveAvrg(), 2);
  // A band whose edges are in the wrong order is refused and switched off; the rest still runs.
  s.bandPassOn = 1;
  s.bandPassLowHz = 40;
  s.bandPassHighHz = 20;
  // The answer is the same 2 as before the band was added, so a refused stage does not make the
  // design fail.
  EXPECT_EQ(filter.setComputeCoefMoveAvrg(), 2);
  // The refusal has to reach both places, the settings and the designer's own copy; if they
  // differed, the settings would claim a stage that the filter does not run.
  EXPECT_EQ(s.bandPassOn, 0);
  EXPECT_EQ(filter.m_movAvrg.bandPassOn, 0);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Please setup the filter parameters first!",
                                                 "Please setup the filter parameters first!",
                                                 "Band pass filtering error: high edge must be larger than the low edge!"}));
}

TEST(DlgMEGSpctmFilterMovAvrgSet, WithoutSpectraKeepsItsOwnValues) {
  testsupport::MessageBoxRecorder boxes;
  testsupport::TempDir dir;
  CArrayMEDataSetqv list;
  CMEGSpctmPostPrcsFaceqv face;
  // The list is empty, so there is nothing to filter. The dialog is created all the same, which is
  // why it can be read below in spite of the answer 0.
  EXPECT_EQ(face.doFilterBasic(&list, nullptr), 0);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{"Is there any spectral data?!"});
  // The reference is good as long as face lives: the face deletes its filter, and the filter
  // destroys its dialogs.
  D& dlg = *face.m_pFilter->m_pDlgBasic;
  // These are the values the dialog starts with, not those worked out from a rate: the low pass
  // shows 100 here, but 125 once Default is pressed on rows at 500 Hz.
  EXPECT_EQ(textOf(dlg, D::IDC_LOW_HZ), "100");
  EXPECT_EQ(textOf(dlg, D::IDC_HIGH_HZ), "1");
  EXPECT_EQ(textOf(dlg, D::IDC_BAND_LOW), "1.25");
  EXPECT_EQ(textOf(dlg, D::IDC_ORDER), "40");
  EXPECT_EQ(textOf(dlg, D::IDC_TRANSITION), "10");
  EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_LOAD_RAW), 1);
}

TEST(DlgMEGSpctmFilterMovAvrgSet, StartFiltersWithTheTypedSettings) {
  for (const Case& k : kCases) {
    Dataset d(1);
    CMEGSpctmPostPrcsFaceqv face;
    // The Basic entry answers 0 though its dialog shows the spectra.
    ASSERT_EQ(face.doFilterBasic(&d.list, nullptr), 0);
    D& dlg = *face.m_pFilter->m_pDlgBasic;
    CString caption;
    dlg.GetWindowText(caption);
    // Rate and points are those of the rows: 500 Hz and 400 points, not the dataset's samples.
    EXPECT_EQ(caption, "Basic Filter for data: Sampling Rate =500.0 Points=400");
    // Both limits follow from the rows: 250 Hz is half of their 500 Hz, and 2.5 Hz is twice the
    // step 500 / 400 = 1.25 Hz.
    EXPECT_EQ(textOf(dlg, D::IDC_LOW_STATIC), ">= 250.0 Hz");
    EXPECT_EQ(textOf(dlg, D::IDC_HIGH_STATIC), "<= 2.5 Hz");
    // The switches are set in every case, on or off, because the dialog opens with the low pass
    // already on and a case without one would otherwise run it.
    setChecked(dlg, D::IDC_LOW_PASS, k.low > 0);
    setChecked(dlg, D::IDC_HIGH_PASS, k.high > 0);
    setChecked(dlg, D::IDC_NOTCH, k.notchLow > 0);
    // An edge is typed only for a stage that is on; for the others the case holds 0, which is no
    // usable edge. to_string writes six decimals, for example "50.000000", and the dialog has to
    // read that back as 50.
    if (k.low > 0) typeInto(dlg, D::IDC_LOW_HZ, std::to_string(k.low).c_str());
    if (k.high > 0) typeInto(dlg, D::IDC_HIGH_HZ, std::to_string(k.high).c_str());
    if (k.notchLow > 0) {
      typeInto(dlg, D::IDC_NOTCH_LOW, std::to_string(k.notchLow).c_str());
      typeInto(dlg, D::IDC_NOTCH_HIGH, std::to_string(k.notchHigh).c_str());
    }
    typeInto(dlg, D::IDC_ORDER, std::to_string(k.order).c_str());
    typeInto(dlg, D::IDC_REPETITION, std::to_string(k.repetition).c_str());
    // Same reasons as in setStages: the golden values have no offset removed, and the spectra to
    // filter are those already in memory.
    setChecked(dlg, D::IDC_DC, 0);
    setChecked(dlg, D::IDC_LOAD_RAW, 0);
    clickButton(dlg, D::IDC_START);
    expectInterior(d, k, "dialog");
    dlg.GetWindowText(caption);
    EXPECT_EQ(caption, "Filtering has been done!");
    // Start claims the dataset while it works; a claim left behind would make the next Start
    // refuse.
    EXPECT_EQ(d.data->getProcessing(), 0);
  }
}

TEST(DlgMEGSpctmFilterMovAvrgSet, RefusedWhileTheDatasetIsProcessing) {
  testsupport::MessageBoxRecorder boxes;
  Dataset d(1);
  CMEGSpctmPostPrcsFaceqv face;
  face.doFilterBasic(&d.list, nullptr);
  setChecked(*face.m_pFilter->m_pDlgBasic, D::IDC_LOAD_RAW, 0);
  // The claim stands for another process at work on the dataset. It is taken after the dialog has
  // opened, so Start itself has to check for it.
  ASSERT_TRUE(d.data->claimProcessing());
  clickButton(*face.m_pFilter->m_pDlgBasic, D::IDC_START);
  // Compared exactly: a refused Start must not have touched a single row.
  EXPECT_EQ(d.column(0, 0, 0), Values(golden::kInput, golden::kInput + golden::kT));
  EXPECT_EQ(boxes.texts(), std::vector<CString>{"MEG data processing in progress..."});
  // The claim belongs to someone else, so the refused Start must leave it in place; releasing it
  // would let a second process in.
  EXPECT_EQ(d.data->getProcessing(), 1);
}

TEST(DlgMEGSpctmFilterMovAvrgSet, DesignDefaultAndGetData) {
  testsupport::MessageBoxRecorder boxes;
  Dataset d(1);
  CMEGSpctmPostPrcsFaceqv face;
  face.doFilterBasic(&d.list, nullptr);
  D& dlg = *face.m_pFilter->m_pDlgBasic;
  // Design designs the filter's settings, those the last Start or Exit applied: a band typed in
  // the wrong order is not seen until Exit applies it, and the design then switches it off in
  // the filter while the dialog keeps showing what was typed.
  setChecked(dlg, D::IDC_BAND_PASS, 1);
  typeInto(dlg, D::IDC_BAND_LOW, "40");
  typeInto(dlg, D::IDC_BAND_HIGH, "20");
  clickButton(dlg, D::IDC_DESIGN);
  // No message although a reversed band is on the screen: the design ran on the filter's settings,
  // where the band is still off.
  EXPECT_TRUE(boxes.texts().empty());
  EXPECT_EQ(face.m_pFilter->m_setting.bandPassOn, 0);
  EXPECT_EQ(face.m_pFilter->m_setting.lowPassOn, 1);
  // IDOK is the dialog's Exit. It copies the controls into the filter's settings as they are,
  // without checking the order of the edges; the check comes with the design.
  clickButton(dlg, IDOK);
  EXPECT_EQ(face.m_pFilter->m_setting.bandPassOn, 1);
  clickButton(dlg, D::IDC_DESIGN);
  EXPECT_EQ(face.m_pFilter->m_setting.bandPassOn, 0);
  EXPECT_EQ(face.m_pFilter->m_setting.lowPassOn, 1);
  // The dialog and the filter now disagree about the band, and the next Start or Exit would apply
  // what the dialog shows.
  EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_BAND_PASS), 1);
  EXPECT_EQ(textOf(dlg, D::IDC_BAND_LOW), "40");
  // Default: the range ends at the dataset's last sample of a trial.
  clickButton(dlg, D::IDC_DEFAULT);
  // Default takes its values from the rows but does not match initFilter4MoveAvrgFilter
  // throughout: the low pass is 125 in both, while the high pass is 1.25 instead of 5 and the
  // power line width 5 instead of 6.
  EXPECT_EQ(textOf(dlg, D::IDC_LOW_HZ), "125");
  EXPECT_EQ(textOf(dlg, D::IDC_HIGH_HZ), "1.25");
  // This end counts samples of the trial, not rows, and is inclusive, hence the product less one.
  EXPECT_EQ(textOf(dlg, D::IDC_RANGE_END), std::to_string(golden::kT * golden::kStep - 1).c_str());
  EXPECT_EQ(textOf(dlg, D::IDC_POWER_WIDTH), "5");
  // Get Data: the settings the dataset keeps.
  CFilterDcLtSettingqv* kept = d.data->getFilterDcLtSettingqv();
  // Changed directly in the object the dataset keeps, so the dialog can show these values only by
  // reading them from there.
  kept->lowPassOn = 0;
  kept->highPassOn = 1;
  kept->highPassHz = 7.5;
  kept->rangeEndSample = 42;
  clickButton(dlg, D::IDC_GET_DATA);
  EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_LOW_PASS), 0);
  EXPECT_EQ(textOf(dlg, D::IDC_HIGH_HZ), "7.5");
  // The kept end is shown as it is; the Butterworth dialog shows the last time point for a
  // positive end.
  EXPECT_EQ(textOf(dlg, D::IDC_RANGE_END), "42");
  // One message for the whole test: it comes from the second Design, and neither Default nor Get
  // Data adds another.
  EXPECT_EQ(boxes.texts(),
            std::vector<CString>{"Band pass filtering error: high edge must be larger than the low edge!"});
}

TEST(DlgMEGSpctmFilterMovAvrgSet, NoStageWithDcOffsetRemovesTheOffsetOnly) {
  Dataset d(2);
  CMEGSpctmPostPrcsFaceqv face;
  face.doFilterBasic(&d.list, nullptr);
  D& dlg = *face.m_pFilter->m_pDlgBasic;
  // With no stage left there is nothing to design, and Start must still go on to the offset.
  setChecked(dlg, D::IDC_LOW_PASS, 0);
  setChecked(dlg, D::IDC_HIGH_PASS, 0);
  setChecked(dlg, D::IDC_DC, 1);
  setChecked(dlg, D::IDC_WHOLE_TRIAL, 1);
  // Both trials are checked below, so the pass must not stop at the current one.
  setChecked(dlg, D::IDC_ALL_TRIALS, 1);
  setChecked(dlg, D::IDC_LOAD_RAW, 0);
  clickButton(dlg, D::IDC_START);
  // The offset of a whole trial is the mean over all its rows. Summing x / kT gives that mean
  // directly.
  double mean = 0;
  for (double x : golden::kInput) mean += x / golden::kT;
  for (int t = 0; t < 2; ++t) {
    const Values v = d.column(t, 0, 0);
    // A sample of the rows is enough, since the same number is taken from each: 0, 37, 74 and on
    // to 370. The ends can be included because no window is involved.
    for (int r = 0; r < golden::kT; r += 37) EXPECT_NEAR(v[r], golden::kInput[r] - mean, 1e-12) << t << " " << r;
  }
}

TEST(SpctmFilterPasses, WhichStepsEachPassTakes) {
  const Case& k = kCases[0];
  double inputMean = 0;
  for (double x : golden::kInput) inputMean += x / golden::kT;
  const struct {
    const char* name;
    int pass;  // 0 filterMEGData, 1 filterOffsetMEGTrl, 2 offsetMEGTrl
    bool filtered, offset;
  } cases[] = {{"filterMEGData", 0, true, false}, {"filterOffsetMEGTrl", 1, true, true}, {"offsetMEGTrl", 2, false, true}};
  for (const auto& c : cases) {
    Dataset d(1);
    CMEGSpctmFilterqv filter;
    setStages(filter.m_setting, k);
    // The offset is asked for in all three runs, so whether it is removed depends on the pass
    // called and not on the settings.
    filter.m_setting.dcOffsetAfter = 1;
    filter.m_setting.offsetBaseRange = 0;
    // The calls that take a trial get no dataset, so the filter is given it beforehand.
    filter.m_pMEGData = d.data;
    CMDTrialqv* trial = d.data->getCurrentTrialPt();
    const int rc = c.pass == 0 ? filter.filterMEGData(d.data, 0) : c.pass == 1 ? filter.filterOffsetMEGTrl(trial) : filter.offsetMEGTrl(trial);
    ASSERT_EQ(rc, 1) << c.name;
    const Values got = d.column(0, 0, 0);
    double mean = 0;
    for (double x : got) mean += x / golden::kT;
    if (c.offset) {
      EXPECT_NEAR(mean, 0, 1e-12) << c.name;
    }
    // For the offset pass one row shows that the values were shifted by the input's mean and not
    // filtered; row 7 has no special meaning.
    if (!c.filtered) {
      EXPECT_NEAR(got[7], golden::kInput[7] - inputMean, 1e-12) << c.name;
    }
    // filterMEGData leaves the offset in although the settings ask for its removal, so its output
    // must equal the golden values unshifted.
    if (c.filtered && !c.offset) {
      for (int r = k.margin; r < golden::kT - k.margin; ++r) EXPECT_NEAR(got[r], k.want[r], 1e-12) << c.name << " " << r;
    }
  }
  testsupport::MessageBoxRecorder boxes;
  CMEGSpctmFilterqv filter;
  // An algorithm number that is not known has to be refused before any argument is stored; the low
  // pass edge is therefore compared with that of a newly made setting.
  filter.m_setting.filterAlgorithm = 3;
  EXPECT_EQ(filter.setLHPfilter(1, 2, 1, 30), 0);
  EXPECT_EQ(filter.m_setting.lowPassHz, CFilterDcLtSettingqv().lowPassHz);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{"Filter algorithm is wrong!"});
}

// A change in a numeric edit other than the cut-offs reads the controls at once.
TEST(DlgMEGSpctmFilterMovAvrgSet, TypingInANumericEditReadsTheControls) {
  Dataset d(1);
  CMEGSpctmPostPrcsFaceqv face;
  face.doFilterBasic(&d.list, nullptr);
  D& dlg = *face.m_pFilter->m_pDlgBasic;
  // No button is pressed and the focus is not moved between typing and reading the member: the
  // change notification of the edit alone has to carry the value over. The cut-offs differ, being
  // corrected when the focus leaves them.
  typeInto(dlg, D::IDC_POWER_WIDTH, "7");
  EXPECT_EQ(dlg.m_powerWidth, 7);
  typeInto(dlg, D::IDC_HARMONICS, "5");
  EXPECT_EQ(dlg.m_harmonics, 5);
  typeInto(dlg, D::IDC_TRANSITION, "2.5");
  EXPECT_EQ(dlg.m_transition, 2.5);
  typeInto(dlg, D::IDC_RANGE_END, "30");
  EXPECT_EQ(dlg.m_rangeEnd, 30);
}

// Typing in the range edits corrects the range against the 400 time points and itself, with the
// messages; the edits keep what was typed until the next update.
TEST(DlgMEGSpctmFilterMovAvrgSet, TypingTheRangeCorrectsItAgainstTheTimePoints) {
  using Step = std::pair<int, const char*>;
  const int B = D::IDC_RANGE_BEGIN, E = D::IDC_RANGE_END;
  const CString kBeginPoints = "The mimimum of the range must be smaller than the total samples!";
  const CString kEndPoints = "The maximum of the range must be smaller than the total samples!";
  const CString kOrder = "The minimum of the range must be smaller than the maximum of the range!";
  // Edits are listed in the order they are typed, since each change is checked at once against the
  // other value. With an end of 20, a begin of 500 is first above the 400 points and then above
  // the end, which gives two messages and 20 - 1 = 19. A begin of 400 passes the first check and
  // gives the second message only.
  const struct {
    std::vector<Step> typed;
    // In a conflict the end stays and the begin moves: with begin 10, typing an end of 5 gives 4
    // and 5. An end of 0 becomes 1 without a message, so the range holds at least one point.
    INT64 wantBegin, wantEnd;
    std::vector<CString> messages;
  } cases[] = {
      {{{E, "20"}, {B, "10"}}, 10, 20, {}},
      {{{E, "20"}, {B, "500"}}, 19, 20, {kBeginPoints, kOrder}},
      {{{E, "20"}, {B, "400"}}, 19, 20, {kOrder}},
      {{{E, "20"}, {B, "30"}}, 19, 20, {kOrder}},
      {{{B, "0"}, {E, "900"}}, 0, 400, {kEndPoints}},
      {{{B, "0"}, {E, "400"}}, 0, 400, {}},
      {{{B, "0"}, {E, "0"}}, 0, 1, {}},
      {{{E, "20"}, {B, "10"}, {E, "5"}}, 4, 5, {kOrder}},
  };
  for (const auto& k : cases) {
    Dataset d(1);
    CMEGSpctmPostPrcsFaceqv face;
    face.doFilterBasic(&d.list, nullptr);
    D& dlg = *face.m_pFilter->m_pDlgBasic;
    setChecked(dlg, D::IDC_RANGE, 1);
    // Created after the dialog has opened, so it holds just the messages that typing causes.
    testsupport::MessageBoxRecorder boxes;
    for (const Step& s : k.typed) typeInto(dlg, s.first, s.second);
    const std::string what = std::to_string(k.typed.size()) + " " + k.typed.back().second;
    EXPECT_EQ(boxes.texts(), k.messages) << what;
    EXPECT_EQ(dlg.m_rangeBegin, k.wantBegin) << what;
    EXPECT_EQ(dlg.m_rangeEnd, k.wantEnd) << what;
    // The members were corrected but the edit was not, so the text and the member may differ, for
    // example "500" against 19.
    EXPECT_EQ(textOf(dlg, k.typed.back().first), k.typed.back().second) << "shown as typed";
  }
}

TEST(DlgMEGSpctmFilterMovAvrgSet, LeavingACutOffKeepsItWithinTheDataAndTheBandOpen) {
  // Rows at 500 Hz, 400 of them: Nyquist 250 Hz, step 1.25 Hz.
  const struct {
    bool lowPass;
    const char* typed;
    const char* other;
    const char* wantLow;
    const char* wantHigh;
  } cases[] = {
      {true, "300", "10", "250", "10"},
      {true, "1", "10", "2.25", "1.25"},
      {true, "8", "10", "8", "7"},
      {true, "100", "300", "249", "248"},  // a high pass above Nyquist pulls the low pass below it
      {true, "100", "0.5", "100", "1.25"},
      {false, "400", "100", "401", "400"},
      {false, "0.5", "100", "100", "1.25"},
      {false, "120", "100", "121", "120"},
      {false, "10", "300", "250", "10"},
      {false, "2", "1", "2.25", "2"},
  };
  for (const auto& k : cases) {
    Dataset d(1);
    CMEGSpctmPostPrcsFaceqv face;
    face.doFilterBasic(&d.list, nullptr);
    D& dlg = *face.m_pFilter->m_pDlgBasic;
    const int edited = k.lowPass ? D::IDC_LOW_HZ : D::IDC_HIGH_HZ;
    const int other = k.lowPass ? D::IDC_HIGH_HZ : D::IDC_LOW_HZ;
    // The other cut-off gets its value first, so that it is in place when the edited one is left
    // and the two are compared.
    typeInto(dlg, other, k.other);
    testsupport::focusControl(dlg, edited);
    typeInto(dlg, edited, k.typed);
    // Moving the focus to another edit is what triggers the correction; any other control that
    // takes the focus would do.
    testsupport::focusControl(dlg, D::IDC_REPETITION);
    EXPECT_EQ(textOf(dlg, D::IDC_LOW_HZ), k.wantLow) << k.typed;
    EXPECT_EQ(textOf(dlg, D::IDC_HIGH_HZ), k.wantHigh) << k.typed;
  }
}

}  // namespace

namespace {

// Every edit of an edge pair and of the power-line stage carries its label just above it.
TEST(SpctmFilterDialogs, TheEdgeAndPowerLineEditsAreLabelled) {
  struct Label {
    int edit;
    const char* text;
  };
  using B = CDlgMEGSpctmFilterButterworthSet;
  using M = CDlgMEGSpctmFilterMovAvrgSet;
  // The wording is listed for each dialog because it differs in places: "Low Edge" for the notch
  // in one, "Low Edge (Hz)" in the other.
  const struct {
    UINT id;
    std::vector<Label> labels;
  } dialogs[] = {
      {B::IDD,
       {{B::IDC_BAND_LOW, "Low Edge (Hz)"}, {B::IDC_BAND_HIGH, "High Edge(Hz)"}, {B::IDC_NOTCH_LOW, "Low Edge"},
        {B::IDC_NOTCH_HIGH, "High Edge"}, {B::IDC_POWER_CENTRE, "Center(Hz)"}, {B::IDC_POWER_WIDTH, "Width (Hz)"},
        {B::IDC_HARMONICS, "Harmonic"}}},
      {M::IDD,
       {{M::IDC_BAND_LOW, "Low Edge (Hz)"}, {M::IDC_BAND_HIGH, "High Edge(Hz)"}, {M::IDC_NOTCH_LOW, "Low Edge (Hz)"},
        {M::IDC_NOTCH_HIGH, "High Edge (Hz)"}, {M::IDC_POWER_CENTRE, "Center (Hz)"},
        {M::IDC_POWER_WIDTH, "Width (Hz)"}, {M::IDC_HARMONICS, "Harmonic"}}},
  };
  for (const auto& d : dialogs) {
    SCOPED_TRACE(d.id);
    const afxui::DialogTemplate* t = afxui::findDialogTemplate(d.id);
    // Ends the test when the template is not registered, since everything below reads through the
    // pointer.
    ASSERT_NE(t, nullptr);
    for (const Label& l : d.labels) {
      SCOPED_TRACE(l.text);
      const auto edit = std::find_if(t->controls.begin(), t->controls.end(),
                                     [&](const afxui::DialogControl& c) { return c.id == l.edit; });
      // Has to stop here if the edit is missing: the checks below read its position through the
      // iterator.
      ASSERT_NE(edit, t->controls.end());
      const bool labelled = std::any_of(t->controls.begin(), t->controls.end(), [&](const afxui::DialogControl& c) {
        // A label counts when it has the wanted text, starts at the edit's left side, ends at or
        // above its top and begins at most 12 units higher. With an 8 unit high text, an edit at y
        // = 50 accepts a label at y = 40 but not one at y = 37. Comparing as CString compares the
        // characters, not the pointers.
        return c.kind == afxui::Control::Text && CString(c.text) == CString(l.text) && c.x == edit->x &&
               c.y + c.cy <= edit->y && edit->y - c.y <= 12;
      });
      EXPECT_TRUE(labelled);
      // Nothing else sits on the label's line above the edit.
      for (const afxui::DialogControl& c : t->controls) {
        if (c.id == l.edit || c.kind == afxui::Control::Text) continue;
        // The usual overlap test of two rectangles, the second being a strip 8 units high on top
        // of the edit and as wide as it. The comparisons are strict, so a control that just
        // touches the strip is allowed.
        EXPECT_FALSE(c.x < edit->x + edit->cx && edit->x < c.x + c.cx && c.y < edit->y && edit->y - 8 < c.y + c.cy)
            << "control " << c.id << " overlaps the label of " << l.edit;
      }
    }
  }
}

}  // namespace
