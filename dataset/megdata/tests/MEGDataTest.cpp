// Tests of the dataset's trial store: trials built in memory, paging through trial files with
// one trial loaded, edits kept across switches, moved trial files, failed writes and reads.
#include "dataset/megdata/MEGData.h"

#include "afxui/Document.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dataset/megdata/tests/HeldTrial.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <string>
#include <memory>
#include <thread>
#include <type_traits>

namespace fs = std::filesystem;

namespace {

// The value of sample s of channel c in trial t: distinct for every sample of the fixtures.
double sampleValue(int t, int c, INT64 s) { return t * 1.0e6 + c * 1.0e3 + static_cast<double>(s) + 0.25; }

// Gives the dataset's slots, paths and file path: trial t at folder + "/ds_Trial<t>.trl".
void nameTrialFiles(CMEGData& data, const std::string& folder, const char* windowsFolder = nullptr) {
  datasettest::clearTrialPaths(data);
  for (int t = 0; t < data.getTotalTrial(); ++t) {
    CString path;
    if (windowsFolder)
      path.Format("%s\\ds_Trial%d.trl", CString(windowsFolder), t);
    else
      path.Format("%s/ds_Trial%d.trl", CString(folder.c_str()), t);
    datasettest::addTrialPath(data, path);
  }
  datasettest::placeFiles(data, CString((folder + "/ds").c_str()), CString((folder + "/").c_str()));
}

// A dataset of trials x channels x samples whose trials are written to files in `folder` and
// then unloaded; trial 0 stays current.
void buildOnDisk(CMEGData& data, const std::string& folder, int trials, int channels, INT64 samples) {
  ASSERT_EQ(data.initMEGData(trials, channels, samples), 1);
  for (int t = 0; t < trials; ++t) {
    CMDTrialqv* trial = data.getMDTrial(t);
    {
      CTrialIdentity identity = trial->getTrialIdentity();
      identity.index = t;
      trial->setTrialIdentity(identity);
    }
    for (int c = 0; c < channels; ++c) {
      CMDChannelqv* ch = trial->getChannel(c);
      ch->setChannelType(100);
      for (INT64 s = 0; s < samples; ++s) ch->getDataWave()[s] = sampleValue(t, c, s);
    }
  }
  nameTrialFiles(data, folder);
  ASSERT_EQ(data.saveTrialFiles(), 1);
  ASSERT_EQ(data.saveAllTrials(), 1);
}

int loadedCount(const CMEGData& data) {
  int n = 0;
  for (int t = 0; t < data.getTotalTrial(); ++t)
    if (data.getMDTrial(t)) ++n;
  return n;
}

// Every sample of the loaded trial t as written by buildOnDisk; stops at the first mismatch.
::testing::AssertionResult holdsTrial(CMDTrialqv* trial, int t, int channels, INT64 samples) {
  if (!trial) return ::testing::AssertionFailure() << "trial " << t << " not loaded";
  if (trial->getTotalChannel() != channels)
    return ::testing::AssertionFailure() << "trial " << t << " has " << trial->getTotalChannel() << " channels";
  for (int c = 0; c < channels; ++c) {
    const CMDChannelqv* ch = trial->getChannel(c);
    if (ch->getTotalSample() != samples) return ::testing::AssertionFailure() << "channel " << c << " length";
    for (INT64 s = 0; s < samples; ++s)
      if (ch->getDataWave()[s] != sampleValue(t, c, s))
        return ::testing::AssertionFailure() << "trial " << t << " channel " << c << " sample " << s << " is "
                                             << ch->getDataWave()[s];
  }
  return ::testing::AssertionSuccess();
}

bool contains(const testsupport::MessageBoxRecorder& boxes, const char* text) {
  const CString wanted(text);
  return std::any_of(boxes.texts().begin(), boxes.texts().end(), [&](const CString& t) { return t == wanted; });
}

}  // namespace

// ---- Data members and trials built in memory ------------------------------------------------

TEST(MEGData, ANewDatasetHoldsTheDefaults) {
  CMEGData data;
  EXPECT_EQ(data.getTotalTrial(), 0);
  EXPECT_EQ(data.getCurrentTrialIndx(), -1);
  EXPECT_FALSE(data.getTrialStore().slots.exist());
  EXPECT_EQ(data.getDatasetFiles().datasetFlag, 1);
  EXPECT_EQ(data.getProcessingState().removalMode, 1);
  EXPECT_EQ(data.getProcessingState().selectFirst, 1);
  EXPECT_EQ(data.getProcessingState().selectLast, 1);
  EXPECT_EQ(data.getDisplaySettings().maps.contourGridSize, 512);
  EXPECT_EQ(data.getDisplaySettings().waves.zoom[CMEGData::zoomTrig], 180.0);
  EXPECT_EQ(data.getDisplaySettings().waves.zoom[CMEGData::zoomSourceSns], 128.0);
  EXPECT_EQ(data.getDewarRegion().minY, 20.0);
  EXPECT_EQ(data.getDewarRegion().sizeZ, 200.0);
  EXPECT_EQ(data.getDewarRegion().colour3D, 0xFF00FF00u);
  EXPECT_EQ(data.getDisplaySettings().waves.markLineOffset, 10);
  EXPECT_EQ(data.getDisplaySettings().electrodes.colours2D.stepNegative, -1.0);
  EXPECT_TRUE(data.getSessionName().IsEmpty());  // the display layer names it
}

TEST(MEGData, TheProcessingFlagIsSharedSafelyBetweenThreads) {
  CMEGData data;
  std::thread worker([&data] { data.setProcessing(1); });
  // Read while the worker may still be writing it (the thread sanitizer sees a plain flag).
  for (int i = 0; i < 1000000 && data.getProcessing() != 1; ++i) std::this_thread::yield();
  worker.join();
  EXPECT_EQ(data.getProcessing(), 1);
}

TEST(MEGData, InitMEGDataBuildsZeroedTrialsWithTheFirstCurrent) {
  CMEGData data;
  ASSERT_EQ(data.initMEGData(3, 2, 7), 1);
  EXPECT_EQ(data.getTotalTrial(), 3);
  EXPECT_EQ(data.getCurrentTrialIndx(), 0);
  EXPECT_EQ(loadedCount(data), 3);
  EXPECT_EQ(data.getMDTrial(2)->getChannel(1)->getTotalSample(), 7);
  EXPECT_EQ(data.getMDTrial(2)->getChannel(1)->getDataWave()[6], 0.0);
  EXPECT_EQ(data.getTrialStore().paths.GetSize(), 0);

  // Counts that cannot describe trials are refused before anything is allocated or released.
  struct Bad {
    int trials, channels;
    INT64 samples;
  } bad[] = {{0, 2, 7}, {-4, 2, 7}, {3, 0, 7}, {3, -1, 7}, {3, 2, -1}};
  for (const Bad& b : bad) {
    SCOPED_TRACE(testing::Message() << b.trials << " " << b.channels << " " << b.samples);
    EXPECT_EQ(data.initMEGData(b.trials, b.channels, b.samples), 0);
    EXPECT_EQ(data.getTotalTrial(), 3);
  }
}

TEST(MEGData, InitMEGDataOutOfMemoryLeavesNoTrials) {
  testsupport::MessageBoxRecorder boxes;
  CMEGData data;
  {
    allocfail::FailNothrowAllocation fail(1);  // the second trial object
    EXPECT_EQ(data.initMEGData(3, 2, 4), 0);
    EXPECT_TRUE(fail.happened());
  }
  EXPECT_EQ(boxes.last(), CString("Not enough memory?"));
  EXPECT_EQ(data.getTotalTrial(), 0);
  EXPECT_FALSE(data.getTrialStore().slots.exist());
}

TEST(MEGData, SetDataL2FFillsChannelAfterChannelAndTrialAfterTrial) {
  CMEGData data;
  const INT32 block[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // 2 trials x 2 channels x 3
  ASSERT_EQ(data.setDataL2F(2, 2, 3, block), 1);
  EXPECT_EQ(data.getCurrentTrialIndx(), 0);
  EXPECT_EQ(data.getMDTrial(0)->getChannel(1)->getDataWave()[0], 4.0);
  EXPECT_EQ(data.getMDTrial(1)->getChannel(0)->getDataWave()[2], 9.0);
  EXPECT_EQ(data.getMDTrial(1)->getChannel(1)->getDataWave()[2], 12.0);
  EXPECT_EQ(data.setDataL2F(2, 2, 3, nullptr), 0);
  EXPECT_EQ(data.setDataL2F(-2, 2, 3, block), 0);
  EXPECT_EQ(data.getTotalTrial(), 2);
}

TEST(MEGData, SetDataL2FOutOfMemoryKeepsTheTrialsMadeSoFar) {
  testsupport::MessageBoxRecorder boxes;
  const INT32 block[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // The allocations a trial makes are not counted here: move the refused one forward until the
  // second trial is the first one that cannot be made.
  bool seen = false;
  for (int skip = 0; skip < 200 && !seen; ++skip) {
    CMEGData data;
    boxes.clear();
    int result = 0;
    {
      allocfail::FailNothrowAllocation fail(skip);
      result = data.setDataL2F(3, 2, 2, block);
      if (!fail.happened()) break;
    }
    if (!data.getMDTrial(0) || data.getMDTrial(1)) continue;
    seen = true;
    EXPECT_EQ(result, 1);
    EXPECT_EQ(boxes.last(), CString("Not enough memory?"));
    EXPECT_EQ(data.getTotalTrial(), 3);
    EXPECT_EQ(data.getMDTrial(0)->getChannel(1)->getDataWave()[1], 4.0);
    EXPECT_EQ(data.getMDTrial(2), nullptr);
  }
  EXPECT_TRUE(seen);
}

TEST(MEGData, SlotBlockResizesKeepingItsTrials) {
  CTrialSlots slots;
  slots.reset(2);
  slots.put(0, std::make_unique<CMDTrialqv>());
  slots.put(1, std::make_unique<CMDTrialqv>());
  CMDTrialqv* first = slots.at(0);
  ASSERT_TRUE(slots.resize(5));
  EXPECT_EQ(slots.count(), 5);
  EXPECT_EQ(slots.at(0), first);
  EXPECT_NE(slots.at(1), nullptr);
  for (int t = 2; t < 5; ++t) EXPECT_EQ(slots.at(t), nullptr);
  EXPECT_FALSE(slots.resize(-1));
  EXPECT_EQ(slots.count(), 5);
  EXPECT_EQ(slots.at(0), first);
}

TEST(MEGData, TrialFileNamesAndTheirErrorTexts) {
  CMEGData data;
  EXPECT_EQ(data.getTrialFileName(-1), CString("Error < 0"));
  EXPECT_EQ(data.getTrialFileName(0), CString("Error > total"));
  ASSERT_EQ(data.initMEGData(5, 1, 2), 1);
  EXPECT_EQ(data.getTrialFileName(5), CString("Error > total"));
  EXPECT_EQ(data.getTrialFileName(2), CString("Error Path Array"));
  EXPECT_EQ(data.getTrialFilePath(-1), CString("Error < 0"));
  for (const char* p : {"/data/run.1/ds_Trial0.trl", "C:\\data\\run\\ds_Trial1.trl", "/data/x.y/ds_Trial2",
                        "ds_Trial3.trl", "/data/ds_Trial4.tar.trl"})
    datasettest::addTrialPath(data, p);
  const char* titles[] = {"ds_Trial0", "ds_Trial1", "ds_Trial2", "ds_Trial3", "ds_Trial4.tar"};
  for (int t = 0; t < 5; ++t) EXPECT_EQ(data.getTrialFileName(t), CString(titles[t])) << t;
  EXPECT_EQ(data.getTrialFilePath(1), CString("C:\\data\\run\\ds_Trial1.trl"));

  data.setTrialSlots(5, false);  // counts without a slot block
  EXPECT_EQ(data.getTrialFileName(1), CString("Error No Trials"));
  data.setTrialSlots(0, false);
}

TEST(MEGData, RecordedAndVirtualCountsKeptAndCorrected) {
  testsupport::MessageBoxRecorder boxes;
  CMEGData data;
  ASSERT_EQ(data.initMEGData(4, 1, 2), 1);
  int recorded = -1, virtualTrials = -1;
  EXPECT_EQ(data.getTrialRecordVirtual(recorded, virtualTrials, 0), 0);  // no paths
  EXPECT_EQ(boxes.last(), CString("File path and trial error!"));
  for (int t = 0; t < 4; ++t) datasettest::addTrialPath(data, "/none/t.trl");
  data.setTrialRecordVirtual(1, 1);
  EXPECT_EQ(data.getTrialRecordVirtual(recorded, virtualTrials, 0), 4);
  EXPECT_EQ(recorded, 3);
  EXPECT_EQ(virtualTrials, 1);
  EXPECT_EQ(data.getTrialStore().recordedCount, 3);
  EXPECT_EQ(data.getTrialRecordVirtual(recorded, virtualTrials, 3), 0);
}

// ---- Paging through trial files -------------------------------------------------------------

TEST(MEGData, PagingCyclesEveryTrialWithOneResident) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CMEGData data;
  constexpr int kTrials = 50, kChannels = 300;
  constexpr INT64 kSamples = 50;
  buildOnDisk(data, dir.path(), kTrials, kChannels, kSamples);
  EXPECT_EQ(loadedCount(data), 0);
  // Every trial once, then back to the first, which was written back on the way.
  for (int k = 0; k <= kTrials; ++k) {
    const int t = k % kTrials;
    CMDTrialqv* trial = data.getTrialqv(t);
    ASSERT_TRUE(holdsTrial(trial, t, kChannels, kSamples));
    EXPECT_EQ(data.getCurrentTrialIndx(), t);
    ASSERT_EQ(loadedCount(data), 1) << "at trial " << t;
  }
  EXPECT_EQ(boxes.count(), 0u) << boxes.last();
}

// A worker that pages through trials on its own thread while the window's thread draws the
// trial it shows: the worker's opens move the worker's current trial and unload only what it
// loaded; the window's trial stays current and loaded, whole, and an open that would change
// the trials from the window's thread meanwhile is refused. Finished, the worker's last trial
// becomes the dataset's current trial.
TEST(MEGData, AWorkerPagesThroughTrialsWithoutMovingTheShownTrial) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CMEGData data;
  constexpr int kTrials = 6, kChannels = 4;
  constexpr INT64 kSamples = 20;
  buildOnDisk(data, dir.path(), kTrials, kChannels, kSamples);
  CMDTrialqv* shown = data.getTrialqv(0);
  ASSERT_TRUE(holdsTrial(shown, 0, kChannels, kSamples));
  CMEGData::CWorkerTrials trials(data);
  std::atomic<bool> done{false};
  std::atomic<int> good{0};
  std::thread worker([&] {
    CMEGData::CWorkerTrials::CBinding reading(trials);
    for (int k = 1; k <= 2 * kTrials; ++k) {
      const int t = k % kTrials;
      CMDTrialqv* trial = data.getTrialqv(t);
      if (holdsTrial(trial, t, kChannels, kSamples) && data.getCurrentTrialIndx() == t) ++good;
    }
    done = true;
  });
  int drawn = 0;
  while (!done.load() || drawn == 0) {
    // The window's thread drawing its trial.
    ASSERT_TRUE(heldtrial::isCurrentTrial(data, shown, 0));
    ASSERT_TRUE(holdsTrial(shown, 0, kChannels, kSamples));
    ++drawn;
  }
  worker.join();
  EXPECT_EQ(good.load(), 2 * kTrials);
  EXPECT_TRUE(heldtrial::isCurrentTrial(data, shown, 0));
  EXPECT_EQ(loadedCount(data), 1) << "the worker unloaded what it loaded, but its last trial is trial 0's";
  EXPECT_EQ(data.openTrial(3), 0);
  EXPECT_TRUE(contains(boxes, "MEG data processing in progress..."));
  EXPECT_EQ(data.getCurrentTrialIndx(), 0);
  // The worker's last trial was trial 0 (2 * kTrials % kTrials): nothing to move.
  EXPECT_EQ(trials.finish(), 0);
  EXPECT_TRUE(heldtrial::isCurrentTrial(data, shown, 0));
  EXPECT_EQ(trials.finish(), -1);
  // Free again: the window's opens work as before.
  EXPECT_TRUE(holdsTrial(data.getTrialqv(4), 4, kChannels, kSamples));
  EXPECT_EQ(data.getCurrentTrialIndx(), 4);
}

TEST(MEGData, AFinishedWorkerHandsItsCurrentTrialToTheWindow) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CMEGData data;
  buildOnDisk(data, dir.path(), 3, 2, 5);
  // The current trial is not loaded (a save unloaded it): the window's thread can still draw it
  // while the worker runs, since it is loaded before the worker starts.
  ASSERT_EQ(loadedCount(data), 0);
  CMEGData::CWorkerTrials trials(data);
  EXPECT_TRUE(holdsTrial(data.getTrialqv(-1), 0, 2, 5));
  std::thread([&] {
    CMEGData::CWorkerTrials::CBinding reading(trials);
    data.getTrialqv(2);
  }).join();
  EXPECT_EQ(data.getCurrentTrialIndx(), 0);
  EXPECT_EQ(trials.finish(), 2);
  EXPECT_EQ(data.getCurrentTrialIndx(), 2);
  EXPECT_TRUE(holdsTrial(data.getCurrentTrialPt(), 2, 2, 5));
  EXPECT_EQ(boxes.count(), 0u) << boxes.last();
}

TEST(MEGData, OpeningTheCurrentLoadedTrialWritesNothing) {
  testsupport::TempDir dir;
  CMEGData data;
  buildOnDisk(data, dir.path(), 2, 3, 5);
  ASSERT_NE(data.getTrialqv(0), nullptr);
  const fs::path file = dir.path() + "/ds_Trial0.trl";
  fs::remove(file);
  EXPECT_EQ(data.openTrial(0), 1);
  EXPECT_EQ(data.openTrial(-1), 1);
  EXPECT_FALSE(fs::exists(file));  // nothing was written back
}

TEST(MEGData, AnEditSurvivesSwitchingAwayAndBack) {
  testsupport::TempDir dir;
  CMEGData data;
  buildOnDisk(data, dir.path(), 4, 3, 10);
  CMDTrialqv* trial = data.getTrialqv(2);
  ASSERT_NE(trial, nullptr);
  trial->getChannel(1)->getDataWave()[4] = -77.5;
  trial->setChannelName("EDITED", 2, false);
  const std::string file2 = dir.path() + "/ds_Trial2.trl";
  const auto before = testsupport::readFileBytes(file2);
  // Switching away keeps the changed trial, the very object, and writes nothing.
  ASSERT_NE(data.getTrialqv(3), nullptr);
  EXPECT_EQ(data.getMDTrial(2), trial);
  EXPECT_EQ(data.getTrialqv(2), trial);
  ASSERT_NE(data.getTrialqv(0), nullptr);
  EXPECT_EQ(data.getMDTrial(2), trial);
  EXPECT_EQ(testsupport::readFileBytes(file2), before);
  trial = data.getTrialqv(2);
  ASSERT_NE(trial, nullptr);
  EXPECT_EQ(trial->getChannel(1)->getDataWave()[4], -77.5);
  EXPECT_EQ(trial->getChannel(1)->getDataWave()[5], sampleValue(2, 1, 5));
  EXPECT_EQ(trial->getChannelName(2), CString("EDITED"));
  EXPECT_EQ(data.getTrialComments(2), 1);
  // The save writes it; read again from its file it holds the edit.
  ASSERT_NE(data.getTrialqv(1), nullptr);
  ASSERT_EQ(data.saveTrialFiles(), 1);
  EXPECT_EQ(data.getMDTrial(2), nullptr);
  EXPECT_NE(testsupport::readFileBytes(file2), before);
  trial = data.getTrialqv(2);
  ASSERT_NE(trial, nullptr);
  EXPECT_EQ(trial->getChannel(1)->getDataWave()[4], -77.5);
  EXPECT_EQ(trial->getChannel(1)->getDataWave()[5], sampleValue(2, 1, 5));
  EXPECT_EQ(trial->getChannelName(2), CString("EDITED"));
}

// A trial pointer kept across an open of another trial: a trial its file holds as it is gets
// unloaded (under the check: emptied at its address, its channels without numbers); a changed
// one stays loaded, whole, until a save has written it, and is unloaded then.
TEST(MEGData, ATrialKeptAcrossOpeningAnotherShowsAsUnloaded) {
  struct Check {
    const bool was = CTrialSlots::unloadCheck();
    Check() { CTrialSlots::setUnloadCheck(true); }
    ~Check() { CTrialSlots::setUnloadCheck(was); }
  } check;
  for (const bool changed : {false, true}) {
    SCOPED_TRACE(changed ? "changed" : "as its file holds it");
    testsupport::TempDir dir;
    CMEGData data;
    buildOnDisk(data, dir.path(), 3, 2, 6);
    CMDTrialqv* kept = data.getTrialqv(0);
    ASSERT_TRUE(holdsTrial(kept, 0, 2, 6));
    if (changed) kept->getChannel(1)->getDataWave()[2] = -5.5;
    const double at2 = changed ? -5.5 : sampleValue(0, 1, 2);
    CMDChannelqv* keptChannel = kept->getChannel(1);
    EXPECT_TRUE(heldtrial::isCurrentTrial(data, kept, 0));
    ASSERT_TRUE(holdsTrial(data.getTrialqv(1), 1, 2, 6));
    EXPECT_FALSE(heldtrial::isCurrentTrial(data, kept, 1));
    if (changed) {
      // Kept in its slot, the very object, with its numbers; only a save lets it go.
      EXPECT_FALSE(CTrialSlots::wasUnloaded(kept));
      EXPECT_EQ(data.getMDTrial(0), kept);
      ASSERT_EQ(kept->getTotalChannel(), 2);
      EXPECT_EQ(keptChannel->getDataWave()[2], -5.5);
      EXPECT_EQ(keptChannel->getDataWave()[3], sampleValue(0, 1, 3));
      ASSERT_EQ(data.saveTrialFiles(), 1);
      EXPECT_EQ(data.getMDTrial(0), nullptr);
    }
    // The pointer still reaches memory, but an empty trial that is not the current one, and the
    // kept channel no numbers.
    EXPECT_TRUE(CTrialSlots::wasUnloaded(kept));
    EXPECT_EQ(kept->getTotalChannel(), 0);
    EXPECT_TRUE(std::isnan(keptChannel->getDataWave()[3]));
    // Its file holds the trial: it comes back whole, as another object.
    CMDTrialqv* again = data.getTrialqv(0);
    EXPECT_NE(again, kept);
    EXPECT_FALSE(CTrialSlots::wasUnloaded(again));
    EXPECT_EQ(again->getChannel(1)->getDataWave()[2], at2);
    EXPECT_EQ(again->getChannel(1)->getDataWave()[3], sampleValue(0, 1, 3));
    EXPECT_TRUE(heldtrial::isCurrentTrial(data, again, 0));
  }
}

TEST(MEGData, MovedFolderStillFindsItsTrialFiles) {
  struct Case {
    const char* name;
    bool windowsPaths;  // stored as an old document stores them
    bool viaDocument;   // the new place known from the document instead of the dataset file
  } cases[] = {{"posix paths", false, false}, {"windows paths", true, false}, {"windows paths, document", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    testsupport::MessageBoxRecorder boxes;
    const std::string before = dir.path() + "/before", after = dir.path() + "/after";
    fs::create_directory(before);
    CMEGData data;
    buildOnDisk(data, before, 3, 4, 6);
    if (c.windowsPaths) {
      for (int t = 0; t < 3; ++t) {
        CString path;
        path.Format("D:\\Studies\\Run 1\\ds_Trial%d.trl", t);
        datasettest::setTrialPath(data, t, path);
      }
    }
    fs::rename(before, after);
    CDocument document;
    if (c.viaDocument) {
      document.SetPathName(CString((after + "/study.meg").c_str()), false);
      datasettest::changeFiles(data, [&](CDatasetFiles& files) { files.document = &document; });
      datasettest::changeFiles(data, [](CDatasetFiles& files) { files.datasetFilePath.Empty(); });
      datasettest::changeFiles(data, [&](CDatasetFiles& files) { files.trialFolder = "D:\\Studies\\Run 1\\"; });
    } else {
      datasettest::changeFiles(data,
                               [&](CDatasetFiles& files) { files.datasetFilePath = CString((after + "/ds").c_str()); });
    }
    for (int t : {1, 0, 2}) {
      ASSERT_TRUE(holdsTrial(data.getTrialqv(t), t, 4, 6)) << "trial " << t;
      CString expected;
      expected.Format("%s/ds_Trial%d.trl", CString(after.c_str()), t);
      EXPECT_EQ(data.getTrialFilePath(t), expected);
    }
    // The trials written back on the way went to the new place, not to the stored one.
    EXPECT_EQ(data.saveTrialFiles(), 1);
    EXPECT_EQ(data.saveAllTrials(), 1);
    EXPECT_TRUE(fs::exists(after + "/ds_Trial2.trl"));
    EXPECT_FALSE(fs::exists(before));
    EXPECT_EQ(boxes.count(), 0u) << boxes.last();
    datasettest::changeFiles(data, [&](CDatasetFiles& files) { files.document = nullptr; });
  }
}

TEST(MEGData, TrialFilesAreNeverLookedForInTheCurrentDirectory) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  const std::string home = dir.path() + "/home", elsewhere = dir.path() + "/elsewhere";
  fs::create_directory(home);
  fs::create_directory(elsewhere);
  CMEGData data;
  buildOnDisk(data, home, 2, 2, 3);
  // The dataset now says it lives elsewhere, and the stored paths name a folder that is gone.
  datasettest::placeFiles(data, CString((elsewhere + "/ds").c_str()), CString((elsewhere + "/").c_str()));
  datasettest::setTrialPath(data, 1, "ds_Trial1.trl");
  datasettest::setTrialPath(data, 0, CString((dir.path() + "/gone/ds_Trial0.trl").c_str()));
  const fs::path cwd = fs::current_path();
  fs::current_path(home);
  const int opened1 = data.openTrial(1);
  const int opened0 = data.openTrial(0);
  CString relative("ds_Trial1.trl");
  const int found = data._checkFindFile(relative);
  const fs::path cwdAfter = fs::current_path();
  fs::current_path(cwd);
  EXPECT_EQ(opened1, 0);
  EXPECT_EQ(opened0, 0);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(cwdAfter, fs::path(home));
  EXPECT_EQ(data.getCurrentTrialIndx(), 0);  // the failed opens left the index alone
  EXPECT_EQ(loadedCount(data), 0);
  EXPECT_TRUE(contains(boxes, "Open trial data failed "));
}

TEST(MEGData, ATrialFileFoundNowhereCanBePointedAtByTheUser) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes(IDNO);
  testsupport::FileDialogScript dialogs;
  const std::string home = dir.path() + "/home", archive = dir.path() + "/archive";
  fs::create_directory(home);
  CMEGData data;
  buildOnDisk(data, home, 2, 2, 3);
  fs::rename(home, archive);  // nothing of the dataset knows this folder
  boxes.answer(IDYES);
  dialogs.choose(CString((archive + "/ds_Trial1.trl").c_str()));
  ASSERT_TRUE(holdsTrial(data.getTrialqv(1), 1, 2, 3));
  EXPECT_EQ(dialogs.requests().size(), 1u);
  EXPECT_EQ(data.getTrialFilePath(1), CString((archive + "/ds_Trial1.trl").c_str()));
  // Declined: the open fails and says so.
  EXPECT_EQ(data.getTrialqv(0), nullptr);
  EXPECT_EQ(boxes.last(), CString("Open trial data failed "));
  EXPECT_EQ(data.getCurrentTrialIndx(), 1);
}

TEST(MEGData, AFailedOpenLeavesTheSlotEmptyAndTheIndexUnchanged) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CMEGData data;
  buildOnDisk(data, dir.path(), 3, 2, 3);
  ASSERT_NE(data.getTrialqv(1), nullptr);
  testsupport::writeFileBytes(dir.path() + "/ds_Trial2.trl", {1, 2, 3});  // not a trial
  EXPECT_EQ(data.getTrialqv(2), nullptr);
  EXPECT_TRUE(contains(boxes, "Open trial data failed "));
  EXPECT_EQ(data.getCurrentTrialIndx(), 1);
  EXPECT_EQ(data.getMDTrial(2), nullptr);
  // Bad indexes are refused quietly.
  boxes.clear();
  for (int bad : {3, -2, 100}) EXPECT_EQ(data.openTrial(bad), 0);
  EXPECT_EQ(boxes.count(), 0u);
  // Paths and slots that disagree.
  datasettest::removeTrialPath(data, 2);
  EXPECT_EQ(data.openTrial(0), 0);
  EXPECT_EQ(boxes.last(), CString("File path and trial error!"));
  EXPECT_EQ(data.saveAllTrials(), 0);
}

TEST(MEGData, AFailedWriteKeepsTheTrialAndReportsIt) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CMEGData data;
  buildOnDisk(data, dir.path(), 3, 2, 4);
  CMDTrialqv* trial = data.getTrialqv(0);
  ASSERT_NE(trial, nullptr);
  trial->getChannel(0)->getDataWave()[1] = 123.0;
  // Trial 0's file can no longer be written: a folder stands where it was.
  const std::string file0 = dir.path() + "/ds_Trial0.trl";
  fs::remove(file0);
  fs::create_directory(file0);
  boxes.clear();
  EXPECT_EQ(data.saveTrialFiles(), 0);
  EXPECT_TRUE(contains(boxes, "Save trial data error!"));
  ASSERT_EQ(data.getMDTrial(0), trial);
  EXPECT_TRUE(fs::is_directory(file0));

  // Moving on loads the next trial; the unsaved one stays in memory with its edit.
  ASSERT_TRUE(holdsTrial(data.getTrialqv(1), 1, 2, 4));
  ASSERT_EQ(data.getMDTrial(0), trial);
  EXPECT_EQ(trial->getChannel(0)->getDataWave()[1], 123.0);
  // Going back uses it as it is.
  EXPECT_EQ(data.getTrialqv(0), trial);

  // Once the file can be written again, the edit reaches it.
  fs::remove(file0);
  boxes.clear();
  EXPECT_EQ(data.saveTrialFiles(), 1);
  EXPECT_EQ(data.saveAllTrials(), 1);
  EXPECT_EQ(loadedCount(data), 0);
  EXPECT_EQ(boxes.count(), 0u) << boxes.last();
  trial = data.getTrialqv(0);
  ASSERT_NE(trial, nullptr);
  EXPECT_EQ(trial->getChannel(0)->getDataWave()[1], 123.0);
}

TEST(MEGData, ATrialOfAnotherSampleCountIsReported) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CMEGData data;
  buildOnDisk(data, dir.path(), 2, 2, 50);
  struct Case {
    INT64 datasetSamples;
    INT64 datasetFactor;
    const char* message;  // null: none
  } cases[] = {{60, 2, "Sample has been changed: 60->50, Please re-sample and check the data"},
               {60, 1, nullptr},
               {50, 2, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.datasetSamples);
    data.getMEGRecordInfoqv()->samplesPerTrial = c.datasetSamples;
    data.getMEGRecordInfoqv()->resampleRatio = c.datasetFactor;
    boxes.clear();
    const int other = data.getCurrentTrialIndx() == 0 ? 1 : 0;
    EXPECT_EQ(data.openTrial(other), 1);
    if (c.message) {
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last(), CString(c.message));
    } else {
      EXPECT_EQ(boxes.count(), 0u) << boxes.last();
    }
  }
}

TEST(MEGData, CountingRecordedAndVirtualTrialsOpensEveryTrial) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CMEGData data;
  ASSERT_EQ(data.initMEGData(4, 1, 3), 1);
  for (int t : {2, 3}) {
    CTrialIdentity identity = data.getMDTrial(t)->getTrialIdentity();
    identity.virtualTrial = 1;
    data.getMDTrial(t)->setTrialIdentity(identity);
  }
  nameTrialFiles(data, dir.path());
  ASSERT_EQ(data.saveTrialFiles(), 1);
  ASSERT_EQ(data.saveAllTrials(), 1);
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    data.setTrialRecordVirtual(0, 0);
    int recorded = 0, virtualTrials = 0;
    EXPECT_EQ(data.getTrialRecordVirtual(recorded, virtualTrials, mode), 4);
    EXPECT_EQ(recorded, 2);
    EXPECT_EQ(virtualTrials, 2);
    EXPECT_EQ(data.getTrialStore().recordedCount, 2);
    EXPECT_EQ(data.getTrialStore().virtualCount, 2);
    EXPECT_LE(loadedCount(data), 1);
  }
  fs::remove(dir.path() + "/ds_Trial1.trl");
  data.openTrial(3);
  int recorded = 0, virtualTrials = 0;
  EXPECT_EQ(data.getTrialRecordVirtual(recorded, virtualTrials, 2), 0);
  EXPECT_EQ(boxes.last(), CString("Open trial for checking error!"));
}

// ---- Finding a moved trial file -------------------------------------------------------------

TEST(MEGData, CheckFindFileLooksBesideTheDatasetThenAsks) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes(IDNO);
  testsupport::FileDialogScript dialogs;
  const std::string here = dir.path() + "/here", picked = dir.path() + "/picked";
  fs::create_directory(here);
  fs::create_directory(picked);
  testsupport::writeFileBytes(here + "/t1.trl", {0});
  testsupport::writeFileBytes(picked + "/other.trl", {0});
  CMEGData data;
  datasettest::changeFiles(data,
                           [&](CDatasetFiles& files) { files.datasetFilePath = CString((here + "/ds").c_str()); });

  CString path = CString((here + "/t1.trl").c_str());
  EXPECT_EQ(data._checkFindFile(path), 1);
  EXPECT_EQ(data.getDatasetFiles().trialFolder, CString((here + "/").c_str()));

  path = "E:\\old\\t1.trl";
  EXPECT_EQ(data._checkFindFile(path), 1);
  EXPECT_EQ(path, CString((here + "/t1.trl").c_str()));

  // A stored name is taken literally.
  path = "E:\\old\\t?.trl";
  EXPECT_EQ(data._checkFindFile(path), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.types()[0], static_cast<UINT>(MB_YESNO));
  EXPECT_NE(boxes.last().Find(CString("E:\\old\\t?.trl")), -1);
  EXPECT_EQ(path, CString("E:\\old\\t?.trl"));

  // Yes, then the user picks a file: it and its folder are taken.
  boxes.answer(IDYES);
  dialogs.choose(CString((picked + "/other.trl").c_str()));
  path = "E:\\old\\missing.trl";
  EXPECT_EQ(data._checkFindFile(path), 2);
  EXPECT_EQ(path, CString((picked + "/other.trl").c_str()));
  EXPECT_EQ(data.getDatasetFiles().trialFolder, CString((picked + "/").c_str()));
  ASSERT_EQ(dialogs.requests().size(), 1u);
  EXPECT_TRUE(dialogs.requests()[0].open);
  EXPECT_EQ(dialogs.requests()[0].filter, CString("MEG trial files (*.trl)|*.trl|All Files (*.*)|*.*||"));
  EXPECT_NE(dialogs.requests()[0].flags & OFN_FILEMUSTEXIST, 0u);

  // Yes, then cancel.
  boxes.answer(IDYES);
  dialogs.cancel();
  path = "E:\\old\\missing.trl";
  EXPECT_EQ(data._checkFindFile(path), 0);
  EXPECT_EQ(path, CString("E:\\old\\missing.trl"));
}

TEST(MEGData, SameFolderSearchPrefersTheDocumentsFolder) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes(IDNO);
  const std::string docFolder = dir.path() + "/doc", stored = dir.path() + "/stored";
  fs::create_directory(docFolder);
  fs::create_directory(stored);
  testsupport::writeFileBytes(docFolder + "/t1.trl", {0});
  testsupport::writeFileBytes(stored + "/t1.trl", {0});
  CDocument document;
  document.SetPathName(CString((docFolder + "/study.meg").c_str()), false);
  CMEGData data;
  datasettest::changeFiles(data, [&](CDatasetFiles& files) { files.document = &document; });
  CString path = CString((stored + "/t1.trl").c_str());
  EXPECT_EQ(data._checkGetFileSameFold4Path(path), CString((docFolder + "/t1.trl").c_str()));
  EXPECT_EQ(path, CString((docFolder + "/t1.trl").c_str()));
  EXPECT_EQ(data.getDatasetFiles().trialFolder, CString((docFolder + "/").c_str()));

  datasettest::changeFiles(data, [&](CDatasetFiles& files) { files.document = nullptr; });
  path = CString((stored + "/t1.trl").c_str());
  EXPECT_EQ(data._checkGetFileSameFold4Path(path), path);

  path = "Z:\\none\\t9.trl";
  EXPECT_TRUE(data._checkGetFileSameFold4Path(path).IsEmpty());
  EXPECT_EQ(boxes.count(), 1u);
}
