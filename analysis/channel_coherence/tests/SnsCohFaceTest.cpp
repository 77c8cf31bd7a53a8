#include "analysis/channel_coherence/SnsCohFace.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::Bytes;

TEST(SnsCohFace, StartsWithoutDataOrCurrentKind) {
  testsupport::MessageBoxRecorder boxes;
  CSnsCohFaceqv face;
  EXPECT_EQ(face.currentKind, -1);
  EXPECT_EQ(face.getCoherenceData(-1), nullptr);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), "This is no data!");
}

TEST(SnsCohFace, AskingForAKindMakesItCurrent) {
  testsupport::MessageBoxRecorder boxes;
  CSnsCohFaceqv face;
  auto* active = new CSnsCohDataqv;
  auto* result = new CSnsCohDataqv;
  face.cohData[0] = active;
  face.cohData[2] = result;

  EXPECT_EQ(face.getCoherenceData(2), result);
  EXPECT_EQ(face.currentKind, 2);
  EXPECT_EQ(face.getCoherenceData(-1), result);
  // An empty kind still becomes current; -1 then gives null without a message.
  EXPECT_EQ(face.getCoherenceData(1), nullptr);
  EXPECT_EQ(face.currentKind, 1);
  EXPECT_EQ(face.getCoherenceData(-1), nullptr);
  EXPECT_EQ(face.getCoherenceData(0), active);
  for (int other : {3, -2, 100}) {
    EXPECT_EQ(face.getCoherenceData(other), nullptr);
    EXPECT_EQ(face.currentKind, 0);
  }
  EXPECT_EQ(boxes.count(), 0u);
}

// A current kind outside 0 to 2 gives null for -1.
TEST(SnsCohFace, CurrentKindOutsideTheKindsGivesNull) {
  CSnsCohFaceqv face;
  face.cohData[0] = new CSnsCohDataqv;
  face.currentKind = 3;
  EXPECT_EQ(face.getCoherenceData(-1), nullptr);
}

TEST(SnsCohFace, StoringWritesNothingAndFails) {
  testsupport::MessageBoxRecorder boxes;
  CSnsCohFaceqv face;
  int result = 1;
  EXPECT_TRUE(testsupport::storeWith([&](CArchive& ar) { return face.serialize(ar); }, &result).empty());
  EXPECT_EQ(result, 0);
  EXPECT_EQ(boxes.count(), 0u);
}

// No version has a body reader yet: known and unknown versions both fail with the version message.
TEST(SnsCohFace, LoadingChecksTagAndVersion) {
  struct Case {
    const char* tag;
    int version;
    const char* message;
  } cases[] = {
      {"SNSCOHFACE", 20121016, "Coherence data format error!"},
      {"SNSCOHFACE", 20080721, "Coherence data format error!"},
      {"SNSCOHFACE", 20121017, "Coherence data format error!"},
      {"MEGCOHPTS", 20121016, "Unknown Coherence file!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << " " << c.version);
    testsupport::MessageBoxRecorder boxes;
    CSnsCohFaceqv face;
    auto* kept = new CSnsCohDataqv;
    face.cohData[1] = kept;
    const Bytes b = Bytes().str(c.tag).i32(c.version);
    EXPECT_EQ(testsupport::loadWith(b.b, [&](CArchive& ar) { return face.serialize(ar); }), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), c.message);
    EXPECT_EQ(face.cohData[1], kept);
  }
}
