#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"

#include "virtual_sensors/virtual_sensor_data/VirtChnlSpctm.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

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

namespace {
std::unique_ptr<CVirtChnlSpctmqv> spectrumOf(INT64 times, INT64 bands, INT64 first) {
  auto s = std::make_unique<CVirtChnlSpctmqv>();
  s->timePoints = times;
  s->frequencyBands = bands;
  s->firstSample = first;
  s->timeStep = 2;
  s->kernelBorder = 3;
  return s;
}
}  // namespace

TEST(FaceVirtChnlSpctm, EmptySetRefusesEverything) {
  CFaceVirtChnlSpctmqv set;
  INT64 t0 = 9, t1 = 9, f0 = 9, f1 = 9;
  EXPECT_EQ(set.getVirtChnlSpctm(-1), nullptr);
  EXPECT_EQ(set.getVirtChnlSpctm(0), nullptr);
  EXPECT_EQ(set.setCurrent(3), -1);
  EXPECT_EQ(set.getSelect(t0, t1, f0, f1), 0);
  EXPECT_EQ(t0 + t1 + f0 + f1, 0);
  EXPECT_EQ(set.setSelect(1, 2, 1, 2), 0);
  EXPECT_EQ(set.getSpctmTimePt(4), -1);
  EXPECT_EQ(set.addVirtChnlSpctm(nullptr), -1);
  EXPECT_EQ(set.getTotalVirtChnlSpctm(), 0);
}

TEST(FaceVirtChnlSpctm, IndexesClampAndTheSelectionFitsTheCurrentSpectrum) {
  CFaceVirtChnlSpctmqv set;
  ASSERT_EQ(set.addVirtChnlSpctm(spectrumOf(10, 4, 100)), 0);
  ASSERT_EQ(set.addVirtChnlSpctm(spectrumOf(6, 3, 200)), 1);
  // No current spectrum yet: -1 clamps to the first.
  EXPECT_EQ(set.getVirtChnlSpctm(-1), set.getVirtChnlSpctm(0));
  EXPECT_EQ(set.setCurrent(7), 1);
  EXPECT_EQ(set.setCurrent(-1), 1);
  EXPECT_EQ(set.getVirtChnlSpctm(-1), set.getVirtChnlSpctm(5));
  EXPECT_EQ(set.getSpctmTimePt(4), 4 * 2 + 3 + 200);

  INT64 t0, t1, f0, f1;
  ASSERT_EQ(set.setSelect(2, 40, -3, 9), 1);  // into 6 x 3
  EXPECT_EQ(set.getSelect(t0, t1, f0, f1), 4);
  EXPECT_EQ(t0, 2);
  EXPECT_EQ(t1, 5);
  EXPECT_EQ(f0, 0);
  EXPECT_EQ(f1, 2);
  ASSERT_EQ(set.setSelect(-1, 3, -1, -1), 1);  // -1 keeps the stored bound
  EXPECT_EQ(set.getSelect(t0, t1, f0, f1), 2);
  EXPECT_EQ(t0, 2);
  EXPECT_EQ(t1, 3);

  EXPECT_EQ(set.cleanVirtSpctm(), 1);
  EXPECT_EQ(set.getTotalVirtChnlSpctm(), 0);
  EXPECT_EQ(set.getSpctmTimePt(0), -1);
}
