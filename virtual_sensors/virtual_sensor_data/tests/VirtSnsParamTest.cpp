/*
 * Pins down a single sensor record: its defaults, its archive layout in two versions, its ID
 * generator and its geometry helpers. sampleParam builds a record whose fields differ from the
 * defaults, currentFixture spells out the bytes it must store to, and expectSample checks the half
 * of the fields that both versions share. Layout tests go from object to bytes and back, so a
 * changed field order shows up in both directions. The ID counter is shared by the whole process,
 * so a test that sets it has to put it back.
 */
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include "testsupport/AllocFailure.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/tests/WaveFixtureFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

using testsupport::Bytes;

namespace {

// Each field differs from its default, so one skipped by a store, load or copy shows. Locations
// run 0.01 to 0.04 and directions -0.5 to -3.5. Both IDs need more than 32 bits: cut to 32,
// 0x100000001 would become 1.
CVirtSnsParamqv sampleParam() {
  CVirtSnsParamqv p;
  p.label = CString("lab");
  p.name = CString("VS7");
  p.auxCode = 3;
  p.visible = 0;
  for (int i = 0; i < 4; ++i) {
    p.location[i] = 0.01 * (i + 1);
    p.direction[i] = -0.5 - i;
  }
  p.kind = 8;
  p.linkIndexA = 11;
  p.linkIndexB = 12;
  p.surroundIndex = 4;
  p.linkID = 0x100000001LL;
  p.uniqueID = 0x200000002LL;
  p.auxValue = 77;
  return p;
}

// Appends the fields common to both versions to a tag and version given in b. The name comes
// before the label, and locations alternate with directions, one pair per index, instead of
// forming two blocks.
Bytes head20120207(const Bytes& b) {
  return Bytes(b.b)
      .str("VS7")
      .str("lab")
      .i32(3)
      .i32(0)
      .f64s({0.01, -0.5, 0.02, -1.5, 0.03, -2.5, 0.04, -3.5});
}

Bytes currentFixture() {
  return head20120207(Bytes().str("VIRTCHNLDATASET").i32(20180717))
      .i32(8)
      .i32(11)
      .i32(12)
      .i32(4)
      .i64(0x100000001LL)
      .i64(0x200000002LL)
      .i32(77);
}

// Leaves out the fields from kind onward, since an older record does not carry them and the tests
// using it check those separately.
void expectSample(const CVirtSnsParam& p) {
  EXPECT_EQ(p.label, CString("lab"));
  EXPECT_EQ(p.name, CString("VS7"));
  EXPECT_EQ(p.auxCode, 3);
  EXPECT_EQ(p.visible, 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(p.location[i], 0.01 * (i + 1));
    EXPECT_DOUBLE_EQ(p.direction[i], -0.5 - i);
  }
}

}  // namespace

TEST(VirtSnsParam, Defaults) {
  CVirtSnsParamqv p;
  EXPECT_EQ(p.label, CString("Non"));
  EXPECT_EQ(p.name, CString("Non"));
  EXPECT_EQ(p.visible, 1);
  EXPECT_EQ(p.kind, 0);
  EXPECT_EQ(p.linkIndexA, -1);
  EXPECT_EQ(p.linkIndexB, -1);
  EXPECT_EQ(p.linkID, 0);
  EXPECT_EQ(p.uniqueID, 0);
}

TEST(VirtSnsParam, CurrentVersionMatchesFixtureBothWays) {
  const CVirtSnsParamqv p = sampleParam();
  // The store runs on a copy, so the copy constructor has to carry every field as well for the
  // bytes to match.
  CVirtSnsParamqv copy = p;
  int result = 0;
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return copy.serializeqv(ar); }, &result), currentFixture().b);
  EXPECT_EQ(result, 1);

  CVirtSnsParamqv loaded;
  // A nonzero start shows that the helper really reported the bytes left over.
  ULONGLONG left = 99;
  EXPECT_EQ(testsupport::loadWith(currentFixture().b, [&](CArchive& ar) { return loaded.serializeqv(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  expectSample(loaded);
  EXPECT_EQ(loaded.kind, 8);
  EXPECT_EQ(loaded.linkIndexA, 11);
  EXPECT_EQ(loaded.linkIndexB, 12);
  EXPECT_EQ(loaded.surroundIndex, 4);
  EXPECT_EQ(loaded.linkID, 0x100000001LL);
  EXPECT_EQ(loaded.uniqueID, 0x200000002LL);
  EXPECT_EQ(loaded.auxValue, 77);
}

// The older version fills the first half only; the second half keeps what the record held.
TEST(VirtSnsParam, OlderVersionKeepsSecondHalf) {
  // None of these values is a default, so a load that reset the second half instead of leaving it
  // alone would be caught.
  CVirtSnsParamqv p;
  p.kind = 2;
  p.linkIndexA = 5;
  p.linkIndexB = 6;
  p.surroundIndex = 9;
  p.linkID = 41;
  p.uniqueID = 42;
  p.auxValue = 43;
  const Bytes b = head20120207(Bytes().str("VIRTCHNLDATASET").i32(20120207));
  EXPECT_EQ(testsupport::loadWith(b.b, [&](CArchive& ar) { return p.serializeqv(ar); }), 1);
  expectSample(p);
  EXPECT_EQ(p.kind, 2);
  EXPECT_EQ(p.linkIndexA, 5);
  EXPECT_EQ(p.linkIndexB, 6);
  EXPECT_EQ(p.surroundIndex, 9);
  EXPECT_EQ(p.linkID, 41);
  EXPECT_EQ(p.uniqueID, 42);
  EXPECT_EQ(p.auxValue, 43);
}

// Versions must match exactly: 20180718, one above the newest, is refused just as 0 is, and not
// read as if it were the nearest known layout.
TEST(VirtSnsParam, WrongTagOrVersionFailsWithMessage) {
  struct Case {
    const char* tag;
    int version;
    const char* message;
  } cases[] = {
      {"VIRTCHNLDATA", 20180717, "The opened file is not MEG dataset file or corrupted!"},
      {"VIRTCHNLDATASET", 20180718, "VirtSns Parameter, Wrong file format!!?"},
      {"VIRTCHNLDATASET", 0, "VirtSns Parameter, Wrong file format!!?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    testsupport::MessageBoxRecorder boxes;
    CVirtSnsParamqv p;
    // A complete first half follows the header, so the refusal comes from the tag or version and
    // not from running out of data.
    const Bytes b = head20120207(Bytes().str(c.tag).i32(c.version));
    EXPECT_EQ(testsupport::loadWith(b.b, [&](CArchive& ar) { return p.serializeqv(ar); }), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(c.message));
    // The name in the bytes is "VS7"; finding the default shows that the load stopped before
    // touching the fields.
    EXPECT_EQ(p.name, CString("Non"));
  }
}

TEST(VirtSnsParam, TruncatedRecordThrows) {
  CVirtSnsParamqv p;
  // Two bytes less leaves half of the last 32-bit field, auxValue. A short record is reported by
  // the exception and not by a return value of 0, so callers must handle both.
  const Bytes b = currentFixture().cut(currentFixture().b.size() - 2);
  EXPECT_THROW(testsupport::loadWith(b.b, [&](CArchive& ar) { return p.serializeqv(ar); }), CArchiveException);
}

TEST(VirtSnsParam, MakeUniqueID) {
  // The returned value is the counter of the running session, kept so that it can be restored at
  // the end.
  const INT64 old = CVirtSnsParam::setNextUniqueID(500);
  CVirtSnsParamqv p;
  // The first argument is added to the counter; the other two choose whether linkID and uniqueID
  // receive the result.
  EXPECT_EQ(p.makeUniqueID(0, 1, 0), 500);
  EXPECT_EQ(p.linkID, 500);
  EXPECT_EQ(p.uniqueID, 0);
  EXPECT_EQ(p.makeUniqueID(7, 0, 1), 508);  // the counter has moved on to 501
  EXPECT_EQ(p.linkID, 500);
  EXPECT_EQ(p.uniqueID, 508);
  // The counter stands at 502 by now, so the sum is 502 - 600 = -98, which is raised to 1: an ID
  // never drops to 0, the value of a record without one.
  EXPECT_EQ(p.makeUniqueID(-600, 1, 1), 1);
  EXPECT_EQ(p.linkID, 1);
  EXPECT_EQ(p.uniqueID, 1);
  // Without this the counter would stay near 500, and the next test, which expects IDs above
  // 0xFFFFFFFF, would fail when run in the same process.
  CVirtSnsParam::setNextUniqueID(old);
}

// Thousands of sensors made within a millisecond, on several threads, get distinct IDs, and a
// session's IDs lie above any millisecond count since start-up that older files may hold.
TEST(VirtSnsParam, UniqueIDsNeverRepeat) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 5000;
  // Sized before the threads start, so each thread appends to its own inner vector and needs no
  // lock; what they contend for is the ID counter.
  std::vector<std::vector<INT64>> made(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&made, t] {
      CVirtSnsParamqv p;
      for (int i = 0; i < kPerThread; ++i) made[static_cast<size_t>(t)].push_back(p.makeUniqueID(0, 1, 1));
    });
  }
  for (std::thread& th : threads) th.join();
  std::vector<INT64> all;
  for (const auto& m : made) all.insert(all.end(), m.begin(), m.end());
  std::sort(all.begin(), all.end());
  // After sorting, equal IDs would be neighbours, so finding no adjacent pair proves all 20000
  // distinct.
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
  EXPECT_GT(all.front(), INT64{0xFFFFFFFF});
}

TEST(VirtSnsParam, MirrorsAndVectors) {
  CVirtSnsParamqv p = sampleParam();
  // Flips the sign of the first coordinate only, so a second call restores the record.
  p.mirrorLeftRight();
  EXPECT_DOUBLE_EQ(p.location[0], -0.01);
  EXPECT_DOUBLE_EQ(p.location[1], 0.02);
  p.mirrorLeftRight();
  expectSample(p);
  // Negates the first three coordinates; the fourth value and the direction stay as they were.
  p.mirrorPosition();
  EXPECT_DOUBLE_EQ(p.location[0], -0.01);
  EXPECT_DOUBLE_EQ(p.location[1], -0.02);
  EXPECT_DOUBLE_EQ(p.location[2], -0.03);
  EXPECT_DOUBLE_EQ(p.location[3], 0.04);
  EXPECT_DOUBLE_EQ(p.direction[0], -0.5);

  CVirtSnsParamqv q = sampleParam();
  // The result counts the vectors that were given: 0, 1 or 2. A null pointer leaves its vector
  // unchanged.
  EXPECT_EQ(q.setChannelLOciDir(nullptr, nullptr), 0);
  expectSample(q);
  const double dir[4] = {1, 2, 3, 4};
  EXPECT_EQ(q.setChannelLOciDir(nullptr, dir), 1);
  EXPECT_DOUBLE_EQ(q.direction[2], 3);
  // Three values are copied, so the 4 in dir is ignored and the old fourth value stays. That is
  // also why loc below can have just three elements.
  EXPECT_DOUBLE_EQ(q.direction[3], -3.5);
  EXPECT_DOUBLE_EQ(q.location[0], 0.01);
  const double loc[3] = {7, 8, 9};
  EXPECT_EQ(q.setChannelLOciDir(loc, dir), 2);
  EXPECT_DOUBLE_EQ(q.location[2], 9);
  EXPECT_DOUBLE_EQ(q.location[3], 0.04);
}

TEST(VirtSnsParam, PrimaryKinds) {
  CVirtSnsParamqv p;
  for (int kind = 0; kind <= 9; ++kind) {
    p.kind = kind;
    EXPECT_EQ(p.isPrimaryVs(), kind >= 1 && kind <= 5 ? 1 : 0) << kind;
  }
}

TEST(VirtSnsParam, SurroundPoint) {
  CVirtSnsParamqv p = sampleParam();
  p.location[0] = 0.03;
  p.location[1] = 0.02;
  p.location[2] = 0.05;
  // The offsets are added to the sensor's own location, giving 0.03 + 0.01 = 0.04 on the first
  // axis. The link indexes are inherited, while label, visibility, direction and IDs start from
  // the defaults. The caller owns the new record and must delete it.
  CVirtSnsParamqv* s = p.getSurroundPts(2, 0.01, 0, 0, CString("S2"));
  ASSERT_NE(s, nullptr);
  EXPECT_DOUBLE_EQ(s->location[0], 0.04);
  EXPECT_DOUBLE_EQ(s->location[1], 0.02);
  EXPECT_DOUBLE_EQ(s->location[2], 0.05);
  EXPECT_EQ(s->kind, 9);
  EXPECT_EQ(s->surroundIndex, 2);
  EXPECT_EQ(s->name, CString("S2"));
  EXPECT_EQ(s->label, CString("Non"));
  EXPECT_EQ(s->linkIndexA, 11);
  EXPECT_EQ(s->linkIndexB, 12);
  EXPECT_EQ(s->visible, 1);
  for (double d : s->direction) EXPECT_EQ(d, 0);
  EXPECT_EQ(s->linkID, 0);
  EXPECT_EQ(s->uniqueID, 0);
  EXPECT_EQ(s->auxValue, 0);
  delete s;

  // With no argument the first such allocation fails, and the method reports that by returning
  // null.
  allocfail::FailNothrowAllocation fail;
  EXPECT_EQ(p.getSurroundPts(1, 0, 0, 0, CString("S1")), nullptr);
}

TEST(VirtSnsParam, CopyAndSelfAssignmentKeepContents) {
  CVirtSnsParamqv p = sampleParam();
  CVirtSnsParamqv& alias = p;
  // Goes through a reference to the same object, so the assignment operator has to cope with
  // source and target being one.
  p = alias;
  expectSample(p);
  CVirtSnsParamqv q;
  q = p;
  expectSample(q);
  EXPECT_EQ(q.uniqueID, 0x200000002LL);
}

// The script's files, written from the field table: the newest version reads every field and is
// written back byte for byte; the older one reads the first half into a fresh record and is
// written in the newest version with the second half at its defaults.
TEST(VirtSnsParam, FixtureFiles) {
  using wavefixtures::bits;
  CVirtSnsParamqv p;
  ULONGLONG left = 1;
  const auto full = wavefixtures::bytesOf("param_20180717.bin");
  ASSERT_EQ(testsupport::loadWith(full, [&](CArchive& ar) { return p.serializeqv(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(p.name, CString("VS-左前 7"));
  EXPECT_EQ(p.label, CString(std::string(300, 'L').c_str()));
  EXPECT_EQ(p.auxCode, 3);
  EXPECT_EQ(p.visible, 0);
  // The last location is -0.0, which compares equal to 0.0, so the loop compares bit patterns to
  // notice a lost sign.
  const double location[4] = {0.031, -0.0205, 0.0625, -0.0}, direction[4] = {0.6, -0.8, 0.0, 1.5e-12};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(bits(p.location[i]), bits(location[i])) << i;
    EXPECT_EQ(bits(p.direction[i]), bits(direction[i])) << i;
  }
  EXPECT_EQ(p.kind, 8);
  EXPECT_EQ(p.linkIndexA, 11);
  EXPECT_EQ(p.linkIndexB, -1);
  EXPECT_EQ(p.surroundIndex, 4);
  EXPECT_EQ(p.linkID, 0x0123456789ABLL);
  EXPECT_EQ(p.uniqueID, 0x7FFFFFFF00000001LL);
  EXPECT_EQ(p.auxValue, -77);
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return p.serializeqv(ar); }), full);

  CVirtSnsParamqv old;
  ASSERT_EQ(testsupport::loadWith(wavefixtures::bytesOf("param_20120207.bin"),
                                  [&](CArchive& ar) { return old.serializeqv(ar); }, &left),
            1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(old.name, CString("Old"));
  EXPECT_EQ(old.location[3], 0.04);
  EXPECT_EQ(old.direction[2], 1.0);
  EXPECT_EQ(old.kind, 0);
  EXPECT_EQ(old.linkIndexA, -1);
  EXPECT_EQ(old.linkIndexB, -1);
  EXPECT_EQ(old.surroundIndex, 0);
  EXPECT_EQ(old.linkID, 0);
  EXPECT_EQ(old.uniqueID, 0);
  EXPECT_EQ(old.auxValue, 0);
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return old.serializeqv(ar); }),
            wavefixtures::bytesOf("param_20120207_stored.bin"));
}
