// The dipole scan through the pipeline on MNE's lead fields: per voxel and sample the stored
// goodness of fit agrees with NumPy's 1 - |b - L L+ b|^2 / |b|^2, the noise-free map peaks on
// the simulated source, and the trial normalisation leaves
// the map and the trial's samples alone.
#include "source/scan_pipelines/meg_basic_process/MEGTrialDataNorm.h"
#include "source/scan_pipelines/meg_basic_process/tests/ScanFixture.h"

#include "platform/testsupport/TestSupport.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

double peakDistanceMm(const inversefixture::Fixture& eeg, int64_t peak) {
  const int64_t source = static_cast<int64_t>(eeg.number("source"));
  const double* p = eeg.values("source_pos");
  return 1000.0 * std::hypot(p[3 * peak] - p[3 * source], p[3 * peak + 1] - p[3 * source + 1],
                             p[3 * peak + 2] - p[3 * source + 2]);
}

}  // namespace

TEST(DipoleScanPipeline, GoodnessOfFitAgreesWithNumPyAndPeaksOnTheSource) {
  for (const auto& [fields, reference, within] :
       {std::tuple{"clean_fields", "gof_clean", 0.0}, std::tuple{"fields", "gof_noisy", 20.0}}) {
    SCOPED_TRACE(reference);
    scantest::Eeg58Scan s;
    s.build(fields);
    s.setUp();
    auto image = s.scan();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getDataPts4Voxel(), 21);
    EXPECT_EQ(image->getTimeSliceTotal(), 3);
    const int64_t p = 21, perSlice = p * s.nVox;
    const double* slice1 = image->getTimeVoxelPt() + perSlice;  // the fixture's references are of sample 1
    double worst = 0.0, best = -1e300;
    int64_t peak = -1;
    for (int64_t v = 0; v < s.nVox; ++v) {
      const double gof = slice1[v * p + 2] / 100.0;
      worst = std::max(worst, std::fabs(gof - s.eeg.values(reference)[v]));
      if (gof > best) {
        best = gof;
        peak = v;
      }
    }
    EXPECT_LT(worst, 1e-10);
    EXPECT_LE(peakDistanceMm(s.eeg, peak), within) << "peak " << peak;
    RecordProperty(reference, std::to_string(worst));
  }
}

TEST(DipoleScanPipeline, NormalisationScalesTheMatricesNotTheTrial) {
  scantest::Eeg58Scan s;
  s.build();
  s.setUp();
  auto plain = s.scan();
  ASSERT_TRUE(plain);
  const double before = s.pipe.mdTrial->getChannel(5)->getDataWave()[1];

  CMEGTrialDataNormqv norm;
  ASSERT_EQ(norm.normSelectData4FwdSns(s.pipe.mdTrial, &s.pipe), 1);
  EXPECT_EQ(s.pipe.mdTrial->getChannel(5)->getDataWave()[1], before) << "the user's data are not scaled";
  EXPECT_GT(norm.lastFactor(), 0.0);
  auto scaled = s.scan();
  ASSERT_TRUE(scaled);
  EXPECT_DOUBLE_EQ(s.pipe.dataMtx[0][1][5], before / norm.lastFactor());
  const int64_t n = 21 * s.nVox * 3;
  for (int64_t i = 0; i < n; i += 21) {
    // Goodness of fit and correlation do not depend on the scale of the field.
    EXPECT_NEAR(scaled->getTimeVoxelPt()[i + 2], plain->getTimeVoxelPt()[i + 2], 1e-9);
  }
}
