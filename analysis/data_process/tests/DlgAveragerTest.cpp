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

std::string u8(const CString& s) { return s.toUtf8(); }

// The scripts' recording: exact rationals, channel c at sample n of the whole recording.
double golden(int c, INT64 n) {
  return static_cast<double>((c * 7919LL + n * 104729LL + (c * n) % 97) % 2003 - 1001) / 997.0;
}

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
  auto* cls = new CMarkerDataqv;
  cls->m_strName = name;
  cls->m_strSourceName = CString(name) + "Label";
  for (const auto& [trial, sample] : points) cls->addClassifyTrial(trial, 0, sample, sample, 1000, 0);
  (store ? store : data.getTrigManager())->addMarker(cls);
  return cls;
}

std::unique_ptr<CMDTrialqv> targetTrial(int channels) {
  auto t = std::make_unique<CMDTrialqv>();
  t->allocateChannels(channels);
  return t;
}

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
  ASSERT_EQ(want.size(), 18u * 1000u) << "made by scripts/make_processing_goldens.py";
  const std::vector<unsigned> types(306, kMeg);
  CDlgAverager avg;
  {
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
  for (int k = 0; k < 100; ++k) events.emplace_back(0, k * 1000 + 200);
  CMarkerDataqv* cls = addClass(*continuous, "stim", events);
  avg.dataset = continuous.get();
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
  CDlgAverager avg;
  avg.dataset = data.get();
  avg.oneTriggerOneTrial = 0;
  CMarkerDataqv* cls = addClass(*data, "m", {{0, 50}, {0, 300}});
  auto target = targetTrial(1);
  ASSERT_EQ(avg.avrgMarkClassPreSynPost2Trial(cls, 3, 4, target.get()), 1);
  EXPECT_EQ(channelOf(*target, 0), (std::vector<double>{172, 173, 174, 175, 176, 177, 178}));

  // Near the start the missing samples are zero, yet the point counts in the divisor.
  CMarkerDataqv* early = addClass(*data, "e", {{0, 1}, {0, 201}});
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
  for (const Case& c : cases) {
    EXPECT_EQ(avg.avrgMarkClassPreSynPost2Trial(cls, c.pre, c.post, target.get()), 0);
    EXPECT_EQ(u8(boxes.last()), c.message);
  }
  // Every trial virtual while only recorded ones are averaged: nothing, and no zero average.
  for (int t = 0; t < 2; ++t) {
    CTrialIdentity id = data->getMDTrial(t)->getTrialIdentity();
    id.virtualTrial = 1;
    data->getMDTrial(t)->setTrialIdentity(id);
  }
  EXPECT_EQ(avg.avrgAllTrials2Trial(target.get()), 0);
  EXPECT_EQ(u8(boxes.last()), "There is no trial or marked point to average!");
  EXPECT_EQ(target->getChannel(0)->getTotalSample(), 0) << "the target is left as it was";
  avg.averageRecorded = 0;
  EXPECT_EQ(avg.avrgAllTrials2Trial(target.get()), 1);

  auto single = makeDataset(1, {kMeg}, 100, 1000, 10, [](int, int, INT64 i) { return 1.0 * i; });
  avg.dataset = single.get();
  EXPECT_EQ(avg.avrgMarkClass2Trial(addClass(*single, "s", {{0, 5}}), target.get()), 0);
}

TEST(AveragerEngine, ChoiceOfPointsAndTrials) {
  // Trial t holds the value t everywhere; trial 2 is bad.
  auto data = makeDataset(5, {kMeg}, 20, 1000, 5, [](int t, int, INT64) { return 1.0 * t; });
  data->getMDTrial(2)->setTrialGood(false);
  CDlgAverager avg;
  avg.dataset = data.get();
  auto target = targetTrial(1);
  // Points in trials 3, 3, 4, 3, 2 (bad) and 9 (no such trial): 3 + 4 + 3 are averaged.
  CMarkerDataqv* cls = addClass(*data, "m", {{3, 5}, {3, 6}, {4, 5}, {3, 7}, {2, 5}, {9, 5}});
  ASSERT_EQ(avg.avrgMarkClass2Trial(cls, target.get()), 1);
  EXPECT_DOUBLE_EQ(channelOf(*target, 0)[0], 10.0 / 3);
  avg.oneTriggerOneTrial = 0;
  avg.excludeBadTrials = 0;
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
  auto at = [](int t, INT64 s) { return 100.0 * t + std::clamp<INT64>(s, 0, 9); };
  for (INT64 s = 0; s < 10; ++s) EXPECT_DOUBLE_EQ(got[s], (at(0, s - 3) + at(1, s - 1) + at(2, s + 4)) / 3) << s;
}

TEST(AveragerEngine, ShortTrialsAreAskedAbout) {
  auto data = makeDataset(2, {kMeg}, 10, 1000, 2, [](int, int, INT64) { return 4.0; });
  data->getMDTrial(1)->getChannel(0)->initData(6, false);
  for (int i = 0; i < 6; ++i) data->getMDTrial(1)->getChannel(0)->getDataWave()[i] = 8;
  CDlgAverager avg;
  avg.dataset = data.get();
  auto target = targetTrial(1);
  MessageBoxRecorder boxes;
  boxes.answer(IDNO);
  ASSERT_EQ(avg.avrgAllTrials2Trial(target.get()), 1);
  EXPECT_EQ(u8(boxes.texts()[0]), "The current trial 1 (" + u8(data->getMDTrial(1)->getTrialName()) +
                                      ") does not have enough data points for averaging! Continue?");
  EXPECT_EQ(channelOf(*target, 0), std::vector<double>(10, 4.0));
  boxes.answer(IDYES);
  ASSERT_EQ(avg.avrgAllTrials2Trial(target.get()), 1);
  const std::vector<double> got = channelOf(*target, 0);
  EXPECT_EQ(got[5], 6.0);
  EXPECT_EQ(got[6], 2.0) << "samples the short trial lacks count as zero, none is read past its end";
}

TEST(AveragerEngine, TrialsThatLiveInTheirFilesAreAveragedToo) {
  // Only one trial is in memory at a time: each is summed before the next is opened.
  testsupport::TempDir dir;
  auto data = makeDataset(4, {kMeg, kEeg}, 30, 1000, 5, [](int t, int c, INT64 i) { return 8.0 * t + c + i; });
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
  ASSERT_EQ(avg.avrgAllTrials2VirtTrial(), 1);
  ASSERT_EQ(data->getTotalTrial(), 4);
  CMDTrialqv* made = data->getTrialqv(3);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->isVirtualTrial(), 1);
  EXPECT_EQ(u8(made->getTrigMark().sourceName), "All Triggers3");
  EXPECT_DOUBLE_EQ(made->getChannel(1)->getDataWave()[7], 10.0 + 1 + 7);

  avg.averageRecorded = 1;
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
  CMarkerDataqv* cls = addClass(*data, "w", {{0, 25}, {1, 25}});
  CDlgAverager avg;
  avg.dataset = data.get();
  EXPECT_EQ(avg.avrgMarkClassPreSynPost2VirtTrial(cls, 3, 2), 0) << "only with the pre-post windows";
  avg.usePrePostSync = 1;
  // A pre window beyond the dataset's 10 pre-trigger points is cut to them.
  ASSERT_EQ(avg.avrgMarkClassPreSynPost2VirtTrial(cls, 50, 4), 1);
  const double* y = data->getTrialqv(2)->getChannel(0)->getDataWave();
  EXPECT_DOUBLE_EQ(y[10], 50 + 25) << "the mark at the trigger point";
  EXPECT_DOUBLE_EQ(y[0], 50 + 15);
  EXPECT_DOUBLE_EQ(y[13], 50 + 28);
  EXPECT_DOUBLE_EQ(y[14], 0) << "outside the window";
}

// ---- Drivers ----

struct Documents {
  static inline CDocument* document = nullptr;
  static inline std::vector<std::unique_ptr<CMEGDataqv>> received;
  static inline int refreshes = 0;
  static CDocument* make() { return document; }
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
    list.m_arrDataset.RemoveAll();
    Documents::received.clear();
  }
  CString caption() {
    CString text;
    dlg.GetWindowText(text);
    return text;
  }
  testsupport::TempDir dir;
  CDocument doc;
  std::unique_ptr<CMEGDataqv> source;
  CArrayMEDataSetqv list;
  CDlgAverager dlg;
};

TEST_F(AveragerDrivers, AllTrialsIntoANewDataset) {
  dlg.resultName = "res";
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
}

TEST_F(AveragerDrivers, EveryClassOrOneClassIntoANewDataset) {
  addClass(*source, "a", {{0, 10}, {1, 10}});
  dlg.selection[CDlgAverager::storeTriggers] = 1;
  EXPECT_EQ(dlg.avrgTriggers2NewData(), 0) << "with one class there is nothing to average class by class";
  EXPECT_TRUE(Documents::received.empty());
  EXPECT_EQ(u8(caption()), "Data Averaging failed!");
  EXPECT_EQ(source->getProcessing(), 0);

  addClass(*source, "b", {{2, 10}});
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

  dlg.selection[CDlgAverager::storeTriggers] = 9;
  EXPECT_EQ(dlg.avrgTriggers2NewData(), 0) << "a class that does not exist gives no dataset";
}

TEST_F(AveragerDrivers, VirtualTrialsAreCountedAndTheViewsRefreshed) {
  addClass(*source, "a", {{0, 10}, {1, 10}});
  addClass(*source, "b", {{2, 10}});
  dlg.initControls();
  dlg.combos[CDlgAverager::storeTriggers].SetCurSel(1);
  int recorded = 0, virtualBefore = 0;
  source->getTrialRecordVirtual(recorded, virtualBefore, 0);
  ASSERT_EQ(dlg.avrgTriggers2VirtTrials(), 1);
  int virtualAfter = 0;
  source->getTrialRecordVirtual(recorded, virtualAfter, 0);
  EXPECT_EQ(virtualAfter, virtualBefore + 3) << "all trials and two classes";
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
  EXPECT_EQ(dlg.checkMarkWindow(false), 0);
  EXPECT_EQ(u8(boxes.last()), "No mark for averageing ?!");
  addClass(*single, "t", {{0, 100}, {0, 300}});
  dlg.selection[CDlgAverager::storeTriggers] = 0;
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
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !dlg.isAveraging(); }));
  ASSERT_EQ(Documents::received.size(), 1u);
  EXPECT_EQ(source->getProcessing(), 0);
  EXPECT_TRUE(dlg.GetDlgItem(CDlgAverager::IDC_AVERAGE_TRIGGERS)->IsWindowEnabled());
  EXPECT_EQ(u8(caption()), "Avaraging  trials has done sucessfully");
  dlg.SetWindowText("x");
  ::SendMessage(dlg.GetSafeHwnd(), WM_APP + 11, 0, 0);
  EXPECT_EQ(u8(caption()), "Avaraging  trials has done sucessfully") << "the worker's other end note";

  // A dataset another run holds is refused before any thread starts.
  MessageBoxRecorder boxes;
  source->setProcessing(1);
  testsupport::clickButton(dlg, CDlgAverager::IDC_AVERAGE_TRIGGERS);
  EXPECT_FALSE(dlg.isAveraging());
  EXPECT_EQ(u8(boxes.last()), "Data processing in progress.....");
  EXPECT_EQ(Documents::received.size(), 1u);
  source->setProcessing(0);
}

}  // namespace
