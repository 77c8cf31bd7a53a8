// The dipole scan through the pipeline on MNE's lead fields: per voxel and sample the stored
// goodness of fit agrees with NumPy's 1 - |b - L L+ b|^2 / |b|^2, the noise-free map peaks on
// the simulated source, and the trial normalisation leaves
// the map and the trial's samples alone.
#include "source/scan_pipelines/meg_basic_process/MEGTrialDataNorm.h"
#include "source/scan_pipelines/meg_basic_process/tests/ScanFixture.h"

#include "platform/testsupport/TestSupport.h"
#include "dsp/algebra/DataSvd.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// Scans a fixture with a known source and compares the resulting maps with reference values, with
// the whole-window route and with a scan of normalised data. Each test prepares its own pipeline
// through build and setUp, in that order, before it scans. The image holds 21 values per voxel and
// one such map per time slice; scan leaves the goodness of fit at value 2, while
// _82GetGofMom4Window puts it at value 0 with the moments after it.
double peakDistanceMm(const inversefixture::Fixture& eeg, int64_t peak) {
  const int64_t source = static_cast<int64_t>(eeg.number("source"));
  const double* p = eeg.values("source_pos");
  // Three coordinates per voxel lie in a row, and the factor 1000 takes metres to millimetres:
  // 0.003 apart on one axis gives 3.
  return 1000.0 * std::hypot(p[3 * peak] - p[3 * source], p[3 * peak + 1] - p[3 * source + 1],
                             p[3 * peak + 2] - p[3 * source + 2]);
}

}  // namespace

TEST(DipoleScanPipeline, GoodnessOfFitAgreesWithNumPyAndPeaksOnTheSource) {
  // Clean fields must peak on the source voxel itself, at distance 0, while the noisy ones may
  // miss it by up to 20 mm.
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
      // The strict comparison keeps the first of equal peaks, and the very low start value lets
      // voxel 0 in.
      if (gof > best) {
        best = gof;
        peak = v;
      }
    }
    EXPECT_LT(worst, 1e-10);
    EXPECT_LE(peakDistanceMm(s.eeg, peak), within) << "peak " << peak;
    std::ostringstream figure;
    figure << std::scientific << worst;
    RecordProperty(reference, figure.str());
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
  // The matrices are refilled by this scan, so the divided sample can be looked up in dataMtx only
  // after it.
  auto scaled = s.scan();
  ASSERT_TRUE(scaled);
  EXPECT_DOUBLE_EQ(s.pipe.dataMtx[0][1][5], before / norm.lastFactor());
  const int64_t n = 21 * s.nVox * 3;
  for (int64_t i = 0; i < n; i += 21) {
    // Goodness of fit and correlation do not depend on the scale of the field.
    EXPECT_NEAR(scaled->getTimeVoxelPt()[i + 2], plain->getTimeVoxelPt()[i + 2], 1e-9);
  }
}

TEST(DipoleScanPipeline, WholeWindowProductsGiveTheSameMapAndMomentsOnAnyThreadCount) {
  scantest::Eeg58Scan s;
  s.build();
  s.setUp();
  auto sampled = s.scan();
  ASSERT_TRUE(sampled);
  const int64_t p = 21, perSlice = p * s.nVox;
  std::vector<std::vector<double>> runs;
  for (int threads : {1, 4}) {
    // The thread count is a setting shared beyond this pipeline, so the former one is put back
    // after the run.
    const int before = CSFFMatrix06Multiply2D::setThreadCount(threads);
    std::unique_ptr<CVolumSourcImagqv> image(s.pipe._91getSam4Default(-1, -1));
    ASSERT_TRUE(image);
    ASSERT_EQ(s.pipe._82GetGofMom4Window(s.pipe.mdTrial, 0, image.get()), 1);
    CSFFMatrix06Multiply2D::setThreadCount(before);
    runs.emplace_back(image->getTimeVoxelPt(), image->getTimeVoxelPt() + 3 * perSlice);
  }
  // Equality is exact, with no tolerance, and also covers the values per voxel that the product
  // leaves as the new image had them.
  EXPECT_EQ(runs[0], runs[1]) << "1 and 4 threads differ";
  double worst = 0.0, worstNumPy = 0.0;
  for (int64_t t = 0; t < 3; ++t) {
    for (int64_t v = 0; v < s.nVox; ++v) {
      const double* fast = &runs[0][t * perSlice + v * p];
      worst = std::max(worst, std::fabs(fast[0] - sampled->getTimeVoxelPt()[t * perSlice + v * p + 2]));
      if (t == 1) worstNumPy = std::max(worstNumPy, std::fabs(fast[0] / 100.0 - s.eeg.values("gof_clean")[v]));
    }
  }
  EXPECT_LT(worst, 1e-9);
  EXPECT_LT(worstNumPy, 1e-10);
  // The moments are those of the per-sample operator.
  for (int64_t v : {0, 100, 244}) {
    // The matrix of window 0 has to be filled for this voxel before the moment of row 2 can be
    // computed from it.
    ASSERT_EQ(s.pipe._61aGetTimSnsMtx4SrcTrlSlc(v, s.pipe.mdTrial, 0), 1);
    ASSERT_EQ(s.pipe._62GetMom4LfdTimData(v, 0, 2), 1);
    for (int k = 0; k < 3; ++k) {
      const double m = s.pipe.momMtx[0][2][k];
      // The tolerance is relative because moments can be very small numbers; the tiny constant
      // keeps it above 0 when m is 0.
      EXPECT_NEAR(runs[0][2 * perSlice + v * p + 1 + k], m, 1e-9 * std::fabs(m) + 1e-300) << v << " " << k;
    }
  }
  std::ostringstream figure;
  figure << std::scientific << worstNumPy << " (against the per-sample path " << worst << ")";
  RecordProperty("gof_whole_window_vs_numpy", figure.str());
}

TEST(DipoleScanPipeline, WholeWindowProductsRefuseWhatTheyCannotScan) {
  scantest::Eeg58Scan s;
  s.build();
  s.setUp();
  std::unique_ptr<CVolumSourcImagqv> image(s.pipe._91getSam4Default(-1, -1));
  ASSERT_TRUE(image);
  std::atomic<int32_t> stop{1};
  s.pipe.stopFlag = &stop;
  // The flag is read at the start of each block, so a scan stopped beforehand returns 0 before the
  // first product.
  EXPECT_EQ(s.pipe._82GetGofMom4Window(s.pipe.mdTrial, 0, image.get()), 0) << "stopped";
  stop = 0;
  // Only the order of two channels changes, not the set, which shows that the order itself is
  // compared.
  std::swap(s.pipe.timInvData->getVxlSnsLf4VxlID(3)->snsLf[0].chnlID,
            s.pipe.timInvData->getVxlSnsLf4VxlID(3)->snsLf[1].chnlID);
  EXPECT_EQ(s.pipe._82GetGofMom4Window(s.pipe.mdTrial, 0, image.get()), 0) << "another sensor order";
  // Swapped back so that the next refusal can come only from the missing SVD.
  std::swap(s.pipe.timInvData->getVxlSnsLf4VxlID(3)->snsLf[0].chnlID,
            s.pipe.timInvData->getVxlSnsLf4VxlID(3)->snsLf[1].chnlID);
  s.pipe.timInvData->getVxlSnsLf4VxlID(5)->svd->m_decomposed = 0;
  EXPECT_EQ(s.pipe._82GetGofMom4Window(s.pipe.mdTrial, 0, image.get()), 0) << "no SVD";
}
