#include "source/volume_source_image/FaceVolumSourceImage.h"

#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/AllocFailure.h"

#include "testsupport/ArchiveBytes.h"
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

TEST(FaceVolumSourceImage, MovingIntoAFullFacadeDropsTheRest) {
  testsupport::MessageBoxRecorder boxes;
  CFaceVolumSourceImageqv face, other;
  for (int i = 0; i < 98; ++i) face.addSam3Dqv(new CVolumSourcImagqv, false);
  g_deleted = 0;
  auto* kept = new CountedImage;
  other.addSam3Dqv(new CountedImage, false);
  other.addSam3Dqv(new CountedImage, false);
  other.addSam3Dqv(kept, false);  // moved first, so it is the one that fits
  EXPECT_EQ(face.addFaceVolumeSourceImageqv(&other), 1);
  EXPECT_EQ(face.getTotalSamFiles(), 99);
  EXPECT_EQ(face.samFiles[98], kept);
  EXPECT_EQ(g_deleted, 2);
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last(), CString(kFull));
  EXPECT_EQ(other.getTotalSamFiles(), 0);
}
