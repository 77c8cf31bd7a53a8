/*
 * Builds small NIfTI images in memory, passes them through makeCanonicalDicomImage and compares
 * voxels and header with the input. The Image fixture gives each voxel a value derived from its
 * indices, so a test can tell where a voxel came from, and its mm method tells where the header
 * puts it. The tests cover images that have to be turned, images that must come back unchanged, a
 * header with only a qform, and a block of two volumes. Each keeps a copy of the input, because
 * the function works in place.
 */
#include "readers/dicom/DicomPixels.h"

#include "readers/dicom/DicomNiftiHeader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

using Bytes = std::vector<unsigned char>;

// A 16-bit image of sizes (nx, ny, nz) whose sform has the given 3 x 3 part and origin; voxel
// (i, j, k) holds i + 10 j + 100 k.
struct Image {
  nifti_1_header h{};
  Bytes voxels;
  // A bitpix of 24 makes an RGB image and other values are labelled as signed 16-bit, so only 16
  // and 24 give a consistent header.
  Image(int nx, int ny, int nz, const float R[3][3], const float origin[3], int bitpix = 16) {
    h.dim[0] = 3;
    h.dim[1] = short(nx);
    h.dim[2] = short(ny);
    h.dim[3] = short(nz);
    h.dim[4] = 1;
    h.bitpix = short(bitpix);
    h.datatype = bitpix == 24 ? DT_RGB24 : DT_INT16;
    mat44 S{};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) S.m[i][j] = R[i][j];
      S.m[i][3] = origin[i];
      // Spacing is the length of a matrix column, so pixdim agrees with R. For the sagittal case
      // the columns have lengths 1, 1 and 2.
      h.pixdim[i + 1] = std::sqrt(R[0][i] * R[0][i] + R[1][i] * R[1][i] + R[2][i] * R[2][i]);
    }
    S.m[3][3] = 1;
    // The qform test below clears the sform and then relies on the qform that this call leaves in
    // the header.
    setNiftiTransforms(h, S);
    const int bytes = bitpix / 8;
    voxels.resize(size_t(nx) * ny * nz * bytes);
    for (int k = 0; k < nz; ++k)
      for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
          const size_t at = ((size_t(k) * ny + j) * nx + i) * bytes;
          const uint16_t v = uint16_t(i + 10 * j + 100 * k);
          // An RGB voxel has three bytes, of which the last stays 0. For 16-bit images the value
          // fills the voxel.
          std::memcpy(voxels.data() + at, &v, std::min(bytes, 2));
        }
  }
  // Fixed at two bytes per voxel, so not for the RGB image. It takes its strides from the header,
  // so it also reads a block whose sizes were changed by the turn.
  uint16_t at(int i, int j, int k) const {
    uint16_t v;
    std::memcpy(&v, voxels.data() + ((size_t(k) * h.dim[2] + j) * h.dim[1] + i) * 2, 2);
    return v;
  }
  // Uses the sform rows alone, whatever the transform codes say.
  void mm(int i, int j, int k, double out[3]) const {
    const float* rows[3] = {h.srow_x, h.srow_y, h.srow_z};
    for (int a = 0; a < 3; ++a) out[a] = rows[a][0] * i + rows[a][1] * j + rows[a][2] * k + rows[a][3];
  }
};

TEST(DicomCanonical, TurnsEveryAxisToAPositiveStepAndKeepsVoxelsInPlace) {
  struct Case {
    const char* name;
    float R[3][3];
    int source[3];  // input axis (1-based, negative mirrored) of each output axis
  } cases[] = {
      {"sagittal: slices along x", {{0, 0, 2}, {1, 0, 0}, {0, 1, 0}}, {3, 1, 2}},
      {"x mirrored only", {{-1, 0, 0}, {0, 1, 0}, {0, 0, 3}}, {-1, 2, 3}},
      {"coronal with columns toward the feet", {{1, 0, 0}, {0, 0, 2}, {0, -1, 0}}, {1, 3, -2}},
      {"slightly oblique axial, all mirrored", {{-1, 0.05f, 0}, {0.05f, -1, 0}, {0, 0, -1}}, {-1, -2, -3}},
  };
  // Sizes 3, 4 and 5 all differ, so a swapped pair of axes shows up in dim as well as in the
  // voxels.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float origin[3] = {5, -7, 11};
    const Image in(3, 4, 5, c.R, origin);
    Image out = in;
    makeCanonicalDicomImage(out.voxels, out.h);
    const int sizes[3] = {3, 4, 5};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(out.h.dim[k + 1], sizes[std::abs(c.source[k]) - 1]);
      EXPECT_FLOAT_EQ(out.h.pixdim[k + 1], in.h.pixdim[std::abs(c.source[k])]);
    }
    // Each output axis steps toward +x, +y, +z.
    EXPECT_GT(out.h.srow_x[0], 0);
    EXPECT_GT(out.h.srow_y[1], 0);
    EXPECT_GT(out.h.srow_z[2], 0);
    for (int z = 0; z < out.h.dim[3]; ++z)
      for (int y = 0; y < out.h.dim[2]; ++y)
        for (int x = 0; x < out.h.dim[1]; ++x) {
          const int o[3] = {x, y, z};
          int src[3];
          for (int k = 0; k < 3; ++k) {
            const int axis = std::abs(c.source[k]) - 1;
            // A mirrored axis counts from its far end: with 3 voxels along x, output 0 reads input
            // 2.
            src[axis] = c.source[k] > 0 ? o[k] : sizes[axis] - 1 - o[k];
          }
          ASSERT_EQ(out.at(x, y, z), in.at(src[0], src[1], src[2])) << x << " " << y << " " << z;
          double a[3], b[3];
          out.mm(x, y, z, a);
          in.mm(src[0], src[1], src[2], b);
          // The same value at the same point in mm is what shows that the turn changed only the
          // storage order. The tolerance allows for single-precision matrix entries.
          for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-4);
        }
  }
}

TEST(DicomCanonical, LeavesImagesThatNeedNoTurn) {
  struct Case {
    const char* name;
    float R[3][3];
    int bitpix;
    bool noTransform;
  } cases[] = {
      {"diagonal with positive steps", {{1, 0, 0}, {0, 2, 0}, {0, 0, 3}}, 16, false},
      {"RGB keeps its axes", {{0, 0, 2}, {1, 0, 0}, {0, 1, 0}}, 24, false},
      {"all-zero matrix has no best turn", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 16, false},
      {"neither sform nor qform", {{0, 0, 2}, {1, 0, 0}, {0, 1, 0}}, 16, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float origin[3] = {1, 2, 3};
    Image image(3, 4, 5, c.R, origin, c.bitpix);
    // The sform rows still hold a sagittal matrix that would call for a turn, so it is the two
    // zero codes that must prevent it.
    if (c.noTransform) image.h.sform_code = image.h.qform_code = 0;
    const nifti_1_header before = image.h;
    const Bytes voxels = image.voxels;
    makeCanonicalDicomImage(image.voxels, image.h);
    EXPECT_EQ(image.voxels, voxels);
    // Compares the header byte for byte, so a rewritten code or offset fails even when the voxels
    // are unchanged.
    EXPECT_EQ(std::memcmp(&before, &image.h, sizeof before), 0);
  }
}

TEST(DicomCanonical, QformStandsInForAMissingSform) {
  const float R[3][3] = {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const float origin[3] = {0, 0, 0};
  const Image in(3, 4, 5, R, origin);
  Image out = in;
  out.h.sform_code = 0;
  // Wiping the x row makes sure that the result cannot come from leftover sform values.
  std::memset(out.h.srow_x, 0, sizeof out.h.srow_x);
  makeCanonicalDicomImage(out.voxels, out.h);
  EXPECT_EQ(out.at(0, 1, 2), in.at(2, 1, 2));
  EXPECT_EQ(out.h.sform_code, in.h.qform_code);
  EXPECT_NEAR(out.h.srow_x[0], 1, 1e-5);
  // The new first voxel is the old one at i = 2, which lies at 0 - 1 * 2 = -2.
  EXPECT_NEAR(out.h.srow_x[3], -2, 1e-5);
}

}  // namespace

namespace {

TEST(DicomCanonical, EveryVolumeIsTurned) {
  const float R[3][3] = {{0, 0, 2}, {1, 0, 0}, {0, 1, 0}};
  const float origin[3] = {0, 0, 0};
  const Image one(3, 4, 5, R, origin);
  Image two = one;
  two.h.dim[0] = 4;
  two.h.dim[4] = 2;
  two.voxels.insert(two.voxels.end(), one.voxels.begin(), one.voxels.end());
  // Voxel values reach 2 + 30 + 400 = 432, so their high byte is at most 1 and 0x40 cannot occur
  // in volume 1. The mark replaces the high byte, which is why the loop below compares the low
  // bytes and checks the mark separately.
  for (size_t i = one.voxels.size(); i < two.voxels.size(); i += 2) two.voxels[i + 1] = 0x40;  // mark volume 2
  Image single = one;
  makeCanonicalDicomImage(single.voxels, single.h);
  makeCanonicalDicomImage(two.voxels, two.h);
  ASSERT_EQ(two.voxels.size(), 2 * single.voxels.size());
  for (size_t i = 0; i < single.voxels.size(); i += 2) {
    ASSERT_EQ(two.voxels[i], single.voxels[i]) << i;
    ASSERT_EQ(two.voxels[single.voxels.size() + i], single.voxels[i]) << i;
    ASSERT_EQ(two.voxels[single.voxels.size() + i + 1], 0x40) << i;
  }
}

}  // namespace
