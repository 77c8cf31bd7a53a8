/*
 * Checks that serializeWaveParamX stores and loads a WAVE_PARAMX as the same 120 bytes. The first
 * test compares a record filled in code with bytes assembled by hand, then loads those bytes back.
 * The second loads waveparamx.bin, checks each field and stores the record again, which must give
 * the file's bytes.
 */
#include "virtual_sensors/virtual_sensor_data/WaveParamX.h"

#include "testsupport/ArchiveBytes.h"
#include "virtual_sensors/virtual_sensor_data/tests/WaveFixtureFiles.h"

#include <gtest/gtest.h>

using testsupport::Bytes;

namespace {

// Every field gets a different value, so a swapped field or triple element shows up in the byte
// comparison.
WAVE_PARAMX sampleRecord() {
  WAVE_PARAMX r;
  r.count = 12;
  r.reserved = -3;
  r.kurtosis = 1.5;
  r.skewness = 2.5;
  r.variance = 3.5;
  r.standardDeviation = 4.5;
  r.rms = 5.5;
  r.reservedTriple[0] = 10;
  r.reservedTriple[1] = 11;
  r.reservedTriple[2] = 12;
  r.valueTriple[0] = -20;
  r.valueTriple[1] = 21;
  r.valueTriple[2] = 22;
  r.absTriple[0] = 30;
  r.absTriple[1] = 31;
  r.absTriple[2] = 32;
  return r;
}

// Built from the field table: the triples interleave element by element.
Bytes fixture() {
  // Two 4-byte integers and fourteen 8-byte doubles make 8 + 112 = 120 bytes. After the five
  // scalars come element 0 of the reserved, value and absolute triples (10, -20, 30), then element
  // 1 of each, then element 2.
  return Bytes().i32(12).i32(-3).f64s({1.5, 2.5, 3.5, 4.5, 5.5, 10, -20, 30, 11, 21, 31, 12, 22, 32});
}

}  // namespace

TEST(WaveParamX, ArchiveFormBothWays) {
  WAVE_PARAMX r = sampleRecord();
  const auto stored = testsupport::storeWith([&](CArchive& ar) { return serializeWaveParamX(ar, r); });
  EXPECT_EQ(stored.size(), 120u);
  EXPECT_EQ(stored, fixture().b);

  WAVE_PARAMX loaded;
  // Starts at 1 so that the 0 expected below must have been written by loadWith.
  ULONGLONG left = 1;
  EXPECT_EQ(testsupport::loadWith(fixture().b, [&](CArchive& ar) { return serializeWaveParamX(ar, loaded); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(loaded.count, 12);
  EXPECT_EQ(loaded.reserved, -3);
  EXPECT_EQ(loaded.kurtosis, 1.5);
  EXPECT_EQ(loaded.rms, 5.5);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(loaded.reservedTriple[i], r.reservedTriple[i]);
    EXPECT_EQ(loaded.valueTriple[i], r.valueTriple[i]);
    EXPECT_EQ(loaded.absTriple[i], r.absTriple[i]);
  }
  const WAVE_PARAMX copy = loaded;
  EXPECT_EQ(copy.reservedTriple[2], 12);
}

TEST(WaveParamX, FixtureFile) {
  const auto bytes = wavefixtures::bytesOf("waveparamx.bin");
  ASSERT_EQ(bytes.size(), 120u);
  WAVE_PARAMX r;
  ASSERT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return serializeWaveParamX(ar, r); }), 1);
  EXPECT_EQ(r.count, 250);
  EXPECT_EQ(r.reserved, -3);
  EXPECT_EQ(r.kurtosis, 2.4375);
  EXPECT_EQ(r.skewness, -1.25);
  EXPECT_EQ(r.variance, 4.0e-18);
  EXPECT_EQ(r.standardDeviation, 2.0e-9);
  EXPECT_EQ(r.rms, 2.5e-9);
  // The comparisons are exact, so the file has to hold the very doubles these literals convert to.
  const double reserved[3] = {7.0, -8.0, 9.5}, values[3] = {-5.0e-9, 1.0e-10, 6.0e-9}, abs[3] = {0.0, 1.5e-9, 6.0e-9};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r.reservedTriple[i], reserved[i]) << i;
    EXPECT_EQ(r.valueTriple[i], values[i]) << i;
    EXPECT_EQ(r.absTriple[i], abs[i]) << i;
  }
  const WAVE_PARAMX copy = r;
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) {
              // The serializer takes a record it can also load into, so the const copy is copied
              // once more into a variable it may change.
              WAVE_PARAMX c = copy;
              return serializeWaveParamX(ar, c);
            }),
            bytes);
}
