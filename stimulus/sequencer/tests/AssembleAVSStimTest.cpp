// The paradigm entry: fixed answers without an item, slots and mode, the self-random time drawn
// once per trial, and the "AVSSTIMQV" archive: hand-built bytes of all six read versions, round
// trip, refusals, and truncation at every byte leaving the entry as it was.
#include "stimulus/sequencer/AssembleAVSStim.h"

#include "SeqTestSupport.h"
#include "stimulus/items/HearingStimuli/StimFaceAuditory.h"
#include "stimulus/items/HearingStimuli/StimParaAuditory.h"
#include "stimulus/items/stimulus_motor/StimParaMotor.h"
#include "stimulus/items/stimulus_pattern_link/StimParaPatternLink.h"
#include "stimulus/items/stimulus_pattern_parallel/StimParaPatternParallel.h"
#include "stimulus/items/stimulus_response_select/StimParaResponseSelect.h"
#include "stimulus/items/stimulus_sensory/StimParaSensory.h"
#include "stimulus/items/stimulus_video/StimFaceVideo.h"
#include "stimulus/visual/visual_stimulus/DlgLangStim.h"
#include "stimulus/visual/visual_stimulus/Language.h"
#include "stimulus/visual/visual_stimulus/StimFaceVisual.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using seqtest::loadEntry;
using seqtest::RegisteredKinds;
using seqtest::storedEntry;
using seqtest::TriggerFace;
using testsupport::Bytes;

namespace {

// Builds paradigm entries, passes them through memory archives and checks both the answers they
// give and the bytes they store. Expected records are a hand-written header, then a presence flag
// and an item record made by a trigger-only facade with known values. Tests that load such facades
// keep a RegisteredKinds object alive meanwhile; tests of the built-in kinds do without it.
// Refusal tests fill the entry with a different item first, so that anything taken from the bad
// record shows. An item handed to an entry is not deleted by the test.
TriggerFace* markedFace(const char* name) {
  auto* face = new TriggerFace;
  face->setStimName(CString(name));
  face->setTrials(7);
  face->setStimTime(250);
  face->setIntvlTime(125);
  return face;
}

// The item's own record, as the trigger-only facade stores it.
std::vector<BYTE> itemBytes(const char* name) {
  // This face is not handed to an entry, so it is freed here.
  std::unique_ptr<TriggerFace> face(markedFace(name));
  return testsupport::storeWith([&](CArchive& ar) { return face->serialize(ar); });
}

// Writes no presence flag and no item; a caller adds them where the version and mode call for
// them. A test that compares stored bytes must give its entry the same selection and value, by
// default 1 and 42.
Bytes entryHeader(int version, int storedMode, int selected = 1, int value = 42) {
  Bytes b;
  b.str("AVSSTIMQV").i32(version).i32(storedMode).i32(selected).i32(value);
  return b;
}

Bytes entryWithItem(int version, int storedMode, const char* name = "Beep") {
  Bytes b = entryHeader(version, storedMode);
  b.i32(1).append(itemBytes(name));
  return b;
}

// An entry holding a marked sensory item, to see that refused loads leave it alone.
void fillSensory(CAssembleAVSStimqv& entry) {
  // The name, the 3 and the 9 all differ from what the test records hold (Beep, 1 and 42), so a
  // partly applied load cannot go unseen.
  entry.setStimuliSensory(markedFace("Keep"));
  entry.m_nSelected = 3;
  entry.m_nEntryValue = 9;
}

}  // namespace

TEST(AssembleAVSStim, NewEntryAnswersWithoutAnItem) {
  CAssembleAVSStimqv entry;
  EXPECT_EQ(entry.getStimMode(), 0);
  EXPECT_EQ(entry.getModeName(), CString("Unknown"));
  EXPECT_EQ(entry.getStimListItemID(), -1);
  EXPECT_EQ(entry.getStimListItemName(), CString("Non"));
  // Without an item both times answer -1, while the number of trials answers 0, so a caller has to
  // test for each in its own way.
  EXPECT_EQ(entry.getStimTime(), -1);
  EXPECT_EQ(entry.getStimIntval(), -1);
  EXPECT_EQ(entry.getTrials(), 0);
  EXPECT_EQ(entry.hasInterval(), 0);
  EXPECT_EQ(entry.getResponseDevices(), CString("Non"));
  EXPECT_EQ(entry.getTriggerInfo(), CString("Non"));
  EXPECT_EQ(entry.getSelfRandomInfoStimTime(), CString("None"));
  EXPECT_EQ(entry.getFirstTriggerValue(), 0);
  EXPECT_EQ(entry.setParam01(1, 2, 3), 0);
  EXPECT_EQ(entry.setRTStimTimePoint(5), 0);
  DWORD t = 0;
  EXPECT_EQ(entry.sendStim(t), 0);
  EXPECT_EQ(entry.setupAVSStim(nullptr), 0);
  // Enrolment works without an item: the entry accepts the number and gives it back.
  EXPECT_EQ(entry.setParadigmEnrollment(4), 1);
  EXPECT_EQ(entry.getParadigmEnrollment(), 4);
}

TEST(AssembleAVSStim, ModeNames) {
  // Only an exact mode number has a name: 3001 is unknown although 3000 is Sensory.
  const std::pair<int, const char*> cases[] = {{1000, "Visual"},   {2000, "Auditory"}, {2600, "Video"},
                                               {3000, "Sensory"},  {4000, "Motor"},    {5000, "Parallel"},
                                               {6000, "Link"},     {7000, "Response Select"}, {0, "Unknown"},
                                               {3001, "Unknown"}};
  for (const auto& [mode, name] : cases) EXPECT_EQ(CAssembleAVSStim::modeNameOf(mode), CString(name)) << mode;
}

// Setting a visual and then an auditory item keeps both; mode, current item and archive follow
// the last setter.
TEST(AssembleAVSStim, LastSetterDecidesModeCurrentItemAndArchive) {
  itemtest::RunStateGuard state;
  RegisteredKinds kinds;
  CAssembleAVSStimqv entry;
  TriggerFace* visual = markedFace("Picture");
  TriggerFace* sound = markedFace("Beep");
  // The two setters answer differently on success: this one gives its mode number, the sound
  // setter gives 1.
  EXPECT_EQ(entry.setStimVisual(visual), 1000);
  EXPECT_EQ(entry.setStimuliSound(sound), 1);
  EXPECT_EQ(entry.getStimMode(), 2000);
  EXPECT_EQ(entry.getStimFace(), sound);
  EXPECT_EQ(entry.getVisualStimqvx(), nullptr);  // the slot is kept, but the mode is not visual
  EXPECT_EQ(entry.getStimuliSound(), sound);
  EXPECT_EQ(entry.getStimListItemName(), CString("Beep"));
  entry.m_nSelected = 1;
  entry.m_nEntryValue = 42;
  EXPECT_EQ(storedEntry(entry), entryWithItem(20080402, 2000).b);
  // The arguments are trials, interval and stimulus time, in that order: the 40 comes back as the
  // interval and the 60 as the stimulus time.
  EXPECT_EQ(entry.setParam01(3, 40, 60), 1);
  EXPECT_EQ(entry.getTrials(), 3);
  EXPECT_EQ(entry.getStimIntval(), 40);
  EXPECT_EQ(entry.getStimTime(), 60);
}

// An entry whose mode has an empty slot stores the presence flag 0; one without a mode stores
// no item section and reads back as an empty entry.
TEST(AssembleAVSStim, EmptySlotAndModeZeroRoundTrip) {
  itemtest::RunStateGuard state;
  RegisteredKinds kinds;
  CAssembleAVSStimqv empty;
  // A null item still sets the mode to 1000, which is how an entry comes to have a mode with an
  // empty slot.
  empty.setStimVisual(nullptr);
  empty.m_nSelected = 1;
  empty.m_nEntryValue = 42;
  Bytes flag0 = entryHeader(20080402, 1000);
  flag0.i32(0);
  EXPECT_EQ(storedEntry(empty), flag0.b);

  CAssembleAVSStimqv none;
  none.m_nSelected = 1;
  none.m_nEntryValue = 42;
  EXPECT_EQ(storedEntry(none), entryHeader(20080402, 0).b);
  CAssembleAVSStimqv loaded;
  // The entry starts with a sensory item, so the null item and mode 0 below show that a successful
  // load drops what was held before.
  fillSensory(loaded);
  ULONGLONG remaining = 99;
  ASSERT_EQ(loadEntry(loaded, entryHeader(20080402, 0).b, &remaining), 1);
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(loaded.getStimMode(), 0);
  EXPECT_EQ(loaded.getStimFace(), nullptr);
  EXPECT_EQ(loaded.m_nEntryValue, 42);
}

// A presence flag other than 0 or 1 is an entry without an item: it loads, and the item held goes.
TEST(AssembleAVSStim, APresenceFlagOtherThanOneIsAnEntryWithoutItem) {
  RegisteredKinds kinds;
  Bytes flag2 = entryHeader(20080402, 3000);
  // The record ends right after the flag. A reader that took the 2 for a present item would run
  // out of bytes and fail.
  flag2.i32(2);
  CAssembleAVSStimqv entry;
  fillSensory(entry);
  ULONGLONG remaining = 99;
  ASSERT_EQ(loadEntry(entry, flag2.b, &remaining), 1);
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(entry.getStimMode(), 3000);
  EXPECT_EQ(entry.getStimFace(), nullptr);
}

// Every read version: what the stored mode becomes and whether an item follows it.
TEST(AssembleAVSStim, ReadsEveryVersion) {
  itemtest::RunStateGuard state;
  RegisteredKinds kinds;
  struct Case {
    int version, storedMode;
    bool itemFollows;
    int mode;
  };
  // The oldest version numbers its modes from 1 and they are translated: 2 becomes 2000 and 4
  // becomes 5000. In versions up to 20060312 a stored 4000 also becomes 5000; from 20070308 it
  // stays 4000. Later versions add item sections for more modes, such as 7000 from 20060312 and
  // 2600 in 20080402. Where a version has no item section for a mode, the entry loads without an
  // item, and in 20060312 this holds even for the unknown mode 1234.
  const Case cases[] = {
      {20030309, 1, true, 1000},      {20030309, 2, true, 2000},      {20030309, 3, true, 3000},
      {20030309, 4, false, 5000},     {20030309, 6, false, 6000},     {20050816, 6000, true, 6000},
      {20050816, 4000, false, 5000},  {20050816, 5000, false, 5000},  {20050816, 7000, false, 7000},
      {20050907, 4000, true, 5000},   {20050907, 5000, true, 5000},   {20050907, 7000, false, 7000},
      {20060312, 4000, true, 5000},   {20060312, 7000, true, 7000},   {20060312, 2600, false, 2600},
      {20060312, 1234, false, 1234},  {20070308, 4000, true, 4000},   {20070308, 7000, true, 7000},
      {20080402, 2600, true, 2600},   {20080402, 3000, true, 3000},   {20080402, 1000, true, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version << " mode " << c.storedMode);
    const Bytes bytes = c.itemFollows ? entryWithItem(c.version, c.storedMode) : entryHeader(c.version, c.storedMode);
    CAssembleAVSStimqv entry;
    ULONGLONG remaining = 99;
    ASSERT_EQ(loadEntry(entry, bytes.b, &remaining), 1);
    EXPECT_EQ(remaining, 0u);
    EXPECT_EQ(entry.getStimMode(), c.mode);
    EXPECT_EQ(entry.m_nSelected, 1);
    EXPECT_EQ(entry.m_nEntryValue, 42);
    // The entry is stored again with the translated mode and not the one it was read with: a
    // 20050907 record of mode 4000 is written back as 20080402 with mode 5000.
    if (c.itemFollows) {
      ASSERT_NE(entry.getStimFace(), nullptr);
      EXPECT_EQ(entry.getStimListItemName(), CString("Beep"));
      EXPECT_EQ(entry.getTrials(), 7);
      // Stored again it is the newest version with the same item.
      EXPECT_EQ(storedEntry(entry), entryWithItem(20080402, c.mode).b);
    } else {
      EXPECT_EQ(entry.getStimFace(), nullptr);
    }
  }
}

// Refusals: each returns 0 and leaves the entry with its item as it was.
TEST(AssembleAVSStim, RefusalsLeaveTheEntry) {
  itemtest::RunStateGuard state;
  struct Case {
    const char* name;
    Bytes bytes;
    const char* message;  // null: no message
    bool withOldAuditory;
  };
  // Only the last letter of the tag is wrong, and the version is valid.
  Bytes badTag;
  badTag.str("AVSSTIMQW").i32(20080402);
  // The entry's own header and presence flag are good and the tag of the item inside is wrong, so
  // the message expected below comes from the item's reader and not from the entry's.
  Bytes badItem = entryHeader(20080402, 3000);
  badItem.i32(1).str("STIMPARX");
  const Case cases[] = {
      {"tag", badTag, "CAssembleAVSStimqv:: wrong file format!", true},
      {"version", entryHeader(20080403, 3000), "CAssembleAVSStimqv:: the software is too old to read the file!", true},
      {"unknown mode, newest", entryHeader(20080402, 1234), nullptr, true},
      {"unknown mode, 20070308", entryHeader(20070308, 1234), nullptr, true},
      {"video in 20070308", entryHeader(20070308, 2600), nullptr, true},
      {"item refused", badItem, "CStimPara9File:: wrong file format!", true},
      {"old auditory form unavailable", entryWithItem(20030309, 2), nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The kinds are set up anew for each case, because the last one needs them without the older
    // auditory form.
    RegisteredKinds kinds(c.withOldAuditory);
    testsupport::MessageBoxRecorder boxes;
    CAssembleAVSStimqv entry;
    fillSensory(entry);
    CStimFaceqv* face = entry.getStimFace();
    const std::vector<BYTE> before = storedEntry(entry);
    EXPECT_EQ(loadEntry(entry, c.bytes.b), 0);
    // Bad tags and unknown versions announce themselves in one message box. An unknown mode, or an
    // item kind that cannot be read, is refused silently, so a caller has only the 0 to go by.
    if (c.message) {
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last(), CString(c.message));
    } else {
      EXPECT_EQ(boxes.count(), 0u);
    }
    // The pointer shows that the item was not exchanged for an equal one, and the bytes show that
    // the entry's fields and the item's values did not change.
    EXPECT_EQ(entry.getStimFace(), face);
    EXPECT_EQ(storedEntry(entry), before);
  }
}

// An item whose kind is not available cannot be passed over: the entry is refused, not misread.
TEST(AssembleAVSStim, ItemOfAnUnavailableKindIsRefused) {
  itemtest::RunStateGuard state;
  const AVSStimFacadeKind before = CAssembleAVSStim09File::facadeKind(1000);
  // An empty kind takes the place of the visual one, which leaves the loader nothing to build the
  // item with.
  CAssembleAVSStim09File::registerFacadeKind(1000, AVSStimFacadeKind{});
  // The registration belongs to the class and would outlast this test. The destructor puts the
  // former kind back however the test is left, so that later tests can load visual entries again.
  struct Restore {
    AVSStimFacadeKind kind;
    ~Restore() { CAssembleAVSStim09File::registerFacadeKind(1000, kind); }
  } restore{before};
  CAssembleAVSStimqv entry;
  EXPECT_EQ(loadEntry(entry, entryWithItem(20080402, 1000).b), 0);
  EXPECT_EQ(entry.getStimMode(), 0);
  // Without an item section the entry reads.
  Bytes flag0 = entryHeader(20080402, 1000);
  // With flag 0 there is no item to build, so the missing kind does not matter and the same mode
  // loads.
  flag0.i32(0);
  EXPECT_EQ(loadEntry(entry, flag0.b), 1);
  EXPECT_EQ(entry.getStimMode(), 1000);
}

TEST(AssembleAVSStim, EveryTruncationFailsAndLeavesTheEntry) {
  itemtest::RunStateGuard state;
  RegisteredKinds kinds;
  // One record for each read version, each in a mode that has an item section there, so the cuts
  // fall in the header, in the flag and inside the item.
  const Bytes records[] = {entryWithItem(20030309, 2), entryWithItem(20050816, 6000), entryWithItem(20050907, 4000),
                           entryWithItem(20060312, 7000), entryWithItem(20070308, 4000),
                           entryWithItem(20080402, 2600)};
  for (const Bytes& record : records) {
    for (size_t n = 0; n < record.b.size(); ++n) {
      SCOPED_TRACE(n);
      testsupport::MessageBoxRecorder boxes;
      CAssembleAVSStimqv entry;
      // Every cut starts from a freshly filled entry, so damage done by one length cannot be
      // hidden by or blamed on another.
      fillSensory(entry);
      CStimFaceqv* face = entry.getStimFace();
      const std::vector<BYTE> before = storedEntry(entry);
      EXPECT_EQ(loadEntry(entry, record.cut(n).b), 0);
      EXPECT_EQ(entry.getStimFace(), face);
      EXPECT_EQ(storedEntry(entry), before);
    }
  }
}

// A self-random time is drawn once per trial: every question about the trial gets the same
// time, and the next trial (after the stimulus went out) draws again.
TEST(AssembleAVSStim, SelfRandomTimeIsDrawnOncePerTrial) {
  itemtest::RunStateGuard state;
  itemtest::JumpClock clock;
  afx::ScopedClock use(clock);
  CAssembleAVSStimqv entry;
  TriggerFace* face = markedFace("R");
  entry.setStimuliSensory(face);
  CStimSelfRandomqv* r = face->item().getSelfRandom(1);
  // With both switches below set, times come from the range 100 to 900 in place of the fixed 250
  // that markedFace gave.
  r->m_fStimTimeMin = 100.0f;
  r->m_fStimTimeMax = 900.0f;
  r->m_bApplyStimTime = 1;
  r->m_bOverthrowStimTime = 1;
  std::set<int> drawn;
  for (int trial = 0; trial < 20; ++trial) {
    const int first = entry.getStimTime();
    EXPECT_GE(first, 100);
    EXPECT_LE(first, 900);
    // Asking again must not draw again; otherwise two callers within one trial would work with
    // different times.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(entry.getStimTime(), first) << trial;
    drawn.insert(first);
    DWORD t = 0;
    // Sending is what ends the trial. Without it each further round would get the first time again
    // and the set below would hold one value.
    ASSERT_EQ(entry.sendStim(t), 1);
  }
  // The fixed time 250 lies inside the range too, so the limits alone would pass without any draw.
  // More than five different times in 20 trials show that the draws take place.
  EXPECT_GT(drawn.size(), 5u);
}

// Every item kind is built in: its entry reads back without any registration, into a facade of
// its own kind, with the same bytes.
TEST(AssembleAVSStim, EveryKindEntryRoundTripsWithItsOwnItem) {
  itemtest::RunStateGuard state;
  struct Kind {
    int mode;
    // The makers cast to the base class because a lambda becomes this function pointer only when
    // its return type matches exactly.
    CStimFaceqv* (*make)();
    // Asks for the real class through dynamic_cast, since the mode number alone would not reveal a
    // facade of the wrong kind.
    bool (*isOwn)(CStimFaceqv*);
  };
  const Kind kinds[] = {
      {1000, [] { return static_cast<CStimFaceqv*>(new CStimFaceqvVisualqv); },
       [](CStimFaceqv* f) { return dynamic_cast<CStimFaceqvVisualqv*>(f) != nullptr; }},
      {2000, [] { return static_cast<CStimFaceqv*>(new CStimFaceqvAuditoryqv); },
       [](CStimFaceqv* f) { return dynamic_cast<CStimFaceqvAuditoryqv*>(f) != nullptr; }},
      {2600, [] { return static_cast<CStimFaceqv*>(new CStimFaceqvVideoqv); },
       [](CStimFaceqv* f) { return dynamic_cast<CStimFaceqvVideoqv*>(f) != nullptr; }},
      {3000, [] { return static_cast<CStimFaceqv*>(new CStimFaceqvSensoryqv); },
       [](CStimFaceqv* f) { return dynamic_cast<CStimFaceqvSensoryqv*>(f) != nullptr; }},
      {4000, [] { return static_cast<CStimFaceqv*>(new CStimFaceqvMotorqv); },
       [](CStimFaceqv* f) { return dynamic_cast<CStimFaceqvMotorqv*>(f) != nullptr; }},
      {5000, [] { return static_cast<CStimFaceqv*>(new CStimFaceqvPatternParallelqv); },
       [](CStimFaceqv* f) { return dynamic_cast<CStimFaceqvPatternParallelqv*>(f) != nullptr; }},
      {6000, [] { return static_cast<CStimFaceqv*>(new CStimFaceqvPatternLinkqv); },
       [](CStimFaceqv* f) { return dynamic_cast<CStimFaceqvPatternLinkqv*>(f) != nullptr; }},
      {7000, [] { return static_cast<CStimFaceqv*>(new CStimFaceqvResponseSelectqv); },
       [](CStimFaceqv* f) { return dynamic_cast<CStimFaceqvResponseSelectqv*>(f) != nullptr; }},
  };
  for (const Kind& k : kinds) {
    const int mode = k.mode;
    SCOPED_TRACE(mode);
    CAssembleAVSStimqv entry;
    // Each mode has its own setter, and the setter decides the mode. The check after the switch
    // catches a table row that went through the wrong one; 7000 takes the default branch.
    switch (mode) {
      case 1000: entry.setStimVisual(k.make()); break;
      case 2000: entry.setStimuliSound(k.make()); break;
      case 2600: entry.setStimFaceqvVideo(k.make()); break;
      case 3000: entry.setStimuliSensory(k.make()); break;
      case 4000: entry.setStimuliMotor(k.make()); break;
      case 5000: entry.setStimFaceqvPatternParallelqv(k.make()); break;
      case 6000: entry.setStimPatternLink(k.make()); break;
      default: entry.setStimFaceqvResponseSelect(k.make()); break;
    }
    ASSERT_EQ(entry.getStimMode(), mode);
    entry.m_nEntryValue = 5;
    const std::vector<BYTE> bytes = storedEntry(entry);
    CAssembleAVSStimqv loaded;
    ULONGLONG remaining = 9;
    ASSERT_EQ(loadEntry(loaded, bytes, &remaining), 1);
    EXPECT_EQ(remaining, 0u);
    EXPECT_EQ(loaded.getStimMode(), mode);
    EXPECT_TRUE(k.isOwn(loaded.getStimFace()));
    EXPECT_EQ(storedEntry(loaded), bytes);
    // Every truncation of the record is refused.
    for (size_t n = 0; n < bytes.size(); ++n) {
      // Collects the messages that refused cuts may raise. A new entry is used for each length, so
      // the mode must still be 0 afterwards.
      testsupport::MessageBoxRecorder boxes;
      CAssembleAVSStimqv cut;
      EXPECT_EQ(loadEntry(cut, std::vector<BYTE>(bytes.begin(), bytes.begin() + long(n))), 0) << n;
      EXPECT_EQ(cut.getStimMode(), 0);
    }
  }
}

// The oldest entries hold the auditory item as its bare parameter record, read in its older form.
TEST(AssembleAVSStim, OldestAuditoryEntryReadsTheOlderForm) {
  itemtest::RunStateGuard state;
  CStimParaqvAuditoryqv para;
  // Stored from the parameters directly and not through a facade, unlike the item records of the
  // other tests.
  const std::vector<BYTE> record = testsupport::storeWith([&](CArchive& ar) { return para.serialize(ar); });
  // Stored mode 2 is the oldest number for auditory and comes back as 2000. Although the record
  // holds bare parameters, the loaded entry has a complete auditory facade.
  Bytes b = entryHeader(20030309, 2);
  b.i32(1).append(record);
  CAssembleAVSStimqv entry;
  ULONGLONG remaining = 9;
  ASSERT_EQ(loadEntry(entry, b.b, &remaining), 1);
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(entry.getStimMode(), 2000);
  EXPECT_NE(dynamic_cast<CStimFaceqvAuditoryqv*>(entry.getStimFace()), nullptr);
}

namespace {

// A visual item holding language parameters.
class LanguageFace : public CStimFaceqvVisualqv {
 public:
  // Puts language parameters in place at once, so the item never stands without them.
  LanguageFace() { replaceParameters(new CStimParaqvVisualqvLanguageqv, kVisualKindLanguage); }
  // The unchecked cast holds only while the parameters set by the constructor are in place; a test
  // that replaces them with another kind must not call this.
  CStimParaqvVisualqvLanguageqv& text() { return *static_cast<CStimParaqvVisualqvLanguageqv*>(m_pStimParaqv); }
};

}  // namespace

// The language settings reach the item of a visual, parallel-pattern or response-select entry; a
// linked-pattern entry without parameters, entries of other modes and empty entries give 0.
TEST(AssembleAVSStim, LanguageSettingsGoToTheEntrysItem) {
  // The dialog object serves only as a holder of settings and is not opened. Font and background
  // are switched off, which leaves the text colour to be followed into the items.
  CDlgVLangMultiSettings settings;
  settings.m_bApplyFont = 0;
  settings.m_bApplyBkgrndColor = 0;
  settings.m_crText = RGB(1, 2, 3);

  CAssembleAVSStimqv visual;
  auto* language = new LanguageFace;
  visual.setStimVisual(language);
  EXPECT_EQ(visual.setVisualLangSettings(nullptr), 0);
  EXPECT_EQ(visual.setVisualLangSettings(&settings), 1);
  EXPECT_EQ(language->text().m_crText, RGB(1, 2, 3));

  CAssembleAVSStimqv parallel;
  auto* pattern = new CStimFaceqvPatternParallelqv;
  auto* child = new LanguageFace;
  // The next line uses the parameters without a null check, so the test has to stop here if there
  // are none.
  ASSERT_TRUE(pattern->getStimParaPatternParallel(1));
  ASSERT_EQ(pattern->getStimParaPatternParallel(0)->addStimPatternParallel(child), 1);
  parallel.setStimFaceqvPatternParallelqv(pattern);
  // Each kind of entry gets a colour of its own, so a match can only come from the call just made.
  settings.m_crText = RGB(4, 5, 6);
  EXPECT_EQ(parallel.setVisualLangSettings(&settings), 1);
  EXPECT_EQ(child->text().m_crText, RGB(4, 5, 6));

  CAssembleAVSStimqv select;
  auto* decision = new CStimFaceqvResponseSelectqv;
  select.setStimFaceqvResponseSelect(decision);
  EXPECT_EQ(select.setVisualLangSettings(&settings), 0);  // no parameters yet
  auto* item = new CStimParaqvResponseSelectqv;
  // The facade keeps this very object: the child added through the item pointer afterwards is the
  // one that receives the colour.
  decision->setStimParaqvResponseSelect(item);
  auto* current = new LanguageFace;
  item->addStimResponseSelect(current);
  settings.m_crText = RGB(7, 8, 9);
  EXPECT_EQ(select.setVisualLangSettings(&settings), 1);
  EXPECT_EQ(current->text().m_crText, RGB(7, 8, 9));

  CAssembleAVSStimqv link, auditory, empty;
  link.setStimPatternLink(new CStimFaceqvPatternLinkqv);
  auditory.setStimuliSound(new CStimFaceqvAuditoryqv);
  EXPECT_EQ(link.setVisualLangSettings(&settings), 0);
  EXPECT_EQ(auditory.setVisualLangSettings(&settings), 0);
  EXPECT_EQ(empty.setVisualLangSettings(&settings), 0);
}

// Trimming goes to the visual item of a visual entry only.
TEST(AssembleAVSStim, TrimStringReachesTheVisualItem) {
  CAssembleAVSStimqv visual;
  EXPECT_EQ(visual.trimString(CString("*")), 0);  // no item
  auto* language = new LanguageFace;
  language->text().m_strText = CString("**word**");
  visual.setStimVisual(language);
  // Four characters are removed and the answer is 2, so the result must not be read as the number
  // of characters removed.
  EXPECT_EQ(visual.trimString(CString("*")), 2);
  EXPECT_EQ(language->text().m_strText, CString("word"));

  CAssembleAVSStimqv auditory;
  auditory.setStimuliSound(new CStimFaceqvAuditoryqv);
  EXPECT_EQ(auditory.trimString(CString()), 0);
}

// The design dialog of the entry's mode, from the item of that mode only (Cancel: 0). Items
// without parameters open none; the visual slot of an entry that is auditory now is passed over.
TEST(AssembleAVSStim, DesignOpensTheDialogOfTheCurrentModesItem) {
  // Stays in force for all the cases, so the check after the loop covers message boxes from every
  // one of them.
  testsupport::MessageBoxRecorder boxes;
  struct Case {
    int mode;
    // Fills a new entry for the case. It is a function because the last case needs two setters
    // called in a fixed order.
    std::function<void(CAssembleAVSStimqv&)> give;
    const char* caption;  // null: no dialog
  };
  const Case cases[] = {
      {1000, [](CAssembleAVSStimqv& e) { e.setStimVisual(new LanguageFace); }, "Language Stimulation "},
      {2000, [](CAssembleAVSStimqv& e) { e.setStimuliSound(new CStimFaceqvAuditoryqv); }, nullptr},
      {2600, [](CAssembleAVSStimqv& e) { e.setStimFaceqvVideo(new CStimFaceqvVideoqv); }, nullptr},
      {3000, [](CAssembleAVSStimqv& e) { e.setStimuliSensory(new CStimFaceqvSensoryqv); }, nullptr},
      {4000, [](CAssembleAVSStimqv& e) { e.setStimuliMotor(new CStimFaceqvMotorqv); }, nullptr},
      {5000, [](CAssembleAVSStimqv& e) { e.setStimFaceqvPatternParallelqv(new CStimFaceqvPatternParallelqv); },
       "Stimulation Pattern Parallel"},
      {6000, [](CAssembleAVSStimqv& e) { e.setStimPatternLink(new CStimFaceqvPatternLinkqv); },
       "Stimulation Pattern Link Settings"},
      {7000, [](CAssembleAVSStimqv& e) { e.setStimFaceqvResponseSelect(new CStimFaceqvResponseSelectqv); },
       "Stimulation Response Selection"},
      {2000,
       [](CAssembleAVSStimqv& e) {
         // The language item would open its dialog if it were asked. The sound set after it makes
         // the entry auditory, so no dialog may appear, although the visual slot is still filled.
         e.setStimVisual(new LanguageFace);
         e.setStimuliSound(new CStimFaceqvAuditoryqv);
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    CAssembleAVSStimqv entry;
    c.give(entry);
    ASSERT_EQ(entry.getStimMode(), c.mode);
    // A new script for each case, so the number of runs counts the dialogs of this entry alone.
    testsupport::DialogScript script;
    script.then([](CDialog& d) { testsupport::clickButton(d, IDCANCEL); });
    // A cancelled dialog and an entry that opens none both give 0, so the result cannot tell them
    // apart; the runs and captions checked next do.
    EXPECT_EQ(entry.designStimulus(), 0);
    if (c.caption) {
      // Stops the test when no dialog ran, because the caption below is read by index.
      ASSERT_EQ(script.runs(), 1);
      EXPECT_EQ(script.captions()[0], CString(c.caption));
    } else {
      EXPECT_EQ(script.runs(), 0);
    }
  }
  EXPECT_EQ(boxes.count(), 0u);
  CAssembleAVSStimqv empty;
  // An entry without a mode has no dialog to choose from: it answers 0 and the script stays
  // unused.
  testsupport::DialogScript none;
  EXPECT_EQ(empty.designStimulus(), 0);
  EXPECT_EQ(none.runs(), 0);
}
