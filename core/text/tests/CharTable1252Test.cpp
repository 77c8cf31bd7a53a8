/*
 * Checks the table returned by getCharTable1252: first that each row sits at the index equal to
 * its code and carries the matching byte and hexadecimal text, then the symbols, names and Unicode
 * values of chosen codes. The second test uses the code as an index and so relies on the order
 * that the first one establishes.
 */
#include "core/text/CharTable1252.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

TEST(CharTable1252, RowsInCodeOrderWithHexText) {
  const CHAR_1252_RECORD* t = getCharTable1252();
  char hex[8];
  for (int i = 0; i < CHAR_TABLE_1252_SIZE; ++i) {
    ASSERT_EQ(t[i].code, i);
    // The cast is needed where char is signed: the byte 0x80 would otherwise compare as -128
    // instead of 128.
    EXPECT_EQ(static_cast<unsigned char>(t[i].character), i);
    std::snprintf(hex, sizeof hex, "0x%02X", i);
    EXPECT_STREQ(t[i].hexText, hex);
  }
}

TEST(CharTable1252, SymbolsAndNames) {
  const CHAR_1252_RECORD* t = getCharTable1252();
  struct Case {
    int code;
    char16_t unicode;
    const char* symbol;
    const char* description;
  } cases[] = {
      {0x00, 0x0000, "NUL", "Null character"},
      {0x01, 0x0001, "SOH", "Start of Heading"},
      {0x02, 0x0002, "STX", "Start of Text"},
      {0x20, 0x0020, "SP", "Space"},
      {0x41, 0x0041, "A", "Uppercase A"},
      {0x7F, 0x007F, "DEL", "Delete"},
      {0x80, 0x20AC, "€", "Euro sign"},
      {0x81, 0x0000, "", "Unused"},
      {0x9D, 0x0000, "", "Unused"},
      {0x9F, 0x0178, "Ÿ", "Latin capital letter Y with diaeresis"},
      {0xFF, 0x00FF, "ÿ", "Latin small letter y with diaeresis"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(t[c.code].unicode, c.unicode) << c.code;
    EXPECT_STREQ(t[c.code].symbol, c.symbol) << c.code;
    EXPECT_STREQ(t[c.code].description, c.description) << c.code;
  }
  int unused = 0;
  // Each comparison adds 1 or 0. Windows-1252 leaves five codes undefined, two of which, 0x81 and
  // 0x9D, are among the cases above.
  for (int i = 0; i < CHAR_TABLE_1252_SIZE; ++i) unused += std::string(t[i].description) == "Unused";
  EXPECT_EQ(unused, 5);
}
