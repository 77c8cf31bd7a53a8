/*
 * Checks an image set in memory: who owns its images, how the current index moves, and how peaks,
 * ranges, cuts, viewers and dialog entries work on the current image or on all of them. Ownership
 * is tested by counting destructor calls, so a leak or a double deletion appears as a wrong
 * number. Tests often write the slots, the count and the index directly, to reach states that
 * adding images would not produce. Failures are judged by the return value, the recorded message
 * boxes and the state left behind.
 */
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"

#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"

#include "afxui/Wnd.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Image = CVolumSourcCoherencImagqv;
using Set = CFaceVolumSourceCoherenceImageqv;

constexpr const char* kFull = "This is no space for new Source Imaging Images, please delete one and try again!";
constexpr const char* kNoCopy = "Preparing Source Imaging for copying error: is memory enough?";

// An image that counts its deletions, so ownership mistakes show as a wrong count.
int g_deleted = 0;
struct CountedImage : CVolumSourcCoherencImagqv {
  // Runs also when the set deletes through a pointer to the base class, since the base destructor
  // is virtual. Plain images are not counted.
  ~CountedImage() override { ++g_deleted; }
};

// An image of t slices over a w x h x d grid whose value [s][n][m] is base + s * 100 + n * 10 + m.
Image* networkImage(int64_t t, int64_t w, int64_t h, int64_t d, double base = 0) {
  // The caller owns the result. With base 0, slice 1, row 2 and column 3 hold 100 + 20 + 3 = 123,
  // so a value read from a wrong place gives itself away.
  auto* image = new Image;
  EXPECT_NE(image->checkInit(t, w, h, d, false), nullptr);
  // Each slice is a square table with a row and a column for every grid position: a 2 x 1 x 1 grid
  // has 2 x 2 values.
  const int64_t n = w * h * d;
  for (int64_t s = 0; s < t; ++s)
    for (int64_t a = 0; a < n; ++a)
      for (int64_t b = 0; b < n; ++b) image->netTimVxlData[s][a][b] = base + s * 100.0 + a * 10.0 + b;
  // Makes the last slice the current one, so with several slices it differs from the first.
  image->setTimeSliceData(t - 1);
  return image;
}

}  // namespace

TEST(FaceVolumSourceCoherenceImage, ANewSetHasTheDefaultsOfItsMembers) {
  Set set;
  EXPECT_EQ(set.getTotalSamFiles(), 0);
  // An untouched set starts at index 0 although it is empty; -1 appears only once an operation has
  // adjusted the index to the empty list.
  EXPECT_EQ(set.getCurrentSamFileID(), 0);
  for (Image* slot : set.samFiles) EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(set.samColorOutputAvrg, 1);
  EXPECT_EQ(set.showSamMode, 1);
  EXPECT_EQ(set.absolutThreshodT[0], 0.5);
  EXPECT_EQ(set.absolutThreshodT[1], 0.0);
  EXPECT_EQ(set.minSeparatT, 1.0);
  EXPECT_EQ(set.normalizeSam, 0);
  EXPECT_EQ(set.displayOption, 2);
  EXPECT_EQ(set.showSamFace3D, 1);
  EXPECT_EQ(set.samPeaksAll, 0);
  EXPECT_EQ(set.cbfUpdateViewers, nullptr);
  EXPECT_EQ(set.faceSelect3D.m_clrOutline, 255u);
  EXPECT_EQ(set.faceSelect3D.m_bShown, 0);
  EXPECT_EQ(set.faceSelect3D.m_nSizeX, 66);
  EXPECT_EQ(set.faceName, CString("FaceVlmSrcNtwk"));
  EXPECT_EQ(set.originSphere.centreX, 0.0);
  EXPECT_EQ(set.originSphere.radius, 0.0);
  EXPECT_EQ(set.getSamManager(), nullptr);
  EXPECT_EQ(set.getSam3DSelector(), nullptr);
  EXPECT_EQ(set.dlgSamSetting, nullptr);
  EXPECT_EQ(set.dlgNetDrawSetting, nullptr);
  EXPECT_EQ(set.upDateSAMSettings(), 0);
  EXPECT_EQ(set.updateSameFileManager(), 1);
}

TEST(FaceVolumSourceCoherenceImage, TakesOwnershipOrStoresAFullCopy) {
  testsupport::MessageBoxRecorder boxes;
  // The counter is shared by the tests of this file, so each test that reads it has to reset it
  // first.
  g_deleted = 0;
  auto kept = std::make_unique<CountedImage>();
  ASSERT_NE(kept->checkInit(2, 1, 2, 1, false), nullptr);
  // Gives 0.25 up to 7.25, each value once. They are exact in binary, so comparing with EXPECT_EQ
  // is sound.
  for (int t = 0; t < 2; ++t)
    for (int a = 0; a < 2; ++a)
      for (int b = 0; b < 2; ++b) kept->netTimVxlData[t][a][b] = t * 4 + a * 2 + b + 0.25;
  kept->setTimeSliceData(1);
  kept->samName = "kept";
  {
    // The inner scope destroys the set while the test's own image is still alive, so the count
    // after it shows just what the set deleted.
    Set set;
    auto* taken = new CountedImage;
    EXPECT_EQ(set.addSam3Dqv(taken, false), 1);
    EXPECT_EQ(set.samFiles[0], taken);
    EXPECT_EQ(set.getCurrentSamFileID(), 0);
    // With true the set stores an image of its own and the caller keeps the one passed in; with
    // false, as above, the set becomes the owner.
    EXPECT_EQ(set.addSam3Dqv(kept.get(), true), 2);
    Image* copy = set.samFiles[1];
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, kept.get());
    EXPECT_EQ(set.getCurrentSamFileID(), 1);
    // The copy holds the network data in memory of its own, and the original's current slice.
    EXPECT_EQ(copy->samName, CString("kept"));
    ASSERT_NE(copy->netTimVxlData, nullptr);
    EXPECT_NE(copy->netTimVxlData, kept->netTimVxlData);
    EXPECT_EQ(copy->getTimeSliceTotal(), 2);
    EXPECT_EQ(copy->getTimeSliceID(), 1);
    // The pointer to the current slice has to lead into the copy's own data. Copied as it stands,
    // it would point into the source and dangle once that is deleted.
    EXPECT_EQ(copy->crntSliceData, copy->netTimVxlData[1]);
    for (int t = 0; t < 2; ++t)
      for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) EXPECT_EQ(copy->netTimVxlData[t][a][b], kept->netTimVxlData[t][a][b]);
    // Changing the source afterwards proves that the two share no data.
    kept->netTimVxlData[0][0][0] = -7;
    EXPECT_EQ(copy->netTimVxlData[0][0][0], 0.25);
    // Taking an image it already holds would delete it twice.
    EXPECT_EQ(set.addSam3Dqv(taken, false), 0);
    EXPECT_EQ(set.getTotalSamFiles(), 2);
    EXPECT_EQ(g_deleted, 0);
  }
  // The set held two images but only one is counted, because the stored copy is a plain image and
  // not a CountedImage.
  EXPECT_EQ(g_deleted, 1);  // the taken image, once; the caller's original stays alive
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(FaceVolumSourceCoherenceImage, RefusesTheHundredthImage) {
  testsupport::MessageBoxRecorder boxes;
  Set set;
  // The result is the new number of images, so it runs from 1 to 99 and the last index is 98.
  for (int i = 1; i <= 99; ++i) ASSERT_EQ(set.addSam3Dqv(new Image, false), i);
  g_deleted = 0;
  // A full set must refuse in both modes. When it refuses to take an image over, the caller still
  // owns it, and here the unique_ptr deletes it at the end of each pass.
  for (bool copy : {false, true}) {
    auto extra = std::make_unique<CountedImage>();
    EXPECT_EQ(set.addSam3Dqv(extra.get(), copy), 0);
    EXPECT_EQ(set.getTotalSamFiles(), 99);
    EXPECT_EQ(set.getCurrentSamFileID(), 98);
  }
  EXPECT_EQ(g_deleted, 2);  // only by the test's own unique_ptrs: the set kept neither
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], kFull);
  EXPECT_EQ(boxes.texts()[1], kFull);
}

// The image itself, then its network data: either failing leaves the set as it was.
TEST(FaceVolumSourceCoherenceImage, ACopyThatCannotBeMadeChangesNothing) {
  // The number of allocations let through before one fails: with 0 the first one fails, with 2 a
  // later one.
  for (int skip : {0, 2}) {
    SCOPED_TRACE(skip);
    testsupport::MessageBoxRecorder boxes;
    Set set;
    ASSERT_EQ(set.addSam3Dqv(new Image, false), 1);
    // Built before the failure is armed, so that its own allocations succeed and aren't counted.
    std::unique_ptr<Image> source(networkImage(1, 2, 1, 1));
    {
      // Limited to this block, so the checks and the test framework allocate normally afterwards.
      allocfail::FailNothrowAllocation fail(skip);
      EXPECT_EQ(set.addSam3Dqv(source.get(), true), 0);
      // Without this check the test could pass for a skip count that no allocation ever reaches.
      EXPECT_TRUE(fail.happened());
    }
    EXPECT_EQ(set.getTotalSamFiles(), 1);
    EXPECT_EQ(set.samFiles[1], nullptr);
    // Lower layers may show a message of their own first, so just the last one is fixed.
    ASSERT_GE(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), kNoCopy);
  }
}

// An image left in the slot at the count is deleted when a new image goes there.
TEST(FaceVolumSourceCoherenceImage, ReplacesAnImageLeftAboveTheCount) {
  g_deleted = 0;
  Set set;
  // The slot is filled while the count is still 0, which is where the next image goes. Overwriting
  // the pointer without deleting would leak it.
  set.samFiles[0] = new CountedImage;
  auto* taken = new Image;
  EXPECT_EQ(set.addSam3Dqv(taken, false), 1);
  EXPECT_EQ(g_deleted, 1);
  EXPECT_EQ(set.samFiles[0], taken);
  set.samFiles[1] = new CountedImage;
  // The same has to hold when the set stores a copy, this time in slot 1 with a count of 1.
  std::unique_ptr<Image> source(networkImage(1, 1, 1, 1));
  EXPECT_EQ(set.addSam3Dqv(source.get(), true), 2);
  EXPECT_EQ(g_deleted, 2);
}

TEST(FaceVolumSourceCoherenceImage, RefusesANullImage) {
  Set set;
  // Null is refused whether the image would be taken over or copied, and the count doesn't move.
  EXPECT_EQ(set.addSam3Dqv(nullptr, false), 0);
  EXPECT_EQ(set.addSam3Dqv(nullptr, true), 0);
  EXPECT_EQ(set.getTotalSamFiles(), 0);
}

// The set deletes the image of every slot, also of slots past the count.
TEST(FaceVolumSourceCoherenceImage, DeletesEveryImageItHolds) {
  g_deleted = 0;
  {
    Set set;
    set.addSam3Dqv(new CountedImage, false);
    // Slot 5 lies far beyond the count of 1, so a destructor that stopped at the count would leave
    // this image undeleted.
    set.samFiles[5] = new CountedImage;
  }
  EXPECT_EQ(g_deleted, 2);
}

TEST(FaceVolumSourceCoherenceImage, CurrentIndexAndImageOfTheList) {
  Set set;
  // The call reports 1 even for an empty list; the index becomes -1 because there is no slot it
  // could point to.
  EXPECT_EQ(set.setCurrentSamFile(5), 1);
  EXPECT_EQ(set.getCurrentSamFileID(), -1);
  EXPECT_EQ(set.getCurrentSam3Dqv(), nullptr);
  EXPECT_EQ(set.getSam3Dqv(-1), nullptr);
  EXPECT_EQ(set.getNextSam3Dqv(), nullptr);
  EXPECT_EQ(set.getMriName(), CString("NON"));
  EXPECT_EQ(set.getMriFiducialVoxel(), nullptr);
  EXPECT_EQ(set.getSamPeaksTotal(), 0);
  Image* images[3];
  for (Image*& image : images) {
    image = new Image;
    set.addSam3Dqv(image, false);
  }
  images[1]->mriName = "head";
  set.crntSamFileID = 7;  // brought into the list and written back
  EXPECT_EQ(set.getCurrentSam3Dqv(), images[2]);
  EXPECT_EQ(set.getCurrentSamFileID(), 2);
  // From the last slot the step wraps round to 0, then goes on to 1. These calls move the current
  // index, which is why the name and the fiducials below come from images[1].
  EXPECT_EQ(set.getNextSam3Dqv(), images[0]);
  EXPECT_EQ(set.getNextSam3Dqv(), images[1]);
  EXPECT_EQ(set.getMriName(), CString("head"));
  EXPECT_EQ(set.getMriFiducialVoxel(), &images[1]->mriFiducialVoxel);
  // An index outside the list is brought to the nearest end: 40 gives slot 2 and -5 gives slot 0.
  // Only an empty list gives null.
  EXPECT_EQ(set.getSam3Dqv(40), images[2]);
  EXPECT_EQ(set.getSam3Dqv(-5), images[0]);
  EXPECT_EQ(set.setCurrentSamFile(-3), 1);
  EXPECT_EQ(set.getCurrentSamFileID(), 0);
  // The result is 1 for an index inside the list and 0 outside, contrary to what the name
  // suggests.
  EXPECT_EQ(set.checkSamFileInvalidateID(2), 1);
  EXPECT_EQ(set.checkSamFileInvalidateID(3), 0);
  EXPECT_EQ(set.checkSamFileInvalidateID(-1), 0);
}

TEST(FaceVolumSourceCoherenceImage, StepsThroughThePeaksOfTheCurrentImage) {
  // Forward, 2 of 3 wraps to 0; backward, 0 wraps to 2. An index out of range restarts at the
  // first peak going forward and at the last going backward. With a total of 40 the index 11
  // counts as the last, so the step goes to 0 and stays within the array.
  struct Case {
    int64_t total, current;
    bool forward;
    int64_t expected;  // -1: no entry
  } cases[] = {
      {3, 2, true, 0}, {3, 0, true, 1}, {3, -1, true, 0}, {3, 9, true, 0},
      {3, 0, false, 2}, {3, 2, false, 1}, {3, -4, false, 2}, {3, 7, false, 2},
      {0, 0, true, -1}, {0, 0, false, -1}, {40, 11, true, 0},  // twelve entries at most
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.total << " " << c.current << " " << c.forward);
    Set set;
    auto* image = new Image;
    set.addSam3Dqv(image, false);
    image->totalPeaks = c.total;
    image->crntPeakID = c.current;
    SAM_PEAK* peak = c.forward ? set.getNexSamPeak() : set.getPreviousSamPeak();
    if (c.expected < 0) {
      EXPECT_EQ(peak, nullptr);
      // Without peaks the stored index must be left alone as well.
      EXPECT_EQ(image->crntPeakID, c.current);
    } else {
      EXPECT_EQ(peak, &image->samPeaks[c.expected]);
      EXPECT_EQ(image->crntPeakID, c.expected);
    }
  }
  Set empty;
  EXPECT_EQ(empty.getNexSamPeak(), nullptr);
  EXPECT_EQ(empty.getPreviousSamPeak(), nullptr);
}

TEST(FaceVolumSourceCoherenceImage, PeakPositionsOfTheCurrentImage) {
  Set set;
  double x = 7, y = 7, z = 7;
  EXPECT_EQ(set.getSamPeaks(-1, x, y, z), 0);
  auto* image = new Image;
  set.addSam3Dqv(image, false);
  EXPECT_EQ(set.getSamPeaks(-1, x, y, z), 0);  // no peaks
  image->totalPeaks = 2;
  image->crntPeakID = 1;
  image->samPeaks[1].gridX = 1;
  image->samPeaks[1].gridY = 2;
  image->samPeaks[1].gridZ = 3;
  image->samStep[0] = image->samStep[1] = image->samStep[2] = 2;
  image->setSamOriginal(10, 20, 30);
  EXPECT_EQ(set.getSamPeaksTotal(), 2);
  // An index of -1 asks for the current peak, here number 1. Its position is origin plus grid
  // index times step: 10 + 1 * 2 = 12, 20 + 2 * 2 = 24 and 30 + 3 * 2 = 36.
  EXPECT_EQ(set.getSamPeaks(-1, x, y, z), 1);
  EXPECT_EQ(x, 12.0);
  EXPECT_EQ(y, 24.0);
  EXPECT_EQ(z, 36.0);
}

TEST(FaceVolumSourceCoherenceImage, RegistersItsViewersOnce) {
  // Declared before the set, so the windows are destroyed after it and the registered pointers
  // stay valid for its whole life.
  CWnd a, b;
  Set set;
  // Returns the number of viewers now registered, or 0 for one that is already there.
  EXPECT_EQ(set.viewerAnalyz2DAdd(&a), 1);
  EXPECT_EQ(set.viewerAnalyz2DAdd(&a), 0);
  EXPECT_EQ(set.viewerAnalyz2DAdd(&b), 2);
  EXPECT_EQ(set.viewerAnalyz2DInvalidate(1, &a, false), 1);  // registered, shown or not
  // No window together with true means all viewers, so the result is 2.
  EXPECT_EQ(set.viewerAnalyz2DInvalidate(1, nullptr, true), 2);
  // Removing returns how many are left, and -1 for a window that isn't registered. That keeps "not
  // found" apart from "none left", which is the 0 further down.
  EXPECT_EQ(set.viewerAnalyz2DRemove(&a, false), 1);
  EXPECT_EQ(set.viewerAnalyz2DRemove(&a, false), -1);
  EXPECT_EQ(set.viewerAnalyz2DInvalidate(1, &a, false), 0);
  EXPECT_EQ(set.viewerAnalyz2DRemove(nullptr, true), 0);
  EXPECT_EQ(set.viewersAnalyz2D.size(), 0);
}

TEST(FaceVolumSourceCoherenceImage, FindsTheFirstImageWhoseLatencyWindowHoldsARange) {
  Set set;
  Image* images[3];
  // Indexed by image, window, and start or end. The two windows of an image go into rows 2 and 3
  // of origRanges.
  const double windows[3][2][2] = {{{0, 10}, {50, 80}}, {{20, 40}, {0, 5}}, {{50, 80}, {0, 0}}};
  for (int i = 0; i < 3; ++i) {
    images[i] = new Image;
    for (int w = 0; w < 2; ++w) {
      images[i]->origRanges[2 + w][0] = windows[i][w][0];
      images[i]->origRanges[2 + w][1] = windows[i][w][1];
    }
    set.addSam3Dqv(images[i], false);
  }
  EXPECT_EQ(set.getLatencySelectedSam3D(2, 8), images[0]);
  EXPECT_EQ(set.getLatencySelectedSam3D(55, 70), images[0]);  // its second window, before image 2's first
  // The limits belong to the window: 20 to 40 fits exactly into 20 to 40.
  EXPECT_EQ(set.getLatencySelectedSam3D(20, 40), images[1]);
  // 8 lies inside the window 0 to 10 but 12 doesn't; the whole range has to fit into one window.
  EXPECT_EQ(set.getLatencySelectedSam3D(8, 12), nullptr);
}

TEST(FaceVolumSourceCoherenceImage, MergingAnotherSetReversesItsOrder) {
  Set set, other;
  Image* images[3];
  for (Image*& image : images) {
    image = new Image;
    other.addSam3Dqv(image, false);
  }
  // The images arrive in the order 2, 1, 0. Each one added becomes the current image, so images[0]
  // ends up current in the last slot.
  EXPECT_EQ(set.addFaceVolumeSourceCoherenceImageqv(&other), 1);
  ASSERT_EQ(set.getTotalSamFiles(), 3);
  EXPECT_EQ(set.samFiles[0], images[2]);
  EXPECT_EQ(set.samFiles[1], images[1]);
  EXPECT_EQ(set.samFiles[2], images[0]);
  EXPECT_EQ(set.getCurrentSam3Dqv(), images[0]);
  EXPECT_EQ(other.getTotalSamFiles(), 0);
  EXPECT_EQ(other.getCurrentSamFileID(), -1);
  // The pointers moved over, so the emptied set must hold none of them, or both sets would delete
  // the same images.
  for (Image* slot : other.samFiles) EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(set.addFaceVolumeSourceCoherenceImageqv(nullptr), 0);
  // Merging a set into itself would empty the list it is filling, so it is refused like null.
  EXPECT_EQ(set.addFaceVolumeSourceCoherenceImageqv(&set), 0);
}

TEST(FaceVolumSourceCoherenceImage, MakesZeroFilledImagesWithTheParametersOfASource) {
  testsupport::MessageBoxRecorder boxes;
  // Each row has one size that isn't positive, so every argument is checked on its own. These
  // refusals show no message.
  for (const auto& sizes : {std::array<int64_t, 4>{0, 1, 1, 1}, {2, -1, 1, 1}, {2, 1, 0, 1}, {2, 1, 1, 0}}) {
    EXPECT_EQ(Set::makeNewSam(sizes[0], sizes[1], sizes[2], sizes[3], nullptr), nullptr);
  }
  EXPECT_EQ(boxes.count(), 0u);
  std::unique_ptr<Image> source(networkImage(1, 1, 1, 2, 5));
  source->samName = "template";
  source->samStep[1] = 3;
  // Name and step come from the source, the sizes from the arguments: three slices over 2 * 1 * 2
  // = 4 positions, although the source has one slice over two. The caller owns the new image.
  std::unique_ptr<Image> made(Set::makeNewSam(3, 2, 1, 2, source.get()));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->samName, CString("template"));
  EXPECT_EQ(made->samStep[1], 3.0);
  EXPECT_EQ(made->getTimeSliceTotal(), 3);
  EXPECT_EQ(made->getTimeSliceID(), 0);
  EXPECT_EQ(made->getSizeWHD(), 4);
  for (int t = 0; t < 3; ++t)
    for (int a = 0; a < 4; ++a)
      for (int b = 0; b < 4; ++b) EXPECT_EQ(made->netTimVxlData[t][a][b], 0.0);
  // The value is 5 + 0 * 100 + 1 * 10 + 1 = 16.
  EXPECT_EQ(source->netTimVxlData[0][1][1], 16.0);  // the source keeps its data
  // A grid that cannot fit in memory is refused with the allocation's message.
  EXPECT_EQ(Set::makeNewSam(1, 1 << 20, 1 << 20, 1, nullptr), nullptr);
  EXPECT_EQ(boxes.count(), 1u);
}

TEST(FaceVolumSourceCoherenceImage, RangesAndCutsOfTheComponents) {
  Set set;
  // The 7s show whether a call that fails has written to its output arguments.
  double lo = 7, hi = 7, s = 7, a = 7;
  EXPECT_EQ(set.getAllSamRange(0, lo, hi), 0);
  EXPECT_EQ(set.getCurrentCutEdge(0, s, a), 0);
  EXPECT_EQ(s, 7.0);
  EXPECT_EQ(set.setCurrentCutEdge(-1, 1), 0);
  EXPECT_EQ(set.allCutActive[0], 0.0);  // no current image: no effect
  Image* images[2] = {new Image, new Image};
  images[0]->samMin[1] = -3;
  images[0]->samMax[1] = 2;
  images[1]->samMin[1] = -1;
  images[1]->samMax[1] = 6;
  set.addSam3Dqv(images[0], false);
  // Raising the count by hand leaves a gap in slot 1, which the functions that go over all images
  // have to step over.
  set.totalSamFiles = 2;  // slot 1 empty
  set.samFiles[2] = images[1];
  set.totalSamFiles = 3;
  // Takes the lowest minimum and the highest maximum over the images, min(-3, -1) = -3 and max(2,
  // 6) = 6, and also stores them in the set for that component.
  EXPECT_EQ(set.getAllSamRange(1, lo, hi), 1);
  EXPECT_EQ(lo, -3.0);
  EXPECT_EQ(hi, 6.0);
  EXPECT_EQ(set.allSamMin[1], -3.0);
  EXPECT_EQ(set.allSamMax[1], 6.0);
  // Components run from 0 to 2, so 3 is refused.
  EXPECT_EQ(set.getAllSamRange(3, lo, hi), 0);

  set.crntSamFileID = 1;  // the empty slot
  // When the current slot is empty the call fails too, but it does write -1 and 1, unlike the call
  // on an empty set above, which left the 7s.
  EXPECT_EQ(set.getCurrentCutEdge(1, s, a), 0);
  EXPECT_EQ(s, -1.0);
  EXPECT_EQ(a, 1.0);
  set.crntSamFileID = 2;
  images[1]->cutSuppress[2] = -0.5;
  images[1]->cutActive[2] = 0.75;
  EXPECT_EQ(set.getCurrentCutEdge(2, s, a), 1);
  EXPECT_EQ(s, -0.5);
  EXPECT_EQ(a, 0.75);
  // The cuts were read for component 2, yet the set keeps them in entry 0 of its arrays, and entry
  // 2 stays as it was.
  EXPECT_EQ(set.allCutSuppress[0], -0.5);
  EXPECT_EQ(set.allCutActive[0], 0.75);
  EXPECT_EQ(set.allCutActive[2], 0.0);

  images[1]->samMin[0] = -2;
  images[1]->samMax[0] = 4;
  // The image gets the cuts limited to its own range, so -9 and 9 become -2 and 4. The set keeps
  // the values as given, which getAllSamCutEdge returns below.
  EXPECT_EQ(set.setCurrentCutEdge(-9, 9), 1);
  EXPECT_EQ(images[1]->cutSuppress[0], -2.0);
  EXPECT_EQ(images[1]->cutActive[0], 4.0);
  EXPECT_EQ(set.getAllSamCutEdge(s, a), 1);
  EXPECT_EQ(s, -9.0);
  EXPECT_EQ(a, 9.0);

  // Writes the cuts to the set and to the images in slots 0 and 2, passing over the empty slot.
  // The result is 0 although the values were applied.
  EXPECT_EQ(set.setAllSamCutEdge(1, -0.25, 0.5), 0);
  EXPECT_EQ(set.allCutSuppress[1], -0.25);
  EXPECT_EQ(set.allCutActive[1], 0.5);
  EXPECT_EQ(images[0]->cutSuppress[1], -0.25);
  EXPECT_EQ(images[1]->cutActive[1], 0.5);
}

TEST(FaceVolumSourceCoherenceImage, EntriesThatNeedACurrentImageSaySoWithoutOne) {
  testsupport::MessageBoxRecorder boxes;
  Set set;
  EXPECT_EQ(set.showSamAnalyzeDlg(nullptr), 0);
  EXPECT_EQ(set.showSamMarkPeakDlg(nullptr), 0);
  EXPECT_EQ(set.showSamTransformDlg(nullptr), 0);
  // One box for each of the three entries, so none fails silently and none reports twice.
  ASSERT_EQ(boxes.count(), 3u);
  for (const CString& text : boxes.texts()) EXPECT_EQ(text, CString("No Source Imaging data"));
  boxes.clear();
  set.addSam3Dqv(new Image, false);
  EXPECT_EQ(set.showSamAnalyzeDlg(nullptr), 1);
  EXPECT_EQ(set.showSamMarkPeakDlg(nullptr), 1);
  EXPECT_EQ(set.showSamTransformDlg(nullptr), 1);
  EXPECT_EQ(set.show6DSelectorDlg(nullptr, nullptr), 1);
  EXPECT_EQ(Set::sendAnalyzeResults("x", &set, nullptr), 1);
  EXPECT_EQ(boxes.count(), 0u);
}

namespace {
// Serves only as an address to compare with; the test doesn't depend on its being called.
int updateViewers(bool) { return 1; }
}  // namespace

TEST(FaceVolumSourceCoherenceImage, OpeningTheManagerPointsTheImagesAtTheBoxAndKeepsTheCallback) {
  Set set;
  EXPECT_EQ(set.showSamManagerDlg(nullptr, nullptr, nullptr, nullptr), nullptr);  // empty set: nothing to point
  Image* images[2] = {new Image, new Image};
  set.addSam3Dqv(images[0], false);
  set.addSam3Dqv(images[1], false);
  C3DSelectqv box;
  // The result is null here as well, so the test looks at the effects: every image points at the
  // given box and the callback is stored.
  EXPECT_EQ(set.showSamManagerDlg(nullptr, &box, updateViewers, nullptr), nullptr);
  EXPECT_EQ(images[0]->select3D, &box);
  EXPECT_EQ(images[1]->select3D, &box);
  EXPECT_EQ(set.cbfUpdateViewers, &updateViewers);
  EXPECT_EQ(set.showPeakManagerDlg(nullptr, nullptr, nullptr, nullptr), nullptr);
  // Without a box from the caller, the images are pointed at the set's own one.
  EXPECT_EQ(images[0]->select3D, &set.faceSelect3D);
  EXPECT_EQ(set.cbfUpdateViewers, &updateViewers);  // kept when none is given
  // A null passed to the dialog entries leaves the callback alone; clearing it takes this explicit
  // call.
  EXPECT_EQ(set.setCbfUpdateViewers(nullptr), 1);
  EXPECT_EQ(set.cbfUpdateViewers, nullptr);
}
