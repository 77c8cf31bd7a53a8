// The volume archive "ANADATA": the record's bytes field by field against a fixture built from
// its layout, round trips of every stored field, the older block versions and the refusals.
#include "anatomy/analysis_data/AnaData9File.h"

#include "afx/Archive.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::MessageBoxRecorder;
using testsupport::storeWith;

namespace {

// A small volume whose every stored field holds a value of its own.
void fill(CAnaDataqv& v) {
  // The volume gets this array through setVoxels and fill never deletes it, so a caller must not
  // free it either.
  WORD* block = new WORD[6];
  // Odd indices also set bit 0x1000, giving 100, 4197, 102, 4199, 104, 4201. A store that dropped
  // the high bits or swapped neighbours would show up in the byte comparison.
  for (int i = 0; i < 6; ++i) block[i] = static_cast<WORD>(0x1000 * (i % 2) + 100 + i);
  v.setVoxels(block, 2, 3, 1);
  v.spaceX = 0.5;
  v.spaceY = 0.75;
  v.spaceZ = 1.25;
  v.planeX = 1;
  v.planeY = 2;
  v.planeZ = 0;
  v.dataWord = 7;
  v.resampleX = 1.5;
  v.resampleY = 2.5;
  v.resampleZ = 3.5;
  v.grayFactor = 4.25;
  v.grayMin = 100;
  v.grayMax = 105;
  v.dataWord2 = 9;
  v.factor4 = 6.5;
  v.sphere.setSphere(1, 2, 3, 4);
  v.sphere2.setSphere(5, 6, 7, 8);
  // The backup has to come after setVoxels and the spacing, because expectedRecord expects the
  // same sizes, words and 0.5, 0.75, 1.25 in the backup block. With no undo copy, the undo block
  // stays at zero sizes.
  v._00bkupAnaData(true);  // backup of the 2 x 3 x 1 cube; no undo copy
  v.stateWord = 11;
  v.infoWord1 = 21;
  v.infoWord2 = 22;
  v.infoWord3 = 23;
  v.tissueType = 5;
  // Texts are numbered from 1. Even those that the record leaves out get a value, so writing one
  // by mistake would lengthen the record.
  for (int k = 1; k <= CAnaData1Info::kTexts; ++k) v.text(k) = CString(("t" + std::to_string(k)).c_str());
  // Each element is 2000 plus its index, so the shuffled order in the record can be read straight
  // from the values.
  for (int i = 0; i < 8; ++i) v.dateTime[i] = static_cast<WORD>(2000 + i);  // year 2000 .. ms 2007
  v.infoValue1 = 31.5;
  v.infoValue2 = 32.5;
  v.infoValue3 = 33.5;
  // Every table has its own hundred, which makes the interleaved order in the record visible: 402
  // can only be element 2 of infoTable4.
  for (int i = 0; i < 3; ++i) {
    v.infoTable1[i] = 100 + i;
    v.infoTable2[i] = 200 + i;
    v.infoTable3[i] = 300 + i;
    v.infoTable4[i] = 400 + i;
    v.infoTable5[i] = 500 + i;
  }
  v.sliceThickness = 1.8;
  // expectedRecord repeats this exact expression, so both sides round alike and the doubles match
  // bit for bit.
  for (int i = 0; i < 6; ++i) v.orientation[i] = 0.1 * (i + 1);
  v.fiducialsMm.setNasionf(10, 20, 30);
  v.showMin2D = 101;
  v.showMax2D = 104;
  v.brightness2D = -12;
  v.contrast2D = 2.5;
  v.switchPts = 0;
  v.showFiducialPt = 0;
  v.show2DDataID = 41;
  v.listIndex = 42;
  v.show3DWord = 0;
  v.show3DDataID = 43;
  for (int i = 0; i < 3; ++i) {
    v.rendCntMove[i] = 50 + i;
    v.rendVector2[i] = 60 + i;
  }
  v.selectorViewMode = 2;
  v.mkComponents = 105;
  v.mergeModality = 1;
  v.renderModule = 3;
  v.surfaceRender = 1;
  for (int i = 0; i < 4; ++i) v.renderState[i] = 70 + i;
  v.colorBasic = 0x010203;
  v.colorMark1 = 0x040506;
  v.colorMark2 = 0x070809;
  v.colorMark3 = 0x0A0B0C;
  v.colorMark4 = 0x0D0E0F;
  v.markEColorIndex = 1234;
  v.visibleMin3D = 2;
  v.visibleMax3D = 4000;
  v.brightness3D = -7;
  v.contrast3D = 0.5;
  v.rendStepX = 2;
  v.rendStepY = 3;
  v.rendStepZ = 4;
  v.fiducialDrawSize = 2.5;
  v.material.transparency = 1;
  v.coordWord1 = 80;
  v.originKind = 3;
  // Thousands tell the matrix, tens the row and units the column. An exchange of the two matrices
  // or of rows and columns therefore changes the bytes.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      v.mtro1[i][j] = 1000 + 10 * i + j;
      v.mtro2[i][j] = 2000 + 10 * i + j;
    }
  v.mtroVector.setSphere(0.1, 0.2, 0.3, 1);
  v.dataRotation.setSphere(0.4, 0.5, 0.6, 1);
  v.fiducialsVoxel.setLeftEarf(1, 1, 0);
  v.lftPstBtmMm.setSphere(-1, -2, -3, 0);
  v.originVoxel.setSphere(1, 1.5, 0.5, 0);
}

// Nested objects are written by their own serialize, so the expected record pins down where they
// stand and how long they are, but not whether their inner layout is right. The argument is a
// non-const reference because serialize is called on the object itself.
template <class T>
Bytes recordOf(T& nested) {
  return Bytes(storeWith([&](CArchive& ar) { return nested.serialize(ar); }));
}

// Writes the texts in the order given, which need not be ascending: the information block stores
// 38 before 37.
Bytes texts(const CAnaDataqv& v, std::initializer_list<int> ks) {
  Bytes b;
  for (int k : ks) b.str(v.text(k).toUtf16());
  return b;
}

// Both ends are included, so 11 to 31 yields 21 texts.
Bytes textRange(const CAnaDataqv& v, int first, int last) {
  Bytes b;
  for (int k = first; k <= last; ++k) b.str(v.text(k).toUtf16());
  return b;
}

// The record of fill()'s volume, transcribed from the layout table by table.
Bytes expectedRecord(CAnaDataqv& v) {
  Bytes b;
  // The value after the version is stateWord, 11 in fill. Version 20110222 lacks it, which
  // OlderBlockVersions relies on.
  b.str("ANADATA").i32(20110621).i32(11);
  // Voxel block: sizes Y, X, Z.
  b.i64(3).i64(2).i64(1).f64s({0.5, 0.75, 1.25}).i32(1);
  for (int i = 0; i < 6; ++i) b.u16(static_cast<uint16_t>(0x1000 * (i % 2) + 100 + i));
  b.i64(1).i64(2).i64(0).i32(7).f64s({1.5, 2.5, 3.5, 4.25}).i64(100).i64(105).i32(9).f64(6.5);
  b.append(recordOf(v.sphere)).append(recordOf(v.sphere2));
  // Backup block: sizes X, Y, Z.
  b.i64(2).i64(3).i64(1).f64s({0.5, 0.75, 1.25}).i32(1);
  // The words keep the same order as in the voxel block, although this block names its sizes X, Y,
  // Z and the other Y, X, Z.
  for (int i = 0; i < 6; ++i) b.u16(static_cast<uint16_t>(0x1000 * (i % 2) + 100 + i));
  // Taken from the volume itself, since fill sets no backup fiducials of its own and changes the
  // current ones after the backup.
  b.append(recordOf(v.bkFiducials));
  // Undo block: empty.
  b.i64(0).i64(0).i64(0).f64s({0, 0, 0}).i32(0).append(recordOf(v.udFiducials));
  // Information block.
  b.u32(21).u32(22).u32(23).u32(5).append(texts(v, {1, 2, 3}));
  // The parts are not stored in array order. With fill's values the record holds 2003, 2002, 2004,
  // 2007, 2005, 2001, 2006, 2000.
  for (int part : {3, 2, 4, 7, 5, 1, 6, 0}) b.u16(static_cast<uint16_t>(2000 + part));
  // Text 7 is skipped here, 32 to 36 after the long range, and 71 on the next line. Of texts 1 to
  // 80 that leaves 73 in the record.
  b.append(texts(v, {4, 5, 6, 8, 9, 10})).f64(31.5).append(textRange(v, 11, 31)).append(texts(v, {38, 37, 79, 80}));
  b.f64(1.8).append(textRange(v, 39, 70)).append(texts(v, {72})).f64s({32.5, 33.5}).append(textRange(v, 73, 78));
  // The tables are interleaved by element in the order 1, 4, 5, 2, 3, so the first five numbers
  // are 100, 400, 500, 200, 300.
  for (int i = 0; i < 3; ++i) b.i32(100 + i).i32(400 + i).i32(500 + i).i32(200 + i).i32(300 + i);
  for (int i = 0; i < 6; ++i) b.f64(0.1 * (i + 1));
  // The millimetre fiducials are stored twice: here and again in the coordinates block after the
  // voxel fiducials.
  b.append(recordOf(v.fiducialsMm));
  // 2D display block.
  b.i64(101).i64(104).i64(-12).f64(2.5).i32(0).i32(0).i32(41).i32(42);
  // 3D display block.
  b.i32(0).i32(43);
  // One element of each vector in turn: 50, 60, 51, 61, 52, 62.
  for (int i = 0; i < 3; ++i) b.f64(50 + i).f64(60 + i);
  b.i32(2).i32(105).i32(1).i32(3).i32(1).i32(70).i32(71).i32(72).i32(73);
  b.u32(0x010203).u32(0x040506).u32(0x070809).u32(0x0A0B0C).u32(0x0D0E0F).u16(1234);
  b.i64(2).i64(4000).i64(-7).f64(0.5).i64(2).i64(3).i64(4).f64(2.5);
  b.append(recordOf(v.material)).append(recordOf(v.rawVtxNmls));
  // Coordinates block.
  b.i32(80).i32(3);
  // The matrices alternate element by element, starting 1000, 2000, 1001, 2001, instead of
  // following one another whole.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) b.f64(1000 + 10 * i + j).f64(2000 + 10 * i + j);
  b.append(recordOf(v.mtroVector)).append(recordOf(v.dataRotation));
  b.append(recordOf(v.fiducialsVoxel)).append(recordOf(v.fiducialsMm));
  b.append(recordOf(v.lftPstBtmMm)).append(recordOf(v.originVoxel));
  return b;
}

TEST(AnaData9File, RecordBytesFollowTheLayout) {
  CAnaDataqv v;
  fill(v);
  const std::vector<BYTE> bytes = storeWith([&](CArchive& ar) { return v.serializeCAnaDataqvx(ar); });
  const Bytes expected = expectedRecord(v);
  // A wrong length ends the test here, since one missing field would shift everything behind it
  // and make the byte comparison hard to read.
  ASSERT_EQ(bytes.size(), expected.b.size());
  EXPECT_EQ(bytes, expected.b);
  // The head as the bytes that stored files of this kind begin with.
  const std::vector<BYTE> head = {0xFF, 0xFE, 0xFF, 0x07, 0x41, 0, 0x4E, 0, 0x41, 0, 0x44, 0, 0x41, 0,
                                  0x54, 0,    0x41, 0,    0x1D, 0xDD, 0x32, 0x01};
  // These literal bytes do not pass through the Bytes helper, so a mistake shared by the helper
  // and the archive code would still be noticed.
  EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 22), head);
}

TEST(AnaData9File, RoundTripRestoresEveryStoredField) {
  CAnaDataqv v;
  fill(v);
  const std::vector<BYTE> bytes = storeWith([&](CArchive& ar) { return v.serializeCAnaDataqvx(ar); });
  CAnaDataqv w;
  // Set before loading to show that the reader leaves a text that is not stored alone, neither
  // clearing it nor taking the source's "t7".
  w.text(7) = CString("seven stays");
  // Starts at a value other than the expected 0, so the check below proves that loadWith reported
  // the remaining bytes.
  ULONGLONG left = 1;
  ASSERT_EQ(loadWith(bytes, [&](CArchive& ar) { return w.serializeCAnaDataqvx(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(w.dimX, 2);
  EXPECT_EQ(w.dimY, 3);
  EXPECT_EQ(w.dimZ, 1);
  // Must hold before the loop below reads through the voxel pointer.
  ASSERT_TRUE(w.hasAnaData());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(w.voxels[i], v.voxels[i]);
  EXPECT_TRUE(w._00hasBackupData());
  EXPECT_FALSE(w._11hasUdAnaData());
  EXPECT_EQ(w.bkVoxels[5], v.voxels[5]);
  EXPECT_EQ(w.stateWord, 11);
  EXPECT_EQ(w.text(1), CString("t1"));
  EXPECT_EQ(w.text(80), CString("t80"));
  EXPECT_EQ(w.text(38), CString("t38"));
  EXPECT_EQ(w.text(7), CString("seven stays"));  // texts 7, 32-36 and 71 are not stored
  EXPECT_TRUE(w.text(32).IsEmpty());
  EXPECT_TRUE(w.text(71).IsEmpty());
  for (int i = 0; i < 8; ++i) EXPECT_EQ(w.dateTime[i], 2000 + i);
  EXPECT_EQ(w.infoTable4[2], 402);
  EXPECT_EQ(w.orientation[5], v.orientation[5]);
  EXPECT_EQ(w.sliceThickness, 1.8);
  EXPECT_EQ(w.brightness2D, -12);
  EXPECT_EQ(w.listIndex, 42);
  EXPECT_EQ(w.renderState[3], 73);
  EXPECT_EQ(w.markEColorIndex, 1234);
  EXPECT_EQ(w.colorMark4, 0x0D0E0Fu);
  EXPECT_EQ(w.rendStepZ, 4);
  EXPECT_EQ(w.material.transparency, 1);
  // 2032 is 2000 + 10 * 3 + 2. A transposed matrix would give 2023 and the other matrix 1032.
  EXPECT_EQ(w.mtro2[3][2], 2032);
  EXPECT_EQ(w.originKind, 3);
  EXPECT_EQ(w.originVoxel.centreY, 1.5);
  EXPECT_EQ(w.sphere2.radius, 8);
  EXPECT_TRUE(w.fiducialsVoxel.fidPt[CFiducial::kLeft].isSet);
  EXPECT_EQ(w.fiducialsMm.fidPt[CFiducial::kNasion].posXYZ[2], 30);
  // Writing what was read gives the same bytes.
  EXPECT_EQ(storeWith([&](CArchive& ar) { return w.serializeCAnaDataqvx(ar); }), bytes);
}

TEST(AnaData9File, VolumeWithoutVoxelsKeepsItsSizes) {
  CAnaDataqv v;
  v.dimX = 4;
  v.dimY = 5;
  v.dimZ = 6;
  const std::vector<BYTE> bytes = storeWith([&](CArchive& ar) { return v.serializeCAnaDataqvx(ar); });
  // The 0 after the spacing says that no voxel words follow, so the last value here is already
  // planeX. The sizes are still written, and the spacing of a fresh volume is 1.
  const Bytes head = Bytes().str("ANADATA").i32(20110621).i32(0).i64(5).i64(4).i64(6).f64s({1, 1, 1}).i32(0).i64(0);
  EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + head.b.size()), head.b);
  CAnaDataqv w;
  ASSERT_EQ(loadWith(bytes, [&](CArchive& ar) { return w.serializeCAnaDataqvx(ar); }), 1);
  EXPECT_FALSE(w.hasAnaData());
  EXPECT_EQ(w.dimX, 4);
  EXPECT_EQ(w.dimZ, 6);
}

TEST(AnaData9File, OlderBlockVersions) {
  CAnaDataqv v;
  fill(v);
  const Bytes current = Bytes(storeWith([&](CArchive& ar) { return v.serializeCAnaDataqvx(ar); }));
  // Only the length matters, so the version can be any number of the same width.
  const size_t headSize = Bytes().str("ANADATA").i32(0).b.size();
  // 20110222: the current body without stateWord.
  Bytes older = Bytes().str("ANADATA").i32(20110222);
  // Skips the old head and the four bytes of stateWord, then takes the rest of the current record
  // unchanged.
  older.raw(current.b.data() + headSize + 4, current.b.size() - headSize - 4);
  CAnaDataqv w;
  ULONGLONG left = 1;
  ASSERT_EQ(loadWith(older.b, [&](CArchive& ar) { return w.serializeCAnaDataqvx(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(w.stateWord, 0);
  EXPECT_TRUE(w._00hasBackupData());

  // 20101214: no backup or undo blocks, and the two 3D words again after the coordinates.
  auto block = [&](int (CAnaData9File::*op)(CArchive&)) {
    // Stores one block of v through a member pointer into an archive of its own, so that an older
    // record can be put together from blocks.
    return Bytes(storeWith([&](CArchive& ar) { return (v.*op)(ar); }));
  };
  Bytes v2010 = Bytes().str("ANADATA").i32(20101214);
  v2010.append(block(&CAnaData9File::_00serializeAnaData))
      .append(block(&CAnaData9File::_01serializeAnaDataInfo))
      .append(block(&CAnaData9File::_02serializeAnaData2DShow))
      .append(block(&CAnaData9File::_03serializeAnaData3DShow))
      .append(block(&CAnaData9File::_04serializeAnaData4Coordinates))
      .i32(1)
      .i32(99);
  CAnaDataqv u;
  ASSERT_EQ(loadWith(v2010.b, [&](CArchive& ar) { return u.serializeCAnaDataqvx(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(u.show3DWord, 1);  // the words after the coordinates win over the 3D block's
  EXPECT_EQ(u.show3DDataID, 99);
  // The last numbered text arriving intact shows that the information block was read in step,
  // although no backup or undo block came before it.
  EXPECT_EQ(u.text(80), CString("t80"));
  EXPECT_EQ(u.originVoxel.centreY, 1.5);

  // 20021002: an empty body; the reader stops right after the version.
  const Bytes empty = Bytes().str("ANADATA").i32(20021002).i32(77);
  CAnaDataqv e;
  ASSERT_EQ(loadWith(empty.b, [&](CArchive& ar) { return e.serializeCAnaDataqvx(ar); }, &left), 1);
  // The four bytes are the 77 placed after the version, which the reader must not touch.
  EXPECT_EQ(left, 4u);
}

TEST(AnaData9File, RefusesOtherTagsVersionsAndShortData) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;
  };
  // Promises 2 * 2 * 2 = 8 voxels, while the case using it supplies two words.
  const Bytes sizes = Bytes().i64(2).i64(2).i64(2).f64s({1, 1, 1});
  // The versions tried lie next to or between accepted ones, so the reader has to match exact
  // numbers. The huge sizes multiply to 2^60 voxels, which the reader must refuse with its
  // ordinary message.
  const Case cases[] = {
      {"tag in lower case", Bytes().str("anadata").i32(20110621), "AnaData File format error"},
      {"tag with a blank", Bytes().str("ANADATA ").i32(20110621), "AnaData File format error"},
      {"version 20110626", Bytes().str("ANADATA").i32(20110626), "ANADATA:Wrong file format!"},
      {"version 20030928", Bytes().str("ANADATA").i32(20030928), "ANADATA:Wrong file format!"},
      {"fewer voxels than the sizes", Bytes().str("ANADATA").i32(20110621).i32(0).append(sizes).i32(1).u16(1).u16(2),
       "Reading AnaData Error! \n"},
      {"sizes far beyond the data",
       Bytes().str("ANADATA").i32(20110621).i32(0).i64(1 << 20).i64(1 << 20).i64(1 << 20).f64s({1, 1, 1}).i32(1),
       "Reading AnaData Error! \n"},
      {"negative size", Bytes().str("ANADATA").i32(20110621).i32(0).i64(-2).i64(2).i64(2).f64s({1, 1, 1}).i32(1),
       "Reading AnaData Error! \n"},
  };
  for (const Case& c : cases) {
    // A new recorder for each case keeps a message of an earlier case from satisfying the check.
    MessageBoxRecorder boxes;
    CAnaDataqv v;
    EXPECT_EQ(loadWith(c.bytes.b, [&](CArchive& ar) { return v.serializeCAnaDataqvx(ar); }), 0) << c.what;
    EXPECT_EQ(boxes.last(), CString(c.message)) << c.what;
    EXPECT_FALSE(v.hasAnaData()) << c.what;
  }
}

TEST(AnaData9File, BackupBlockCutShortIsRefused) {
  CAnaDataqv v;
  fill(v);
  // The head, stateWord and the voxel block, then a backup block that promises voxels.
  Bytes cut = Bytes().str("ANADATA").i32(20110621).i32(0);
  cut.append(Bytes(storeWith([&](CArchive& ar) { return v._00serializeAnaData(ar); })));
  // Promises 64 voxels and supplies a single word.
  cut.i64(4).i64(4).i64(4).f64s({1, 1, 1}).i32(1).u16(0);
  MessageBoxRecorder boxes;
  CAnaDataqv w;
  // A refused load is not rolled back: the target may already hold the blocks read before the
  // failure, as the checks below show.
  EXPECT_EQ(loadWith(cut.b, [&](CArchive& ar) { return w.serializeCAnaDataqvx(ar); }), 0);
  EXPECT_EQ(boxes.last(), CString("Reading bk AnaData Error! \n"));
  EXPECT_TRUE(w.hasAnaData());  // the block read before stays
  EXPECT_FALSE(w._00hasBackupData());
}

}  // namespace
