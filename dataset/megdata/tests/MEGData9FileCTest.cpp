// Tests of the electrode and SEEG files of a dataset and of its dataset file dialogs.
#include "dataset/megdata/MEGData9FileC.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afxui/CommonDialogs.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/SeegProbe.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::Bytes;
using testsupport::storeWith;
using Buffer = std::vector<unsigned char>;

// The tests compare the recorded message boxes with these texts in full, so a changed wording
// fails here as well as a missing message.
const char* const kNotElectrodeFile = "The opened file is not electrode information file or corrupted!";
const char* const kNotSeegFile = "The opened file is not SEEG information file or corrupted!";
// Pairs of description and pattern divided by bars, with a double bar at the end, the form in
// which MFC file dialogs take a filter. The own extension is the first pair, which is why the
// electrode tests expect filterIndex 1.
const char* const kElectrodeFilter = "Electrode File(*.epos)|*.epos|All Files(*.*)|*.*||";
const char* const kSeegFilter = "SEEG File(*.seeg)|*.seeg|All Files(*.*)|*.*||";
const char* const kDatasetFilter = "MEG EEG Dataset(*.meds)|*.meds|All Files(*.*)|*.*||";

// ---- Trials with electrodes ----------------------------------------------------------------------

CEEGelectrodeqv* electrodeOf(CMDTrialqv* t, int c) { return t->getChannel(c)->getEegElectrode(0); }

// Returns void because ASSERT_EQ needs that; when it fails, just this helper is left and the
// calling test goes on. The numbers all differ, so that swapped fields can show: x = 1.5 gives the
// position 1.5, 2.5, 3.5 and the impedance 4.5.
void giveElectrode(CMDChannelqv* ch, int type, const char* name, double x) {
  ch->setChannelType(type);
  // The geometry type comes before the electrode is asked for: a channel without one gives null,
  // as stateOf allows for, and the lines below write straight through the pointer.
  ASSERT_EQ(ch->setGeomType(CMDChannel::geomEEGElectrode), 1);
  CEEGelectrodeqv* e = ch->getEegElectrode(0);
  e->electrodeName = name;
  e->givenName = name;
  e->position[0] = x;
  e->position[1] = x + 1;
  e->position[2] = x + 2;
  e->impedance = x + 3;
}

// Channels 0 and 2 are EEG channels with electrodes ("Fz" type 302, "Cz" type 303), the
// others MEG channels (type 100) without one; positions start at `x`.
CMDTrialqv* makeTrial(int channels, double x) {
  // The caller owns the new trial and either hands it to a dataset or deletes it. EXPECT is used
  // here because ASSERT does not compile in a function that returns a value.
  auto* t = new CMDTrialqv();
  EXPECT_EQ(t->allocateChannels(channels), 1);
  // Four samples for each channel, the number that holdTrial and holdTrialFiles put into
  // samplesPerTrial; change them together.
  const double v[4] = {1, 2, 3, 4};
  for (int c = 0; c < channels; ++c) {
    CMDChannelqv* ch = t->getChannel(c);
    ch->setChannelName(CString(("E" + std::to_string(c)).c_str()), false);
    ch->addData(4, v);
    // The channel count decides which electrodes exist: with one or two channels there is "Fz"
    // alone, from three on "Cz" as well. "Cz" starts ten higher, so for x = 1.5 it sits at 11.5,
    // 12.5, 13.5 and cannot be taken for "Fz".
    if (c == 0)
      giveElectrode(ch, 302, "Fz", x);
    else if (c == 2)
      giveElectrode(ch, 303, "Cz", x + 10);
    else
      ch->setChannelType(100);
  }
  return t;
}

// The bytes of an electrode's own record.
Buffer electrodeBytes(CEEGelectrodeqv* e) {
  // This is the electrode's own writer, so the files built from it pin down what stands around a
  // record (flags, types, order) and follow by themselves when the record's inner layout changes.
  return storeWith([&](CArchive& ar) { return e->serializeqv(ar); });
}

// What a channel holds, to compare before and after.
struct ChannelState {
  int type;
  int geomType;
  Buffer electrode;  // empty without one
  bool operator==(const ChannelState&) const = default;
};
// The electrode is kept as serialised bytes, not as a pointer, so a snapshot taken before a load
// stays as it was while the trial changes.
std::vector<ChannelState> stateOf(CMDTrialqv* t) {
  std::vector<ChannelState> s;
  for (int c = 0; c < t->getTotalChannel(); ++c) {
    CMDChannelqv* ch = t->getChannel(c);
    CEEGelectrodeqv* e = ch->getEegElectrode(0);
    s.push_back({ch->getChannelType(), ch->getGeomType(), e ? electrodeBytes(e) : Buffer()});
  }
  return s;
}

// A dataset whose only trial is in memory and current.
void holdTrial(CMEGDataqv& d, CMDTrialqv* t) {
  // The slot has to exist before a trial is put into it. The tests do not delete a trial after
  // passing it here; it is the dataset's from then on.
  d.setTrialSlots(1, true);
  d.setLoadedTrial(0, t);
  d.setCurrentTrialIndx(0);
  // A made-up path that keeps the number of paths equal to the number of trials. Nothing can be
  // loaded from it, so a test that needs the trial on disk uses holdTrialFiles.
  datasettest::addTrialPath(d, CString("/nowhere/t.trl"));
  d.getMEGRecordInfoqv()->samplesPerTrial = 4;
}

// A dataset of trials that live in their files in dir; none is loaded, trial 0 is current.
void holdTrialFiles(CMEGDataqv& d, const testsupport::TempDir& dir, const std::vector<CMDTrialqv*>& trials) {
  const int n = static_cast<int>(trials.size());
  d.setTrialSlots(n, true);
  for (int i = 0; i < n; ++i) {
    // The trials go to t0.trl, t1.trl and so on and are then deleted, so the caller's pointers are
    // dangling afterwards. A test has to ask the dataset for the trials again.
    CString path = dir.file("t" + std::to_string(i) + ".trl");
    EXPECT_EQ(trials[i]->saveTrialData(path, nullptr, CString(), true), 1);
    delete trials[i];
    datasettest::addTrialPath(d, path);
  }
  datasettest::changeFiles(d, [&](CDatasetFiles& files) { files.trialFolder = CString(dir.path().c_str()) + "/"; });
  d.setCurrentTrialIndx(0);
  d.getMEGRecordInfoqv()->samplesPerTrial = 4;
}

// The electrode file of a makeTrial(3, x) trial, by hand.
Bytes electrodeFile(double x) {
  // After tag and version comes the number of channels, then an entry for each channel in order:
  // 1, the channel type and the electrode record, or a lone 0 without an electrode. The count is 3
  // although two electrodes follow, because channel 1 counts too.
  CMDTrialqv* t = makeTrial(3, x);
  Bytes b;
  b.str("ELECTRODINFOFILE").i32(20170726).i32(3);
  b.i32(1).i32(302).append(electrodeBytes(electrodeOf(t, 0)));
  b.i32(0);
  b.i32(1).i32(303).append(electrodeBytes(electrodeOf(t, 2)));
  delete t;
  return b;
}

// ---- Electrode files -----------------------------------------------------------------------------

TEST(MEGDataElectrodeFile, SavingWritesTheEEGChannelsWithElectrodes) {
  testsupport::TempDir dir;
  testsupport::FileDialogScript files;
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv d;
  holdTrial(d, makeTrial(3, 1.5));
  // Chosen without an extension; the file compared below is cap.epos.
  files.choose(dir.file("cap"));
  EXPECT_TRUE(d.saveElectrodesInfo());
  // An ASSERT, since the next line takes element 0 of the list.
  ASSERT_EQ(files.requests().size(), 1u);
  const FileDialogRequest& r = files.requests()[0];
  EXPECT_FALSE(r.open);
  EXPECT_EQ(r.filter, CString(kElectrodeFilter));
  EXPECT_EQ(r.filterIndex, 1);
  EXPECT_TRUE(r.flags & OFN_OVERWRITEPROMPT);
  // The whole file is compared, so surplus bytes at the end fail as well as wrong ones.
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/cap.epos"), electrodeFile(1.5).b);
  EXPECT_EQ(boxes.count(), 0u);
}

// There are two ways to have no channels: a dataset without a trial, and a trial without channels.
// Both saves succeed, and the file stops after the version; a channel count of 0 is not written.
TEST(MEGDataElectrodeFile, ATrialWithoutChannelsGivesTagAndVersionOnly) {
  testsupport::TempDir dir;
  testsupport::FileDialogScript files;
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv empty;
  CMEGDataqv noChannels;
  holdTrial(noChannels, new CMDTrialqv());
  for (CMEGDataqv* d : {&empty, &noChannels}) {
    // Both rounds use one path, so the second save replaces an existing file. The question about
    // overwriting belongs to the dialog, which is scripted here, so no message box is expected.
    files.choose(dir.file("none.epos"));
    EXPECT_TRUE(d->saveElectrodesInfo());
    EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/none.epos"), Bytes().str("ELECTRODINFOFILE").i32(20170726).b);
  }
  EXPECT_EQ(boxes.count(), 0u);
}

// The file's entries are 1, 0, 1, and the trial is set up so that each has something to change or
// to spare. Channel 0 goes from type 303 to 302, channel 1 keeps "Ref" and type 310 because its
// entry is 0, and channel 2 goes from 420 to 303 and gets an electrode it did not have.
TEST(MEGDataElectrodeFile, LoadingChangesOnlyTheStoredChannels) {
  testsupport::TempDir dir;
  testsupport::writeFileBytes(dir.path() + "/cap.epos", electrodeFile(1.5).b);
  testsupport::FileDialogScript files;
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv d;
  CMDTrialqv* t = makeTrial(3, 100.0);
  // Channel 0 another EEG type, channel 1 with an electrode of its own, channel 2 without any.
  t->getChannel(0)->setChannelType(303);
  giveElectrode(t->getChannel(1), 310, "Ref", 50.0);
  // makeTrial has given this channel "Cz". It is taken off first, or the test could not tell a
  // newly made electrode from an overwritten one.
  t->getChannel(2)->_replaceGeomHw(CMDChannel::geomNone);
  t->getChannel(2)->setChannelType(420);
  holdTrial(d, t);
  // Taken after the set-up above, so that it includes "Ref", and before the load.
  const std::vector<ChannelState> before = stateOf(t);

  files.choose(dir.file("cap.epos"));
  EXPECT_TRUE(d.openElectrodeInfo(false));
  ASSERT_EQ(files.requests().size(), 1u);
  const FileDialogRequest& r = files.requests()[0];
  EXPECT_TRUE(r.open);
  EXPECT_EQ(r.filter, CString(kElectrodeFilter));
  EXPECT_EQ(r.filterIndex, 1);
  EXPECT_TRUE(r.flags & OFN_FILEMUSTEXIST);
  EXPECT_TRUE(r.flags & OFN_PATHMUSTEXIST);
  EXPECT_EQ(boxes.count(), 0u);

  // Built with the same arguments as electrodeFile(1.5), so it holds the electrodes of the file.
  // The loaded trial started at 100, so a value left over from it cannot match.
  CMDTrialqv* saved = makeTrial(3, 1.5);
  const std::vector<ChannelState> after = stateOf(t);
  EXPECT_EQ(after[0], (ChannelState{302, CMDChannel::geomEEGElectrode, electrodeBytes(electrodeOf(saved, 0))}));
  EXPECT_EQ(after[1], before[1]);
  EXPECT_EQ(after[2], (ChannelState{303, CMDChannel::geomEEGElectrode, electrodeBytes(electrodeOf(saved, 2))}));
  delete saved;
}

// Three entries meet a trial of two channels. The message names the trial's count first and the
// file's second, hence 2->3. The answer decides whether the entries are applied, not what the call
// returns.
TEST(MEGDataElectrodeFile, MoreEntriesThanChannelsAsksOnce) {
  for (int answer : {IDYES, IDNO}) {
    SCOPED_TRACE(answer == IDYES ? "continued" : "declined");
    testsupport::TempDir dir;
    testsupport::writeFileBytes(dir.path() + "/cap.epos", electrodeFile(1.5).b);
    testsupport::FileDialogScript files;
    testsupport::MessageBoxRecorder boxes;
    // Set before the call, because the recorder replies while openElectrodeInfo is running.
    boxes.answer(answer);
    CMEGDataqv d;
    CMDTrialqv* t = makeTrial(2, 100.0);
    holdTrial(d, t);
    const std::vector<ChannelState> before = stateOf(t);
    files.choose(dir.file("cap.epos"));
    // The file was opened whatever the answer.
    EXPECT_TRUE(d.openElectrodeInfo(false));
    // Comparing the whole list also proves that the question is not repeated.
    EXPECT_EQ(boxes.texts(), std::vector<CString>{"Channel number does not match: 2->3 ! Continue?"});
    // The mask leaves room for further flags, such as an icon.
    EXPECT_EQ(boxes.types()[0] & MB_YESNO, static_cast<UINT>(MB_YESNO));
    const std::vector<ChannelState> after = stateOf(t);
    ASSERT_EQ(after.size(), 2u);
    // The file's entry for channel 1 is 0, so this channel stays the same even if the user
    // continues. The third entry has no channel to go to, and the trial still has two.
    EXPECT_EQ(after[1], before[1]);
    if (answer == IDNO) {
      EXPECT_EQ(after[0], before[0]);
    } else {
      CMDTrialqv* saved = makeTrial(3, 1.5);
      EXPECT_EQ(after[0].electrode, electrodeBytes(electrodeOf(saved, 0)));
      delete saved;
    }
  }
}

TEST(MEGDataElectrodeFile, LoadingIntoAllTrialsGivesEveryTrialTheSameElectrodes) {
  testsupport::TempDir dir;
  testsupport::writeFileBytes(dir.path() + "/cap.epos", electrodeFile(1.5).b);
  testsupport::FileDialogScript files;
  testsupport::MessageBoxRecorder boxes(IDYES);
  CMEGDataqv d;
  // Four channels each against three entries. The start values 10, 20 and 30 differ, so equal
  // electrodes at the end can come from the file alone.
  holdTrialFiles(d, dir, {makeTrial(4, 10.0), makeTrial(4, 20.0), makeTrial(4, 30.0)});
  files.choose(dir.file("cap.epos"));
  EXPECT_TRUE(d.openElectrodeInfo(true));
  // Every trial differs in its channel count; the question comes once.
  EXPECT_EQ(boxes.texts(), std::vector<CString>{"Channel number does not match: 4->3 ! Continue?"});

  // The bytes are copied out before this trial is deleted; the loop compares with the copies.
  CMDTrialqv* saved = makeTrial(3, 1.5);
  const Buffer fz = electrodeBytes(electrodeOf(saved, 0));
  const Buffer cz = electrodeBytes(electrodeOf(saved, 2));
  delete saved;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    CMDTrialqv* t = d.getTrialqv(i);
    ASSERT_NE(t, nullptr);
    const std::vector<ChannelState> s = stateOf(t);
    EXPECT_EQ(s[0].electrode, fz);
    EXPECT_EQ(s[1].electrode, Buffer());
    EXPECT_EQ(s[2].electrode, cz);
    // The file has no fourth entry, so channel 3 keeps the type from makeTrial.
    EXPECT_EQ(s[3].type, 100);
  }
}

// Bad files end in three ways: a wrong tag, version or record gives a message box, a file that
// ends too early gives a CArchiveException without a box, and a count of zero or less gives
// neither. Without an exception the call returns true even for a refused file, so the boxes and
// the unchanged trial are what tells.
TEST(MEGDataElectrodeFile, ADamagedFileIsRefusedAndChangesNothing) {
  const Bytes good = electrodeFile(1.5);
  std::unique_ptr<CMDTrialqv> saved(makeTrial(3, 1.5));
  // Where the second electrode's record begins: it ends the file.
  const size_t secondEntry = good.b.size() - electrodeBytes(electrodeOf(saved.get(), 2)).size();
  struct Case {
    const char* name;
    Buffer bytes;
    // Empty means that no box may appear, as the whole list is compared.
    std::vector<CString> messages;
    bool throws = false;  // the archive's exception reaches the caller
  } cases[] = {
      {"another tag", [&] { Bytes b; b.str("ELECTRODEINFOFILE").i32(20170726).i32(0); return b.b; }(),
       {kNotElectrodeFile}},
      {"another version", [&] { Bytes b; b.str("ELECTRODINFOFILE").i32(20170725).i32(3); return b.b; }(),
       {"Wrong electrode information file format!!?"}},
      {"no channels", Bytes().str("ELECTRODINFOFILE").i32(20170726).i32(0).b, {}},
      {"a negative channel count", Bytes().str("ELECTRODINFOFILE").i32(20170726).i32(-4).b, {}},
      {"more entries than the file holds", Bytes().str("ELECTRODINFOFILE").i32(20170726).i32(1000000).i32(0).b,
       {}, true},
      {"cut inside the second electrode", good.cut(secondEntry + 20).b, {}, true},
      {"an electrode record that is refused",
       [&] {
         // Header and entry are right, so reading gets as far as the electrode's record, whose own
         // tag is wrong. The message is therefore the one of the record and not kNotElectrodeFile.
         Bytes b;
         b.str("ELECTRODINFOFILE").i32(20170726).i32(1).i32(1).i32(302).str("EEGELECTRODESQX").i32(20230101);
         return b.b;
       }(),
       {"The opened file is not EEG electrodes file or corrupted!"}},
      {"an empty file", {}, {}, true},
  };
  // Folder, dialog script and recorder are new in each round, so a box of one row is not counted
  // in the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    testsupport::writeFileBytes(dir.path() + "/bad.epos", c.bytes);
    testsupport::FileDialogScript files;
    testsupport::MessageBoxRecorder boxes(IDYES);
    CMEGDataqv d;
    CMDTrialqv* t = makeTrial(3, 100.0);
    holdTrial(d, t);
    const std::vector<ChannelState> before = stateOf(t);
    files.choose(dir.file("bad.epos"));
    if (c.throws)
      EXPECT_THROW(d.openElectrodeInfo(false), CArchiveException);
    else
      EXPECT_TRUE(d.openElectrodeInfo(false));
    EXPECT_EQ(boxes.texts(), c.messages);
    // Checked after an exception too. The telling row is the one cut inside the second electrode:
    // the first is complete in the file, yet channel 0 must still hold its values from 100 on.
    EXPECT_EQ(stateOf(t), before);
  }
}

// ---- SEEG files ----------------------------------------------------------------------------------

CSeegProbeqv* makeProbe(const char* name, double tip) {
  // The caller owns the probe. A new probe has to have a contact 0 already, since it is written to
  // here. "A" with 1.0 and "B" with 2.0 differ in name, tip and contact.
  auto* p = new CSeegProbeqv();
  p->probeName = name;
  p->tipPoint[0] = tip;
  p->getContact(0)->pos[0] = tip;
  return p;
}

Buffer probeBytes(CSeegProbeqv* p) {
  return storeWith([&](CArchive& ar) { return p->serializeqv(ar); });
}

// An empty slot becomes an empty buffer and is not left out, so number and order of the slots are
// kept: makeProbeTrial gives three buffers with an empty one in the middle.
std::vector<Buffer> probesOf(CMDTrialqv* t) {
  std::vector<Buffer> out;
  for (INT_PTR i = 0; i < t->getTotalSeegProbe(); ++i) {
    auto* p = static_cast<CSeegProbeqv*>(t->getSeegProbeList().probes[i].get());
    out.push_back(p ? probeBytes(p) : Buffer());
  }
  return out;
}

// A trial of one channel with the probes "A", an empty slot and "B".
CMDTrialqv* makeProbeTrial() {
  CMDTrialqv* t = makeTrial(1, 0.0);
  std::vector<std::unique_ptr<CSeegProbeqv>> probes;
  probes.emplace_back(makeProbe("A", 1.0));
  probes.emplace_back(nullptr);
  probes.emplace_back(makeProbe("B", 2.0));
  // The vector is moved, so the trial owns the probes from here on.
  t->setSeegProbeList(std::move(probes));
  return t;
}

// After tag and version comes a flag, 1 if a slot list follows, then a 64-bit slot count. A probe
// is stored as 1 and its record, an empty slot as 0. With the flag 0 the file ends there, as
// AFileWithoutProbesChangesNothing builds it.
Bytes seegFile() {
  std::unique_ptr<CSeegProbeqv> a(makeProbe("A", 1.0)), b(makeProbe("B", 2.0));
  Bytes f;
  f.str("SEEGINFO").i32(20171006).i32(1).i64(3);
  f.i32(1).append(probeBytes(a.get())).i32(0).i32(1).append(probeBytes(b.get()));
  return f;
}

TEST(MEGDataSeegFile, SavingWritesEveryProbeSlot) {
  testsupport::TempDir dir;
  testsupport::FileDialogScript files;
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv d;
  holdTrial(d, makeProbeTrial());
  files.choose(dir.file("probes"));
  EXPECT_TRUE(d.saveSeegInfo());
  ASSERT_EQ(files.requests().size(), 1u);
  EXPECT_EQ(files.requests()[0].filter, CString(kSeegFilter));
  EXPECT_TRUE(files.requests()[0].flags & OFN_OVERWRITEPROMPT);
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/probes.seeg"), seegFile().b);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(MEGDataSeegFile, LoadingReplacesTheProbesOfTheCurrentTrial) {
  testsupport::TempDir dir;
  testsupport::writeFileBytes(dir.path() + "/p.seeg", seegFile().b);
  testsupport::FileDialogScript files;
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv d;
  CMDTrialqv* t = makeTrial(1, 0.0);
  // "Old" tells replacing from appending: appended, the file's probes would make three.
  t->addSeegProbe(makeProbe("Old", 9.0));
  holdTrial(d, t);
  files.choose(dir.file("p.seeg"));
  // With the argument 0 the load is limited to the current trial; the next test passes 1 for all
  // trials.
  EXPECT_TRUE(d.openSeegInfo(0));
  ASSERT_EQ(files.requests().size(), 1u);
  EXPECT_EQ(files.requests()[0].filter, CString(kSeegFilter));
  EXPECT_TRUE(files.requests()[0].flags & OFN_FILEMUSTEXIST);
  EXPECT_EQ(boxes.count(), 0u);
  // The empty slot is not taken over.
  std::unique_ptr<CSeegProbeqv> a(makeProbe("A", 1.0)), b(makeProbe("B", 2.0));
  EXPECT_EQ(probesOf(t), (std::vector<Buffer>{probeBytes(a.get()), probeBytes(b.get())}));
}

TEST(MEGDataSeegFile, LoadingIntoAllTrialsGivesEachTrialItsOwnCopies) {
  testsupport::TempDir dir;
  testsupport::writeFileBytes(dir.path() + "/p.seeg", seegFile().b);
  testsupport::FileDialogScript files;
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv d;
  // The trials start out differently: no probes, three slots of their own, and another channel
  // count. The second would still show three slots if its list were not replaced.
  holdTrialFiles(d, dir, {makeTrial(1, 0.0), makeProbeTrial(), makeTrial(2, 0.0)});
  files.choose(dir.file("p.seeg"));
  EXPECT_TRUE(d.openSeegInfo(1));
  EXPECT_EQ(boxes.count(), 0u);
  std::unique_ptr<CSeegProbeqv> a(makeProbe("A", 1.0)), b(makeProbe("B", 2.0));
  const std::vector<Buffer> expected{probeBytes(a.get()), probeBytes(b.get())};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    CMDTrialqv* t = d.getTrialqv(i);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(probesOf(t), expected);
  }
}

// The flag 0 does not mean an empty list that clears the trial; its probes stay, and so does the
// empty slot.
TEST(MEGDataSeegFile, AFileWithoutProbesChangesNothing) {
  testsupport::TempDir dir;
  testsupport::writeFileBytes(dir.path() + "/p.seeg", Bytes().str("SEEGINFO").i32(20171006).i32(0).b);
  testsupport::FileDialogScript files;
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv d;
  CMDTrialqv* t = makeProbeTrial();
  holdTrial(d, t);
  const std::vector<Buffer> before = probesOf(t);
  files.choose(dir.file("p.seeg"));
  EXPECT_TRUE(d.openSeegInfo(0));
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(probesOf(t), before);
}

TEST(MEGDataSeegFile, ADamagedFileIsRefusedAndChangesNothing) {
  // For the cut row three bytes are taken off the end, so "A" can be read whole before "B" fails.
  const Bytes good = seegFile();
  struct Case {
    const char* name;
    Buffer bytes;
    std::vector<CString> messages;
    bool throws = false;  // the archive's exception reaches the caller
  } cases[] = {
      {"another tag", Bytes().str("SEEGINFOS").i32(20171006).i32(0).b, {kNotSeegFile}},
      {"another version", Bytes().str("SEEGINFO").i32(20171005).i32(0).b, {"Wrong SEEG information file format!!?"}},
      {"more slots than the file holds", Bytes().str("SEEGINFO").i32(20171006).i32(1).i64(1LL << 40).i32(0).b,
       {}, true},
      {"a negative slot count", Bytes().str("SEEGINFO").i32(20171006).i32(1).i64(-1).b, {kNotSeegFile}},
      {"cut inside the last probe", good.cut(good.b.size() - 3).b, {}, true},
      {"a probe record that is refused", Bytes().str("SEEGINFO").i32(20171006).i32(1).i64(1).i32(1).str("SEEGPROBX").b,
       {"The opened file is not SEEG Probe file or corrupted!"}},
      {"an empty file", {}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    testsupport::writeFileBytes(dir.path() + "/bad.seeg", c.bytes);
    testsupport::FileDialogScript files;
    testsupport::MessageBoxRecorder boxes;
    CMEGDataqv d;
    CMDTrialqv* t = makeProbeTrial();
    holdTrial(d, t);
    const std::vector<Buffer> before = probesOf(t);
    files.choose(dir.file("bad.seeg"));
    if (c.throws)
      EXPECT_THROW(d.openSeegInfo(0), CArchiveException);
    else
      EXPECT_TRUE(d.openSeegInfo(0));
    EXPECT_EQ(boxes.texts(), c.messages);
    // The old list has an empty slot, which loading drops, so three buffers here also show that
    // nothing was applied.
    EXPECT_EQ(probesOf(t), before);
  }
}

// ---- Dataset archives --------------------------------------------------------------------------

TEST(MEGDataDatasetDialogs, SavedAndOpenedThroughTheDialogs) {
  testsupport::TempDir dir;
  testsupport::FileDialogScript files;
  testsupport::MessageBoxRecorder boxes;
  CMEGDataqv d;
  holdTrialFiles(d, dir, {makeTrial(1, 0.0), makeTrial(2, 0.0)});
  d.setSessionName("Session");
  files.choose(dir.file("set"));
  EXPECT_TRUE(d.saveMeDatasetStd());
  ASSERT_EQ(files.requests().size(), 1u);
  EXPECT_FALSE(files.requests()[0].open);
  EXPECT_EQ(files.requests()[0].filter, CString(kDatasetFilter));
  EXPECT_TRUE(files.requests()[0].flags & OFN_OVERWRITEPROMPT);
  ASSERT_TRUE(CFile::Exists(dir.file("set.meds")));

  // A second dataset reads the file, so the values checked come from disk. The script goes on
  // recording, and the request for opening is at index 1.
  CMEGDataqv back;
  files.choose(dir.file("set.meds"));
  EXPECT_TRUE(back.openMeDatasetStd());
  ASSERT_EQ(files.requests().size(), 2u);
  EXPECT_TRUE(files.requests()[1].open);
  EXPECT_EQ(files.requests()[1].filter, CString(kDatasetFilter));
  EXPECT_TRUE(files.requests()[1].flags & OFN_FILEMUSTEXIST);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(back.getTotalTrial(), 2);
  EXPECT_EQ(back.getSessionName(), CString("Session"));
  EXPECT_EQ(back.getDatasetFiles().datasetFilePath, dir.file("set.meds"));
}

// A wrong tag gives two boxes, first the reader's and then the dialog's, and the result is false,
// unlike in the electrode and SEEG dialogs, which return true for a refused file.
TEST(MEGDataDatasetDialogs, AFileThatIsNoDatasetIsRefused) {
  struct Case {
    const char* name;
    Buffer bytes;
    std::vector<CString> messages;
    bool throws = false;  // the archive's exception reaches the caller
  } cases[] = {
      {"another tag", Bytes().str("MEGDATASETQX").i32(20220918).b,
       {"The opened file is not MEG dataset file or corrupted!", "Open trail data error!"}},
      {"cut after the header", Bytes().str("MEGDATASETQV").i32(20220918).i32(0).b, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    testsupport::writeFileBytes(dir.path() + "/bad.meds", c.bytes);
    testsupport::FileDialogScript files;
    testsupport::MessageBoxRecorder boxes;
    CMEGDataqv d;
    files.choose(dir.file("bad.meds"));
    if (c.throws)
      EXPECT_THROW(d.openMeDatasetStd(), CArchiveException);
    else
      EXPECT_FALSE(d.openMeDatasetStd());
    EXPECT_EQ(boxes.texts(), c.messages);
  }
}

TEST(MEGDataDatasetDialogs, AFailedSaveLeavesTheOldFile) {
  testsupport::TempDir dir;
  // These bytes are no dataset; they just have to be found unchanged after the failed save.
  testsupport::writeFileBytes(dir.path() + "/set.meds", {7, 7, 7});
  testsupport::FileDialogScript files;
  testsupport::MessageBoxRecorder boxes(IDNO);
  CMEGDataqv d;
  holdTrial(d, makeTrial(1, 0.0));
  datasettest::clearTrialPaths(d);  // a loaded trial without a path cannot be written
  files.choose(dir.file("set.meds"));
  EXPECT_FALSE(d.saveMeDatasetStd());
  // How many boxes come before is left open; the last one has to be the message of the save
  // itself.
  ASSERT_GE(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Save trail data error!"));
  EXPECT_EQ(testsupport::readFileBytes(dir.path() + "/set.meds"), (Buffer{7, 7, 7}));
}

// ---- What the six dialogs share ------------------------------------------------------------------

struct DialogKind {
  const char* name;
  // Hides the different names and arguments of the calls behind one signature, so that the tests
  // below can loop over them.
  std::function<bool(CMEGDataqv&)> run;
  bool saves;
  // With its dot, since it is appended directly to a name.
  const char* extension;
};
const DialogKind kDialogs[] = {
    {"open electrodes", [](CMEGDataqv& d) { return d.openElectrodeInfo(false); }, false, ".epos"},
    {"save electrodes", [](CMEGDataqv& d) { return d.saveElectrodesInfo(); }, true, ".epos"},
    {"open SEEG", [](CMEGDataqv& d) { return d.openSeegInfo(0); }, false, ".seeg"},
    {"save SEEG", [](CMEGDataqv& d) { return d.saveSeegInfo(); }, true, ".seeg"},
    {"open dataset", [](CMEGDataqv& d) { return d.openMeDatasetStd(); }, false, ".meds"},
    {"save dataset", [](CMEGDataqv& d) { return d.saveMeDatasetStd(); }, true, ".meds"},
};

TEST(MEGDataFileDialogs, CancelAndFilesThatCannotBeUsedGiveFalseSilently) {
  for (const DialogKind& k : kDialogs) {
    SCOPED_TRACE(k.name);
    testsupport::TempDir dir;
    testsupport::FileDialogScript files;
    testsupport::MessageBoxRecorder boxes;
    CMEGDataqv d;
    holdTrial(d, makeTrial(3, 0.0));
    const auto before = stateOf(d.getMDTrial(0));
    files.cancel();
    EXPECT_FALSE(k.run(d));
    // A file that does not exist, or a folder that does not.
    files.choose(dir.file(std::string("missing/x") + k.extension));
    EXPECT_FALSE(k.run(d));
    // One request for the cancelled run and one for the unusable path: no second dialog is offered
    // after a failure.
    EXPECT_EQ(files.requests().size(), 2u);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(stateOf(d.getMDTrial(0)), before);
    EXPECT_FALSE(CFile::Exists(dir.file("missing")));
  }
}

TEST(MEGDataFileDialogs, TheExtensionIsAddedOnlyWhenThePathLacksIt) {
  struct Typed {
    std::string typed, written;
  };
  for (const DialogKind& k : kDialogs) {
    if (!k.saves) continue;
    SCOPED_TRACE(k.name);
    const std::string ext = k.extension;
    // With ".epos", "a" becomes a.epos and c.epos stays. The name b.epos.old stays as well, so an
    // extension in the middle of the name is enough for nothing to be added.
    for (const Typed& t : {Typed{"a", "a" + ext}, Typed{"b" + ext + ".old", "b" + ext + ".old"},
                           Typed{"c" + ext, "c" + ext}}) {
      SCOPED_TRACE(t.typed);
      testsupport::TempDir dir;
      testsupport::FileDialogScript files;
      testsupport::MessageBoxRecorder boxes;
      CMEGDataqv d;
      holdTrialFiles(d, dir, {makeTrial(3, 0.0)});
      files.choose(dir.file(t.typed));
      EXPECT_TRUE(k.run(d));
      EXPECT_TRUE(CFile::Exists(dir.file(t.written)));
      EXPECT_EQ(boxes.count(), 0u);
    }
  }
}

}  // namespace
