// The dataset filter: buffers, names and ranges, the offset layer, the method choice with its
// refusals, the per-trial and per-dataset sequences, the kernels of each method and the entry
// points for other libraries.
#include "analysis/data_process/MEGFilter.h"

#include "analysis/data_process/DlgMegFiltButterworthSettings.h"
#include "analysis/data_process/MEGFilterqv.h"
#include "analysis/data_process/tests/ProcessFixtures.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dsp/filters/SosCascade.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using proctest::kEeg;
using proctest::kMeg;
using proctest::kTrig;
using proctest::makeDataset;
using proctest::samplesOf;
using testsupport::MessageBoxRecorder;

// Comparing std::string with a literal lets a failed expectation print both texts in readable
// form.
std::string u8(const CString& s) { return s.toUtf8(); }

// Offsets per channel kind, a slow and a fast sine: what the filters and offsets act on.
double mixed(int t, int c, INT64 i) {
  // The constant part is 40 per channel plus 3 per trial: trial 2, channel 1 sits at 80 + 6 = 86.
  // The tests call this function again with the same indices to get the unfiltered value of a
  // sample, so it must stay free of state.
  return 40.0 * (c + 1) + 3.0 * t + proctest::sine(2.0, 3, 1000, i, c) + proctest::sine(1.0, 150, 1000, i);
}

// A filter with settings for the dataset's record.
void forRecord(CMEGFilterqv& f, CMEGDataqv& data) {
  // The length comes from the dataset's current trial, so a dataset with trials of unequal length
  // needs totalSamples set by hand afterwards. The filter keeps a plain pointer to the dataset,
  // which therefore has to outlive its use.
  f.settings.sampleRateHz = data.getSampleRate();
  f.settings.totalSamples = data.getTotalSample();
  f.dataset = &data;
}

TEST(MEGFilterBase, BuffersNamesRangesAndBands) {
  CMEGFilterqv f;
  // A zero length is refused; the next call shows that the filter stays usable after the refusal.
  EXPECT_EQ(f.checkInitFltBuff(0), 0);
  ASSERT_EQ(f.checkInitFltBuff(64), 1);
  double* first = f.workBuffers[0];
  ASSERT_EQ(f.checkInitFltBuff(64), 1);
  EXPECT_EQ(f.workBuffers[0], first) << "the same length keeps the buffers";
  EXPECT_EQ(f.workLength, 64);

  const struct {
    int method;
    const char* name;
  } names[] = {{0, "Basic"}, {1, "Butterworth"}, {2, "Error"}, {3, "Remez"}};
  for (const auto& n : names) {
    f.settings.filterAlgorithm = n.method;
    EXPECT_EQ(u8(f.getCurrentFilterName()), n.name);
  }

  // The low edge of the range is the high-pass frequency and the high edge the low-pass one. High
  // and low pass together give the default 4 to 30 Hz, the band pass gives its own 2.5 to 100 Hz,
  // and with every switch off both edges are 0.
  struct Range {
    int lowOn, highOn, bandOn;
    double low, high;
  } ranges[] = {{0, 0, 1, 2.5, 100}, {1, 1, 0, 4, 30}, {0, 0, 0, 0, 0}};
  for (const Range& r : ranges) {
    f.settings.lowPassOn = r.lowOn;
    f.settings.highPassOn = r.highOn;
    f.settings.bandPassOn = r.bandOn;
    // Starting from -1 shows that both outputs are written, also in the case where the answer is 0
    // and the call still returns 1.
    double low = -1, high = -1;
    EXPECT_EQ(f.getFilterRange(low, high), 1);
    EXPECT_EQ(low, r.low);
    EXPECT_EQ(high, r.high);
  }

  int highOn = -1, lowOn = -1;
  double highHz = 0, lowHz = 0;
  // A band is returned as a high pass at its lower edge and a low pass at its upper edge, so 8-13
  // Hz gives highHz 8 and lowHz 13.
  EXPECT_EQ(CMEGFilter::getStdBandPassFilter("alpha 8-13 hz", highOn, lowOn, highHz, lowHz), 1);
  EXPECT_EQ(highOn, 1);
  EXPECT_EQ(lowOn, 1);
  EXPECT_EQ(highHz, 8);
  EXPECT_EQ(lowHz, 13);
  // A band without an upper edge switches the low pass off.
  EXPECT_EQ(CMEGFilter::getStdBandPassFilter("VHFOs > 600 Hz", highOn, lowOn, highHz, lowHz), 1);
  EXPECT_EQ(lowOn, 0);
  // An unknown name does not leave the outputs alone: both switches are cleared and the
  // frequencies are set to 1 and 100, so a caller cannot count on its earlier values after a 0.
  EXPECT_EQ(CMEGFilter::getStdBandPassFilter("Alpha 8-12 Hz", highOn, lowOn, highHz, lowHz), 0);
  EXPECT_EQ(highOn, 0);
  EXPECT_EQ(lowOn, 0);
  EXPECT_EQ(highHz, 1);
  EXPECT_EQ(lowHz, 100);

  MessageBoxRecorder boxes;
  f.settings.filterAlgorithm = 3;
  // A known value that differs from the 9 passed next, so that a refusal which still stored the
  // frequency would show.
  f.settings.highPassHz = 4;
  EXPECT_EQ(f.setLHPfilter(true, 9, true, 20), 0);
  EXPECT_EQ(u8(boxes.last()), "Filter algorithm is wrong!");
  EXPECT_EQ(f.settings.highPassHz, 4);
  f.settings.filterAlgorithm = 1;
  // A switched-off part still takes its new frequency: highPassOn becomes 0 while highPassHz
  // becomes 9.
  f.setLHPfilter(false, 9, true, 20);
  EXPECT_EQ(f.settings.highPassOn, 0);
  EXPECT_EQ(f.settings.highPassHz, 9);
  EXPECT_EQ(f.settings.lowPassHz, 20);
}

TEST(MEGFilterOffsets, AfterFilteringTheMegAndEegChannelsHaveNoMeanAndTheTriggerKeepsItsOffset) {
  auto data = makeDataset(1, {kMeg, kEeg, kTrig}, 1000, 1000, 200, mixed);
  CMEGFilterqv f;
  forRecord(f, *data);
  // Set-up has two steps whose order matters: the first checks the settings and fills the filter
  // slots from them, the second computes the coefficients from those slots.
  ASSERT_EQ(f.setCheckButterworthFilterCoeff(), 1);
  ASSERT_EQ(f.computeCoefButterworth(), 1);
  CMDTrialqv* trial = data->getMDTrial(0);
  ASSERT_EQ(f.filterOffsetMEGTrl(trial, -1, nullptr, nullptr, nullptr), 1);
  EXPECT_NEAR(proctest::mean(samplesOf(*data, 0, 0)), 0, 1e-10);
  EXPECT_NEAR(proctest::mean(samplesOf(*data, 0, 1)), 0, 1e-10);
  // The record is one second long, so the 3 Hz and 150 Hz sines complete whole cycles and average
  // to zero. What remains for channel 2 of trial 0 is its constant, 40 * 3 = 120.
  EXPECT_NEAR(proctest::mean(samplesOf(*data, 0, 2)), 120, 1e-9) << "a trigger channel is neither filtered nor moved";
  // The per-trial sequence records nothing in the dataset.
  EXPECT_EQ(data->getFilterSettings().settingInstalls, 0);
}

TEST(MEGFilterOffsets, BasesOfTheEstimate) {
  // Channel 0 is 5 before the trigger and 25 after it.
  auto data = makeDataset(1, {kMeg}, 100, 1000, 40, [](int, int, INT64 i) { return i < 40 ? 5.0 : 25.0; });
  CMEGFilterqv f;
  f.dataset = data.get();
  CMDTrialqv* trial = data->getMDTrial(0);

  f.settings.offsetBaseRange = 0;  // the pre-trigger part, samples 0 ... 40
  // The offset layer is given the chosen base through this call, which is why it is repeated after
  // each change of the range settings and before dcOff.
  f.setDcTrnSettings();
  ASSERT_EQ(f.dcOff(trial), 1);
  // The base includes sample 40, the first one after the step: (40 * 5 + 25) / 41 = 225 / 41.
  // Sample 0 becomes 5 - 225 / 41 = -20 / 41; a base that ended at sample 39 would give 0.
  EXPECT_NEAR(samplesOf(*data, 0, 0)[0], -20.0 / 41, 1e-12);

  // Puts the recorded samples back, so the second estimate starts from 5 and 25 again and not from
  // the result of the first.
  trial->getChannel(0)->reverseRawData();
  f.settings.offsetBaseRange = 2;
  // Samples 50 to 99 lie wholly in the part at 25, so the offset is 25: the last sample goes to 0
  // and the first to 5 - 25 = -20.
  f.settings.rangeStartSample = 50;
  f.settings.rangeEndSample = 99;
  f.setDcTrnSettings();
  ASSERT_EQ(f.dcOff(trial), 1);
  EXPECT_NEAR(samplesOf(*data, 0, 0)[99], 0, 1e-12);
  EXPECT_NEAR(samplesOf(*data, 0, 0)[0], -20, 1e-12);

  MessageBoxRecorder boxes;
  // Without pre-trigger points the pre-trigger base has no samples to average. The call must then
  // fail with a message and leave the trial as it is.
  data->getMEGRecordInfoqv()->preTrigPts = 0;
  f.settings.offsetBaseRange = 0;
  f.setDcTrnSettings();
  const std::vector<double> before = samplesOf(*data, 0, 0);
  EXPECT_EQ(f.dcOff(trial), 0);
  EXPECT_EQ(u8(boxes.last()), "Pre triger time(0) error!");
  EXPECT_EQ(samplesOf(*data, 0, 0), before);
}

// A method that cannot filter is refused before anything of the trial changes, offsets included.
TEST(MEGFilterSelection, MethodsThatCannotFilterAreRefusedBeforeTheOffsetsRun) {
  struct Case {
    int method;
    const char* message;
  } cases[] = {{2, "The filtering method has not been implementd!"},
               {3, "Computing Coefficients for Remez error!"}};
  for (const Case& c : cases) {
    auto data = makeDataset(2, {kMeg, kEeg}, 500, 1000, 100, mixed);
    CMEGFilterqv f;
    forRecord(f, *data);
    f.settings.filterAlgorithm = c.method;
    // The offset step is switched on so that unchanged samples prove the refusal came before it;
    // with the step off, the comparison would say nothing about the order.
    f.settings.dcOffsetAfter = 1;
    MessageBoxRecorder boxes;
    const std::vector<double> before = samplesOf(*data, 0, 0);
    EXPECT_EQ(f.filterOffsetMEGTrl(data->getMDTrial(0), -1, nullptr, nullptr, nullptr), 0) << c.method;
    EXPECT_EQ(f.filterOffsetMEGData(data.get(), true, -1, nullptr, nullptr, nullptr), 0) << c.method;
    EXPECT_EQ(samplesOf(*data, 0, 0), before) << c.method;
    EXPECT_EQ(data->getFilterSettings().settingInstalls, 0) << "nothing is recorded as applied";
    // One box for the trial call and one for the dataset call. The dataset has two trials, so a
    // message per trial would make three.
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(u8(boxes.texts()[0]), c.message);
  }
}

TEST(MEGFilterSelection, RemezMethodFiltersEveryTrialWithoutDelay) {
  // An impulse on a 10 Hz sine and a 200 Hz sine; the low pass at 40 Hz keeps the first.
  auto data = makeDataset(3, {kMeg, kTrig}, 2000, 1000, 100, [](int t, int c, INT64 i) {
    if (c == 1) return 5.0;
    // The impulse sits at sample 1000 + t, a different place in each trial, so a result carried
    // over from another trial would show up as a shifted peak.
    return proctest::sine(1, 10, 1000, i) + proctest::sine(1, 200, 1000, i) + (i == 1000 + t ? 50.0 : 0.0);
  });
  CMEGFilterqv f;
  forRecord(f, *data);
  CFilterDcLtSettingqv& s = f.settings;
  s.filterAlgorithm = 3;
  s.lowPassOn = 1;
  s.highPassOn = 0;
  s.lowPassHz = 40;
  // A symmetric filter of this length delays its output by about 100 samples. The peak search
  // further down finds the impulse at its own place only if the trial filter makes up for that
  // delay.
  s.bandDesign[0].order = 200;
  s.bandDesign[0].transitionHz = 20;
  // The offset step after filtering is off, so the samples checked below are the filter's own
  // output.
  s.dcOffsetAfter = 0;
  ASSERT_EQ(f.setKernelRemez(), 1);
  ASSERT_EQ(f.computeCoefRemez(), 1);
  ASSERT_EQ(f.filterOffsetMEGData(data.get(), true, -1, nullptr, nullptr, nullptr), 1);
  for (int t = 0; t < 3; ++t) {
    const std::vector<double> y = samplesOf(*data, t, 0);
    // Samples 200 to 800 keep clear of the record's start and of the impulse near 1000, whose
    // response reaches about 100 samples to either side. The two amplitudes thus measure the sines
    // alone.
    EXPECT_NEAR(proctest::amplitudeAt(y, 10, 1000, 200, 800), 1, 0.01) << t;
    EXPECT_LT(proctest::amplitudeAt(y, 200, 1000, 200, 800), 0.01) << t;
    // The impulse's response peaks where the impulse was.
    size_t peak = 900;
    // The 10 Hz sine passes the filter nearly unchanged, so subtracting it leaves the impulse
    // response, and the largest remainder marks its centre.
    for (size_t i = 900; i < 1100; ++i)
      if (y[i] - proctest::sine(1, 10, 1000, i) > y[peak] - proctest::sine(1, 10, 1000, peak)) peak = i;
    EXPECT_EQ(peak, static_cast<size_t>(1000 + t)) << t;
    EXPECT_EQ(samplesOf(*data, t, 1), std::vector<double>(2000, 5.0));
  }
  EXPECT_EQ(data->getFilterDcLtSettingqv()->filterAlgorithm, 3);
}

TEST(MEGFilterSelection, DatasetSequenceOverTheCurrentTrialRecordsTheSettingsAndReportsProgress) {
  auto data = makeDataset(5, {kMeg}, 400, 1000, 100, mixed);
  // The last trial is made current so that a run which ignored the current index and took trial 0
  // would fail the checks below.
  ASSERT_EQ(data->setCurrentTrialIndx(4), 1);
  CMEGFilterqv f;
  forRecord(f, *data);
  ASSERT_EQ(f.setCheckButterworthFilterCoeff(), 1);
  ASSERT_EQ(f.computeCoefButterworth(), 1);
  const std::vector<double> untouched = samplesOf(*data, 3, 0);
  // With false as its second argument the run covers the current trial alone; true takes all
  // trials.
  ASSERT_EQ(f.filterOffsetMEGData(data.get(), false, -1, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(samplesOf(*data, 3, 0), untouched);
  // A freshly built dataset from the same generator supplies the unfiltered samples of trial 4.
  EXPECT_NE(samplesOf(*data, 4, 0), samplesOf(*makeDataset(5, {kMeg}, 400, 1000, 100, mixed), 4, 0));
  EXPECT_EQ(data->getFilterSettings().settingInstalls, 1);
  // The settings are recorded once for each run, so a second run over the same trial raises the
  // count from 1 to 2.
  ASSERT_EQ(f.filterOffsetMEGData(data.get(), false, -1, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(data->getFilterSettings().settingInstalls, 2);
  EXPECT_EQ(data->getCurrentTrialIndx(), 4);
}

TEST(MEGFilterSelection, ProgressGoesToTheProgressWindowsTitle) {
  auto data = makeDataset(5, {kMeg}, 400, 1000, 100, mixed);
  ASSERT_EQ(data->setCurrentTrialIndx(4), 1);
  CMEGFilterqv f;
  forRecord(f, *data);
  f.setCheckButterworthFilterCoeff();
  f.computeCoefButterworth();
  // The filter's own Butterworth dialog stands in for any window with a title.
  f.filterButterworthSettings(data.get(), nullptr, nullptr);
  ASSERT_NE(f.dlgButterworthSettings, nullptr);
  f.progressWnd = f.dlgButterworthSettings;
  ASSERT_EQ(f.filterOffsetMEGData(data.get(), false, -1, nullptr, nullptr, nullptr), 1);
  CString title;
  f.progressWnd->GetWindowText(title);
  // The dataset has five trials and the one being processed has index 4.
  EXPECT_EQ(u8(title), "Filtering and offsetting:5->4...");

  // A hidden window keeps its title.
  f.progressWnd->ShowWindow(SW_HIDE);
  f.progressWnd->SetWindowText("kept");
  f.setProgressInfo("Filtering ", 1, 1);
  f.progressWnd->GetWindowText(title);
  EXPECT_EQ(u8(title), "kept");
}

TEST(MEGFilterSelection, AFailedRawRebuildStopsTheSequenceWithAMessage) {
  auto data = makeDataset(3, {kMeg}, 300, 1000, 100, mixed);
  data->getMDTrial(1)->_cleanTrialChannels();  // nothing to rebuild trial 1 from
  CMEGFilterqv f;
  forRecord(f, *data);
  f.setCheckButterworthFilterCoeff();
  f.computeCoefButterworth();
  MessageBoxRecorder boxes;
  // The trials are taken in order, so the failure at trial 1 falls between one trial already done
  // and one not yet reached.
  EXPECT_EQ(f.filterOffsetMEGData(data.get(), true, -1, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(u8(boxes.last()), "Trial 1 could not be rebuilt from its raw data: processing stopped!");
  // The settings are recorded after the last trial, so a run that stops early records none,
  // although trial 0 has already changed.
  EXPECT_EQ(data->getFilterSettings().settingInstalls, 0);
  EXPECT_NE(samplesOf(*data, 0, 0)[0], mixed(0, 0, 0)) << "trial 0 was processed before the stop";
  EXPECT_EQ(samplesOf(*data, 2, 0)[0], mixed(2, 0, 0)) << "trial 2 is left as it was";
}

// Trials of unequal length filtered together while the short one is current: each trial is
// filtered over its own length, as it would be were it alone (a pass that kept the current
// trial's buffers wrote past their end on the longer trials).
TEST(MEGFilterSelection, DatasetPassFiltersTrialsLongerThanTheCurrentOneOverTheirOwnLength) {
  // The short trial is trial 0, the current one, and is fifteen times shorter than the others, so
  // any length taken from it would be far off for trials 1 and 2.
  const INT64 kLong = 3000, kShort = 200;
  for (int method : {0, 1}) {
    auto mixedLengths = makeDataset(3, {kMeg, kEeg}, kLong, 1000, 100, mixed);
    CMDTrialqv* shortTrial = mixedLengths->getMDTrial(0);
    for (int c = 0; c < 2; ++c) {
      CMDChannelqv* ch = shortTrial->getChannel(c);
      ASSERT_EQ(ch->initData(kShort, true), 1);
      for (INT64 i = 0; i < kShort; ++i) ch->getDataWave()[i] = mixed(0, c, i);
    }
    // The dataset run rebuilds each trial from its raw backup before filtering. The shortened
    // samples must therefore be backed up too, or the backup would not match the new length.
    shortTrial->backupAllChnlData();
    // Confirms the premise of the test: the dataset reports the length of its current, short
    // trial.
    ASSERT_EQ(mixedLengths->getTotalSample(), kShort);
    auto reference = makeDataset(3, {kMeg, kEeg}, kLong, 1000, 100, mixed);
    for (CMEGDataqv* data : {mixedLengths.get(), reference.get()}) {
      CMEGFilterqv f;
      forRecord(f, *data);
      f.settings.filterAlgorithm = method;
      f.settings.sampleRateHz = 1000;
      // forRecord would give 200 for one dataset and 3000 for the other. Setting the same length
      // for both makes the two filters equal, so the exact comparison below depends on the trial
      // pass alone.
      f.settings.totalSamples = kLong;
      if (method == 0) {
        ASSERT_EQ(f.initFilter4MoveAvrgFilter(), 1);
        // This call returns the number of parts it built, not a plain success flag, so success is
        // any value above 0.
        ASSERT_GT(f.setComputeCoefMoveAvrg(), 0);
      } else {
        ASSERT_EQ(f.setCheckButterworthFilterCoeff(), 1);
        ASSERT_EQ(f.computeCoefButterworth(), 1);
      }
      ASSERT_EQ(f.filterOffsetMEGData(data, true, -1, nullptr, nullptr, nullptr), 1) << method;
    }
    // Trial 0 is left out because its length differs between the two datasets; its size is checked
    // on its own below.
    for (int t = 1; t < 3; ++t)
      for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(samplesOf(*mixedLengths, t, c), samplesOf(*reference, t, c)) << method << " trial " << t;
        EXPECT_NE(samplesOf(*mixedLengths, t, c)[kLong - 1], mixed(t, c, kLong - 1)) << "filtered to its end";
      }
    EXPECT_EQ(samplesOf(*mixedLengths, 0, 0).size(), static_cast<size_t>(kShort));
  }
}

// A sample rate that is not a positive number (NaN included) is refused before the filter is
// fitted to it, and the settings stay as they were.
TEST(MEGFilterKernels, MovingAverageSetUpRefusesARateThatIsNotPositive) {
  // Every ordered comparison with NaN is false, so a test written as rate <= 0 would let it
  // through. The condition has to ask whether the rate is greater than zero.
  for (const double rate : {0.0, -250.0, std::nan("")}) {
    CMEGFilterqv f;
    f.settings.sampleRateHz = rate;
    f.settings.totalSamples = 2000;
    // A value that is neither the default nor what the set-up fits at 1000 Hz, so any write to the
    // setting would be noticed.
    f.settings.lowPassHz = 33;
    MessageBoxRecorder boxes;
    EXPECT_EQ(f.initFilter4MoveAvrgFilter(), 0) << rate;
    EXPECT_EQ(u8(boxes.last()), "Please setup the filter parameters first!") << rate;
    EXPECT_EQ(f.settings.lowPassHz, 33) << rate;
  }
}

TEST(MEGFilterKernels, MovingAverageSetUpCountsThePartsBuilt) {
  CMEGFilterqv f;
  MessageBoxRecorder boxes;
  // A full copy of the untouched settings, taken to show that the refused call did not alter the
  // repeat count.
  const CFilterDcLtSettingqv before = f.settings;
  EXPECT_EQ(f.initFilter4MoveAvrgFilter(), 0);
  EXPECT_EQ(u8(boxes.last()), "Please setup the filter parameters first!");
  EXPECT_EQ(f.settings.movAvgRepeat, before.movAvgRepeat);

  f.settings.sampleRateHz = 1000;
  f.settings.totalSamples = 2000;
  // With a rate and a length given, the set-up replaces the default edges of 30 and 4 Hz by 250
  // and 2 Hz, so frequencies chosen by the user have to be set after this call.
  ASSERT_EQ(f.initFilter4MoveAvrgFilter(), 1);
  EXPECT_EQ(f.settings.lowPassHz, 250);
  EXPECT_EQ(f.settings.highPassHz, 2);
  EXPECT_EQ(f.settings.movAvgRepeat, 2);
  f.settings.highPassOn = 0;
  f.settings.notchOn = 1;
  // The high pass is off, which leaves the low pass and the notch: two parts built.
  EXPECT_EQ(f.setComputeCoefMoveAvrg(), 2);
  f.settings.notchLowHz = 70;  // above the high edge: the notch cannot be built
  boxes.clear();
  EXPECT_EQ(f.setComputeCoefMoveAvrg(), 1);
  // A part that cannot be built is switched off both in the settings and in the kernel, so the two
  // stay in step, and the low pass goes on working without it.
  EXPECT_EQ(f.settings.notchOn, 0);
  EXPECT_EQ(f.movAvrg.notchOn, 0);
  EXPECT_EQ(f.movAvrg.lowPassOn, 1);
}

TEST(MEGFilterKernels, ChannelFiltersInPlaceOrIntoTheOutput) {
  CMEGFilterqv f;
  f.settings.sampleRateHz = 1000;
  f.settings.totalSamples = 500;
  f.settings.filterAlgorithm = 1;
  f.setCheckButterworthFilterCoeff();
  f.computeCoefButterworth();
  // Both kernels are prepared here because the loop below calls each of them directly, without
  // going through filterAlgorithm.
  f.initFilter4MoveAvrgFilter();
  f.setComputeCoefMoveAvrg();
  std::vector<double> x(500), b0(500), b1(500), b2(500), out(500, -1);
  for (INT64 i = 0; i < 500; ++i) x[i] = mixed(0, 0, i);
  const std::vector<double> original = x;
  for (int method = 0; method < 2; ++method) {
    x = original;
    // One call shape for both kernels: a non-null second pointer receives the result, a null one
    // asks for filtering in place.
    auto chnl = [&](double* in, double* to) {
      return method == 0 ? f.MEGFilter_MovingAverageChnl(in, 500, b0.data(), b1.data(), b2.data(), to, 500)
                         : f.MEGFilter_ButterworthChnl(in, 500, b0.data(), b1.data(), b2.data(), to, 500);
    };
    // The return value tells where the result went: 2 for the separate output with the input kept,
    // 1 for the input array itself, 0 for a refusal.
    EXPECT_EQ(chnl(x.data(), out.data()), 2) << method;
    EXPECT_EQ(x, original) << method;
    EXPECT_EQ(chnl(x.data(), nullptr), 1) << method;
    // Both ways must give exactly the same doubles, so a caller may choose either without a change
    // in the result.
    EXPECT_EQ(x, out) << method;
    EXPECT_NE(x, original) << method;
    // The two lengths passed must agree; 499 against 500 is refused.
    EXPECT_EQ(method == 0 ? f.MEGFilter_MovingAverageChnl(x.data(), 499, b0.data(), b1.data(), b2.data(), nullptr, 500)
                          : f.MEGFilter_ButterworthChnl(x.data(), 499, b0.data(), b1.data(), b2.data(), nullptr, 500),
              0);
  }
}

TEST(MEGFilterKernels, ButterworthSlotsFromTheSettings) {
  CMEGFilterqv f;
  MessageBoxRecorder boxes;
  f.settings.sampleRateHz = 1000;
  f.settings.totalSamples = 1000;
  f.settings.lowPassOn = f.settings.highPassOn = 0;
  EXPECT_EQ(f.setCheckButterworthFilterCoeff(), 0) << "every part off";

  f.settings.powerNoiseOn = 1;
  f.settings.powerLineChoice = 0;
  f.settings.powerHarmonics = 10;
  f.settings.powerLineWidthHz = 5;
  boxes.clear();
  ASSERT_EQ(f.setCheckButterworthFilterCoeff(), 1);
  // At 1000 Hz the band ends at 500 Hz. The eighth harmonic lies at 480 Hz and its stop ends at
  // 482.5, while the ninth would lie at 540, so ten harmonics are cut to eight and the count is
  // written back to the settings.
  EXPECT_EQ(u8(boxes.last()), "Power-line noise harmonic is out of the filtering range (10->8)!?");
  EXPECT_EQ(f.settings.powerHarmonics, 8);
  // This points at the filter's own slots, not at a copy, so the checks after the next set-up call
  // read the new values through the same pointer.
  const filter_iirspec* slots = f.butterworth.getFilterCoeffPt();
  // The harmonics take slots 4 to 63. Unused ones are disabled but keep their kind and order, so
  // enabled alone decides whether a slot takes part.
  for (int h = 1; h <= 60; ++h) {
    const filter_iirspec& s = slots[3 + h];
    EXPECT_EQ(s.enabled, h <= 8 ? 1 : 0) << h;
    EXPECT_EQ(s.kind, 3);
    EXPECT_EQ(s.order, 2);
    if (h <= 8) {
      // The width of 5 Hz is split evenly around the harmonic: the first stop runs from 57.5 to
      // 62.5 Hz, the eighth from 477.5 to 482.5.
      EXPECT_DOUBLE_EQ(s.freqLow, 60.0 * h - 2.5) << h;
      EXPECT_DOUBLE_EQ(s.freqHigh, 60.0 * h + 2.5) << h;
    }
  }

  // A line of its own is taken as given; its centre is clamped into the designer's range only
  // after the harmonics are placed on it.
  f.settings.powerLineChoice = 2;
  // This line frequency is itself above half the sampling rate, so not even the first harmonic
  // fits and the count falls to 0.
  f.settings.powerLineHz = 520;
  f.settings.powerHarmonics = 1;
  boxes.clear();
  f.setCheckButterworthFilterCoeff();
  EXPECT_EQ(u8(boxes.last()), "Power-line noise harmonic is out of the filtering range (1->0)!?");
  EXPECT_DOUBLE_EQ(f.settings.powerLineHz, f.butterworth.freqMax);
  EXPECT_DOUBLE_EQ(slots[4].freqLow, f.butterworth.freqMax) << "520 - 2.5 Hz, clamped";
}

// The trial filter runs the channels four at a time on several threads: every channel must come
// out as the one-channel filter gives it, whatever the number of threads.
TEST(MEGFilterKernels, ButterworthTrialFilterIsTheChannelFilterOnEveryChannel) {
  // Ten of the eleven channels are filtered, so groups of four leave two over, and the trigger in
  // the middle has to be skipped without shifting its neighbours.
  const std::vector<unsigned> types = {kMeg, kMeg, kEeg, kTrig, kMeg, kMeg, kEeg, kMeg, kMeg, kMeg, kEeg};
  for (int threads : {1, 3}) {
    auto data = makeDataset(1, types, 3000, 1000, 100, mixed);
    CMEGFilterqv f;
    forRecord(f, *data);
    f.settings.bandPassOn = 1;
    f.settings.bandPassLowHz = 1;
    f.settings.bandPassHighHz = 40;
    f.settings.powerNoiseOn = 1;
    f.settings.powerHarmonics = 2;
    ASSERT_EQ(f.setCheckButterworthFilterCoeff(), 1);
    ASSERT_EQ(f.computeCoefButterworth(), 1);
    f.setFilterThreads(threads);
    CMDTrialqv* trial = data->getMDTrial(0);
    std::vector<double> b0(3000), b1(3000), b2(3000);
    // A length that does not match the trial is refused before any channel is touched, as the
    // unchanged sample shows.
    EXPECT_EQ(f.MEGFilter_ButterworthTrl(trial, 2999, b0.data(), b1.data(), b2.data()), 0);
    EXPECT_EQ(samplesOf(*data, 0, 0)[5], mixed(0, 0, 5));
    ASSERT_EQ(f.MEGFilter_ButterworthTrl(trial, 3000, b0.data(), b1.data(), b2.data()), 1);
    for (int c = 0; c < static_cast<int>(types.size()); ++c) {
      // The expected channel is rebuilt from the generator and passed through the one-channel
      // kernel. The trial kernel removes no offsets of its own, so no mean is taken off here.
      std::vector<double> want(3000);
      for (INT64 i = 0; i < 3000; ++i) want[i] = mixed(0, c, i);
      if (types[c] != kTrig) f.MEGFilter_ButterworthChnl(want.data(), 3000, b0.data(), b1.data(), b2.data(), nullptr, 3000);
      // The comparison is exact, not within a tolerance: the grouped path has to round as the
      // single-channel path does, and how channels are shared among threads must not matter.
      EXPECT_EQ(samplesOf(*data, 0, c), want) << "channel " << c << ", " << threads << " threads";
    }
  }
}

// 60 Hz and its harmonics up to 480 Hz on a 10 Hz signal at 1 kHz: the zero-phase power-line
// stops take every harmonic down by 40 dB or more and leave the 10 Hz signal within 0.01 dB.
TEST(MEGFilterChecks, LineRemovalAtOneKilohertz) {
  const double rate = 1000;
  auto data = makeDataset(1, {kMeg, kEeg}, 20000, rate, 0, [&](int, int c, INT64 i) {
    double x = proctest::sine(1.0, 10, rate, i, 0.3 * c);
    // The eight harmonics run from 60 to 480 Hz, all below half the rate, each with amplitude 0.5
    // and a phase of its own.
    for (int h = 1; h <= 8; ++h) x += proctest::sine(0.5, 60.0 * h, rate, i, 0.7 * h);
    return x;
  });
  CMEGFilterqv f;
  forRecord(f, *data);
  CFilterDcLtSettingqv& s = f.settings;
  s.lowPassOn = s.highPassOn = 0;
  s.powerNoiseOn = 1;
  s.powerLineChoice = 0;
  s.powerHarmonics = 8;
  s.powerLineWidthHz = 5;
  ASSERT_EQ(f.setCheckButterworthFilterCoeff(), 1);
  ASSERT_EQ(f.computeCoefButterworth(), 1);
  ASSERT_EQ(f.filterOffsetMEGData(data.get(), true, -1, nullptr, nullptr, nullptr), 1);
  for (int c = 0; c < 2; ++c) {
    const std::vector<double> y = samplesOf(*data, 0, c);
    // Away from the ends, where the narrow stops have settled.
    const size_t a = 5000, b = 15000;
    const double signal = proctest::amplitudeAt(y, 10, rate, a, b);
    // The input amplitude is 1, so the logarithm gives the gain directly; 0.01 dB is a change of
    // about 0.1 percent.
    EXPECT_LT(std::fabs(20 * std::log10(signal)), 0.01) << "channel " << c;
    for (int h = 1; h <= 8; ++h) {
      // Dividing by the input amplitude of 0.5 gives the gain. The limit of -40 dB is a factor of
      // 100, so less than 0.005 of each harmonic may remain.
      const double left = proctest::amplitudeAt(y, 60.0 * h, rate, a, b) / 0.5;
      EXPECT_LT(20 * std::log10(left), -40) << "harmonic " << h << ", channel " << c;
    }
  }
}

TEST(MEGFilterKernels, RemezSlotsFromTheSettings) {
  CMEGFilterqv f;
  CFilterDcLtSettingqv& s = f.settings;
  s.sampleRateHz = 1000;
  s.totalSamples = 1000;
  s.lowPassOn = 1;
  s.highPassOn = 0;
  s.bandDesign[0].order = 13;
  f.setKernelRemez();
  const Filter_Remez* slots = f.remez.getFilterRemez();
  // An odd order is raised to the next even number of taps, 13 to 14, while an even one such as 12
  // is taken as it is.
  EXPECT_EQ(slots[0].requestedTaps, 14);
  s.bandDesign[0].order = 12;
  f.setKernelRemez();
  EXPECT_EQ(slots[0].requestedTaps, 12);
  EXPECT_EQ(slots[0].numBands, 2);
  // Band edges are fractions of the sampling rate: the pass band ends at 30 / 1000 = 0.030, the
  // stop band begins after the 10 Hz transition at 40 / 1000 = 0.040 and runs to half the rate,
  // 0.5.
  EXPECT_DOUBLE_EQ(slots[0].bandEdges[1], 0.030);
  EXPECT_DOUBLE_EQ(slots[0].bandEdges[2], 0.040);
  EXPECT_DOUBLE_EQ(slots[0].bandEdges[3], 0.5);

  // The default high pass (4 Hz with a 10 Hz transition) has a stop band below 0 Hz.
  MessageBoxRecorder boxes;
  s.highPassOn = 1;
  f.setKernelRemez();
  // The stop band would end at 4 - 10 = -6 Hz. That part alone is disabled, with one message, and
  // the low pass in slot 0 stays in use.
  EXPECT_EQ(slots[1].enabled, 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(u8(boxes.last()), "The high-pass Remez filter does not fit the sampling rate (1000.000000 Hz): it is not used!");
  EXPECT_EQ(slots[0].enabled, 1);

  // Harmonics up to the count, and only those whose stop band lies below half the rate.
  s.highPassOn = 0;
  s.powerNoiseOn = 1;
  s.powerHarmonics = 59;
  s.bandDesign[4].transitionHz = 2;
  boxes.clear();
  f.setKernelRemez();
  EXPECT_EQ(boxes.count(), 0u);
  // The upper edge of a stop is the harmonic plus half the line width plus the transition.
  // Harmonic 8 reaches 484.5 Hz and is kept, harmonic 9 would reach 544.5 and is left out, here
  // without a message.
  for (int h = 1; h <= 59; ++h) EXPECT_EQ(slots[3 + h].enabled, 60.0 * h + 2.5 + 2 < 500 ? 1 : 0) << h;
  // A smaller count must also switch off slots that the previous call enabled: harmonic 4 was on
  // and has to be off now.
  s.powerHarmonics = 3;
  f.setKernelRemez();
  EXPECT_EQ(slots[3 + 3].enabled, 1);
  EXPECT_EQ(slots[3 + 4].enabled, 0);
}

TEST(MEGFilterKernels, RemezTrialFilterWithoutADesignChangesNothing) {
  auto data = makeDataset(1, {kMeg}, 200, 1000, 50, mixed);
  // No set-up call is made on this filter, so it has no Remez coefficients when the trial reaches
  // it.
  CMEGFilterqv f;
  std::vector<double> b0(200), b1(200);
  const std::vector<double> before = samplesOf(*data, 0, 0);
  EXPECT_EQ(f.MEGFilter_Remez(data->getMDTrial(0), 200, b0.data(), b1.data()), 0);
  EXPECT_EQ(samplesOf(*data, 0, 0), before);
}

TEST(MEGFilterKernels, FourierChecksItsEdgesWhateverTheSwitches) {
  auto data = makeDataset(1, {kMeg}, 1000, 1000, 50, mixed);
  CMEGFilterqv f;
  f.settings.highPassHz = 40;
  f.settings.lowPassHz = 30;
  // Both parts are off, yet a high-pass edge of 40 above a low-pass edge of 30 is still refused;
  // the message names the low-pass edge first.
  f.settings.lowPassOn = f.settings.highPassOn = 0;
  MessageBoxRecorder boxes;
  EXPECT_EQ(f.MEGFilter_Fourier(data.get()), 0);
  EXPECT_EQ(u8(boxes.last()), "Filter parameter error:(30.000000->40.000000)");
  EXPECT_EQ(f.MEGFilter_Fourier(nullptr), 0);
  EXPECT_EQ(u8(boxes.last()), "No data for filtering!");
}

// ---- Entry points for other libraries ----

TEST(MEGFilterEntries, DirectEntryFiltersTheListsCurrentTrialWithTheChosenMethod) {
  CArrayMEDataSetqv list;
  list.addNewData(makeDataset(3, {kMeg, kEeg}, 800, 1000, 100, mixed).release());
  list.addNewData(makeDataset(3, {kMeg, kEeg}, 800, 1000, 100, mixed).release());
  // The datasets are identical and the second is current, while the calls below pass the first one
  // as their argument, so the samples show which of the two was used.
  list.setCurrentSession(1);
  CMEGDataqv* other = list.getSessionData(0);
  CMEGDataqv* current = list.getSessionData(1);
  for (int method : {0, 1}) {
    CMEGFilterqv f;
    CFilterDcLtSettingqv s;
    s.filterAlgorithm = method;
    s.sampleRateHz = 1000;
    s.totalSamples = 800;
    s.lowPassHz = 40;
    s.highPassHz = 2;
    // aiFilterC runs one array through the filter without an offset step, so the offset step is
    // switched off here to make the two results comparable.
    s.dcOffsetAfter = 0;
    // No set-up calls are needed before this entry: it takes the settings and prepares the
    // coefficients of the chosen method itself. The 0 before the last argument limits the run to
    // one trial.
    ASSERT_EQ(f.aiFilterS(&s, &list, other, 2, 0, nullptr), 1) << method;
    // The list's current dataset, its current trial 0 whatever the trial index says.
    EXPECT_EQ(samplesOf(*other, 0, 0)[10], mixed(0, 0, 10));
    EXPECT_EQ(samplesOf(*current, 2, 0)[10], mixed(2, 0, 10));
    // One array through the same coefficients gives what the run gave each channel.
    std::vector<double> x(800), y(800);
    for (INT64 i = 0; i < 800; ++i) x[i] = mixed(0, 1, i);
    // This uses the coefficients that aiFilterS left in the filter, so it has to come after that
    // call and on the same object.
    ASSERT_EQ(f.aiFilterC(x.data(), y.data(), 800), 1);
    // In the second pass the trial already holds the first method's result, while y is computed
    // from fresh samples. Equality therefore also shows that the run starts from the raw data.
    EXPECT_EQ(samplesOf(*current, 0, 1), y) << method;
    EXPECT_EQ(current->getProcessing(), 0);
  }
}

TEST(MEGFilterEntries, RefusalsOfTheDatasetEntries) {
  auto data = makeDataset(1, {kMeg}, 400, 1000, 100, mixed);
  CMEGFilterqv f;
  MessageBoxRecorder boxes;
  CFilterDcLtSettingqv s;
  EXPECT_EQ(f.aiFilterS(&s, nullptr, data.get(), 0, 0, nullptr), 0);
  EXPECT_EQ(u8(boxes.last()), "Filter parameters have not been set?!");
  s.sampleRateHz = 1000;
  s.totalSamples = 400;
  // A new filter with no dataset bound, no list and no dataset argument leaves the entry nothing
  // to work on.
  CMEGFilterqv unbound;
  EXPECT_EQ(unbound.aiFilterS(&s, nullptr, nullptr, 0, 0, nullptr), 0);
  EXPECT_EQ(u8(boxes.last()), "No data for filtering?!");

  // A dataset another operation holds is left alone, and its flag stays with that operation.
  data->setProcessing(1);
  const std::vector<double> before = samplesOf(*data, 0, 0);
  EXPECT_EQ(f.aiFilterS(&s, nullptr, data.get(), 0, 0, nullptr), 0);
  EXPECT_EQ(u8(boxes.last()), "Data processing in progress.....");
  EXPECT_EQ(f.aiFilterA(&s, nullptr, data.get(), 0, 0, nullptr), 0);
  EXPECT_EQ(samplesOf(*data, 0, 0), before);
  EXPECT_EQ(data->getProcessing(), 1);
  data->setProcessing(0);

  // So is a filter that another run holds.
  ASSERT_TRUE(f.claimRun());
  EXPECT_EQ(f.aiFilterA(&s, nullptr, data.get(), 0, 0, nullptr), 0);
  EXPECT_EQ(data->getProcessing(), 0);
  f.releaseRun();

  f.settings.filterAlgorithm = 2;
  // Null arrays are refused first; with a valid input the call gets as far as the method check,
  // which gives the message below.
  EXPECT_EQ(f.aiFilterC(nullptr, nullptr, 10), 0);
  std::vector<double> x(10);
  EXPECT_EQ(f.aiFilterC(x.data(), nullptr, 10), 0);
  EXPECT_EQ(u8(boxes.last()), "The filtering method has not been implementd!");
}

TEST(MEGFilterEntries, WorkerEntryFiltersOnItsThreadAndReleasesEverything) {
  auto data = makeDataset(2, {kMeg, kEeg}, 2000, 1000, 100, mixed);
  auto expected = makeDataset(2, {kMeg, kEeg}, 2000, 1000, 100, mixed);
  CFilterDcLtSettingqv s;
  s.sampleRateHz = 1000;
  s.totalSamples = 2000;
  s.lowPassHz = 40;
  {
    CMEGFilterqv direct;
    // The direct entry with the same settings supplies the expected samples, so the two entries
    // are held to the same result.
    ASSERT_EQ(direct.aiFilterS(&s, nullptr, expected.get(), 0, 1, nullptr), 1);
  }
  CMEGFilterqv f;
  // A return of 1 means the run was started, not that it is finished. The samples and the
  // processing flag may be read once isRunning() is false.
  ASSERT_EQ(f.aiFilterA(&s, nullptr, data.get(), 0, 1, nullptr), 1);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !f.isRunning(); }));
  EXPECT_EQ(data->getProcessing(), 0);
  for (int t = 0; t < 2; ++t)
    for (int c = 0; c < 2; ++c) EXPECT_EQ(samplesOf(*data, t, c), samplesOf(*expected, t, c)) << t << "," << c;
  EXPECT_EQ(data->getFilterSettings().settingInstalls, 1);
}

TEST(MEGFilterEntries, DoFilterWithEveryPartOffRemovesOnlyTheOffsets) {
  auto data = makeDataset(1, {kMeg}, 500, 1000, 100, mixed);
  CMEGFilterqv f;
  forRecord(f, *data);
  f.settings.lowPassOn = f.settings.highPassOn = 0;
  // With every part off the Butterworth set-up by itself returns 0, but doFilter still succeeds,
  // carries out the offset step and records the run.
  EXPECT_EQ(f.doFilter(), 1);
  std::vector<double> want(500);
  for (INT64 i = 0; i < 500; ++i) want[i] = mixed(0, 0, i);
  // The 500 samples hold one and a half cycles of the 3 Hz sine, which do not average to zero. The
  // offset is therefore the mean of the samples and not the constant 40.
  const double m = proctest::mean(want);
  const std::vector<double> got = samplesOf(*data, 0, 0);
  for (INT64 i = 0; i < 500; ++i) EXPECT_NEAR(got[i], want[i] - m, 1e-12);
  EXPECT_EQ(data->getFilterSettings().settingInstalls, 1);
}

}  // namespace
