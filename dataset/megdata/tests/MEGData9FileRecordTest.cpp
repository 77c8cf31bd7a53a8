// Tests of reading recorded acquisition datasets (.mega) and converting their acquired trials.
#include "dataset/megdata/MEGData9FileRecord.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afxui/Document.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using testsupport::Bytes;
using testsupport::storeWith;

// The first text answers a wrong tag and also a negative trial count, the second an unknown
// version.
const char* const kNotAcq = "The opened file is not MEG acquisition file or corrupted!";
const char* const kWrongAcq = "Wrong MEG acquisition file format!!?";

// ---- Nested records, from their own writers ---------------------------------------------------

template <class T, class F>
std::vector<BYTE> nested(F&& write) {
  // The object is made with its defaults, `write` may fill in fields, and its own writer gives the
  // bytes. The tests thus pin down where a record stands in the archive, not how it looks inside.
  T object;
  return storeWith([&](CArchive& ar) { return write(object, ar); });
}
std::vector<BYTE> headLocation() {
  return nested<CHeadLocalizationqv>([](CHeadLocalizationqv& h, CArchive& ar) { return h.serializeqv(ar); });
}
// Serves for the eight lists and for the cut list. Its writer is serializeMLM, where the other
// records use serializeqv or serialize.
std::vector<BYTE> markerList() {
  return nested<CMarkerManagerqv>([](CMarkerManagerqv& m, CArchive& ar) { return m.serializeMLM(ar); });
}
std::vector<BYTE> filterSetting() {
  return nested<CFilterDcLtSettingqv>([](CFilterDcLtSettingqv& f, CArchive& ar) { return f.serializeqv(ar); });
}
std::vector<BYTE> fiducials() {
  return nested<CFiducialqv>([](CFiducialqv& f, CArchive& ar) { return f.serialize(ar); });
}
// The base record information of a recording of 3 samples a trial, 1 before the trigger, at
// 250 Hz; the values before re-sampling are stored as something else.
std::vector<BYTE> acquiredRecordInfo() {
  // The two groups share no value, so a test can see the reader put 3, 1 and 250 in the place of
  // 99, 98 and 97.
  return nested<CMEGRecordInfo09File>([](CMEGRecordInfo09File& r, CArchive& ar) {
    r.samplesPerTrial = 3;
    r.preTrigPts = 1;
    r.sampleRate = 250.0;
    r.orgSamplesPerTrial = 99;
    r.orgPreTrigPts = 98;
    r.orgSampleRate = 97.0;
    return r.serialize(ar);
  });
}

// ---- Acquired trial files, from the acquired trial writer --------------------------------------

struct AcqTrial {
  std::string file;  // in the acquisition folder; empty: no file
  const char* name;
  // The samples of the single channel. They tell the trials apart after conversion, when the file
  // names are new.
  std::vector<double> samples;
  INT64 resampleStep = 1;
};

// Saves a trial of one channel with the acquired trial writer and returns its full path, ready for
// Acq::paths. Two trials in one folder need different file names, or the second replaces the
// first.
CString writeAcqTrial(const testsupport::TempDir& dir, const AcqTrial& a) {
  CMDTrialqv t;
  EXPECT_EQ(t.allocateChannels(1), 1);
  t.getChannel(0)->addData(static_cast<INT64>(a.samples.size()), a.samples.data());
  t.setTrialName(a.name);
  // Both values are set in one call, so the averaged one is read from the trial and passed back
  // unchanged.
  t.setResampling({t.getResampling().averaged, a.resampleStep});
  CString path = dir.file(a.file);
  CString folder;
  EXPECT_EQ(t.saveTrialAcq(path, folder), 1);
  return path;
}

// Gives {-1} for a file that cannot be opened or has no channel. No test here writes -1 as a
// sample, so this shows as a failed comparison and not as a crash.
std::vector<double> samplesIn(const CString& trialFile) {
  CMDTrialqv t;
  CString path = trialFile;
  if (!t.openTrialData(path, nullptr, CString()) || t.getTotalChannel() < 1) return {-1};
  const CMDChannelqv* c = t.getChannel(0);
  return std::vector<double>(c->getDataWave(), c->getDataWave() + c->getTotalSample());
}

// ---- The acquisition archive, by hand -------------------------------------------------------------

struct Acq {
  // The values that go into an acquisition archive. Many have a range of their own, such as 10.5
  // to 20.5 for the zoom factors and 50 to 54 for `seeg`, so that a value read from the wrong
  // place shows in a check.
  int version = 20220918;
  // `trials` is stored apart from the number of paths, so a test can make the two disagree: two
  // trials with one path give the archive whose conversion stops.
  int trials = 0, current = 0, recorded = 0, virtualTrials = 0;
  std::string docTitle, session;
  int datasetFlag = 7;
  std::string acqFolder = "C:\\acq\\";
  std::vector<std::string> paths;  // acquired trial files
  int hasSlots = 1;
  // Versions before 20220918 store the first nine of these.
  double zoom[11] = {10.5, 11.5, 12.5, 13.5, 14.5, 15.5, 16.5, 17.5, 18.5, 19.5, 20.5};
  int channels = 2;
  // Each array needs `channels` values, because the archive stores no length for it. An empty one
  // is written as the flag 0 alone.
  std::vector<int> flags[4] = {{0, 1}, {1, 0}, {1, 1}, {5, 6}};
  std::string otherInfo = "Recorded";
  INT64 selectFirst = 40, selectLast = 41;
  int seeg[5] = {50, 51, 52, 53, 54};
  int markLineParam = 45;
};

// The archive and, in `at`, where its nested records begin.
Bytes acqArchive(const Acq& a, std::vector<std::pair<std::string, size_t>>* at = nullptr,
                 const char* tag = "MEACQDATASETQV") {
  // The fields follow each other without names, so one value too many or too few shifts what is
  // read after it. A change of the order here has to match serializeRecordMe.
  Bytes b;
  auto record = [&](const std::string& name, const std::vector<BYTE>& bytes) {
    // Noted before the bytes are appended, so the offset is that of the record's first byte.
    if (at) at->push_back({name, b.b.size()});
    b.append(bytes);
  };
  // The version decides on two things: 20200727 has three flag arrays and nine zoom factors,
  // 20220418 four and nine, 20220918 four and eleven.
  const bool newShow = a.version == 20220918;
  const int arrays = a.version == 20200727 ? 3 : 4;
  b.str(tag).i32(a.version);
  b.i32(a.trials).i32(a.current).i32(a.recorded).i32(a.virtualTrials).str(a.docTitle).str(a.session);
  // The number of paths is 64 bits wide, while the trial counts before it have 32.
  b.i32(a.datasetFlag).str(a.acqFolder).i64(static_cast<int64_t>(a.paths.size()));
  for (const std::string& p : a.paths) b.str(p);
  b.i32(a.hasSlots);
  record("head localisation", headLocation());
  for (int i = 0; i < 8; ++i) record("list " + std::to_string(i), markerList());
  b.i64(21).i64(22);
  record("filter", filterSetting());
  record("second filter", filterSetting());
  record("record information", acquiredRecordInfo());
  // Writes 30 to 35; the reading test finds the last of them, 35, in afterSensorSwitches[1].
  for (int i = 0; i < 6; ++i) b.i32(30 + i);
  for (int i = 0; i < (newShow ? 11 : 9); ++i) b.f64(a.zoom[i]);
  b.f64(2.5).i32(6).f64(5.5).f64s({-1.5, 1.5, 2.5, -2.5}).i32(1).f64s({1.25, 1.75});
  b.f64s({-10.0, 10.0}).i32(768).i32(0);
  b.str(a.otherInfo);
  b.i32(1).u32(0x00123456).u32(0x00654321).i32(1).f64s({-1, 1, -2, 2, -3, 3, 2, 4, 6});
  // The channel count has to come first: each array behind it is a flag and then that many values.
  b.i32(a.channels);
  for (int k = 0; k < arrays; ++k) {
    b.i32(a.flags[k].empty() ? 0 : 1);
    for (int v : a.flags[k]) b.i32(v);
  }
  b.i32(1).i32(2);
  record("cut list", markerList());
  record("EEG fiducials", fiducials());
  record("EEG working fiducials", fiducials());
  b.i32(0).f64(2.0).i32(3).f64s({-4, 4, 3, -3, 1, 90});
  b.i64(a.selectFirst).i64(a.selectLast).i32(0).i32(1).f64(3.5).i32(2).i32(0).i64(44).i32(a.markLineParam);
  // These five values end the archive. Cutting off three bytes damages the last one, so a cut
  // archive fails after everything else has been read.
  for (int v : a.seeg) b.i32(v);
  return b;
}

void writeFile(const testsupport::TempDir& dir, const std::string& name, const Bytes& bytes) {
  testsupport::writeFileBytes(dir.path() + "/" + name, bytes.b);
}

// Reads the archive file through serializeRecordMe; `left` gets the bytes not read.
int readAcq(CMEGDataqv& d, const CString& path, CDocument* document, ULONGLONG* left = nullptr) {
  // The file is declared before the archive, which works on a pointer to it; going out of scope in
  // reverse order, the archive is closed first.
  CFile file(path, CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  const int result = d.serializeRecordMe(ar, document);
  // Has to be taken while the archive still exists. A 0 means that the reader used the archive to
  // its last byte.
  if (left) *left = ar.GetRemaining();
  return result;
}

// ---- Reading the three versions -----------------------------------------------------------------

TEST(MEGAcquiredDataset, EachVersionIsReadAndItsTrialsBecomeTrialFiles) {
  struct Case {
    int version;
    bool fourthArray;
    bool sourceZooms;  // the zoom factors of types 900/901 and 420 are stored
  } cases[] = {{20200727, false, false}, {20220418, true, false}, {20220918, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // Two folders, so that the place of the new trial files shows which one was used: the
    // acquisition's or the document's.
    testsupport::TempDir acqDir;
    testsupport::TempDir docDir;
    Acq a;
    a.version = c.version;
    a.trials = 2;
    // The second trial is the current one; a reader that simply loaded the first would be noticed.
    a.current = 1;
    a.session = "Run";
    a.paths = {writeAcqTrial(acqDir, {"r0.trla", "A", {1, 2, 3}}).toUtf8(),
               writeAcqTrial(acqDir, {"r1.trla", "B", {4, 5, 6}}).toUtf8()};
    writeFile(acqDir, "rec.mega", acqArchive(a));
    CDocument doc;
    doc.SetPathName(docDir.file("proj.meg"));

    testsupport::MessageBoxRecorder boxes;
    CMEGDataqv d;
    datasettest::changeFiles(d,
                             [&](CDatasetFiles& files) { files.trialFolder = CString(docDir.path().c_str()) + "/"; });
    datasettest::changeFiles(d, [&](CDatasetFiles& files) { files.document = &doc; });
    // The zoom factors of a new dataset, expected wherever the archive's value is skipped or not
    // stored.
    const double before[11] = {0.005, 0.001, 0.001, 0.001, 0.005, 0.005, 0.005, 180.0, 0.001, 128.0, 1.0};
    // Starts at 1, so the 0 expected below has to come from readAcq.
    ULONGLONG left = 1;
    ASSERT_EQ(readAcq(d, acqDir.file("rec.mega"), &doc, &left), 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(boxes.count(), 0u);

    // The archive's own values.
    EXPECT_EQ(d.getSessionName(), CString("Run"));
    EXPECT_EQ(d.getDatasetFiles().datasetFlag, 7);
    EXPECT_EQ(d.getAcqFolder(), CString("C:\\acq\\"));
    EXPECT_EQ(d.getAcqTrialPaths().GetSize(), 2);
    EXPECT_EQ(d.getFilterSettings().settingInstalls, 21);
    EXPECT_EQ(d.getFilterSettings().secondSettingInstalls, 22);
    EXPECT_EQ(d.getDisplaySettings().kept.afterSensorSwitches[1], 35);
    for (int kind = 0; kind < 11; ++kind) {
      const bool skipped = kind >= 4 && kind <= 6;
      const bool stored = kind < 9 || c.sourceZooms;
      // Kind 0 takes the stored 10.5. Kind 4 keeps 0.005 although 14.5 is in the archive. Kind 9
      // keeps 128.0 for the two older versions and takes 19.5 from 20220918.
      EXPECT_EQ(d.getDisplaySettings().waves.zoom[kind], skipped || !stored ? before[kind] : a.zoom[kind])
          << "zoom " << kind;
    }
    EXPECT_EQ(d.getDisplaySettings().waves.timeScaleX, 2.5);
    EXPECT_EQ(d.getDisplaySettings().maps.contourGridSize, 768);
    EXPECT_EQ(d.getDisplaySettings().kept.afterGridSize, 0);
    EXPECT_EQ(d.getMEGOtherInfo(), CString("Recorded"));
    EXPECT_EQ(d.getDewarRegion().sizeZ, 6.0);
    ASSERT_EQ(d.getChannelFlags().count(), 2);
    const int* arrays[] = {
        d.getChannelFlags().values(CChannelFlags::good), d.getChannelFlags().values(CChannelFlags::shown),
        d.getChannelFlags().values(CChannelFlags::selected), d.getChannelFlags().values(CChannelFlags::acquisition)};
    for (int k = 0; k < 4; ++k) {
      ASSERT_NE(arrays[k], nullptr) << k;
      // Version 20200727 has no fourth array, but the dataset still gets one, filled with 0 for
      // both channels; the later versions give 5 and 6.
      const std::vector<int> want = k < 3 || c.fourthArray ? a.flags[k] : std::vector<int>{0, 0};
      EXPECT_EQ(std::vector<int>(arrays[k], arrays[k] + 2), want) << "flag array " << k;
    }
    EXPECT_EQ(d.getProcessingState().removalMode, 2);
    EXPECT_EQ(d.getDisplaySettings().electrodes.drawMode, 3);
    EXPECT_EQ(d.getDisplaySettings().electrodes.rangeHigh, 90.0);
    EXPECT_EQ(d.getProcessingState().selectFirst, 40);
    EXPECT_EQ(d.getProcessingState().selectLast, 41);
    EXPECT_EQ(d.getDisplaySettings().waves.markLineOffset, 44);
    EXPECT_EQ(d.getDisplaySettings().waves.markLineParam, 45);
    EXPECT_EQ(d.getDisplaySettings().electrodes.seegValues[1], 54);
    EXPECT_EQ(d.getDisplaySettings().waves.goodChannelsOnly, 0);  // not carried
    // Re-sampling starts from the recording as read.
    EXPECT_EQ(d.getMEGRecordInfoqv()->samplesPerTrial, 3);
    // The archive stores 99 here; the recording's own 3 has taken its place.
    EXPECT_EQ(d.getMEGRecordInfoqv()->orgSamplesPerTrial, 3);
    EXPECT_EQ(d.getMEGRecordInfoqv()->orgPreTrigPts, 1);
    EXPECT_EQ(d.getMEGRecordInfoqv()->orgSampleRate, 250.0);

    // The acquired trials, now trial files of the dataset; only the current one is loaded.
    ASSERT_EQ(d.getTotalTrial(), 2);
    ASSERT_EQ(d.getTrialStore().paths.GetSize(), 2);
    // Session, trial name and extension make the file name: "Run" and "A" give RunA.trl, in the
    // document's folder.
    EXPECT_EQ(d.getTrialStore().paths[0], docDir.file("RunA.trl"));
    EXPECT_EQ(d.getTrialStore().paths[1], docDir.file("RunB.trl"));
    EXPECT_EQ(samplesIn(d.getTrialStore().paths[0]), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(samplesIn(d.getTrialStore().paths[1]), (std::vector<double>{4, 5, 6}));
    EXPECT_EQ(d.getCurrentTrialIndx(), 1);
    // Both trials pass through memory to be converted, but just the current one may stay there.
    EXPECT_EQ(d.getMDTrial(0), nullptr);
    ASSERT_NE(d.getMDTrial(1), nullptr);
    EXPECT_EQ(d.getMDTrial(1)->getTrialName(), CString("B"));
    EXPECT_TRUE(CFile::Exists(acqDir.file("r0.trla")));  // the acquired files stay
  }
}

TEST(MEGAcquiredDataset, StoringWritesTheLayoutThatIsRead) {
  // No trials: nothing to convert. Reading empties the current index of a dataset left without
  // trials, and stores 1.0 for the three zoom factors it skips.
  Acq a;
  a.current = -1;
  a.hasSlots = 0;
  a.docTitle = "Doc";
  a.session = "Run";
  // A path although there are no trials: the list is carried through reading and storing as it is.
  // The file does not exist, and no box complains, as nothing is converted.
  a.paths = {"C:\\acq\\r0.trla"};
  for (int kind = 4; kind <= 6; ++kind) a.zoom[kind] = 1.0;
  // Uses the default version 20220918, the one that storing writes; the byte comparison below
  // depends on that.
  const Bytes archive = acqArchive(a);
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv d;
  ASSERT_EQ(testsupport::loadWith(archive.b, [&](CArchive& ar) { return d.serializeRecordMe(ar, nullptr); }), 1);
  EXPECT_EQ(boxes.count(), 0u);
  // What reading changed on purpose: the values before re-sampling.
  d.getMEGRecordInfoqv()->orgSamplesPerTrial = 99;
  d.getMEGRecordInfoqv()->orgPreTrigPts = 98;
  d.getMEGRecordInfoqv()->orgSampleRate = 97.0;
  // storeWith returns the bytes, so the reader-writer's own result comes back through this
  // pointer; it starts at 0 to make the 1 below meaningful.
  int result = 0;
  EXPECT_EQ(storeWith([&](CArchive& ar) { return d.serializeRecordMe(ar, nullptr); }, &result), archive.b);
  EXPECT_EQ(result, 1);
}

// ---- Naming and converting the trials -----------------------------------------------------------

TEST(MEGAcquiredDataset, TrialFileNamesWithAndWithoutADocument) {
  // The acquired trials are named "A", nothing and "A". The second gets "Trial" and its index
  // counted from 0, hence Trial1; the third would collide with the first and gets _1. In front
  // stands the stored title, or else the document's, so that proj.meg gives "proj".
  struct Case {
    const char* name;
    bool withDocument;
    const char* docTitle;  // stored in the archive
    std::vector<std::string> files;  // the trial files made, in the trial folder
  } cases[] = {
      // The session falls back to the document's title without ".meg".
      {"document, no stored names", true, "", {"projA.trl", "projTrial1.trl", "projA_1.trl"}},
      {"document, stored title", true, "Stored", {"StoredA.trl", "StoredTrial1.trl", "StoredA_1.trl"}},
      // Without a document: no session; the files go beside the acquisition file.
      {"no document", false, "", {"A.trl", "Trial1.trl", "A_1.trl"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir acqDir;
    testsupport::TempDir docDir;
    Acq a;
    a.trials = 3;
    a.docTitle = c.docTitle;
    // Two trials of one name and one without a name.
    a.paths = {writeAcqTrial(acqDir, {"r0.trla", "A", {1}}).toUtf8(), writeAcqTrial(acqDir, {"r1.trla", "", {2}}).toUtf8(),
               writeAcqTrial(acqDir, {"r2.trla", "A", {3}}).toUtf8()};
    writeFile(acqDir, "rec.mega", acqArchive(a));
    CDocument doc;
    doc.SetPathName(docDir.file("proj.meg"));
    testsupport::MessageBoxRecorder boxes;
    CMEGDataqv d;
    // The two ways in: by path with a document, and through the file dialog without one.
    if (c.withDocument) {
      ASSERT_EQ(d.openRecordMeX(acqDir.file("rec.mega"), &doc), 1);
    } else {
      testsupport::FileDialogScript files;
      files.choose(acqDir.file("rec.mega"));
      ASSERT_EQ(d.openRecordMeStd(), 1);
    }
    EXPECT_EQ(boxes.count(), 0u);
    // With a document the trial files go to its folder, otherwise to that of the acquisition file.
    const testsupport::TempDir& folder = c.withDocument ? docDir : acqDir;
    ASSERT_EQ(d.getTrialStore().paths.GetSize(), 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(d.getTrialStore().paths[i], folder.file(c.files[i])) << i;
      // Trial i was written with the single sample i + 1, so A_1.trl has to hold 3 and A.trl still
      // 1: the second "A" has not replaced the first.
      EXPECT_EQ(samplesIn(d.getTrialStore().paths[i]), std::vector<double>{double(i + 1)}) << i;
    }
    EXPECT_EQ(d.getCurrentTrialIndx(), 0);
    ASSERT_NE(d.getMDTrial(0), nullptr);
  }
}

TEST(MEGAcquiredDataset, AcquiredTrialsFoundBesideTheArchiveUnderAStoredWindowsPath) {
  testsupport::TempDir acqDir;
  Acq a;
  a.trials = 1;
  a.session = "S";
  // The returned path is left unused, because the archive shall name another place. What is stored
  // is a folder that does not exist here; the file name behind its last backslash is found in the
  // archive's folder, and no box asks for it.
  writeAcqTrial(acqDir, {"r0.trla", "A", {1, 2, 3}});
  a.paths = {"D:\\recordings\\r0.trla"};
  writeFile(acqDir, "rec.mega", acqArchive(a));
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv d;
  ASSERT_EQ(readAcq(d, acqDir.file("rec.mega"), nullptr), 1);
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_EQ(d.getTrialStore().paths.GetSize(), 1);
  EXPECT_EQ(d.getTrialStore().paths[0], acqDir.file("SA.trl"));
}

TEST(MEGAcquiredDataset, TrialsThatCannotBeConverted) {
  testsupport::TempDir acqDir;
  // The blocks below share these files, and "A" is used twice, which works because conversion
  // leaves acquired files in place. The sessions S, T and U keep the new trial files apart.
  const CString kept = writeAcqTrial(acqDir, {"r0.trla", "A", {1, 2, 3}});
  const CString other = writeAcqTrial(acqDir, {"r2.trla", "C", {7, 8, 9}});
  {
    // A missing acquired file: said, and the trial is dropped so that trials and paths agree.
    Acq a;
    a.trials = 3;
    // Counts the missing trial as well. Once that is dropped, "C" moves from index 2 to 1, and the
    // current index has to follow.
    a.current = 2;
    a.session = "S";
    a.paths = {kept.toUtf8(), acqDir.file("gone.trla").toUtf8(), other.toUtf8()};
    writeFile(acqDir, "rec.mega", acqArchive(a));
    testsupport::MessageBoxRecorder boxes(IDNO);  // do not look for it
    CMEGDataqv d;
    ASSERT_EQ(readAcq(d, acqDir.file("rec.mega"), nullptr), 1);
    // Other boxes may come before, such as the question answered with IDNO, so the number is left
    // open and the last text is checked.
    ASSERT_GE(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("Open trial data failed "));
    ASSERT_EQ(d.getTotalTrial(), 2);
    ASSERT_EQ(d.getTrialStore().paths.GetSize(), 2);
    EXPECT_EQ(d.getTrialStore().paths[0], acqDir.file("SA.trl"));
    EXPECT_EQ(d.getTrialStore().paths[1], acqDir.file("SC.trl"));
    // The stored current trial is the second one left.
    EXPECT_EQ(d.getCurrentTrialIndx(), 1);
    ASSERT_NE(d.getMDTrial(1), nullptr);
    EXPECT_EQ(d.getMDTrial(1)->getTrialName(), CString("C"));
  }
  {
    // Fewer acquired paths than trials: the conversion stops and the recording is not read.
    Acq a;
    // The first trial has a path and becomes TA.trl; the second has none, and there the conversion
    // stops with result 0.
    a.trials = 2;
    a.session = "T";
    a.paths = {kept.toUtf8()};
    writeFile(acqDir, "short.mega", acqArchive(a));
    testsupport::MessageBoxRecorder boxes;
    CMEGDataqv d;
    ASSERT_EQ(readAcq(d, acqDir.file("short.mega"), nullptr), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("Import recorded trial to data trail error!"));
    EXPECT_EQ(d.getTrialStore().paths.GetSize(), 0);  // replaced only by a finished conversion
    EXPECT_EQ(d.getMDTrial(0), nullptr);
    EXPECT_TRUE(CFile::Exists(acqDir.file("TA.trl")));  // the trial converted before stays
  }
  {
    // A trial of another sample count after re-sampling is converted with a warning.
    const CString resampled = writeAcqTrial(acqDir, {"r5.trla", "R", {1, 2, 3, 4, 5}, 2});
    // The archive's record information says 3 samples a trial, while this trial has 5 and the
    // re-sampling step 2. The warning gives the archive's count first: 3->5.
    Acq a;
    a.trials = 1;
    a.session = "U";
    a.paths = {resampled.toUtf8()};
    writeFile(acqDir, "resampled.mega", acqArchive(a));
    testsupport::MessageBoxRecorder boxes;
    CMEGDataqv d;
    ASSERT_EQ(readAcq(d, acqDir.file("resampled.mega"), nullptr), 1);
    ASSERT_GE(boxes.count(), 1u);
    // Checked by position, since further boxes may follow the warning.
    EXPECT_EQ(boxes.texts()[0], CString("Sample has been changed: 3->5, Please re-sample and check the data"));
    EXPECT_EQ(d.getTrialStore().paths.GetSize(), 1);
  }
}

// ---- Refused and damaged archives ---------------------------------------------------------------

TEST(MEGAcquiredDataset, WrongTagsVersionsAndDamagedRecordsAreRefused) {
  testsupport::TempDir acqDir;
  // The acquired trial really exists, so an undamaged archive would be converted. That gives the
  // check for a missing A.trl its meaning.
  Acq a;
  a.trials = 1;
  a.paths = {writeAcqTrial(acqDir, {"r0.trla", "A", {1}}).toUtf8()};
  std::vector<std::pair<std::string, size_t>> at;
  const Bytes good = acqArchive(a, &at);
  // Works on a copy and flips one bit in the named record. The four bytes before that character
  // stay, so the lengths remain right and it is the tag comparison that fails. A name that is not
  // in `at` gives the copy undamaged.
  auto damaged = [&](const std::string& record) {
    Bytes b = good;
    for (const auto& [name, offset] : at)
      if (name == record) b.b[offset + 4] ^= 0x01;  // the first character of its tag
    return b;
  };
  // The version is refused before the fields behind it are read, so it does not matter which
  // layout acqArchive picks for this number.
  Acq other = a;
  other.version = 20190725;
  // Title and session stand behind the trial count in the archive but are read before the count is
  // refused, which is why this row has namesRead set.
  Acq negativeCount = a;
  negativeCount.trials = -1;
  struct Case {
    const char* name;
    Bytes bytes;
    const char* message;
    bool namesRead;  // section 00 was read before the failure
  } cases[] = {
      {"dataset archive tag", acqArchive(a, nullptr, "MEGDATASETQV"), kNotAcq, false},
      {"lower-case tag", acqArchive(a, nullptr, "meacqdatasetqv"), kNotAcq, false},
      {"unknown version", acqArchive(other), kWrongAcq, false},
      {"negative trial count", acqArchive(negativeCount), kNotAcq, true},
      {"head localisation", damaged("head localisation"), "The opened file is not trial head localization!", true},
      {"record information", damaged("record information"),
       "The opened file is not recording information file or corrupted!", true},
      {"cut list", damaged("cut list"), "It is not Mark/class/trigger file or corrupted!", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round overwrites bad.mega. The last row's file, with the damaged cut list, stays in the
    // folder and is opened once more at the end of this test.
    writeFile(acqDir, "bad.mega", c.bytes);
    testsupport::MessageBoxRecorder boxes;
    CMEGDataqv d;
    d.setSessionName("Before");
    // The selection is stored behind the cut list, the last record damaged here, so none of the
    // rows may get as far as changing it.
    datasettest::changeProcessing(d, [](CDatasetProcessing& p) { p.selectFirst = 1234; });
    d.setMEGOtherInfo("kept");
    EXPECT_EQ(readAcq(d, acqDir.file("bad.mega"), nullptr), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(c.message));
    // The archive's session is empty. A change from "Before" to "" therefore shows that the names
    // were taken over, and that a later failure does not put them back.
    EXPECT_EQ(d.getSessionName(), c.namesRead ? CString("") : CString("Before"));
    EXPECT_EQ(d.getProcessingState().selectFirst, 1234);
    EXPECT_EQ(d.getTrialStore().paths.GetSize(), 0);
    EXPECT_FALSE(CFile::Exists(acqDir.file("A.trl")));  // nothing converted
  }
  // Opening by path gives 0 for every refusal, and for a cut-off archive after saying so.
  writeFile(acqDir, "cut.mega", good.cut(good.b.size() - 3));
  testsupport::TempDir docDir;
  CDocument doc;
  doc.SetPathName(docDir.file("proj.meg"));
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv d;
  EXPECT_EQ(d.openRecordMeX(acqDir.file("cut.mega"), &doc), 0);
  EXPECT_EQ(boxes.count(), 1u);
  // An empty path, no document and a document that was never saved are turned down without a box;
  // the count below is still 1 from the cut archive.
  EXPECT_EQ(d.openRecordMeX(CString(), &doc), 0);
  EXPECT_EQ(d.openRecordMeX(acqDir.file("cut.mega"), nullptr), 0);
  CDocument unsaved;
  EXPECT_EQ(d.openRecordMeX(acqDir.file("cut.mega"), &unsaved), 0);
  EXPECT_EQ(boxes.count(), 1u);
  testsupport::FileDialogScript files;
  files.cancel();
  EXPECT_EQ(d.openRecordMeStd(), 0);
  // A chosen file that opens but cannot be read, or whose trials cannot be converted, gives no
  // dataset either.
  Acq shortOne = a;
  // Two trials for one path, so that reading succeeds and the conversion fails.
  shortOne.trials = 2;
  writeFile(acqDir, "short.mega", acqArchive(shortOne));
  for (const char* name : {"cut.mega", "bad.mega", "short.mega"}) {
    SCOPED_TRACE(name);
    testsupport::MessageBoxRecorder said;
    CMEGDataqv chosen;
    files.choose(acqDir.file(name));
    EXPECT_EQ(chosen.openRecordMeStd(), 0);
    // One message for each file, whether the archive ends early, a record is damaged or the
    // conversion stops.
    EXPECT_EQ(said.count(), 1u);
  }
}

// ---- Opening one trial ------------------------------------------------------------------------------

TEST(MEGAcquiredDataset, OpeningOneTrialFromAnAcquiredOrATrialFile) {
  testsupport::TempDir dir;
  CDocument doc;
  doc.SetPathName(dir.file("proj.meg"));
  // A dataset whose paths name acquired trial files.
  auto makeDataset = [&](CMEGDataqv& d, bool withDocument) {
    // Two slots without a loaded trial, whose paths name acquired files. The trials differ in name
    // and sample count. The document is optional because the blocks below show that opening an
    // acquired trial depends on it.
    d.setTrialSlots(2, true);
    datasettest::addTrialPath(d, writeAcqTrial(dir, {"r0.trla", "A", {1}}));
    datasettest::addTrialPath(d, writeAcqTrial(dir, {"r1.trla", "B", {2, 3}}));
    d.setCurrentTrialIndx(0);
    if (withDocument) datasettest::changeFiles(d, [&](CDatasetFiles& files) { files.document = &doc; });
  };
  {
    testsupport::MessageBoxRecorder boxes;
    CMEGDataqv d;
    makeDataset(d, true);
    // The acquired file is opened as it is: the trial becomes the current one, but its path stays
    // r1.trla and no trial file takes its place.
    EXPECT_EQ(d.openTrialRecord(1, dir.file("rec.mega")), 1);
    EXPECT_EQ(d.getCurrentTrialIndx(), 1);
    ASSERT_NE(d.getMDTrial(1), nullptr);
    EXPECT_EQ(d.getMDTrial(1)->getTrialName(), CString("B"));
    EXPECT_EQ(d.getTrialStore().paths[1], dir.file("r1.trla"));
    EXPECT_EQ(boxes.count(), 0u);
    // The same trial again: nothing to do.
    EXPECT_EQ(d.openTrialRecord(-1, dir.file("rec.mega")), 1);
    // Acquired files are no trial files.
    EXPECT_EQ(d.getTrialRecord(0), nullptr);
  }
  {
    testsupport::MessageBoxRecorder boxes;
    CMEGDataqv d;
    makeDataset(d, false);
    // The same dataset and call as in the block above except for the document. It fails with a
    // message and leaves the slot empty.
    EXPECT_EQ(d.openTrialRecord(1, dir.file("rec.mega")), 0);
    EXPECT_EQ(boxes.last(), CString("Open trial data failed "));
    EXPECT_EQ(d.getMDTrial(1), nullptr);
    // Index 2 lies behind the two slots, and -2 is refused too, while -1 was accepted above for
    // the trial already open.
    EXPECT_EQ(d.openTrialRecord(2, CString()), 0);
    EXPECT_EQ(d.openTrialRecord(-2, CString()), 0);
    // Leaves one path for two trials; this disagreement has a message of its own.
    datasettest::removeTrialPath(d, 1);
    EXPECT_EQ(d.openTrialRecord(1, CString()), 0);
    EXPECT_EQ(boxes.last(), CString("File path and trial error!"));
  }
  {
    // From converted trial files.
    testsupport::MessageBoxRecorder boxes;
    Acq a;
    a.trials = 2;
    a.session = "S";
    // Names other than r0 and r1, because the blocks share one folder.
    a.paths = {writeAcqTrial(dir, {"q0.trla", "A", {1}}).toUtf8(), writeAcqTrial(dir, {"q1.trla", "B", {2}}).toUtf8()};
    writeFile(dir, "rec.mega", acqArchive(a));
    CMEGDataqv d;
    // Acq::current is 0 by default, so trial 0 is loaded after reading, and getTrialRecord(1) has
    // a trial to release.
    ASSERT_EQ(readAcq(d, dir.file("rec.mega"), nullptr), 1);
    // Works here because the paths now name converted trial files; for acquired files the same
    // method gave null in the first block.
    CMDTrialqv* trial = d.getTrialRecord(1);
    ASSERT_NE(trial, nullptr);
    EXPECT_EQ(trial->getTrialName(), CString("B"));
    EXPECT_EQ(d.getMDTrial(0), nullptr);  // written back and released
    EXPECT_EQ(boxes.count(), 0u);
  }
}

}  // namespace
