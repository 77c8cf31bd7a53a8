// Picture files loaded into bio-images, both ways, against Pillow's decoding; missing and
// undecodable files; loading into a given bio-image.
#include "anatomy/bio_analysis_data_read_picture/MsImageLoad.h"

#include "anatomy/bio_analysis_data/BioAnaDataFile.h"
#include "anatomy/bio_analysis_data_read_picture/tests/PictureFixtures.inc"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

using testsupport::MessageBoxRecorder;
using testsupport::TempDir;

namespace {

using Load = CBioAnaDataqv* (CMsImageLoadqv::*)(CString, CBioAnaDataqv*);

// Both loaders are called through member pointers, so each test runs the same checks on either
// path, and the name tells them apart in failure output.
struct Way {
  const char* name;
  Load load;
};
const Way kWays[] = {{"safe", &CMsImageLoadqv::loadImage2BioAnaDataSafe},
                     {"fast", &CMsImageLoadqv::loadImage2BioAnaDataFast}};

// The text after the last underscore picks the extension: "rgb_over_grey_png" is written as
// "rgb_over_grey_png.png", while "b16_565" ends in "565", which is no known extension, and becomes
// "b16_565.bmp".
CString writeFixture(const TempDir& dir, const PictureFixture& f) {
  std::string name = f.name;
  const size_t cut = name.rfind('_');
  const std::string ext = name.substr(cut + 1);
  name = name + "." + (ext == "png" || ext == "gif" || ext == "jpg" ? ext : "bmp");
  testsupport::writeFileBytes(dir.path() + "/" + name, f.bytes);
  return dir.file(name);
}

// Every word against Pillow's pixel (x, y from the top), each channel within tolerance.
void expectPixels(const CBioAnaDataqv& image, const PictureFixture& f, int tolerance) {
  // A size mismatch must leave this helper here, because the loops below index both arrays by the
  // fixture's dimensions.
  ASSERT_EQ(image.dimX, f.width);
  ASSERT_EQ(image.dimY, f.height);
  ASSERT_EQ(image.dimZ, 1);
  int worst = 0;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      // Words run column by column, each column from the bottom up. In a 3 by 2 picture the top
      // left pixel is word 0 * 2 + 1 = 1 and the bottom right one is word 2 * 2 + 0 = 4.
      const UINT32 got = image.words[static_cast<size_t>(x * f.height + (f.height - 1 - y))];
      // The fixture runs row by row from the top, so the same bottom right pixel is entry 1 * 3 +
      // 2 = 5.
      const UINT32 want = f.pixels[static_cast<size_t>(y * f.width + x)];
      EXPECT_EQ(got >> 24, 0u);
      // Only the largest difference over the three low bytes is kept, which gives one tolerance
      // failure per picture instead of one per pixel.
      for (int k = 0; k < 24; k += 8) worst = std::max(worst, std::abs(int((got >> k) & 0xFF) - int((want >> k) & 0xFF)));
    }
  EXPECT_LE(worst, tolerance);
}

}  // namespace

TEST(MsImageLoad, EveryFormatAndDepthMatchesPillow) {
  TempDir dir;
  std::vector<const PictureFixture*> all;
  for (const PictureFixture& f : kBitmaps) all.push_back(&f);
  for (const PictureFixture& f : kPictures) all.push_back(&f);
  for (const Way& way : kWays)
    for (const PictureFixture* f : all) {
      SCOPED_TRACE(std::string(way.name) + " " + f->name);
      const CString path = writeFixture(dir, *f);
      // With a null target the loader makes the image, and the caller has to delete it.
      std::unique_ptr<CBioAnaDataqv> image((CMsImageLoadqv().*way.load)(path, nullptr));
      ASSERT_TRUE(image);
      // JPEG decoders may differ by one. A 5-6-5 bitmap is not a plain section: the picture
      // class hands it to Qt's decoder, which widens the fields its own way.
      const int tolerance = std::strstr(f->name, "jpg") ? 1 : std::strcmp(f->name, "b16_565") == 0 ? 7 : 0;
      expectPixels(*image, *f, tolerance);
      EXPECT_EQ(image->name, path);
      EXPECT_DOUBLE_EQ(image->loadScaleX, 1.0);
      EXPECT_DOUBLE_EQ(image->loadScaleZ, 1.0);
    }
}

TEST(MsImageLoad, SmallPngGivesWordsBottomRowFirst) {
  TempDir dir;
  const CString path = writeFixture(dir, kPictures[0]);
  // The words expected below are written out for this one picture, so a reordered table must stop
  // the test here.
  ASSERT_STREQ(kPictures[0].name, "rgb_over_grey_png");
  for (const Way& way : kWays) {
    std::unique_ptr<CBioAnaDataqv> image((CMsImageLoadqv().*way.load)(path, nullptr));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->dimX, 3);
    EXPECT_EQ(image->dimY, 2);
    EXPECT_EQ(image->dimZ, 1);
    // Each pair is one column, bottom pixel first: the top row is 0x0000FF, 0x00FF00, 0xFF0000 and
    // the bottom row 0xFFFFFF, 0x000000, 0x808080.
    const std::vector<UINT32> want = {0xFFFFFF, 0x0000FF, 0x000000, 0x00FF00, 0x808080, 0xFF0000};
    EXPECT_EQ(std::vector<UINT32>(image->words.get(), image->words.get() + 6), want) << way.name;
  }
}

TEST(MsImageLoad, UnreadableFilesGiveNullWithoutAMessage) {
  TempDir dir;
  testsupport::writeFileBytes(dir.path() + "/noise.png", {1, 2, 3, 4, 5, 6, 7, 8});
  std::vector<unsigned char> cut = kPictures[1].bytes;
  cut.resize(cut.size() / 2);
  testsupport::writeFileBytes(dir.path() + "/cut.png", cut);
  std::vector<unsigned char> shortBmp = kBitmaps[8].bytes;
  // A single missing byte at the end is enough: the loader must refuse the file, not return a
  // partly filled image.
  shortBmp.resize(shortBmp.size() - 1);
  testsupport::writeFileBytes(dir.path() + "/short.bmp", shortBmp);
  for (const Way& way : kWays)
    for (const char* name : {"missing.png", "noise.png", "cut.png", "short.bmp"}) {
      SCOPED_TRACE(std::string(way.name) + " " + name);
      // A new recorder for each case keeps one case's message boxes out of the next count.
      MessageBoxRecorder boxes;
      EXPECT_EQ((CMsImageLoadqv().*way.load)(dir.file(name), nullptr), nullptr);
      CBioAnaDataqv target;
      EXPECT_EQ((CMsImageLoadqv().*way.load)(dir.file(name), &target), nullptr);
      // After a failed load the given target must still hold no data.
      EXPECT_EQ(target.get3DPtData(), nullptr);
      EXPECT_EQ(boxes.count(), 0u);
    }
}

TEST(MsImageLoad, GivenTargetIsFilledInPlaceAndKeepsItsSpacing) {
  TempDir dir;
  const CString path = writeFixture(dir, kBitmaps[8]);
  for (const Way& way : kWays) {
    CBioAnaDataqv target;
    // The values differ from what a load sets, so the checks can tell kept from reset: spacing
    // stays 0.5, while loadScaleY goes from 3.0 back to 1.0.
    target.spaceX = target.spaceY = target.spaceZ = 0.5;
    target.loadScaleY = 3.0;
    // The target itself comes back, so the result carries no new ownership and must not be
    // deleted.
    EXPECT_EQ((CMsImageLoadqv().*way.load)(path, &target), &target);
    expectPixels(target, kBitmaps[8], 0);
    EXPECT_DOUBLE_EQ(target.spaceX, 0.5);
    EXPECT_DOUBLE_EQ(target.spaceZ, 0.5);
    EXPECT_DOUBLE_EQ(target.loadScaleY, 1.0);
    EXPECT_EQ(target.name, path);
  }
}
