// The volume's own operations: backup and undo copies, clamping, the display fits, render
// steps and the head origin.
#include "anatomy/analysis_data/AnaData9File.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::MessageBoxRecorder;

namespace {

// Fills the volume with x * y * z voxels counting up from first, so a voxel's index gives its
// expected grey. Values are cut to a WORD, so they wrap after 65536 voxels in the 256 x 256 x 160
// cube. The block is not freed here; it is handed over to setVoxels.
void cube(CAnaDataqv& v, INT64 x, INT64 y, INT64 z, WORD first = 0) {
  const INT64 n = x * y * z;
  WORD* block = new WORD[static_cast<size_t>(n)];
  for (INT64 i = 0; i < n; ++i) block[i] = static_cast<WORD>(first + i);
  v.setVoxels(block, x, y, z);
}

TEST(AnaData, BackupAndUndoCopies) {
  CAnaDataqv v;
  EXPECT_EQ(v._00bkupAnaData(true), 0);  // nothing to keep
  EXPECT_EQ(v._11keepUdAnaData(), 0);
  EXPECT_EQ(v.bkVoxels, nullptr);
  cube(v, 2, 2, 2);
  v.fiducialsVoxel.setNasionf(1, 1, 1);
  ASSERT_EQ(v._00bkupAnaData(false), 1);
  v.voxels[0] = 99;
  // With false an existing backup is kept and still reported as 1, so bkVoxels[0] holds the 0 from
  // before the edit; true overwrites it with the 99.
  EXPECT_EQ(v._00bkupAnaData(false), 1);  // the first backup stays
  EXPECT_EQ(v.bkVoxels[0], 0);
  EXPECT_EQ(v._00bkupAnaData(true), 1);  // replaced
  EXPECT_EQ(v.bkVoxels[0], 99);

  ASSERT_EQ(v._11keepUdAnaData(), 1);
  // Voxel, spacing and fiducials are all changed, because the undo copy has to bring back the
  // whole state and not just the greys.
  v.voxels[1] = 77;
  v.spaceX = 3;
  v.fiducialsVoxel.resetAllFiducialPt();
  ASSERT_EQ(v._11getUdAnaDataLast(), 1);
  EXPECT_EQ(v.voxels[1], 1);
  EXPECT_EQ(v.spaceX, 1.0);
  EXPECT_TRUE(v.fiducialsVoxel.fidPt[CFiducial::kNasion].isSet);
  v.voxels[1] = 55;
  ASSERT_EQ(v._11getUdAnaDataLast(), 1);  // twice gives the same state
  EXPECT_EQ(v.voxels[1], 1);

  // Returning to a backup of other sizes takes its sizes.
  CAnaDataqv w;
  cube(w, 1, 2, 3);
  w._00bkupAnaData(true);
  cube(w, 4, 4, 4);
  ASSERT_EQ(w._00bkupAnaDataReturn(), 1);
  EXPECT_EQ(w.dimX, 1);
  EXPECT_EQ(w.dimZ, 3);
  EXPECT_EQ(w.voxels[5], 5);
}

TEST(AnaData, ClampsAndRanges) {
  CAnaDataqv v;
  MessageBoxRecorder boxes;
  int a = 0, b = 1, c = 0, d = 1, e = 0, f = 1;
  EXPECT_EQ(v.correctRect(a, b, c, d, e, f), 0);
  EXPECT_EQ(boxes.last(), CString("Clean empty cube"));
  EXPECT_EQ(v.initEmptyStandard(), 0);
  EXPECT_EQ(v.dimX, 0);
  cube(v, 256, 256, 160);
  // The z extent becomes 160 * 1.2 = 192, still below 256, so x and y decide both maxima below.
  v.spaceZ = 1.2;
  int x = -5, y = 10000, z = 7;
  v.correctPt(&x, &y, &z);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 255);
  EXPECT_EQ(z, 7);
  EXPECT_EQ(v.getPtRangeMax(), 256.0);
  EXPECT_EQ(v.getMaxDimensionVoxel(), 256);
  EXPECT_FALSE(v.isPtInVolume(-1, 0, 0));
  EXPECT_FALSE(v.isPtInVolume(0, 256, 0));
  EXPECT_TRUE(v.isPtInVolume(255, 255, 159));
}

TEST(AnaData, DisplayFitsAndRenderSteps) {
  CAnaDataqv v;
  cube(v, 1, 1, 1001, 10);  // grey 10 .. 1010
  v.voxels[3] |= 0x1000;    // a mark does not count
  ASSERT_EQ(v.autoFocusView(), 1);
  EXPECT_EQ(v.grayMin, 10);
  EXPECT_EQ(v.grayMax, 1010);
  EXPECT_EQ(v.showMax2D, 1009);
  EXPECT_EQ(v.showMin2D, 14);
  EXPECT_EQ(v.contrast2D, 3.0);
  ASSERT_EQ(v.autfit3DVisibleRange(), 1);
  // The 3D window shares the upper end with the 2D one but starts 100 greys higher here; its
  // contrast spreads 255 levels over 1009 - 114 = 895.
  EXPECT_EQ(v.visibleMax3D, 1009);
  EXPECT_EQ(v.visibleMin3D, 114);
  EXPECT_DOUBLE_EQ(v.contrast3D, 255.0 / 895);

  // Step 0 expects a 32nd of each axis (256 / 32 = 8, 160 / 32 = 5). A requested 200 is held to a
  // third of the axis, 256 / 3 = 85.
  struct Case {
    INT64 x, y, z;
    int step;
    INT64 sx, sy, sz;
  };
  const Case cases[] = {
      {256, 256, 160, 0, 8, 8, 5},
      {256, 256, 256, 200, 85, 85, 85},
      {2, 64, 64, 4, 1, 4, 4},  // an axis under three voxels still steps by one
  };
  for (const Case& c : cases) {
    CAnaDataqv s;
    s.dimX = c.x;
    s.dimY = c.y;
    s.dimZ = c.z;
    s.set3DRenderStep(1, c.step);
    EXPECT_EQ(s.renderState[0], 1);
    EXPECT_EQ(s.rendStepX, c.sx) << c.x << "x" << c.y << "x" << c.z;
    EXPECT_EQ(s.rendStepY, c.sy);
    EXPECT_EQ(s.rendStepZ, c.sz);
  }
}

TEST(AnaData, HeadOriginFromFiducialsOrCentre) {
  CAnaDataqv v;
  v.dimX = 255;
  v.dimY = 256;
  v.dimZ = 160;
  v.fiducialsVoxel.setNasionf(128, 200, 80);
  v.fiducialsVoxel.setLeftEarf(200, 100, 80);
  // The centre is halved as a whole number for the voxel, 255 / 2 = 127, but the offset in mm
  // keeps the half, -127.5.
  ASSERT_EQ(v.setXYZoMm2Best(), 1);  // two points only: the cube's centre
  EXPECT_EQ(v.originKind, 0);
  EXPECT_EQ(v.originVoxel.centreX, 127);
  EXPECT_EQ(v.lftPstBtmMm.centreX, -127.5);
  EXPECT_EQ(v.lftPstBtmMm.centreZ, -80);

  v.spaceX = 2;
  v.fiducialsVoxel.setRightEarf(100, 100, 80);
  ASSERT_EQ(v.setXYZoMm2Best(), 1);
  EXPECT_EQ(v.originKind, 0);  // placing by the ears leaves the kind
  // The ears' midpoint is (200 + 100) / 2 = 150. With 2 mm voxels the volume starts at -150 * 2 =
  // -300, and the left ear lies at (200 - 150) * 2 = 100.
  EXPECT_EQ(v.originVoxel.centreX, 150);
  EXPECT_EQ(v.lftPstBtmMm.centreX, -300);
  EXPECT_EQ(v.fiducialsMm.totalFidPts, 3);
  EXPECT_EQ(v.fiducialsMm.fidPt[CFiducial::kLeft].posXYZ[0], 100);
  EXPECT_EQ(v.fiducialsMm.fidPt[CFiducial::kNasion].posXYZ[1], 100);
  EXPECT_FALSE(v.fiducialsMm.fidPt[CFiducial::kInion].isSet);
}

}  // namespace
