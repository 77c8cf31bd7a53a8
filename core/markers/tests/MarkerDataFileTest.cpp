// The marker class archive "MDTRIGMARK": current layout both ways, every older layout read
// into a filled class, wrong tags and versions, truncated and oversized data.
#include "core/markers/MarkerData.h"

#include "core/markers/tests/MarkerFixtures.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using fixtures::F;

namespace {

// A class that already holds other values than the fixture in every field.
void fillOld(CMarkerDataqv& m) {
  // Each field must differ from the fixture's ClassValues, otherwise a field that loading skipped
  // would look like one it had read. The points are allocated here and never deleted by the tests;
  // the class that holds them frees them.
  m.m_strName = "oldName";
  m.m_nMainClass = 1;
  m.m_nSubType = 2;
  m.m_nTrigValue = 3;
  m.m_nSourceValue = 4;
  m.m_nValueTolerance = 5;
  m.m_nTrialCount = 6;
  m.m_strComments = "oldComments";
  m.m_strOthers = "oldOthers";
  m.m_nColour = 0x0A0B0C;
  m.m_strExtraText1 = "oldE1";
  m.m_strExtraText2 = "oldE2";
  m.m_strThreshold = "oldT";
  m.m_strSourceName = "oldS";
  m.m_bEditable = false;
  m.m_bCreated = false;
  m.m_nAuxIndex = 7;
  m.m_dSampleRate = 8.5;
  m.m_nAiModelID = 9;
  m.m_strDiseaseNames = "oldD";
  m.m_strDiseaseInfo = "oldI";
  m.m_dAiThreshold = 0.9;
  m.m_nPreRangeCentre = 10;
  m.m_nPreRangeDeviation = 11;
  m.m_nPostRangeCentre = 12;
  m.m_nPostRangeWidth = 13;
  m.m_nCurrentPt = 14;
  for (int i = 0; i < 4; ++i) m.m_nExtraValue[i] = 40 + i;
  // expectLoaded compares the sort key with a literal 5, so the two places have to change
  // together.
  m.m_nSortKey = 5;
  // Bases 500, 600 and 700 keep the old points apart from the fixture's 100, 200 and 300, so a
  // check can tell a replaced list from one left alone.
  for (int base : {500, 600}) m.m_arrMarkPts.Add(new MarkTrigClass(fixtures::fixturePoint(base)));
  m.m_arrBkMarkPts.Add(new MarkTrigClass(fixtures::fixturePoint(700)));
}

// Compares one point with the fixture point of the given base, as far as the version could store
// it. Parts a layout lacks are expected empty or zero, not old, because each loaded point is a new
// object. For 20160320, channel, preValue and secondValue must match, while the label is empty and
// the four match values are 0.
void expectPoint(const MarkTrigClass* p, int base, int version) {
  // The ASSERT leaves this helper at once, so a null point is reported and not dereferenced below.
  ASSERT_NE(p, nullptr);
  const MarkTrigClass want = fixtures::fixturePoint(base);
  const bool labels = version >= 20191030, channel = version >= 20140516, match = version >= 20170701;
  EXPECT_EQ(p->listId, want.listId);
  EXPECT_EQ(p->label, labels ? want.label : CString());
  EXPECT_EQ(p->trial, want.trial);
  EXPECT_EQ(p->channel, channel ? want.channel : 0);
  EXPECT_EQ(p->timeBegin, want.timeBegin);
  EXPECT_EQ(p->timeEnd, want.timeEnd);
  EXPECT_EQ(p->ptBegin, want.ptBegin);
  EXPECT_EQ(p->ptEnd, want.ptEnd);
  EXPECT_EQ(p->preValue, channel ? want.preValue : 0);
  EXPECT_EQ(p->secondValue, channel ? want.secondValue : 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p->matchValue[i], match ? want.matchValue[i] : 0.0) << i;
}

// Every field named by the version's column holds the fixture value, every other its old one.
void expectLoaded(const CMarkerDataqv& m, int version) {
  // The expectations follow from the fixture's field list for the version, so a further layout
  // needs a column in the fixtures and no new checks here, unless it changes what a point stores
  // or how the backup is treated.
  const auto layout = fixtures::bodyLayout(version);
  const std::set<F> has(layout.begin(), layout.end());
  const fixtures::ClassValues v;
  CMarkerDataqv oldValues;
  // Taking the old values from a second class filled by the same function keeps them in step with
  // what the caller started from. It also means that the caller must have run fillOld on the class
  // before loading.
  fillOld(oldValues);
  const CMarkerDataqv& o = oldValues;
  // Both arms of the conditional need a common type, which is why the fixture strings are wrapped
  // in CString at the calls.
  auto pick = [&](F f, auto fixtureValue, auto oldValue) { return has.count(f) ? fixtureValue : oldValue; };
  // Adds the version to each failure below, including those raised inside expectPoint.
  SCOPED_TRACE(version);
  EXPECT_EQ(m.m_strName, pick(F::Name, CString(v.name), o.m_strName));
  EXPECT_EQ(m.m_nMainClass, pick(F::MainClass, v.mainClass, o.m_nMainClass));
  EXPECT_EQ(m.m_nSubType, pick(F::SubType, v.subType, o.m_nSubType));
  EXPECT_EQ(m.m_nTrigValue, pick(F::TrigValue, v.trig, o.m_nTrigValue));
  EXPECT_EQ(m.m_nSourceValue, pick(F::SourceValue, v.source, o.m_nSourceValue));
  EXPECT_EQ(m.m_nValueTolerance, pick(F::Tolerance, v.tolerance, o.m_nValueTolerance));
  EXPECT_EQ(m.m_nTrialCount, pick(F::TrialCount, v.trialCount, o.m_nTrialCount));
  EXPECT_EQ(m.m_strComments, pick(F::Comments, CString(v.comments), o.m_strComments));
  EXPECT_EQ(m.m_strOthers, pick(F::Others, CString(v.others), o.m_strOthers));
  EXPECT_EQ(m.m_nColour, pick(F::Colour, v.colour, o.m_nColour));
  EXPECT_EQ(m.m_strExtraText1, pick(F::Extra1, CString(v.extra1), o.m_strExtraText1));
  EXPECT_EQ(m.m_strExtraText2, pick(F::Extra2, CString(v.extra2), o.m_strExtraText2));
  EXPECT_EQ(m.m_strThreshold, pick(F::Threshold, CString(v.threshold), o.m_strThreshold));
  EXPECT_EQ(m.m_strSourceName, pick(F::SourceName, CString(v.sourceName), o.m_strSourceName));
  EXPECT_EQ(m.m_bEditable, pick(F::Editable, v.editable, o.m_bEditable));
  EXPECT_EQ(m.m_bCreated, pick(F::Created, v.created, o.m_bCreated));
  EXPECT_EQ(m.m_nAuxIndex, pick(F::AuxIndex, v.aux, o.m_nAuxIndex));
  EXPECT_EQ(m.m_dSampleRate, pick(F::SampleRate, v.rate, o.m_dSampleRate));
  EXPECT_EQ(m.m_nAiModelID, pick(F::AiModel, v.aiModel, o.m_nAiModelID));
  EXPECT_EQ(m.m_strDiseaseNames, pick(F::DiseaseNames, CString(v.diseaseNames), o.m_strDiseaseNames));
  EXPECT_EQ(m.m_strDiseaseInfo, pick(F::DiseaseInfo, CString(v.diseaseInfo), o.m_strDiseaseInfo));
  EXPECT_EQ(m.m_dAiThreshold, pick(F::AiThreshold, v.aiThreshold, o.m_dAiThreshold));
  EXPECT_EQ(m.m_nPreRangeCentre, pick(F::PreCentre, v.preCentre, o.m_nPreRangeCentre));
  EXPECT_EQ(m.m_nPreRangeDeviation, pick(F::PreDev, v.preDev, o.m_nPreRangeDeviation));
  EXPECT_EQ(m.m_nPostRangeCentre, pick(F::PostCentre, v.postCentre, o.m_nPostRangeCentre));
  EXPECT_EQ(m.m_nPostRangeWidth, pick(F::PostWidth, v.postWidth, o.m_nPostRangeWidth));
  EXPECT_EQ(m.m_nCurrentPt, pick(F::CurrentPt, v.current, o.m_nCurrentPt));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(m.m_nExtraValue[i], pick(F::ExtraValues, v.extras[i], o.m_nExtraValue[i]));
  EXPECT_EQ(m.m_nSortKey, 5);  // never stored
  // The two oldest layouts leave an existing backup list alone; each later one empties it, even if
  // it stores no backup itself.
  const bool cleans = version != 20030309 && version != 20030320;
  if (has.count(F::Points)) {
    // The empty slot between the two points leaves no entry.
    ASSERT_EQ(m.m_arrMarkPts.GetSize(), 2);
    expectPoint(m.pointAt(0), 100, version);
    expectPoint(m.pointAt(1), 200, version);
  } else {
    ASSERT_EQ(m.m_arrMarkPts.GetSize(), 2);
    // The newest version is passed on purpose: these points never went through a file, so all
    // their parts, labels and match values included, must still be there.
    expectPoint(m.pointAt(0), 500, 20191030);
    expectPoint(m.pointAt(1), 600, 20191030);
  }
  if (has.count(F::Backup)) {
    ASSERT_EQ(m.m_arrBkMarkPts.GetSize(), 1);
    expectPoint(static_cast<MarkTrigClass*>(m.m_arrBkMarkPts[0]), 300, version);
  } else {
    // One entry is the old backup with base 700, kept by the two oldest layouts; zero is the list
    // emptied by the others.
    ASSERT_EQ(m.m_arrBkMarkPts.GetSize(), cleans ? 0 : 1);
  }
}

// Returns what serializeqv returns, 1 for a loaded class and 0 for a refused tag or version. Data
// that end too early surface as a CArchiveException, which passes through to the caller.
int load(CMarkerDataqv& m, const std::vector<BYTE>& bytes) {
  return fixtures::loadFrom(bytes, [&](CArchive& ar) { return m.serializeqv(ar); });
}

// The class that the current fixture describes.
void fillFixture(CMarkerDataqv& m) {
  // The counterpart of expectLoaded: the same fields, set and not checked. A field added to one
  // belongs in the other as well, or the round trip no longer covers it.
  const fixtures::ClassValues v;
  m.m_nMainClass = v.mainClass;
  m.m_nSubType = v.subType;
  m.m_nTrigValue = v.trig;
  m.m_nSourceValue = v.source;
  m.m_nValueTolerance = v.tolerance;
  m.m_nTrialCount = v.trialCount;
  m.m_strName = v.name;
  m.m_strComments = v.comments;
  m.m_strOthers = v.others;
  m.m_nColour = v.colour;
  m.m_strExtraText1 = v.extra1;
  m.m_strExtraText2 = v.extra2;
  m.m_strThreshold = v.threshold;
  m.m_strSourceName = v.sourceName;
  m.m_bEditable = v.editable;
  m.m_bCreated = v.created;
  m.m_nAuxIndex = v.aux;
  m.m_dSampleRate = v.rate;
  m.m_nAiModelID = v.aiModel;
  m.m_strDiseaseNames = v.diseaseNames;
  m.m_strDiseaseInfo = v.diseaseInfo;
  m.m_dAiThreshold = v.aiThreshold;
  m.m_nPreRangeCentre = v.preCentre;
  m.m_nPreRangeDeviation = v.preDev;
  m.m_nPostRangeCentre = v.postCentre;
  m.m_nPostRangeWidth = v.postWidth;
  m.m_nCurrentPt = v.current;
  for (int i = 0; i < 4; ++i) m.m_nExtraValue[i] = v.extras[i];
  m.m_arrMarkPts.Add(new MarkTrigClass(fixtures::fixturePoint(100)));
  // The null entry is written as an empty slot. It belongs to the byte-for-byte comparison and
  // disappears on loading, so three entries stored come back as two.
  m.m_arrMarkPts.Add(nullptr);
  m.m_arrMarkPts.Add(new MarkTrigClass(fixtures::fixturePoint(200)));
  m.m_arrBkMarkPts.Add(new MarkTrigClass(fixtures::fixturePoint(300)));
}

}  // namespace

// A round trip alone would still pass if writer and reader changed in the same wrong way.
// Comparing with the record assembled by the fixtures pins the stored format itself.
TEST(MarkerDataArchive, CurrentLayoutIsWrittenByteForByte) {
  CMarkerDataqv m;
  fillFixture(m);
  const auto bytes = fixtures::storeWith([&](CArchive& ar) { EXPECT_EQ(m.serializeqv(ar), 1); });
  EXPECT_EQ(bytes, fixtures::classRecord(20191030));
}

TEST(MarkerDataArchive, EmptyListsAreWrittenAsCountAndZeroFlag) {
  CMarkerDataqv m;
  const auto bytes = fixtures::storeWith([&](CArchive& ar) { m.serializeqv(ar); });
  // The tail: current point, marked points (N 0, flag 0), extra values, backup (N 0, flag 0).
  fixtures::Bytes tail;
  // The order is that of the stored fields, 64 bytes in all: 8 for the current point, 8 + 4 for
  // the marked points, 4 * 8 for the extra values, 8 + 4 for the backup.
  tail.i64(0).i64(0).i32(0).i64(0).i64(0).i64(0).i64(0).i64(0).i32(0);
  // Must hold before the comparison, since bytes.end() minus the tail size would otherwise lie
  // before the start of the buffer.
  ASSERT_GE(bytes.size(), tail.b.size());
  EXPECT_TRUE(std::equal(tail.b.begin(), tail.b.end(), bytes.end() - static_cast<long>(tail.b.size())));
  CMarkerDataqv back;
  fillOld(back);
  // The target holds two points and one backup point beforehand. Lists stored as empty must clear
  // them and not merely add nothing.
  EXPECT_EQ(load(back, bytes), 1);
  EXPECT_EQ(back.getTotalTrgMrkPts(), 0);
  EXPECT_EQ(back.m_arrBkMarkPts.GetSize(), 0);
  EXPECT_EQ(back.m_strName, CString("Mark1"));
  EXPECT_EQ(back.m_nColour, 0xFF00FF);
}

TEST(MarkerDataArchive, EveryStoredLayoutLoadsIntoAFilledClass) {
  for (int version : {20030309, 20030320, 20080104, 20120618, 20130421, 20140516, 20160320, 20170701, 20191030}) {
    testsupport::MessageBoxRecorder boxes;
    CMarkerDataqv m;
    // A fresh class per version, so nothing read from one layout can cover a gap in the next.
    fillOld(m);
    EXPECT_EQ(load(m, fixtures::classRecord(version)), 1) << version;
    expectLoaded(m, version);
    // Old layouts are read silently; a message is kept for tags and versions that are refused.
    EXPECT_EQ(boxes.count(), 0u) << version;
  }
}

TEST(MarkerDataArchive, StoreAndLoadRestoreEveryField) {
  CMarkerDataqv m;
  fillFixture(m);
  // Differs from the 5 that fillOld gives the target. A stored sort key would arrive as 3 and fail
  // the check for 5 in expectLoaded.
  m.m_nSortKey = 3;
  const auto bytes = fixtures::storeWith([&](CArchive& ar) { m.serializeqv(ar); });
  CMarkerDataqv back;
  fillOld(back);
  ASSERT_EQ(load(back, bytes), 1);
  expectLoaded(back, 20191030);
}

// The tag has to match exactly: other case, a trailing space or a missing last letter is refused.
// So is a version one above the newest, or 0. The two failures have different messages.
TEST(MarkerDataArchive, WrongTagOrVersionIsRefusedWithItsMessage) {
  struct Case {
    const char* tag;
    int version;
    const char* message;
  } cases[] = {
      {"mdtrigmark", 20191030, "The opened file is not trigger or marker file or corrupted!"},
      {"MDTRIGMARK ", 20191030, "The opened file is not trigger or marker file or corrupted!"},
      {"MDTRIGMAR", 20191030, "The opened file is not trigger or marker file or corrupted!"},
      {"MDTRIGMARK", 20191031, "Wrong file format!!?"},
      {"MDTRIGMARK", 0, "Wrong file format!!?"},
  };
  for (const Case& c : cases) {
    testsupport::MessageBoxRecorder boxes;
    fixtures::Bytes f;
    // A complete, valid body follows the header, so only the tag or the version can be the reason
    // for the refusal.
    f.str(c.tag).i32(c.version).append(fixtures::classBody(20191030));
    CMarkerDataqv m;
    fillOld(m);
    EXPECT_EQ(load(m, f.b), 0) << c.tag << c.version;
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(c.message));
    // Version 20030320 serves as the "old values everywhere" expectation: no field is expected to
    // be replaced, and the backup list is expected to survive.
    expectLoaded(m, 20030320);  // nothing changed
  }
}

TEST(MarkerDataArchive, TruncatedRecordsThrowAndLeaveAUsableClass) {
  const auto full = fixtures::classRecord(20191030);
  // Tries each possible cut, from no bytes at all to one byte short. The full length is left out
  // because that record loads.
  for (size_t cut = 0; cut < full.size(); ++cut) {
    std::vector<BYTE> part(full.begin(), full.begin() + static_cast<long>(cut));
    CMarkerDataqv m;
    EXPECT_THROW(load(m, part), CArchiveException) << cut;
    // Whatever was read stays a consistent class that can be used and freed.
    m.setMarkPts2Bk();
    // Copying visits both lists, as does freeing the two classes at the end of each round, so a
    // half-read entry left in a list would show up here.
    CMarkerDataqv copy;
    copy = m;
  }
}

TEST(MarkerDataArchive, PointCountsBeyondTheDataAreRefusedBeforeReading) {
  // A 20080104 body whose point list claims 2^40 slots in a few bytes.
  fixtures::Bytes f;
  // The fields ahead of the point list are all well formed, so reading gets as far as the count
  // under test.
  f.str("MDTRIGMARK").i32(20080104);
  f.i32(1).i32(2).i64(3).i64(4).i64(5).i64(6).i64(7).i64(8).i64(9).str("n").str("c").i32(0).str("a").str("b");
  f.str("t").str("s").i8(0).i8(0).i32(1).i64(1);
  // After the count and flag only 8 bytes remain. The count has to be checked against the data
  // left before any slot is read or room is made for 2^40 entries.
  f.i64(int64_t{1} << 40).i32(1).i32(0).i32(0);
  CMarkerDataqv m;
  EXPECT_THROW(load(m, f.b), CArchiveException);
  EXPECT_EQ(m.getTotalTrgMrkPts(), 0);
  // A negative count or a zero flag reads no slots at all.
  for (auto [count, flag] : {std::pair<int64_t, int>{-3, 1}, {3, 0}}) {
    // This record ends right after the flag. Trying to read even one slot would run past the end
    // and throw, so the result 1 shows that none was tried.
    fixtures::Bytes g;
    g.str("MDTRIGMARK").i32(20080104);
    g.i32(1).i32(2).i64(3).i64(4).i64(5).i64(6).i64(7).i64(8).i64(9).str("n").str("c").i32(0).str("a").str("b");
    g.str("t").str("s").i8(0).i8(0).i32(1).i64(1);
    g.i64(count).i32(flag);
    CMarkerDataqv k;
    EXPECT_EQ(load(k, g.b), 1) << count;
    EXPECT_EQ(k.getTotalTrgMrkPts(), 0);
  }
}
