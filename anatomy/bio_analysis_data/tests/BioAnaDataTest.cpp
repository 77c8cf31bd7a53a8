// The word storage of a bio-image: allocation, clamps and rectangles, backup and undo copies,
// and the deep copy of a whole image.
#include "anatomy/bio_analysis_data/BioAnaDataFile.h"

#include "testsupport/TestSupport.h"
#include "ui/3DSelect.h"

#include <gtest/gtest.h>

using testsupport::MessageBoxRecorder;

namespace {

// A picture of x by y words whose word i is base + i.
void fillPicture(CBioAnaDataqv& image, INT64 x, INT64 y, UINT32 base = 1) {
  // The allocation must come first, since the loop writes straight into the words and nothing
  // there checks the index.
  ASSERT_EQ(image.checkInitData(x, y, 1, 1), 1);
  for (INT64 i = 0; i < x * y; ++i) image.words[static_cast<size_t>(i)] = base + static_cast<UINT32>(i);
}

}  // namespace

// A new image has sizes, colours and a grey window before it has any words, so hasAnaData, not the
// other fields, tells whether the array may be read.
TEST(BioAnaData, NewImageIsEmptyWithItsDefaults) {
  CBioAnaDataqv image;
  EXPECT_EQ(image.hasAnaData(), 0);
  EXPECT_EQ(image.get3DPtData(), nullptr);
  EXPECT_EQ(image.name, CString("Rawdata"));
  EXPECT_EQ(image.getTissueType(), 0xFFFFFFFFu);
  EXPECT_DOUBLE_EQ(image.spaceX, 1.0);
  EXPECT_EQ(image.coordMode, -1);
  EXPECT_EQ(image.level, -30);
  EXPECT_EQ(image.colorMark1, 0x0000FF);
  EXPECT_EQ(image.colorMark2, 0xFF0000);
  // 0xFFFFFF is the largest value the 24 value bits of a word can hold, so the first visible range
  // cuts off nothing at the top.
  EXPECT_EQ(image.visibleHigh, 0xFFFFFF);
  EXPECT_EQ(image.translation.radius, 0);
}

// A refusal must leave the old array and sizes as they were: callers may still hold the pointer,
// and sizes that no longer match the array would lead reads outside it.
TEST(BioAnaData, CheckInitDataAllocatesOrRefusesWithoutChange) {
  CBioAnaDataqv image;
  ASSERT_EQ(image.checkInitData(640, 480, 1, 0), 1);
  EXPECT_EQ(image.dimX, 640);
  EXPECT_EQ(image.dimY, 480);
  EXPECT_EQ(image.dimZ, 1);
  EXPECT_EQ(image.hasAnaData(), 1);
  const UINT32* before = image.get3DPtData();
  struct Case {
    // The last row asks for 2^81 words. Multiplied in 64 bits the product would wrap round to 0,
    // so the sizes have to be checked before they are multiplied.
    INT64 x, y, z;
  } const refused[] = {{0, 480, 1}, {-2, 3, 1}, {3, 3, 0}, {INT64(1) << 40, INT64(1) << 40, 2}};
  for (const Case& c : refused) {
    EXPECT_EQ(image.checkInitData(c.x, c.y, c.z, 1), 0) << c.x << " " << c.y << " " << c.z;
    EXPECT_EQ(image.get3DPtData(), before);
    EXPECT_EQ(image.dimX, 640);
  }
  // A second allocation replaces the first array (which is released, not leaked) and zeroes.
  ASSERT_EQ(image.checkInitData(3, 2, 1, 1), 1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(image.words[static_cast<size_t>(i)], 0u);
}

TEST(BioAnaData, PictureRowsRunBottomUpColumnByColumn) {
  // Column x, row y counted from the top of a picture of height H lies at x*H + (H - 1 - y).
  CBioAnaDataqv image;
  ASSERT_EQ(image.checkInitData(2, 2, 1, 1), 1);
  const UINT32 bottomLeft = 1, topLeft = 2, bottomRight = 3, topRight = 4;
  // With H = 2 the bottom left pixel (0, 1) lies at 0 * 2 + 0 = 0 and the top right pixel (1, 0)
  // at 1 * 2 + 1 = 3. The lambda returns a reference into the array, which is valid until the next
  // allocation.
  auto at = [&](int x, int yFromTop) -> UINT32& { return image.words[static_cast<size_t>(x * 2 + (2 - 1 - yFromTop))]; };
  at(0, 1) = bottomLeft;
  at(0, 0) = topLeft;
  at(1, 1) = bottomRight;
  at(1, 0) = topRight;
  EXPECT_EQ(image.words[0], bottomLeft);
  EXPECT_EQ(image.words[1], topLeft);
  EXPECT_EQ(image.words[2], bottomRight);
  EXPECT_EQ(image.words[3], topRight);
}

TEST(BioAnaData, PointAndRectangleClamps) {
  CBioAnaDataqv image;
  // The recorder has to be in place before the first call that reports through a message box.
  MessageBoxRecorder boxes;
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0, z0 = 0, z1 = 0;
  EXPECT_EQ(image.correctRect(x0, x1, y0, y1, z0, z1), 0);
  EXPECT_EQ(boxes.last(), CString("Clean empty cube"));
  fillPicture(image, 10, 8);
  int x = -4, y = 9, z = 3;
  image.correctPt(x, y, z);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 7);
  EXPECT_EQ(z, 0);
  // The ends are clamped one by one and not sorted: y0 = 3 stays, y1 = -7 is raised to 0, and the
  // rectangle comes back with y0 above y1.
  x0 = -1, x1 = 20, y0 = 3, y1 = -7, z0 = 2, z1 = 0;
  ASSERT_EQ(image.correctRect(x0, x1, y0, y1, z0, z1), 1);
  EXPECT_EQ(x0, 0);
  EXPECT_EQ(x1, 9);
  EXPECT_EQ(y0, 3);
  EXPECT_EQ(y1, 0);
  EXPECT_EQ(z0, 0);
  // The last voxel of 10 by 8 by 1 is (9, 7, 0); the sizes themselves already lie outside.
  EXPECT_EQ(image.isPtInVolume(9, 7, 0), 1);
  EXPECT_EQ(image.isPtInVolume(10, 7, 0), 0);
  EXPECT_EQ(image.isPtInVolume(0, 0, -1), 0);
}

// Four times -1 is a request for the whole plane, not a rectangle to clamp. Otherwise the ends are
// exchanged where needed, then limited, and the small flag is set when the area is at most half of
// the plane.
TEST(BioAnaData, NormalizeCoordinatesTable) {
  CBioAnaDataqv image;
  fillPicture(image, 10, 8);  // 80 pixels, half is 40
  // In the second row x 30 and 10 are exchanged to 10 .. 30, and limiting x1 gives 10 .. 9. A
  // caller can thus get an x0 above x1, a span of no columns, and must be ready for it.
  struct Case {
    int x0, y0, x1, y1;
    int ex0, ey0, ex1, ey1, whole, small;
  } const cases[] = {
      {-1, -1, -1, -1, 0, 0, 9, 7, 1, 0},  // the whole plane
      {30, 0, 10, 7, 10, 0, 9, 7, 0, 1},   // ends exchanged; x0 is not clamped above, x1 is
      {2, 1, 6, 5, 2, 1, 6, 5, 0, 1},      // 5 x 5 = 25 <= 40
      {0, 0, 8, 7, 0, 0, 8, 7, 0, 0},      // 9 x 8 = 72 > 40
      {-5, -3, 4, 3, 0, 0, 4, 3, 0, 1},    // negative starts raised to 0
  };
  for (const Case& c : cases) {
    // Both flags start at -1, so an expected 0 proves that the call wrote it.
    int x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1, whole = -1, small = -1;
    EXPECT_EQ(image.normalizeCoordinates(x0, y0, x1, y1, &whole, &small), 0) << c.x0;  // always 0
    EXPECT_EQ(x0, c.ex0) << c.x0;
    EXPECT_EQ(y0, c.ey0) << c.x0;
    EXPECT_EQ(x1, c.ex1) << c.x0;
    EXPECT_EQ(y1, c.ey1) << c.x0;
    EXPECT_EQ(whole, c.whole) << c.x0;
    EXPECT_EQ(small, c.small) << c.x0;
  }
  int a = 1, b = 1, c = 2, d = 2;
  image.normalizeCoordinates(a, b, c, d, nullptr, nullptr);  // the flags may be left out
}

// The standard frame sets sizes and planes but allocates nothing, so a size of 256 does not mean
// that there are words. An image with words refuses the frame and keeps its own sizes.
TEST(BioAnaData, StandardFrameAndExtent) {
  CBioAnaDataqv empty;
  ASSERT_EQ(empty.initEmptyStandard(), 1);
  EXPECT_EQ(empty.dimX, 256);
  EXPECT_EQ(empty.planeZ, 128);
  EXPECT_EQ(empty.hasAnaData(), 0);
  CBioAnaDataqv picture;
  fillPicture(picture, 640, 480);
  EXPECT_EQ(picture.initEmptyStandard(), 0);
  EXPECT_EQ(picture.dimX, 640);
  EXPECT_DOUBLE_EQ(picture.getPtRangeMax(), 640.0);
  picture.spaceY = 2;
  // The extent is measured in millimetres, 480 * 2 = 960 against 640 * 1, whereas
  // getMaxDimensionVoxel leaves the spacing out and stays at 640.
  EXPECT_DOUBLE_EQ(picture.getPtRangeMax(), 960.0);
  EXPECT_EQ(picture.getMaxDimensionVoxel(), 640);
}

TEST(BioAnaData, BackupIsKeptOnceUnlessForcedAndComesBack) {
  CBioAnaDataqv image;
  EXPECT_EQ(image._00bkupAnaData(true), 0);  // nothing to keep
  fillPicture(image, 3, 2, 10);
  image.fiducialsVoxel.setNasionf(1, 1, 0);
  ASSERT_EQ(image._00bkupAnaData(false), 1);
  image.words[0] = 99;
  // The answer is 1 although nothing is copied: it says that a backup exists, not that it is
  // fresh.
  ASSERT_EQ(image._00bkupAnaData(false), 1);  // the first backup stays
  EXPECT_EQ(image.backup.words[0], 10u);
  ASSERT_EQ(image._00bkupAnaData(true), 1);  // refreshed
  EXPECT_EQ(image.backup.words[0], 99u);
  // The voxel fiducials are kept along with the words.
  EXPECT_EQ(image.bkFiducials.getTotalFiduciaryPts(true), 1);

  // A backup of other sizes replaces the current array and sizes when it comes back.
  image.words[0] = 5;
  // Allocating another size leaves the backup alone, so it can still bring back the 3 by 2 picture
  // together with its sizes and spacing.
  ASSERT_EQ(image.checkInitData(4, 4, 4, 1), 1);
  image.spaceX = 7;
  ASSERT_EQ(image._00bkupAnaDataReturn(), 1);
  EXPECT_EQ(image.dimX, 3);
  EXPECT_EQ(image.dimY, 2);
  EXPECT_EQ(image.dimZ, 1);
  // The forced refresh stored 99, and neither the later 5 nor the new array reached the backup.
  // Word 5 is still 10 + 5 = 15 from the fill.
  EXPECT_EQ(image.words[0], 99u);
  EXPECT_EQ(image.words[5], 15u);
  EXPECT_DOUBLE_EQ(image.spaceX, 1.0);
  image._00cleanBkupAnaData();
  EXPECT_EQ(image._00hasBackupData(), 0);
  EXPECT_EQ(image._00bkupAnaDataReturn(), 0);
}

// There is one undo level, and each keep overwrites it: word 1 was 2 at the first keep and 50 at
// the second, so 50 comes back. Taking it back does not use it up; it stays until it is cleaned.
TEST(BioAnaData, UndoIsRefreshedEveryTime) {
  CBioAnaDataqv image;
  fillPicture(image, 2, 2, 1);
  ASSERT_EQ(image._11keepUdAnaData(), 1);
  image.words[1] = 50;
  ASSERT_EQ(image._11keepUdAnaData(), 1);
  image.words[1] = 60;
  ASSERT_EQ(image._11getUdAnaDataLast(), 1);
  EXPECT_EQ(image.words[1], 50u);
  EXPECT_EQ(image._11hasUdAnaData(), 1);
  image._11cleanUdAnaData();
  EXPECT_EQ(image._11hasUdAnaData(), 0);
}

TEST(BioAnaData, DeepCopyGivesOwnArraysAndKeepsTargetsOwnFields) {
  CBioAnaDataqv source;
  fillPicture(source, 3, 2, 7);
  source._00bkupAnaData(true);
  source._11keepUdAnaData();
  source.name = CString("photo");
  source.texts7[3] = CString("header text");
  source.texts7[0] = CString("first text");
  source.values13[0] = 5;
  source.values13[1] = 6;
  source.imageInfo[0] = 9;
  source.displayMax = 40;
  source.coordMode = 3;
  source.grayScaleFactor = 2.5;
  source.stepX = 4;
  source.shown = 0;
  source.fiducialsMm.setLeftEarf(1, 2, 3);

  CBioAnaDataqv target;
  // The target gets values that differ from the source's 3 and 4 before the assignment, so finding
  // 0 and 2 afterwards shows that these fields stay with the target.
  target.coordMode = 0;
  target.stepX = 2;
  C3DSelectqv box;
  target.set3DSelectqv(&box);
  target = source;
  ASSERT_NE(target.get3DPtData(), nullptr);
  // Each image owns its arrays. A shared pointer would let a change in one image show in the
  // other, and both would release the same memory.
  EXPECT_NE(target.get3DPtData(), source.get3DPtData());
  EXPECT_NE(target.backup.words.get(), source.backup.words.get());
  EXPECT_NE(target.undo.words.get(), source.undo.words.get());
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(target.words[static_cast<size_t>(i)], source.words[static_cast<size_t>(i)]);
    EXPECT_EQ(target.backup.words[static_cast<size_t>(i)], source.backup.words[static_cast<size_t>(i)]);
  }
  EXPECT_EQ(target.dimX, 3);
  EXPECT_EQ(target.name, CString("photo"));
  EXPECT_EQ(target.texts7[0], CString("first text"));
  EXPECT_EQ(target.texts7[3], CString());  // the header's text is not copied
  EXPECT_EQ(target.values13[0], 5);
  EXPECT_EQ(target.values13[1], 0);
  EXPECT_EQ(target.imageInfo[0], 0);
  EXPECT_EQ(target.displayMax, 40);
  EXPECT_EQ(target.fiducialsMm.getTotalFiduciaryPts(true), 1);
  EXPECT_EQ(target.coordMode, 0);
  EXPECT_EQ(target.grayScaleFactor, 0);
  EXPECT_EQ(target.stepX, 2);
  EXPECT_EQ(target.shown, 1);
  // The link to the selector belongs to the target and survives the assignment, although the
  // source has no selector.
  EXPECT_EQ(target.get3DSelectqv(), &box);

  // A source without backup releases the target's.
  CBioAnaDataqv plain;
  fillPicture(plain, 1, 1);
  // A backup left over from the earlier picture could otherwise be brought back into an image it
  // does not belong to.
  target = plain;
  EXPECT_EQ(target._00hasBackupData(), 0);
  EXPECT_EQ(target._11hasUdAnaData(), 0);
  EXPECT_EQ(target.dimX, 1);
  source.words[0] = 1234;  // the copies are independent
  // The target now holds plain's single word, 1, which replaced the 3 by 2 words copied from
  // source.
  EXPECT_EQ(target.words[0], 1u);
}
