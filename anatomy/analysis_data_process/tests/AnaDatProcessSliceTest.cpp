// The processor's slice edits against NumPy (np.delete / np.insert / index swaps) on a random
// marked volume, their refusals, and the two-volume operation against its reference.
#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "anatomy/analysis_data_process/tests/ProcessTestVolumes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using processtest::wordAt;

// One row of references per axis. Plane code 11 edits slices along x, 12 along y and 10 along z.
// Only the cut carries its own sizes, because relocating and exchanging keep the grid.
struct AxisCase {
  unsigned plane;
  const WORD* cut2;
  const WORD* relocate1To4;
  const WORD* relocate4To0;
  const WORD* exchange0And3;
  const INT64* cutDims;
};

TEST(AnaDatProcessSlices, EditsOfEveryPlaneMatchNumpy) {
  using namespace processtest;
  const AxisCase cases[] = {
      {11, kCut2X, kRelocate1To4X, kRelocate4To0X, kExchange0And3X, kCut2XDims},
      {12, kCut2Y, kRelocate1To4Y, kRelocate4To0Y, kExchange0And3Y, kCut2YDims},
      {10, kCut2Z, kRelocate1To4Z, kRelocate4To0Z, kExchange0And3Z, kCut2ZDims},
  };
  for (const AxisCase& c : cases) {
    SCOPED_TRACE(c.plane);
    CAnaDataqv volume;
    CAnaDatProcessqv processor;
    processor.anaData = &volume;
    // The edits work in place, so the volume is loaded again before each one; otherwise each
    // reference would be compared with the sum of all earlier edits.
    LOAD_GOLDEN(volume, kVolume);
    EXPECT_EQ(processor.cutSlice(2, c.plane), 1);
    EXPECT_TRUE(sameVolume(volume, c.cut2, c.cutDims));
    LOAD_GOLDEN(volume, kVolume);
    // Relocating takes the slice out and puts it at the target index while the slices between
    // slide by one. Both directions are checked since 1 to 4 slides them down and 4 to 0 slides
    // them up.
    EXPECT_EQ(processor.relocateSlices(1, 4, c.plane), 1);
    EXPECT_TRUE(sameVolume(volume, c.relocate1To4, kVolumeDims));
    LOAD_GOLDEN(volume, kVolume);
    EXPECT_EQ(processor.relocateSlices(4, 0, c.plane), 1);
    EXPECT_TRUE(sameVolume(volume, c.relocate4To0, kVolumeDims));
    LOAD_GOLDEN(volume, kVolume);
    // The indices are given as 3, 0 against a reference for 0 and 3: an exchange must not depend
    // on their order.
    EXPECT_EQ(processor.exchangeSlices(3, 0, c.plane), 1);
    EXPECT_TRUE(sameVolume(volume, c.exchange0And3, kVolumeDims));
  }
}

TEST(AnaDatProcessSlices, CleanAndCutUseTheCurrentSliceAndRefuseOutsideIndices) {
  CAnaDataqv volume;
  CAnaDatProcessqv processor;
  EXPECT_EQ(processor.cleanSliceAxial(0), 0);  // nothing bound
  processor.anaData = &volume;
  EXPECT_EQ(processor.cutSliceCoronal(0), 0);  // no voxels
  LOAD_GOLDEN(volume, kVolume);
  volume.planeY = 3;
  // Index -1 means the current slice, here y = 3. The loop then checks the whole volume, so a zero
  // outside that slice fails as well.
  ASSERT_EQ(processor.cleanSliceAxial(-1), 1);
  for (INT64 x = 0; x < volume.dimX; ++x)
    for (INT64 y = 0; y < volume.dimY; ++y)
      for (INT64 z = 0; z < volume.dimZ; ++z)
        EXPECT_EQ(wordAt(volume, x, y, z), y == 3 ? 0 : processtest::kVolume[(x * 6 + y) * 7 + z]);

  LOAD_GOLDEN(volume, kVolume);
  // The y axis has six slices, so 6 is the first index past the end. -2 is refused although -1 is
  // accepted: cleaning and cutting do not clamp, unlike exchanging and relocating.
  for (int index : {-2, 6, 100}) {
    EXPECT_EQ(processor.cleanSliceAxial(index), 0) << index;
    EXPECT_EQ(processor.cutSliceAxial(index), 0) << index;
  }
  // Codes 13 and 9 lie just outside the plane codes 10 to 12.
  EXPECT_EQ(processor.cleanSlice(0, 13), 0);
  EXPECT_EQ(processor.cutSlice(0, 9), 0);
  EXPECT_TRUE(SAME_AS_GOLDEN(volume, kVolume));

  // Cutting the current last slice moves the current index onto the new last one.
  volume.planeZ = 6;
  ASSERT_EQ(processor.cutSlice(-1, 10), 1);
  EXPECT_EQ(volume.dimZ, 6);
  EXPECT_EQ(volume.planeZ, 5);
  // Cutting current slice 1 of five leaves the index at 1, which now shows the former slice 2. The
  // index only moves when it would fall off the end, as with z above.
  volume.planeX = 1;
  ASSERT_EQ(processor.cutSliceSaggital(-1), 1);
  EXPECT_EQ(volume.dimX, 4);
  EXPECT_EQ(volume.planeX, 1);
}

TEST(AnaDatProcessSlices, ExchangeAndRelocateRefusalsAreReportedAndChangeNothing) {
  CAnaDataqv volume;
  CAnaDatProcessqv processor;
  processor.anaData = &volume;
  LOAD_GOLDEN(volume, kVolume);
  // Equal indices, equal after clamping, another plane code: refused, and said so.
  EXPECT_EQ(processor.exchangeSlices(5, 5, 12), 0);
  // On six y slices both 9 and 7 clamp to 5 and become equal. The next call does the same at the
  // lower end, where -4 clamps to 0.
  EXPECT_EQ(processor.exchangeSlices(9, 7, 12), 0);
  EXPECT_EQ(processor.relocateSlices(-4, 0, 11), 0);
  EXPECT_EQ(processor.exchangeSlices(0, 1, 13), 0);
  EXPECT_EQ(processor.relocateSlices(0, 1, 13), 0);
  EXPECT_TRUE(SAME_AS_GOLDEN(volume, kVolume));

  // Indices are clamped into the axis: 9 is the last axial slice.
  ASSERT_EQ(processor.relocateSlicesAxial(0, 9), 1);
  // Slice 0 goes to the end, so y = 0 to 4 now hold the old slices 1 to 5, and at y = 5 the index
  // (5 + 1) % 6 = 0 finds the moved one.
  for (INT64 y = 0; y < 6; ++y)
    EXPECT_EQ(wordAt(volume, 2, y, 3), processtest::kVolume[(2 * 6 + (y + 1) % 6) * 7 + 3]) << y;

  // Axes of two slices are refused.
  volume.setVoxels(new WORD[8]{1, 2, 3, 4, 5, 6, 7, 8}, 2, 2, 2);
  EXPECT_EQ(processor.exchangeSlicesCoronal(0, 1), 0);
  EXPECT_EQ(processor.relocateSlicesSaggital(0, 1), 0);
  // Word 1 is voxel (0, 0, 1). Swapping the two slices of x, y or z would put 6, 4 or 1 there, so
  // this single word shows that neither call changed anything.
  EXPECT_EQ(volume.voxels[1], 2);
}

// Builds a volume from reference words with the given spacing and millimetre corner.
void placeVolume(CAnaDataqv& v, const WORD* words, const INT64* dims, const double s[3], const double o[3]) {
  processtest::load(v, words, dims);
  v.spaceX = s[0];
  v.spaceY = s[1];
  v.spaceZ = s[2];
  v.lftPstBtmMm.centreX = o[0];
  v.lftPstBtmMm.centreY = o[1];
  v.lftPstBtmMm.centreZ = o[2];
  // The display window spans the whole twelve-bit grey range, so no voxel falls outside it until a
  // case narrows the window.
  v.showMin2D = 0;
  v.showMax2D = 4095;
}

TEST(AnaDatProcessOperate, TwoVolumesOnDifferentGridsMatchTheReference) {
  using namespace processtest;
  // Spacings and corners differ between the volumes, so their voxels do not line up. The result
  // lies on the grid of the first one, which is why its sizes and y spacing of 1.2 are expected.
  const double sa[3] = {1.0, 1.2, 0.9}, oa[3] = {-2.5, -3.0, -3.1};
  const double sb[3] = {1.3, 1.1, 1.0}, ob[3] = {-2.6, -2.7, -2.9};
  CAnaDataqv a, b;
  placeVolume(a, kVolume, kVolumeDims, sa, oa);
  placeVolume(b, kVolumeB, kVolumeBDims, sb, ob);
  struct Case {
    int code;
    double weight;
    int cut;
    const WORD* expected;
  } const cases[] = {{0, 70, 0, kSubtract70}, {1, 70, 0, kAdd70}, {2, 70, 0, kTime70}, {1, 130, 1, kAdd130Cut}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The windows are set again for every case because the volumes are shared by all of them. In
    // the cutting case they differ, 1000 to 3000 and 500 to 3500, so that mixing them up would
    // show.
    a.showMin2D = c.cut ? 1000 : 0;
    a.showMax2D = c.cut ? 3000 : 4095;
    b.showMin2D = c.cut ? 500 : 0;
    b.showMax2D = c.cut ? 3500 : 4095;
    CAnaDatProcessqv processor;
    processor.operationCode = c.code;
    // The result is a new volume that belongs to the caller, so each one is deleted after its
    // checks.
    CAnaDataqv* out = processor.operateTwovlm2New(&a, &b, c.weight, 12345.0, CString("blend"), c.cut, c.cut);
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(sameVolume(*out, c.expected, kVolumeDims));
    EXPECT_EQ(out->spaceY, 1.2);
    EXPECT_EQ(out->name, CString("blend"));
    EXPECT_EQ(out->text(2), CString("blend"));
    EXPECT_EQ(out->_00hasBackupData(), 1);
    EXPECT_TRUE(SAME_AS_GOLDEN(a, kVolume));  // the sources stay
    delete out;
  }
}

TEST(AnaDatProcessOperate, WeightsAreClampedAndCopiesAddToTheirOwnGrey) {
  CAnaDataqv a, b;
  processtest::load(a, processtest::kVolume, processtest::kVolumeDims);
  processtest::load(b, processtest::kVolume, processtest::kVolumeDims);
  CAnaDatProcessqv processor;
  EXPECT_EQ(processor.operateTwovlm2New(nullptr, &b, 100, 0, CString("x"), 0, 0), nullptr);
  EXPECT_EQ(processor.operateTwovlm2New(&a, nullptr, 100, 0, CString("x"), 0, 0), nullptr);

  // Two copies of one volume: the weighted sum is the grey itself (4095 kept at 4094).
  a.voxels[0] = b.voxels[0] = 4095;
  // The expected grey drops the mark bits and holds 4095 at 4094, the highest value the operation
  // writes here.
  const auto grey = [](WORD w) { return std::min<int>(w & 0x0FFF, 4094); };
  for (double weight : {100.0, 500.0, 0.0, 37.0}) {
    SCOPED_TRACE(weight);
    processor.operationCode = 1;
    CAnaDataqv* out = processor.operateTwovlm2New(&a, &b, weight, 0, CString("sum"), 0, 0);
    ASSERT_NE(out, nullptr);
    for (INT64 i = 0; i < 210; ++i) {
      // Weights 1/200 and 199/200 may lose one to truncation.
      const int g = grey(a.voxels[i]);
      EXPECT_GE(out->voxels[i], g - 1) << i;
      EXPECT_LE(out->voxels[i], g) << i;
    }
    EXPECT_EQ(out->voxels[0], 4094);
    delete out;
  }
  // Weight 500 counts as 200: A alone, exactly; subtracting B with weight 50 clips at 0.
  b.voxels[1] = 0;
  CAnaDataqv* out = processor.operateTwovlm2New(&a, &b, 500, 0, CString("a"), 0, 0);
  ASSERT_NE(out, nullptr);
  for (INT64 i = 0; i < 210; ++i) EXPECT_EQ(out->voxels[i], grey(a.voxels[i])) << i;
  delete out;
  processor.operationCode = 0;
  out = processor.operateTwovlm2New(&a, &b, 50, 0, CString("d"), 0, 0);
  ASSERT_NE(out, nullptr);
  for (INT64 i = 0; i < 210; ++i) {
    // Weight 50 gives A 50 / 200 = 0.25 and B the remaining 0.75. Where both greys are equal the
    // result is negative and clips to 0, so voxel 1, with B at 0, is the only one that can stay
    // positive; its quarter of A is truncated, not rounded.
    const double v = 0.25 * (a.voxels[i] & 0x0FFF) - 0.75 * (b.voxels[i] & 0x0FFF);
    EXPECT_EQ(out->voxels[i], v < 0 ? 0 : static_cast<WORD>(v)) << i;
  }
  delete out;
}

}  // namespace
