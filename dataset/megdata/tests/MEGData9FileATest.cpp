// Tests of the trial space layer: document binding, growing and shrinking the trial store with
// its trial files, unique trial file names, filling trials, virtual trials, lending a trial out.
#include "dataset/megdata/MEGData9FileA.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afxui/Document.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/RecordedTrials.h"
#include "dataset/trial/MDTrialqv.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Exposes the operations the class chain keeps to itself.
class TrialSpace : public CMEGData9FileA02Neuromag {
 public:
  using CMEGData9FileA00Basic::deleteTrial;
};

// Trial 1, channel 2, sample 3 gives 1002003.5, so a wrong value names the place it came from, as
// long as channels and samples stay below 1000. The half would be lost on any way through
// integers.
double sampleValue(int t, int c, INT64 s) { return t * 1.0e6 + c * 1.0e3 + static_cast<double>(s) + 0.5; }

// A new trial of `channels` channels of `samples` samples holding sampleValue(tag, c, s), each
// channel named "C<c>".
CMDTrialqv* newTrial(int channels, INT64 samples, int tag) {
  auto* trial = new CMDTrialqv();
  EXPECT_EQ(trial->allocateChannels(channels), 1);
  for (int c = 0; c < channels; ++c) {
    CMDChannelqv* ch = trial->getChannel(c);
    EXPECT_EQ(ch->initData(samples, true), 1);
    for (INT64 s = 0; s < samples; ++s) ch->getDataWave()[s] = sampleValue(tag, c, s);
    CString name;
    name.Format("C%d", c);
    ch->setChannelName(name, false);
  }
  return trial;
}

::testing::AssertionResult holds(const CMDTrialqv* trial, int tag, int channels, INT64 samples) {
  // A trial that is not loaded comes in as null and gives a failure message instead of a crash, so
  // the tests can pass the result of getTrialqv straight in.
  if (!trial) return ::testing::AssertionFailure() << "no trial";
  if (trial->getTotalChannel() != channels)
    return ::testing::AssertionFailure() << trial->getTotalChannel() << " channels instead of " << channels;
  for (int c = 0; c < channels; ++c) {
    const CMDChannelqv* ch = trial->getChannel(c);
    // The length is checked before the samples, which keeps the loop below inside the channel's
    // data. The values are exact in a double, so they are compared without a tolerance.
    if (ch->getTotalSample() != samples) return ::testing::AssertionFailure() << "channel " << c << " length";
    for (INT64 s = 0; s < samples; ++s)
      if (ch->getDataWave()[s] != sampleValue(tag, c, s))
        return ::testing::AssertionFailure() << "channel " << c << " sample " << s << " is " << ch->getDataWave()[s];
  }
  return ::testing::AssertionSuccess();
}

bool onDisk(const CString& path) { return fs::is_regular_file(afx::nativePath(path)); }

std::string str(const CString& s) { return s.toUtf8(); }

// The trial read from its file by itself, outside any dataset.
::testing::AssertionResult fileHolds(const CString& path, int tag, int channels, INT64 samples) {
  CMDTrialqv trial;
  CString p = path;
  // The path is a modifiable copy, and the trial lives on the stack of this function, so reading
  // the file leaves the dataset under test with the same trials loaded as before.
  if (!trial.openTrialData(p, nullptr, CString())) return ::testing::AssertionFailure() << "cannot read " << str(path);
  return holds(&trial, tag, channels, samples);
}

bool contains(const testsupport::MessageBoxRecorder& boxes, const char* text) {
  const CString wanted(text);
  // The message may stand at any place in the list but has to match in full. This serves where
  // further messages may follow the wanted one and the last text is not enough.
  return std::any_of(boxes.texts().begin(), boxes.texts().end(), [&](const CString& t) { return t == wanted; });
}

int loadedCount(const CMEGData& data) {
  int n = 0;
  // Counting goes through getMDTrial, which loads nothing. With getTrialqv the count would change
  // the very state it measures.
  for (int t = 0; t < data.getTotalTrial(); ++t)
    if (data.getMDTrial(t)) ++n;
  return n;
}

// A document saved as <folder>/<name>.
struct SavedDocument {
  // Saved means here that the document has a path. No document file is written, which is why the
  // tests can expect an empty folder.
  SavedDocument(const testsupport::TempDir& dir, const char* name) { doc.SetPathName(dir.file(name), false); }
  CDocument doc;
};

// A dataset bound to a document saved as <dir>/Run1.meg, holding `trials` trials of 2 channels of
// 4 samples added with addTrial (trial t holds the values of tag t).
void fill(TrialSpace& data, CDocument& doc, int trials) {
  ASSERT_EQ(data.setDocument(&doc, true), 1);
  // The dataset takes over each trial that addTrial accepts. A failed ASSERT leaves this helper
  // but not the test, which then goes on with fewer trials.
  for (int t = 0; t < trials; ++t) ASSERT_EQ(data.addTrial(newTrial(2, 4, t), 0), 1);
}

std::string currentDirectory() {
  // If getcwd fails, or the path does not fit the buffer, the result is an empty string.
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

}  // namespace

// ---- Document binding -------------------------------------------------------------------------

TEST(MEGData9FileA, BindingTakesFolderTitleAndSessionFromTheDocumentPath) {
  struct Case {
    const char* path;
    const char* folder;
    const char* title;
  };
  // Both kinds of slash end a folder, and the title loses its last extension alone: c.d.meg
  // becomes c.d. In C:\study.old\data the last dot stands before the last separator, so the title
  // is data in full.
  const Case cases[] = {
      {"D:\\study\\subj.meg", "D:\\study\\", "subj"},
      {"C:\\study.old\\data", "C:\\study.old\\", "data"},  // the dot of a folder is no extension
      {"C:\\a/b\\c.d.meg", "C:\\a/b\\", "c.d"},
      {"/home/u/run.1/scan.v2.meg", "/home/u/run.1/", "scan.v2"},
  };
  // Taken before the first binding and compared after the last, since the process directory must
  // not move when a dataset takes its folder from a document.
  const std::string before = currentDirectory();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    testsupport::MessageBoxRecorder boxes;
    CDocument doc;
    doc.SetPathName(CString(c.path), false);
    TrialSpace data;
    ASSERT_EQ(data.setDocument(&doc, true), 1);
    EXPECT_EQ(data.getDocument(), &doc);
    EXPECT_EQ(str(data.getDatasetFiles().trialFolder), c.folder);
    EXPECT_EQ(str(data.getDatasetFiles().documentTitle), c.title);
    EXPECT_EQ(str(data.getSessionName()), c.title);
    // The dataset path is the folder plus the title, without the extension of the document:
    // /home/u/run.1/scan.v2 for scan.v2.meg.
    EXPECT_EQ(str(data.getDatasetFiles().datasetFilePath), std::string(c.folder) + c.title);
    EXPECT_EQ(boxes.count(), 0u);
  }
  EXPECT_EQ(currentDirectory(), before);
}

TEST(MEGData9FileA, BindingWithoutDeriveOnlyStoresTheDocument) {
  CDocument doc;
  doc.SetPathName(CString("/data/x.meg"), false);
  TrialSpace data;
  // A folder is planted first, so that an unwanted derivation from /data/x.meg would overwrite it
  // and show.
  datasettest::changeFiles(data, [&](CDatasetFiles& files) { files.trialFolder = CString("/keep/"); });
  ASSERT_EQ(data.setDocument(&doc, false), 1);
  EXPECT_EQ(data.getDocument(), &doc);
  EXPECT_EQ(str(data.getDatasetFiles().trialFolder), "/keep/");
  EXPECT_EQ(str(data.getSessionName()), "Unknown");
}

TEST(MEGData9FileA, BindingFallsBackToTheCurrentTrialsFolderAndThenAsks) {
  testsupport::MessageBoxRecorder boxes;
  testsupport::FileDialogScript dialogs;
  // A document not saved yet: the current trial's file gives the folder, the titles stay.
  CDocument unsaved;
  TrialSpace data;
  ASSERT_EQ(data.initMEGData(1, 1, 2), 1);
  // The trial's path is all that matters here. No such file exists, so the folder is cut from the
  // text of the path and the file is not opened.
  data.getMDTrial(0)->setTrialPath(CString("/trials/here/t0.trl"));
  data.setSessionName(CString("Kept"));
  ASSERT_EQ(data.setDocument(&unsaved, true), 1);
  EXPECT_EQ(str(data.getDatasetFiles().trialFolder), "/trials/here/");
  EXPECT_EQ(str(data.getSessionName()), "Kept");
  EXPECT_EQ(boxes.count(), 0u);

  // Nothing to go by: the user is asked for a place; cancel gives 0, a choice binds.
  TrialSpace empty;
  // Scripted before the call, since the dialog is answered from inside setDocument. The message
  // box that precedes it needs no scripted answer.
  dialogs.cancel();
  EXPECT_EQ(empty.setDocument(nullptr, true), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Please select a direcotry to store the  data!"));
  ASSERT_EQ(dialogs.requests().size(), 1u);
  // The request is for a save dialog, although nothing is saved yet: the user names a place where
  // trial files will go, and that file need not exist.
  EXPECT_FALSE(dialogs.requests()[0].open);
  EXPECT_EQ(dialogs.requests()[0].filter, CString("MEG Trial Data(*.trl)|*.trl|All Files(*.*)|*.*||"));
  EXPECT_NE(dialogs.requests()[0].flags & OFN_OVERWRITEPROMPT, 0u);
  // One chosen path sets everything: the folder /chosen/place/, and Sess without its extension as
  // session name, document title and end of the dataset path.
  dialogs.choose(CString("/chosen/place/Sess.trl"));
  EXPECT_EQ(empty.setDocument(nullptr, true), 1);
  EXPECT_EQ(str(empty.getDatasetFiles().trialFolder), "/chosen/place/");
  EXPECT_EQ(str(empty.getSessionName()), "Sess");
  EXPECT_EQ(str(empty.getDatasetFiles().documentTitle), "Sess");
  EXPECT_EQ(str(empty.getDatasetFiles().datasetFilePath), "/chosen/place/Sess");
}

TEST(MEGData9FileA, TheArchivesFileBecomesTheDatasetFilePath) {
  testsupport::TempDir dir;
  TrialSpace data;
  EXPECT_EQ(data.checkFilePath(nullptr), 0);
  CMemFile memory;
  CArchive inMemory(&memory, CArchive::store);
  EXPECT_EQ(data.checkFilePath(&inMemory), 0);  // a memory file has no path
  // Abort ends the archive while its file object still exists. The archive on the real file below
  // is ended in the same way.
  inMemory.Abort();
  CFile file;
  ASSERT_TRUE(file.Open(dir.file("set.meds"), CFile::modeCreate | CFile::modeWrite));
  CArchive ar(&file, CArchive::store);
  ASSERT_EQ(data.checkFilePath(&ar), 1);
  EXPECT_EQ(data.getDatasetFiles().datasetFilePath, dir.file("set.meds"));
  ar.Abort();
}

TEST(MEGData9FileA, TheFolderOfAnExistingFileBecomesTheTrialFolder) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  // Three arbitrary bytes are no trial, but the call succeeds all the same: the file has to exist
  // and is not read for its content.
  testsupport::writeFileBytes(dir.path() + "/a.trl", {1, 2, 3});
  TrialSpace data;
  ASSERT_EQ(data.setFilePathDirectory(dir.file("a.trl")), 1);
  EXPECT_EQ(str(data.getDatasetFiles().trialFolder), dir.path() + "/");
  EXPECT_EQ(data.setFilePathDirectory(dir.file("missing.trl")), 0);
  EXPECT_EQ(boxes.last(), CString("Find file:") + dir.file("missing.trl") + CString(" error \n"));
  // The failed call has left the folder of the earlier one in place, so a wrong path costs the
  // caller nothing but the message.
  EXPECT_EQ(str(data.getDatasetFiles().trialFolder), dir.path() + "/");
}

// ---- Appending trials -------------------------------------------------------------------------

TEST(MEGData9FileA, AddTrialGivesEachTrialAFileBesideTheDocument) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  SavedDocument saved(dir, "Run1.meg");
  TrialSpace data;
  fill(data, saved.doc, 3);
  CMDTrialqv* fourth = newTrial(2, 4, 3);
  ASSERT_EQ(data.addTrial(fourth, 0), 1);
  EXPECT_EQ(data.getTotalTrial(), 4);
  EXPECT_EQ(data.getTrialStore().paths.GetSize(), 4);
  // A trial that is added becomes the current one, so the index is that of the last trial.
  EXPECT_EQ(data.getCurrentTrialIndx(), 3);
  EXPECT_EQ(data.getMDTrial(3), fourth);
  // Nothing is written before the document is saved: the trials stay in the working store, and
  // switching between them keeps their samples.
  EXPECT_EQ(loadedCount(data), 4);
  EXPECT_TRUE(fs::is_empty(dir.path()));
  // Trials 1 and 3 are opened in turn with no file on disk. If switching unloaded an unsaved
  // trial, its samples would be gone, and these checks would fail.
  EXPECT_TRUE(holds(data.getTrialqv(1), 1, 2, 4));
  EXPECT_TRUE(holds(data.getTrialqv(3), 3, 2, 4));
  EXPECT_TRUE(fs::is_empty(dir.path()));
  EXPECT_EQ(data.getTrialFilePath(3), dir.file("Run1Trial3.trl"));
  EXPECT_EQ(fourth->getTrialName(), CString("ImportTrial3"));
  EXPECT_EQ(fourth->getTrialIdentity().index, 3);
  // Kind 0 of addTrial makes a recorded trial with origin 1. Kind 1, used at the end of this test,
  // makes a virtual one with origin 2.
  EXPECT_EQ(fourth->getTrialIdentity().origin, 1);
  EXPECT_EQ(fourth->getTrialIdentity().virtualTrial, 0);
  for (int t = 0; t < 4; ++t) {
    SCOPED_TRACE(t);
    CString expected;
    expected.Format("Run1Trial%d.trl", t);
    EXPECT_EQ(data.getTrialFilePath(t), dir.file(str(expected)));
  }
  // The save writes each to its file; the current one alone stays loaded.
  ASSERT_EQ(data.saveTrialFiles(), 1);
  for (int t = 0; t < 4; ++t) EXPECT_TRUE(fileHolds(data.getTrialFilePath(t), t, 2, 4)) << t;
  // Four trials were loaded before the save and one is left. Pointers to the others must not be
  // used after it; they have to be fetched again with getTrialqv, which reads the file.
  EXPECT_EQ(loadedCount(data), 1);
  EXPECT_TRUE(holds(data.getTrialqv(1), 1, 2, 4));
  EXPECT_EQ(boxes.count(), 0u);

  CMDTrialqv* average = newTrial(2, 4, 9);
  ASSERT_EQ(data.addTrial(average, 1), 1);
  EXPECT_EQ(average->getTrialIdentity().origin, 2);
  EXPECT_EQ(average->getTrialIdentity().virtualTrial, 1);
}

TEST(MEGData9FileA, ARecordedTrialIsMadeFromTheRecordingWheneverItOpensAndWrittenOnlyAtSave) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  SavedDocument saved(dir, "Run1.meg");
  TrialSpace data;
  ASSERT_EQ(data.setDocument(&saved.doc, true), 1);
  // Two channels of four samples, interleaved little-endian int16, held as a recording's bytes;
  // each channel scaled by its factor, and the reader's finish adds 0.5 as sampleValue does.
  std::vector<unsigned char> bytes;
  // Tag 1, channel 1, sample 3 gives (1000 + 100 + 3) / 2 = 551 in integer division. The lost half
  // is the reason why the expected values are computed from this function and not from
  // sampleValue.
  auto stored = [](int tag, int c, INT64 s) { return static_cast<int16_t>((tag * 1000 + c * 100 + s) / (c + 1)); };
  for (int tag = 0; tag < 2; ++tag)
    for (INT64 s = 0; s < 4; ++s)
      for (int c = 0; c < 2; ++c) {
        // Turned unsigned before the shift, so the high byte is taken without a sign. The bytes go
        // in low first, to match the int16LE of the recording.
        const uint16_t v = static_cast<uint16_t>(stored(tag, c, s));
        bytes.push_back(static_cast<unsigned char>(v & 0xFF));
        bytes.push_back(static_cast<unsigned char>(v >> 8));
      }
  const auto held = CSampleBytes::hold(bytes);
  // Channels named as newTrial names them, without samples.
  auto model = [](int channels = 2) {
    auto m = std::make_unique<CMDTrialqv>();
    EXPECT_EQ(m->allocateChannels(channels), 1);
    for (int c = 0; c < channels; ++c) {
      CString name;
      name.Format("C%d", c);
      m->getChannel(c)->setChannelName(name, false);
    }
    return m;
  };
  // The reader runs this on a trial whose samples are already read and scaled. It has to run each
  // time the trial is made again, or the 0.5 would be missing after a reopening.
  auto finish = [](CMDTrialqv& t) {
    for (int c = 0; c < t.getTotalChannel(); ++c)
      for (INT64 s = 0; s < t.getChannel(c)->getTotalSample(); ++s) t.getChannel(c)->getDataWave()[s] += 0.5;
    return true;
  };
  // Factor c + 1 matches the factors 1.0 and 2.0 given to addRecordedTrial. Tag 1, channel 1,
  // sample 2 goes 551 stored, 1102 scaled, 1102.5 finished.
  auto expected = [&](int tag, int c, INT64 s) { return stored(tag, c, s) * (c + 1.0) + 0.5; };
  auto holdsRecorded = [&](const CMDTrialqv* t, int tag) -> ::testing::AssertionResult {
    if (!t || t->getTotalChannel() != 2) return ::testing::AssertionFailure() << "no trial of 2 channels";
    for (int c = 0; c < 2; ++c)
      for (INT64 s = 0; s < 4; ++s)
        if (t->getChannel(c)->getTotalSample() != 4 || t->getChannel(c)->getDataWave()[s] != expected(tag, c, s))
          return ::testing::AssertionFailure() << "trial " << tag << " channel " << c << " sample " << s;
    return ::testing::AssertionSuccess();
  };
  for (int tag = 0; tag < 2; ++tag) {
    // A trial takes 4 samples * 2 channels * 2 bytes = 16 bytes, so trial 1 begins at byte 16 and
    // the whole recording has 32.
    CRecordedTrial run{held, CSampleType::int16LE, 2, {{static_cast<size_t>(tag) * 16, 4, 2, 4}}};
    CMDTrialqv* made = data.addRecordedTrial(model(), run, {1.0, 2.0}, finish);
    ASSERT_NE(made, nullptr);
    // The dataset keeps the trial and the returned pointer is borrowed. It is good until another
    // trial opens, as the check on trial 0 after the loop shows.
    EXPECT_EQ(data.getMDTrial(tag), made);
    EXPECT_EQ(data.getCurrentTrialIndx(), tag);
    EXPECT_TRUE(holdsRecorded(made, tag));
    EXPECT_EQ(made->getTrialName(), tag == 0 ? CString("ImportTrial0") : CString("ImportTrial1"));
    EXPECT_EQ(made->getTrialIdentity().origin, 1);
    EXPECT_EQ(made->getTrialPath(), data.getTrialFilePath(tag));
  }
  // The first trial was dropped when the second came, and is made again when it opens.
  EXPECT_EQ(data.getMDTrial(0), nullptr);
  EXPECT_EQ(data.getTrialStore().slots.origin(0), CTrialSlots::Origin::recording);
  EXPECT_TRUE(holdsRecorded(data.getTrialqv(0), 0));
  EXPECT_TRUE(holdsRecorded(data.getTrialqv(1), 1));
  // A trial that can be made again from its recording does not count as unsaved, although no file
  // holds it yet. That is what lets the dataset drop it from memory.
  EXPECT_FALSE(data.hasUnsavedTrials());
  EXPECT_TRUE(fs::is_empty(dir.path()));

  // A trial of another model is made at once and stays loaded until it is saved.
  CMDTrialqv* third = data.addRecordedTrial(model(3), CRecordedTrial{held, CSampleType::int16LE, 2, {{0, 4, 2, 4}}});
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->getTotalChannel(), 3);
  // No factors and no finish were given, so the raw stored value is expected: (100 + 3) / 2 = 51.
  EXPECT_EQ(third->getChannel(1)->getDataWave()[3], stored(0, 1, 3));
  EXPECT_EQ(data.getTrialStore().slots.origin(2), CTrialSlots::Origin::memory);
  EXPECT_TRUE(holdsRecorded(data.getTrialqv(0), 0));
  // Opening trial 0 has not dropped this one. Its origin is memory, there is nothing to make it
  // from again, and so it stays loaded and counts as unsaved.
  EXPECT_EQ(data.getMDTrial(2), third);
  EXPECT_TRUE(data.hasUnsavedTrials());

  // Samples outside their bytes are refused and leave the store as it was.
  EXPECT_EQ(data.addRecordedTrial(model(), CRecordedTrial{held, CSampleType::int16LE, 2, {{30, 4, 2, 4}}}), nullptr);
  // The refused run starts at byte 30 of 32 and would reach past the end. Trials and paths are
  // both still 3, so nothing was appended before the check.
  EXPECT_EQ(data.getTotalTrial(), 3);
  EXPECT_EQ(data.getTrialStore().paths.GetSize(), 3);

  ASSERT_EQ(data.saveTrialFiles(), 1);
  for (int tag = 0; tag < 2; ++tag) {
    CMDTrialqv read;
    CString path = data.getTrialFilePath(tag);
    // The recorded trials are written by the save as well, scaled and finished, so the file no
    // longer depends on the recording.
    ASSERT_EQ(read.openTrialData(path, nullptr, CString()), 1);
    EXPECT_TRUE(holdsRecorded(&read, tag));
  }
  EXPECT_FALSE(data.hasUnsavedTrials());
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(MEGData9FileA, NewTrialFileNamesNeverTakeAFileOrAPathInUse) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  SavedDocument saved(dir, "Run1.meg");
  // A file of someone else where the first trial would go.
  const std::vector<unsigned char> foreign = {7, 7, 7};
  // The name that trial 0 would get is taken on disk. The dataset has to step aside to
  // Run1Trial0_1.trl and leave these bytes as they are, also at the save.
  testsupport::writeFileBytes(dir.path() + "/Run1Trial0.trl", foreign);
  TrialSpace data;
  fill(data, saved.doc, 1);
  EXPECT_EQ(data.getTrialFilePath(0), dir.file("Run1Trial0_1.trl"));
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/Run1Trial0.trl"), foreign);

  // A given path that another trial of the dataset uses (in another spelling) is not reused.
  ASSERT_EQ(data.addTrialSave(newTrial(2, 4, 1), dir.file("RUN1TRIAL0_1.TRL"), 1), 1);
  // Nothing has been saved yet, so the clash is found in the dataset's own path list and not on
  // disk. The comparison ignores case, while the new name keeps the spelling it was given and
  // takes _1 before the extension.
  EXPECT_EQ(data.getTrialFilePath(1), dir.file("RUN1TRIAL0_1_1.TRL"));
  ASSERT_EQ(data.saveTrialFiles(), 1);
  EXPECT_TRUE(fileHolds(data.getTrialFilePath(0), 0, 2, 4));
  EXPECT_TRUE(fileHolds(data.getTrialFilePath(1), 1, 2, 4));
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/Run1Trial0.trl"), foreign);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(MEGData9FileA, AddTrialSaveWritesWhereAskedOrNotAtAll) {
  testsupport::TempDir dir;
  SavedDocument saved(dir, "Run1.meg");
  TrialSpace data;
  fill(data, saved.doc, 1);
  CMDTrialqv* named = newTrial(2, 4, 1);
  // An empty path makes the dataset choose the name itself, by the same scheme as addTrial: the
  // title, then Trial1.
  ASSERT_EQ(data.addTrialSave(named, CString(), 1), 1);
  EXPECT_EQ(data.getTrialFilePath(1), dir.file("Run1Trial1.trl"));
  EXPECT_EQ(named->getTrialName(), CString("ImportTrial1"));

  ASSERT_EQ(data.addTrialSave(newTrial(2, 4, 2), dir.file("elsewhere.trl"), 1), 1);
  // Written at the save, each where it was asked.
  EXPECT_FALSE(onDisk(dir.file("Run1Trial1.trl")));
  EXPECT_FALSE(onDisk(dir.file("elsewhere.trl")));
  ASSERT_EQ(data.saveTrialFiles(), 1);
  EXPECT_TRUE(fileHolds(dir.file("Run1Trial1.trl"), 1, 2, 4));
  EXPECT_TRUE(fileHolds(dir.file("elsewhere.trl"), 2, 2, 4));

  // Without save the trial comes in memory only and no path is added.
  CMDTrialqv* unsaved = newTrial(2, 4, 3);
  ASSERT_EQ(data.addTrialSave(unsaved, CString(), 0), 1);
  EXPECT_EQ(data.getTotalTrial(), 4);
  // Four trials stand against three paths now, so the path list can be shorter than the trial
  // store, and an index has to be checked against the list it is used on.
  EXPECT_EQ(data.getTrialStore().paths.GetSize(), 3);
  EXPECT_EQ(data.getMDTrial(3), unsaved);

  // A trial that is already in the store is not added twice.
  EXPECT_EQ(data.addTrial(unsaved, 0), 0);
  // The count has not moved. A second entry for the same pointer would give one trial two owners.
  EXPECT_EQ(data.getTotalTrial(), 4);
}

TEST(MEGData9FileA, ATrialWhoseFileCannotBeWrittenStaysInMemoryUnderItsPath) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CDocument doc;
  doc.SetPathName(dir.file("later/Run1.meg"), false);  // the folder does not exist yet
  TrialSpace data;
  ASSERT_EQ(data.setDocument(&doc, true), 1);
  CMDTrialqv* trial = newTrial(2, 4, 0);
  // Adding succeeds although the folder is missing, because no file is touched before the save.
  // The error comes out there.
  ASSERT_EQ(data.addTrial(trial, 0), 1);
  EXPECT_EQ(data.getTrialStore().paths.GetSize(), 1);
  EXPECT_EQ(data.getTrialFilePath(0), dir.file("later/Run1Trial0.trl"));
  // The save that cannot write it says so and keeps it.
  EXPECT_EQ(data.saveTrialFiles(), 0);
  EXPECT_TRUE(contains(boxes, "Save trial data error!"));
  // The same object is still in its slot after the failed save, so the samples are not lost and
  // the save can be tried again.
  EXPECT_EQ(data.getMDTrial(0), trial);
  EXPECT_TRUE(holds(trial, 0, 2, 4));
  EXPECT_EQ(data.getTrialFilePath(0), dir.file("later/Run1Trial0.trl"));
  EXPECT_TRUE(fs::is_empty(dir.path()));

  // Once the folder is there, the next save pass writes the kept trial.
  fs::create_directory(dir.path() + "/later");
  ASSERT_EQ(data.saveTrialFiles(), 1);
  ASSERT_EQ(data.saveAllTrials(), 1);
  EXPECT_TRUE(fileHolds(dir.file("later/Run1Trial0.trl"), 0, 2, 4));
}

TEST(MEGData9FileA, NoTrialFileIsWrittenIntoTheCurrentDirectory) {
  testsupport::TempDir work;
  testsupport::MessageBoxRecorder boxes;
  const std::string before = currentDirectory();
  ASSERT_EQ(chdir(work.path().c_str()), 0);
  struct Folder {
    const char* folder;
  };
  // None of the three is an absolute path on the platform the test runs on: one is empty, one has
  // a Windows drive, one is relative. Used as they stand, they would lead into the current
  // directory.
  for (const Folder& f : {Folder{""}, Folder{"C:\\data\\"}, Folder{"rel/"}}) {
    SCOPED_TRACE(f.folder);
    TrialSpace data;
    datasettest::changeFiles(data, [&](CDatasetFiles& files) { files.trialFolder = CString(f.folder); });
    data.setSessionName(CString("S"));
    CMDTrialqv* trial = newTrial(1, 2, 0);
    // The trial is accepted even without a usable place for its file, and the caller no longer
    // owns it.
    EXPECT_EQ(data.addTrial(trial, 0), 1);
    EXPECT_EQ(data.getMDTrial(0), trial);  // kept in memory
  }
  EXPECT_TRUE(fs::is_empty(work.path()));
  EXPECT_EQ(currentDirectory(), work.path());
  // The old directory comes back before the temporary one goes, since the working directory
  // belongs to the whole process and later tests depend on it.
  ASSERT_EQ(chdir(before.c_str()), 0);
}

// ---- Shrinking and expanding ------------------------------------------------------------------

TEST(MEGData9FileA, DeleteTrialClosesTheGapAndKeepsTheCurrentTrial) {
  struct Case {
    int trials, current, remove;
    int result, total, currentAfter;
    std::vector<int> tagsLeft;  // the trials that stay, in order
  };
  // Removing -1 removes the current trial, while -2 and an index equal to the count are refused.
  // If the current index falls off the end it moves to the last trial: 3 trials, current 2, remove
  // 0 leaves 2 trials and current 1. An emptied store has current -1.
  const Case cases[] = {
      {1, 0, -1, 1, 0, -1, {}},
      {3, 2, 2, 1, 2, 1, {0, 1}},
      {3, 2, 0, 1, 2, 1, {1, 2}},
      {4, 2, 0, 1, 3, 2, {1, 2, 3}},  // the current index stays while it lies inside the trials
      {3, 0, 1, 1, 2, 0, {0, 2}},
      {3, 1, -1, 1, 2, 1, {0, 2}},
      {3, 1, 3, 0, 3, 1, {0, 1, 2}},
      {3, 1, -2, 0, 3, 1, {0, 1, 2}},
      {0, -1, -1, 0, 0, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.trials << " trials, current " << c.current << ", delete " << c.remove);
    TrialSpace data;
    // The case without trials skips the set-up, so deleteTrial meets a store as the constructor
    // leaves it, with current index -1.
    if (c.trials > 0) {
      ASSERT_EQ(data.initMEGData(c.trials, 1, 1), 1);
      for (int t = 0; t < c.trials; ++t) {
        CTrialIdentity identity = data.getMDTrial(t)->getTrialIdentity();
        // The identity index serves as a tag here. It is set once and compared afterwards, so it
        // shows which trials are left and in which order.
        identity.index = t;
        data.getMDTrial(t)->setTrialIdentity(identity);
      }
      data.setCurrentTrialIndx(c.current);
    }
    EXPECT_EQ(data.deleteTrial(c.remove), c.result);
    EXPECT_EQ(data.getTotalTrial(), c.total);
    EXPECT_EQ(data.getCurrentTrialIndx(), c.currentAfter);
    // The sizes have to agree before the loop, which reads tagsLeft by trial index.
    ASSERT_EQ(static_cast<int>(c.tagsLeft.size()), data.getTotalTrial());
    for (int t = 0; t < data.getTotalTrial(); ++t) EXPECT_EQ(data.getMDTrial(t)->getTrialIdentity().index, c.tagsLeft[t]);
  }
}

TEST(MEGData9FileA, ExpandTrialSpaceAddsEmptyTrialsAfterTheLoadedOnes) {
  testsupport::TempDir dir;
  SavedDocument saved(dir, "Run1.meg");
  TrialSpace data;
  fill(data, saved.doc, 2);
  // The argument is the new total and not the number to add. With 2 trials present, 2 asks for no
  // growth and is refused, as is 0.
  EXPECT_EQ(data.expandTrialSpace(2), 0);
  EXPECT_EQ(data.expandTrialSpace(0), 0);
  ASSERT_EQ(data.expandTrialSpace(5), 1);
  EXPECT_EQ(data.getTotalTrial(), 5);
  EXPECT_EQ(data.getCurrentTrialIndx(), 4);
  // The trials no file holds yet stay loaded as they were; nothing is written.
  EXPECT_TRUE(holds(data.getMDTrial(0), 0, 2, 4));
  EXPECT_TRUE(holds(data.getMDTrial(1), 1, 2, 4));
  EXPECT_TRUE(fs::is_empty(dir.path()));
  for (int t = 2; t < 5; ++t) {
    // The added trials are real objects without channels and not null entries, so a caller may use
    // the pointer but has to allocate channels first.
    ASSERT_NE(data.getMDTrial(t), nullptr);
    EXPECT_EQ(data.getMDTrial(t)->getTotalChannel(), 0);
  }
  EXPECT_EQ(data.getTrialStore().paths.GetSize(), 2);  // the caller names the new ones
}

// ---- Replacing the store ----------------------------------------------------------------------

TEST(MEGData9FileA, SetTrialChannelsGivesOneFileATrialAndOpensTheFirst) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  SavedDocument saved(dir, "Run1.meg");
  TrialSpace data;
  fill(data, saved.doc, 2);
  CMDTrialqv* pattern = newTrial(3, 2, 0);
  pattern->getChannel(1)->setChannelType(302);
  // The call replaces the store: the two trials from before are gone and five new ones stand in
  // their place, with the channels of the pattern.
  ASSERT_EQ(data.setTrialChannels(5, 3, pattern, CString("_raw")), 1);
  EXPECT_EQ(data.getTotalTrial(), 5);
  ASSERT_EQ(data.getTrialStore().paths.GetSize(), 5);
  for (int t = 0; t < 5; ++t) {
    SCOPED_TRACE(t);
    CString name;
    // Title, underscore, trial number, suffix: trial 2 becomes Run1_2_raw.trl. The trial's own
    // name leaves out the title, as in 0_raw.
    name.Format("Run1_%d_raw.trl", t);
    EXPECT_EQ(data.getTrialFilePath(t), dir.file(str(name)));
  }
  EXPECT_TRUE(fs::is_empty(dir.path()));
  // All five are loaded because no file holds them yet. After the save the current trial alone
  // stays in memory.
  EXPECT_EQ(loadedCount(data), 5);
  EXPECT_EQ(data.getCurrentTrialIndx(), 0);
  ASSERT_EQ(data.saveTrialFiles(), 1);
  for (int t = 0; t < 5; ++t) EXPECT_TRUE(onDisk(data.getTrialFilePath(t))) << t;
  EXPECT_EQ(loadedCount(data), 1);
  CMDTrialqv* first = data.getMDTrial(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getTotalChannel(), 3);
  EXPECT_EQ(first->getChannel(1)->getChannelType(), 302);
  EXPECT_EQ(first->getChannel(2)->channelName, CString("C2"));
  EXPECT_EQ(first->getTrialName(), CString("0_raw"));
  EXPECT_EQ(first->getTrialIdentity().origin, 1);
  // Opening trial 4 may unload trial 0, so this check comes after the last use of the pointer
  // first.
  EXPECT_EQ(data.getTrialqv(4)->getTrialIdentity().index, 4);
  EXPECT_EQ(boxes.count(), 0u);

  // Bad sizes leave the store alone.
  EXPECT_EQ(data.setTrialChannels(0, 3, pattern, CString()), 0);
  EXPECT_EQ(data.setTrialChannels(2, 0, pattern, CString()), 0);
  EXPECT_EQ(data.getTotalTrial(), 5);
  // The pattern was read and not taken over, so the test still has to delete it.
  delete pattern;
}

TEST(MEGData9FileA, SetOneTrialChannelsMakesOneVirtualTrialNamedAfterTheDataset) {
  struct Case {
    const char* suffix;  // null: none given
    const char* file;
  };
  // The file name is the title, a 1 and the suffix: subj, 1 and _x give subj1_x.trl. A null suffix
  // and an empty one lead to the same name.
  for (const Case& c : {Case{"_x", "subj1_x.trl"}, Case{"", "subj1.trl"}, Case{nullptr, "subj1.trl"}}) {
    SCOPED_TRACE(c.file);
    testsupport::TempDir dir;
    SavedDocument saved(dir, "subj.meg");
    TrialSpace data;
    // The pattern has 2 channels while 4 are asked for. The number asked for decides, and the
    // trial gets 4.
    CMDTrialqv* pattern = newTrial(2, 3, 0);
    CString suffix(c.suffix ? c.suffix : "");
    ASSERT_EQ(data.setOneTrialChannels(4, pattern, &saved.doc, c.suffix ? &suffix : nullptr), 1);
    EXPECT_EQ(data.getTotalTrial(), 1);
    EXPECT_EQ(data.getCurrentTrialIndx(), 0);
    EXPECT_EQ(data.getTrialFilePath(0), dir.file(c.file));
    EXPECT_FALSE(onDisk(dir.file(c.file)));
    ASSERT_EQ(data.saveTrialFiles(), 1);
    EXPECT_TRUE(onDisk(dir.file(c.file)));
    CMDTrialqv* trial = data.getMDTrial(0);
    ASSERT_NE(trial, nullptr);
    EXPECT_EQ(trial->getTotalChannel(), 4);
    EXPECT_EQ(trial->getTrialIdentity().virtualTrial, 1);
    EXPECT_EQ(trial->getTrialIdentity().origin, 2);
    delete pattern;
  }
}

TEST(MEGData9FileA, MakeInitTrialShapesATrialLikeThePattern) {
  testsupport::MessageBoxRecorder boxes;
  TrialSpace data;
  EXPECT_EQ(data.makeInitTrial(nullptr, 10, 4, CString("/p/"), CString("t")), nullptr);
  EXPECT_EQ(boxes.last(), CString("There is no data to make a new trial!"));
  // A trial without channels is no use as a pattern and gives null, just as a null pattern does.
  CMDTrialqv empty;
  EXPECT_EQ(data.makeInitTrial(&empty, 10, 4, CString("/p/"), CString("t")), nullptr);

  CMDTrialqv* pattern = newTrial(3, 2, 0);
  pattern->getChannel(2)->setChannelType(600);
  // The samples come from the argument, 50 and not the pattern's 2, and are zero. The path is
  // plain joining, /out/Run1_ with avg and .trl, so the caller has to supply the separator or
  // prefix.
  CMDTrialqv* made = data.makeInitTrial(pattern, 50, 6, CString("/out/Run1_"), CString("avg"));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->getTotalChannel(), 3);
  EXPECT_EQ(made->getChannel(0)->getTotalSample(), 50);
  EXPECT_EQ(made->getChannel(0)->getDataWave()[49], 0.0);
  EXPECT_EQ(made->getChannel(2)->getChannelType(), 600);
  EXPECT_EQ(made->getTrialIdentity().virtualTrial, 1);
  EXPECT_EQ(made->getTrialIdentity().origin, 6);
  EXPECT_EQ(str(made->getTrialPath()), "/out/Run1_avg.trl");
  EXPECT_EQ(made->getTrialName(), CString("avg"));
  // The new trial is not added to the dataset. It belongs to the caller, which deletes it below.
  EXPECT_EQ(data.getTotalTrial(), 0);
  // Zero samples are allowed and give channels without data, unlike a missing pattern, which gives
  // no trial.
  CMDTrialqv* noSamples = data.makeInitTrial(pattern, 0, 6, CString(), CString("n"));
  ASSERT_NE(noSamples, nullptr);
  EXPECT_EQ(noSamples->getChannel(0)->getTotalSample(), 0);
  delete noSamples;
  delete made;
  delete pattern;
}

// ---- Filling trials ---------------------------------------------------------------------------

TEST(MEGData9FileA, TrialDataAreAppendedChannelByChannelFromOneBlock) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  SavedDocument saved(dir, "Run1.meg");
  TrialSpace data;
  ASSERT_EQ(data.setDocument(&saved.doc, true), 1);
  ASSERT_EQ(data.setTrialChannels(2, 3, nullptr, CString()), 1);
  const INT32 ints[] = {1, 2, 3, 4, 5, 6};
  // Two channels of three samples go into a trial of three channels. The block runs channel by
  // channel, so channel 1 starts at element 3 with the value 4, and channel 2 stays empty.
  ASSERT_EQ(data.addTrialDataL2F(1, 2, 3, ints), 1);
  EXPECT_EQ(data.getCurrentTrialIndx(), 1);
  CMDTrialqv* trial = data.getMDTrial(1);
  ASSERT_NE(trial, nullptr);
  EXPECT_EQ(trial->getChannel(0)->getTotalSample(), 3);
  EXPECT_EQ(trial->getChannel(1)->getDataWave()[0], 4.0);
  EXPECT_EQ(trial->getChannel(1)->getDataWave()[2], 6.0);
  EXPECT_EQ(trial->getChannel(2)->getTotalSample(), 0);

  // More channels than the trial has: only the trial's channels take values.
  const double doubles[] = {0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5};
  ASSERT_EQ(data.setTrialDataF(0, 4, 2, doubles), 1);
  // Fetched again, because the pointer still refers to trial 1, while the call above has made
  // trial 0 the current one.
  trial = data.getMDTrial(0);
  // Channel 2 starts at element 2 * 2 = 4, so its sample 1 is element 5, the value 5.5. The last
  // two values belong to a fourth channel that does not exist and are dropped.
  EXPECT_EQ(trial->getChannel(2)->getDataWave()[1], 5.5);
  EXPECT_EQ(trial->getChannel(2)->getTotalSample(), 2);
  EXPECT_EQ(boxes.count(), 0u);

  // Trial 1 kept its values when trial 0 was opened, and the save writes them.
  EXPECT_EQ(data.getMDTrial(1)->getChannel(1)->getDataWave()[1], 5.0);
  ASSERT_EQ(data.saveTrialFiles(), 1);
  CMDTrialqv reread;
  CString path = data.getTrialFilePath(1);
  ASSERT_EQ(reread.openTrialData(path, nullptr, CString()), 1);
  EXPECT_EQ(reread.getChannel(1)->getDataWave()[1], 5.0);

  EXPECT_EQ(data.addTrialDataL2F(7, 2, 3, ints), 0);
  EXPECT_EQ(boxes.last(), CString("Open trial data error?"));
  // The trial stays in the store but loses its channels, which gives the second kind of failure:
  // the trial opens and there is nothing to fill.
  data.getMDTrial(0)->_cleanTrialChannels();
  EXPECT_EQ(data.setTrialDataF(0, 2, 2, doubles), 0);
  EXPECT_EQ(boxes.last(), CString("Channels have not been initialized!?"));
}

// ---- Virtual trials ---------------------------------------------------------------------------

TEST(MEGData9FileA, VirtualTrialInitAppendsAVirtualTrialWithItsFile) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  SavedDocument saved(dir, "Run1.meg");
  TrialSpace data;
  fill(data, saved.doc, 1);
  // Without a pattern the trial takes its shape from the dataset, here 2 channels with the names
  // C0 and C1. The last argument false leaves the new trial in the dataset's hands.
  CMDTrialqv* made = data.virtualTrialInit(nullptr, 5, CString("_avg"), false);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(data.getTotalTrial(), 2);
  EXPECT_EQ(data.getCurrentTrialIndx(), 1);
  EXPECT_EQ(data.getMDTrial(1), made);
  // For this kind of trial the name itself carries the extension, unlike ImportTrial1 or 0_raw
  // above.
  EXPECT_EQ(made->getTrialName(), CString("VirtualTrial1_avg.trl"));
  EXPECT_EQ(data.getTrialFilePath(1), dir.file("Run1VirtualTrial1_avg.trl"));
  EXPECT_FALSE(onDisk(dir.file("Run1VirtualTrial1_avg.trl")));
  EXPECT_EQ(made->getTrialIdentity().virtualTrial, 1);
  EXPECT_EQ(made->getTrialIdentity().origin, 5);
  EXPECT_EQ(made->getTrialIdentity().index, 1);
  EXPECT_EQ(made->getTotalChannel(), 2);
  EXPECT_EQ(made->getChannel(1)->channelName, CString("C1"));

  // With true the caller gets a trial of its own, and the dataset keeps a second one in slot 2.
  // The test has to delete its own.
  CMDTrialqv* detached = data.virtualTrialInit(data.getTrialqv(0), 3, CString(), true);
  ASSERT_NE(detached, nullptr);
  EXPECT_EQ(data.getTotalTrial(), 3);
  // The dataset keeps a copy of the detached trial, not the trial itself.
  ASSERT_NE(data.getMDTrial(2), nullptr);
  EXPECT_NE(data.getMDTrial(2), detached);
  EXPECT_EQ(data.getMDTrial(2)->getTotalChannel(), 2);
  // Both objects carry the same path. This is what ties the detached trial to its slot, since
  // virtualTrialUpdate compares the paths before it writes results back.
  EXPECT_EQ(detached->getTrialPath(), data.getTrialFilePath(2));
  EXPECT_EQ(boxes.count(), 0u);
  delete detached;
  ASSERT_EQ(data.saveTrialFiles(), 1);
  EXPECT_TRUE(onDisk(dir.file("Run1VirtualTrial1_avg.trl")));
  EXPECT_TRUE(onDisk(data.getTrialFilePath(2)));
}

TEST(MEGData9FileA, VirtualTrialInitThatFindsNoPlaceLeavesTheStoreAlone) {
  testsupport::MessageBoxRecorder boxes;
  TrialSpace data;
  EXPECT_EQ(data.virtualTrialInit(nullptr, 2, CString(), false), nullptr);
  EXPECT_EQ(boxes.last(), CString("There is no data for making virtual trial!"));
  // A pattern without a file and no document: nowhere to write.
  ASSERT_EQ(data.initMEGData(1, 2, 5), 1);
  // One path is added by hand, so that the check on the path count below starts from 1 and can
  // show a leftover as well as a loss.
  datasettest::addTrialPath(data, CString("/nowhere/t.trl"));
  CMDTrialqv* pattern = newTrial(2, 5, 0);
  EXPECT_EQ(data.virtualTrialInit(pattern, 2, CString(), false), nullptr);
  EXPECT_EQ(data.getTotalTrial(), 1);
  EXPECT_EQ(data.getTrialStore().paths.GetSize(), 1);
  CMDTrialqv noSamples;
  noSamples.allocateChannels(2);
  // Channels alone do not make a pattern; without samples the call gives null.
  EXPECT_EQ(data.virtualTrialInit(&noSamples, 2, CString(), false), nullptr);
  delete pattern;
}

TEST(MEGData9FileA, VirtualTrialInitOutOfMemoryLeavesTheStoreAsItWas) {
  testsupport::TempDir dir;
  SavedDocument saved(dir, "Run1.meg");
  TrialSpace data;
  fill(data, saved.doc, 1);
  CMDTrialqv* pattern = newTrial(2, 4, 0);
  bool refused = true;
  // Each turn refuses an allocation further on in the call, until a run gets through without a
  // refusal. The bound of 200 ends the loop if that does not happen, and the check after the loop
  // then fails.
  for (int skip = 0; refused && skip < 200; ++skip) {
    SCOPED_TRACE(skip);
    testsupport::MessageBoxRecorder boxes;
    // Read anew in each turn, because a turn that still makes its trial in spite of a refused
    // allocation leaves the store one larger.
    const int before = data.getTotalTrial();
    const INT_PTR paths = data.getTrialStore().paths.GetSize();
    CMDTrialqv* made = nullptr;
    {
      // The scope holds the refusal to this one call. The checks and the message recorder allocate
      // too and must not be hit, and happened has to be read before the object goes.
      allocfail::FailNothrowAllocation failure(skip);
      made = data.virtualTrialInit(pattern, 2, CString(), true);
      refused = failure.happened();
    }
    if (made) {
      EXPECT_EQ(data.getTotalTrial(), before + 1);
      EXPECT_EQ(data.getTrialStore().paths.GetSize(), paths + 1);
      delete made;
    } else {
      EXPECT_TRUE(refused);
      // Trials and paths have to go back together. If one of them kept its new entry, the
      // following trials would be paired with the wrong files.
      EXPECT_EQ(data.getTotalTrial(), before);
      EXPECT_EQ(data.getTrialStore().paths.GetSize(), paths);
    }
  }
  EXPECT_FALSE(refused);  // the loop reached a run that needed no refused allocation
  delete pattern;
}

TEST(MEGData9FileA, VirtualTrialUpdateAppendsResultsAndWritesThem) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  SavedDocument saved(dir, "Run1.meg");
  TrialSpace data;
  fill(data, saved.doc, 1);
  CMDTrialqv* result = data.virtualTrialInit(nullptr, 2, CString(), true);
  ASSERT_NE(result, nullptr);
  const double values[] = {1, 2, 3, 4, 5, 6};
  ASSERT_EQ(data.virtualTrialUpdate(result, 2, 3, values), 1);
  EXPECT_EQ(result->getChannel(1)->getDataWave()[2], 6.0);
  // The dataset's own copy has the results too, as a separate object, so the update writes to both
  // the caller's trial and the store.
  CMDTrialqv* fromFile = data.getTrialqv(1);
  ASSERT_NE(fromFile, nullptr);
  EXPECT_NE(fromFile, result);
  EXPECT_EQ(fromFile->getChannel(1)->getTotalSample(), 3);
  EXPECT_EQ(fromFile->getChannel(0)->getDataWave()[1], 2.0);

  struct Case {
    INT64 number;
    const char* pathChange;  // appended to the trial's own path, or "upper"
    const char* message;
  };
  // The path is kept aside because the cases below overwrite it in the trial, and each of them
  // starts from the right one.
  const CString own = result->getTrialPath();
  // The dataset has trials 0 and 1, so 2 and -1 are out of range. The path has to match letter by
  // letter here: the same path in capitals is refused, although the search for free names treats
  // it as equal.
  for (const Case& c : {Case{2, "", "Virtual trial ID is out of range!"},
                        Case{-1, "", "Virtual trial ID is out of range!"},
                        Case{1, "upper", "The updated virtual trial file path does not match!"},
                        Case{1, ".old", "The updated virtual trial file path does not match!"}}) {
    SCOPED_TRACE(c.message);
    CTrialIdentity identity = result->getTrialIdentity();
    identity.index = c.number;
    identity.filePath = own;
    if (std::string(c.pathChange) == "upper")
      identity.filePath.MakeUpper();
    else
      identity.filePath += CString(c.pathChange);
    result->setTrialIdentity(identity);
    // Cleared for each case, so that the last text comes from this call and not from the one
    // before.
    boxes.clear();
    EXPECT_EQ(data.virtualTrialUpdate(result, 2, 3, values), 0);
    EXPECT_EQ(boxes.last(), CString(c.message));
  }
  {
    // Number and path are put right again. Otherwise the next two calls would fail on the identity
    // and would say nothing about zero channels or null values.
    CTrialIdentity identity = result->getTrialIdentity();
    identity.index = 1;
    identity.filePath = own;
    result->setTrialIdentity(identity);
  }
  EXPECT_EQ(data.virtualTrialUpdate(result, 0, 3, values), 0);
  EXPECT_EQ(data.virtualTrialUpdate(result, 2, 3, nullptr), 0);
  delete result;
}

TEST(MEGData9FileA, UpdatingATrialTheDatasetStillHoldsDoesNotDeleteIt) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  SavedDocument saved(dir, "Run1.meg");
  TrialSpace data;
  fill(data, saved.doc, 1);
  CMDTrialqv* kept = data.virtualTrialInit(nullptr, 2, CString(), false);
  ASSERT_NE(kept, nullptr);
  const double values[] = {9, 8};
  // Caller and dataset hold the same object here. If the update replaced the stored trial and
  // deleted the old one, kept would be a dead pointer and so would the slot.
  ASSERT_EQ(data.virtualTrialUpdate(kept, 1, 2, values), 1);
  EXPECT_EQ(data.getMDTrial(1), kept);
  EXPECT_EQ(kept->getChannel(0)->getDataWave()[1], 8.0);
  ASSERT_EQ(data.saveTrialFiles(), 1);
  CMDTrialqv reread;
  CString path = data.getTrialFilePath(1);
  ASSERT_EQ(reread.openTrialData(path, nullptr, CString()), 1);
  EXPECT_EQ(reread.getChannel(0)->getDataWave()[0], 9.0);
}

// ---- Lending ----------------------------------------------------------------------------------

TEST(MEGData9FileA, ARentedTrialReadsAsItWasLentUntilItComesBack) {
  // Unloaded trials kept emptied at their address, so that a pointer to the copy shows.
  struct Check {
    // The member is initialised before the constructor body runs, so it holds the setting from
    // before the test. The destructor puts it back even when an ASSERT leaves the test early.
    const bool was = CTrialSlots::unloadCheck();
    Check() { CTrialSlots::setUnloadCheck(true); }
    ~Check() { CTrialSlots::setUnloadCheck(was); }
  } check;
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  SavedDocument saved(dir, "Run1.meg");
  TrialSpace data;
  fill(data, saved.doc, 2);
  ASSERT_NE(data.virtualTrialInit(data.getTrialqv(0), 2, CString(), false), nullptr);
  // Virtual trials alone can be lent. The refusal must leave the recorded trial loaded in its
  // slot, as the next line checks.
  EXPECT_EQ(data.wkVtTrialRent(0, true), nullptr);  // a recorded trial
  EXPECT_NE(data.getMDTrial(0), nullptr);
  CMDTrialqv* lent = data.wkVtTrialRent(2, true);
  ASSERT_NE(lent, nullptr);
  // The slot no longer holds the lent trial, which belongs to the borrower until it comes back.
  // Its identity index, 2, says where it goes then.
  EXPECT_NE(data.getMDTrial(2), lent);
  EXPECT_EQ(lent->getTrialIdentity().index, 2);
  const double values[] = {3.25, 4.25};
  ASSERT_EQ(lent->getChannel(0)->addData(2, values), 2);

  // Meanwhile the dataset reads the trial as it was when it was lent.
  CMDTrialqv* copy = data.getTrialqv(2);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, lent);
  EXPECT_EQ(copy->getChannel(0)->getTotalSample(), 0);

  ASSERT_EQ(data.wkVtTrialReturn(lent), 1);
  // The returned object takes its slot again, with the added samples, and becomes the current
  // trial. The caller no longer owns it.
  EXPECT_EQ(data.getMDTrial(2), lent);
  EXPECT_EQ(data.getCurrentTrialIndx(), 2);
  // The copy gives way as an unloaded trial does: a caller that kept it finds it emptied.
  EXPECT_TRUE(CTrialSlots::wasUnloaded(copy));
  EXPECT_FALSE(CTrialSlots::wasUnloaded(lent));
  EXPECT_TRUE(fs::is_empty(dir.path()));
  ASSERT_EQ(data.saveTrialFiles(), 1);
  CMDTrialqv reread;
  CString path = data.getTrialFilePath(2);
  ASSERT_EQ(reread.openTrialData(path, nullptr, CString()), 1);
  EXPECT_EQ(reread.getChannel(0)->getDataWave()[1], 4.25);
  EXPECT_EQ(boxes.count(), 0u);

  // Handing back the trial the dataset holds already changes nothing and deletes nothing.
  ASSERT_EQ(data.wkVtTrialReturn(lent), 1);
  // If the return released the trial in the slot before storing the one handed in, it would
  // destroy the very object it was given. The sample 3.25 read next proves that it is still whole.
  EXPECT_EQ(data.getMDTrial(2), lent);
  EXPECT_EQ(lent->getChannel(0)->getDataWave()[0], 3.25);
}

TEST(MEGData9FileA, AReturnedTrialWithAnotherPathNeedsTheUsersConsent) {
  testsupport::TempDir dir;
  SavedDocument saved(dir, "Run1.meg");
  TrialSpace data;
  fill(data, saved.doc, 1);
  ASSERT_NE(data.virtualTrialInit(nullptr, 2, CString(), false), nullptr);
  CMDTrialqv* lent = data.wkVtTrialRent(1, false);
  ASSERT_NE(lent, nullptr);
  const CString own = lent->getTrialPath();
  // One added letter is enough to make the path differ from the one the dataset has for slot 1,
  // which is what brings up the question.
  lent->setTrialPath(own + CString("x"));
  {
    testsupport::MessageBoxRecorder boxes;
    boxes.answer(IDNO);
    EXPECT_EQ(data.wkVtTrialReturn(lent), 0);  // the caller still owns it
    EXPECT_EQ(boxes.last(), CString("The work trial has been changed  or corrupted! continue?"));
    EXPECT_NE(data.getMDTrial(1), lent);
  }
  {
    testsupport::MessageBoxRecorder boxes;
    boxes.answer(IDYES);
    ASSERT_EQ(data.wkVtTrialReturn(lent), 1);
    EXPECT_EQ(data.getMDTrial(1), lent);
    // The dataset keeps its own path for the slot and does not take the changed one from the
    // trial, so a later save still goes to the old file.
    EXPECT_EQ(data.getTrialFilePath(1), own);
  }
  CMDTrialqv stranger;
  {
    CTrialIdentity identity = stranger.getTrialIdentity();
    // The dataset has trials 0 and 1, so number 5 has no slot to return to. The trial can live on
    // the stack because a refused return does not take it over.
    identity.index = 5;
    stranger.setTrialIdentity(identity);
  }
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(data.wkVtTrialReturn(&stranger), 0);
  EXPECT_EQ(data.wkVtTrialReturn(nullptr), 0);
}
