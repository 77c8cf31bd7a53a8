/*
 * Checks how a miscellaneous sensor starts out, is copied, and is read from and written to an
 * archive. Records are built byte by byte and passed through serializeqv, which handles both
 * directions and returns 1 on success or 0 on refusal. Loads run on a prefilled sensor, so a field
 * that the record does not supply shows its old value.
 */
#include "core/sensors/electric/MisceSnsr.h"

#include "core/sensors/electric/tests/ElectricArchiveBytes.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using electric_test::Bytes;
using electric_test::loadWith;
using electric_test::storeWith;

namespace {

// These values differ from the defaults and from the records below, so an untouched field can be
// told from a loaded or reset one.
CMisceSnsrqv prefilled() {
  CMisceSnsrqv s;
  s.chnlGeomType = 0;
  s.sensorName = "oldName";
  s.acqSensorName = "oldAcq";
  s.hwParam5 = 5;
  return s;
}

}  // namespace

TEST(CMisceSnsr, Defaults) {
  CMisceSnsr lower;
  EXPECT_EQ(lower.chnlGeomType, 4);
  EXPECT_TRUE(lower.sensorName.IsEmpty());
  CMisceSnsrqv s;
  EXPECT_EQ(s.chnlGeomType, 4);
  EXPECT_EQ(s.sensorName, "Miscellaneous");
  EXPECT_TRUE(s.acqSensorName.IsEmpty());
}

TEST(CMisceSnsrArchive, CurrentVersionBothWays) {
  Bytes file;
  file.str(u"MISCESNSRQV").i32(20200210).i32(4).str(u"Temp");
  CMisceSnsrqv s = prefilled();
  // Starts at 1 so that the later zero proves the whole record was consumed.
  ULONGLONG left = 1;
  ASSERT_EQ(loadWith(file.b, [&](CArchive& ar) { return s.serializeqv(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(s.chnlGeomType, 4);
  EXPECT_EQ(s.sensorName, "Temp");
  EXPECT_EQ(s.acqSensorName, "oldAcq");  // not stored
  EXPECT_EQ(s.hwParam5, 5);
  EXPECT_EQ(storeWith([&](CArchive& ar) { EXPECT_EQ(s.serializeqv(ar), 1); }), file.b);
}

TEST(CMisceSnsrArchive, OldVersionLoadsTheNameOnly) {
  Bytes file;
  // This version has no kind field: the name follows the version directly, and chnlGeomType keeps
  // its prefilled 0.
  file.str(u"MISCESNSRQV").i32(20090701).str(u"Temp");
  CMisceSnsrqv s = prefilled();
  ULONGLONG left = 1;
  ASSERT_EQ(loadWith(file.b, [&](CArchive& ar) { return s.serializeqv(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(s.sensorName, "Temp");
  EXPECT_EQ(s.chnlGeomType, 0);
  EXPECT_EQ(s.acqSensorName, "oldAcq");
}

TEST(CMisceSnsrArchive, RefusedRecords) {
  const char* wrongTag = "The opened file is not miscellanea sensor file or corrupted!";
  auto record = [](const char16_t* tag, int version, int geomType) {
    Bytes b;
    b.str(tag).i32(version).i32(geomType).str(u"Temp");
    return b;
  };
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;
  };
  // Each record breaks one check: the tag is case-sensitive, the version has one digit too many,
  // and the kind is 5 instead of 4. A wrong kind gives the same message as a wrong tag.
  const Case cases[] = {
      {"tag in other letter case", record(u"MisceSnsrQV", 20200210, 4), wrongTag},
      {"nine-digit version", record(u"MISCESNSRQV", 200200210, 4), "Wrong file format!!?"},
      {"accelerometer kind", record(u"MISCESNSRQV", 20200210, 5), wrongTag},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MessageBoxRecorder boxes;
    CMisceSnsrqv s = prefilled();
    EXPECT_EQ(loadWith(c.bytes.b, [&](CArchive& ar) { return s.serializeqv(ar); }), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), c.message);
    EXPECT_EQ(s.sensorName, "oldName");
    // The kind stays 0 even where the record held 5, so a refused value does not reach the sensor.
    EXPECT_EQ(s.chnlGeomType, 0);
  }
}

TEST(CMisceSnsrCopy, CompleteAssignmentCopiesKindAndNamesOnly) {
  CMisceSnsrqv source = prefilled();
  CMisceSnsrqv target;
  target = source;
  EXPECT_EQ(target.chnlGeomType, 0);
  EXPECT_EQ(target.sensorName, "oldName");
  EXPECT_EQ(target.acqSensorName, "oldAcq");
  // Assignment leaves the target's own hardware parameter at 0, while the copy constructor below
  // carries the 5 across.
  EXPECT_EQ(target.hwParam5, 0);
  CMisceSnsrqv copied(source);
  EXPECT_EQ(copied.hwParam5, 5);
}
