// Tests of the acquired-trial archive "MEACQTRIALQV" and of acquired-trial files.
#include "dataset/trial/MDTrial9FileBRecord.h"

#include "dataset/trial/tests/TrialBytes.h"

#include "afx/Exception.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "outside/me_ica_data/FaceIca.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace trialtest;

namespace {

std::vector<CString> texts(std::initializer_list<const char*> list) {
  std::vector<CString> out;
  for (const char* t : list) out.emplace_back(t);
  return out;
}

// Runs the bytes through serializeAcq on a loading archive and gives back its result. An archive
// exception passes through to the caller, which the truncation loop relies on. When remaining is
// given it receives the count of unread bytes, so a reader that stops too early shows up even if
// it returns 1.
int load(CMDTrialqv& t, const std::vector<BYTE>& bytes, ULONGLONG* remaining = nullptr) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return t.serializeAcq(ar); }, remaining);
}

// Section layout: current channel 1, count 2, then a flag that the array is present. After that
// comes a present flag of 1 before each channel record. The records are passed in ready made, so a
// test can put a record of the wrong kind into an otherwise valid section.
Bytes channels(const Bytes& a, const Bytes& b) { return Bytes().i32(1).i32(2).i32(1).i32(1).append(a).i32(1).append(b); }

// The acquired-trial record, built by hand: sections 1, 2 (acquired channel records), 5, 6, 11,
// 13 and the tail.
Bytes acqFixture(int version = 20200727, const char* tag = "MEACQTRIALQV") {
  Bytes f;
  f.str(tag).i32(version).append(basicSection());
  f.append(channels(acqChannelRecord(channelA()), acqChannelRecord(channelB())));
  f.append(trigMarkSection()).append(headLocationRecord("new")).append(montageSection());
  // The closing numbers are the current probe -1 and the probe count 0, then the tail: averaged 1
  // as an int and the step 4 as a 64-bit value. Writing the step as an int would shorten the
  // record by four bytes and fail the byte comparison.
  f.i32(-1).i32(0).i32(1).i64(4);
  return f;
}

// Sets up in memory the trial that acqFixture spells out in bytes. The store test compares the two
// byte for byte, so a value changed here must change there and in expectAcq as well.
void buildAcq(CMDTrialqv& t) {
  basicValues(t);
  setChannels(t, {makeChannel(channelA()), makeChannel(channelB())}, 1);
  trigMarkValues(t);
  t.getTrialHeadLocat()->localizeLabel = "new";
  montageValues(t);
  t.setSeegProbeCrntID(-1);
  t.setResampling({1, 4});
}

// A trial holding other values in the sections of the acquired archive, and results that
// archive does not hold.
void fillOther(CMDTrialqv& t) {
  // One channel with current 0, against two channels with current 1 in the fixture: after a load
  // both the count and the current index show whether the section was replaced.
  setChannels(t, {makeChannel({"old", "", "", 1, 0, {1}})}, 0);
  {
    CTrialIdentity identity = t.getTrialIdentity();
    identity.name = "old";
    identity.filePath = "/old.trla";
    t.setTrialIdentity(identity);
  }
  {
    CTrialTrigMark mark = t.getTrigMark();
    mark.sourceName = "oldMark";
    t.setTrigMark(mark);
  }
  t.getTrialHeadLocat()->localizeLabel = "old";
  {
    CMontageApplied applied = t.getMontageApplied();
    applied.commonRef = 5;
    t.setMontageApplied(applied);
  }
  // The fixture stores no probes, so this one must be gone after a successful load and still be
  // there after a refused one. The trial takes the probe over; nothing here deletes it.
  t.addSeegProbe(new CSeegProbeqv);
  {
    CTrialResampling resampling = t.getResampling();
    resampling.step = 9;
    t.setResampling(resampling);
  }
  // These three results have no section in the acquired archive. A load must pass them by, which
  // the first test checks through the two pointers and the value 91.
  t.getSpctmTrial(true, 1);
  t.getFaceIca(1);
  t.getTrialWaveResults()->trialValue1 = 91;
}

// Checks the values set by fillOther in the sections the archive does hold. A failed ASSERT leaves
// only this helper: it keeps the channel name from being read when the count is wrong, but the
// calling test goes on.
void expectOld(CMDTrialqv& t) {
  EXPECT_EQ(t.getTrialName(), CString("old"));
  EXPECT_EQ(t.getTrialPath(), CString("/old.trla"));
  ASSERT_EQ(t.getTotalChannel(), 1);
  EXPECT_EQ(t.getChannelName(0), CString("old"));
  EXPECT_EQ(t.getTrigMark().sourceName, CString("oldMark"));
  EXPECT_EQ(t.getTrialHeadLocat()->localizeLabel, CString("old"));
  EXPECT_EQ(t.getMontageApplied().commonRef, 5);
  EXPECT_EQ(t.getTotalSeegProbe(), 1);
  EXPECT_EQ(t.getResampling().step, 9);
}

void expectAcq(CMDTrialqv& t) {
  EXPECT_EQ(t.getTrialName(), CString("Trial7"));
  EXPECT_EQ(t.getTrialIdentity().index, 7);
  EXPECT_EQ(t.getSensorLayout().megExtent.projScale, 4.0);
  ASSERT_EQ(t.getTotalChannel(), 2);
  EXPECT_EQ(t.getChannelArray().current(), 1);
  EXPECT_EQ(t.getChannel(0)->recordedName, CString("MLC11-1609"));
  EXPECT_EQ(t.getChannel(1)->channelType, 302);
  EXPECT_EQ(samplesOf(t.getChannel(1)), (std::vector<double>{7, 8, 9}));
  EXPECT_EQ(t.getTrigMark().value1, 5000);
  EXPECT_EQ(t.getTrigMark().sourceName, CString("Stim"));
  EXPECT_EQ(t.getTrigMark().value5, 6);
  EXPECT_EQ(t.getTrialHeadLocat()->localizeLabel, CString("new"));
  EXPECT_EQ(t.getMontageApplied().commonRef, 1);
  ASSERT_NE(t.getMontageCr(), nullptr);
  EXPECT_EQ(t.getMontageCr()->refName, CString("CAR"));
  EXPECT_EQ(t.getMontageIrCount(), 1);
  // The trial had one probe before the load, so a count of 0 shows that the old list was emptied
  // and not merely added to.
  EXPECT_EQ(t.getTotalSeegProbe(), 0);
  EXPECT_EQ(t.getSeegProbeList().current, -1);
  EXPECT_EQ(t.getResampling().averaged, 1);
  EXPECT_EQ(t.getResampling().step, 4);
}

}  // namespace

TEST(CMDTrial9FileBRecord, LoadsTheRecordAndKeepsWhatItDoesNotHold) {
  testsupport::MessageBoxRecorder box;
  CMDTrialqv t;
  fillOther(t);
  // Both pointers are taken before the load and compared after it. Equal addresses show that the
  // trial kept the same result objects, which equal contents alone would not prove.
  CSpctmTrialqv* spectrum = t.getSpctmTrial(false, 1);
  CFaceIcaqv* ica = static_cast<CFaceIcaqv*>(t.getFaceIca(0));
  // Starts at a value the check cannot accept, so the 0 expected below must have been written by
  // the load.
  ULONGLONG remaining = 99;
  ASSERT_EQ(load(t, acqFixture().b, &remaining), 1);
  EXPECT_EQ(remaining, 0u);
  EXPECT_TRUE(box.texts().empty());
  expectAcq(t);
  EXPECT_EQ(t.getSpctmTrial(false, 1), spectrum);
  EXPECT_EQ(static_cast<CFaceIcaqv*>(t.getFaceIca(0)), ica);
  EXPECT_EQ(t.getTrialWaveResults()->trialValue1, 91);
}

TEST(CMDTrial9FileBRecord, StoresTheRecordByteForByte) {
  testsupport::MessageBoxRecorder box;
  CMDTrialqv t;
  buildAcq(t);
  // Results the acquired archive does not hold are not written.
  t.getSpctmTrial(true, 0);
  t.getTrialWaveResults()->trialValue1 = 3;
  int result = 0;
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return t.serializeAcq(ar); }, &result), acqFixture().b);
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(box.texts().empty());
}

TEST(CMDTrial9FileBRecord, RefusedRecordsLeaveTheTrialUnchanged) {
  // The first channel is a valid acquired record and the second is in the form the trial archive
  // uses. The reader therefore fails after it has already read one channel, which is when a
  // half-replaced channel list could show.
  Bytes badChannel = channels(acqChannelRecord(channelA()), channelRecord(channelB()));
  Bytes withBadChannel;
  withBadChannel.str("MEACQTRIALQV").i32(20200727).append(basicSection()).append(badChannel);
  // The first two cases cross the two archives: the tag of the trial archive with the acquired
  // version, then the acquired tag with the version of the trial archive. Neither half of the
  // header is enough by itself.
  const struct {
    const char* what;
    Bytes file;
    std::vector<CString> messages;
  } cases[] = {
      {"trial archive tag", acqFixture(20200727, "MEGTRIALQV"), texts({"The opened file is not trial or corrupted!"})},
      {"version of the trial archive", acqFixture(20190730), texts({"Wrong MeAcqTrial file format!!?"})},
      // A section that fails shows only its own message.
      {"channel in the trial's channel record", withBadChannel,
       texts({"The opened file is not channel file or corrupted!"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MessageBoxRecorder box;
    CMDTrialqv t;
    fillOther(t);
    EXPECT_EQ(load(t, c.file.b), 0);
    EXPECT_EQ(box.texts(), c.messages);
    expectOld(t);
  }
  const Bytes whole = acqFixture();
  // Tries each proper prefix, from no bytes up to one byte short of the whole record. A cut may
  // end in a result of 0 or in an archive exception; both count as refusal, and the start value -1
  // makes sure that one of them happened.
  for (size_t n = 0; n < whole.b.size(); ++n) {
    SCOPED_TRACE(n);
    testsupport::MessageBoxRecorder box;
    CMDTrialqv t;
    fillOther(t);
    int result = -1;
    try {
      result = load(t, whole.cut(n).b);
    } catch (const CArchiveException&) {
      result = 0;
    }
    EXPECT_EQ(result, 0);
    expectOld(t);
  }
}

TEST(CMDTrial9FileBRecord, SavedFileOpensBackAndOnlyAsAcquiredTrial) {
  testsupport::MessageBoxRecorder box;
  testsupport::TempDir dir;
  CMDTrialqv t;
  buildAcq(t);
  CString path = dir.file("r1.trla");
  // The folder starts non-empty because saving at the given path must clear it. It is filled only
  // when the file went to a place the user picked, as the test of saving to a new file shows.
  CString folder("stale");
  ASSERT_EQ(t.saveTrialAcq(path, folder), 1);
  EXPECT_TRUE(folder.IsEmpty());
  EXPECT_EQ(path, dir.file("r1.trla"));
  EXPECT_EQ(t.getTrialPath(), path);

  CMDTrialqv back;
  fillOther(back);
  CString reference;
  CString third;
  ASSERT_EQ(back.openTrialAcq(path, reference, third), 1);
  EXPECT_EQ(back.getTrialPath(), path);
  EXPECT_EQ(back.getTotalChannel(), 2);
  EXPECT_TRUE(box.texts().empty());

  // The two kinds of trial file are not mixed up.
  CMDTrialqv other;
  fillOther(other);
  // Two messages are expected in order: the archive reader rejects the tag, then the opening
  // method reports that the file could not be opened. The box is cleared afterwards so that the
  // second direction is compared with its own messages alone.
  EXPECT_EQ(other.openTrialData(path, nullptr, CString()), 0);
  EXPECT_EQ(box.texts(), texts({"The opened file is not trial or corrupted!", "Open trail data error!"}));
  expectOld(other);
  box.clear();
  CString trl = dir.file("t1.trl");
  ASSERT_EQ(back.saveTrialData(trl, nullptr, CString(), true), 1);
  EXPECT_EQ(other.openTrialAcq(trl, reference, third), 0);
  EXPECT_EQ(box.texts(), texts({"The opened file is not trial or corrupted!", "Open trail data error!"}));
  expectOld(other);
}

TEST(CMDTrial9FileBRecord, FileSearch) {
  testsupport::TempDir dir;
  std::filesystem::create_directory(dir.path() + "/data");
  CMDTrialqv saved;
  buildAcq(saved);
  CString where = dir.file("data/r1.trla");
  CString folder;
  {
    testsupport::MessageBoxRecorder box;
    ASSERT_EQ(saved.saveTrialAcq(where, folder), 1);
  }
  {
    SCOPED_TRACE("in the folder of the reference path, without asking");
    testsupport::MessageBoxRecorder box;
    CMDTrialqv t;
    CString path("D:\\recording\\r1.trla");
    // Nothing named "study" exists in the folder. Only the folder part of the reference counts,
    // and the name r1.trla comes from the stored Windows path.
    CString reference = dir.file("data/study");
    CString third;
    ASSERT_EQ(t.openTrialAcq(path, reference, third), 1);
    EXPECT_EQ(t.getTrialPath(), where);
    EXPECT_TRUE(box.texts().empty());
  }
  {
    SCOPED_TRACE("never in the working folder");
    testsupport::MessageBoxRecorder box;
    box.answer(IDNO);  // not looking for it elsewhere
    char previous[512];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    // The working folder now holds a real r1.trla, so a look-up by bare name would find it. The
    // folder belongs to the whole process, so the result is kept in a variable and the old folder
    // restored before that result is checked.
    ASSERT_EQ(::chdir((dir.path() + "/data").c_str()), 0);
    CMDTrialqv t;
    CString path("D:\\recording\\r1.trla");
    CString reference("study");  // no folder: the bare name is not looked up
    CString third;
    const int result = t.openTrialAcq(path, reference, third);
    ASSERT_EQ(::chdir(previous), 0);
    EXPECT_EQ(result, 0);
    ASSERT_EQ(box.count(), 1u);
    // The name is joined to the words without a space, giving "filer1.trla". With no file name the
    // same text reads "Find trial file ?", as the next test expects.
    EXPECT_EQ(box.texts()[0], CString("Find trial filer1.trla ?"));
  }
  {
    SCOPED_TRACE("nowhere: the user is asked and points at it");
    testsupport::MessageBoxRecorder box;
    box.answer(IDYES);
    testsupport::FileDialogScript dialogs;
    dialogs.choose(where);
    CMDTrialqv t;
    CString path("D:\\recording\\r1.trla");
    CString reference;
    CString third;
    ASSERT_EQ(t.openTrialAcq(path, reference, third), 1);
    EXPECT_EQ(box.texts(), texts({"Find trial filer1.trla ?"}));
    EXPECT_EQ(box.types()[0], UINT(MB_YESNO));
    ASSERT_EQ(dialogs.requests().size(), 1u);
    EXPECT_TRUE(dialogs.requests()[0].open);
    EXPECT_EQ(dialogs.requests()[0].filter, CString("Acq trial files (*.trla)|*.trla|All Files (*.*)|*.*||"));
    EXPECT_TRUE(dialogs.requests()[0].flags & OFN_FILEMUSTEXIST);
    EXPECT_EQ(t.getTrialPath(), where);
  }
  {
    SCOPED_TRACE("nowhere, and the user declines");
    testsupport::MessageBoxRecorder box(IDNO);
    CMDTrialqv t;
    CString path("D:\\recording\\r1.trla");
    CString reference;
    CString third;
    EXPECT_EQ(t.openTrialAcq(path, reference, third), 0);
    // Declining ends the matter with one box: no further message about a failed opening follows
    // the user's own choice.
    EXPECT_EQ(box.count(), 1u);
  }
}

// A stored name without a folder has no file name to look for beside the reference path, and a
// stored path that names a folder is no trial file: the user is asked instead.
TEST(CMDTrial9FileBRecord, FileSearchTakesOnlyFiles) {
  testsupport::TempDir dir;
  std::filesystem::create_directory(dir.path() + "/data");
  CMDTrialqv saved;
  buildAcq(saved);
  CString where = dir.file("data/r1.trla");
  CString folder;
  {
    testsupport::MessageBoxRecorder box;
    ASSERT_EQ(saved.saveTrialAcq(where, folder), 1);
  }
  struct Case {
    const char* name;
    CString path;
    int result;
    std::vector<CString> boxes;
  };
  // The file r1.trla does exist beside the reference in each case. Only the Windows path yields
  // its name: "D:\\old\\r1.trla" gives r1.trla, while the bare name and the path ending in a
  // separator both give an empty name, hence the question without one.
  const Case cases[] = {
      {"a bare name", CString("r1.trla"), 0, texts({"Find trial file ?"})},
      {"a Windows path of the name", CString("D:\\old\\r1.trla"), 1, {}},
      {"a path naming a folder", dir.file("data/"), 0, texts({"Find trial file ?"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder box(IDNO);
    CMDTrialqv t;
    CString path = c.path;
    CString reference = dir.file("data/study");
    CString third;
    EXPECT_EQ(t.openTrialAcq(path, reference, third), c.result);
    EXPECT_EQ(box.texts(), c.boxes);
    if (c.result) {
      EXPECT_EQ(t.getTrialPath(), where);
    }
  }
}

TEST(CMDTrial9FileBRecord, SaveToANewFileAfterTheGivenOneCannotBeCreated) {
  testsupport::TempDir dir;
  const CString unreachable = dir.file("gone/r1.trla");
  testsupport::MessageBoxRecorder box;
  // The answers are used in order: OK for the box with the file error, then Yes for the question
  // whether to save as a new file.
  box.answer(IDOK);
  box.answer(IDYES);
  testsupport::FileDialogScript dialogs;
  dialogs.choose(dir.file("r2.trla"));
  CMDTrialqv t;
  buildAcq(t);
  CString path = unreachable;
  CString folder("stale");
  // The result 2, unlike the 1 of a plain save, tells the caller that the file went to a new
  // place. The path and folder arguments then name that place, and the trial records the same
  // path.
  EXPECT_EQ(t.saveTrialAcq(path, folder), 2);
  EXPECT_EQ(path, dir.file("r2.trla"));
  EXPECT_EQ(folder, CString(dir.path().c_str()));
  EXPECT_EQ(t.getTrialPath(), path);
  ASSERT_EQ(box.count(), 2u);
  EXPECT_EQ(box.texts()[1], CString("File save error:") + unreachable + " " +
                                CString(std::to_string(CFileException::OsErrorToException(ENOENT)).c_str()) +
                                ", would you like to save as a new file?");
  ASSERT_EQ(dialogs.requests().size(), 1u);
  EXPECT_FALSE(dialogs.requests()[0].open);
  EXPECT_EQ(dialogs.requests()[0].filter, CString("Trial acquired files (*.trla)|*.trla|All Files (*.*)|*.*||"));
  // The dialog proposes the title of the failed path, with neither folder nor extension:
  // "gone/r1.trla" becomes "r1".
  EXPECT_EQ(dialogs.requests()[0].fileName, CString("r1"));
  CMDTrialqv back;
  CString reference;
  CString third;
  ASSERT_EQ(back.openTrialAcq(path, reference, third), 1);
  EXPECT_EQ(back.getTotalChannel(), 2);

  // A cancelled dialog saves nothing and leaves both outputs.
  testsupport::MessageBoxRecorder again;
  again.answer(IDOK);
  again.answer(IDYES);
  testsupport::FileDialogScript cancelled;
  cancelled.cancel();
  CString other = unreachable;
  CString otherFolder;
  EXPECT_EQ(t.saveTrialAcq(other, otherFolder), 0);
  EXPECT_EQ(other, unreachable);
  EXPECT_TRUE(otherFolder.IsEmpty());
}
