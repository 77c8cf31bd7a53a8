// The trial archive "MEACQTRIALQV", trial files with their atomic save and fallback, opening,
// path functions and the file search.
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/me_acquisition_data/tests/TrialFixture.h"
#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afxui/Document.h"
#include "core/sensors/electric/MtgChnlIdName.h"
#include "core/sensors/electric/MtgUnit4CommonRef.h"
#include "core/sensors/electric/MtgUnit4IndividualRef.h"
#include "core/sensors/electric/SeegProbe.h"
#include "testsupport/TestSupport.h"

#include "acquisition/me_acquisition_data/tests/data/AcqTrialFileFixture.inc"

using trialtest::add;
using trialtest::placeElectrode;
using trialtest::placeSensor;

namespace {

namespace fs = std::filesystem;

std::vector<BYTE> store(CMeAcqTrialqv& t) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store, 4096);
    EXPECT_EQ(t.serializeqv(ar), 1);
    // Closing flushes the archive's buffer into the memory file; bytes detached before that would
    // be incomplete.
    ar.Close();
  }
  return file.Detach();
}

// Loads bytes into t: the result, or -1 when the archive threw.
int load(CMeAcqTrialqv& t, const std::vector<BYTE>& bytes) {
  CMemFile file(bytes);
  CArchive ar(&file, CArchive::load, 4096);
  // A 0 means the trial's reader refused the bytes, and -1 that the archive ran into trouble such
  // as an early end. Other exception types pass through and fail the test.
  try {
    return t.serializeqv(ar);
  } catch (CArchiveException&) {
    return -1;
  }
}

// The fixture: the script's bytes around a default head location written by its own writer.
std::vector<BYTE> fixture() {
  std::vector<BYTE> b(kAcqTrialBeforeHeadLocation, kAcqTrialBeforeHeadLocation + sizeof(kAcqTrialBeforeHeadLocation));
  CMemFile head;
  {
    CArchive ar(&head, CArchive::store);
    CHeadLocalizationqv location;
    EXPECT_EQ(location.serializeqv(ar), 1);
    ar.Close();
  }
  const std::vector<BYTE>& h = head.GetData();
  b.insert(b.end(), h.begin(), h.end());
  // The three parts must be joined in this order, as the reader has no way to skip to a section.
  b.insert(b.end(), kAcqTrialAfterHeadLocation, kAcqTrialAfterHeadLocation + sizeof(kAcqTrialAfterHeadLocation));
  return b;
}

// A trial with MEG, EEG and trigger channels, montage units and SEEG probes.
void makeRecorded(CMeAcqTrialqv& t, int samples = 5) {
  // MEG samples are 1e-13, 2e-13 and so on; the EEG wave is the same scaled to 1e-6 steps, and the
  // trigger is a constant 4. The different sizes make mixed-up channels visible.
  std::vector<double> wave(static_cast<size_t>(samples));
  for (int i = 0; i < samples; ++i) wave[static_cast<size_t>(i)] = 1e-13 * (i + 1);
  placeSensor(add(t, 100, "MEG001", wave), 0.01, 0.02, 0.09);
  for (double& v : wave) v *= 1e7;
  placeElectrode(add(t, 302, "Fz", wave), 0.0, 0.05, 0.08);
  for (double& v : wave) v = 4;
  add(t, 600, "STI", wave)->backup2RawData();
  t.trialLabel = "run 1";
  t.storedValue1 = -5;
  t.trigMarkLabel = "Stim";
  t.trigMarkValue3 = 17;
  t.megLayout2D.xMax2D = 3.5;
  t.resampleOn = 1;
  t.resampleFactor = 2;
  // The trial takes over the reference units and the probes, so nothing here deletes them.
  t.commonRef = new CMtgUnit4CommonRefqv;
  t.commonRef->refName = "avg";
  t.commonRef->refDivisor = 3;
  t.commonRefApplied = 1;
  auto* unit = new CMtgUnit4IndividualRefqv;
  unit->input1Name = "Fz";
  unit->input1Id = 1;
  t.individualRefs.Add(unit);
  for (int i = 0; i < 2; ++i) {
    auto* probe = new CSeegProbeqv;
    probe->diameter = 0.5 + i;
    t.addSeegProbe(probe);
  }
}

struct TempFolder {
  testsupport::TempDir dir;
  CString file(const char* name) const { return dir.file(name); }
  // Entries of the folder other than the named file: temporaries left behind.
  size_t entries() const {
    // Every entry is counted, the saved file included, so a result of 1 after a save means that no
    // temporary file remained.
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++n;
    return n;
  }
};

// Saves a recorded trial of that many samples as folder/name; the bytes of the file.
std::vector<unsigned char> saveRecorded(CMeAcqTrialqv& t, const TempFolder& folder, const char* name, int samples) {
  // The trial stays filled for the caller, who can compare it with what is on disk.
  makeRecorded(t, samples);
  CString path = folder.file(name), chosen;
  EXPECT_EQ(t.saveTrialData4Acq(path, chosen), 1);
  return testsupport::readFileBytes(folder.dir.path() + "/" + name);
}

int failingRename(const char*, const char*) {
  // Sets errno as a failing system call would, so the saving code sees an ordinary input/output
  // error.
  errno = EIO;
  return -1;
}

// While alive, every rename of a written trial file fails.
struct RenameFails {
  // The function pointer is static and shared by every trial in the process. Restoring it in the
  // destructor keeps later tests working even when an ASSERT leaves the test early.
  RenameFails() { CMeAcqTrial09FileB::renameFunction = &failingRename; }
  ~RenameFails() { CMeAcqTrial09FileB::renameFunction = &::rename; }
};

}  // namespace

// Each expected value stands in the stored bytes, so a field read in the wrong order or width
// gives a wrong number here or further down.
TEST(AcqTrialArchive, ReadsTheFixtureFieldByField) {
  CMeAcqTrialqv t;
  // These fields are not part of the archive. They get unusual values first, so that a reader
  // which resets them is noticed.
  t.eegLayout2D.xMax2D = 9;
  t.eegLayoutDone = 1;
  t.megLayout2D.reservedValue = 6;
  t.acqMontageKind = 3;
  testsupport::MessageBoxRecorder boxes;
  ASSERT_EQ(load(t, fixture()), 1);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(t.storedValue1, 0x1122334455667788LL);
  EXPECT_EQ(t.goodTrial, 0);
  EXPECT_EQ(t.megLayoutDone, 1);
  EXPECT_EQ(t.storedInt1, -7);
  EXPECT_EQ(t.storedInt2, 9);
  EXPECT_EQ(t.trialLabel, CString("trial 3"));
  EXPECT_EQ(t.trialFilePath, CString("/data/rec/rec3.trla"));
  EXPECT_EQ(t.virtualTrial, 1);
  EXPECT_EQ(t.storedInt3, 77);
  EXPECT_EQ(t.storedValue2, -123456789012LL);
  const CContourMap2DInfo& l = t.megLayout2D;
  const double layout[] = {l.xMin3D, l.xMax3D, l.yMin3D, l.yMax3D, l.zMin3D, l.zMax3D,
                           l.xMin2D, l.xMax2D, l.yMin2D, l.yMax2D, l.projScale};
  const double expected[] = {-0.1, 0.1, -0.2, 0.2, -0.3, 0.3, 1.0, 2.0, 3.0, 4.0, 0.5};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(layout[i], expected[i]) << i;
  // What the file does not hold stays.
  EXPECT_EQ(l.reservedValue, 6);
  EXPECT_EQ(t.eegLayout2D.xMax2D, 9);
  EXPECT_EQ(t.eegLayoutDone, 1);
  EXPECT_EQ(t.acqMontageKind, 3);
  // Slots 1, 0, 1.
  EXPECT_EQ(t.currentChannel, 2);
  ASSERT_EQ(t.getTotalChannel(), 3);
  // Each slot has its own presence mark, so an absent channel stays as a null entry and the later
  // ones keep their indexes.
  ASSERT_NE(t.channels[0], nullptr);
  EXPECT_EQ(t.channels[1], nullptr);
  ASSERT_NE(t.channels[2], nullptr);
  EXPECT_EQ(t.channels[2]->showName, CString("AUX1"));
  EXPECT_EQ(t.channels[2]->totalSample, 4);
  EXPECT_EQ(t.trigMarkValue1, 4096);
  EXPECT_EQ(t.trigMarkValue2, 0.125);
  EXPECT_EQ(t.trigMarkInt, 12);
  EXPECT_EQ(t.trigMarkLabel, CString("Stim"));
  EXPECT_EQ(t.trigMarkValue3, -1);
  EXPECT_EQ(t.trigMarkValue4, 55);
  // The applied flag is stored apart from the unit itself, so it can be 1 while no unit exists.
  EXPECT_EQ(t.commonRefApplied, 1);
  EXPECT_EQ(t.commonRef, nullptr);
  EXPECT_EQ(t.individualRefs.GetSize(), 0);
  EXPECT_EQ(t.seegProbes.GetSize(), 0);
  EXPECT_EQ(t.currentSeegProbe, -1);  // no probes: the stored index stays
  EXPECT_EQ(t.resampleOn, 1);
  EXPECT_EQ(t.resampleFactor, 4);
}

// Loading and saving again must reproduce the bytes exactly; a swap made in both reader and writer
// would survive a plain round trip but not this.
TEST(AcqTrialArchive, WritesTheFixtureBytes) {
  CMeAcqTrialqv t;
  ASSERT_EQ(load(t, fixture()), 1);
  const std::vector<BYTE> written = store(t), expected = fixture();
  // The sizes are checked first, so the loop cannot run past either vector.
  ASSERT_EQ(written.size(), expected.size());
  for (size_t i = 0; i < written.size(); ++i) ASSERT_EQ(written[i], expected[i]) << "byte " << i;
}

TEST(AcqTrialArchive, RoundTripsTrialsOfEveryShape) {
  struct Case {
    const char* name;
    void (*make)(CMeAcqTrialqv&);
  };
  // The lambdas capture nothing, which lets them convert to the plain function pointer in the
  // struct.
  const Case cases[] = {
      {"MEG, EEG and trigger channels with montage and probes", [](CMeAcqTrialqv& t) { makeRecorded(t); }},
      {"an empty slot between channels",
       [](CMeAcqTrialqv& t) {
         makeRecorded(t);
         delete t.channels[1];
         // Nulled after the delete, so the trial's destructor does not free the channel twice.
         t.channels[1] = nullptr;
       }},
      {"no channel array but a stored count",
       [](CMeAcqTrialqv& t) {
         // The count is stored even when there is no array, so it must not be taken as proof that
         // channels can be indexed.
         t.channelCount = 4;
         t.currentChannel = 2;
       }},
      {"a default trial", [](CMeAcqTrialqv&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMeAcqTrialqv a;
    c.make(a);
    const std::vector<BYTE> bytes = store(a);
    CMeAcqTrialqv b;
    ASSERT_EQ(load(b, bytes), 1);
    // Comparing the whole archives also covers fields not checked one by one below.
    EXPECT_EQ(store(b), bytes);
    EXPECT_EQ(b.channelCount, a.channelCount);
    EXPECT_EQ(b.channels == nullptr, a.channels == nullptr);
    // Tests the array pointer first, because in one case the count is 4 while the array is null.
    for (int i = 0; a.channels && i < a.channelCount; ++i) {
      ASSERT_EQ(b.channels[i] == nullptr, a.channels[i] == nullptr) << i;
      if (!a.channels[i]) continue;
      EXPECT_EQ(b.channels[i]->showName, a.channels[i]->showName);
      EXPECT_EQ(b.channels[i]->geomType, a.channels[i]->geomType);
      ASSERT_EQ(b.channels[i]->totalSample, a.channels[i]->totalSample);
      for (LONGLONG k = 0; k < a.channels[i]->totalSample; ++k)
        EXPECT_EQ(b.channels[i]->dataWave[k], a.channels[i]->dataWave[k]);
    }
    EXPECT_EQ(b.commonRef == nullptr, a.commonRef == nullptr);
    if (a.commonRef) {
      EXPECT_EQ(b.commonRef->refName, a.commonRef->refName);
    }
    EXPECT_EQ(b.individualRefs.GetSize(), a.individualRefs.GetSize());
    EXPECT_EQ(b.seegProbes.GetSize(), a.seegProbes.GetSize());
  }
}

TEST(AcqTrialArchive, CurrentProbeIsBroughtInsideTheProbesRead) {
  struct Case {
    int probes, stored, expected;
  };
  // With five probes, 7 and 5 both come down to 4, the last index, and -3 goes up to 0. Without
  // probes no index would be valid, so 7 is kept as read.
  const Case cases[] = {{5, 7, 4}, {5, 5, 4}, {5, -3, 0}, {5, 2, 2}, {0, 7, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.probes << " probes, stored " << c.stored);
    CMeAcqTrialqv a;
    for (int i = 0; i < c.probes; ++i) a.seegProbes.Add(new CSeegProbeqv);
    a.currentSeegProbe = c.stored;
    CMeAcqTrialqv b;
    ASSERT_EQ(load(b, store(a)), 1);
    EXPECT_EQ(b.seegProbes.GetSize(), c.probes);
    EXPECT_EQ(b.currentSeegProbe, c.expected);
  }
}

// Owned objects are replaced rather than added to: the old channel dies exactly once, and old
// units and probes do not linger beside those of the file.
TEST(AcqTrialArchive, ReadingReplacesChannelsUnitsAndProbesAndKeepsTheRest) {
  CMeAcqTrialqv t;
  int deaths = 0;
  trialtest::watch(add(t, 420, "old"), deaths);
  t.commonRef = new CMtgUnit4CommonRefqv;
  t.seegProbes.Add(new CSeegProbeqv);
  t.individualRefs.Add(new CMtgUnit4IndividualRefqv);
  // The recording state is not stored, so loading must leave it at 3.
  t.recordState = 3;
  ASSERT_EQ(load(t, fixture()), 1);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(t.commonRef, nullptr);
  EXPECT_EQ(t.seegProbes.GetSize(), 0);
  EXPECT_EQ(t.individualRefs.GetSize(), 0);
  EXPECT_EQ(t.recordState, 3);
}

TEST(AcqTrialArchive, RefusesForeignTagsAndVersions) {
  struct Case {
    const char* tag;
    int version;
    const char* message;
  };
  // The tag differs in its last letter only. The two bad versions are one higher than the first
  // row's and zero, so a newer file is refused just like a nonsensical one.
  const Case cases[] = {{"MEACQTRIALQX", 20200727, "The opened file is not trial or corrupted!"},
                        {"MEACQTRIALQV", 20200728, "Wrong MeAcqTrial file format!!?"},
                        {"MEACQTRIALQV", 0, "Wrong MeAcqTrial file format!!?"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<BYTE> bytes = fixture();
    const std::u16string tag(c.tag, c.tag + std::strlen(c.tag));
    // The tag starts after a 4-byte string prefix and takes 12 UTF-16 characters, 24 bytes, which
    // puts the version at 4 + 24 = 28.
    std::memcpy(bytes.data() + 4, tag.data(), 24);
    std::memcpy(bytes.data() + 28, &c.version, 4);
    CMeAcqTrialqv t;
    makeRecorded(t);
    // The stored bytes serve as a snapshot; a refusal must leave them identical.
    const std::vector<BYTE> before = store(t);
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(load(t, bytes), 0);
    EXPECT_EQ(boxes.last(), CString(c.message));
    EXPECT_EQ(store(t), before);
  }
}

// The reader may not touch the trial until all bytes have been read, as a cut can fall within any
// field.
TEST(AcqTrialArchive, EveryTruncationLeavesTheTrialUnchanged) {
  CMeAcqTrialqv source;
  makeRecorded(source, 3);
  const std::vector<BYTE> full = store(source);
  CMeAcqTrialqv t;
  // Sample count and label differ from the source, so anything taken over from the cut bytes would
  // show.
  makeRecorded(t, 2);
  t.trialLabel = "kept";
  const std::vector<BYTE> before = store(t);
  testsupport::MessageBoxRecorder boxes;
  for (size_t n = 0; n < full.size(); ++n) {
    const std::vector<BYTE> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
    // Both 0 and -1 are accepted, since the place of the cut decides whether the reader refuses or
    // the archive throws.
    ASSERT_LE(load(t, cut), 0) << n;
    ASSERT_EQ(store(t), before) << n;
  }
}

// A count past the file's bytes raises the archive's end of file before anything is allocated
// for it, as a cut file does; a negative list count reads as no entries.
TEST(AcqTrialArchive, CountsPastTheFileRaiseTheArchiveException) {
  // Offsets in a default trial's bytes: tag, version, basic section with two empty strings.
  const size_t basic = 4 + 24 + 4;
  // The sum is 184, the start of the channel section; the final 88 bytes are the eleven doubles of
  // the layout. A field added to the basic section shifts this offset and has to be added here
  // too.
  const size_t channels = basic + 8 + 4 + 4 + 16 + 4 + 4 + 4 + 4 + 4 + 4 + 8 + 88;  // empty strings: 4 bytes
  CMeAcqTrialqv empty;
  const std::vector<BYTE> bytes = store(empty);
  struct Case {
    const char* name;
    int count;
    int flag;
    int result;
    const char* message;  // null: none
  };
  const char* corrupted = "The opened file is not trial or corrupted!";
  // The array flag decides the outcome. With an array, an impossible count raises the archive
  // exception, which gives -1 and no message; without one, a negative count is refused with 0 and
  // a message.
  const Case cases[] = {{"a billion channels", 1 << 30, 1, -1, nullptr},
                        {"an array of a negative channel count", -2, 1, -1, nullptr},
                        {"a negative count without an array", -2, 0, 0, corrupted}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<BYTE> b = bytes;
    // The count lies at 184 + 4 = 188 and the array flag at 192.
    std::memcpy(b.data() + channels + 4, &c.count, 4);
    std::memcpy(b.data() + channels + 8, &c.flag, 4);
    CMeAcqTrialqv t;
    makeRecorded(t);
    const std::vector<BYTE> before = store(t);
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(load(t, b), c.result);
    if (c.message) {
      EXPECT_EQ(boxes.last(), CString(c.message));
    } else {
      EXPECT_EQ(boxes.count(), 0u);
    }
    EXPECT_EQ(store(t), before);
  }
  // The probe and individual-reference counts sit at the end: resample (12 bytes), the probe
  // count before them, the unit count before the probe index.
  const size_t probeCount = bytes.size() - 12 - 4;
  // The unit count is eight bytes wide and the probe index four, so it starts 28 bytes before the
  // end.
  const size_t unitCount = probeCount - 4 - 8;
  struct Tail {
    const char* name;
    size_t at;
    long long value;
    size_t width;
    int result;
  };
  const Tail tails[] = {{"a huge probe count", probeCount, 1 << 29, 4, -1},
                        {"a negative probe count", probeCount, -1, 4, 1},
                        {"a huge unit count", unitCount, 1LL << 40, 8, -1},
                        {"a negative unit count", unitCount, -1, 8, 1}};
  for (const Tail& c : tails) {
    SCOPED_TRACE(c.name);
    std::vector<BYTE> b = bytes;
    // Copies only the field's own width, which for the 4-byte counts relies on the low bytes of
    // the value coming first.
    std::memcpy(b.data() + c.at, &c.value, c.width);
    CMeAcqTrialqv t;
    // One existing probe tells a completed load, which removes it, from one that raised, which
    // leaves it.
    t.addSeegProbe(new CSeegProbeqv);
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(load(t, b), c.result);
    EXPECT_EQ(boxes.count(), 0u);
    // A file that is read replaces the probes; one that raised leaves them.
    EXPECT_EQ(t.seegProbes.GetSize(), c.result == 1 ? 0 : 1);
    EXPECT_EQ(t.individualRefs.GetSize(), 0);
  }
}

TEST(AcqTrialFile, SavesAndOpensThroughTheFile) {
  TempFolder folder;
  CMeAcqTrialqv a;
  makeRecorded(a);
  // The folder starts out filled to show that a save without a file dialog clears it.
  CString path = folder.file("rec0.trla"), chosenFolder = "stale";
  testsupport::MessageBoxRecorder boxes;
  ASSERT_EQ(a.saveTrialData4Acq(path, chosenFolder), 1);
  EXPECT_EQ(path, folder.file("rec0.trla"));
  EXPECT_TRUE(chosenFolder.IsEmpty());
  EXPECT_EQ(a.trialFilePath, path);
  // The saved file is the only entry, so the temporary one was renamed and not left behind.
  EXPECT_EQ(folder.entries(), 1u);
  CMeAcqTrialqv b;
  ASSERT_EQ(b.openTrialData4Acq(path), 1);
  EXPECT_EQ(b.trialFilePath, path);
  // The path is among the stored fields, so this also shows that it was set in the trial before
  // the bytes were written.
  EXPECT_EQ(store(b), store(a));
  CMeAcqTrialqv c;
  ASSERT_EQ(c.openTrialAcq(path, CString("unused")), 1);
  EXPECT_EQ(store(c), store(a));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(AcqTrialFile, AFailedRenameLeavesTheOldFileIntact) {
  // As when the program is killed between the write and the rename.
  TempFolder folder;
  CMeAcqTrialqv old;
  // The old file holds two samples per channel and the new trial nine, so even a partial overwrite
  // would change the bytes.
  const std::vector<unsigned char> oldBytes = saveRecorded(old, folder, "rec1.trla", 2);
  CString path = folder.file("rec1.trla"), chosen;
  CMeAcqTrialqv next;
  makeRecorded(next, 9);
  next.trialFilePath = "before";
  testsupport::MessageBoxRecorder boxes;
  // Stays in force to the end of the test and so covers both the interactive save and the quiet
  // write.
  RenameFails fails;
  EXPECT_EQ(next.saveTrialData4Acq(path, chosen), 0);
  EXPECT_EQ(boxes.last(), CString("Save trail data error!"));
  EXPECT_EQ(boxes.count(), 1u);  // a write failure offers no other file
  EXPECT_EQ(testsupport::readFileBytes(folder.dir.path() + "/rec1.trla"), oldBytes);
  EXPECT_EQ(folder.entries(), 1u);  // no temporary file left
  // The trial takes the new path only after a successful save; otherwise it would point to a file
  // that does not hold its data.
  EXPECT_EQ(next.trialFilePath, CString("before"));
  // The quiet write of the recorder reports the same failure without a message.
  boxes.clear();
  CFileException error;
  // The return values differ: a failure is -1 here but 0 from the interactive save.
  EXPECT_EQ(next.writeTrialFile(path, error), -1);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(testsupport::readFileBytes(folder.dir.path() + "/rec1.trla"), oldBytes);
  EXPECT_EQ(folder.entries(), 1u);
}

TEST(AcqTrialFile, AFileThatCannotBeCreatedOffersANewOne) {
  TempFolder folder;
  // The parent folders do not exist, so creation fails before any data is written. That is the
  // only kind of failure that leads to the question about a new file.
  const CString missing = folder.file("no/such/rec2.trla");
  struct Case {
    const char* name;
    int answer;
    bool choose;
    int result;
  };
  const Case cases[] = {
      {"No", IDNO, false, 0}, {"Yes, then cancel", IDYES, false, 0}, {"Yes, then a file", IDYES, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMeAcqTrialqv t;
    makeRecorded(t);
    CString path = missing, chosenFolder;
    testsupport::MessageBoxRecorder boxes;
    // Answers are used in order: the first closes the error message, the second replies to the
    // question.
    boxes.answer(IDOK);
    boxes.answer(c.answer);
    testsupport::FileDialogScript dialogs;
    if (c.choose) {
      dialogs.choose(folder.file("new.trla"));
    } else {
      dialogs.cancel();
    }
    EXPECT_EQ(t.saveTrialData4Acq(path, chosenFolder), c.result);
    ASSERT_EQ(boxes.count(), 2u);
    CString question;
    question.Format("File save error:%s %d, would you like to save as a new file?", missing,
                    static_cast<int>(CFileException::fileNotFound));
    EXPECT_EQ(boxes.texts()[1], question);
    // The low four bits of a message box type hold its button set; masking drops icon and
    // default-button flags.
    EXPECT_EQ(boxes.types()[1] & 0xF, static_cast<UINT>(MB_YESNO));
    if (c.answer == IDNO) {
      // After a No the scripted dialog must remain unused.
      EXPECT_TRUE(dialogs.requests().empty());
      continue;
    }
    ASSERT_EQ(dialogs.requests().size(), 1u);
    const FileDialogRequest& r = dialogs.requests()[0];
    EXPECT_FALSE(r.open);
    EXPECT_EQ(r.filter, CString("Trial acquired files (*.trla)|*.trla|All Files (*.*)|*.*||"));
    // The suggestion is the old file's name without folder and extension.
    EXPECT_EQ(r.fileName, CString("rec2"));
    EXPECT_EQ(r.flags & OFN_OVERWRITEPROMPT, 0u);
    if (!c.choose) {
      // A cancelled dialog leaves the caller's path as it was.
      EXPECT_EQ(path, missing);
      continue;
    }
    EXPECT_EQ(path, folder.file("new.trla"));
    EXPECT_EQ(t.trialFilePath, path);
    // The folder is filled only when the user has picked a file, which lets the caller tell the
    // two kinds of save apart.
    EXPECT_FALSE(chosenFolder.IsEmpty());
    CMeAcqTrialqv back;
    EXPECT_EQ(back.openTrialData4Acq(path), 1);
  }
}

TEST(AcqTrialFile, GenericSaveLocatesTheFileFirst) {
  TempFolder folder;
  CMeAcqTrialqv t;
  makeRecorded(t);
  // This file must exist before the search, which only finds files that are already there.
  CString first = folder.file("a.trl"), unused;
  ASSERT_EQ(t.saveTrialData4Acq(first, unused), 1);
  // The stored path names another folder; the file is found beside the hint.
  CString path = "/elsewhere/a.trl";
  t.trialLabel = "second";
  // The hint is a file path of which only the folder counts: b.mega need not exist. The name a.trl
  // is taken from the stored path and looked up beside it.
  ASSERT_EQ(t.saveTrialData(path, nullptr, folder.file("b.mega"), false), 1);
  // The path is passed by reference and now names the file that was really written.
  EXPECT_EQ(path, first);
  CMeAcqTrialqv back;
  ASSERT_EQ(back.openTrialData4Acq(first), 1);
  // The new label proves that the found file was overwritten.
  EXPECT_EQ(back.trialLabel, CString("second"));
}

TEST(AcqTrialFile, GenericSaveOffersANewTrlFile) {
  TempFolder folder;
  CMeAcqTrialqv t;
  makeRecorded(t);
  // Not found anywhere: the search gives an empty path, which cannot be created.
  CString path = "/nowhere/a.trl";
  testsupport::MessageBoxRecorder boxes;
  // One answer closes the error message, the next accepts the offer of another file.
  boxes.answer(IDOK);
  boxes.answer(IDYES);
  testsupport::FileDialogScript dialogs;
  dialogs.choose(folder.file("chosen.trl"));
  ASSERT_EQ(t.saveTrialData(path, nullptr, CString(), false), 1);
  EXPECT_EQ(path, folder.file("chosen.trl"));
  ASSERT_EQ(dialogs.requests().size(), 1u);
  // This save offers *.trl, whereas the acquisition's own save offers *.trla.
  EXPECT_EQ(dialogs.requests()[0].filter, CString("MEG trial files (*.trl)|*.trl|All Files (*.*)|*.*||"));
  // With the search left out, the path is written as given.
  CString direct = folder.file("direct.trl");
  // The last argument, true, turns the search off; with it on, a file that does not exist yet
  // could not be found and the path would come back empty.
  EXPECT_EQ(t.saveTrialData(direct, nullptr, CString(), true), 1);
  CMeAcqTrialqv back;
  EXPECT_EQ(back.openTrialData4Acq(direct), 1);
}

TEST(AcqTrialFile, OpeningRefusesWithoutChangingTheTrial) {
  TempFolder folder;
  CMeAcqTrialqv good;
  std::vector<unsigned char> bytes = saveRecorded(good, folder, "full.trla", 4);
  // Half the bytes give a file that opens normally and ends in the middle of the data.
  bytes.resize(bytes.size() / 2);
  testsupport::writeFileBytes(folder.dir.path() + "/half.trla", bytes);
  // A folder whose name looks like a trial file is turned down without a message.
  fs::create_directory(folder.dir.path() + "/dir.trla");
  struct Case {
    const char* name;
    CString path;
    const char* message;  // null: no message
  };
  // An empty message text stands for at least one message of any wording, as opposed to null,
  // which demands silence.
  const Case cases[] = {{"empty path", CString(), "Trial path is empty!?"},
                        {"a folder", folder.file("dir.trla"), nullptr},
                        {"a missing file", folder.file("none.trla"), ""},
                        {"a truncated file", folder.file("half.trla"), ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMeAcqTrialqv t;
    makeRecorded(t, 2);
    // The path is part of the stored bytes, so the comparison at the end also covers it.
    t.trialFilePath = "kept";
    const std::vector<BYTE> before = store(t);
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(t.openTrialData4Acq(c.path), 0);
    if (!c.message) {
      EXPECT_EQ(boxes.count(), 0u);
    } else if (*c.message) {
      EXPECT_EQ(boxes.last(), CString(c.message));
    } else {
      EXPECT_GE(boxes.count(), 1u);
    }
    EXPECT_EQ(store(t), before);
  }
}

TEST(AcqTrialFile, LocksKeepReaderAndWriterApart) {
  TempFolder folder;
  CMeAcqTrialqv t;
  makeRecorded(t);
  CString path = folder.file("locked.trla"), unused;
  ASSERT_EQ(t.saveTrialData4Acq(path, unused), 1);
  const std::string native = folder.dir.path() + "/locked.trla";
  // A lock taken with flock belongs to the open file description, so this separate descriptor
  // conflicts with the trial's own access even within one process.
  const int fd = ::open(native.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  {
    // Another writer holds the file: it is not read half-written.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    testsupport::MessageBoxRecorder boxes;
    CMeAcqTrialqv reader;
    EXPECT_EQ(reader.openTrialData4Acq(path), 0);
  }
  {
    // A reader holds the file: the writer is refused and asks for another file.
    ASSERT_EQ(::flock(fd, LOCK_SH), 0);
    testsupport::MessageBoxRecorder boxes(IDNO);
    EXPECT_EQ(t.saveTrialData4Acq(path, unused), 0);
    // The first box reports the error and the second offers a new file, which the default answer
    // of No declines.
    ASSERT_EQ(boxes.count(), 2u);
  }
  ::close(fd);
}

TEST(AcqTrialPaths, NamesFoldersAndTitles) {
  struct Case {
    const char* path;
    const char* name;
    const char* folder;
  };
  // Both slash styles count as separators, and the folder keeps its trailing one. A path without a
  // separator gives neither name nor folder, which is why the search below cannot use bare names.
  const Case cases[] = {{"C:\\rec\\a.trla", "a.trla", "C:\\rec\\"},
                        {"/data/rec/b.trl", "b.trl", "/data/rec/"},
                        {"bare.trla", "", ""},
                        {"/data/rec/", "", "/data/rec/"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(CMeAcqTrialqv::filePath2FileName(c.path), CString(c.name));
    EXPECT_EQ(CMeAcqTrialqv::filePath2FileDirectory(c.path), CString(c.folder));
  }
  // Only the part after the last dot is removed, so "a.b.trla" gives "a.b".
  EXPECT_EQ(CMeAcqTrialqv::fileName2FileTitle("a.b.trla"), CString("a.b"));
  EXPECT_EQ(CMeAcqTrialqv::fileName2FileTitle("noext"), CString("noext"));
}

TEST(AcqTrialPaths, SearchesBesideTheDocumentTheHintAndThePath) {
  TempFolder docFolder, hintFolder;
  // t.trl exists in both folders and only.trl just beside the hint, so each result reveals where
  // the search stopped: first beside the document, then beside the hint, last at the path itself.
  testsupport::writeFileBytes(docFolder.dir.path() + "/t.trl", {1});
  testsupport::writeFileBytes(hintFolder.dir.path() + "/t.trl", {1});
  testsupport::writeFileBytes(hintFolder.dir.path() + "/only.trl", {1});
  CDocument document;
  // Only the folder of this path matters; set.mega is never created.
  document.SetPathName(docFolder.file("set.mega"));
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(CMeAcqTrialqv::findFile4FilePath("C:\\old\\t.trl", &document, hintFolder.file("x"), false),
            docFolder.file("t.trl"));
  EXPECT_EQ(CMeAcqTrialqv::findFile4FilePath("C:\\old\\t.trl", nullptr, hintFolder.file("x"), false),
            hintFolder.file("t.trl"));
  EXPECT_EQ(CMeAcqTrialqv::findFile4FilePath("C:\\old\\only.trl", &document, hintFolder.file("x"), false),
            hintFolder.file("only.trl"));
  EXPECT_EQ(CMeAcqTrialqv::findFile4FilePath(hintFolder.file("only.trl"), nullptr, CString(), false),
            hintFolder.file("only.trl"));
  EXPECT_TRUE(CMeAcqTrialqv::findFile4FilePath("/nowhere/z.trl", &document, CString(), false).IsEmpty());
  // A bare name has no file name, so nothing beside the document or the hint is a candidate.
  EXPECT_TRUE(CMeAcqTrialqv::findFile4FilePath("only.trl", &document, hintFolder.file("x"), false).IsEmpty());
  EXPECT_TRUE(CMeAcqTrialqv::findFile4FilePath("t.trl", &document, CString(), false).IsEmpty());
  // The path itself may hold wild cards.
  CString match;
  // The match comes back as a full path through the second argument, so the caller can open it
  // directly.
  EXPECT_EQ(CMeAcqTrialqv::findFile(hintFolder.file("on*.tr?"), match), 1);
  EXPECT_EQ(match, hintFolder.file("only.trl"));
  EXPECT_EQ(boxes.count(), 0u);
  // Never in the process's current folder, which a save moves: a same-named trial of another
  // recording there, named by a stored path or by a bare or relative name, is not this trial's.
  {
    const std::filesystem::path before = std::filesystem::current_path();
    // The current folder belongs to the whole process, so the results are collected first and the
    // folder is restored before any check.
    std::filesystem::current_path(hintFolder.dir.path());
    const char* stored[] = {"C:\\old\\only.trl", "only.trl", "./only.trl"};
    std::vector<CString> found;
    for (const char* path : stored) found.push_back(CMeAcqTrialqv::findFile4FilePath(path, nullptr, CString(), false));
    std::filesystem::current_path(before);
    for (size_t i = 0; i < found.size(); ++i) EXPECT_TRUE(found[i].IsEmpty()) << stored[i] << " -> " << found[i].toUtf8();
  }

  // Asked: No, then Yes with a chosen file.
  boxes.answer(IDNO);
  EXPECT_TRUE(CMeAcqTrialqv::findFile4FilePath("/nowhere/z.trl", nullptr, CString(), true).IsEmpty());
  EXPECT_EQ(boxes.last(), CString("Would like to find the file/nowhere/z.trl"));
  boxes.answer(IDYES);
  testsupport::FileDialogScript dialogs;
  dialogs.choose(hintFolder.file("only.trl"));
  EXPECT_EQ(CMeAcqTrialqv::findFile4FilePath("/nowhere/z.trl", nullptr, CString(), true), hintFolder.file("only.trl"));
  ASSERT_EQ(dialogs.requests().size(), 1u);
  EXPECT_TRUE(dialogs.requests()[0].open);
  EXPECT_EQ(dialogs.requests()[0].filter, CString("MEG trial files (*.trl)|*.trl|All Files (*.*)|*.*||"));
  // The dialog must insist on an existing file, because the chosen path is returned as the one
  // found.
  EXPECT_NE(dialogs.requests()[0].flags & OFN_FILEMUSTEXIST, 0u);
}

TEST(AcqTrialExport, WritesTheChosenChannelAndTheNames) {
  CMeAcqTrialqv t;
  CMemFile none;
  // Without channels both exports return 0 instead of failing on the missing array.
  EXPECT_EQ(t.exportMEGData2TxtFile(none, -1, 0, 0, 0), 0);
  EXPECT_EQ(t.exportSnsrInf2TxtFile(none), 0);
  makeRecorded(t);
  delete t.channels[1];
  // Leaves a gap between the MEG and the trigger channel for the exports to deal with.
  t.channels[1] = nullptr;
  CMemFile names;
  // The result is the number of names written, so the empty slot is not counted.
  EXPECT_EQ(t.exportSnsrInf2TxtFile(names), 2);
  const std::u16string expected = u"MEG001 \nSTI \n";
  // The text is UTF-16, two bytes per character, with no byte order mark in front.
  ASSERT_EQ(names.GetData().size(), expected.size() * 2);
  EXPECT_EQ(std::memcmp(names.GetData().data(), expected.data(), expected.size() * 2), 0);
  CMemFile empty;
  EXPECT_EQ(t.exportMEGData2TxtFile(empty, 1, 0, 3, 0), 0);  // an empty entry
  CMemFile clamped, last;
  // Index 99 is clamped to the last channel, 2, so the output must equal that channel's own export
  // made next.
  EXPECT_EQ(t.exportMEGData2TxtFile(clamped, 99, 0, 3, 0), 1);
  t.channels[2]->exportMEGData2TxtFile(last, 0, 3, 0);
  EXPECT_EQ(clamped.GetData(), last.GetData());
}
