// Recording and monitoring with trial switching, driven by the test feeder as a driver would.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "acquisition/acq_test_feeder/AcqTestFeeder.h"
#include "acquisition/channel_geometry/AcqChnlGeom.h"
#include "acquisition/channel_geometry/DadodavozArray.h"
#include "acquisition/me_acquisition_data/MeAcqData09RecordWorker.h"
#include "acquisition/me_acquisition_data/tests/RecordFixture.h"
#include "testsupport/TestSupport.h"

using acqfeed::CAcqTestFeeder;
using acqfeed::FeederConfig;
using acqfeed::FeederResult;
using acqfeed::Pace;

namespace {

FeederConfig smallRecording(const testsupport::TempDir& dir, int trials, INT64 perTrial) {
  return recordtest::recording(dir, 4, 1000, trials, perTrial);
}

bool exists(const CString& path) { return std::filesystem::exists(afx::nativePath(path)); }

// A finished recording lists ceil(total / n) trials, each holding its codes.
void expectTrialsOnDisk(const CMeAcqDataqv& d, const FeederConfig& c, INT64 total) {
  const INT64 n = c.samplesPerTrial;
  ASSERT_EQ(d.trialPaths.GetSize(), (total + n - 1) / n);
  ASSERT_EQ(d.getTotalTrial(), (total + n - 1) / n);
  recordtest::expectListedTrialsIntact(d, c.channels, n, total);
}

// A data set whose protected record-layer steps can be called.
class RecordSteps : public CMeAcqDataqv {
 public:
  using CMeAcqData09Record::monitRepeat;
  using CMeAcqData09Record::recordSwitchTrlPcs;
  using CMeAcqData09Record::recordTrl2trgTrl;
};

}  // namespace

TEST(AcqRecord, RecordingsOfOneThreeFourAndSixTrials) {
  struct Case {
    int trials;
    std::vector<int> savedDuringRun;  // trials the recorder wrote before the final save
  } cases[] = {{1, {}}, {3, {}}, {4, {0, 1}}, {6, {0, 1, 2, 3}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.trials);
    testsupport::TempDir dir;
    testsupport::MessageBoxRecorder boxes;
    CMeAcqDataqv d;
    recordtest::SaveLog log;
    log.data = &d;
    d.setTrialSaveHook(&recordtest::SaveLog::hook, &log);
    // Trials of 250 ms: a save (with its two flushes) has that long to free the trial that the
    // switch after next needs, also on a loaded machine.
    const FeederConfig c = smallRecording(dir, k.trials, 250);
    CAcqTestFeeder feeder(d, c);
    const FeederResult r = feeder.run();
    ASSERT_EQ(r.prepared, 1);
    EXPECT_EQ(r.samples, 250 * k.trials);
    EXPECT_EQ(r.switches, k.trials - 1);
    EXPECT_FALSE(r.endedEarly);
    EXPECT_EQ(r.overrunSamples, 0);
    EXPECT_EQ(r.saveAllResult, 1);
    EXPECT_EQ(r.dataSetResult, 1);
    EXPECT_EQ(r.finalStatus, kAcqSaved);
    EXPECT_EQ(boxes.count(), 0u) << boxes.last().toUtf8();
    std::vector<int> during;
    for (const auto& s : log.saves) {
      // On the run or right after its end, never by the final save.
      EXPECT_TRUE(s.second == kAcqRecording || s.second == kAcqRecordEnded) << s.second;
      during.push_back(s.first);
    }
    EXPECT_EQ(during, k.savedDuringRun);
    EXPECT_EQ(d.getRecordStopCause(), kAcqStopNone);
    EXPECT_LE(d.getTrialsInMemoryHigh(), 4);
    EXPECT_LE(d.getRecorderQueueHigh(), 2);
    EXPECT_EQ(d.getWrittenTrialCount(), k.trials);
    expectTrialsOnDisk(d, c, r.samples);
    // The data-set file opens with every trial listed.
    CMeAcqDataqv back;
    ASSERT_EQ(back.openDataSetFile(d.dataSetFilePath), 1);
    EXPECT_EQ(back.getTotalTrial(), k.trials);
    EXPECT_EQ(recordtest::dataSetModelTrials(d.dataSetFilePath), k.trials);
  }
}

TEST(AcqRecord, AnEarlyStopListsOnlyTheTrialsThatReceivedSamples) {
  testsupport::TempDir dir;
  // A trial file left by an earlier recording under the same name goes with the cut list.
  testsupport::writeFileBytes(dir.path() + "/rec4.trla", {1, 2, 3});
  testsupport::MessageBoxRecorder boxes;
  CMeAcqDataqv d;
  FeederConfig c = smallRecording(dir, 5, 50);
  c.totalSamples = 120;
  CAcqTestFeeder feeder(d, c);
  const FeederResult r = feeder.run();
  ASSERT_EQ(r.prepared, 1);
  EXPECT_EQ(r.samples, 120);
  EXPECT_EQ(r.saveAllResult, 1);
  EXPECT_EQ(r.dataSetResult, 1);
  EXPECT_EQ(d.getTotalTrial(), 3);
  expectTrialsOnDisk(d, c, 120);
  EXPECT_FALSE(exists(dir.file("rec3.trla")));
  EXPECT_FALSE(exists(dir.file("rec4.trla")));
  CMeAcqDataqv back;
  ASSERT_EQ(back.openDataSetFile(d.dataSetFilePath), 1);
  EXPECT_EQ(back.getTotalTrial(), 3);
  EXPECT_EQ(boxes.count(), 0u) << boxes.last().toUtf8();
}

TEST(AcqRecord, PreparationRefusals) {
  CDadodavozArray<CAcqChnlGeomqv*> list;
  CAcqChnlGeomqv g;
  g.m_nGeomType = CMeAcgChannel::kGeomAnalog;
  list.Add(&g);
  testsupport::TempDir dir;
  const CString folder(dir.path().c_str());
  struct Case {
    const char* folder;
    const char* name;
    const char* message;
  } cases[] = {
      {"", "rec", "Wrong Acq file path!?, please setup the path first!"},
      {nullptr, "", "Wrong Acq file name!?, please define a proper name first!"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.message);
    testsupport::MessageBoxRecorder boxes;
    CMeAcqDataqv d;
    EXPECT_EQ(d.acqInitDataTrlChnlGeom4Record(k.folder ? CString(k.folder) : folder, k.name, 3, 10, &list, nullptr), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(k.message));
    EXPECT_EQ(d.getTotalTrial(), 0);
    EXPECT_EQ(d.trials, nullptr);
  }
  // A folder that takes no file.
  const std::string locked = dir.path() + "/locked";
  std::filesystem::create_directory(locked);
  ::chmod(locked.c_str(), 0500);
  if (::access(locked.c_str(), W_OK) != 0) {
    testsupport::MessageBoxRecorder boxes;
    CMeAcqDataqv d;
    EXPECT_EQ(d.acqInitDataTrlChnlGeom4Record(CString(locked.c_str()), "rec", 3, 10, &list, nullptr), 0);
    EXPECT_EQ(boxes.last(), CString("Initializing  trial-save for recording: No space or wrong file path?!"));
    EXPECT_EQ(d.getTotalTrial(), 0);
  }
  ::chmod(locked.c_str(), 0700);
  // The trial paths: folder, name, index without leading zeros, extension.
  CMeAcqDataqv d;
  ASSERT_EQ(d.acqInitDataTrlChnlGeom4Record(folder, "rec", 12, 10, &list, nullptr), 1);
  ASSERT_EQ(d.trialPaths.GetSize(), 12);
  EXPECT_EQ(d.trialPaths.GetAt(0), folder + "/rec0.trla");
  EXPECT_EQ(d.trialPaths.GetAt(11), folder + "/rec11.trla");
  // Trials 0 to 2 in memory, trial 0 ready; no trial file yet, the data-set file listing none.
  EXPECT_NE(d.trials[0], nullptr);
  EXPECT_NE(d.trials[2], nullptr);
  EXPECT_EQ(d.trials[3], nullptr);
  EXPECT_EQ(d.trials[0]->recordState, 1);
  EXPECT_FALSE(exists(d.trialPaths.GetAt(0)));
  CMeAcqDataqv back;
  ASSERT_EQ(back.openDataSetFile(folder + "/rec.mega"), 1);
  EXPECT_EQ(back.getTotalTrial(), 0);
}

// A folder that cannot be made is replaced by the one the user picks; without a pick nothing is
// prepared and nothing more is said.
TEST(AcqRecord, AFolderThatCannotBeMadeIsPickedByTheUser) {
  CDadodavozArray<CAcqChnlGeomqv*> list;
  CAcqChnlGeomqv g;
  g.m_nGeomType = CMeAcgChannel::kGeomAnalog;
  list.Add(&g);
  testsupport::TempDir dir;
  testsupport::writeFileBytes(dir.path() + "/file", {1});
  const CString blocked(dir.file("file/rec"));  // below a file: never a folder
  const CString picked(dir.file("picked"));
  std::filesystem::create_directory(picked.toUtf8());
  testsupport::MessageBoxRecorder boxes;
  {
    testsupport::FileDialogScript folders;
    folders.cancel();
    CMeAcqDataqv d;
    EXPECT_EQ(d.acqInitDataTrlChnlGeom4Record(blocked, "rec", 3, 10, &list, nullptr), 0);
    ASSERT_EQ(folders.requests().size(), 1u);
    EXPECT_TRUE(folders.requests()[0].pickFolder);
    EXPECT_EQ(d.getTotalTrial(), 0);
  }
  EXPECT_EQ(boxes.count(), 0u);
  testsupport::FileDialogScript folders;
  folders.choose(picked);
  CMeAcqDataqv d;
  ASSERT_EQ(d.acqInitDataTrlChnlGeom4Record(blocked, "rec", 3, 10, &list, nullptr), 1);
  ASSERT_EQ(d.trialPaths.GetSize(), 3);
  EXPECT_EQ(d.trialPaths.GetAt(0), picked + "/rec0.trla");
  EXPECT_TRUE(exists(picked + "/rec.mega"));
  EXPECT_EQ(boxes.count(), 0u) << boxes.last().toUtf8();
}

TEST(AcqRecord, StartOfARunFindsOrLoadsTheFirstTrials) {
  CDadodavozArray<CAcqChnlGeomqv*> list;
  CAcqChnlGeomqv g;
  g.m_nGeomType = CMeAcgChannel::kGeomAnalog;
  list.Add(&g);
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CMeAcqDataqv d;
  ASSERT_EQ(d.acqInitDataTrlChnlGeom4Record(CString(dir.path().c_str()), "rec", 5, 10, &list, nullptr), 1);
  CMeAcqTrialqv* first = d.trials[0];
  EXPECT_EQ(d.checkInitTrls4Acq(1, 1, 0), first);
  EXPECT_EQ(boxes.count(), 0u);
  // Outside the trials: null at once.
  EXPECT_EQ(d.switchTrl4Record(5, 0), nullptr);
  EXPECT_EQ(d.switchTrl4Record(-1, 0), nullptr);
  EXPECT_EQ(d.getCurrentTrialIndx(), 0);
  // Without a run every trial in memory is written and released; the start loads them again.
  ASSERT_EQ(d.saveAllTrials(), 1);
  EXPECT_EQ(d.trials[0], nullptr);
  EXPECT_TRUE(exists(d.trialPaths.GetAt(2)));
  ASSERT_NE(d.checkInitTrls4Acq(1, 1, 0), nullptr);
  EXPECT_EQ(boxes.last(), CString("Trial opened for recording:0 trial needed:3 "));
  EXPECT_NE(d.trials[2], nullptr);
  // The simulated device's start loads the first three trials the same way.
  ASSERT_EQ(d.saveAllTrials(), 1);
  boxes.clear();
  EXPECT_EQ(d.acqCheckTrls4Record(), 1);
  EXPECT_NE(d.trials[1], nullptr);
  EXPECT_EQ(d.trials[0]->recordState, 1);
  EXPECT_EQ(boxes.count(), 0u);
  // Monitoring needs trial 0.
  CMeAcqDataqv m;
  EXPECT_EQ(m.checkInitTrls4Acq(0, 0, 0), nullptr);
  ASSERT_EQ(m.acqInitDataTrlChnlGeom4Monit(1, 10, &list, nullptr), 1);
  EXPECT_EQ(m.checkInitTrls4Acq(0, 0, 0), m.trials[0]);
}

TEST(AcqRecord, MonitoringRefillsItsOneTrial) {
  testsupport::MessageBoxRecorder boxes;
  CMeAcqDataqv d;
  FeederConfig c;
  c.channels = 3;
  c.samplesPerTrial = 50;
  c.record = false;
  c.totalSamples = 170;
  c.pace = Pace::kAsFastAsPossible;
  CAcqTestFeeder feeder(d, c);
  const FeederResult r = feeder.run();
  ASSERT_EQ(r.prepared, 1);
  EXPECT_EQ(r.finalStatus, kAcqMonitEnded);
  const AcqPosition p = d.getAcqPosition();
  EXPECT_EQ(p.total, 170);
  EXPECT_EQ(p.switchCount, 3);
  EXPECT_EQ(p.samples, 20);
  EXPECT_EQ(p.trialIndex, 0);
  const CMeAcqTrialqv* t = d.trials[0];
  for (int ch = 0; ch < 3; ++ch)
    for (INT64 j = 0; j < 50; ++j) ASSERT_EQ(t->channels[ch]->dataWave[j], acqfeed::code(ch, j < 20 ? 150 + j : 100 + j));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(AcqRecord, ASlowOrFailingFileLayerStopsTheRecordingCleanly) {
  struct Case {
    const char* name;
    INT64 perTrial;  // ms at 1 kHz
    int trials;
    int sleepMs;
    int failAt;
    AcqRecordStop cause;
  } cases[] = {
      // Each save takes three trials' time: the recorder falls further behind until its pool
      // (half a second of these trials) is used up, and the next trial is not ready in time.
      {"slow", 20, 100, 60, -1, kAcqStopNextNotReady},
      // Trial 1 cannot be written: nothing more is written; the trial is kept for the end. The
      // trials are long enough for every save before it to end in time.
      {"failing", 150, 30, 0, 1, kAcqStopSaveFailed},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    testsupport::TempDir dir;
    testsupport::MessageBoxRecorder boxes;
    CMeAcqDataqv d;
    recordtest::SaveLog log;
    log.sleepMs = k.sleepMs;
    log.failAt = k.failAt;
    d.setTrialSaveHook(&recordtest::SaveLog::hook, &log);
    FeederConfig c = smallRecording(dir, k.trials, k.perTrial);
    c.runEndSequence = false;
    CAcqTestFeeder feeder(d, c);
    const FeederResult r = feeder.run();
    ASSERT_EQ(r.prepared, 1);
    EXPECT_TRUE(r.endedEarly);
    EXPECT_LT(r.samples, k.trials * k.perTrial);
    EXPECT_EQ(d.acqStatus.load(), kAcqRecordEndedEarly);
    EXPECT_EQ(d.getRecordStopCause(), k.cause);
    if (k.failAt >= 0) {
      EXPECT_TRUE(d.getRecordStopText().Find("Save trial data error!") == 0) << d.getRecordStopText().toUtf8();
      EXPECT_EQ(log.timesSaved(1), 1);
      for (int i = 2; i < k.trials; ++i) EXPECT_EQ(log.timesSaved(i), 0);
      EXPECT_NE(d.trials[1], nullptr);  // kept in its slot
    }
    EXPECT_LE(d.getTrialsInMemoryHigh(), CMeAcqRecorder::poolSizeFor(k.trials, 4, k.perTrial, 1000));
    // The end sequence saves every trial that received samples.
    EXPECT_EQ(d.saveAllTrials(), 1);
    EXPECT_EQ(d.saveDataset4Record(), 1);
    expectTrialsOnDisk(d, c, r.samples);
    EXPECT_EQ(boxes.count(), 0u) << boxes.last().toUtf8();
  }
}

TEST(AcqRecord, VeryShortTrialsAreEachSavedOnce) {
  for (INT64 perTrial : {10, 20, 30}) {  // 1 to 3 ms at 10 kHz
    SCOPED_TRACE(perTrial);
    testsupport::TempDir dir;
    testsupport::MessageBoxRecorder boxes;
    CMeAcqDataqv d;
    recordtest::SaveLog log;
    d.setTrialSaveHook(&recordtest::SaveLog::hook, &log);
    FeederConfig c = smallRecording(dir, 200, perTrial);
    c.channels = 300;
    c.rate = 10000;
    CAcqTestFeeder feeder(d, c);
    const FeederResult r = feeder.run();
    ASSERT_EQ(r.prepared, 1);
    EXPECT_EQ(r.saveAllResult, 1);
    EXPECT_EQ(r.dataSetResult, 1);
    for (int i = 0; i < 200; ++i) ASSERT_LE(log.timesSaved(i), 1) << i;
    expectTrialsOnDisk(d, c, r.samples);
    EXPECT_EQ(boxes.count(), 0u) << boxes.last().toUtf8();
  }
}

// Trials of 10 to 20 ms at 300 channels: a save with its flushes can take longer than such a
// trial lasts, so the recorder keeps half a second of trials ready and catches up; the recording
// runs to its end with every sample on disk.
TEST(AcqRecord, TrialsShorterThanASaveRecordToTheEnd) {
  struct Case {
    double rate;
    INT64 perTrial;
    int trials;
  } cases[] = {{1000, 20, 60}, {10000, 100, 100}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.perTrial / k.rate);
    testsupport::TempDir dir;
    testsupport::MessageBoxRecorder boxes;
    CMeAcqDataqv d;
    FeederConfig c = recordtest::recording(dir, 300, k.rate, k.trials, k.perTrial);
    CAcqTestFeeder feeder(d, c);
    const FeederResult r = feeder.run();
    ASSERT_EQ(r.prepared, 1);
    EXPECT_FALSE(r.endedEarly) << d.getRecordStopText().toUtf8() << ", longest save " << d.getLongestSaveMs() << " ms";
    EXPECT_EQ(r.overrunSamples, 0);
    EXPECT_EQ(r.samples, k.perTrial * k.trials);
    EXPECT_EQ(r.finalStatus, kAcqSaved);
    EXPECT_LE(d.getTrialsInMemoryHigh(), CMeAcqRecorder::poolSizeFor(k.trials, 300, k.perTrial, k.rate));
    expectTrialsOnDisk(d, c, r.samples);
    EXPECT_EQ(boxes.count(), 0u) << boxes.last().toUtf8();
  }
}

// The pool: four trials for trials of a quarter second or more, half a second of recording and
// the two trials in hand for shorter ones, within the budget of samples and the recording's own
// trials.
TEST(AcqRecord, ThePoolHoldsHalfASecondOfShortTrialsWithinItsBudget) {
  struct Case {
    int trials, channels;
    INT64 samples;
    double rate;
    int pool;
  } cases[] = {
      {100, 300, 1000, 1000, 4},       // 1 s trials
      {100, 300, 250, 1000, 4},        // 250 ms
      {100, 300, 100, 1000, 7},        // 100 ms
      {100, 300, 20, 1000, 27},        // 20 ms
      {20, 300, 20, 1000, 20},         // no more than the recording's trials
      {100000, 4096, 100, 10000, 40},  // 10 ms of 4096 channels: the budget (6.6 MB a trial)
      {100, 300, 20, 0, 4},            // rate unknown
      {2, 300, 20, 1000, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.pool);
    EXPECT_EQ(CMeAcqRecorder::poolSizeFor(k.trials, k.channels, k.samples, k.rate), k.pool);
  }
}

TEST(AcqRecord, SwitchingUnderLoadKeepsUpWithTheHardware) {
  // 300 channels at 10 kHz in 0.5 s trials while other threads keep the processors busy.
  std::atomic<bool> stop{false};
  std::vector<std::thread> burners;
  for (int i = 0; i < 4; ++i)
    burners.emplace_back([&] {
      volatile double x = 1;
      while (!stop.load(std::memory_order_relaxed)) x = x * 1.0000001 + 1e-9;
    });
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CMeAcqDataqv d;
  FeederConfig c = smallRecording(dir, 6, 5000);
  c.channels = 300;
  c.rate = 10000;
  CAcqTestFeeder feeder(d, c);
  const FeederResult r = feeder.run();
  stop = true;
  for (auto& b : burners) b.join();
  ASSERT_EQ(r.prepared, 1);
  EXPECT_EQ(r.overrunSamples, 0);
  EXPECT_FALSE(r.endedEarly);
  EXPECT_LE(d.getRecorderQueueHigh(), 2);
  EXPECT_LE(d.getTrialsInMemoryHigh(), 4);
  EXPECT_EQ(r.finalStatus, kAcqSaved);
  expectTrialsOnDisk(d, c, r.samples);
  EXPECT_EQ(boxes.count(), 0u) << boxes.last().toUtf8();
}

TEST(AcqRecord, ReviewWritesBackOnlyChangedTrialsAndFindsThemBesideTheDataSetFile) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CMeAcqDataqv d;
  const FeederConfig c = smallRecording(dir, 4, 20);
  CAcqTestFeeder feeder(d, c);
  ASSERT_EQ(feeder.run().dataSetResult, 1);
  auto inode = [&](int k) {
    struct stat st {};
    ::stat(afx::nativePath(d.trialPaths.GetAt(k)).c_str(), &st);
    return st.st_ino;
  };
  ASSERT_EQ(d.openTrialRecord(2), 1);
  EXPECT_EQ(d.getCurrentTrialIndx(), 2);
  d.trials[2]->channels[0]->dataWave[0] = -1.0;
  const auto before1 = inode(1), before2 = inode(2);
  ASSERT_EQ(d.openTrialRecord(1), 1);
  EXPECT_EQ(d.trials[2], nullptr);
  EXPECT_NE(inode(2), before2);  // the changed trial was written back
  ASSERT_EQ(d.openTrialRecord(3), 1);
  EXPECT_EQ(inode(1), before1);  // the unchanged one was not
  int inMemory = 0;
  for (int i = 0; i < d.getTotalTrial(); ++i) inMemory += d.trials[i] != nullptr;
  EXPECT_EQ(inMemory, 1);
  // Stored paths that no longer exist: the trial is found beside the data-set file.
  d.trialPaths.SetAt(0, "/nowhere/rec0.trla");
  ASSERT_EQ(d.openTrialRecord(0), 1);
  EXPECT_EQ(d.trials[0]->channels[1]->dataWave[3], acqfeed::code(1, 3));
  EXPECT_EQ(d.trialPaths.GetAt(0), dir.file("rec0.trla"));
  // No loads while a run writes.
  d.acqStatus = kAcqRecording;
  EXPECT_EQ(d.openTrialRecord(2), 0);
  EXPECT_EQ(d.getTrialPrev2Record(1), nullptr);
  d.acqStatus = kAcqSaved;
  EXPECT_EQ(boxes.count(), 0u) << boxes.last().toUtf8();
}

TEST(AcqRecord, TriggerWindowPositions) {
  RecordSteps d;
  d.recordInfo.preTrigPts = 100;
  d.recordInfo.samplesPerTrial = 1000;
  d.trialSwitchCount = 1;
  CMeAcqTrialqv t;
  t.triggerRecord.trigSample = 950;
  struct Case {
    INT64 sample, want;
  } cases[] = {{960, 110}, {20, 170}, {950, 100}};
  for (const Case& k : cases) EXPECT_EQ(d.getTrgRecordSmp(&t, k.sample), k.want) << k.sample;
  EXPECT_EQ(d.getTrgRecordSmp(nullptr, 5), -1);
  t.triggerRecord.flag = 1;
  EXPECT_EQ(d.getTrgRecordSmp(&t, 960), 0);
  // A trigger inside the first pre-trigger window of the run.
  t.triggerRecord.flag = 0;
  t.triggerRecord.trigSample = 50;
  d.trialSwitchCount = 0;
  EXPECT_EQ(d.getTrgRecordSmp(&t, 60), 0);
}

TEST(AcqRecord, MonitorRepeatAndRecordSwitchSteps) {
  RecordSteps d;
  struct Case {
    int status;
    INT64 sample;
    int want;
  } cases[] = {{kAcqMonitoring, 10, kAcqMonitRepeat}, {kAcqRecording, 10, kAcqRecording},
               {kAcqMonitoring, 0, kAcqMonitRepeat}, {kAcqMonitRepeat, 0, kAcqMonitRepeat}, {kAcqNone, 0, kAcqNone}};
  for (const Case& k : cases) {
    d.acqStatus = k.status;
    EXPECT_EQ(d.monitRepeat(nullptr, 0, k.sample), k.want) << k.status << " " << k.sample;
  }
  // The switch step: below the trial's length nothing happens; at it the next trial is current.
  d.trialCount = 2;
  d.trials = new CMeAcqTrialqv*[2]();
  d.trials[0] = new CMeAcqTrialqv;
  ASSERT_EQ(d.trials[0]->allocateChannels(1), 1);
  d.trials[0]->channels[0]->initData(10, true);
  d.currentTrial = 0;
  d.acqStatus = kAcqRecording;
  EXPECT_EQ(d.recordSwitchTrlPcs(d.trials[0], 0, 9), kAcqRecording);
  EXPECT_EQ(d.getCurrentTrialIndx(), 0);
  EXPECT_EQ(d.recordSwitchTrlPcs(d.trials[0], 0, 10), kAcqRecording);
  EXPECT_EQ(d.getCurrentTrialIndx(), 1);
  EXPECT_EQ(d.recordSwitchTrlPcs(d.trials[0], 0, 10), kAcqRecordEnded);
  EXPECT_EQ(d.acqStatus.load(), kAcqRecordEnded);
  d.switchMode = 2;
  EXPECT_EQ(d.recordSwitchTrlPcs(d.trials[0], 0, 10), kAcqRecording);
  d.currentTrial = 0;
}

TEST(AcqRecord, TriggerWindowCopiedFromTheCurrentAndThePreviousTrial) {
  RecordSteps d;
  d.recordInfo.preTrigPts = 4;
  auto trialOf = [](std::vector<double> v) {
    auto t = std::make_unique<CMeAcqTrialqv>();
    t->allocateChannels(1);
    t->channels[0]->initData(static_cast<INT64>(v.size()), true);
    std::copy(v.begin(), v.end(), t->channels[0]->dataWave);
    return t;
  };
  auto previous = trialOf({1, 2, 3, 4, 5, 6});
  auto current = trialOf({10, 11, 12, 13, 14, 15});
  struct Case {
    LONGLONG trigger;
    std::vector<double> window;
  } cases[] = {{4, {11, 12, 13, 14}}, {1, {5, 6, 10, 11}}, {0, {4, 5, 6, 10}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.trigger);
    auto target = trialOf({0, 0, 0, 0, 0, 0});
    ACQ_TRG_RECORDX rec;
    rec.flag = 1;
    rec.trigSample = k.trigger;
    rec.trigValue1 = 77;
    ASSERT_EQ(d.recordTrl2trgTrl(&rec, current.get(), previous.get(), target.get()), 1);
    const CMeAcgChannelqv* c = target->channels[0];
    EXPECT_EQ(std::vector<double>(c->dataWave, c->dataWave + 4), k.window);
    EXPECT_EQ(std::vector<double>(c->bkData, c->bkData + 4), k.window);
    EXPECT_EQ(c->currentSample, 4);
    EXPECT_EQ(target->triggerRecord.trigValue1, 77);
  }
  ACQ_TRG_RECORDX off;
  auto target = trialOf({0, 0});
  EXPECT_EQ(d.recordTrl2trgTrl(&off, current.get(), previous.get(), target.get()), 0);
}

// A second recording under the name of one that holds trials asks first; No keeps every byte of
// the first, Yes records over it.
TEST(AcqRecord, ARecordingOfTheSameNameIsRecordedOverOnlyWhenTheUserSaysYes) {
  testsupport::TempDir dir;
  const FeederConfig c = smallRecording(dir, 2, 20);
  {
    testsupport::MessageBoxRecorder boxes;
    CMeAcqDataqv first;
    CAcqTestFeeder feeder(first, c);
    ASSERT_EQ(feeder.run().prepared, 1);
    ASSERT_EQ(boxes.count(), 0u) << boxes.last().toUtf8();
  }
  const std::string mega = dir.path() + "/" + c.name.toUtf8() + ".mega";
  const std::string trial0 = dir.path() + "/" + c.name.toUtf8() + "0.trla";
  const std::vector<unsigned char> megaBytes = testsupport::readFileBytes(mega);
  const std::vector<unsigned char> trialBytes = testsupport::readFileBytes(trial0);
  ASSERT_FALSE(megaBytes.empty());
  ASSERT_FALSE(trialBytes.empty());
  const CString question = CString("A recording \"") + c.name + "\" is already in " + CString(dir.path().c_str()) +
                           ". Record over it? Its data will be lost.";
  {
    testsupport::MessageBoxRecorder boxes;
    boxes.answer(IDNO);
    CMeAcqDataqv again;
    CAcqTestFeeder feeder(again, c);
    EXPECT_EQ(feeder.prepare(), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), question);
    EXPECT_EQ(boxes.types()[0] & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
  }
  EXPECT_EQ(testsupport::readFileBytes(mega), megaBytes);
  EXPECT_EQ(testsupport::readFileBytes(trial0), trialBytes);
  {
    testsupport::MessageBoxRecorder boxes;
    boxes.answer(IDYES);
    CMeAcqDataqv over;
    CAcqTestFeeder feeder(over, c);
    const FeederResult r = feeder.run();
    ASSERT_EQ(r.prepared, 1);
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_EQ(over.getTotalTrial(), 2);
  }
}
