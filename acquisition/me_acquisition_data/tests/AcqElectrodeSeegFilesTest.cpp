// Electrode and SEEG files of an acquisition: the bytes written from the current trial, reading
// into the current or every trial, the channel-count question, refusals and the file dialogs.
#include "acquisition/me_acquisition_data/AcqElectrodeSeegFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/me_acquisition_data/tests/TrialFixture.h"
#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/SeegProbe.h"
#include "testsupport/TestSupport.h"

#include "acquisition/me_acquisition_data/tests/data/AcqElectrodeSeegFixture.inc"

using trialtest::add;
using trialtest::placeElectrode;

namespace {

// Serialises through write into memory and returns the bytes. The result is checked with EXPECT,
// so a wrong one marks the test as failed but the bytes still come back for the caller's
// comparison.
std::vector<BYTE> storeWith(const std::function<int(CArchive&)>& write, int expected = 1) {
  CMemFile file;
  {
    // The archive buffers what it stores, so it is closed in its own scope before Detach takes the
    // bytes. Detaching earlier could return a file without its tail.
    CArchive ar(&file, CArchive::store);
    EXPECT_EQ(write(ar), expected);
    ar.Close();
  }
  return file.Detach();
}

// The result, or -1 when the archive threw.
int loadWith(const std::vector<BYTE>& bytes, const std::function<int(CArchive&)>& read) {
  CMemFile file(bytes);
  CArchive ar(&file, CArchive::load);
  // Only the archive's own exception becomes -1. Anything else leaves the helper and fails the
  // test, so -1 cannot be confused with the 0 that a reader returns for a refusal.
  try {
    return read(ar);
  } catch (CArchiveException&) {
    return -1;
  }
}

// The script's bytes with the nested archives put in at their offsets.
std::vector<BYTE> assemble(const unsigned char* data, size_t size, const unsigned* at,
                           const std::vector<std::vector<BYTE>>& nested) {
  std::vector<BYTE> b(data, data + size);
  // The offsets count in the script's own bytes and must ascend. Inserting from the last one back
  // keeps the earlier ones valid: with offsets 10 and 20, filling 20 first leaves 10 where it was,
  // while the other order would push 20 along by the size of the first insert.
  for (size_t i = nested.size(); i-- > 0;) b.insert(b.begin() + at[i], nested[i].begin(), nested[i].end());
  return b;
}

// Only x and the name vary; the fixed y and z matter just for the byte comparison. The tests tell
// electrodes apart by x.
CEEGelectrodeqv electrodeAt(double x, const char* name) {
  CEEGelectrodeqv e;
  e.position[0] = x;
  e.position[1] = 0.5;
  e.position[2] = 0.25;
  e.electrodeName = name;
  return e;
}

std::vector<BYTE> electrodeBytes(CEEGelectrodeqv e) {
  return storeWith([&](CArchive& ar) { return e.serializeqv(ar); });
}

// The current trial of the electrode fixture: EEG 302 at x 1, a trigger channel, EEG 301 at x 3.
void makeEegTrial(CMeAcqTrialqv& t) {
  *placeElectrode(add(t, 302, "Fz"), 0, 0, 0) = electrodeAt(1, "Fz");
  // This channel gets no electrode, so the file has three channel entries but only two nested
  // electrode archives.
  add(t, 600, "STI");
  *placeElectrode(add(t, 301, "Cz"), 0, 0, 0) = electrodeAt(3, "Cz");
}

// The nested electrodes must match makeEegTrial in value and channel order, Fz at x 1 and then Cz
// at x 3. A change there needs the same change here.
std::vector<BYTE> electrodeFixture() {
  return assemble(kElectrodeFile, sizeof(kElectrodeFile), kElectrodeFileNestedAt,
                  {electrodeBytes(electrodeAt(1, "Fz")), electrodeBytes(electrodeAt(3, "Cz"))});
}

// The caller owns the returned probe: probeBytes holds it in a unique_ptr, the tests hand it to a
// trial through addSeegProbe.
CSeegProbeqv* probeWith(double diameter) {
  auto* p = new CSeegProbeqv;
  p->diameter = diameter;
  return p;
}

std::vector<BYTE> probeBytes(double diameter) {
  std::unique_ptr<CSeegProbeqv> p(probeWith(diameter));
  return storeWith([&](CArchive& ar) { return p->serializeqv(ar); });
}

// Diameters 0.5 and 1.5, in this order, are what the SEEG test puts into its trial before writing
// and expects back after reading.
std::vector<BYTE> seegFixture() {
  return assemble(kSeegFile, sizeof(kSeegFile), kSeegFileNestedAt, {probeBytes(0.5), probeBytes(1.5)});
}

// Trials of n plain channels each (kind 302 without geometry).
struct Trials {
  // The trials are held by unique_ptr so that their addresses stay fixed while the vector grows;
  // slots keeps plain pointers to the same objects.
  explicit Trials(std::vector<int> channels, int current = 0) : current(current) {
    for (int n : channels) {
      owned.push_back(std::make_unique<CMeAcqTrialqv>());
      for (int i = 0; i < n; ++i) add(*owned.back(), 302, "E");
      slots.push_back(owned.back().get());
    }
  }
  // The result works on trials owned by this struct, so the struct has to outlive it, and slots
  // must not grow in the meantime.
  CAcqElectrodeSeegFiles files() {
    return CAcqElectrodeSeegFiles(slots.data(), static_cast<int>(slots.size()), current);
  }
  std::vector<std::unique_ptr<CMeAcqTrialqv>> owned;
  std::vector<CMeAcqTrialqv*> slots;
  int current;
};

// The electrode trial with one probe as the only trial of a data set.
struct OneTrial {
  explicit OneTrial(double probeDiameter) {
    makeEegTrial(trial);
    trial.addSeegProbe(probeWith(probeDiameter));
  }
  CMeAcqTrialqv trial;
  // The members are initialised in declaration order: slots needs the address of trial and files
  // needs slots. The object therefore points into itself and has to stay where it was built.
  CMeAcqTrialqv* slots[1] = {&trial};
  CAcqElectrodeSeegFiles files{slots, 1, 0};
};

// Gives -1 for a channel without geometry as well as for one whose geometry is not an electrode,
// since dynamic_cast yields null in both cases. The electrodes in these tests have positive x, so
// -1 is unambiguous.
double electrodeX(const CMeAcqTrialqv& t, int channel) {
  const auto* e = dynamic_cast<const CEEGelectrodeqv*>(t.channels[channel]->geomHw);
  return e ? e->position[0] : -1;
}

}  // namespace

TEST(AcqElectrodeFile, WritesTheFixtureFromTheCurrentTrial) {
  // The first trial stays without channels, so writing from it instead of the last one would give
  // different bytes.
  CMeAcqTrialqv other, current;
  makeEegTrial(current);
  CMeAcqTrialqv* slots[] = {&other, &current};
  // The index past the trials is brought to the last one.
  CAcqElectrodeSeegFiles files(slots, 2, 5);
  EXPECT_EQ(storeWith([&](CArchive& ar) { return files.serializeElectrodeInfo(ar, false); }), electrodeFixture());
}

TEST(AcqElectrodeFile, ReadsIntoTheCurrentTrial) {
  // Three channels match the three entries of the file, so no question is asked. Trial 1 is
  // current and trial 0 is there to show that it is left alone.
  Trials trials({3, 3}, 1);
  int deaths = 0;
  trialtest::watch(trials.slots[1]->channels[1], deaths);  // a channel of another geometry
  testsupport::MessageBoxRecorder boxes;
  CAcqElectrodeSeegFiles files = trials.files();
  ASSERT_EQ(loadWith(electrodeFixture(), [&](CArchive& ar) { return files.serializeElectrodeInfo(ar, false); }), 1);
  EXPECT_EQ(boxes.count(), 0u);
  const CMeAcqTrialqv& t = *trials.slots[1];
  EXPECT_EQ(electrodeX(t, 0), 1);
  EXPECT_EQ(t.channels[0]->geomType, CMeAcgChannel::kGeomEEGElectrode);
  EXPECT_EQ(t.channels[0]->channelType, 302);
  EXPECT_EQ(t.channels[1]->geomType, CMeAcgChannel::kGeomMisceSensor);  // flag 0 entry, other geometry
  EXPECT_EQ(electrodeX(t, 2), 3);
  // Trials creates every channel as 302, so 301 can only have come from the file: a read sets the
  // channel's type along with its electrode.
  EXPECT_EQ(t.channels[2]->channelType, 301);
  EXPECT_EQ(trials.slots[0]->channels[0]->geomHw, nullptr);  // not the current trial
}

TEST(AcqElectrodeFile, AsksOnceWhenTheChannelCountDiffers) {
  struct Case {
    const char* name;
    std::vector<int> channels;
    bool all;
    int answer;
    int result;
    // In the cases below a 1 means that the file's first electrode reached channel 0 of that
    // trial.
    std::vector<double> firstElectrodeX;  // per trial, -1: none
  };
  // The trials are filled in order and the question comes at the first mismatch. With 3, 2, 3
  // channels and No, trial 0 is already filled and keeps its electrodes, while trials 1 and 2 stay
  // empty and the result is 0. With 3, 2, 4 and Yes, the answer given at trial 1 also covers the
  // mismatch at trial 2.
  const Case cases[] = {
      {"fewer channels, Yes", {2}, false, IDYES, 1, {1}},
      {"fewer channels, No", {2}, false, IDNO, 0, {-1}},
      {"all trials, No at the second", {3, 2, 3}, true, IDNO, 0, {1, -1, -1}},
      {"all trials, Yes once", {3, 2, 4}, true, IDYES, 1, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Trials trials(c.channels);
    testsupport::MessageBoxRecorder boxes;
    boxes.answer(c.answer);
    CAcqElectrodeSeegFiles files = trials.files();
    EXPECT_EQ(loadWith(electrodeFixture(), [&](CArchive& ar) { return files.serializeElectrodeInfo(ar, c.all); }),
              c.result);
    ASSERT_EQ(boxes.count(), 1u);
    // The first number is the trial's channel count, the second the file's. In the last case the
    // text still names 2, because the trial with 4 channels raises no box of its own.
    EXPECT_EQ(boxes.last(), CString("Channel number does not match: 2->3 ! Continue?"));
    for (size_t i = 0; i < c.channels.size(); ++i) {
      const CMeAcqTrialqv& t = *trials.slots[i];
      const auto* e = dynamic_cast<const CEEGelectrodeqv*>(t.channels[0]->geomHw);
      EXPECT_EQ(e ? e->position[0] : -1, c.firstElectrodeX[i]) << i;
      // The third entry must arrive wherever a channel 2 exists, also in the trial with 4 channels
      // that follows the one with 2. An entry without a channel in one trial is thus not lost for
      // the next.
      if (c.result && t.channelCount > 2) {
        EXPECT_EQ(electrodeX(t, 2), 3) << i;
      }
    }
  }
}

TEST(AcqElectrodeSeegFiles, RefusalsChangeNothing) {
  using Read = int (CAcqElectrodeSeegFiles::*)(CArchive&, bool);
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    Read read;
    const char* message;
  };
  std::vector<BYTE> foreignElectrode = electrodeFixture(), otherElectrode = electrodeFixture();
  // Offset 4 is the first character of the tag, after a 4-byte string prefix.
  foreignElectrode[4] = 'X';
  // The version follows the tag: 4 + 16 characters of 2 bytes = 36. Flipping its lowest bit gives
  // a different version whatever the stored value is.
  otherElectrode[36] ^= 1;
  std::vector<BYTE> foreignSeeg = seegFixture(), otherSeeg = seegFixture();
  foreignSeeg[4] = 'X';
  // The SEEG tag has 8 characters, which puts its version at 4 + 16 = 20.
  otherSeeg[20] ^= 1;
  // Both readers show this text for a foreign tag, so the SEEG case expects the electrode wording
  // too.
  const char* notElectrode = "The opened file is not electrode information file or corrupted!";
  const Case cases[] = {
      {"foreign electrode tag", foreignElectrode, &CAcqElectrodeSeegFiles::serializeElectrodeInfo, notElectrode},
      {"other electrode version", otherElectrode, &CAcqElectrodeSeegFiles::serializeElectrodeInfo,
       "Wrong electrode information file format!!?"},
      {"foreign SEEG tag", foreignSeeg, &CAcqElectrodeSeegFiles::serializeSeegInfo, notElectrode},
      {"other SEEG version", otherSeeg, &CAcqElectrodeSeegFiles::serializeSeegInfo,
       "Wrong SEEG information file format!!?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OneTrial one(7);
    CMeAcqTrialqv& t = one.trial;
    CAcqElectrodeSeegFiles& files = one.files;
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(loadWith(c.bytes, [&](CArchive& ar) { return (files.*c.read)(ar, false); }), 0);
    EXPECT_EQ(boxes.last(), CString(c.message));
    EXPECT_EQ(electrodeX(t, 0), 1);
    // The SEEG fixture holds two probes, so a count of 1 shows that none of them was taken over.
    EXPECT_EQ(t.seegProbes.GetSize(), 1);
  }
  // A count past the file's bytes reads on into the file's end, as a cut file does: the archive's
  // exception, no message, nothing allocated for it and nothing changed.
  std::vector<BYTE> hugeElectrodes = electrodeFixture(), hugeSeeg = seegFixture();
  const int hugeChannels = 1 << 29;
  // This value needs more than 32 bits; cut to its low 32 it would be 0 and pass as an empty list.
  const long long hugeProbes = 1LL << 40;
  // The channel count comes right after the 4-byte version, at 36 + 4 = 40.
  std::memcpy(hugeElectrodes.data() + 40, &hugeChannels, 4);
  // In the SEEG file a 4-byte flag sits between version and count, so the 8-byte count starts at
  // 20 + 4 + 4 = 28.
  std::memcpy(hugeSeeg.data() + 28, &hugeProbes, 8);
  const std::pair<std::vector<BYTE>, Read> hugeCounts[] = {
      {hugeElectrodes, &CAcqElectrodeSeegFiles::serializeElectrodeInfo},
      {hugeSeeg, &CAcqElectrodeSeegFiles::serializeSeegInfo}};
  for (const auto& [bytes, read] : hugeCounts) {
    OneTrial one(7);
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(loadWith(bytes, [&](CArchive& ar) { return (one.files.*read)(ar, false); }), -1);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(electrodeX(one.trial, 0), 1);
    ASSERT_EQ(one.trial.seegProbes.GetSize(), 1);
    // The trial's own probe has diameter 7, unlike those in the file, so this rules out a
    // replacement that the count alone would miss.
    EXPECT_EQ(static_cast<CSeegProbeqv*>(one.trial.seegProbes[0])->diameter, 7);
  }

  // Every truncation of either file leaves the trial as it was.
  const std::pair<std::vector<BYTE>, Read> fullFiles[] = {
      {electrodeFixture(), &CAcqElectrodeSeegFiles::serializeElectrodeInfo},
      {seegFixture(), &CAcqElectrodeSeegFiles::serializeSeegInfo}};
  for (const auto& [full, read] : fullFiles) {
    // One trial serves all lengths, because each failed read must leave it empty for the next. The
    // ASSERTs below stop at the first length that changes it, since later results would mean
    // nothing.
    Trials trials({3});
    CAcqElectrodeSeegFiles files = trials.files();
    testsupport::MessageBoxRecorder boxes;
    for (size_t n = 0; n < full.size(); ++n) {
      const std::vector<BYTE> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
      // Both failures are accepted, a refusal (0) and the archive's exception (-1); only a cut
      // file read as complete, giving 1, is wrong.
      EXPECT_LE(loadWith(cut, [&](CArchive& ar) { return (files.*read)(ar, false); }), 0) << n;
      ASSERT_EQ(trials.slots[0]->channels[0]->geomHw, nullptr) << n;
      ASSERT_EQ(trials.slots[0]->seegProbes.GetSize(), 0) << n;
    }
  }
}

TEST(AcqSeegFile, WritesTheFixtureAndReadsIntoOneOrEveryTrial) {
  CMeAcqTrialqv t;
  t.addSeegProbe(probeWith(0.5));
  t.addSeegProbe(probeWith(1.5));
  CMeAcqTrialqv* one[] = {&t};
  CAcqElectrodeSeegFiles writer(one, 1, 0);
  EXPECT_EQ(storeWith([&](CArchive& ar) { return writer.serializeSeegInfo(ar, false); }), seegFixture());

  for (bool all : {false, true}) {
    SCOPED_TRACE(all ? "all trials" : "current trial");
    Trials trials({1, 1, 1}, 1);
    // Each trial starts with a probe of its own, so a read that appended instead of replacing
    // would leave three probes, not two.
    for (CMeAcqTrialqv* s : trials.slots) s->addSeegProbe(probeWith(9));
    CAcqElectrodeSeegFiles files = trials.files();
    ASSERT_EQ(loadWith(seegFixture(), [&](CArchive& ar) { return files.serializeSeegInfo(ar, all); }), 1);
    for (int i = 0; i < 3; ++i) {
      const CPtrArray& probes = trials.slots[static_cast<size_t>(i)]->seegProbes;
      if (!all && i != 1) {
        ASSERT_EQ(probes.GetSize(), 1) << i;
        continue;
      }
      ASSERT_EQ(probes.GetSize(), 2) << i;
      EXPECT_EQ(static_cast<CSeegProbeqv*>(probes[0])->diameter, 0.5);
      EXPECT_EQ(static_cast<CSeegProbeqv*>(probes[1])->diameter, 1.5);
    }
    if (all) {  // each trial owns its own copies
      EXPECT_NE(trials.slots[0]->seegProbes[0], trials.slots[1]->seegProbes[0]);
    }
  }

  // A flag of 0: nothing changes and the read succeeds.
  Trials trials({1});
  trials.slots[0]->addSeegProbe(probeWith(9));
  CAcqElectrodeSeegFiles files = trials.files();
  // Prefix, tag and version make 24 bytes, and the four zero bytes added next are the flag. No
  // count follows it, so the read has to stop at the flag or it would run into the end of the
  // file.
  std::vector<BYTE> noProbes(kSeegFile, kSeegFile + 4 + 16 + 4);
  noProbes.insert(noProbes.end(), {0, 0, 0, 0});
  EXPECT_EQ(loadWith(noProbes, [&](CArchive& ar) { return files.serializeSeegInfo(ar, true); }), 1);
  EXPECT_EQ(trials.slots[0]->seegProbes.GetSize(), 1);
}

TEST(AcqElectrodeSeegFiles, DialogsSaveAndOpenFiles) {
  testsupport::TempDir dir;
  // The directory name contains the extension, to show that the whole path is searched for it and
  // not just the file name.
  std::filesystem::create_directory(dir.path() + "/set.epos.d");
  OneTrial one(2.5);
  CAcqElectrodeSeegFiles& files = one.files;
  testsupport::FileDialogScript dialogs;
  testsupport::MessageBoxRecorder boxes;
  // The scripted answers are used up in order, one per dialog: two electrode saves, one SEEG save,
  // and a cancelled SEEG save that returns 0.
  dialogs.choose(dir.file("a"));
  dialogs.choose(dir.file("set.epos.d/b"));
  dialogs.choose(dir.file("p"));
  dialogs.cancel();
  EXPECT_EQ(files.saveElectrodesInfo(), 1);
  EXPECT_EQ(files.saveElectrodesInfo(), 1);
  EXPECT_EQ(files.saveSeegInfo(), 1);
  EXPECT_EQ(files.saveSeegInfo(), 0);
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/a.epos"), electrodeFixture());
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/set.epos.d/b"));  // ".epos" already in the path
  ASSERT_GE(dialogs.requests().size(), 3u);
  EXPECT_EQ(dialogs.requests()[0].filter, CString("Electrode File(*.epos)|*.epos|All Files(*.*)|*.*||"));
  EXPECT_NE(dialogs.requests()[0].flags & OFN_OVERWRITEPROMPT, 0u);
  EXPECT_EQ(dialogs.requests()[2].filter, CString("SEEG File(*.seeg)|*.seeg|All Files(*.*)|*.*||"));

  Trials trials({3});
  CAcqElectrodeSeegFiles reader = trials.files();
  dialogs.choose(dir.file("a.epos"));
  dialogs.choose(dir.file("p.seeg"));
  // This file does not exist: the open returns 0 and, as the box count below shows, without a
  // message box.
  dialogs.choose(dir.file("missing.seeg"));
  EXPECT_EQ(reader.openElectrodeInfo(false), 1);
  EXPECT_EQ(reader.openSeegInfo(false), 1);
  EXPECT_EQ(reader.openSeegInfo(false), 0);
  EXPECT_EQ(electrodeX(*trials.slots[0], 2), 3);
  ASSERT_EQ(trials.slots[0]->seegProbes.GetSize(), 1);
  EXPECT_EQ(static_cast<CSeegProbeqv*>(trials.slots[0]->seegProbes[0])->diameter, 2.5);
  EXPECT_TRUE(dialogs.requests().back().open);
  EXPECT_NE(dialogs.requests().back().flags & OFN_FILEMUSTEXIST, 0u);
  EXPECT_EQ(boxes.count(), 0u);

  // A file that opened gives 1 though its read refused it; the refusal has its own message.
  dialogs.choose(dir.file("p.seeg"));
  dialogs.choose(dir.file("a.epos"));
  EXPECT_EQ(reader.openElectrodeInfo(false), 1);
  EXPECT_EQ(boxes.last(), CString("The opened file is not electrode information file or corrupted!"));
  EXPECT_EQ(reader.openSeegInfo(false), 1);
  EXPECT_EQ(boxes.last(), CString("The opened file is not electrode information file or corrupted!"));
  // Both refusals have the same text, so only the count proves that the second one showed a box as
  // well.
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_EQ(trials.slots[0]->seegProbes.GetSize(), 1);
}

// Without a current trial a save still writes its file, of tag and version only (and replaces
// one that was there). Reading it back ends where its count should be: the archive's exception
// reaches the caller of the open, no message of the reader's own is shown and no trial changes.
TEST(AcqElectrodeSeegFiles, AFileOfTagAndVersionOnlyRaisesTheArchiveException) {
  testsupport::TempDir dir;
  const std::vector<BYTE> electrodes = electrodeFixture(), seeg = seegFixture();
  // A complete electrode file is put at the target first, so the save has to cut it down to 40
  // bytes and not just overwrite its start.
  testsupport::writeFileBytes(dir.path() + "/bare.epos", electrodes);
  CAcqElectrodeSeegFiles empty(nullptr, 0, 0);
  testsupport::FileDialogScript dialogs;
  testsupport::MessageBoxRecorder boxes;
  // The same name serves both saves, since each adds its own extension: bare.epos and bare.seeg.
  dialogs.choose(dir.file("bare"));
  dialogs.choose(dir.file("bare"));
  EXPECT_EQ(empty.saveElectrodesInfo(), 1);
  EXPECT_EQ(empty.saveSeegInfo(), 1);
  // Tag ("ELECTRODINFOFILE", "SEEGINFO" in the Unicode form) and the int32 version.
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/bare.epos"),
            std::vector<BYTE>(electrodes.begin(), electrodes.begin() + 40));
  // 24 bytes are prefix, tag and version; without a current trial not even the flag is written.
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/bare.seeg"), std::vector<BYTE>(seeg.begin(), seeg.begin() + 24));

  Trials trials({3});
  CAcqElectrodeSeegFiles reader = trials.files();
  dialogs.choose(dir.file("bare.epos"));
  dialogs.choose(dir.file("bare.seeg"));
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k == 0 ? "electrodes" : "SEEG");
    // The exception is caught here and not through loadWith, because the open calls create their
    // own archive and the cause has to be checked as well.
    try {
      (k == 0 ? reader.openElectrodeInfo(false) : reader.openSeegInfo(false));
      ADD_FAILURE() << "no exception";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
  }
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(trials.slots[0]->channels[0]->geomHw, nullptr);
  EXPECT_EQ(trials.slots[0]->seegProbes.GetSize(), 0);
}
