#include "core/sensors/electric/MEGRecordInfo09File.h"

#include "core/sensors/electric/tests/HandBytes.h"
#include "core/sensors/electric/tests/RecordInfoDatabase.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using handbytes::Bytes;
using namespace recordinfotest;

namespace {

const ONLINE_FILTER_INFO& filterAt(const CMEGRecordInfo& r, INT_PTR i) {
  return *static_cast<const ONLINE_FILTER_INFO*>(r.filterInfos.GetAt(i));
}

Bytes header(int version, const std::u16string& tag = u"MEGRECORDINFO") { return Bytes().str(tag).i32(version); }

const std::u16string kTexts[] = {u"app", u"origin", u"desc", u"2018-12-23", u"10:11:12", u"run1",
                                 u"title", u"instr", u"collect", u"subj7", u"oper", u"sensors.txt"};

// Sections Bk, Basic, AcqInfo and Trigger, each value distinct.
Bytes leadingSections() {
  Bytes b;
  b.i64(4000).i64(1000).f64(2000.5).i32(0).i64(4);                                    // Bk
  b.i32(11).i32(12).i32(13).i32(1).i32(15).i32(16).i32(17).i64(18).i64(19).f64(20.5).f64(21.5);  // Basic
  b.i32(1).i32(23).i32(1).i32(25);                                                    // AcqInfo
  for (const auto& t : kTexts) b.str(t);
  b.i32(26).str(u"the run").i32(27);
  b.i32(31).i32(32).i32(33).i32(34);  // Trigger
  for (int i = 0; i < 8; ++i) b.i32(40 + i);
  return b;
}

// OnlineFilter: a filter with two parameters, an empty slot, a filter with a count of 3 and
// no parameter array.
Bytes filterSection(bool emptySlot) {
  Bytes b;
  b.f64(51.5).f64(52.5).f64(53.5).f64(54.5).f64(55.5);
  b.i64(emptySlot ? 3 : 2);
  b.i32(1).i32(61).f64(62.5).i32(63).i32(2).i32(1).f64(64.5).f64(65.5);
  if (emptySlot) b.i32(0);
  b.i32(1).i32(71).f64(72.5).i32(73).i32(3).i32(0);
  return b;
}

Bytes tail() { return Bytes().i32(81).i32(82).f64(83.5).f64(84.5).f64(85.5).f64(86.5); }

Bytes fixture(bool emptySlot = true) {
  return header(20181223).append(leadingSections()).append(filterSection(emptySlot)).append(databaseBytes(4)).append(tail());
}

ONLINE_FILTER_INFO* filter(int cls, int nParams, bool withArray) {
  auto* f = new ONLINE_FILTER_INFO;
  f->filterClass = cls;
  f->paramCount = nParams;
  if (withArray) f->params = new double[static_cast<size_t>(nParams)]();
  return f;
}

// A record that already holds other values, to show what a load overwrites.
void fillOld(CMEGRecordInfoqv& r) {
  r.samplesPerTrial = 999;
  r.orgSampleRate = 998.5;
  r.subjectId = "old subject";
  r.secondaryTriggers[7] = 997;
  r.onlineFilterValue1 = 996.5;
  r.filterInfos.Add(filter(900, 1, true));
  r.patientId = "old patient";
  r.tailValue4 = 995.5;
  r.auxInt1 = 994;
  r.auxText3 = "old aux";
  r.auxDouble1 = 993.5;
  r.auxShort2 = 992;
}

void expectLoaded(CMEGRecordInfoqv& r) {
  EXPECT_EQ(r.orgSamplesPerTrial, 4000);
  EXPECT_EQ(r.orgPreTrigPts, 1000);
  EXPECT_EQ(r.orgSampleRate, 2000.5);
  EXPECT_EQ(r.resampleByAveraging, 0);
  EXPECT_EQ(r.resampleRatio, 4);
  EXPECT_EQ(r.trials, 11);
  EXPECT_EQ(r.trialsDone, 12);
  EXPECT_EQ(r.trialsDisplay, 13);
  EXPECT_EQ(r.saveTrials, 1);
  EXPECT_EQ(r.trials4Avrg, 15);
  EXPECT_EQ(r.averageTrigValue, 16);
  EXPECT_EQ(r.channels, 17);
  EXPECT_EQ(r.samplesPerTrial, 18);
  EXPECT_EQ(r.preTrigPts, 19);
  EXPECT_EQ(r.sampleRate, 20.5);
  EXPECT_EQ(r.epochTime, 21.5);
  EXPECT_EQ(r.acceptReject, 1);
  EXPECT_EQ(r.runTimeDisplay, 23);
  EXPECT_EQ(r.zeroHead, 1);
  EXPECT_EQ(r.artifactMode, 25);
  const CString* texts[] = {&r.appName, &r.dataOrigin, &r.dataDescription, &r.dataDate, &r.dataTime, &r.runName,
                            &r.runTitle, &r.instruments, &r.collectionDescriptor, &r.subjectId, &r.operatorName,
                            &r.sensorFileName};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(*texts[i], CString(kTexts[i])) << "text " << i;
  EXPECT_EQ(r.runDescriptionLength, 26);
  EXPECT_EQ(r.runDescription, "the run");
  EXPECT_EQ(r.deviceValue, 27);
  EXPECT_EQ(r.triggerMode, 31);
  EXPECT_EQ(r.triggerParam, 32);
  EXPECT_EQ(r.primaryTrigger, 33);
  EXPECT_EQ(r.triggerMask, 34);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(r.secondaryTriggers[i], 40 + i);
  EXPECT_EQ(r.onlineFilterValue1, 51.5);
  EXPECT_EQ(r.onlineFilterValue2, 52.5);
  EXPECT_EQ(r.onlineFilterValue3, 53.5);
  EXPECT_EQ(r.onlineFilterValue4, 54.5);
  EXPECT_EQ(r.onlineFilterValue5, 55.5);
  ASSERT_EQ(r.filterInfos.GetSize(), 2);  // the old filter is gone, the empty slot not restored
  EXPECT_EQ(filterAt(r, 0).filterClass, 61);
  EXPECT_EQ(filterAt(r, 0).frequency, 62.5);
  EXPECT_EQ(filterAt(r, 0).filterType, 63);
  EXPECT_EQ(filterAt(r, 0).paramCount, 2);
  ASSERT_NE(filterAt(r, 0).params, nullptr);
  EXPECT_EQ(filterAt(r, 0).params[0], 64.5);
  EXPECT_EQ(filterAt(r, 0).params[1], 65.5);
  EXPECT_EQ(filterAt(r, 1).filterClass, 71);
  EXPECT_EQ(filterAt(r, 1).frequency, 72.5);
  EXPECT_EQ(filterAt(r, 1).filterType, 73);
  EXPECT_EQ(filterAt(r, 1).paramCount, 3);
  EXPECT_EQ(filterAt(r, 1).params, nullptr);
  expectDatabase(r, 4);
  EXPECT_EQ(r.tailInt1, 81);
  EXPECT_EQ(r.tailInt2, 82);
  EXPECT_EQ(r.tailValue1, 83.5);
  EXPECT_EQ(r.tailValue2, 84.5);
  EXPECT_EQ(r.tailValue3, 85.5);
  EXPECT_EQ(r.tailValue4, 86.5);
}

}  // namespace

TEST(MEGRecordInfo09File, DatabaseListHasTheFiftyFiveMembers) {
  CMEGRecordInfo r;
  EXPECT_EQ(databaseMembers(r).size(), 55u);
}

TEST(MEGRecordInfo09File, LoadsHandBuiltRecordOverOldValues) {
  CMEGRecordInfoqv r;
  fillOld(r);
  ULONGLONG left = 1;
  ASSERT_EQ(handbytes::load(r, &CMEGRecordInfoqv::serialize, fixture().b, &left), 1);
  EXPECT_EQ(left, 0u);
  expectLoaded(r);
  // Not stored: kept.
  EXPECT_EQ(r.auxInt1, 994);
  EXPECT_EQ(r.auxText3, "old aux");
  EXPECT_EQ(r.auxDouble1, 993.5);
  EXPECT_EQ(r.auxShort2, 992);
}

TEST(MEGRecordInfo09File, StoresTheHandBuiltLayout) {
  CMEGRecordInfoqv r;
  ASSERT_EQ(handbytes::load(r, &CMEGRecordInfoqv::serialize, fixture(false).b), 1);
  int result = 0;
  EXPECT_EQ(handbytes::store(r, &CMEGRecordInfoqv::serialize, &result), fixture(false).b);
  EXPECT_EQ(result, 1);
  // filter, empty slot, filter: N = 3 with the presence values 1, 0, 1.
  r.filterInfos.InsertAt(1, nullptr);
  EXPECT_EQ(handbytes::store(r, &CMEGRecordInfoqv::serialize), fixture(true).b);
}

TEST(MEGRecordInfo09File, StoredRecordLoadsBackWhatAssignmentWouldNotCopy) {
  CMEGRecordInfoqv a;
  a.subjectId = "S01";
  a.onlineFilterValue1 = 0.3;
  a.tailInt2 = 5;
  a.tailValue3 = 6.5;
  a.auxInt5 = 7;  // never stored
  a.auxText1 = "not stored";
  a.filterInfos.Add(filter(1, 2, true));
  const auto bytes = handbytes::store(a, &CMEGRecordInfoqv::serialize);
  CMEGRecordInfoqv b;
  ASSERT_EQ(handbytes::load(b, &CMEGRecordInfoqv::serialize, bytes), 1);
  EXPECT_EQ(b.subjectId, "S01");
  EXPECT_EQ(b.onlineFilterValue1, 0.3);
  EXPECT_EQ(b.tailInt2, 5);
  EXPECT_EQ(b.tailValue3, 6.5);
  EXPECT_EQ(b.appName, "Non");
  EXPECT_EQ(b.resampleRatio, 1);
  ASSERT_EQ(b.filterInfos.GetSize(), 1);
  EXPECT_EQ(filterAt(b, 0).paramCount, 2);
  EXPECT_EQ(b.auxInt5, 0);
  EXPECT_TRUE(b.auxText1.IsEmpty());
  EXPECT_EQ(handbytes::store(b, &CMEGRecordInfoqv::serialize), bytes);
}

TEST(MEGRecordInfo09File, RefusedRecordsShowTheirMessageAndLeaveTheRecord) {
  struct Case {
    const char* name;
    Bytes bytes;
    const char* message;
  };
  auto body = [] { return leadingSections().append(filterSection(true)).append(databaseBytes(4)).append(tail()); };
  const Case cases[] = {
      {"other tag", header(20181223, u"MEGRECORDINF0").append(body()),
       "The opened file is not recording information file or corrupted!"},
      {"lower-case tag", header(20181223, u"megrecordinfo").append(body()),
       "The opened file is not recording information file or corrupted!"},
      {"older version", header(20160320).append(body()), "Wrong recording file format!!?"},
      {"newer version", header(20190101).append(body()), "Wrong recording file format!!?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMEGRecordInfoqv r;
    fillOld(r);
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(handbytes::load(r, &CMEGRecordInfoqv::serialize, c.bytes.b), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), c.message);
    EXPECT_EQ(r.samplesPerTrial, 999);
    EXPECT_EQ(r.filterInfos.GetSize(), 1);
    EXPECT_EQ(r.subjectId, "old subject");
  }
}

TEST(MEGRecordInfo09File, FilterCountsBeyondTheFileThrowBeforeAllocating) {
  auto start = [] { return header(20181223).append(leadingSections()).f64(1).f64(2).f64(3).f64(4).f64(5); };
  const Bytes cases[] = {
      start().i64(1LL << 40).i32(1),
      start().i64(0x7FFFFFFFFFFFFFFFLL),
      start().i64(1).i32(1).i32(1).f64(2).i32(3).i32(0x7FFFFFFF).i32(1).f64(1.0),
  };
  for (const Bytes& b : cases) {
    CMEGRecordInfoqv r;
    EXPECT_THROW(handbytes::load(r, &CMEGRecordInfoqv::serialize, b.b), CArchiveException);
    EXPECT_EQ(r.trials, 11);  // sections before the filters stay as read
  }
}

TEST(MEGRecordInfo09File, NegativeCountsReadNothing) {
  Bytes b = header(20181223).append(leadingSections()).f64(1).f64(2).f64(3).f64(4).f64(5);
  b.i64(-5);
  CMEGRecordInfoqv r;
  ULONGLONG left = 1;
  ASSERT_EQ(handbytes::load(r, &CMEGRecordInfoqv::serialize, b.append(databaseBytes(4)).append(tail()).b, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(r.filterInfos.GetSize(), 0);
  expectDatabase(r, 4);

  // A filter whose count is negative but whose parameters are present has an empty array.
  Bytes c = header(20181223).append(leadingSections()).f64(1).f64(2).f64(3).f64(4).f64(5);
  c.i64(1).i32(1).i32(1).f64(2).i32(3).i32(-4).i32(1);
  CMEGRecordInfoqv s;
  ASSERT_EQ(handbytes::load(s, &CMEGRecordInfoqv::serialize, c.append(databaseBytes(4)).append(tail()).b, &left), 1);
  EXPECT_EQ(left, 0u);
  ASSERT_EQ(s.filterInfos.GetSize(), 1);
  EXPECT_EQ(filterAt(s, 0).paramCount, -4);
  EXPECT_EQ(s.tailValue4, 86.5);
}

TEST(MEGRecordInfo09File, TruncatedRecordThrowsAndKeepsWhatWasRead) {
  auto bytes = fixture().b;
  bytes.resize(bytes.size() - 10);  // inside the tail
  CMEGRecordInfoqv r;
  fillOld(r);
  EXPECT_THROW(handbytes::load(r, &CMEGRecordInfoqv::serialize, bytes), CArchiveException);
  EXPECT_EQ(r.trials, 11);
  EXPECT_EQ(r.filterInfos.GetSize(), 2);
  EXPECT_EQ(r.datasetMaxHeadMotionCoil, CString(textValue(54, 4)));
  EXPECT_EQ(r.tailInt1, 81);
  EXPECT_EQ(r.tailValue4, 995.5);
}
