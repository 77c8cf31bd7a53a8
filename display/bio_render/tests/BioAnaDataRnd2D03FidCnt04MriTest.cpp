// Plane bitmaps: headers, buffers, their release and the fills of the three planes.
#include "display/bio_render/BioAnaDataRnd2D03FidCnt04Mri.h"

#include "display/bio_render/tests/BioRenderFixture.h"

#include <gtest/gtest.h>

using namespace biotest;

namespace {
UINT32 packed(const RGBQUAD& q) {
  return UINT32(q.rgbBlue) | UINT32(q.rgbGreen) << 8 | UINT32(q.rgbRed) << 16 | UINT32(q.rgbReserved) << 24;
}
}  // namespace

TEST(BioAnaDataRnd2DMri, CoronalShowsThePicturesOwnColours) {
  auto image = makeImage(3, 2, 1, [](int x, int y, int) { return 0xF0000000u | (x == 1 && y == 0 ? 0x123456u : UINT32(x + 16 * y)); });
  auto r = makeRenderer(image.get());
  r->showFocusScale = 4;  // the grey window plays no part
  image->displayMin = 0x500000, image->displayMax = 0x500001;
  ASSERT_EQ(r->prepare2DisplayCoronal(7), 1);
  EXPECT_EQ(image->planeZ, 0);  // slice 7 of a picture is its only slice
  const BITMAPINFOHEADER& h = r->bmiCoronal->bmiHeader;
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biWidth, 3);
  EXPECT_EQ(h.biHeight, 2);
  EXPECT_EQ(h.biPlanes, 1);
  EXPECT_EQ(h.biBitCount, 32);
  EXPECT_EQ(h.biCompression, 0u);
  EXPECT_EQ(h.biSizeImage, 0u);
  const RGBQUAD& p = r->coronalPixels[0 * 3 + 1];
  EXPECT_EQ(p.rgbRed, 0x56);
  EXPECT_EQ(p.rgbGreen, 0x34);
  EXPECT_EQ(p.rgbBlue, 0x12);
  EXPECT_EQ(packed(r->coronalPixels[1 * 3 + 2]), 0x120000u);  // word 0x12 at (2, 1): red 0x12
  EXPECT_EQ(r->planePixelCount(kPlaneCoronal), 6);
}

TEST(BioAnaDataRnd2DMri, RefusesWithoutWords) {
  CBioAnaDataqv empty;
  auto r = makeRenderer(nullptr);
  EXPECT_EQ(r->prepare2DisplayCoronal(-1), 0);
  r->bioImage = &empty;
  EXPECT_EQ(r->prepare2DisplaySagittal(-1), 0);
  EXPECT_EQ(r->bmiSagittal, nullptr);
  EXPECT_EQ(r->sagittalPixels, nullptr);
}

TEST(BioAnaDataRnd2DMri, CleaningDropsHeadersAndBuffers) {
  auto image = makeImage(4, 3, 5, [](int x, int y, int z) { return UINT32(x + y + z); });
  auto r = makeRenderer(image.get());
  ASSERT_EQ(r->prepare2DisplayCoronal(-1), 1);
  ASSERT_EQ(r->prepare2DisplaySagittal(-1), 1);
  ASSERT_EQ(r->prepare2DisplayAxial(-1), 1);
  EXPECT_EQ(r->_clean3PlaneColor(), 1);
  EXPECT_EQ(r->coronalPixels, nullptr);
  EXPECT_EQ(r->sagittalPixels, nullptr);
  EXPECT_EQ(r->axialPixels, nullptr);
  EXPECT_NE(r->bmiAxial, nullptr);
  EXPECT_EQ(r->_clean3BMhdr(), 1);
  EXPECT_EQ(r->bmiCoronal, nullptr);
  EXPECT_EQ(r->bmiSagittal, nullptr);
  EXPECT_EQ(r->bmiAxial, nullptr);
  // Both are safe to call again, and the next preparation makes everything anew.
  EXPECT_EQ(r->_clean3BMhdr(), 1);
  EXPECT_EQ(r->_clean3PlaneColor(), 1);
  ASSERT_EQ(r->prepare2DisplayAxial(2), 1);
  EXPECT_EQ(image->planeY, 2);
  EXPECT_EQ(r->bmiAxial->bmiHeader.biWidth, 4);
  EXPECT_EQ(r->bmiAxial->bmiHeader.biHeight, 5);
}

TEST(BioAnaDataRnd2DMri, AnotherSizeReplacesAllPlanes) {
  auto image = makeImage(4, 3, 5, [](int, int, int) { return 0x10u; });
  auto r = makeRenderer(image.get());
  ASSERT_EQ(r->prepare2DisplayCoronal(-1), 1);
  ASSERT_EQ(r->prepare2DisplayAxial(-1), 1);
  // Preparing the sagittal plane twice at one size keeps the other bitmaps.
  ASSERT_EQ(r->prepare2DisplaySagittal(-1), 1);
  const RGBQUAD* coronal = r->coronalPixels.get();
  ASSERT_EQ(r->prepare2DisplaySagittal(1), 1);
  EXPECT_EQ(r->coronalPixels.get(), coronal);
  EXPECT_NE(r->bmiAxial, nullptr);

  // A picture of other dimensions attached to the same renderer.
  auto other = makeImage(7, 2, 5, [](int, int, int) { return 0x123456u; });
  r->bioImage = other.get();
  ASSERT_EQ(r->prepare2DisplayCoronal(-1), 1);
  EXPECT_EQ(r->bmiCoronal->bmiHeader.biWidth, 7);
  EXPECT_EQ(r->planePixelCount(kPlaneCoronal), 14);
  EXPECT_EQ(r->axialPixels, nullptr);  // all planes went with the old size
  EXPECT_EQ(r->bmiAxial, nullptr);
  EXPECT_EQ(packed(r->coronalPixels[13]), 0x563412u);

  // Headers dropped on their own while the size changed: the stale buffer is not reused.
  auto third = makeImage(2, 2, 5, [](int, int, int) { return 0x1u; });
  r->_clean3BMhdr();
  r->bioImage = third.get();
  ASSERT_EQ(r->prepare2DisplayCoronal(-1), 1);
  EXPECT_EQ(r->planePixelCount(kPlaneCoronal), 4);
}
