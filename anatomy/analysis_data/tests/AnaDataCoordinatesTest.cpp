// Voxels and millimetres, the fiducial checks and setting, and the cube placed around MEG
// fiducials.
#include "anatomy/analysis_data/AnaData9File.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::MessageBoxRecorder;

namespace {

// Each word is its own index, x * dimY * dimZ + y * dimZ + z, cut to 16 bits. A looked-up word
// thus tells which voxel was read, though values repeat after 65536 voxels.
void cube(CAnaDataqv& v, INT64 x, INT64 y, INT64 z) {
  const INT64 n = x * y * z;
  WORD* block = new WORD[static_cast<size_t>(n)];
  for (INT64 i = 0; i < n; ++i) block[i] = static_cast<WORD>(i);
  v.setVoxels(block, x, y, z);
}

TEST(AnaDataCoordinates, VoxelsAndMillimetres) {
  CAnaDataqv v;
  cube(v, 256, 256, 160);
  v.spaceZ = 1.5;
  // Needs the sizes and spacing first: the Z corner is -80 * 1.5 = -120, whereas X and Y keep
  // spacing 1 and start at -128.
  v.setXYZoMm2SizeCenter();
  EXPECT_EQ(v.originVoxel.centreZ, 80);
  EXPECT_EQ(v.lftPstBtmMm.centreX, -128);
  EXPECT_EQ(v.lftPstBtmMm.centreZ, -120);

  INT64 x = 0, y = 0, z = 0;
  // X index computes to dimX: clamped with 0, left as it is without clamp.
  EXPECT_EQ(v.centerLocation2Voxel(x, y, z, 128.0, 0.0, 0.0, true), 0);
  EXPECT_EQ(x, 255);
  EXPECT_EQ(v.centerLocation2Voxel(x, y, z, 128.0, 0.0, 0.0, false), 1);
  EXPECT_EQ(x, 256);
  // Fractions are cut, not rounded: 0.5 gives 0, 128.9 gives 128, and (1.6 + 120) / 1.5 = 81.07
  // gives 81.
  EXPECT_EQ(v.centerLocation2Voxel(x, y, z, -127.5, 0.9, 1.6, true), 1);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 128);
  EXPECT_EQ(z, 81);
  EXPECT_EQ(v.centerLocation2Voxel(x, y, z, NAN, 0.0, 0.0, true), 0);  // no number: outside
  EXPECT_EQ(x, 0);

  double mx = 0, my = 0, mz = 0;
  // With clamping the indices become 0, 10 and 159 and the millimetres are still filled in; the
  // result 0 reports that something was outside.
  EXPECT_EQ(v.mriVxl2FidCntMm(-3, 10, 400, &mx, &my, &mz, true), 0);
  EXPECT_EQ(mx, -128);
  EXPECT_EQ(my, -118);
  EXPECT_EQ(mz, 159 * 1.5 - 120);
  EXPECT_EQ(v.mriVxl2FidCntMm(1, 2, 3, &mx, &my, &mz, true), 1);
  EXPECT_EQ(mz, 4.5 - 120);

  // Words and display greys at points.
  double word = -1;
  const double inside[3] = {-127.0, -128.0, -118.5};  // voxel (1, 0, 1)
  ASSERT_EQ(v.getAnaDataPtVoxelXD(inside, word), 1);
  // 1 * 256 * 160 + 1 = 40961, which still fits in a WORD.
  EXPECT_EQ(word, static_cast<WORD>(256 * 160 + 1));
  const double outside[3] = {500, 0, 0};
  EXPECT_EQ(v.getAnaDataPtVoxelXD(outside, word), 0);
  EXPECT_EQ(word, 0);
  EXPECT_EQ(v.getAnaDataVoxel4XYZid(0, 0, 7, word), 1);
  EXPECT_EQ(word, 7);
  // Index 160 is one past the last slice. Unlike the lookup by point, this one still returns 1,
  // with word 0; a bare offset would have read voxel (0, 1, 0), whose word is 160.
  EXPECT_EQ(v.getAnaDataVoxel4XYZid(0, 0, 160, word), 1);
  EXPECT_EQ(word, 0);

  // Window 0..256, contrast 1, brightness 0: grey = word; 255 and above show as 0.
  v.showMin2D = 0;
  v.showMax2D = 256;
  v.contrast2D = 1;
  v.brightness2D = 0;
  int grey = -1;
  // 0x1000 | 20 shows as 20, so the mark bits do not count towards the grey.
  struct Case {
    WORD w;
    int grey;
  } cases[] = {{0, 0}, {100, 100}, {254, 254}, {255, 0}, {0x1000 | 20, 20}, {4000, 0}};
  for (const Case& c : cases) {
    // Voxel 0 lies at the cube's corner, the point (-128, -128, -120) asked for below.
    v.voxels[0] = c.w;
    ASSERT_EQ(v.getAnaDataPtVoxel(-128, -128, -120, grey), 1);
    EXPECT_EQ(grey, c.grey) << c.w;
  }
  EXPECT_EQ(v.getAnaDataPtVoxel(-129, -128, -120, grey), 0);

  CAnaDataqv empty;
  EXPECT_EQ(empty.getAnaDataVoxel4XYZid(0, 0, 0, word), 0);
  EXPECT_EQ(empty.getAnaDataPtVoxel(0, 0, 0, grey), 0);

  CAnaDataqv odd;
  cube(odd, 255, 2, 2);
  odd.setXYZoMm2SizeCenter();
  // The voxel centre is a whole number, 255 / 2 = 127, while the corner uses the exact half,
  // -127.5.
  EXPECT_EQ(odd.originVoxel.centreX, 127);
  EXPECT_EQ(odd.lftPstBtmMm.centreX, -127.5);
}

void mmFiducials(CAnaDataqv& v, double nz, double lx, double rx, double nx) {
  // Clears the points of the previous case, so exactly three are set afterwards.
  v.fiducialsMm.resetAllFiducialPt();
  v.fiducialsMm.setNasionf(nx, 0, nz);
  v.fiducialsMm.setLeftEarf(lx, 0, 0);
  v.fiducialsMm.setRightEarf(rx, 0, 0);
}

TEST(AnaDataCoordinates, FiducialChecksAndSetting) {
  CAnaDataqv v;
  MessageBoxRecorder boxes;
  EXPECT_EQ(v.checkFiducialPts(true), 0);
  double d[3] = {};
  EXPECT_EQ(v.getFiducialPtDimensionMm(d), 0);
  EXPECT_EQ(boxes.last().toUtf8(), "Please define  at least 3 fiducial points");

  // Result 6 means accepted. The second case has both front and back and the ears reversed and
  // must report the former. In the last, the nasion at x 150 lies beyond both ears.
  struct Case {
    double nz, lx, rx, nx;
    int result;
    const char* message;
  } cases[] = {
      {-80, 70, -70, 0, 6, ""},
      {80, -70, 70, 0, 2, "Fiducial points error:Is front and back reversed?"},  // before left-right
      {-80, -70, 70, 0, 1, "Fiducial points error: Is left and right reversed?"},
      {-80, 70, -70, 150, 3, "Fiducial points error:Is there any distortion?"},
  };
  for (const Case& c : cases) {
    mmFiducials(v, c.nz, c.lx, c.rx, c.nx);
    boxes.clear();
    EXPECT_EQ(v.checkFiducialPts(true), c.result) << c.message;
    EXPECT_EQ(boxes.last().toUtf8(), c.message);
    // Without the placement check, all four arrangements pass.
    EXPECT_EQ(v.checkFiducialPts(false), 6);
  }
  mmFiducials(v, -80, 70, -70, 0);
  ASSERT_EQ(v.getFiducialPtDimensionMm(d), 1);
  // Distance between the ears: 70 - (-70).
  EXPECT_EQ(d[0], 140);

  cube(v, 20, 20, 20);
  boxes.clear();
  // Valid indices end at 19 in this cube, and point numbers at 5.
  EXPECT_EQ(v.setFiducial3DPt(20, 0, 0, 0), 0);
  EXPECT_EQ(boxes.last().toUtf8(), "Fiducial point is out of range");
  EXPECT_EQ(v.setFiducial3DPt(1, 1, 1, 6), 0);
  EXPECT_EQ(boxes.last().toUtf8(), "There is only 6 fiducial points");
  EXPECT_EQ(v.setFiducial3DPt(10, 12, 2, 0), 1);
  EXPECT_EQ(v.setFiducial3DPt(16, 10, 10, 1), 1);
  // Only nasion and left ear: the best origin is the cube's centre.
  v.setXYZoMm2Best();
  EXPECT_EQ(v.originKind, 0);
  EXPECT_EQ(v.originVoxel.centreX, 10);
  EXPECT_EQ(v.setFiducial3DPt(4, 10, 10, 2), 1);  // the third point places the origin
  EXPECT_EQ(v.originVoxel.centreX, 10);
  EXPECT_EQ(v.originVoxel.centreZ, 10);
  // Setting the third point also renews the millimetre positions, replacing the -80 from before:
  // voxel 2 less origin 10 at spacing 1 is -8.
  EXPECT_EQ(v.fiducialsMm.fidPt[CFiducial::kNasion].posXYZ[2], -8);
  EXPECT_EQ(v.fiducialsMm.fidPt[CFiducial::kLeft].posXYZ[0], 6);

  double row0[4] = {1, 2, 3, 4}, row1[4] = {}, row2[4] = {}, row3[4] = {0, 0, 0, 9};
  double* m[4] = {row0, row1, row2, row3};
  const double vec[3] = {5, 6, 7};
  v.setMtro(m, m, vec);
  double o0[4], o1[4], o2[4], o3[4], w[4];
  double* out[4] = {o0, o1, o2, o3};
  // A null pointer leaves out the second matrix. The vector was given three values, and its fourth
  // comes back as 1.
  v.getMtro(out, nullptr, w);
  EXPECT_EQ(o0[2], 3);
  EXPECT_EQ(o3[3], 9);
  EXPECT_EQ(w[2], 7);
  EXPECT_EQ(w[3], 1.0);
  v.setDataRotated(0.1, 0.2, 0.3);
  EXPECT_EQ(v.dataRotation.centreY, 0.2);
  EXPECT_EQ(v.dataRotation.radius, 1.0);
}

TEST(AnaDataCoordinates, EmptyCubeAroundMegFiducials) {
  CFiducialqv meg;
  meg.setNasionf(0, 100, 10);
  meg.setLeftEarf(-70, 0, 0);
  meg.setRightEarf(70, 0, 0);
  CAnaDataqv v;
  // The box spans the given limits and the fiducials widened by 3 mm. In y the limit -10 reaches
  // below 0 - 3, and 100 + 3 exceeds the limit 10, giving -10..103.
  ASSERT_EQ(v.setDataLocation2MEG(-10, 10, -10, 10, -10, 10, &meg), 1);
  EXPECT_EQ(v.dimX, 256);
  EXPECT_EQ(v.planeZ, 128);
  EXPECT_EQ(v.voxels, nullptr);
  // Box: x -73..73, y -10..103, z -10..13.
  EXPECT_DOUBLE_EQ(v.spaceX, 146.0 / 256);
  EXPECT_DOUBLE_EQ(v.spaceY, 113.0 / 256);
  EXPECT_DOUBLE_EQ(v.spaceZ, 23.0 / 256);
  EXPECT_EQ(v.lftPstBtmMm.centreX, -73);
  EXPECT_EQ(v.lftPstBtmMm.centreY, -10);
  EXPECT_EQ(v.fiducialsMm.fidPt[CFiducial::kNasion].posXYZ[1], 100);
  EXPECT_EQ(v.fiducialsMm.totalFidPts, 3);
  EXPECT_FALSE(v.fiducialsMm.fidPt[CFiducial::kInion].isSet);
  // The left ear at -70 is 3 mm from the box's edge at -73, about 5.26 voxels; the fraction is
  // kept.
  EXPECT_DOUBLE_EQ(v.fiducialsVoxel.fidPt[CFiducial::kLeft].posXYZ[0], 3 / (146.0 / 256));
  EXPECT_EQ(v.fiducialsVoxel.totalFidPts, 3);
  EXPECT_EQ(v.originKind, 3);
  EXPECT_DOUBLE_EQ(v.originVoxel.centreX, 128);
  // A voxel at a fiducial's voxel position lands on its millimetres.
  double mx = 0, my = 0, mz = 0;
  v.mriVxl2FidCntMm(0, 0, 0, &mx, &my, &mz, false);
  EXPECT_EQ(mx, -73);

  // Refused: a volume with voxels, no fiducials, too few, or no ear pair.
  CAnaDataqv full;
  cube(full, 2, 2, 2);
  EXPECT_EQ(full.setDataLocation2MEG(0, 0, 0, 0, 0, 0, &meg), 0);
  EXPECT_EQ(full.dimX, 2);
  CAnaDataqv w;
  EXPECT_EQ(w.setDataLocation2MEG(0, 0, 0, 0, 0, 0, nullptr), 0);
  // Three points are set, yet the right ear is missing, so the number of points alone is not
  // enough.
  CFiducialqv noEar;
  noEar.setNasionf(0, 100, 0);
  noEar.setLeftEarf(-70, 0, 0);
  noEar.setInionf(0, -100, 0);
  EXPECT_EQ(w.setDataLocation2MEG(0, 0, 0, 0, 0, 0, &noEar), 0);
  // The refused calls must leave the sizes untouched.
  EXPECT_EQ(w.dimX, 0);
}

}  // namespace
