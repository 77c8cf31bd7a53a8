// The grids' convolutions against scipy.ndimage.correlate goldens, their borders and the sizes
// and kernels they refuse.
#include "render3d/mri_render_3d_volume_gl/Volume.h"

#include "render3d/mri_render_3d_volume_gl/tests/data/VolumeGridGoldens.inc"

#include "platform/testsupport/Mutate.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

namespace g = volume_grid_goldens;

// The radius and the coefficients are set independently, so a test can also build a kernel in
// which they disagree. A valid one holds 2 * r + 1 values.
CKernel1D kernel1(int r, std::vector<double> k) {
  CKernel1D kernel;
  kernel.r = r;
  kernel.k = std::move(k);
  return kernel;
}

// The same kernels as the script.
CKernel1D k1() { return kernel1(1, {1.0, 2.0, -1.0}); }
// The coefficients are not symmetric, so a kernel applied in reverse order would miss the goldens.
CKernel1D k1r2() { return kernel1(2, {0.5, -1.0, 2.0, 1.0, -0.25}); }
CKernel2D k2() {
  CKernel2D kernel;
  kernel.r = 1;
  for (int i = 0; i < 9; ++i) kernel.k.push_back(i - 3.0);
  return kernel;
}
// The values run -2 .. 2 over and over; as 27 is no multiple of 5, the pattern shifts from row to
// row and swapped axes show up.
CKernel3D k3() {
  CKernel3D kernel;
  kernel.r = 1;
  for (int i = 0; i < 27; ++i) kernel.k.push_back(i % 5 - 2.0);
  return kernel;
}

// The values lie in -8 .. 8 and each axis has its own factor. For example (1, 2, 3) gives 7 + 26 +
// 15 = 48, 48 % 17 = 14, and so 6.
double input(int x, int y, int z, int t = 0) { return (x * 7 + y * 13 + z * 5 + t * 3) % 17 - 8; }

// EXPECT is used because ASSERT returns without a value and so does not compile in a function that
// returns a grid.
CVolume1Float grid3() {
  CVolume1Float v;
  EXPECT_EQ(v.create(g::W, g::H, g::D), 1);
  for (int z = 0; z < g::D; ++z)
    for (int y = 0; y < g::H; ++y)
      for (int x = 0; x < g::W; ++x) v.at(x, y, z) = input(x, y, z);
  return v;
}

CVolume1FloatHyper grid4() {
  CVolume1FloatHyper v;
  EXPECT_EQ(v.create(g::W, g::H, g::D, g::T), 1);
  for (int t = 0; t < g::T; ++t)
    for (int z = 0; z < g::D; ++z)
      for (int y = 0; y < g::H; ++y)
        for (int x = 0; x < g::W; ++x) v.at(x, y, z, t) = input(x, y, z, t);
  return v;
}

// ASSERT leaves this function at the first difference, so a wrong result gives one message and not
// one for each voxel.
void expectValues(const double* got, const double* want, int n, const std::string& name) {
  for (int i = 0; i < n; ++i) ASSERT_NEAR(got[i], want[i], 1e-9) << name << " at " << i;
}

}  // namespace

TEST(Volume, ConvolutionsMatchScipyCorrelateWithTheBorderZeroed) {
  struct Case {
    const char* name;
    std::function<int(CVolume1Float&)> run;
    const double* want;
    int border;
  };
  // In the last case each call returns 1 on success, so the sum less 1 is 1 only if both succeed;
  // one failure gives 0.
  const Case cases[] = {
      {"convolve2DSlices", [](CVolume1Float& v) { return v.convolve2DSlices(k2()); }, g::convolve2DSlices, 1},
      {"convolveSeparableSlices", [](CVolume1Float& v) { return v.convolveSeparableSlices(k1()); },
       g::convolveSeparableSlices, 1},
      {"convolveSeparable3D", [](CVolume1Float& v) { return v.convolveSeparable3D(k1()); }, g::convolveSeparable3D, 1},
      {"convolve3D", [](CVolume1Float& v) { return v.convolve3D(k3()); }, g::convolve3D, 1},
      // Radius 1 then 2 leaves a border of 2, not 3.
      {"separable3DThenR2",
       [](CVolume1Float& v) { return v.convolveSeparable3D(k1()) + v.convolveSeparable3D(k1r2()) - 1; },
       g::separable3DThenR2, 2},
  };
  // The convolutions overwrite the grid they run on, so each case starts from a new one.
  for (const Case& c : cases) {
    CVolume1Float v = grid3();
    EXPECT_EQ(c.run(v), 1) << c.name;
    EXPECT_EQ(v.getBorder(), c.border) << c.name;
    expectValues(v.getValues(), c.want, g::W * g::H * g::D, c.name);
  }
}

TEST(Volume, TimeConvolutionsMatchScipyAndCountStepsBeyondTheEndsAsZero) {
  CVolume1FloatHyper along = grid4();
  EXPECT_EQ(along.convolveAlongT(k1()), 1);
  CVolume1FloatHyper each = grid4();
  EXPECT_EQ(each.convolveSeparable3DEachT(k1()), 1);
  // The values are collected with x fastest, then y, z and t, which is the order of the goldens.
  std::vector<double> a, e;
  for (int t = 0; t < g::T; ++t)
    for (int z = 0; z < g::D; ++z)
      for (int y = 0; y < g::H; ++y)
        for (int x = 0; x < g::W; ++x) {
          a.push_back(along.at(x, y, z, t));
          e.push_back(each.at(x, y, z, t));
        }
  expectValues(a.data(), g::convolveAlongT, static_cast<int>(a.size()), "convolveAlongT");
  expectValues(e.data(), g::convolveSeparable3DEachT, static_cast<int>(e.size()), "convolveSeparable3DEachT");
  // A convolution along time alone still leaves a border of its radius in space, so x = 0 and z =
  // 4 count as outside.
  EXPECT_EQ(along.getBorder(), 1);
  EXPECT_EQ(along.isInside3D(1, 1, 1), 1);
  EXPECT_EQ(along.isInside3D(1, 1, 4), 0);
  EXPECT_EQ(along.isInside3D(0, 1, 1), 0);
}

TEST(Volume, RadiusZeroScalesTheInsideAndKeepsTheBorder) {
  CVolume1Float v = grid3();
  EXPECT_EQ(v.convolveSeparableSlices(k1()), 1);
  // The convolution works in place, so the values are copied first. Border voxels are 0 before and
  // after, and three times 0 keeps the exact comparison true for them too.
  const std::vector<double> before(v.getValues(), v.getValues() + g::W * g::H * g::D);
  EXPECT_EQ(v.convolve2DSlices([] {
    CKernel2D k;
    k.k = {3.0};
    return k;
  }()), 1);
  EXPECT_EQ(v.getBorder(), 1);
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(v.getValues()[i], 3.0 * before[i]) << i;
}

TEST(Volume, ABorderOfHalfTheWidthZeroesEverything) {
  CVolume1Float v;
  ASSERT_EQ(v.create(6, 9, 9), 1);
  for (int i = 0; i < 6 * 9 * 9; ++i) v.getValues()[i] = 1.0;
  // With radius 3 and width 6 the inside would run from x = 3 to x = 2, so no voxel remains,
  // although 9 rows and 9 slices would each leave 3.
  EXPECT_EQ(v.convolveSeparable3D(kernel1(3, std::vector<double>(7, 1.0))), 1);
  for (int i = 0; i < 6 * 9 * 9; ++i) ASSERT_EQ(v.getValues()[i], 0.0) << i;
}

TEST(Volume, SizesDepthAndInsideTests) {
  CVolume1Float v;
  EXPECT_EQ(v.create(4, 5, 10), 1);
  EXPECT_EQ(v.setSpacing(0.5, 1.5, 2.0), 1);
  EXPECT_EQ(v.getSpacing()[1], 1.5);
  CKernel1D r2 = k1r2();
  CKernel1D r0 = kernel1(0, {1.0});
  // The depth grows by the radius at both ends: 10 + 2 * 2 = 14. A null kernel counts as radius 0.
  EXPECT_EQ(v.getConvolvedDepth(&r2), 14);
  EXPECT_EQ(v.getConvolvedDepth(&r0), 10);
  EXPECT_EQ(v.getConvolvedDepth(nullptr), 10);
  EXPECT_EQ(v.isInside2D(0, 0), 1);
  EXPECT_EQ(v.isInside2D(4, 0), 0);

  // Sizes beyond the capacity are refused and leave the grid as it was.
  struct Size {
    int w, h, d;
  };
  // Each size breaks one rule on one axis: zero, one above the 256 accepted below, and negative.
  // The depth of 10 proves that a refused create did not touch the grid.
  for (Size s : {Size{0, 5, 5}, Size{5, 257, 5}, Size{5, 5, -1}}) {
    EXPECT_EQ(v.create(s.w, s.h, s.d), 0) << s.w << "x" << s.h << "x" << s.d;
    EXPECT_EQ(v.getDepth(), 10);
  }
  EXPECT_EQ(v.create(256, 1, 1), 1);
  CVolume1FloatHyper h;
  EXPECT_EQ(h.create(124, 1, 1, 125), 0);
  EXPECT_EQ(h.create(2, 2, 2, 124), 1);
  EXPECT_EQ(h.getTimes(), 124);
}

TEST(Volume, KernelsBeyondRadiusFourOrWithoutTheirCoefficientsAreRefused) {
  CVolume1Float v = grid3();
  CKernel3D r5;
  r5.r = 5;
  // All 1331 coefficients are present, so the radius is the only reason left to refuse. The 2D
  // kernel below is the opposite: a good radius, but 3 values where 9 are needed.
  r5.k.assign(11 * 11 * 11, 1.0);
  CKernel2D missing;
  missing.r = 1;
  missing.k.assign(3, 1.0);
  EXPECT_EQ(v.convolve3D(r5), 0);
  EXPECT_EQ(v.convolve2DSlices(missing), 0);
  EXPECT_EQ(v.convolveSeparable3D(kernel1(5, std::vector<double>(11, 1.0))), 0);
  EXPECT_EQ(v.convolveSeparableSlices(kernel1(-1, {})), 0);
  // A refusal has to come before the first write, so both the border and the input values are
  // still those of a new grid.
  EXPECT_EQ(v.getBorder(), 0);
  EXPECT_EQ(v.at(1, 2, 3), input(1, 2, 3));

  // A grid on which create was never called has no voxels to work on, and this is reported as 0.
  CVolume1Float empty;
  EXPECT_EQ(empty.convolveSeparable3D(k1()), 0);
  CVolume1FloatHyper emptyHyper;
  EXPECT_EQ(emptyHyper.convolveAlongT(k1()), 0);
}

// The separable 3D convolution works in one copy of the grid: a second would add as much again
// (134 MB at 256^3), with the same result (the goldens above).
TEST(Volume, SeparableConvolutionAsksForOneCopyOfTheGrid) {
  CVolume1Float v;
  ASSERT_EQ(v.create(20, 20, 20), 1);
  for (int i = 0; i < 20 * 20 * 20; ++i) v.getValues()[i] = i % 7;
  const size_t grid = 20 * 20 * 20 * sizeof(double);
  // The watch starts after create and the fill, so the grid's own memory is not counted. The grid
  // takes 8000 * 8 = 64000 bytes; the total must reach that and stay below 128000, which leaves
  // room for small buffers but not for a second copy.
  testsupport::LargestAllocation watch;
  EXPECT_EQ(v.convolveSeparable3D(k1r2()), 1);
  EXPECT_GE(watch.total(), grid);
  EXPECT_LT(watch.total(), 2 * grid);
}
