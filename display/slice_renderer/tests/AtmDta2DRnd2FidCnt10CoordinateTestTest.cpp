// Tests of the coordinate test pattern: the colours per plane, the 8-bit wrap, independence from
// the slice, reuse of the bitmaps, and drawing where the structural image goes.
#include "display/slice_renderer/AtmDta2DRnd2FidCnt10CoordinateTest.h"

#include "display/slice_renderer/tests/RendererFixture.h"

#include <gtest/gtest.h>

using rendtest::Canvas;
using rendtest::makeVolume;
using rendtest::Messages;

namespace {

// Packs to 0xRRGGBB, the reverse of the byte order of a COLORREF. The reserved byte is left out
// and has to be checked separately.
unsigned rgbOf(const RGBQUAD& q) { return (unsigned(q.rgbRed) << 16) | (unsigned(q.rgbGreen) << 8) | q.rgbBlue; }

}  // namespace

TEST(AtmDta2DRnd2FidCnt10CoordinateTest, EveryPixelCarriesItsOwnIndicesPerPlane) {
  // Three different extents expose swapped axes, and voxel values that vary would expose a picture
  // made from the data instead of the indices.
  auto v = makeVolume(7, 5, 6, [](int x, int y, int z) { return WORD(x * 100 + y * 10 + z); });
  v->planeX = 3, v->planeY = 2, v->planeZ = 4;
  CAtmDta2DRnd2FidCnt10CoordinateTest r;
  r.attachAnaData(v.get());
  struct Case {
    int plane, cols, rows;
    unsigned (*want)(int c, int row);
  };
  // Each axis keeps its channel on all planes: x is red, y green and z blue. On the sagittal plane
  // the columns are z and the rows y, so column 4 of row 3 is 0x000304.
  const Case cases[] = {
      {10, 7, 5, [](int c, int row) { return (unsigned(c) << 16) | (unsigned(row) << 8); }},
      {11, 6, 5, [](int c, int row) { return (unsigned(row) << 8) | unsigned(c); }},
      {12, 7, 6, [](int c, int row) { return (unsigned(c) << 16) | unsigned(row); }},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(r.prepare2StdPlane(c.plane), 1) << c.plane;
    const SliceBitmapHeader* h = r.planeHeader(c.plane);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->bmiHeader.biWidth, c.cols);
    // A positive height means a bottom-up bitmap, so row 0 is the lowest row on screen.
    EXPECT_EQ(h->bmiHeader.biHeight, c.rows);
    const RGBQUAD* px = r.planePixels(c.plane);
    for (int row = 0; row < c.rows; ++row)
      for (int col = 0; col < c.cols; ++col) {
        // Rows follow each other without padding, as a pixel takes four bytes.
        ASSERT_EQ(rgbOf(px[row * c.cols + col]), c.want(col, row)) << c.plane << " " << col << "," << row;
        ASSERT_EQ(px[row * c.cols + col].rgbReserved, 255);
      }
  }
  // The slices are neither read nor moved.
  EXPECT_EQ(v->planeX, 3);
  EXPECT_EQ(v->planeY, 2);
  EXPECT_EQ(v->planeZ, 4);
}

TEST(AtmDta2DRnd2FidCnt10CoordinateTest, CoronalCornersOfA256CubeAndTheWrapAt256) {
  // 256 is the largest extent whose indices all fit in a channel: the last one, 255, gives the
  // full colour.
  auto cube = makeVolume(256, 256, 2, [](int, int, int) { return WORD(0); });
  CAtmDta2DRnd2FidCnt10CoordinateTest r;
  r.attachAnaData(cube.get());
  ASSERT_EQ(r.prepare2StdCoronal(), 1);
  const RGBQUAD* px = r.planePixels(10);
  EXPECT_EQ(rgbOf(px[0]), 0x000000u);               // bottom left
  EXPECT_EQ(rgbOf(px[255]), 0xFF0000u);             // bottom right
  EXPECT_EQ(rgbOf(px[255 * 256]), 0x00FF00u);       // top left
  EXPECT_EQ(rgbOf(px[255 * 256 + 255]), 0xFFFF00u); // top right

  auto wide = makeVolume(258, 2, 2, [](int, int, int) { return WORD(0); });
  r.attachAnaData(wide.get());
  ASSERT_EQ(r.prepare2StdAxial(), 1);
  // The pointer is fetched again, because the renderer now has another volume and this is another
  // plane.
  px = r.planePixels(12);
  EXPECT_EQ(rgbOf(px[256]), 0x000000u);
  // Index 257 keeps its low 8 bits, 257 - 256 = 1. The next check is the same column one row up,
  // which adds 1 in blue.
  EXPECT_EQ(rgbOf(px[257]), 0x010000u);
  EXPECT_EQ(rgbOf(px[258 + 257]), 0x010001u);
}

TEST(AtmDta2DRnd2FidCnt10CoordinateTest, ChangingTheSliceKeepsThePatternAndRedrawingKeepsTheBitmaps) {
  auto v = makeVolume(6, 4, 5, [](int x, int, int) { return WORD(x * 500); });
  CAtmDta2DRnd2FidCnt10CoordinateTest r;
  r.attachAnaData(v.get());
  // Together with the sagittal drawing below, this makes all three bitmaps exist before their
  // addresses are noted.
  r.prepare2DisplayCoronal(-1);
  r.prepare2DisplayAxial(-1);
  Canvas canvas(40, 40);
  // The result of a drawing is the slice index of its plane, which is planeX for the sagittal one.
  ASSERT_EQ(r.showStdGrid2FidCnt(&canvas.dc, 11), static_cast<int>(v->planeX));
  // A copy of the 5 columns by 4 rows. The buffer is reused, so comparing through a kept pointer
  // would compare the pattern with itself.
  const std::vector<RGBQUAD> first(r.planePixels(11), r.planePixels(11) + 5 * 4);
  const void* headers[3] = {r.planeHeader(10), r.planeHeader(11), r.planeHeader(12)};
  const void* buffers[3] = {r.planePixels(10), r.planePixels(11), r.planePixels(12)};
  v->planeX = 4;
  ASSERT_EQ(r.showStdGrid2FidCnt(&canvas.dc, 11), 4);
  EXPECT_EQ(v->planeX, 4);
  for (int k = 0; k < 5 * 4; ++k) ASSERT_EQ(rgbOf(r.planePixels(11)[k]), rgbOf(first[k])) << k;
  const int planes[3] = {10, 11, 12};
  for (int k = 0; k < 3; ++k) {
    // Equal addresses show that neither the redraw nor the new slice allocated a header or a pixel
    // buffer again.
    EXPECT_EQ(r.planeHeader(planes[k]), headers[k]) << planes[k];
    EXPECT_EQ(r.planePixels(planes[k]), buffers[k]) << planes[k];
  }
}

// The pattern reads no voxel and leaves the slice index as it is, even one past the volume; a
// smooth drawing of the unchanged pattern is scaled once, not again on every draw.
TEST(AtmDta2DRnd2FidCnt10CoordinateTest, ThePatternLeavesTheSliceAndTheSmoothPicture) {
  auto v = makeVolume(6, 4, 5, [](int x, int, int) { return WORD(x * 500); });
  CAtmDta2DRnd2FidCnt10CoordinateTest r;
  r.attachAnaData(v.get());
  r.highQualityScaling = 1;
  Canvas canvas(40, 40);
  // The volume has 6 columns in x, so an index that was clamped would come back as 5.
  v->planeX = 99;
  EXPECT_EQ(r.showStdGrid2FidCnt(&canvas.dc, 11), 99);
  EXPECT_EQ(v->planeX, 99);
  auto rescales = [&] {
    // Summed over all drawers, so the check does not depend on which one serves the sagittal
    // plane.
    long long n = 0;
    for (const auto& d : r.drawers) n += d.rescaleCount();
    return n;
  };
  // Taken after the first drawing; the test asks only that the second adds nothing to it.
  const long long once = rescales();
  EXPECT_EQ(r.showStdGrid2FidCnt(&canvas.dc, 11), 99);
  EXPECT_EQ(rescales(), once);
}

TEST(AtmDta2DRnd2FidCnt10CoordinateTest, DrawsWhereTheStructuralImageGoes) {
  auto v = makeVolume(6, 4, 5, [](int, int, int) { return WORD(0); });
  CAtmDta2DRnd2FidCnt10CoordinateTest r;
  r.attachAnaData(v.get());
  // Smooth scaling would blend neighbouring voxels, and the exact colours below need plain 2 x 2
  // blocks.
  r.highQualityScaling = 0;
  r.zoomCoronal = 2;
  r.imgLeft[1] = 3, r.imgTop[1] = 20;  // the window pixel of 0 mm; the corner lies at 0 mm
  Canvas canvas(30, 30);
  ASSERT_EQ(r.showStdGrid2FidCnt(&canvas.dc, 10), static_cast<int>(v->planeZ));
  // Voxel (x, y) covers columns 3 + 2x, 4 + 2x and rows 19 - 2y, 18 - 2y.
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 4; ++y)
      for (int d = 0; d < 4; ++d) {
        // d runs through the four pixels of a block, d % 2 to the right and d / 2 upwards. Voxel
        // (5, 3) covers columns 13 and 14 and rows 13 and 12.
        const COLORREF got = canvas.dc.GetPixel(3 + 2 * x + d % 2, 19 - 2 * y - d / 2);
        ASSERT_EQ(got, RGB(x, y, 0)) << x << "," << y;
      }
  // One pixel left of the image the canvas keeps its background, a colour the coronal pattern
  // cannot produce because its blue is 0.
  EXPECT_EQ(canvas.dc.GetPixel(2, 19), RGB(1, 2, 3));
  // The right and bottom edges are exclusive: 3 + 6 * 2 = 15, while the last painted column is 14
  // and the last row 19.
  EXPECT_EQ(r.imgRight[1], 15);
  EXPECT_EQ(r.imgBottom[1], 20);
}

TEST(AtmDta2DRnd2FidCnt10CoordinateTest, FailuresAndAWrongPlaneThatIsNotStored) {
  Messages messages;
  CAtmDta2DRnd2FidCnt10CoordinateTest r;
  Canvas canvas(10, 10);
  EXPECT_EQ(r.prepare2StdCoronal(), 0);
  EXPECT_EQ(r.showStdGrid2FidCnt(nullptr, 10), -1);
  // No volume gives 0, whereas the attached but empty volume further down gives -1.
  EXPECT_EQ(r.showStdGrid2FidCnt(&canvas.dc, 10), 0);
  CAnaDataqv empty;
  r.attachAnaData(&empty);
  EXPECT_EQ(r.prepare2StdSagittal(), 0);
  EXPECT_EQ(r.showStdGrid2FidCnt(&canvas.dc, 11), -1);
  auto v = makeVolume(3, 3, 3, [](int, int, int) { return WORD(0); });
  r.attachAnaData(v.get());
  // Axial is stored first, so the refused plane 13 has something to overwrite if it were kept.
  r.currentViewPlane = 12;
  EXPECT_TRUE(messages.texts.empty());  // the failures before say nothing
  EXPECT_EQ(r.showStdGrid2FidCnt(&canvas.dc, 13), -1);
  EXPECT_EQ(messages.texts, std::vector<CString>{CString("Wrong paint plane")});
  EXPECT_EQ(r.currentViewPlane, 12u);
  // -1 draws the stored plane. Getting planeY back confirms that it is still axial, and the
  // message count stays at 1.
  EXPECT_EQ(r.showStdGrid2FidCnt(&canvas.dc, -1), static_cast<int>(v->planeY));
  EXPECT_EQ(messages.texts.size(), 1u);
}
