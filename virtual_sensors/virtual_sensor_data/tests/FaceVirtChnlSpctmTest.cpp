#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::Bytes;

TEST(FaceVirtChnlSpctm, StoringWritesNothingAndFails) {
  testsupport::MessageBoxRecorder boxes;
  CFaceVirtChnlSpctmqv face;
  int result = 1;
  EXPECT_TRUE(testsupport::storeWith([&](CArchive& ar) { return face.serializeSpctmC(ar); }, &result).empty());
  EXPECT_EQ(result, 0);
  EXPECT_EQ(boxes.count(), 0u);
}

// No version has a body reader yet: known and unknown versions both fail with the version message.
TEST(FaceVirtChnlSpctm, LoadingChecksTagAndVersion) {
  constexpr const char* kVersionMessage = "There is error in opening virtual channel spectral data!!!?";
  struct Case {
    const char* tag;
    int version;
    const char* message;
  } cases[] = {
      {"VIRTSPCTMCHNLQV", 20120228, kVersionMessage},
      {"VIRTSPCTMCHNLQV", 20090726, kVersionMessage},
      {"SPCTMCHNLQV", 20120228, "This is error in opening channel spectral data!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << " " << c.version);
    testsupport::MessageBoxRecorder boxes;
    CFaceVirtChnlSpctmqv face;
    const Bytes b = Bytes().str(c.tag).i32(c.version);
    EXPECT_EQ(testsupport::loadWith(b.b, [&](CArchive& ar) { return face.serializeSpctmC(ar); }), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), c.message);
  }
}
