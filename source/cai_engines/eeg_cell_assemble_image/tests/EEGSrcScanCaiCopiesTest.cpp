// The EEG waveform engine's thread copies match as the pipeline is set: the removal of the mean
// and of negative values that the amplitude matcher's assignment does not carry over, and the
// trigger shift of the trial's windows that the pipeline's marker gives.
#include "source/cai_engines/eeg_cell_assemble_image/EEGSrcScanCai.h"

#include "core/markers/MarkerData.h"
#include "source/scan_pipelines/eeg_basic_process/tests/EegScanFixture.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The engine's scan of the prepared pipeline's current trial on two threads: the one image the
// trial then holds.
void scanOnTwoThreads(eegscan::Eeg58Scan& s, const CVolumSourcImagqv*& image) {
  CEEGSrcScanCaiqv engine;
  engine.setSettings(&s.pipe);
  engine.m_nThreads = 2;
  ASSERT_EQ(engine.gridSrcScanPrepared(), 1) << engine.m_strReport;
  ASSERT_EQ(engine.gridSrcScan01AllTrials(), 1) << engine.m_strReport;
  CFaceVolumSourceImageqv* face = s.pipe.mdTrial->getVolumeSrcFaceqv(false);
  ASSERT_TRUE(face != nullptr && face->getTotalSamFiles() == 1);
  image = face->samFiles[0];
}

}  // namespace

TEST(EEGSrcScanCai, ThreadCopiesMatchWithThePipelinesRemovalSettings) {
  const struct {
    int set, removeMean, removeNegative;
  } cases[] = {{1, 1, 0}, {2, 0, 0}, {2, 0, 1}, {2, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "set " << c.set << " mean " << c.removeMean << " negative " << c.removeNegative);
    auto prepare = [&](eegscan::Eeg58Scan& s) {
      s.build("fields");
      s.data.getMEGRecordInfoqv()->sampleRate = 1000.0;
      s.pipe.momDirPrcs.m_bMatchCorrect = 0;
      s.pipe.ampMatch.ccgCmpSelect(c.set);
      s.pipe.ampMatch.m_bRemoveMean = c.removeMean;
      s.pipe.ampMatch.m_bRemoveNegative = c.removeNegative;
      ASSERT_EQ(s.pipe.checkSamSettings(), 1);
      s.setUp();
    };
    // The pipeline's own values of sample 0, voxel by voxel.
    eegscan::Eeg58Scan direct;
    prepare(direct);
    const int64_t points = direct.pipe.pointsPerVoxel, nVox = direct.nVox;
    std::vector<double> expected(static_cast<size_t>(nVox * points), 0.0);
    int64_t values = 0;
    for (int64_t v = 0; v < nVox; ++v) {
      ASSERT_EQ(direct.pipe._61aGetTimSnsMtx4SrcTrlSlc(v, direct.pipe.mdTrial, 0), 1);
      ASSERT_EQ(direct.pipe._62GetMom4LfdTimData(v, 0, 0), 1);
      int64_t count = points;
      ASSERT_GT(direct.pipe._81GetMatchCgcMn4BmeaBcmp(v, 0, direct.pipe.windowStart[0], 0, count,
                                                      expected.data() + v * points),
                0);
      values = count;
    }

    eegscan::Eeg58Scan s;
    prepare(s);
    const CVolumSourcImagqv* image = nullptr;
    scanOnTwoThreads(s, image);
    ASSERT_NE(image, nullptr);
    const double* got = image->getTimeVoxelPt();
    int64_t differing = 0, firstAt = -1;
    for (int64_t v = 0; v < nVox; ++v)
      for (int64_t k = 0; k < values; ++k)
        if (got[v * points + k] != expected[static_cast<size_t>(v * points + k)] && differing++ == 0)
          firstAt = v * points + k;
    EXPECT_EQ(differing, 0) << "first at value " << firstAt % points << " of voxel " << firstAt / points;
  }
}

TEST(EEGSrcScanCai, ThreadCopiesCutTheWindowsTheTriggerShiftMoves) {
  // The trial's marked point lies one sample after the class's mean: window [0, 1] is read at
  // samples 1 and 2, by the pipeline and by every copy of it.
  CMarkerDataqv marker;
  marker.addClassifyTrial(0, 0, 101, 101, 1000.0, 0.0);
  marker.addClassifyTrial(1, 0, 99, 99, 1000.0, 0.0);
  auto prepare = [&](eegscan::Eeg58Scan& s) {
    s.build("fields");
    s.data.getMEGRecordInfoqv()->sampleRate = 1000.0;
    s.pipe.momDirPrcs.m_bMatchCorrect = 0;
    s.pipe.markerData = &marker;
    s.pipe.windowEnd[0] = 1;
    ASSERT_EQ(s.pipe.checkSamSettings(), 1);
    s.setUp();
    ASSERT_EQ(s.pipe.getTrialTriggerShift(s.pipe.mdTrial), 1);
  };
  eegscan::Eeg58Scan direct;
  prepare(direct);
  const int64_t points = direct.pipe.pointsPerVoxel, nVox = direct.nVox;
  std::vector<double> expected[2];
  for (int64_t row = 0; row < 2; ++row) {
    expected[row].assign(static_cast<size_t>(nVox * points), 0.0);
    for (int64_t v = 0; v < nVox; ++v) {
      ASSERT_EQ(direct.pipe._61aGetTimSnsMtx4SrcTrlSlc(v, direct.pipe.mdTrial, 0), 1);
      ASSERT_EQ(direct.pipe._62GetMom4LfdTimData(v, 0, row), 1);
      int64_t count = points;
      ASSERT_GT(direct.pipe._81GetMatchCgcMn4BmeaBcmp(v, 0, row, row, count, expected[row].data() + v * points), 0);
    }
  }
  // Without the shift the rows would be those of samples 0 and 1: the shift must show.
  ASSERT_NE(expected[0][2], expected[1][2]);

  eegscan::Eeg58Scan s;
  prepare(s);
  const CVolumSourcImagqv* image = nullptr;
  scanOnTwoThreads(s, image);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->getTimeSliceTotal(), 2);
  for (int64_t row = 0; row < 2; ++row) {
    const double* got = image->getTimeVoxelPt() + row * nVox * points;
    int64_t differing = 0;
    for (int64_t v = 0; v < nVox; ++v)
      for (int64_t k = 0; k < 3; ++k) differing += got[v * points + k] != expected[row][static_cast<size_t>(v * points + k)];
    EXPECT_EQ(differing, 0) << "slice " << row;
  }
}
