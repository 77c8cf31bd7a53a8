/*
 * Checks the conversions of CStringUtilityqv between hex text and bytes or integers, with most
 * weight on input that is refused or only partly used. Buffers and counts start from marker values
 * (0xEE, 77, 9), so that a value written can be told from one left alone. No state passes between
 * the tests, as each makes its own utility object.
 */
#include "core/text/StringUtility.h"

#include <gtest/gtest.h>

#include <vector>

TEST(CStringUtilityqv, HexStringToBytes) {
  CStringUtilityqv u;
  struct Case {
    const char* hex;
    int result;
    unsigned count;
    std::vector<unsigned char> bytes;  // the start of the buffer afterwards
  } cases[] = {
      {"0A1F", 0, 2, {10, 31, 0, 0xEE}},
      {"FF00", 0, 2, {255, 0, 0, 0xEE}},
      {"", 0, 0, {0, 0xEE}},
      {"0a1f", -1, 0, {0xEE}},              // lower case is rejected
      {"ABC", -1, 77, {0xEE}},              // odd length: count untouched
      {"0A:1", -1, 0, {10, 0xEE}},          // ':' lies between '9' and 'A'
      {"0A 1", -1, 0, {10, 0xEE}},          // below '0'
      {"0A@1", -1, 0, {10, 0xEE}},          // '@' is just below 'A'
  };
  for (const Case& c : cases) {
    // For "0A1F" the bytes 10, 31, 0, 0xEE mean two values, a closing zero and nothing beyond. A
    // text refused midway keeps the bytes converted before the bad digit, without a closing zero.
    std::vector<unsigned char> buf(8, 0xEE);
    unsigned count = 77;
    EXPECT_EQ(u.HexStringToBytes(c.hex, buf.data(), &count), c.result) << c.hex;
    EXPECT_EQ(count, c.count) << c.hex;
    EXPECT_EQ(std::vector<unsigned char>(buf.begin(), buf.begin() + c.bytes.size()), c.bytes) << c.hex;
  }
}

TEST(CStringUtilityqv, BoundedHexStringToBytesNeverWritesPastTheBuffer) {
  CStringUtilityqv u;
  unsigned char buf[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  unsigned count = 9;
  // Three bytes plus the zero need four.
  EXPECT_EQ(u.HexStringToBytes("010203", buf, 3, &count), -1);
  EXPECT_EQ(count, 9u);
  EXPECT_EQ(buf[0], 0xEE);
  EXPECT_EQ(u.HexStringToBytes("010203", buf, 4, &count), 0);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(buf[3], 0);
}

TEST(CStringUtilityqv, DecToHexa) {
  CStringUtilityqv u;
  EXPECT_EQ(u.decToHexa(0), "");
  EXPECT_EQ(u.decToHexa(255), "FF");
  EXPECT_EQ(u.decToHexa(4096), "1000");
  // A negative number gives its 32-bit two's complement pattern.
  EXPECT_EQ(u.decToHexa(-1), "FFFFFFFF");
}

TEST(CStringUtilityqv, HexDigitsAndDehexify) {
  CStringUtilityqv u;
  EXPECT_EQ(u.hex_digit_value('0'), 0u);
  EXPECT_EQ(u.hex_digit_value('9'), 9u);
  EXPECT_EQ(u.hex_digit_value('a'), 10u);
  EXPECT_EQ(u.hex_digit_value('F'), 15u);
  EXPECT_EQ(u.hex_digit_value('G'), 0xFFFFFFFFu);
  EXPECT_EQ(u.dehexify("4142"), "AB");
  // The third digit has no partner and is dropped.
  EXPECT_EQ(u.dehexify("414"), "A");
  EXPECT_EQ(u.dehexify("6a7F"), "j\x7F");
}

TEST(CStringUtilityqv, HexadecimalToDecimalSkipsAllButUpperCaseDigits) {
  CStringUtilityqv u;
  EXPECT_EQ(u.hexadecimalToDecimal("1A"), 26);
  // The '-' adds no digit place: 1 * 16 + 10 = 26.
  EXPECT_EQ(u.hexadecimalToDecimal("1-A"), 26);
  EXPECT_EQ(u.hexadecimalToDecimal("ff"), 0);
  EXPECT_EQ(u.hexadecimalToDecimal("7FFFFFFF"), 0x7FFFFFFF);
  EXPECT_EQ(u.hexadecimalToDecimal("FFFFFFFF"), -1);
  EXPECT_EQ(u.hexadecimalToDecimal("100000001"), 1);  // wraps modulo 2^32
}
