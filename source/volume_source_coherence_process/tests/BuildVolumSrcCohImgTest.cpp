// The network image arithmetic: sums, active minus control baseline, the default grid, and the
// refusal of images whose sizes do not match.
#include "source/volume_source_coherence_process/BuildVolumSrcCohImg.h"

#include "platform/testsupport/TestSupport.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// An image of t slices on a w x h x d grid whose values come from seed (0: all zero).
std::unique_ptr<CVolumSourcCoherencImagqv> makeImage(int64_t t, int64_t w, int64_t h, int64_t d, double seed) {
  auto image = std::make_unique<CVolumSourcCoherencImagqv>();
  double*** data = image->checkInit(t, w, h, d, true);
  EXPECT_NE(data, nullptr);
  const int64_t n = w * h * d;
  for (int64_t s = 0; s < t; ++s)
    for (int64_t i = 0; i < n; ++i)
      for (int64_t j = 0; j < n; ++j) data[s][i][j] = seed == 0 ? 0.0 : std::sin(seed + 0.31 * (s * n * n + i * n + j));
  return image;
}

std::vector<double> valuesOf(const CVolumSourcCoherencImagqv& image) {
  std::vector<double> out;
  if (!image.netTimVxlData) return out;
  const int64_t n = image.getSizeWHD();
  for (int64_t s = 0; s < image.timeSliceTotal; ++s)
    for (int64_t i = 0; i < n; ++i) out.insert(out.end(), image.netTimVxlData[s][i], image.netTimVxlData[s][i] + n);
  return out;
}

}  // namespace

TEST(BuildVolumSrcCohImgTest, AddingIntoAnEmptiedImageCopiesAndAddingTwiceDoubles) {
  CBuildVolumSrcCohImgqv build;
  auto a = makeImage(3, 2, 1, 2, 1.3);
  auto b = makeImage(3, 2, 1, 2, 0);
  ASSERT_EQ(build._11Sam2SumCGCQ(a.get(), b.get()), 1);
  EXPECT_EQ(valuesOf(*b), valuesOf(*a));
  ASSERT_EQ(build._11Sam2SumCGCQ(a.get(), b.get()), 1);
  const std::vector<double> once = valuesOf(*a), twice = valuesOf(*b);
  for (size_t k = 0; k < once.size(); ++k) EXPECT_EQ(twice[k], 2 * once[k]) << k;
  // An image added into itself doubles as well.
  ASSERT_EQ(build._11Sam2SumCGCQ(a.get(), a.get()), 1);
  EXPECT_EQ(valuesOf(*a), twice);
}

TEST(BuildVolumSrcCohImgTest, ActiveMinusTheControlMeanIsAddedToOut) {
  CBuildVolumSrcCohImgqv build;
  auto active = makeImage(1, 1, 1, 2, 0);
  auto control = makeImage(2, 1, 1, 2, 0);
  auto out = makeImage(1, 1, 1, 2, 0);
  // Pair (0, 1): control 0.2 and 0.4, active 0.5; pair (1, 0): control 1 and 3, active -1.
  control->netTimVxlData[0][0][1] = 0.2;
  control->netTimVxlData[1][0][1] = 0.4;
  control->netTimVxlData[0][1][0] = 1.0;
  control->netTimVxlData[1][1][0] = 3.0;
  active->netTimVxlData[0][0][1] = 0.5;
  active->netTimVxlData[0][1][0] = -1.0;
  ASSERT_EQ(build._10ActCtlSubCGCQ(active.get(), control.get(), out.get()), 1);
  EXPECT_NEAR(out->netTimVxlData[0][0][1], 0.2, 1e-15);
  EXPECT_EQ(out->netTimVxlData[0][1][0], -3.0);
  EXPECT_EQ(out->netTimVxlData[0][0][0], 0.0);
  // out accumulates.
  ASSERT_EQ(build._10ActCtlSubCGCQ(active.get(), control.get(), out.get()), 1);
  EXPECT_EQ(out->netTimVxlData[0][1][0], -6.0);
}

TEST(BuildVolumSrcCohImgTest, ActiveMinusControlOnRandomImagesAndWithOutAsAnInput) {
  CBuildVolumSrcCohImgqv build;
  const int64_t t = 4, n = 6;
  auto active = makeImage(t, 3, 2, 1, 0.7);
  auto control = makeImage(3, 3, 2, 1, 2.9);
  // The expected result from the values as they are before any call.
  std::vector<double> expected = valuesOf(*active);
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j < n; ++j) {
      double mean = 0;
      for (int64_t k = 0; k < 3; ++k) mean += control->netTimVxlData[k][i][j];
      mean /= 3;
      for (int64_t s = 0; s < t; ++s) expected[(s * n + i) * n + j] = 2 * active->netTimVxlData[s][i][j] - mean;
    }
  // out is the active image itself: every value becomes 2 active - baseline.
  ASSERT_EQ(build._10ActCtlSubCGCQ(active.get(), control.get(), active.get()), 1);
  const std::vector<double> got = valuesOf(*active);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], expected[k], 1e-14) << k;

  // out is the control image (same slice count as the active one): each row's baseline is taken
  // before the row is written.
  auto act2 = makeImage(2, 2, 1, 1, 0.4);
  auto ctl2 = makeImage(2, 2, 1, 1, 5.1);
  std::vector<double> want = valuesOf(*ctl2);
  for (int64_t i = 0; i < 2; ++i)
    for (int64_t j = 0; j < 2; ++j) {
      const double mean = (ctl2->netTimVxlData[0][i][j] + ctl2->netTimVxlData[1][i][j]) / 2;
      for (int64_t s = 0; s < 2; ++s) want[(s * 2 + i) * 2 + j] += act2->netTimVxlData[s][i][j] - mean;
    }
  ASSERT_EQ(build._10ActCtlSubCGCQ(act2.get(), ctl2.get(), ctl2.get()), 1);
  const std::vector<double> got2 = valuesOf(*ctl2);
  for (size_t k = 0; k < got2.size(); ++k) EXPECT_NEAR(got2[k], want[k], 1e-15) << k;
}

TEST(BuildVolumSrcCohImgTest, MissingEmptyOrMismatchedImagesAreRefusedAndNothingChanges) {
  CBuildVolumSrcCohImgqv build;
  auto a = makeImage(2, 2, 2, 1, 0.5);
  auto same = makeImage(2, 2, 2, 1, 1.5);
  auto otherGrid = makeImage(2, 1, 2, 2, 1.5);  // the same block count, another grid
  auto fewerSlices = makeImage(1, 2, 2, 1, 1.5);
  auto moreSlices = makeImage(3, 2, 2, 1, 1.5);
  CVolumSourcCoherencImagqv empty;
  struct Case {
    const char* name;
    const CVolumSourcCoherencImagqv* from;
    CVolumSourcCoherencImagqv* into;
    bool message;
  } cases[] = {
      {"missing first", nullptr, same.get(), false},  {"missing second", a.get(), nullptr, false},
      {"first empty", &empty, same.get(), false},     {"second empty", a.get(), &empty, false},
      {"other grid", a.get(), otherGrid.get(), true}, {"fewer slices", a.get(), fewerSlices.get(), true},
  };
  for (const Case& c : cases) {
    testsupport::MessageBoxRecorder boxes;
    const std::vector<double> before = c.into ? valuesOf(*c.into) : std::vector<double>();
    EXPECT_EQ(build._11Sam2SumCGCQ(c.from, c.into), 0) << c.name;
    if (c.into) {
      EXPECT_EQ(valuesOf(*c.into), before) << c.name;
    }
    EXPECT_EQ(boxes.count(), c.message ? 1u : 0u) << c.name;
  }
  {
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(build._11Sam2SumCGCQ(a.get(), fewerSlices.get()), 0);
    EXPECT_EQ(boxes.last(), CString("Network images of different sizes cannot be combined: 2 x 2 x 1 blocks with 2 "
                                    "slices against 2 x 2 x 1 blocks with 1 slices!"));
  }

  // Active minus control: the control may have any number of slices, not another grid; out
  // must match the active image in grid and slices.
  auto out = makeImage(2, 2, 2, 1, 0);
  struct SubCase {
    const char* name;
    const CVolumSourcCoherencImagqv* active;
    const CVolumSourcCoherencImagqv* control;
    CVolumSourcCoherencImagqv* out;
    int result;
    bool message;
  } subs[] = {
      {"missing active", nullptr, same.get(), out.get(), 0, false},
      {"missing control", a.get(), nullptr, out.get(), 0, false},
      {"missing out", a.get(), same.get(), nullptr, 0, false},
      {"empty active", &empty, same.get(), out.get(), 0, false},
      {"empty control", a.get(), &empty, out.get(), 0, false},
      {"empty out", a.get(), same.get(), &empty, 0, false},
      {"control of another grid", a.get(), otherGrid.get(), out.get(), 0, true},
      {"out of another grid", a.get(), same.get(), otherGrid.get(), 0, true},
      {"out with fewer slices", a.get(), same.get(), fewerSlices.get(), 0, true},
  };
  for (const SubCase& c : subs) {
    testsupport::MessageBoxRecorder boxes;
    const std::vector<double> before = c.out ? valuesOf(*c.out) : std::vector<double>();
    EXPECT_EQ(build._10ActCtlSubCGCQ(c.active, c.control, c.out), c.result) << c.name;
    if (c.out) {
      EXPECT_EQ(valuesOf(*c.out), before) << c.name;
    }
    EXPECT_EQ(boxes.count(), c.message ? 1u : 0u) << c.name;
  }
  // An accumulator or out with more slices than the first image takes its slices; its later
  // slices are left as they are.
  {
    testsupport::MessageBoxRecorder boxes;
    auto wide = makeImage(3, 2, 2, 1, 1.5);
    const std::vector<double> before = valuesOf(*wide), from = valuesOf(*a);
    ASSERT_EQ(build._11Sam2SumCGCQ(a.get(), wide.get()), 1);
    std::vector<double> got = valuesOf(*wide);
    for (size_t k = 0; k < got.size(); ++k)
      EXPECT_DOUBLE_EQ(got[k], before[k] + (k < from.size() ? from[k] : 0.0)) << k;
    auto wideOut = makeImage(3, 2, 2, 1, 0);
    ASSERT_EQ(build._10ActCtlSubCGCQ(a.get(), same.get(), wideOut.get()), 1);
    got = valuesOf(*wideOut);
    EXPECT_NE(got[0], 0.0);
    for (size_t k = from.size(); k < got.size(); ++k) EXPECT_EQ(got[k], 0.0) << k;
    EXPECT_EQ(boxes.count(), 0u);
  }
  // A control with fewer or more slices than the active image is a baseline all the same.
  EXPECT_EQ(build._10ActCtlSubCGCQ(a.get(), fewerSlices.get(), out.get()), 1);
  EXPECT_EQ(build._10ActCtlSubCGCQ(a.get(), moreSlices.get(), out.get()), 1);
}

TEST(BuildVolumSrcCohImgTest, ResetGivesTheDefaultGridAndKeepsData) {
  CBuildVolumSrcCohImgqv build;
  EXPECT_EQ(build.checkSrcImg(nullptr), 0);
  EXPECT_EQ(build.resetSrcImg(nullptr), 0);
  CVolumSourcCoherencImagqv image;
  EXPECT_EQ(build.checkSrcImg(&image), 1);
  ASSERT_EQ(build.resetSrcImg(&image), 1);
  int64_t w = 0, h = 0, d = 0;
  image.getSAMdimension(w, h, d);
  EXPECT_EQ(w, 26);
  EXPECT_EQ(h, 16);
  EXPECT_EQ(d, 16);
  double x, y, z;
  image.getSAMstartPoint(x, y, z);
  EXPECT_EQ(x, -80.0);
  EXPECT_EQ(y, 20.0);
  EXPECT_EQ(z, -100.0);
  image.getSAMendPoint(x, y, z);
  EXPECT_EQ(x, 80.0);
  EXPECT_EQ(y, 120.0);
  EXPECT_EQ(z, 100.0);
  EXPECT_EQ(image.samRangeX[2], 160.0);
  EXPECT_EQ(image.samRangeY[2], 100.0);
  EXPECT_EQ(image.samRangeZ[2], 200.0);
  for (double step : image.samStep) EXPECT_EQ(step, 6.0);
  EXPECT_EQ(image.netTimVxlData, nullptr);

  // Data of another block count would be misread under the new grid: refused, nothing changed.
  testsupport::MessageBoxRecorder boxes;
  auto held = makeImage(2, 2, 2, 1, 0.9);
  const std::vector<double> before = valuesOf(*held);
  EXPECT_EQ(build.resetSrcImg(held.get()), 0);
  EXPECT_EQ(boxes.count(), 1u);
  held->getSAMdimension(w, h, d);
  EXPECT_EQ(w * h * d, 4);
  EXPECT_EQ(valuesOf(*held), before);
}
