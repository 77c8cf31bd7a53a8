// Voxels and millimetres of a bio-image, its fiducial points, its origin and the MEG frame.
#include "anatomy/bio_analysis_data/BioAnaDataFile.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::MessageBoxRecorder;

namespace {
// Makes the words of a fresh image, one slice deep unless z is given. The ASSERT leaves just this
// helper when it fails, so the calling test goes on.
void picture(CBioAnaDataqv& image, INT64 x, INT64 y, INT64 z = 1) {
  ASSERT_EQ(image.checkInitData(x, y, z, 1), 1);
}

// Copies the coordinates even when the point is not set, so a caller has to look at the result
// before it trusts x, y and z.
bool point(const CFiducialqv& set, int k, double& x, double& y, double& z) {
  const CFiduciaryPtqv& p = set.fidPt[k];
  x = p.posXYZ[0];
  y = p.posXYZ[1];
  z = p.posXYZ[2];
  return p.isSet != 0;
}
}  // namespace

TEST(BioAnaDataCoordinates, VoxelToMillimetreWithAndWithoutClamp) {
  CBioAnaDataqv image;
  picture(image, 640, 480);
  double mx = 0, my = 0, mz = 0;
  // Voxel 700 lies past the last column, 639, so the clamp moves it there and the result 0 reports
  // the move. Without the clamp 700 is converted as it stands and the result is 1.
  EXPECT_EQ(image.mriVxl2FidCntMm(700, 10, 0, &mx, &my, &mz, true), 0);
  EXPECT_DOUBLE_EQ(mx, 639);
  EXPECT_DOUBLE_EQ(my, 10);
  EXPECT_EQ(image.mriVxl2FidCntMm(700, 10, 0, &mx, &my, &mz, false), 1);
  EXPECT_DOUBLE_EQ(mx, 700);
  image.spaceX = 0.5;
  image.originMm.setSphere(-10, 2, 0, 0);
  // A millimetre is voxel * spacing + origin: x is 4 * 0.5 - 10 = -8. Voxel y -3 is clamped to 0
  // first, which leaves the origin's 2, and that clamp alone makes the result 0.
  EXPECT_EQ(image.mriVxl2FidCntMm(4, -3, 0, &mx, &my, &mz, true), 0);
  EXPECT_DOUBLE_EQ(mx, -8);
  EXPECT_DOUBLE_EQ(my, 2);

  INT64 vx = 0, vy = 0, vz = 0;
  // The way back subtracts the origin and divides by the spacing: (-8 + 10) / 0.5 = 4. For y, 12.5
  // - 2 = 10.5 becomes voxel 10, not 11.
  EXPECT_EQ(image.centerLocation2Voxel(vx, vy, vz, -8, 12.5, 0, true), 1);
  EXPECT_EQ(vx, 4);
  EXPECT_EQ(vy, 10);
  // x gives (1000 + 10) / 0.5 = 2020 and y gives -52, so both are clamped, to 639 and 0. The
  // unclamped call below keeps the 2020.
  EXPECT_EQ(image.centerLocation2Voxel(vx, vy, vz, 1000, -50, 0, true), 0);
  EXPECT_EQ(vx, 639);
  EXPECT_EQ(vy, 0);
  EXPECT_EQ(image.centerLocation2Voxel(vx, vy, vz, 1000, 12.5, 0, false), 1);
  EXPECT_EQ(vx, 2020);
}

TEST(BioAnaDataCoordinates, OriginAtTheImageCentre) {
  CBioAnaDataqv image;
  picture(image, 640, 480);
  image.spaceX = image.spaceY = image.spaceZ = 0.5;
  // The mm origin is minus half the image's extent: -640 * 0.5 / 2 = -160. With a single slice z
  // still gets half a slice, -0.25, while the centre voxel in z is 0.
  ASSERT_EQ(image.setXYZoMm2SizeCenter(), 1);
  EXPECT_EQ(image.coordMode, 0);
  EXPECT_DOUBLE_EQ(image.originMm.centreX, -160);
  EXPECT_DOUBLE_EQ(image.originMm.centreY, -120);
  EXPECT_DOUBLE_EQ(image.originMm.centreZ, -0.25);
  EXPECT_DOUBLE_EQ(image.originVoxel.centreX, 320);
  EXPECT_DOUBLE_EQ(image.originVoxel.centreY, 240);
  EXPECT_DOUBLE_EQ(image.originVoxel.centreZ, 0);
  // An origin given by hand is kept as it is and marked by coordMode 3, where the computed centre
  // leaves 0.
  image.setXYZidoMm(1, 2, 3);
  EXPECT_EQ(image.coordMode, 3);
  EXPECT_DOUBLE_EQ(image.originMm.centreY, 2);
}

TEST(BioAnaDataCoordinates, FiducialsPlaceTheOriginBetweenTheEars) {
  CBioAnaDataqv image;
  picture(image, 100, 80, 60);
  image.spaceX = 2;
  image.spaceY = 1;
  image.spaceZ = 0.5;
  MessageBoxRecorder boxes;
  // With 100 columns the last valid x is 99. Types run from 0 to 5, so type 6 is refused as well,
  // and neither call may leave a point behind.
  EXPECT_EQ(image.setFiducial3DPt(100, 10, 0, 1), 0);
  EXPECT_EQ(boxes.last(), CString("Fiducial point is out of range"));
  EXPECT_EQ(image.setFiducial3DPt(10, 10, 0, 6), 0);
  EXPECT_EQ(boxes.last(), CString("There is only 6 fiducial points"));
  EXPECT_EQ(image.fiducialsVoxel.getTotalFiduciaryPts(true), 0);

  ASSERT_EQ(image.setFiducial3DPt(50, 70, 30, 0), 1);  // nasion
  ASSERT_EQ(image.setFiducial3DPt(80, 40, 20, 1), 1);  // left ear
  EXPECT_EQ(image.setXYZoMm2FidVxl(), 0);              // two points are not enough
  // The third point completes nasion and both ears, and setFiducial3DPt then places the origin
  // itself; the test makes no further call before it checks the result.
  ASSERT_EQ(image.setFiducial3DPt(20, 40, 20, 2), 1);  // right ear: origin now set
  // The origin is the midpoint of the ears, voxel (50, 40, 20). In mm it is minus voxel * spacing:
  // -50 * 2 = -100, -40 * 1 = -40 and -20 * 0.5 = -10.
  EXPECT_DOUBLE_EQ(image.originVoxel.centreX, 50);
  EXPECT_DOUBLE_EQ(image.originMm.centreX, -100);
  EXPECT_DOUBLE_EQ(image.originMm.centreY, -40);
  EXPECT_DOUBLE_EQ(image.originMm.centreZ, -10);
  double x, y, z;
  // The mm set follows from the voxel set once the origin is known. The nasion (50, 70, 30)
  // becomes 50 * 2 - 100 = 0, 70 - 40 = 30 and 30 * 0.5 - 10 = 5.
  ASSERT_TRUE(point(image.fiducialsMm, CFiducial::kNasion, x, y, z));
  EXPECT_DOUBLE_EQ(x, 0);
  EXPECT_DOUBLE_EQ(y, 30);
  EXPECT_DOUBLE_EQ(z, 5);
  ASSERT_TRUE(point(image.fiducialsMm, CFiducial::kLeft, x, y, z));
  EXPECT_DOUBLE_EQ(x, 60);
  EXPECT_FALSE(point(image.fiducialsMm, CFiducial::kInion, x, y, z));
  EXPECT_EQ(image.fiducialsMm.getTotalFiduciaryPts(false), 3);
  // Every mm point lies where mriVxl2FidCntMm puts its voxel.
  double mx, my, mz;
  image.mriVxl2FidCntMm(80, 40, 20, &mx, &my, &mz, false);
  EXPECT_DOUBLE_EQ(mx, 60);
  EXPECT_DOUBLE_EQ(my, 0);
  EXPECT_DOUBLE_EQ(mz, 0);

  double d[3];
  // The first value is the distance between the ears, which lie at x = 60 and x = -60.
  ASSERT_EQ(image.getFiducialPtDimensionMm(d), 1);
  EXPECT_DOUBLE_EQ(d[0], 120);
  EXPECT_DOUBLE_EQ(d[1], 0);

  image.setXYZoMm2SizeCenter();
  image.setXYZoMm2Best();  // three voxel fiducials: the ears again
  EXPECT_DOUBLE_EQ(image.originMm.centreX, -100);
  CBioAnaDataqv bare;
  picture(bare, 10, 10);
  bare.setXYZoMm2Best();
  EXPECT_EQ(bare.coordMode, 0);
  EXPECT_EQ(bare.getFiducialPtDimensionMm(d), 0);
  EXPECT_EQ(boxes.last(), CString("Please define  at least 3 fiducial points"));
}

TEST(BioAnaDataCoordinates, FiducialPlausibility) {
  // The fourth row is the accepted set. Each of the first three departs from it in one way: nasion
  // z 20 instead of -20, the ears swapped, nasion x at 200.
  struct Case {
    double nasion[3], left[3], right[3];
    bool report;
    int result;
    const char* message;
  } const cases[] = {
      {{0, 10, 20}, {50, 0, 0}, {-50, 0, 0}, true, 2, "Fiducial points error:Is front and back reversed?"},
      {{0, 10, -20}, {-50, 0, 0}, {50, 0, 0}, true, 1, "Fiducial points error: Is left and right reversed?"},
      {{200, 10, -20}, {50, 0, 0}, {-50, 0, 0}, true, 3, "Fiducial points error:Is there any distortion?"},
      {{0, 10, -20}, {50, 0, 0}, {-50, 0, 0}, true, 6, ""},
      {{0, 10, 20}, {-50, 0, 0}, {50, 0, 0}, false, 6, ""},
  };
  // The last row holds both the wrong nasion z and the swapped ears, yet gives 6 with no message,
  // because report is false. The recorder is made anew in each round, so its last text belongs to
  // that row.
  for (const Case& c : cases) {
    CBioAnaDataqv image;
    image.fiducialsMm.setNasionf(c.nasion[0], c.nasion[1], c.nasion[2]);
    image.fiducialsMm.setLeftEarf(c.left[0], c.left[1], c.left[2]);
    image.fiducialsMm.setRightEarf(c.right[0], c.right[1], c.right[2]);
    MessageBoxRecorder boxes;
    EXPECT_EQ(image.checkFiducialPts(c.report), c.result) << c.result;
    EXPECT_EQ(boxes.last(), CString(c.message)) << c.result;
  }
  // With the right ear missing there is nothing to judge, and the result is 0 even though a report
  // is asked for.
  CBioAnaDataqv two;
  two.fiducialsMm.setNasionf(0, 0, 0);
  two.fiducialsMm.setLeftEarf(1, 0, 0);
  EXPECT_EQ(two.checkFiducialPts(true), 0);
}

TEST(BioAnaDataCoordinates, MegFrameAroundTheFiducials) {
  CFiducialqv meg;
  meg.setNasionf(0, 90, 0);
  meg.setLeftEarf(70, 0, 10);
  meg.setRightEarf(-70, 0, 10);
  // An image that already has words is refused and keeps its size; the frame can be set up on an
  // empty image.
  CBioAnaDataqv holding;
  picture(holding, 2, 2);
  EXPECT_EQ(holding.setDataLocation2MEG(-100, 100, -100, 100, -100, 100, &meg), 0);
  EXPECT_EQ(holding.dimX, 2);
  CBioAnaDataqv image;
  EXPECT_EQ(image.setDataLocation2MEG(0, 0, 0, 0, 0, 0, nullptr), 0);
  ASSERT_EQ(image.setDataLocation2MEG(-100, 100, -10, 50, 0, 0, &meg), 1);
  EXPECT_EQ(image.get3DPtData(), nullptr);  // no words are made
  EXPECT_EQ(image.dimX, 256);
  EXPECT_EQ(image.planeY, 128);
  EXPECT_EQ(image.coordMode, 3);
  // x: -100 .. 100; y: min(-10, -3) .. max(50, 93); z: min(0, -3) .. max(0, 13).
  EXPECT_DOUBLE_EQ(image.spaceX, 200.0 / 256);
  // The given range is widened where a fiducial with a margin of 3 reaches past it. Nasion y 90
  // needs 93, more than 50, so y spans -10 to 93, which is 103 mm over 256 voxels.
  EXPECT_DOUBLE_EQ(image.spaceY, 103.0 / 256);
  EXPECT_DOUBLE_EQ(image.spaceZ, 16.0 / 256);
  EXPECT_DOUBLE_EQ(image.originMm.centreX, -100);
  EXPECT_DOUBLE_EQ(image.originMm.centreY, -10);
  // The range is found in the incoming coordinates and then moved so that the ears' midpoint (0,
  // 0, 10) becomes zero: z starts at -3 - 10 = -13. The nasion's z moves the same way, from 0 to
  // -10.
  EXPECT_DOUBLE_EQ(image.originMm.centreZ, -13);
  double x, y, z;
  ASSERT_TRUE(point(image.fiducialsMm, CFiducial::kNasion, x, y, z));
  EXPECT_DOUBLE_EQ(y, 90);
  EXPECT_DOUBLE_EQ(z, -10);
  ASSERT_TRUE(point(image.fiducialsVoxel, CFiducial::kLeft, x, y, z));
  // 70 mm lies 170 mm from the left edge at -100; divided by 0.78125 mm a voxel that is 217.6, so
  // fiducial voxels keep their fraction.
  EXPECT_DOUBLE_EQ(x, 170 / (200.0 / 256));
  EXPECT_EQ(image.fiducialsVoxel.getTotalFiduciaryPts(false), 3);
  // The voxel of each fiducial maps back to its mm position.
  EXPECT_NEAR(x * image.spaceX + image.originMm.centreX, 70, 1e-9);
  EXPECT_DOUBLE_EQ(image.originVoxel.centreX, 128);
}

TEST(BioAnaDataCoordinates, GreyAtAPositionSaturates) {
  CBioAnaDataqv image;
  int grey = 7;
  EXPECT_EQ(image.getAnaDataPtVoxel(0, 0, 0, grey), 0);
  EXPECT_EQ(grey, 0);
  picture(image, 3, 1);
  image.words[0] = 0x10000000u + 10;  // marked: the mark does not count
  image.words[1] = 100;
  image.words[2] = 300;
  // With gain 1, level 0 and a window from 0 to 256 the grey equals the word's value, so 100 stays
  // 100 and 300 is cut to 255.
  image.gain = 1;
  image.displayMin = 0;
  image.displayMax = 256;
  image.level = 0;
  struct Case {
    double x;
    int result, grey;
  } const cases[] = {{0, 1, 10}, {1, 1, 100}, {2, 1, 255}, {3, 0, 0}, {-1, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(image.getAnaDataPtVoxel(c.x, 0, 0, grey), c.result) << c.x;
    EXPECT_EQ(grey, c.grey) << c.x;
  }
  // The level is added to the value: 10 - 50 is below zero, so the grey is 0. The result stays 1
  // because the position is inside, which tells this 0 from the one outside the image.
  image.level = -50;
  EXPECT_EQ(image.getAnaDataPtVoxel(0, 0, 0, grey), 1);
  EXPECT_EQ(grey, 0);  // below the window

  double v = 5;
  const double p[3] = {0, 0, 0};
  EXPECT_EQ(image.getAnaDataPtVoxelXD(p, v), 1);
  EXPECT_DOUBLE_EQ(v, 0x10000000u + 10.0);  // the whole word
  const double out[3] = {0, 4, 0};
  EXPECT_EQ(image.getAnaDataPtVoxelXD(out, v), 0);
  EXPECT_DOUBLE_EQ(v, 0);
  // Unlike the two calls above, this one gives 1 for an outside voxel too. Its value 0 is the sign
  // to go by.
  EXPECT_EQ(image.getAnaDataVoxel4XYZid(2, 0, 0, v), 1);
  EXPECT_DOUBLE_EQ(v, 300);
  EXPECT_EQ(image.getAnaDataVoxel4XYZid(5, 0, 0, v), 1);
  EXPECT_DOUBLE_EQ(v, 0);
  // Indices beyond int32 that cut to an inside voxel are still outside the volume.
  const INT64 wrap = INT64{1} << 32;
  const INT64 outside[][3] = {{wrap + 2, 0, 0}, {0, wrap, 0}, {0, 0, wrap}};
  for (const auto& o : outside) {
    v = 7;
    EXPECT_EQ(image.getAnaDataVoxel4XYZid(o[0], o[1], o[2], v), 1) << o[0] << ' ' << o[1] << ' ' << o[2];
    EXPECT_DOUBLE_EQ(v, 0);
  }
}

TEST(BioAnaDataCoordinates, MatricesAndTranslation) {
  CBioAnaDataqv image;
  double a[4][4], b[4][4];
  // The matrices are passed as arrays of row pointers, which a plain double[4][4] does not convert
  // to.
  double* ar[4], *br[4];
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      a[i][j] = i * 4 + j;
      b[i][j] = -(i * 4 + j);
    }
    ar[i] = a[i];
    br[i] = b[i];
  }
  const double t[3] = {1, 2, 3};
  image.setMtro(ar, br, t);
  double ga[4][4] = {}, gb[4][4] = {};
  double* gar[4] = {ga[0], ga[1], ga[2], ga[3]};
  double* gbr[4] = {gb[0], gb[1], gb[2], gb[3]};
  // The buffer needs four places although three are set: getMtro fills the fourth with 1, as
  // setDataRotated does with the radius.
  double gt[4] = {};
  image.getMtro(gar, gbr, gt);
  EXPECT_DOUBLE_EQ(ga[3][2], 14);
  EXPECT_DOUBLE_EQ(gb[1][1], -5);
  EXPECT_DOUBLE_EQ(gt[2], 3);
  EXPECT_DOUBLE_EQ(gt[3], 1);
  image.setDataRotated(10, 20, 30);
  EXPECT_DOUBLE_EQ(image.rotation.centreY, 20);
  EXPECT_DOUBLE_EQ(image.rotation.radius, 1);
}
