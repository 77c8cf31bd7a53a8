/*
 * Checks how repeated writes to one voxel record of a source image combine. The first values of a
 * record keep a best and the rest add up, and both rules depend on the accumulate type: 0 takes
 * values as they are, 1 by magnitude. Each test first has accumulateSelect turn m_nAcumType into a
 * routine, then sends calls through srcImgStorBestAcm into a zeroed image and reads the image's
 * buffer directly. The second test also covers the info texts and the writes that must be refused
 * without changing the image.
 */
#include "source/scan_pipelines/meg_basic_process_spectrum/SpctmVoxelProduceStore.h"

#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An image of 2 voxels, P values per voxel, 2 slices, zeroed.
std::unique_ptr<CVolumSourcImagqv> image(int64_t P) {
  auto img = std::make_unique<CVolumSourcImagqv>();
  img->setSamTimVxlData(2, 2, 1, 1, P, new double[static_cast<size_t>(4 * P)]);
  img->zeroVolume();
  return img;
}

}  // namespace

TEST(SpctmVoxelProduceStore, BestsAndSums) {
  struct Case {
    const char* name;
    int type;
    int64_t best;
    std::vector<std::vector<double>> calls;
    std::vector<double> expect;
  };
  const Case cases[] = {
      {"raw, negatives keep 0 in the bests", 0, 2, {{-1, -2, -3}, {-4, -1, -2}}, {0, 0, -5}},
      {"raw, larger values replace", 0, 2, {{1, 5, 2}, {3, 4, 1}}, {3, 5, 3}},
      {"abs, equal magnitude keeps the first", 1, 1, {{2, 1, -1}, {-2, 0, -1}}, {2, 1, 2}},
      {"abs, larger magnitude with its sign", 1, 2, {{2, -2, 0}, {3, -3, -4}}, {3, -3, 4}},
      {"best 0 accumulates everything", 0, 0, {{1, 2, 3}, {1, 2, 3}}, {2, 4, 6}},
      {"best n accumulates nothing", 0, 3, {{1, 2, 3}, {0, 5, 1}}, {1, 5, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSpctmVoxelProduceStoreqv store;
    store.m_nAcumType = c.type;
    ASSERT_EQ(store.accumulateSelect(), 1);
    auto img = image(3);
    // Offset 3 is the second record of three values, so a write that lands too early shows up in
    // values 0 to 2.
    for (const auto& v : c.calls) ASSERT_EQ(store.srcImgStorBestAcm(3, img.get(), 3, c.best, v.data()), 1);
    const double* r = img->getTimeVoxelPt();
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(r[3 + k], c.expect[k]) << k;
      EXPECT_EQ(r[k], 0.0) << "the neighbouring record";
    }
  }
  // The 18 fit values with 9 bests: the frequency index 7 keeps the largest, 16 sums them.
  CSpctmVoxelProduceStoreqv store;
  auto img = image(18);
  for (double f : {2.0, 5.0, 1.0}) {
    std::vector<double> v(18, 0.0);
    v[7] = v[16] = f;
    // With 9 bests, index 16 lies in the summed part: 2 + 5 + 1 = 8.
    ASSERT_EQ(store.srcImgStorBestAcm(0, img.get(), 18, 9, v.data()), 1);
  }
  EXPECT_EQ(img->getTimeVoxelPt()[7], 5.0);
  EXPECT_EQ(img->getTimeVoxelPt()[16], 8.0);
}

TEST(SpctmVoxelProduceStore, TextsAndRefusals) {
  CSpctmVoxelProduceStoreqv store;
  ASSERT_EQ(store.accumulateSelect(), 1);
  EXPECT_EQ(store.m_strAcumInfo, CString("Best Crl Gof Gov nmlCrl nmlGof nmlCov Mmt FrqID Phase, Acum 9 Item (Raw) \n"));
  store.m_nAcumType = 1;
  ASSERT_EQ(store.accumulateSelect(), 1);
  EXPECT_EQ(store.m_strAcumInfo, CString("Best Crl Gof Gov nmlCrl nmlGof nmlCov Mmt FrqID Phase, Acum 9 Item (Abs) \n"));
  store.m_nAcumType = 2;
  EXPECT_EQ(store.accumulateSelect(), 0);
  EXPECT_EQ(store.m_strAcumInfo.Right(7), CString("(Abs) \n"));
  auto img = image(3);
  const double v[4] = {-1, -1, -1, -1};
  ASSERT_EQ(store.srcImgStorBestAcm(0, img.get(), 3, 0, v), 1);
  EXPECT_EQ(img->getTimeVoxelPt()[0], 1.0) << "the absolute routine stays selected";
  // Writes that leave the voxel's record or the image, and bests beyond n, are refused whole.
  const double before = img->getTimeVoxelPt()[3];
  EXPECT_EQ(store.srcImgStorBestAcm(1, img.get(), 3, 0, v), 0);
  EXPECT_EQ(store.srcImgSetRaw(3, img.get(), 4, v), 0);
  // Four records of 3 values make 12, so offset 12 is one past the end and offset 9 starts the
  // last record.
  EXPECT_EQ(store.srcImgSetRaw(12, img.get(), 1, v), 0);
  EXPECT_EQ(store.srcImgSetRaw(-3, img.get(), 3, v), 0);
  EXPECT_EQ(store.srcImgStorBestAcm(3, img.get(), 3, 4, v), 0);
  EXPECT_EQ(store.srcImgSetRaw(0, nullptr, 3, v), 0);
  EXPECT_EQ(img->getTimeVoxelPt()[3], before);
  EXPECT_EQ(store.srcImgSetRaw(9, img.get(), 3, v), 1);
  EXPECT_EQ(img->getTimeVoxelPt()[11], -1.0);
}
