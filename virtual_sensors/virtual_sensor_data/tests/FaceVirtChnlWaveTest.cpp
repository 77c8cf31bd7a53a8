#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::Bytes;

TEST(FaceVirtChnlWave, StoringWritesNothingAndFails) {
  testsupport::MessageBoxRecorder boxes;
  CFaceVirtChnlWaveqv set;
  int result = 1;
  EXPECT_TRUE(testsupport::storeWith([&](CArchive& ar) { return set.serializeqv(ar); }, &result).empty());
  EXPECT_EQ(result, 0);
  EXPECT_EQ(boxes.count(), 0u);
}

// No version has a body reader yet: known and unknown versions both fail with the version message.
TEST(FaceVirtChnlWave, LoadingChecksTagAndVersion) {
  constexpr const char* kVersionMessage = "Wrong Face of virtual-sensor-wave file format!!?";
  struct Case {
    const char* tag;
    int version;
    const char* message;
  } cases[] = {
      {"VIRTCHNLWAVEQV", 20120207, kVersionMessage},
      {"VIRTCHNLWAVEQV", 20190827, kVersionMessage},
      {"VIRTCHNLWAVEQV", 20190828, kVersionMessage},
      {"PACKAGEVIRTCHNLWAVEQV", 20190827, "The opened file is not MEG dataset file or corrupted!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << " " << c.version);
    testsupport::MessageBoxRecorder boxes;
    CFaceVirtChnlWaveqv set;
    const Bytes b = Bytes().str(c.tag).i32(c.version);
    EXPECT_EQ(testsupport::loadWith(b.b, [&](CArchive& ar) { return set.serializeqv(ar); }), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), c.message);
  }
}
