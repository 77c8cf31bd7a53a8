// The source peak package: sizing, reset names, copies and its record "SRC_PEAKS".
#include "source/volume_source_image/SrcPeakPkg.h"

#include "source/volume_source_image/tests/SourceImageFixture.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using srcimgtest::Bytes;

// checkInitPeaks may be called again at any time, but only an unchanged size keeps the contents.
TEST(SrcPeakPkg, SizesResetsAndKeepsRecordsOfTheSameSize) {
  CSrcPeakPkgqv k;
  EXPECT_EQ(k.hasSrcPeaks(), 0);
  EXPECT_EQ(k.checkInitPeaks(0, 3), 0);
  ASSERT_EQ(k.checkInitPeaks(3, 5), 1);
  ASSERT_EQ(k.resetPeaks(), 1);
  // Reset names count from 0, so the last peak of 3 x 5 is item 2, peak 4.
  EXPECT_EQ(k.records[2][4].name, CString("VxlID:2 Peak:4"));
  k.records[1][1].value = 8.0;
  ASSERT_EQ(k.checkInitPeaks(3, 5), 1);
  EXPECT_EQ(k.records[1][1].value, 8.0) << "same sizes keep the records";
  // Record [1][1] exists in both sizes, yet its 8.0 is gone: a new size builds fresh records and
  // carries nothing over.
  ASSERT_EQ(k.checkInitPeaks(2, 5), 1);
  EXPECT_EQ(k.records[1][1].value, 0.0);
  EXPECT_EQ(k.itemTotal, 2);
}

// Memory that runs out: only the list of items tells the user; an item's records fail quietly.
// Either way nothing is held.
TEST(SrcPeakPkg, OnlyTheFirstAllocationTellsTheUser) {
  // The failing allocation is picked by its size in bytes, so these counts serve to give the list
  // of items and the records of one item different sizes.
  constexpr int64_t kItems = 37, kPeaks = 13;
  struct Case {
    const char* name;
    size_t bytes;
    size_t boxes;
  } cases[] = {{"the items", kItems * sizeof(std::vector<SAM_PEAK>), 1},
               {"an item's records", kPeaks * sizeof(SAM_PEAK), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSrcPeakPkgqv k;
    testsupport::MessageBoxRecorder boxes;
    {
      // The inner braces end the forced failure before the checks below, which may allocate memory
      // themselves.
      testsupport::ThrowingAllocation fail(c.bytes);
      EXPECT_EQ(k.checkInitPeaks(kItems, kPeaks), 0);
      // Proves that the 0 came from the intended allocation and not from some other refusal.
      ASSERT_TRUE(fail.happened());
    }
    EXPECT_EQ(boxes.count(), c.boxes);
    if (c.boxes) {
      EXPECT_EQ(boxes.last(), CString("Initializing Source Peak error! is memory enough?"));
    }
    EXPECT_TRUE(k.records.empty());
    EXPECT_EQ(k.resetPeaks(), 0);
  }
}

// Assignment takes over the records and the merge settings but not sliceFrom and sliceTo: b keeps
// its own 0 and 9, not the 3 and 4 of a.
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
  // The expected bytes are built by the fixture, not by the class, so an error that storing and
  // loading share would still be found.
  EXPECT_EQ(bytes, srcimgtest::peakBytes(k).b);
  CSrcPeakPkgqv read;
  ASSERT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return read.serialize(ar); }), 1);
  // Building the bytes again from the loaded package compares every stored field at once, the
  // slice range included, which assignment would have left out.
  EXPECT_EQ(srcimgtest::peakBytes(read).b, bytes);
  // Without records the counts stay and no records exist.
  const Bytes none = Bytes().str("SRC_PEAKS").i32(20140117).i64(3).i64(1).i64(4).i64(2).i32(0)
                         .i32(2).f64(2.0).i32(0).i32(0).f64(10.0).i64(0).i64(0);
  // The counts 3, 1, 4 and 2 are loaded although the flag is 0. A nonzero itemTotal is thus no
  // proof of records; hasSrcPeaks has to be asked.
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
  // Tag and version are refused with different messages. The sample records end after the version,
  // so the refusal must come before any count is read.
  for (const Case& c : refused) {
    boxes.clear();
    CSrcPeakPkgqv r;
    EXPECT_EQ(testsupport::loadWith(c.bytes.b, [&](CArchive& ar) { return r.serialize(ar); }), 0);
    EXPECT_EQ(boxes.last(), CString(c.message));
  }
}

namespace {

// 3 components of 5 peaks; peak j of component i at grid (i, j, 2 j), position (j, 0, 0) mm.
CSrcPeakPkgqv threeByFive() {
  // A fixed package for the lookup tests, with every peak flagged and the merge settings left at
  // their defaults.
  CSrcPeakPkgqv k;
  k.checkInitPeaks(3, 5);
  k.resetPeaks();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 5; ++j) {
      SAM_PEAK& p = k.records[i][j];
      p.flag = 1;
      p.gridX = i;
      p.gridY = j;
      p.gridZ = 2 * j;
      p.locX = j;
      // The list number holds component and peak: 14 is peak 4 of component 1, and 2 is peak 2 of
      // component 0.
      p.listID = 10 * i + j;
    }
  return k;
}

}  // namespace

// In getPeak an index of -1 means the current one, and other values outside the range are clamped.
// Some methods also correct the stored current index, others refuse; the steps below tell them
// apart.
TEST(SrcPeakPkg, LookupsClampTheirIndexes) {
  CSrcPeakPkgqv k;
  EXPECT_EQ(k.getPeak(-1, -1), nullptr);
  // The start value 9 shows that a failed lookup still writes its output: x becomes 0.
  double x = 9, y = 9, z = 9;
  EXPECT_EQ(k.getPeakID2Location(0, 0, x, y, z), 0);
  EXPECT_EQ(x, 0.0);
  k = threeByFive();
  k.itemCurrent = 1;
  k.peakCurrent = 3;
  EXPECT_EQ(k.getPeak(-1, -1), &k.records[1][3]);
  EXPECT_EQ(k.getPeak(7, 99), &k.records[2][4]);
  // Only -1 selects the current entry; -7 and -99 are clamped to 0.
  EXPECT_EQ(k.getPeak(-7, -99), &k.records[0][0]);
  // Component 2 with the current peak 3, whose locX equals its peak number.
  ASSERT_EQ(k.getPeakID2Location(2, -1, x, y, z), 1);
  EXPECT_EQ(x, 3.0);
  EXPECT_EQ(k.setSrcPeakCurrent2ListID(2), -1) << "list number of another component";
  // The search covers the current component only; a hit returns the peak's index and makes it
  // current.
  EXPECT_EQ(k.setSrcPeakCurrent2ListID(14), 4);
  EXPECT_EQ(k.peakCurrent, 4);
  // 3 is one past the last component. The list number search and both steps refuse it and leave it
  // as it is, whereas getCurrentPeak clamps it and writes 2 back to itemCurrent.
  k.itemCurrent = 3;
  EXPECT_EQ(k.setSrcPeakCurrent2ListID(14), -1) << "a current component out of range";
  EXPECT_EQ(k.getNexSrcPeak(), nullptr);
  EXPECT_EQ(k.getPreviousSrcPeak(), nullptr);
  SAM_PEAK* current = k.getCurrentPeak();
  EXPECT_EQ(current, &k.records[2][4]);
  EXPECT_EQ(k.itemCurrent, 2);
  int64_t count = 0;
  k.itemCurrent = -4;
  EXPECT_EQ(k.getCurrentPeakArray(count), k.records[0].data());
  EXPECT_EQ(count, 5);
  EXPECT_EQ(k.itemCurrent, 0);
  CSrcPeakPkgqv none;
  // A count without records, as loading can leave it. The lookup then gives null and count 0, and
  // setSrcPeakCurrent2ListID returns 0, not -1, and sets itemTotal back to 0.
  none.itemTotal = 2;
  EXPECT_EQ(none.getCurrentPeakArray(count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(none.setSrcPeakCurrent2ListID(1), 0);
  EXPECT_EQ(none.itemTotal, 0);
}

// The two directions differ on purpose of the contract: next goes from 4 to 0, previous stays at
// 0.
TEST(SrcPeakPkg, SteppingWrapsForwardAndStopsAtTheFirst) {
  CSrcPeakPkgqv k = threeByFive();
  k.itemCurrent = 1;
  k.peakCurrent = 4;
  EXPECT_EQ(k.getNexSrcPeak(), &k.records[1][0]) << "after the last: the first";
  EXPECT_EQ(k.getNexSrcPeak(), &k.records[1][1]);
  EXPECT_EQ(k.getPreviousSrcPeak(), &k.records[1][0]);
  EXPECT_EQ(k.getPreviousSrcPeak(), &k.records[1][0]) << "before the first: the first again";
  // An index beyond the end sends the previous step to the first peak; clamping to 4 and stepping
  // back would have given 3.
  k.peakCurrent = 70;
  EXPECT_EQ(k.getPreviousSrcPeak(), &k.records[1][0]);
}

// getCorrectXYZ looks in grid units within half the merge radius, getPeakXYZ4ColorF in positions
// within the whole radius. Both want a distance strictly below the limit and consider flagged
// peaks only.
TEST(SrcPeakPkg, NearPeakLookupsUseTheMergeRadius) {
  CSrcPeakPkgqv k = threeByFive();
  k.itemCurrent = 0;
  k.peakCurrent = 2;  // grid (0, 2, 4)
  k.mergeRadius = 10.0;
  // The weights multiply the squared grid differences: one step in x with weight 24.01 gives
  // sqrt(24.01) = 4.9, below 10 / 2 = 5, while weight 25 gives exactly 5 and misses. On a miss the
  // coordinates stay as they were.
  struct Case {
    const char* what;
    int mergeAll;
    int64_t in[3];
    double w[3];
    int result;
    int64_t out[3];
  } cases[] = {
      {"weighted distance 4.9", 0, {1, 2, 4}, {24.01, 1, 1}, 1, {0, 2, 4}},
      {"weighted distance 5.0", 0, {1, 2, 4}, {25.0, 1, 1}, 0, {1, 2, 4}},
      {"only the current peak without merge all", 0, {0, 0, -3}, {1, 1, 1}, 0, {0, 0, -3}},
      {"any peak with merge all", 1, {0, 0, -3}, {1, 1, 1}, 1, {0, 0, 0}},
      {"the nearest of all peaks", 1, {0, 1, 1}, {1, 1, 1}, 1, {0, 1, 2}},
      {"equal distances keep the earlier peak", 1, {0, 0, 1}, {1, 0, 0}, 1, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    k.mergeAll = c.mergeAll;
    int64_t x = c.in[0], y = c.in[1], z = c.in[2];
    EXPECT_EQ(k.getCorrectXYZ(x, y, z, c.w[0], c.w[1], c.w[2]), c.result);
    EXPECT_EQ(x, c.out[0]);
    EXPECT_EQ(y, c.out[1]);
    EXPECT_EQ(z, c.out[2]);
  }
  // Positions use the whole radius; an unflagged peak is never found.
  k.mergeAll = 1;
  int64_t x = -1, y = -1, z = -1;
  // Peak 3 at (3, 0, 0) is sqrt(0.2² + 9²), about 9.002, away: outside half the radius but inside
  // the whole of it.
  ASSERT_EQ(k.getPeakXYZ4ColorF(3.2, 0, 9.0, x, y, z), 1);
  EXPECT_EQ(y, 3);
  EXPECT_EQ(z, 6);
  EXPECT_EQ(k.getPeakXYZ4ColorF(0, 0, 10.0, x, y, z), 0) << "10 mm is not below the radius";
  for (SAM_PEAK& p : k.records[0]) p.flag = 0;
  // The position is only 0.2 from peak 3, so nothing but the cleared flags can cause the miss.
  EXPECT_EQ(k.getPeakXYZ4ColorF(3.2, 0, 0, x, y, z), 0);
  k.records[0][2].flag = 1;
  k.mergeAll = 0;
  x = 0, y = 2, z = 4;
  EXPECT_EQ(k.getCorrectXYZ(x, y, z, 1, 1, 1), 1);
  // 5 is one past the last peak; without merge all it is refused, not clamped as in getPeak.
  k.peakCurrent = 5;
  EXPECT_EQ(k.getCorrectXYZ(x, y, z, 1, 1, 1), 0) << "a current peak out of range";
}

// The texts are compared whole, with their spaces and line ends, so the spacing of the columns is
// part of what is checked.
TEST(SrcPeakPkg, ListingsOfAllAndOfFlaggedPeaks) {
  CSrcPeakPkgqv none;
  EXPECT_EQ(none.getPeakInfoKey(), CString("No Peak data \n"));
  EXPECT_EQ(none.getPeakInfoAll(),
            CString("Item per Voxel:0 Current Item:0 Total Peaks:0 Current Peaks:0 "
                    "\nVoxelID, Peak, flag, GridID(X, Y, Z), Location(x, y, z), value, latency, name \n"
                    "No Peak data \n"
                    "\n Peak Type2, Separation2.000000 Merge Peak0 Merge all0 Merge Radius10.000000 "
                    "TimeSlices:0->0 \n"));
  CSrcPeakPkgqv k;
  k.checkInitPeaks(1, 2);
  k.resetPeaks();
  SAM_PEAK& p = k.records[0][1];
  p.flag = 1;
  p.gridX = 1;
  p.gridY = 2;
  p.gridZ = 3;
  p.locX = 1.5;
  p.value = 7.25;
  p.latency = 40;
  p.name = "A";
  k.sliceTo = 3;
  // Peak 0 is not flagged and so is missing here, while getPeakInfoAll lists it. The key listing
  // also has no flag column.
  EXPECT_EQ(k.getPeakInfoKey(), CString("0 1   1 2 3   1.500000 0.000000 0.000000   7.250000 40.000000   A  \n"));
  EXPECT_EQ(k.getPeakInfoAll(),
            CString("Item per Voxel:1 Current Item:0 Total Peaks:2 Current Peaks:0 "
                    "\nVoxelID, Peak, flag, GridID(X, Y, Z), Location(x, y, z), value, latency, name \n"
                    "0 0 0  0 0 0   0.000000 0.000000 0.000000   0.000000 0.000000   VxlID:0 Peak:0 \n"
                    "0 1 1  1 2 3   1.500000 0.000000 0.000000   7.250000 40.000000   A \n"
                    "\n Peak Type2, Separation2.000000 Merge Peak0 Merge all0 Merge Radius10.000000 "
                    "TimeSlices:0->3 \n"));
}

// Twelve arrays of three entries make 36, so one array left out or sized differently changes the
// sum.
TEST(SrcDataParam, SizesAllTwelveArraysAndItsRecordCarriesNoValues) {
  CSrcDataParamqv param;
  EXPECT_EQ(param.checkInitParam(0), 0);
  ASSERT_EQ(param.checkInitParam(3), 1);
  EXPECT_EQ(param.posMin.size() + param.posMax.size() + param.posRange.size() + param.posHasD.size() +
                param.negMin.size() + param.negMax.size() + param.negRange.size() + param.negHasD.size() +
                param.posCount.size() + param.negCount.size() + param.posHasI.size() + param.negHasI.size(),
            36u);
  // A failed resize also drops the arrays of the earlier size 3; the old contents do not survive
  // it.
  EXPECT_EQ(param.checkInitParam(INT64_MAX), 0) << "an impossible size leaves no arrays";
  EXPECT_TRUE(param.posMin.empty() && param.negHasI.empty());
  param.checkInitParam(2);
  ASSERT_EQ(param.cleanData(), 1);
  EXPECT_TRUE(param.negCount.empty());
  testsupport::MessageBoxRecorder boxes;
  int result = 0;
  const auto bytes = testsupport::storeWith([&](CArchive& ar) { return param.serializeSIP(ar); }, &result);
  ASSERT_EQ(result, 1);
  // The record consists of the tag and the version alone.
  EXPECT_EQ(bytes, Bytes().str("SIPARAM").i32(20100918).b);
  // Starts at 9 so that the 0 below must come from loadWith, showing that loading used up all the
  // bytes.
  ULONGLONG left = 9;
  EXPECT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return param.serializeSIP(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  struct Case {
    Bytes bytes;
    const char* message;
  } refused[] = {
      {Bytes().str("SIPARAX").i32(20100918), "CSrcDataParamqv File format error"},
      {Bytes().str("SIPARAM").i32(20100919), "CSrcDataParamqv:Wrong file format!"},
  };
  // As with the peak record, a wrong tag and a wrong version each have their own message, and both
  // make loading return 0.
  for (const Case& c : refused) {
    boxes.clear();
    EXPECT_EQ(testsupport::loadWith(c.bytes.b, [&](CArchive& ar) { return param.serializeSIP(ar); }), 0);
    EXPECT_EQ(boxes.last(), CString(c.message));
  }
}
