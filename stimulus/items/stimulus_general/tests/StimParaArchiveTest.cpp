// The "STIMPARA" archive: hand-built bytes of both read versions (20070402 with its embedded
// "LOGFIELDATA"), round trip, refusals with their messages, truncation at every byte, and a load
// that leaves the class-wide run state alone.
#include "stimulus/items/stimulus_general/StimPara.h"

#include "ItemTestSupport.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using itemtest::RunStateGuard;
using itemtest::TestItem;
using testsupport::Bytes;

namespace {

// Appends the four bytes of the float as they lie in memory and returns the same builder, so calls
// can be chained.
Bytes& f32(Bytes& b, float v) { return b.raw(&v, 4); }

// The default trigger package: sending, NT1 and PP1 enabled with value 1.
Bytes defaultTriggerPackage() {
  Bytes b;
  b.str("TRIGGERPACKAGE").i32(20220722).i32(1);
  // The first pass writes the enable flags of all routes, the second their values. Both use 1 for
  // NT1 and PP1 and 0 elsewhere, so one expression serves for both.
  for (int pass = 0; pass < 2; ++pass)
    for (int r = 0; r < kTrigRouteCount; ++r) b.i32(r == kTrigRouteNT1 || r == kTrigRoutePP1 ? 1 : 0);
  return b;
}

// The basic section of the marked item below; the class-wide values as given.
Bytes basicSection(bool withTrialShowed, int routing, int monitor, DWORD wait, DWORD point, int stop) {
  // The order of the writes is the file layout: three flag bytes, reserved, list id and trial
  // numbers, then the trials shown in the newer version only. The interval time comes before the
  // stimulus time. Routing, monitoring, wait, time point and stop are class-wide values that are
  // stored with each item.
  Bytes b;
  b.u8(0).u8(1).u8(1).i32(5).i32(6).i32(7);
  if (withTrialShowed) b.i32(2);
  f32(b, 250.5f);
  f32(b, 125.25f);
  b.str("Tone A").str(u"n\u00e9").u32(0x00112233).u32(0x00445566).i32(3000).i32(routing).i32(monitor).i32(9);
  b.u32(wait).u32(point).i32(stop);
  return b;
}

// The first half is the stimulus time as mark() sets it: both bounds 150, applied, no overthrow.
// The second half is the interval part, 100 to 300, which mark() leaves at the values of a new
// object.
Bytes selfRandomRecord() {
  Bytes b;
  b.str("STIM_SELF_RANDOM").i32(20140908);
  f32(b, 150.0f);
  f32(b, 150.0f);
  b.i32(1).i32(0);
  f32(b, 100.0f);
  f32(b, 300.0f);
  b.i32(0).i32(1);
  return b;
}

// A number, 1 or 0, says whether a self-random record follows; it is written even when there is
// none.
Bytes record20140908(bool withSelfRandom) {
  Bytes b;
  b.str("STIMPARA").i32(20140908).append(defaultTriggerPackage()).append(basicSection(true, 1, 0, 40, 1234, 0));
  b.i32(withSelfRandom ? 1 : 0);
  if (withSelfRandom) b.append(selfRandomRecord());
  return b;
}

// Differs from the newer layout in three ways: a complete log record sits between the trigger
// package and the basic section, the trials shown are missing, and nothing about self-random
// follows at the end.
Bytes record20070402() {
  Bytes b;
  b.str("STIMPARA").i32(20070402).append(defaultTriggerPackage());
  b.str("LOGFIELDATA").i32(20060922).u8(1).str("/logs/a.doc").str("/logs/").str("a").str("old text");
  b.append(basicSection(false, 1, 1, 99, 4321, 1));
  return b;
}

// Sets the fields to the values that basicSection() and selfRandomRecord() spell out, so the three
// have to be changed together.
void mark(TestItem& item, bool withSelfRandom) {
  item.m_bShowIntvl = false;
  item.m_bFlag2 = item.m_bFlag3 = true;
  item.m_nReserved1 = 5;
  item.m_nListItemId = 6;
  item.m_nTrial = 7;
  item.m_nTrialShowed = 2;
  item.m_fIntvlTime = 250.5f;
  item.m_fStimTime = 125.25f;
  item.m_strStimName = CString("Tone A");
  item.m_strNote = CString(u"n\u00e9");
  item.m_crIntvlBkgrnd = 0x00112233;
  item.m_crStimBkgrnd = 0x00445566;
  item.m_nStimModule = 3000;
  item.m_nReserved2 = 9;
  if (withSelfRandom) {
    // The argument 1 creates the object if the item has none. With withSelfRandom false, an
    // existing object is not removed.
    CStimSelfRandomqv* r = item.getSelfRandom(1);
    r->m_fStimTimeMin = r->m_fStimTimeMax = 150.0f;
    r->m_bApplyStimTime = 1;
    r->m_bOverthrowStimTime = 0;
  }
}

std::vector<BYTE> stored(TestItem& item) {
  return testsupport::storeWith([&](CArchive& ar) { return item.serialize(ar); });
}

// remaining receives the number of bytes left unread, which shows whether a load consumed the
// whole record.
int load(TestItem& item, const std::vector<BYTE>& bytes, ULONGLONG* remaining = nullptr) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return item.serialize(ar); }, remaining);
}

// These values belong to the classes, not to an item, so a test that calls this also holds a
// RunStateGuard.
void setRunState(int routing, int monitor, DWORD wait, DWORD point, int stop) {
  CStimPara3InputRouteTrig::setRouting4Input(routing);
  CStimPara4SndInput::setMonitorSnd(monitor);
  CStimPara8Stim::setRTNextWaitTime(wait);
  CStimPara8Stim::setRTStimTimePoint(point);
  CStimPara8Stim::setRTStop(stop != 0);
}

// Same order as the parameters of setRunState(), all cast to DWORD so that one vector comparison
// covers the five.
std::vector<DWORD> runState() {
  return {static_cast<DWORD>(CStimPara3InputRouteTrig::getRouting4Input()),
          static_cast<DWORD>(CStimPara4SndInput::getMonitorSnd()), CStimPara8Stim::getRTNextWaitTime(),
          CStimPara8Stim::getRTStimTimePoint(), static_cast<DWORD>(CStimPara8Stim::getRTStop())};
}

}  // namespace

TEST(StimParaArchive, StoresVersion20140908ByteForByte) {
  RunStateGuard state;
  // Storing writes the current class-wide values into the record, so they have to equal those in
  // record20140908().
  setRunState(1, 0, 40, 1234, 0);
  for (bool withSelfRandom : {true, false}) {
    SCOPED_TRACE(withSelfRandom);
    TestItem item;
    mark(item, withSelfRandom);
    EXPECT_EQ(stored(item), record20140908(withSelfRandom).b);
  }
}

TEST(StimParaArchive, LoadsEveryFieldAndLeavesTheRunStateAlone) {
  RunStateGuard state;
  // Each of the five values differs from the one in the record (1, 0, 40, 1234, 0), so a load that
  // overwrote any of them would be seen.
  setRunState(0, 1, 5, 6, 1);
  TestItem loaded;
  loaded.m_nStimModule = 1000;
  // Starts at 99 so that the 0 checked below must come from the load.
  ULONGLONG remaining = 99;
  ASSERT_EQ(load(loaded, record20140908(true).b, &remaining), 1);
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(runState(), (std::vector<DWORD>{0, 1, 5, 6, 1}));
  // Stored again with the writer's run state, the item gives the same bytes.
  setRunState(1, 0, 40, 1234, 0);
  EXPECT_EQ(stored(loaded), record20140908(true).b);
  ASSERT_NE(loaded.m_pSelfRandom, nullptr);
  EXPECT_EQ(loaded.getSelfRandomStimTime(), 150.0f);  // equal bounds are kept; the draw gives them
  EXPECT_EQ(loaded.getStimName(), CString("Tone A"));

  // A record without self-random removes the item's object.
  ASSERT_EQ(load(loaded, record20140908(false).b), 1);
  EXPECT_EQ(loaded.m_pSelfRandom, nullptr);
}

// The old version: the embedded log settings are read and dropped; the trials shown and the
// self-random object stay as they were.
TEST(StimParaArchive, ReadsVersion20070402) {
  RunStateGuard state;
  setRunState(0, 0, 1, 2, 0);
  TestItem item;
  // The old record has no place for these two, so 4 and 42 must survive the load.
  item.m_nTrialShowed = 4;
  item.getSelfRandom(1)->m_fIntvlMin = 42.0f;
  ULONGLONG remaining = 99;
  ASSERT_EQ(load(item, record20070402().b, &remaining), 1);
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(item.m_nTrialShowed, 4);
  ASSERT_NE(item.m_pSelfRandom, nullptr);
  EXPECT_EQ(item.m_pSelfRandom->m_fIntvlMin, 42.0f);
  EXPECT_EQ(runState(), (std::vector<DWORD>{0, 0, 1, 2, 0}));
  // Both items are stored under the same run state, so the class-wide part of the bytes is equal
  // and only differences between the items can fail the comparison.
  TestItem expected;
  mark(expected, false);
  expected.m_nTrialShowed = 4;
  expected.getSelfRandom(1)->m_fIntvlMin = 42.0f;
  EXPECT_EQ(stored(item), stored(expected));
}

TEST(StimParaArchive, RefusalsShowTheirMessageAndLeaveTheItem) {
  RunStateGuard state;
  struct Case {
    const char* name;
    Bytes bytes;
    const char* message;
  };
  Bytes badTag;
  badTag.str("STIMPARAX").i32(20140908);
  Bytes badVersion;
  badVersion.str("STIMPARA").i32(20140907);
  Bytes badSelfRandom = record20140908(false);
  // Takes off the closing 0 that says "no self-random" and puts a 1 with a record of an unknown
  // version there. The refusal thus comes at the very end, after all basic fields have been read.
  badSelfRandom.b.resize(badSelfRandom.b.size() - 4);
  badSelfRandom.i32(1).str("STIM_SELF_RANDOM").i32(20140909);
  Bytes badLog;
  badLog.str("STIMPARA").i32(20070402).append(defaultTriggerPackage()).str("LOGFIELDATA").i32(20060923);
  Bytes badTrigger;
  badTrigger.str("STIMPARA").i32(20140908).str("TRIGGERPACKAGF");
  const Case cases[] = {
      {"tag", badTag, "CStimPara9File:: wrong file format!"},
      {"version", badVersion, "CStimPara9File:: wrong file format!"},
      {"self-random version", badSelfRandom, "CStimSelfRandom9File:: wrong file format!"},
      {"log version", badLog, "CStimLog9File:: wrong file format!"},
      {"trigger tag", badTrigger, "CTriggerPackage9File:: wrong file format!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;
    TestItem item;
    // The item has a self-random object, so a refused load that removed or changed it would show
    // in the stored bytes.
    mark(item, true);
    const std::vector<BYTE> before = stored(item);
    EXPECT_EQ(load(item, c.bytes.b), 0);
    // Exactly one box: when an embedded record refuses, its own message appears and the outer
    // level adds none.
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(c.message));
    EXPECT_EQ(stored(item), before);
  }
}

TEST(StimParaArchive, EveryTruncationRaisesItsExceptionAndLeavesTheItem) {
  RunStateGuard state;
  for (const Bytes& record : {record20140908(true), record20070402()}) {
    // n runs from the empty file to one byte short of the full record, so each field of both
    // versions is cut at least once.
    for (size_t n = 0; n < record.b.size(); ++n) {
      SCOPED_TRACE(n);
      testsupport::MessageBoxRecorder boxes;
      TestItem item;
      mark(item, true);
      // 11 differs from the 2 in the newer record, so a value assigned before the record is
      // complete would be noticed.
      item.m_nTrialShowed = 11;
      const std::vector<BYTE> before = stored(item);
      EXPECT_THROW(load(item, record.cut(n).b), CArchiveException);
      EXPECT_EQ(stored(item), before);
    }
  }
}

TEST(StimParaArchive, FileNameOfAPath) {
  struct Case {
    const char* path;
    const char* name;
  };
  // Both kinds of slash end the folder part, and only the last extension is dropped: "run.1.doc"
  // gives "run.1". The dot in the folder "b.c" has no effect, and a path that ends in a slash
  // gives an empty name.
  const Case cases[] = {{"C:\\data\\tone.wav", "tone"}, {"/home/a/b.c/run.1.doc", "run.1"}, {"plain", "plain"},
                        {"dir/", ""}, {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(CStimPara9File::getFileName4FilePath(CString(c.path)), CString(c.name)) << c.path;
}
