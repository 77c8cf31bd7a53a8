/*
 * Checks the text files that lie beside a CTF recording: markers, trial classes, bad channels, bad
 * segments, head coils, electrodes and digitised positions. Most tests write such files into a
 * SideFiles folder and then call read(), which adds a small res4 and meg4 pair and loads
 * everything through CMEGReaderFaceqv, so the side files must be written first. The results are
 * looked up in the dataset's marker, class and segment managers, its channels and its fiducials.
 * Electrode files are also read directly through CCtfDatasetReader. Several cases fix how
 * malformed input is handled: some readers stop at a bad line, others skip it.
 */
#include "readers/ctf/CtfDatasetReader.h"

#include "afxui/Document.h"
#include "core/geometry/Fiducial.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/recordinfo/MEGRecordInfoqvPro.h"
#include "dataset/trial/MDTrialqv.h"
#include "readers/ctf/MEGReaderFace.h"
#include "readers/ctf/tests/CtfFixtures.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace ctffixture;

std::string u8(const CString& s) { return s.toUtf8(); }

// A recording of three trials read through the facade, with the given side files.
struct SideFiles {
  // Both directories outlive the datasets: the destructor's body deletes those before any member
  // is destroyed.
  testsupport::TempDir dir;
  testsupport::TempDir trials;
  CDocument doc;
  // Holds untyped pointers to the datasets that read() produces. The array does not delete them,
  // so this struct does.
  CPtrArray array;
  std::string folder, base;

  SideFiles() {
    // The session path lies in a directory of its own, apart from the dataset folder. The false
    // keeps it out of the recent file list.
    doc.SetPathName(trials.file("Session.meg"), false);
    folder = dir.path() + "/run01.ds";
    std::filesystem::create_directory(folder);
    // Ends with the dot, so that a file of the recording is named by adding just its extension,
    // such as "res4".
    base = folder + "/run01.";
  }
  // A dataset pointer returned by read() is valid only as long as its SideFiles object, and the
  // tests must not delete it.
  ~SideFiles() {
    for (INT_PTR i = 0; i < array.GetSize(); ++i) delete static_cast<CMEGDataqv*>(array[i]);
  }
  // The name is relative to the folder and not to `base`, so a head coil file has to be given in
  // full as "run01.hc".
  void text(const std::string& name, const std::string& content) const {
    testsupport::writeFileBytes(folder + "/" + name, std::vector<unsigned char>(content.begin(), content.end()));
  }
  // Returns the first dataset, or nullptr when the facade reports failure, which is why callers
  // assert on the pointer before using it.
  CMEGDataqv* read() {
    Resource res = threeChannels();
    res.trials = 3;
    // The expected sample indices rest on these two values: index = seconds x 600 + 120 for a
    // marker. With only 3 samples in a trial, the indices the tests expect often lie beyond its
    // end and are still kept as computed.
    res.rate = 600.0;
    res.preTrig = 120;
    res.samples = 3;
    testsupport::writeFileBytes(base + "res4", res.bytes());
    testsupport::writeFileBytes(base + "meg4", samplePart({trialValues(0, 3, 3), trialValues(1, 3, 3), trialValues(2, 3, 3)}));
    CMEGReaderFaceqv face;
    if (!face.readCTFMEGData2HdPa(CString(base + "meg4"), &array, &doc, nullptr)) return nullptr;
    return static_cast<CMEGDataqv*>(array[0]);
  }
};

// Writes one class section in the fixed order of the file, each keyword followed by its value on
// the next line. The count is not derived from `points`, so the caller must keep the two in step,
// and `points` needs its own final line end if another section follows.
std::string markerClass(const std::string& name, const std::string& header, const std::string& points, int count) {
  return "CLASSGROUPID:\n+0\nNAME:\n" + name + "\nCOMMENT:\nsome comment\nCOLOR:\nred\nEDITABLE:\nYes\nCLASSID:\n+2\n" +
         "NUMBER OF SAMPLES:\n" + std::to_string(count) + "\nLIST OF SAMPLES:\n" + header + "\n" + points;
}

TEST(CtfMarkerFile, ClassesWithTheirPointsInMillisecondsAndSamples) {
  struct Case {
    const char* name;
    const char* header;
    double ms;
  };
  const Case cases[] = {
      {"seconds", "TRIAL NUMBER\t\tTIME FROM SYNC POINT (in seconds)", 250.0},
      // Marker times are seconds; a header that does not say so changes neither the time nor
      // the sample index.
      {"no unit", "TRIAL NUMBER\t\tTIME FROM SYNC POINT", 250.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SideFiles files;
    files.text("MarkerFile.mrk", "PATH OF DATASET:\n/x/run01.ds\n\nNUMBER OF MARKERS:\n1\n\n\n" +
                                     markerClass("stim", c.header, "+3  +0.250000\n+1  -0.100000\n", 2));
    testsupport::MessageBoxRecorder boxes;
    CMEGDataqv* dataset = files.read();
    ASSERT_NE(dataset, nullptr);
    EXPECT_EQ(boxes.count(), 0u);
    ASSERT_EQ(dataset->getTrigManager()->getTotalMarkqv(), 1);
    CMarkerDataqv* cls = dataset->getTrigManager()->getMarker(0, false);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(u8(cls->m_strName), "stim");
    EXPECT_EQ(u8(cls->m_strComments), "some comment");
    // Colours are in COLORREF order with red in the lowest byte, so "red" is 0x0000FF and "blue"
    // in a later test is 0xFF0000.
    EXPECT_EQ(cls->m_nColour, 0x0000FF);
    EXPECT_TRUE(cls->m_bEditable);
    // A marker class gets the main class 100, not the +0 of its CLASSGROUPID. Its CLASSID, +2,
    // becomes the subtype.
    EXPECT_EQ(cls->m_nMainClass, 100);
    EXPECT_EQ(cls->m_nSubType, 2);
    ASSERT_EQ(cls->getTotalTrgMrkPts(), 2);
    // The trial number is stored as written, and the points keep the order of the file: trial 3
    // comes before trial 1.
    EXPECT_EQ(cls->pointAt(0)->trial, 3);
    EXPECT_NEAR(cls->pointAt(0)->timeBegin, c.ms, 1e-4);
    EXPECT_EQ(cls->pointAt(0)->ptBegin, 270);  // 0.25 s x 600 Hz + 120
    // -0.1 s x 600 Hz + 120 comes out a little below 60 and is the sample 60.
    EXPECT_EQ(cls->pointAt(1)->ptBegin, 60);
    // Rounding concerns the sample index only; the time stays the -0.1 s of the file, in
    // milliseconds.
    EXPECT_DOUBLE_EQ(cls->pointAt(1)->timeBegin, -100.0);
  }
}

TEST(CtfMarkerFile, TimesWrittenWithSixDecimalsGiveTheSamplesTheyWereWrittenFor) {
  // At 600 Hz a sample is 1.666... ms: written with six decimals, time x rate lands a little
  // above or below the sample. Marks and bad segments both take the nearest.
  SideFiles files;
  std::string points, segments;
  const int count = 30;
  for (int k = 0; k < count; ++k) {
    char line[96];
    // For k = 1 the text is 0.001667, and x 600 gives 1.0002; for k = 2 it is 0.003333, which
    // gives 1.9998. Cutting off the fraction would turn the second into sample 1, so the index
    // must be rounded.
    std::snprintf(line, sizeof line, "+%d  +%.6f\n", k % 3, k / 600.0);
    points += line;
    std::snprintf(line, sizeof line, "%d %.6f %.6f\n", k % 3, k / 600.0, (k + 1) / 600.0);
    segments += line;
  }
  files.text("MarkerFile.mrk", "PATH OF DATASET:\n/x/run01.ds\n\nNUMBER OF MARKERS:\n1\n\n" +
                                   markerClass("stim", "TRIAL NUMBER\t\tTIME FROM SYNC POINT (in seconds)", points,
                                               count));
  files.text("bad.segments", segments);
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv* dataset = files.read();
  ASSERT_NE(dataset, nullptr);
  const CMarkerDataqv* marks = dataset->getTrigManager()->getMarker(0, false);
  ASSERT_NE(marks, nullptr);
  ASSERT_EQ(marks->getTotalTrgMrkPts(), count);
  const CMarkerDataqv* bad = dataset->getSegmentManager()->getMarker(0, false);
  ASSERT_NE(bad, nullptr);
  ASSERT_EQ(bad->getTotalTrgMrkPts(), count);
  for (int k = 0; k < count; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(marks->pointAt(k)->ptBegin, k + 120);  // after the 120 pre-trigger samples
    // k / 0.6 is k / 600 s in milliseconds. Six decimals of a second can be off by 0.0005 ms,
    // which the tolerance of 0.001 covers.
    EXPECT_NEAR(marks->pointAt(k)->timeBegin, k / 0.6, 1e-3);
    // Bad segments are not shifted by the pre-trigger samples as marks are: the same time gives k
    // here and k + 120 there.
    EXPECT_EQ(bad->pointAt(k)->ptBegin, k);
    EXPECT_EQ(bad->pointAt(k)->ptEnd, k + 1);
  }
}

TEST(CtfMarkerFile, BackupIsReadWhenTheMarkerFileGivesNothing) {
  SideFiles files;
  // The file exists but is empty, so the backup is chosen because no class was read and not
  // because the file is absent.
  files.text("MarkerFile.mrk", "");
  // This text starts directly with a class section: the path and marker count lines ahead of it
  // are optional.
  files.text("MarkerFile.mrk.bak", markerClass("backup", "TRIAL NUMBER TIME FROM SYNC POINT", "+0  +0.1\n", 1));
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv* dataset = files.read();
  ASSERT_NE(dataset, nullptr);
  ASSERT_EQ(dataset->getTrigManager()->getTotalMarkqv(), 1);
  EXPECT_EQ(u8(dataset->getTrigManager()->getMarker(0, false)->m_strName), "backup");
}

TEST(CtfMarkerFile, ReadingStopsAtTheFirstBrokenClass) {
  SideFiles files;
  // The second class has no column header: it is refused, the first stays.
  files.text("MarkerFile.mrk", markerClass("good", "TRIAL NUMBER TIME FROM SYNC POINT", "+0  +0.1\n", 1) +
                                   "\nCLASSGROUPID:\n+0\nNAME:\nbroken\nCOMMENT:\nx\nCOLOR:\nblue\nEDITABLE:\nNo\n"
                                   "CLASSID:\n+3\nNUMBER OF SAMPLES:\n1\nLIST OF SAMPLES:\nno header here\n+0 +0.1\n" +
                                   markerClass("later", "TRIAL NUMBER TIME FROM SYNC POINT", "+0  +0.1\n", 1));
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv* dataset = files.read();
  ASSERT_NE(dataset, nullptr);
  // The class "later" is well formed, yet it is not read: after a refused class the reader does
  // not look for the next CLASSGROUPID.
  ASSERT_EQ(dataset->getTrigManager()->getTotalMarkqv(), 1);
  EXPECT_EQ(u8(dataset->getTrigManager()->getMarker(0, false)->m_strName), "good");
}

// Each slot takes one line whether or not it holds its keyword; the two files differ in what
// starts a class, where "+" is removed and which lines after the count are checked.
TEST(CtfMarkerFile, KeywordSlotsOfMarkerAndClassFiles) {
  const std::string points = "LIST OF SAMPLES:\nTRIAL NUMBER TIME FROM SYNC POINT\n+1  +0.1\n";
  // The blank after the sign is deliberate: "+ 4" must give trial 4 in a class file, although "+
  // 7" is refused there as a class id.
  const std::string trials = "LIST OF TRIALS:\nTRIAL NUMBER\n+ 4\n";
  struct Case {
    const char* name;
    const char* file;
    std::string text;
    int classes;  // read into the file's manager
    // The defaults serve the cases that expect no class, since the loop leaves those before it
    // looks at these fields.
    const char* className = "";
    int classId = 0;
    int colour = 0;
    int entries = 0;
  };
  // Four keyword and value pairs shared by the cases whose fault lies elsewhere.
  const std::string slots = "NAME:\nfirst\nCOMMENT:\nc\nCOLOR:\nblue\nEDITABLE:\nNo\n";
  // In the name cases "TITLE:" uses up the keyword line of the name slot and no value line is
  // taken, so COMMENT is still found in its place and the class is called "Mark1". In the count
  // cases "SAMPLES:" or "TRIALS:" uses up the count line in the same way, which leaves a count of
  // 0 and a class without entries.
  const Case cases[] = {
      {"marker: name slot without its keyword", "MarkerFile.mrk",
       "CLASSGROUPID\n+0\nTITLE:\nCOMMENT:\nc\nCOLOR:\nblue\nEDITABLE:\nNo\nCLASSID:\n+ 7\nNUMBER OF SAMPLES:\n1\n" + points,
       1, "Mark1", 7, 0xFF0000, 1},
      {"marker: no count keyword gives no points", "MarkerFile.mrk",
       "CLASSGROUPID:\n+0\n" + slots + "CLASSID:\n+2\nSAMPLES:\nLIST OF SAMPLES:\nTRIAL NUMBER TIME FROM SYNC POINT\n", 1,
       "first", 2, 0xFF0000, 0},
      {"marker: unreadable marker count ends the file", "MarkerFile.mrk",
       "NUMBER OF MARKERS:\nmany\nCLASSGROUPID:\n+0\n" + slots + "CLASSID:\n+2\nNUMBER OF SAMPLES:\n1\n" + points, 0},
      {"class: name slot without its keyword", "ClassFile.cls",
       "CLASSGROUPID:\n5\nTITLE:\nCOMMENT:\nc\nCOLOR:\nblue\nEDITABLE:\nNo\nCLASSID:\n7\nNUMBER OF TRIALS:\n1\n" + trials, 1,
       "Mark1", 7, 0xFF0000, 1},
      {"class: no count keyword gives no trials", "ClassFile.cls",
       "CLASSGROUPID:\n5\n" + slots + "CLASSID:\n7\nTRIALS:\nLIST OF TRIALS:\nTRIAL NUMBER\n", 1, "first", 7, 0xFF0000, 0},
      {"class: \"+\" stays in the class id", "ClassFile.cls",
       "CLASSGROUPID:\n5\n" + slots + "CLASSID:\n+ 7\nNUMBER OF TRIALS:\n1\n" + trials, 0},
      {"class: the group keyword needs its colon", "ClassFile.cls",
       "CLASSGROUPID\n5\n" + slots + "CLASSID:\n7\nNUMBER OF TRIALS:\n1\n" + trials, 0},
      {"class: the trial list keyword is checked", "ClassFile.cls",
       "CLASSGROUPID:\n5\n" + slots + "CLASSID:\n7\nNUMBER OF TRIALS:\n1\nTRIALS\nTRIAL NUMBER\n4\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SideFiles files;
    files.text(c.file, c.text);
    testsupport::MessageBoxRecorder boxes;
    CMEGDataqv* dataset = files.read();
    ASSERT_NE(dataset, nullptr);
    // The file name decides where the result is expected: markers in the trigger manager, classes
    // in the class manager.
    const bool markers = std::string(c.file) == "MarkerFile.mrk";
    CMarkerManagerqv* manager = markers ? dataset->getTrigManager() : dataset->getClassManager();
    ASSERT_EQ(manager->getTotalMarkqv(), c.classes);
    if (c.classes == 0) continue;
    CMarkerDataqv* cls = manager->getMarker(0, false);
    EXPECT_EQ(u8(cls->m_strName), c.className);
    EXPECT_EQ(u8(cls->m_strComments), "c");
    EXPECT_EQ(cls->m_nSubType, c.classId);
    EXPECT_EQ(cls->m_nColour, c.colour);
    EXPECT_FALSE(cls->m_bEditable);
    // Only class files pass their group id on as the main class, here 5.
    EXPECT_EQ(cls->m_nMainClass, markers ? 100 : 5);
    ASSERT_EQ(cls->getTotalTrgMrkPts(), c.entries);
    if (c.entries) {
      // The marker line "+1  +0.1" gives trial 1, and the class line "+ 4" gives trial 4.
      EXPECT_EQ(cls->pointAt(0)->trial, markers ? 1 : 4);
    }
  }
}

TEST(CtfSideFiles, ClassesBadChannelsAndBadSegments) {
  SideFiles files;
  files.text("ClassFile.cls",
             "PATH OF DATASET:\n/x\n\nNUMBER OF CLASSES:\n1\n\nCLASSGROUPID:\n3\nNAME:\nAverage\nCOMMENT:\nc\n"
             "COLOR:\ngreen\nEDITABLE:\nNo\nCLASSID:\n2\nNUMBER OF TRIALS:\n3\nLIST OF TRIALS:\nTRIAL NUMBER\n"
             "                  +0\n  +4\n7\n");
  // NOPE names no channel of the recording and is passed over without a message box. MRC11 is the
  // channel at index 1, the only one expected to turn bad below.
  files.text("BadChannels", "MRC11\nNOPE\n");
  files.text("bad.segments", "2 1.5 2.0\n1 0.25 0.5\nbroken line\n0 0 1\n");
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv* dataset = files.read();
  ASSERT_NE(dataset, nullptr);
  EXPECT_EQ(boxes.count(), 0u);

  ASSERT_EQ(dataset->getClassManager()->getTotalMarkqv(), 1);
  CMarkerDataqv* cls = dataset->getClassManager()->getMarker(0, false);
  EXPECT_EQ(u8(cls->m_strName), "Average");
  EXPECT_EQ(cls->m_nMainClass, 3);
  EXPECT_EQ(cls->m_nColour, 0x00FF00);
  EXPECT_FALSE(cls->m_bEditable);
  ASSERT_EQ(cls->getTotalTrgMrkPts(), 3);
  // Leading blanks and the plus sign are both optional: "+0" after many blanks, "+4" after two and
  // a bare "7" are all accepted.
  EXPECT_EQ(cls->pointAt(0)->trial, 0);
  EXPECT_EQ(cls->pointAt(1)->trial, 4);
  EXPECT_EQ(cls->pointAt(2)->trial, 7);

  EXPECT_NE(dataset->isGoodChnl4Alltrials(0), 0);
  EXPECT_EQ(dataset->isGoodChnl4Alltrials(1), 0);
  EXPECT_NE(dataset->isGoodChnl4Alltrials(2), 0);

  // Two segments; the broken line ends the file.
  CMarkerManagerqv* segments = dataset->getSegmentManager();
  // The lines of bad.segments do not become classes of their own: they are points of a single one,
  // in file order and not sorted by trial.
  ASSERT_EQ(segments->getTotalMarkqv(), 1);
  CMarkerDataqv* bad = segments->getMarker(0, false);
  ASSERT_EQ(bad->getTotalTrgMrkPts(), 2);
  EXPECT_EQ(bad->pointAt(0)->trial, 2);
  EXPECT_DOUBLE_EQ(bad->pointAt(0)->timeBegin, 1500.0);
  EXPECT_DOUBLE_EQ(bad->pointAt(0)->timeEnd, 2000.0);
  EXPECT_EQ(bad->pointAt(1)->trial, 1);
}

TEST(CtfSideFiles, LastLinesWithoutALineEndAreRead) {
  // Files written by hand often end without a line end; their last line still counts.
  SideFiles files;
  files.text("MarkerFile.mrk", "PATH OF DATASET:\n/x/run01.ds\n\nNUMBER OF MARKERS:\n1\n\n" +
                                   markerClass("stim", "TRIAL NUMBER\t\tTIME FROM SYNC POINT (in seconds)",
                                               "+0  +0.001\n+2  +0.003", 2));
  files.text("ClassFile.cls",
             "PATH OF DATASET:\n/x\n\nNUMBER OF CLASSES:\n1\n\nCLASSGROUPID:\n3\nNAME:\nAverage\nCOMMENT:\nc\n"
             "COLOR:\ngreen\nEDITABLE:\nNo\nCLASSID:\n2\nNUMBER OF TRIALS:\n2\nLIST OF TRIALS:\nTRIAL NUMBER\n"
             "  +0\n  +2");
  // The known channel stands last, on the line without a line end, so it is marked bad only if
  // that line is read.
  files.text("BadChannels", "NOPE\nMRC11");
  files.text("bad.segments", "2 1.5 2.0\n1 0.25 0.5");
  std::string hc;
  for (const char* set : {"standard nasion", "standard left ear", "standard right ear", "measured nasion",
                          "measured left ear", "measured right ear"})
    hc += std::string(set) + " coil position relative to dewar (cm):\n\tx = 1\n\ty = 2\n\tz = 3\n";
  for (const char* coil : {"nasion", "left ear", "right ear"})
    hc += std::string("measured ") + coil + " coil position relative to head (cm):\n\tx = 1\n\ty = 2\n\tz = 3\n";
  // Takes the line end off the last "z = 3", which belongs to the right ear of the measured head
  // set. That is why this set and its right ear are checked below.
  hc.pop_back();
  files.text("run01.hc", hc);
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv* dataset = files.read();
  ASSERT_NE(dataset, nullptr);
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_EQ(dataset->getTrigManager()->getTotalMarkqv(), 1);
  // In each of these files the second entry is on the unterminated line, so a count of 2 shows
  // that it was not dropped.
  EXPECT_EQ(dataset->getTrigManager()->getMarker(0, false)->getTotalTrgMrkPts(), 2);
  ASSERT_EQ(dataset->getClassManager()->getTotalMarkqv(), 1);
  EXPECT_EQ(dataset->getClassManager()->getMarker(0, false)->getTotalTrgMrkPts(), 2);
  EXPECT_EQ(dataset->isGoodChnl4Alltrials(1), 0);
  ASSERT_EQ(dataset->getSegmentManager()->getTotalMarkqv(), 1);
  EXPECT_EQ(dataset->getSegmentManager()->getMarker(0, false)->getTotalTrgMrkPts(), 2);
  EXPECT_EQ(dataset->getFidHeadMsr()->totalFidPts, 3);
  EXPECT_EQ(dataset->getFidHeadMsr()->fidPt[CFiducial::kRight].isSet, 1);

  testsupport::TempDir dir;
  const std::string path = dir.path() + "/run.eeg";
  const std::string text = "1 Fp1 1.5 2.5 3.5\n2 Cz 0 0 9";
  testsupport::writeFileBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
  CCtfDatasetReader reader;
  // The result 1 means success and is not a count; the number of electrodes comes from the array.
  EXPECT_EQ(reader.readCtfElectrodeFile(CString(path)), 1);
  EXPECT_EQ(reader.electrodes().GetSize(), 2);
}

TEST(CtfSideFiles, ElectrodesAndDigitisedPositionsReachTheEegChannelsOfEveryTrial) {
  // Of two electrodes of one name the later counts; one naming no channel reaches none. Of two
  // positions of one number the later counts, in every trial.
  testsupport::TempDir dir, trials;
  const std::string base = dir.path() + "/run01.ds/run01.";
  std::filesystem::create_directory(dir.path() + "/run01.ds");
  Resource res;
  res.samples = 2;
  res.trials = 2;
  res.channels = {{"MLC11-1609", 5, 1.0, 1.0, 1.0, 2}, {"EEG001-1609", 9, 1.0, 1.0, 1.0, 1}, {"EEG002-1609", 9, 1.0, 1.0, 1.0, 1}};
  testsupport::writeFileBytes(base + "res4", res.bytes());
  testsupport::writeFileBytes(base + "meg4", samplePart({trialValues(0, 3, 2), trialValues(1, 3, 2)}));
  // EEG001-1609 occurs with the numbers 1 and 3, and the later line wins. The number in the first
  // column is what links an electrode to its row in the position file.
  const std::string eeg = "1 EEG001-1609 1 2 3\n7 NOPE 0 0 0\n2 EEG002-1609 4 5 6\n3 EEG001-1609 7 8 9\n";
  const std::string pos = "3\n3 10 11 12\n2 13 14 15\n3 16 17 18\nnasion 1 2 3\nleft 4 5 6\nright 7 8 9\n";
  testsupport::writeFileBytes(base + "eeg", std::vector<unsigned char>(eeg.begin(), eeg.end()));
  testsupport::writeFileBytes(base + "pos", std::vector<unsigned char>(pos.begin(), pos.end()));
  CDocument doc;
  doc.SetPathName(trials.file("Session.meg"), false);
  testsupport::MessageBoxRecorder boxes;
  CPtrArray array;
  CMEGReaderFaceqv face;
  ASSERT_EQ(face.readCTFMEGData2HdPa(CString(base + "meg4"), &array, &doc, nullptr), 1);
  auto* dataset = static_cast<CMEGDataqv*>(array[0]);
  // Trial 1 is checked before trial 0, so its electrodes cannot depend on the first trial having
  // been asked for earlier.
  for (int t = 1; t >= 0; --t) {
    SCOPED_TRACE(t);
    CMDTrialqv* trial = dataset->getTrialqv(t);
    ASSERT_NE(trial, nullptr);
    const CEEGelectrodeqv* first = trial->getChannel(1)->getEegElectrode(0);
    const CEEGelectrodeqv* second = trial->getChannel(2)->getEegElectrode(0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Number 3 leads to the later of its two positions, 16 17 18, which becomes (170, 180, -160).
    // It replaces the 7 8 9 of the electrode file.
    EXPECT_EQ(first->digitizerId, 3);
    EXPECT_EQ(second->digitizerId, 2);
    // Centimetres in CTF axes become millimetres in (y, z, -x).
    EXPECT_EQ(std::vector<double>(first->position, first->position + 3), (std::vector<double>{170, 180, -160}));
    EXPECT_EQ(std::vector<double>(second->position, second->position + 3), (std::vector<double>{140, 150, -130}));
  }
  for (INT_PTR i = 0; i < array.GetSize(); ++i) delete static_cast<CMEGDataqv*>(array[i]);
}

TEST(CtfSideFiles, ElectrodeFileGivesWellFormedLinesInOrder) {
  testsupport::TempDir dir;
  const std::string path = dir.path() + "/run.eeg";
  // Two lines are malformed: one is plain words and "3 Oz 1 2" lacks its third coordinate. Unlike
  // in bad.segments, such a line is skipped and the reading goes on, so Cz is still found as the
  // second electrode.
  const std::string text = "1 Fp1 1.5 2.5 3.5\nnot an electrode\n2 Cz 0 0 9\n3 Oz 1 2\n";
  testsupport::writeFileBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
  CCtfDatasetReader reader;
  EXPECT_EQ(reader.readCtfElectrodeFile(CString(path)), 1);
  ASSERT_EQ(reader.electrodes().GetSize(), 2);
  const auto* first = static_cast<const CEEGelectrodeqv*>(reader.electrodes()[0]);
  EXPECT_EQ(u8(first->electrodeName), "Fp1");
  EXPECT_EQ(first->digitizerId, 1);
  // 1.5, 2.5, 3.5 cm in CTF axes: millimetres in (y, z, -x).
  EXPECT_EQ(first->position[0], 25.0);
  EXPECT_EQ(first->position[1], 35.0);
  EXPECT_EQ(first->position[2], -15.0);
  EXPECT_EQ(u8(static_cast<const CEEGelectrodeqv*>(reader.electrodes()[1])->electrodeName), "Cz");
}

}  // namespace
