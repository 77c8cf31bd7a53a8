// Tests of the drawer settings archive against hand-built bytes: the newest layout written and
// read, the older layouts read, and the refusals of a wrong tag or version.
#include "display/wave2d/MEGDraw9File.h"

#include "afx/Archive.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::storeWith;

namespace {

// Appends one 16-byte pen record to b and returns b so that calls can be chained. The order is
// colour, style, width and a closing zero, whereas CreatePen takes style, width, colour, so the
// arguments must not be copied across in the same order.
Bytes& pen(Bytes& b, COLORREF colour, int style, int width) { return b.u32(colour).i32(style).i32(width).i32(0); }

// A font record of "Courier New", height -13, weight 700, italic.
Bytes& courier(Bytes& b) {
  // The leading 1 is the flag that a font follows. Height, width, escapement, orientation and
  // weight come next, so the flag and numbers fill 24 bytes.
  b.i32(1).i32(-13).i32(0).i32(0).i32(0).i32(700);
  // The eight single bytes follow the order of LOGFONT from lfItalic on: the first 1 is the italic
  // flag, the second, in fourth place, the character set.
  b.u8(1).u8(0).u8(0).u8(1).u8(0).u8(0).u8(0).u8(0);
  const std::u16string face = u"Courier New";
  // The face name fills a fixed field of LF_FACESIZE (32) UTF-16 units, padded with zeros after
  // its 11 letters. That is 64 bytes, which with the 32 before them gives a record of 96.
  for (int i = 0; i < LF_FACESIZE; ++i) b.u16(i < static_cast<int>(face.size()) ? face[static_cast<size_t>(i)] : 0);
  return b;
}

// Every archived field a value of its own.
void giveDistinctValues(CMEGDrawqv& d) {
  // The numbers mostly count upwards in the order of the newest layout, so two fields swapped in
  // the archive show up as swapped values. newBody, oldBody and expectDistinctValues repeat these
  // values as literals; a change here has to be made there too.
  d.reserved1 = 11;
  d.displayMode = 2;
  d.reserved2 = 12;
  // Each pen differs in style, width and colour: pen 4 gets style 4 % 3 = 1, width 5 and RGB(4,
  // 14, 24). newBody builds its eight pen records by the same formula.
  for (int i = 0; i < CMEGDraw::penCount; ++i) d.pens[i].CreatePen(i % 3, i + 1, RGB(i, 10 + i, 20 + i));
  d.backgroundColour = RGB(1, 2, 3);
  d.textBkColour = RGB(4, 5, 6);
  d.textColour = RGB(7, 8, 9);
  LOGFONT lf;
  lf.lfHeight = -13;
  lf.lfWeight = 700;
  lf.lfItalic = 1;
  lf.lfCharSet = 1;
  std::u16string face = u"Courier New";
  std::copy(face.begin(), face.end(), lf.lfFaceName);
  d.font.CreateFontIndirect(&lf);
  d.totalShownChannels = 21;
  d.currentShownChannel = 22;
  d.drawRect = RECT{1, 2, 3, 4};
  d.mainRect = RECT{5, 6, 7, 8};
  // The switches are set against their defaults where they can be: this one and autoColumns start
  // at 1, gridX at 0. A switch that the load skipped would then keep its default and fail the
  // comparison.
  d.fitBaselineOnce = 0;
  d.autoColumns = 0;
  d.gridX = 1;
  d.gridY = 1;
  d.gridStep = 25;
  d.gridMajor = 125;
  d.showBaseline = 0;
  d.showChannelName = 0;
  d.showDataValues = 0;
  d.showTrialInfo = 0;
  d.showMarks = 0;
  d.ptsPerView = 31;
  d.beginSample = 32;
  d.endSample = 33;
  d.selectX1 = 34;
  d.selectX2 = 35;
  d.columnGap = 36;
  d.bottomMargin = 37;
  d.nameBarWidth = 38;
  d.nameBarHeight = 39;
  d.baseLineY = 40;
  d.timeScale = 0.125;
  d.nameExtent = SIZE{41, 42};
  d.timeLineRect = RECT{43, 44, 45, 46};
  d.displayColumns = 5;
  d.reserved3 = 51;
  d.channelsPerColumn = 52;
  d.columnWidth = 53;
  d.rowHeight = 54;
  d.valueBarWidth = 55;
  d.overlayType = 1;
  d.reserved4 = 56;
  d.scalePen.CreatePen(PS_DASH, 3, RGB(60, 61, 62));
  d.showScaleNote = 0;
  d.scaleBarX = 57;
  d.scaleBarY = 58;
  d.showPeak = 0;
}

// The 20190509 body of giveDistinctValues, field by field; 20170619 leaves out two of them.
Bytes newBody(bool newest, bool withFont = true) {
  // Without the newest fields the body is 12 bytes shorter: autoColumns (4 bytes) and ptsPerView
  // (8 bytes) are left out. Without a font, the 96-byte record shrinks to its 4-byte zero flag.
  Bytes b;
  b.i32(11).u32(2).u32(12);
  for (int i = 0; i < 8; ++i) pen(b, RGB(i, 10 + i, 20 + i), i % 3, i + 1);
  b.u32(RGB(1, 2, 3)).u32(RGB(4, 5, 6)).u32(RGB(7, 8, 9));
  if (withFont)
    courier(b);
  else
    b.i32(0);
  b.i32(21).i32(22);
  b.i32(1).i32(2).i32(3).i32(4).i32(5).i32(6).i32(7).i32(8);
  b.i32(0);
  if (newest) b.i32(0);
  b.i32(1).i32(1).i64(25).i64(125);
  for (int i = 0; i < 5; ++i) b.i32(0);
  if (newest) b.i64(31);
  // Nine 64-bit fields in a row, from beginSample = 32 through the selection, the gap, the margin
  // and the name bar to baseLineY = 40.
  for (int v = 32; v <= 40; ++v) b.i64(v);
  b.f64(0.125);
  b.i32(41).i32(42);
  b.i32(43).i32(44).i32(45).i32(46);
  b.i32(5).i32(51).i32(52).i32(53).i32(54).i32(55).i32(1).i32(56);
  pen(b, RGB(60, 61, 62), PS_DASH, 3);
  b.i32(0).i32(57).i32(58).i32(0);
  return b;
}

// The start shared by all layouts: the tag, then the version number that decides how the body is
// read.
Bytes header(int version) { return Bytes().str("MEGSHOWDRAW").i32(version); }

// With newest false, the two fields that the 20170619 body lacks are expected at their defaults,
// autoColumns 1 and ptsPerView 0, and the rest at the values from giveDistinctValues.
void expectDistinctValues(const CMEGDrawqv& d, bool newest) {
  EXPECT_EQ(d.reserved1, 11);
  EXPECT_EQ(d.displayMode, 2u);
  EXPECT_EQ(d.reserved2, 12u);
  for (int i = 0; i < CMEGDraw::penCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d.pens[i].logPen().lopnColor, RGB(i, 10 + i, 20 + i));
    EXPECT_EQ(d.pens[i].logPen().lopnStyle, static_cast<UINT>(i % 3));
    EXPECT_EQ(d.pens[i].logPen().lopnWidth.x, i + 1);
  }
  EXPECT_EQ(d.backgroundColour, RGB(1, 2, 3));
  EXPECT_EQ(d.textBkColour, RGB(4, 5, 6));
  EXPECT_EQ(d.textColour, RGB(7, 8, 9));
  EXPECT_EQ(CString(d.font.logFont().lfFaceName), CString("Courier New"));
  EXPECT_EQ(d.font.logFont().lfHeight, -13);
  EXPECT_EQ(d.font.logFont().lfWeight, 700);
  EXPECT_EQ(d.font.logFont().lfItalic, 1);
  EXPECT_EQ(d.totalShownChannels, 21);
  EXPECT_EQ(d.currentShownChannel, 22);
  EXPECT_EQ(d.drawRect.left, 1);
  EXPECT_EQ(d.drawRect.bottom, 4);
  EXPECT_EQ(d.mainRect.left, 5);
  EXPECT_EQ(d.mainRect.bottom, 8);
  EXPECT_EQ(d.fitBaselineOnce, 0);
  EXPECT_EQ(d.autoColumns, newest ? 0 : 1);
  EXPECT_EQ(d.gridX, 1);
  EXPECT_EQ(d.gridY, 1);
  EXPECT_EQ(d.gridStep, 25);
  EXPECT_EQ(d.gridMajor, 125);
  // The five switches are checked together: as flags of 0 or 1 they add up to 0 only if each of
  // them is 0.
  EXPECT_EQ(d.showBaseline + d.showChannelName + d.showDataValues + d.showTrialInfo + d.showMarks, 0);
  EXPECT_EQ(d.ptsPerView, newest ? 31 : 0);
  EXPECT_EQ(d.beginSample, 32);
  EXPECT_EQ(d.endSample, 33);
  EXPECT_EQ(d.selectX1, 34);
  EXPECT_EQ(d.selectX2, 35);
  EXPECT_EQ(d.columnGap, 36);
  EXPECT_EQ(d.bottomMargin, 37);
  EXPECT_EQ(d.nameBarWidth, 38);
  EXPECT_EQ(d.nameBarHeight, 39);
  EXPECT_EQ(d.baseLineY, 40);
  EXPECT_EQ(d.timeScale, 0.125);
  EXPECT_EQ(d.nameExtent.cx, 41);
  EXPECT_EQ(d.nameExtent.cy, 42);
  EXPECT_EQ(d.timeLineRect.left, 43);
  EXPECT_EQ(d.timeLineRect.bottom, 46);
  EXPECT_EQ(d.displayColumns, 5);
  EXPECT_EQ(d.reserved3, 51);
  EXPECT_EQ(d.channelsPerColumn, 52);
  EXPECT_EQ(d.columnWidth, 53);
  EXPECT_EQ(d.rowHeight, 54);
  EXPECT_EQ(d.valueBarWidth, 55);
  EXPECT_EQ(d.overlayType, 1);
  EXPECT_EQ(d.reserved4, 56);
  EXPECT_EQ(d.scalePen.logPen().lopnColor, RGB(60, 61, 62));
  EXPECT_EQ(d.scalePen.logPen().lopnStyle, static_cast<UINT>(PS_DASH));
  EXPECT_EQ(d.scalePen.logPen().lopnWidth.x, 3);
  EXPECT_EQ(d.showScaleNote, 0);
  EXPECT_EQ(d.scaleBarX, 57);
  EXPECT_EQ(d.scaleBarY, 58);
  EXPECT_EQ(d.showPeak, 0);
}

TEST(MEGDrawFile, WritesTheNewestLayoutByteForByte) {
  CMEGDrawqv d;
  giveDistinctValues(d);
  int result = 0;
  const std::vector<BYTE> bytes = storeWith([&](CArchive& ar) { return d.serializeqv(ar); }, &result);
  EXPECT_EQ(result, 1);
  const Bytes expected = header(20190509).append(newBody(true));
  // Checks the hand-built body itself, so that a slip in newBody is told apart from a change in
  // the writer. The font starts at 12 + 8 * 16 + 3 * 4 = 152 and ends at 248; the remaining fields
  // take 268 bytes.
  EXPECT_EQ(newBody(true).b.size(), 516u);
  EXPECT_EQ(bytes, expected.b);
}

TEST(MEGDrawFile, DefaultDrawerWritesItsDefaults) {
  CMEGDrawqv d;
  const std::vector<BYTE> bytes = storeWith([&](CArchive& ar) { return d.serializeqv(ar); });
  const size_t head = header(20190509).b.size();
  ASSERT_EQ(bytes.size(), head + 516);
  // The first pen record: RGB(255,65,0), solid, width 2.
  Bytes first;
  pen(first, RGB(255, 65, 0), PS_SOLID, 2);
  // The first pen lies 12 bytes into the body, behind reserved1, displayMode and reserved2.
  EXPECT_TRUE(std::equal(first.b.begin(), first.b.end(), bytes.begin() + static_cast<long>(head + 12)));
  // The font record follows the colours, with the face "Arial".
  INT32 flag = 0;
  // Offset 152 is where the three colours end. The face name lies 32 bytes further on, after the
  // flag, five 32-bit numbers and eight single bytes.
  std::memcpy(&flag, bytes.data() + head + 152, 4);
  EXPECT_EQ(flag, 1);
  std::u16string face(reinterpret_cast<const char16_t*>(bytes.data() + head + 152 + 32), 5);
  EXPECT_EQ(face, u"Arial");
}

TEST(MEGDrawFile, ReadsTheTwoNewerLayouts) {
  for (bool newest : {true, false}) {
    SCOPED_TRACE(newest);
    const Bytes bytes = header(newest ? 20190509 : 20170619).append(newBody(newest));
    EXPECT_EQ(newBody(newest).b.size(), newest ? 516u : 504u);
    CMEGDrawqv d;
    // Starts at a value that no complete read leaves behind, so the 0 expected below must come
    // from loadWith. It proves that the load consumed the body exactly, with no bytes left over.
    ULONGLONG left = 99;
    EXPECT_EQ(loadWith(bytes.b, [&](CArchive& ar) { return d.serializeqv(ar); }, &left), 1);
    EXPECT_EQ(left, 0u);
    expectDistinctValues(d, newest);
  }
}

TEST(MEGDrawFile, FontFlagZeroKeepsTheFont) {
  const Bytes bytes = header(20190509).append(newBody(true, false));
  EXPECT_EQ(newBody(true, false).b.size(), 424u);
  CMEGDrawqv d;
  ULONGLONG left = 99;
  EXPECT_EQ(loadWith(bytes.b, [&](CArchive& ar) { return d.serializeqv(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(CString(d.font.logFont().lfFaceName), CString("Arial"));
  // scaleBarY is stored close to the end of the body; its right value shows that the reader took
  // only the 4-byte flag and stayed aligned for the fields after it.
  EXPECT_EQ(d.scaleBarY, 58);
}

// The older layout: rows of 20130330 with distinct values; 20091007 and 20080120 stop earlier.
Bytes oldBody(int rows) {
  // The order differs from the newer layouts: the gap, margin, name bar and baseline values (36 to
  // 40) come before the selection (34, 35) and the grid steps, and there are no pens, font or
  // background colour.
  Bytes b;
  b.i32(11).u32(0).u32(RGB(4, 5, 6)).u32(RGB(7, 8, 9));
  b.i64(36).i64(37).i64(38).i64(39).i64(40);
  b.i64(34).i64(35).i64(25).i64(125);
  b.i32(6).i32(51).i64(32).f64(0.25).i32(0).i32(0);
  // The later versions only append. Ten rows make 120 bytes, the eleventh adds fitBaselineOnce for
  // 124, and the twelfth adds gridX and gridY for 132.
  if (rows >= 11) b.i32(0);
  if (rows >= 12) b.i32(1).i32(1);
  return b;
}

TEST(MEGDrawFile, ReadsTheOlderLayoutsAndKeepsWhatTheyDoNotCarry) {
  struct Case {
    int version;
    int rows;
    size_t size;
  };
  for (const Case& k : {Case{20130330, 12, 132}, Case{20091007, 11, 124}, Case{20080120, 10, 120}}) {
    SCOPED_TRACE(k.version);
    EXPECT_EQ(oldBody(k.rows).b.size(), k.size);
    CMEGDrawqv d;
    // Set before the load because the old layouts carry neither value. Finding both unchanged
    // afterwards shows that loading does not reset the drawer first.
    d.backgroundColour = RGB(9, 9, 9);
    d.overlayType = 2;
    const Bytes bytes = header(k.version).append(oldBody(k.rows));
    ULONGLONG left = 99;
    EXPECT_EQ(loadWith(bytes.b, [&](CArchive& ar) { return d.serializeqv(ar); }, &left), 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(d.reserved1, 11);
    EXPECT_EQ(d.displayMode, 0u);
    EXPECT_EQ(d.textBkColour, RGB(4, 5, 6));
    EXPECT_EQ(d.textColour, RGB(7, 8, 9));
    EXPECT_EQ(d.columnGap, 36);
    EXPECT_EQ(d.baseLineY, 40);
    EXPECT_EQ(d.selectX2, 35);
    EXPECT_EQ(d.gridMajor, 125);
    EXPECT_EQ(d.displayColumns, 6);
    EXPECT_EQ(d.beginSample, 32);
    EXPECT_EQ(d.timeScale, 0.25);
    EXPECT_EQ(d.showBaseline, 0);
    EXPECT_EQ(d.showChannelName, 0);
    // A field that the version lacks keeps its default: fitBaselineOnce stays 1 for 20080120, and
    // gridX stays 0 for both versions before 20130330.
    EXPECT_EQ(d.fitBaselineOnce, k.rows >= 11 ? 0 : 1);
    EXPECT_EQ(d.gridX, k.rows >= 12 ? 1 : 0);
    // Not in these layouts.
    EXPECT_EQ(d.backgroundColour, RGB(9, 9, 9));
    EXPECT_EQ(d.overlayType, 2);
    EXPECT_EQ(d.pens[0].logPen().lopnColor, RGB(255, 65, 0));
    EXPECT_EQ(CString(d.font.logFont().lfFaceName), CString("Arial"));
    EXPECT_EQ(d.showMarks, 1);
  }
}

TEST(MEGDrawFile, RefusesAWrongTagOrAnUnknownVersion) {
  struct Case {
    Bytes bytes;
    const char* message;
    ULONGLONG left;
  };
  // The bytes left tell where the reader stopped. A wrong tag ends the load before the version is
  // read, leaving 4 + 516; an unknown version ends it before the body, leaving 516, or 0 where no
  // body follows.
  const Case cases[] = {
      {Bytes().str("MEGSHOWDRAX").i32(20190509).append(newBody(true)), "MEG draw file is corrupted!", 4 + 516},
      {Bytes().str("MEGSHOWDRAW").i32(20190510).append(newBody(true)), "Wrong draw wave file format!!?", 516},
      {Bytes().str("MEGSHOWDRAW").i32(0), "Wrong draw wave file format!!?", 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.message);
    testsupport::MessageBoxRecorder boxes;
    CMEGDrawqv d;
    ULONGLONG left = 0;
    EXPECT_EQ(loadWith(k.bytes.b, [&](CArchive& ar) { return d.serializeqv(ar); }, &left), 0);
    EXPECT_EQ(left, k.left);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(k.message));
    // 1 is the default mode, while the bodies above hold 2, so a refused file has not changed it.
    EXPECT_EQ(d.displayMode, 1u);
  }
}

TEST(MEGDrawFile, ABodyCutShortLeavesTheDrawerAsItWas) {
  const Bytes whole = header(20190509).append(newBody(true));
  // The cuts fall inside the last field, inside gridMajor (316 bytes into the body) and inside the
  // first field.
  for (size_t cut : {whole.b.size() - 1, whole.b.size() - 200, header(20190509).b.size() + 3}) {
    SCOPED_TRACE(cut);
    CMEGDrawqv d;
    EXPECT_THROW(loadWith(whole.cut(cut).b, [&](CArchive& ar) { return d.serializeqv(ar); }), CArchiveException);
    // In the two longer cuts the mode and the first pen were already in the bytes read, and in the
    // longest the time scale too. They may reach the drawer only once the whole body has arrived,
    // so a load that assigns fields as it reads them fails here.
    EXPECT_EQ(d.displayMode, 1u);
    EXPECT_EQ(d.pens[0].logPen().lopnColor, RGB(255, 65, 0));
    EXPECT_EQ(d.timeScale, 1.0);
  }
}

TEST(MEGDrawFile, WrittenSettingsReadBack) {
  CMEGDrawqv a;
  giveDistinctValues(a);
  const std::vector<BYTE> bytes = storeWith([&](CArchive& ar) { return a.serializeqv(ar); });
  CMEGDrawqv b;
  // Unlike the tests on hand-built bytes, this one checks that writer and reader agree with each
  // other; an error made alike in both would pass here and fail there.
  EXPECT_EQ(loadWith(bytes, [&](CArchive& ar) { return b.serializeqv(ar); }), 1);
  expectDistinctValues(b, true);
}

TEST(MEGDrawFile, PenAndFontRecords) {
  CPen p(PS_DOT, 4, RGB(1, 2, 3));
  const std::vector<BYTE> penBytes = storeWith([&](CArchive& ar) { CMEGDraw9File::_01BaseSerialPen(ar, p); });
  Bytes expected;
  pen(expected, RGB(1, 2, 3), PS_DOT, 4);
  EXPECT_EQ(penBytes, expected.b);
  CPen q;
  loadWith(penBytes, [&](CArchive& ar) {
    CMEGDraw9File::_01BaseSerialPen(ar, q);
    // The pen routine's result is not used, so the lambda returns a success value of its own for
    // loadWith.
    return 1;
  });
  EXPECT_EQ(q.logPen().lopnWidth.x, 4);

  CFont none;
  int flag = -1;
  // A CFont that holds no font is written as the zero flag alone, and the routine returns that
  // flag; reading a full record returns 1.
  const std::vector<BYTE> fontBytes = storeWith([&](CArchive& ar) { flag = CMEGDraw9File::_02serializeFont(ar, none); });
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(fontBytes, Bytes().i32(0).b);
  Bytes record;
  courier(record);
  EXPECT_EQ(record.b.size(), 96u);
  CFont f;
  EXPECT_EQ(loadWith(record.b, [&](CArchive& ar) { return CMEGDraw9File::_02serializeFont(ar, f); }), 1);
  EXPECT_EQ(CString(f.logFont().lfFaceName), CString("Courier New"));
}

}  // namespace
