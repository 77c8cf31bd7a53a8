// The averager: its engine against MNE-Python's epochs average, the windows around marked points,
// the trial and point choices, refusals, virtual trials, the drivers with their hand-over and
// window checks, and the dialog's run on a worker.
#include "analysis/data_process/DlgAverager.h"

#include "afxui/Document.h"
#include "analysis/data_process/tests/ProcessFixtures.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace proctest;
using testsupport::MessageBoxRecorder;

// Checks the averager from its summing up to its dialog, on made-up datasets whose samples follow
// a formula. The engine tests average into a trial from targetTrial and read it back with
// channelOf. The driver tests use a fixture with a dialog, a document that counts its closings and
// a callback that collects the datasets handed over. The dialog tests build on that fixture and
// work the controls through messages. addClass puts marked points into a store, and
// MessageBoxRecorder records the message boxes and supplies their answers.
std::string u8(const CString& s) { return s.toUtf8(); }

// The scripts' recording: exact rationals, channel c at sample n of the whole recording.
double golden(int c, INT64 n) {
  // The numerator is a whole number from -1001 to 1001, so the only rounding is that of one
  // division. For c = 1 and n = 1 the sum is 112649, the remainder by 2003 is 481, and the value
  // is -520 / 997. The formula must stay in step with the script that makes the reference file.
  return static_cast<double>((c * 7919LL + n * 104729LL + (c * n) % 97) % 2003 - 1001) / 997.0;
}

// A file that cannot be opened gives an empty vector, not an error, so callers must check the size
// before indexing. Bytes left over at the end that do not fill a double are dropped. The values
// are read in the machine's own byte order.
std::vector<double> readF64(const std::string& name) {
  std::ifstream in(std::string(SORAVEX_PROCESS_REFERENCE_DIR) + "/" + name, std::ios::binary);
  std::vector<double> v;
  double x;
  while (in.read(reinterpret_cast<char*>(&x), sizeof x)) v.push_back(x);
  return v;
}

// A class of the trigger store with points at (trial, sample) pairs.
CMarkerDataqv* addClass(CMEGDataqv& data, const char* name, const std::vector<std::pair<int, INT64>>& points,
                        CMarkerManagerqv* store = nullptr) {
  // The source name is the name with "Label" added, which the virtual trials take over: class
  // "first" is expected to give "firstLabel". Without a store argument the class goes to the
  // trigger store. The range centres are not set here, so a test that needs a class window of its
  // own sets them on the returned pointer.
  auto* cls = new CMarkerDataqv;
  cls->m_strName = name;
  cls->m_strSourceName = CString(name) + "Label";
  for (const auto& [trial, sample] : points) cls->addClassifyTrial(trial, 0, sample, sample, 1000, 0);
  (store ? store : data.getTrigManager())->addMarker(cls);
  return cls;
}

// The channels are allocated but get no samples, so the averager has to size them itself. The
// refusal test relies on this: a channel still at 0 samples shows that a refused call did not
// touch the target.
std::unique_ptr<CMDTrialqv> targetTrial(int channels) {
  auto t = std::make_unique<CMDTrialqv>();
  t->allocateChannels(channels);
  return t;
}

// The samples are copied out, so a result taken before a second average into the same target keeps
// its values.
std::vector<double> channelOf(CMDTrialqv& t, int c) {
  const CMDChannelqv* ch = t.getChannel(c);
  return std::vector<double>(ch->getDataWave(), ch->getDataWave() + ch->getTotalSample());
}

// ---- Against MNE-Python ----

// 306 channels, 100 trials of 1000 samples with 200 before the trigger: the whole-trial average
// is the epochs average, and so is the windowed average of the same trials laid end to end in
// one continuous trial with the triggers marked.
TEST(AveragerChecks, AverageOfEpochsAsMneAveragesThem) {
  const std::vector<double> want = readF64("averaging.f64");
  // The reference holds 18 channels of 1000 samples, one channel after the other, so sample s of
  // the k-th is at k * 1000 + s. It stands for channel 17 * k of the recording, from 0 up to 289
  // out of 306. A missing file also ends here, before any element is read.
  ASSERT_EQ(want.size(), 18u * 1000u) << "made by scripts/make_processing_goldens.py";
  const std::vector<unsigned> types(306, kMeg);
  CDlgAverager avg;
  {
    // Sample i of trial t is sample t * 1000 + i of the whole recording. The continuous dataset
    // further down uses the same formula with t left out, so both hold identical values and can
    // share one reference. The block frees these 100 trials before the second dataset of the same
    // size is built.
    auto trials = makeDataset(100, types, 1000, 1000, 200, [](int t, int c, INT64 i) { return golden(c, t * 1000 + i); },
                              false);
    avg.dataset = trials.get();
    auto target = targetTrial(306);
    ASSERT_EQ(avg.avrgAllTrials2Trial(target.get()), 1);
    for (int k = 0; k < 18; ++k) {
      const std::vector<double> got = channelOf(*target, 17 * k);
      ASSERT_EQ(got.size(), 1000u);
      for (int s = 0; s < 1000; ++s) ASSERT_NEAR(got[s], want[k * 1000 + s], 1e-12) << "channel " << 17 * k << " sample " << s;
    }
  }
  auto continuous = makeDataset(1, types, 100000, 1000, 0, [](int, int c, INT64 i) { return golden(c, i); }, false);
  std::vector<std::pair<int, INT64>> events;
  // Mark k is at k * 1000 + 200, so 200 points before and 800 after cover exactly samples k * 1000
  // to k * 1000 + 999, the former trial k. The last window runs from 99000 to 99999 and ends on
  // the recording's last sample.
  for (int k = 0; k < 100; ++k) events.emplace_back(0, k * 1000 + 200);
  CMarkerDataqv* cls = addClass(*continuous, "stim", events);
  avg.dataset = continuous.get();
  // With this left on, successive points in the same trial count once, and as all 100 marks are in
  // trial 0 only one window would be averaged.
  avg.oneTriggerOneTrial = 0;  // every mark of the one continuous trial
  auto target = targetTrial(306);
  ASSERT_EQ(avg.avrgMarkClassPreSynPost2Trial(cls, 200, 800, target.get()), 1);
  for (int k = 0; k < 18; ++k) {
    const std::vector<double> got = channelOf(*target, 17 * k);
    ASSERT_EQ(got.size(), 1000u);
    for (int s = 0; s < 1000; ++s) ASSERT_NEAR(got[s], want[k * 1000 + s], 1e-12) << "channel " << 17 * k << " sample " << s;
  }
}

// ---- Windows and choices ----

TEST(AveragerEngine, MarkedSampleSitsAtIndexPre) {
  // Channel 0 is the sample index; marks at 50 and 300 of a 400-sample trial.
  auto data = makeDataset(1, {kMeg}, 400, 1000, 100, [](int, int, INT64 i) { return static_cast<double>(i); });
  // The windows run over samples 47 to 53 and 297 to 303. Their first samples average to (47 +
  // 297) / 2 = 172, and index 3, which is pre, holds (50 + 300) / 2 = 175. The mark itself is the
  // first of the 4 post points, so the window has 3 + 4 = 7 samples.
  CDlgAverager avg;
  avg.dataset = data.get();
  avg.oneTriggerOneTrial = 0;
  CMarkerDataqv* cls = addClass(*data, "m", {{0, 50}, {0, 300}});
  auto target = targetTrial(1);
  ASSERT_EQ(avg.avrgMarkClassPreSynPost2Trial(cls, 3, 4, target.get()), 1);
  EXPECT_EQ(channelOf(*target, 0), (std::vector<double>{172, 173, 174, 175, 176, 177, 178}));

  // Near the start the missing samples are zero, yet the point counts in the divisor.
  CMarkerDataqv* early = addClass(*data, "e", {{0, 1}, {0, 201}});
  // The windows begin at -2 and 198. Index 0 has no sample from the first mark and gives (0 + 198)
  // / 2 = 99, index 1 gives (0 + 199) / 2 = 99.5, and from index 2 on both marks contribute.
  // Dividing by the points present would give 198 at index 0 instead.
  ASSERT_EQ(avg.avrgMarkClassPreSynPost2Trial(early, 3, 2, target.get()), 1);
  EXPECT_EQ(channelOf(*target, 0), (std::vector<double>{99, 99.5, 100, 101, 102}));
}

TEST(AveragerEngine, RefusalsOfWindowsAndOfNothingToAverage) {
  auto data = makeDataset(2, {kMeg}, 100, 1000, 10, [](int, int, INT64 i) { return 1.0 * i; });
  CDlgAverager avg;
  avg.dataset = data.get();
  CMarkerDataqv* cls = addClass(*data, "m", {{0, 50}});
  auto target = targetTrial(1);
  MessageBoxRecorder boxes;
  struct Case {
    INT64 pre, post;
    const char* message;
  } cases[] = {{-1, 5, "Pre-trigger/marker/class data points must be >= 0 !"},
               {3, 0, "Post-trigger/marker/class data points must be >= 1 !"},
               {0, 2, "It seems the sum of pre- and post-trigger/marker/class data points is too small (< 3)?!"}};
  // The order of the rows follows the order of the checks. The last row passes both single limits,
  // 0 before and 2 after, and fails only on the sum of 2, which is below 3.
  for (const Case& c : cases) {
    EXPECT_EQ(avg.avrgMarkClassPreSynPost2Trial(cls, c.pre, c.post, target.get()), 0);
    EXPECT_EQ(u8(boxes.last()), c.message);
  }
  // Every trial virtual while only recorded ones are averaged: nothing, and no zero average.
  for (int t = 0; t < 2; ++t) {
    // The identity is fetched, changed in a local copy and set again, so the other fields of the
    // trial's identity stay as they were.
    CTrialIdentity id = data->getMDTrial(t)->getTrialIdentity();
    id.virtualTrial = 1;
    data->getMDTrial(t)->setTrialIdentity(id);
  }
  EXPECT_EQ(avg.avrgAllTrials2Trial(target.get()), 0);
  EXPECT_EQ(u8(boxes.last()), "There is no trial or marked point to average!");
  EXPECT_EQ(target->getChannel(0)->getTotalSample(), 0) << "the target is left as it was";
  // With the limit to recorded trials lifted, the same two virtual trials can be averaged. This
  // shows that the refusal above came from the setting and not from the data.
  avg.averageRecorded = 0;
  EXPECT_EQ(avg.avrgAllTrials2Trial(target.get()), 1);

  // Whole-trial averaging around a class is refused for a dataset of one trial, since there is no
  // second trial to average with. A continuous recording has to go through the windowed call
  // instead.
  auto single = makeDataset(1, {kMeg}, 100, 1000, 10, [](int, int, INT64 i) { return 1.0 * i; });
  avg.dataset = single.get();
  EXPECT_EQ(avg.avrgMarkClass2Trial(addClass(*single, "s", {{0, 5}}), target.get()), 0);
}

TEST(AveragerEngine, ChoiceOfPointsAndTrials) {
  // Trial t holds the value t everywhere; trial 2 is bad.
  auto data = makeDataset(5, {kMeg}, 20, 1000, 5, [](int t, int, INT64) { return 1.0 * t; });
  // Because a trial's value is its own number, the average tells which trials went in and how
  // often.
  data->getMDTrial(2)->setTrialGood(false);
  CDlgAverager avg;
  avg.dataset = data.get();
  auto target = targetTrial(1);
  // Points in trials 3, 3, 4, 3, 2 (bad) and 9 (no such trial): 3 + 4 + 3 are averaged.
  CMarkerDataqv* cls = addClass(*data, "m", {{3, 5}, {3, 6}, {4, 5}, {3, 7}, {2, 5}, {9, 5}});
  // A point is skipped when the point before it was in the same trial, not when the trial was met
  // earlier. Of 3, 3, 4, 3 the second is dropped but the last counts again, so the result is (3 +
  // 4 + 3) / 3. Dropping all repeats would give 3.5.
  ASSERT_EQ(avg.avrgMarkClass2Trial(cls, target.get()), 1);
  EXPECT_DOUBLE_EQ(channelOf(*target, 0)[0], 10.0 / 3);
  avg.oneTriggerOneTrial = 0;
  avg.excludeBadTrials = 0;
  // With both settings off, the repeated trial and the bad trial 2 count as well: 15 / 5 = 3. The
  // point in trial 9 is still left out, as that trial does not exist, and it does not count in the
  // divisor either.
  ASSERT_EQ(avg.avrgMarkClass2Trial(cls, target.get()), 1);
  EXPECT_DOUBLE_EQ(channelOf(*target, 0)[0], (3 + 3 + 4 + 3 + 2) / 5.0);
}

TEST(AveragerEngine, ShiftAlignmentTakesTheEdgeSamplesBeyondTheTrial) {
  auto data = makeDataset(3, {kMeg}, 10, 1000, 2, [](int t, int, INT64 i) { return 100.0 * t + i; });
  CDlgAverager avg;
  avg.dataset = data.get();
  avg.fixTriggerShift = 1;
  // Begins 2, 4 and 9: the mean is 5, so the shifts are -3, -1 and 4.
  CMarkerDataqv* cls = addClass(*data, "m", {{0, 2}, {1, 4}, {2, 9}});
  auto target = targetTrial(1);
  ASSERT_EQ(avg.avrgMarkClass2Trial(cls, target.get()), 1);
  const std::vector<double> got = channelOf(*target, 0);
  // The clamp to 0 ... 9 repeats the edge sample beyond either end. At s = 0 the three trials give
  // samples -3, -1 and 4, read as 0, 100 and 204, so the mean is 304 / 3. Zeros in place of the
  // edge samples would give 204 / 3.
  auto at = [](int t, INT64 s) { return 100.0 * t + std::clamp<INT64>(s, 0, 9); };
  for (INT64 s = 0; s < 10; ++s) EXPECT_DOUBLE_EQ(got[s], (at(0, s - 3) + at(1, s - 1) + at(2, s + 4)) / 3) << s;
}

TEST(AveragerEngine, ShortTrialsAreAskedAbout) {
  auto data = makeDataset(2, {kMeg}, 10, 1000, 2, [](int, int, INT64) { return 4.0; });
  // Trial 1 is cut to 6 samples while the dataset still has 10 per trial, which is what brings up
  // the question.
  data->getMDTrial(1)->getChannel(0)->initData(6, false);
  for (int i = 0; i < 6; ++i) data->getMDTrial(1)->getChannel(0)->getDataWave()[i] = 8;
  CDlgAverager avg;
  avg.dataset = data.get();
  auto target = targetTrial(1);
  MessageBoxRecorder boxes;
  // No leaves the short trial out altogether, in the sum and in the divisor, so the result is
  // trial 0 alone, ten samples of 4.
  boxes.answer(IDNO);
  ASSERT_EQ(avg.avrgAllTrials2Trial(target.get()), 1);
  EXPECT_EQ(u8(boxes.texts()[0]), "The current trial 1 (" + u8(data->getMDTrial(1)->getTrialName()) +
                                      ") does not have enough data points for averaging! Continue?");
  EXPECT_EQ(channelOf(*target, 0), std::vector<double>(10, 4.0));
  boxes.answer(IDYES);
  ASSERT_EQ(avg.avrgAllTrials2Trial(target.get()), 1);
  // After Yes the divisor is 2 for the whole length. Sample 5 is (4 + 8) / 2 = 6, while sample 6
  // exists only in trial 0 and gives (4 + 0) / 2 = 2.
  const std::vector<double> got = channelOf(*target, 0);
  EXPECT_EQ(got[5], 6.0);
  EXPECT_EQ(got[6], 2.0) << "samples the short trial lacks count as zero, none is read past its end";
}

TEST(AveragerEngine, TrialsThatLiveInTheirFilesAreAveragedToo) {
  // Only one trial is in memory at a time: each is summed before the next is opened.
  testsupport::TempDir dir;
  auto data = makeDataset(4, {kMeg, kEeg}, 30, 1000, 5, [](int t, int c, INT64 i) { return 8.0 * t + c + i; });
  // The files are written into the temporary directory, which is declared first and so destroyed
  // after the dataset that uses it. The trial numbers 0 to 3 average to 1.5, so 8 * t contributes
  // 12 to each expected sample.
  giveFiles(*data, dir.path(), "src");
  CDlgAverager avg;
  avg.dataset = data.get();
  auto target = targetTrial(2);
  ASSERT_EQ(avg.avrgAllTrials2Trial(target.get()), 1);
  for (int c = 0; c < 2; ++c) {
    const std::vector<double> got = channelOf(*target, c);
    ASSERT_EQ(got.size(), 30u);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(got[static_cast<size_t>(i)], 12.0 + c + i) << c << "," << i;
  }
}

// ---- Virtual trials ----

TEST(AveragerVirtual, AveragesBecomeVirtualTrialsOfTheDataset) {
  testsupport::TempDir dir;
  auto data = makeDataset(3, {kMeg, kEeg}, 50, 1000, 10, [](int t, int c, INT64 i) { return 10.0 * t + c + i; });
  giveFiles(*data, dir.path(), "src");
  addClass(*data, "first", {{0, 20}, {2, 20}});
  CDlgAverager avg;
  avg.dataset = data.get();
  // The new trial is appended, so three recorded trials put it at index 3. Trials 0 to 2 average
  // to 10 + c + i, which makes channel 1 at sample 7 equal to 18.
  ASSERT_EQ(avg.avrgAllTrials2VirtTrial(), 1);
  ASSERT_EQ(data->getTotalTrial(), 4);
  CMDTrialqv* made = data->getTrialqv(3);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->isVirtualTrial(), 1);
  EXPECT_EQ(u8(made->getTrigMark().sourceName), "All Triggers3");
  EXPECT_DOUBLE_EQ(made->getChannel(1)->getDataWave()[7], 10.0 + 1 + 7);

  avg.averageRecorded = 1;
  // The class has points in trials 0 and 2 only. At sample 0 of channel 0 these hold 0 and 20, so
  // the average is 10, and the trial made here is appended at index 4 behind the first virtual
  // one.
  ASSERT_EQ(avg.avrgMarkClass2VirtTrial(data->getTrigManager()->getMarker(0, false)), 1);
  ASSERT_EQ(data->getTotalTrial(), 5);
  made = data->getTrialqv(4);
  EXPECT_EQ(u8(made->getTrigMark().sourceName), "firstLabel");
  EXPECT_DOUBLE_EQ(made->getChannel(0)->getDataWave()[0], 10.0);
}

TEST(AveragerVirtual, WindowedAverageSitsAtTheDatasetsTriggerPoint) {
  testsupport::TempDir dir;
  auto data = makeDataset(2, {kMeg}, 40, 1000, 10, [](int t, int, INT64 i) { return 100.0 * t + i; });
  giveFiles(*data, dir.path(), "src");
  // Both marks are at sample 25 and the trials differ by 100, so an averaged sample is 50 plus its
  // index in the source.
  CMarkerDataqv* cls = addClass(*data, "w", {{0, 25}, {1, 25}});
  CDlgAverager avg;
  avg.dataset = data.get();
  EXPECT_EQ(avg.avrgMarkClassPreSynPost2VirtTrial(cls, 3, 2), 0) << "only with the pre-post windows";
  avg.usePrePostSync = 1;
  // A pre window beyond the dataset's 10 pre-trigger points is cut to them.
  ASSERT_EQ(avg.avrgMarkClassPreSynPost2VirtTrial(cls, 50, 4), 1);
  // With 10 points before and 4 after the mark, source samples 15 to 28 land at indices 0 to 13.
  // The mark is therefore at index 10, where the dataset's own trials have their trigger, and the
  // trial keeps its full 40 samples with zeros from index 14 on.
  const double* y = data->getTrialqv(2)->getChannel(0)->getDataWave();
  EXPECT_DOUBLE_EQ(y[10], 50 + 25) << "the mark at the trigger point";
  EXPECT_DOUBLE_EQ(y[0], 50 + 15);
  EXPECT_DOUBLE_EQ(y[13], 50 + 28);
  EXPECT_DOUBLE_EQ(y[14], 0) << "outside the window";
}

// ---- Drivers ----

// The document the drivers are given; it counts its closings and is never deleted by them.
struct AveragedDocument : CDocument {
  int closings = 0;
  // The base handler is not called. The document is a member of the fixture, and a handler that
  // deletes its document would free memory it does not own.
  void OnCloseDocument() override { ++closings; }
};

struct Documents {
  // The state is static because the callbacks are static functions with no object to go with them.
  // It therefore outlives a test, and the fixture's SetUp has to reset it.
  static inline CDocument* document = nullptr;
  static inline std::vector<std::unique_ptr<CMEGDataqv>> received;
  static inline int refreshes = 0;
  static inline int asked = 0;
  static CDocument* make() {
    ++asked;
    return document;
  }
  // A null array is a request to refresh the views and hands nothing over. Otherwise the datasets
  // become the property of received, and the array is emptied so that the dialog, which deletes
  // what is left in it on exit, does not delete them a second time.
  static int take(CPtrArray* datasets, CDocument*) {
    if (!datasets) {
      ++refreshes;
      return 0;
    }
    for (INT_PTR i = 0; i < datasets->GetSize(); ++i) received.emplace_back(static_cast<CMEGDataqv*>(datasets->GetAt(i)));
    datasets->RemoveAll();
    return 0;
  }
};

class AveragerDrivers : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.SetPathName(dir.file("Averaged.msi"));
    Documents::document = &doc;
    Documents::received.clear();
    Documents::refreshes = 0;
    Documents::asked = 0;
    // The trials hold 60 samples with 20 before the trigger, and each trial lies 7 above the one
    // before. The mean over all three is therefore 7 + c + 0.5 * i, the number several tests rely
    // on.
    source = makeDataset(3, {kMeg, kEeg}, 60, 1000, 20, [](int t, int c, INT64 i) { return 7.0 * t + c + 0.5 * i; });
    giveFiles(*source, dir.path(), "src");
    source->setSessionName("src");
    list.addNewData(source.get());
    list.setCurrentSession(0);
    ASSERT_TRUE(dlg.Create(CDlgAverager::IDD));
    dlg.datasetList = &list;
    dlg.newDocument = &Documents::make;
    dlg.handOver = &Documents::take;
    dlg.ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    // The list holds plain pointers to datasets that a unique_ptr owns, so it is emptied before
    // either is destroyed.
    list.m_arrDataset.RemoveAll();
    Documents::received.clear();
  }
  CString caption() {
    CString text;
    dlg.GetWindowText(text);
    return text;
  }
  // Members are destroyed from the last to the first: the dialog goes before the list and the
  // document it points to, and the directory goes last, after the dataset whose files are in it.
  testsupport::TempDir dir;
  AveragedDocument doc;
  std::unique_ptr<CMEGDataqv> source;
  CArrayMEDataSetqv list;
  CDlgAverager dlg;
};

TEST_F(AveragerDrivers, AllTrialsIntoANewDataset) {
  dlg.resultName = "res";
  // No selection is set, so code 0 applies and all three trials go into one average. Sample 4 of
  // channel 1 is then 7 + 1 + 0.5 * 4 = 10.
  ASSERT_EQ(dlg.avrgTriggers2NewData(), 1);
  ASSERT_EQ(Documents::received.size(), 1u);
  CMEGDataqv& made = *Documents::received[0];
  EXPECT_EQ(u8(made.getSessionName()), "resAllTrials");
  EXPECT_EQ(made.getMEGRecordInfoqv()->trials, 1);
  CMDTrialqv* trial = made.getTrialqv(0);
  ASSERT_NE(trial, nullptr);
  EXPECT_EQ(u8(trial->getTrialName()), "All Trigger");
  EXPECT_DOUBLE_EQ(trial->getChannel(1)->getDataWave()[4], 7.0 + 1 + 2);
  EXPECT_EQ(source->getProcessing(), 0);
  EXPECT_EQ(u8(caption()), "New averaged dataset has been created successfully!");
  EXPECT_EQ(doc.closings, 0);
}

TEST_F(AveragerDrivers, EveryClassOrOneClassIntoANewDataset) {
  addClass(*source, "a", {{0, 10}, {1, 10}});
  // The selection codes are 0 for all trials, 1 for each class in turn, and 2 upwards for a single
  // class, where the store's index is the code less 2.
  dlg.selection[CDlgAverager::storeTriggers] = 1;
  EXPECT_EQ(dlg.avrgTriggers2NewData(), 0) << "with one class there is nothing to average class by class";
  EXPECT_TRUE(Documents::received.empty());
  EXPECT_EQ(u8(caption()), "Data Averaging failed!");
  EXPECT_EQ(doc.closings, 1) << "the document made for the result is closed again";
  EXPECT_EQ(source->getProcessing(), 0);

  addClass(*source, "b", {{2, 10}});
  // The window of 4 and 6 points must show up in the new dataset's record as 10 samples per trial
  // with 4 before the trigger. Class b has its one mark at sample 10 of trial 2, so index 4 of its
  // average holds 14 + 0.5 * 10 = 19.
  dlg.usePrePostSync = 1;
  dlg.prePoints[CDlgAverager::storeTriggers] = 4;
  dlg.postPoints[CDlgAverager::storeTriggers] = 6;
  const int current = source->getCurrentTrialIndx();
  ASSERT_EQ(dlg.avrgTriggers2NewData(), 1);
  EXPECT_EQ(source->getCurrentTrialIndx(), current) << "the source's current trial is current again";
  ASSERT_EQ(Documents::received.size(), 1u);
  CMEGDataqv& made = *Documents::received[0];
  EXPECT_EQ(made.getMEGRecordInfoqv()->trials, 2);
  EXPECT_EQ(made.getMEGRecordInfoqv()->samplesPerTrial, 10);
  EXPECT_EQ(made.getMEGRecordInfoqv()->preTrigPts, 4);
  CMDTrialqv* b = made.getTrialqv(1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(u8(b->getTrialName()), "b");
  EXPECT_DOUBLE_EQ(b->getChannel(0)->getDataWave()[4], 14.0 + 0.5 * 10) << "the mark at index pre";

  // Code 9 means class index 7, and the store has two. Here the code is refused and not cut to the
  // last class, as the dialog's list handler does.
  dlg.selection[CDlgAverager::storeTriggers] = 9;
  EXPECT_EQ(dlg.avrgTriggers2NewData(), 0) << "a class that does not exist gives no dataset";
}

// A dataset another run holds is refused before a document is asked for, so none stays behind empty.
TEST_F(AveragerDrivers, ABusyDatasetLeavesNoDocumentBehind) {
  MessageBoxRecorder boxes;
  source->setProcessing(1);
  EXPECT_EQ(dlg.avrgTriggers2NewData(), 0);
  EXPECT_EQ(u8(boxes.last()), "Data processing in progress.....");
  // Only the difference is checked, so the test passes whether the driver asks for no document or
  // closes the one it got. What must not happen is a document left open without data.
  EXPECT_EQ(Documents::asked - doc.closings, 0) << "every document asked for is closed again";
  EXPECT_TRUE(Documents::received.empty());
  EXPECT_EQ(source->getProcessing(), 1) << "the other run's hold stays";
  // The hold was set by the test, so the test has to release it; the refused run must leave it
  // alone.
  source->setProcessing(0);
}

// Class by class, a class that cannot be averaged is left out and the next one is tried.
TEST_F(AveragerDrivers, EveryClassGoesOnPastOneThatCannotBeAveraged) {
  MessageBoxRecorder boxes;
  addClass(*source, "a", {{0, 10}});
  // This class has no points at all and cannot give an average. It stands between two good ones,
  // so stopping at the first failure would give one trial and an empty trial in its place would
  // give three; two named "a" and "c" are expected.
  addClass(*source, "none", {});
  addClass(*source, "c", {{2, 10}});
  dlg.resultName = "res";
  dlg.selection[CDlgAverager::storeTriggers] = 1;
  ASSERT_EQ(dlg.avrgTriggers2NewData(), 1);
  ASSERT_EQ(Documents::received.size(), 1u);
  CMEGDataqv& made = *Documents::received[0];
  EXPECT_EQ(made.getMEGRecordInfoqv()->trials, 2);
  ASSERT_EQ(made.getTotalTrial(), 2);
  EXPECT_EQ(u8(made.getTrialqv(0)->getTrialName()), "a");
  EXPECT_EQ(u8(made.getTrialqv(1)->getTrialName()), "c");
  EXPECT_EQ(u8(made.getSessionName()), "resAll Triggers");
  EXPECT_EQ(source->getProcessing(), 0);
}

// Into a new dataset, the classes and the markers are cut with the trigger group's pre and post
// points, which the new dataset's record then holds; their own groups' windows are not used.
TEST_F(AveragerDrivers, NewDatasetsTakeTheTriggerGroupsWindow) {
  // Each case pairs a store with the driver that averages it, as a pointer to a member function,
  // so that one body can check both.
  struct Case {
    CDlgAverager::Store store;
    int (CDlgAverager::*driver)();
  };
  for (const Case& c : {Case{CDlgAverager::storeClasses, &CDlgAverager::avrgClasses2NewData},
                        Case{CDlgAverager::storeMarkers, &CDlgAverager::avrgMarkers2NewData}}) {
    SCOPED_TRACE(c.store);
    Documents::received.clear();
    CMarkerManagerqv* store = c.store == CDlgAverager::storeClasses ? source->getClassManager()
                                                                    : source->getMarkerManager();
    addClass(*source, "p", {{0, 10}}, store);
    addClass(*source, "q", {{2, 10}}, store);
    dlg.usePrePostSync = 1;
    dlg.selection[c.store] = 1;
    // The two windows differ in both numbers on purpose. The trigger group's 4 and 6 give 10
    // samples with 4 before the mark, while the store's own 2 and 3 would give 5 samples with 2
    // before it.
    dlg.prePoints[CDlgAverager::storeTriggers] = 4;
    dlg.postPoints[CDlgAverager::storeTriggers] = 6;
    dlg.prePoints[c.store] = 2;
    dlg.postPoints[c.store] = 3;
    ASSERT_EQ((dlg.*c.driver)(), 1);
    ASSERT_EQ(Documents::received.size(), 1u);
    CMEGDataqv& made = *Documents::received[0];
    EXPECT_EQ(made.getMEGRecordInfoqv()->samplesPerTrial, 10);
    EXPECT_EQ(made.getMEGRecordInfoqv()->preTrigPts, 4);
    CMDTrialqv* q = made.getTrialqv(1);
    ASSERT_NE(q, nullptr);
    EXPECT_DOUBLE_EQ(q->getChannel(0)->getDataWave()[4], 14.0 + 0.5 * 10) << "the mark at index pre";
  }
}

TEST_F(AveragerDrivers, VirtualTrialsAreCountedAndTheViewsRefreshed) {
  addClass(*source, "a", {{0, 10}, {1, 10}});
  addClass(*source, "b", {{2, 10}});
  dlg.initControls();
  // SetCurSel sends no change notification, so the handler for the list does not run and the
  // driver has to take the choice from the control itself. If it did not, only the average of all
  // trials would be made, and not the three that are expected.
  dlg.combos[CDlgAverager::storeTriggers].SetCurSel(1);
  int recorded = 0, virtualBefore = 0;
  source->getTrialRecordVirtual(recorded, virtualBefore, 0);
  ASSERT_EQ(dlg.avrgTriggers2VirtTrials(), 1);
  int virtualAfter = 0;
  source->getTrialRecordVirtual(recorded, virtualAfter, 0);
  EXPECT_EQ(virtualAfter, virtualBefore + 3) << "all trials and two classes";
  // Three recorded trials and three virtual ones make 6, and the last of them, index 5, is left as
  // the current trial.
  EXPECT_EQ(source->getTotalTrial(), 6);
  EXPECT_EQ(source->getCurrentTrialIndx(), 5);
  EXPECT_EQ(Documents::refreshes, 1);
  EXPECT_EQ(u8(caption()), "Successfully avaraged  data to virtual trials (see Trial Combo Box)! ");
}

TEST_F(AveragerDrivers, WindowChecksOfAContinuousRecording) {
  auto single = makeDataset(1, {kMeg}, 500, 1000, 0, [](int, int, INT64 i) { return 1.0 * i; });
  CArrayMEDataSetqv other;
  other.addNewData(single.get());
  dlg.datasetList = &other;
  dlg.updateCurrentData();
  MessageBoxRecorder boxes;
  // The store is still empty at this point, so the check returns 0. The class must be added after
  // this call, not before.
  EXPECT_EQ(dlg.checkMarkWindow(false), 0);
  EXPECT_EQ(u8(boxes.last()), "No mark for averageing ?!");
  addClass(*single, "t", {{0, 100}, {0, 300}});
  dlg.selection[CDlgAverager::storeTriggers] = 0;
  // Averaging all trials makes no sense with a single one, so the check moves the selection from 0
  // to 1 and still returns 1 to let the run go on. The window is the widest that fits all marks:
  // 100 samples before the earliest, and 500 - 300 = 200 from the latest to the end.
  EXPECT_EQ(dlg.checkTrigWindow(false), 1);
  EXPECT_EQ(u8(boxes.last()), "Possible continous recording?, Can only be averaged with triggers!");
  EXPECT_EQ(dlg.selection[CDlgAverager::storeTriggers], 1);
  EXPECT_EQ(dlg.prePoints[CDlgAverager::storeTriggers], 100);
  EXPECT_EQ(dlg.postPoints[CDlgAverager::storeTriggers], 200);
  other.m_arrDataset.RemoveAll();
}

TEST_F(AveragerDrivers, AWorkerBuildsTheNewDatasetAndTheDialogHandsItOver) {
  dlg.initControls();
  testsupport::setChecked(dlg, CDlgAverager::IDC_TO_VIRTUAL, 0);
  testsupport::setChecked(dlg, CDlgAverager::IDC_DO_MODAL, 0);
  testsupport::clickButton(dlg, CDlgAverager::IDC_AVERAGE_TRIGGERS);
  // The worker reports back with messages that are sent, not posted, so it waits until this thread
  // handles them. Joining it here without pumping messages would hang.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !dlg.isAveraging(); }));
  ASSERT_EQ(Documents::received.size(), 1u);
  EXPECT_EQ(source->getProcessing(), 0);
  EXPECT_TRUE(dlg.GetDlgItem(CDlgAverager::IDC_AVERAGE_TRIGGERS)->IsWindowEnabled());
  EXPECT_EQ(u8(caption()), "Avaraging  trials has done sucessfully");
  // The caption is overwritten first, because it already holds the expected text from the run
  // above and the check would pass without the message doing anything.
  dlg.SetWindowText("x");
  ::SendMessage(dlg.GetSafeHwnd(), WM_APP + 11, 0, 0);
  EXPECT_EQ(u8(caption()), "Avaraging  trials has done sucessfully") << "the worker's other end note";

  // A dataset another run holds is refused before any thread starts.
  MessageBoxRecorder boxes;
  // The count of received datasets is still 1 from the first run, so it shows that the refused
  // click produced no second one.
  source->setProcessing(1);
  testsupport::clickButton(dlg, CDlgAverager::IDC_AVERAGE_TRIGGERS);
  EXPECT_FALSE(dlg.isAveraging());
  EXPECT_EQ(u8(boxes.last()), "Data processing in progress.....");
  EXPECT_EQ(Documents::received.size(), 1u);
  source->setProcessing(0);
}

// ---- The dialog's lists, labels and handlers ----

// The drivers' dataset at 250 Hz (a point is 4 ms), with two trigger classes, one
// classification class and no marker class.
class AveragerDialog : public AveragerDrivers {
 protected:
  void SetUp() override {
    // The base SetUp must run first, since it creates the source dataset that is changed here.
    AveragerDrivers::SetUp();
    CMEGRecordInfoqvProqv& info = *source->getMEGRecordInfoqv();
    info.sampleRate = info.orgSampleRate = 250;
    t1 = addClass(*source, "t1", {{0, 12}, {1, 30}});
    // The window sizes differ from class to class and from the dataset's split of 20 and 40, so a
    // window that is shown tells where it came from.
    t1->m_nPreRangeCentre = 5;
    t1->m_nPostRangeCentre = 7;
    t2 = addClass(*source, "t2", {{2, 18}});
    t2->m_nPreRangeCentre = 8;
    t2->m_nPostRangeCentre = 9;
    c1 = addClass(*source, "c1", {{1, 25}}, source->getClassManager());
    c1->m_nPreRangeCentre = 3;
    c1->m_nPostRangeCentre = 4;
  }
  std::string text(int id) { return u8(testsupport::textOf(dlg, id)); }
  std::vector<std::string> items(int id) {
    std::vector<std::string> out;
    for (const CString& s : testsupport::itemsOf(dlg, id)) out.push_back(u8(s));
    return out;
  }
  // std::stod throws on an empty text, so a blank field fails the test and is not taken for 0.
  double number(int id) { return std::stod(text(id)); }
  CMarkerDataqv* t1 = nullptr;
  CMarkerDataqv* t2 = nullptr;
  CMarkerDataqv* c1 = nullptr;
};

// What the dialog asks when a dataset of one trial is to be averaged into virtual trials.
const char kSingleTrialQuestion[] = "Single trial (continuous) recording typically average to  a new dataset, Change settings?";

// A one-trial (continuous) dataset of 200 samples at 250 Hz with 50 before the trigger, made
// the current one of the dialog's list.
struct Continuous {
  explicit Continuous(CDlgAverager& dlg)
      : data(makeDataset(1, {kMeg}, 200, 250, 50, [](int, int, INT64 i) { return 1.0 * i; })) {
    data->setSessionName("cont");
    list.addNewData(data.get());
    list.setCurrentSession(0);
    // The dialog now points to a list inside this object, so the object has to live as long as the
    // dialog works with the continuous dataset.
    dlg.datasetList = &list;
  }
  // The list is emptied before the members go, so data alone owns the dataset when it is
  // destroyed.
  ~Continuous() { list.m_arrDataset.RemoveAll(); }
  std::unique_ptr<CMEGDataqv> data;
  CArrayMEDataSetqv list;
};

TEST_F(AveragerDialog, ListsAndLabelsFollowTheStores) {
  using D = CDlgAverager;
  // Before a dataset is known the labels hold the dialog's own first texts.
  EXPECT_EQ(text(D::IDC_TRIG_COUNT), "Trig Type:0");
  EXPECT_EQ(text(D::IDC_CLASS_COUNT), "Class Type:0");
  EXPECT_EQ(text(D::IDC_MARK_COUNT), "Mark Type:0");
  EXPECT_EQ(text(D::IDC_TOTAL_LENGTH), "Total length 0 ms");

  dlg.selection[D::storeClasses] = 2;
  testsupport::clickButton(dlg, D::IDC_CHECK);
  EXPECT_EQ(items(D::IDC_TRIGGERS), (std::vector<std::string>{"All Trials", "Trigger Type", "t1", "t2"}));
  EXPECT_EQ(items(D::IDC_CLASSES), (std::vector<std::string>{"All Classifier", "Classify Type", "c1"}));
  // With no classes there is nothing to average class by class, so the list offers only its first
  // entry, without a "type" entry after it.
  EXPECT_EQ(items(D::IDC_MARKERS), (std::vector<std::string>{"All Markers"})) << "a store without classes";
  EXPECT_EQ(testsupport::selectionOf(dlg, D::IDC_TRIGGERS), 0);
  EXPECT_EQ(testsupport::selectionOf(dlg, D::IDC_CLASSES), 2) << "the stored selection";
  EXPECT_EQ(text(D::IDC_TRIG_COUNT), "Trig Types:2");
  EXPECT_EQ(text(D::IDC_CLASS_COUNT), "Class Types:1");
  EXPECT_EQ(text(D::IDC_MARK_COUNT), "Mark Types:0");
  EXPECT_EQ(text(D::IDC_NAME), "src alltrigger_av");
  EXPECT_EQ(text(D::IDC_TOTAL_LENGTH), "Sample:60, SR:250.000000");
  // The trigger window is the dataset's split, the class window that of the last class.
  EXPECT_EQ(number(D::IDC_TRIG_PRE), 20);
  EXPECT_EQ(number(D::IDC_TRIG_POST), 40);
  EXPECT_EQ(number(D::IDC_CLASS_PRE), 3);
  EXPECT_EQ(number(D::IDC_CLASS_POST), 4);
  EXPECT_EQ(number(D::IDC_TRIG_PRE_MS), 80);
  EXPECT_EQ(number(D::IDC_TRIG_POST_MS), 160);
  EXPECT_EQ(number(D::IDC_CLASS_PRE_MS), 12);
  EXPECT_EQ(number(D::IDC_CLASS_POST_MS), 16);
}

TEST_F(AveragerDialog, TriggerChoicesSetNameAndWindow) {
  using D = CDlgAverager;
  addClass(*source, "zero", {{0, 5}});  // no window of its own: the dataset's split
  testsupport::clickButton(dlg, D::IDC_CHECK);
  struct Case {
    int code;
    const char* name;
    INT64 pre, post;
    int current;  // the store's current class afterwards, -1 when not looked at
  } cases[] = {{0, "src AllTrig_av", 20, 40, -1},
               {1, "src smart_av", 20, 40, -1},
               {2, "t1_av", 5, 7, 0},
               {3, "t2_av", 8, 9, 1},
               {4, "zero_av", 20, 40, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Both points are set to 1, a value no case expects, so an old window cannot pass for a new
    // one.
    dlg.prePoints[D::storeTriggers] = dlg.postPoints[D::storeTriggers] = 1;
    testsupport::chooseItem(dlg, D::IDC_TRIGGERS, c.code);
    EXPECT_EQ(dlg.selection[D::storeTriggers], c.code);
    EXPECT_EQ(text(D::IDC_NAME), c.name);
    EXPECT_EQ(number(D::IDC_TRIG_PRE), c.pre);
    EXPECT_EQ(number(D::IDC_TRIG_POST), c.post);
    EXPECT_EQ(number(D::IDC_TRIG_PRE_MS), 4.0 * c.pre);
    EXPECT_EQ(number(D::IDC_TRIG_POST_MS), 4.0 * c.post);
    EXPECT_EQ(text(D::IDC_TRIG_COUNT), "Trigs:3, Trials:3");
    EXPECT_EQ(text(D::IDC_TOTAL_LENGTH), "Sample:60, SR:250.000000");
    if (c.current >= 0) {
      EXPECT_EQ(source->getTrigManager()->getCurrentMark(), c.current);
    }
  }

  // A code beyond the store's classes (one removed after the list was filled) is cut to the last.
  source->getTrigManager()->deleteMegMarkerqv(2);
  testsupport::chooseItem(dlg, D::IDC_TRIGGERS, 4);
  EXPECT_EQ(text(D::IDC_NAME), "t2_av");
  EXPECT_EQ(number(D::IDC_TRIG_PRE), 8);
  EXPECT_EQ(source->getTrigManager()->getCurrentMark(), 1);

  // With a single class the class branch does not run: name and window stay.
  source->getTrigManager()->deleteMegMarkerqv(1);
  dlg.resultName = "kept";
  dlg.prePoints[D::storeTriggers] = 11;
  dlg.postPoints[D::storeTriggers] = 12;
  testsupport::chooseItem(dlg, D::IDC_TRIGGERS, 2);
  EXPECT_EQ(text(D::IDC_NAME), "kept");
  EXPECT_EQ(number(D::IDC_TRIG_PRE), 11);
  EXPECT_EQ(number(D::IDC_TRIG_POST), 12);
  EXPECT_EQ(text(D::IDC_TRIG_COUNT), "Trigs:1, Trials:3");
}

TEST_F(AveragerDialog, TriggerChoicesOnAContinuousRecording) {
  using D = CDlgAverager;
  Continuous one(dlg);
  // The class gets a window of 10 and 10 that no check expects. On a continuous recording the
  // window comes from the marks instead, so these numbers must not appear in the fields.
  CMarkerDataqv* a = addClass(*one.data, "a", {{0, 60}, {0, 150}});
  a->m_nPreRangeCentre = 10;
  a->m_nPostRangeCentre = 10;
  addClass(*one.data, "b", {{0, 90}});
  testsupport::clickButton(dlg, D::IDC_CHECK);
  MessageBoxRecorder boxes;
  // Every class: the window check with its messages, and the continuous name.
  testsupport::chooseItem(dlg, D::IDC_TRIGGERS, 1);
  EXPECT_EQ(text(D::IDC_NAME), "cont continuousRecord_av");
  // Over both classes the earliest mark is at 60 and the latest at 150 of 200 samples, which gives
  // 60 before and 200 - 150 = 50 after. Class "a" alone holds both of these marks, so choosing it
  // below leads to the same window.
  EXPECT_EQ(number(D::IDC_TRIG_PRE), 60) << "the earliest marked point";
  EXPECT_EQ(number(D::IDC_TRIG_POST), 50) << "samples after the latest marked point";
  EXPECT_EQ(text(D::IDC_TRIG_COUNT), "Trigs:2, Trials:1");

  // One class: its marks give the window, and the question offers a new dataset of windows.
  for (int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer);
    boxes.clear();
    boxes.answer(answer);
    // Both settings are put back in each round, since Yes changes them and the next round would
    // otherwise start from its outcome. Yes turns the windows on and the virtual trials off; No
    // leaves both.
    dlg.averageToVirtual = 1;
    dlg.usePrePostSync = 0;
    testsupport::chooseItem(dlg, D::IDC_TRIGGERS, 2);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(u8(boxes.last()), kSingleTrialQuestion);
    EXPECT_EQ(boxes.types()[0] & MB_YESNO, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(text(D::IDC_NAME), "a_av");
    EXPECT_EQ(number(D::IDC_TRIG_PRE), 60);
    EXPECT_EQ(number(D::IDC_TRIG_POST), 50);
    EXPECT_EQ(number(D::IDC_TRIG_POST_MS), 200);
    EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_PRE_POST), answer == IDYES ? 1 : 0);
    EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_TO_VIRTUAL), answer == IDYES ? 0 : 1);
  }
}

TEST_F(AveragerDialog, ClassAndMarkerChoicesSetNameAndWindow) {
  using D = CDlgAverager;
  addClass(*source, "m1", {{0, 3}}, source->getMarkerManager());
  addClass(*source, "m2", {{1, 3}}, source->getMarkerManager());
  testsupport::clickButton(dlg, D::IDC_CHECK);
  struct Store {
    D::Store store;
    int combo, pre, post, preMs, postMs, count;
    const char* label;
  } stores[] = {
      {D::storeClasses, D::IDC_CLASSES, D::IDC_CLASS_PRE, D::IDC_CLASS_POST, D::IDC_CLASS_PRE_MS, D::IDC_CLASS_POST_MS,
       D::IDC_CLASS_COUNT, "Classes:1, Trials:3"},
      {D::storeMarkers, D::IDC_MARKERS, D::IDC_MARK_PRE, D::IDC_MARK_POST, D::IDC_MARK_PRE_MS, D::IDC_MARK_POST_MS,
       D::IDC_MARK_COUNT, "Marks:2,Trials:3"},
  };
  // The names are indexed by the selection code and are the same for both stores.
  const char* const names[2] = {"src_Smart_av", "src_Trgs_av"};
  for (const Store& s : stores) {
    for (int code : {0, 1}) {
      SCOPED_TRACE(::testing::Message() << "store " << s.store << " code " << code);
      dlg.prePoints[s.store] = dlg.postPoints[s.store] = 1;
      testsupport::chooseItem(dlg, s.combo, code);
      EXPECT_EQ(dlg.selection[s.store], code);
      EXPECT_EQ(text(D::IDC_NAME), names[code]);
      // Codes 0 and 1 give the whole trial as the window, 0 points before and all 60 after, which
      // is 240 ms at 4 ms a point. The trigger list differs here and uses the dataset's split of
      // 20 and 40.
      EXPECT_EQ(number(s.pre), 0);
      EXPECT_EQ(number(s.post), 60);
      EXPECT_EQ(number(s.preMs), 0);
      EXPECT_EQ(number(s.postMs), 240);
      EXPECT_EQ(text(s.count), s.label);
      EXPECT_EQ(text(D::IDC_TOTAL_LENGTH), "Sample:60, SR:250.000000");
    }
    // A single class leaves name and window as they are.
    dlg.resultName = "kept";
    dlg.prePoints[s.store] = 6;
    dlg.postPoints[s.store] = 7;
    testsupport::chooseItem(dlg, s.combo, 2);
    EXPECT_EQ(dlg.selection[s.store], 2);
    EXPECT_EQ(text(D::IDC_NAME), "kept");
    EXPECT_EQ(number(s.pre), 6);
    EXPECT_EQ(number(s.post), 7);
  }
}

TEST_F(AveragerDialog, TypedPointsAreMirroredInMilliseconds) {
  using D = CDlgAverager;
  testsupport::clickButton(dlg, D::IDC_CHECK);
  const int points[6] = {D::IDC_TRIG_PRE, D::IDC_TRIG_POST, D::IDC_CLASS_PRE, D::IDC_CLASS_POST, D::IDC_MARK_PRE,
                         D::IDC_MARK_POST};
  const int mirrors[6] = {D::IDC_TRIG_PRE_MS, D::IDC_TRIG_POST_MS, D::IDC_CLASS_PRE_MS, D::IDC_CLASS_POST_MS,
                          D::IDC_MARK_PRE_MS, D::IDC_MARK_POST_MS};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    // Each field gets a number of its own, 10 to 15, so a mirror wired to the wrong field shows a
    // wrong value. The fifth field, the markers' pre points, gets 14, which is checked below in
    // the dialog's own member too.
    testsupport::typeInto(dlg, points[i], CString(std::to_string(10 + i).c_str()));
    EXPECT_EQ(number(mirrors[i]), 4.0 * (10 + i));
  }
  EXPECT_EQ(dlg.prePoints[D::storeMarkers], 14);
  // A value typed into a mirror is shown again from the points at the next change.
  testsupport::typeInto(dlg, D::IDC_MARK_PRE_MS, "999");
  testsupport::typeInto(dlg, D::IDC_MARK_PRE, "3");
  EXPECT_EQ(number(D::IDC_MARK_PRE_MS), 12);
}

TEST_F(AveragerDialog, AverageToVirtualRefreshesTheDialog) {
  using D = CDlgAverager;
  MessageBoxRecorder boxes;
  // Without a current dataset the handler stops after looking for one.
  CArrayMEDataSetqv empty;
  dlg.datasetList = &empty;
  // The disabled list is the witness: the handler enables it when it runs to its end, so a list
  // still disabled shows that it stopped early.
  dlg.combos[D::storeTriggers].EnableWindow(FALSE);
  testsupport::clickButton(dlg, D::IDC_TO_VIRTUAL);
  EXPECT_FALSE(dlg.combos[D::storeTriggers].IsWindowEnabled());
  dlg.datasetList = &list;
  // The click above has already toggled the box. It is cleared here, which sends no click
  // notification, so the next click turns it on.
  dlg.CheckDlgButton(D::IDC_TO_VIRTUAL, BST_UNCHECKED);
  // The 1 must be replaced by the dataset's 20, which proves that the windows are set afresh.
  dlg.prePoints[D::storeTriggers] = 1;
  dlg.nameEdit.EnableWindow(FALSE);
  dlg.combos[D::storeTriggers].EnableWindow(FALSE);
  // Turned on: lists refreshed, the triggers list enabled, the name edit left as it is.
  testsupport::clickButton(dlg, D::IDC_TO_VIRTUAL);
  EXPECT_EQ(items(D::IDC_TRIGGERS), (std::vector<std::string>{"All Trials", "Trigger Type", "t1", "t2"}));
  EXPECT_TRUE(dlg.combos[D::storeTriggers].IsWindowEnabled());
  EXPECT_FALSE(dlg.nameEdit.IsWindowEnabled());
  EXPECT_EQ(number(D::IDC_TRIG_PRE), 20);
  EXPECT_EQ(number(D::IDC_TRIG_POST), 40);
  EXPECT_EQ(number(D::IDC_TRIG_POST_MS), 160);
  // Turned off: the name edit is enabled too. No question with more than one trial.
  testsupport::clickButton(dlg, D::IDC_TO_VIRTUAL);
  EXPECT_EQ(dlg.averageToVirtual, 0);
  EXPECT_TRUE(dlg.nameEdit.IsWindowEnabled());
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(AveragerDialog, AverageToVirtualOffersANewDatasetForASingleTrial) {
  using D = CDlgAverager;
  Continuous one(dlg);
  CMarkerDataqv* a = addClass(*one.data, "a", {{0, 60}, {0, 150}});
  a->m_nPreRangeCentre = 10;
  a->m_nPostRangeCentre = 15;
  addClass(*one.data, "c", {{0, 40}, {0, 120}}, one.data->getClassManager());
  MessageBoxRecorder boxes;
  struct Case {
    int answer;
    int prePost, toVirtual, recorded, oneTrigger;
    INT64 trigPre, trigPost, classPre, classPost;
  } cases[] = {
      // No: the windows come from the marked points of each store, without messages.
      {IDNO, 0, 1, 1, 1, 60, 50, 40, 80},
      // Yes: windowed averaging into a new dataset; the windows stay as the fields hold them.
      {IDYES, 1, 0, 0, 0, 50, 150, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // The controls as the user left them; the handler reads them first.
    dlg.CheckDlgButton(D::IDC_PRE_POST, BST_UNCHECKED);
    // The Yes row expects these two to be cleared and the No row expects them to stay set, so both
    // have to start out checked.
    for (int id : {D::IDC_RECORDED_ONLY, D::IDC_ONE_PER_TRIAL}) dlg.CheckDlgButton(id, BST_CHECKED);
    dlg.CheckDlgButton(D::IDC_TO_VIRTUAL, BST_UNCHECKED);
    boxes.clear();
    boxes.answer(c.answer);
    testsupport::clickButton(dlg, D::IDC_TO_VIRTUAL);  // turned on
    ASSERT_EQ(boxes.count(), 1u) << "the question only";
    EXPECT_EQ(u8(boxes.last()), kSingleTrialQuestion);
    EXPECT_EQ(boxes.types()[0] & MB_YESNO, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_PRE_POST), c.prePost);
    EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_TO_VIRTUAL), c.toVirtual);
    EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_RECORDED_ONLY), c.recorded);
    EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_ONE_PER_TRIAL), c.oneTrigger);
    EXPECT_EQ(number(D::IDC_TRIG_PRE), c.trigPre);
    EXPECT_EQ(number(D::IDC_TRIG_POST), c.trigPost);
    EXPECT_EQ(number(D::IDC_CLASS_PRE), c.classPre);
    EXPECT_EQ(number(D::IDC_CLASS_POST), c.classPost);
    EXPECT_EQ(number(D::IDC_TRIG_PRE_MS), 4.0 * c.trigPre);
  }
}

TEST_F(AveragerDialog, AveragingToVirtualTrialsRunsOnTheDialogsThread) {
  using D = CDlgAverager;
  testsupport::clickButton(dlg, D::IDC_CHECK);
  testsupport::setChecked(dlg, D::IDC_DO_MODAL, 0);
  testsupport::setChecked(dlg, D::IDC_TO_VIRTUAL, 1);
  // Nothing is pumped after this click. The box for the modal run was cleared, yet the run must be
  // over when the handler returns, so the new trial is counted straight away.
  testsupport::clickButton(dlg, D::IDC_AVERAGE_CLASSES);
  EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_DO_MODAL), 1) << "switched on";
  EXPECT_FALSE(dlg.isAveraging());
  EXPECT_EQ(source->getTotalTrial(), 4) << "the all-trials average, made before the handler returned";
  EXPECT_TRUE(dlg.GetDlgItem(D::IDC_AVERAGE_CLASSES)->IsWindowEnabled());
  EXPECT_EQ(u8(caption()), "Successfully avaraged data with markers to virtual trials (see Trial Combo Box)! ");
}

TEST_F(AveragerDialog, AHiddenDialogAveragesByItsSettingsNotItsControls) {
  using D = CDlgAverager;
  testsupport::clickButton(dlg, D::IDC_CHECK);
  // The controls say "into a new dataset" while the settings say "into virtual trials".
  dlg.averageToVirtual = 1;
  dlg.CheckDlgButton(D::IDC_TO_VIRTUAL, BST_UNCHECKED);
  dlg.ShowWindow(SW_HIDE);
  // "Average Triggers" does nothing while hidden.
  ::SendMessage(dlg.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(D::IDC_AVERAGE_TRIGGERS, BN_CLICKED), 0);
  // The count is still the three recorded trials, so the hidden dialog did not average on the
  // first button.
  EXPECT_EQ(source->getTotalTrial(), 3);
  EXPECT_TRUE(Documents::received.empty());
  // The other two run without reading the controls.
  ::SendMessage(dlg.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(D::IDC_AVERAGE_MARKERS, BN_CLICKED), 0);
  // The settings decide here: a virtual trial is added. Had the cleared box been read, a new
  // dataset would have been received instead.
  EXPECT_EQ(source->getTotalTrial(), 4) << "averaged into a virtual trial";
  EXPECT_TRUE(Documents::received.empty());
  EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_TO_VIRTUAL), 1) << "the settings shown again";
}

TEST_F(AveragerDialog, EachButtonsWorkerAveragesItsOwnStore) {
  using D = CDlgAverager;
  addClass(*source, "m1", {{0, 3}, {2, 3}}, source->getMarkerManager());
  testsupport::clickButton(dlg, D::IDC_CHECK);
  MessageBoxRecorder boxes;
  const struct {
    D::Store store;
    int button;
    const char* trial;
  } buttons[] = {{D::storeTriggers, D::IDC_AVERAGE_TRIGGERS, "t1"},
                 {D::storeClasses, D::IDC_AVERAGE_CLASSES, "c1"},
                 {D::storeMarkers, D::IDC_AVERAGE_MARKERS, "m1"}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.trial);
    Documents::received.clear();
    testsupport::setChecked(dlg, D::IDC_TO_VIRTUAL, 0);
    testsupport::setChecked(dlg, D::IDC_DO_MODAL, 0);
    // Code 2 picks the first class of each store, and each of these has another name, so the
    // trial's name tells which store the worker averaged.
    dlg.selection[b.store] = 2;  // the store's first class
    testsupport::clickButton(dlg, b.button);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !dlg.isAveraging(); }));
    ASSERT_EQ(Documents::received.size(), 1u);
    CMDTrialqv* trial = Documents::received[0]->getTrialqv(0);
    ASSERT_NE(trial, nullptr);
    EXPECT_EQ(u8(trial->getTrialName()), b.trial);
    EXPECT_EQ(u8(Documents::received[0]->getSessionName()), u8(dlg.resultName) + "OneTrigger");
  }
}

TEST_F(AveragerDialog, SettingsStayWhileAWorkerAverages) {
  using D = CDlgAverager;
  testsupport::clickButton(dlg, D::IDC_CHECK);
  testsupport::setChecked(dlg, D::IDC_TO_VIRTUAL, 0);
  testsupport::setChecked(dlg, D::IDC_DO_MODAL, 0);
  dlg.resultName = "run";
  dlg.UpdateData(FALSE);
  testsupport::clickButton(dlg, D::IDC_AVERAGE_TRIGGERS);
  // The worker waits for its first progress title until this thread handles messages again.
  ASSERT_TRUE(dlg.isAveraging());
  // The click changes the box on the screen, but the dialog must not take it over while the worker
  // reads the settings. The member stays at 1, and the choice of code 2 below likewise leaves the
  // selection at 0.
  testsupport::clickButton(dlg, D::IDC_ONE_PER_TRIAL);
  EXPECT_EQ(dlg.oneTriggerOneTrial, 1);
  testsupport::chooseItem(dlg, D::IDC_TRIGGERS, 2);
  EXPECT_EQ(dlg.selection[D::storeTriggers], 0);
  // Run outside an averaging, this handler would refresh the lists and the name, so an unchanged
  // "run" shows that it did nothing.
  dlg.OnToVirtual();  // as the facade runs it when the dialog is opened again
  EXPECT_EQ(u8(dlg.resultName), "run");
  EXPECT_EQ(dlg.averageToVirtual, 0);
  // Closing does not wait for the worker: the run goes on and is handed over.
  ::SendMessage(dlg.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_FALSE(dlg.IsWindowVisible());
  // The dialog is hidden by now but still has its window, so it can handle the worker's messages
  // and hand the dataset over.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !dlg.isAveraging(); }));
  ASSERT_EQ(Documents::received.size(), 1u);
  EXPECT_EQ(u8(Documents::received[0]->getSessionName()), "runAllTrials");
  EXPECT_EQ(source->getProcessing(), 0);
}

TEST_F(AveragerDialog, AverageTriggersChecksTheWindowFirst) {
  using D = CDlgAverager;
  Continuous one(dlg);
  addClass(*one.data, "a", {{0, 60}, {0, 150}});
  addClass(*one.data, "b", {{0, 90}});
  testsupport::clickButton(dlg, D::IDC_CHECK);
  dlg.CheckDlgButton(D::IDC_TO_VIRTUAL, BST_UNCHECKED);
  dlg.CheckDlgButton(D::IDC_PRE_POST, BST_CHECKED);
  // The typed window of 10 and 20 makes trials of 30 samples. The window check could offer 60 and
  // 50 from the marks, so 30 also shows that the typed values were used.
  testsupport::typeInto(dlg, D::IDC_TRIG_PRE, "10");
  testsupport::typeInto(dlg, D::IDC_TRIG_POST, "20");
  MessageBoxRecorder boxes;
  testsupport::clickButton(dlg, D::IDC_AVERAGE_TRIGGERS);
  // All trials of a continuous recording: the check warns and averages class by class instead.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(u8(boxes.last()), "Possible continous recording?, Can only be averaged with triggers!");
  EXPECT_EQ(dlg.selection[D::storeTriggers], 1);
  // The dataset is there without pumping messages, so the run was over when the click returned.
  // Classes "a" and "b" give its two trials.
  ASSERT_EQ(Documents::received.size(), 1u);
  CMEGDataqv& made = *Documents::received[0];
  EXPECT_EQ(u8(made.getSessionName()), "cont alltrigger_avAll Triggers");
  EXPECT_EQ(made.getMEGRecordInfoqv()->trials, 2);
  EXPECT_EQ(made.getMEGRecordInfoqv()->samplesPerTrial, 30);
}

TEST_F(AveragerDialog, ExitDeletesTheDatasetsNotHandedOver) {
  // The array holds plain pointers. Nothing in the test deletes these two datasets, as the exit
  // button takes care of them.
  dlg.newDatasets.Add(new CMEGDataqv);
  dlg.newDatasets.Add(new CMEGDataqv);
  testsupport::clickButton(dlg, IDOK);
  EXPECT_EQ(dlg.newDatasets.GetSize(), 0);
  EXPECT_FALSE(dlg.IsWindowVisible());
}

}  // namespace
