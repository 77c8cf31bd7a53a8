/*
 * Checks the low-level helpers of the reader: turning big-endian numbers round, reading text
 * lines, cleaning text fields and cutting paths. The input is built in memory, so no recording is
 * needed. Lines and paths run through tables of cases whose name or path is shown when a check
 * fails. Texts are compared as UTF-8, which also shows that Windows-1252 bytes are translated. The
 * number checks expect a little-endian machine.
 */
#include "readers/ctf/BasicReadUnix2Window.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string u8(const CString& s) { return s.toUtf8(); }

TEST(BasicReadUnix2Window, ConversionsReverseTheBytesInPlace) {
  CBasicReadUnix2Windowqv tools;
  const unsigned char bytes[4] = {0x00, 0x00, 0x01, 0x00};
  int v = 0;
  // Copied byte by byte to stand in memory as a read from the file would leave it: 00 00 01 00
  // loads as 0x00010000, and reversed as 256.
  std::memcpy(&v, bytes, 4);
  EXPECT_EQ(tools.unix2Win4Int(v), 256);
  unsigned char after[4];
  std::memcpy(after, &v, 4);
  EXPECT_EQ(after[0], 0x00);
  EXPECT_EQ(after[1], 0x01);
  EXPECT_EQ(after[2], 0x00);
  EXPECT_EQ(after[3], 0x00);
  // A second conversion gives the file's order back.
  EXPECT_EQ(tools.unix2Win4Int(v), 0x00010000);

  const unsigned char s[2] = {0xFF, 0xFE};
  short sv;
  std::memcpy(&sv, s, 2);
  // FF FE is -2 when signed and 0xFFFE when unsigned, so the same bytes show that each conversion
  // keeps its type's sign.
  EXPECT_EQ(tools.unix2Win4Short(sv), -2);
  unsigned short uv;
  std::memcpy(&uv, s, 2);
  EXPECT_EQ(tools.unix2Win4UnsignedShort(uv), 0xFFFE);

  const unsigned char d[8] = {0x3F, 0xF8, 0, 0, 0, 0, 0, 0};  // 1.5
  double dv;
  std::memcpy(&dv, d, 8);
  EXPECT_EQ(tools.unix2Win4Double(dv), 1.5);
  const unsigned char f[4] = {0xC0, 0x20, 0, 0};  // -2.5f
  float fv;
  std::memcpy(&fv, f, 4);
  EXPECT_EQ(tools.unix2Win4Float(fv), -2.5f);
  const unsigned char u[4] = {0xFF, 0xFF, 0xFF, 0xFE};
  UINT32 ulv;
  std::memcpy(&ulv, u, 4);
  EXPECT_EQ(tools.unix2Win4Ulong(ulv), 0xFFFFFFFEu);
}

// A result of 1 means that a line was delivered; text left at the end of the data comes with 0.
// Callers must therefore look at the string once more after a 0, or they lose an unfinished last
// line.
struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;  // delivered with result 1
  std::string last;                // in the string when 0 comes
};

TEST(BasicReadUnix2Window, ReadAnsiDeliversNonEmptyLines) {
  const LineCase cases[] = {
      {"CR LF and empty lines", "A\r\n\r\nB\n", {"A", "B"}, ""},
      {"last line without end", "x\rC", {"x"}, "C"},
      {"only line ends", "\n\r\n", {}, ""},
      {"Windows-1252 byte", "caf\xE9\n", {"caf\xC3\xA9"}, ""},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new file, archive and reader per case, so nothing buffered carries over to the next.
    CMemFile file(c.bytes.data(), c.bytes.size());
    CArchive ar(&file, CArchive::load);
    CBasicReadUnix2Windowqv tools;
    CString line;
    for (const std::string& expected : c.lines) {
      ASSERT_EQ(tools.readANSI(ar, line), 1);
      EXPECT_EQ(u8(line), expected);
    }
    EXPECT_EQ(tools.readANSI(ar, line), 0);
    EXPECT_EQ(u8(line), c.last);
  }
}

TEST(BasicReadUnix2Window, ReadAnsiCutsOverlongLinesAtTheBuffer) {
  // Two characters more than the 2048 that one call delivers: the first call gives 2048, the
  // second the remaining "aa", and both return 1. An overlong line is split, not shortened.
  std::string bytes(2050, 'a');
  bytes += "\n";
  CMemFile file(bytes.data(), bytes.size());
  CArchive ar(&file, CArchive::load);
  CBasicReadUnix2Windowqv tools;
  CString line;
  ASSERT_EQ(tools.readANSI(ar, line), 1);
  EXPECT_EQ(line.GetLength(), 2048);
  ASSERT_EQ(tools.readANSI(ar, line), 1);
  EXPECT_EQ(u8(line), "aa");
  EXPECT_EQ(tools.readANSI(ar, line), 0);
}

TEST(BasicReadUnix2Window, BytesToTextSkipsZerosAndTrims) {
  CString text;
  // The length is passed because the text has zeros inside; they are dropped and the "C" behind
  // them is kept, while the closing blanks are trimmed.
  EXPECT_EQ(bytesToText("AB\0C\0\0  ", 8, text), 1);
  EXPECT_EQ(u8(text), "ABC");
  // Bytes above 0x7F are Windows-1252, as the text side files are.
  EXPECT_EQ(bytesToText("M\xFCller \x80", 9, text), 1);
  // The text has 8 bytes; the ninth is the literal's closing zero, which is dropped as well.
  EXPECT_EQ(u8(text), "M\xC3\xBCller \xE2\x82\xAC");
}

// The basic path keeps its dot so that an ending can be added directly, as "run." and "res4".
// Without a dot, name and basic path are empty; without a separator, both folders are. Slashes and
// backslashes both count as separators.
TEST(BasicReadUnix2Window, PathsAreCutAtTheLastDotAndSeparator) {
  struct PathCase {
    const char* path;
    const char* name;
    const char* basic;
    const char* dir;
    const char* upDir;
  };
  const PathCase cases[] = {
      {"C:\\a.ds\\run.meg4", "run", "C:\\a.ds\\run.", "C:\\a.ds\\", "C:\\"},
      {"run.1_meg4", "run", "run.", "", ""},
      {"C:\\folder\\noext", "", "", "C:\\folder\\", "C:\\"},
      {"/data/r.ds/r.res4", "r", "/data/r.ds/r.", "/data/r.ds/", "/data/"},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(u8(CBasicReadUnix2Window::getFileName(c.path)), c.name);
    EXPECT_EQ(u8(CBasicReadUnix2Window::getFilePathBasic(c.path)), c.basic);
    EXPECT_EQ(u8(CBasicReadUnix2Window::getFilePathDir(c.path)), c.dir);
    EXPECT_EQ(u8(CBasicReadUnix2Window::getFilePathUpDir(c.path)), c.upDir);
  }
}

}  // namespace
