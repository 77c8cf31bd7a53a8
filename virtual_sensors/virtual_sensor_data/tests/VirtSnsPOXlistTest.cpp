/*
 * Exercises a list of sensor records through its index rules, its archive form and its failure
 * paths. Expected archives are composed by hand as tag, version, current index and slot count,
 * then one flag per slot, followed by a record when the flag is 1. The tests run serializeqv
 * through the store and load helpers or a local archive, then compare the return value, the
 * records, the current index and the message boxes. Most load tests start with a record named
 * "old", so that replacement of earlier contents can be seen.
 */
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"

#include "testsupport/AllocFailure.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"
#include "virtual_sensors/virtual_sensor_data/tests/WaveFixtureFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::Bytes;

namespace {

// The list takes over the record on Add, so the tests never delete what this returns.
CVirtSnsParamqv* named(const char* n) {
  auto* p = new CVirtSnsParamqv;
  p->name = CString(n);
  return p;
}

// A version-20120207 parameter record with only its name differing from the defaults.
Bytes paramBytes(const char* n) {
  return Bytes()
      .str("VIRTCHNLDATASET")
      .i32(20120207)
      .str(n)
      .str("Non")
      .i32(0)
      .i32(1)
      .f64s({0, 0, 0, 0, 0, 0, 0, 0});
}

// The newer layout is the older one followed by seven more fields, given here the values a fresh
// record holds: -1 for the two link indexes and zero for the rest.
Bytes paramBytes20180717(const char* n) {
  Bytes b;
  b.str("VIRTCHNLDATASET").i32(20180717).str(n).str("Non").i32(0).i32(1).f64s({0, 0, 0, 0, 0, 0, 0, 0});
  return b.i32(0).i32(-1).i32(-1).i32(0).i64(0).i64(0).i32(0);
}

}  // namespace

TEST(VirtSnsPOXlist, IndexRules) {
  CVirtSnsPOXlistqv list;
  EXPECT_EQ(list.current, -1);
  EXPECT_EQ(list.getVirtSnsParamqv(0), nullptr);
  EXPECT_EQ(list.deleteItem(-1), 0);
  list.Add(named("a"));
  list.Add(named("b"));
  list.Add(named("c"));
  // Lookup clamps an index past the end to the last record, so 99 in a list of three gives "c". An
  // empty list has nothing to clamp to, hence the null above.
  EXPECT_EQ(list.getVirtSnsParamqv(99)->name, CString("c"));
  // While current is still -1, a negative index falls back to the first record.
  EXPECT_EQ(list.getVirtSnsParamqv(-1)->name, CString("a"));
  EXPECT_EQ(list.getVirtSnsParamqv(-7)->name, CString("a"));
  list.current = 1;
  EXPECT_EQ(list.getVirtSnsParamqv(-1)->name, CString("b"));
  // Deletion does not clamp as lookup does: 3 is one past the end of three records and is refused
  // with 0, and so is -2. An index of -1 is redirected to current, which removes "b" below.
  EXPECT_EQ(list.deleteItem(3), 0);
  EXPECT_EQ(list.deleteItem(-2), 0);
  EXPECT_EQ(list.GetSize(), 3);
  EXPECT_EQ(list.deleteItem(-1), 1);
  EXPECT_EQ(list.GetSize(), 2);
  // Deleting slot 1 leaves current at 1, which now means "c", moved down from slot 2.
  EXPECT_EQ(list.current, 1);
  EXPECT_EQ(list.getVirtSnsParamqv(1)->name, CString("c"));
  list.current = 5;
  // Here -1 resolves to current, and 5 lies outside the two records left, so nothing is deleted.
  EXPECT_EQ(list.deleteItem(-1), 0);
  EXPECT_EQ(list.cleanAllParam(), 1);
  EXPECT_EQ(list.GetSize(), 0);
  EXPECT_EQ(list.current, 5);
}

TEST(VirtSnsPOXlist, StoreMatchesFixtureWithEmptySlot) {
  CVirtSnsPOXlistqv list;
  list.Add(named("a"));
  list.Add(nullptr);
  list.Add(named("c"));
  list.current = 2;
  // A null slot still counts, so the slot count is 3 although two records follow; the slot itself
  // is a flag of 0. The list keeps its own version 20120207 while the nested records are written
  // as 20180717.
  const Bytes expected = Bytes()
                             .str("VIRTSNSPOLIST")
                             .i32(20120207)
                             .i64(2)
                             .i64(3)
                             .i32(1)
                             .append(paramBytes20180717("a"))
                             .i32(0)
                             .i32(1)
                             .append(paramBytes20180717("c"));
  int result = 0;
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return list.serializeqv(ar); }, &result), expected.b);
  EXPECT_EQ(result, 1);
}

TEST(VirtSnsPOXlist, LoadReplacesRecordsAndSkipsEmptySlots) {
  CVirtSnsPOXlistqv list;
  list.Add(named("old"));
  const Bytes b = Bytes()
                      .str("VIRTSNSPOLIST")
                      .i32(20120207)
                      .i64(7)
                      .i64(3)
                      .i32(1)
                      .append(paramBytes("a"))
                      .i32(0)
                      .i32(1)
                      .append(paramBytes20180717("c"));
  ULONGLONG left = 1;
  EXPECT_EQ(testsupport::loadWith(b.b, [&](CArchive& ar) { return list.serializeqv(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  // Three slots give two records, so "c" moves from slot 2 to index 1. Each record carries its own
  // version, which lets an older "a" and a newer "c" share one list.
  ASSERT_EQ(list.GetSize(), 2);
  EXPECT_EQ(list.elementAt(0)->name, CString("a"));
  EXPECT_EQ(list.elementAt(1)->name, CString("c"));
  EXPECT_EQ(list.current, 7);  // restored as stored, without a range check
}

// A refused load returns 0 with one message, yet "old" is gone even when the tag or version is
// wrong, so the previous contents cannot be relied on after a failure.
TEST(VirtSnsPOXlist, LoadFailures) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;  // null: no message
    // Records left after the failure: in the last case "a" was read whole and stays, while the
    // second record stops at its version 1 and is not added.
    INT_PTR kept;
  } cases[] = {
      {"tag", Bytes().str("VIRTSNSLIST").i32(20120207).i64(0).i64(0), "The opened file is not MEG dataset file or corrupted!", 0},
      {"version", Bytes().str("VIRTSNSPOLIST").i32(20180717).i64(0).i64(0), "Wrong file format!!?", 0},
      {"second record fails",
       Bytes()
           .str("VIRTSNSPOLIST")
           .i32(20120207)
           .i64(0)
           .i64(2)
           .i32(1)
           .append(paramBytes("a"))
           .i32(1)
           .str("VIRTCHNLDATASET")
           .i32(1),
       "VirtSns Parameter, Wrong file format!!?", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MessageBoxRecorder boxes;
    CVirtSnsPOXlistqv list;
    list.Add(named("old"));
    EXPECT_EQ(testsupport::loadWith(c.bytes.b, [&](CArchive& ar) { return list.serializeqv(ar); }), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(c.message));
    ASSERT_EQ(list.GetSize(), c.kept);
    if (c.kept) {
      EXPECT_EQ(list.elementAt(0)->name, CString("a"));
    }
  }
}

// A slot count beyond the data lets the archive's end-of-file reach the caller, after the old
// records were deleted; a negative count reads no slot.
TEST(VirtSnsPOXlist, SlotCountsTheDataCannotHold) {
  testsupport::MessageBoxRecorder boxes;
  CVirtSnsPOXlistqv list;
  list.Add(named("old"));
  // The count claims 2^40 slots but the data holds one flag. That flag is 0, so the first slot is
  // empty and reading the second flag runs off the end.
  const Bytes beyond = Bytes().str("VIRTSNSPOLIST").i32(20120207).i64(0).i64(1LL << 40).i32(0);
  EXPECT_THROW(testsupport::loadWith(beyond.b, [&](CArchive& ar) { return list.serializeqv(ar); }), CArchiveException);
  EXPECT_EQ(list.GetSize(), 0);
  list.Add(named("old"));
  const Bytes negative = Bytes().str("VIRTSNSPOLIST").i32(20120207).i64(3).i64(-1);
  EXPECT_EQ(testsupport::loadWith(negative.b, [&](CArchive& ar) { return list.serializeqv(ar); }), 1);
  EXPECT_EQ(list.GetSize(), 0);
  EXPECT_EQ(list.current, 3);
  EXPECT_EQ(boxes.count(), 0u);
}

// A record that cannot be made ends the load silently; the records read before it stay.
TEST(VirtSnsPOXlist, RecordAllocationFailureEndsLoad) {
  const Bytes b = Bytes()
                      .str("VIRTSNSPOLIST")
                      .i32(20120207)
                      .i64(0)
                      .i64(2)
                      .i32(1)
                      .append(paramBytes("a"))
                      .i32(1)
                      .append(paramBytes("b"));
  CVirtSnsPOXlistqv list;
  testsupport::MessageBoxRecorder boxes;
  // Starts at 1 so that the 0 checked below must come from the load.
  int result = 1;
  {
    CMemFile f(b.b);
    CArchive ar(&f, CArchive::load);
    // The argument lets the first record be made and makes the second one fail, which is why "a"
    // alone is left.
    allocfail::FailNothrowAllocation fail(1);
    result = list.serializeqv(ar);
    EXPECT_TRUE(fail.happened());
  }
  EXPECT_EQ(result, 0);
  ASSERT_EQ(list.GetSize(), 1);
  EXPECT_EQ(list.elementAt(0)->name, CString("a"));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(VirtSnsPOXlist, FixtureFiles) {
  struct Case {
    const char* file;
    // Differs from file for the list with a gap, because loading drops the empty slot and the
    // store then has two slots to write instead of three.
    const char* stored;  // what the store writes after the load
    INT64 current;
    std::vector<std::string> names;
    std::vector<int> kinds;
  } cases[] = {
      {"list_20120207.bin", "list_20120207.bin", 1, {"A", "B", "C"}, {1, 7, 9}},
      {"list_gap_20120207.bin", "list_gap_20120207_stored.bin", 5, {"A", "C"}, {0, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CVirtSnsPOXlistqv list;
    list.Add(named("old"));
    ULONGLONG left = 1;
    ASSERT_EQ(testsupport::loadWith(wavefixtures::bytesOf(c.file), [&](CArchive& ar) { return list.serializeqv(ar); },
                                    &left),
              1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(list.current, c.current);
    ASSERT_EQ(list.GetSize(), static_cast<INT_PTR>(c.names.size()));
    for (size_t i = 0; i < c.names.size(); ++i) {
      const CVirtSnsParamqv* p = list.elementAt(static_cast<INT_PTR>(i));
      EXPECT_EQ(p->name, CString(c.names[i].c_str()));
      EXPECT_EQ(p->kind, c.kinds[i]);
    }
    // Both fields belong to the newer record layout; an older record would leave them at -1 and 0
    // in a fresh object.
    EXPECT_EQ(list.elementAt(list.GetSize() - 1)->linkIndexB, 3);
    EXPECT_EQ(list.elementAt(list.GetSize() - 1)->uniqueID, 1003);
    EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return list.serializeqv(ar); }),
              wavefixtures::bytesOf(c.stored));
  }
}
