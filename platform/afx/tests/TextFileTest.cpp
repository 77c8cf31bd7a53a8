// UTF-16LE text files without a byte-order mark.
#include "afx/TextFile.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Saves text through the library and compares the file's raw bytes with the expected UTF-16LE
// units. Reading in binary mode keeps zero bytes and line ends as they were written. The tests
// also cover replacing an existing file and a save that cannot succeed.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(TextFile, WritesLittleEndianCodeUnitsWithoutAByteOrderMark) {
  struct Case {
    CString text;
    std::string bytes;
  };
  // The byte strings carry their length because a zero byte would otherwise end them. The last
  // character, U+1F600, becomes the units D83D DE00, stored as 3D D8 00 DE.
  const Case cases[] = {
      {CString(""), std::string()},
      {CString("A\r\n"), std::string("A\0\r\0\n\0", 6)},
      // e acute, a CJK ideograph and a character outside the basic plane (a surrogate pair).
      {CString("\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"), std::string("\xE9\x00\x2D\x4E\x3D\xD8\x00\xDE", 8)},
  };
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    EXPECT_EQ(afx::utf16LeBytes(c.text), c.bytes);
    ASSERT_TRUE(afx::saveUtf16LeText(dir.file("out.doc"), c.text));
    EXPECT_EQ(readAll(dir.path() + "/out.doc"), c.bytes);
  }
}

TEST(TextFile, ReplacesALongerFileAndFailsWithoutTouchingAnything) {
  testsupport::TempDir dir;
  const std::string path = dir.path() + "/r.txt";
  { std::ofstream(path, std::ios::binary) << std::string(100, 'x'); }
  ASSERT_TRUE(afx::saveUtf16LeText(dir.file("r.txt"), CString("ok")));
  // Four bytes in all: nothing is left of the 100 that were there.
  EXPECT_EQ(readAll(path), std::string("o\0k\0", 4));

  EXPECT_FALSE(afx::saveUtf16LeText(dir.file("missing/r.txt"), CString("lost?")));
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/missing"));
}

}  // namespace
