// Value normalisations, ranges, statistics, thresholds and show-parameter checks.
#include "source/volume_source_image/VolumSourcImag.h"

#include "source/volume_source_image/tests/VolumSourcImagOpsGoldens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using vsiops::expectImage;
using vsiops::goldenImage;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// One slice of n voxels along X with the given values per voxel (voxel-major).
std::unique_ptr<CVolumSourcImagqv> values(const std::vector<double>& v, int64_t perVoxel = 1, int slices = 1) {
  // The block is allocated with new[] and handed to the image as a raw pointer. Nothing here
  // deletes it, so a caller of this helper must not free it either.
  auto image = std::make_unique<CVolumSourcImagqv>();
  double* block = new double[v.size()];
  std::copy(v.begin(), v.end(), block);
  // The voxel count follows from the list: 12 values with 3 per voxel in 2 slices give 12 / 3 / 2
  // = 2 voxels. The division truncates, so a list that is no multiple of perVoxel * slices would
  // lose its tail.
  const int64_t n = static_cast<int64_t>(v.size()) / perVoxel / slices;
  image->setSamTimVxlData(slices, n, 1, 1, perVoxel, block);
  image->stepX = image->stepY = image->stepZ = 2;
  return image;
}

// Copies the whole block, across slices and components, into a vector so that a test can compare
// it with == in one line. The copy length comes from the image's own sizes, which must therefore
// match the block.
std::vector<double> samples(const CVolumSourcImag& image) {
  const int64_t n = image.sliceTotal * image.dimX * image.dimY * image.dimZ * image.ptsPerVoxel;
  return std::vector<double>(image.timeVoxelData, image.timeVoxelData + n);
}

// Gives tests the protected all-component normalisation.
struct Rng100Image : CVolumSourcImagqv {
  using CVolumSourcImag02Prcs02::normalizeSAM_Rng100;
};

TEST(VolumSourcImagOpsValues, NormalisationsMatchTheirNumPyForms) {
  ASSERT_TRUE(vsiops::Goldens::get().ok()) << "run scripts/make_volume_image_op_goldens.py";
  auto abs = goldenImage("C");
  // Component 1 is the shown one, so the display range in slot 0 is that component's, while the
  // maxima and scales are still kept for the three components.
  abs->showComp[0] = 1;
  ASSERT_EQ(abs->normalizeSAM_Rng100Abs(), 1);
  expectImage(*abs, "rng100abs", 1e-12);
  const std::vector<double>& mx = vsiops::Goldens::get()["rng100abs.max"];
  ASSERT_EQ(abs->nmlAbsMax.size(), 3u);
  for (size_t c = 0; c < 3; ++c) {
    EXPECT_DOUBLE_EQ(abs->nmlAbsMax[c], mx[c]);
    EXPECT_DOUBLE_EQ(abs->nmlAbsScale[c], 100 / mx[c]);
  }
  EXPECT_EQ(abs->nmlAbsDone, 1);
  EXPECT_DOUBLE_EQ(abs->compMax[0], 100);
  EXPECT_DOUBLE_EQ(abs->showLow[0], -100);

  // The display range is the first shown component's (component 1 here), not the last one's.
  auto mid = goldenImage("C");
  mid->showComp[0] = 1;
  ASSERT_EQ(mid->normalizeSAM_MidMinus(), 1);
  expectImage(*mid, "midminus", 1e-9);
  const std::vector<double>& show = vsiops::Goldens::get()["midminus.show1"];
  EXPECT_NEAR(mid->compMax[0], show[0], 1e-9);
  EXPECT_NEAR(mid->showHigh[0], show[0], 1e-9);
  EXPECT_NEAR(mid->compMin[0], show[1], 1e-9);
  EXPECT_NEAR(mid->showLow[0], show[1], 1e-9);
  EXPECT_EQ(mid->nmlRangeDone, 1);

  auto acum = goldenImage("C");
  ASSERT_EQ(acum->acumNml(vsiops::Goldens::get()["acum.divisors"].data(), 3, 2), 1);
  expectImage(*acum, "acumNml.skip2", 1e-15);
  auto acumX = goldenImage("C");
  ASSERT_EQ(acumX->acumNmlX(vsiops::Goldens::get()["acumX.divisors"].data(), 3), 1);
  expectImage(*acumX, "acumNmlX", 1e-12);
}

TEST(VolumSourcImagOpsValues, NormalisationExamples) {
  auto a = values({-50, 20, 25});
  // The largest absolute value is 50, so the factor is 100 / 50 = 2 and the signs stay. The range
  // is then set to -100 .. 100 although the largest positive result is only 50.
  ASSERT_EQ(a->normalizeSAM_Rng100Abs(), 1);
  EXPECT_EQ(samples(*a), (std::vector<double>{-100, 40, 50}));
  EXPECT_EQ(a->compMax[0], 100);
  EXPECT_EQ(a->compMin[0], -100);
  // The voxels are (0, 1) and (0, 2). Component 1 is scaled by 100 / 2 = 50. Component 0 has
  // maximum 0, so its scale is 0 instead of a division by zero, and its display range collapses to
  // 0.
  auto zero = values({0, 1, 0, 2}, 2);  // shown component 0 is all 0
  ASSERT_EQ(zero->normalizeSAM_Rng100Abs(), 1);
  EXPECT_EQ(samples(*zero), (std::vector<double>{0, 50, 0, 100}));
  EXPECT_EQ(zero->nmlAbsScale[0], 0);
  EXPECT_EQ(zero->compMax[0], 0);
  EXPECT_EQ(zero->showLow[0], 0);

  auto m = values({2, 4, 10});
  // The value subtracted is the middle of the range, (2 + 10) / 2 = 6, and not the mean, which
  // would be 5.33. That makes the resulting range symmetric, -4 .. 4.
  ASSERT_EQ(m->normalizeSAM_MidMinus(), 1);
  EXPECT_EQ(samples(*m), (std::vector<double>{-4, -2, 4}));
  EXPECT_EQ(m->compMax[0], 4);
  EXPECT_EQ(m->compMin[0], -4);
  // Components are centred separately: 0 and 1 around 0.5, 100 and 101 around 100.5. One common
  // middle would leave the two far apart.
  auto second = values({0, 100, 1, 101}, 2);
  ASSERT_EQ(second->normalizeSAM_MidMinus(), 1);
  EXPECT_EQ(samples(*second), (std::vector<double>{-0.5, -0.5, 0.5, 0.5}));

  Rng100Image r;
  r.setSamTimVxlData(1, 3, 1, 1, 1, new double[3]{-4, 0, 8});
  // Negative and positive values have their own factors, 100 / 4 = 25 and 100 / 8 = 12.5, so both
  // ends reach 100 in size and 0 stays 0.
  ASSERT_EQ(r.normalizeSAM_Rng100(), 1);
  EXPECT_EQ(samples(r), (std::vector<double>{-100, 0, 100}));
  EXPECT_EQ(r.nmlNegScale, 25);
  EXPECT_EQ(r.nmlPosScale, 12.5);
  EXPECT_EQ(r.compMin[0], -100);
}

TEST(VolumSourcImagOpsValues, SliceAndTrialDivisions) {
  const double divisors[3] = {2, 0, 4};
  auto a = values({2, 4, 6, 8, 10, 12}, 1, 3);
  // Slice 0 is divided by 2, slice 1 has divisor 0 and is cleared, and slice 2 is left as it was
  // because of the last argument; divided by 4 it would read 2.5, 3.
  ASSERT_EQ(a->acumNml(divisors, 3, 2), 1);
  EXPECT_EQ(samples(*a), (std::vector<double>{1, 2, 0, 0, 10, 12}));
  const double withNegative[3] = {2, -1, kNaN};
  auto x = values({2, 4, 6, 8, 10, 12}, 1, 3);
  // In this form a negative or NaN divisor clears its slice, just as 0 does in the form above, so
  // no NaN spreads into the data.
  ASSERT_EQ(x->acumNmlX(withNegative, 3), 1);
  EXPECT_EQ(samples(*x), (std::vector<double>{1, 2, 0, 0, 0, 0}));
  auto t = values({4, 8});
  // One trial needs no division: the call answers 0 and leaves the values alone, so 0 does not
  // only mean that there is no data.
  EXPECT_EQ(t->multiTrlNml(1), 0);
  EXPECT_EQ(samples(*t), (std::vector<double>{4, 8}));
  ASSERT_EQ(t->multiTrlNml(4), 1);
  EXPECT_EQ(samples(*t), (std::vector<double>{1, 2}));
  CVolumSourcImagqv empty;
  EXPECT_EQ(empty.acumNml(divisors, 3, 0), 0);
  EXPECT_EQ(empty.multiTrlNml(4), 0);
  EXPECT_EQ(empty.normalizeSAM_Rng100Abs(), 0);
  EXPECT_EQ(empty.normalizeSAM_MidMinus(), 0);
}

TEST(VolumSourcImagOpsValues, RegionStatisticsMatchNumPy) {
  auto image = goldenImage("C");
  image->showComp[0] = 0;
  image->showComp[1] = 1;
  image->showComp[2] = 2;
  ASSERT_EQ(image->checkDataParam(), 1);
  const std::vector<double>& s = vsiops::Goldens::get()["param"];
  // The golden holds 3 components of 8 numbers, the four positive statistics before the four
  // negative ones, so component c starts at c * 8.
  ASSERT_EQ(s.size(), 24u);
  for (size_t c = 0; c < 3; ++c) {
    SCOPED_TRACE(c);
    const double* e = &s[c * 8];
    EXPECT_EQ(image->param.posMin[c], e[0]);
    EXPECT_EQ(image->param.posMax[c], e[1]);
    EXPECT_EQ(image->param.posRange[c], e[2]);
    EXPECT_EQ(image->param.posCount[c], e[3]);
    EXPECT_EQ(image->param.negMin[c], e[4]);
    EXPECT_EQ(image->param.negMax[c], e[5]);
    EXPECT_EQ(image->param.negRange[c], e[6]);
    EXPECT_EQ(image->param.negCount[c], e[7]);
    // The maximum comes from the positive side unless its range is 0, then from the negative side.
    // The minimum is chosen the other way round.
    EXPECT_EQ(image->compMax[c], e[2] != 0 ? e[1] : e[5]);
    EXPECT_EQ(image->compMin[c], e[6] != 0 ? e[4] : e[0]);
  }
  image->sliceCurrent = 1;
  image->pointSliceDataAtCurrent();
  image->cutPos[0] = 1;
  image->cutNeg[0] = -1;
  image->stepX = 2;
  image->stepY = 3;
  image->stepZ = 4;
  double pos[4], neg[4];
  ASSERT_EQ(image->getSamAnalyze(pos, neg), 1);
  const std::vector<double>& a = vsiops::Goldens::get()["analyze"];
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(pos[k], a[k], 1e-12) << k;
    EXPECT_NEAR(neg[k], a[4 + k], 1e-12) << k;
  }
}

TEST(VolumSourcImagOpsValues, StatisticsOfOneSignedOrConstantValues) {
  auto negative = values({-3, -1, -2});
  ASSERT_EQ(negative->checkDataParam(), 1);
  // With no positive value the maximum must fall back to the largest negative one, -1, and not to
  // 0, which does not occur in the data.
  EXPECT_EQ(negative->param.posHasI[0], 0);
  EXPECT_EQ(negative->compMax[0], -1);
  EXPECT_EQ(negative->compMin[0], -3);
  auto constant = values({5, 5, 5});
  ASSERT_EQ(constant->checkDataParam(), 1);
  EXPECT_EQ(constant->compMax[0], 5);
  EXPECT_EQ(constant->compMin[0], 5);
  CVolumSourcImagqv empty;
  EXPECT_EQ(empty.checkDataParam(), 0);
  EXPECT_EQ(empty.checkData2show(), 0);
  EXPECT_EQ(negative->checkData2show(), 1);
}

TEST(VolumSourcImagOpsValues, RangesClampTheShownComponentAndViewMode) {
  // 2 slices of 2 voxels with 3 values; the current slice is 1.
  auto image = values({1, 2, 3, 4, 5, 6, -7, 8, 90, 10, 11, -12}, 3, 2);
  image->sliceCurrent = 1;
  image->pointSliceDataAtCurrent();
  // The voxels hold 3 values, so component 5 is brought back to 2. In slice 1 that component reads
  // 90 and -12.
  image->showComp[0] = 5;
  ASSERT_EQ(image->checkCurrentSamRange(), 1);
  EXPECT_EQ(image->showComp[0], 2);
  EXPECT_EQ(image->compMax[0], 90);
  EXPECT_EQ(image->compMin[0], -12);
  // View mode 1 adds a second shown component with its own range. Component 0 over both slices is
  // 1, 4, -7, 10, hence 10 and -7 in slot 1.
  image->viewMode = 1;
  image->showComp[1] = 0;
  ASSERT_EQ(image->checkAllSamRange(), 1);
  EXPECT_EQ(image->compMax[0], 90);
  EXPECT_EQ(image->compMin[0], -12);
  EXPECT_EQ(image->compMax[1], 10);
  EXPECT_EQ(image->compMin[1], -7);

  auto one = values({3, -1});
  // A voxel with a single value cannot serve view mode 2, so the mode falls back to 0. The 77 is a
  // marker that shows slot 1 is not written then.
  one->viewMode = 2;
  one->compMax[1] = 77;
  ASSERT_EQ(one->checkAllSamRange(), 1);
  EXPECT_EQ(one->viewMode, 0);
  EXPECT_EQ(one->compMax[0], 3);
  EXPECT_EQ(one->compMin[0], -1);
  EXPECT_EQ(one->compMax[1], 77);
}

TEST(VolumSourcImagOpsValues, ThresholdsCutsAndShowParameters) {
  CVolumSourcImagqv image;
  image.compMax[0] = 8;
  image.compMin[0] = -4;
  // The full range is 8 - (-4) = 12, so type 0 gives the positive share 8 / 12 and type 1 the
  // negative share 4 / 12. An unknown type returns the stored threshold, which is why the loop
  // sets it again for each type.
  const double expected[4] = {8.0 / 12, 4.0 / 12, 1.0, 0.1};  // peak types 0, 1, 2 and another
  for (int type = 0; type < 4; ++type) {
    image.peaks.peakType = type;
    image.absThreshold[0] = 0.1;
    EXPECT_DOUBLE_EQ(image.getAbsoluteThreshold(0), expected[type]) << type;
  }
  image.peaks.separation = 7.5;
  EXPECT_EQ(image.getMinSeparatD(), 7.5);

  image.compMax[0] = 20;
  image.compMin[0] = -5;
  // The low limit comes before the high one. Both are cut to the data range: -10 becomes -5 and 50
  // becomes 20.
  ASSERT_EQ(image.setShowCutLimits(0, -10, 50), 1);
  EXPECT_EQ(image.cutPos[0], 20);
  EXPECT_EQ(image.cutNeg[0], -5);
  // A low limit above 0 and a high limit below 0 end at a tiny value on their own side, so the two
  // cuts never meet or change places.
  ASSERT_EQ(image.setShowCutLimits(0, 3, -2), 1);
  EXPECT_EQ(image.cutPos[0], 1e-16);
  EXPECT_EQ(image.cutNeg[0], -1e-16);
  ASSERT_EQ(image.setShowCutLimits(0, kNaN, kNaN), 1);
  EXPECT_EQ(image.cutPos[0], 1e-16);

  image.cutPos[0] = kNaN;
  image.showLow[0] = kNaN;
  // With argument 1 a call repairs one bad field and answers 0, so two bad fields take two calls
  // before the third answers 1. A caller that wants a clean state has to repeat the call.
  EXPECT_EQ(image.checkSamShowParm(1), 0);
  EXPECT_EQ(image.cutPos[0], 1e-16);
  EXPECT_TRUE(std::isnan(image.showLow[0]));
  EXPECT_EQ(image.checkSamShowParm(1), 0);
  EXPECT_EQ(image.showLow[0], -1e-16);
  EXPECT_EQ(image.checkSamShowParm(1), 1);
  image.showHigh[0] = kNaN;
  // With argument 0 the check only reports: the NaN stays in place.
  EXPECT_EQ(image.checkSamShowParm(0), 0);
  EXPECT_TRUE(std::isnan(image.showHigh[0]));
}

TEST(VolumSourcImagOpsValues, AnalysisOfAnEmptySideGivesNoNumberMean) {
  auto image = values({5, 0.5, 3});
  image->cutPos[0] = 1;
  image->cutNeg[0] = -1;
  double pos[4], neg[4];
  // Of 5, 0.5 and 3 only 5 and 3 lie above the cut of 1: count 2, sum 8, mean 4. The negative side
  // has count 0, and its mean is NaN, so callers must look at the count first.
  ASSERT_EQ(image->getSamAnalyze(pos, neg), 1);
  EXPECT_EQ(pos[0], 2);
  EXPECT_EQ(pos[1], 8);
  EXPECT_EQ(pos[2], 4);
  EXPECT_EQ(pos[3], 2) << "steps of 2 mm count each voxel as 1 cubic millimetre";
  EXPECT_EQ(neg[0], 0);
  EXPECT_TRUE(std::isnan(neg[2]));
  CVolumSourcImagqv empty;
  EXPECT_EQ(empty.getSamAnalyze(pos, neg), 0);
}

}  // namespace
