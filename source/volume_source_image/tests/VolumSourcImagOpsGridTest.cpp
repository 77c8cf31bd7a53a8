// Voxel grid operations: exchanges, mirrorings, doublings, resampling, zeroing and the box.
#include "source/volume_source_image/VolumSourcImag.h"

#include "source/volume_source_image/tests/VolumSourcImagOpsGoldens.h"
#include "testsupport/TestSupport.h"
#include "ui/3DSelect.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using vsiops::expectImage;
using vsiops::goldenImage;
using Op = std::function<int(CVolumSourcImagqv&)>;

// A line of values along one axis (the other two of size 1), one value per voxel.
std::unique_ptr<CVolumSourcImagqv> line(const std::vector<double>& v, int axis) {
  auto image = std::make_unique<CVolumSourcImagqv>();
  double* block = new double[v.size()];
  std::copy(v.begin(), v.end(), block);
  const int64_t n = static_cast<int64_t>(v.size());
  image->setSamTimVxlData(1, axis == 0 ? n : 1, axis == 1 ? n : 1, axis == 2 ? n : 1, 1, block);
  // Step 4 on all axes, so a doubled axis is recognised by its step of 2.
  image->stepX = image->stepY = image->stepZ = 4.0;
  return image;
}

// Flattens all slices in storage order, with the values of a voxel next to each other, then z, y,
// x and the slice as the slowest index.
std::vector<double> samples(const CVolumSourcImag& image) {
  const int64_t n = image.sliceTotal * image.dimX * image.dimY * image.dimZ * image.ptsPerVoxel;
  return std::vector<double>(image.timeVoxelData, image.timeVoxelData + n);
}

TEST(VolumSourcImagOpsGrid, ExchangesAndMirroringsMatchSwapaxesAndFlip) {
  ASSERT_TRUE(vsiops::Goldens::get().ok()) << "run scripts/make_volume_image_op_goldens.py";
  // The name serves twice, as the trace text and as the prefix of the golden block that holds the
  // expected result. The steps are those after the operation: image A has 2, 3, 4, so exchanging x
  // and y gives 3, 2, 4, while a mirroring leaves them alone.
  struct Case {
    const char* name;
    Op op;
    double steps[3];  // each axis keeps its voxel size
  } cases[] = {
      {"flipX2Y", [](CVolumSourcImagqv& m) { return m.flipX2Y(); }, {3, 2, 4}},
      {"flipX2Z", [](CVolumSourcImagqv& m) { return m.flipX2Z(); }, {4, 3, 2}},
      {"flipY2Z", [](CVolumSourcImagqv& m) { return m.flipY2Z(); }, {2, 4, 3}},
      {"reverseX", [](CVolumSourcImagqv& m) { return m.reverseX(); }, {2, 3, 4}},
      {"reverseY", [](CVolumSourcImagqv& m) { return m.reverseY(); }, {2, 3, 4}},
      {"reverseZ", [](CVolumSourcImagqv& m) { return m.reverseZ(); }, {2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto image = goldenImage("A");
    // A slice other than the first is made current, and its pointer set, before the operation.
    // This way a stale pointer or a reset slice number is noticed afterwards.
    image->sliceCurrent = 2;
    image->pointSliceDataAtCurrent();
    ASSERT_EQ(c.op(*image), 1);
    expectImage(*image, c.name);
    EXPECT_EQ(image->stepX, c.steps[0]);
    EXPECT_EQ(image->stepY, c.steps[1]);
    EXPECT_EQ(image->stepZ, c.steps[2]);
    EXPECT_EQ(image->sliceCurrent, 2);
    // The slice pointer must lie in the block the image holds now, two whole slices from its
    // start.
    EXPECT_EQ(image->sliceData, image->timeVoxelData + 2 * image->getSizeWHD() * image->ptsPerVoxel);
    // The origin's x is expected to be the same -10 after all six operations, so neither an
    // exchange nor a mirroring moves the origin.
    EXPECT_EQ(image->originSphere.centreX, -10.0);
  }
}

// Every slice, and every single value of a voxel, of an exchanged or mirrored image is that part
// of the whole image's result: an image of one slice, or of one value per voxel, is moved the
// same way as one of many slices and values.
TEST(VolumSourcImagOpsGrid, ExchangesAndMirroringsOfOneSliceOrOneValueMatchTheWholeResult) {
  ASSERT_TRUE(vsiops::Goldens::get().ok()) << "run scripts/make_volume_image_op_goldens.py";
  const std::vector<double>& size = vsiops::Goldens::get()["A.size"];
  const std::vector<double>& data = vsiops::Goldens::get()["A.data"];
  ASSERT_EQ(size.size(), 5u);
  const int64_t slices = static_cast<int64_t>(size[0]), p = static_cast<int64_t>(size[4]);
  // Samples in one slice, with all values of all voxels. The exchanges keep this number, so it
  // also cuts the expected result into slices.
  const int64_t perSlice = static_cast<int64_t>(data.size()) / slices;
  // Slice t and value c (all values when c < 0) of a block of the golden image's layout.
  const auto part = [&](const std::vector<double>& block, int64_t t, int64_t c) {
    std::vector<double> out;
    // A slice starts at a multiple of p and the values of a voxel are adjacent, so i % p is the
    // number of the value within its voxel. With p = 2 and c = 1 the odd indices are taken.
    for (int64_t i = t * perSlice; i < (t + 1) * perSlice; ++i)
      if (c < 0 || i % p == c) out.push_back(block[static_cast<size_t>(i)]);
    return out;
  };
  const struct {
    const char* name;
    Op op;
  } cases[] = {
      {"flipX2Y", [](CVolumSourcImagqv& m) { return m.flipX2Y(); }},
      {"flipX2Z", [](CVolumSourcImagqv& m) { return m.flipX2Z(); }},
      {"flipY2Z", [](CVolumSourcImagqv& m) { return m.flipY2Z(); }},
      {"reverseX", [](CVolumSourcImagqv& m) { return m.reverseX(); }},
      {"reverseY", [](CVolumSourcImagqv& m) { return m.reverseY(); }},
      {"reverseZ", [](CVolumSourcImagqv& m) { return m.reverseZ(); }},
  };
  for (const auto& c : cases) {
    const std::vector<double>& want = vsiops::Goldens::get()[std::string(c.name) + ".data"];
    const std::vector<double>& wantSize = vsiops::Goldens::get()[std::string(c.name) + ".size"];
    // part() cuts the expected block with the input's slice length, so both blocks must have the
    // same number of samples.
    ASSERT_EQ(want.size(), data.size()) << c.name;
    ASSERT_EQ(wantSize.size(), 5u) << c.name;
    for (int64_t t = 0; t < slices; ++t) {
      // Value -1 keeps all p values of each voxel; the others build an image with a single value
      // per voxel. Together they cover both the one-value and the many-value case of every
      // operation.
      for (int64_t value = -1; value < p; ++value) {
        SCOPED_TRACE(std::string(c.name) + " slice " + std::to_string(t) + " value " + std::to_string(value));
        const std::vector<double> in = part(data, t, value);
        CVolumSourcImagqv image;
        double* block = new double[in.size()];
        std::copy(in.begin(), in.end(), block);
        image.setSamTimVxlData(1, static_cast<int64_t>(size[1]), static_cast<int64_t>(size[2]),
                               static_cast<int64_t>(size[3]), value < 0 ? p : 1, block);
        ASSERT_EQ(c.op(image), 1);
        EXPECT_EQ(image.dimX, wantSize[1]);
        EXPECT_EQ(image.dimY, wantSize[2]);
        EXPECT_EQ(image.dimZ, wantSize[3]);
        EXPECT_EQ(samples(image), part(want, t, value));
        // With one slice the current slice starts where the block starts.
        EXPECT_EQ(image.sliceData, image.timeVoxelData);
      }
    }
  }
}

TEST(VolumSourcImagOpsGrid, ExchangeMovesEveryValueOfAVoxelAndTwiceIsIdentity) {
  CVolumSourcImagqv image;
  double* block = new double[12];
  for (int i = 0; i < 12; ++i) block[i] = i;
  // One slice of 2 x 3 x 1 voxels with two values each; every sample holds its own index, so a
  // value names the place it came from.
  image.setSamTimVxlData(1, 2, 3, 1, 2, block);
  ASSERT_EQ(image.flipX2Y(), 1);
  EXPECT_EQ(image.dimX, 3);
  EXPECT_EQ(image.dimY, 2);
  // Voxel (1, 2, 0) was at (1 * 3 + 2) * 2 = 10; it is now voxel (2, 1, 0), at (2 * 2 + 1) * 2.
  EXPECT_EQ(image.timeVoxelData[10], 10.0);
  EXPECT_EQ(image.timeVoxelData[11], 11.0);
  auto before = goldenImage("A");
  auto twice = goldenImage("A");
  // Mirroring an axis a second time must undo the first. The untouched image is built separately,
  // because the operation changes the image it is called on.
  ASSERT_EQ(twice->reverseZ(), 1);
  ASSERT_EQ(twice->reverseZ(), 1);
  EXPECT_EQ(samples(*twice), samples(*before));
}

TEST(VolumSourcImagOpsGrid, DoublingsMatchTheirFormulas) {
  // The axis is the one that is doubled: 0, 1 and 2 for x, y and z. Only its step may change.
  struct Case {
    const char* name;
    Op op;
    int axis;
  } cases[] = {
      {"double01X", [](CVolumSourcImagqv& m) { return m.double01X(); }, 0},
      {"double01Y", [](CVolumSourcImagqv& m) { return m.double01Y(); }, 1},
      {"double01Z", [](CVolumSourcImagqv& m) { return m.double01Z(); }, 2},
      {"double02X", [](CVolumSourcImagqv& m) { return m.double02X(); }, 0},
      {"double02Y", [](CVolumSourcImagqv& m) { return m.double02Y(); }, 1},
      {"double02Z", [](CVolumSourcImagqv& m) { return m.double02Z(); }, 2},
      {"double02positiveX", [](CVolumSourcImagqv& m) { return m.double02Xpositive(); }, 0},
      {"double02positiveY", [](CVolumSourcImagqv& m) { return m.double02Ypositive(); }, 1},
      {"double02positiveZ", [](CVolumSourcImagqv& m) { return m.double02Zpositive(); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto image = goldenImage("A");
    image->sliceCurrent = 1;
    image->pointSliceDataAtCurrent();
    ASSERT_EQ(c.op(*image), 1);
    // The new samples are computed rather than moved, so rounding is allowed for; the exchanges
    // are compared exactly.
    expectImage(*image, c.name, 1e-12);
    const double steps[3] = {image->stepX, image->stepY, image->stepZ};
    const double before[3] = {2, 3, 4};
    // The doubled axis gets twice the voxels at half the step, so it still covers the same length.
    // Image A has steps 2, 3, 4, and double01Y must leave 2, 1.5, 4.
    for (int a = 0; a < 3; ++a) EXPECT_EQ(steps[a], a == c.axis ? before[a] / 2 : before[a]) << "axis " << a;
    // getSizeWHD() already counts the enlarged grid here, so slice 1 is expected one new slice
    // length from the start, not one old one.
    EXPECT_EQ(image->sliceData, image->timeVoxelData + image->getSizeWHD() * image->ptsPerVoxel);
  }
}

TEST(VolumSourcImagOpsGrid, DoublingExamples) {
  // In all three examples the input values come back at the even positions and the odd positions
  // are new. In double01X the new value is the mean of its two neighbours, with 0 taken beyond the
  // end: after 1 and 2 comes 1.5 between them, and the last value is (3 + 0) / 2 = 1.5.
  struct Case {
    std::vector<double> in;
    Op op;
    std::vector<double> out;
  } cases[] = {
      {{1, 2, 3}, [](CVolumSourcImagqv& m) { return m.double01X(); }, {1, 1.5, 2, 2.5, 3, 1.5}},
      {{1, 2, 3, 4}, [](CVolumSourcImagqv& m) { return m.double02X(); }, {1, 1, 2, 2.5, 3, 4, 4, 2.5}},
      {{4, 3, 2, 1}, [](CVolumSourcImagqv& m) { return m.double02Xpositive(); }, {4, 4, 3, 3, 2, 1.5, 1, 0.5}},
  };
  for (const Case& c : cases) {
    auto image = line(c.in, 0);
    ASSERT_EQ(c.op(*image), 1);
    EXPECT_EQ(samples(*image), c.out);
    EXPECT_EQ(image->stepX, 2.0);
  }
  CVolumSourcImagqv cube;
  cube.setSamTimVxlData(1, 2, 2, 2, 1, new double[8]{1, 2, 3, 4, 5, 6, 7, 8});
  cube.stepX = cube.stepY = cube.stepZ = 1;
  // One call doubles all three axes: 2 x 2 x 2 = 8 voxels become 4 x 4 x 4 = 64, and each step
  // drops from 1 to 0.5, which sums to 1.5.
  ASSERT_EQ(cube.thicker02Positive(), 1);
  EXPECT_EQ(cube.getSizeWHD(), 64);
  EXPECT_EQ(cube.stepX + cube.stepY + cube.stepZ, 1.5);
}

TEST(VolumSourcImagOpsGrid, OperationsWithoutSamplesOrWithImpossibleSizesChangeNothing) {
  // zeroVolume has to stay last. The loop over impossible sizes stops one entry short and so
  // leaves it out; an operation that should be refused for its sizes belongs before it.
  const std::vector<Op> ops = {
      [](CVolumSourcImagqv& m) { return m.flipX2Y(); },    [](CVolumSourcImagqv& m) { return m.reverseX(); },
      [](CVolumSourcImagqv& m) { return m.double01Y(); },  [](CVolumSourcImagqv& m) { return m.double02Z(); },
      [](CVolumSourcImagqv& m) { return m.thicker01(); },  [](CVolumSourcImagqv& m) { return m.spatial3Dformat(); },
      [](CVolumSourcImagqv& m) { return m.zeroVolume(); },
  };
  for (const Op& op : ops) {
    CVolumSourcImagqv empty;
    EXPECT_EQ(op(empty), 0);
    EXPECT_EQ(empty.timeVoxelData, nullptr);
  }
  // Sizes that cannot be held (2^40 voxels a side, or a product that overflows) are refused
  // before anything is allocated or read; the one sample there is stays untouched.
  for (int64_t big : {int64_t{1} << 40, INT64_MAX / 2}) {
    for (size_t k = 0; k + 1 < ops.size(); ++k) {
      // Questions are answered with yes, so a result of 0 comes from the refusal itself and not
      // from a declined question.
      testsupport::MessageBoxRecorder boxes(IDYES);
      CVolumSourcImagqv image;
      double* one = new double[1]{7.0};
      image.setSamTimVxlData(1, 1, 1, 1, 1, one);
      // Clearly different steps keep spatial3Dformat from treating the grid as almost equally
      // spaced.
      image.stepX = 1;
      image.stepY = 2;
      image.stepZ = 3;
      image.dimX = big;
      // With y at 4 the larger size overflows: INT64_MAX / 2 times 4 no longer fits in 64 bits.
      // With 2^40 the product fits but asks for 2^42 samples.
      image.dimY = 4;
      EXPECT_EQ(ops[k](image), 0) << "operation " << k;
      // The pointer is compared as well as the value, so a refused operation may neither replace
      // the block nor change the sizes.
      EXPECT_EQ(image.timeVoxelData, one);
      EXPECT_EQ(image.dimX, big);
      EXPECT_EQ(one[0], 7.0);
    }
  }
}

TEST(VolumSourcImagOpsGrid, MemoryRefusalShowsTheOperationsMessage) {
  // One operation from each of three groups, exchange, doubling and resampling, since each has its
  // own wording.
  struct Case {
    Op op;
    const char* text;
  } cases[] = {
      {[](CVolumSourcImagqv& m) { return m.flipY2Z(); }, "Not enough memory"},
      {[](CVolumSourcImagqv& m) { return m.double02X(); }, "Not enough memory to scale 3D points"},
      {[](CVolumSourcImagqv& m) { return m.spatial3Dformat(); }, "Not enough memory to squeeze 3D points"},
  };
  for (const Case& c : cases) {
    testsupport::MessageBoxRecorder boxes(IDYES);
    CVolumSourcImagqv image;
    double* one = new double[1]{7.0};
    image.setSamTimVxlData(1, 1, 1, 1, 1, one);
    // The steps differ by a whole millimetre, so the resampling reaches its memory request without
    // asking about similar steps first.
    image.stepX = 1;
    image.stepY = 2;
    image.stepZ = 2;
    image.dimX = int64_t{1} << 40;  // 8 TiB of samples: more than any machine here has left
    image.dimY = 2;
    // The operation gives up and returns 0, with its message as the last one shown. The old block
    // must still be in place, so the image stays usable after a refusal.
    EXPECT_EQ(c.op(image), 0);
    EXPECT_EQ(boxes.last(), c.text);
    EXPECT_EQ(image.timeVoxelData, one);
  }
}

TEST(VolumSourcImagOpsGrid, ResamplingToEqualStepsUsesTheNearestLowerSampleAndKeepsPositions) {
  auto image = goldenImage("B");
  testsupport::MessageBoxRecorder boxes;
  ASSERT_EQ(image->spatial3Dformat(), 1);
  EXPECT_EQ(boxes.count(), 0u);
  // Compared without tolerance: resampling picks existing samples and does not mix them, so the
  // values must be identical.
  expectImage(*image, "spatial3D");
  const std::vector<double>& origin = vsiops::Goldens::get()["spatial3D.origin"];
  ASSERT_EQ(origin.size(), 3u);
  // The origin moves back by the centring offsets, so a value stays where it was in the head.
  EXPECT_NEAR(image->originSphere.centreX, origin[0], 1e-12);
  EXPECT_NEAR(image->originSphere.centreY, origin[1], 1e-12);
  EXPECT_NEAR(image->originSphere.centreZ, origin[2], 1e-12);
  EXPECT_EQ(image->stepX, 2.0);
  EXPECT_EQ(image->stepZ, 2.0);

  // Sizes 10 x 5 x 5 with steps 2, 4, 4 give 12 x 12 x 12 at step 2.
  CVolumSourcImagqv wide;
  wide.setSamTimVxlData(1, 10, 5, 5, 1, new double[250]());
  // The smallest step, 2, becomes the common one. Each axis covers 20 mm, 10 x 2 or 5 x 4, which
  // needs 10 voxels of 2 mm; the result has 12 on each side.
  wide.stepX = 2;
  wide.stepY = wide.stepZ = 4;
  ASSERT_EQ(wide.spatial3Dformat(), 1);
  EXPECT_EQ(wide.dimX, 12);
  EXPECT_EQ(wide.dimY, 12);
  EXPECT_EQ(wide.dimZ, 12);
}

TEST(VolumSourcImagOpsGrid, ResamplingAsksWhenTheStepsAreAlmostEqual) {
  for (int answer : {IDNO, IDYES}) {
    testsupport::MessageBoxRecorder boxes;
    boxes.answer(answer);
    CVolumSourcImagqv image;
    image.setSamTimVxlData(1, 2, 2, 2, 1, new double[8]{1, 2, 3, 4, 5, 6, 7, 8});
    image.stepX = image.stepY = 2;
    // The steps differ by 0.005, which is below the 0.01 of the question.
    image.stepZ = 2.005;
    // Both answers return 1. No keeps the 2 x 2 x 2 grid and still counts as success; yes
    // resamples it to 4 voxels a side.
    EXPECT_EQ(image.spatial3Dformat(), 1);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), "Pixel space in X, Y, and Z direction seems to be similar (<0.01 mm), Continue?");
    EXPECT_EQ(image.dimX, answer == IDNO ? 2 : 4);
  }
  testsupport::MessageBoxRecorder boxes;
  boxes.answer(IDNO);
  CVolumSourcImagqv tiny;
  tiny.setSamTimVxlData(1, 2, 2, 2, 1, new double[8]());
  // The smallest step would become the new one, and 1e-8 lies below the 1e-7 limit. Declining this
  // question returns 0, unlike declining the one about similar steps, and leaves the grid as it
  // was.
  tiny.stepX = 1e-8;
  tiny.stepY = tiny.stepZ = 1;
  EXPECT_EQ(tiny.spatial3Dformat(), 0);
  EXPECT_EQ(boxes.last(), "New standard spatial resolution (pixel space) is < 0.0000001!, Continue?");
  EXPECT_EQ(tiny.dimX, 2);
}

TEST(VolumSourcImagOpsGrid, SelectionBoxZeroesInsideOrOutsideInEverySlice) {
  C3DSelectqv box;
  box.m_nLocX = 1;
  box.m_nLocY = 2;
  box.m_nLocZ = 1;
  box.m_nSizeX = box.m_nSizeY = box.m_nSizeZ = 0;  // one point: the box is one voxel
  for (int inside : {1, 0}) {
    CVolumSourcImagqv image;
    const int64_t n = 2 * 3 * 4 * 3 * 2;
    // The raw pointer is kept to read the results below. That works because the box is cut in the
    // block itself, without a new allocation.
    double* block = new double[n];
    std::fill(block, block + n, 1.0);
    image.setSamTimVxlData(2, 3, 4, 3, 2, block);
    image.stepX = image.stepY = image.stepZ = 1;
    // Without a selection the call is refused. The box is attached only after this, as the image
    // merely points to it.
    EXPECT_EQ(image.cut3DSelct(inside), 0) << "no selection";
    image.select3D = &box;
    int64_t r[6];
    ASSERT_EQ(image.getSelectedRegion(r[0], r[1], r[2], r[3], r[4], r[5]), 1);
    // The region comes back as first and last index for x, y and z, both inclusive, so a box of
    // one voxel has equal pairs.
    EXPECT_EQ(std::vector<int64_t>(r, r + 6), (std::vector<int64_t>{1, 1, 2, 2, 1, 1}));
    ASSERT_EQ(image.cut3DSelct(inside), 1);
    for (int64_t t = 0; t < 2; ++t)
      for (int64_t x = 0; x < 3; ++x)
        for (int64_t y = 0; y < 4; ++y)
          for (int64_t z = 0; z < 3; ++z) {
            const bool in = x == 1 && y == 2 && z == 1;
            // A voxel is zeroed when its place agrees with the flag: in the box for inside = 1,
            // out of it for inside = 0. So voxel (1, 2, 1) is the only one cleared in the first
            // round and the only one kept in the second.
            const double expected = in == (inside != 0) ? 0.0 : 1.0;
            // Both values of the voxel are checked in both slices, because the box holds for all
            // slices and values and not just for the current one.
            const double* v = block + (((t * 3 + x) * 4 + y) * 3 + z) * 2;
            ASSERT_EQ(v[0], expected);
            ASSERT_EQ(v[1], expected);
          }
  }
  // A box larger than the grid gives the first and last index on every axis.
  box.m_nSizeX = box.m_nSizeY = box.m_nSizeZ = 400;
  CVolumSourcImagqv image;
  image.setSamTimVxlData(1, 3, 4, 5, 1, new double[60]());
  image.stepX = image.stepY = image.stepZ = 2;
  image.select3D = &box;
  int64_t r[6];
  ASSERT_EQ(image.getSelectedRegion(r[0], r[1], r[2], r[3], r[4], r[5]), 1);
  EXPECT_EQ(std::vector<int64_t>(r, r + 6), (std::vector<int64_t>{0, 2, 0, 3, 0, 4}));
}

}  // namespace
