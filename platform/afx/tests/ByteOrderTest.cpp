#include "afx/ByteOrder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Each type read from the same big-endian bytes, from an odd address so that no alignment is
// assumed.
TEST(ByteOrder, ValuesFromBigEndianBytes) {
  const unsigned char bytes[] = {0x00, 0xFF, 0xFE, 0x3F, 0xF8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  const unsigned char* p = bytes + 1;
  EXPECT_EQ(afx::fromBigEndian<int16_t>(p), -2);
  EXPECT_EQ(afx::fromBigEndian<uint16_t>(p), 0xFFFEu);
  EXPECT_EQ(afx::fromBigEndian<uint32_t>(p), 0xFFFE3FF8u);
  EXPECT_EQ(afx::fromBigEndian<int32_t>(p), static_cast<int32_t>(0xFFFE3FF8u));
  EXPECT_EQ(afx::fromBigEndian<uint64_t>(p), 0xFFFE3FF800000000ull);
  EXPECT_EQ(afx::fromBigEndian<double>(bytes + 3), 1.5);
  const unsigned char minus25[] = {0xC0, 0x20, 0x00, 0x00};
  EXPECT_EQ(afx::fromBigEndian<float>(minus25), -2.5f);
  EXPECT_EQ(afx::fromBigEndian<uint8_t>(p), 0xFF);
}

TEST(ByteOrder, SwapsAreTheirOwnInverse) {
  EXPECT_EQ(afx::byteSwapped<uint32_t>(0x01020304u), 0x04030201u);
  EXPECT_EQ(afx::byteSwapped<int16_t>(0x0102), 0x0201);
  EXPECT_EQ(afx::byteSwapped<uint64_t>(0x0102030405060708ull), 0x0807060504030201ull);
  for (double v : {0.0, -1.0, 1e-300, 123.456}) {
    EXPECT_EQ(afx::byteSwapped(afx::byteSwapped(v)), v);
    const double stored = afx::hostToBigEndian(v);
    EXPECT_EQ(afx::fromBigEndian<double>(&stored), v);
  }
}

TEST(ByteOrder, RunsOfValuesInPlace) {
  int32_t samples[] = {0x00000100, static_cast<int32_t>(0xFFFFFFFE)};
  afx::bigEndianToHost(samples, 2);
  EXPECT_EQ(samples[0], 0x00010000);
  EXPECT_EQ(samples[1], static_cast<int32_t>(0xFEFFFFFF));

  struct Case {
    size_t width;
    std::vector<unsigned char> before, after;
  };
  const Case cases[] = {
      {2, {1, 2, 3, 4, 5}, {2, 1, 4, 3, 5}},  // the byte past the last whole value stays
      {4, {1, 2, 3, 4, 5, 6, 7, 8}, {4, 3, 2, 1, 8, 7, 6, 5}},
      {8, {1, 2, 3, 4, 5, 6, 7, 8}, {8, 7, 6, 5, 4, 3, 2, 1}},
      {3, {1, 2, 3, 4, 5, 6}, {3, 2, 1, 6, 5, 4}},
      {1, {1, 2, 3}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    std::vector<unsigned char> bytes = c.before;
    afx::bigEndianToHost(bytes.data(), bytes.size() / c.width, c.width);
    EXPECT_EQ(bytes, c.after);
  }
}

}  // namespace
