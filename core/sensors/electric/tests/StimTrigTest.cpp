/*
 * Checks the trigger definition CStimTrigqv: its archive record, the selection and deletion of
 * sets, the filing of received triggers, its copies, and reading totals from a second thread.
 * currentBody() and withHeader() build records by hand, while newSet() and prefilled() build
 * objects whose values are easy to recognise. Several tests store an object before and after a
 * failed load, because equal bytes show that no recorded field has changed. In a run,
 * ready4MonitRecord comes first and resets the counts, and addNewTrg then files each trigger.
 */
#include "core/sensors/electric/StimTrig.h"

#include "core/sensors/electric/tests/ElectricArchiveBytes.h"

#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using electric_test::Bytes;
using electric_test::loadWith;
using electric_test::storeWith;

namespace {

// The tests hand the set to trigMarkSets and do not delete it themselves, so the list owns it from
// then on. Fields without a parameter keep their defaults.
ACQ_TRIG_MARK_SETS* newSet(int pattern, int synchronize, int totalExpect, const char* name = "Trigger") {
  auto* s = new ACQ_TRIG_MARK_SETS;
  s->pattern = pattern;
  s->synchronize = synchronize;
  s->totalExpect = totalExpect;
  s->setName = name;
  return s;
}

// The hand-built 200200210 body: three set entries, the middle one absent; the first set has
// one received trigger and one absent entry.
Bytes currentBody(int geomType = 3, int channelType = 602, int current = 1) {
  // The parameters replace kind, channel code and current index, the header values that tests
  // vary. The set count of 3 includes the absent middle entry.
  Bytes b;
  b.i32(geomType).str(u"TrigFile").str(u"AcqFile").i32(77).i32(channelType).i32(current).i32(3);
  // After the presence value 1: flag, name, source type, pattern, mask, offset, synchronise,
  // average, average name, expected total.
  b.i32(1).i32(5).str(u"Tone").i32(4).i32(8).i32(255).i32(12).i32(1).i32(0).str(u"ToneAvg").i32(30);
  // Two trigger entries: the first is present with value 8, trial 2 and samples 1000 and 1001; the
  // second is a lone 0.
  b.i32(2).i32(1).i32(8).i32(2).i64(1000).i64(1001).i32(0);
  b.i32(0);
  b.i32(1).i32(6).str(u"Beep").i32(7).i32(9).i32(-1).i32(0).i32(0).i32(1).str(u"BeepAvg").i32(40);
  // Both sample numbers need more than 32 bits. Cut to 32 bits they would read as 2 and 3.
  b.i32(1).i32(1).i32(9).i32(3).i64(0x100000002LL).i64(0x200000003LL);
  return b;
}

Bytes withHeader(const char16_t* tag, int version, const Bytes& body) {
  Bytes b;
  b.str(tag).i32(version);
  return b.append(body);
}

// A definition holding values in every field that the record does not carry.
CStimTrigqv prefilled() {
  CStimTrigqv t;
  t.comPort = "COM5";
  t.hwParam0 = 11;
  t.trigName = "OldTrig";
  t.acqTrigName = "OldAcq";
  t.reservedValue = 3;
  t.channelType = 602;
  t.totalExpected = 12;
  t.totalReceived = 13;
  t.unmatchedSet.rcvTrigs.Add(new ACQ_TRIG_RCV_MARK{5, 6, 7, 8, 9});
  // The count is a field of its own beside the list, so it is set by hand to agree with the one
  // trigger added.
  t.unmatchedSet.rcvCount = 1;
  return t;
}

// Compares two sets by value and requires separate trigger objects, so comparing a set with itself
// fails once it has a trigger.
void expectSameSet(const ACQ_TRIG_MARK_SETS& a, const ACQ_TRIG_MARK_SETS& b) {
  EXPECT_EQ(a.setFlag, b.setFlag);
  EXPECT_EQ(a.setName, b.setName);
  EXPECT_EQ(a.sourceType, b.sourceType);
  EXPECT_EQ(a.synchronize, b.synchronize);
  EXPECT_EQ(a.average, b.average);
  EXPECT_EQ(a.avgName, b.avgName);
  EXPECT_EQ(a.pattern, b.pattern);
  EXPECT_EQ(a.mask, b.mask);
  EXPECT_EQ(a.offset, b.offset);
  EXPECT_EQ(a.totalExpect, b.totalExpect);
  EXPECT_EQ(a.rcvCount, b.rcvCount);
  EXPECT_EQ(a.listRow, b.listRow);
  // Stops before the loop when the sizes differ, since the loop indexes both lists by the first
  // one's size. The assertion leaves this helper, not the calling test.
  ASSERT_EQ(a.rcvTrigs.GetSize(), b.rcvTrigs.GetSize());
  for (INT_PTR i = 0; i < a.rcvTrigs.GetSize(); ++i) {
    const auto* x = a.rcvTrigs.GetAt(i);
    const auto* y = b.rcvTrigs.GetAt(i);
    EXPECT_NE(x, y);  // each copy owns its own records
    EXPECT_EQ(x->trigValue, y->trigValue);
    EXPECT_EQ(x->trialIdx, y->trialIdx);
    EXPECT_EQ(x->chnlIdx, y->chnlIdx);
    EXPECT_EQ(x->sampleBefore, y->sampleBefore);
    EXPECT_EQ(x->sampleNow, y->sampleNow);
  }
}

}  // namespace

TEST(CStimTrig, Defaults) {
  CStimTrigqv t;
  EXPECT_EQ(t.chnlGeomType, 3);
  EXPECT_EQ(t.trigName, "Trig");
  EXPECT_EQ(t.acqTrigName, "AcqTrig");
  EXPECT_EQ(t.channelType, 602);
  EXPECT_EQ(t.crntSetIdx, -1);
  EXPECT_EQ(t.trigMarkSets.GetSize(), 0);
  // The two numbers are the expected and the received total.
  EXPECT_EQ(t.getRtStimTrigInfo(), " ||Trig:0->0");
  ACQ_TRIG_MARK_SETS s;
  EXPECT_EQ(s.setFlag, 1);
  EXPECT_EQ(s.setName, "Trigger");
  EXPECT_EQ(s.sourceType, 3);
  EXPECT_EQ(s.avgName, "TrigAverage");
  EXPECT_EQ(s.pattern, 1);
  EXPECT_EQ(s.mask, -1);
  EXPECT_EQ(s.listRow, -1);
}

TEST(CStimTrigArchive, CurrentVersionFromHandBuiltBytes) {
  CStimTrigqv t = prefilled();
  ULONGLONG left = 1;
  const Bytes file = withHeader(u"STIMTRIG", 200200210, currentBody());
  ASSERT_EQ(loadWith(file.b, [&](CArchive& ar) { return t.serializeqv(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(t.chnlGeomType, 3);
  EXPECT_EQ(t.trigName, "TrigFile");
  EXPECT_EQ(t.acqTrigName, "AcqFile");
  EXPECT_EQ(t.reservedValue, 77);
  EXPECT_EQ(t.channelType, 602);
  // The index is kept as stored although the absent entry is dropped. In the file, index 1 is the
  // absent entry; in the loaded list it is Beep.
  EXPECT_EQ(t.crntSetIdx, 1);
  ASSERT_EQ(t.trigMarkSets.GetSize(), 2);

  ACQ_TRIG_MARK_SETS tone;
  tone.setFlag = 5;
  tone.setName = "Tone";
  tone.sourceType = 4;
  tone.pattern = 8;
  tone.mask = 255;
  tone.offset = 12;
  tone.synchronize = 1;
  tone.average = 0;
  tone.avgName = "ToneAvg";
  tone.totalExpect = 30;
  // The fields are trigger value, trial, channel, sample before and sample now. The record has no
  // channel, so a loaded trigger has 0 there.
  tone.rcvTrigs.Add(new ACQ_TRIG_RCV_MARK{8, 2, 0, 1000, 1001});
  expectSameSet(*t.trigMarkSets.GetAt(0), tone);

  ACQ_TRIG_MARK_SETS beep;
  beep.setFlag = 6;
  beep.setName = "Beep";
  beep.sourceType = 7;
  beep.pattern = 9;
  beep.mask = -1;
  beep.offset = 0;
  beep.synchronize = 0;
  beep.average = 1;
  beep.avgName = "BeepAvg";
  beep.totalExpect = 40;
  beep.rcvTrigs.Add(new ACQ_TRIG_RCV_MARK{9, 3, 0, 0x100000002ULL, 0x200000003ULL});
  expectSameSet(*t.trigMarkSets.GetAt(1), beep);

  // Not in the record.
  EXPECT_EQ(t.comPort, "COM5");
  EXPECT_EQ(t.hwParam0, 11);
  EXPECT_EQ(t.totalExpected, 12);
  EXPECT_EQ(t.totalReceived, 13);
  // Loading replaces the sets but not the store of unmatched triggers.
  EXPECT_EQ(t.unmatchedSet.rcvTrigs.GetSize(), 1);
}

TEST(CStimTrigArchive, StoresTheCurrentVersionByteForByte) {
  CStimTrigqv t;
  t.trigName = "TrigFile";
  t.acqTrigName = "AcqFile";
  t.reservedValue = 77;
  t.crntSetIdx = 1;
  t.totalReceived = 50;  // not stored
  auto* tone = newSet(8, 1, 30, "Tone");
  tone->setFlag = 5;
  tone->sourceType = 4;
  tone->mask = 255;
  tone->offset = 12;
  tone->avgName = "ToneAvg";
  tone->rcvTrigs.Add(new ACQ_TRIG_RCV_MARK{8, 2, 99, 1000, 1001});  // chnlIdx is not stored
  // Disagrees with the list on purpose: the record has to carry the list's size, 1, and not this
  // 4.
  tone->rcvCount = 4;
  tone->listRow = 6;
  t.trigMarkSets.Add(tone);
  auto* beep = newSet(9, 0, 40, "Beep");
  beep->setFlag = 6;
  beep->sourceType = 7;
  beep->average = 1;
  beep->avgName = "BeepAvg";
  beep->rcvTrigs.Add(new ACQ_TRIG_RCV_MARK{9, 3, 0, 0x100000002ULL, 0x200000003ULL});
  t.trigMarkSets.Add(beep);

  Bytes want;
  want.str(u"STIMTRIG").i32(200200210);
  // The set count is 2 here: the writer puts out the sets it holds, so the absent entry of
  // currentBody() does not come back.
  want.i32(3).str(u"TrigFile").str(u"AcqFile").i32(77).i32(602).i32(1).i32(2);
  want.i32(1).i32(5).str(u"Tone").i32(4).i32(8).i32(255).i32(12).i32(1).i32(0).str(u"ToneAvg").i32(30);
  want.i32(1).i32(1).i32(8).i32(2).i64(1000).i64(1001);
  want.i32(1).i32(6).str(u"Beep").i32(7).i32(9).i32(-1).i32(0).i32(0).i32(1).str(u"BeepAvg").i32(40);
  want.i32(1).i32(1).i32(9).i32(3).i64(0x100000002LL).i64(0x200000003LL);
  EXPECT_EQ(storeWith([&](CArchive& ar) { EXPECT_EQ(t.serializeqv(ar), 1); }), want.b);

  CStimTrigqv empty;
  Bytes wantEmpty;
  // Without sets the record ends after the header fields, with current index -1 and count 0.
  wantEmpty.str(u"STIMTRIG").i32(200200210).i32(3).str(u"Trig").str(u"AcqTrig").i32(0).i32(602).i32(-1).i32(0);
  auto emptyBytes = storeWith([&](CArchive& ar) { empty.serializeqv(ar); });
  EXPECT_EQ(emptyBytes, wantEmpty.b);
  CStimTrigqv back;
  ASSERT_EQ(loadWith(emptyBytes, [&](CArchive& ar) { return back.serializeqv(ar); }), 1);
  EXPECT_EQ(back.trigMarkSets.GetSize(), 0);
  EXPECT_EQ(back.crntSetIdx, -1);
}

TEST(CStimTrigArchive, OldVersionLoadsTheTwoNamesOnly) {
  CStimTrigqv t = prefilled();
  // Not the default kind 3, so it would show if the old version's reader reset the kind.
  t.chnlGeomType = 0;
  t.reservedValue = 21;
  t.crntSetIdx = 0;
  t.trigMarkSets.Add(newSet(4, 1, 5));
  Bytes file;
  // This version ends after the two names, so everything else, including the sets already present,
  // has to stay.
  file.str(u"STIMTRIG").i32(20090701).str(u"Names").str(u"AcqNames");
  ULONGLONG left = 1;
  ASSERT_EQ(loadWith(file.b, [&](CArchive& ar) { return t.serializeqv(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(t.trigName, "Names");
  EXPECT_EQ(t.acqTrigName, "AcqNames");
  EXPECT_EQ(t.chnlGeomType, 0);
  EXPECT_EQ(t.reservedValue, 21);
  EXPECT_EQ(t.crntSetIdx, 0);
  EXPECT_EQ(t.trigMarkSets.GetSize(), 1);
  EXPECT_EQ(t.totalExpected, 12);
}

TEST(CStimTrigArchive, RefusedRecordsShowTheirMessageAndChangeNothing) {
  const char* wrongTag = "The opened file is not miscellanea sensor file or corrupted!";
  const char* wrongVersion = "Wrong stim file format!!?";
  auto body = currentBody();
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;
  };
  // Besides tag and version, the kind and the channel code are checked: kind 2 and the codes 100
  // and 302 are refused with the message of a wrong tag, though the rest of the body is valid.
  const Case cases[] = {
      {"tag in other letter case", withHeader(u"StimTrig", 200200210, body), wrongTag},
      {"eight-digit version", withHeader(u"STIMTRIG", 20200210, body), wrongVersion},
      {"unknown version", withHeader(u"STIMTRIG", 20090702, body), wrongVersion},
      {"electrode kind", withHeader(u"STIMTRIG", 200200210, currentBody(2)), wrongTag},
      {"MEG channel code", withHeader(u"STIMTRIG", 200200210, currentBody(3, 100)), wrongTag},
      {"EEG channel code", withHeader(u"STIMTRIG", 200200210, currentBody(3, 302)), wrongTag},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MessageBoxRecorder boxes;
    CStimTrigqv t = prefilled();
    // Gives the object a set to lose, so clearing the list before the checks would change the
    // stored bytes.
    t.trigMarkSets.Add(newSet(4, 1, 5));
    const auto before = storeWith([&](CArchive& ar) { t.serializeqv(ar); });
    EXPECT_EQ(loadWith(c.bytes.b, [&](CArchive& ar) { return t.serializeqv(ar); }), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), c.message);
    EXPECT_EQ(storeWith([&](CArchive& ar) { t.serializeqv(ar); }), before);
    // Checked separately because the received total is not among the stored bytes.
    EXPECT_EQ(t.totalReceived, 13);
  }
}

// Memory for a received trigger runs out: the message, result 0, and what was read before stays:
// the header fields, the complete set and the set whose trigger could not be made.
TEST(CStimTrigArchive, MemoryRunningOutKeepsWhatWasReadBefore) {
  Bytes body;
  body.i32(3).str(u"TrigFile").str(u"AcqFile").i32(77).i32(603).i32(1).i32(3);
  // Tone carries no triggers, so the first trigger to be created is Beep's, and that is where the
  // load fails.
  body.i32(1).i32(5).str(u"Tone").i32(4).i32(8).i32(255).i32(12).i32(1).i32(0).str(u"ToneAvg").i32(30).i32(0);
  body.i32(1).i32(6).str(u"Beep").i32(7).i32(9).i32(-1).i32(0).i32(0).i32(1).str(u"BeepAvg").i32(40).i32(1);
  body.i32(1).i32(1).i32(9).i32(3).i64(4).i64(5);
  // Stands behind the failure and must not appear in the list.
  body.i32(1).i32(2).str(u"Late").i32(7).i32(9).i32(-1).i32(0).i32(0).i32(1).str(u"LateAvg").i32(40).i32(0);
  const Bytes file = withHeader(u"STIMTRIG", 200200210, body);
  testsupport::MessageBoxRecorder boxes;
  CStimTrigqv t = prefilled();
  int result = -1;
  {
    // Selects the allocation by its size. The block ends before the checks, so their own
    // allocations are not affected.
    testsupport::ThrowingAllocation fail(sizeof(ACQ_TRIG_RCV_MARK));
    result = loadWith(file.b, [&](CArchive& ar) { return t.serializeqv(ar); });
    // Without this the test could pass judgement on a load in which no allocation had failed.
    ASSERT_TRUE(fail.happened());
  }
  EXPECT_EQ(result, 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), "Is there enough memory?");
  EXPECT_EQ(t.trigName, "TrigFile");
  EXPECT_EQ(t.acqTrigName, "AcqFile");
  EXPECT_EQ(t.reservedValue, 77);
  EXPECT_EQ(t.channelType, 603);
  EXPECT_EQ(t.crntSetIdx, 1);
  ASSERT_EQ(t.trigMarkSets.GetSize(), 2);
  EXPECT_EQ(t.trigMarkSets.GetAt(0)->setName, "Tone");
  EXPECT_EQ(t.trigMarkSets.GetAt(0)->totalExpect, 30);
  EXPECT_EQ(t.trigMarkSets.GetAt(1)->setName, "Beep");
  // The set's last name comes from just before its triggers, so Beep was added complete except for
  // the trigger that could not be made.
  EXPECT_EQ(t.trigMarkSets.GetAt(1)->avgName, "BeepAvg");
  EXPECT_EQ(t.trigMarkSets.GetAt(1)->rcvTrigs.GetSize(), 0);
}

TEST(CStimTrigArchive, CountsTheDataCannotHoldThrowAndChangeNothing) {
  Bytes hugeSets;
  // Claims a billion sets with one integer behind the count.
  hugeSets.i32(3).str(u"T").str(u"A").i32(0).i32(602).i32(0).i32(1000000000).i32(1);
  Bytes hugeTriggers;
  hugeTriggers.i32(3).str(u"T").str(u"A").i32(0).i32(602).i32(0).i32(1);
  // One readable set whose trigger count is the largest 32-bit value, with nothing after it.
  hugeTriggers.i32(1).i32(1).str(u"S").i32(3).i32(1).i32(-1).i32(0).i32(0).i32(0).str(u"V").i32(0).i32(0x7FFFFFFF);
  for (const Bytes* body : {&hugeSets, &hugeTriggers}) {
    testsupport::MessageBoxRecorder boxes;
    CStimTrigqv t = prefilled();
    const auto before = storeWith([&](CArchive& ar) { t.serializeqv(ar); });
    const Bytes file = withHeader(u"STIMTRIG", 200200210, *body);
    // An impossible count throws and leaves the object alone, unlike the lack of memory, which
    // gives a message, result 0 and a partly loaded object.
    EXPECT_THROW(loadWith(file.b, [&](CArchive& ar) { return t.serializeqv(ar); }), CArchiveException);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(storeWith([&](CArchive& ar) { t.serializeqv(ar); }), before);
  }
}

// Only a presence of 1 brings its set or trigger; any other value is an empty entry and the
// reader goes on with the next one.
TEST(CStimTrigArchive, PresenceOtherThanOneIsAnEmptyEntry) {
  Bytes body;
  body.i32(3).str(u"T").str(u"A").i32(0).i32(602).i32(0).i32(3);
  // The first of three set entries: presence 2, with no fields behind it. Beep follows with three
  // trigger entries of presence -1, 1 and -7, and the last set entry is -3. One set with one
  // trigger remains.
  body.i32(2);
  body.i32(1).i32(6).str(u"Beep").i32(7).i32(9).i32(-1).i32(0).i32(0).i32(1).str(u"BeepAvg").i32(40).i32(3);
  body.i32(-1).i32(1).i32(9).i32(3).i64(4).i64(5);
  body.i32(-7);
  body.i32(-3);
  const Bytes file = withHeader(u"STIMTRIG", 200200210, body);
  testsupport::MessageBoxRecorder boxes;
  CStimTrigqv t;
  ULONGLONG left = 1;
  ASSERT_EQ(loadWith(file.b, [&](CArchive& ar) { return t.serializeqv(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_EQ(t.trigMarkSets.GetSize(), 1);
  const ACQ_TRIG_MARK_SETS* s = t.trigMarkSets.GetAt(0);
  EXPECT_EQ(s->setName, "Beep");
  ASSERT_EQ(s->rcvTrigs.GetSize(), 1);
  EXPECT_EQ(s->rcvTrigs.GetAt(0)->trigValue, 9);
  EXPECT_EQ(s->rcvTrigs.GetAt(0)->sampleNow, 5u);
}

TEST(CStimTrigArchive, NegativeSetCountReadsNoSets) {
  Bytes negativeSets;
  // A count of -1 acts like 0: the load succeeds and the header fields are taken.
  negativeSets.i32(3).str(u"T").str(u"A").i32(0).i32(602).i32(0).i32(-1);
  CStimTrigqv t;
  testsupport::MessageBoxRecorder boxes;
  ASSERT_EQ(loadWith(withHeader(u"STIMTRIG", 200200210, negativeSets).b,
                     [&](CArchive& ar) { return t.serializeqv(ar); }),
            1);
  EXPECT_EQ(t.trigName, "T");
  EXPECT_EQ(t.trigMarkSets.GetSize(), 0);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(CStimTrigArchive, UnknownChannelCodeIsKeptAndCurrentIndexAsStored) {
  struct Case {
    int channelType, current, wantCurrent;
  };
  // Neither 7 nor -5 names one of the two loaded sets, yet both are kept; getAcqStim clamps an
  // index when it is used.
  const Case cases[] = {{602, 7, 7}, {602, -5, -5}, {601, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.current);
    CStimTrigqv t;
    const Bytes file = withHeader(u"STIMTRIG", 200200210, currentBody(3, c.channelType, c.current));
    ASSERT_EQ(loadWith(file.b, [&](CArchive& ar) { return t.serializeqv(ar); }), 1);
    EXPECT_EQ(t.crntSetIdx, c.wantCurrent);
    EXPECT_EQ(t.channelType, c.channelType);
  }
}

TEST(CStimTrigArchive, TruncatedRecordThrowsAndChangesNothing) {
  Bytes file = withHeader(u"STIMTRIG", 200200210, currentBody());
  // Cuts into the very last sample number, so all that precedes it can still be read. Even so, the
  // names must stay old and no set may appear.
  file.b.resize(file.b.size() - 3);
  CStimTrigqv t = prefilled();
  EXPECT_THROW(loadWith(file.b, [&](CArchive& ar) { return t.serializeqv(ar); }), CArchiveException);
  EXPECT_EQ(t.trigName, "OldTrig");
  EXPECT_EQ(t.trigMarkSets.GetSize(), 0);
}

TEST(CStimTrig, SetSelectionClampingAndDeletion) {
  CStimTrigqv t;
  EXPECT_EQ(t.getAcqStim(-1), nullptr);
  EXPECT_EQ(t.deleteTrig(-1), 0);
  EXPECT_EQ(t.getSelectStim(0), nullptr);
  ACQ_TRIG_MARK_SETS* a = newSet(1, 0, 0, "a");
  ACQ_TRIG_MARK_SETS* b = newSet(2, 0, 0, "b");
  ACQ_TRIG_MARK_SETS* c = newSet(3, 0, 0, "c");
  t.trigMarkSets.Add(a);
  t.trigMarkSets.Add(b);
  t.trigMarkSets.Add(c);
  // -1 asks for the current set. As the current index is itself -1, it is clamped to the first
  // set, and the lookup does not store that choice.
  EXPECT_EQ(t.getAcqStim(-1), a);  // no current set: the first
  EXPECT_EQ(t.getAcqStim(3), c);   // one past the end: the last
  EXPECT_EQ(t.getAcqStim(-7), a);
  EXPECT_EQ(t.crntSetIdx, -1);

  b->listRow = 4;
  c->listRow = 4;
  // Both b and c have row 4: the first match wins and becomes the current set. A row that is not
  // found returns null and leaves the current index alone.
  EXPECT_EQ(t.getSelectStim(4), b);
  EXPECT_EQ(t.crntSetIdx, 1);
  EXPECT_EQ(t.getSelectStim(9), nullptr);
  EXPECT_EQ(t.crntSetIdx, 1);
  EXPECT_EQ(t.getAcqStim(-1), b);

  // Deletes the current set and returns the number left.
  EXPECT_EQ(t.deleteTrig(-1), 2);  // b
  EXPECT_EQ(t.trigMarkSets.GetAt(1), c);
  // The index is not moved by the deletion, so it now names c, which slid into b's place.
  EXPECT_EQ(t.crntSetIdx, 1);
  EXPECT_EQ(t.deleteTrig(10), 1);  // clamped to the last: c
  // The index is still 1 with one set left, so the lookup clamps it to 0.
  EXPECT_EQ(t.getAcqStim(-1), a);  // the unchanged current index is clamped
  // With a second argument of 0 the sets survive; with 1 they are removed and the current index
  // returns to -1.
  EXPECT_EQ(t.cleanTrigMk(0, 0), 1);
  EXPECT_EQ(t.trigMarkSets.GetSize(), 1);
  EXPECT_EQ(t.cleanTrigMk(0, 1), 1);
  EXPECT_EQ(t.trigMarkSets.GetSize(), 0);
  EXPECT_EQ(t.crntSetIdx, -1);
}

TEST(CStimTrig, RunCountsAndTriggerFiling) {
  CStimTrigqv t;
  EXPECT_EQ(t.ready4MonitRecord(), 0);
  t.trigMarkSets.Add(newSet(5, 1, 10));
  t.trigMarkSets.Add(newSet(5, 1, 20));  // same pattern: never receives
  t.trigMarkSets.Add(newSet(6, 0, 30));  // not synchronising
  // A leftover trigger, count and total from an earlier run, which ready4MonitRecord has to clear.
  t.trigMarkSets.GetAt(0)->rcvTrigs.Add(new ACQ_TRIG_RCV_MARK);
  t.trigMarkSets.GetAt(0)->rcvCount = 1;
  t.totalReceived = 9;

  // 10 + 20 + 30: sets that do not synchronise count here too, whereas getStimTrigTotalSyn leaves
  // the last out and gives 30.
  EXPECT_EQ(t.ready4MonitRecord(), 60);
  EXPECT_EQ(t.totalExpected, 60);
  EXPECT_EQ(t.totalReceived, 0);
  EXPECT_EQ(t.getStimTrigTotalSyn(), 30);
  EXPECT_EQ(t.getStimTrigTotalRcv(), 0);
  EXPECT_EQ(t.trigMarkSets.GetAt(0)->rcvCount, 0);

  EXPECT_EQ(t.addNewTrg(5, 1, 2, 100, 101), 1);
  EXPECT_EQ(t.addNewTrg(6, 1, 2, 101, 102), 1);
  // No set has pattern 7. The result is 0, but the trigger is still kept in the unmatched set and
  // counted in totalReceived.
  EXPECT_EQ(t.addNewTrg(7, 1, 2, 102, 103), 0);
  EXPECT_EQ(t.totalReceived, 3);
  EXPECT_EQ(t.trigMarkSets.GetAt(0)->rcvCount, 1);
  // The search ends at the first set with a matching pattern, so this second set for 5 gets
  // nothing.
  EXPECT_EQ(t.trigMarkSets.GetAt(1)->rcvCount, 0);
  EXPECT_EQ(t.trigMarkSets.GetAt(2)->rcvCount, 1);
  EXPECT_EQ(t.unmatchedSet.rcvCount, 1);
  const ACQ_TRIG_RCV_MARK* r = t.trigMarkSets.GetAt(0)->rcvTrigs.GetAt(0);
  EXPECT_EQ(r->trigValue, 5);
  EXPECT_EQ(r->trialIdx, 1);
  EXPECT_EQ(r->chnlIdx, 2);
  EXPECT_EQ(r->sampleBefore, 100u);
  EXPECT_EQ(r->sampleNow, 101u);
  // Of the three triggers, the one in the synchronising set counts; the one filed under pattern 6
  // and the unmatched one do not.
  EXPECT_EQ(t.getStimTrigTotalRcv(), 1);
  EXPECT_EQ(t.getRtStimTrigInfo(), " ||Trig:60->3");

  t.ready4MonitRecord();
  EXPECT_EQ(t.unmatchedSet.rcvTrigs.GetSize(), 1);  // the unmatched set is not emptied
}

TEST(CStimTrigCopy, LowerLayersCopyEverythingDeeply) {
  CStimTrigqv source = prefilled();
  source.trigMarkSets.Add(newSet(4, 1, 5, "four"));
  source.trigMarkSets.GetAt(0)->rcvTrigs.Add(new ACQ_TRIG_RCV_MARK{4, 1, 2, 3, 4});
  source.trigMarkSets.GetAt(0)->listRow = 2;
  source.crntSetIdx = 0;
  source.channelType = 601;

  CStimTrigqv copied(source);
  CStimTrigqv assigned;
  // Selects the CStimTrig layer's assignment, which copies everything, as the copy constructor
  // does. The complete class's own assignment copies less.
  static_cast<CStimTrig&>(assigned) = source;
  for (const CStimTrigqv* t : {&copied, &assigned}) {
    EXPECT_EQ(t->comPort, "COM5");
    EXPECT_EQ(t->hwParam0, 11);
    EXPECT_EQ(t->trigName, "OldTrig");
    EXPECT_EQ(t->reservedValue, 3);
    EXPECT_EQ(t->channelType, 601);
    EXPECT_EQ(t->crntSetIdx, 0);
    EXPECT_EQ(t->totalExpected, 12);
    EXPECT_EQ(t->totalReceived, 13);
    ASSERT_EQ(t->trigMarkSets.GetSize(), 1);
    EXPECT_NE(t->trigMarkSets.GetAt(0), source.trigMarkSets.GetAt(0));
    expectSameSet(*t->trigMarkSets.GetAt(0), *source.trigMarkSets.GetAt(0));
    expectSameSet(t->unmatchedSet, source.unmatchedSet);
  }
  // Emptying the source must leave both copies readable, which it would not if they shared its
  // sets.
  source.trigMarkSets.RemoveAll();
  EXPECT_EQ(copied.trigMarkSets.GetAt(0)->setName, "four");
  EXPECT_EQ(assigned.trigMarkSets.GetAt(0)->rcvTrigs.GetAt(0)->sampleNow, 4u);
}

TEST(CStimTrigCopy, CompleteAssignmentCopiesTheDefinitionOnly) {
  CStimTrigqv source = prefilled();
  source.trigMarkSets.Add(newSet(4, 1, 5, "four"));
  source.trigMarkSets.GetAt(0)->listRow = 3;
  source.trigMarkSets.GetAt(0)->rcvTrigs.Add(new ACQ_TRIG_RCV_MARK{4, 1, 2, 3, 4});
  source.crntSetIdx = 0;
  source.chnlGeomType = 0;

  CStimTrigqv target;
  // Has to disappear: the assignment replaces the target's sets and does not add to them.
  target.trigMarkSets.Add(newSet(9, 0, 0, "old"));
  target.comPort = "COM8";
  target.reservedValue = 44;
  target.channelType = 601;
  target.totalExpected = 2;
  target.totalReceived = 1;

  target = source;
  EXPECT_EQ(target.chnlGeomType, 0);
  EXPECT_EQ(target.trigName, "OldTrig");
  EXPECT_EQ(target.acqTrigName, "OldAcq");
  EXPECT_EQ(target.crntSetIdx, 0);
  ASSERT_EQ(target.trigMarkSets.GetSize(), 1);
  // The copied sets bring along their received triggers and list row, although the definition's
  // own totals are left behind.
  expectSameSet(*target.trigMarkSets.GetAt(0), *source.trigMarkSets.GetAt(0));
  // Left as they were.
  EXPECT_EQ(target.comPort, "COM8");
  EXPECT_EQ(target.hwParam0, 0);
  EXPECT_EQ(target.reservedValue, 44);
  EXPECT_EQ(target.channelType, 601);
  EXPECT_EQ(target.totalExpected, 2);
  EXPECT_EQ(target.totalReceived, 1);
  EXPECT_EQ(target.unmatchedSet.rcvTrigs.GetSize(), 0);

  // Clearing the target's list before copying would destroy the source here, since they are the
  // same object.
  target = target;  // self-assignment keeps the sets
  ASSERT_EQ(target.trigMarkSets.GetSize(), 1);
  EXPECT_EQ(target.trigMarkSets.GetAt(0)->setName, "four");
}

// The acquisition window reads the totals while the trigger monitor files triggers.
TEST(CStimTrigThreads, TotalsReadWhileAnotherThreadAddsTriggers) {
  CStimTrigqv t;
  t.trigMarkSets.Add(newSet(1, 1, 100));
  t.trigMarkSets.Add(newSet(2, 1, 200));
  t.trigMarkSets.Add(newSet(3, 0, 300));
  constexpr int kTriggers = 20000;
  std::atomic<bool> done{false};
  std::atomic<bool> readerStarted{false};
  // This and the flag below are plain variables: the reader thread alone writes them, and the test
  // looks at them after joining it.
  int readings = 0;
  bool monotonic = true;

  std::thread reader([&] {
    int lastRcv = 0;
    // The monitor waits for this flag before filing its first trigger.
    readerStarted = true;
    while (!done.load()) {
      const CString info = t.getRtStimTrigInfo();
      const int rcv = t.getStimTrigTotalRcv();
      // Triggers are added and never removed during the run, and the reset comes before the first
      // one, so the received total may not fall.
      if (rcv < lastRcv) monotonic = false;
      lastRcv = rcv;
      // The two synchronising sets expect 100 + 200; filing triggers must not disturb that.
      if (t.getStimTrigTotalSyn() != 300) monotonic = false;
      if (info.IsEmpty()) monotonic = false;
      ++readings;
    }
  });
  std::thread monitor([&] {
    while (!readerStarted.load()) std::this_thread::yield();
    t.ready4MonitRecord();
    // The values cycle through 0, 1, 2 and 3, so each occurs 5000 times; 0 matches none of the
    // sets.
    for (int i = 0; i < kTriggers; ++i) t.addNewTrg(i % 4, 0, 0, static_cast<unsigned long long>(i), i + 1ULL);
    done = true;
  });
  monitor.join();
  reader.join();

  EXPECT_TRUE(monotonic);
  EXPECT_GT(readings, 0);
  EXPECT_EQ(t.totalReceived, kTriggers);
  // Patterns 1 and 2 synchronise, 2 * 5000 = 10000. Pattern 3 is filed but not counted here, and
  // the 5000 zeros land in the unmatched set.
  EXPECT_EQ(t.getStimTrigTotalRcv(), kTriggers / 2);
  EXPECT_EQ(t.unmatchedSet.rcvTrigs.GetSize(), kTriggers / 4);
  // The text covers all sets and all triggers: 100 + 200 + 300 expected and 20000 received,
  // matched or not.
  EXPECT_EQ(t.getRtStimTrigInfo(), " ||Trig:600->20000");
}

