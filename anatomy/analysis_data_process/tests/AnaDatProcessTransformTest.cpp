// Axis exchanges and mirrors against np.transpose / np.flip, and the landmarks, origin,
// current slices, box and cosines they carry along.
#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "anatomy/analysis_data_process/tests/ProcessTestVolumes.h"
#include "ui/3DSelect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using processtest::wordAt;

using Operation = int (CAnaDatProcess1Transform::*)();

// One row drives the whole check: the operation runs on a prepared volume, its voxels are compared
// with expected and dims, and perm and mirror predict where spacings, cosines, landmarks and box
// sizes must end up.
struct TransformCase {
  const char* name;
  Operation op;
  const WORD* expected;
  const INT64* dims;
  int perm[3];  // new axis k takes old axis perm[k]
  int mirror;   // mirrored axis or -1
};

// Every perm here is a plain swap or the identity, so each operation is its own inverse; the test
// relies on that when it runs the operation a second time. Mirrors keep the dimensions and
// therefore compare against kVolumeDims.
const TransformCase kCases[] = {
    {"flipX2Y", &CAnaDatProcess1Transform::flipX2Y, processtest::kFlipX2Y, processtest::kFlipX2YDims, {1, 0, 2}, -1},
    {"flipX2Z", &CAnaDatProcess1Transform::flipX2Z, processtest::kFlipX2Z, processtest::kFlipX2ZDims, {2, 1, 0}, -1},
    {"flipY2Z", &CAnaDatProcess1Transform::flipY2Z, processtest::kFlipY2Z, processtest::kFlipY2ZDims, {0, 2, 1}, -1},
    {"reverseX", &CAnaDatProcess1Transform::reverseX, processtest::kReverseX, processtest::kVolumeDims, {0, 1, 2}, 0},
    {"reverseY", &CAnaDatProcess1Transform::reverseY, processtest::kReverseY, processtest::kVolumeDims, {0, 1, 2}, 1},
    {"reverseZ", &CAnaDatProcess1Transform::reverseZ, processtest::kReverseZ, processtest::kVolumeDims, {0, 1, 2}, 2},
};

// A volume with spacings, a corner, three voxel landmarks with their mm positions, current
// slices, cosines and a box.
void prepare(CAnaDataqv& v, C3DSelectqv& box) {
  LOAD_GOLDEN(v, kVolume);
  v.spaceX = 0.9;
  v.spaceY = 1.1;
  v.spaceZ = 1.7;
  v.lftPstBtmMm.centreX = -2.25;
  v.lftPstBtmMm.centreY = 3.5;
  v.lftPstBtmMm.centreZ = -6.125;
  v.originVoxel.centreX = 2;
  v.originVoxel.centreY = 3;
  v.originVoxel.centreZ = 3;
  // The indices reach 4, 5 and 6 along x, y and z, so the golden volume must be at least 5 x 6 x 7
  // voxels.
  const int points[3][3] = {{1, 2, 3}, {4, 0, 6}, {0, 5, 1}};
  for (int k = 0; k < 3; ++k) {
    double mm[3];
    // The mm positions come from the volume's own conversion, called after the spacings, corner
    // and origin are set; the test later converts the moved voxels the same way.
    v.mriVxl2FidCntMm(points[k][0], points[k][1], points[k][2], &mm[0], &mm[1], &mm[2], false);
    v.fiducialsVoxel.fidPt[k].setFidPtPosition(points[k][0], points[k][1], points[k][2]);
    v.fiducialsVoxel.fidPt[k].isSet = 1;
    v.fiducialsMm.fidPt[k].setFidPtPosition(mm[0], mm[1], mm[2]);
    v.fiducialsMm.fidPt[k].isSet = 1;
  }
  v.planeX = 1;
  v.planeY = 4;
  v.planeZ = 2;
  // Two triples of length 1 (0.36 + 0.64 and 0.0784 + 0.9216), each with three different entries,
  // so a wrong permutation shows.
  const double cosines[6] = {0.6, 0.8, 0.0, 0.0, 0.28, 0.96};
  std::copy_n(cosines, 6, v.orientation);
  box.m_nLocX = 2;
  box.m_nLocY = 3;
  box.m_nLocZ = 4;
  box.m_nSizeX = 2;
  box.m_nSizeY = 4;
  box.m_nSizeZ = 6;
  // The processor is only given the volume, so this link is how an operation reaches the box.
  v.set3DSelect(&box);
}

TEST(AnaDatProcessTransform, VoxelsMatchNumpyAndEveryLandmarkKeepsItsAnatomy) {
  for (const TransformCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // Both volumes are prepared alike; v is transformed and before stays as the reference for
    // every comparison.
    CAnaDataqv v, before;
    C3DSelectqv box, boxBefore;
    prepare(v, box);
    prepare(before, boxBefore);
    CAnaDatProcessqv processor;
    processor.anaData = &v;
    ASSERT_EQ((processor.*c.op)(), 1);
    EXPECT_TRUE(processtest::sameVolume(v, c.expected, c.dims));

    const double oldSpace[3] = {before.spaceX, before.spaceY, before.spaceZ};
    const double newSpace[3] = {v.spaceX, v.spaceY, v.spaceZ};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(newSpace[k], oldSpace[c.perm[k]]) << k;
      // Under reverseX, orientation[0] turns from 0.6 to -0.6 while spaceX stays 0.9; under
      // flipX2Y the first triple becomes (0.8, 0.6, 0) and spaceX becomes 1.1.
      const double sign = k == c.mirror ? -1.0 : 1.0;
      EXPECT_EQ(v.orientation[k], sign * before.orientation[c.perm[k]]) << k;
      EXPECT_EQ(v.orientation[3 + k], sign * before.orientation[3 + c.perm[k]]) << k;
    }
    // Each landmark still names the voxel it named, and its mm position follows the grid's.
    for (int f = 0; f < 3; ++f) {
      const double* ov = before.fiducialsVoxel.fidPt[f].posXYZ;
      const double* nv = v.fiducialsVoxel.fidPt[f].posXYZ;
      EXPECT_EQ(wordAt(v, INT64(nv[0]), INT64(nv[1]), INT64(nv[2])),
                wordAt(before, INT64(ov[0]), INT64(ov[1]), INT64(ov[2])))
          << f;
      // Two separate checks: the stored mm position agrees with the conversion of the new voxel,
      // and that conversion gives the old position with its axes permuted and a mirrored axis
      // negated. Under flipX2Y the first landmark moves from voxel (1, 2, 3) to (2, 1, 3), and its
      // x and y in mm trade places.
      double mm[3];
      v.mriVxl2FidCntMm(int(nv[0]), int(nv[1]), int(nv[2]), &mm[0], &mm[1], &mm[2], false);
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(v.fiducialsMm.fidPt[f].posXYZ[k], mm[k], 1e-9) << f << " " << k;
        const double sign = k == c.mirror ? -1.0 : 1.0;
        EXPECT_NEAR(mm[k], sign * before.fiducialsMm.fidPt[f].posXYZ[c.perm[k]], 1e-9) << f << " " << k;
      }
    }
    // The current slices and the box centre stay on the same voxel; box sizes follow the axes.
    EXPECT_EQ(wordAt(v, v.planeX, v.planeY, v.planeZ), wordAt(before, 1, 4, 2));
    EXPECT_EQ(wordAt(v, box.m_nLocX, box.m_nLocY, box.m_nLocZ), wordAt(before, 2, 3, 4));
    const INT64 oldSize[3] = {2, 4, 6};
    const INT64 newSize[3] = {box.m_nSizeX, box.m_nSizeY, box.m_nSizeZ};
    // For flipX2Z the sizes 2, 4, 6 become 6, 4, 2; a mirror leaves them alone.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(newSize[k], oldSize[c.perm[k]]) << k;

    // A second pass restores everything exactly.
    ASSERT_EQ((processor.*c.op)(), 1);
    EXPECT_TRUE(SAME_AS_GOLDEN(v, kVolume));
    EXPECT_EQ(v.spaceX, 0.9);
    EXPECT_EQ(v.spaceZ, 1.7);
    EXPECT_EQ(v.planeY, 4);
    EXPECT_EQ(box.m_nLocZ, 4);
    EXPECT_EQ(box.m_nSizeX, 2);
    EXPECT_EQ(v.orientation[1], 0.8);
    // The corner and the mm landmark get a tolerance for rounding, while spacings, indices and
    // cosines must come back bit for bit.
    EXPECT_NEAR(v.lftPstBtmMm.centreZ, -6.125, 1e-12);
    EXPECT_NEAR(v.fiducialsMm.fidPt[1].posXYZ[0], before.fiducialsMm.fidPt[1].posXYZ[0], 1e-12);
  }
}

TEST(AnaDatProcessTransform, LargeTransposeAndRefusals) {
  CAnaDatProcessqv processor;
  // With no volume bound a voxel operation reports 0, but a spacing exchange still reports 1.
  EXPECT_EQ(processor.flipY2Z(), 0);
  EXPECT_EQ(processor.exchangeSpaceX_Y(), 1);
  CAnaDataqv v;
  processor.anaData = &v;
  EXPECT_EQ(processor.reverseX(), 0);  // no voxels
  v.spaceX = 1;
  v.spaceY = 2;
  v.spaceZ = 3;
  EXPECT_EQ(processor.exchangeSpaceX_Y(), 1);
  EXPECT_EQ(processor.exchangeSpaceY_Z(), 1);
  EXPECT_EQ(processor.exchangeSpaceX_Z(), 1);
  EXPECT_EQ(v.spaceX, 1);  // (2, 1, 3) -> (2, 3, 1) -> (1, 3, 2)
  EXPECT_EQ(v.spaceY, 3);
  EXPECT_EQ(v.spaceZ, 2);

  // 256 x 256 x 180: voxel (10, 20, 30) comes from (10, 30, 20); marks stay.
  const INT64 nx = 256, ny = 256, nz = 180;
  WORD* block = new WORD[static_cast<size_t>(nx * ny * nz)];
  // The product is computed in 64 bits and stays near 3.1e16 at most, so it cannot overflow. Bits
  // 16 to 31 become the voxel, which fills the mark bits too and makes neighbours differ strongly.
  for (INT64 i = 0; i < nx * ny * nz; ++i) block[i] = static_cast<WORD>((i * 2654435761u) >> 16);
  v.setVoxels(block, nx, ny, nz);
  // Read before the flip, since the exchange rearranges the voxels.
  const WORD source = wordAt(v, 10, 30, 20);
  ASSERT_EQ(processor.flipY2Z(), 1);
  EXPECT_EQ(v.dimY, 180);
  EXPECT_EQ(v.dimZ, 256);
  EXPECT_EQ(wordAt(v, 10, 20, 30), source);
}

}  // namespace
