/*
 * Runs the gantry tilt shear, the resampling to equal slice distances, the slice profile smoothing
 * and the neck crop on small in-memory volumes. The first two are compared voxel by voxel with the
 * reference tables kTiltGoldens and kEquidistantGoldens, the others with values worked out in the
 * tests. The image functions change header and byte buffer together, so the tests check both.
 * Helpers convert between 16-bit values and the raw bytes these functions take.
 */
#include "readers/dicom/DicomCorrections.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Leaves everything else at 0, including the transform rows, so a test that needs a position in
// space has to set it itself.
nifti_1_header header(int nx, int ny, int nz, short datatype, short bitpix) {
  nifti_1_header h{};
  h.dim[0] = 3;
  h.dim[1] = short(nx);
  h.dim[2] = short(ny);
  h.dim[3] = short(nz);
  h.pixdim[1] = h.pixdim[2] = h.pixdim[3] = 1;
  h.datatype = datatype;
  h.bitpix = bitpix;
  return h;
}

std::vector<unsigned char> words(const std::vector<int16_t>& v) {
  std::vector<unsigned char> b(v.size() * 2);
  std::memcpy(b.data(), v.data(), b.size());
  return b;
}

// Needs an even number of bytes: the copy takes all of b, while v has room for b.size() / 2 whole
// words.
std::vector<int16_t> values(const std::vector<unsigned char>& b) {
  std::vector<int16_t> v(b.size() / 2);
  std::memcpy(v.data(), b.data(), b.size());
  return v;
}

}  // namespace

#include "data/series/corrections_goldens.inc"

TEST(DicomCorrections, GantryTiltShearsSignedSlicesAgainstReference) {
  for (const TiltGolden& g : kTiltGoldens) {
    SCOPED_TRACE(g.name);
    nifti_1_header h = header(g.nx, g.ny, g.nz, DT_INT16, 16);
    h.pixdim[2] = g.rowSpacing;
    h.pixdim[3] = g.sliceSpacing;
    std::vector<int16_t> in(g.input, g.input + g.nx * g.ny * g.nz);
    std::vector<unsigned char> buffer = words(in);
    std::vector<float> positions(g.positions, g.positions + g.nz);
    // Without positions a null pointer is passed, and the slice distance can then come only from
    // pixdim[3].
    ASSERT_TRUE(shearDicomGantryTilt(h, buffer, g.usePositions ? &positions : nullptr, g.tilt, g.manufacturer));
    EXPECT_EQ(h.dim[2], g.outY);
    const std::vector<int16_t> out = values(buffer);
    // The shear may change the number of rows, so the size is computed from outY. It is asserted
    // before the loop, which would otherwise index the reference output with a wrong count.
    ASSERT_EQ(out.size(), size_t(g.nx) * g.outY * g.nz);
    for (size_t k = 0; k < out.size(); ++k) ASSERT_EQ(out[k], g.output[k]) << "voxel " << k;
  }
}

TEST(DicomCorrections, GantryTiltLeavesOtherImagesAlone) {
  struct Case {
    const char* name;
    short datatype;
    int nz;
    int dim0;
    float tilt;
  } cases[] = {{"unsigned 16-bit", DT_UINT16, 4, 3, 15},
               {"two slices", DT_INT16, 2, 3, 15},
               {"no tilt", DT_INT16, 4, 3, 0},
               {"4D", DT_INT16, 4, 4, 15}};
  // Each case departs in one property from a signed 16-bit, tilted 3D stack of four slices, so a
  // failure points to the condition concerned.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nifti_1_header h = header(3, 3, c.nz, c.datatype, 16);
    h.dim[0] = short(c.dim0);
    std::vector<unsigned char> buffer(size_t(3 * 3 * c.nz * 2), 7);
    const std::vector<unsigned char> before = buffer;
    EXPECT_FALSE(shearDicomGantryTilt(h, buffer, nullptr, c.tilt, 2));
    EXPECT_EQ(h.dim[2], 3);
    EXPECT_EQ(buffer, before);
  }
}

TEST(DicomCorrections, EquidistantSlicesAgainstReference) {
  for (const EquidistantGolden& g : kEquidistantGoldens) {
    SCOPED_TRACE(g.name);
    nifti_1_header h = header(g.nx, g.ny, g.nz, DT_INT16, 16);
    std::vector<int16_t> in(g.input, g.input + g.nx * g.ny * g.nz);
    std::vector<unsigned char> buffer = words(in);
    std::vector<float> positions(g.positions, g.positions + g.nz);
    ASSERT_TRUE(resampleDicomEquidistant(h, buffer, positions));
    EXPECT_EQ(h.dim[3], g.outZ);
    // The new slice distance must reach the header as well, or the resampled slices would be shown
    // at the old spacing.
    EXPECT_FLOAT_EQ(h.pixdim[3], g.step);
    const std::vector<int16_t> out = values(buffer);
    ASSERT_EQ(out.size(), size_t(g.nx) * g.ny * g.outZ);
    for (size_t k = 0; k < out.size(); ++k) ASSERT_EQ(out[k], g.output[k]) << "voxel " << k;
  }
}

TEST(DicomCorrections, EquidistantBytesAndRefusals) {
  // Unsigned 8-bit data is interpolated per byte: 0 and 100 at 0 and 10 mm, step 5 from the
  // 10 -> 15 gap, so the slice at 5 mm is 50.
  nifti_1_header h = header(1, 1, 3, DT_UINT8, 8);
  std::vector<unsigned char> buffer = {0, 100, 200};
  ASSERT_TRUE(resampleDicomEquidistant(h, buffer, {0, 10, 15}));
  EXPECT_EQ(h.dim[3], 3);  // ceil((15 - 2.5) / 5)
  // The output slices lie at 0, 5 and 10 mm, so the last one is the input's 100 and the 200 at 15
  // mm does not appear.
  EXPECT_EQ(buffer, (std::vector<unsigned char>{0, 50, 100}));

  nifti_1_header f = header(1, 1, 3, DT_FLOAT32, 32);
  std::vector<unsigned char> floats(12, 0);
  // The positions rise properly here, so the refusal is due to the float datatype.
  EXPECT_FALSE(resampleDicomEquidistant(f, floats, {0, 3, 9}));
  nifti_1_header same = header(1, 1, 3, DT_INT16, 16);
  std::vector<unsigned char> flat(6, 0);
  EXPECT_FALSE(resampleDicomEquidistant(same, flat, {0, 0, 0}));  // no positive step
}

// The weights are 0.25, 0.5 and 0.25, and the two end values stay as they are. Smoothing in place
// from left to right would go wrong at s[2]: it would use the new s[1] = 3 and give 0.75 + 4 =
// 4.75 instead of 4.
TEST(DicomCorrections, SmoothSliceProfileUsesUnsmoothedNeighbours) {
  double s[] = {4, 0, 8, 0, 4};
  smoothSliceProfile(5, s);
  EXPECT_DOUBLE_EQ(s[0], 4);
  EXPECT_DOUBLE_EQ(s[1], 0.25 * 4 + 0 + 0.25 * 8);
  EXPECT_DOUBLE_EQ(s[2], 0 + 0.5 * 8 + 0);
  EXPECT_DOUBLE_EQ(s[3], 0.25 * 8 + 0 + 0.25 * 4);
  EXPECT_DOUBLE_EQ(s[4], 4);
}

// In the tall case the profile reaches slice 170 and the top is 171; keeping 2 to 171 leaves 170
// slices. With the top at 101 the same height would begin below 0, so the bottom is 0 and 102
// slices remain.
TEST(DicomCorrections, NeckCropKeepsTheHead) {
  struct Case {
    const char* name;
    int nz;
    int lastBright;  // slices 0..lastBright are bright; smoothed, the profile reaches one further
    int bottom;      // -1: not cropped
    int top;
  } cases[] = {{"tall acquisition", 176, 169, 2, 171},
               {"top below 169", 176, 99, 0, 101},
               {"127 slices", 127, 120, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nifti_1_header h = header(2, 2, c.nz, DT_INT16, 16);
    // With a step of 1 and offset 0, slice z lies at z mm, which makes the expected offset after
    // the crop equal to the index of the bottom slice.
    h.srow_z[2] = 1;
    std::vector<int16_t> v(size_t(4 * c.nz), 0);
    for (int z = 0; z < c.nz; ++z)
      for (int k = 0; k < 4; ++k) v[size_t(4 * z + k)] = int16_t(z <= c.lastBright ? 1000 + z : 0);
    // Bright slices hold 1000 + z, so the first output value names the slice it came from: 1002
    // for a bottom of 2.
    std::vector<unsigned char> buffer = words(v);
    const bool cropped = cropDicomNeck(h, buffer);
    if (c.bottom < 0) {
      EXPECT_FALSE(cropped);
      EXPECT_EQ(h.dim[3], c.nz);
      continue;
    }
    ASSERT_TRUE(cropped);
    ASSERT_EQ(h.dim[3], c.top - c.bottom + 1);
    const std::vector<int16_t> out = values(buffer);
    EXPECT_EQ(out.front(), v[size_t(4 * c.bottom)]);
    EXPECT_EQ(out.back(), v[size_t(4 * c.top + 3)]);
    EXPECT_FLOAT_EQ(h.srow_z[3], float(c.bottom));  // the first kept slice keeps its place
  }
}
