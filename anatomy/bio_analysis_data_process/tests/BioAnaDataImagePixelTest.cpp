// Direct pixel access to picture sections of every depth and the copy of a picture into a
// bio-image.
#include "anatomy/bio_analysis_data_process/BioAnaDataImagePixel.h"

#include "afxui/Image.h"
#include "anatomy/bio_analysis_data/BioAnaDataFile.h"
#include "anatomy/bio_analysis_data_process/BioAnaDataBm2Ad.h"

#include <cstdlib>
#include <tuple>

#include <gtest/gtest.h>

namespace {

// A bottom-up section of the depth whose pixel (x, y) is set from colour(x, y).
template <typename F>
void makePicture(CImage& image, int width, int height, int bits, F colour) {
  ASSERT_TRUE(image.Create(width, height, bits));
  for (int y = 0; y < std::abs(height); ++y)
    for (int x = 0; x < width; ++x) image.SetPixel(x, y, colour(x, y));
}

}  // namespace

TEST(ImagePixelOpen, InitNeedsAPictureSection) {
  CImagePixelOpenqv open;
  EXPECT_EQ(open.init(nullptr), 0);
  CImage empty;
  EXPECT_EQ(open.init(&empty), 0);
  EXPECT_EQ(open.GetPixel(0, 0), 0u);  // nothing to read before a successful init
  CImage picture;
  ASSERT_TRUE(picture.Create(3, 2, 24));
  ASSERT_EQ(open.init(&picture), 1);
  EXPECT_EQ(open.getWidth(), 3);
  EXPECT_EQ(open.getHeight(), 2);
  EXPECT_EQ(open.getBits(), 24);
  EXPECT_EQ(open.getPitch(), -12);  // bottom-up: 9 bytes rounded to 12, negative
  EXPECT_EQ(open.PositionOK(2, 1), 1);
  EXPECT_EQ(open.PositionOK(3, 0), 0);
  EXPECT_EQ(open.PositionOK(0, -1), 0);
  EXPECT_EQ(open.GetPixel(3, 0), 0u);
}

// What SetPixel writes, GetPixel reads back, at every depth and for top-down sections too.
TEST(ImagePixelOpen, PixelsReadBackAtEveryDepth) {
  const RGBQUAD table[4] = {{0, 0, 255, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}, {255, 255, 255, 0}};
  for (int bits : {1, 4, 8, 16, 24, 32})
    for (int height : {3, -3}) {
      SCOPED_TRACE(std::to_string(bits) + " bits, height " + std::to_string(height));
      CImage image;
      ASSERT_TRUE(image.Create(5, height, bits));
      if (bits <= 8) image.SetColorTable(0, bits == 1 ? 2 : 4, table);
      CImagePixelOpenqv open;
      ASSERT_EQ(open.init(&image), 1);
      auto colour = [&](int x, int y) -> unsigned long {
        if (bits <= 8) {
          const RGBQUAD& q = table[(x + 2 * y) % (bits == 1 ? 2 : 4)];
          return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
        }
        if (bits == 16) return RGB(widenField(7 * x, 5), widenField(31 - 10 * y, 5), 0);  // on the 5-bit grid
        return RGB(40 * x + 3, 70 * y + 1, 255 - x);
      };
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(open.SetPixel(x, y, colour(x, y)), 1);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
          EXPECT_EQ(open.GetPixel(x, y), colour(x, y)) << x << "," << y;
          // The picture class sees the same pixel.
          if (bits != 16) {
            EXPECT_EQ(image.GetPixel(x, y), colour(x, y));
          }
        }
    }
}

TEST(ImagePixelOpen, SixteenBitFieldsAreWidened) {
  CImage image;
  ASSERT_TRUE(image.Create(2, 1, 16));
  auto* row = static_cast<BYTE*>(image.GetBits());
  row[0] = 0xFF, row[1] = 0x7F;  // 0x7FFF
  row[2] = 0x10, row[3] = 0x42;  // 0x4210: 16 in every field
  CImagePixelOpenqv open;
  ASSERT_EQ(open.init(&image), 1);
  EXPECT_EQ(open.GetPixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(open.GetPixel(1, 0), 0x838383u);  // 16 * 255 / 31 = 131
}

TEST(ImagePixelOpen, OneBitPicturesUseTheirColourTable) {
  CImage image;
  ASSERT_TRUE(image.Create(2, 1, 1));
  const RGBQUAD redBlue[2] = {{0, 0, 255, 0}, {255, 0, 0, 0}};
  image.SetColorTable(0, 2, redBlue);
  static_cast<BYTE*>(image.GetBits())[0] = 0x40;  // pixel 0 index 0, pixel 1 index 1
  CBioAnaDataqv bio;
  ASSERT_EQ(bio.checkInitData(2, 1, 1, 1), 1);
  ASSERT_EQ(CImagePixelOpenqv().setCimage2BioAna(&image, &bio), 1);
  EXPECT_EQ(bio.words[0], 0x0000FFu);
  EXPECT_EQ(bio.words[1], 0xFF0000u);
}

TEST(ImagePixelOpen, PictureTopRowBecomesTheLastBioImageRow) {
  for (int height : {4, -4}) {
    CImage image;
    makePicture(image, 3, height, 32, [](int x, int y) { return RGB(x, y, 7); });
    CBioAnaDataqv bio;
    ASSERT_EQ(bio.checkInitData(3, 4, 1, 1), 1);
    ASSERT_EQ(CImagePixelOpenqv().setCimage2BioAna(&image, &bio), 1);
    for (int x = 0; x < 3; ++x)
      for (int y = 0; y < 4; ++y) EXPECT_EQ(bio.words[static_cast<size_t>(x * 4 + (3 - y))], RGB(x, y, 7));
  }
}

// A bio-image that is not prepared to the picture's size is left alone.
TEST(ImagePixelOpen, MismatchedBioImageIsRefused) {
  CImage image;
  makePicture(image, 3, 2, 24, [](int, int) { return RGB(1, 2, 3); });
  CImagePixelOpenqv open;
  CBioAnaDataqv none;
  EXPECT_EQ(open.setCimage2BioAna(&image, &none), 0);
  EXPECT_EQ(open.setCimage2BioAna(&image, nullptr), 0);
  for (auto [x, y, z] : {std::tuple{2, 3, 1}, std::tuple{3, 1, 1}, std::tuple{3, 2, 2}}) {
    CBioAnaDataqv bio;
    ASSERT_EQ(bio.checkInitData(x, y, z, 1), 1);
    EXPECT_EQ(open.setCimage2BioAna(&image, &bio), 0);
    for (int i = 0; i < x * y * z; ++i) EXPECT_EQ(bio.words[static_cast<size_t>(i)], 0u);
  }
}

// Copies share the colour table; each may outlive the other.
TEST(ImagePixelOpen, CopiesShareTheColourTableSafely) {
  CImage image;
  ASSERT_TRUE(image.Create(1, 1, 8));
  const RGBQUAD grey = {9, 9, 9, 0};
  image.SetColorTable(0, 1, &grey);
  CImagePixelOpenqv copy;
  {
    CImagePixelOpenqv open;
    ASSERT_EQ(open.init(&image), 1);
    copy = open;
    CImagePixelOpenqv another(open);
    EXPECT_EQ(another.getColorTable(), open.getColorTable());
  }
  EXPECT_EQ(copy.GetPixel(0, 0), RGB(9, 9, 9));
}
