// Peak search and peak stepping.
#include "source/volume_source_image/VolumSourcImag.h"

#include "source/volume_source_image/tests/VolumSourcImagOpsGoldens.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vsiops::goldenImage;

using Search = int (CVolumSourcImag03Peaks::*)(const double*, double, int64_t, int, int);

// Every record against the reference: per component N records of flag, grid x y z, value,
// latency.
void expectPeaks(const CVolumSourcImag& image, const std::vector<double>& expected, int64_t n) {
  const int64_t p = image.ptsPerVoxel;
  // The three size checks come first because the loops index both the reference and the records
  // with these counts.
  ASSERT_EQ(static_cast<int64_t>(expected.size()), p * n * 6);
  ASSERT_EQ(image.peaks.itemTotal, p);
  ASSERT_EQ(image.peaks.peakTotal, n);
  for (int64_t c = 0; c < p; ++c)
    for (int64_t m = 0; m < n; ++m) {
      // Six numbers per record, peaks running fastest within a component. With n = 5, peak 2 of
      // component 1 starts at (5 + 2) * 6 = 42.
      const double* e = &expected[(c * n + m) * 6];
      const SAM_PEAK& r = image.peaks.records[c][m];
      SCOPED_TRACE(testing::Message() << "component " << c << " peak " << m);
      ASSERT_EQ(r.flag, e[0]);
      // A flag of 0 marks a place for which no peak was found; its other fields are not compared.
      if (!r.flag) continue;
      EXPECT_EQ(r.gridX, e[1]);
      EXPECT_EQ(r.gridY, e[2]);
      EXPECT_EQ(r.gridZ, e[3]);
      // The value is expected unchanged from the sample, so it must be equal. Latency and location
      // are computed and may differ in the last digits.
      EXPECT_EQ(r.value, e[4]);
      EXPECT_DOUBLE_EQ(r.latency, e[5]);
      EXPECT_DOUBLE_EQ(r.locX, r.gridX * image.stepX + image.originSphere.centreX);
      EXPECT_DOUBLE_EQ(r.locZ, r.gridZ * image.stepZ + image.originSphere.centreZ);
    }
}

TEST(VolumSourcImagOpsPeaks, GreedySearchesMatchTheReference) {
  const vsiops::Goldens& g = vsiops::Goldens::get();
  ASSERT_TRUE(g.ok()) << "run scripts/make_volume_image_op_goldens.py";
  // The type and the search must belong together: setSamPeaks picks the search by peakType, while
  // the later calls in the loop go straight to the member function.
  struct Case {
    const char* name;
    int type;
    Search search;
  } cases[] = {
      {"active", 0, &CVolumSourcImag03Peaks::setSamPeaksActive},
      {"suppression", 1, &CVolumSourcImag03Peaks::setSamPeaksSuppressiong},
      {"both", 2, &CVolumSourcImag03Peaks::setSamPeaksBoth},
  };
  const std::vector<double>& latency = g["P.latency"];
  const double* thresholds = g["peaks.thresholds"].data();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;
    auto image = goldenImage("P");
    image->actLatencyMs[0] = latency[0];
    image->actLatencyMs[1] = latency[1];
    image->peaks.peakType = c.type;
    // The arguments are thresholds, separation in mm, peaks per component, whether to use the
    // thresholds and whether to search all slices. This call goes through the choice by peakType,
    // without thresholds and over all slices.
    ASSERT_EQ(image->setSamPeaks(nullptr, 5.0, 5, 0, 1), 1);
    EXPECT_EQ(image->peaks.separation, 5.0);
    EXPECT_EQ(image->peaks.sliceFrom, 0);
    // The end of the slice range is exclusive: 0 to 4 covers slices 0 to 3, and the search of
    // slice 2 alone below leaves 2 to 3.
    EXPECT_EQ(image->peaks.sliceTo, 4);
    expectPeaks(*image, g[std::string("peaks.") + c.name + ".all"], 5);
    ASSERT_EQ(((*image).*c.search)(thresholds, 5.0, 5, 1, 1), 1);
    expectPeaks(*image, g[std::string("peaks.") + c.name + ".thr"], 5);
    image->sliceCurrent = 2;
    // The last argument is 0, so only the current slice is searched. Thresholds are passed but
    // their flag is 0.
    ASSERT_EQ(((*image).*c.search)(thresholds, 5.0, 5, 0, 0), 1);
    EXPECT_EQ(image->peaks.sliceFrom, 2);
    EXPECT_EQ(image->peaks.sliceTo, 3);
    expectPeaks(*image, g[std::string("peaks.") + c.name + ".slice2"], 5);
    // The separation of 5 is wide enough for this image's steps, so none of the searches asked
    // about it.
    EXPECT_EQ(boxes.count(), 0u);
  }
}

// A line of voxels 10 mm apart, one value each, over the given slices.
std::unique_ptr<CVolumSourcImagqv> line(const std::vector<double>& v, int slices = 1) {
  auto image = std::make_unique<CVolumSourcImagqv>();
  double* block = new double[v.size()];
  std::copy(v.begin(), v.end(), block);
  // The values are shared out evenly, so their number has to be a multiple of the slice count. The
  // latency window set below runs from 0 to 100 ms.
  image->setSamTimVxlData(slices, static_cast<int64_t>(v.size()) / slices, 1, 1, 1, block);
  image->stepX = image->stepY = image->stepZ = 10;
  image->actLatencyMs[0] = 0;
  image->actLatencyMs[1] = 100;
  return image;
}

TEST(VolumSourcImagOpsPeaks, TiesZerosAndSigns) {
  testsupport::MessageBoxRecorder boxes;
  // Two equal maxima farther apart than the separation: the one visited later comes first.
  auto tie = line({1, 9, 2, 2, 9, 3});
  ASSERT_EQ(tie->setSamPeaksActive(nullptr, 25, 2, 0, 1), 1);
  EXPECT_EQ(tie->peaks.records[0][0].gridX, 4);
  EXPECT_EQ(tie->peaks.records[0][1].gridX, 1);
  // All zero: activation keeps the last voxel visited, the search for both signs keeps none.
  auto zeros = line({0, 0, 0});
  ASSERT_EQ(zeros->setSamPeaksActive(nullptr, 25, 1, 0, 1), 1);
  EXPECT_EQ(zeros->peaks.records[0][0].flag, 1);
  EXPECT_EQ(zeros->peaks.records[0][0].gridX, 2);
  ASSERT_EQ(zeros->setSamPeaksBoth(nullptr, 25, 1, 0, 1), 1);
  EXPECT_EQ(zeros->peaks.records[0][0].flag, 0);
  // A negative value of the largest magnitude is the first peak of both signs.
  auto sign = line({3, -8, 5});
  ASSERT_EQ(sign->setSamPeaksBoth(nullptr, 25, 1, 0, 1), 1);
  EXPECT_EQ(sign->peaks.records[0][0].value, -8);
  // Every value under the threshold: no peak, and the search still succeeded.
  const double high = 100;
  // Two peaks were asked for and none passes 100, so both records exist with flag 0. The result of
  // 1 reports that the search ran, not that it found something; callers have to look at the flags.
  ASSERT_EQ(sign->setSamPeaksActive(&high, 25, 2, 1, 1), 1);
  EXPECT_EQ(sign->peaks.records[0][0].flag, 0);
  EXPECT_EQ(sign->peaks.records[0][1].flag, 0);
  // Over slices a peak carries the latency of the slice it was found in.
  auto slices = line({1, 2, 7, 3, 4, 1, 0, 9}, 4);
  ASSERT_EQ(slices->setSamPeaksActive(nullptr, 25, 1, 0, 1), 1);
  EXPECT_EQ(slices->peaks.records[0][0].value, 9);
  EXPECT_EQ(slices->peaks.records[0][0].latency, 75);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(VolumSourcImagOpsPeaks, SmallSeparationAsksAndNoKeepsTheEarlierPeaks) {
  auto image = line({1, 5, 2});
  {
    testsupport::MessageBoxRecorder boxes;
    // The step is 10, so the limit is 20. A separation just above it is searched at once, while
    // exactly 20 brings up the question below.
    ASSERT_EQ(image->setSamPeaksActive(nullptr, 20.000001, 1, 0, 1), 1);
    EXPECT_EQ(boxes.count(), 0u) << "a little more than 2 x step does not ask";
  }
  testsupport::MessageBoxRecorder boxes;
  boxes.answer(IDNO);
  image->peaks.peakType = 0;
  // Declining returns 0 before the records are touched, so the peak found by the first search, the
  // 5 at voxel 1, is still there.
  EXPECT_EQ(image->setSamPeaks(nullptr, 20, 1, 0, 1), 0) << "the search's refusal is passed on";
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), "Peak distance seems smaller than 2 x step. Would you like to continue?");
  EXPECT_EQ(image->peaks.records[0][0].gridX, 1) << "the earlier peak stays";
  boxes.answer(IDYES);
  EXPECT_EQ(image->setSamPeaks(nullptr, 20, 1, 0, 1), 1);
}

TEST(VolumSourcImagOpsPeaks, RefusedSearchesReturnZero) {
  testsupport::MessageBoxRecorder boxes;
  auto image = line({1, 5, 2});
  // A successful search first, so that there are records for the next refusal to remove.
  ASSERT_EQ(image->setSamPeaksActive(nullptr, 25, 2, 0, 1), 1);
  image->peaks.peakType = 2;
  EXPECT_EQ(image->setSamPeaks(nullptr, 25, 0, 0, 1), 0) << "no peaks per component";
  // Asking for no peaks empties the records, unlike declining the separation question, which keeps
  // them.
  EXPECT_TRUE(image->peaks.records.empty());
  image->peaks.peakType = 7;
  EXPECT_EQ(image->setSamPeaks(nullptr, 25, 1, 0, 1), 0) << "no search of that type";
  // The fourth argument asks for thresholds while the pointer is null, so the search is refused.
  EXPECT_EQ(image->setSamPeaksActive(nullptr, 25, 1, 1, 1), 0) << "thresholds asked for but not given";
  CVolumSourcImagqv empty;
  empty.stepX = 1;
  // An image without samples is refused too, even with a step set.
  EXPECT_EQ(empty.setSamPeaksBoth(nullptr, 25, 1, 0, 1), 0);
}

TEST(VolumSourcImagOpsPeaks, CurrentSliceBeyondTheDataIsBroughtInside) {
  testsupport::MessageBoxRecorder boxes;
  // Two slices of three voxels: 1, 2, 3 and 9, 8, 7. The peak value alone tells which slice was
  // searched.
  auto image = line({1, 2, 3, 9, 8, 7}, 2);
  image->sliceCurrent = 40;  // from a file or an older image
  ASSERT_EQ(image->setSamPeaksActive(nullptr, 25, 1, 0, 0), 1);
  // Slice 40 becomes the last one, 1, so the range is 1 to 2 and the peak is 9. Below, slice -3
  // becomes 0 and the peak is 3.
  EXPECT_EQ(image->peaks.sliceFrom, 1);
  EXPECT_EQ(image->peaks.sliceTo, 2);
  EXPECT_EQ(image->peaks.records[0][0].value, 9);
  image->sliceCurrent = -3;
  ASSERT_EQ(image->setSamPeaksActive(nullptr, 25, 1, 0, 0), 1);
  EXPECT_EQ(image->peaks.records[0][0].value, 3);
}

TEST(VolumSourcImagOpsPeaks, SteppingWrapsForwardAndStopsBackAtTheFirst) {
  CVolumSourcImagqv image;
  // Without any peak records there is nothing to step to, and the result is null.
  EXPECT_EQ(image.getNexSamPeak(), nullptr);
  // Two components with three peaks each. Stepping starts at peak 1 of component 1 and stays
  // within that component.
  image.peaks.checkInitPeaks(2, 3);
  image.peaks.itemCurrent = 1;
  image.peaks.peakCurrent = 1;
  // Pointers are compared, so the call must return the stored record and not a copy. Forward goes
  // from peak 1 to 2 and then round to 0; back from 0 stays at 0 and does not wrap to 2.
  EXPECT_EQ(image.getNexSamPeak(), &image.peaks.records[1][2]);
  EXPECT_EQ(image.getNexSamPeak(), &image.peaks.records[1][0]);
  EXPECT_EQ(image.getPreviousSamPeak(), &image.peaks.records[1][0]);
  image.peaks.records[1][0].flag = 1;
  // The reset clears the flag but keeps the records, which can still be indexed afterwards.
  ASSERT_EQ(image.resetSamPeaks(), 1);
  EXPECT_EQ(image.peaks.records[1][0].flag, 0);
}

}  // namespace
