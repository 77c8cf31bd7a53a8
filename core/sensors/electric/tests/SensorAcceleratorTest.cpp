/*
 * Holds the accelerometer's record to hand-written bytes in both directions, checks which headers
 * and kinds are refused, and compares its ways of copying. prefilled() supplies non-default
 * values, so each test can tell loaded or copied fields from untouched ones. loadWith and
 * storeWith run serializeqv on an archive in the matching direction.
 */
#include "core/sensors/electric/SensorAccelerator.h"

#include "core/sensors/electric/tests/ElectricArchiveBytes.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using electric_test::Bytes;
using electric_test::loadWith;
using electric_test::storeWith;

namespace {

// Kind 0 differs from the accelerometer's own 5, so a load or an assignment that touches the kind
// is visible.
CSensorAcceleratorqv prefilled() {
  CSensorAcceleratorqv s;
  s.chnlGeomType = 0;
  s.reservedValue = 6;
  s.channelType = 901;
  s.sensorName = "oldName";
  s.acqSensorName = "oldAcq";
  s.ipAddress = "5.6.7.8";
  return s;
}

}  // namespace

TEST(CSensorAccelerator, NewAccelerometerStoresItsDefaults) {
  CSensorAcceleratorqv s;
  EXPECT_EQ(s.chnlGeomType, 5);
  EXPECT_EQ(s.channelType, 900);
  Bytes want;
  // Tag, version, kind, reserved value and the two names make up the whole record; channel type
  // and IP address are not in it.
  want.str(u"ACCELERATOR").i32(200200210).i32(5).i32(0).str(u"Accelarator").str(u"Accelarator");
  EXPECT_EQ(storeWith([&](CArchive& ar) { EXPECT_EQ(s.serializeqv(ar), 1); }), want.b);
}

TEST(CSensorAcceleratorArchive, CurrentVersionBothWays) {
  Bytes file;
  file.str(u"ACCELERATOR").i32(200200210).i32(5).i32(17).str(u"Acc X").str(u"AcqAcc");
  CSensorAcceleratorqv s = prefilled();
  ULONGLONG left = 1;
  ASSERT_EQ(loadWith(file.b, [&](CArchive& ar) { return s.serializeqv(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(s.chnlGeomType, 5);
  EXPECT_EQ(s.reservedValue, 17);
  EXPECT_EQ(s.sensorName, "Acc X");
  EXPECT_EQ(s.acqSensorName, "AcqAcc");
  // Kept from prefilled(), as is the address below.
  EXPECT_EQ(s.channelType, 901);
  EXPECT_EQ(s.ipAddress, "5.6.7.8");
  EXPECT_EQ(storeWith([&](CArchive& ar) { s.serializeqv(ar); }), file.b);
}

TEST(CSensorAcceleratorArchive, RefusedRecords) {
  const char* wrongTag = "The opened file is not miscellanea sensor file or corrupted!";
  const char* wrongVersion = "Wrong accelerator file format!!?";
  auto record = [](const char16_t* tag, int version, int geomType) {
    Bytes b;
    b.str(tag).i32(version).i32(geomType).i32(17).str(u"Acc X").str(u"AcqAcc");
    return b;
  };
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;
  };
  // Each case changes one header value. The version is compared exactly, and a wrong kind is
  // reported with the message of a wrong tag.
  const Case cases[] = {
      {"tag in other letter case", record(u"Accelerator", 200200210, 5), wrongTag},
      {"eight-digit version", record(u"ACCELERATOR", 20200210, 5), wrongVersion},
      {"reader's date as version", record(u"ACCELERATOR", 20200428, 5), wrongVersion},
      {"MEG kind", record(u"ACCELERATOR", 200200210, 1), wrongTag},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MessageBoxRecorder boxes;
    CSensorAcceleratorqv s = prefilled();
    EXPECT_EQ(loadWith(c.bytes.b, [&](CArchive& ar) { return s.serializeqv(ar); }), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), c.message);
    EXPECT_EQ(s.reservedValue, 6);
    EXPECT_EQ(s.sensorName, "oldName");
    // The kind in the file is examined before it is stored, so a refusal leaves the old 0.
    EXPECT_EQ(s.chnlGeomType, 0);
  }
}

TEST(CSensorAcceleratorCopy, CompleteAssignmentCopiesKindAndNamesOnly) {
  CSensorAcceleratorqv source = prefilled();
  CSensorAcceleratorqv target;
  // The assignment of the complete class: reserved value, channel type and address stay at the
  // target's defaults.
  target = source;
  EXPECT_EQ(target.chnlGeomType, 0);
  EXPECT_EQ(target.sensorName, "oldName");
  EXPECT_EQ(target.acqSensorName, "oldAcq");
  EXPECT_EQ(target.reservedValue, 0);
  EXPECT_EQ(target.channelType, 900);
  EXPECT_EQ(target.ipAddress, "IP?");

  CSensorAcceleratorqv copied(source);
  EXPECT_EQ(copied.reservedValue, 6);
  EXPECT_EQ(copied.channelType, 901);
  EXPECT_EQ(copied.ipAddress, "5.6.7.8");
  CSensorAcceleratorqv lower;
  // The cast selects the assignment of the CSensorAccelerator layer, which does carry over what
  // the complete class leaves out.
  static_cast<CSensorAccelerator&>(lower) = source;
  EXPECT_EQ(lower.reservedValue, 6);
  EXPECT_EQ(lower.channelType, 901);
}
