#include "source/source_coherence/SrcCohFace.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::Bytes;

TEST(SrcCohFace, StoringWritesNothingAndFails) {
  testsupport::MessageBoxRecorder boxes;
  CSrcCohFaceqv face;
  int result = 1;
  EXPECT_TRUE(testsupport::storeWith([&](CArchive& ar) { return face.serialize(ar); }, &result).empty());
  EXPECT_EQ(result, 0);
  EXPECT_EQ(boxes.count(), 0u);
}

// No version has a body reader yet: known and unknown versions both fail with the version message.
TEST(SrcCohFace, LoadingChecksTagAndVersion) {
  struct Case {
    const char* tag;
    int version;
    const char* message;
  } cases[] = {
      {"SRCCOHFACE", 20160429, "Source coherence face format error!"},
      {"SRCCOHFACE", 20120222, "Source coherence face format error!"},
      {"SRCCOHFACE", 20120221, "Source coherence face format error!"},
      {"SRCCOHDATA", 20160429, "Unknown source coherence face file!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << " " << c.version);
    testsupport::MessageBoxRecorder boxes;
    CSrcCohFaceqv face;
    const Bytes b = Bytes().str(c.tag).i32(c.version);
    EXPECT_EQ(testsupport::loadWith(b.b, [&](CArchive& ar) { return face.serialize(ar); }), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), c.message);
  }
}
