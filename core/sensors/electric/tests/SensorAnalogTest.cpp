/*
 * Checks the analog sensor's defaults, copies and archive record, including its relation to the
 * accelerometer's record. The expected bytes are written by hand, and prefilled() marks the fields
 * that a load or copy may leave alone. The last test stores one sensor of each class and compares
 * how the two records begin.
 */
#include "core/sensors/electric/SensorAnalog.h"

#include "core/sensors/electric/SensorAccelerator.h"
#include "core/sensors/electric/tests/ElectricArchiveBytes.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using electric_test::Bytes;
using electric_test::loadWith;
using electric_test::storeWith;

namespace {

CSensorAnalogqv prefilled() {
  CSensorAnalogqv s;
  s.sensorName = "oldName";
  s.acqSensorName = "oldAcq";
  s.channelType = 421;
  s.comPort = "COM3";
  return s;
}

}  // namespace

TEST(CSensorAnalog, DefaultsAndCopies) {
  CSensorAnalogqv s;
  EXPECT_EQ(s.chnlGeomType, 0);
  EXPECT_EQ(s.channelType, 420);
  EXPECT_EQ(s.sensorName, "Analog");
  EXPECT_EQ(s.acqSensorName, "Analog");

  CSensorAnalogqv source = prefilled();
  // Source 8 against target 1 below: had the assignment copied this field, the 1 would be gone.
  source.hwParam2 = 8;
  CSensorAnalogqv copied(source);
  EXPECT_EQ(copied.channelType, 421);
  EXPECT_EQ(copied.comPort, "COM3");
  EXPECT_EQ(copied.hwParam2, 8);

  CSensorAnalogqv target;
  target.hwParam2 = 1;
  // The copy constructor above takes all the checked fields, but this assignment leaves channel
  // type, port and hardware parameter to the target.
  target = source;  // chnlGeomType and the names only
  EXPECT_EQ(target.sensorName, "oldName");
  EXPECT_EQ(target.acqSensorName, "oldAcq");
  EXPECT_EQ(target.channelType, 420);
  EXPECT_EQ(target.comPort, "COM?");
  EXPECT_EQ(target.hwParam2, 1);

  CSensorAnalogqv lower;
  // The cast picks the CSensorAnalog layer's assignment, which copies channel type and port as
  // well.
  static_cast<CSensorAnalog&>(lower) = source;
  EXPECT_EQ(lower.channelType, 421);
  EXPECT_EQ(lower.comPort, "COM3");
}

TEST(CSensorAnalogArchive, CurrentVersionBothWays) {
  Bytes file;
  // The names follow the kind directly; the accelerometer's record has a reserved integer between
  // them.
  file.str(u"ACCELERATOR").i32(200200210).i32(0).str(u"Resp").str(u"AcqResp");
  CSensorAnalogqv s = prefilled();
  ULONGLONG left = 1;
  ASSERT_EQ(loadWith(file.b, [&](CArchive& ar) { return s.serializeqv(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(s.sensorName, "Resp");
  EXPECT_EQ(s.acqSensorName, "AcqResp");
  // Not part of the record, like the port, so the prefilled value survives the load.
  EXPECT_EQ(s.channelType, 421);
  EXPECT_EQ(s.comPort, "COM3");
  EXPECT_EQ(storeWith([&](CArchive& ar) { EXPECT_EQ(s.serializeqv(ar), 1); }), file.b);
}

TEST(CSensorAnalogArchive, RefusedRecords) {
  const char* wrongTag = "The opened file is not miscellanea sensor file or corrupted!";
  const char* wrongVersion = "Wrong accelerator file format!!?";
  // Tag, version and kind vary; the names stay readable, so a refusal cannot come from them.
  auto record = [](const char16_t* tag, int version, int geomType) {
    Bytes b;
    b.str(tag).i32(version).i32(geomType).str(u"Resp").str(u"AcqResp");
    return b;
  };
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;
  };
  // Versions have to match exactly: 20200210 is one digit short of 200200210. Since the tag is
  // shared with another sensor class, the kind has to be checked too, and kinds 5 and 3 get the
  // message of a wrong tag.
  const Case cases[] = {
      {"other tag", record(u"MISCESNSRQV", 200200210, 0), wrongTag},
      {"eight-digit version", record(u"ACCELERATOR", 20200210, 0), wrongVersion},
      {"reader's date as version", record(u"ACCELERATOR", 20200428, 0), wrongVersion},
      {"accelerometer kind", record(u"ACCELERATOR", 200200210, 5), wrongTag},
      {"trigger kind", record(u"ACCELERATOR", 200200210, 3), wrongTag},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MessageBoxRecorder boxes;
    CSensorAnalogqv s = prefilled();
    EXPECT_EQ(loadWith(c.bytes.b, [&](CArchive& ar) { return s.serializeqv(ar); }), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), c.message);
    // The header is judged before the names are assigned, so a refused load keeps the old ones.
    EXPECT_EQ(s.sensorName, "oldName");
    EXPECT_EQ(s.acqSensorName, "oldAcq");
    EXPECT_EQ(s.chnlGeomType, 0);
  }
}

// Both records start with the same tag and version; the accelerometer's carries one more
// integer, so only the caller's choice of class reads either correctly.
TEST(CSensorAnalogArchive, SharesTagAndVersionWithTheAccelerometer) {
  CSensorAnalogqv analog;
  CSensorAcceleratorqv accel;
  auto a = storeWith([&](CArchive& ar) { analog.serializeqv(ar); });
  auto b = storeWith([&](CArchive& ar) { accel.serializeqv(ar); });
  Bytes head;
  head.str(u"ACCELERATOR").i32(200200210);
  // std::equal reads as many bytes from the record as the head has, so the length is established
  // first.
  ASSERT_GT(a.size(), head.b.size());
  EXPECT_TRUE(std::equal(head.b.begin(), head.b.end(), a.begin()));
  EXPECT_TRUE(std::equal(head.b.begin(), head.b.end(), b.begin()));
}
