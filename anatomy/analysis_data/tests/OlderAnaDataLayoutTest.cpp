// The volume records of 2003 and 2004: byte fixtures transcribed from each layout, read field by
// field, with the fields a layout lacks left as they were.
#include "anatomy/analysis_data/AnaData9File.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::MessageBoxRecorder;
using testsupport::storeWith;

namespace {

// Each text carries its own index, for example t(75) is "v75", so a text read into the wrong field
// shows up by its content.
std::u16string t(int k) { return u"v" + CString(std::to_string(k).c_str()).toUtf16(); }

// The voxel head: sizes Z, Y, X of 1 x 2 x 3, spacing, slices, two-plus-four words, display.
Bytes head() {
  // The sizes are stored Z first, so 3, 2, 1 gives dimX 1 and dimZ 3. Spacing and slices run the
  // other way: 1.5 and 2 stand last and belong to Z.
  Bytes b;
  b.i64(3).i64(2).i64(1).f64s({0.5, 0.75, 1.5}).i64(0).i64(1).i64(2).i32(1);
  // Six words match 1 x 2 x 3. With any other number the reader would take the following display
  // fields from the wrong place.
  for (WORD w : {1, 2, 3, 0x1004, 5, 6}) b.u16(w);
  b.i32(7).u32(103).i64(-40).u32(0x11).u32(0x22).u32(0x33).u32(0x44).i64(10).i64(900).i64(20).i64(800);
  return b;
}

// The texts stand in the layout's own order, not by index: after the name and the tissue type 9
// comes text 8 and the last is text 75.
Bytes nameTexts() {
  Bytes b;
  b.str(u"name").u32(9);
  for (int k : {8, 5, 4, 6, 27, 15, 17, 21, 22, 25, 26, 30, 23, 76, 75}) b.str(t(k));
  return b;
}

Bytes visible() { return Bytes().i64(5).i64(4000).i32(3); }

// The flag adds a single 16-bit field in the middle of the record. A reader that expects it
// wrongly, or misses it, is two bytes off for everything from text 75 on.
Bytes information(bool markIndex) {
  Bytes b;
  b.u32(41).u32(42).u32(43).u32(12).str(u"name").str(t(2)).str(t(3));
  // The stored order is not that of dateTime: day 15 goes to dateTime[3], day of week 3 to [2],
  // 250 to [7] and the year 2003, stored last, to [0].
  for (WORD w : {15, 3, 10, 250, 30, 6, 45, 2003}) b.u16(w);  // day .. year
  auto texts = [&](std::initializer_list<int> ks) {
    for (int k : ks) b.str(t(k));
  };
  texts({15, 16, 17, 18, 19, 20, 4, 5, 6, 8, 9, 10});
  b.f64(2.5);
  texts({11, 12, 13, 14, 50, 21, 22, 23, 24, 25, 26, 27, 28, 30, 31, 38, 37, 79, 80});
  b.f64(1.2);
  texts({39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 52, 53, 54, 55, 56, 57, 60, 58, 59, 61, 62, 63, 64, 65, 66,
         32, 70, 36, 33, 34, 35});
  if (markIndex) b.u16(1500);
  texts({75, 76, 77, 78});
  // The tables are interleaved, one entry of each per step, and not in numeric order. For i = 2
  // the second value, 402, is infoTable4[2]; for i = 0 the last, 300, is infoTable3[0].
  for (int i = 0; i < 3; ++i) b.i32(100 + i).i32(400 + i).i32(500 + i).i32(200 + i).i32(300 + i);
  b.f64s({1, 0, 0, 0, 0, -1});
  return b;
}

Bytes record(INT32 version, const Bytes& body) { return Bytes().str("ANADATA").i32(version).append(body); }

int load(CAnaDataqv& v, const Bytes& b) {
  return loadWith(b.b, [&](CArchive& ar) { return v.serializeCAnaDataqvx(ar); });
}

void expectHead(const CAnaDataqv& v) {
  EXPECT_EQ(v.dimX, 1);
  EXPECT_EQ(v.dimY, 2);
  EXPECT_EQ(v.dimZ, 3);
  EXPECT_EQ(v.spaceZ, 1.5);
  EXPECT_EQ(v.planeZ, 2);
  ASSERT_TRUE(v.hasAnaData());
  // 0x1004 needs more than twelve bits, so a reader that masks the voxels to 12 bits would return
  // 4 here.
  EXPECT_EQ(v.voxels[3], 0x1004);
  EXPECT_EQ(v.renderState[2], 7);
  EXPECT_EQ(v.mkComponents, 103);
  EXPECT_EQ(v.brightness2D, -40);
  EXPECT_EQ(v.colorMark2, 0x33u);
  EXPECT_EQ(v.colorMark4, 0x44u);
  EXPECT_EQ(v.grayMax, 900);
  EXPECT_EQ(v.showMin2D, 20);
  EXPECT_EQ(v.showMax2D, 800);
}

TEST(OlderAnaDataLayout, FirstLayoutsKeepWhatTheyLack) {
  CAnaDataqv a;
  // The presets stand for fields this layout does not carry. They must survive the load, so a
  // reader may not reset the volume first.
  a.colorMark3 = 0x99;
  a.visibleMax3D = 1234;
  a.text(2) = "kept";
  a.dateTime[0] = 1999;
  ASSERT_EQ(load(a, record(20030630, head().append(nameTexts()))), 1);
  expectHead(a);
  EXPECT_EQ(a.name.toUtf8(), "name");
  EXPECT_EQ(a.tissueType, 9u);
  EXPECT_EQ(a.text(75).toUtf16(), t(75));
  EXPECT_EQ(a.text(8).toUtf16(), t(8));
  EXPECT_EQ(a.colorMark3, 0x99u);
  EXPECT_EQ(a.visibleMax3D, 1234);
  EXPECT_EQ(a.dataWord, 1);
  EXPECT_EQ(a.text(2).toUtf8(), "kept");
  EXPECT_EQ(a.dateTime[0], 1999);

  CAnaDataqv b;
  ASSERT_EQ(load(b, record(20030722, head().append(visible()).append(nameTexts()))), 1);
  EXPECT_EQ(b.visibleMin3D, 5);
  EXPECT_EQ(b.visibleMax3D, 4000);
  EXPECT_EQ(b.dataWord, 3);
  EXPECT_EQ(b.text(23).toUtf16(), t(23));

  // Layout C reads some fields twice: the second value wins.
  CAnaDataqv c;
  // Tissue type 9 becomes 14, and texts 27, 30 and 23 lose their first values. Text 76 is not
  // repeated and keeps the one from the first pass.
  Bytes tail = Bytes().u32(14).str(u"two").u32(2).u32(3).str(u"27b").str(u"30b").str(u"23b");
  ASSERT_EQ(load(c, record(20030801, head().append(visible()).append(nameTexts()).append(tail))), 1);
  EXPECT_EQ(c.tissueType, 14u);
  EXPECT_EQ(c.text(2).toUtf8(), "two");
  EXPECT_EQ(c.infoWord3, 3u);
  EXPECT_EQ(c.text(27).toUtf8(), "27b");
  EXPECT_EQ(c.text(30).toUtf8(), "30b");
  EXPECT_EQ(c.text(23).toUtf8(), "23b");
  EXPECT_EQ(c.text(76).toUtf16(), t(76));
}

void expectInformation(const CAnaDataqv& v) {
  EXPECT_EQ(v.infoWord1, 41u);
  EXPECT_EQ(v.tissueType, 12u);
  EXPECT_EQ(v.text(3).toUtf16(), t(3));
  EXPECT_EQ(v.dateTime[3], 15);  // day
  EXPECT_EQ(v.dateTime[2], 3);   // day of week
  EXPECT_EQ(v.dateTime[7], 250);
  EXPECT_EQ(v.dateTime[0], 2003);
  EXPECT_EQ(v.infoValue1, 2.5);
  EXPECT_EQ(v.sliceThickness, 1.2);
  int wrong = 0;
  for (int k = 1; k <= CAnaData1Info::kTexts; ++k) {
    // The excluded indices are those that information() does not write. Some of them, such as 51
    // and 74, arrive with the later extensions and are checked there.
    const bool stored = !(k == 1 || k == 7 || k == 29 || k == 51 || (k >= 67 && k <= 69) || (k >= 71 && k <= 74));
    if (stored && v.text(k).toUtf16() != t(k)) {
      ++wrong;
      ADD_FAILURE() << "text " << k;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(v.infoTable4[2], 402);
  EXPECT_EQ(v.infoTable3[0], 300);
  EXPECT_EQ(v.orientation[5], -1);
}

TEST(OlderAnaDataLayout, InformationLayoutsAndTheirExtensions) {
  CAnaDataqv d;
  d.markEColorIndex = 7;
  ASSERT_EQ(load(d, record(20030902, head().append(visible()).append(information(false)))), 1);
  expectHead(d);
  expectInformation(d);
  EXPECT_EQ(d.markEColorIndex, 7);

  CAnaDataqv e;
  ASSERT_EQ(load(e, record(20030926, head().append(visible()).append(information(true)))), 1);
  expectInformation(e);
  EXPECT_EQ(e.markEColorIndex, 1500);

  CFiducialqv mm;
  mm.setNasionf(10, 20, 30);
  const Bytes fid(storeWith([&](CArchive& ar) { return mm.serialize(ar); }));
  CAnaDataqv e2;
  ASSERT_EQ(load(e2, record(20040117, head().append(visible()).append(information(true)).append(fid))), 1);
  EXPECT_TRUE(e2.fiducialsMm.fidPt[CFiducial::kNasion].isSet);

  Bytes f = head().append(visible()).append(information(true)).append(fid);
  for (int k : {67, 68, 69, 29, 72, 51, 73, 74}) f.str(t(k));
  f.f64(3.5).f64(4.5);
  CAnaDataqv g;
  // The three display values are appended to a copy, because the builder calls change the object
  // they are made on and f is used again below without them.
  ASSERT_EQ(load(g, record(20040201, Bytes(f).f64(2.25).i64(128).f64(0.75))), 1);
  expectInformation(g);
  EXPECT_EQ(g.text(51).toUtf16(), t(51));
  EXPECT_EQ(g.text(74).toUtf16(), t(74));
  EXPECT_EQ(g.infoValue3, 4.5);
  EXPECT_EQ(g.contrast2D, 2.25);
  EXPECT_EQ(g.brightness3D, 128);
  EXPECT_EQ(g.contrast3D, 0.75);
  EXPECT_TRUE(g.fiducialsMm.fidPt[CFiducial::kNasion].isSet);

  // 20040126 stops before the three display values.
  CAnaDataqv h;
  ULONGLONG left = 1;
  ASSERT_EQ(loadWith(record(20040126, f).b, [&](CArchive& ar) { return h.serializeCAnaDataqvx(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  // 3.0 is the value the volume had before loading, as this layout carries no contrast.
  EXPECT_EQ(h.contrast2D, 3.0);
}

TEST(OlderAnaDataLayout, ShortOrImpossibleVoxelPartsAreRefused) {
  // Sizes that promise more words than the record holds.
  Bytes big;
  // The product is 2^60 words, or 2^61 bytes, which still fits in 64 bits. An overflow check alone
  // would let it pass, so the sizes have to be measured against the data that is left.
  big.i64(1 << 20).i64(1 << 20).i64(1 << 20).f64s({1, 1, 1}).i64(0).i64(0).i64(0).i32(1).u16(1);
  for (INT32 version : {20030630, 20030902, 20040201}) {
    MessageBoxRecorder boxes;
    CAnaDataqv v;
    EXPECT_EQ(load(v, record(version, big)), 0) << version;
    EXPECT_EQ(boxes.last(), CString("Reading AnaData Error! \n")) << version;
    EXPECT_FALSE(v.hasAnaData());
  }
  // A composite whose first part fails reads no point record after it.
  MessageBoxRecorder boxes;
  CAnaDataqv v;
  EXPECT_EQ(load(v, record(20040117, big)), 0);
  // These versions are refused before any field is read: the body is empty, and the message is
  // about the format rather than a reading error.
  for (INT32 version : {20030928, 20110626, 20120101}) {
    EXPECT_EQ(load(v, record(version, Bytes())), 0);
    EXPECT_EQ(boxes.last(), CString("ANADATA:Wrong file format!"));
  }
}

TEST(OlderAnaDataLayout, EveryDamagedCopyIsReadOrRefusedWithinItsSize) {
  CFiducialqv mm;
  mm.setNasionf(10, 20, 30);
  const Bytes fid(storeWith([&](CArchive& ar) { return mm.serialize(ar); }));
  Bytes f = head().append(visible()).append(information(true)).append(fid);
  for (int k : {67, 68, 69, 29, 72, 51, 73, 74}) f.str(t(k));
  f.f64(3.5).f64(4.5).f64(2.25).i64(128).f64(0.75);
  for (const Bytes& good : {record(20040201, f), record(20030801, head().append(visible()).append(nameTexts()))}) {
    const size_t allowed = 16 * good.b.size() + (1 << 20);
    const testsupport::SystematicMutants mutants(good.b);
    for (size_t i = 0; i < mutants.size(); ++i) {
      const testsupport::Mutant m = mutants[i];
      MessageBoxRecorder boxes;
      CAnaDataqv v;
      testsupport::LargestAllocation largest;
      int result = 0;
      try {
        result = load(v, Bytes(m.bytes));
      } catch (const CArchiveException&) {
        result = 0;  // cut short: the caller's archive reports the end of the data
      }
      ASSERT_LE(largest.bytes(), allowed) << m.what;
      ASSERT_TRUE(result == 0 || result == 1) << m.what;
      // A copy accepted with voxels must still describe 6 words, as the fixture does with 1 x 2 x
      // 3. Any other product would make the fields behind the voxels start at the wrong byte.
      if (result == 1 && v.voxels) ASSERT_EQ(v.voxelCount(v.dimX, v.dimY, v.dimZ), 6) << m.what;
    }
  }
}

}  // namespace
