#include "virtual_sensors/virtual_sensor_data/PkgFaceVirtChnlWave.h"

#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"
#include "testsupport/AllocFailure.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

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

  for (int outside : {7, -3}) {  // any index outside the list appends
    SCOPED_TRACE(outside);
    const int before = f.pkg.getTotalFvcw();
    CFaceVirtChnlWaveqv* appended = f.pkg.getFaceVirtChnlWave(outside, 1);
    ASSERT_NE(appended, nullptr);
    EXPECT_EQ(f.pkg.getTotalFvcw(), before + 1);
    EXPECT_EQ(f.pkg.fvcwList.GetAt(before), appended);
    EXPECT_EQ(f.pkg.current, before);
  }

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

TEST(PkgFaceVirtChnlWave, StoringWritesNothingAndFails) {
  testsupport::MessageBoxRecorder boxes;
  Fixture f;
  int result = 1;
  EXPECT_TRUE(testsupport::storeWith([&](CArchive& ar) { return f.pkg.serializeqv(ar); }, &result).empty());
  EXPECT_EQ(result, 0);
  EXPECT_EQ(boxes.count(), 0u);
}

// No version has a body reader yet: known and unknown versions both fail with the version
// message; the sets stay as they were.
TEST(PkgFaceVirtChnlWave, LoadingChecksTagAndVersion) {
  struct Case {
    const char* tag;
    int version;
    const char* message;
  } cases[] = {
      {"PACKAGEVIRTCHNLWAVEQV", 20190730, "Wrong package of Face of virtual-sensor-wave file format!!?"},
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
