// The pen and font records of the settings archives: their bytes, round trips through the
// drawing objects, and short data that must fail without touching what it was read into.
#include "afxui/GdiRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Runs a writer over a storing archive on a memory file and returns the bytes it produced. The
// value travels as const void* so that one plain function pointer type serves both records; the
// callers' lambdas capture nothing, which lets them convert to it.
std::vector<BYTE> stored(void (*write)(CArchive&, const void*), const void* value) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    write(ar, value);
    // The archive buffers what it is given, so it must be closed before the file's length and
    // content are taken.
    ar.Close();
  }
  std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
  // Writing left the position at the end, where a read would find nothing.
  file.SeekToBegin();
  file.Read(bytes.data(), bytes.size());
  return bytes;
}

std::vector<BYTE> penBytes(const LOGPEN& pen) {
  return stored([](CArchive& ar, const void* v) { afxui::writePenRecord(ar, *static_cast<const LOGPEN*>(v)); }, &pen);
}

std::vector<BYTE> fontBytes(const LOGFONT& font) {
  return stored([](CArchive& ar, const void* v) { afxui::writeLogFontRecord(ar, *static_cast<const LOGFONT*>(v)); },
                &font);
}

// The parameter start is a copy that serves as both target and result, so a member the reader
// skips keeps its starting value and shows up in the comparison.
template <class T>
T readBack(const std::vector<BYTE>& bytes, void (*read)(CArchive&, T&), T start = T{}) {
  CMemFile file(bytes.data(), bytes.size());
  CArchive ar(&file, CArchive::load);
  read(ar, start);
  return start;
}

// Comparing memory takes in the face name units after the terminator, which a string comparison
// would miss.
bool sameFont(const LOGFONT& a, const LOGFONT& b) { return std::memcmp(&a, &b, sizeof(LOGFONT)) == 0; }

}  // namespace

TEST(GdiRecords, PenRecordIsColourWidthsAndStyleLittleEndian) {
  LOGPEN pen;
  pen.lopnStyle = PS_DASHDOT;
  pen.lopnWidth = POINT{3, -2};
  pen.lopnColor = 0x00FFFFF0;
  // The colour comes first here although LOGPEN begins with the style, so a plain copy of the
  // structure would not match. The height of -2 becomes FE FF FF FF, and the last four bytes are
  // PS_DASHDOT, 3.
  const std::vector<BYTE> want = {0xF0, 0xFF, 0xFF, 0x00, 3, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0};
  EXPECT_EQ(penBytes(pen), want);
  const LOGPEN back = readBack<LOGPEN>(want, afxui::readPenRecord);
  EXPECT_EQ(back.lopnStyle, pen.lopnStyle);
  EXPECT_EQ(back.lopnWidth.x, 3);
  EXPECT_EQ(back.lopnWidth.y, -2);
  EXPECT_EQ(back.lopnColor, pen.lopnColor);

  // The pen of a record read back is the pen written: GetObject of the new pen gives the record.
  CPen original(PS_DASH, 2, RGB(10, 20, 30));
  LOGPEN record{};
  ASSERT_EQ(original.GetObject(sizeof record, &record), 16);
  CPen made;
  const LOGPEN read = readBack<LOGPEN>(penBytes(record), afxui::readPenRecord);
  ASSERT_TRUE(made.CreatePenIndirect(&read));
  EXPECT_EQ(penBytes(made.logPen()), penBytes(original.logPen()));
}

TEST(GdiRecords, FontRecordHoldsEveryMemberAndTheWholeFaceName) {
  LOGFONT font;
  font.lfHeight = -16;
  font.lfWidth = 7;
  font.lfEscapement = 900;
  font.lfOrientation = -900;
  font.lfWeight = FW_BOLD;
  // Three different values show that the flags are neither swapped nor reduced to 0 and 1.
  font.lfItalic = 1;
  font.lfUnderline = 2;
  font.lfStrikeOut = 3;
  font.lfCharSet = GB2312_CHARSET;
  font.lfOutPrecision = 4;
  font.lfClipPrecision = 5;
  font.lfQuality = CLEARTYPE_QUALITY;
  font.lfPitchAndFamily = FF_SWISS | VARIABLE_PITCH;
  const char16_t face[] = u"Arial \u00e9";
  std::memcpy(font.lfFaceName, face, sizeof face);
  font.lfFaceName[31] = u'Z';  // units after the name are kept as they are
  const std::vector<BYTE> bytes = fontBytes(font);
  // Five 4-byte numbers, eight single bytes and 32 two-byte face name units: 20 + 8 + 64 = 92.
  ASSERT_EQ(bytes.size(), 92u);
  const BYTE head[28] = {0xF0, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0, 0x84, 3, 0, 0, 0x7C, 0xFC, 0xFF, 0xFF,
                         0xBC, 2, 0, 0, 1, 2, 3, 134, 4, 5, 5, 0x22};
  EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 28), std::vector<BYTE>(std::begin(head), std::end(head)));
  const BYTE name[] = {'A', 0, 'r', 0, 'i', 0, 'a', 0, 'l', 0, ' ', 0, 0xE9, 0, 0, 0};
  EXPECT_EQ(std::vector<BYTE>(bytes.begin() + 28, bytes.begin() + 44), std::vector<BYTE>(std::begin(name), std::end(name)));
  // Unit 31 of the name starts at byte 28 + 31 * 2 = 90.
  EXPECT_EQ(bytes[90], 'Z');
  EXPECT_EQ(bytes[91], 0);
  EXPECT_TRUE(sameFont(readBack<LOGFONT>(bytes, afxui::readLogFontRecord), font));

  // A point font archived and recreated with CreateFontIndirect gives back the same record.
  CFont pointFont;
  ASSERT_TRUE(pointFont.CreatePointFont(90, "Courier New"));
  LOGFONT record{};
  ASSERT_EQ(pointFont.GetObject(sizeof record, &record), 92);
  CFont made;
  const LOGFONT read = readBack<LOGFONT>(fontBytes(record), afxui::readLogFontRecord);
  ASSERT_TRUE(made.CreateFontIndirect(&read));
  EXPECT_TRUE(sameFont(made.logFont(), pointFont.logFont()));
}

// Every length short of a record throws the end-of-file error and leaves the value as it was.
template <class T>
void expectShortReadsFail(const std::vector<BYTE>& record, void (*read)(CArchive&, T&), const T& before,
                          bool (*same)(const T&, const T&)) {
  // The lengths include cuts between members: a pen record cut to 4 bytes still holds the whole
  // colour, so a reader that assigned members as they arrived would be caught by the comparison
  // with before.
  for (size_t n = 0; n < record.size(); ++n) {
    SCOPED_TRACE(n);
    T target = before;
    CMemFile file(record.data(), n);
    CArchive ar(&file, CArchive::load);
    try {
      read(ar, target);
      ADD_FAILURE() << "no error";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    EXPECT_TRUE(same(target, before));
  }
}

TEST(GdiRecords, ShortRecordsFailAndChangeNothing) {
  LOGPEN pen;
  // This colour differs from the stored record's, so even a partial overwrite is visible.
  pen.lopnColor = RGB(1, 2, 3);
  expectShortReadsFail<LOGPEN>(penBytes(LOGPEN{PS_DOT, POINT{4, 4}, RGB(9, 9, 9)}), afxui::readPenRecord, pen,
                               [](const LOGPEN& a, const LOGPEN& b) { return penBytes(a) == penBytes(b); });
  LOGFONT font;
  font.lfHeight = -11;
  font.lfFaceName[0] = u'Q';
  expectShortReadsFail<LOGFONT>(fontBytes(LOGFONT{}), afxui::readLogFontRecord, font, sameFont);
}
