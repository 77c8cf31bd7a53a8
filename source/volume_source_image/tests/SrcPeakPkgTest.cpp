// The source peak package: sizing, reset names, copies and its record "SRC_PEAKS".
#include "source/volume_source_image/SrcPeakPkg.h"

#include "source/volume_source_image/tests/SourceImageFixture.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using srcimgtest::Bytes;

TEST(SrcPeakPkg, SizesResetsAndKeepsRecordsOfTheSameSize) {
  CSrcPeakPkgqv k;
  EXPECT_EQ(k.hasSrcPeaks(), 0);
  EXPECT_EQ(k.checkInitPeaks(0, 3), 0);
  ASSERT_EQ(k.checkInitPeaks(3, 5), 1);
  ASSERT_EQ(k.resetPeaks(), 1);
  EXPECT_EQ(k.records[2][4].name, CString("VxlID:2 Peak:4"));
  k.records[1][1].value = 8.0;
  ASSERT_EQ(k.checkInitPeaks(3, 5), 1);
  EXPECT_EQ(k.records[1][1].value, 8.0) << "same sizes keep the records";
  ASSERT_EQ(k.checkInitPeaks(2, 5), 1);
  EXPECT_EQ(k.records[1][1].value, 0.0);
  EXPECT_EQ(k.itemTotal, 2);
}

TEST(SrcPeakPkg, ACopyKeepsTheTargetsSliceRange) {
  CSrcPeakPkgqv a, b;
  a.checkInitPeaks(1, 2);
  a.resetPeaks();
  a.records[0][1].name = "p";
  a.sliceFrom = 3;
  a.sliceTo = 4;
  a.mergeRadius = 2.0;
  b.sliceTo = 9;
  b = a;
  EXPECT_EQ(b.records[0][1].name, CString("p"));
  EXPECT_EQ(b.mergeRadius, 2.0);
  EXPECT_EQ(b.sliceFrom, 0);
  EXPECT_EQ(b.sliceTo, 9);
}

TEST(SrcPeakPkg, TheRecordWithAndWithoutPeaks) {
  testsupport::MessageBoxRecorder boxes;
  CSrcPeakPkgqv k;
  k.checkInitPeaks(2, 1);
  k.resetPeaks();
  k.records[1][0].flag = 1;
  k.records[1][0].latency = 12.5;
  k.peakCurrent = 0;
  k.itemCurrent = 1;
  int result = 0;
  const auto bytes = testsupport::storeWith([&](CArchive& ar) { return k.serialize(ar); }, &result);
  ASSERT_EQ(result, 1);
  EXPECT_EQ(bytes, srcimgtest::peakBytes(k).b);
  CSrcPeakPkgqv read;
  ASSERT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return read.serialize(ar); }), 1);
  EXPECT_EQ(srcimgtest::peakBytes(read).b, bytes);
  // Without records the counts stay and no records exist.
  const Bytes none = Bytes().str("SRC_PEAKS").i32(20140117).i64(3).i64(1).i64(4).i64(2).i32(0)
                         .i32(2).f64(2.0).i32(0).i32(0).f64(10.0).i64(0).i64(0);
  CSrcPeakPkgqv empty;
  ASSERT_EQ(testsupport::loadWith(none.b, [&](CArchive& ar) { return empty.serialize(ar); }), 1);
  EXPECT_EQ(empty.itemTotal, 3);
  EXPECT_EQ(empty.peakTotal, 4);
  EXPECT_EQ(empty.hasSrcPeaks(), 0);
  struct Case {
    Bytes bytes;
    const char* message;
  } refused[] = {
      {Bytes().str("SRC_PEAKX").i32(20140117), "Source Imaging File format error"},
      {Bytes().str("SRC_PEAKS").i32(20140118), "CSrcPeakPkg09File: Wrong file format!"},
  };
  for (const Case& c : refused) {
    boxes.clear();
    CSrcPeakPkgqv r;
    EXPECT_EQ(testsupport::loadWith(c.bytes.b, [&](CArchive& ar) { return r.serialize(ar); }), 0);
    EXPECT_EQ(boxes.last(), CString(c.message));
  }
}
