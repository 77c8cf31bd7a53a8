// Source images attached to a trial survive the trial's own archive and the dataset's paging of
// trials through their trial files.
#include "dataset/trial/MDTrialqv.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGData.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A 2-slice image of 2 x 3 x 1 voxels with 2 values each, samples 0.5 * i + seed.
CVolumSourcImagqv* makeImage(const char* name, double seed) {
  auto* image = new CVolumSourcImagqv;
  // 24 samples are 2 slices x 6 voxels x 2 values. expectImage walks the same 24, so a change of
  // the sizes below has to be made in both places.
  double* samples = new double[24];
  for (int i = 0; i < 24; ++i) samples[i] = seed + 0.5 * i;
  image->setSamTimVxlData(2, 2, 3, 1, 2, samples);
  image->setSamName(CString(name));
  image->setSAMstartPoint(-10, -20, -30);
  image->setSAMstep(5.0);
  image->actLatencyMs[1] = 250.0;
  image->notes = "Rtm";
  return image;
}

// A failed ASSERT in here ends only this helper; the calling test carries on with its next
// statement.
void expectImage(const CVolumSourcImagqv* image, const char* name, double seed) {
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getSamName(), CString(name));
  ASSERT_EQ(image->getTimeSliceTotal(), 2);
  EXPECT_EQ(image->getSizeWHD(), 6);
  EXPECT_EQ(image->getDataPts4Voxel(), 2);
  // Exact comparison is sound here: whole seeds plus multiples of 0.5 have exact binary forms.
  // With seed -7.0 the last sample (i = 23) is 4.5.
  for (int i = 0; i < 24; ++i) ASSERT_EQ(image->getTimeVoxelPt()[i], seed + 0.5 * i) << i;
  EXPECT_EQ(image->rangeZ[0], -30.0);
  EXPECT_EQ(image->stepY, 5.0);
  EXPECT_EQ(image->actLatencyMs[1], 250.0);
  EXPECT_EQ(image->notes, CString("Rtm"));
}

}  // namespace

// The two images differ in name and seed, so an archive that swapped them or stored one twice
// would fail on both names and samples.
TEST(TrialSourceImageFile, TheTrialArchiveKeepsItsImages) {
  testsupport::MessageBoxRecorder boxes;
  CMDTrialqv trial;
  ASSERT_EQ(trial.addVolumeSrc(makeImage("first", 1.0), false), 1);
  ASSERT_EQ(trial.addVolumeSrc(makeImage("second", -7.0), false), 1);
  int result = 0;
  const auto bytes = testsupport::storeWith([&](CArchive& ar) { return trial.serializeqv(ar); }, &result);
  ASSERT_EQ(result, 1);
  CMDTrialqv read;
  // Starts at a value that is not zero, so the check for 0 below proves that the load reported its
  // remainder and that the reader consumed the whole archive.
  ULONGLONG left = 99;
  ASSERT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return read.serializeqv(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  CFaceVolumSourceImageqv* face = read.getVolumeSrcFaceqv(false);
  ASSERT_NE(face, nullptr);
  ASSERT_EQ(face->getTotalSamFiles(), 2);
  expectImage(face->samFiles[0], "first", 1.0);
  expectImage(face->samFiles[1], "second", -7.0);
  // The image added last is the current one after reading.
  EXPECT_EQ(face->getCurrentSam3Dqv(), face->samFiles[1]);
  EXPECT_EQ(boxes.count(), 0u);
}

// A facade whose images were all deleted keeps its name and settings through the trial archive.
TEST(TrialSourceImageFile, AFacadeWithoutImagesKeepsItsNameAndSettings) {
  testsupport::MessageBoxRecorder boxes;
  CMDTrialqv trial;
  // This facade is created empty by the true argument and never receives an image, so whatever is
  // read back must come from the record of the facade itself.
  CFaceVolumSourceImageqv* held = trial.getVolumeSrcFaceqv(true);
  ASSERT_NE(held, nullptr);
  held->faceName = "Session faces";
  held->peakType = 1;
  held->minSeparation = 6.5;
  int result = 0;
  const auto bytes = testsupport::storeWith([&](CArchive& ar) { return trial.serializeqv(ar); }, &result);
  ASSERT_EQ(result, 1);
  CMDTrialqv read;
  ASSERT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return read.serializeqv(ar); }), 1);
  CFaceVolumSourceImageqv* face = read.getVolumeSrcFaceqv(false);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->getTotalSamFiles(), 0);
  EXPECT_EQ(face->faceName, CString("Session faces"));
  EXPECT_EQ(face->peakType, 1);
  EXPECT_EQ(face->minSeparation, 6.5);
  EXPECT_EQ(boxes.count(), 0u);
}

// Trial 0 goes through save, change, switch to trial 1, second save and reopening. The order
// matters: the image is added only after the first saves, so it can only come back through the
// second saveTrialFiles.
TEST(TrialSourceImageFile, AnImageSurvivesPagingTheTrialOutAndBack) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CMEGData data;
  ASSERT_EQ(data.initMEGData(2, 2, 4), 1);
  // The paths already in the dataset go first, so that the two added in the loop are the only ones
  // and trial t belongs to ds_Trial<t>.trl.
  datasettest::clearTrialPaths(data);
  for (int t = 0; t < 2; ++t) {
    CString path;
    path.Format("%s/ds_Trial%d.trl", CString(dir.path().c_str()), t);
    datasettest::addTrialPath(data, path);
  }
  datasettest::placeFiles(data, CString((dir.path() + "/ds").c_str()), CString((dir.path() + "/").c_str()));
  ASSERT_EQ(data.saveTrialFiles(), 1);
  ASSERT_EQ(data.saveAllTrials(), 1);
  ASSERT_EQ(data.openTrial(0), 1);
  CMDTrialqv* trial = data.getMDTrial(0);
  ASSERT_NE(trial, nullptr);
  ASSERT_EQ(trial->addVolumeSrc(makeImage("scan", 3.0), false), 1);
  // Switching away keeps the changed trial with its image; the save writes it to its file and
  // unloads it, and the trial read again from there has the image.
  ASSERT_EQ(data.openTrial(1), 1);
  // The same pointer means the changed trial stayed in memory and was not reloaded, which would
  // have lost the image not yet saved.
  EXPECT_EQ(data.getMDTrial(0), trial);
  ASSERT_EQ(data.saveTrialFiles(), 1);
  EXPECT_EQ(data.getMDTrial(0), nullptr) << "trial 0 was written to its file and unloaded";
  ASSERT_EQ(data.openTrial(0), 1);
  // The earlier pointer belongs to the unloaded trial and must not be used any more, so the trial
  // is fetched again.
  trial = data.getMDTrial(0);
  ASSERT_NE(trial, nullptr);
  CFaceVolumSourceImageqv* face = trial->getVolumeSrcFaceqv(false);
  ASSERT_NE(face, nullptr);
  ASSERT_EQ(face->getTotalSamFiles(), 1);
  expectImage(face->getCurrentSam3Dqv(), "scan", 3.0);
  EXPECT_EQ(boxes.count(), 0u);
}
