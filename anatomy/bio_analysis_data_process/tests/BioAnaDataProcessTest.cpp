// The geometry processor: axis exchanges and mirrors against np.transpose / np.flip with the
// fiducials, origin, planes, box and cosines they carry along; the empty border against
// np.pad; the neighbour means against ndimage.correlate divided by the count.
#include "anatomy/bio_analysis_data_process/BioAnaDataProcess.h"

#include "anatomy/bio_analysis_data_process/tests/BioProcessTestImages.h"
#include "display/bio_render/BioAnaDataRnd2Dqv.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"
#include "ui/3DSelect.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using bioprocesstest::at;
using bioprocesstest::fill;
using bioprocesstest::vec;
using bioprocesstest::wordsOf;

namespace {
#include "anatomy/bio_analysis_data_process/tests/BioProcessGoldens.inc"

using Operation = int (CBioAnaDataProcess01Transform::*)();

// One row per axis operation. The expected words and sizes describe the image after the operation;
// perm and mirror let the test work out what spacings, cosines, landmarks and box sizes must
// become. In each row perm is the identity or swaps two axes, so it is its own inverse, and the
// second pass in the test depends on that.
struct TransformCase {
  const char* name;
  // A pointer to a member of the base class, called with .* on a CBioAnaDataProcessqv object; the
  // same table type can thus hold exchanges and mirrors alike.
  Operation op;
  const UINT32* expected;
  const INT64* dims;
  int perm[3];  // new axis k takes old axis perm[k]
  int mirror;   // mirrored axis or -1
};

// The grid is 5 x 4 x 3, so flipX2Z must give 3 x 4 x 5. The mirrors keep the sizes and therefore
// compare against kGridDims.
const TransformCase kCases[] = {
    {"flipX2Y", &CBioAnaDataProcess01Transform::flipX2Y, kFlipX2Y, kFlipX2YDims, {1, 0, 2}, -1},
    {"flipX2Z", &CBioAnaDataProcess01Transform::flipX2Z, kFlipX2Z, kFlipX2ZDims, {2, 1, 0}, -1},
    {"flipY2Z", &CBioAnaDataProcess01Transform::flipY2Z, kFlipY2Z, kFlipY2ZDims, {0, 2, 1}, -1},
    {"reverseX", &CBioAnaDataProcess01Transform::reverseX, kReverseX, kGridDims, {0, 1, 2}, 0},
    {"reverseY", &CBioAnaDataProcess01Transform::reverseY, kReverseY, kGridDims, {0, 1, 2}, 1},
    {"reverseZ", &CBioAnaDataProcess01Transform::reverseZ, kReverseZ, kGridDims, {0, 1, 2}, 2},
};

// The grid with spacings, three voxel fiducials (the origin and mm fiducials made from them
// by the image), current planes, cosines and a box.
void prepare(CBioAnaDataqv& v, C3DSelectqv* box) {
  fill(v, kGridDims, kGrid);
  v.spaceX = 0.9;
  v.spaceY = 1.1;
  v.spaceZ = 1.7;
  // All three points lie inside the 5 x 4 x 3 grid and between them touch both ends of each axis,
  // so a mirror that is off by one would move a point outside the grid or onto a neighbouring
  // voxel.
  const int points[3][3] = {{1, 2, 0}, {4, 0, 2}, {0, 3, 1}};
  for (int k = 0; k < 3; ++k) v.setFiducial3DPt(points[k][0], points[k][1], points[k][2], static_cast<unsigned>(k));
  v.planeX = 1;
  v.planeY = 3;
  v.planeZ = 2;
  // Two direction triples, each of unit length: 0.36 + 0.64 and 0.0784 + 0.9216 both give 1.
  const double cosines[6] = {0.6, 0.8, 0.0, 0.0, 0.28, 0.96};
  std::copy_n(cosines, 6, v.orientation);
  // The image works on this very object: the tests keep the box themselves and read its moved
  // centre and sizes back out of it after an operation. With null the image has no box at all.
  if (box) {
    box->m_nLocX = 2;
    box->m_nLocY = 1;
    box->m_nLocZ = 2;
    // Three different sizes, so that an exchange of the wrong pair of axes shows. They are only
    // compared as numbers and need not fit the grid; 6 is more than its 3 voxels in z.
    box->m_nSizeX = 2;
    box->m_nSizeY = 4;
    box->m_nSizeZ = 6;
    v.set3DSelect(box);
  }
}

// The mm position of voxel p by the image's origin and spacing.
void mmOf(CBioAnaDataqv& v, const double* p, double mm[3]) {
  // The casts lose nothing here, because the positions passed in are whole voxel indices stored as
  // doubles.
  v.mriVxl2FidCntMm(static_cast<int>(p[0]), static_cast<int>(p[1]), static_cast<int>(p[2]), &mm[0], &mm[1], &mm[2],
                    false);
}

}  // namespace

// Runs each operation on one of two identically prepared images and uses the untouched one as the
// reference. Words are compared with the golden arrays; the landmarks are checked by asking
// whether they still point at the same word.
TEST(BioAnaDataProcessTransform, VoxelsMatchNumpyAndEveryLandmarkKeepsItsPlace) {
  for (const TransformCase& c : kCases) {
    SCOPED_TRACE(c.name);
    CBioAnaDataqv v, before;
    C3DSelectqv box, boxBefore;
    prepare(v, &box);
    prepare(before, &boxBefore);
    CBioAnaDataProcessqv processor;
    processor.anaData = &v;
    ASSERT_EQ((processor.*c.op)(), 1);
    EXPECT_EQ(wordsOf(v), vec(c.expected, c.dims));
    EXPECT_EQ(v.dimX, c.dims[0]);
    EXPECT_EQ(v.dimY, c.dims[1]);
    EXPECT_EQ(v.dimZ, c.dims[2]);

    // Spacings and cosines are only moved or negated, never recomputed, so the checks below can
    // demand exact equality. For reverseX the first triple (0.6, 0.8, 0) becomes (-0.6, 0.8, 0); a
    // resulting -0.0 still compares equal to 0.0.
    const double oldSpace[3] = {before.spaceX, before.spaceY, before.spaceZ};
    const double newSpace[3] = {v.spaceX, v.spaceY, v.spaceZ};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(newSpace[k], oldSpace[c.perm[k]]) << k;
      const double sign = k == c.mirror ? -1.0 : 1.0;
      EXPECT_EQ(v.orientation[k], sign * before.orientation[c.perm[k]]) << k;
      EXPECT_EQ(v.orientation[3 + k], sign * before.orientation[3 + c.perm[k]]) << k;
    }
    // Each fiducial still names the word it named, and its mm position follows the grid's.
    for (int f = 0; f < 3; ++f) {
      // For example, flipX2Y takes voxel (1, 2, 0) to (2, 1, 0), while reverseX takes it to (3, 2,
      // 0), since 5 - 1 - 1 = 3.
      const double* ov = before.fiducialsVoxel.fidPt[f].posXYZ;
      const double* nv = v.fiducialsVoxel.fidPt[f].posXYZ;
      EXPECT_EQ(at(v, INT64(nv[0]), INT64(nv[1]), INT64(nv[2])), at(before, INT64(ov[0]), INT64(ov[1]), INT64(ov[2])))
          << f;
      // The stored mm fiducial must agree with the mm position computed from its voxel, or the two
      // records have drifted apart. Because the 0 mm point stays on its word, a mirror changes
      // only the sign of the mm value on its axis. These values come from sums and products, hence
      // the tolerance.
      double mm[3], mmBefore[3];
      mmOf(v, nv, mm);
      mmOf(before, ov, mmBefore);
      for (int k = 0; k < 3; ++k) {
        const double sign = k == c.mirror ? -1.0 : 1.0;
        EXPECT_NEAR(v.fiducialsMm.fidPt[f].posXYZ[k], mm[k], 1e-9) << f << " " << k;
        EXPECT_NEAR(mm[k], sign * mmBefore[c.perm[k]], 1e-9) << f << " " << k;
      }
    }
    // The origin stays the voxel at 0 mm.
    const double origin[3] = {v.originVoxel.centreX, v.originVoxel.centreY, v.originVoxel.centreZ};
    const double corner[3] = {v.originMm.centreX, v.originMm.centreY, v.originMm.centreZ};
    // The corner is the mm position of voxel 0, so an origin at voxel 2 with spacing 1.1 needs a
    // corner of -2.2.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(origin[k] * newSpace[k] + corner[k], 0.0, 1e-9) << k;
    // The current planes and the box centre stay on the same word; box sizes follow the axes.
    EXPECT_EQ(at(v, v.planeX, v.planeY, v.planeZ), at(before, 1, 3, 2));
    // Looking up the word avoids repeating the index arithmetic: after flipX2Y the centre (2, 1,
    // 2) must be (1, 2, 2), after reverseZ (2, 1, 0).
    EXPECT_EQ(at(v, box.m_nLocX, box.m_nLocY, box.m_nLocZ), at(before, 2, 1, 2));
    const INT64 oldSize[3] = {2, 4, 6};
    const INT64 newSize[3] = {box.m_nSizeX, box.m_nSizeY, box.m_nSizeZ};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(newSize[k], oldSize[c.perm[k]]) << k;

    // A second pass restores everything exactly.
    ASSERT_EQ((processor.*c.op)(), 1);
    // Sizes, spacings, planes and box come back exactly. The origin and mm fiducials get a small
    // tolerance, because a mirror has to recompute them from size and spacing.
    EXPECT_EQ(wordsOf(v), vec(kGrid, kGridDims));
    EXPECT_EQ(v.dimX, 5);
    EXPECT_EQ(v.spaceX, 0.9);
    EXPECT_EQ(v.spaceZ, 1.7);
    EXPECT_EQ(v.planeY, 3);
    EXPECT_EQ(box.m_nLocZ, 2);
    EXPECT_EQ(box.m_nSizeX, 2);
    EXPECT_EQ(v.orientation[1], 0.8);
    EXPECT_NEAR(v.originMm.centreZ, before.originMm.centreZ, 1e-12);
    EXPECT_NEAR(v.fiducialsMm.fidPt[1].posXYZ[0], before.fiducialsMm.fidPt[1].posXYZ[0], 1e-12);
  }
}

// Uses a picture one voxel deep and no box, so the operations must cope with an axis of length 1
// and with a missing selection.
TEST(BioAnaDataProcessTransform, PictureTurnsAndImagesWithoutABox) {
  // A 3 x 2 picture: flipX2Y gives 2 x 3 with (y, x) = old (x, y); flipX2Z puts its width on Z.
  const UINT32 w[6] = {10, 11, 20, 21, 30, 31};  // (x, y): x * 2 + y
  const INT64 d[3] = {3, 2, 1};
  CBioAnaDataqv v;
  fill(v, d, w);
  v.spaceX = 2;
  v.spaceY = 3;
  CBioAnaDataProcessqv processor;
  processor.anaData = &v;
  // What is expected of rotate90 here is the plain exchange of x and y, the same as flipX2Y; the
  // turn is complete only after the reverseY below.
  ASSERT_EQ(processor.rotate90(), 1);
  EXPECT_EQ(v.dimX, 2);
  EXPECT_EQ(v.dimY, 3);
  for (INT64 x = 0; x < 3; ++x)
    for (INT64 y = 0; y < 2; ++y) EXPECT_EQ(at(v, y, x, 0), w[x * 2 + y]);
  EXPECT_EQ(v.spaceX, 3);
  EXPECT_EQ(v.spaceY, 2);
  // A quarter turn is the transpose followed by the mirror in y.
  ASSERT_EQ(processor.reverseY(), 1);
  // After the exchange the column x = 0 holds 10, 20, 30, and the mirror in y brings 30 to the
  // front.
  EXPECT_EQ(at(v, 0, 0, 0), 30u);  // old bottom-right lands bottom-left
  ASSERT_EQ(processor.flipX2Z(), 1);
  // The image was 2 x 3 x 1 before this step and is 1 x 3 x 2 after it.
  EXPECT_EQ(v.dimX, 1);
  EXPECT_EQ(v.dimZ, 2);
  EXPECT_EQ(v.get3DSelectqv(), nullptr);
  for (Operation op : {&CBioAnaDataProcess01Transform::flipY2Z, &CBioAnaDataProcess01Transform::reverseZ,
                       &CBioAnaDataProcess01Transform::reverseX})
    EXPECT_EQ((processor.*op)(), 1);
}

// Refusals come first: 0 is expected both without an image and with an image that has no words.
// After that, the spacing exchanges are tried alone.
TEST(BioAnaDataProcessTransform, SpacingExchangesAndRefusals) {
  CBioAnaDataProcessqv processor;
  EXPECT_EQ(processor.flipX2Y(), 0);
  EXPECT_EQ(processor.exchangeSpaceX_Y(), 0);
  CBioAnaDataqv empty;
  processor.anaData = &empty;
  for (Operation op : {&CBioAnaDataProcess01Transform::flipX2Y, &CBioAnaDataProcess01Transform::flipX2Z,
                       &CBioAnaDataProcess01Transform::flipY2Z, &CBioAnaDataProcess01Transform::reverseX,
                       &CBioAnaDataProcess01Transform::reverseY, &CBioAnaDataProcess01Transform::reverseZ})
    EXPECT_EQ((processor.*op)(), 0);
  EXPECT_EQ(processor.pad3DRawData(), 0);
  EXPECT_EQ(processor.lowpassNeighborAverage(1), 0);
  EXPECT_EQ(processor.lowpassNeighborAverageS(1, 10), 0);
  EXPECT_EQ(processor.lowpassNeighborAverageX(1), 0);

  CBioAnaDataqv v;
  fill(v, kGridDims, kGrid);
  v.spaceX = 1;
  v.spaceY = 2;
  v.spaceZ = 3;
  processor.anaData = &v;
  EXPECT_EQ(processor.exchangeSpaceX_Y(), 1);
  EXPECT_EQ(processor.exchangeSpaceY_Z(), 1);
  EXPECT_EQ(processor.exchangeSpaceX_Z(), 1);
  EXPECT_EQ(v.spaceX, 1);  // (2, 1, 3) -> (2, 3, 1) -> (1, 3, 2)
  EXPECT_EQ(v.spaceY, 3);
  EXPECT_EQ(v.spaceZ, 2);
  // Unlike the flips, the spacing exchanges leave words and sizes alone.
  EXPECT_EQ(wordsOf(v), vec(kGrid, kGridDims));
  EXPECT_EQ(v.dimX, 5);
}

// A renderer keeps pixels it has built from the volume. Once an operation rewrites the words these
// are stale, so it must clear them.
TEST(BioAnaDataProcessTransform, PixelOperationsDropTheRenderersPlaneCaches) {
  CBioAnaDataqv v;
  fill(v, kGreyVolumeDims, kGreyVolume);
  auto renderer = std::make_unique<CBioAnaDataRnd2Dqv>();
  CBioAnaDataProcessqv processor;
  processor.anaData = &v;
  // The processor gets a plain pointer; the unique_ptr in this test keeps ownership.
  processor.renderer = renderer.get();
  // These run in order on the same image, so later operations work on the flipped and padded
  // result of earlier ones.
  const std::function<int()> ops[] = {
      [&] { return processor.flipX2Y(); },  [&] { return processor.reverseZ(); },
      [&] { return processor.pad3DMarkedData(); }, [&] { return processor.lowpassNeighborAverage(1); },
      [&] { return processor.lowpassNeighborAverageS(1, 100); }, [&] { return processor.lowpassNeighborAverageX(0); },
  };
  for (const auto& op : ops) {
    renderer->sagittalPixels.reset(new RGBQUAD[4]);
    renderer->bmiSagittal = new SliceBitmapHeader();
    ASSERT_EQ(op(), 1);
    EXPECT_EQ(renderer->sagittalPixels, nullptr);
    EXPECT_EQ(renderer->bmiSagittal, nullptr);
  }
  renderer->sagittalPixels.reset(new RGBQUAD[4]);
  EXPECT_EQ(processor.exchangeSpaceX_Z(), 1);
  // Exchanging spacings changes no word, so the cached plane is expected to survive.
  EXPECT_NE(renderer->sagittalPixels, nullptr);
}

// Padding adds two empty voxels on both sides of each axis, turning 5 x 4 x 3 into 9 x 8 x 7.
TEST(BioAnaDataProcessSmooth, PadMatchesNumpyAndKeepsEveryLandmarkInPlace) {
  CBioAnaDataqv v, before;
  C3DSelectqv box, boxBefore;
  prepare(v, &box);
  prepare(before, &boxBefore);
  CBioAnaDataProcessqv processor;
  processor.anaData = &v;
  ASSERT_EQ(processor.pad3DRawData(), 1);
  EXPECT_EQ(wordsOf(v), vec(kPadded, kPaddedDims));
  EXPECT_EQ(v.dimX, 9);
  EXPECT_EQ(v.dimY, 8);
  EXPECT_EQ(v.dimZ, 7);
  for (int f = 0; f < 3; ++f) {
    const double* ov = before.fiducialsVoxel.fidPt[f].posXYZ;
    const double* nv = v.fiducialsVoxel.fidPt[f].posXYZ;
    double mm[3], mmBefore[3];
    mmOf(v, nv, mm);
    mmOf(before, ov, mmBefore);
    for (int k = 0; k < 3; ++k) {
      // Voxel indices grow by 2 while mm positions stay, which works only if the corner moves back
      // by two spacings. In x with spacing 0.9, voxel 1 at corner c lies at c + 0.9; afterwards it
      // is voxel 3 at corner c - 1.8, again c + 0.9.
      EXPECT_EQ(nv[k], ov[k] + 2) << f;
      EXPECT_NEAR(mm[k], mmBefore[k], 1e-9) << f << " " << k;
      EXPECT_NEAR(v.fiducialsMm.fidPt[f].posXYZ[k], mm[k], 1e-9) << f << " " << k;
    }
  }
  EXPECT_EQ(at(v, v.planeX, v.planeY, v.planeZ), at(before, 1, 3, 2));
  EXPECT_EQ(at(v, box.m_nLocX, box.m_nLocY, box.m_nLocZ), at(before, 2, 1, 2));

  // An origin given in millimetres stays: the picture does not move.
  CBioAnaDataqv placed;
  fill(placed, kGridDims, kGrid);
  placed.setXYZidoMm(-7.5, 2.25, 11);
  processor.anaData = &placed;
  ASSERT_EQ(processor.pad3DMarkedData(), 1);
  double mm[3];
  // Voxel (2, 2, 2) is the old voxel (0, 0, 0), so it must still report the position that was set
  // before padding.
  placed.mriVxl2FidCntMm(2, 2, 2, &mm[0], &mm[1], &mm[2], false);
  EXPECT_NEAR(mm[0], -7.5, 1e-12);
  EXPECT_NEAR(mm[1], 2.25, 1e-12);
  EXPECT_NEAR(mm[2], 11, 1e-12);

  // One voxel becomes 5 x 5 x 5 with the voxel in the middle.
  CBioAnaDataqv one;
  const INT64 d1[3] = {1, 1, 1};
  // Bits are set above the low 12 too, which shows that padding copies the whole word, unlike the
  // smoothing filters.
  const UINT32 w = 0x30ABCDEF;
  fill(one, d1, &w);
  processor.anaData = &one;
  ASSERT_EQ(processor.pad3DMarkedData(), 1);
  std::vector<UINT32> expected(125, 0);
  // Index 62 of 125, the exact middle with x slowest and z fastest.
  expected[(2 * 5 + 2) * 5 + 2] = w;
  EXPECT_EQ(wordsOf(one), expected);
}

TEST(BioAnaDataProcessSmooth, NeighbourMeansMatchScipy) {
  using Op = std::function<int(CBioAnaDataProcessqv&)>;
  struct Case {
    const char* name;
    Op op;
    const UINT32* expected;
  } cases[] = {
      {"cross 1", [](auto& p) { return p.lowpassNeighborAverage(1); }, kCross1},
      {"cross 2", [](auto& p) { return p.lowpassNeighborAverage(2); }, kCross2},
      {"cube 1", [](auto& p) { return p.lowpassNeighborAverageX(1); }, kCubeTwice1},
      {"cube 2", [](auto& p) { return p.lowpassNeighborAverageX(2); }, kCubeTwice2},
      {"cube below 1", [](auto& p) { return p.lowpassNeighborAverageS(1, 2048); }, kCubeBelow1},
      {"cube below 2", [](auto& p) { return p.lowpassNeighborAverageS(2, 2048); }, kCubeBelow2},
  };
  for (const Case& c : cases) {
    CBioAnaDataqv v;
    // The filters overwrite the words in place, so each case starts from a freshly filled volume.
    // They keep the sizes, and one set of dimensions therefore serves all golden arrays.
    fill(v, kGreyVolumeDims, kGreyVolume);
    CBioAnaDataProcessqv processor;
    processor.anaData = &v;
    ASSERT_EQ(c.op(processor), 1) << c.name;
    EXPECT_EQ(wordsOf(v), vec(c.expected, kGreyVolumeDims)) << c.name;
  }
}

TEST(BioAnaDataProcessSmooth, ZeroWidthAndUniformVolumes) {
  CBioAnaDataProcessqv processor;
  {
    // Half width 0 keeps each grey and drops every bit above the low 12.
    CBioAnaDataqv v;
    fill(v, kGreyVolumeDims, kGreyVolume);
    processor.anaData = &v;
    ASSERT_EQ(processor.lowpassNeighborAverageX(0), 1);
    std::vector<UINT32> grey = vec(kGreyVolume, kGreyVolumeDims);
    // The mask keeps the values 0 to 4095; a word 0x30ABCDEF would become 0xDEF.
    for (UINT32& g : grey) g &= 0xFFF;
    EXPECT_EQ(wordsOf(v), grey);
    // Filled again because the filter above has already stripped the upper bits, which would hide
    // whether this one does so.
    fill(v, kGreyVolumeDims, kGreyVolume);
    ASSERT_EQ(processor.lowpassNeighborAverage(0), 1);
    EXPECT_EQ(wordsOf(v), grey);
    // No grey lies below 0: nothing changes, marks included.
    fill(v, kGreyVolumeDims, kGreyVolume);
    ASSERT_EQ(processor.lowpassNeighborAverageS(1, 0), 1);
    EXPECT_EQ(wordsOf(v), vec(kGreyVolume, kGreyVolumeDims));
  }
  const std::function<int()> filters[] = {
      [&] { return processor.lowpassNeighborAverage(2); },
      [&] { return processor.lowpassNeighborAverageX(2); },
      [&] { return processor.lowpassNeighborAverageS(2, 4096); },
  };
  // A uniform volume shows how the border is treated: the sum must be divided by the neighbours
  // that exist. With half width 2 a corner voxel here has 3 x 3 x 3 = 27 cube neighbours, itself
  // included; dividing by the full 125 would turn 1000 into 216.
  for (const auto& filter : filters) {
    const INT64 d[3] = {4, 3, 5};
    std::vector<UINT32> uniform(60, 1000);
    CBioAnaDataqv v;
    fill(v, d, uniform.data());
    // The image lives for one pass only, so the pointer is set again before each filter runs.
    processor.anaData = &v;
    ASSERT_EQ(filter(), 1);
    EXPECT_EQ(wordsOf(v), uniform);
  }
}

// An operation that cannot get its working buffer must return 0, report once and change nothing.
// That requires the buffer to be obtained before any size, landmark or word is touched.
TEST(BioAnaDataProcessSmooth, RefusedBuffersLeaveTheImageAsItWas) {
  struct Case {
    std::function<int(CBioAnaDataProcessqv&)> op;
    const char* message;
  } cases[] = {
      {[](auto& p) { return p.flipX2Y(); }, "Not enough memory"},
      {[](auto& p) { return p.flipY2Z(); }, "Not enough memory"},
      {[](auto& p) { return p.reverseX(); }, "Not enough memory"},
      {[](auto& p) { return p.reverseZ(); }, "Not enough memory"},
      {[](auto& p) { return p.pad3DRawData(); }, "Not enough memory!"},
      {[](auto& p) { return p.lowpassNeighborAverage(1); }, "Not enough memory"},
      {[](auto& p) { return p.lowpassNeighborAverageS(1, 4096); }, "Not enough memory"},
      {[](auto& p) { return p.lowpassNeighborAverageX(1); }, "Not enough memory?"},
  };
  for (const Case& c : cases) {
    CBioAnaDataqv v, before;
    prepare(v, nullptr);
    prepare(before, nullptr);
    // The address is kept as well as the contents, since the image must still hold the same buffer
    // and not an equal copy.
    const UINT32* words = v.words.get();
    CBioAnaDataProcessqv processor;
    processor.anaData = &v;
    testsupport::MessageBoxRecorder boxes;
    // Created after both images are prepared, so that their own allocations succeed. The vectors
    // built by the checks below still need ordinary allocation to work while it is active.
    allocfail::FailNothrowAllocation failure;
    EXPECT_EQ(c.op(processor), 0) << c.message;
    // Shows that the 0 came from the refused buffer and not from an earlier refusal, such as a
    // missing image.
    EXPECT_TRUE(failure.happened());
    // Exactly one message with exactly this text; the endings differ between operations, with
    // none, an exclamation mark or a question mark.
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString(c.message)});
    EXPECT_EQ(v.words.get(), words);
    EXPECT_EQ(wordsOf(v), vec(kGrid, kGridDims));
    EXPECT_EQ(v.dimX, 5);
    EXPECT_EQ(v.planeX, before.planeX);
    EXPECT_EQ(v.originMm.centreX, before.originMm.centreX);
    EXPECT_EQ(v.fiducialsVoxel.fidPt[0].posXYZ[0], before.fiducialsVoxel.fidPt[0].posXYZ[0]);
  }
}
