// The axis map into the volume frame, the turned block and matrix, and the NIfTI matrix choice.
#include "readers/dicom/VolumeFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using volframe::AxisMap;

TEST(VolumeFrame, AxisMapTakesTheNearestFrameAxisOfEachVoxelAxis) {
  // Patient coordinates: x left, y posterior, z superior. Frame: x left, y superior, z posterior.
  struct Case {
    const char* what;
    double a[3][4];
    int from[3];
    int sign[3];
  } cases[] = {
      {"axial LPS", {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}, {0, 2, 1}, {1, 1, 1}},
      {"RAS voxels", {{-1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 0}}, {0, 2, 1}, {-1, 1, -1}},
      {"coronal rows down", {{1, 0, 0, 0}, {0, 0, 1, 0}, {0, -1, 0, 0}}, {0, 1, 2}, {1, -1, 1}},
      {"sagittal", {{0, 0, -1, 0}, {1, 0, 0, 0}, {0, -1, 0, 0}}, {2, 1, 0}, {-1, -1, 1}},
      {"oblique 20 degrees", {{0.94, 0.34, 0, 0}, {-0.34, 0.94, 0, 0}, {0, 0, 2, 0}}, {0, 2, 1}, {1, 1, 1}},
      {"zero column", {{1, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, 0}}, {0, 1, 2}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const AxisMap map = volframe::axisMapOf(c.a);
    for (int t = 0; t < 3; ++t) {
      EXPECT_EQ(map.from[t], c.from[t]) << t;
      EXPECT_EQ(map.sign[t], c.sign[t]) << t;
    }
  }
}

TEST(VolumeFrame, TurnedBlockAndMatrixKeepEveryVoxelAtItsPatientPoint) {
  const double a[3][4] = {{0, 0, -2, 5}, {3, 0, 0, -7}, {0, -1.5, 0, 11}};  // a sagittal stack
  const int64_t n[3] = {4, 3, 5};
  const AxisMap map = volframe::axisMapOf(a);
  std::vector<int> src(static_cast<size_t>(n[0] * n[1] * n[2]));
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<int>(i);
  std::vector<int> dst(src.size(), -1);
  volframe::turnBlock(map, n, src.data(), dst.data());
  int64_t m[3];
  volframe::turnedSizes(map, n, m);
  double t[3][4];
  volframe::turnedMatrix(map, n, a, t);
  // Every turned voxel holds the source voxel at the same patient point, and the turned axes
  // point toward left, superior and posterior.
  for (int64_t k = 0; k < m[2]; ++k)
    for (int64_t j = 0; j < m[1]; ++j)
      for (int64_t i = 0; i < m[0]; ++i) {
        const int s = dst[static_cast<size_t>(i + j * m[0] + k * m[0] * m[1])];
        const int64_t si = s % n[0], sj = (s / n[0]) % n[1], sk = s / (n[0] * n[1]);
        for (int row = 0; row < 3; ++row) {
          const double p = a[row][0] * si + a[row][1] * sj + a[row][2] * sk + a[row][3];
          const double q = t[row][0] * i + t[row][1] * j + t[row][2] * k + t[row][3];
          EXPECT_DOUBLE_EQ(p, q);
        }
      }
  EXPECT_GT(t[0][0], 0);  // x toward the left
  EXPECT_GT(t[2][1], 0);  // y toward superior
  EXPECT_GT(t[1][2], 0);  // z toward posterior
  double orientation[6], position[3];
  volframe::frameFields(t, orientation, position);
  const double expected[6] = {1, 0, 0, 0, 1, 0};
  for (int c = 0; c < 6; ++c) EXPECT_NEAR(orientation[c], expected[c], 1e-12) << c;
  EXPECT_DOUBLE_EQ(position[0], t[0][3]);
  EXPECT_DOUBLE_EQ(position[1], t[2][3]);
  EXPECT_DOUBLE_EQ(position[2], t[1][3]);
}

TEST(VolumeFrame, NiftiMatrixPrefersSformThenQformThenSpacings) {
  const double srow[3][4] = {{2, 0, 0, 10}, {0, 3, 0, 20}, {0, 0, 4, 30}};
  // A quaternion of a half turn about z: x and y reversed.
  const double quatern[6] = {0, 0, 1, 1, 2, 3};
  const double pixdim[4] = {1, 1.5, 2.5, 3.5};
  struct Case {
    int sform, qform;
    double expected[3][4];  // in DICOM patient coordinates (RAS x and y negated)
  } cases[] = {
      {1, 1, {{-2, 0, 0, -10}, {0, -3, 0, -20}, {0, 0, 4, 30}}},
      {0, 1, {{1.5, 0, 0, -1}, {0, 2.5, 0, -2}, {0, 0, 3.5, 3}}},
      {0, 0, {{-1.5, 0, 0, 0}, {0, -2.5, 0, 0}, {0, 0, 3.5, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sform * 10 + c.qform);
    double m[3][4];
    volframe::niftiVoxelToPatient(c.sform, srow, c.qform, quatern, pixdim, m);
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(m[r][k], c.expected[r][k], 1e-12) << r << k;
  }
  // qfac -1 mirrors the third axis.
  const double mirrored[4] = {-1, 1, 1, 1};
  const double none[6] = {0, 0, 0, 0, 0, 0};
  double q[3][4];
  volframe::quaternionMatrix(none, mirrored, q);
  EXPECT_DOUBLE_EQ(q[2][2], -1);
}

}  // namespace
