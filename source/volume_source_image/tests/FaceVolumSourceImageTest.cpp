// The facade's image slots: adding, moving, selecting, building empty images, the shared
// ranges and cuts, and the queries on the current image.
#include "source/volume_source_image/FaceVolumSourceImage.h"

#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/AllocFailure.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using testsupport::Bytes;

namespace {

constexpr const char* kFull = "This is no space for new Source Imaging Images, please delete one and try again!";
constexpr const char* kNoCopy = "Preparing Source Imaging for copying error: is memory enough?";

// An image that counts its deletions, so ownership mistakes show as a wrong count.
int g_deleted = 0;
struct CountedImage : CVolumSourcImagqv {
  ~CountedImage() override { ++g_deleted; }
};

}  // namespace

TEST(FaceVolumSourceImage, TakesOwnershipOrStoresACopy) {
  testsupport::MessageBoxRecorder boxes;
  g_deleted = 0;
  auto kept = std::make_unique<CountedImage>();
  {
    CFaceVolumSourceImageqv face;
    auto* taken = new CountedImage;
    EXPECT_EQ(face.addSam3Dqv(taken, false), 1);
    EXPECT_EQ(face.samFiles[0], taken);
    EXPECT_EQ(face.crntSamFileID, 0);
    EXPECT_EQ(face.addSam3Dqv(kept.get(), true), 2);
    EXPECT_NE(face.samFiles[1], nullptr);
    EXPECT_NE(face.samFiles[1], kept.get());
    EXPECT_EQ(face.crntSamFileID, 1);
    EXPECT_EQ(face.totalSamFiles, 2);
    // Taking an image it already holds would delete it twice.
    EXPECT_EQ(face.addSam3Dqv(taken, false), 0);
    EXPECT_EQ(face.totalSamFiles, 2);
    EXPECT_EQ(face.crntSamFileID, 1);
    EXPECT_EQ(g_deleted, 0);
  }
  EXPECT_EQ(g_deleted, 1);  // the taken image, once; the caller's original stays alive
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(FaceVolumSourceImage, RefusesTheHundredthImage) {
  testsupport::MessageBoxRecorder boxes;
  CFaceVolumSourceImageqv face;
  for (int i = 1; i <= 99; ++i) ASSERT_EQ(face.addSam3Dqv(new CVolumSourcImagqv, false), i);
  g_deleted = 0;
  for (bool copy : {false, true}) {
    auto extra = std::make_unique<CountedImage>();
    EXPECT_EQ(face.addSam3Dqv(extra.get(), copy), 0);
    EXPECT_EQ(face.totalSamFiles, 99);
    EXPECT_EQ(face.crntSamFileID, 98);
  }
  EXPECT_EQ(g_deleted, 2);  // only by the test's own unique_ptrs: the facade kept neither
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], kFull);
  EXPECT_EQ(boxes.texts()[1], kFull);
}

TEST(FaceVolumSourceImage, ACopyThatCannotBeMadeChangesNothing) {
  testsupport::MessageBoxRecorder boxes;
  CFaceVolumSourceImageqv face;
  ASSERT_EQ(face.addSam3Dqv(new CVolumSourcImagqv, false), 1);
  CVolumSourcImagqv source;
  {
    allocfail::FailNothrowAllocation fail;
    EXPECT_EQ(face.addSam3Dqv(&source, true), 0);
    EXPECT_TRUE(fail.happened());
  }
  EXPECT_EQ(face.totalSamFiles, 1);
  EXPECT_EQ(face.samFiles[1], nullptr);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), kNoCopy);
}

// An image left in the slot at the count is deleted when a new image goes there.
TEST(FaceVolumSourceImage, ReplacesAnImageLeftAboveTheCount) {
  g_deleted = 0;
  CFaceVolumSourceImageqv face;
  face.samFiles[0] = new CountedImage;
  auto* taken = new CVolumSourcImagqv;
  EXPECT_EQ(face.addSam3Dqv(taken, false), 1);
  EXPECT_EQ(g_deleted, 1);
  EXPECT_EQ(face.samFiles[0], taken);
  // The leftover being the image handed over: it stays and is not deleted.
  auto* leftover = new CountedImage;
  face.samFiles[1] = leftover;
  EXPECT_EQ(face.addSam3Dqv(leftover, false), 2);
  EXPECT_EQ(face.samFiles[1], leftover);
  EXPECT_EQ(g_deleted, 1);
}

TEST(FaceVolumSourceImage, RefusesANullImage) {
  CFaceVolumSourceImageqv face;
  EXPECT_EQ(face.addSam3Dqv(nullptr, false), 0);
  EXPECT_EQ(face.addSam3Dqv(nullptr, true), 0);
  EXPECT_EQ(face.totalSamFiles, 0);
}

TEST(FaceVolumSourceImage, MovesAnotherFacadesImagesInReverseOrder) {
  testsupport::MessageBoxRecorder boxes;
  CFaceVolumSourceImageqv face, other;
  auto* first = new CVolumSourcImagqv;
  auto* second = new CVolumSourcImagqv;
  face.addSam3Dqv(new CVolumSourcImagqv, false);
  other.addSam3Dqv(first, false);
  other.addSam3Dqv(second, false);
  EXPECT_EQ(face.addFaceVolumeSourceImageqv(&other), 1);
  EXPECT_EQ(face.getTotalSamFiles(), 3);
  EXPECT_EQ(face.samFiles[1], second);
  EXPECT_EQ(face.samFiles[2], first);
  EXPECT_EQ(face.getCurrentSam3Dqv(), first);  // other's first image ends as the current one
  EXPECT_EQ(other.getTotalSamFiles(), 0);
  EXPECT_EQ(other.crntSamFileID, -1);
  EXPECT_EQ(other.samFiles[0], nullptr);
  EXPECT_EQ(other.getCurrentSam3Dqv(), nullptr);
  EXPECT_EQ(face.addFaceVolumeSourceImageqv(nullptr), 0);
  EXPECT_EQ(face.addFaceVolumeSourceImageqv(&face), 0);
  EXPECT_EQ(face.getTotalSamFiles(), 3);
  EXPECT_EQ(boxes.count(), 0u);
}

// Images that do not fit are discarded, one message each; the other facade ends empty.
TEST(FaceVolumSourceImage, MovingIntoAFullFacadeDiscardsTheRest) {
  testsupport::MessageBoxRecorder boxes;
  CFaceVolumSourceImageqv face, other;
  for (int i = 0; i < 97; ++i) face.addSam3Dqv(new CVolumSourcImagqv, false);
  g_deleted = 0;
  CVolumSourcImagqv* images[5];
  for (auto*& image : images) {
    image = new CountedImage;
    other.addSam3Dqv(image, false);
  }
  EXPECT_EQ(face.addFaceVolumeSourceImageqv(&other), 1);
  EXPECT_EQ(face.getTotalSamFiles(), 99);
  EXPECT_EQ(face.samFiles[97], images[4]);
  EXPECT_EQ(face.samFiles[98], images[3]);
  EXPECT_EQ(face.crntSamFileID, 98);
  EXPECT_EQ(g_deleted, 3);
  ASSERT_EQ(boxes.count(), 3u);
  EXPECT_EQ(boxes.last(), CString(kFull));
  EXPECT_EQ(other.getTotalSamFiles(), 0);
  EXPECT_EQ(other.crntSamFileID, -1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(other.samFiles[i], nullptr) << i;
  EXPECT_EQ(other.getCurrentSam3Dqv(), nullptr);
}

TEST(FaceVolumSourceImage, StartsWithTheSharedSettings) {
  const CFaceVolumSourceImageqv face;
  EXPECT_EQ(face.getTotalSamFiles(), 0);
  EXPECT_EQ(face.getCurrentSamFileID(), 0);
  EXPECT_EQ(face.absThreshold[0], 0.5);
  EXPECT_EQ(face.minSeparation, 1.0);
  EXPECT_EQ(face.peakType, 2);
  EXPECT_EQ(face.showIn3D, 1);
  EXPECT_EQ(face.averageColors, 1);
  EXPECT_EQ(face.colorSource, 1);
  EXPECT_EQ(face.selectBox.m_clrOutline, 255u);
  EXPECT_EQ(face.selectBox.m_bShown, 0);
  EXPECT_EQ(face.faceName, CString("Volumetric Source Image"));
}

// An empty facade answers null, 0 or "NON" without a message.
TEST(FaceVolumSourceImage, AnEmptyFacadeAnswersNothing) {
  testsupport::MessageBoxRecorder boxes;
  CFaceVolumSourceImageqv face;
  EXPECT_EQ(face.getCurrentSam3Dqv(), nullptr);
  EXPECT_EQ(face.getSam3Dqv(-1), nullptr);
  EXPECT_EQ(face.getNextSam3Dqv(), nullptr);
  EXPECT_EQ(face.getMriName(), CString("NON"));
  EXPECT_EQ(face.getMriFiducialVoxel(), nullptr);
  EXPECT_EQ(face.getSamPeaksTotal(), 0);
  EXPECT_EQ(face.getPreviousSamPeak(), nullptr);
  EXPECT_EQ(face.getNexSamPeak(), nullptr);
  double x = 5, y = 5, z = 5, value = 5, lo = 7, hi = 7;
  double point[3] = {0, 0, 0};
  EXPECT_EQ(face.getSamPeaks(0, 0, x, y, z), 0);
  EXPECT_EQ(face.getSamPtVoxelD(point, value, -1), 0);
  EXPECT_EQ(value, 0.0);
  EXPECT_EQ(face.getAllSamRange(0, lo, hi), 0);
  EXPECT_EQ(face.getCurrentCutEdge(0, lo, hi), 0);
  EXPECT_EQ(face.checkSamFileInvalidateID(0), 0);
  EXPECT_EQ(face.setCurrentSamFile(5), 1);
  EXPECT_EQ(face.getCurrentSamFileID(), -1);
  EXPECT_EQ(face.getLatencySelectedSam3D(0, 1), nullptr);
  EXPECT_EQ(boxes.count(), 0u);
}

// Indices outside the list are brought into it; only the members that select change the
// current index.
TEST(FaceVolumSourceImage, SelectsImagesByClampedIndex) {
  CFaceVolumSourceImageqv face;
  CVolumSourcImagqv* images[3];
  for (auto*& image : images) {
    image = new CVolumSourcImagqv;
    face.addSam3Dqv(image, false);
  }
  struct Case {
    int index;
    int expected;  // image number
  } gets[] = {{0, 0}, {2, 2}, {3, 2}, {99, 2}, {-7, 0}, {-1, 2}};
  for (const Case& c : gets) {
    EXPECT_EQ(face.getSam3Dqv(c.index), images[c.expected]) << c.index;
    EXPECT_EQ(face.getCurrentSamFileID(), 2);
  }
  struct SetCase {
    int index;
    int current;
  } sets[] = {{1, 1}, {5, 2}, {-4, 0}, {2, 2}};
  for (const SetCase& c : sets) {
    EXPECT_EQ(face.setCurrentSamFile(c.index), 1);
    EXPECT_EQ(face.getCurrentSamFileID(), c.current) << c.index;
  }
  for (int i : {-1, 3}) EXPECT_EQ(face.checkSamFileInvalidateID(i), 0) << i;
  for (int i : {0, 2}) EXPECT_EQ(face.checkSamFileInvalidateID(i), 1) << i;
  // The next image after the last is the first.
  EXPECT_EQ(face.getNextSam3Dqv(), images[0]);
  EXPECT_EQ(face.getCurrentSamFileID(), 0);
  EXPECT_EQ(face.getNextSam3Dqv(), images[1]);
  // A current index outside the list is clamped and written back where the current image is used.
  face.crntSamFileID = 40;
  EXPECT_EQ(face.getCurrentSam3Dqv(), images[2]);
  EXPECT_EQ(face.getCurrentSamFileID(), 2);
  face.crntSamFileID = -3;
  EXPECT_EQ(face.getCurrentSam3Dqv(), images[0]);
  EXPECT_EQ(face.getCurrentSamFileID(), 0);
  face.crntSamFileID = 77;
  EXPECT_EQ(face.getNextSam3Dqv(), images[0]);
}

TEST(FaceVolumSourceImage, MakesAZeroImageOfTheGivenSize) {
  testsupport::MessageBoxRecorder boxes;
  std::unique_ptr<CVolumSourcImagqv> image(CFaceVolumSourceImage::makeNewSam(2, 3, 4, 5, 1, nullptr));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->sliceTotal, 2);
  EXPECT_EQ(image->sliceCurrent, 0);
  EXPECT_EQ(image->dimX, 3);
  EXPECT_EQ(image->dimY, 4);
  EXPECT_EQ(image->dimZ, 5);
  EXPECT_EQ(image->ptsPerVoxel, 1);
  ASSERT_NE(image->getTimeVoxelPt(), nullptr);
  for (int i = 0; i < 120; ++i) ASSERT_EQ(image->getTimeVoxelPt()[i], 0.0) << i;
  EXPECT_EQ(image->sliceData, image->getTimeVoxelPt());
  // Modelled on another image: its names and settings, samples of its own.
  CVolumSourcImagqv model;
  model.setSamTimVxlData(1, 1, 1, 1, 1, new double[1]{9.0});
  model.samName = "model";
  model.colorMode = 4;
  model.stepX = 6;
  std::unique_ptr<CVolumSourcImagqv> copy(CFaceVolumSourceImage::makeNewSam(3, 2, 2, 2, 2, &model));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->samName, CString("model"));
  EXPECT_EQ(copy->colorMode, 4);
  EXPECT_EQ(copy->stepX, 6.0);
  EXPECT_EQ(copy->sliceTotal, 3);
  EXPECT_EQ(copy->ptsPerVoxel, 2);
  EXPECT_NE(copy->getTimeVoxelPt(), model.getTimeVoxelPt());
  for (int i = 0; i < 48; ++i) ASSERT_EQ(copy->getTimeVoxelPt()[i], 0.0);
  EXPECT_EQ(model.getTimeVoxelPt()[0], 9.0);
  EXPECT_EQ(model.sliceData, model.getTimeVoxelPt());
  // The model's own samples are not copied on the way.
  CVolumSourcImagqv large;
  large.setSamTimVxlData(1, 1 << 10, 1 << 10, 1, 1, new double[1 << 20]());
  {
    testsupport::LargestAllocation largest;
    std::unique_ptr<CVolumSourcImagqv> small(CFaceVolumSourceImage::makeNewSam(1, 2, 2, 2, 1, &large));
    ASSERT_NE(small, nullptr);
    EXPECT_LT(largest.bytes(), size_t{1} << 20);
  }
  EXPECT_NE(large.getTimeVoxelPt(), nullptr);
  EXPECT_EQ(boxes.count(), 0u);
}

// Sizes that are not positive give null quietly; products beyond memory are refused with the
// message before anything is allocated.
TEST(FaceVolumSourceImage, RefusesSizesBeforeAllocating) {
  struct Case {
    __int64 slices, nx, ny, nz, pts;
    bool message;
  } cases[] = {
      {0, 3, 4, 5, 1, false},
      {2, -3, 4, 5, 1, false},
      {-2, -3, 4, 5, 1, false},  // a positive product of negative sizes
      {1, 1, 1, 1, 0, false},
      {1, 1LL << 40, 1LL << 40, 1, 1, true},  // the product overflows
      {1, 1LL << 20, 1LL << 20, 1LL << 20, 1, true},
      {1LL << 40, 1, 1, 1, 1, true},  // more slices than an image counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.slices << " " << c.nx << " " << c.ny << " " << c.nz << " " << c.pts);
    testsupport::MessageBoxRecorder boxes;
    testsupport::LargestAllocation largest;
    EXPECT_EQ(CFaceVolumSourceImage::makeNewSam(c.slices, c.nx, c.ny, c.nz, c.pts, nullptr), nullptr);
    EXPECT_LT(largest.bytes(), size_t{1} << 20);
    if (c.message) {
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last(), CString("Is memory enough for time domain source estimation?!"));
    } else {
      EXPECT_EQ(boxes.count(), 0u);
    }
  }
}

TEST(FaceVolumSourceImage, RangesAndCutEdgesOverTheImages) {
  CFaceVolumSourceImageqv face;
  const double extremes[3][2][2] = {// image, component 0/1, min/max
                                    {{-1, 4}, {-10, 40}},
                                    {{-3, 2}, {-5, 60}},
                                    {{0, 9}, {-20, 10}}};
  for (const auto& e : extremes) {
    auto* image = new CVolumSourcImagqv;
    for (int c = 0; c < 2; ++c) {
      image->compMin[c] = e[c][0];
      image->compMax[c] = e[c][1];
    }
    face.addSam3Dqv(image, false);
  }
  // An empty slot in the middle is skipped.
  delete face.samFiles[1];
  face.samFiles[1] = nullptr;
  double lo = 0, hi = 0;
  ASSERT_EQ(face.getAllSamRange(0, lo, hi), 1);
  EXPECT_EQ(lo, -1.0);  // the image with -3 sat in the emptied slot
  EXPECT_EQ(hi, 9.0);
  ASSERT_EQ(face.getAllSamRange(1, lo, hi), 1);
  EXPECT_EQ(lo, -20.0);
  EXPECT_EQ(hi, 40.0);
  EXPECT_EQ(face.rangeMin[1], -20.0);
  EXPECT_EQ(face.rangeMax[1], 40.0);
  EXPECT_EQ(face.getAllSamRange(3, lo, hi), 0);

  // The current image's cuts: held within its range; read back as the facade's component 0.
  face.setCurrentSamFile(2);
  CVolumSourcImagqv* current = face.getCurrentSam3Dqv();
  EXPECT_EQ(face.setCurrentCutEdge(-8, 5), 1);
  EXPECT_EQ(current->cutNeg[0], 0.0);  // its minimum is 0
  EXPECT_EQ(current->cutPos[0], 5.0);
  EXPECT_EQ(face.cutEdgeNeg[0], -8.0);
  EXPECT_EQ(face.cutEdgePos[0], 5.0);
  current->cutNeg[1] = -2;
  current->cutPos[1] = 3;
  double neg = 0, pos = 0;
  EXPECT_EQ(face.getCurrentCutEdge(1, neg, pos), 1);
  EXPECT_EQ(neg, -2.0);
  EXPECT_EQ(pos, 3.0);
  EXPECT_EQ(face.getAllSamCutEdge(neg, pos), 1);
  EXPECT_EQ(neg, -2.0);
  EXPECT_EQ(pos, 3.0);
  // Every image's cuts, each within its own range.
  EXPECT_EQ(face.setAllSamCutEdge(1, -15, 50), 0);
  EXPECT_EQ(face.cutEdgeNeg[1], -15.0);
  EXPECT_EQ(face.cutEdgePos[1], 50.0);
  EXPECT_EQ(face.samFiles[0]->cutNeg[1], -10.0 + 1e-16);
  EXPECT_EQ(face.samFiles[0]->cutPos[1], 40.0 - 1e-16);
  EXPECT_EQ(face.samFiles[2]->cutNeg[1], -15.0);
  EXPECT_EQ(face.samFiles[2]->cutPos[1], 10.0 - 1e-16);
  // An empty current slot: the default cuts, and 0.
  face.setCurrentSamFile(1);
  EXPECT_EQ(face.getCurrentCutEdge(0, neg, pos), 0);
  EXPECT_EQ(neg, -1.0);
  EXPECT_EQ(pos, 1.0);
  EXPECT_EQ(face.setCurrentCutEdge(-4, 4), 0);
  EXPECT_EQ(face.cutEdgeNeg[0], -4.0);
}

TEST(FaceVolumSourceImage, QueriesTheCurrentImage) {
  CFaceVolumSourceImageqv face;
  auto* first = new CVolumSourcImagqv;
  auto* second = new CVolumSourcImagqv;
  second->mriName = "subject07";
  second->ctlLatencyMs[0] = 0;
  second->ctlLatencyMs[1] = 100;
  first->actLatencyMs[0] = 200;
  first->actLatencyMs[1] = 300;
  face.addSam3Dqv(first, false);
  face.addSam3Dqv(second, false);
  EXPECT_EQ(face.getMriName(), CString("subject07"));
  EXPECT_EQ(face.getMriFiducialVoxel(), &second->fidMriVoxel);
  // The first image, in slot order, whose control or active window holds the span.
  EXPECT_EQ(face.getLatencySelectedSam3D(10, 90), second);
  EXPECT_EQ(face.getLatencySelectedSam3D(210, 300), first);
  EXPECT_EQ(face.getLatencySelectedSam3D(90, 210), nullptr);
}

// Stepping back stays on the first peak, stepping on wraps to the first, on the current
// component's list.
TEST(FaceVolumSourceImage, StepsThroughTheCurrentImagesPeaks) {
  CFaceVolumSourceImageqv face;
  auto* image = new CVolumSourcImagqv;
  face.addSam3Dqv(image, false);
  EXPECT_EQ(face.getNexSamPeak(), nullptr);  // no records
  ASSERT_EQ(image->peaks.checkInitPeaks(2, 3), 1);
  image->peaks.resetPeaks();
  for (int item = 0; item < 2; ++item)
    for (int k = 0; k < 3; ++k) {
      image->peaks.records[item][k].locX = 10 * item + k;
      image->peaks.records[item][k].locY = -k;
      image->peaks.records[item][k].locZ = 0.5 * k;
    }
  image->peaks.itemCurrent = 1;
  image->peaks.peakCurrent = 0;
  EXPECT_EQ(face.getSamPeaksTotal(), 3);
  EXPECT_EQ(face.getPreviousSamPeak(), &image->peaks.records[1][0]);
  EXPECT_EQ(image->peaks.peakCurrent, 0);
  EXPECT_EQ(face.getNexSamPeak(), &image->peaks.records[1][1]);
  EXPECT_EQ(face.getNexSamPeak(), &image->peaks.records[1][2]);
  EXPECT_EQ(face.getNexSamPeak(), &image->peaks.records[1][0]);
  EXPECT_EQ(face.getPreviousSamPeak(), &image->peaks.records[1][0]);
  double x = 0, y = 0, z = 0;
  EXPECT_EQ(face.getSamPeaks(0, 2, x, y, z), 1);
  EXPECT_EQ(x, 2.0);
  EXPECT_EQ(y, -2.0);
  EXPECT_EQ(z, 1.0);
  image->peaks.peakTotal = 0;
  EXPECT_EQ(face.getNexSamPeak(), nullptr);
}
