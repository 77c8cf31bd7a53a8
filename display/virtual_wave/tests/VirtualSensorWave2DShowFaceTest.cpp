// The virtual wave drawer's archive and the display facade's archive around it: their bytes
// against fixtures built from the layouts, the old drawer layout and the refusals.
#include "display/virtual_wave/VirtualSensorWave2DShowFace.h"

#include "afx/Archive.h"
#include "display/virtual_wave/DrawVirtSnsWave.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::MessageBoxRecorder;
using testsupport::storeWith;

namespace {

// Builds the expected archive bytes by hand, field by field, and compares them with what the
// drawer and the facade store; the same bytes are then loaded back to check the fields. The font
// record is the tail of the drawer's record, and the facade's record is a tag, a version and a
// presence flag, followed by a drawer's record when the flag is 1. The refusal cases load records
// with a wrong tag or version and expect the answer 0 and a given message text.
Bytes fontRecord(const CFont& font) {
  LOGFONT f;
  font.GetLogFont(&f);
  Bytes b;
  b.i32(1).i32(f.lfHeight).i32(f.lfWidth).i32(f.lfEscapement).i32(f.lfOrientation).i32(f.lfWeight);
  for (BYTE v : {f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision, f.lfClipPrecision,
                 f.lfQuality, f.lfPitchAndFamily})
    b.u8(v);
  // Every one of the LF_FACESIZE slots is written as 16 bits, so the record has the same length
  // for a short or a long face name.
  for (int i = 0; i < LF_FACESIZE; ++i) b.u16(static_cast<uint16_t>(f.lfFaceName[i]));
  return b;
}

// A fresh drawer's record, transcribed from the defaults and the layout.
Bytes freshDrawerRecord(const CFont& font) {
  Bytes b;
  b.str("VIRTSNSWAVEDRAW").i32(20190809);
  b.i32(0).i32(1).i32(1);                       // autoColumns, reservedA, displayMode
  b.u32(0xFFFFFF).u32(0xFFFFFF).u32(0).i32(0);  // colours, reservedB
  // The widths matter as much as the values: thirteen 32-bit numbers here, then twelve 64-bit
  // ones. A field stored with another width shifts everything after it and the comparison fails.
  for (int v : {1, 300, 0, 0, 1, 0, 0, 1, 1, 1, 0, 1, 0}) b.i32(v);
  for (INT64 v : {0, 0, 0, 40, 40, 20, 100, 6, 20, 40, 20, 300}) b.i64(v);
  b.f64(1.0).i64(0);
  for (int v : {0, 1, 30, 1, 10, 10, 0, 0, 0, 0, 0, 0}) b.i32(v);
  struct Pen {
    uint32_t colour, style;
    int width;
  };
  // Colours are COLORREF values with red in the low byte, so 0x0000FF is red and 0xFF0000 is blue.
  // The order is that of the archive: the eleventh entry, the one with style 2 (PS_DOT), is read
  // back as penGridMinor.
  const Pen pens[14] = {{0x00FF00, 0, 1}, {0xFF0000, 0, 1}, {0x00FF7D, 0, 1}, {0x00FFFF, 0, 1}, {0xFF007D, 0, 1},
                        {0xFF00FF, 0, 1}, {0x0000FF, 0, 3}, {0x000000, 0, 1}, {0x8515C7, 0, 1}, {0x2C7DFF, 0, 1},
                        {0xF87450, 2, 1}, {0xF87428, 0, 1}, {0x0000FF, 0, 1}, {0x1414FF, 0, 1}};
  // Each pen takes 16 bytes, so the fourteen pens fill 224 bytes before the font record.
  for (const Pen& p : pens) b.u32(p.colour).u32(p.style).i32(p.width).i32(0);
  return b.append(fontRecord(font));
}

TEST(DrawVirtSnsWave, FreshDrawerBytesAndRoundTrip) {
  CDrawVirtSnsWaveqv d;
  LOGFONT f;
  ASSERT_TRUE(d.font.GetLogFont(&f));
  EXPECT_EQ(CString(f.lfFaceName), CString("Arial"));
  // The font part is taken from the drawer's own font, so of the font only the face name is pinned
  // to a fixed value, by the check above.
  const Bytes expected = freshDrawerRecord(d.font);
  EXPECT_EQ(storeWith([&](CArchive& ar) { return d.serializeqv(ar); }), expected.b);

  CDrawVirtSnsWaveqv back;
  // These members are moved away from their defaults first. Otherwise the checks after the load
  // would pass even if the load had left them alone.
  back.penWave.CreatePen(PS_DOT, 5, 0x123456);
  back.columnCount = 6;
  back.maxShownWaves = 9;
  // Starts at 1 so that the later check for 0 holds only if loadWith reports that no byte of the
  // record was left unread.
  ULONGLONG left = 1;
  ASSERT_EQ(loadWith(expected.b, [&](CArchive& ar) { return back.serializeqv(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(back.columnCount, 1);
  EXPECT_EQ(back.maxShownWaves, 300);
  EXPECT_EQ(back.penWave.logPen().lopnColor, 0u);
  EXPECT_EQ(back.penWave.logPen().lopnWidth.x, 1);
  EXPECT_EQ(back.penGridMinor.logPen().lopnStyle, static_cast<UINT>(PS_DOT));
}

TEST(DrawVirtSnsWave, OldLayoutChangesOnlyItsFields) {
  // The nine 64-bit fields carry 1 to 9 in stored order, so two swapped fields would show up: the
  // baseline is the fifth and must read 5, the major span is the ninth and must read 9.
  const Bytes old = Bytes()
                        .str("VIRTSNSWAVEDRAW")
                        .i32(20120214)
                        .i32(5)          // reservedA
                        .i32(0)          // displayMode
                        .u32(0x111111)   // textBackColor
                        .u32(0x222222)   // textColor
                        .i64(1).i64(2).i64(3).i64(4).i64(5)  // gap, bottom, name width, top, baseline
                        .i64(6).i64(7).i64(8).i64(9)         // select x1, x2, grid step, major span
                        .i32(4)          // columnCount
                        .i32(31)         // reservedE
                        .i64(1000)       // drawBeginSample
                        .f64(2.5)        // pixelsPerSample
                        .i32(0).i32(0).i32(0);
  CDrawVirtSnsWaveqv d;
  ULONGLONG left = 1;
  ASSERT_EQ(loadWith(old.b, [&](CArchive& ar) { return d.serializeqv(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(d.reservedA, 5);
  EXPECT_EQ(d.textColor, 0x222222u);
  EXPECT_EQ(d.baseLineY, 5);
  EXPECT_EQ(d.gridMajorSpan, 9);
  EXPECT_EQ(d.columnCount, 4);
  EXPECT_EQ(d.drawBeginSample, 1000);
  EXPECT_EQ(d.pixelsPerSample, 2.5);
  EXPECT_EQ(d.centreBaseLineOnce, 0);
  EXPECT_EQ(d.backColor, 0xFFFFFFu);  // not in the old layout
  // The old record holds no pens either, so the width 3 from the constructor must survive the
  // load.
  EXPECT_EQ(d.penCurrent.logPen().lopnWidth.x, 3);
}

TEST(VirtualSensorWave2DShowFace, ArchiveWithAndWithoutDrawer) {
  CVirtualSensorWave2DShowFaceqv face;
  // Without a drawer the record ends right after the flag 0.
  const Bytes empty = Bytes().str("VIRTUALSENSORWAVE2DSHOWFACE").i32(20190809).i32(0);
  EXPECT_EQ(storeWith([&](CArchive& ar) { return face.serialize(ar); }), empty.b);

  face.drawer = new CDrawVirtSnsWaveqv;
  // A value other than the default, 20 or otherwise, shows below that the drawer's fields really
  // travel through the facade's archive.
  face.drawer->gridStep = 33;
  const Bytes drawer = Bytes(storeWith([&](CArchive& ar) { return face.drawer->serializeqv(ar); }));
  const Bytes withDrawer = Bytes().str("VIRTUALSENSORWAVE2DSHOWFACE").i32(20190809).i32(1).append(drawer);
  EXPECT_EQ(storeWith([&](CArchive& ar) { return face.serialize(ar); }), withDrawer.b);

  CVirtualSensorWave2DShowFaceqv back;
  ASSERT_EQ(loadWith(withDrawer.b, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  ASSERT_NE(back.drawer, nullptr);
  EXPECT_EQ(back.drawer->gridStep, 33);
  // Loads into the facade that still holds a drawer from the load above: a record with flag 0 must
  // drop it, not merely leave it in place.
  ASSERT_EQ(loadWith(empty.b, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  EXPECT_EQ(back.drawer, nullptr);
  // A facade never shown has no viewer to hand the statistics facade to.
  EXPECT_EQ(back.setVirtualSensorAnalysis(nullptr, 1), 0);
}

TEST(VirtualSensorWave2DShowFace, Refusals) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;
  };
  // Each record is correct up to the field under test and ends there. The last two need a valid
  // facade header with flag 1, or the load would never reach the drawer's tag and version.
  const Case cases[] = {
      {"facade tag", Bytes().str("VIRTUALSENSORWAVE2DSHOWFACEX").i32(20190809), "Virtual sensor wave show-face is corrupted or wrong!"},
      {"facade version", Bytes().str("VIRTUALSENSORWAVE2DSHOWFACE").i32(20120214),
       "Virtual sensor wave show-face is corrupted or wrong!!!?"},
      {"drawer tag one longer",
       Bytes().str("VIRTUALSENSORWAVE2DSHOWFACE").i32(20190809).i32(1).str("VIRTSNSWAVEDRAWX").i32(20190809),
       "Virtual sensor wave show-face is corrupted or wrong!!!?"},
      {"drawer version", Bytes().str("VIRTUALSENSORWAVE2DSHOWFACE").i32(20190809).i32(1).str("VIRTSNSWAVEDRAW").i32(20150101),
       "Virtual sensor wave show-face is corrupted or wrong!!!?"},
  };
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    CVirtualSensorWave2DShowFaceqv face;
    EXPECT_EQ(loadWith(c.bytes.b, [&](CArchive& ar) { return face.serialize(ar); }), 0) << c.what;
    // Only the last box is compared, because a refused drawer raises two: its own message and then
    // the facade's.
    EXPECT_EQ(boxes.last(), CString(c.message)) << c.what;
  }
  // The drawer's own messages come first.
  MessageBoxRecorder boxes;
  CVirtualSensorWave2DShowFaceqv face;
  loadWith(cases[2].bytes.b, [&](CArchive& ar) { return face.serialize(ar); });
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString("Virtual sensor wave draw file is corrupted or wrong!"));
  // The recorder keeps the two boxes of the previous load, so the drawer's message from this one
  // stands at index 2.
  loadWith(cases[3].bytes.b, [&](CArchive& ar) { return face.serialize(ar); });
  EXPECT_EQ(boxes.texts()[2], CString("Virtual wave draw file format!!?"));
}

}  // namespace
