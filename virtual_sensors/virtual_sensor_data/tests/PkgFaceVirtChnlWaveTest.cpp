#include "virtual_sensors/virtual_sensor_data/PkgFaceVirtChnlWave.h"

#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"
#include "testsupport/AllocFailure.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/tests/SetFixtureFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using testsupport::Bytes;

namespace {

// A wave set that counts its deletions, so ownership mistakes show as a wrong count.
int g_deleted = 0;
struct CountedWave : CFaceVirtChnlWaveqv {
  ~CountedWave() override { ++g_deleted; }
};

// Entries: a set, an empty slot, a set; current 2.
struct Fixture {
  CPkgFaceVirtChnlWaveqv pkg;
  CFaceVirtChnlWaveqv* first = new CountedWave;
  CFaceVirtChnlWaveqv* third = new CountedWave;
  Fixture() {
    pkg.fvcwList.Add(first);
    pkg.fvcwList.Add(nullptr);
    pkg.fvcwList.Add(third);
    pkg.current = 2;
  }
};

}  // namespace

TEST(PkgFaceVirtChnlWave, StartsEmpty) {
  CPkgFaceVirtChnlWaveqv pkg;
  EXPECT_EQ(pkg.getTotalFvcw(), 0);
  EXPECT_EQ(pkg.current, -1);
  EXPECT_EQ(pkg.getFaceVirtChnlWave(0, 0), nullptr);
  EXPECT_EQ(pkg.getFaceVirtChnlWave(-1, 0), nullptr);
}

// Without create nothing changes: entries inside the list (null for an empty slot), else null.
TEST(PkgFaceVirtChnlWave, GetWithoutCreateOnlyLooks) {
  Fixture f;
  struct Case {
    int index;
    CFaceVirtChnlWaveqv* expected;
  } cases[] = {{0, f.first}, {1, nullptr}, {2, f.third}, {-1, f.third}, {3, nullptr}, {-2, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(f.pkg.getFaceVirtChnlWave(c.index, 0), c.expected);
    EXPECT_EQ(f.pkg.current, 2);
    EXPECT_EQ(f.pkg.getTotalFvcw(), 3);
  }
}

TEST(PkgFaceVirtChnlWave, GetWithCreateMakesCurrentAndFillsOrAppends) {
  Fixture f;
  EXPECT_EQ(f.pkg.getFaceVirtChnlWave(0, 1), f.first);
  EXPECT_EQ(f.pkg.current, 0);
  EXPECT_EQ(f.pkg.getFaceVirtChnlWave(-1, 1), f.first);

  CFaceVirtChnlWaveqv* made = f.pkg.getFaceVirtChnlWave(1, 1);  // the empty slot is filled
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(f.pkg.fvcwList.GetAt(1), made);
  EXPECT_EQ(f.pkg.current, 1);
  EXPECT_EQ(f.pkg.getTotalFvcw(), 3);

  for (int outside : {7, 4}) {  // an index at or beyond the end appends
    SCOPED_TRACE(outside);
    const int before = f.pkg.getTotalFvcw();
    CFaceVirtChnlWaveqv* appended = f.pkg.getFaceVirtChnlWave(outside, 1);
    ASSERT_NE(appended, nullptr);
    EXPECT_EQ(f.pkg.getTotalFvcw(), before + 1);
    EXPECT_EQ(f.pkg.fvcwList.GetAt(before), appended);
    EXPECT_EQ(f.pkg.current, before);
  }
  const int before = f.pkg.getTotalFvcw();
  EXPECT_EQ(f.pkg.getFaceVirtChnlWave(-3, 1), nullptr);  // other negative indexes give nothing
  EXPECT_EQ(f.pkg.getTotalFvcw(), before);
  f.pkg.current = -1;
  EXPECT_EQ(f.pkg.getFaceVirtChnlWave(-1, 1), nullptr);
  EXPECT_EQ(f.pkg.getTotalFvcw(), before);

  CPkgFaceVirtChnlWaveqv other;  // on an empty package any index appends
  ASSERT_NE(other.getFaceVirtChnlWave(-3, 1), nullptr);
  EXPECT_EQ(other.current, 0);

  CPkgFaceVirtChnlWaveqv empty;  // -1 with no current entry appends too
  CFaceVirtChnlWaveqv* firstMade = empty.getFaceVirtChnlWave(-1, 1);
  ASSERT_NE(firstMade, nullptr);
  EXPECT_EQ(empty.current, 0);
  EXPECT_EQ(empty.getFaceVirtChnlWave(0, 0), firstMade);
}

TEST(PkgFaceVirtChnlWave, CreationThatFailsGivesNullAndChangesNothing) {
  Fixture f;
  for (int index : {1, 5}) {
    SCOPED_TRACE(index);
    allocfail::FailNothrowAllocation fail;
    EXPECT_EQ(f.pkg.getFaceVirtChnlWave(index, 1), nullptr);
    EXPECT_TRUE(fail.happened());
    EXPECT_EQ(f.pkg.getTotalFvcw(), 3);
    EXPECT_EQ(f.pkg.fvcwList.GetAt(1), nullptr);
    EXPECT_EQ(f.pkg.current, 2);
  }
}

TEST(PkgFaceVirtChnlWave, AddTakesOwnershipOnce) {
  g_deleted = 0;
  {
    CPkgFaceVirtChnlWaveqv pkg;
    auto* a = new CountedWave;
    auto* b = new CountedWave;
    EXPECT_EQ(pkg.addFaceVirtChnlWave(a), 1);
    EXPECT_EQ(pkg.addFaceVirtChnlWave(b), 2);
    EXPECT_EQ(pkg.current, 1);
    EXPECT_EQ(pkg.addFaceVirtChnlWave(a), 0);  // already held: would be deleted twice
    EXPECT_EQ(pkg.addFaceVirtChnlWave(nullptr), 0);
    EXPECT_EQ(pkg.getTotalFvcw(), 2);
    EXPECT_EQ(pkg.current, 1);
    EXPECT_EQ(pkg.getFaceVirtChnlWave(0, 0), a);
    EXPECT_EQ(g_deleted, 0);
  }
  EXPECT_EQ(g_deleted, 2);
}

TEST(PkgFaceVirtChnlWave, CleanDeletesEverySet) {
  g_deleted = 0;
  Fixture f;
  EXPECT_EQ(f.pkg.cleanFaceVirtSnsWav(), 1);
  EXPECT_EQ(g_deleted, 2);
  EXPECT_EQ(f.pkg.getTotalFvcw(), 0);
  EXPECT_EQ(f.pkg.current, -1);
  EXPECT_EQ(f.pkg.cleanFaceVirtSnsWav(), 1);
  EXPECT_EQ(g_deleted, 2);
}

// A refused record leaves the sets as they were.
TEST(PkgFaceVirtChnlWave, LoadingChecksTagAndVersion) {
  struct Case {
    const char* tag;
    int version;
    const char* message;
  } cases[] = {
      {"PACKAGEVIRTCHNLWAVEQV", 20190731, "Wrong package of Face of virtual-sensor-wave file format!!?"},
      {"PACKAGEVIRTCHNLWAVEQV", 20190729, "Wrong package of Face of virtual-sensor-wave file format!!?"},
      {"VIRTCHNLWAVEQV", 20190730, "The opened file is not MEG dataset file or corrupted!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << " " << c.version);
    testsupport::MessageBoxRecorder boxes;
    Fixture f;
    const Bytes b = Bytes().str(c.tag).i32(c.version).i64(0).i64(0);
    EXPECT_EQ(testsupport::loadWith(b.b, [&](CArchive& ar) { return f.pkg.serializeqv(ar); }), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), c.message);
    EXPECT_EQ(f.pkg.getTotalFvcw(), 3);
    EXPECT_EQ(f.pkg.getFaceVirtChnlWave(0, 0), f.first);
  }
}

TEST(PkgFaceVirtChnlWave, CurrentAndNames) {
  CPkgFaceVirtChnlWaveqv empty;
  empty.current = 3;
  EXPECT_EQ(empty.checkCorrectCrntID(), 0);
  EXPECT_EQ(empty.current, -1);
  EXPECT_EQ(empty.getFaceVirtChnlName(-1), CString());
  EXPECT_EQ(empty.setFaceVirtChnlName(-1, CString("x")), 0);

  Fixture f;
  f.first->setName = CString("first");
  EXPECT_EQ(f.pkg.setFaceVirtChnlName(-1, CString("renamed")), 1);
  EXPECT_EQ(f.third->setName, CString("renamed"));
  EXPECT_EQ(f.pkg.getFaceVirtChnlName(-1), CString("renamed"));
  EXPECT_EQ(f.pkg.getFaceVirtChnlName(0), CString("first"));
  for (int index : {1, 3, -2}) {  // an empty slot or outside the list
    SCOPED_TRACE(index);
    EXPECT_EQ(f.pkg.getFaceVirtChnlName(index), CString());
    EXPECT_EQ(f.pkg.setFaceVirtChnlName(index, CString("no")), 0);
  }
  f.pkg.current = 7;
  EXPECT_EQ(f.pkg.setFaceVirtChnlName(-1, CString("no")), 0);
  EXPECT_EQ(f.pkg.getFaceVirtChnlName(-1), CString());
  EXPECT_EQ(f.pkg.checkCorrectCrntID(), 3);
  EXPECT_EQ(f.pkg.current, 2);

  CFaceVirtChnlWaveqv* made = f.pkg.newFaceVirtChnlWave();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(f.pkg.getTotalFvcw(), 4);
  EXPECT_EQ(f.pkg.current, 3);
  EXPECT_EQ(f.pkg.getFaceVirtChnlWave(-1, 0), made);
}

TEST(PkgFaceVirtChnlWave, MoveCurrentSet) {
  constexpr const char* kError = "Current ID error, correcting!?";
  constexpr const char* kEqual = "New ID equal to the old one!?";
  struct Case {
    INT64 current;
    int newIndex;
    int result;
    INT64 currentAfter;
    std::vector<int> order;  // positions of the original sets
    const char* message;
  } cases[] = {
      {2, 0, 0, 0, {2, 0, 1}, nullptr}, {0, 9, 9, 9, {1, 2, 0}, nullptr}, {0, 1, 1, 1, {1, 0, 2}, nullptr},
      {1, -3, -3, -3, {1, 0, 2}, nullptr}, {1, 1, 0, 1, {0, 1, 2}, kEqual}, {7, 0, 0, 2, {0, 1, 2}, kError},
      {-1, 0, 0, 0, {0, 1, 2}, kError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " -> " << c.newIndex);
    testsupport::MessageBoxRecorder boxes;
    CPkgFaceVirtChnlWaveqv pkg;
    CFaceVirtChnlWaveqv* sets[3];
    for (auto*& s : sets) {
      s = pkg.newFaceVirtChnlWave();
      ASSERT_NE(s, nullptr);
    }
    pkg.current = c.current;
    EXPECT_EQ(pkg.moveCurrent2FvsID(c.newIndex), c.result);
    EXPECT_EQ(pkg.current, c.currentAfter);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(pkg.fvcwList.GetAt(static_cast<INT_PTR>(i)), sets[c.order[i]]) << i;
    EXPECT_EQ(boxes.count(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_EQ(boxes.last(), CString(c.message));
    }
  }
  CPkgFaceVirtChnlWaveqv one;
  one.newFaceVirtChnlWave();
  EXPECT_EQ(one.moveCurrent2FvsID(1), 0);
  EXPECT_EQ(one.current, 0);
}

namespace {

constexpr const char* kWrongPackage = "Wrong package of Face of virtual-sensor-wave file format!!?";

// The archive "VIRTCHNLWAVEQV" 20190827 of a new set with only its name changed: no slots and
// every other field at its default.
Bytes emptySetBytes(const char* name) {
  Bytes b;
  b.str("VIRTCHNLWAVEQV").i32(20190827).i64(-1).i64(0);
  b.f64(80.0).f64(3.0).f64(1.0).i64(0).i64(0).f64(0.001).str(name).f64(1.0);
  b.i32(0).i32(1).i32(1).i32(0).i32(3).i32(0).i32(0).i32(0);
  auto zeroRecord = [&b] {
    b.i32(0).i32(0);
    for (int i = 0; i < 14; ++i) b.f64(0);
  };
  zeroRecord();
  for (int i = 0; i < 24; ++i) b.f64(0);
  b.i32(0).f64(0).i32(0);
  for (int k = 0; k < 4; ++k) {
    b.str("MEGLISTMKS").i32(20170702).str("").i32(1).i32(1).f64(1.0).str("ScnTrig").i32(-1).i32(0).f64(0.5).i32(1);
  }
  for (int g = 0; g < 36; ++g) zeroRecord();
  b.i32(1).str("").str("");
  return b;
}

// Current 2 and the slots (set "S1", empty, set "S2").
Bytes packageFixture() {
  return Bytes()
      .str("PACKAGEVIRTCHNLWAVEQV")
      .i32(20190730)
      .i64(2)
      .i64(3)
      .i32(1)
      .append(emptySetBytes("S1"))
      .i32(0)
      .i32(1)
      .append(emptySetBytes("S2"));
}

int load(CPkgFaceVirtChnlWaveqv& pkg, const Bytes& b, ULONGLONG* left = nullptr) {
  return testsupport::loadWith(b.b, [&](CArchive& ar) { return pkg.serializeqv(ar); }, left);
}

}  // namespace

TEST(PkgFaceVirtChnlWave, StoreMatchesFixture) {
  testsupport::MessageBoxRecorder boxes;
  Fixture f;
  f.first->setName = CString("S1");
  f.third->setName = CString("S2");
  int result = 0;
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return f.pkg.serializeqv(ar); }, &result), packageFixture().b);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(boxes.count(), 0u);
}

// The empty slot is not recreated: one set fewer, current as stored.
TEST(PkgFaceVirtChnlWave, LoadFixtureReplacesTheSets) {
  testsupport::MessageBoxRecorder boxes;
  g_deleted = 0;
  Fixture f;
  f.pkg.current = 0;
  ULONGLONG left = 1;
  ASSERT_EQ(load(f.pkg, packageFixture(), &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(g_deleted, 2);
  ASSERT_EQ(f.pkg.getTotalFvcw(), 2);
  EXPECT_EQ(f.pkg.current, 2);
  EXPECT_EQ(f.pkg.getFaceVirtChnlName(0), CString("S1"));
  EXPECT_EQ(f.pkg.getFaceVirtChnlName(1), CString("S2"));
  EXPECT_EQ(f.pkg.getFaceVirtChnlWave(0, 0)->getTotalSns(), 0);
}

// Failures after the header keep the sets read so far.
TEST(PkgFaceVirtChnlWave, LoadFailures) {
  const Bytes head = Bytes().str("PACKAGEVIRTCHNLWAVEQV").i32(20190730).i64(0);
  struct Case {
    const char* name;
    Bytes bytes;
    std::vector<const char*> messages;
    int setsAfter;
  } cases[] = {
      {"slot count beyond the data", Bytes(head.b).i64(1LL << 40).i32(0), {kWrongPackage}, 0},
      {"negative slot count", Bytes(head.b).i64(-1).i32(0), {kWrongPackage}, 0},
      {"flag out of step", Bytes(head.b).i64(2).i32(1).append(emptySetBytes("S1")).i32(2), {kWrongPackage}, 1},
      {"damaged set",
       Bytes(head.b).i64(2).i32(1).append(emptySetBytes("S1")).i32(1).str("VIRTCHNLWAVEQV").i32(20190901),
       {"Wrong Face of virtual-sensor-wave file format!!?", kWrongPackage},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;
    Fixture f;
    EXPECT_EQ(load(f.pkg, c.bytes), 0);
    ASSERT_EQ(boxes.count(), c.messages.size());
    for (size_t i = 0; i < c.messages.size(); ++i) EXPECT_EQ(boxes.texts()[i], CString(c.messages[i]));
    EXPECT_EQ(f.pkg.getTotalFvcw(), c.setsAfter);
    if (c.setsAfter) {
      EXPECT_EQ(f.pkg.getFaceVirtChnlName(0), CString("S1"));
    }
  }
}

// Data cut anywhere raises the archive's end of file, which reaches the caller.
TEST(PkgFaceVirtChnlWave, TruncatedDataFails) {
  const Bytes full = packageFixture();
  const size_t headerEnd = Bytes().str("PACKAGEVIRTCHNLWAVEQV").i32(0).b.size();
  for (size_t n = 0; n < full.b.size(); ++n) {
    SCOPED_TRACE(n);
    testsupport::MessageBoxRecorder boxes;
    CPkgFaceVirtChnlWaveqv pkg;
    // Inside a nested record whose count overruns the bytes left, the record is refused.
    bool threw = false;
    int result = 1;
    try {
      result = load(pkg, full.cut(n));
    } catch (const CArchiveException&) {
      threw = true;
    }
    if (threw) {
      EXPECT_EQ(boxes.count(), 0u);
    } else {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(boxes.last(), CString(kWrongPackage));
    }
    if (n < headerEnd) EXPECT_TRUE(threw) << "a cut in the tag or version";
  }
}

// A set that cannot be made ends the load with 0 and no message; the sets read before it stay.
TEST(PkgFaceVirtChnlWave, SetThatCannotBeMadeFailsTheLoad) {
  testsupport::MessageBoxRecorder boxes;
  CPkgFaceVirtChnlWaveqv pkg;
  const Bytes b = Bytes()
                      .str("PACKAGEVIRTCHNLWAVEQV")
                      .i32(20190730)
                      .i64(0)
                      .i64(2)
                      .i32(1)
                      .append(emptySetBytes("S1"))
                      .i32(1)
                      .append(emptySetBytes("S2"));
  allocfail::FailNothrowAllocation fail(1);
  EXPECT_EQ(load(pkg, b), 0);
  EXPECT_TRUE(fail.happened());
  ASSERT_EQ(pkg.getTotalFvcw(), 1);
  EXPECT_EQ(pkg.getFaceVirtChnlName(0), CString("S1"));
  EXPECT_EQ(boxes.count(), 0u);
}

// ---- The kept byte fixture of scripts/make_virtual_set_fixtures.py ----

namespace {

std::vector<BYTE> packageFixtureFile() { return setfixtures::read("package.bin"); }

}  // namespace

// Current 2 and the slots (a full set, empty, set "S2"): two sets, current as stored; a package
// holding the same sets writes the same bytes.
TEST(PkgFaceVirtChnlWave, KeptFixtureLoadsAndStoresAgain) {
  const std::vector<BYTE> bytes = packageFixtureFile();
  ASSERT_FALSE(bytes.empty());
  testsupport::MessageBoxRecorder boxes;
  CPkgFaceVirtChnlWaveqv pkg;
  ULONGLONG left = 1;
  ASSERT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return pkg.serializeqv(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_EQ(pkg.getTotalFvcw(), 2);
  EXPECT_EQ(pkg.current, 2);
  CFaceVirtChnlWaveqv* full = pkg.setAt(0);
  ASSERT_EQ(full->getTotalSns(), 2);
  EXPECT_EQ(full->setName, CString("Set α"));
  EXPECT_EQ(full->channelAt(1)->showName, CString("B"));
  EXPECT_EQ(full->sampleRate, 512.0);
  EXPECT_EQ(full->grpNote, CString("note"));
  EXPECT_EQ(pkg.getFaceVirtChnlName(1), CString("S2"));
  EXPECT_EQ(pkg.setAt(1)->getTotalSns(), 0);

  // The slots as stored: the full set back with its empty channel slot, then the empty set slot.
  CVirtChnlWaveqv* b = full->channelAt(1);
  full->SetAt(1, nullptr);
  full->Add(b);
  pkg.fvcwList.InsertAt(1, static_cast<void*>(nullptr));
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return pkg.serializeqv(ar); }), bytes);
}

TEST(PkgFaceVirtChnlWave, DamagedFixtureIsReadCleanly) {
  setfixtures::expectDamageReadCleanly<CPkgFaceVirtChnlWaveqv>(packageFixtureFile());
}
