/*
 * Checks a single coherence item: its defaults, slice stepping, value edits, copies and archive
 * form. The tests share no state and build their own items, often through a helper that fills n
 * slices with 0.1, 0.2 and so on. The archive tests run bytes held in memory through serialize in
 * both directions and compare them with a fixture, so a change of field order or width shows up as
 * a byte difference. Damaged input has to end in 0 or in an archive exception.
 */
#include "source/source_coherence/SrcCohData.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using testsupport::Bytes;

namespace {

std::vector<BYTE> fixture(const char* name) {
  return testsupport::readFileBytes(std::string(SORAVEX_SRCCOH_TEST_DATA) + "/" + name);
}

// ASSERT_NE needs a void function and leaves just this helper, so a test that calls it carries on
// after a null buffer.
void fill(CSrcCohDataqv& d, int n) {
  double* p = d.checkInitSrcCoh(n, true);
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < n; ++i) p[i] = 0.1 * (i + 1);
}

std::vector<double> valuesOf(const CSrcCohData& d) {
  std::vector<double> v;
  for (int64_t i = 0; i < d.getSlices(); ++i) v.push_back(d.values[i]);
  return v;
}

}  // namespace

TEST(SrcCohData, NewItemDefaults) {
  CSrcCohDataqv d;
  EXPECT_EQ(d.name, CString("CCDataset"));
  EXPECT_TRUE(d.show);
  EXPECT_EQ(d.methodCode, -1);
  EXPECT_EQ(d.windowLength, 0);
  EXPECT_EQ(d.getSlices(), 0);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(d.position1[k], 0.0);
    EXPECT_EQ(d.extra2[k], 0.0);
  }
  // An index of -1 reads the active slice; an empty item has none, so the value is 0.
  EXPECT_EQ(d.getCohV(-1), 0.0);
  EXPECT_EQ(d.setActSlice(2), -1);
  EXPECT_EQ(d.getNext(), -1);
  EXPECT_EQ(d.getPrevious(), -1);
  EXPECT_EQ(d.setCohV(0, 1.0), 0);
  EXPECT_EQ(d.activeSlice, 0);
}

TEST(SrcCohData, SliceStepsAndSettersClamp) {
  CSrcCohDataqv d;
  fill(d, 5);
  d.activeSlice = 4;
  // Stepping stops at both ends: with five slices, next from 4 stays at 4 and previous from 0
  // stays at 0.
  EXPECT_EQ(d.getNext(), 4);
  d.activeSlice = 0;
  EXPECT_EQ(d.getPrevious(), 0);
  EXPECT_EQ(d.getNext(), 1);
  EXPECT_EQ(d.setActSlice(-3), 0);
  EXPECT_EQ(d.setActSlice(99), 4);
  EXPECT_EQ(d.activeSlice, 4);
  // A stored active slice outside the vector reads as 0, never outside it.
  d.activeSlice = 7;
  EXPECT_EQ(d.getCohV(-1), 0.0);
  EXPECT_EQ(d.getCohV(5), 0.0);
  EXPECT_EQ(d.getCohV(-2), 0.0);
  EXPECT_DOUBLE_EQ(d.getCohV(4), 0.5);
}

TEST(SrcCohData, SetValueInsideOnly) {
  CSrcCohDataqv d;
  fill(d, 5);
  EXPECT_EQ(d.setCohV(2, 0.7), 1);
  EXPECT_EQ(d.getCohV(2), 0.7);
  // A successful write also makes its slice the active one, which is why -1 reads 0.7 next.
  EXPECT_EQ(d.activeSlice, 2);
  EXPECT_EQ(d.getCohV(-1), 0.7);
  const std::vector<double> before = valuesOf(d);
  // Index 5 is one past the last slice. A refused write has to leave both the values and the
  // active slice alone.
  EXPECT_EQ(d.setCohV(5, 0.9), 0);
  EXPECT_EQ(d.setCohV(-1, 0.9), 0);
  EXPECT_EQ(valuesOf(d), before);
  EXPECT_EQ(d.activeSlice, 2);
}

TEST(SrcCohData, SetCoherenceDataCopiesPositionsOnly) {
  CSrcCohDataqv d;
  fill(d, 3);
  // The fourth entries are marks that a count of 3 must not overwrite; p1 and p2 hold other
  // numbers there, so one copy too many would be noticed.
  d.position1[3] = 9;
  d.position2[3] = 8;
  const double p1[4] = {1, 2, 3, 4};
  const double p2[4] = {5, 6, 7, 8.5};
  // The 0.99 reaches none of the slices: the values checked below are still those from fill.
  EXPECT_EQ(d.setCoherenceData(3, p1, p2, 0.99, "A"), 1);
  EXPECT_EQ(d.name, CString("A"));
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(d.position1[k], p1[k]);
    EXPECT_EQ(d.position2[k], p2[k]);
  }
  EXPECT_EQ(d.position1[3], 9.0);
  EXPECT_EQ(d.position2[3], 8.0);
  // The vectors compare exactly, and 0.1 * 3 in double is 0.30000000000000004, so a plain 0.3
  // would fail.
  EXPECT_EQ(valuesOf(d), (std::vector<double>{0.1, 0.2, 0.30000000000000004}));

  // Counts past four copy four; zero or less copy nothing.
  EXPECT_EQ(d.setCoherenceData(10, p1, p2, 0, "B"), 1);
  EXPECT_EQ(d.position2[3], 8.5);
  CSrcCohDataqv e;
  // With nothing to copy the call still succeeds and still sets the name.
  EXPECT_EQ(e.setCoherenceData(0, p1, p2, 0, "C"), 1);
  EXPECT_EQ(e.position1[0], 0.0);
  EXPECT_EQ(e.name, CString("C"));
}

TEST(SrcCohData, CopiesOwnTheirValues) {
  CSrcCohDataqv a;
  fill(a, 3);
  a.name = "orig";
  CSrcCohDataqv b(a);
  CSrcCohDataqv c;
  c = a;
  // Written after both copies were made: a shared buffer would show 42 in b or c.
  a.values[0] = 42;
  EXPECT_NE(b.values.getData(), a.values.getData());
  EXPECT_DOUBLE_EQ(b.values[0], 0.1);
  EXPECT_DOUBLE_EQ(c.values[0], 0.1);
  EXPECT_EQ(c.name, CString("orig"));
}

// The struct-made fixture: item 1 of the fixture script, with values 0.1, -0.2, 0.3 and name "A".
TEST(SrcCohData, ReadsFixtureAndWritesItBack) {
  const std::vector<BYTE> bytes = fixture("item.bin");
  ASSERT_FALSE(bytes.empty());
  CSrcCohDataqv d;
  // Starts at a wrong value so that the 0 below proves the load set it and used up the whole file.
  ULONGLONG remaining = 99;
  EXPECT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return d.serialize(ar); }, &remaining), 1);
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(d.methodCode, 4);
  EXPECT_EQ(d.windowLength, 64);
  // Entries hold 100 + 10 * record + index + 0.25, so swapped records or entries are told apart:
  // extra1[2] is record 4 and reads 142.25.
  double* recs[6] = {d.position1, d.position2, d.range1, d.range2, d.extra1, d.extra2};
  for (int r = 0; r < 6; ++r)
    for (int k = 0; k < 4; ++k) EXPECT_EQ(recs[r][k], 100 + r * 10 + k + 0.25) << r << " " << k;
  EXPECT_EQ(d.reserved, 8);
  EXPECT_EQ(d.selected, 1);
  EXPECT_EQ(d.activeSlice, 2);
  EXPECT_EQ(d.listRowId, 21);
  EXPECT_FALSE(d.show);
  EXPECT_EQ(d.name, CString("A"));
  EXPECT_EQ(valuesOf(d), (std::vector<double>{0.1, -0.2, 0.3}));

  int result = 0;
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return d.serialize(ar); }, &result), bytes);
  EXPECT_EQ(result, 1);
}

TEST(SrcCohData, RoundTripOfDefaultsAndEmptyVector) {
  CSrcCohDataqv d;
  const std::vector<BYTE> bytes = testsupport::storeWith([&](CArchive& ar) { return d.serialize(ar); });
  CSrcCohDataqv e;
  // These differ from the stored defaults, so a field that loading skipped would keep its old
  // content and fail below.
  e.name = "x";
  e.show = false;
  fill(e, 2);
  EXPECT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return e.serialize(ar); }), 1);
  EXPECT_EQ(e.name, CString("CCDataset"));
  EXPECT_TRUE(e.show);
  EXPECT_EQ(e.getSlices(), 0);
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return e.serialize(ar); }), bytes);
}

TEST(SrcCohData, WrongTagOrVersionIsReported) {
  struct Case {
    const char* tag;
    int version;
    const char* message;
  } cases[] = {
      {"SRCCOHDATX", 20120221, "Unknown source coherence data file!"},
      {"SRCCOHDATA", 20120222, "Source coherence data format error!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    testsupport::MessageBoxRecorder boxes;
    CSrcCohDataqv d;
    const Bytes b = Bytes().str(c.tag).i32(c.version).i32(5).i32(6);
    EXPECT_EQ(testsupport::loadWith(b.b, [&](CArchive& ar) { return d.serialize(ar); }), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), c.message);
    // The integers after a bad header must not be taken as fields, so the default is still here.
    EXPECT_EQ(d.methodCode, -1);
  }
}

// Every cut of the fixture ends in 0 or the archive's end-of-file error, never in success.
TEST(SrcCohData, TruncationNeverSucceeds) {
  const std::vector<BYTE> bytes = fixture("item.bin");
  ASSERT_FALSE(bytes.empty());
  testsupport::MessageBoxRecorder boxes;
  // The full length is left out, as that one would load.
  for (size_t n = 0; n < bytes.size(); ++n) {
    SCOPED_TRACE(n);
    CSrcCohDataqv d;
    int result = -1;
    try {
      result = testsupport::loadWith(Bytes(bytes).cut(n).b, [&](CArchive& ar) { return d.serialize(ar); });
    } catch (CArchiveException&) {
      result = 0;
    }
    EXPECT_EQ(result, 0);
  }
}

// A slice count far beyond the bytes left is refused before anything is allocated.
TEST(SrcCohData, HugeSliceCountIsRefused) {
  std::vector<BYTE> bytes = fixture("item.bin");
  ASSERT_GT(bytes.size(), 60u);
  // The vector's count sits before its presence flag, three values and the 12-byte backup header.
  const size_t countAt = bytes.size() - 12 - 3 * 8 - 4 - 8;
  // The count starts 12 + 24 + 4 + 8 = 48 bytes before the end. 2^60 values of 8 bytes make 2^63
  // bytes, one more than a signed 64-bit size can hold, so a check that multiplies first would
  // overflow.
  const int64_t huge = int64_t(1) << 60;
  std::memcpy(bytes.data() + countAt, &huge, 8);
  testsupport::MessageBoxRecorder boxes;
  CSrcCohDataqv d;
  EXPECT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return d.serialize(ar); }), 0);
  EXPECT_EQ(d.getSlices(), 0);
  EXPECT_GE(boxes.count(), 1u);
}
