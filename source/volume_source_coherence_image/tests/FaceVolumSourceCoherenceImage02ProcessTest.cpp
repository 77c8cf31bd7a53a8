// The processing and drawing layers of the network image set.
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"

#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Image = CVolumSourcCoherencImagqv;
using Set = CFaceVolumSourceCoherenceImageqv;

// Compared word for word with the message shown when the list has no free place, so a change of
// that message must be made here too.
constexpr const char* kFull = "This is no space for new Source Imaging Images, please delete one and try again!";

// A set whose upDateSAMSettings is counted.
struct CountingSet : Set {
  int updates = 0;
  // Stands in for the virtual update so that calls from the set's own methods end here. The comma
  // expression counts first and then returns 0.
  int upDateSAMSettings() override { return ++updates, 0; }
};

// An image of t slices over a w x h x d grid with value [s][a][b] = f(s, a, b).
template <class F>
Image* networkImage(int64_t t, int64_t w, int64_t h, int64_t d, F f) {
  // Returned as a bare pointer: the caller hands it to a set or wraps it in a unique_ptr.
  auto* image = new Image;
  EXPECT_NE(image->checkInit(t, w, h, d, false), nullptr);
  // A slice is an n x n matrix that links each grid point with each other one, so n is the product
  // of the three sizes.
  const int64_t n = w * h * d;
  for (int64_t s = 0; s < t; ++s)
    for (int64_t a = 0; a < n; ++a)
      for (int64_t b = 0; b < n; ++b) image->netTimVxlData[s][a][b] = f(s, a, b);
  // Called after the fill, so that slice 0 is chosen when its values are already in place.
  image->setTimeSliceData(0);
  return image;
}

}  // namespace

// Two images of 2 and 3 slices on one grid: the mean is over both images everywhere, so at
// slice 2, which only the second image has, the summaries hold its value against zeros.
TEST(FaceVolumSourceCoherenceImage02Process, GroupsTheImagesIntoFourSummaries) {
  testsupport::MessageBoxRecorder boxes;
  Set set;
  // At slice 0, a = 0, b = 1 the two give -1.5 and 1.25. The summaries there are -0.125
  // (accumulation), -1.5 (minimum), 1.375 (absolute mean) and 1.25 (maximum).
  const auto first = [](int64_t s, int64_t a, int64_t b) { return (s + 1) * (a - b) - 0.5; };
  const auto second = [](int64_t s, int64_t a, int64_t b) { return 3.0 * s - a * b + 1.25; };
  set.addSam3Dqv(networkImage(2, 1, 2, 1, first), false);
  set.addSam3Dqv(networkImage(3, 1, 2, 1, second), false);
  set.samFiles[0]->samName = "first";
  EXPECT_EQ(set.computAcmMinMeanMax(), 1);
  // The two sources stay in front and the four summaries are appended in the order of names below;
  // the last one added becomes the current image.
  ASSERT_EQ(set.getTotalSamFiles(), 6);
  EXPECT_EQ(set.getCurrentSamFileID(), 5);
  const char* names[] = {"Accumulation", "Minimum", "Absolute Mean", "Maximum"};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(names[k]);
    const Image& made = *set.samFiles[2 + k];
    EXPECT_EQ(made.samName, CString(names[k]));
    // The summaries take the slice count of the longest source, 3, and not the 2 that both sources
    // share.
    EXPECT_EQ(made.getTimeSliceTotal(), 3);
    EXPECT_EQ(made.getSizeWHD(), 2);
    EXPECT_EQ(made.netThreshold[0], 0.0);
    EXPECT_EQ(made.minSeparatD, 0.0);
    for (int64_t s = 0; s < 3; ++s)
      for (int64_t a = 0; a < 2; ++a)
        for (int64_t b = 0; b < 2; ++b) {
          const double v2 = second(s, a, b);
          double want;
          if (s < 2) {
            const double v1 = first(s, a, b);
            const double wants[4] = {v1 / 2 + v2 / 2, std::min(v1, v2), std::fabs(v1) / 2 + std::fabs(v2) / 2,
                                     std::max(v1, v2)};
            want = wants[k];
          } else {
            // The sum is still halved although only one image has this slice. At a = b = 1 the
            // second image holds 6.25, so the accumulation is 3.125, the minimum 0 and the maximum
            // 6.25.
            const double wants[4] = {v2 / 2, std::min(0.0, v2), std::fabs(v2) / 2, std::max(0.0, v2)};
            want = wants[k];
          }
          EXPECT_DOUBLE_EQ(made.netTimVxlData[s][a][b], want) << s << " " << a << " " << b;
        }
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(FaceVolumSourceCoherenceImage02Process, GroupsOnlyImagesOfOneGrid) {
  const auto value = [](int64_t, int64_t, int64_t) { return 1.0; };
  {
    testsupport::MessageBoxRecorder boxes;
    Set set;
    set.addSam3Dqv(networkImage(1, 1, 2, 1, value), false);
    // 1 x 2 x 1 and 2 x 1 x 1 both have two points, so comparing the point counts alone would let
    // this pair through. Each of the three sizes has to match.
    set.addSam3Dqv(networkImage(1, 2, 1, 1, value), false);  // N alike, grids not
    EXPECT_EQ(set.computAcmMinMeanMax(), 0);
    EXPECT_EQ(set.getTotalSamFiles(), 2);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("Only networks of the same source grid can be grouped!"));
  }
  {
    // Fewer than two images with networks: nothing to group, no message. Empty images and slots
    // are not counted.
    testsupport::MessageBoxRecorder boxes;
    Set set;
    EXPECT_EQ(set.computAcmMinMeanMax(), 0);
    set.addSam3Dqv(networkImage(1, 1, 2, 1, value), false);
    set.addSam3Dqv(new Image, false);
    // Raising the count by hand puts a null slot inside the list. Of the three entries only the
    // first has a network, which is too few to group.
    set.totalSamFiles = 3;
    EXPECT_EQ(set.computAcmMinMeanMax(), 0);
    EXPECT_EQ(set.getTotalSamFiles(), 3);
    EXPECT_EQ(boxes.count(), 0u);
  }
}

// With an empty image and a null slot in the list, the mean is divided by the two contributors.
TEST(FaceVolumSourceCoherenceImage02Process, GroupingCountsOnlyContributors) {
  Set set;
  set.addSam3Dqv(new Image, false);
  set.addSam3Dqv(networkImage(1, 1, 1, 1, [](int64_t, int64_t, int64_t) { return 2.0; }), false);
  set.totalSamFiles = 3;
  // Written straight into slot 3, behind the null slot 2. The count has to be raised afterwards,
  // or the image would lie outside the list.
  set.samFiles[3] = networkImage(1, 1, 1, 1, [](int64_t, int64_t, int64_t) { return -4.0; });
  set.totalSamFiles = 4;
  EXPECT_EQ(set.computAcmMinMeanMax(), 1);
  ASSERT_EQ(set.getTotalSamFiles(), 8);
  // The contributors are 2 and -4: 2 / 2 - 4 / 2 = -1. Dividing by the four slots would give -0.5.
  // The summaries start at slot 4, after the empty image and the null slot, which keep their
  // places.
  EXPECT_EQ(set.samFiles[4]->netTimVxlData[0][0][0], -1.0);
  EXPECT_EQ(set.samFiles[5]->netTimVxlData[0][0][0], -4.0);
  EXPECT_EQ(set.samFiles[6]->netTimVxlData[0][0][0], 3.0);
  EXPECT_EQ(set.samFiles[7]->netTimVxlData[0][0][0], 2.0);
}

TEST(FaceVolumSourceCoherenceImage02Process, AFullListKeepsTheSummariesThatFit) {
  testsupport::MessageBoxRecorder boxes;
  Set set;
  const auto value = [](int64_t, int64_t, int64_t) { return 1.0; };
  set.addSam3Dqv(networkImage(1, 1, 1, 1, value), false);
  set.addSam3Dqv(networkImage(1, 1, 1, 1, value), false);
  while (set.getTotalSamFiles() < 96) set.addSam3Dqv(new Image, false);
  // The list stands at 96 and takes 99 here, so three summaries fit and "Maximum" is refused with
  // one message. The call still returns 1, so its result does not tell that a summary is missing.
  EXPECT_EQ(set.computAcmMinMeanMax(), 1);
  EXPECT_EQ(set.getTotalSamFiles(), 99);
  EXPECT_EQ(set.samFiles[98]->samName, CString("Absolute Mean"));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), kFull);
}

TEST(FaceVolumSourceCoherenceImage02Process, ThresholdsAndSeparationsOfTheImages) {
  Set set;
  // An empty set answers 0 instead of dividing by its image count.
  EXPECT_EQ(set.getAbsolutThreshodT(0, true), 0.0);
  EXPECT_EQ(set.getMinSeparatT(true), 0.0);
  EXPECT_EQ(set.setSamPeaks(1, 2, 1), 0);
  Image* images[3] = {new Image, new Image, new Image};
  const int modes[3] = {0, 1, 2};
  for (int i = 0; i < 3; ++i) {
    images[i]->peakMode = modes[i];
    // Slice 1 gets the maxima 24, 36, 48 and the minima -12, -24, -36, so that each peak mode
    // works from different numbers.
    images[i]->samMax[1] = 24 + i * 12;
    images[i]->samMin[1] = -12 - i * 12;
    images[i]->minSeparatD = i + 1;
    set.addSam3Dqv(images[i], false);
  }
  // With false no threshold is computed, and the images' ranges do not show in the answer yet. The
  // call with true writes the result into each image and their mean into the set.
  EXPECT_EQ(set.getAbsolutThreshodT(1, false), 0.0);
  // Mode 0: |24| / 12, mode 1: |-24| / 12, mode 2: (48 + 36) / 12; the set takes their mean.
  EXPECT_DOUBLE_EQ(set.getAbsolutThreshodT(1, true), (2.0 + 2.0 + 7.0) / 3);
  EXPECT_EQ(images[2]->netThreshold[1], 7.0);
  EXPECT_DOUBLE_EQ(set.absolutThreshodT[1], 11.0 / 3);
  // For a mode it does not know the method keeps the image's threshold but still counts it in the
  // mean: (2 + 8 + 7) / 3.
  images[1]->peakMode = 5;  // leaves its threshold
  images[1]->netThreshold[1] = 8;
  EXPECT_DOUBLE_EQ(set.getAbsolutThreshodT(1, true), (2.0 + 8.0 + 7.0) / 3);
  // With false the separations of the images, 1, 2 and 3, are not averaged; with true their mean
  // is 2.
  EXPECT_EQ(set.getMinSeparatT(false), 1.0);
  EXPECT_EQ(set.getMinSeparatT(true), 2.0);

  EXPECT_EQ(set.setSamPeaks(0.25, 4, 0), 1);  // the current image only
  EXPECT_EQ(images[2]->netThreshold[0], 0.25);
  EXPECT_EQ(images[2]->minSeparatD, 4.0);
  EXPECT_EQ(images[0]->netThreshold[0], 0.1);
  // With the last argument 0 the set's own threshold stays as it was. Only the call with 1 below
  // writes the set's values along with those of all images.
  EXPECT_EQ(set.absolutThreshodT[0], 0.5);
  EXPECT_EQ(set.samPeaksAll, 0);
  EXPECT_EQ(set.setSamPeaks(0.75, 3, 1), 1);
  for (Image* image : images) {
    EXPECT_EQ(image->netThreshold[0], 0.75);
    EXPECT_EQ(image->minSeparatD, 3.0);
  }
  EXPECT_EQ(set.absolutThreshodT[0], 0.75);
  EXPECT_EQ(set.minSeparatT, 3.0);
  EXPECT_EQ(set.samPeaksAll, 1);
}

TEST(FaceVolumSourceCoherenceImage02Process, SelectionBoxesAndTheShownCurrentImage) {
  Set set;
  EXPECT_EQ(set.setShowActive(-1, true), 0);
  Image* images[3] = {new Image, new Image, new Image};
  for (Image* image : images) set.addSam3Dqv(image, false);
  C3DSelectqv box;
  // The images take the address of the caller's box, not a copy, so the box must live for as long
  // as they point to it. Passing null to set3DSelect turns them back to the set's own box.
  EXPECT_EQ(set.cut3DSelect(&box, 0, 0), 1);
  for (Image* image : images) EXPECT_EQ(image->select3D, &box);
  EXPECT_EQ(set.set3DSelect(nullptr), 1);
  for (Image* image : images) EXPECT_EQ(image->select3D, &set.faceSelect3D);

  EXPECT_EQ(set.setShowActive(3, true), 0);
  EXPECT_EQ(set.setShowActive(0, true), 1);
  EXPECT_EQ(set.getCurrentSamFileID(), 0);
  // With false the current image changes only if it is hidden, so index 2 is ignored while image 0
  // is shown.
  EXPECT_EQ(set.setShowActive(2, false), 0);  // the current image is shown
  EXPECT_EQ(set.getCurrentSamFileID(), 0);
  images[0]->samShown = 0;
  images[1]->samShown = 0;
  // Images 0 and 1 are hidden by now, so the search passes over them and stops at 2. Once that one
  // is hidden as well, the call returns 0 and leaves the current image alone.
  EXPECT_EQ(set.setShowActive(-1, false), 1);
  EXPECT_EQ(set.getCurrentSamFileID(), 2);
  images[2]->samShown = 0;
  EXPECT_EQ(set.setShowActive(-1, false), 0);
  EXPECT_EQ(set.getCurrentSamFileID(), 2);
}

TEST(FaceVolumSourceCoherenceImage02Process, NormalisingOnlyMarksTheSet) {
  CountingSet set;
  // Works on a set without images: the call sets normalizeSam and asks for an update. Both
  // normalising methods set the same 1, so the flag does not tell which was called.
  EXPECT_EQ(set.normalizeAllSAM_Rng100(), 1);
  EXPECT_EQ(set.normalizeSam, 1);
  EXPECT_EQ(set.rawAllSAMValue(), 1);
  EXPECT_EQ(set.normalizeSam, 0);
  EXPECT_EQ(set.normalizeAllSAM_MidMinus(), 1);
  EXPECT_EQ(set.normalizeSam, 1);
  EXPECT_EQ(set.updates, 3);
}

TEST(FaceVolumSourceCoherenceImage02Process, SubtractionsOnlyCheckTheSizes) {
  Set set;
  const auto value = [](int64_t, int64_t, int64_t) { return 1.0; };
  // These images are not given to the set, so the test frees them itself. Against a, c differs in
  // the number of slices only and d in the grid only, though d has just as many points.
  std::unique_ptr<Image> a(networkImage(2, 1, 2, 1, value)), b(networkImage(2, 1, 2, 1, value)),
      c(networkImage(1, 1, 2, 1, value)), d(networkImage(2, 2, 1, 1, value));
  EXPECT_EQ(set.substract2SameSAM(a.get(), b.get()), 1);
  EXPECT_EQ(set.substract2SameSAM(a.get(), c.get()), 0);
  EXPECT_EQ(set.substract1SAMframe(a.get(), c.get()), 1);
  EXPECT_EQ(set.substract1SAMframe(a.get(), d.get()), 0);
  EXPECT_EQ(set.substract2SameSAM(a.get(), nullptr), 0);
  EXPECT_EQ(set.averageTimeSlices2Sam(a.get()), 0);
  // No values were subtracted, though the calls above returned 1: the difference with b would be 0
  // here.
  EXPECT_EQ(a->netTimVxlData[0][0][0], 1.0);
}

TEST(FaceVolumSourceCoherenceImage03Draw, DisplayLimitsStayWithinRangeAndCuts) {
  Set set;
  EXPECT_EQ(set.setShowMaxLimits(10, -10, 1), 0);
  Image* images[2] = {new Image, new Image};
  for (Image* image : images) {
    image->samMin[0] = -4;
    image->samMax[0] = 8;
    image->cutSuppress[0] = -1;
    image->cutActive[0] = 2;
    set.addSam3Dqv(image, false);
  }
  // With 1 as last argument both images are set: 10 and -10 are pulled in to the range ends 8 and
  // -4. The call with 0 below reaches only the current image, the last one added.
  EXPECT_EQ(set.setShowMaxLimits(10, -10, 1), 1);
  EXPECT_EQ(images[0]->limitActive[0], 8.0);
  EXPECT_EQ(images[0]->limitSuppress[0], -4.0);
  EXPECT_EQ(set.setShowMaxLimits(1, -0.5, 0), 1);  // the current image: raised to the cuts
  EXPECT_EQ(images[1]->limitActive[0], 2.0);
  EXPECT_EQ(images[1]->limitSuppress[0], -1.0);
  EXPECT_EQ(images[0]->limitActive[0], 8.0);
}

TEST(FaceVolumSourceCoherenceImage03Draw, OriginAndRotationOfOneImageOrAll) {
  Set set;
  double x = 7, y = 7, z = 7;
  EXPECT_EQ(set.getSamOrigin(x, y, z, -1, true), 0);
  EXPECT_EQ(set.getSamRotation(x, y, z, -1, true), 0);
  auto* one = new Image;
  one->setSamOriginal(1, 2, 3);
  one->setRotattion(4, 5, 6);
  set.addSam3Dqv(one, false);
  // An index beyond the list, to show that getSamOrigin with index 0 brings the current image back
  // to a valid one.
  set.crntSamFileID = 3;
  EXPECT_EQ(set.getSamOrigin(x, y, z, 0, true), 1);  // one image: the common origin follows it
  EXPECT_EQ(set.getCurrentSamFileID(), 0);
  EXPECT_EQ(x, 1.0);
  EXPECT_EQ(z, 3.0);
  // The rotation methods return 0 in this test even when they do their work, so the result cannot
  // be read as success or failure.
  EXPECT_EQ(set.getSamRotation(x, y, z, -1, true), 0);  // delivered all the same
  EXPECT_EQ(x, 4.0);
  EXPECT_EQ(z, 6.0);

  auto* two = new Image;
  set.addSam3Dqv(two, false);
  EXPECT_EQ(set.setSamOrigin(-1, -2, -3, -1, false), 1);  // the current image only
  EXPECT_EQ(two->samOriginal.centreX, -1.0);
  EXPECT_EQ(one->samOriginal.centreX, 1.0);
  // A value none of the images holds, so that an output left alone can be told from one that was
  // filled; the call returns 1 in either case.
  x = 9;
  EXPECT_EQ(set.getSamOrigin(x, y, z, 1, false), 1);  // another index leaves the outputs
  EXPECT_EQ(x, 9.0);
  // With true both images and the set's own originSphere take the new origin.
  EXPECT_EQ(set.setSamOrigin(5, 6, 7, 0, true), 1);
  EXPECT_EQ(one->samOriginal.centreY, 6.0);
  EXPECT_EQ(two->samOriginal.centreZ, 7.0);
  EXPECT_EQ(set.originSphere.centreX, 5.0);
  EXPECT_EQ(set.setSamRotation(0.5, 0.25, 0.125, 0, false), 0);
  EXPECT_EQ(one->samRotation.centreX, 0.5);
  EXPECT_EQ(two->samRotation.centreX, 0.0);
  EXPECT_EQ(set.setSamRotation(1, 2, 3, -1, true), 0);
  EXPECT_EQ(two->samRotation.centreZ, 3.0);
  EXPECT_EQ(set.rotationSphere.centreY, 2.0);
  EXPECT_EQ(set.getSamRotation(x, y, z, 0, false), 0);
  EXPECT_EQ(y, 2.0);
}

TEST(FaceVolumSourceCoherenceImage03Draw, FlagsOfOneImageOrAll) {
  Set set;
  EXPECT_EQ(set.setShowAllSam(0), 0);
  EXPECT_EQ(set.setSamColorOutput(0), 0);
  EXPECT_EQ(set.setSelectRegionHide(true, true), 0);
  EXPECT_EQ(set.getShowFiducialPt(), 0);
  EXPECT_EQ(set.getSamDimensionRange(), 0.0);
  double range[3] = {0, 0, 0};
  EXPECT_EQ(set.getSamColorRange(range), 0);
  Image* images[3] = {new Image, new Image, new Image};
  for (Image* image : images) set.addSam3Dqv(image, false);
  images[1]->samShown = 0;
  EXPECT_EQ(set.getTotalSamFilesShowed(), 2);
  EXPECT_EQ(set.setShowSamFace3D(0), 1);
  EXPECT_EQ(set.getTotalSamFilesShowed(), 0);
  // Shown again before the next step: with the images still hidden, setShowAllSam(0) would pass
  // the check without having done anything.
  set.setShowSamFace3D(1);
  EXPECT_EQ(set.setShowAllSam(0), 1);
  EXPECT_EQ(set.getTotalSamFilesShowed(), 0);
  EXPECT_EQ(set.setSamColorOutput(0), 1);
  EXPECT_EQ(set.samColorOutputAvrg, 0);
  EXPECT_EQ(set.getSamColorRange(range), 1);
  EXPECT_EQ(range[2], 255.0);
  // The results of both setShowFiducialPt calls equal the value passed in, so a 0 here does not
  // mean failure.
  EXPECT_EQ(set.setShowFiducialPt(0, true), 0);
  for (Image* image : images) EXPECT_EQ(image->showFiducialPt, 0);
  EXPECT_EQ(set.setShowFiducialPt(1, false), 1);
  EXPECT_EQ(images[2]->showFiducialPt, 1);
  EXPECT_EQ(set.getShowFiducialPt(), 1);
  EXPECT_EQ(set.setSelectRegionHide(true, false), 1);
  EXPECT_EQ(images[2]->hideSelectRegion, 1);
  EXPECT_EQ(images[0]->hideSelectRegion, 0);
  EXPECT_EQ(set.setSelectRegionHide(false, true), 1);
  EXPECT_EQ(images[2]->hideSelectRegion, 0);
  images[2]->halfExtent = 12.5;
  // The range is the full width, twice the halfExtent of the current image.
  EXPECT_EQ(set.getSamDimensionRange(), 25.0);
}

TEST(FaceVolumSourceCoherenceImage03Draw, CutCentresTheBoxOnAPointOfTheCurrentGrid) {
  Set set;
  C3DSelectqv box;
  EXPECT_EQ(set.cutSamShow(0, 0, 0, &box), 0);
  Image* images[2] = {new Image, new Image};
  for (Image* image : images) set.addSam3Dqv(image, false);
  Image& current = *images[1];
  // Sizes and steps differ on each axis, so that mixed-up axes would show. A location is point /
  // step + size / 2 with a whole-number half: for x, 3 / 2 + 5 / 2 = 1.5 + 2, cut to 3.
  current.sizeW = 5;
  current.sizeH = 4;
  current.sizeD = 3;
  current.samStep[0] = 2;
  current.samStep[1] = 0.5;
  current.samStep[2] = 4;
  EXPECT_EQ(set.cutSamShow(1, 2, 3, nullptr), 0);
  EXPECT_EQ(set.cutSamShow(3, -0.75, -5, &box), 1);
  EXPECT_EQ(box.m_nSizeX, 5);
  EXPECT_EQ(box.m_nSizeY, 4);
  EXPECT_EQ(box.m_nSizeZ, 3);
  EXPECT_EQ(box.m_nLocX, 3);  // 3 / 2 + 2 = 3.5
  EXPECT_EQ(box.m_nLocY, 0);  // -1.5 + 2 = 0.5
  // Rounding down instead of cutting towards zero would give -1 here, outside the grid.
  EXPECT_EQ(box.m_nLocZ, 0);  // -1.25 + 1 = -0.25, towards zero
  for (Image* image : images) EXPECT_EQ(image->hideSelectRegion, 1);
  // No step along an axis: the box cannot be placed.
  images[0]->hideSelectRegion = 0;
  // The location divides by the step, so a zero step is refused before the images are marked; the
  // flag cleared above therefore stays 0.
  current.samStep[2] = 0;
  EXPECT_EQ(set.cutSamShow(3, 1, 1, &box), 0);
  EXPECT_EQ(images[0]->hideSelectRegion, 0);
}

TEST(FaceVolumSourceCoherenceImage03Draw, MixedColourWithoutContributors) {
  double point[3] = {0, 0, 0};
  Set set;
  // Filled with 9 so that the checks below prove the outputs are zeroed even when the answer is 0.
  uint32_t dw[3] = {9, 9, 9};
  float f[3] = {9, 9, 9};
  float r = 9, g = 9, b = 9;
  for (int mode : {0, 1, 2, 3}) {
    SCOPED_TRACE(mode);
    set.showSamMode = mode;
    EXPECT_EQ(set.getSamPtColorDW(point, dw), 0);
    EXPECT_EQ(set.getSamPtColorF(point, f), 0);
    EXPECT_EQ(set.getSamPtColorFX(point, r, g, b), 0);
    EXPECT_EQ(dw[0], 0u);
    EXPECT_EQ(f[1], 0.0f);
    EXPECT_EQ(b, 0.0f);
  }
  // Mode 1 with no shown image, and an unknown mode with images.
  auto* image = new Image;
  image->samShown = 0;
  set.addSam3Dqv(image, false);
  for (int mode : {1, 3}) {
    set.showSamMode = mode;
    // Set again because the calls before have already zeroed it; without this the check could not
    // tell whether this call wrote to it.
    dw[0] = 9;
    EXPECT_EQ(set.getSamPtColorDW(point, dw), 0);
    EXPECT_EQ(dw[0], 0u);
    EXPECT_EQ(set.getSamPtColorF(point, f), 0);
  }
  EXPECT_EQ(set.autofocusAllImgAllSlices(), 1);
  Set empty;
  EXPECT_EQ(empty.autofocusAllImgCrntSlice(), 0);
  EXPECT_EQ(empty.showSamColorScale(nullptr, CRect(0, 0, 10, 10), 6), 0);
}

// A network is drawn as links, so every image answers black inside its grid: the set's result
// says whether some image contributed.
TEST(FaceVolumSourceCoherenceImage03Draw, MixedColourCountsTheImagesThatContribute) {
  Set set;
  const auto value = [](int64_t, int64_t, int64_t) { return 1.0; };
  Image* inside = networkImage(1, 2, 2, 2, value);
  Image* hidden = networkImage(1, 2, 2, 2, value);
  for (Image* image : {inside, hidden}) {
    // The steps are needed to turn a point into a grid position.
    image->samStep[0] = image->samStep[1] = image->samStep[2] = 1;
    set.addSam3Dqv(image, false);
  }
  hidden->samShown = 0;
  double point[3] = {1, 1, 0};
  double outside[3] = {50, 1, 0};
  uint32_t dw[3] = {9, 9, 9};
  float f[3] = {9, 9, 9};
  float r = 9, g = 9, b = 9;
  for (int mode : {1, 2}) {
    for (int average : {0, 1}) {
      SCOPED_TRACE(testing::Message() << mode << " " << average);
      set.showSamMode = mode;
      set.samColorOutputAvrg = average;
      EXPECT_EQ(set.getSamPtColorDW(point, dw), 1);
      EXPECT_EQ(set.getSamPtColorF(point, f), 1);
      EXPECT_EQ(set.getSamPtColorFX(point, r, g, b), 1);
      // The colour is black in either case, so only the return values show that an image
      // contributed.
      EXPECT_EQ(dw[0] + dw[1] + dw[2], 0u);
      EXPECT_EQ(f[0] + f[1] + f[2] + r + g + b, 0.0f);
    }
  }
  // Only the current image (the hidden one) in mode 0: its own answer, 0 outside its grid.
  set.showSamMode = 0;
  EXPECT_EQ(set.getSamPtColorDW(point, dw), 1);
  EXPECT_EQ(set.getSamPtColorDW(outside, dw), 0);
  EXPECT_EQ(set.getSamPtColorF(outside, f), 0);
  // Unlike the other two forms this one answers 1 outside the grid as well, so its result cannot
  // serve as a test for being inside.
  EXPECT_EQ(set.getSamPtColorFX(outside, r, g, b), 1);  // it asked the image
  double v = 7;
  EXPECT_EQ(set.getSamPtVoxelD(point, v, 0), 1);
  EXPECT_EQ(v, 0.0);
  EXPECT_EQ(set.getSamPtVoxelD(outside, v, -1), 0);
}

TEST(FaceVolumSourceCoherenceImage03Draw, RefocusesEveryImage) {
  Set set;
  Image* images[2] = {new Image, new Image};
  for (Image* image : images) {
    image->samMax[0] = 8;
    image->samMin[0] = -4;
    set.addSam3Dqv(image, false);
  }
  // The new cuts are half of each range end, 8 / 2 = 4 and -4 / 2 = -2, and the activation limit
  // goes to the maximum; the image that is not current gets them too.
  EXPECT_EQ(set.autofocusAllImgAllSlices(), 1);
  for (Image* image : images) {
    EXPECT_EQ(image->limitActive[0], 8.0);
    EXPECT_EQ(image->cutActive[0], 4.0);
    EXPECT_EQ(image->cutSuppress[0], -2.0);
  }
}
